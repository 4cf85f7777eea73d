// The program ends while its encoder runs, by the signals a terminal sends
// (Ctrl+C, a closed terminal, kill of its process group), by kill -9 or by
// Exit: a recording must end with it and keep its file, a conversion must
// finish its file, and nothing of a job may be left. The program runs as a
// process of its own in a process group of its own, as a shell starts it:
// this test program started again with kProgramArg.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include "app/app.h"
#include "main/Zarvomat.h"
#include "main/progress.h"
#include "platform/process.h"
#include "support/testutil.h"

extern char **environ;

namespace {

const char kProgramArg[] = "--as-program";

// The processes whose parent is pid.
QList<pid_t> children_of(pid_t pid)
{
    QList<pid_t> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const pid_t candidate = entry.toInt(&number);
        if (!number)
            continue;
        const QByteArray stat = testutil::read_file(QStringLiteral("/proc/%1/stat").arg(entry));
        // after the name in parentheses: state, then the parent
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toInt() == pid)
            found << candidate;
    }
    return found;
}

// Stop pressed, as the user does; then every process of the job must be
// gone once the window tells the end.
int stop_and_check()
{
    const pid_t job = zarvoform->Process1->ProcessID();
    const QList<pid_t> members = children_of(job) << job;
    progressform->stop_button->click();
    if (!testutil::wait_until(
            [] {
                return progressform->Memo1->toPlainText().endsWith(QLatin1String("<<<Aborted !>>>"));
            },
            30000)) {
        std::fprintf(stderr, "the stopped job does not end\n");
        return 3;
    }
    for (const pid_t pid : members) {
        if (!testutil::child_gone(pid)) {
            std::fprintf(stderr, "process %d of the job is left after its end\n", int(pid));
            return 3;
        }
    }
    return 0;
}

// The program's side: its windows in the sandbox whose HOME, TEMP and PATH
// come with the environment; the command typed into the command window
// (with input, a file in the list to convert, else a recording) and Convert
// pressed. The encoder's number goes to pid_file once it has encoded a
// second; then the event loop runs until a signal ends the program, or
// Exit is pressed (then is "exit"), or Stop is pressed and the job's end
// checked (then is "stop"), or Stop is pressed and the event loop runs
// (then is "stop-run").
// Arguments: out_dir command pid_file then [input].
int run_program(int argc, char **argv)
{
    // Gone with the test, should it fail first: never left recording.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(2);
    if (args.size() < 4)
        return 2;
    const QString input = args.value(4);
    testutil::Boxes boxes;
    create_windows(input.isEmpty() ? QStringList() : QStringList{input});
    zarvoform->show();
    zarvoform->DirectoryEdit1->setText(args.at(0));
    zarvoform->ivtv_check->setChecked(input.isEmpty());
    zarvoform->Command_Memo->setPlainText(args.at(1));
    zarvoform->Convert_Button->click();
    if (!zarvoform->Process1->Running()) {
        std::fprintf(stderr, "no encoder runs: %s\n",
                     qPrintable((boxes.errors + boxes.messages + boxes.questions).join('|')));
        return 2;
    }
    // Its file says nothing until the muxer's buffer is full; the report does.
    if (!testutil::wait_until(
            [] { return testutil::last_time(progressform->out_buf, QStringLiteral("time=")) >= 1; },
            60000)) {
        std::fprintf(stderr, "the encoder does not get on: %s\n", qPrintable(progressform->out_buf));
        return 2;
    }
    testutil::write_file(args.at(2) + QStringLiteral(".new"),
                         QByteArray::number(zarvoform->Process1->ProcessID()));
    QFile::rename(args.at(2) + QStringLiteral(".new"), args.at(2));
    int rc = 0;
    if (args.at(3) == QLatin1String("stop")) {
        rc = stop_and_check();
    } else {
        if (args.at(3) == QLatin1String("exit"))
            QTimer::singleShot(0, zarvoform->Exit_Button, &QPushButton::click);
        else if (args.at(3) == QLatin1String("stop-run"))
            QTimer::singleShot(0, progressform->stop_button, &QPushButton::click);
        rc = QApplication::exec();
    }
    destroy_windows();
    return rc;
}

// How the program is ended.
enum Ending {
    kByItself,  // Exit pressed, or the program's own check done
    kToGroup,   // a signal to the program's process group, as from a terminal
    kToProgram, // a signal to the program alone
};

} // namespace

class SignalsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testutil::Sandbox> sandbox_;
    QString clip_; // 6 s
    QString out_;
    QString real_ffmpeg_;
    pid_t program_ = -1;
    pid_t job_ = -1; // the encoder's number, which is its job's group

    // Starts the program in a process group of its own; it prints to the
    // test's output. Returns the number of its encoder once it runs, -1
    // when it does not.
    pid_t start_program(const QString &command, const char *then, const QString &input = QString())
    {
        const QString pid_file = sandbox_->work() + QStringLiteral("/encoder.pid");
        QFile::remove(pid_file);
        const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
        QList<QByteArray> args{self, kProgramArg, QFile::encodeName(out_), command.toLocal8Bit(),
                               QFile::encodeName(pid_file), then};
        if (!input.isEmpty())
            args << QFile::encodeName(input);
        std::vector<char *> argv;
        for (QByteArray &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);
        const int spawned =
            ::posix_spawn(&program_, self.constData(), nullptr, &attr, argv.data(), environ);
        posix_spawnattr_destroy(&attr);
        if (spawned != 0)
            return -1;
        int status = 0;
        bool ended = false;
        testutil::wait_until(
            [&] {
                ended = !QFileInfo::exists(pid_file) && ::waitpid(program_, &status, WNOHANG) != 0;
                return ended || QFileInfo::exists(pid_file);
            },
            60000);
        if (ended)
            program_ = -1;
        job_ = testutil::read_file(pid_file).toInt();
        return job_ > 0 ? job_ : -1;
    }

    // Ends the program so; true when it ended by the signal, or with
    // status 0 when it ends by itself.
    bool end_program(Ending ending, int signal = 0)
    {
        if (program_ <= 0)
            return false;
        if (ending != kByItself)
            ::kill(ending == kToGroup ? -program_ : program_, signal);
        int status = 0;
        const bool ended = testutil::wait_for_child(program_, status, 30000);
        program_ = -1;
        if (ending == kByItself)
            return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return ended && WIFSIGNALED(status) && WTERMSIG(status) == signal;
    }

    // Waits for a process of the job, which comes to the test once the
    // program has gone; true when it exited by itself.
    static bool exits_by_itself(pid_t pid, int timeout_ms, int *code = nullptr)
    {
        int status = 0;
        if (!testutil::wait_for_child(pid, status, timeout_ms)) {
            qWarning("process %d goes on", int(pid));
            return false;
        }
        if (!WIFEXITED(status)) {
            qWarning("process %d ended by signal %d", int(pid), WTERMSIG(status));
            return false;
        }
        if (code)
            *code = WEXITSTATUS(status);
        return true;
    }

    // Reaps what has ended; true when no child is left.
    static bool no_children()
    {
        pid_t r;
        while ((r = ::waitpid(-1, nullptr, WNOHANG)) > 0) {
        }
        return r < 0 && errno == ECHILD;
    }

private slots:
    void initTestCase()
    {
        // The job outlives the program: as its new parent the test can
        // wait for it, where the system's first process might never reap it.
        QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        sandbox_ = std::make_unique<testutil::Sandbox>();
        clip_ = sandbox_->work() + QStringLiteral("/clip.avi");
        QVERIFY(testutil::make_clip(clip_, 6));
        real_ffmpeg_ = find_program(QStringLiteral("ffmpeg"));
        QVERIFY(!real_ffmpeg_.isEmpty());
    }

    void init()
    {
        out_ = sandbox_->work() + QStringLiteral("/out");
        QDir(out_).removeRecursively();
        QDir().mkpath(out_);
    }

    // Nothing of a job is left once it has ended: no process of its group,
    // no guard. Then whatever a failed test left running goes.
    void cleanup()
    {
        const bool left = !QTest::currentTestFailed() && !testutil::wait_until(no_children, 15000);
        if (job_ > 0)
            ::kill(-job_, SIGKILL);
        // Each process comes to the test as its parent goes.
        testutil::wait_until(
            [] {
                for (const pid_t pid : children_of(::getpid()))
                    ::kill(pid, SIGKILL);
                return no_children();
            },
            15000);
        program_ = job_ = -1;
        QVERIFY2(!left, "a process of the job is left");
    }

    void cleanupTestCase()
    {
        sandbox_.reset();
    }

    // The encoder gets the termination signal once, from the guard, and
    // closes its file: it is out of the terminal's reach (ffmpeg gives the
    // file's end up at a second signal, and dies of the hang-up).
    void recordingEndsWithTheProgram_data()
    {
        QTest::addColumn<int>("ending");
        QTest::addColumn<int>("signal");
        QTest::newRow("Ctrl+C") << int(kToGroup) << int(SIGINT);
        QTest::newRow("closed terminal") << int(kToGroup) << int(SIGHUP);
        QTest::newRow("kill of the group") << int(kToGroup) << int(SIGTERM);
        QTest::newRow("kill -9 of the group") << int(kToGroup) << int(SIGKILL);
        QTest::newRow("Exit") << int(kByItself) << 0;
    }
    void recordingEndsWithTheProgram()
    {
        QFETCH(int, ending);
        QFETCH(int, signal);
        const QString record = out_ + QStringLiteral("/record.mp4");
        // An endless source for the capture device, into a file that only
        // an encoder's own end leaves readable.
        const pid_t encoder = start_program(testutil::recording_command(record),
                                            ending == kByItself ? "exit" : "run");
        QVERIFY(encoder > 0);
        QVERIFY(end_program(Ending(ending), signal));
        QVERIFY(exits_by_itself(encoder, 3 * TProcess::kTerminateGraceMs));
        QString why;
        QVERIFY2(testutil::decodes_longer_than(record, 0, &why), qPrintable(why));
    }

    void conversionOutlivesTheProgram_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("Ctrl+C") << int(SIGINT);
        QTest::newRow("closed terminal") << int(SIGHUP);
        QTest::newRow("kill -9 of the group") << int(SIGKILL);
    }
    void conversionOutlivesTheProgram()
    {
        QFETCH(int, signal);
        const QString target = out_ + QStringLiteral("/clip.avi");
        const pid_t encoder = start_program(
            QStringLiteral("ffmpeg -re -i %1 -y %2").arg(quote_path(clip_), quote_path(target)), "run",
            clip_);
        QVERIFY(encoder > 0);
        QVERIFY(end_program(kToGroup, signal));
        int code = -1;
        QVERIFY(exits_by_itself(encoder, 60000, &code));
        QCOMPARE(code, 0);
        QString why;
        QVERIFY2(testutil::decodes_whole(target, 6, &why), qPrintable(why));
    }

    // A wrapper that runs the real ffmpeg as its child rather than exec it
    // (a script on PATH, a typed sh -c): Stop and the program's end reach
    // the encoder too, once.
    void wrapperEndsWithItsEncoder_data()
    {
        QTest::addColumn<bool>("stop"); // else kill -9 of the program
        QTest::newRow("Stop") << true;
        QTest::newRow("kill -9 of the program") << false;
    }
    void wrapperEndsWithItsEncoder()
    {
        QFETCH(bool, stop);
        const testutil::FakeProgram wrapper(
            QStringLiteral("ffmpeg"),
            "#!/bin/sh\n" + QFile::encodeName(quote_path(real_ffmpeg_)) + " \"$@\"\n");
        const QString record = out_ + QStringLiteral("/record.mp4");
        const pid_t job = start_program(testutil::recording_command(record), stop ? "stop" : "run");
        QVERIFY(job > 0);
        if (stop) {
            QVERIFY(end_program(kByItself));
        } else {
            const QList<pid_t> encoders = children_of(job);
            QCOMPARE(encoders.size(), 1);
            QVERIFY(end_program(kToProgram, SIGKILL));
            QVERIFY(exits_by_itself(encoders.first(), 3 * TProcess::kTerminateGraceMs));
        }
        QString why;
        QVERIFY2(testutil::decodes_longer_than(record, 0, &why), qPrintable(why));
    }

    // An encoder that does not end on the termination signal is killed
    // once the grace has passed, however the program went, also when it
    // went right after Stop; the signal came once.
    void stubbornEncoderIsKilled_data()
    {
        QTest::addColumn<int>("ending");
        QTest::addColumn<QByteArray>("then");
        QTest::newRow("kill -9 of the program") << int(kToProgram) << QByteArray("run");
        QTest::newRow("Exit") << int(kByItself) << QByteArray("exit");
        QTest::newRow("Stop, then kill -9 of the program") << int(kToProgram) << QByteArray("stop-run");
    }
    void stubbornEncoderIsKilled()
    {
        QFETCH(int, ending);
        QFETCH(QByteArray, then);
        const testutil::FakeProgram stubborn(
            QStringLiteral("ffmpeg"), "#!/bin/sh\n"
                                      "trap 'echo term >> \"$(dirname \"$0\")/terms\"' TERM\n"
                                      "echo 'frame=   25 time=00:00:01.00 bitrate=N/A'\n"
                                      "while :; do sleep 0.1; done\n");
        const QString terms = stubborn.file(QStringLiteral("terms"));
        const pid_t encoder = start_program(QStringLiteral("ffmpeg -i /dev/video0"), then.constData());
        QVERIFY(encoder > 0);
        if (then == "stop-run")
            QVERIFY(testutil::wait_until([&] { return QFileInfo::exists(terms); }, 10000));
        QVERIFY(end_program(Ending(ending), SIGKILL));
        int status = 0;
        QVERIFY2(testutil::wait_for_child(encoder, status, 3 * TProcess::kTerminateGraceMs),
                 "the encoder goes on");
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        QCOMPARE(testutil::read_file(terms), QByteArray("term\n"));
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], kProgramArg) == 0)
        return run_program(argc, argv);
    QCoreApplication app(argc, argv);
    SignalsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_signals.moc"
