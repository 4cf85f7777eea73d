#pragma once
#include <QWidget>

#include "ui_ffmpegset.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;

class Tffmpegform : public QWidget, public Ui::Tffmpegform {
    Q_OBJECT
public:
    explicit Tffmpegform(QWidget *parent = nullptr);

    // Hands the dialog the main window's extension (stored with profiles).
    void SetExtension(const QString &AExt);

    // The extension last handed over; the profile writer stores it and the
    // profile loader sets it.
    QString extension;

public slots:
    void FormCreate();

    // The user's pick in a combo box (bound to activated); code that sets an
    // index calls the handler itself.
    void vcodec_comboSelect();
    void vformat_comboSelect();
    void acodec_comboSelect();
    void vsize_comboSelect();
    void vbitrate_comboSelect();
    void abitrate_comboSelect();
    void aspect_comboSelect();
    void target_comboSelect();
    void sample_comboSelect();

    // Check boxes with one input each.
    void fquant_checkClick();
    void qdiff_checkClick();
    void qmax_checkClick();
    void qmin_checkClick();
    void maxrate_checkClick();
    void minrate_checkClick();
    void bt_checkClick();
    void fourcc_checkClick();
    void gopsize_checkClick();
    void bframes_checkClick();
    void bufsize_checkClick();
    void framerate_checkClick();
    void volume_checkClick();
    void channel_checkClick();
    void custom_options_checkClick();

    // Crop and pad: two boxes share one edit.
    void Crop_Left_checkClick();
    void Crop_Top_checkClick();
    void Pad_left_checkClick();
    void Pad_Top_checkClick();

    void ok_buttonClick();
    void reset_buttonClick();
    void Profile_ButtonClick();
    void PageControl1Change();

private:
    void combo_select(QComboBox *combo, QWidget *edit, int custom_index);
    void check_click(QAbstractButton *box, QWidget *input);
    void pair_click(QAbstractButton *first, QAbstractButton *second, QLineEdit *edit);
};

extern Tffmpegform *ffmpegform;
