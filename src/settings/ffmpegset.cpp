/*
 * Fills the combo boxes of the ffmpeg settings dialog and keeps its inputs in step with them and
 * with the check boxes. The constructor builds the form, then calls FormCreate to load the lists
 * below. From then on the select and click slots hand their controls to combo_select, check_click
 * or pair_click, which enable an input while its combo or box calls for it and otherwise empty and
 * disable it. reset_buttonClick puts the whole form into that off state by itself. The lists and
 * the custom indexes in the select slots depend on each other and must change together.
 */
#include "settings/ffmpegset.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>

#include "platform/lcl.h"

// The constructor does not assign this pointer; it stays null until the code that creates the
// dialog stores it here.
Tffmpegform *ffmpegform = nullptr;

namespace {

// The item lists are part of the stored profile format: a profile keeps the
// index, so the order must not change.
const QStringList vcodec_items = {
    "default", "streamcopy", "mpeg", "mpeg2", "divx5", "xvid", "h264",
    "h263", "h263p", "flv", "dv", "theora", "wmv1", "wmv2",
    "asv1", "asv2", "real-alt", "real-neu", "rawvideo", "Custom (enter)"};
// As in the other lists, index 0 is "default", which FormCreate and the reset select by number,
// and the custom item comes last.
const QStringList vformat_items = {
    "default", "avi", "mpeg", "mpeg-ts", "mpeg-dvd", "mpeg-vcd", "mpeg-svcd", "mpeg-vob",
    "flv", "mp4", "mov", "3gp", "3gp2", "matroska", "asf", "rm",
    "rawvideo", "wav", "flac", "mp3", "ogg", "m4v", "Custom (enter)"};
const QStringList acodec_items = {
    "default", "streamcopy", "mp3", "vorbis", "ac3", "mp2", "aac", "pcm-wav",
    "pcm-16bit", "amr-narrow", "amr-wide", "flac", "wmav1", "wmav2", "Custom (enter)"};
const QStringList vsize_items = {
    "default", "176x144", "320x240", "640x480", "ntsc", "pal", "Custom (enter)"};
const QStringList vbitrate_items = {
    "default", "50 kbit/s", "100 kbit/s", "200 kbit/s", "300 kbit/s", "400 kbit/s",
    "500 kbit/s", "600 kbit/s", "700 kbit/s", "800 kbit/s", "900 kbit/s", "1000 kbit/s",
    "1200 kbit/s", "1500 kbit/s", "2000 kbit/s", "2500 kbit/s", "5000 kbit/s",
    "10000 kbit/s", "15000 kbit/s", "20000 kbit/s", "Custom (enter)"};
const QStringList abitrate_items = {
    "default", "32 kbit/s", "56 kbit/s", "64 kbit/s", "128 kbit/s", "192 kbit/s",
    "256 kbit/s", "320 kbit/s", "Custom (enter)"};
const QStringList aspect_items = {"default", "1:1", "4:3", "5:4", "16:9", "Custom (enter)"};
const QStringList target_items = {"default", "dvd-pal", "dvd-ntsc", "vcd", "svcd",
                                  "Custom (enter)"};
const QStringList sample_items = {"default", "11025", "22050", "44100", "48000",
                                  "Custom (enter)"};

// An input is always emptied when it is disabled; a spin edit loses its
// shown number (the number itself stays what the control holds).
void empty_input(QWidget *input)
{
    // Callers pass spin edits and line edits alike as QWidget, so the kind is found at run time. A
    // widget of another kind is left as it is.
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(input))
        lcl::spin_clear_text(spin);
    else if (auto *edit = qobject_cast<QLineEdit *>(input))
        edit->clear();
}

// The common off state for the three helpers of the form. The entry is gone afterwards: enabling
// the input again does not bring the former text back.
void disable_and_empty(QWidget *input)
{
    input->setEnabled(false);
    empty_input(input);
}

} // namespace

Tffmpegform::Tffmpegform(QWidget *parent) : QWidget(parent)
{
    // setupUi creates the child controls, so it has to come before each line below that touches
    // one.
    setupUi(this);
    lcl::init_edit_controls(this);
    lcl::close_by_keys(this, ok_button);
    setWindowIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    ok_button->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    profile_button->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    reset_button->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    FormCreate();
}

// Meant to run once per dialog: addItems appends, so a second call would list each entry twice and
// leave two custom items per combo.
void Tffmpegform::FormCreate()
{
    lcl::guard([&] {
        const std::pair<QComboBox *, const QStringList *> lists[] = {
            {vcodec_combo, &vcodec_items},     {vformat_combo, &vformat_items},
            {acodec_combo, &acodec_items},     {vsize_combo, &vsize_items},
            {vbitrate_combo, &vbitrate_items}, {abitrate_combo, &abitrate_items},
            {aspect_combo, &aspect_items},     {target_combo, &target_items},
            {sample_combo, &sample_items}};
        for (const auto &[combo, items] : lists) {
            combo->addItems(*items);
            // The select slots are not called here, so the custom edits keep the enabled state
            // that the form gave them.
            lcl::set_item_index(combo, 0);
        }
    });
}

// No control shows this value, and the reset button leaves it alone.
void Tffmpegform::SetExtension(const QString &AExt)
{
    extension = AExt;
}

// Shared by the nine select slots. With vcodec_combo, index 19 enables vcodec_edit and keeps its
// text, while index 6 ("h264") empties and disables it; so does -1, when nothing is selected.
void Tffmpegform::combo_select(QComboBox *combo, QWidget *edit, int custom_index)
{
    lcl::guard([&] {
        if (combo->currentIndex() == custom_index)
            edit->setEnabled(true);
        else
            disable_and_empty(edit);
    });
}

// The number in each call is the position of "Custom (enter)" in the matching list, counted from
// 0: vcodec_items has 20 entries, hence 19. An entry added before the custom item moves that
// number up by one, and it also changes the meaning of indexes in stored profiles.
void Tffmpegform::vcodec_comboSelect() { combo_select(vcodec_combo, vcodec_edit, 19); }
void Tffmpegform::vformat_comboSelect() { combo_select(vformat_combo, vformat_edit, 22); }
void Tffmpegform::acodec_comboSelect() { combo_select(acodec_combo, acodec_edit, 14); }
void Tffmpegform::vsize_comboSelect() { combo_select(vsize_combo, vsize_edit, 6); }
void Tffmpegform::vbitrate_comboSelect() { combo_select(vbitrate_combo, vbitrate_edit, 20); }
void Tffmpegform::abitrate_comboSelect() { combo_select(abitrate_combo, abitrate_edit, 8); }
void Tffmpegform::aspect_comboSelect() { combo_select(aspect_combo, aspect_edit, 5); }
void Tffmpegform::target_comboSelect() { combo_select(target_combo, target_edit, 5); }
void Tffmpegform::sample_comboSelect() { combo_select(sample_combo, sample_edit, 5); }

// Code that fills an input must set its box first, because this handler wipes the input when it
// finds the box off. Turning the box on changes only the enabled state.
void Tffmpegform::check_click(QAbstractButton *box, QWidget *input)
{
    lcl::guard([&] {
        if (box->isChecked())
            input->setEnabled(true);
        else
            disable_and_empty(input);
    });
}

void Tffmpegform::fquant_checkClick() { check_click(fquant_check, fquant_spin); }
void Tffmpegform::qdiff_checkClick() { check_click(qdiff_check, qdiff_spin); }
void Tffmpegform::qmax_checkClick() { check_click(qmax_check, qmax_spin); }
void Tffmpegform::qmin_checkClick() { check_click(qmin_check, qmin_spin); }
void Tffmpegform::maxrate_checkClick() { check_click(maxrate_check, maxrate_edit); }
void Tffmpegform::minrate_checkClick() { check_click(minrate_check, minrate_edit); }
void Tffmpegform::bt_checkClick() { check_click(bt_check, bt_edit); }
void Tffmpegform::fourcc_checkClick() { check_click(fourcc_check, fourcc_edit); }
void Tffmpegform::gopsize_checkClick() { check_click(gopsize_check, gopsize_edit); }
void Tffmpegform::bframes_checkClick() { check_click(bframes_check, bframes_spin); }
void Tffmpegform::bufsize_checkClick() { check_click(bufsize_check, bufsize_edit); }
void Tffmpegform::framerate_checkClick() { check_click(framerate_check, framerate_edit); }
void Tffmpegform::volume_checkClick() { check_click(volume_check, volume_spin); }
void Tffmpegform::channel_checkClick() { check_click(channel_check, channel_spin); }
void Tffmpegform::custom_options_checkClick()
{
    check_click(custom_options_check, custom_options_edit);
}

// The edit stays usable while at least one box of the pair is on. With left and right both on,
// clearing left keeps the edit and its text; clearing right as well empties and disables it.
void Tffmpegform::pair_click(QAbstractButton *first, QAbstractButton *second, QLineEdit *edit)
{
    lcl::guard([&] {
        if (first->isChecked() || second->isChecked())
            edit->setEnabled(true);
        else
            disable_and_empty(edit);
    });
}

// Each of these four slots reads both boxes of its pair, so the result is the same whichever of
// the two was clicked.
void Tffmpegform::Crop_Left_checkClick() { pair_click(Crop_Left_check, Crop_Right_check, Crop_lr_edit); }
void Tffmpegform::Crop_Top_checkClick() { pair_click(Crop_Top_check, Crop_Bottom_check, Crop_tb_edit); }
void Tffmpegform::Pad_left_checkClick() { pair_click(Pad_left_check, Pad_Right_check, Pad_lr_edit); }
void Tffmpegform::Pad_Top_checkClick() { pair_click(Pad_Top_check, Pad_bottom_check, Pad_tb_edit); }

void Tffmpegform::ok_buttonClick()
{
    lcl::guard([&] { close(); });
}

// Sets the edits and their enabled state directly, since a change of index made by code does not
// run the select slots. The extension is not part of the reset.
void Tffmpegform::reset_buttonClick()
{
    lcl::guard([&] {
        const std::pair<QComboBox *, QLineEdit *> combos[] = {
            {vcodec_combo, vcodec_edit},     {vformat_combo, vformat_edit},
            {acodec_combo, acodec_edit},     {vsize_combo, vsize_edit},
            {vbitrate_combo, vbitrate_edit}, {abitrate_combo, abitrate_edit},
            {aspect_combo, aspect_edit},     {target_combo, target_edit},
            {sample_combo, sample_edit}};
        for (const auto &[combo, edit] : combos) {
            lcl::set_item_index(combo, 0);
            edit->clear();
            edit->setEnabled(false);
        }

        // Spin edits are emptied like the edits, not set back to their start values.
        const std::pair<QCheckBox *, QWidget *> singles[] = {
            {fquant_check, fquant_spin},       {qdiff_check, qdiff_spin},
            {qmax_check, qmax_spin},           {qmin_check, qmin_spin},
            {maxrate_check, maxrate_edit},     {minrate_check, minrate_edit},
            {framerate_check, framerate_edit}, {bufsize_check, bufsize_edit},
            {gopsize_check, gopsize_edit},     {fourcc_check, fourcc_edit},
            {bt_check, bt_edit},               {bframes_check, bframes_spin},
            {volume_check, volume_spin},       {channel_check, channel_spin}};
        for (const auto &[box, input] : singles) {
            // The box goes off before its input is touched. Should the click handler run on that
            // change, it can only empty and disable the input, which the next two lines do in any
            // case.
            lcl::set_checked(box, false);
            empty_input(input);
            input->setEnabled(false);
        }

        // Both boxes of a pair are off before their edit is disabled. In between, with one box
        // still on, pair_click would enable the edit again.
        for (QCheckBox *box : {Crop_Left_check, Crop_Right_check, Crop_Top_check, Crop_Bottom_check})
            lcl::set_checked(box, false);
        for (QLineEdit *edit : {Crop_lr_edit, Crop_tb_edit}) {
            edit->clear();
            edit->setEnabled(false);
        }

        for (QCheckBox *box : {Pad_left_check, Pad_Right_check, Pad_Top_check, Pad_bottom_check})
            lcl::set_checked(box, false);
        for (QLineEdit *edit : {Pad_lr_edit, Pad_tb_edit}) {
            edit->clear();
            edit->setEnabled(false);
        }

        lcl::set_checked(custom_options_check, false);
        custom_options_edit->clear();
        custom_options_edit->setEnabled(false);

        // These boxes have no input attached, so clearing the mark is all they need.
        for (QCheckBox *box : {sameq_check, noaudio_check, novideo_check, deinterlace_check,
                               copyts_check, overwrite_check, twopass_check})
            lcl::set_checked(box, false);
    });
}

void Tffmpegform::PageControl1Change() {}
