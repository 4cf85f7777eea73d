#pragma once
#include <QWidget>

#include "ui_mencset.h"

class Tmencset : public QWidget, public Ui::Tmencset {
    Q_OBJECT
public:
    explicit Tmencset(QWidget *parent = nullptr);
};

extern Tmencset *mencset;
