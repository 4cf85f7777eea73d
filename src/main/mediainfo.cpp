/*
 * Runs ffmpeg on a file and cuts the displayed values out of the text it prints. media_report
 * collects the output as lines, pick_info_lines reduces them to four in a fixed order, and the
 * parsers each take one or two of those and return text. The parsers share no state, but they rely
 * on the trimming done by pick_info_lines and on its "error" marker for a missing line. They
 * search for marks and count characters, so a change in ffmpeg's wording shows up here first.
 */
#include "main/mediainfo.h"

#include <QRegularExpression>

#include "main/globals.h"
#include "platform/lcl.h"
#include "platform/process.h"

namespace {

// The marker pick_info_lines leaves for a missing line. The parsers compare the whole line with
// it, so both sides must use the same text.
const QString kError = QStringLiteral("error");
const QString kNa = QStringLiteral("n/a");

// Blank lines are kept, and so is a last line without a line end, but a final line end adds no
// empty line: "a\r\n\nb" gives "a", "" and "b".
QStringList split_lines(const QString &text)
{
    QStringList lines;
    QString line;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << line;
            line.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// The text without its last character (a mark there is never looked at).
QString all_but_last(const QString &s)
{
    return s.size() > 1 ? s.left(s.size() - 1) : QString();
}

bool is_digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The whole number standing right in front of position at, one blank
// between them allowed; empty when there is none.
QString number_before(const QString &line, int at)
{
    // In "128 kb/s" with at on the k, end steps back over the blank and begin over three digits,
    // giving "128". A second blank would stop the scan at once and give the empty text.
    int end = at;
    if (end > 0 && line.at(end - 1) == QLatin1Char(' '))
        --end;
    int begin = end;
    while (begin > 0 && is_digit(line.at(begin - 1)))
        --begin;
    return line.mid(begin, end - begin);
}

// The whole number in front of the line's first mark; "n/a" when the line
// is "error", holds no mark or no number stands there.
QString number_before_mark(const QString &line, const QString &mark)
{
    if (line == kError)
        return kNa;
    const int p = line.indexOf(mark);
    if (p < 0)
        return kNa;
    const QString n = number_before(line, p);
    return n.isEmpty() ? kNa : n;
}

// The text after the six characters of "Video:" or "Audio:", up to its
// first comma; the whole line when either is missing.
QString codec_of(const QString &line, const QString &mark)
{
    if (line == kError)
        return kNa;
    const int p = line.lastIndexOf(mark);
    if (p < 0)
        return lcl::Trim(line);
    // The marks passed in are only "Vid" and "Aud", yet six characters are skipped, the length of
    // the full word and its colon. "Video: h264 (High), yuv420p" gives "h264 (High)".
    const QString tail = line.mid(p + 6);
    const int comma = tail.indexOf(QLatin1Char(','));
    if (comma < 0)
        return lcl::Trim(line);
    return lcl::Trim(tail.left(comma));
}

} // namespace

QStringList media_report(const QString &path)
{
    TProcess probe;
    probe.CommandLine = ffmpeg_bin + QStringLiteral(" -i ") + quote_path(path);
    // Standard error has to be joined in because ffmpeg writes its file report there, not to
    // standard output.
    probe.Options = poUsePipes | poStderrToOutPut | poNoConsole | poWaitOnExit;
    probe.Execute();
    QByteArray out;
    for (;;) {
        const QByteArray block = probe.ReadBlocking(65536);
        if (block.isEmpty())
            break;
        out += block;
    }
    return split_lines(QString::fromLocal8Bit(out));
}

QStringList pick_info_lines(const QStringList &report)
{
    static const QString marks[4] = {QStringLiteral("Input #0"), QStringLiteral("Duration:"),
                                     QStringLiteral("Video:"), QStringLiteral("Audio:")};
    QStringList picked{kError, kError, kError, kError};
    // A later match replaces an earlier one, so with two audio streams the second one's line is
    // kept. The order of marks is the numbering media_info_line offers, from 1 to 4.
    for (const QString &line : report)
        for (int i = 0; i < 4; ++i)
            if (contains_text(marks[i], line))
                picked[i] = lcl::Trim(line);
    return picked;
}

QString media_info_line(int number, const QString &path)
{
    if (lcl::Trim(path).isEmpty())
        return QString();
    if (number < 1 || number > 4)
        return kError;
    // Each call runs ffmpeg again. To get several lines of one file, call media_report once and
    // pass its result to pick_info_lines.
    return pick_info_lines(media_report(path)).at(number - 1);
}

QString video_codec_of(const QString &video_line)
{
    return codec_of(video_line, QStringLiteral("Vid"));
}

QString audio_codec_of(const QString &audio_line)
{
    return codec_of(audio_line, QStringLiteral("Aud"));
}

// Returns what stands between the first two commas: "Input #0, matroska,webm, from 'a.mkv':" gives
// "matroska". With fewer than two commas the result is empty, not "n/a".
QString container_of(const QString &input_line)
{
    if (input_line == kError)
        return kNa;
    // The last two characters are not looked at for commas.
    const int last = input_line.size() - 3;
    int first = -1;
    for (int i = 0; i <= last; ++i) {
        if (input_line.at(i) != QLatin1Char(','))
            continue;
        if (first < 0)
            first = i;
        else
            return lcl::Trim(input_line.mid(first + 1, i - first - 1));
    }
    return QString();
}

QString duration_of(const QString &duration_line)
{
    if (duration_line == kError || duration_line.mid(10, 3) == QLatin1String("N/A"))
        return kNa;
    // Fixed positions, counted from a line that starts with "Duration: " (ten characters):
    // "Duration: 00:01:23.45" gives "00:01:23", dropping the fraction. An untrimmed line would
    // shift them all.
    return duration_line.mid(10, 2) + QLatin1Char(':') + duration_line.mid(13, 2)
        + QLatin1Char(':') + duration_line.mid(16, 2);
}

QString video_size_of(const QString &video_line)
{
    if (video_line == kError)
        return kNa;
    const int p = video_line.lastIndexOf(QLatin1String("Vid"));
    if (p < 0)
        return kNa;
    const QString tail = video_line.mid(p + 7);
    const int len = tail.size();
    // The last x is taken to be the one between width and height, since codec names and tags
    // earlier in the line may contain an x too.
    const int x = all_but_last(tail).lastIndexOf(QLatin1Char('x'));
    if (x < 0)
        return kNa;
    int start = len - 2;
    // Both scans stay within seven characters of the x and inside tail. In "mpeg4, yuv420p,
    // 640x480, 25 fps" the x is at 19, the comma at 14 sets start to 15 and the comma at 23
    // becomes end, which leaves "640x480" after trimming. A "[" also ends the size, as in "640x480
    // [SAR 1:1".
    for (int i = qMax(0, x - 7); i <= x; ++i) {
        if (tail.at(i) == QLatin1Char(',')) {
            start = i + 1;
            break;
        }
    }
    int end = len;
    for (int i = qMin(len - 1, x + 7); i >= x; --i) {
        if (tail.at(i) == QLatin1Char(',') || tail.at(i) == QLatin1Char('[')) {
            end = i;
            break;
        }
    }
    // With no comma found in front, start is still len - 2, so an end mark before that gives the
    // empty text.
    if (end <= start)
        return QString();
    return lcl::Trim(tail.mid(start, end - start));
}

QString framerate_of(const QString &video_line)
{
    if (video_line == kError)
        return kNa;
    // The first attempt takes the last comma-separated part up to its last blank, so a line ending
    // in ", 25 fps" gives "25". A line ending in "25 fps, 25 tbr, 1k tbn" gives "1k", which is no
    // plain number, and the search for " fps" then finds "25".
    const int comma = all_but_last(video_line).lastIndexOf(QLatin1Char(','));
    const QString tail = lcl::Trim(video_line.mid(comma + 1));
    const int blank = tail.lastIndexOf(QLatin1Char(' '));
    QString rate = blank < 0 ? lcl::Trim(video_line) : lcl::Trim(tail.left(blank));
    // Today's ffmpeg ends the line with the stream's time base ("1k tbn
    // (default)"), which is no frame rate; it says the rate before " fps".
    static const QRegularExpression plain(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    static const QRegularExpression fps(QStringLiteral("([0-9]+(\\.[0-9]+)?) fps"));
    if (!plain.match(rate).hasMatch()) {
        const QRegularExpressionMatch m = fps.match(video_line);
        if (m.hasMatch())
            rate = m.captured(1);
    }
    // Without a blank in the last part, rate holds the whole line; the length limit turns such
    // leftovers into "n/a".
    return rate.size() > 10 ? kNa : rate;
}

QString bitrate_of(const QString &duration_line, const QString &video_line)
{
    // The video line supplies no digits here; it only has to be present for a bitrate to be shown.
    if (duration_line == kError || contains_text(QStringLiteral("N/A"), duration_line)
        || video_line == kError || !contains_text(QStringLiteral("kb/"), duration_line))
        return kNa;
    // The value follows the last colon: "start: 0.000000, bitrate: 1205 kb/s" gives "1205".
    const int colon = all_but_last(duration_line).lastIndexOf(QLatin1Char(':'));
    const QString tail = duration_line.mid(colon + 1);
    const int unit = tail.lastIndexOf(QLatin1String("kb/"));
    if (unit < 0)
        return QString();
    return lcl::Trim(tail.left(unit));
}

QString audio_bitrate_of(const QString &audio_line)
{
    return number_before_mark(audio_line, QStringLiteral("kb/"));
}

QString sample_rate_of(const QString &audio_line)
{
    // This length test also covers the "error" marker, which has five characters.
    if (audio_line.size() <= 7)
        return kNa;
    return number_before_mark(audio_line, QStringLiteral("Hz"));
}

// Today's ffmpeg names the layout "5.1" or "5.1(side)", as one of the
// line's comma-separated parts.
static bool is_five_one(const QString &audio_line)
{
    // Whole parts are compared, so a "5.1" inside a longer part, such as a codec description, does
    // not count as a layout.
    for (const QString &part : audio_line.split(QLatin1Char(','))) {
        const QString layout = part.trimmed();
        if (layout == QLatin1String("5.1") || layout.startsWith(QLatin1String("5.1(")))
            return true;
    }
    return false;
}

QString channels_of(const QString &audio_line)
{
    if (audio_line == kError)
        return kNa;
    if (contains_text(QStringLiteral("mono"), audio_line))
        return QStringLiteral("1");
    if (contains_text(QStringLiteral("stereo"), audio_line))
        return QStringLiteral("2");
    // Both spellings are returned as "5:1". A line that names none of the tested layouts gives
    // "unknown", while "n/a" is kept for a missing line.
    if (contains_text(QStringLiteral("5:1"), audio_line) || is_five_one(audio_line))
        return QStringLiteral("5:1");
    return QStringLiteral("unknown");
}
