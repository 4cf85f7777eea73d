// The mencoder command line built from the mencoder dialog, and real
// mencoder runs of it through the job runner and the progress window.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include "app/app.h"
#include "main/Zarvomat.h"
#include "main/globals.h"
#include "main/outshow.h"
#include "main/progress.h"
#include "platform/lcl.h"
#include "platform/process.h"
#include "settings/mencset.h"
#include "support/dialogtest.h"
#include "support/testutil.h"

namespace {

// Everything after the last dot is the extension: the table expects holiday.2008.avi from this
// name, so the "2008" part has to survive.
const QString kPlain = QStringLiteral("/src/holiday.2008.mpg");
const QString kBlank = QStringLiteral("/src/My Clip.avi");
// A double quote inside the name forces the command to quote with single quotes, for the input and
// for the target made from it.
const QString kQuote = QStringLiteral("/src/a\" b.avi");

// Sets controls of the dialog or the main window by name; the controls'
// own signals run, so the dialog's handlers do as for a user.
void apply(const QStringList &settings)
{
    // Both windows are given because the settings mix their controls: twopass_check belongs to the
    // dialog, DirectoryEdit1 and ExtCombo to the main window.
    dialogtest::apply(settings, {mencset, zarvoform});
}

// Finds the list row that mencoder_command and start_job want beside the path. The first match
// wins.
int row_of(const QString &path)
{
    for (int i = 0; i < item_list.size(); ++i)
        if (item_list[i]->path == path)
            return i;
    // The capture row passes "ivtv", which is not an opened file, so mencoder_command gets row -1
    // there.
    return -1;
}

} // namespace

// One set of windows and one file list serve the whole run: initTestCase builds them, and init
// puts the controls back to a known state before each row. Tests may therefore change controls
// freely, but must leave item_list as it is, since the rows are looked up in it.
class MencoderCommandTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testutil::Sandbox> sandbox_;
    // Answers the file dialog from open_files and records the error boxes, so a test neither stops
    // at a box nor misses one.
    std::unique_ptr<testutil::Boxes> boxes_;
    QString clip_; // mpeg4 + mp2: mencoder's AVI reader mis-decodes mp3 in AVI

    QString work(const QString &name) const { return sandbox_->work() + QLatin1Char('/') + name; }
    // No slash is added, so tempdir must already end in one; twoPasses compares the result with
    // the sandbox's path.
    QString pass_log() const { return tempdir + QStringLiteral("zarvopasslog.log"); }
    QString log() const { return progressform->Memo1->toPlainText(); }
    // An empty log gives an empty string, not a failure: splitting an empty text still yields one
    // part, so last() has something to return.
    QString last_log_line() const { return log().split(QLatin1Char('\n')).last(); }

    // Starts the job as the program does and lets the progress window follow
    // it until it reports the end.
    void run_job(const QString &command, int row)
    {
        // Without this, the result line of the job before could be taken for the result of this
        // one.
        progressform->Memo1->clear();
        lcl::guard([&] { zarvoform->start_job(command, row, 1, 1); });
        // The idle timer runs while the window follows a job, so its stopping marks the end. The
        // lambda needs no captures because the window is a global.
        QVERIFY(testutil::wait_until([] { return !progressform->IdleTimer1->isActive(); }, 120000));
        // A failing QVERIFY returns from run_job only. The calling test goes on to its own checks,
        // which look at the log and the target.
        QVERIFY(boxes_->errors.isEmpty());
    }

    // The streams ffmpeg finds in a file, in its own report.
    static QString probe(const QString &path)
    {
        // Given an input but no output, ffmpeg prints the streams it found and then ends with an
        // error status, so the tests look at the text alone.
        return testutil::run_output(QStringLiteral("ffmpeg"),
                                    {QStringLiteral("-hide_banner"), QStringLiteral("-i"), path});
    }

    // What a user sets for a conversion that this mencoder can do: lavc
    // mpeg4 video and lame audio, output into the work directory.
    void choose_lavc_mpeg4_with_lame()
    {
        // The directory replaces the "/out" that init sets, which serves only for comparing
        // command texts. Call this after init and before the command is built.
        apply({"lavc_vcodec_combo=10", "acodec_lib_combo=3",
               "DirectoryEdit1=" + sandbox_->work()});
    }

private slots:
    // The order counts: work() needs the sandbox, the windows must exist before a button is
    // clicked, and the clip must be made before it is opened.
    void initTestCase()
    {
        sandbox_ = std::make_unique<testutil::Sandbox>();
        boxes_ = std::make_unique<testutil::Boxes>();
        create_windows({});
        // The blank in the name makes the real runs depend on the quoting as well, not just the
        // text comparisons.
        clip_ = work(QStringLiteral("clip mp2.avi"));
        QVERIFY(testutil::make_clip(clip_, 2, true, true,
                                    {QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                                     QStringLiteral("-c:a"), QStringLiteral("mp2")}));
        boxes_->open_files = {kPlain, kBlank, kQuote, clip_};
        zarvoform->Open_Button->click();
        // A file missing from the list would make row_of return -1 and upset every later test that
        // uses it, so the count is checked here.
        QCOMPARE(item_list.size(), 4);
    }
    void cleanupTestCase()
    {
        // Torn down in the reverse order of initTestCase: the windows go while the boxes and the
        // sandbox still exist.
        destroy_windows();
        boxes_.reset();
        sandbox_.reset();
    }
    // Runs before each data row too. What a row may have changed, such as the pass, the capture
    // box or the target directory, is set back here, so the rows do not depend on their order.
    void init()
    {
        mencset->resetBtnClick();
        mencset->SetPass(1);
        zarvoform->mencoderrad->setChecked(true);
        zarvoform->ivtv_check->setChecked(false);
        zarvoform->DirectoryEdit1->setText(QStringLiteral("/out"));
        zarvoform->ExtCombo->setEditText(QStringLiteral(".avi"));
        boxes_->clear();
    }

    // Another encoder checked: no command, and the dialog is left alone.
    void otherEncoder_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::newRow("ffmpeg") << "ffmpegrad";
        QTest::newRow("ffmpeg2theora") << "fftherad";
    }
    void otherEncoder()
    {
        QFETCH(QString, radio);
        // With mencoder chosen, a call for pass 0 or 1 leaves the dialog at pass 1. Starting from
        // 2 therefore shows whether the call touched the dialog.
        mencset->SetPass(2);
        apply({radio + "=1"});
        QVERIFY(!zarvoform->mencoderrad->isChecked());
        for (int pass : {0, 1})
            QCOMPARE(zarvoform->mencoder_command(kPlain, 0, pass), QString());
        QCOMPARE(mencset->get_pass_number(), 2);
    }

    // "Encoder Settings" hands the dialog pass 1 and the output extension.
    void encoderSettingsHandsOver()
    {
        // Pass 2 and ".mpg" both differ from what init sets, so the values found after the click
        // must have come from the button.
        mencset->SetPass(2);
        zarvoform->ExtCombo->setEditText(QStringLiteral(".mpg"));
        zarvoform->Button2->click();
        QVERIFY(mencset->isVisible());
        QCOMPARE(mencset->get_pass_number(), 1);
        QCOMPARE(mencset->get_extension(), QStringLiteral(".mpg"));
        mencset->okBtn->click();
        QVERIFY(!mencset->isVisible());
    }

    // %T stands for the temporary directory.
    void command_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("pass");
        QTest::addColumn<QString>("expected");
        // The comparison is exact, blanks included. This piece ends in a blank and the target
        // piece starts with one, so an empty option text leaves two blanks between them.
        const QString head = QStringLiteral("mencoder \"/src/holiday.2008.mpg\" ");
        const QString out = QStringLiteral(" -o \"/out/holiday.2008.avi\"");
        const QString copy = QStringLiteral("-ovc copy -oac copy   ");

        QTest::newRow("one pass") << QStringList{} << kPlain << 0
                                  << head + "-ovc lavc -oac lavc -lavcopts autoaspect   " + out;
        QTest::newRow("one pass ignores two-pass settings in the custom edit")
            << QStringList{"vcodec_lib_combo=1", "acodec_lib_combo=1", "custom_line_edit=x:pass=0"}
            << kPlain << 0 << head + copy + out;
        // The two-pass box adds vpass to the lavc options and names the log file. Both passes must
        // name the same log, since the second reads what the first wrote.
        QTest::newRow("pass 1") << QStringList{"twopass_check=1"} << kPlain << 1
                                << head + "-ovc lavc -oac lavc -lavcopts autoaspect:vpass=1  "
                                          "-passlogfile \"%Tzarvopasslog.log\" " + out;
        QTest::newRow("pass 2") << QStringList{"twopass_check=1"} << kPlain << 2
                                << head + "-ovc lavc -oac lavc -lavcopts autoaspect:vpass=2  "
                                          "-passlogfile \"%Tzarvopasslog.log\" " + out;
        // Two-pass is off and both streams are copied, so asking for pass 1 adds nothing, and the
        // text in the switched-off edit is not used.
        QTest::newRow("pass 1, custom line off, edit holds pass=0")
            << QStringList{"vcodec_lib_combo=1", "acodec_lib_combo=1", "custom_line_edit=x:pass=0"}
            << kPlain << 1 << head + copy + out;
        QTest::newRow("custom line empty")
            << QStringList{"custom_line_check=1"} << kPlain << 0 << head + out;
        // Pass 0 means a single run, for which the custom line is not rewritten: vpass=2 and the
        // trailing blanks stay.
        QTest::newRow("custom line, one pass, taken as typed")
            << QStringList{"custom_line_check=1", "custom_line_edit=-ovc lavc -lavcopts vpass=2  "}
            << kPlain << 0 << head + "-ovc lavc -lavcopts vpass=2  " + out;
        QTest::newRow("custom line, pass 1 rewrites vpass=2")
            << QStringList{"twopass_check=1", "custom_line_check=1",
                           "custom_line_edit=-ovc lavc -oac copy -lavcopts vcodec=mpeg4:vpass=2"}
            << kPlain << 1 << head + "-ovc lavc -oac copy -lavcopts vcodec=mpeg4:vpass=1" + out;
        // Every occurrence is replaced, not just the first. Searching for "pass=1" also covers
        // "vpass=1", so one rule serves the lavc, xvid and x264 spellings.
        QTest::newRow("custom line, pass 2 rewrites both pass=1")
            << QStringList{"custom_line_check=1",
                           "custom_line_edit=-xvidencopts bitrate=800:pass=1 -x264encopts pass=1"}
            << kPlain << 2 << head + "-xvidencopts bitrate=800:pass=2 -x264encopts pass=2" + out;
        QTest::newRow("custom line, pass 1 already right")
            << QStringList{"custom_line_check=1", "custom_line_edit=-lavcopts vpass=1"}
            << kPlain << 1 << head + "-lavcopts vpass=1" + out;
        // With neither pass=1 nor pass=2 in the line, pass=0 is the text that gets replaced, here
        // in two places.
        QTest::newRow("custom line, pass 2 from pass=0")
            << QStringList{"custom_line_check=1", "custom_line_edit=-lavcopts vpass=0 -x pass=0"}
            << kPlain << 2 << head + "-lavcopts vpass=2 -x pass=2" + out;
        // For pass 1 the line is first searched for pass=2. It is found and becomes pass=1, and
        // the pass=0 behind it is then left alone.
        QTest::newRow("custom line, the other pass wins over pass=0")
            << QStringList{"custom_line_check=1", "custom_line_edit=a:pass=2:pass=0"} << kPlain << 1
            << head + "a:pass=1:pass=0" + out;
        // The lower-case pass=1 inside "vpass=1" starts the replacement, which then also turns
        // PASS=1 into pass=2. Pass=0 stays, because pass=1 was found first.
        QTest::newRow("custom line, replacement ignores case")
            << QStringList{"custom_line_check=1", "custom_line_edit=vpass=1:PASS=1:Pass=0"} << kPlain
            << 2 << head + "vpass=2:pass=2:Pass=0" + out;
        // Only upper case is present, so the search finds no pass=1 and nothing is replaced.
        QTest::newRow("custom line, the test does not")
            << QStringList{"custom_line_check=1", "custom_line_edit=VPASS=1"} << kPlain << 2
            << head + "VPASS=1" + out;
        QTest::newRow("blank in the input name")
            << QStringList{"vcodec_lib_combo=1", "acodec_lib_combo=1", "DirectoryEdit1=/out dir"}
            << kBlank << 0
            << "mencoder \"/src/My Clip.avi\" " + copy + " -o \"/out dir/My Clip.avi\"";
        QTest::newRow("double quote in the input name")
            << QStringList{"vcodec_lib_combo=1", "acodec_lib_combo=1"} << kQuote << 0
            << "mencoder '/src/a\" b.avi' " + copy + " -o '/out/a\" b.avi'";
        // The extension is read from the combo while the table is built. That works because
        // initTestCase has already created the windows when the data function runs.
        QTest::newRow("capture")
            << QStringList{"vcodec_lib_combo=1", "acodec_lib_combo=1", "ivtv_check=1",
                           "ExtCombo=2"}
            << QString("ivtv") << 0
            << "mencoder \"/dev/video0\" " + copy + " -o \"/out/record"
                   + zarvoform->ExtCombo->itemText(2) + "\"";
    }
    void command()
    {
        QFETCH(QStringList, settings);
        QFETCH(QString, input);
        QFETCH(int, pass);
        QFETCH(QString, expected);
        apply(settings);
        const QString typed = mencset->custom_line_edit->text();
        // Filled in here and not in the table, so the rows need not know the sandbox's path.
        expected.replace(QLatin1String("%T"), tempdir);

        QCOMPARE(zarvoform->mencoder_command(input, row_of(input), pass), expected);
        // The pass stays set for "Edit Options"; the custom line is not rewritten.
        QCOMPARE(mencset->get_pass_number(), pass == 0 ? 1 : pass);
        QCOMPARE(mencset->custom_line_edit->text(), typed);
    }

    void onePass()
    {
        choose_lavc_mpeg4_with_lame();
        // The target goes into the clip's own directory, so the extension must differ from ".avi":
        // "clip mp2.avi" becomes "clip mp2.one.avi" and the source is not overwritten.
        zarvoform->ExtCombo->setEditText(QStringLiteral(".one.avi"));
        const QString target = work(QStringLiteral("clip mp2.one.avi"));

        run_job(zarvoform->mencoder_command(clip_, row_of(clip_), 0), row_of(clip_));
        QCOMPARE(last_log_line(), QStringLiteral("----------->Success !"));
        QCOMPARE(progressform->ProgressBar1->value(), 100);
        const QString report = probe(target);
        QVERIFY2(report.contains(QLatin1String("Video: mpeg4")), qPrintable(report));
        // The clip's sound is mp2, so finding mp3 shows that lame encoded it and that it was not
        // copied.
        QVERIFY2(report.contains(QLatin1String("Audio: mp3")), qPrintable(report));
        QVERIFY2(report.contains(QLatin1String("160x120")), qPrintable(report));
    }

    // The dialog's start values ask for lavc audio, which this mencoder
    // refuses: the job is reported as failed with mencoder's message.
    void startValuesFail()
    {
        apply({"DirectoryEdit1=" + sandbox_->work()});
        zarvoform->ExtCombo->setEditText(QStringLiteral(".start.avi"));
        // run_job also demands that no error box came up, so a failing job has to show in the log
        // and the output window instead.
        run_job(zarvoform->mencoder_command(clip_, row_of(clip_), 0), row_of(clip_));
        QCOMPARE(last_log_line(), QStringLiteral("----------->FAILED !"));
        QVERIFY2(Output_Form->Memo1->toPlainText().contains(QLatin1String("Couldn't open codec")),
                 qPrintable(Output_Form->Memo1->toPlainText()));
    }

    // Two passes as the sequencer runs them: pass 1 writes the pass log in
    // the temporary directory, pass 2 reads it and writes the target. With
    // the custom line, the user copied the options in after building the
    // second pass, so the line says vpass=2; the first pass must still write
    // the log (mencoder's pass 2 without a log fails).
    void twoPasses_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QString>("ext");
        QTest::newRow("generated options") << false << ".2pass.avi";
        QTest::newRow("custom line from pass 2") << true << ".custom.avi";
    }
    void twoPasses()
    {
        QFETCH(bool, custom);
        QFETCH(QString, ext);
        choose_lavc_mpeg4_with_lame();
        apply({"twopass_check=1", "lavc_vbitrate_combo=3"});
        zarvoform->ExtCombo->setEditText(ext);
        const QString target = work(QStringLiteral("clip mp2") + ext);
        // Checked before the log is deleted below, so the deletion stays inside the sandbox.
        QCOMPARE(pass_log(), sandbox_->temp() + QStringLiteral("/zarvopasslog.log"));
        QString line;
        if (custom) {
            // The custom button copies the options for the pass now set, so pass 2 must be set
            // before the click to get vpass=2 into the line.
            mencset->SetPass(2);
            mencset->custom_btn->click();
            line = mencset->custom_line_edit->text();
            QVERIFY2(line.contains(QLatin1String("vpass=2")), qPrintable(line));
            mencset->custom_line_check->click();
        }
        // A log left by the other row would satisfy the size check after pass 1. The result is
        // ignored because there may be no such file.
        QFile::remove(pass_log());

        const QString first = zarvoform->mencoder_command(clip_, row_of(clip_), 1);
        QVERIFY2(first.contains(QLatin1String("vpass=1")) && !first.contains(QLatin1String("vpass=2")),
                 qPrintable(first));
        run_job(first, row_of(clip_));
        QCOMPARE(last_log_line(), QStringLiteral("----------->Success !"));
        // A missing file has size 0 too, so this covers both no log and an empty one.
        QVERIFY(QFileInfo(pass_log()).size() > 0);
        // Pass 1 writes a target as well. Removing it makes sure that the report below describes
        // the file from pass 2.
        QVERIFY(QFile::remove(target));

        run_job(zarvoform->mencoder_command(clip_, row_of(clip_), 2), row_of(clip_));
        QCOMPARE(last_log_line(), QStringLiteral("----------->Success !"));
        const QString report = probe(target);
        QVERIFY2(report.contains(QLatin1String("Video: mpeg4")), qPrintable(report));
        // Matches a length below ten seconds, such as 00:00:02, and fails when ffmpeg can tell no
        // length.
        QVERIFY2(report.contains(QLatin1String("Duration: 00:00:0")), qPrintable(report));
        if (custom)
            QCOMPARE(mencset->custom_line_edit->text(), line);
    }
};

// The include after this line brings in moc's code for the class. It has to come from here because
// the Q_OBJECT class is declared in a .cpp file and not in a header.
QTEST_MAIN(MencoderCommandTest)
#include "test_mencoder_command.moc"
