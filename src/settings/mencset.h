#pragma once
#include <QWidget>

#include "ui_mencset.h"

// The mencoder settings dialog. Its controls are the settings: the command
// builder and the profile code read and write them directly.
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

    // The output extension kept for the profile record.
    const QString &get_extension() const { return extension; }
    int get_pass_number() const { return pass_number; }

    // The custom and check rules for one control; any other sender is
    // ignored. The profile loader calls these after setting a control.
    void comboChange(QObject *Sender);
    void checkClick(QObject *Sender);

    // What a combo with a custom item stands for: the selected item's text,
    // or the paired edit's text while the custom item is selected.
    QString custom_value(const QComboBox *combo) const;

public slots:
    void comboChange();
    void vcodec_lib_comboChange();
    void acodec_lib_comboChange();
    void checkClick();
    void custom_btnClick();
    void okBtnClick();
    void resetBtnClick();
    void save_pro_btnClick();

private:
    QString extension;
    int pass_number = 0;
};

extern Tmencset *mencset;
