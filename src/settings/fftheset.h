#pragma once
#include <QWidget>

#include "ui_fftheset.h"

class Tfftheset : public QWidget, public Ui::Tfftheset {
    Q_OBJECT
public:
    explicit Tfftheset(QWidget *parent = nullptr);
    void SetExtension(const QString &ext);
    void write_profile(const QString &name);

public slots:
    void save_proBtnClick();
};

extern Tfftheset *fftheset;
