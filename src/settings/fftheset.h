#pragma once
#include <QWidget>

#include "ui_fftheset.h"

class Tfftheset : public QWidget, public Ui::Tfftheset {
    Q_OBJECT
public:
    explicit Tfftheset(QWidget *parent = nullptr);
};

extern Tfftheset *fftheset;
