/*
 * Translates the selections in ffmpegform into ffmpeg option values. The constructor loads four
 * encoder names from the configuration and probes ffmpeg for the blank ones, and the codec getters
 * place these names in their lists. Every getter passes a combo, its edit and a value list to
 * pick, which goes by index, so a list must keep the order of its combo's items. The form is read
 * at each call, so it must exist by then and later changes in it show up.
 */
#include "main/vprofile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

#include "main/globals.h"
#include "platform/lcl.h"
#include "platform/xmlconfig.h"
#include "settings/ffmpegset.h"

namespace {

// The encoder list: today's ffmpeg lists only containers under -formats,
// where the xvid encoder never shows.
const QString encoders_command = QStringLiteral("ffmpeg -encoders");

QString probe(const QString &first, const QString &second)
{
    // The order is a preference: the second name is tried only when the first is not found.
    if (run_and_scan(first, encoders_command))
        return first;
    if (run_and_scan(second, encoders_command))
        return second;
    return QString();
}

// Index 0, no selection and anything past the custom item give no value;
// the custom item gives its edit's text as typed.
QString pick(const QComboBox *combo, const QLineEdit *edit, const QStringList &values)
{
    const int i = combo->currentIndex();
    // Item 0 stands before the values, so value k sits at index k + 1 and the custom item follows
    // the last one. With the four aspect values, index 2 gives "4:3", index 5 the edit's text and
    // index 6 nothing.
    const int custom = values.size() + 1;
    if (i <= 0 || i > custom)
        return QString();
    if (i == custom)
        return edit->text();
    return values.at(i - 1);
}

} // namespace

vprofile::vprofile(const QString &name) : name(name)
{
    TXMLConfig config(confpath);
    xvid_codec = config.GetValue(QStringLiteral("XVID"), QString());
    avc_codec = config.GetValue(QStringLiteral("AVC"), QString());
    aac_codec = config.GetValue(QStringLiteral("AAC"), QString());
    mp3_codec = config.GetValue(QStringLiteral("MPDREI"), QString());

    // Ties a configuration key to the member it fills and to the two encoder names to try, the
    // preferred one first.
    struct Probe {
        const char *key;
        QString *field;
        const char *first;
        const char *second;
    };
    const Probe probes[] = {
        {"XVID", &xvid_codec, "libxvid", "xvid"},
        {"AVC", &avc_codec, "libx264", "h264"},
        {"MPDREI", &mp3_codec, "libmp3lame", "mp3"},
        {"AAC", &aac_codec, "libfaac", "aac"},
    };
    for (const Probe &p : probes) {
        // A stored name is taken as it is, without asking ffmpeg again, so it also stays in use
        // after ffmpeg has changed.
        if (!lcl::Trim(*p.field).isEmpty())
            continue;
        *p.field = probe(QString::fromLatin1(p.first), QString::fromLatin1(p.second));
        // When neither name is found the empty text is stored, which counts as blank, so the next
        // construction probes again.
        config.SetValue(QString::fromLatin1(p.key), *p.field);
    }
    // A probe that raised leaves the store unclosed, so nothing is written.
    config.Close();
}

QString vprofile::get_vcodec() const
{
    // Not static, unlike the fixed lists below, because two entries come from this object: index 5
    // is xvid_codec and index 6 avc_codec. An encoder that was not found stays as an empty text,
    // so the entries after it keep their index.
    const QStringList values = {
        "copy", "mpeg1video", "mpeg2video", "mpeg4", xvid_codec, avc_codec,
        "h263", "h263p", "flv", "dvvideo", "libtheora", "wmv1", "wmv2",
        "asv1", "asv2", "rv10", "rv20", "rawvideo"};
    return pick(ffmpegform->vcodec_combo, ffmpegform->vcodec_edit, values);
}

QString vprofile::get_acodec() const
{
    // The probed names sit at index 2 (mp3_codec) and index 6 (aac_codec), so this list is also
    // built at each call.
    const QStringList values = {
        "copy", mp3_codec, "vorbis", "ac3", "mp2", aac_codec, "adpcm_ima_wav",
        "pcm_s16le", "libamr_nb", "libamr_wb", "flac", "wmav1", "wmav2"};
    return pick(ffmpegform->acodec_combo, ffmpegform->acodec_edit, values);
}

QString vprofile::get_format() const
{
    static const QStringList values = {
        "avi", "mpeg", "mpegts", "dvd", "vcd", "svcd", "vob", "flv", "mp4", "mov", "3gp",
        "3g2", "matroska", "asf", "rm", "rawvideo", "wav", "flac", "mp3", "ogg", "m4v"};
    return pick(ffmpegform->vformat_combo, ffmpegform->vformat_edit, values);
}

QString vprofile::get_vbitrate() const
{
    // The steps are uneven, so the rate cannot be computed from the index: 11 gives "1000k", 12
    // "1200k" and 13 "1500k".
    static const QStringList values = {
        "50k", "100k", "200k", "300k", "400k", "500k", "600k", "700k", "800k", "900k",
        "1000k", "1200k", "1500k", "2000k", "2500k", "5000k", "10000k", "15000k", "20000k"};
    return pick(ffmpegform->vbitrate_combo, ffmpegform->vbitrate_edit, values);
}

QString vprofile::get_abitrate() const
{
    static const QStringList values = {"32k", "56k", "64k", "128k", "192k", "256k", "320k"};
    return pick(ffmpegform->abitrate_combo, ffmpegform->abitrate_edit, values);
}

QString vprofile::get_vsize() const
{
    static const QStringList values = {"176x144", "320x240", "640x480", "ntsc", "pal"};
    return pick(ffmpegform->vsize_combo, ffmpegform->vsize_edit, values);
}

QString vprofile::get_aspect() const
{
    static const QStringList values = {"1:1", "4:3", "5:4", "16:9"};
    return pick(ffmpegform->aspect_combo, ffmpegform->aspect_edit, values);
}

QString vprofile::get_target() const
{
    static const QStringList values = {"dvd-pal", "dvd-ntsc", "vcd", "svcd"};
    return pick(ffmpegform->target_combo, ffmpegform->target_edit, values);
}

QString vprofile::get_samplerate() const
{
    // A rate added here needs a combo item at the same place: with a fifth value alone, index 5
    // would return that value and no longer the edit's text.
    static const QStringList values = {"11025", "22050", "44100", "48000"};
    return pick(ffmpegform->sample_combo, ffmpegform->sample_edit, values);
}
