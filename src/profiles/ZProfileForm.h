#pragma once
#include <QWidget>

#include "ui_ZProfileForm.h"

class TProfileForm : public QWidget, public Ui::TProfileForm {
    Q_OBJECT
public:
    explicit TProfileForm(QWidget *parent = nullptr);

public slots:
    void FormCreate();
};

extern TProfileForm *ProfileForm;
