#include "main/progress_parse.h"

#include <QRegularExpression>

#include "main/globals.h"
#include "main/tools.h"
#include "platform/lcl.h"

namespace progress {

namespace {

const QString kFfmpeg = QStringLiteral("ffmpeg");
const QString kMencoder = QStringLiteral("mencoder");
const QString kTheora = QStringLiteral("ffmpeg2theora");

// The count characters from the 1-based position pos; a position
// before 1 starts at 1 with the count unchanged, the end cuts it short.
QString copy(const QString &s, int pos, int count)
{
    if (pos < 1)
        pos = 1;
    return s.mid(pos - 1, count);
}

// Today's ffmpeg writes the time as h:mm:ss or hh:mm:ss.
bool clock_seconds(const QString &v, int &seconds)
{
    // The pattern is anchored at both ends, so a fraction must be cut off before the call.
    // "00:01:30" gives 0 + 60 + 30 = 90; on a mismatch seconds is left untouched.
    static const QRegularExpression clock(QStringLiteral("^(\\d{1,2}):(\\d\\d):(\\d\\d)$"));
    const QRegularExpressionMatch m = clock.match(v);
    if (!m.hasMatch())
        return false;
    seconds = m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt();
    return true;
}

// A value that cannot be read lets the bar creep on until it is almost
// full; past that the value drops back by one so the bar stays put.
void set_value(const QString &v, bool clock_form, int &cur_pos, int bar_pos, int bar_max)
{
    bool ok = false;
    // A plain number is tried first, as a count of seconds or a percentage; the clock form is
    // tried only for ffmpeg.
    const int n = v.toInt(&ok, 10);
    if (ok) {
        cur_pos = n;
        return;
    }
    int seconds = 0;
    if (clock_form && clock_seconds(v, seconds)) {
        cur_pos = seconds;
        return;
    }
    // With a maximum of 100, cur_pos 40 and the bar at 40 give 41. At cur_pos 98, above the limit
    // of 97, the value drops to 97 and move_bar leaves the bar where it is.
    if (cur_pos <= bar_max - 3)
        cur_pos = bar_pos + 1;
    else
        cur_pos = cur_pos - 1;
}

void move_bar(int cur_pos, int &bar_pos)
{
    if (bar_pos < cur_pos)
        bar_pos = cur_pos;
}

void ffmpeg_progress(const QString &tail, int &cur_pos, int &bar_pos, int bar_max)
{
    // Traced with "time=00:01:30.50 bitrate=": the cut at the blank leaves "time=00:01:30.50", the
    // part after '=' is "00:01:30.50", and the cut at the dot leaves "00:01:30", which set_value
    // reads as 90.
    const int p = tail.lastIndexOf(QLatin1String("time"));
    if (p < 0)
        return;
    const QString s = tail.mid(p);
    const int blank = s.indexOf(QLatin1Char(' '));
    QString v = lcl::Trim(blank >= 0 ? s.left(blank) : tail);
    const int eq = v.lastIndexOf(QLatin1Char('='));
    const QString w = eq >= 0 ? v.mid(eq + 1) : s;
    // Without a dot, v still carries its "time=" prefix, so "time=N/A" cannot be read as a number
    // or a clock and set_value falls back to creeping.
    const int dot = w.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        v = w.left(dot);
    v = lcl::Trim(v);
    if (v.isEmpty())
        return;
    set_value(v, true, cur_pos, bar_pos, bar_max);
    move_bar(cur_pos, bar_pos);
}

void mencoder_progress(const QString &tail, int &cur_pos, int &bar_pos, int bar_max)
{
    if (tail.size() < 2)
        return;
    // the last '%' that is not the tail's last character
    const int pct = tail.lastIndexOf(QLatin1Char('%'), tail.size() - 2);
    if (pct < 0)
        return;
    // pct counts from 0 and copy from 1, so this takes the two characters just before the '%':
    // "45%" gives 45, and " 7%" gives 7 after trimming.
    const QString v = lcl::Trim(copy(tail, pct + 1 - 2, 2));
    if (v.isEmpty())
        return;
    set_value(v, false, cur_pos, bar_pos, bar_max);
    move_bar(cur_pos, bar_pos);
}

void theora_progress(const QString &tail, int &cur_pos, int &bar_pos)
{
    int h = 0, m = 0, s = 0;
    if (tail.size() >= 2) {
        const int dot = tail.lastIndexOf(QLatin1Char('.'), tail.size() - 2);
        if (dot >= 0) {
            // i is the dot's 1-based position, and the fields lie at fixed distances before it. In
            // "0:01:30.52" i is 8, so the hour is read at 1, the minutes at 3 and the seconds at
            // 6, giving 90. The hour is a single digit.
            const int i = dot + 1;
            h = lcl::StrToIntDef(copy(tail, i - 7, 1), 0);
            m = lcl::StrToIntDef(copy(tail, i - 5, 2), 0);
            s = lcl::StrToIntDef(copy(tail, i - 2, 2), 0);
        }
    }
    // A time of zero and an unreadable one look alike here; both push the bar on by one. No limit
    // near the maximum applies, unlike in set_value.
    if (h > 0 || m > 0 || s > 0)
        cur_pos = h * 3600 + m * 60 + s;
    else
        cur_pos = bar_pos + 1;
    move_bar(cur_pos, bar_pos);
}

} // namespace

QString progress_marker(const QString &tool)
{
    const Tool *t = tool_named(tool);
    return t ? t->progress_marker : QString();
}

QString success_marker(const QString &tool)
{
    const Tool *t = tool_named(tool);
    return t ? t->success_marker : QString();
}

QList<LineMarker> failure_lines(const QString &tool)
{
    if (tool == kFfmpeg)
        return {{QStringLiteral("Conversion failed!"), false},
                {QStringLiteral("Error writing trailer of "), true},
                {QStringLiteral("Error closing file "), true}};
    return {};
}

bool job_succeeded(bool success_seen, bool failure_seen, int exit_status)
{
    return success_seen && !failure_seen && exit_status <= 0;
}

QString read_tail(const QString &tool, const QString &read)
{
    if (tool == kFfmpeg) {
        if (read.size() <= 55)
            return QString();
        const int p = read.lastIndexOf(QLatin1String("time="));
        return p >= 0 ? read.mid(p) : read.right(55);
    }
    if (tool == kMencoder || tool == kTheora)
        return read.size() > 70 ? read.right(71) : QString();
    return QString();
}

void update_progress(const QString &tool, const QString &tail, int &cur_pos, int &bar_pos,
                     int bar_max)
{
    if (tool == kFfmpeg)
        ffmpeg_progress(tail, cur_pos, bar_pos, bar_max);
    else if (tool == kMencoder)
        mencoder_progress(tail, cur_pos, bar_pos, bar_max);
    else if (tool == kTheora)
        theora_progress(tail, cur_pos, bar_pos);
}

int end_position(const QString &tool, int cur_pos, int bar_pos, int bar_max)
{
    if (tool == kMencoder)
        return 100;
    return cur_pos > 0 ? bar_max : bar_pos;
}

void collect_output(QString &out_buf, const QString &read)
{
    // The length is checked before the append, so the newest read is kept whole: a buffer of 2000
    // characters still grows, one of 2001 is emptied first.
    if (out_buf.size() > 2000)
        out_buf.clear();
    out_buf += read;
}

void MarkerScan::reset(const QString &marker)
{
    marker_ = marker;
    carry_.clear();
    found_ = false;
}

void MarkerScan::feed(const QString &read)
{
    if (found_ || marker_.isEmpty())
        return;
    const QString joined = carry_ + read;
    if (contains_text(marker_, joined)) {
        found_ = true;
        carry_.clear();
        return;
    }
    // Enough of the end to complete the marker when the next read finishes it.
    carry_ = joined.right(marker_.size() - 1);
}

void LineScan::reset(const QList<LineMarker> &markers)
{
    markers_ = markers;
    longest_ = 0;
    for (const LineMarker &m : markers_)
        longest_ = qMax(longest_, int(m.text.size()));
    line_.clear();
    found_ = false;
}

void LineScan::feed(const QString &read)
{
    if (found_ || markers_.isEmpty())
        return;
    const QChar *const chars = read.constData();
    const qsizetype n = read.size();
    qsizetype from = 0;
    for (qsizetype i = 0; i <= n; ++i) {
        const bool at_end = i == n;
        if (!at_end && chars[i] != QLatin1Char('\n') && chars[i] != QLatin1Char('\r'))
            continue;
        // A line longer than every marker matches none in full; its start is enough.
        const qsizetype room = longest_ + 1 - line_.size();
        if (room > 0)
            line_ += QStringView(read).mid(from, qMin(room, i - from));
        if (at_end)
            return;
        end_line();
        if (found_)
            return;
        from = i + 1;
    }
}

void LineScan::end()
{
    if (!found_ && !line_.isEmpty())
        end_line();
}

void LineScan::end_line()
{
    for (const LineMarker &m : markers_) {
        if (m.at_start ? line_.startsWith(m.text) : line_ == m.text) {
            found_ = true;
            break;
        }
    }
    line_.clear();
}

} // namespace progress
