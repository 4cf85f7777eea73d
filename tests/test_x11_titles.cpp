// The windows' titles on a real X server. Qt's X11 back-end formats every
// title it hands to the window system (a display name set on the
// application is appended), and the headless platform shows none of it, so
// these titles are read back from the server with xprop and xwininfo.
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include "app/app.h"
#include "main/Zarvomat.h"
#include "main/about.h"
#include "main/helpdlg.h"
#include "main/info_mplayer.h"
#include "main/outshow.h"
#include "main/progress.h"
#include "platform/lcl.h"
#include "platform/process.h"
#include "profiles/ZProfileForm.h"
#include "settings/ffmpegset.h"
#include "settings/fftheset.h"
#include "settings/mencset.h"
#include "support/testutil.h"

namespace {

// xprop writes a text property as a C string: \" \\ and octal escapes.
QString unescape(const QString &quoted)
{
    // Octal escapes stand for single bytes of UTF-8, so the text is gathered as bytes and decoded
    // once at the end: \303\251 gives the bytes C3 A9, which become one é. Decoding escape by
    // escape would break such characters apart.
    QByteArray bytes;
    const QByteArray in = quoted.toUtf8();
    for (int i = 0; i < in.size(); ++i) {
        // A backslash with nothing after it starts no escape and is kept as it is.
        if (in[i] != '\\' || i + 1 == in.size()) {
            bytes += in[i];
        } else if (in[i + 1] >= '0' && in[i + 1] <= '7') {
            // An octal escape has at most three digits, so k stops at i + 4: \1012 gives the byte
            // 0101, an A, and leaves the 2 as ordinary text.
            int n = 0, k = i + 1;
            for (; k < in.size() && k < i + 4 && in[k] >= '0' && in[k] <= '7'; ++k)
                n = n * 8 + (in[k] - '0');
            bytes += char(n);
            // k stands one past the last digit and the for loop adds one itself, so i goes back to
            // the last digit.
            i = k - 1;
        } else {
            bytes += in[++i];
        }
    }
    return QString::fromUtf8(bytes);
}

QString run(const QString &program, const QStringList &args)
{
    // A program that does not start, or runs longer than ten seconds, gives an empty text. The
    // callers poll, so for them this is just a reading without a match. The exit code is not
    // looked at, and standard error is not part of the result.
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The window's WM_NAME and _NET_WM_NAME as the server holds them, joined
// by " | " ("?" for one that is not set).
QString server_titles(QWidget *window)
{
    // On the xcb platform winId() is the X window's id, which xprop takes as a decimal number.
    const QString out = run(QStringLiteral("xprop"),
                            {QStringLiteral("-notype"), QStringLiteral("-id"),
                             QString::number(window->winId()), QStringLiteral("WM_NAME"),
                             QStringLiteral("_NET_WM_NAME")});
    // The multiline option lets ^ and $ match at every line of the output. The greedy group runs
    // to the last quote of the line, so escaped quotes inside a title stay in it for unescape().
    static const QRegularExpression line(QStringLiteral("^(WM_NAME|_NET_WM_NAME) = \"(.*)\"$"),
                                         QRegularExpression::MultilineOption);
    QString names[2] = {QStringLiteral("?"), QStringLiteral("?")};
    for (auto it = line.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        // The slot is chosen by the property's name, so the result has WM_NAME first whatever
        // order xprop prints them in.
        names[m.captured(1) == QLatin1String("WM_NAME") ? 0 : 1] = unescape(m.captured(2));
    }
    return names[0] + QStringLiteral(" | ") + names[1];
}

// Titles change on the server some time after Qt sends them.
bool server_shows(QWidget *window, const QString &title, QString &seen)
{
    // Both properties must equal the title exactly: for "Help" the reading has to be "Help |
    // Help", and anything appended to either one fails. The last reading stays in seen for the
    // failure message.
    return testutil::wait_until([&] {
        // run() blocks this thread while xprop works, so Qt's pending events, the showing of the
        // window among them, get their turn here before each reading.
        QCoreApplication::processEvents();
        seen = server_titles(window);
        return seen == title + QStringLiteral(" | ") + title;
    }, 20000);
}

// This is a macro because QVERIFY2 returns from the function it stands in: here that is the test
// itself, and the failure is reported at the test's own line.
#define COMPARE_SERVER_TITLE(window, title)                                                      \
    do {                                                                                         \
        QString seen_;                                                                           \
        QVERIFY2(server_shows(window, title, seen_),                                             \
                 qPrintable(QStringLiteral("expected \"%1\", the server holds \"%2\"")           \
                                .arg(title, seen_)));                                            \
    } while (false)

void click_enabled(QAbstractButton *button)
{
    // click() on a disabled button does nothing and reports nothing, so the button must be enabled
    // first.
    QVERIFY(testutil::wait_until([button] { return button->isEnabled(); }, 5000));
    button->click();
}

} // namespace

// The windows, the clip and the list entry are made once and shared by the tests, which Qt Test
// runs in the order of their declaration. A test therefore hides what it opened and leaves the
// main window shown for the next one.
class X11TitlesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testutil::Sandbox> sandbox_;
    // Supplies the files that the open button picks and records the texts of errors, messages and
    // questions, so that no real box halts a test.
    std::unique_ptr<testutil::Boxes> boxes_;
    QString clip_;

private slots:
    void initTestCase()
    {
        // On another platform winId() names no X window, and xprop would have nothing to read.
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
                 "runs on the xcb platform under xvfb-run (ctest sets it up)");
        // Without the tools run() would give empty texts, and each title check would fail only
        // after its full 20 seconds.
        for (const char *tool : {"xprop", "xwininfo"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is missing (Debian's x11-utils; scripts/setup.sh "
                                               "installs it)").arg(QLatin1String(tool))));
        sandbox_ = std::make_unique<testutil::Sandbox>();
        boxes_ = std::make_unique<testutil::Boxes>();
        // Played in real time, so the job runs long enough to be watched.
        clip_ = sandbox_->work() + QStringLiteral("/clip.avi");
        QVERIFY(testutil::make_clip(clip_, 4));
        create_windows({});
        const QString out = sandbox_->work() + QStringLiteral("/out");
        QVERIFY(QDir().mkpath(out));
        zarvoform->DirectoryEdit1->setText(out);
        // Set before the click, because the click itself takes the files from here; the list is
        // checked right after it, without waiting.
        boxes_->open_files = {clip_};
        zarvoform->Open_Button->click();
        QCOMPARE(item_list.size(), 1);
        zarvoform->ListView1->setCurrentItem(zarvoform->ListView1->topLevelItem(0));
        zarvoform->show();
    }

    void cleanupTestCase()
    {
        // Taken down in the reverse order of their making, so the windows go while the boxes and
        // the sandbox still exist.
        destroy_windows();
        boxes_.reset();
        sandbox_.reset();
    }

    // Each window as the user opens it, with its caption and nothing more.
    void windowsShowTheirCaptions_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("title");
        // The word "main" has no branch in the test: the window stays zarvoform, which is already
        // open.
        QTest::newRow("main window") << "main" << "Zarvo Video Converter";
        QTest::newRow("ffmpeg settings") << "ffmpeg" << "FFMPEG Settings";
        QTest::newRow("mencoder settings") << "mencoder" << "Mencoder Settings";
        QTest::newRow("ffmpeg2theora settings") << "ffmpeg2theora" << "ffmpeg2theora settings";
        QTest::newRow("profiles") << "profiles" << "Profiles";
        QTest::newRow("media info") << "info" << "Media Info";
        QTest::newRow("about") << "about" << "About";
        QTest::newRow("help") << "help" << "Help";
    }

    void windowsShowTheirCaptions()
    {
        QFETCH(QString, opened);
        QFETCH(QString, title);
        QWidget *window = zarvoform;
        // The three encoders share one settings button, and the radio button chosen before it
        // decides which form opens.
        if (opened == "ffmpeg" || opened == "mencoder" || opened == "ffmpeg2theora") {
            QRadioButton *encoder = opened == "ffmpeg" ? zarvoform->ffmpegrad
                : opened == "mencoder"                 ? zarvoform->mencoderrad
                                                       : zarvoform->fftherad;
            click_enabled(encoder);
            zarvoform->Button2->click();
            // The forms have different classes, and the conditional operator needs one common
            // pointer type.
            window = opened == "ffmpeg" ? static_cast<QWidget *>(ffmpegform)
                : opened == "mencoder"  ? static_cast<QWidget *>(mencset)
                                        : static_cast<QWidget *>(fftheset);
        } else if (opened == "profiles") {
            zarvoform->Save_Profile_Button->click();
            window = ProfileForm;
        } else if (opened == "info") {
            zarvoform->ShowInfoItem->trigger();
            window = infoform;
        } else if (opened == "about") {
            zarvoform->MenuItem6->trigger();
            window = AboutDlg;
        } else if (opened == "help") {
            zarvoform->MenuItem5->trigger();
            window = HelpForm;
        }
        // Checked at once, so the click or trigger must return with the window already open. A
        // window that held the call until it was closed would fail here.
        QVERIFY(window->isVisible());
        COMPARE_SERVER_TITLE(window, title);
        if (window != zarvoform)
            window->hide();
    }

    // The progress window's captions while ffmpeg runs and after it, and the
    // output window it opens.
    void progressWindowDuringAndAfterAJob()
    {
        click_enabled(zarvoform->ffmpegrad);
        zarvoform->Create_Command_Button->click();
        QString command = zarvoform->Command_Memo->toPlainText();
        // The insertion below counts on this beginning: seven characters in, "ffmpeg -i ..."
        // becomes "ffmpeg -re -i ...", and ffmpeg applies an option that stands before -i to the
        // input.
        QVERIFY2(command.startsWith(QLatin1String("ffmpeg -i ")), qPrintable(command));
        // Read at the clip's own rate, as a user might edit the command.
        command.insert(int(qstrlen("ffmpeg ")), QLatin1String("-re "));
        zarvoform->Command_Memo->setPlainText(command);
        click_enabled(zarvoform->Convert_Button);
        // The three lists are joined so that a failure prints whatever box came up instead of the
        // job starting.
        QCOMPARE(boxes_->errors + boxes_->messages + boxes_->questions, QStringList());
        QVERIFY(progressform->isVisible());
        QVERIFY(zarvoform->Process1->Running());
        COMPARE_SERVER_TITLE(progressform, QStringLiteral("Encoding ... Please Wait !"));
        // Asked again after the reading, since the caption counts as that of a running job only if
        // the job outlived it.
        QVERIFY2(zarvoform->Process1->Running(), "the job ended before its title was read");

        // An inactive IdleTimer1 is taken as the end of the job.
        QVERIFY(testutil::wait_until([] { return !progressform->IdleTimer1->isActive(); }, 120000));
        // Checked before the caption, so a failed job prints its whole log.
        QVERIFY2(progressform->Memo1->toPlainText().endsWith(QLatin1String("Success !")),
                 qPrintable(progressform->Memo1->toPlainText()));
        COMPARE_SERVER_TITLE(progressform, QStringLiteral("Finished !"));

        click_enabled(progressform->out_button);
        QVERIFY(Output_Form->isVisible());
        COMPARE_SERVER_TITLE(Output_Form, QStringLiteral("Program Output"));
        Output_Form->hide();
        progressform->hide();
    }

    // The message box and the standard error box name the program.
    void boxesNameTheProgram_data()
    {
        QTest::addColumn<bool>("error");
        QTest::newRow("message") << false;
        QTest::newRow("error box") << true;
    }

    void boxesNameTheProgram()
    {
        QFETCH(bool, error);
        // A copy of the hooks, to be put back after the box has closed.
        const lcl::Hooks recorded = lcl::hooks();
        // With these two hooks empty a real QMessageBox comes up, which the timer's code then
        // looks for.
        lcl::hooks().show_message = nullptr;
        lcl::hooks().error_box = nullptr;
        QString seen;
        bool shown = false, matched = false;
        // The box keeps this function waiting until it is closed, so the check is queued
        // beforehand and runs inside the box's own event loop. It writes its findings to locals of
        // the waiting function, which outlive the box.
        QTimer::singleShot(0, [&] {
            QMessageBox *box = nullptr;
            shown = testutil::wait_until([&] {
                box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                return box && box->isVisible();
            }, 20000);
            if (!shown)
                return;
            // Kept in a variable rather than verified here: a failing check would return from the
            // lambda and leave the box open, with nobody to close it.
            matched = server_shows(box, QStringLiteral("Zarvo Video Converter"), seen);
            box->button(QMessageBox::Ok)->click(); // Cancel of the error box would end the run
        });
        if (error)
            lcl::show_error_box(QStringLiteral("A failure"));
        else
            lcl::ShowMessage(QStringLiteral("A message"));
        // Put back before the checks, because a failing one returns and the later tests would run
        // without the hooks.
        lcl::hooks() = recorded;
        QVERIFY2(shown, "no box was shown");
        QVERIFY2(matched, qPrintable(QStringLiteral("the server holds \"%1\"").arg(seen)));
    }

    // The program started as a user starts it. Qt's own -qwindowtitle gives
    // its first window another title than the program's name, so anything
    // the program adds to titles shows there.
    void startedProgramAddsNothingToTitles()
    {
        QProcess program;
        // The program's error output appears in the test's own, which shows why a start failed.
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/zarvo"),
                      {QStringLiteral("-qwindowtitle"), QStringLiteral("Media Info")});
        QVERIFY(program.waitForStarted());
        // xwininfo: <id> "<title>": ("<instance>" "<class>") <geometry>
        static const QRegularExpression line(
            QStringLiteral("^\\s*0x[0-9a-f]+ \"(.*)\": \\(\"zarvo\" "),
            QRegularExpression::MultilineOption);
        QString title;
        const bool found = testutil::wait_until([&] {
            const QString tree = run(QStringLiteral("xwininfo"),
                                     {QStringLiteral("-root"), QStringLiteral("-tree")});
            for (auto it = line.globalMatch(tree); it.hasNext();) {
                // A beginning is enough to stop the search, so a title with something added, such
                // as "Media Info - x", is found too and then fails the exact comparison below with
                // its full text instead of timing out.
                title = it.next().captured(1);
                if (title.startsWith(QLatin1String("Media Info")))
                    return true;
            }
            return false;
        }, 30000);
        // Ended before the checks, so that a failing one leaves no program running.
        program.kill();
        program.waitForFinished();
        QVERIFY2(found, "the program's window did not appear");
        QCOMPARE(title, QStringLiteral("Media Info"));
    }
};

// Makes a QApplication, which the widgets need.
QTEST_MAIN(X11TitlesTest)
#include "test_x11_titles.moc"
