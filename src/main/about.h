/*
 * Declares the about window, its closing slot and the pointer to its instance.
 */
#pragma once
#include <QWidget>

#include "ui_about.h"

class TAboutDlg : public QWidget, public Ui::TAboutDlg {
    Q_OBJECT
public:
    explicit TAboutDlg(QWidget *parent = nullptr);

public slots:
    void Button1Click();
};

extern TAboutDlg *AboutDlg;
