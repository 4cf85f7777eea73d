/*
 * Keeps the controls of the ffmpeg2theora settings dialog consistent with each other. Check boxes
 * and the two combos with a custom item only enable or disable their inputs, whose contents
 * survive being switched off. Each slider is paired with a spin edit, and the change slots copy a
 * new value from one to the other until both agree. resetBtnClick writes the start values to all
 * these controls and then settles the custom edits itself.
 */
#include "settings/fftheset.h"

#include "platform/lcl.h"

Tfftheset *fftheset = nullptr;

namespace {

// The custom edit is for the "custom" item only; the text stays when it is
// disabled so that picking "custom" again brings it back.
void follow_custom(QComboBox *combo, QWidget *edit)
{
    // The item is recognised by its text, not its index, so items may be reordered, but renaming
    // "custom" in the form would leave the edit disabled for good.
    edit->setEnabled(combo->currentText() == QLatin1String("custom"));
}

// Only the enabled state follows the box. A value entered before the box was cleared is still
// there when it is ticked again.
void follow_check(QCheckBox *box, std::initializer_list<QWidget *> inputs)
{
    for (QWidget *w : inputs)
        w->setEnabled(box->isChecked());
}

// Copies only when the two differ, so a change bounces back at most once.
void mirror_to_spin(QSlider *track, QSpinBox *spin)
{
    // Moving the slider from 600 to 700 sets the spin edit to 700; its change slot then finds both
    // at 700 and stops. The two controls need the same range, because setValue clamps and could
    // otherwise leave them apart.
    if (spin->value() != track->value())
        spin->setValue(track->value());
}

void mirror_to_track(QSpinBox *spin, QSlider *track)
{
    if (track->value() != spin->value())
        track->setValue(spin->value());
}

} // namespace

Tfftheset::Tfftheset(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fftheset"));
    setupUi(this);
    lcl::init_edit_controls(this);
    lcl::close_by_keys(this, okBtn);
    // Needs the control that setupUi created; the first input focus goes to the size box.
    size_check->setFocus();
}

void Tfftheset::SetExtension(const QString &ext)
{
    extension = ext;
}

void Tfftheset::aspect_comboChange()
{
    lcl::guard([&] { follow_custom(aspect_combo, aspect_custom_edit); });
}

void Tfftheset::sample_comboChange()
{
    lcl::guard([&] { follow_custom(sample_combo, sample_edit); });
}

void Tfftheset::size_checkClick()
{
    // One box governs both dimensions, so width and height are switched together.
    lcl::guard([&] { follow_check(size_check, {width_edit, height_edit}); });
}

void Tfftheset::framerate_checkClick()
{
    lcl::guard([&] { follow_check(framerate_check, {framerate_edit}); });
}

void Tfftheset::bitrate_checkClick()
{
    lcl::guard([&] { follow_check(bitrate_check, {bitrate_track, bitrate_spin}); });
}

void Tfftheset::quali_checkClick()
{
    lcl::guard([&] { follow_check(quali_check, {qual_track, qual_spin}); });
}

void Tfftheset::audio_bitrate_checkClick()
{
    lcl::guard([&] { follow_check(audio_bitrate_check, {audio_bitrate_track, audio_bitrate_spin}); });
}

void Tfftheset::audio_qual_checkClick()
{
    lcl::guard([&] { follow_check(audio_qual_check, {audio_qual_track, audio_qual_spin}); });
}

void Tfftheset::channel_checkClick()
{
    lcl::guard([&] { follow_check(channel_check, {channel_spin}); });
}

void Tfftheset::custom_checkClick()
{
    lcl::guard([&] { follow_check(custom_check, {custom_opt_edit}); });
}

void Tfftheset::bitrate_trackChange()
{
    lcl::guard([&] { mirror_to_spin(bitrate_track, bitrate_spin); });
}

void Tfftheset::bitrate_spinChange()
{
    lcl::guard([&] { mirror_to_track(bitrate_spin, bitrate_track); });
}

void Tfftheset::qual_trackChange()
{
    lcl::guard([&] { mirror_to_spin(qual_track, qual_spin); });
}

void Tfftheset::qual_spinChange()
{
    lcl::guard([&] { mirror_to_track(qual_spin, qual_track); });
}

void Tfftheset::audio_bitrate_trackChange()
{
    lcl::guard([&] { mirror_to_spin(audio_bitrate_track, audio_bitrate_spin); });
}

void Tfftheset::audio_bitrate_spinChange()
{
    lcl::guard([&] { mirror_to_track(audio_bitrate_spin, audio_bitrate_track); });
}

void Tfftheset::audio_qual_trackChange()
{
    lcl::guard([&] { mirror_to_spin(audio_qual_track, audio_qual_spin); });
}

void Tfftheset::audio_qual_spinChange()
{
    lcl::guard([&] { mirror_to_track(audio_qual_spin, audio_qual_track); });
}

void Tfftheset::okBtnClick()
{
    // Nothing is copied on closing, because the settings live in the controls and a change counts
    // from the moment it is made.
    lcl::guard([&] { close(); });
}

void Tfftheset::resetBtnClick()
{
    lcl::guard([&] {
        lcl::set_item_index(aspect_combo, 0);
        lcl::set_item_index(sample_combo, 0);
        for (QLineEdit *e : {aspect_custom_edit, width_edit, height_edit, framerate_edit,
                             sample_edit, custom_opt_edit})
            e->clear();

        bitrate_track->setValue(600);
        // Setting the slider is not enough: a slider already at 600 sends no change signal, so a
        // spin edit whose text was emptied would stay blank. The same holds for the three pairs
        // below.
        lcl::spin_set_value(bitrate_spin, 600);
        qual_track->setValue(5);
        lcl::spin_set_value(qual_spin, 5);
        audio_bitrate_track->setValue(32);
        lcl::spin_set_value(audio_bitrate_spin, 32);
        audio_qual_track->setValue(0);
        lcl::spin_set_value(audio_qual_spin, 0);
        // A loaded profile may have emptied its text; show the number again.
        lcl::spin_set_value(channel_spin, 0);

        // The inputs behind these boxes are not disabled here directly; in this file the click
        // slots do that, through follow_check.
        for (QCheckBox *c : {size_check, bitrate_check, quali_check, framerate_check,
                             audio_bitrate_check, audio_qual_check, channel_check, deint_check,
                             av_sync_check, noaud_check, opti_check, custom_check})
            lcl::set_checked(c, false);

        // Both combos are at "default" now: their custom edits go off too.
        follow_custom(aspect_combo, aspect_custom_edit);
        follow_custom(sample_combo, sample_edit);
    });
}
