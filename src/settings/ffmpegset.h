#pragma once
#include <QWidget>

#include "ui_ffmpegset.h"

class Tffmpegform : public QWidget, public Ui::Tffmpegform {
    Q_OBJECT
public:
    explicit Tffmpegform(QWidget *parent = nullptr);

public slots:
    void FormCreate();
};

extern Tffmpegform *ffmpegform;
