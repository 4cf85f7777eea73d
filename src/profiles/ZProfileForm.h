#pragma once
#include <QWidget>

#include "ui_ZProfileForm.h"

class QComboBox;
class QPlainTextEdit;
class QRadioButton;

class TProfileForm : public QWidget, public Ui::TProfileForm {
    Q_OBJECT
public:
    explicit TProfileForm(QWidget *parent = nullptr);
    // References to the main window's controls that a load writes.
    void init_all(QComboBox *ext, QPlainTextEdit *memo, QRadioButton *ffmpeg_rad,
                  QRadioButton *theora_rad, QRadioButton *mencoder_rad);
    void load_profile(const QString &name);      // ffmpeg
    void load_theo_profile(const QString &name); // ffmpeg2theora
    void load_menc_profile(const QString &name); // mencoder

public slots:
    void FormCreate();
};

extern TProfileForm *ProfileForm;
