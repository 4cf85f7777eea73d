#pragma once
// The media-info window: what "ffmpeg -i" reported about the selected file.
#include <QWidget>

#include "ui_info_mplayer.h"

class Tinfoform : public QWidget, public Ui::Tinfoform {
    Q_OBJECT
public:
    explicit Tinfoform(QWidget *parent = nullptr);

public slots:
    void Button1Click();
};

extern Tinfoform *infoform;
