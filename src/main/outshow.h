#pragma once
#include <QWidget>

#include "ui_outshow.h"

class TOutput_Form : public QWidget, public Ui::TOutput_Form {
    Q_OBJECT
public:
    explicit TOutput_Form(QWidget *parent = nullptr);
    // Appends the text to the memo, without a line break.
    void init_all(const QString &text);

public slots:
    void FormCreate();
    void Close_buttonClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void show_end();
};

extern TOutput_Form *Output_Form;
