#pragma once
#include <QWidget>

#include "ui_mencset.h"

class Tmencset : public QWidget, public Ui::Tmencset {
    Q_OBJECT
public:
    explicit Tmencset(QWidget *parent = nullptr);
    void SetExtension(const QString &ext);
    // Pass number the option string writes; 0 is stored as 1.
    void SetPass(int pass);
    // The mencoder option string for the current settings and pass number.
    QString createCommand();
    void write_profile(const QString &name);

public slots:
    void save_pro_btnClick();
};

extern Tmencset *mencset;
