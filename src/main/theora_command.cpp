// The ffmpeg2theora command line: always one pass, built from the dialog's
// controls at the moment of the call.
#include "main/Zarvomat.h"

#include "main/globals.h"
#include "platform/process.h"
#include "settings/fftheset.h"

namespace {

// "default" adds nothing; "custom" takes the edit's text as typed.
void add_choice(QString &cmd, const char *flag, const QComboBox *combo, const QLineEdit *custom)
{
    // The flag brings its own blanks, so " -H " and an item "44100" give " -H 44100". The test is
    // on the item's text, so renaming "default" or "custom" in the dialog would break it.
    const QString item = combo->currentText();
    if (item == QLatin1String("default"))
        return;
    cmd += QLatin1String(flag) + (item == QLatin1String("custom") ? custom->text() : item);
}

} // namespace

QString Tzarvoform::theora_command(const QString &input, int index)
{
    // An empty result means that this encoder is not the one selected.
    if (!fftherad->isChecked())
        return QString();

    const Tfftheset *d = fftheset;
    // Capturing replaces both ends of the command: the input becomes the video device and the
    // target a fixed name, so input and index go unused.
    const bool capture = ivtv_check->isChecked();

    QString cmd = ffmpeg2theora_bin + QLatin1Char(' ')
                  + quote_path(capture ? QStringLiteral("/dev/video0") : input);

    add_choice(cmd, " --aspect ", d->aspect_combo, d->aspect_custom_edit);
    if (d->framerate_check->isChecked())
        cmd += QLatin1String(" -F ") + d->framerate_edit->text();
    if (d->size_check->isChecked())
        cmd += QLatin1String(" -x ") + d->width_edit->text() + QLatin1String(" -y ")
               + d->height_edit->text();
    if (d->bitrate_check->isChecked())
        cmd += QLatin1String(" -V ") + QString::number(d->bitrate_track->value());
    // Upper and lower case are different options: -V carries the bitrate and -v the quality, as -A
    // and -a do for audio. The boxes are tested separately, so both of a pair can appear.
    if (d->quali_check->isChecked())
        cmd += QLatin1String(" -v ") + QString::number(d->qual_track->value());
    add_choice(cmd, " -H ", d->sample_combo, d->sample_edit);
    if (d->channel_check->isChecked())
        cmd += QLatin1String(" -c ") + QString::number(d->channel_spin->value());
    if (d->audio_bitrate_check->isChecked())
        cmd += QLatin1String(" -A ") + QString::number(d->audio_bitrate_track->value());
    if (d->audio_qual_check->isChecked())
        cmd += QLatin1String(" -a ") + QString::number(d->audio_qual_track->value());
    // The text goes in unquoted so that it can hold several options; the blanks keep it apart from
    // its neighbours.
    if (d->custom_check->isChecked())
        cmd += QLatin1Char(' ') + d->custom_opt_edit->text() + QLatin1Char(' ');
    if (d->deint_check->isChecked())
        cmd += QLatin1String(" --deinterlace");
    if (d->noaud_check->isChecked())
        cmd += QLatin1String(" --nosound");
    if (d->av_sync_check->isChecked())
        cmd += QLatin1String(" --sync");
    if (d->opti_check->isChecked())
        cmd += QLatin1String(" --optimize");

    // Nothing adds a dot between "/record" and the extension, so the combo's text must bring its
    // own.
    const QString target = capture ? DirectoryEdit1->text() + QLatin1String("/record")
                                         + ExtCombo->currentText()
                                   : output_name(index);
    cmd += QLatin1String(" -o ") + quote_path(target);
    return cmd;
}
