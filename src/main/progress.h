#pragma once
#include <QWidget>

#include "ui_progress.h"

class Tprogressform : public QWidget, public Ui::Tprogressform {
    Q_OBJECT
public:
    explicit Tprogressform(QWidget *parent = nullptr);

public slots:
    void FormCreate();
};

extern Tprogressform *progressform;
