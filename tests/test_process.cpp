// The process facility: cutting command lines, finding programs, running
// children with pipes, priorities and termination, and quoting paths.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <memory>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/process.h"
#include "support/testutil.h"

namespace {

// Restores an environment variable and the working directory on leaving.
class EnvGuard {
public:
    // Whether the variable was set is kept apart from its value, because qgetenv gives an empty
    // array both for an unset variable and for one set to nothing.
    explicit EnvGuard(const char *name)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)),
          cwd_(QDir::currentPath())
    {
    }
    // A variable that was not set before is removed again rather than left empty, since the two
    // can mean different things to a child.
    ~EnvGuard()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
        QDir::setCurrent(cwd_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; a string literal does.
    const char *name_;
    bool had_;
    QByteArray old_;
    QString cwd_;
};

// Sets the mode outright, so the result does not hang on the umask. With exec false the file is an
// ordinary readable one, which the lookup must pass over.
void make_executable(const QString &path, const QByteArray &content, bool exec = true)
{
    testutil::write_file(path, content);
    ::chmod(QFile::encodeName(path).constData(), exec ? 0755 : 0644);
}

// Runs a command to its end with the given options and returns its output.
QByteArray run_waiting(const QString &command, int options)
{
    TProcess p;
    p.CommandLine = command;
    // With this option Execute returns only after the child has ended, so the loop below finds the
    // whole output collected and needs no polling.
    p.Options = options | poWaitOnExit;
    p.Execute();
    QByteArray out;
    while (p.NumBytesAvailable() > 0)
        out += p.Read(p.NumBytesAvailable());
    return out;
}

// Polls a started child like the progress window does, with a deadline.
bool collect_until_end(TProcess &p, QByteArray &out, int timeout_ms = 30000)
{
    QDeadlineTimer deadline(timeout_ms);
    for (;;) {
        // The state is taken before the pipe is drained. Taken afterwards, a child could write its
        // last bytes and end between the two steps, and those bytes would be lost.
        const bool running = p.Running();
        while (p.NumBytesAvailable() > 0)
            out += p.Read(p.NumBytesAvailable());
        if (!running)
            return true;
        // A child that overstays is killed outright, then polled until it has been reaped, so that
        // it cannot disturb the waitpid checks of later tests.
        if (deadline.hasExpired()) {
            ::kill(p.ProcessID(), SIGKILL);
            testutil::wait_until([&] { return !p.Running(); }, 5000);
            return false;
        }
        QThread::msleep(5);
    }
}

// Gives back the text of the Exception that f raises. The marker for no error differs from an
// empty message, so a call that wrongly succeeds shows up in the comparison. Exceptions of other
// types pass through.
QString message_of(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Exception &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

} // namespace

// Most slots set CommandLine and Options on a TProcess of their own, call Execute, then poll
// Running while reading the output. A slot whose name ends in _data fills the table for the slot
// named before that ending, which Qt Test then calls once for each row. Several slots check that
// no child is left over, so each must see its children reaped before it returns.
class ProcessTest : public QObject {
    Q_OBJECT
private slots:
    void splitting_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("words");
        auto row = [](const char *name, const QString &line, const QStringList &words) {
            QTest::newRow(name) << line << words;
        };
        row("quoted paths",
            QStringLiteral("ffmpeg -i '/home/user/My Clip.avi' -y '/home/user/out/My Clip.mpg'"),
            {"ffmpeg", "-i", "/home/user/My Clip.avi", "-y", "/home/user/out/My Clip.mpg"});
        // Quotes that begin inside a word hold the blank together but are not removed. Only a word
        // that both starts and ends with the same quote loses them.
        row("quotes inside a word stay", QStringLiteral("ffmpeg2theora -o'my file.ogg'"),
            {"ffmpeg2theora", "-o'my file.ogg'"});
        row("quoted program", QStringLiteral("'/opt/my tools/enc' -v"), {"/opt/my tools/enc", "-v"});
        row("stretch inside a word", QStringLiteral("enc a'b c'"), {"enc", "a'b c'"});
        // A word made of two quotes alone is dropped, not passed on as an empty argument.
        row("two quotes only give nothing", QStringLiteral("enc \"\" '' x"), {"enc", "x"});
        row("other quote ordinary inside", QStringLiteral("enc 'say \"hi\" now'"),
            {"enc", "say \"hi\" now"});
        row("single inside double", QStringLiteral("enc \"it's\""), {"enc", "it's"});
        row("lone quote of the other kind", QStringLiteral("enc \"'\" '\"'"), {"enc", "'", "\""});
        // A tab or a carriage return does not end a word; the separators are the blank, the line
        // feed and the backspace.
        row("tab and CR are ordinary", QStringLiteral("enc a\tb c\rd"), {"enc", "a\tb", "c\rd"});
        row("blank, LF and backspace separate", QStringLiteral("  enc\b-x\n\n-y  \b"),
            {"enc", "-x", "-y"});
        // The line feed separates but the carriage return before it does not, so it stays attached
        // to "-a".
        row("several lines are one text", QStringLiteral("enc -a\r\nenc2 -b\n"),
            {"enc", "-a\r", "enc2", "-b"});
        row("separators inside a stretch", QStringLiteral("enc \"a b\nc\bd\""), {"enc", "a b\nc\bd"});
        // Without a closing quote the rest of the text, "-y" included, becomes one word. It keeps
        // its opening quote because it does not end in one.
        row("unclosed stretch runs to the end", QStringLiteral("enc \"a b -y"), {"enc", "\"a b -y"});
        // The second quote closes the stretch after "a b" and the third opens a new one that runs
        // to the end. The word then starts and ends with the same quote, so that one pair is taken
        // off and the middle quote stays.
        row("unclosed, same quote at both ends", QStringLiteral("enc 'a b'c'"), {"enc", "a b'c"});
        row("inner quotes of a stripped word stay", QStringLiteral("enc \"a\"b\"c\""),
            {"enc", "a\"b\"c"});
        // The two stretches form a single word, and just one quote is taken from each end, so the
        // inner pair stays.
        row("adjacent stretches", QStringLiteral("enc \"a\"\"b\""), {"enc", "a\"\"b"});
        row("mixed ends keep both", QStringLiteral("enc 'a\""), {"enc", "'a\""});
        // The first and last character are the same single quote, so there is no pair to take off.
        row("a lone quote at the end stays", QStringLiteral("enc \""), {"enc", "\""});
        row("empty", QString(), {});
        row("separators only", QStringLiteral(" \n\b "), {});
        row("empty words only", QStringLiteral("\"\" ''"), {});
        // No shell is involved: variables, patterns, the tilde and backquotes reach the program as
        // written, and a backslash does not protect the blank after it.
        row("nothing expanded", QStringLiteral("echo $HOME * ~ `x` a\\ b"),
            {"echo", "$HOME", "*", "~", "`x`", "a\\", "b"});
    }
    void splitting()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, words);
        QCOMPARE(split_command_line(line), words);
    }

    // '@' stands for a fixture directory, which is also the working
    // directory. Programs are found as a shell finds them: a name with a
    // slash is a path, a bare one is looked up on PATH only, and only an
    // executable regular file counts.
    void lookup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        // An empty string here means that the program is not found.
        QTest::addColumn<QString>("expected");
        // bin1 exists but holds nothing, so the search has to go on to the second entry.
        QTest::newRow("first PATH entry holding it") << "prog" << "@/bin1:@/bin2" << "@/bin2/prog";
        QTest::newRow("entries ending in /") << "prog" << "@/bin1/:@/bin2/" << "@/bin2/prog";
        QTest::newRow("empty entries skipped") << "prog" << "::@/bin2:" << "@/bin2/prog";
        QTest::newRow("not on PATH") << "prog" << "@/bin1" << "";
        QTest::newRow("empty PATH") << "prog" << "" << "";
        // The path is returned as written, not made absolute, and PATH plays no part once the name
        // holds a slash.
        QTest::newRow("relative path as written") << "tools/run" << "@/bin1" << "tools/run";
        QTest::newRow("absolute path") << "@/bin2/prog" << "" << "@/bin2/prog";
        QTest::newRow("./ path") << "./cwdprog" << "@/bin1" << "./cwdprog";
        QTest::newRow("name with a directory on PATH") << "run" << "@/tools" << "@/tools/run";
        // An empty entry must stand neither for / nor for the working directory.
        QTest::newRow("empty entry is not the root") << "bin/sh" << ":@/bin1:" << "";
        // The file exists and is executable in the working directory, but that directory is not on
        // PATH.
        QTest::newRow("a program in the working directory is not run") << "cwdprog" << "@/bin2" << "";
        // The folder bin3/prog normally has its execute bits set, so a test for permission alone
        // would accept it; the search must also ask for a regular file.
        QTest::newRow("a folder of that name is skipped") << "prog" << "@/bin3:@/bin2" << "@/bin2/prog";
        QTest::newRow("a plain file of that name is skipped") << "prog" << "@/bin4:@/bin2" << "@/bin2/prog";
        // PATH is the fixture directory itself, where dirprog is a folder.
        QTest::newRow("a folder is no program") << "dirprog" << "@" << "";
        QTest::newRow("a folder by its path is no program") << "@/dirprog" << "" << "";
        QTest::newRow("a plain file by its path is no program") << "@/bin4/prog" << "" << "";
        QTest::newRow("missing") << "nothere" << "@/bin1:@/bin2" << "";
    }
    void lookup()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QTemporaryDir root;
        // mkpath makes the parents too, so bin3/prog brings bin3 with it. Both that prog and
        // dirprog are folders carrying the name of a program.
        for (const char *dir : {"bin1", "bin2", "bin3/prog", "bin4", "tools", "dirprog"})
            QDir(root.path()).mkpath(QString::fromLatin1(dir));
        make_executable(root.path() + "/bin2/prog", "#!/bin/sh\necho prog\n");
        make_executable(root.path() + "/bin4/prog", "#!/bin/sh\necho not executable\n", false);
        make_executable(root.path() + "/tools/run", "#!/bin/sh\necho run\n");
        make_executable(root.path() + "/cwdprog", "#!/bin/sh\necho cwd\n");
        // Declared after the temporary directory and so destroyed before it: the working directory
        // is put back before the fixture is removed.
        EnvGuard env("PATH");
        // Needed for the rows with relative paths, and it makes the working directory hold a
        // program that a bare name must not find.
        QDir::setCurrent(root.path());
        qputenv("PATH", QFile::encodeName(QString(path).replace('@', root.path())));
        QCOMPARE(find_program(QString(name).replace('@', root.path())),
                 QString(expected).replace('@', root.path()));
    }

    void found_program_runs()
    {
        // Ties the steps together: the bare name is looked up, the quoted words are cut as one
        // argument, and the script prints that argument as $1.
        const testutil::FakeProgram hello(QStringLiteral("zv_hello"),
                                          "#!/bin/sh\necho \"hello $1\"\n");
        QCOMPARE(run_waiting(QStringLiteral("zv_hello 'big world'"), poUsePipes),
                 QByteArray("hello big world\n"));
    }

    void start_errors_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "Cannot execute empty command-line";
        QTest::newRow("separators") << " \n\b " << "Cannot execute empty command-line";
        // Both words are empty and get dropped, which leaves no program name, so this counts as an
        // empty command line.
        QTest::newRow("empty words") << "\"\" ''" << "Cannot execute empty command-line";
        QTest::newRow("missing program") << "zv_no_such_program -x"
                                         << "Executable not found: \"zv_no_such_program\"";
        // The message names the word after its quotes are taken off.
        QTest::newRow("quoted first word") << "'no such/prog' a"
                                           << "Executable not found: \"no such/prog\"";
    }
    void start_errors()
    {
        QFETCH(QString, line);
        QFETCH(QString, message);
        TProcess p;
        p.CommandLine = line;
        p.Options = poUsePipes | poStderrToOutPut;
        // Set in the handler and checked after it, because a start that raised nothing would
        // otherwise skip the message comparison and pass.
        bool is_process_error = false;
        try {
            p.Execute();
        } catch (const EProcess &e) {
            is_process_error = true;
            QCOMPARE(e.message(), message);
        }
        QVERIFY(is_process_error);
        // After a failed start the object must answer like one with no child: not running, nothing
        // to read, and a blocking read that returns at once.
        QVERIFY(!p.Running());
        QCOMPARE(p.NumBytesAvailable(), 0);
        QVERIFY(p.ReadBlocking(100).isEmpty());
    }

    void pipes_fail()
    {
        // No descriptor can be opened beyond the lowest free one.
        struct rlimit old {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
        // dup returns the lowest free descriptor, which is then given back. If that is 5, a limit
        // of 5 allows only 0 to 4, all of them taken, so the next open of any kind fails.
        const int lowest = ::dup(0);
        QVERIFY(lowest >= 0);
        ::close(lowest);
        // Only the soft limit is lowered. The hard one stays, so an ordinary user can raise the
        // soft limit again.
        struct rlimit tight = old;
        tight.rlim_cur = static_cast<rlim_t>(lowest);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
        TProcess p;
        p.CommandLine = QStringLiteral("/bin/true");
        p.Options = poUsePipes;
        // The message is only stored here and compared after the limit is back. A failing QCOMPARE
        // leaves the function at once and would keep the tight limit for the tests that follow.
        const QString msg = message_of([&] { p.Execute(); });
        ::setrlimit(RLIMIT_NOFILE, &old);
        QCOMPARE(msg, QStringLiteral("Failed to create pipes"));
        QVERIFY(!p.Running());
    }

    void not_started()
    {
        TProcess p;
        QVERIFY(!p.Running());
        QCOMPARE(p.NumBytesAvailable(), 0);
        QVERIFY(p.Read(10).isEmpty());
        QVERIFY(p.ReadBlocking(10).isEmpty());
        // With no child there must be no signal: kill with 0 or a negative number as its target
        // would reach a whole process group or more.
        p.Terminate();
    }

    // A child writing far more than a pipe holds must not stall, whether
    // the program waits for its end or polls it.
    void long_output_data()
    {
        QTest::addColumn<bool>("wait");
        QTest::newRow("wait on exit") << true;
        QTest::newRow("polling") << false;
    }
    void long_output()
    {
        QFETCH(bool, wait);
        // The numbers with their line feeds come to 4788895 bytes, while a Linux pipe holds 64 KiB
        // by default, so the child blocks unless its output is taken while it runs.
        QByteArray expected;
        for (int i = 1; i <= 700000; ++i)
            expected += QByteArray::number(i) + '\n';
        const QString cmd = QStringLiteral("seq 1 700000");
        QByteArray out;
        if (wait) {
            out = run_waiting(cmd, poUsePipes | poStderrToOutPut);
        } else {
            TProcess p;
            p.CommandLine = cmd;
            p.Options = poUsePipes | poStderrToOutPut | poNoConsole;
            p.Execute();
            QVERIFY(collect_until_end(p, out));
        }
        // The sizes are compared first for a short message. The contents go through QVERIFY, which
        // does not print megabytes when they differ.
        QCOMPARE(out.size(), expected.size());
        QVERIFY(out == expected);
    }

    void wait_on_exit_returns_after_end()
    {
        QTemporaryDir dir;
        const QString mark = dir.path() + "/done";
        TProcess p;
        // The mark is made only after the pause, so finding it right after Execute shows that the
        // call waited for the end and not just for the first output.
        p.CommandLine = QStringLiteral("sh -c 'echo one; sleep 0.3; touch \"%1\"; echo two'").arg(mark);
        p.Options = poUsePipes | poWaitOnExit;
        p.Execute();
        QVERIFY(QFile::exists(mark));
        QVERIFY(!p.Running());
        // "one" and "two" with their line feeds make 8 bytes, which stay readable after the child
        // has gone. Reading 5 leaves the 3 bytes "wo" and a line feed.
        QCOMPARE(p.NumBytesAvailable(), 8);
        QCOMPARE(p.Read(5), QByteArray("one\nt"));
        // Asks for more than is left. A blocking read returns what there is once the output has
        // ended, and after that an empty array instead of waiting.
        QCOMPARE(p.ReadBlocking(100), QByteArray("wo\n"));
        QVERIFY(p.ReadBlocking(100).isEmpty());
    }

    void standard_error_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("options");
        QTest::addColumn<QByteArray>("output");
        const QString three = QStringLiteral("sh -c 'echo a; echo b >&2; echo c'");
        // Both streams share one pipe, so the lines keep the order in which they were written.
        // With separate pipes that order would be lost.
        QTest::newRow("joined in order") << three << int(poUsePipes | poStderrToOutPut)
                                         << QByteArray("a\nb\nc\n");
        QTest::newRow("not joined: dropped") << three << int(poUsePipes) << QByteArray("a\nc\n");
        // Nobody reads a separate standard error, so it must not be able to fill up.
        QTest::newRow("long stderr does not stall")
            << QStringLiteral("sh -c 'head -c 3000000 /dev/zero >&2; echo done'") << int(poUsePipes)
            << QByteArray("done\n");
        // cat without arguments copies its standard input, so it ends only if that input is at its
        // end from the start. Otherwise this row would run into the deadline.
        QTest::newRow("stdin reads as ended") << QStringLiteral("cat") << int(poUsePipes)
                                              << QByteArray();
        // $$ is the shell's own process number, so the links shown are those of the started child
        // and not of readlink.
        QTest::newRow("stdin and stderr are the null device")
            << QStringLiteral("sh -c 'readlink /proc/$$/fd/0 /proc/$$/fd/2'") << int(poUsePipes)
            << QByteArray("/dev/null\n/dev/null\n");
    }
    void standard_error()
    {
        QFETCH(QString, line);
        QFETCH(int, options);
        QFETCH(QByteArray, output);
        TProcess p;
        p.CommandLine = line;
        p.Options = options;
        p.Execute();
        QByteArray out;
        QVERIFY(collect_until_end(p, out));
        QCOMPARE(out, output);
    }

    void without_pipes_all_null()
    {
        QTemporaryDir dir;
        const QString file = dir.path() + "/fds";
        TProcess p;
        // The result goes to a file through tee because the child has no pipe to the program.
        // Looking at $$ matters here: the output of readlink itself is the pipe to tee, while that
        // of the shell must be the null device.
        p.CommandLine = QStringLiteral(
                            "sh -c 'readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2 | tee \"%1\"'")
                            .arg(file);
        p.Options = poWaitOnExit;
        p.Execute();
        QVERIFY(!p.Running());
        // Without poUsePipes there is nothing to read, and both ways of reading must say so
        // without waiting.
        QCOMPARE(p.NumBytesAvailable(), 0);
        QVERIFY(p.ReadBlocking(10).isEmpty());
        QCOMPARE(testutil::read_file(file), QByteArray("/dev/null\n/dev/null\n/dev/null\n"));
    }

    void inherits_no_other_descriptor()
    {
        const int leak = ::open("/dev/null", O_RDONLY); // deliberately not close-on-exec
        QVERIFY(leak >= 0);
        // ls opens the directory it lists as the lowest free descriptor.
        const QByteArray out = run_waiting(QStringLiteral("ls /proc/self/fd"), poUsePipes);
        ::close(leak);
        // 0, 1 and 2 are the standard streams and 3 is the directory that ls itself has open. An
        // inherited descriptor would add another number.
        QCOMPARE(out, QByteArray("0\n1\n2\n3\n"));
    }

    void next_start_replaces_output()
    {
        TProcess p;
        p.CommandLine = QStringLiteral("echo one");
        p.Options = poUsePipes | poWaitOnExit;
        p.Execute();
        // The same object is started again while the output of the first run is still unread.
        // Those bytes must be gone, not come before the new ones.
        p.CommandLine = QStringLiteral("echo two");
        p.Execute();
        QCOMPARE(p.Read(100), QByteArray("two\n"));
    }

    // ffmpeg asks before overwriting; end of input must answer the question.
    void ffmpeg_overwrite_question_ends()
    {
        QTemporaryDir dir;
        const QString in = dir.path() + "/in.avi";
        const QString target = dir.path() + "/out.avi";
        QVERIFY(testutil::make_clip(in, 1));
        // The file has to be there already, or ffmpeg would not ask. Its content is compared at
        // the end to show that nothing was written over it.
        testutil::write_file(target, "old");
        TProcess p;
        // There is no -y or -n option, so the question really is asked, and standard input at its
        // end has to answer it.
        p.CommandLine = QStringLiteral("ffmpeg -hide_banner -i \"%1\" \"%2\"").arg(in, target);
        p.Options = poUsePipes | poStderrToOutPut | poNoConsole;
        p.Execute();
        QByteArray out;
        QVERIFY2(collect_until_end(p, out), "ffmpeg waited for an answer");
        QVERIFY2(out.contains("already exists. Overwrite? [y/N]"), out.constData());
        QVERIFY2(out.contains("Not overwriting - exiting"), out.constData());
        QCOMPARE(testutil::read_file(target), QByteArray("old"));
    }

    // Terminate only asks and returns: an encoder closes its file on SIGTERM
    // (a recording ends only so), which can take seconds. The kill signal
    // follows once the grace has run out, sent by the polling that goes on.
    void terminate_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("grace"); // ms; 0 keeps the default
        QTest::addColumn<bool>("slow"); // still runs right after Terminate
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("status");
        // exec puts sleep in the shell's place, so the signal hits the process that is waited for.
        // Its status is 128 + 15 = 143.
        QTest::newRow("ends on SIGTERM") << "sh -c 'echo ready; exec sleep 30'" << 0 << false
                                         << QByteArray("ready\n") << 128 + SIGTERM;
        // Output buffering is turned off so that "ready" arrives while the script still runs. The
        // handler ends it normally, so the status is 0 and not 143.
        QTest::newRow("finishes on SIGTERM")
            << "perl -e '$|=1; $SIG{TERM}=sub{print \"finished\\n\"; exit 0}; print \"ready\\n\"; sleep 30'"
            << 0 << false << QByteArray("ready\nfinished\n") << 0;
        // The trap needs 1.5 seconds, well within the default grace of 10, so the child must be
        // left to finish and its last line must still be read.
        QTest::newRow("takes its time on SIGTERM")
            << "sh -c 'trap \"sleep 1.5; echo closed; exit 0\" TERM; echo ready; while :; do sleep 0.1; done'"
            << 0 << true << QByteArray("ready\nclosed\n") << 0;
        // The signal is ignored, so only the kill signal after 300 ms ends the loop, which gives
        // 128 + 9 = 137.
        QTest::newRow("ignores SIGTERM")
            << "sh -c 'trap \"\" TERM; echo ready; while :; do sleep 0.1; done'" << 300 << true
            << QByteArray("ready\n") << 128 + SIGKILL;
    }
    void terminate()
    {
        QFETCH(QString, line);
        QFETCH(int, grace);
        QFETCH(bool, slow);
        QFETCH(QByteArray, output);
        QFETCH(int, status);
        TProcess p;
        QCOMPARE(p.TerminateGraceMs, 10000);
        if (grace > 0)
            p.TerminateGraceMs = grace;
        p.CommandLine = line;
        p.Options = poUsePipes | poStderrToOutPut;
        p.Execute();
        QVERIFY(p.Running());
        // "ready" with its line feed is 6 bytes. The traps and handlers are set before it is
        // printed, so waiting for it makes sure that Terminate does not come too early for them.
        QVERIFY(testutil::wait_until([&] { return p.NumBytesAvailable() >= 6; }, 10000));
        p.Terminate();
        // Terminate must have returned while the child is still busy; a version that waited for
        // the end would fail here.
        if (slow)
            QVERIFY(p.Running());
        QVERIFY(testutil::wait_until([&] { return !p.Running(); }, 30000));
        QCOMPARE(p.Read(100), output);
        // Signal 0 only asks whether the process exists. It would still succeed for a child that
        // has ended but has not been waited for.
        QCOMPARE(::kill(p.ProcessID(), 0), -1); // reaped, not a zombie
        QCOMPARE(p.ExitStatus(), status);
    }

    // Asking again neither signals again nor puts the kill off: a second
    // Stop must not keep a stubborn child alive.
    void terminate_again()
    {
        TProcess p;
        p.TerminateGraceMs = 300;
        // The trap prints a line and does not exit, so each signal that arrives would leave one
        // more "term" in the output.
        p.CommandLine =
            QStringLiteral("sh -c 'trap \"echo term\" TERM; echo ready; while :; do sleep 0.1; done'");
        p.Options = poUsePipes | poStderrToOutPut;
        p.Execute();
        QVERIFY(testutil::wait_until([&] { return p.NumBytesAvailable() >= 6; }, 10000));
        // Terminate is called at every poll. If each call started the 300 ms anew the kill would
        // never come, and the wait would run out after 20 seconds.
        QVERIFY(testutil::wait_until(
            [&] {
                p.Terminate();
                return !p.Running();
            },
            20000));
        QCOMPARE(p.ExitStatus(), 128 + SIGKILL);
        QCOMPARE(p.Read(100), QByteArray("ready\nterm\n"));
    }

    // The exit status is kept once the child is reaped, whichever way.
    void exit_status_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("wait");
        QTest::addColumn<int>("status");
        QTest::newRow("zero, polled") << "sh -c 'exit 0'" << false << 0;
        QTest::newRow("non-zero, polled") << "sh -c 'sleep 0.2; exit 3'" << false << 3;
        QTest::newRow("non-zero, waiting") << "sh -c 'exit 3'" << true << 3;
        // A child ended by a signal reports 128 plus its number, here 128 + 9 = 137, as shells do.
        QTest::newRow("signal, polled") << "sh -c 'kill -KILL $$'" << false << 128 + SIGKILL;
        QTest::newRow("signal, waiting") << "sh -c 'kill -TERM $$'" << true << 128 + SIGTERM;
    }
    void exit_status()
    {
        QFETCH(QString, line);
        QFETCH(bool, wait);
        QFETCH(int, status);
        TProcess p;
        // -1 stands for unknown, which no real status can be, since those begin at 0.
        QCOMPARE(p.ExitStatus(), -1);
        p.CommandLine = line;
        p.Options = poUsePipes | poStderrToOutPut | (wait ? poWaitOnExit : 0);
        p.Execute();
        // Polling is what notices the end here; with poWaitOnExit Execute has already done so.
        if (!wait) {
            QByteArray out;
            QVERIFY(collect_until_end(p, out));
        }
        QVERIFY(!p.Running());
        QCOMPARE(p.ExitStatus(), status);

        // A new start forgets it: unknown while the child runs, and after a
        // start that fails.
        p.CommandLine = QStringLiteral("sh -c 'echo ready; exec sleep 30'");
        p.Options = poUsePipes;
        p.Execute();
        // By now the child is surely up, so the -1 checked below belongs to a running process and
        // not to one still being started.
        QVERIFY(testutil::wait_until([&] { return p.NumBytesAvailable() >= 6; }, 10000));
        QVERIFY(p.Running());
        QCOMPARE(p.ExitStatus(), -1);
        p.Terminate();
        QVERIFY(testutil::wait_until([&] { return !p.Running(); }, 10000));
        QCOMPARE(p.ExitStatus(), 128 + SIGTERM);
        // The start fails, yet the 143 of the run before must not remain, or it would be taken for
        // the result of this one.
        p.CommandLine = QStringLiteral("no-such-program-zv");
        QCOMPARE(message_of([&] { p.Execute(); }),
                 QStringLiteral("Executable not found: \"no-such-program-zv\""));
        QCOMPARE(p.ExitStatus(), -1);
    }

    // When the program ends, its pipes close while the child may still
    // write: the child must not die of the broken pipe but run to its end,
    // also when it sets a handler of its own (mencoder's stops encoding).
    // Nor does anything kill a terminated child then: a recording ended by
    // quitting closes its file after the program has gone.
    void child_outlives_closed_pipe_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("terminated");
        // The echo after the pause writes to a pipe whose reader has gone. Unless the child is
        // shielded, that write kills the shell before it makes the mark.
        QTest::newRow("default action")
            << "sh -c 'echo started; sleep 1; echo after; touch \"%1\"'" << false;
        // The handler would leave with status 3, so a status of 0 shows that the signal did not
        // reach the script at all. Ignoring the signal at the start would not be enough, because
        // the script sets its own handler.
        QTest::newRow("own handler")
            << "perl -MPOSIX -e '$SIG{PIPE} = sub { POSIX::_exit(3) }; $| = 1; print \"started\\n\";"
               " sleep 1; print \"after\\n\" for 1..3; open my $f, \">\", $ARGV[0] or die; close $f;"
               " POSIX::_exit(0)' \"%1\""
            << false;
        // Ignores the termination signal and runs for a second, ten times the grace of 100 ms.
        // With the object gone, no kill may follow.
        QTest::newRow("terminated, takes longer than the grace")
            << "sh -c 'trap \"\" TERM; echo started; sleep 1; echo after; touch \"%1\"'" << true;
    }
    void child_outlives_closed_pipe()
    {
        QFETCH(QString, line);
        QFETCH(bool, terminated);
        QTemporaryDir dir;
        const QString mark = dir.path() + "/done";
        // Kept outside the block because the process object is destroyed at its end, while the
        // child still has to be waited for.
        pid_t pid = -1;
        {
            TProcess p;
            p.TerminateGraceMs = 100;
            p.CommandLine = line.arg(mark);
            p.Options = poUsePipes | poStderrToOutPut | poNoConsole;
            p.Execute();
            pid = p.ProcessID();
            // Output has arrived, so the script has set its handler or trap before the pipe is
            // closed.
            QVERIFY(testutil::wait_until([&] { return p.NumBytesAvailable() > 0; }, 10000));
            if (terminated)
                p.Terminate();
        }
        int status = 0;
        // The object that would have reaped the child no longer exists, so the test collects the
        // status itself.
        QVERIFY(testutil::wait_for_child(pid, status));
        QVERIFY2(WIFEXITED(status), qPrintable(QStringLiteral("signal %1").arg(WTERMSIG(status))));
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(QFile::exists(mark));
    }

    // A child that must end with the program gets the termination signal
    // once when the program's side of it goes (here the process object),
    // none more when Terminate has sent it, and none when it has ended by
    // itself; one that is still there once the grace has passed is killed.
    // It leaves no process behind.
    void ends_with_program_data()
    {
        QTest::addColumn<bool>("ends");
        QTest::addColumn<bool>("terminate");
        QTest::addColumn<bool>("keep"); // the object outlives the child
        QTest::addColumn<bool>("stubborn"); // takes far longer than the grace
        QTest::addColumn<QByteArray>("terms");
        QTest::newRow("not asked for") << false << false << false << false << QByteArray();
        QTest::newRow("the program ends") << true << false << false << false << QByteArray("term\n");
        QTest::newRow("the program ends, the child stays")
            << true << false << false << true << QByteArray("term\n");
        QTest::newRow("terminated, then the program ends")
            << true << true << false << false << QByteArray("term\n");
        QTest::newRow("ends by itself") << true << false << true << false << QByteArray();
    }
    void ends_with_program()
    {
        QFETCH(bool, ends);
        QFETCH(bool, terminate);
        QFETCH(bool, keep);
        QFETCH(bool, stubborn);
        QFETCH(QByteArray, terms);
        QTemporaryDir dir;
        const QString file = dir.path() + "/terms";
        // Held by pointer so that the test can choose when to destroy it, which here plays the
        // part of the program ending.
        auto p = std::make_unique<TProcess>();
        p->EndsWithProgram = ends;
        if (stubborn)
            p->TerminateGraceMs = 300;
        // Notes each termination signal and ends after a second all the
        // same (a stubborn one after a thousand).
        p->CommandLine = QStringLiteral("sh -c 'trap \"echo term >> $0\" TERM; echo ready; n=0; "
                                        "while [ $n -lt %2 ]; do sleep 0.1; n=$((n+1)); done; "
                                        "exit 3' \"%1\"")
                             .arg(file)
                             .arg(stubborn ? 10000 : 10);
        p->Options = poUsePipes | poStderrToOutPut;
        p->Execute();
        const pid_t pid = p->ProcessID();
        QVERIFY(testutil::wait_until([&] { return p->NumBytesAvailable() >= 6; }, 10000));
        if (terminate) {
            p->Terminate();
            // noted before anything else may come, which would be merged with it
            QVERIFY(testutil::wait_until([&] { return QFile::exists(file); }, 10000));
        }
        // The object stays while the child ends by itself, so no signal may be sent, neither now
        // nor when the object goes later.
        if (keep) {
            QVERIFY(testutil::wait_until([&] { return !p->Running(); }, 10000));
            QCOMPARE(p->ExitStatus(), 3);
            // waitpid gives 0 while some child still runs and a process number for one not yet
            // reaped; -1 means that there are no children left.
            QCOMPARE(::waitpid(-1, nullptr, WNOHANG), -1); // its guard is gone too
        } else {
            p.reset();
            int status = 0;
            QVERIFY(testutil::wait_for_child(pid, status));
            // The stubborn child would go on for about 1000 seconds, so an end by SIGKILL shows
            // that the grace was enforced after the object had gone. The others must be left to
            // reach their own exit.
            if (stubborn)
                QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            else
                QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 3);
        }
        // In the rows without a signal the file is never made, and reading it is expected to give
        // an empty array. A second signal would show as a second line.
        QCOMPARE(testutil::read_file(file), terms);
        // A helper process may take a moment to go. The call also reaps one that has just ended
        // and is then repeated until no child is left.
        QVERIFY(testutil::wait_until(
            [] { return ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }, 10000));
    }

    // A job apart from the terminal leads a session and process group of
    // its own from the moment Execute returns; other children stay in the
    // program's.
    void own_session_data()
    {
        QTest::addColumn<bool>("apart");
        QTest::addColumn<bool>("guarded");
        QTest::newRow("apart") << true << false;
        QTest::newRow("guarded") << false << true;
        QTest::newRow("in the program's group") << false << false;
    }
    void own_session()
    {
        QFETCH(bool, apart);
        QFETCH(bool, guarded);
        TProcess p;
        p.ApartFromTerminal = apart;
        p.EndsWithProgram = guarded;
        p.CommandLine = QStringLiteral("sleep 30");
        p.Execute();
        const pid_t pid = p.ProcessID();
        // Reads as (apart or guarded) ? pid : own group, so a guarded child leads its own group
        // just as one apart from the terminal does.
        const pid_t group = apart || guarded ? pid : ::getpgrp();
        // Asked straight after Execute without any wait, because the caller may signal the group
        // at once and it must exist by then.
        QCOMPARE(::getpgid(pid), group);
        QCOMPARE(::getsid(pid), apart || guarded ? pid : ::getsid(0));
        p.Terminate();
        QVERIFY(testutil::wait_until([&] { return !p.Running(); }, 10000));
        QCOMPARE(p.ExitStatus(), 128 + SIGTERM);
    }

    // The job is its process group: it runs while a process the child
    // started lives on after the child (a wrapper that forks rather than
    // execs), and Terminate reaches each of them once.
    void group_is_the_job_data()
    {
        QTest::addColumn<bool>("childStays");
        QTest::addColumn<QStringList>("terms"); // sorted
        // The wrapper left with status 4 before the signal was sent, so only the process it
        // started can note one.
        QTest::newRow("the child has ended") << false << QStringList{"grandchild"};
        QTest::newRow("both run") << true << QStringList{"child", "grandchild"};
    }
    void group_is_the_job()
    {
        QFETCH(bool, childStays);
        QFETCH(QStringList, terms);
        QTemporaryDir dir;
        const QString script = dir.path() + "/wrapper";
        const QString notes = dir.path() + "/terms";
        // Each of them ends after a minute all the same, should the test fail.
        make_executable(script,
                        "#!/bin/sh\n"
                        "notes=$1\n"
                        "( trap 'echo grandchild >> \"$notes\"; exit 0' TERM; echo ready;"
                        " sleep 60 ) &\n"
                        "[ \"$2\" = stay ] || exit 4\n"
                        "trap 'echo child >> \"$notes\"; exit 5' TERM\n"
                        "sleep 60\n");
        TProcess p;
        p.ApartFromTerminal = true;
        p.CommandLine = QStringLiteral("%1 %2 %3").arg(quote_path(script), quote_path(notes),
                                                      childStays ? "stay" : "go");
        p.Options = poUsePipes | poStderrToOutPut;
        p.Execute();
        const pid_t pid = p.ProcessID();
        QVERIFY(testutil::wait_until([&] { return p.NumBytesAvailable() >= 6; }, 10000));
        if (!childStays) {
            // Asks for both at once: the first process has gone and the job still counts as
            // running.
            QVERIFY(testutil::wait_until([&] { return p.Running() && testutil::child_gone(pid); },
                                         10000));
            // Gives polling time to draw the wrong conclusion before the state is checked again.
            QTest::qWait(300);
            QVERIFY2(p.Running(), "the job ended with its first process");
            // The first process has its status by now, but it is not given out while the group
            // lives.
            QCOMPARE(p.ExitStatus(), -1);
        }
        p.Terminate();
        QVERIFY(testutil::wait_until([&] { return !p.Running(); }, 10000));
        QStringList noted =
            QString::fromLatin1(testutil::read_file(notes)).split('\n', Qt::SkipEmptyParts);
        // The two processes write their notes in no fixed order.
        noted.sort();
        QCOMPARE(noted, terms);
        // The status is that of the started process, 5 from its trap or 4 from its early exit, and
        // not the 0 with which the background one ends.
        QCOMPARE(p.ExitStatus(), childStays ? 5 : 4);
        QVERIFY(::kill(-pid, 0) != 0 && errno == ESRCH); // every one reaped
    }

    // A program that cannot be executed is not found: the start fails
    // before any child exists. An executable file that is no program gives
    // a child that ends at once, writing nothing.
    void cannot_execute_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no execute permission") << "plain";
        QTest::newRow("a directory") << "directory";
        QTest::newRow("not a program") << "garbage";
    }
    void cannot_execute()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString prog = dir.path() + "/zvprog";
        if (kind == "plain")
            make_executable(prog, "#!/bin/sh\necho should not run\n", false);
        else if (kind == "garbage")
            make_executable(prog, QByteArray("\x01\x02\x03 not a program\n"));
        else
            QDir(dir.path()).mkdir("zvprog");
        TProcess p;
        // The path goes in without quotes, which works as long as the temporary directory has no
        // blank in its name.
        p.CommandLine = prog + QStringLiteral(" -x");
        p.Options = poUsePipes | poStderrToOutPut;
        // The two kinds that fail the lookup raise from Execute itself. The third passes it, being
        // a regular file with execute permission, and can fail only in the child.
        if (kind != "garbage") {
            QCOMPARE(message_of([&] { p.Execute(); }),
                     QStringLiteral("Executable not found: \"%1\"").arg(prog));
            QVERIFY(!p.Running());
            return;
        }
        p.Execute();
        QByteArray out;
        QVERIFY(collect_until_end(p, out, 10000));
        // Nothing may be printed on either stream, or the caller would take the text for output of
        // the program.
        QCOMPARE(out, QByteArray());
    }

    void priority_data()
    {
        QTest::addColumn<int>("priority");
        QTest::addColumn<int>("nice");
        // The values expected for normal, and for the raised ones without the right to raise,
        // follow the test's own nice value, which need not be 0.
        const int own = ::getpriority(PRIO_PROCESS, 0);
        // Raising a priority normally takes root. Without it the child still has to start, at the
        // priority it inherits.
        const bool may_raise = ::geteuid() == 0;
        QTest::newRow("idle") << int(ppIdle) << 19;
        QTest::newRow("normal") << int(ppNormal) << own;
        QTest::newRow("high") << int(ppHigh) << (may_raise ? -10 : own);
        QTest::newRow("realtime") << int(ppRealTime) << (may_raise ? -20 : own);
    }
    void priority()
    {
        QFETCH(int, priority);
        QFETCH(int, nice);
        TProcess p;
        // cat reads its own entry, so the nice value shown is the one that the started child
        // really has.
        p.CommandLine = QStringLiteral("cat /proc/self/stat");
        p.Options = poUsePipes | poWaitOnExit;
        p.Priority = TProcessPriority(priority);
        p.Execute();
        // Gives the priority that was asked for, even where the system did not grant it.
        QCOMPARE(int(p.StartedPriority()), priority);
        const QByteArray stat = p.Read(4096);
        // Fields after the command name: state is field 3, nice field 19.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        QVERIFY(fields.size() > 16);
        QCOMPARE(fields.at(16).toInt(), nice);
    }

    void quoting_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("quoted"); // empty: refused
        QTest::newRow("ordinary") << "/home/user/clip.avi" << "\"/home/user/clip.avi\"";
        QTest::newRow("blanks") << "/home/user/My Clip.avi" << "\"/home/user/My Clip.avi\"";
        QTest::newRow("single quote") << "/tmp/it's mine.avi" << "\"/tmp/it's mine.avi\"";
        // The path holds double quotes followed by blanks, so wrapping it in double quotes would
        // cut it into several words, "-y" among them. Single quotes keep it whole.
        QTest::newRow("double quotes and blanks") << "/tmp/a\" -y \"b.avi"
                                                  << "'/tmp/a\" -y \"b.avi'";
        QTest::newRow("one double quote") << "/tmp/a\"b.avi" << "'/tmp/a\"b.avi'";
        QTest::newRow("only a double quote") << "\"" << "'\"'";
        // Quoting does not hide a leading dash: the program still receives "-y clip.avi" as it
        // stands.
        QTest::newRow("leading dash") << "-y clip.avi" << "\"-y clip.avi\"";
        // Line feeds and backspaces separate words only outside quotes, so a quoted name may hold
        // them.
        QTest::newRow("line feed") << "/tmp/two\nlines.avi" << "\"/tmp/two\nlines.avi\"";
        QTest::newRow("backspace") << "/tmp/back\bspace.avi" << "\"/tmp/back\bspace.avi\"";
        QTest::newRow("tab and CR") << "/tmp/a\tb\rc.avi" << "\"/tmp/a\tb\rc.avi\"";
        QTest::newRow("non-ASCII") << QStringLiteral("/tmp/Überß 日本.avi")
                                   << QStringLiteral("\"/tmp/Überß 日本.avi\"");
        // Inside double quotes the name's own quotes close and reopen the stretch: the blank lies
        // in the first stretch, x stands between the two, and .avi is in the second. No separator
        // falls outside, so it stays one word and loses only its outer pair.
        QTest::newRow("both quotes, blanks inside stretches") << "/tmp/it's \"x\".avi"
                                                              << "\"/tmp/it's \"x\".avi\"";
        // In double quotes the stretch ends after "a" and the next blank cuts the word; in single
        // quotes it ends after "b" with the same effect. Neither kind works, so the name is
        // refused.
        QTest::newRow("both quotes with blanks") << "/tmp/a\" b' c.avi" << "";
        // Either kind leaves a stretch open at the end. Alone the word might still come out right,
        // but it would swallow the arguments after it.
        QTest::newRow("both quotes without blanks") << "/tmp/a'b\"c.avi" << "";
    }
    void quoting()
    {
        QFETCH(QString, path);
        QFETCH(QString, quoted);
        if (quoted.isEmpty()) {
            // Only the beginning of the message is fixed, with the path in it, so that the user
            // can tell which file was refused.
            const QString msg = message_of([&] { quote_path(path); });
            QVERIFY2(msg.startsWith(QStringLiteral("Cannot pass the file name \"%1\"").arg(path)),
                     qPrintable(msg));
            return;
        }
        QCOMPARE(quote_path(path), quoted);
        // The quoted form must be cut back into exactly the given path, so quote_path and
        // split_command_line have to change together.
        QCOMPARE(split_command_line("prog " + quoted), QStringList({"prog", path}));
        // An argument after the name shows that no quote was left open, which the check with the
        // name at the end cannot show.
        QCOMPARE(split_command_line("prog " + quoted + " -next"),
                 QStringList({"prog", path, "-next"}));
        // And it reaches a real program as that one argument, byte for byte.
        QCOMPARE(run_waiting("printf %s " + quoted + " ", poUsePipes), QFile::encodeName(path));
    }
};

QTEST_GUILESS_MAIN(ProcessTest)
#include "test_process.moc"
