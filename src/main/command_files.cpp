#include "main/command_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "platform/process.h"

#include <sys/stat.h>

namespace {

enum class Rules { ffmpeg, mencoder, ffmpeg2theora };

QSet<QString> word_set(const char *words)
{
    const QStringList list = QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return QSet<QString>(list.begin(), list.end());
}

// The options that take no value; every other option takes one.
const QSet<QString> &flags_of(Rules rules)
{
    // ffmpeg: the options of codecs and formats all take one; the old flags
    // that the command builders still write count too.
    static const QSet<QString> ffmpeg = word_set(
        "y n an vn sn dn shortest hide_banner stdin nostdin stats nostats re copyts "
        "start_at_zero bitexact xerror benchmark benchmark_all dump hex psnr vstats qphist "
        "report debug_ts ignore_unknown copy_unknown autorotate noautorotate autoscale "
        "noautoscale accurate_seek noaccurate_seek fix_sub_duration deinterlace sameq "
        "same_quant intra");
    // mencoder: from its own option list.
    static const QSet<QString> mencoder = word_set(
        "nofontconfig fontconfig noembeddedfonts embeddedfonts noass-use-margins "
        "ass-use-margins noass ass sub-no-text-pp nooverlapsub overlapsub nosubcc "
        "forcedsubsonly noutf8 utf8 nounicode unicode noautosub autosub noflip-hebrew-commas "
        "flip-hebrew-commas noflip-hebrew flip-hebrew noslices slices tskeepbroken noflip flip "
        "noaspect nozoom zoom nosound sound noignore-start ignore-start nobps bps noextbased "
        "extbased nohr-mp3-seek hr-mp3-seek novideo nosub forceidx idx noidx noni ni "
        "rtsp-stream-over-sctp rtsp-stream-over-tcp rtsp-stream-over-http prefer-ipv6 "
        "noreuse-socket reuse-socket ipv4-only-proxy prefer-ipv4 nocookies cookies nocache "
        "nomsgmodule msgmodule nomsgcolor msgcolor v really-quiet noquiet quiet noodml odml "
        "noencodedups encodedups noautoexpand autoexpand noskip noskiplimit nohr-edl-seek "
        "hr-edl-seek vf-clr af-clr");
    // ffmpeg2theora: long names; of the short ones only -h.
    static const QSet<QString> theora = word_set(
        "h help deinterlace nosound noaudio novideo nosubtitles noupscaling nometadata "
        "no-skeleton no-oshash optimize two-pass soft-target sync info frontend");
    switch (rules) {
    case Rules::mencoder:
        return mencoder;
    case Rules::ffmpeg2theora:
        return theora;
    case Rules::ffmpeg:
        break;
    }
    return ffmpeg;
}

// The rules of the program the command names when it is one of ours,
// however it is reached; else those of the checked tool.
Rules rules_of(const QStringList &words, const QString &tool)
{
    const QString program = QFileInfo(words.first()).fileName();
    const QString name = program == QLatin1String("ffmpeg") || program == QLatin1String("mencoder")
            || program == QLatin1String("ffmpeg2theora")
        ? program
        : tool;
    if (name == QLatin1String("mencoder"))
        return Rules::mencoder;
    if (name == QLatin1String("ffmpeg2theora"))
        return Rules::ffmpeg2theora;
    return Rules::ffmpeg;
}

bool is_option(const QString &word)
{
    return word.size() > 1 && word.startsWith(QLatin1Char('-'));
}

// Whether an option word stands alone, its value not being the next word.
bool stands_alone(const QString &option, Rules rules)
{
    const bool long_form = option.startsWith(QLatin1String("--"));
    switch (rules) {
    case Rules::ffmpeg:
        // A stream specifier (-c:v) changes nothing.
        return flags_of(rules).contains(option.mid(1).section(QLatin1Char(':'), 0, 0));
    case Rules::mencoder:
        return option.contains(QLatin1Char('=')) || flags_of(rules).contains(option.mid(long_form ? 2 : 1));
    case Rules::ffmpeg2theora:
        // Its short options carry their value glued on (-V400) or take the
        // next word; long ones take "=value" or the next word.
        if (!long_form)
            return option.size() > 2 || flags_of(rules).contains(option.mid(1));
        return option.contains(QLatin1Char('=')) || flags_of(rules).contains(option.mid(2));
    }
    return false;
}

struct Reading {
    Rules rules = Rules::ffmpeg;
    QStringList inputs; // what the command reads
    QStringList others; // every other word that is no option
    QString target;     // the file it writes, as written; empty when unknown
};

Reading read_command(const QString &command, const QString &tool)
{
    Reading r;
    const QStringList words = split_command_line(command);
    if (words.isEmpty())
        return r;
    r.rules = rules_of(words, tool);
    const int n = words.size();
    for (int i = 1; i < n; ++i) {
        const QString &word = words.at(i);
        if (!is_option(word)) {
            // A word of its own: one of ffmpeg's outputs, a file the others read.
            if (r.rules == Rules::ffmpeg) {
                r.others << word;
                r.target = i == n - 1 ? word : QString();
            } else {
                r.inputs << word;
            }
            continue;
        }
        if (stands_alone(word, r.rules) || i + 1 == n)
            continue;
        const QString &value = words.at(++i);
        if (r.rules == Rules::ffmpeg && word == QLatin1String("-i")) {
            r.inputs << value;
            continue;
        }
        r.others << value;
        if (r.rules != Rules::ffmpeg && word == QLatin1String("-o"))
            r.target = is_option(value) ? QString() : value;
    }
    return r;
}

// The file a word names for the encoder; empty for none (ffmpeg's
// protocols, standard input or output).
QString file_of(const QString &word, Rules rules)
{
    if (word == QLatin1String("-"))
        return QString();
    if (rules != Rules::ffmpeg)
        return word;
    // ffmpeg takes a word that begins with a scheme and a colon for a
    // protocol, and "file:" for a plain path.
    static const QString scheme_chars = QStringLiteral(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.");
    int k = 0;
    while (k < word.size() && scheme_chars.contains(word.at(k)))
        ++k;
    if (k == word.size() || word.at(k) != QLatin1Char(':'))
        return word;
    if (word.left(k) == QLatin1String("file"))
        return word.mid(k + 1);
    return QString();
}

} // namespace

QString command_target(const QString &command, const QString &tool)
{
    const Reading r = read_command(command, tool);
    return r.target.isEmpty() ? QString() : file_of(r.target, r.rules);
}

QStringList command_inputs(const QString &command, const QString &tool)
{
    return read_command(command, tool).inputs;
}

bool command_overwrites_input(const QString &command, const QString &tool,
                              const QStringList &also)
{
    const Reading r = read_command(command, tool);
    QStringList read = also;
    for (const QString &input : r.inputs)
        read << file_of(input, r.rules);
    for (const QString &word : r.others) {
        const QString file = file_of(word, r.rules);
        for (const QString &input : read)
            if (same_file(input, file))
                return true;
    }
    return false;
}

bool same_file(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (QDir::cleanPath(QFileInfo(a).absoluteFilePath())
        == QDir::cleanPath(QFileInfo(b).absoluteFilePath()))
        return true;
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0
        && ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev
        && sa.st_ino == sb.st_ino;
}

bool plain_file(const QString &path)
{
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0
        && S_ISREG(st.st_mode);
}
