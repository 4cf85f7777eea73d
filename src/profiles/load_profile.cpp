// Loading an ffmpeg profile.
#include "profiles/ZProfileForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "platform/lcl.h"
#include "profiles/load_rules.h"
#include "settings/ffmpegset.h"

// Supplies load_frame with the ffmpeg dialog's two callbacks, which run during that call and only
// once the slot is found. The keys are applied strictly in the order written, so an integer that
// cannot be converted leaves the earlier controls changed and the later ones as they were.
void TProfileForm::load_profile(const QString &name)
{
    Tffmpegform *f = ffmpegform;
    const auto set_extension = [f](const QString &ext) { f->extension = ext; };

    load_frame(ProfileTool::ffmpeg, name, set_extension, [f](const ProfileSlot &s) {
        using namespace load_rules;
        // Setting the index runs no handler, so the combo's handler is
        // called afterwards to make the custom edit follow.
        const auto combo = [&](const char *key, QComboBox *c, int custom, QLineEdit *edit,
                               void (Tffmpegform::*handler)()) {
            // The lambda binds the dialog to the member function, since the shared rule takes a
            // handler without arguments.
            combo_by_stored_index(s, key, c, custom, edit, [f, handler] { (f->*handler)(); });
        };
        const auto text = [&](const char *key, QCheckBox *box, QLineEdit *edit) {
            text_with_box(s.value(key), box, edit);
        };
        // Unlike a combo key, an empty value does not end the load here; it only switches the
        // control off.
        const auto spin = [&](const char *key, QCheckBox *box, QSpinBox *sp) {
            spin_with_box(s.value(key), box, sp);
        };
        // Two sides share one edit: an empty second key leaves the first
        // side's value in place.
        const auto pair = [&](const char *first_key, QCheckBox *first, const char *second_key,
                              QCheckBox *second, QLineEdit *edit) {
            // With 8 and 16 stored, both boxes end up on and the edit shows 16, because the second
            // side is written last. With only the second side stored, the first call empties and
            // disables the edit and the second enables and fills it again.
            const QString v1 = s.value(first_key);
            text_with_box(v1, first, edit);
            const QString v2 = s.value(second_key);
            if (!v2.isEmpty()) {
                text_with_box(v2, second, edit);
            } else {
                // text_with_box is not used for an empty second side because it would wipe the
                // first side's text: with 8 and nothing stored, only the second box goes off and
                // the edit keeps 8.
                lcl::set_checked(second, false);
                // Neither side has a value, so the edit is put back to empty and disabled after
                // the second box has been set.
                if (v1.isEmpty()) {
                    edit->clear();
                    edit->setEnabled(false);
                }
            }
        };
        const auto flag = [&](const char *key, QCheckBox *box) { true_flag(s.value(key), box); };

        // The number is the zero-based position of the combo's custom item: a stored 19 also loads
        // VCODEC/CUSTOM into vcodec_edit, a stored 3 does not. Profiles store positions, so
        // inserting or reordering items changes what existing files mean, and this number has to
        // move with the custom item. All nine combo keys must hold an integer, or the load ends at
        // the first that does not.
        combo("VCODEC", f->vcodec_combo, 19, f->vcodec_edit, &Tffmpegform::vcodec_comboSelect);
        combo("VFORMAT", f->vformat_combo, 22, f->vformat_edit, &Tffmpegform::vformat_comboSelect);
        combo("ACODEC", f->acodec_combo, 14, f->acodec_edit, &Tffmpegform::acodec_comboSelect);
        combo("VSIZE", f->vsize_combo, 6, f->vsize_edit, &Tffmpegform::vsize_comboSelect);
        combo("VBITRATE", f->vbitrate_combo, 20, f->vbitrate_edit,
              &Tffmpegform::vbitrate_comboSelect);
        combo("ABITRATE", f->abitrate_combo, 8, f->abitrate_edit,
              &Tffmpegform::abitrate_comboSelect);
        combo("ASPECT", f->aspect_combo, 5, f->aspect_edit, &Tffmpegform::aspect_comboSelect);
        combo("TARGET", f->target_combo, 5, f->target_edit, &Tffmpegform::target_comboSelect);
        combo("SAMPLERATE", f->sample_combo, 5, f->sample_edit, &Tffmpegform::sample_comboSelect);

        spin("FQUANT", f->fquant_check, f->fquant_spin);
        spin("QDIFF", f->qdiff_check, f->qdiff_spin);
        spin("QMAX", f->qmax_check, f->qmax_spin);
        spin("QMIN", f->qmin_check, f->qmin_spin);

        // These values go into their edits as stored, with no number conversion, so none of them
        // can end the load the way the spin values can.
        text("MAXRATE", f->maxrate_check, f->maxrate_edit);
        text("MINRATE", f->minrate_check, f->minrate_edit);
        text("FRAMERATE", f->framerate_check, f->framerate_edit);
        text("BUFSIZE", f->bufsize_check, f->bufsize_edit);
        text("GOPSIZE", f->gopsize_check, f->gopsize_edit);
        text("FOURCC", f->fourcc_check, f->fourcc_edit);
        text("BTOLERANCE", f->bt_check, f->bt_edit);

        spin("BFRAMES", f->bframes_check, f->bframes_spin);
        spin("VOLUME", f->volume_check, f->volume_spin);
        spin("CHANNELS", f->channel_check, f->channel_spin);

        // Each pair is left with right or top with bottom, and the two share one edit.
        pair("CROPLEFT", f->Crop_Left_check, "CROPRIGHT", f->Crop_Right_check, f->Crop_lr_edit);
        pair("CROPTOP", f->Crop_Top_check, "CROPBOTTOM", f->Crop_Bottom_check, f->Crop_tb_edit);
        pair("PADLEFT", f->Pad_left_check, "PADRIGHT", f->Pad_Right_check, f->Pad_lr_edit);
        pair("PADTOP", f->Pad_Top_check, "PADBOTTOM", f->Pad_bottom_check, f->Pad_tb_edit);

        text("COPTIONS", f->custom_options_check, f->custom_options_edit);

        // Only the exact text "true" turns a box on; an absent key, "yes" or "1" turns it off.
        flag("SAMEQ", f->sameq_check);
        flag("NOAUDIO", f->noaudio_check);
        flag("NOVIDEO", f->novideo_check);
        flag("DEINT", f->deinterlace_check);
        flag("COPYTS", f->copyts_check);
        flag("OVERWRITE", f->overwrite_check);
        flag("2PASS", f->twopass_check);
    });
}
