// Saving the ffmpeg settings as a named profile.
#include "settings/ffmpegset_profile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "platform/lcl.h"
#include "settings/ffmpegset.h"
#include "settings/profilesave.h"

void Tffmpegform::Profile_ButtonClick()
{
    lcl::guard([&] { save_profile(ProfileTool::ffmpeg, write_ffmpeg_profile); });
}

void write_ffmpeg_profile(const QString &name)
{
    const Tffmpegform *f = ffmpegform;
    write_profile_record(ProfileTool::ffmpeg, name, f->extension, [f](ProfileRecord &r) {
        // The index always; the custom text as a child element while the
        // custom item is chosen.
        const auto combo = [&](const char *key, const QComboBox *c, int custom,
                               const QLineEdit *edit) {
            r.set(QString::fromLatin1(key), QString::number(c->currentIndex()));
            if (c->currentIndex() == custom)
                r.set_custom(QString::fromLatin1(key), edit->text());
        };
        const auto number = [&](const char *key, const QCheckBox *box, const QSpinBox *spin) {
            if (box->isChecked())
                r.set(QString::fromLatin1(key), QString::number(spin->value()));
        };
        const auto text = [&](const char *key, const QCheckBox *box, const QString &value) {
            if (box->isChecked())
                r.set(QString::fromLatin1(key), value);
        };
        const auto flag = [&](const char *key, const QCheckBox *box) {
            if (box->isChecked())
                r.set(QString::fromLatin1(key), QStringLiteral("true"));
        };

        combo("VCODEC", f->vcodec_combo, 19, f->vcodec_edit);
        combo("VFORMAT", f->vformat_combo, 22, f->vformat_edit);
        combo("ACODEC", f->acodec_combo, 14, f->acodec_edit);
        combo("VSIZE", f->vsize_combo, 6, f->vsize_edit);
        combo("VBITRATE", f->vbitrate_combo, 20, f->vbitrate_edit);
        combo("ABITRATE", f->abitrate_combo, 8, f->abitrate_edit);
        combo("ASPECT", f->aspect_combo, 5, f->aspect_edit);
        combo("TARGET", f->target_combo, 5, f->target_edit);
        combo("SAMPLERATE", f->sample_combo, 5, f->sample_edit);

        number("FQUANT", f->fquant_check, f->fquant_spin);
        number("QDIFF", f->qdiff_check, f->qdiff_spin);
        number("QMAX", f->qmax_check, f->qmax_spin);
        number("QMIN", f->qmin_check, f->qmin_spin);

        text("MAXRATE", f->maxrate_check, f->maxrate_edit->text());
        text("MINRATE", f->minrate_check, f->minrate_edit->text());
        text("FRAMERATE", f->framerate_check, f->framerate_edit->text());
        text("BUFSIZE", f->bufsize_check, f->bufsize_edit->text());
        text("GOPSIZE", f->gopsize_check, f->gopsize_edit->text());
        text("FOURCC", f->fourcc_check, f->fourcc_edit->text());
        text("BTOLERANCE", f->bt_check, f->bt_edit->text());
        // These three keep what the spin edit shows, not its number.
        text("BFRAMES", f->bframes_check, lcl::spin_text(f->bframes_spin));
        text("VOLUME", f->volume_check, lcl::spin_text(f->volume_spin));
        text("CHANNELS", f->channel_check, lcl::spin_text(f->channel_spin));

        // One edit per axis serves both sides.
        text("CROPLEFT", f->Crop_Left_check, f->Crop_lr_edit->text());
        text("CROPRIGHT", f->Crop_Right_check, f->Crop_lr_edit->text());
        text("CROPTOP", f->Crop_Top_check, f->Crop_tb_edit->text());
        text("CROPBOTTOM", f->Crop_Bottom_check, f->Crop_tb_edit->text());
        text("PADLEFT", f->Pad_left_check, f->Pad_lr_edit->text());
        text("PADRIGHT", f->Pad_Right_check, f->Pad_lr_edit->text());
        text("PADTOP", f->Pad_Top_check, f->Pad_tb_edit->text());
        text("PADBOTTOM", f->Pad_bottom_check, f->Pad_tb_edit->text());

        text("COPTIONS", f->custom_options_check, f->custom_options_edit->text());

        flag("SAMEQ", f->sameq_check);
        flag("NOAUDIO", f->noaudio_check);
        flag("NOVIDEO", f->novideo_check);
        flag("DEINT", f->deinterlace_check);
        flag("COPYTS", f->copyts_check);
        flag("OVERWRITE", f->overwrite_check);
        flag("2PASS", f->twopass_check);
    });
}
