// The ffmpeg command line.
#include "main/Zarvomat.h"

#include <QSpinBox>

#include "main/globals.h"
#include "main/vprofile.h"
#include "platform/process.h"
#include "settings/ffmpegset.h"

// Null until the first ffmpeg command is built, then replaced by each later build.
std::unique_ptr<vprofile> cur_vprofile;

// Joins the options in a fixed order: input, output options, target. ffmpeg applies an option to
// the next file named, so everything added after -i shapes the output. Pass 1 or 2 adds the
// two-pass options; other values leave them out.
QString Tzarvoform::ffmpeg_command(const QString &input, int index, int pass)
{
    // Leaves before the probe, so cur_vprofile is untouched when another encoder is selected.
    if (!ffmpegrad->isChecked())
        return QString();

    // A failing probe leaves the previous profile current.
    cur_vprofile = std::make_unique<vprofile>(QStringLiteral("curpro"));
    const vprofile &vp = *cur_vprofile;
    const Tffmpegform &f = *ffmpegform;
    const bool capture = ivtv_check->isChecked();

    QString cmd = ffmpeg_bin + QStringLiteral(" -i ")
        + quote_path(capture ? QStringLiteral("/dev/video0") : input);

    // Values go in as typed; an empty getter result drops its option.
    auto getter = [&cmd](const char *option, const QString &value) {
        if (!value.isEmpty())
            cmd += QLatin1String(option) + value;
    };
    // Here the check box alone decides, unlike getter. The option strings carry their own blanks
    // on both sides, so a new one needs them too.
    auto text = [&cmd](const QAbstractButton *box, const char *option, const QString &value) {
        if (box->isChecked())
            cmd += QLatin1String(option) + value;
    };
    auto number = [&cmd](const QAbstractButton *box, const char *option, const QSpinBox *spin) {
        if (box->isChecked())
            cmd += QLatin1String(option) + QString::number(spin->value());
    };
    auto flag = [&cmd](const QAbstractButton *box, const char *option) {
        if (box->isChecked())
            cmd += QLatin1String(option);
    };

    getter(" -f ", vp.get_format());
    flag(f.novideo_check, " -vn");
    getter(" -target ", vp.get_target());
    getter(" -vcodec ", vp.get_vcodec());
    getter(" -s ", vp.get_vsize());
    getter(" -b ", vp.get_vbitrate());
    getter(" -aspect ", vp.get_aspect());
    number(f.fquant_check, " -qscale ", f.fquant_spin);
    number(f.qdiff_check, " -qdiff ", f.qdiff_spin);
    number(f.qmin_check, " -qmin ", f.qmin_spin);
    number(f.qmax_check, " -qmax ", f.qmax_spin);
    text(f.bt_check, " -bt ", f.bt_edit->text());
    text(f.maxrate_check, " -maxrate ", f.maxrate_edit->text());
    text(f.minrate_check, " -minrate ", f.minrate_edit->text());
    text(f.framerate_check, " -r ", f.framerate_edit->text());
    text(f.bufsize_check, " -bufsize ", f.bufsize_edit->text());
    text(f.gopsize_check, " -g ", f.gopsize_edit->text());
    number(f.bframes_check, " -bf ", f.bframes_spin);
    // Left and right share one edit but have separate boxes: with 16 typed and both checked, the
    // result is -cropleft 16 -cropright 16. Top and bottom, and the padding below, work the same
    // way.
    text(f.Crop_Left_check, " -cropleft ", f.Crop_lr_edit->text());
    text(f.Crop_Right_check, " -cropright ", f.Crop_lr_edit->text());
    text(f.Crop_Top_check, " -croptop ", f.Crop_tb_edit->text());
    text(f.Crop_Bottom_check, " -cropbottom ", f.Crop_tb_edit->text());
    text(f.Pad_left_check, " -padleft ", f.Pad_lr_edit->text());
    text(f.Pad_Right_check, " -padright ", f.Pad_lr_edit->text());
    text(f.Pad_Top_check, " -padtop ", f.Pad_tb_edit->text());
    text(f.Pad_bottom_check, " -padbottom ", f.Pad_tb_edit->text());
    // Pass 2 reads the statistics that pass 1 wrote, so both must name the same log. The name is
    // appended directly because init_globals ends tempdir with a separator.
    if (pass == 1 || pass == 2)
        cmd += QStringLiteral(" -pass %1 -passlogfile ").arg(pass)
            + quote_path(tempdir + QStringLiteral("zarvopasslog.log"));
    flag(f.sameq_check, " -sameq");
    flag(f.deinterlace_check, " -deinterlace");
    flag(f.copyts_check, " -copyts");
    text(f.fourcc_check, " -vtag ", f.fourcc_edit->text());
    flag(f.noaudio_check, " -an");
    getter(" -acodec ", vp.get_acodec());
    getter(" -ab ", vp.get_abitrate());
    getter(" -ar ", vp.get_samplerate());
    number(f.channel_check, " -ac ", f.channel_spin);
    number(f.volume_check, " -vol ", f.volume_spin);
    flag(f.overwrite_check, " -y");
    // Custom options must stay ahead of the target, or ffmpeg would not apply them to it.
    text(f.custom_options_check, " ", f.custom_options_edit->text());

    // Recordings take a fixed name: directory /v and extension .avi give /v/record.avi. The
    // extension is appended as it stands, with no dot added.
    const QString target = capture
        ? DirectoryEdit1->text() + QStringLiteral("/record") + ExtCombo->currentText()
        : output_name(index);
    cmd += QLatin1Char(' ') + quote_path(target);
    return cmd;
}
