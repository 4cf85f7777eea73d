// Quitting the program at odd moments of a job: what it leaves of the
// encoding, of a recording and of the pass logs. Each test ends the program
// as the user does (the event loop returns) and makes the windows anew.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/wait.h>

#include "app/app.h"
#include "main/Zarvomat.h"
#include "main/globals.h"
#include "main/outshow.h"
#include "main/progress.h"
#include "platform/lcl.h"
#include "platform/process.h"
#include "settings/ffmpegset.h"
#include "settings/mencset.h"
#include "support/dialogtest.h"
#include "support/testutil.h"

namespace {

// Ends the program from inside its event loop, as the user does; returns
// the loop's result.
int quit_by(const std::function<void()> &how)
{
    zarvoform->show();
    QTimer::singleShot(0, zarvoform, how);
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    stuck.start(30000);
    const int rc = QApplication::exec();
    stuck.stop();
    return rc;
}

QStringList pass_files()
{
    return QDir(tempdir).entryList({QStringLiteral("zarvopasslog*")}, QDir::Files);
}

} // namespace

class QuitTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testutil::Sandbox> sandbox_;
    std::unique_ptr<testutil::Boxes> boxes_;
    QString clip_; // 10 s, mpeg4 + mp2, which both encoders read well
    QString out_;

    void add_files(const QStringList &files)
    {
        boxes_->open_files = files;
        zarvoform->Open_Button->click();
    }

    QString log() const { return progressform->Memo1->toPlainText(); }

private slots:
    void initTestCase()
    {
        sandbox_ = std::make_unique<testutil::Sandbox>();
        boxes_ = std::make_unique<testutil::Boxes>();
        clip_ = sandbox_->work() + QStringLiteral("/clip.avi");
        QVERIFY(testutil::make_clip(clip_, 10, true, true,
                                    {QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                                     QStringLiteral("-c:a"), QStringLiteral("mp2")}));
    }

    void init()
    {
        boxes_->clear();
        create_windows({});
        out_ = sandbox_->work() + QStringLiteral("/out");
        QDir(out_).removeRecursively();
        QDir().mkpath(out_);
        zarvoform->DirectoryEdit1->setText(out_);
        add_files({clip_});
    }

    void cleanup()
    {
        destroy_windows();
    }

    void cleanupTestCase()
    {
        boxes_.reset();
        sandbox_.reset();
    }

    // Quitting while mencoder runs: the windows and with them the process
    // object go, closing the pipe. mencoder must not die of the broken pipe
    // but finish its file.
    void quitLeavesAConversionRunning()
    {
        const QString clip = sandbox_->work() + QStringLiteral("/long.avi");
        QVERIFY(testutil::make_clip(clip, 60, true, true,
                                    {QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                                     QStringLiteral("-c:a"), QStringLiteral("mp2")}));
        add_files({clip});
        zarvoform->ListView1->setCurrentItem(zarvoform->ListView1->topLevelItem(1));
        zarvoform->mencoderrad->setChecked(true);
        // lavc mpeg4 with lame audio, which Debian's mencoder can do; the
        // large frame and vhq keep it busy for some seconds.
        dialogtest::apply({QStringLiteral("lavc_vcodec_combo=10"), QStringLiteral("acodec_lib_combo=3"),
                           QStringLiteral("vsize_combo=4"), QStringLiteral("lavc_vhq_check=1")},
                          {mencset});
        zarvoform->Create_Command_Button->click();
        QVERIFY2(zarvoform->Command_Memo->toPlainText().startsWith(QLatin1String("mencoder ")),
                 qPrintable(zarvoform->Command_Memo->toPlainText()));
        zarvoform->Convert_Button->click();
        QVERIFY(boxes_->errors.isEmpty());
        QVERIFY(testutil::wait_until([] { return progressform->ProgressBar1->value() >= 1; }));
        QVERIFY2(zarvoform->Process1->Running(), qPrintable(log()));
        const pid_t pid = zarvoform->Process1->ProcessID();

        QCOMPARE(quit_by([] { zarvoform->close(); }), 0); // no window kept the program from ending
        QVERIFY2(zarvoform->Process1->Running(), "the test should quit during the job");
        destroy_windows();
        int status = 0;
        QVERIFY(testutil::wait_for_child(pid, status, 180000));
        QVERIFY2(WIFEXITED(status), qPrintable(QStringLiteral("signal %1").arg(WTERMSIG(status))));
        QCOMPARE(WEXITSTATUS(status), 0);
        QString why;
        QVERIFY2(testutil::decodes_whole(out_ + QStringLiteral("/long.avi"), 60, &why),
                 qPrintable(why));
    }

    // Exit just as pass 2 has started: the encoder still needs its pass
    // log, so quitting leaves it, and pass 2's file comes out whole.
    void quitAsPass2Starts_data()
    {
        QTest::addColumn<bool>("mencoder");
        QTest::addColumn<QString>("passlog");
        QTest::newRow("ffmpeg") << false << "zarvopasslog.log-0.log";
        QTest::newRow("mencoder") << true << "zarvopasslog.log";
    }

    void quitAsPass2Starts()
    {
        QFETCH(bool, mencoder);
        QFETCH(QString, passlog);
        if (mencoder) {
            zarvoform->mencoderrad->setChecked(true);
            // lavc mpeg4 with lame audio: what this mencoder can encode.
            dialogtest::apply({QStringLiteral("lavc_vcodec_combo=10"),
                               QStringLiteral("acodec_lib_combo=3"),
                               QStringLiteral("twopass_check=1")},
                              {mencset});
        } else {
            ffmpegform->twopass_check->setChecked(true);
        }
        zarvoform->Create_Command_Button->click();
        zarvoform->Convert_Button->click();
        QVERIFY(testutil::wait_until([] { return zarvoform->pass_no == 3; }, 60000));
        QVERIFY2(zarvoform->Process1->Running(), qPrintable(log()));
        const pid_t pid = zarvoform->Process1->ProcessID();

        QCOMPARE(quit_by([] { zarvoform->Exit_Button->click(); }), 0);
        QVERIFY(QFileInfo::exists(tempdir + passlog));
        destroy_windows();
        int status = -1;
        QVERIFY(testutil::wait_for_child(pid, status, 120000));
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QString why;
        QVERIFY2(testutil::decodes_whole(out_ + QStringLiteral("/clip.avi"), 10, &why),
                 qPrintable(why));
    }

    // Only Stop ends a recording; once the program has ended nothing could,
    // so its guard sends it the termination signal, whichever way the
    // program ends. Nothing kills it: it closes its file after the program
    // has gone.
    void quitEndsARecording_data()
    {
        QTest::addColumn<bool>("errorBox");
        QTest::newRow("Exit") << false;
        QTest::newRow("Cancel in the error box") << true;
    }

    void quitEndsARecording()
    {
        QFETCH(bool, errorBox);
        const QString record = out_ + QStringLiteral("/record.mp4");
        zarvoform->ivtv_check->setChecked(true);
        zarvoform->Command_Memo->setPlainText(testutil::recording_command(record));
        zarvoform->Convert_Button->click();
        QVERIFY2(zarvoform->Process1->Running(), qPrintable(boxes_->errors.join('|')));
        QVERIFY(progressform->ivtv_mode);
        const pid_t pid = zarvoform->Process1->ProcessID();
        QVERIFY2(testutil::wait_until(
                     [] { return testutil::last_time(progressform->out_buf, "time=") >= 2; }, 60000),
                 qPrintable(progressform->out_buf));

        if (errorBox) {
            const auto recorded = lcl::hooks().error_box;
            lcl::hooks().error_box = [](const QString &) { return false; }; // Cancel
            const int rc = quit_by([] { lcl::show_error_box(QStringLiteral("trouble")); });
            lcl::hooks().error_box = recorded;
            QCOMPARE(rc, 1);
        } else {
            QCOMPARE(quit_by([] { zarvoform->Exit_Button->click(); }), 0);
        }
        destroy_windows();
        int status = 0;
        QVERIFY(testutil::wait_for_child(pid, status));
        // ffmpeg's own exit on the termination signal, not a kill
        QVERIFY2(WIFEXITED(status), qPrintable(QStringLiteral("signal %1").arg(WTERMSIG(status))));
        QVERIFY2(WEXITSTATUS(status) == 255 || WEXITSTATUS(status) == 0,
                 qPrintable(QString::number(WEXITSTATUS(status))));
        QString why;
        QVERIFY2(testutil::decodes_longer_than(record, 1, &why), qPrintable(why));
    }

    // A libx264 two-pass leaves its macroblock-tree file beside the log;
    // quitting after it leaves nothing of the passes.
    void noPassFilesLeft()
    {
        // H.264 from the codec probe's item at 300 kbit/s (two passes need
        // a bit rate), into Matroska.
        dialogtest::apply({QStringLiteral("vcodec_combo=6"), QStringLiteral("vbitrate_combo=4"),
                           QStringLiteral("twopass_check=1")},
                          {ffmpegform});
        zarvoform->ExtCombo->setEditText(QStringLiteral(".mkv"));
        zarvoform->Create_Command_Button->click();
        QVERIFY2(zarvoform->Command_Memo->toPlainText().contains(QLatin1String("-vcodec libx264")),
                 qPrintable(zarvoform->Command_Memo->toPlainText()));
        zarvoform->Convert_Button->click();
        QVERIFY(testutil::wait_until(
            [] {
                return zarvoform->pass_no == 3 && !zarvoform->twopass_running
                    && !zarvoform->Process1->Running() && !progressform->IdleTimer1->isActive();
            },
            90000));
        QVERIFY2(log().count(QLatin1String("----------->Success !")) == 2,
                 qPrintable(log() + Output_Form->Memo1->toPlainText().right(300)));
        QVERIFY(pass_files().contains(QLatin1String("zarvopasslog.log-0.log.mbtree")));

        QCOMPARE(quit_by([] { zarvoform->Exit_Button->click(); }), 0);
        QCOMPARE(pass_files(), QStringList());
    }
};

QTEST_MAIN(QuitTest)
#include "test_quit.moc"
