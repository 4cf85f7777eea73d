/*
 * Declares the help window, its closing slot and the pointer to its instance.
 */
#pragma once
#include <QWidget>

#include "ui_helpdlg.h"

class THelpForm : public QWidget, public Ui::THelpForm {
    Q_OBJECT
public:
    explicit THelpForm(QWidget *parent = nullptr);

public slots:
    void Button1Click();
};

extern THelpForm *HelpForm;
