#pragma once
// Reading an encoder's output while a job runs: where the progress stands
// and whether the job succeeded. Plain functions so that the rules can be
// checked without a running encoder.
#include <QString>
#include <QStringList>

namespace progress {

// "time=" (ffmpeg), "A-V:" (mencoder), "time" (ffmpeg2theora); empty otherwise.
QString progress_marker(const QString &tool);
// "muxing overhead", "Writing index...", "elapsed:"; empty otherwise.
QString success_marker(const QString &tool);

// One of an encoder's own report lines: a line that is exactly the text, or
// (at_start) one that begins with it. Lines end at LF or CR.
struct LineMarker {
    QString text;
    bool at_start = false;
};

// What ffmpeg prints when its file did not come out whole, though it can
// print its success marker on the way (a full disk): the line "Conversion
// failed!", and for a failed end of the file, after which it still exits 0,
// lines beginning "Error writing trailer of " or "Error closing file ".
// Only ffmpeg's own lines count: the paths and tags it repeats may hold
// the same words. Empty for the others.
QList<LineMarker> failure_lines(const QString &tool);

// Whether an ended job succeeded: its success marker appeared, no failure
// line did, and the process did not end with a non-zero status or by a
// signal (-1, a status that could not be learnt, leaves the output to
// decide). mencoder stopped by a signal still writes its index and its
// success marker, but exits 2.
bool job_succeeded(bool success_seen, bool failure_seen, int exit_status);

// The stretch of one read that the progress is read from; empty for a read
// too short to hold a whole status line (55 characters or fewer for ffmpeg,
// 70 or fewer for the others). For ffmpeg it starts at the read's last
// "time=" (today's status lines are wider than the old 55-character tail),
// else it is the last 55 characters; the others take the last 71.
QString read_tail(const QString &tool, const QString &read);

// Works out the progress value from a tail that holds the tool's progress
// marker and moves the bar forward (never back). Values that cannot be read
// fall back to creeping on by one.
void update_progress(const QString &tool, const QString &tail, int &cur_pos, int &bar_pos,
                     int bar_max);

// Where the bar stands when the job has ended: mencoder always at 100, the
// others at the maximum once some progress was read.
int end_position(const QString &tool, int cur_pos, int bar_pos, int bar_max);

// Appends a read to the collected output, which is emptied first once it is
// longer than 2000 characters, so only its tail is kept for the output window.
void collect_output(QString &out_buf, const QString &read);

// Watches a stream of reads for one text, also when the text is split
// across two reads.
class MarkerScan {
public:
    void reset(const QString &marker);
    void feed(const QString &read);
    bool found() const { return found_; }

private:
    QString marker_;
    QString carry_;
    bool found_ = false;
};

// Watches a stream of reads for lines that match a marker, also when a line
// is split across reads. Only the start of the current line is carried,
// as much as a marker needs.
class LineScan {
public:
    void reset(const QList<LineMarker> &markers);
    void feed(const QString &read);
    // The output has ended: its last line counts without a line end.
    void end();
    bool found() const { return found_; }

private:
    void end_line();

    QList<LineMarker> markers_;
    int longest_ = 0;
    QString line_; // the current line's start, one longer than the longest marker at most
    bool found_ = false;
};

} // namespace progress
