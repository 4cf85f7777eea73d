/*
 * Declares the settings window; its FormCreate slot refills the path field from confpath.
 */
#pragma once
#include <QWidget>

#include "ui_gensettings.h"

class TgenSettings : public QWidget, public Ui::TgenSettings {
    Q_OBJECT
public:
    explicit TgenSettings(QWidget *parent = nullptr);

public slots:
    void FormCreate();
};

extern TgenSettings *genSettings;
