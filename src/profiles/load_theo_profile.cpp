// Loading an ffmpeg2theora profile.
#include "profiles/ZProfileForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

#include "platform/lcl.h"
#include "profiles/load_rules.h"
#include "settings/fftheset.h"

// Same scheme as the ffmpeg loader, but the extension goes through the dialog's setter and several
// numbers are shown twice, in a spin edit and a slider. The keys are applied in the order written,
// so a failed conversion keeps what was set before it.
void TProfileForm::load_theo_profile(const QString &name)
{
    Tfftheset *f = fftheset;
    const auto set_extension = [f](const QString &ext) { f->set_extension(ext); };

    load_frame(ProfileTool::ffmpeg2theora, name, set_extension, [f](const ProfileSlot &s) {
        using namespace load_rules;
        const auto combo = [&](const char *key, QComboBox *c, int custom, QLineEdit *edit,
                               void (Tfftheset::*handler)()) {
            combo_by_stored_index(s, key, c, custom, edit, [f, handler] { (f->*handler)(); });
        };
        const auto text = [&](const char *key, QCheckBox *box, QLineEdit *edit) {
            text_with_box(s.value(key), box, edit);
        };
        // Both controls of a pair get the same number, so the mirrors agree.
        const auto track_spin = [&](const char *key, QCheckBox *box, QSpinBox *spin,
                                    QSlider *track, int start) {
            // An empty VBITRATE turns the box off, disables both controls and still sets them to
            // 600; a stored 800 turns everything on and sets both to 800. spin_with_box differs in
            // that it empties the text instead of showing a start value.
            const QString v = s.value(key);
            int n = start;
            if (!v.isEmpty()) {
                lcl::set_checked(box, true);
                spin->setEnabled(true);
                track->setEnabled(true);
                // Runs after the controls are enabled, so a text that is no integer ends the load
                // with the box on and before either number is set here.
                n = lcl::StrToInt(v);
            } else {
                lcl::set_checked(box, false);
                spin->setEnabled(false);
                track->setEnabled(false);
            }
            track->setValue(n);
            lcl::spin_set_value(spin, n);
        };
        const auto flag = [&](const char *key, QCheckBox *box) { true_flag(s.value(key), box); };

        // Both combo keys must hold an integer; 6 and 5 are the positions of the custom items,
        // whose text is then read from ASPECT/CUSTOM and SAMPLERATE/CUSTOM.
        combo("ASPECT", f->aspect_combo, 6, f->aspect_custom_edit, &Tfftheset::aspect_comboChange);
        combo("SAMPLERATE", f->sample_combo, 5, f->sample_edit, &Tfftheset::sample_comboChange);
        text("FRAMERATE", f->framerate_check, f->framerate_edit);

        // The height is only read with a width.
        const QString width = s.value("WIDTH");
        // WIDTH alone decides: with 640 and no HEIGHT the box is on and the height edit is enabled
        // but empty, while a HEIGHT of 480 without WIDTH is ignored and both edits are emptied.
        if (!width.isEmpty()) {
            lcl::set_checked(f->size_check, true);
            f->width_edit->setEnabled(true);
            f->height_edit->setEnabled(true);
            f->width_edit->setText(width);
            f->height_edit->setText(s.value("HEIGHT"));
        } else {
            lcl::set_checked(f->size_check, false);
            f->width_edit->setEnabled(false);
            f->height_edit->setEnabled(false);
            f->width_edit->clear();
            f->height_edit->clear();
        }

        track_spin("VBITRATE", f->bitrate_check, f->bitrate_spin, f->bitrate_track, 600);
        track_spin("VQUALI", f->quali_check, f->qual_spin, f->qual_track, 5);

        // There is no slider to keep in step here, so the plain spin rule applies and an absent
        // value leaves the text empty.
        spin_with_box(s.value("CHANNELS"), f->channel_check, f->channel_spin);

        track_spin("ABITRATE", f->audio_bitrate_check, f->audio_bitrate_spin,
                   f->audio_bitrate_track, 32);
        track_spin("AQUALI", f->audio_qual_check, f->audio_qual_spin, f->audio_qual_track, 0);

        // Like the ffmpeg flags, these are on only for the exact text "true".
        flag("DEINTERLACE", f->deint_check);
        flag("AVSYNC", f->av_sync_check);
        flag("NOAUDIO", f->noaud_check);
        flag("OPTIMIZE", f->opti_check);

        text("CUSTOMOPTS", f->custom_check, f->custom_opt_edit);
    });
}
