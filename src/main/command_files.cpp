#include "main/command_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "main/tools.h"
#include "platform/process.h"

#include <sys/stat.h>

namespace {

QSet<QString> word_set(const char *words)
{
    const QStringList list = QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return QSet<QString>(list.begin(), list.end());
}

// ffmpeg 5.1's own option table (the option lists of its command-line
// tools, ffmpeg_opt.c and cmdutils), as Debian's ffmpeg 5.1 takes each
// option: "ffmpeg -v debug" tells for every word whether it took the next
// one. These take no value; every other option does, or ffmpeg refuses the
// command.
const QSet<QString> &ffmpeg_flags()
{
    static const QSet<QString> s = word_set(
        "accurate_seek an auto_conversion_filters benchmark benchmark_all bitexact copy_unknown "
        "copyinkf copyts debug_ts dn dump find_stream_info fix_sub_duration force_fps hex "
        "hide_banner ignore_unknown n psnr qphist re recast_media report shortest sn "
        "start_at_zero stats stdin vn vstats xerror y");
    return s;
}

// Its boolean options, which a "no" in front turns off without a value
// (-nostdin, -noshortest); autorotate and autoscale take a value otherwise.
const QSet<QString> &ffmpeg_booleans()
{
    static const QSet<QString> s = word_set(
        "accurate_seek an auto_conversion_filters autorotate autoscale benchmark benchmark_all "
        "bitexact copy_unknown copyinkf copyts debug_ts dn dump find_stream_info "
        "fix_sub_duration force_fps hex hide_banner ignore_unknown n psnr qphist re "
        "recast_media shortest sn start_at_zero stats stdin vn xerror y");
    return s;
}

// Options whose value names a file ffmpeg reads, and one it writes.
const QSet<QString> &ffmpeg_reading()
{
    static const QSet<QString> s =
        word_set("i attach filter_script filter_complex_script passlogfile fpre");
    return s;
}
const QSet<QString> &ffmpeg_writing()
{
    static const QSet<QString> s = word_set("vstats_file sdp_file progress dump_attachment");
    return s;
}

// mencoder's options that take no value, from its own list
// ("mencoder -list-options": the flags, what only prints, and -v). It
// reads option names in any case.
const QSet<QString> &mencoder_flags()
{
    static const QSet<QString> s = word_set(
        "ass ass-use-margins autoexpand autosub bluray-chapter bps cookies csslib cuefile dvd "
        "dvdauth dvdkey embeddedfonts encodedups extbased faacopts flip flip-hebrew "
        "flip-hebrew-commas fontconfig forcedsubsonly forceidx hr-edl-seek hr-mp3-seek idx "
        "ignore-start ipv4-only-proxy list-options msgcolor msgmodule ni noaspect noass "
        "noass-use-margins noautoexpand noautosub nobps nocache nocookies noembeddedfonts "
        "noencodedups noextbased noflip noflip-hebrew noflip-hebrew-commas nofontconfig "
        "nohr-edl-seek nohr-mp3-seek noidx noignore-start nomsgcolor nomsgmodule noni noodml "
        "nooverlapsub noquiet noreuse-socket noskip noskiplimit noslices nosound nosub nosubcc "
        "nounicode noutf8 novideo nozoom odml overlapsub pass pphelp prefer-ipv4 prefer-ipv6 "
        "quiet really-quiet reuse-socket rtsp-stream-over-http rtsp-stream-over-sctp "
        "rtsp-stream-over-tcp show-profile slices sound sub-no-text-pp toolameopts tsfastparse "
        "tskeepbroken unicode utf8 v vcd vop x xsize zoom");
    return s;
}
// Its options whose value names a file it reads (-sub takes a list).
const QSet<QString> &mencoder_reading()
{
    static const QSet<QString> s = word_set(
        "audiofile sub subfile vobsub include passlogfile edl font subfont dvd-device "
        "cdrom-device bluray-device");
    return s;
}

// ffmpeg2theora: long names; of the short ones only -h. Short options
// carry their value glued on (-V400) or take the next word; long ones take
// "=value" or the next word.
const QSet<QString> &theora_flags()
{
    static const QSet<QString> s = word_set(
        "h help deinterlace nosound noaudio novideo nosubtitles noupscaling nometadata "
        "no-skeleton no-oshash optimize two-pass soft-target sync info frontend");
    return s;
}

bool is_option(const QString &word)
{
    return word.size() > 1 && word.startsWith(QLatin1Char('-'));
}

// The length of a leading "scheme:" (ffmpeg's protocols: letters, digits,
// "+", "-" and "."), colon included; 0 when the word has none.
int scheme_length(const QString &word)
{
    int k = 0;
    while (k < word.size()
           && (word.at(k).isLetterOrNumber() || word.at(k) == QLatin1Char('+')
               || word.at(k) == QLatin1Char('-') || word.at(k) == QLatin1Char('.'))
           && word.at(k).unicode() < 128)
        ++k;
    return k > 0 && k < word.size() && word.at(k) == QLatin1Char(':') ? k + 1 : 0;
}

// ffmpeg's protocols that hand what follows them to a local file (or to a
// nested protocol): md5 writes its sum there, tee and concat take a list.
bool nesting_protocol(const QString &scheme)
{
    static const QSet<QString> s = word_set("file md5 tee cache crypto async concat subfile");
    return s.contains(scheme.section(QLatin1Char('+'), -1));
}

// How a word lists files: not at all, as the "|"-separated list of the tee
// and concat protocols, or as the tee muxer's, whose parts may start with
// their "[options]".
enum class List { none, protocol, tee_muxer };

// The local files a word may stand for: the word itself, ffmpeg's
// protocols taken off, the parts of a list. Loose, for comparing with the
// files a command reads: any scheme comes off, in any case. Strict, for
// the files it certainly writes: only ffmpeg's own protocols that write a
// local file count, and an address names none.
void add_names(const QString &word, bool loose, List list, QStringList &names, int depth = 0)
{
    if (word.isEmpty() || word == QLatin1String("-") || depth > 8)
        return;
    if (list != List::none) {
        if (loose)
            names << word;
        for (QString part : word.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            if (list == List::tee_muxer && part.startsWith(QLatin1Char('['))
                && part.contains(QLatin1Char(']')))
                part = part.mid(part.indexOf(QLatin1Char(']')) + 1);
            add_names(part, loose, List::none, names, depth + 1);
        }
        return;
    }
    QString rest;
    const int scheme = scheme_length(word);
    if (word.startsWith(QLatin1String("subfile,"), Qt::CaseInsensitive) && word.contains(QLatin1Char(':')))
        rest = word.section(QLatin1Char(':'), 1);
    else if (scheme > 0 && (loose || nesting_protocol(word.left(scheme - 1))))
        rest = word.mid(scheme);
    if (rest.isNull()) {
        if (scheme == 0 || loose)
            names << word;
        return; // strict: an address, pipe:1 ...
    }
    if (loose)
        names << word;
    const QString protocol = word.left(scheme - 1).toLower();
    const bool listing = protocol == QLatin1String("tee") || protocol == QLatin1String("concat");
    add_names(rest, loose, listing ? List::protocol : List::none, names, depth + 1);
}

QStringList names_of(const QString &word, bool loose, List list = List::none)
{
    QStringList names;
    add_names(word, loose, list, names);
    names.removeDuplicates();
    return names;
}

// The files the movie and amovie filters of a filter text read.
QStringList movie_files(const QString &text)
{
    static const QRegularExpression movie(
        QStringLiteral("(?:^|[\\[\\],;'\"\\s])a?movie=(?:filename=)?('[^']*'|(?:\\\\.|[^:,;\\[\\]'])*)"));
    QStringList files;
    for (auto it = movie.globalMatch(text); it.hasNext();) {
        QString f = it.next().captured(1);
        if (f.startsWith(QLatin1Char('\'')))
            f = f.mid(1, f.size() - 2);
        else
            f = f.trimmed().replace(QRegularExpression(QStringLiteral("\\\\(.)")), QStringLiteral("\\1"));
        files << f;
    }
    return files;
}

// A name for ffmpeg's numbered patterns (%d, %03d; %% is a "%"): the
// expression matching every name it produces, whatever the number; empty
// when the name holds no number.
QString number_pattern(const QString &name)
{
    QString re;
    bool numbered = false;
    int i = 0;
    while (i < name.size()) {
        if (name.at(i) == QLatin1Char('%') && i + 1 < name.size()) {
            int j = i + 1;
            while (j < name.size() && name.at(j).isDigit())
                ++j;
            if (j < name.size() && name.at(j) == QLatin1Char('d')) {
                const int width = name.mid(i + 1, j - i - 1).toInt();
                re += QStringLiteral("-?\\d{%1,}").arg(qMax(width, 1));
                numbered = true;
                i = j + 1;
                continue;
            }
            if (j == i + 1 && name.at(j) == QLatin1Char('%')) {
                re += QStringLiteral("%");
                i += 2;
                continue;
            }
        }
        re += QRegularExpression::escape(name.at(i));
        ++i;
    }
    return numbered ? re : QString();
}

QString full_path(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool matches(const QString &pattern, const QString &text)
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    return re.match(text).hasMatch();
}

// Whether a numbered pattern can produce the file, reached as given or
// with links followed.
bool produces(const QString &pattern, const QString &file)
{
    const QString p = full_path(pattern);
    const QString dir = QFileInfo(p).path();
    const QString name_re = number_pattern(QFileInfo(p).fileName());
    QStringList forms{full_path(file)};
    const QString canonical = QFileInfo(file).canonicalFilePath();
    if (!canonical.isEmpty())
        forms << canonical;
    for (const QString &f : forms) {
        if (!name_re.isEmpty() && number_pattern(dir).isEmpty()) {
            if (same_file(dir, QFileInfo(f).path()) && matches(name_re, QFileInfo(f).fileName()))
                return true;
        } else if (matches(number_pattern(p), f)) {
            return true;
        }
    }
    return false;
}

// The existing plain files a numbered pattern can produce, sorted.
QStringList produced_files(const QString &pattern)
{
    QStringList found{QStringLiteral("/")};
    for (const QString &part : full_path(pattern).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString re = number_pattern(part);
        QStringList next;
        for (const QString &dir : found) {
            const QString base = dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
            if (re.isEmpty()) {
                next << base + part;
                continue;
            }
            const QRegularExpression name(QRegularExpression::anchoredPattern(re));
            const QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                            | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString &e : entries)
                if (name.match(e).hasMatch())
                    next << base + e;
        }
        found = next;
    }
    QStringList files;
    for (const QString &f : found)
        if (plain_file(f))
            files << f;
    return files;
}

struct Reader {
    const QStringList &words;
    CommandFiles &r;
    QString last_output; // ffmpeg: the last word taken for an output, if it ends the command
    int end = 0;

    void read(const QString &word) { r.reads << names_of(word, true); }
    void other(const QString &word) { r.others << word; }
    void write(const QString &word, List list = List::none)
    {
        r.writes << names_of(word, false, list);
        if (list == List::none)
            other(word); // every form of it is compared with what is read
        else
            r.others << names_of(word, true, list);
    }

    void ffmpeg(int from)
    {
        bool after_dashdash = false;
        bool value_taken_from_i = false; // an option that wanted a value met -i
        QString format; // -f for the next input or output
        for (int i = from; i < end; ++i) {
            const QString &word = words.at(i);
            if (!after_dashdash && word == QLatin1String("--")) {
                after_dashdash = true;
                continue;
            }
            if (after_dashdash || !is_option(word)) {
                after_dashdash = false;
                write(word, format == QLatin1String("tee") ? List::tee_muxer : List::none);
                format.clear();
                last_output = i == end - 1 ? word : QString();
                continue;
            }
            const QString name = word.mid(1);
            if (name == QLatin1String("i")) {
                if (i + 1 < end) {
                    const QString &input = words.at(++i);
                    read(input);
                    r.reads << movie_files(input);
                    // ffmpeg may have taken that -i for the option's value
                    // and this word for an output.
                    if (value_taken_from_i)
                        other(input);
                }
                value_taken_from_i = false;
                format.clear();
                continue;
            }
            value_taken_from_i = false;
            const QString base = name.section(QLatin1Char(':'), 0, 0);
            if (ffmpeg_flags().contains(base)
                || (base.startsWith(QLatin1String("no")) && ffmpeg_booleans().contains(base.mid(2))))
                continue;
            if (i + 1 == end)
                continue; // ffmpeg refuses a missing value
            if (words.at(i + 1) == QLatin1String("-i")) {
                value_taken_from_i = true;
                continue;
            }
            const QString &value = words.at(++i);
            if (base == QLatin1String("f"))
                format = value;
            if (ffmpeg_reading().contains(base))
                read(value);
            else if (ffmpeg_writing().contains(base))
                write(value);
            else
                other(value);
            r.reads << movie_files(value);
        }
        // A plain path, or one behind "file:": not a pattern, a list or
        // what a protocol makes of a file.
        QString last = last_output;
        if (scheme_length(last) == 5 && last.startsWith(QLatin1String("file:")))
            last = last.mid(5);
        if (!last.isEmpty() && last != QLatin1String("-") && scheme_length(last) == 0
            && number_pattern(last).isEmpty() && r.writes.contains(last))
            r.target = last;
    }

    void mencoder(int from)
    {
        bool options_end = false;
        QString output;
        for (int i = from; i < end; ++i) {
            const QString &word = words.at(i);
            if (!options_end && word == QLatin1String("--")) {
                options_end = true;
                continue;
            }
            if (options_end || !is_option(word)) {
                read(word);
                continue;
            }
            const QString name = word.mid(1).toLower();
            // mencoder refuses "-name=value"; it takes no value then.
            if (mencoder_flags().contains(name) || name.contains(QLatin1Char('=')) || i + 1 == end)
                continue;
            const QString &value = words.at(++i);
            if (name == QLatin1String("o")) {
                if (!output.isNull())
                    other(output); // only the last -o counts
                output = value;
            } else if (mencoder_reading().contains(name)) {
                read(value);
                for (const QString &part : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                    read(part);
            } else {
                other(value);
            }
        }
        set_output(output);
    }

    void ffmpeg2theora(int from)
    {
        QString output;
        const auto value_of = [&](const QString &option, const QString &value) {
            if (option == QLatin1String("o") || option == QLatin1String("output")) {
                if (!output.isNull())
                    other(output);
                output = value;
            } else {
                other(value);
            }
        };
        for (int i = from; i < end; ++i) {
            const QString &word = words.at(i);
            if (!is_option(word)) {
                read(word);
                continue;
            }
            if (word.startsWith(QLatin1String("--"))) {
                const QString name = word.mid(2);
                const int eq = name.indexOf(QLatin1Char('='));
                if (eq >= 0)
                    value_of(name.left(eq), name.mid(eq + 1));
                else if (!theora_flags().contains(name) && i + 1 < end)
                    value_of(name, words.at(++i));
                continue;
            }
            if (word.size() > 2)
                value_of(word.mid(1, 1), word.mid(2));
            else if (!theora_flags().contains(word.mid(1)) && i + 1 < end)
                value_of(word.mid(1), words.at(++i));
        }
        set_output(output);
    }

    // mencoder and ffmpeg2theora write their one output as named ("-":
    // standard output).
    void set_output(const QString &output)
    {
        if (output.isNull() || output == QLatin1String("-"))
            return;
        r.writes << output;
        other(output);
        if (!is_option(output))
            r.target = output;
    }
};

bool shell_syntax(const QString &word)
{
    static const QRegularExpression shell(QStringLiteral("^(?:[|&;]+$|\\d*[<>]|&>)"));
    return shell.match(word).hasMatch();
}

} // namespace

CommandFiles read_command(const QString &command, const QString &checked_tool)
{
    CommandFiles r;
    const QStringList words = split_command_line(command);
    for (const QString &w : words)
        if (shell_syntax(w)) {
            r.shell_word = w;
            break;
        }
    const CommandEncoder encoder = command_encoder(words);
    r.tool = encoder.tool ? encoder.tool : tool_named(checked_tool);
    if (words.isEmpty())
        return r;
    r.programs << words.first();
    if (encoder.word > 0)
        r.programs << words.at(encoder.word);
    if (!r.tool)
        return r;
    const int from = encoder.word >= 0 ? encoder.word + 1 : 1;
    // What a wrapper is given may name anything.
    for (int i = 1; i < from - 1; ++i)
        r.others << words.at(i);
    Reader reader{words, r, QString(), int(words.size())};
    switch (r.tool->grammar) {
    case Grammar::ffmpeg:
        reader.ffmpeg(from);
        break;
    case Grammar::mencoder:
        reader.mencoder(from);
        break;
    case Grammar::ffmpeg2theora:
        reader.ffmpeg2theora(from);
        break;
    }
    r.reads.removeDuplicates();
    r.writes.removeDuplicates();
    r.others.removeDuplicates();
    return r;
}

QString overwritten_file(const CommandFiles &files, const QStringList &protect)
{
    const bool numbered = files.tool && files.tool->grammar == Grammar::ffmpeg;
    QStringList written;
    for (const QString &w : files.writes + files.others)
        written << names_of(w, true);
    written.removeDuplicates();
    for (const QString &p : protect + files.reads) {
        if (p.isEmpty())
            continue;
        for (const QString &w : written)
            if (same_file(w, p) || (numbered && !number_pattern(w).isEmpty() && produces(w, p)))
                return full_path(p);
    }
    return QString();
}

QStringList existing_writes(const CommandFiles &files)
{
    const bool numbered = files.tool && files.tool->grammar == Grammar::ffmpeg;
    QStringList found;
    for (const QString &w : files.writes) {
        // A name with a number may be written as it stands, by a muxer
        // that knows no patterns.
        QStringList produced = plain_file(w) ? QStringList{full_path(w)} : QStringList();
        if (numbered && !number_pattern(w).isEmpty())
            produced << produced_files(w);
        for (const QString &f : produced) {
            bool known = false;
            for (const QString &g : found)
                known = known || same_file(f, g);
            if (!known)
                found << f;
        }
    }
    return found;
}

bool same_file(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (full_path(a) == full_path(b))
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
