/*
 * Gives the tests their surroundings and their shared helpers for media, processes and files.
 * Sandbox points the home, temp and PATH variables at places of its own, and Boxes replaces the
 * lcl hooks so that prompts are recorded and answered from queues instead of waiting for a user.
 * answer_error_box() lifts one of those hooks for a single call to work a real box. The media
 * checks run ffmpeg and read its printed report. Environment and hooks belong to the whole
 * process, so two Sandbox or two Boxes objects should not overlap.
 */
#include "support/testutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>

#include "platform/lcl.h"
#include "platform/process.h"

namespace testutil {

namespace {

// Qt's file dialog stores its state in QtProject.conf whenever one is
// destroyed, at the latest when the program ends, long after the sandbox
// that was current then (and QSettings keeps the folder it found first).
// So that file goes to one folder per test program, removed after main()
// has returned and the application object is gone.
const QTemporaryDir &settings_home()
{
    static const QTemporaryDir dir;
    return dir;
}

} // namespace

Sandbox::Sandbox()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings_home().path()));
    qputenv("HOME", home_.path().toLocal8Bit());
    qputenv("TEMP", temp_.path().toLocal8Bit());
    qputenv("TMP", temp_.path().toLocal8Bit());
    old_path_ = qgetenv("PATH");
    // The fixtures folder comes first, so its programs win over installed ones of the same name
    // while the rest of PATH is still searched.
    qputenv("PATH", QByteArray(ZARVO_FIXTURES) + ":" + old_path_);
}

Sandbox::~Sandbox()
{
    qputenv("PATH", old_path_);
}

Boxes::Boxes()
{
    // The hooks capture this object, so they must be replaced before its lists are gone; the
    // destructor does that.
    auto &h = lcl::hooks();
    h.show_message = [this](const QString &t, const QString &informative) {
        // A text "Failed" with the informative text "Try again" is recorded as "Failed|Try again".
        messages << (informative.isEmpty() ? t : t + QLatin1Char('|') + informative);
    };
    h.error_box = [this](const QString &t) {
        errors << t;
        return true;
    };
    h.question_yes_no = [this](const QString &c, const QString &t, const QString &informative) {
        questions << c + QLatin1Char('|') + t
                + (informative.isEmpty() ? QString() : QLatin1Char('|') + informative);
        // With no answer queued the question is answered no; in the same way, an input prompt
        // without a queued text returns its default.
        return answers.isEmpty() ? false : answers.takeFirst();
    };
    h.input_box = [this](const QString &, const QString &, const QString &def) {
        return inputs.isEmpty() ? def : inputs.takeFirst();
    };
    h.open_files = [this]() {
        // The files are handed out once; a second request gets an empty list.
        QStringList f = open_files;
        open_files.clear();
        return f;
    };
}

Boxes::~Boxes()
{
    lcl::hooks() = lcl::Hooks();
}

void Boxes::clear()
{
    messages.clear();
    errors.clear();
    questions.clear();
    answers.clear();
    inputs.clear();
    open_files.clear();
}

ErrorBoxSeen answer_error_box(QMessageBox::StandardButton button, const std::function<void()> &body)
{
    ErrorBoxSeen seen;
    const auto recorded = lcl::hooks().error_box;
    // Without the hook a real message box opens, and body() stays inside it until the timer below
    // answers.
    lcl::hooks().error_box = nullptr;
    // Polled from the box's own event loop: a nested wait would hold it up.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Another modal widget, or a box not yet on the screen, is left for the next tick.
        if (!box || !box->isVisible())
            return;
        // Stopped before the box is answered, so only the first box is handled and body() should
        // raise no second one. The texts are copied first because the box may be gone once it
        // closes.
        poll.stop();
        seen.shown = true;
        seen.text = box->text();
        seen.informative = box->informativeText();
        seen.buttons = box->standardButtons();
        // NoButton stands for closing the box with the Escape key.
        if (button == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else if (QAbstractButton *b = box->button(button))
            b->click();
        else
            box->done(QMessageBox::Ok); // a box without it must not hold the test up
    });
    poll.start();
    body();
    // If body() raised no box, seen.shown is still false here and the timer ends with this
    // function.
    lcl::hooks().error_box = recorded;
    return seen;
}

void expect_error_box(const ErrorBoxSeen &seen, const QString &message)
{
    QVERIFY2(seen.shown, "no error box was shown");
    QCOMPARE(seen.text, message);
    QCOMPARE(seen.informative,
             QStringLiteral("Press OK to go on. Cancel ends the program at once: the input list "
                            "and the settings of this session are lost."));
    QCOMPARE(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
}

bool make_clip(const QString &path, double seconds, bool video, bool audio,
               const QStringList &extra)
{
    QStringList args{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                     QStringLiteral("error"), QStringLiteral("-y")};
    const QString d = QString::number(seconds);
    if (video)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("testsrc=size=160x120:rate=25:duration=") + d;
    if (audio)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=frequency=440:sample_rate=44100:duration=") + d;
    // extra stands after the inputs and just before the path, where ffmpeg reads options as
    // belonging to the output.
    args << extra << path;
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), args);
    // Also false when ffmpeg could not be started, not only after two minutes.
    if (!p.waitForFinished(120000))
        return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && QFile::exists(path);
}

bool child_gone(pid_t pid)
{
    // Signal 0 only asks whether the process exists. A zombie still does, and EPERM also means
    // that it exists, so ESRCH alone counts. Zero and negative pids would address process groups
    // and are refused.
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// True only when this process itself reaped pid, and status is meaningful only then. A waitpid()
// result of 0 means still running, so the wait goes on. ECHILD ends it only once the process has
// vanished, and the result is then false.
bool wait_for_child(pid_t pid, int &status, int timeout_ms)
{
    bool ended = false;
    wait_until(
        [&] {
            pid_t r;
            do {
                r = ::waitpid(pid, &status, WNOHANG);
            } while (r < 0 && errno == EINTR);
            ended = r == pid;
            // One that is not ours yet may become so: a wrapper's encoder
            // once the wrapper has gone, when we adopt orphans.
            return r > 0 || (r < 0 && errno != EINTR && (errno != ECHILD || child_gone(pid)));
        },
        timeout_ms);
    return ended;
}

double last_time(const QString &report, const QString &key)
{
    static const QString pattern =
        QStringLiteral("%1\\s*(\\d+):(\\d\\d):(\\d\\d(?:\\.\\d+)?)");
    const QRegularExpression re(pattern.arg(QRegularExpression::escape(key)));
    // Stays -1 when nothing matches, as with "time=N/A". Each match overwrites the one before, so
    // the last progress report wins: "time=00:01:02.50" gives 0 + 60 + 2.5 = 62.5.
    double seconds = -1;
    for (auto it = re.globalMatch(report); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        seconds = m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60
            + m.captured(3).toDouble();
    }
    return seconds;
}

namespace {

QStringList decode_args(const QString &path)
{
    // The null format makes ffmpeg decode the whole input and write no file.
    return {QStringLiteral("-i"), path, QStringLiteral("-f"), QStringLiteral("null"),
            QStringLiteral("-")};
}

// Whether the file exists and ffmpeg decodes it without a complaint.
bool decodes_cleanly(const QString &path, QString &reason)
{
    // At this log level ffmpeg prints errors only, so any output at all counts as a complaint.
    const QString errors = run_output(
        QStringLiteral("ffmpeg"),
        QStringList{QStringLiteral("-v"), QStringLiteral("error")} + decode_args(path));
    if (!errors.isEmpty() || !QFile::exists(path)) {
        reason = path + QStringLiteral(": ") + errors;
        return false;
    }
    return true;
}

} // namespace

bool decodes_whole(const QString &path, double seconds, QString *why)
{
    QString ignored;
    QString &reason = why ? *why : ignored;
    if (!decodes_cleanly(path, reason))
        return false;
    const QStringList decode = decode_args(path);
    // The length the file tells, and how far decoding it gets.
    const QString report =
        run_output(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-hide_banner")} + decode);
    for (const char *key : {"Duration:", "time="}) {
        const double found = last_time(report, QLatin1String(key));
        // For 2 seconds, 1.6 and 2.4 pass and 2.5 fails. A key absent from the report gives -1,
        // which fails for any length from zero up.
        if (qAbs(found - seconds) >= 0.5) {
            reason = QStringLiteral("%1: %2 %3 s, not %4 s\n%5")
                         .arg(path, QLatin1String(key)).arg(found).arg(seconds).arg(report);
            return false;
        }
    }
    return true;
}

bool decodes_longer_than(const QString &path, double seconds, QString *why)
{
    QString ignored;
    QString &reason = why ? *why : ignored;
    if (!decodes_cleanly(path, reason))
        return false;
    // Given no output, ffmpeg prints the input's details and exits with an error; run_output()
    // does not look at the exit code, so the printed length is still usable.
    const QString report =
        run_output(QStringLiteral("ffmpeg"), {QStringLiteral("-hide_banner"), QStringLiteral("-i"), path});
    const double found = last_time(report, QStringLiteral("Duration:"));
    if (found <= seconds) {
        reason = QStringLiteral("%1: Duration: %2 s, not more than %3 s\n%4")
                     .arg(path).arg(found).arg(seconds).arg(report);
        return false;
    }
    return true;
}

QString recording_command(const QString &path)
{
    // The source has no duration and -re holds it to real time, so the command keeps recording
    // until it is stopped.
    return QStringLiteral("ffmpeg -re -f lavfi -i testsrc=size=1920x1080:rate=25 -c:v libx264 "
                          "-threads 2 -y ")
        + quote_path(path);
}

QString run_output(const QString &program, const QStringList &args, int timeout_ms)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // The result is not checked: after a timeout the text read so far is returned, and the
    // QProcess destructor kills what still runs. A program that did not start gives an empty text.
    p.waitForFinished(timeout_ms);
    return QString::fromLocal8Bit(p.readAll());
}

QByteArray read_file(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void write_file(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
}

QByteArray deep_config(int depth)
{
    // A depth of 2 gives <a><a></a></a> inside CONFIG.
    return "<?xml version=\"1.0\"?>\n<CONFIG>" + QByteArray("<a>").repeated(depth)
           + QByteArray("</a>").repeated(depth) + "</CONFIG>\n";
}

bool wait_until(const std::function<bool()> &pred, int timeout_ms)
{
    QDeadlineTimer deadline(timeout_ms);
    // The predicate is tested before the deadline, so it runs at least once even with a timeout of
    // 0. Events are processed between tests because the awaited change may depend on a timer or a
    // signal.
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Nested objects must end in reverse order, or an outer value comes back too late.
ScopedPath::ScopedPath(const QByteArray &value) : old_(qgetenv("PATH"))
{
    qputenv("PATH", value);
}

ScopedPath::~ScopedPath()
{
    qputenv("PATH", old_);
}

// path_ is built from dir_, so dir_ must be initialized first. It only holds the search path with
// the new folder in front; the process's own PATH is not changed here.
FakeProgram::FakeProgram(const QString &name, const QByteArray &script)
    : path_(QFile::encodeName(dir_.path()) + ':' + qgetenv("PATH"))
{
    const QString program = file(name);
    write_file(program, script);
    // A file made by a plain write has no execute permission, and without it the program could not
    // be started.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The script finds its folder through $0, adds one line to "runs" at each start, and prints the
// prepared report on stderr, where ffmpeg writes its own.
FakeFfmpeg::FakeFfmpeg()
    : program_(QStringLiteral("ffmpeg"), "#!/bin/sh\n"
                                         "here=$(dirname \"$0\")\n"
                                         "echo run >> \"$here/runs\"\n"
                                         "cat \"$here/report\" >&2\n")
{
}

void FakeFfmpeg::say(const QByteArray &report)
{
    write_file(program_.file(QStringLiteral("report")), report);
}

int FakeFfmpeg::run_count() const
{
    // Before the first run there is no such file; it reads as empty and the count is 0.
    return read_file(program_.file(QStringLiteral("runs"))).count("run");
}

} // namespace testutil
