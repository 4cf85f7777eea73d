#include "support/testutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include "platform/lcl.h"

namespace testutil {

Sandbox::Sandbox()
{
    qputenv("HOME", home_.path().toLocal8Bit());
    qputenv("TEMP", temp_.path().toLocal8Bit());
    qputenv("TMP", temp_.path().toLocal8Bit());
    old_path_ = qgetenv("PATH");
    qputenv("PATH", QByteArray(ZARVO_FIXTURES) + ":" + old_path_);
}

Sandbox::~Sandbox()
{
    qputenv("PATH", old_path_);
}

Boxes::Boxes()
{
    auto &h = lcl::hooks();
    h.show_message = [this](const QString &t) { messages << t; };
    h.error_box = [this](const QString &t) {
        errors << t;
        return true;
    };
    h.question_yes_no = [this](const QString &c, const QString &t) {
        questions << c + QLatin1Char('|') + t;
        return answers.isEmpty() ? false : answers.takeFirst();
    };
    h.input_box = [this](const QString &, const QString &, const QString &def) {
        return inputs.isEmpty() ? def : inputs.takeFirst();
    };
    h.open_files = [this]() {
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
    lcl::hooks().error_box = nullptr;
    // Polled from the box's own event loop: a nested wait would hold it up.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        seen.shown = true;
        seen.text = box->text();
        seen.informative = box->informativeText();
        seen.buttons = box->standardButtons();
        if (QAbstractButton *b = box->button(button))
            b->click();
        else
            box->done(QMessageBox::Ok); // a box without it must not hold the test up
    });
    poll.start();
    body();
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
    args << extra << path;
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), args);
    if (!p.waitForFinished(120000))
        return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && QFile::exists(path);
}

QString run_output(const QString &program, const QStringList &args, int timeout_ms)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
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
    return "<?xml version=\"1.0\"?>\n<CONFIG>" + QByteArray("<a>").repeated(depth)
           + QByteArray("</a>").repeated(depth) + "</CONFIG>\n";
}

bool wait_until(const std::function<bool()> &pred, int timeout_ms)
{
    QDeadlineTimer deadline(timeout_ms);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

ScopedPath::ScopedPath(const QByteArray &value) : old_(qgetenv("PATH"))
{
    qputenv("PATH", value);
}

ScopedPath::~ScopedPath()
{
    qputenv("PATH", old_);
}

FakeProgram::FakeProgram(const QString &name, const QByteArray &script)
    : path_(QFile::encodeName(dir_.path()) + ':' + qgetenv("PATH"))
{
    const QString program = file(name);
    write_file(program, script);
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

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
    return read_file(program_.file(QStringLiteral("runs"))).count("run");
}

} // namespace testutil
