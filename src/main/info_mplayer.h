#pragma once
#include <QWidget>

#include "ui_info_mplayer.h"

class Tinfoform : public QWidget, public Ui::Tinfoform {
    Q_OBJECT
public:
    explicit Tinfoform(QWidget *parent = nullptr);
};

extern Tinfoform *infoform;
