// Saving the ffmpeg2theora settings as a named profile.
#include "settings/fftheset.h"

#include "platform/lcl.h"
#include "settings/profilesave.h"

// write_profile is a member, so a lambda binds it to this dialog. It holds only the pointer, and
// the form has to be alive when the save flow calls it with the name.
void Tfftheset::save_proBtnClick()
{
    lcl::guard([&] {
        save_profile(ProfileTool::ffmpeg2theora, [this](const QString &name) { write_profile(name); });
    });
}

void Tfftheset::write_profile(const QString &name)
{
    // Runs the lambda to fill the record; the extension is passed apart because it belongs to no
    // control.
    write_profile_record(ProfileTool::ffmpeg2theora, name, extension, [this](ProfileRecord &r) {
        const QString on = QStringLiteral("true");

        // 6 has to be the position of the item whose text is "custom", the one follow_custom tests
        // by text; likewise 5 for the sample rate below.
        r.combo("ASPECT", aspect_combo, 6, aspect_custom_edit);
        r.text("FRAMERATE", framerate_check, framerate_edit->text());
        // Width and height share size_check, so both entries get the same state.
        r.text("WIDTH", size_check, width_edit->text());
        r.text("HEIGHT", size_check, height_edit->text());
        // The track bar holds the value; its spin edit only shows it.
        r.number("VBITRATE", bitrate_check, bitrate_track->value());
        r.number("VQUALI", quali_check, qual_track->value());
        r.combo("SAMPLERATE", sample_combo, 5, sample_edit);
        // The channel count has no slider, so here the spin edit itself is the source.
        r.number("CHANNELS", channel_check, channel_spin->value());
        r.number("ABITRATE", audio_bitrate_check, audio_bitrate_track->value());
        r.number("AQUALI", audio_qual_check, audio_qual_track->value());
        r.text("CUSTOMOPTS", custom_check, custom_opt_edit->text());
        r.flag("DEINTERLACE", deint_check, on);
        r.flag("AVSYNC", av_sync_check, on);
        r.flag("NOAUDIO", noaud_check, on);
        r.flag("OPTIMIZE", opti_check, on);
    });
}
