// Saving the ffmpeg settings as a named profile.
#include "settings/ffmpegset_profile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "platform/lcl.h"
#include "settings/ffmpegset.h"
#include "settings/profilesave.h"

// Passes write_ffmpeg_profile as a callback: the save flow gets the name first and then calls it
// with that name.
void Tffmpegform::Profile_ButtonClick()
{
    lcl::guard([&] { save_profile(ProfileTool::ffmpeg, write_ffmpeg_profile); });
}

void write_ffmpeg_profile(const QString &name)
{
    // Reads the global dialog, as this is a free function without a form of its own. ffmpegform
    // must not be null here.
    const Tffmpegform *f = ffmpegform;
    write_profile_record(ProfileTool::ffmpeg, name, f->extension, [f](ProfileRecord &r) {
        const QString on = QStringLiteral("true");

        // The number is the position of the custom item and has to equal the one in the matching
        // Select handler, here 19 as in vcodec_comboSelect. The combos below follow the same rule.
        r.combo("VCODEC", f->vcodec_combo, 19, f->vcodec_edit);
        r.combo("VFORMAT", f->vformat_combo, 22, f->vformat_edit);
        r.combo("ACODEC", f->acodec_combo, 14, f->acodec_edit);
        r.combo("VSIZE", f->vsize_combo, 6, f->vsize_edit);
        r.combo("VBITRATE", f->vbitrate_combo, 20, f->vbitrate_edit);
        r.combo("ABITRATE", f->abitrate_combo, 8, f->abitrate_edit);
        r.combo("ASPECT", f->aspect_combo, 5, f->aspect_edit);
        r.combo("TARGET", f->target_combo, 5, f->target_edit);
        r.combo("SAMPLERATE", f->sample_combo, 5, f->sample_edit);

        // value() gives the number the control holds even if its text was emptied. The box goes
        // along with it, so that the record can tell a setting in use from a leftover number.
        r.number("FQUANT", f->fquant_check, f->fquant_spin->value());
        r.number("QDIFF", f->qdiff_check, f->qdiff_spin->value());
        r.number("QMAX", f->qmax_check, f->qmax_spin->value());
        r.number("QMIN", f->qmin_check, f->qmin_spin->value());

        // Read as text, so what the user typed is handed over without being turned into a number.
        r.text("MAXRATE", f->maxrate_check, f->maxrate_edit->text());
        r.text("MINRATE", f->minrate_check, f->minrate_edit->text());
        r.text("FRAMERATE", f->framerate_check, f->framerate_edit->text());
        r.text("BUFSIZE", f->bufsize_check, f->bufsize_edit->text());
        r.text("GOPSIZE", f->gopsize_check, f->gopsize_edit->text());
        r.text("FOURCC", f->fourcc_check, f->fourcc_edit->text());
        // The key is not always the control's name: bt_check belongs to BTOLERANCE, and
        // twopass_check further down to 2PASS.
        r.text("BTOLERANCE", f->bt_check, f->bt_edit->text());
        // These three keep what the spin edit shows, not its number.
        r.text("BFRAMES", f->bframes_check, lcl::spin_text(f->bframes_spin));
        r.text("VOLUME", f->volume_check, lcl::spin_text(f->volume_spin));
        r.text("CHANNELS", f->channel_check, lcl::spin_text(f->channel_spin));

        // One edit per axis serves both sides.
        r.text("CROPLEFT", f->Crop_Left_check, f->Crop_lr_edit->text());
        // Left and right get the same text, and only their boxes tell them apart. With 16 in the
        // edit and just the left box ticked, both lines pass "16", but the right one passes an
        // unticked box with it.
        r.text("CROPRIGHT", f->Crop_Right_check, f->Crop_lr_edit->text());
        r.text("CROPTOP", f->Crop_Top_check, f->Crop_tb_edit->text());
        r.text("CROPBOTTOM", f->Crop_Bottom_check, f->Crop_tb_edit->text());
        r.text("PADLEFT", f->Pad_left_check, f->Pad_lr_edit->text());
        r.text("PADRIGHT", f->Pad_Right_check, f->Pad_lr_edit->text());
        r.text("PADTOP", f->Pad_Top_check, f->Pad_tb_edit->text());
        r.text("PADBOTTOM", f->Pad_bottom_check, f->Pad_tb_edit->text());

        r.text("COPTIONS", f->custom_options_check, f->custom_options_edit->text());

        // A flag has no input to read, so the fixed text "true" stands in as its value.
        r.flag("SAMEQ", f->sameq_check, on);
        r.flag("NOAUDIO", f->noaudio_check, on);
        r.flag("NOVIDEO", f->novideo_check, on);
        r.flag("DEINT", f->deinterlace_check, on);
        r.flag("COPYTS", f->copyts_check, on);
        r.flag("OVERWRITE", f->overwrite_check, on);
        r.flag("2PASS", f->twopass_check, on);
    });
}
