#pragma once
// Shared test scaffolding: a private HOME and temporary directory, the
// fixtures directory on PATH, recorded message boxes, clips made with ffmpeg.
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <sys/types.h>

namespace testutil {

// Points HOME, TEMP and TMP at fresh directories and puts the fixtures
// directory (fake ps, fake ffmpeg2theora) first on PATH. Call before the
// windows are created.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    QString home() const { return home_.path(); }
    QString temp() const { return temp_.path(); }
    QString work() const { return work_.path(); } // for clips and targets
    QString confpath() const { return home() + QStringLiteral("/.zarvoconf"); }

private:
    QTemporaryDir home_, temp_, work_;
    QByteArray old_path_;
};

// Records what the program shows in its modal boxes; answers questions and
// input boxes from queues (No and Cancel when empty).
class Boxes {
public:
    Boxes();
    ~Boxes();
    QStringList messages;      // ShowMessage texts, + "|" + the informative text if any
    QStringList errors;        // standard error box texts
    QStringList questions;     // caption + "|" + text, + "|" + the informative text if any
    QList<bool> answers;       // answers for questions, in order
    QStringList inputs;        // answers for input boxes, in order
    QStringList open_files;    // files the open-file dialog yields next
    void clear();
};

// What the real standard error box showed (not the recording hook).
struct ErrorBoxSeen {
    bool shown = false;
    QString text, informative;
    QMessageBox::StandardButtons buttons;
};
// Runs body with the real standard error box in place of the hook; the
// first box that opens is read and answered with button (NoButton: the
// Escape key).
ErrorBoxSeen answer_error_box(QMessageBox::StandardButton button, const std::function<void()> &body);
// The box showed message, and below it what its OK and Cancel do.
void expect_error_box(const ErrorBoxSeen &seen, const QString &message);

// Makes a clip with ffmpeg's lavfi sources. video/audio select the streams;
// extra goes before the output (codec options). Returns true on success.
bool make_clip(const QString &path, double seconds, bool video = true, bool audio = true,
               const QStringList &extra = {});

// Whether ffmpeg decodes the file without a complaint, and both the length
// the file tells and the decoded length are within half a second of the
// given one. Says what went wrong in why.
bool decodes_whole(const QString &path, double seconds, QString *why = nullptr);

// Whether ffmpeg decodes the file without a complaint and the length it
// tells is more than the given one: for a recording, whose length is known
// only roughly.
bool decodes_longer_than(const QString &path, double seconds, QString *why = nullptr);

// An ffmpeg command that records from an endless source into path, standing
// in for the capture device: 1080p into libx264 and mp4, which needs a
// second or so after the termination signal to close its file (the frames
// libx264 holds, then the index); killed before, it leaves a file that
// nothing reads.
QString recording_command(const QString &path);

// The last time after key (ffmpeg's "time=" or "Duration:") in a report, in
// seconds; -1 when there is none.
double last_time(const QString &report, const QString &key);

// Whether a process of that number no longer exists (it has been reaped).
bool child_gone(pid_t pid);
// Waits for a child that no process object follows any more (or for a
// process that becomes our child, with PR_SET_CHILD_SUBREAPER), processing
// events meanwhile; false when it did not end in time.
bool wait_for_child(pid_t pid, int &status, int timeout_ms = 30000);

// Runs a program and returns its joined stdout+stderr.
QString run_output(const QString &program, const QStringList &args, int timeout_ms = 60000);

// Reads/writes a whole file.
QByteArray read_file(const QString &path);
void write_file(const QString &path, const QByteArray &data);

// A well-formed configuration file whose deepest element, an a inside
// CONFIG inside ..., lies at depth (CONFIG being depth 0), all on line 2.
QByteArray deep_config(int depth);

// Processes events until pred() holds or the timeout passes.
bool wait_until(const std::function<bool()> &pred, int timeout_ms = 30000);

// Sets PATH for the object's lifetime (restored on leaving); an empty value
// leaves no program to be found.
class ScopedPath {
public:
    explicit ScopedPath(const QByteArray &value);
    ~ScopedPath();
    ScopedPath(const ScopedPath &) = delete;
    ScopedPath &operator=(const ScopedPath &) = delete;

private:
    QByteArray old_;
};

// A stand-in program: an executable script named name in a fresh directory
// that stands first on PATH for the object's lifetime.
class FakeProgram {
public:
    FakeProgram(const QString &name, const QByteArray &script);
    QString dir() const { return dir_.path(); }
    // A file beside the script, for what it reads or writes.
    QString file(const QString &name) const { return dir() + QLatin1Char('/') + name; }

private:
    QTemporaryDir dir_;
    ScopedPath path_;
};

// A stand-in ffmpeg that prints the report it is given on standard error,
// where ffmpeg writes it, and counts its runs.
class FakeFfmpeg {
public:
    FakeFfmpeg();
    void say(const QByteArray &report);
    int run_count() const;

private:
    FakeProgram program_;
};

} // namespace testutil
