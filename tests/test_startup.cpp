// Start-up: the eleven windows, the small windows nobody else owns, and
// what an error during start-up does.
#include <QApplication>
#include <QProcess>
#include <QtTest>

#include "app/app.h"
#include "main/Zarvomat.h"
#include "main/about.h"
#include "main/gensettings.h"
#include "main/helpdlg.h"
#include "main/info_mplayer.h"
#include "main/outshow.h"
#include "main/progress.h"
#include "platform/errors.h"
#include "profiles/ZProfileForm.h"
#include "settings/ffmpegset.h"
#include "settings/fftheset.h"
#include "settings/mencset.h"
#include "support/testutil.h"

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void windowsExistOnceWithTheirCaptions()
    {
        testutil::Sandbox sandbox;
        testutil::Boxes boxes;
        create_windows({});
        // The list copies the pointers, so it has to be built after create_windows(); before that
        // it would hold nulls.
        const QList<QPair<QWidget *, QString>> windows{
            {zarvoform, "Zarvo Video Converter"}, {ffmpegform, "FFMPEG Settings"},
            {ProfileForm, "Profiles"},           {progressform, "Encoding ..."},
            {infoform, "Media Info"},             {Output_Form, "Program Output"},
            {AboutDlg, "About"},                  {HelpForm, "Help"},
            {mencset, "Mencoder Settings"},       {fftheset, "ffmpeg2theora settings"},
            {genSettings, "genSettings"}};
        for (const auto &w : windows) {
            QVERIFY(w.first);
            QCOMPARE(w.first->windowTitle(), w.second);
            // Creating the windows must not show them, and that includes the main window.
            QVERIFY(!w.first->isVisible());
        }
        // The general-settings window copies the path the main window set first.
        QCOMPARE(genSettings->confPath_edit->text(), sandbox.home() + "/.zarvoconf");
        destroy_windows();
        // destroy_windows() must also reset the globals, because other code tells from a null
        // pointer that a window does not exist.
        QVERIFY(!zarvoform && !genSettings);
    }

    // The main window's creation handler runs before any other window
    // exists, so it must reach none of them.
    void mainWindowAloneReachesNoOtherWindow()
    {
        testutil::Sandbox sandbox;
        testutil::Boxes boxes;
        // The precondition of this test: with any of these windows left over, a stray access from
        // the main window's constructor would go unnoticed.
        QVERIFY(!ffmpegform && !ProfileForm && !progressform && !infoform && !Output_Form
                && !AboutDlg && !HelpForm && !mencset && !fftheset && !genSettings);
        // The global is assigned only after the constructor has returned, and it is what lets
        // destroy_windows() find the window later. The path need not lead to a real file for the
        // row to appear.
        zarvoform = new Tzarvoform({QStringLiteral("/v/a.avi")});
        QCOMPARE(zarvoform->ListView1->topLevelItemCount(), 1);
        // Without the profiles window the file holds the driver flag alone.
        QCOMPARE(testutil::read_file(sandbox.confpath()),
                 QByteArray("<?xml version=\"1.0\"?>\n<CONFIG IVTV=\"no\"/>\n"));
        QCOMPARE(boxes.errors, QStringList());
        destroy_windows();
    }

    // The first start stores the driver flag; a home that cannot take the
    // file stops start-up there.
    void unwritableHomeStopsTheFirstStart()
    {
        testutil::Sandbox sandbox;
        testutil::Boxes boxes;
        // This directory is never made, so creating a file in it has to fail.
        const QString home = sandbox.home() + QStringLiteral("/missing");
        // Must come after the sandbox has been set up and before create_windows(), which works out
        // the configuration path from HOME.
        qputenv("HOME", home.toLocal8Bit());
        // Stays empty if nothing is thrown, and the comparison below then fails; no separate check
        // for a missing exception is needed.
        QString raised;
        try {
            create_windows({});
        } catch (const Exception &e) {
            raised = e.message();
        }
        QCOMPARE(raised, QStringLiteral("Unable to create file \"%1/.zarvoconf\"").arg(home));
        // The failed start leaves no window behind, which is why this test does not call
        // destroy_windows().
        QVERIFY(!zarvoform && !genSettings);
    }

    void settingsPathHasTheFocus()
    {
        testutil::Sandbox sandbox;
        testutil::Boxes boxes;
        create_windows({});
        genSettings->show();
        // Qt reports a focus widget only for an active window, and activation arrives through
        // events; asking right after show() could give null.
        QVERIFY(QTest::qWaitForWindowActive(genSettings));
        QCOMPARE(QApplication::focusWidget(), genSettings->confPath_edit);
        destroy_windows();
    }

    void smallWindowsCloseAndKeepTheirContents()
    {
        testutil::Sandbox sandbox;
        testutil::Boxes boxes;
        create_windows({});
        zarvoform->show();
        zarvoform->MenuItem6->trigger();
        QVERIFY(AboutDlg->isVisible());
        QCOMPARE(AboutDlg->Label1->text(), QStringLiteral("Zarvo Video Converter Version 0.4.1"));
        QVERIFY(AboutDlg->Memo1->toPlainText().contains("GNU GENERAL PUBLIC LICENSE"));
        QVERIFY(AboutDlg->Memo1->toPlainText().contains("Version 3"));
        QVERIFY(AboutDlg->Memo1->isReadOnly());
        QCOMPARE(AboutDlg->windowType(), Qt::Tool); // kept out of the task bar
        QCOMPARE(AboutDlg->PageControl1->tabText(0), QStringLiteral("About"));
        QCOMPARE(AboutDlg->PageControl1->tabText(1), QStringLiteral("License"));
        QCOMPARE(AboutDlg->Label2->text(), QStringLiteral("ZRK uses the following programs:"));
        // Leaves the License page in front. Closing only hides the window, so page 1 must still be
        // current when the menu item opens it again below.
        AboutDlg->PageControl1->setCurrentIndex(1);
        AboutDlg->BitBtn1->click();
        QVERIFY(!AboutDlg->isVisible());
        zarvoform->MenuItem6->trigger();
        QVERIFY(AboutDlg->isVisible());
        QCOMPARE(AboutDlg->PageControl1->currentIndex(), 1);

        zarvoform->MenuItem5->trigger();
        QVERIFY(HelpForm->isVisible());
        QCOMPARE(HelpForm->Label1->text(),
                 QStringLiteral("This will be implemented later !\n\nHowever, this application "
                                "\nshould be extremely easy to use."));
        HelpForm->Button1->click();
        QVERIFY(!HelpForm->isVisible());
        destroy_windows();
    }

    void startupErrorEndsTheProgram_data()
    {
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<QString>("message"); // '@' stands for the file's path
        // The name differs from the expected CONFIG in case alone; XML names are case-sensitive,
        // so it is a foreign root.
        QTest::newRow("foreign root") << QByteArray("<?xml version=\"1.0\"?>\n<config/>\n")
                                      << "XML file has wrong root element name";
        // Reading has to stop soon after level 256 with a message that gives the position, instead
        // of following the nesting down through 100000 levels.
        QTest::newRow("100000 levels deep")
            << testutil::deep_config(100000)
            << "In '@' (line 2 pos 779): The nesting of elements is too deep (more than 256 levels)";
    }
    // Runs the built program next to this test, because the exit status and the text on standard
    // error can only be seen from outside.
    void startupErrorEndsTheProgram()
    {
        // A configuration file the store refuses stops start-up with the
        // store's message and a failure status, before any window shows,
        // and the file stays as it was.
        QFETCH(QByteArray, conf);
        QFETCH(QString, message);
        testutil::Sandbox sandbox;
        testutil::write_file(sandbox.confpath(), conf);
        QProcess p;
        // A copy of this process's environment, so the child gets the same HOME; the offscreen
        // platform lets it run without a display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationDirPath() + "/zarvo", {});
        // False both when the program cannot be started and when it still runs after 20 seconds,
        // for instance because it opened its window after all.
        QVERIFY(p.waitForFinished(20000));
        // Comes before the exit code, which means nothing after a crash.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        // Puts the real path in place of '@'; a message without one is left as it is.
        const QString line = message.replace('@', sandbox.confpath()) + '\n';
        // Only the end is compared, since the platform may write lines of its own to standard
        // error first.
        QVERIFY2(err.endsWith(line), qPrintable(err));
        QVERIFY(p.readAllStandardOutput().isEmpty());
        QCOMPARE(testutil::read_file(sandbox.confpath()), conf);
    }
};

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
