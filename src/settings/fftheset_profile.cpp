// Saving the ffmpeg2theora settings as a named profile.
#include "settings/fftheset.h"

#include "platform/lcl.h"
#include "settings/profilesave.h"

void Tfftheset::save_proBtnClick()
{
    lcl::guard([&] {
        save_profile(ProfileTool::ffmpeg2theora, [this](const QString &name) { write_profile(name); });
    });
}

void Tfftheset::write_profile(const QString &name)
{
    write_profile_record(ProfileTool::ffmpeg2theora, name, extension, [this](ProfileRecord &r) {
        const auto key = [](const char *k) { return QString::fromLatin1(k); };
        // The index always; the custom text as a child element while the
        // custom item (the last one) is chosen.
        const auto combo = [&](const char *k, const QComboBox *c, int custom, const QLineEdit *edit) {
            r.set(key(k), QString::number(c->currentIndex()));
            if (c->currentIndex() == custom)
                r.set_custom(key(k), edit->text());
        };
        const auto text = [&](const char *k, const QCheckBox *box, const QString &value) {
            if (box->isChecked())
                r.set(key(k), value);
        };
        // The track bar holds the value; its spin edit only shows it.
        const auto position = [&](const char *k, const QCheckBox *box, const QSlider *track) {
            if (box->isChecked())
                r.set(key(k), QString::number(track->value()));
        };
        const auto flag = [&](const char *k, const QCheckBox *box) {
            if (box->isChecked())
                r.set(key(k), QStringLiteral("true"));
        };

        combo("ASPECT", aspect_combo, 6, aspect_custom_edit);
        text("FRAMERATE", framerate_check, framerate_edit->text());
        text("WIDTH", size_check, width_edit->text());
        text("HEIGHT", size_check, height_edit->text());
        position("VBITRATE", bitrate_check, bitrate_track);
        position("VQUALI", quali_check, qual_track);
        combo("SAMPLERATE", sample_combo, 5, sample_edit);
        text("CHANNELS", channel_check, QString::number(channel_spin->value()));
        position("ABITRATE", audio_bitrate_check, audio_bitrate_track);
        position("AQUALI", audio_qual_check, audio_qual_track);
        text("CUSTOMOPTS", custom_check, custom_opt_edit->text());
        flag("DEINTERLACE", deint_check);
        flag("AVSYNC", av_sync_check);
        flag("NOAUDIO", noaud_check);
        flag("OPTIMIZE", opti_check);
    });
}
