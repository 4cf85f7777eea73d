#pragma once
#include <QWidget>

#include "ui_ffmpegset.h"

class Tffmpegform : public QWidget, public Ui::Tffmpegform {
    Q_OBJECT
public:
    explicit Tffmpegform(QWidget *parent = nullptr);

    // Hands the dialog the main window's extension (stored with profiles).
    void SetExtension(const QString &ext);

public slots:
    void FormCreate();
    void Profile_ButtonClick();
};

extern Tffmpegform *ffmpegform;
