#pragma once
#include <QWidget>

#include "ui_progress.h"

class TProcess;

class Tprogressform : public QWidget, public Ui::Tprogressform {
    Q_OBJECT
public:
    explicit Tprogressform(QWidget *parent = nullptr);
    // Prepares the window for one job; a negative max selects recording mode.
    void init_all(int max, TProcess *process, const QString &name, int file_no, int file_count,
                  bool *batch_ref, bool *twopass_ref, bool *batch_twopass_ref,
                  const QString &tool);

public slots:
    void FormCreate();
};

extern Tprogressform *progressform;
