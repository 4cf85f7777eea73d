// The program ends while its encoder runs, by a signal (a logout's
// termination or hang-up, kill -9) or by Exit: a recording must end with
// it and keep its file, a conversion must finish its file. The program runs
// as a process of its own: this test program started again with
// kProgramArg.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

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

// The program's side: its windows in the sandbox whose HOME, TEMP and PATH
// come with the environment; the command typed into the command window
// (with input, a file in the list to convert, else a recording) and Convert
// pressed. The encoder's number goes to pid_file once it has encoded a
// second; then the event loop runs until a signal ends the program, or
// Exit is pressed (then is "exit").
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
    if (args.at(3) == QLatin1String("exit"))
        QTimer::singleShot(0, zarvoform->Exit_Button, &QPushButton::click);
    const int rc = QApplication::exec();
    destroy_windows();
    return rc;
}

} // namespace

class SignalsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testutil::Sandbox> sandbox_;
    QString clip_; // 6 s
    QString out_;
    pid_t program_ = -1;
    pid_t encoder_ = -1;

    // Starts the program, which prints to the test's output; returns the
    // number of its encoder once it runs, -1 when it does not.
    pid_t start_program(const QString &command, bool exit, const QString &input = QString())
    {
        const QString pid_file = sandbox_->work() + QStringLiteral("/encoder.pid");
        QFile::remove(pid_file);
        const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
        QList<QByteArray> args{self, kProgramArg, QFile::encodeName(out_), command.toLocal8Bit(),
                               QFile::encodeName(pid_file), exit ? "exit" : "run"};
        if (!input.isEmpty())
            args << QFile::encodeName(input);
        std::vector<char *> argv;
        for (QByteArray &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&program_, self.constData(), nullptr, nullptr, argv.data(), environ) != 0)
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
        encoder_ = testutil::read_file(pid_file).toInt();
        return encoder_ > 0 ? encoder_ : -1;
    }

    // Ends the program with the signal, or waits for it to end by itself
    // (signal 0); true when it ended so.
    bool end_program(int signal)
    {
        if (signal)
            ::kill(program_, signal);
        int status = 0;
        const bool ended = testutil::wait_for_child(program_, status, 30000);
        program_ = -1;
        if (!signal)
            return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return ended && WIFSIGNALED(status) && WTERMSIG(status) == signal;
    }

private slots:
    void initTestCase()
    {
        // The encoder outlives the program: as its new parent the test can
        // wait for it, where the system's first process might never reap it.
        QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        sandbox_ = std::make_unique<testutil::Sandbox>();
        clip_ = sandbox_->work() + QStringLiteral("/clip.avi");
        QVERIFY(testutil::make_clip(clip_, 6));
    }

    void init()
    {
        out_ = sandbox_->work() + QStringLiteral("/out");
        QDir(out_).removeRecursively();
        QDir().mkpath(out_);
    }

    // Whatever a failed test left running.
    void cleanup()
    {
        for (pid_t *pid : {&program_, &encoder_}) {
            if (*pid > 0 && ::kill(*pid, SIGKILL) == 0) {
                int status = 0;
                testutil::wait_for_child(*pid, status, 10000);
            }
            *pid = -1;
        }
    }

    void cleanupTestCase()
    {
        sandbox_.reset();
    }

    // The encoder gets the termination signal once, so it closes its file
    // (ffmpeg gives the file's end up at a second one).
    void recordingEndsWithTheProgram_data()
    {
        QTest::addColumn<int>("signal"); // 0: Exit
        QTest::newRow("termination") << int(SIGTERM);
        QTest::newRow("hang-up") << int(SIGHUP);
        QTest::newRow("kill") << int(SIGKILL);
        QTest::newRow("Exit") << 0;
    }
    void recordingEndsWithTheProgram()
    {
        QFETCH(int, signal);
        const QString record = out_ + QStringLiteral("/record.mp4");
        // An endless source for the capture device, into a file that only
        // an encoder's own end leaves readable.
        const pid_t encoder = start_program(
            QStringLiteral("ffmpeg -re -f lavfi -i testsrc=size=160x120:rate=25 -c:v libx264 -y ")
                + quote_path(record),
            signal == 0);
        QVERIFY(encoder > 0);
        QVERIFY(end_program(signal));
        int status = 0;
        QVERIFY2(testutil::wait_for_child(encoder, status, 10000), "the recording goes on");
        encoder_ = -1;
        QVERIFY2(WIFEXITED(status), qPrintable(QStringLiteral("signal %1").arg(WTERMSIG(status))));
        QString why;
        QVERIFY2(testutil::decodes_longer_than(record, 0, &why), qPrintable(why));
    }

    void conversionOutlivesTheProgram()
    {
        const QString target = out_ + QStringLiteral("/clip.avi");
        const pid_t encoder = start_program(
            QStringLiteral("ffmpeg -re -i %1 -y %2").arg(quote_path(clip_), quote_path(target)), false,
            clip_);
        QVERIFY(encoder > 0);
        QVERIFY(end_program(SIGKILL));
        int status = 0;
        QVERIFY(testutil::wait_for_child(encoder, status, 60000));
        encoder_ = -1;
        QVERIFY2(WIFEXITED(status), qPrintable(QStringLiteral("signal %1").arg(WTERMSIG(status))));
        QCOMPARE(WEXITSTATUS(status), 0);
        QString why;
        QVERIFY2(testutil::decodes_whole(target, 6, &why), qPrintable(why));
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
