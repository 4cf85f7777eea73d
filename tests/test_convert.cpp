// Create Command, Convert and the batch and two-pass sequencer, end to end
// through the main window's buttons with the real ffmpeg.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QtTest>

#include "app/app.h"
#include "main/Zarvomat.h"
#include "main/globals.h"
#include "main/progress.h"
#include "platform/lcl.h"
#include "platform/process.h"
#include "settings/ffmpegset.h"
#include "settings/mencset.h"
#include "support/testutil.h"

#include <sys/stat.h>

namespace {

// Both buttons give this refusal, and in the messages rows it comes up with an empty input list
// too, since capture itself needs no input file.
const QString kRefusal = QStringLiteral(
    "\"2 Pass Encoding\" and \"Batch Conversion\" cannot be used with ivtv-Device as input");
const QString kOwnInput = QStringLiteral(
    "The Target File is the input file itself. Please choose another output directory or extension !");
// Caption, text and path are recorded as one string joined by "|", so a test appends the target's
// full path. An example is "Target exists !|The Target File already exists. Overwrite ?|" followed
// by out/clip0.avi.
const QString kQuestion =
    QStringLiteral("Target exists !|The Target File already exists. Overwrite ?|");

// The refusal of a command that would write over the file.
QString own_input(const QString &file)
{
    // The second part names the file that the command would write over. That need not be a listed
    // input: targetIsTheInput has a row where the named file lies beside it.
    return kOwnInput + "|It would write over " + file;
}

QString log_text()
{
    return progressform->Memo1->toPlainText();
}

// The job log's lines that the sequence and the progress window write.
QStringList log_lines()
{
    // Blank lines are dropped, so a comparison depends on the order and wording of the reports and
    // not on their spacing. A test that needs the log to be truly empty compares log_text()
    // instead.
    QStringList lines;
    for (const QString &l : log_text().split(QLatin1Char('\n')))
        if (!l.isEmpty())
            lines << l;
    return lines;
}

bool sequence_done()
{
    // All five conditions are needed. Between two passes or rows no process runs, but a flag is
    // still set; during the last job of a batch the flag is already down, but the process runs;
    // and after the process has ended IdleTimer1 may still have to write the report. Waiting for
    // fewer of them would let a test read the log too early.
    return !zarvoform->batch_running && !zarvoform->twopass_running
        && !zarvoform->batch_twopass_running && !zarvoform->Process1->Running()
        && !progressform->IdleTimer1->isActive();
}

// Gives the configuration store a foreign root while it lives, so that
// every ffmpeg build fails.
class ForeignStore {
public:
    // The initialisers run before the body, so the old content and the fact that the file existed
    // are taken before the foreign text replaces it.
    ForeignStore() : existed_(QFile::exists(confpath)), old_(testutil::read_file(confpath))
    {
        // The text is well-formed XML, so parsing succeeds and the build fails at the root
        // element's name. Tests rely on that exact error, "XML file has wrong root element name".
        testutil::write_file(confpath, "<?xml version=\"1.0\"?>\n<OTHER/>\n");
    }
    ~ForeignStore()
    {
        // A store that was absent before is removed and not written back as an empty file, so
        // later tests find the same state as before.
        if (existed_)
            testutil::write_file(confpath, old_);
        else
            QFile::remove(confpath);
    }

private:
    bool existed_;
    QByteArray old_;
};

bool valid_media(const QString &path)
{
    // ffmpeg called with an input and no output lists the input's streams and then ends with an
    // error. The answer therefore comes from the printed text and not from the exit code.
    const QString report = testutil::run_output(QStringLiteral("ffmpeg"),
                                                {QStringLiteral("-hide_banner"),
                                                 QStringLiteral("-i"), path});
    // This shows that the container can be read and holds a video stream; it decodes no frames.
    // Tests that must know the content is complete use testutil::decodes_whole.
    return report.contains(QStringLiteral("Video:")) && report.contains(QStringLiteral("Duration:"));
}

} // namespace

// Drives the one set of application windows through their buttons, so the tests share the input
// list, the dialogs' settings, the command window and the log; init() puts the common ones back
// before each run. Convert mostly arms work that the main window's timer starts later, so a test
// presses, waits with wait_until while events are handled, and then compares log, files and
// recorded boxes. A test that changes anything init() does not cover has to restore it itself.
class ConvertTest : public QObject {
    Q_OBJECT
    testutil::Sandbox *sandbox = nullptr;
    // Records the texts of message, question and error boxes, and supplies the answers and the
    // files for Open. A test sets answers before the click that leads to the question.
    testutil::Boxes *boxes = nullptr;
    // Sources clip0.mkv to clip2.mkv lie outside the output folder and have another extension than
    // the default target, so a plain conversion cannot hit its own input.
    QString clips[3];
    QString avi_clip; // an input whose own extension is the default one
    QString out;

    // The main window's timer enables Convert within a second of a job's end.
    static void click_convert()
    {
        // QVERIFY returns from the function it stands in. A timeout here is recorded as a failure
        // and skips the click, but the calling test goes on with its next line.
        QVERIFY(testutil::wait_until([] { return zarvoform->Convert_Button->isEnabled(); }, 5000));
        zarvoform->Convert_Button->click();
    }

    void add_files(const QStringList &files)
    {
        // The list has to be set before the click, because the click is what takes the files from
        // it.
        boxes->open_files = files;
        zarvoform->Open_Button->click();
    }

    // A fresh folder holding copies of the .avi clip under the given names.
    QStringList inputs_in(const QString &dir, const QStringList &names)
    {
        // QFile::copy does not replace an existing file, so leftovers from an earlier row would
        // make the copies below fail. The folder is therefore removed first.
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        // The paths come back in the order of the names, so inputs[0] belongs to the first name.
        // An empty list means that a copy failed, which is why callers check for it before they
        // index.
        QStringList paths;
        for (const QString &n : names) {
            paths << dir + QLatin1Char('/') + n;
            if (!QFile::copy(avi_clip, paths.last()))
                return {};
        }
        return paths;
    }

private slots:
    void initTestCase()
    {
        // The sandbox comes first because the clips are written into its work folder, and the
        // windows come last, when sandbox and boxes are in place. cleanupTestCase takes them down
        // in the opposite order.
        sandbox = new testutil::Sandbox;
        boxes = new testutil::Boxes;
        // One second is long enough to give the progress bar a maximum above 0 and short enough to
        // convert many times. The shorter clip for the busy bar is made by its own test.
        for (int i = 0; i < 3; ++i) {
            clips[i] = sandbox->work() + QStringLiteral("/clip%1.mkv").arg(i);
            QVERIFY(testutil::make_clip(clips[i], 1.0));
        }
        avi_clip = sandbox->work() + QStringLiteral("/clip.avi");
        QVERIFY(testutil::make_clip(avi_clip, 1.0));
        create_windows({});
        zarvoform->show();
    }

    // Qt Test calls this before each test function and again before each data row, so a row starts
    // without the files, boxes and log lines of the row before.
    void init()
    {
        boxes->clear();
        zarvoform->Clear_Files_Button->click();
        // Checking this radio button also undoes a switch to mencoder or ffmpeg2theora made by the
        // test before.
        zarvoform->ffmpegrad->setChecked(true);
        zarvoform->batch_check->setChecked(false);
        zarvoform->ivtv_check->setChecked(false);
        ffmpegform->twopass_check->setChecked(false);
        ffmpegform->overwrite_check->setChecked(false);
        // mencoder's dialog has a two-pass box of its own, so both boxes have to be cleared;
        // clearing ffmpeg's alone would leave mencoder jobs with two passes.
        mencset->twopass_check->setChecked(false);
        zarvoform->Command_Memo->clear();
        progressform->Memo1->clear();
        out = sandbox->work() + QStringLiteral("/out");
        // An emptied folder means that a target exists only when the test has put it there.
        // Otherwise a file left by an earlier test would bring up the overwrite question or make a
        // batch skip the row.
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        zarvoform->DirectoryEdit1->setText(out);
        // Tests type extensions with setEditText, which leaves the index alone. Choosing entry 0
        // again puts that entry's text back into the edit field.
        zarvoform->ExtCombo->setCurrentIndex(0); // .avi
    }

    void cleanupTestCase()
    {
        // The windows go first, while the boxes and the sandbox they were used with still exist.
        destroy_windows();
        delete boxes;
        delete sandbox;
    }

    // Each row sets up one reason for a refusal and expects one message box. The last column is
    // the command window afterwards: it equals the text before in each row except "convert: no
    // valid command".
    void messages_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("dir");
        QTest::addColumn<bool>("select");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<bool>("capture");
        QTest::addColumn<bool>("twopass"); // the checked encoder's dialog box
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("memoAfter");

        // The text only has to begin like an ffmpeg command to get past the check for a valid
        // command. It does not run, because each row that uses it is refused for another reason.
        const QString cmd = QStringLiteral("ffmpeg -i x y");
        QTest::newRow("create: no files") << "create" << 0 << "/o" << false << false << false << false << "ffmpeg" << "" << "No Input Files given !" << "";
        QTest::newRow("convert: no files") << "convert" << 0 << "/o" << false << false << false << false << "ffmpeg" << cmd << "No Input Files given !" << cmd;
        QTest::newRow("create: blank directory") << "create" << 1 << "  " << true << false << false << false << "ffmpeg" << "" << "No output directory given !" << "";
        QTest::newRow("convert: blank directory") << "convert" << 1 << "" << true << false << false << false << "ffmpeg" << cmd << "No output directory given !" << cmd;
        QTest::newRow("create: no selection") << "create" << 1 << "/o" << false << false << false << false << "ffmpeg" << "" << "Please select an input file !" << "";
        QTest::newRow("convert: no selection") << "convert" << 1 << "/o" << false << false << false << false << "ffmpeg" << cmd << "Please select an input file !" << cmd;
        // The text starts with mencoder while ffmpeg is the checked encoder, so it does not count
        // as a command for this job. It is replaced by a hint on what to do, where the other
        // refusals keep the text.
        QTest::newRow("convert: no valid command") << "convert" << 1 << "/o" << true << false << false << false << "ffmpeg" << "mencoder a b" << "No valid command !" << "Create a command first or choose batch conversion";
        QTest::newRow("create: capture with batch") << "create" << 0 << "/o" << false << true << true << false << "ffmpeg" << "keep" << kRefusal << "keep";
        // "keep" is not an encoder command, yet the expected message is the refusal of the
        // combination and not "No valid command !".
        QTest::newRow("convert: capture with batch") << "convert" << 0 << "/o" << false << true << true << false << "ffmpeg" << "keep" << kRefusal << "keep";
        QTest::newRow("create: capture with two passes") << "create" << 0 << "/o" << false << false << true << true << "ffmpeg" << "keep" << kRefusal << "keep";
        QTest::newRow("convert: capture with two passes") << "convert" << 0 << "/o" << false << false << true << true << "ffmpeg" << cmd << kRefusal << cmd;
        const QString mcmd = QStringLiteral("mencoder x -o y");
        QTest::newRow("create: capture with mencoder's two passes") << "create" << 0 << "/o" << false << false << true << true << "mencoder" << "keep" << kRefusal << "keep";
        QTest::newRow("convert: capture with mencoder's two passes") << "convert" << 0 << "/o" << false << false << true << true << "mencoder" << mcmd << kRefusal << mcmd;
        // Only the start of the text is compared: "ffmpeg2theora x" begins with "ffmpeg" and so
        // gets as far as the refusal, whereas the mencoder text above is stopped earlier.
        QTest::newRow("convert: an ffmpeg2theora command passes for ffmpeg") << "convert" << 0 << "/o" << false << false << true << true << "ffmpeg" << "ffmpeg2theora x" << kRefusal << "ffmpeg2theora x";
    }

    void messages()
    {
        QFETCH(QString, button);
        QFETCH(int, files);
        QFETCH(QString, dir);
        QFETCH(bool, select);
        QFETCH(bool, batch);
        QFETCH(bool, capture);
        QFETCH(bool, twopass);
        QFETCH(QString, encoder);
        QFETCH(QString, memo);
        QFETCH(QString, message);
        QFETCH(QString, memoAfter);
        // The files column is 0 or 1, so it serves as a yes or no for adding the one clip.
        if (files)
            add_files({clips[0]});
        // Adding files leaves a row selected, and the rows with select set to true rely on that.
        // The selection is taken away only where its absence is being tested.
        if (!select)
            zarvoform->ListView1->clearSelection();
        zarvoform->DirectoryEdit1->setText(dir);
        zarvoform->batch_check->setChecked(batch);
        zarvoform->ivtv_check->setChecked(capture);
        // The two-pass box is set in the dialog of the checked encoder only, as the other dialog's
        // box has no say. ffmpeg needs no click here because init() has checked it.
        if (encoder == "mencoder") {
            zarvoform->mencoderrad->setChecked(true);
            mencset->twopass_check->setChecked(twopass);
        } else {
            ffmpegform->twopass_check->setChecked(twopass);
        }
        // The text goes in after the other settings, right before the click, so that the later
        // comparison is against exactly what the button found.
        zarvoform->Command_Memo->setPlainText(memo);
        if (button == "create")
            zarvoform->Create_Command_Button->click();
        else
            click_convert();
        // Comparing the whole list also proves that no second box followed the first.
        QCOMPARE(boxes->messages, QStringList{message});
        QCOMPARE(zarvoform->Command_Memo->toPlainText(), memoAfter);
        // A refusal must neither start a process nor leave a flag set; a flag left behind would
        // make the timer start a job later.
        QVERIFY(!zarvoform->Process1->Running());
        QVERIFY(!zarvoform->batch_running && !zarvoform->twopass_running
                && !zarvoform->batch_twopass_running);
    }

    // Goes through the four kinds of text that Create Command writes, one after another in the
    // same window. Each step changes only the boxes it needs, so their order matters: later steps
    // build on the settings of the earlier ones.
    void createCommandTexts()
    {
        add_files({clips[0]});
        zarvoform->Create_Command_Button->click();
        const QString one = zarvoform->Command_Memo->toPlainText();
        // The target is the output directory, the input's base name and the chosen extension, so
        // clip0.mkv becomes out/clip0.avi. Paths are quoted, which keeps one with spaces together.
        QCOMPARE(one, QStringLiteral("ffmpeg -i \"%1\" \"%2/clip0.avi\"").arg(clips[0], out));

        ffmpegform->twopass_check->setChecked(true);
        zarvoform->Create_Command_Button->click();
        // Two passes give two commands, one per line and in the order they run. Splitting at the
        // line break is enough to tell them apart.
        const QStringList two = zarvoform->Command_Memo->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(two.size(), 2);
        QVERIFY(two[0].contains(QStringLiteral(" -pass 1 -passlogfile ")));
        QVERIFY(two[1].contains(QStringLiteral(" -pass 2 -passlogfile ")));

        // Two passes are still checked here. With batch checked as well, the hint replaces both
        // commands, because a batch builds each row's commands when it reaches the row.
        zarvoform->batch_check->setChecked(true);
        zarvoform->Create_Command_Button->click();
        QCOMPARE(zarvoform->Command_Memo->toPlainText(),
                 QStringLiteral("Press \"convert\" to start batch conversion"));

        // Capture mode builds the recording command, even with no files.
        zarvoform->batch_check->setChecked(false);
        // Both boxes have to be off before capture is checked, as capture refuses either of them.
        ffmpegform->twopass_check->setChecked(false);
        zarvoform->Clear_Files_Button->click();
        zarvoform->ivtv_check->setChecked(true);
        zarvoform->Create_Command_Button->click();
        // With no input file to take a name from, the target is called "record" and gets the
        // chosen extension.
        QCOMPARE(zarvoform->Command_Memo->toPlainText(),
                 QStringLiteral("ffmpeg -i \"/dev/video0\" \"%1/record.avi\"").arg(out));
        QVERIFY(boxes->messages.isEmpty());
    }

    void singleConversion()
    {
        add_files({clips[0]});
        // mencoder's two-pass box plays no part while ffmpeg is checked.
        mencset->twopass_check->setChecked(true);
        zarvoform->Create_Command_Button->click();
        // No line break means one command, so this is a single pass although mencoder's two-pass
        // box is checked.
        QVERIFY(!zarvoform->Command_Memo->toPlainText().contains(QLatin1Char('\n')));
        click_convert();
        QVERIFY(!zarvoform->twopass_running);
        // A single job starts within the click, and it runs the text of the command window as it
        // stands.
        QCOMPARE(zarvoform->Process1->CommandLine, zarvoform->Command_Memo->toPlainText());
        QVERIFY(testutil::wait_until(sequence_done, 60000));
        QVERIFY(QFileInfo::exists(out + "/clip0.avi"));
        QVERIFY(valid_media(out + "/clip0.avi"));
        // A single job's log has neither a "(1 of 1)" line nor a pass line; those belong to
        // batches and two-pass jobs.
        QCOMPARE(log_lines(), (QStringList{"Processing File clip0.mkv", "----------->Success !"}));
        QVERIFY(boxes->questions.isEmpty());
    }

    // A clip under a second gives the bar the maximum 0, which Qt draws as a
    // moving busy bar; once the job has ended the bar stands still.
    void shortClipBarStandsStillAtTheEnd_data()
    {
        QTest::addColumn<QString>("command"); // empty: the one Create Command builds
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("full");
        QTest::newRow("Success") << "" << "----------->Success !" << true;
        // The "@" stands for the clip's path, which is only known when the test runs. ffmpeg
        // rejects the unknown option and ends with an error, which leads to the FAILED report.
        QTest::newRow("FAILED") << "ffmpeg -i \"@\" -no-such-option x.avi"
                                << "----------->FAILED !" << false;
        // With -re ffmpeg reads its input at playing speed, so the generated 20-second tone keeps
        // the job alive until Stop is pressed. The null format leaves no file behind.
        QTest::newRow("Stop") << "ffmpeg -re -f lavfi -i sine=duration=20 -f null -"
                              << "<<<Aborted !>>>" << false;
    }
    void shortClipBarStandsStillAtTheEnd()
    {
        QFETCH(QString, command);
        QFETCH(QString, end);
        QFETCH(bool, full);
        const QString clip = sandbox->work() + "/short.mkv";
        // The clip stays in the sandbox for the three rows and is made only by the first. Its 0.2
        // seconds give the bar a maximum of 0.
        if (!QFileInfo::exists(clip))
            QVERIFY(testutil::make_clip(clip, 0.2));
        add_files({clip});
        zarvoform->Create_Command_Button->click();
        // Create Command has already filled the window, so a row without a command of its own
        // converts the clip. The others type over that text.
        if (!command.isEmpty())
            zarvoform->Command_Memo->setPlainText(QString(command).replace('@', clip));
        click_convert();
        QProgressBar *bar = progressform->ProgressBar1;
        // The Stop row's command reads a 20-second tone and not the clip, yet 0 is expected there
        // too. The maximum thus comes from the listed file and not from the command.
        QCOMPARE(bar->maximum(), 0); // busy while it runs
        // Only the Stop row ends early. The button is enabled before it is pressed, since a click
        // on a disabled button does nothing.
        if (end == "<<<Aborted !>>>") {
            QVERIFY(testutil::wait_until([] { return progressform->stop_button->isEnabled(); }, 5000));
            progressform->stop_button->click();
        }
        QVERIFY(testutil::wait_until(sequence_done, 60000));
        QCOMPARE(log_lines().last(), end);
        QVERIFY2(bar->maximum() > bar->minimum(), "the bar is still busy");
        // Success leaves the bar full; a failed or stopped job leaves it empty. With a maximum of
        // 0 both values would be the same, which is why the range is checked first.
        QCOMPARE(bar->value(), full ? bar->maximum() : bar->minimum());
        QTest::qWait(1200); // the main window's timer leaves it so
        QVERIFY(bar->maximum() > bar->minimum());
    }

    // A failing build leaves the command window as it was.
    void createCommandBuildFails()
    {
        add_files({clips[0]});
        zarvoform->Command_Memo->setPlainText("previous");
        {
            // The inner block ends the store's life right after the click, so the real
            // configuration is back before the comparisons, which may leave the test.
            ForeignStore store;
            zarvoform->Create_Command_Button->click();
        }
        QCOMPARE(boxes->errors, QStringList{"XML file has wrong root element name"});
        QCOMPARE(zarvoform->Command_Memo->toPlainText(), QStringLiteral("previous"));
    }

    void overwriteQuestion()
    {
        add_files({clips[0]});
        zarvoform->Create_Command_Button->click();
        const QString target = out + "/clip0.avi";
        // The text is no media file, so it is easy to tell from a real conversion: unchanged bytes
        // mean that nothing was written, and valid_media passes only after a replacement.
        testutil::write_file(target, "old");
        progressform->Memo1->setPlainText("previous job");

        // The first answer is No, so the old target must stay and no job may start.
        boxes->answers = {false};
        click_convert();
        QCOMPARE(boxes->questions, QStringList{kQuestion + target});
        QCOMPARE(testutil::read_file(target), QByteArray("old"));
        // Convert empties the log of the previous job even when the answer is No. A refused
        // command that would write over its own input keeps the log, as targetIsTheInput checks.
        QCOMPARE(log_text(), QString());
        // A job that was wrongly started after No might not show at once, so events are handled
        // for a moment before the check.
        QTest::qWait(300);
        QVERIFY(!zarvoform->Process1->Running());

        boxes->answers = {true};
        click_convert();
        QVERIFY(testutil::wait_until(sequence_done, 60000));
        QVERIFY(valid_media(target));
        QVERIFY(log_text().contains("----------->Success !"));
    }

    void batchSkipsExistingTarget()
    {
        add_files({clips[0], clips[1], clips[2]});
        // The target of the middle row exists beforehand, so the batch has to go on after a
        // skipped row and not merely end with it.
        testutil::write_file(out + "/clip1.avi", "exists");
        zarvoform->batch_check->setChecked(true);
        zarvoform->Command_Memo->setPlainText("not used");
        zarvoform->ListView1->clearSelection(); // a batch ignores the selection
        click_convert();
        // Convert only arms the batch; the rows are started by the main window's timer. The flag
        // is therefore set right after the click.
        QVERIFY(zarvoform->batch_running);
        QVERIFY(testutil::wait_until([] { return !zarvoform->batch_running; }, 60000));
        QVERIFY(testutil::wait_until(sequence_done, 60000));
        const QString skip = "Skipping file " + out + "/clip1.avi because the target exists";
        // The number is the row's place in the list and not a count of the jobs run. With row 2
        // skipped the log goes from "(1 of 3)" to "(3 of 3)", and the skipped row gets its skip
        // line in place of a report.
        QCOMPARE(log_lines(), (QStringList{"Processing File clip0.mkv", "(1 of 3)",
                                           "----------->Success !", skip,
                                           "Processing File clip2.mkv", "(3 of 3)",
                                           "----------->Success !"}));
        // A one-pass batch writes only its skip lines there.
        QCOMPARE(zarvoform->Command_Memo->toPlainText(), "not used\n" + skip);
        QVERIFY(valid_media(out + "/clip0.avi"));
        QVERIFY(valid_media(out + "/clip2.avi"));
        // The content shows that the skipped target was neither deleted nor rewritten.
        QCOMPARE(testutil::read_file(out + "/clip1.avi"), QByteArray("exists"));
    }

    void lastBatchFlagFallsWhenItsJobStarts()
    {
        // With one file the first step is also the last, so the flag must already be down while
        // the job still runs. This is why sequence_done() asks for the process as well as for the
        // flags.
        add_files({clips[0]});
        zarvoform->batch_check->setChecked(true);
        click_convert();
        QVERIFY(testutil::wait_until([] { return zarvoform->Process1->Running(); }, 10000));
        QVERIFY(!zarvoform->batch_running);
        QVERIFY(testutil::wait_until(sequence_done, 60000));
    }

    void twoPassOfOneFile()
    {
        add_files({clips[0]});
        // ffmpeg takes the -passlogfile value as a prefix and adds "-0.log" to it, while mencoder
        // uses the name as it is. One setting, zarvopasslog.log, thus leads to two file names.
        const QString ffmpeg_log = tempdir + "zarvopasslog.log-0.log";
        const QString mencoder_log = tempdir + "zarvopasslog.log";
        // Statistics left from another job would be read by pass 2 if pass 1 wrote none. Both
        // files are put there to see them removed.
        testutil::write_file(ffmpeg_log, "stale");
        testutil::write_file(mencoder_log, "stale");
        ffmpegform->twopass_check->setChecked(true);
        zarvoform->Create_Command_Button->click();
        // One question for both passes; Yes deletes the target before pass 1.
        testutil::write_file(out + "/clip0.avi", "old");
        boxes->answers = {true};
        click_convert();
        QCOMPARE(boxes->questions.size(), 1);
        // Nothing has handled events since the click, so no pass has run yet. The deletion must
        // come from Convert itself and not from the encoder.
        QVERIFY(!QFileInfo::exists(out + "/clip0.avi"));
        QVERIFY(zarvoform->twopass_running);
        // Both logs go before pass 1 runs.
        QVERIFY(!QFileInfo::exists(ffmpeg_log));
        QVERIFY(!QFileInfo::exists(mencoder_log));
        // Editing the list between the passes changes nothing.
        QVERIFY(testutil::wait_until([] { return zarvoform->pass_no == 2; }, 10000));
        // pass_no names the pass that comes next, so the value 2 means that pass 1 has started.
        // Clearing the list now must not take the file away from pass 2.
        zarvoform->Clear_Files_Button->click();
        QVERIFY(testutil::wait_until(sequence_done, 60000));
        // The file's line stands once per pass, and pass 2 still names clip0.mkv although the list
        // is empty by then.
        QCOMPARE(log_lines(), (QStringList{"Processing File clip0.mkv", ">>1st pass",
                                           "----------->Success !", "Processing File clip0.mkv",
                                           ">>2nd pass", "----------->Success !"}));
        QVERIFY(valid_media(out + "/clip0.avi"));
        // The statistics stay after the job; they are removed at the start of the next one.
        QVERIFY(QFileInfo::exists(ffmpeg_log));
    }

    void twoPassBatchSkipsARow()
    {
        add_files({clips[0], clips[1], clips[2]});
        testutil::write_file(out + "/clip1.avi", "exists");
        ffmpegform->twopass_check->setChecked(true);
        zarvoform->batch_check->setChecked(true);
        click_convert();
        // A batch with two passes has a flag of its own, apart from batch_running and
        // twopass_running, so sequence_done() has to look at three of them.
        QVERIFY(zarvoform->batch_twopass_running);
        QVERIFY(testutil::wait_until(sequence_done, 90000));
        const QString skip = "Skipping file " + out + "/clip1.avi because the target exists";
        // Both passes of a row finish before the next row begins, and both carry the same number.
        // The skipped row gives one line and not one per pass.
        QCOMPARE(log_lines(),
                 (QStringList{"Processing File clip0.mkv", "(1 of 3)", ">>1st pass",
                              "----------->Success !", "Processing File clip0.mkv", "(1 of 3)",
                              ">>2nd pass", "----------->Success !", skip,
                              "Processing File clip2.mkv", "(3 of 3)", ">>1st pass",
                              "----------->Success !", "Processing File clip2.mkv", "(3 of 3)",
                              ">>2nd pass", "----------->Success !"}));
        // Every command it ran stands in the command window, a line each.
        const QStringList memo = zarvoform->Command_Memo->toPlainText().split('\n');
        // Two rows with two commands each and one skip line make 2 + 1 + 2 = 5 lines.
        QCOMPARE(memo.size(), 5);
        QVERIFY(memo[0].contains("-pass 1") && memo[0].contains("clip0"));
        QVERIFY(memo[1].contains("-pass 2") && memo[1].contains("clip0"));
        QCOMPARE(memo[2], skip);
        QVERIFY(memo[3].contains("-pass 1") && memo[3].contains("clip2"));
        QVERIFY(memo[4].contains("-pass 2") && memo[4].contains("clip2"));
        QVERIFY(valid_media(out + "/clip0.avi"));
        QVERIFY(valid_media(out + "/clip2.avi"));
    }

    // Pass 2 of a batch row works on the file of its pass 1 even when the
    // list changes in between; the later rows are taken from the list as it
    // then stands.
    void twoPassBatchHoldsTheFileOfPass1()
    {
        add_files({clips[0], clips[1], clips[2]});
        testutil::write_file(out + "/clip1.avi", "exists");
        ffmpegform->twopass_check->setChecked(true);
        zarvoform->batch_check->setChecked(true);
        click_convert();
        QVERIFY(testutil::wait_until([] { return zarvoform->pass_no == 2; }, 10000));
        // Row 0 is the file whose pass 1 is under way. Removing it moves clip1 to row 1 and clip2
        // to row 2 as the log counts them.
        zarvoform->ListView1->setCurrentItem(zarvoform->ListView1->topLevelItem(0));
        zarvoform->Remove_Button->click();
        QCOMPARE(item_list.size(), 2);
        QVERIFY(testutil::wait_until(sequence_done, 90000));
        QCOMPARE(testutil::read_file(out + "/clip1.avi"), QByteArray("exists"));
        QVERIFY(valid_media(out + "/clip0.avi"));
        QVERIFY(valid_media(out + "/clip2.avi"));
        // The total is read from the list at each step, so pass 2 says "(1 of 2)" where pass 1
        // said "(1 of 3)". The next step takes row 2, which is now clip2. clip1 has moved to row
        // 1, which counts as done, so it gets no skip line.
        QCOMPARE(log_lines(),
                 (QStringList{"Processing File clip0.mkv", "(1 of 3)", ">>1st pass",
                              "----------->Success !", "Processing File clip0.mkv", "(1 of 2)",
                              ">>2nd pass", "----------->Success !",
                              "Processing File clip2.mkv", "(2 of 2)", ">>1st pass",
                              "----------->Success !", "Processing File clip2.mkv", "(2 of 2)",
                              ">>2nd pass", "----------->Success !"}));
    }

    // Pass 1 was built for out/own.avi; moving the output directory to the
    // input's own folder meanwhile must not make pass 2 delete the input.
    // Both passes write the target Convert asked about: settings changed
    // right after Convert or during pass 1 (a directory holding a file of
    // that name, here the input itself, or another extension, as loading a
    // profile gives) change nothing. A batch row's target is fixed by the
    // step that checks it.
    void twoPassKeepsTheTargetOfPass1_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<bool>("atOnce"); // right after Convert, else during pass 1
        QTest::addColumn<bool>("extension"); // the extension changes, else the directory
        QTest::newRow("one file, directory changed at once") << false << true << false;
        QTest::newRow("one file, extension changed at once") << false << true << true;
        QTest::newRow("one file, directory changed during pass 1") << false << false << false;
        QTest::newRow("batch row, directory changed during pass 1") << true << false << false;
    }

    void twoPassKeepsTheTargetOfPass1()
    {
        QFETCH(bool, batch);
        QFETCH(bool, atOnce);
        QFETCH(bool, extension);
        const QString in = sandbox->work() + "/in";
        // The inputs are .avi files and keep their names, so out/own.avi and in/own.avi differ
        // only in their folder. Changing the output directory alone is enough to point at the
        // input.
        const QStringList inputs =
            inputs_in(in, batch ? QStringList{"own.avi", "next.avi"} : QStringList{"own.avi"});
        QVERIFY(!inputs.isEmpty());
        const QByteArray original = testutil::read_file(inputs[0]);
        // This is the file that the changed setting would name as the target: out/own.mkv after
        // the change of extension, in/own.avi after the change of directory. It exists in both
        // cases, so a pass 2 that followed the new setting would destroy it.
        const QString users = extension ? out + "/own.mkv" : inputs[0];
        if (extension)
            testutil::write_file(users, original);
        add_files(inputs);
        zarvoform->ListView1->setCurrentItem(zarvoform->ListView1->topLevelItem(0));
        ffmpegform->twopass_check->setChecked(true);
        zarvoform->batch_check->setChecked(batch);
        // A single job runs what stands in the command window and needs it built first. A batch
        // builds its own commands.
        if (!batch)
            zarvoform->Create_Command_Button->click();
        click_convert();
        // Without this wait the setting changes before any event is handled, thus before pass 1
        // has started.
        if (!atOnce)
            QVERIFY(testutil::wait_until([] { return zarvoform->pass_no == 2; }, 10000));
        if (extension)
            zarvoform->ExtCombo->setEditText(".mkv");
        else
            zarvoform->DirectoryEdit1->setText(in);
        QVERIFY(testutil::wait_until(sequence_done, 90000));
        // The typed extension is taken back before the checks, since a failing check leaves the
        // test at once.
        zarvoform->ExtCombo->setCurrentIndex(0);

        QCOMPARE(testutil::read_file(users), original);
        QCOMPARE(testutil::read_file(inputs[0]), original);
        QString why;
        // The target that Convert asked about holds the full second of video, so pass 2 wrote to
        // the old place in spite of the new setting.
        QVERIFY2(testutil::decodes_whole(out + "/own.avi", 1.0, &why), qPrintable(why));
        QVERIFY(boxes->messages.isEmpty());
        if (!batch) {
            QCOMPARE(log_lines(), (QStringList{"Processing File own.avi", ">>1st pass",
                                               "----------->Success !", "Processing File own.avi",
                                               ">>2nd pass", "----------->Success !"}));
            return;
        }
        // The next row's target is now that row's own file: skipped, untouched.
        const QString skip = "Skipping file " + inputs[1] + " because the target exists";
        // Row 2 takes the new directory, so its target is in/next.avi, the input itself. It
        // exists, so the row is skipped like any other row with an existing target.
        QCOMPARE(log_lines(),
                 (QStringList{"Processing File own.avi", "(1 of 2)", ">>1st pass",
                              "----------->Success !", "Processing File own.avi", "(1 of 2)",
                              ">>2nd pass", "----------->Success !", skip}));
        const QStringList memo = zarvoform->Command_Memo->toPlainText().split('\n');
        QCOMPARE(memo.size(), 3);
        QVERIFY(memo[1].contains("-pass 2") && memo[1].endsWith("\"" + out + "/own.avi\""));
        QCOMPARE(testutil::read_file(inputs[1]), original);
    }

    // Once a batch has no row left for its next step it has ended: only a
    // started pass 1 still gets its pass 2, and files added later start
    // nothing by themselves.
    void endedBatchStaysEnded_data()
    {
        QTest::addColumn<bool>("twopass");
        QTest::addColumn<bool>("duringLastPass1");
        QTest::newRow("two passes, cleared during the last pass 1") << true << true;
        QTest::newRow("two passes, cleared before the first step") << true << false;
        QTest::newRow("one pass, cleared before the first step") << false << false;
    }

    void endedBatchStaysEnded()
    {
        QFETCH(bool, twopass);
        QFETCH(bool, duringLastPass1);
        add_files({clips[0], clips[1]});
        ffmpegform->twopass_check->setChecked(twopass);
        zarvoform->batch_check->setChecked(true);
        click_convert();
        // file_index 2 with pass_no 2 means that the last of the two rows has started its pass 1.
        // From here on only its pass 2 is left to run.
        if (duringLastPass1)
            QVERIFY(testutil::wait_until(
                [] { return zarvoform->file_index == 2 && zarvoform->pass_no == 2; }, 30000));
        // In the rows without the wait above, no event has been handled since Convert, so the list
        // is emptied before the first step.
        zarvoform->Clear_Files_Button->click();
        QVERIFY(testutil::wait_until(sequence_done, 60000));
        QVERIFY(boxes->messages.isEmpty() && boxes->errors.isEmpty());
        // Stays empty when the list was cleared before the first step: such a batch ends without a
        // log line and without a box.
        QStringList expected;
        if (duringLastPass1) {
            expected = QStringList{"Processing File clip0.mkv", "(1 of 2)", ">>1st pass",
                                   "----------->Success !", "Processing File clip0.mkv",
                                   "(1 of 2)", ">>2nd pass", "----------->Success !",
                                   "Processing File clip1.mkv", "(2 of 2)", ">>1st pass",
                                   "----------->Success !", "Processing File clip1.mkv",
                                   "(2 of 2)", ">>2nd pass", "----------->Success !"};
            QVERIFY(valid_media(out + "/clip1.avi"));
        }
        QCOMPARE(log_lines(), expected);

        // With both boxes off, a job that starts now can only come from a sequence that has not
        // really ended.
        zarvoform->batch_check->setChecked(false);
        ffmpegform->twopass_check->setChecked(false);
        add_files({clips[2]});
        QTest::qWait(2500); // more than two ticks
        QVERIFY(!zarvoform->Process1->Running());
        QVERIFY(sequence_done());
        QCOMPARE(log_lines(), expected);
        // The log alone could miss a job that writes no line, so the new file's target is looked
        // for as well.
        QVERIFY(!QFileInfo::exists(out + "/clip2.avi"));
    }

    // The file that will be written is the input itself, by its text, by a
    // cleaned path or by a link to its folder: refused before anything is
    // deleted. For a single job that file is the one the command in the
    // window writes, even when it was built for other settings or typed.
    void targetIsTheInput_data()
    {
        QTest::addColumn<bool>("twopass");
        QTest::addColumn<bool>("mencoder");
        QTest::addColumn<QString>("dir");   // "in", "in/" or "link"; "" keeps out
        QTest::addColumn<QString>("ext");   // chosen after Create Command; "" keeps .avi
        QTest::addColumn<QString>("typed"); // the command typed instead; %1 the input folder
        QTest::newRow("single job") << false << false << "in" << "" << "";
        QTest::newRow("single job, trailing slash") << false << false << "in/" << "" << "";
        QTest::newRow("single job, linked folder") << false << false << "link" << "" << "";
        // The command is built for in/own.avi and the extension is changed afterwards. The
        // settings now name in/own.mpg, which would be harmless, but the command in the window
        // still writes in/own.avi, and that is what counts.
        QTest::newRow("command left from another extension, mencoder")
            << false << true << "in" << ".mpg" << "";
        QTest::newRow("command left from another extension, ffmpeg")
            << false << false << "in" << ".mpg" << "";
        // The target is spelt with "/./", so comparing the texts alone would find two different
        // files.
        QTest::newRow("typed command") << false << false << "" << ""
                                       << "ffmpeg -i \"%1/own.avi\" -y \"%1/./own.avi\"";
        // Whatever the word order, and however the file is spelt.
        QTest::newRow("typed, an option after the target")
            << false << false << "" << ""
            << "ffmpeg -i \"%1/own.avi\" -c copy \"%1/././own.avi\" -y";
        QTest::newRow("typed, -an after the target")
            << false << false << "" << "" << "ffmpeg -i \"%1/own.avi\" -c copy -y \"%1//own.avi\" -an";
        QTest::newRow("typed, ffmpeg's file: prefix")
            << false << false << "" << "" << "ffmpeg -i \"%1/own.avi\" -c copy -y \"file:%1/own.avi\"";
        // other.avi is both input and target of the command but is not in the list. The check
        // therefore has to look at the inputs the command names, and here the first path comes
        // after two options with values.
        QTest::newRow("typed, mencoder's options before the input")
            << false << true << "" << ""
            << "mencoder -ovc copy -oac copy \"%1/other.avi\" -o \"%1/other.avi\"";
        QTest::newRow("two passes") << true << false << "in" << "" << "";
        QTest::newRow("two passes, linked folder") << true << false << "link" << "" << "";
    }

    void targetIsTheInput()
    {
        QFETCH(bool, twopass);
        QFETCH(bool, mencoder);
        QFETCH(QString, dir);
        QFETCH(QString, ext);
        QFETCH(QString, typed);
        const QString in = sandbox->work() + "/in";
        // other.avi lies beside the input, not in the list.
        const QStringList inputs = inputs_in(in, {"own.avi", "other.avi"});
        QVERIFY(!inputs.isEmpty());
        const QString link = sandbox->work() + "/link";
        // QFile::link does not replace an existing name, so the link of the previous row has to go
        // first. Removing it takes away the link only and leaves the folder it points to.
        QFile::remove(link);
        QVERIFY(QFile::link(in, link));
        const QByteArray original = testutil::read_file(inputs[0]);
        add_files({inputs[0]});
        // ffmpeg's own check compares the texts only, and "overwrite" lets it write.
        ffmpegform->overwrite_check->setChecked(true);
        (mencoder ? zarvoform->mencoderrad : zarvoform->ffmpegrad)->setChecked(true);
        ffmpegform->twopass_check->setChecked(twopass);
        // An empty dir leaves the output folder from init(), so in the typed rows only the command
        // itself points at the input.
        if (!dir.isEmpty())
            zarvoform->DirectoryEdit1->setText(sandbox->work() + "/" + dir);
        zarvoform->Create_Command_Button->click();
        if (!ext.isEmpty())
            zarvoform->ExtCombo->setEditText(ext);
        // arg() replaces each %1 in the text, so one call fills in the folder for both input and
        // target.
        if (!typed.isEmpty())
            zarvoform->Command_Memo->setPlainText(typed.arg(in));
        // This line must still be there at the end: the refusal comes before Convert empties the
        // log.
        progressform->Memo1->setPlainText("previous job");
        click_convert();
        // Pressed again, as the message invites, without a new command.
        if (!ext.isEmpty())
            click_convert();
        QTest::qWait(2500); // more than two ticks: no step comes back
        // The one row that names other.avi is refused because of that file, the others because of
        // the listed input.
        const QString over = typed.contains("other.avi") ? inputs[1] : inputs[0];
        // Each press gives one box, so the rows with a changed extension expect the same message
        // twice. The first refusal must not change anything that would let the second press
        // through.
        QCOMPARE(boxes->messages, QStringList(ext.isEmpty() ? 1 : 2, own_input(over)));
        QVERIFY(boxes->questions.isEmpty());
        QCOMPARE(testutil::read_file(inputs[0]), original);
        QCOMPARE(testutil::read_file(inputs[1]), original);
        QVERIFY(sequence_done());
        QCOMPARE(log_text(), QStringLiteral("previous job"));
        QVERIFY(!QFileInfo::exists(out + "/own.avi"));
        ffmpegform->overwrite_check->setChecked(false);
    }

    // Convert asks about and deletes only the file the command certainly
    // writes: not a word that is an option's value, a folder, or what
    // ffmpeg takes for a protocol. Each decoy lies in the current folder,
    // where a relative word names it.
    void asksOnlyAboutWhatTheCommandWrites_data()
    {
        QTest::addColumn<QString>("command"); // %1 the input, %2 the output folder
        QTest::addColumn<QString>("decoy");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("succeeds");
        // The last word of this command is "info", the value of -loglevel, and a file of that name
        // lies in the current folder. Taking the last word for the target would ask about that
        // file and delete it.
        QTest::newRow("-loglevel info after the target")
            << "ffmpeg -i \"%1\" -c copy \"%2/t2.avi\" -loglevel info" << "info" << false << true;
        QTest::newRow("-threads 2 after the target")
            << "ffmpeg -i \"%1\" -c copy \"%2/t2.avi\" -threads 2" << "2" << false << true;
        // ffmpeg cannot open a folder as an output file, so the job fails. The folder and what is
        // in it must still be there.
        QTest::newRow("a folder") << "ffmpeg -i \"%1\" -c copy -y dir" << "dir" << true << false;
        // ffmpeg writes to its standard output here, so the job succeeds without touching the file
        // that happens to be called "pipe:1".
        QTest::newRow("a pipe") << "ffmpeg -i \"%1\" -c copy -f avi pipe:1" << "pipe:1" << false
                                << true;
    }

    void asksOnlyAboutWhatTheCommandWrites()
    {
        QFETCH(QString, command);
        QFETCH(QString, decoy);
        QFETCH(bool, folder);
        QFETCH(bool, succeeds);
        const QString cwd = sandbox->work() + "/cwd";
        QDir(cwd).removeRecursively();
        QVERIFY(QDir().mkpath(cwd));
        const QString old_cwd = QDir::currentPath();
        // The current folder belongs to the whole process, and a started encoder inherits it.
        // Relative words such as "info" thus mean the same file to the test, the program and
        // ffmpeg.
        QVERIFY(QDir::setCurrent(cwd));
        if (folder)
            QVERIFY(QDir().mkpath(decoy + "/inside"));
        else
            testutil::write_file(decoy, "the user's file");
        add_files({avi_clip});
        zarvoform->Command_Memo->setPlainText(command.arg(avi_clip, out));
        // Yes is ready although no question is expected. A wrong question would then really delete
        // the decoy, and the checks below would show it.
        boxes->answers = {true, true};
        click_convert();
        // The result is kept instead of checked at once, because QVERIFY would leave the test with
        // the current folder still changed.
        const bool done = testutil::wait_until(sequence_done, 60000);
        QDir::setCurrent(old_cwd);
        QVERIFY(done);
        QVERIFY(boxes->questions.isEmpty());
        if (folder)
            QVERIFY(QFileInfo::exists(cwd + "/dir/inside"));
        else
            QCOMPARE(testutil::read_file(cwd + "/" + decoy), QByteArray("the user's file"));
        QCOMPARE(log_lines().last(),
                 succeeds ? QStringLiteral("----------->Success !") : QStringLiteral("----------->FAILED !"));
        // Only the first two rows write t2.avi. There the real target must be complete, so the
        // options behind it did not spoil the job.
        if (command.contains("t2.avi")) {
            QString why;
            QVERIFY2(testutil::decodes_whole(out + "/t2.avi", 1.0, &why), qPrintable(why));
        }
    }

    // An encoder that cannot be found replaces nothing, so Yes must delete
    // nothing: the error box comes before the question.
    void nothingDeletedWhenTheEncoderIsMissing_data()
    {
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<bool>("twopass");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("error");
        QTest::newRow("ffmpeg2theora") << "ffmpeg2theora" << false << ".ogg"
                                       << "Executable not found: \"ffmpeg2theora\"";
        QTest::newRow("two passes with mencoder") << "mencoder" << true << ".avi"
                                                  << "Executable not found: \"no-such-mencoder\"";
    }

    void nothingDeletedWhenTheEncoderIsMissing()
    {
        QFETCH(QString, encoder);
        QFETCH(bool, twopass);
        QFETCH(QString, ext);
        QFETCH(QString, error);
        add_files({clips[0]});
        const QString target = out + "/clip0" + ext;
        testutil::write_file(target, "the user's file");
        zarvoform->ExtCombo->setEditText(ext);
        // A copy of the search path, changed below for ffmpeg2theora only. In the mencoder row it
        // is put in place unchanged, because there the program name is what cannot be found.
        QByteArray path = qgetenv("PATH");
        const QString old_mencoder = mencoder_bin;
        if (encoder == "mencoder") {
            zarvoform->mencoderrad->setChecked(true);
            mencset->twopass_check->setChecked(twopass);
            mencoder_bin = "no-such-mencoder";
        } else {
            zarvoform->fftherad->setChecked(true);
            // The ffmpeg2theora of the tests lies in the fixtures folder. Taking that folder and
            // its separator out of the search path leaves the program impossible to find.
            path.replace(QByteArray(ZARVO_FIXTURES) + ':', QByteArray());
        }
        zarvoform->Create_Command_Button->click();
        boxes->answers = {true};
        {
            // The shortened path holds only for the click and is taken back at the end of the
            // block.
            const testutil::ScopedPath without(path);
            click_convert();
        }
        // The global name and the extension are restored before the first check that could leave
        // the test.
        mencoder_bin = old_mencoder;
        zarvoform->ExtCombo->setCurrentIndex(0);
        QCOMPARE(boxes->errors, QStringList{error});
        QVERIFY(boxes->questions.isEmpty());
        QCOMPARE(testutil::read_file(target), QByteArray("the user's file"));
        QTest::qWait(1200); // a tick: no pass starts
        QVERIFY(sequence_done());
    }

    // Pass 2 builds its command and finds its encoder before it deletes the
    // file of pass 1: an encoder gone meanwhile leaves that file.
    void pass2FindsItsEncoderBeforeItDeletes()
    {
        add_files({clips[0]});
        ffmpegform->twopass_check->setChecked(true);
        zarvoform->Create_Command_Button->click();
        click_convert();
        QVERIFY(testutil::wait_until([] { return zarvoform->pass_no == 2; }, 10000));
        const QString old_ffmpeg = ffmpeg_bin;
        // Pass 1 is already running with the real program, so the new name first matters when pass
        // 2 looks for its encoder.
        ffmpeg_bin = "no-such-ffmpeg";
        // Both conditions are needed: the error box shows that pass 2 was tried, and
        // sequence_done() that the sequence was given up.
        const bool ended = testutil::wait_until(
            [this] { return !boxes->errors.isEmpty() && sequence_done(); }, 60000);
        ffmpeg_bin = old_ffmpeg;
        QVERIFY(ended);
        QCOMPARE(boxes->errors, QStringList{"Executable not found: \"no-such-ffmpeg\""});
        // No line for the second pass appears, so the encoder is looked for before the pass is
        // announced.
        QCOMPARE(log_lines(), (QStringList{"Processing File clip0.mkv", ">>1st pass",
                                           "----------->Success !"}));
        QString why;
        // Pass 1 writes to the target itself. That file is complete and must outlive the pass 2
        // that could not start.
        QVERIFY2(testutil::decodes_whole(out + "/clip0.avi", 1.0, &why), qPrintable(why));
    }

    // A two-pass target that is a FIFO is neither asked about nor deleted:
    // ffmpeg refuses to write into it, and pass 2 leaves it.
    void twoPassLeavesAFifo()
    {
        add_files({clips[0]});
        const QString fifo = out + "/clip0.avi";
        // Conversions elsewhere meet regular files; this target has the right name but is a named
        // pipe, readable and writable by the owner only.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        ffmpegform->twopass_check->setChecked(true);
        zarvoform->Create_Command_Button->click();
        click_convert();
        QVERIFY(testutil::wait_until(sequence_done, 60000));
        QVERIFY(boxes->questions.isEmpty());
        // Pass 2 was reached, so the pipe had the chance to be deleted by it and not only by
        // Convert.
        QCOMPARE(log_text().count(">>2nd pass"), 1);
        struct stat st {};
        // Looks at the kind of file and not just at the name: a pipe that was deleted and replaced
        // by a regular file would still exist under this path.
        QVERIFY(::stat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    }

    // A command built for another row: the question and the deletion are
    // about the file it writes, and the selected row's target stays.
    void commandOfAnotherRow()
    {
        const QStringList inputs = inputs_in(sandbox->work() + "/in", {"a.avi", "b.avi"});
        QVERIFY(!inputs.isEmpty());
        add_files(inputs);
        // Both targets exist, so whichever file the program goes by, there is one to ask about and
        // to lose.
        testutil::write_file(out + "/a.avi", "the user's a");
        testutil::write_file(out + "/b.avi", "the user's b");
        zarvoform->ListView1->setCurrentItem(zarvoform->ListView1->topLevelItem(1));
        zarvoform->Create_Command_Button->click();
        // The command writes b.avi, and now the row of a.avi is selected. Selection and command
        // disagree on purpose.
        zarvoform->ListView1->setCurrentItem(zarvoform->ListView1->topLevelItem(0));
        boxes->answers = {true};
        click_convert();
        QCOMPARE(boxes->questions, QStringList{kQuestion + out + "/b.avi"});
        QVERIFY(testutil::wait_until(sequence_done, 60000));
        QVERIFY(log_text().endsWith("----------->Success !"));
        // Going by the selected row would have deleted this file, which the command does not write
        // again.
        QCOMPARE(testutil::read_file(out + "/a.avi"), QByteArray("the user's a"));
        QString why;
        QVERIFY2(testutil::decodes_whole(out + "/b.avi", 1.0, &why), qPrintable(why));
    }

    void stopEndsTheSequence_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::newRow("during pass 1") << false;
        QTest::newRow("during a batch") << true;
    }

    void stopEndsTheSequence()
    {
        QFETCH(bool, batch);
        // A longer encode, so that Stop meets it running.
        const QString longclip = sandbox->work() + "/long.mkv";
        // Making 20 seconds of video takes time, so the second row uses the clip that the first
        // one left in the sandbox.
        if (!QFileInfo::exists(longclip))
            QVERIFY(testutil::make_clip(longclip, 20.0));
        add_files({longclip, clips[1]});
        // An index set by code is not a choice by the user, so the handler is called directly
        // before the size is typed.
        ffmpegform->vsize_combo->setCurrentIndex(6);
        ffmpegform->vsize_comboSelect();
        ffmpegform->vsize_edit->setText("1280x960");
        if (batch)
            zarvoform->batch_check->setChecked(true);
        else
            ffmpegform->twopass_check->setChecked(true);
        zarvoform->Create_Command_Button->click();
        click_convert();
        // If the job does not start, the failure shows the log and the recorded boxes, which
        // usually tell why.
        QVERIFY2(testutil::wait_until([] { return zarvoform->Process1->Running(); }, 10000),
                 qPrintable(log_text() + boxes->messages.join('|') + boxes->errors.join('|')));
        // The main window's timer enables Stop within a second of the start.
        QVERIFY(testutil::wait_until([] { return progressform->stop_button->isEnabled(); }, 5000));
        progressform->stop_button->click();
        QVERIFY(testutil::wait_until([] { return !zarvoform->Process1->Running(); }, 15000));
        QTest::qWait(2500); // more than two ticks
        QVERIFY(!zarvoform->Process1->Running());
        QVERIFY(sequence_done());
        // One line means that neither pass 2 nor the second file, clips[1], was started after
        // Stop.
        QCOMPARE(log_text().count("Processing File"), 1);
        QVERIFY(log_text().endsWith("<<<Aborted !>>>"));
        // init() does not touch the size settings, so they have to be reset here; otherwise later
        // ffmpeg commands would carry them.
        lcl_reset_vsize();
    }

    void captureHoldsAnArmedSequence()
    {
        add_files({clips[0]});
        zarvoform->batch_check->setChecked(true);
        click_convert();
        QVERIFY(zarvoform->batch_running);
        // Capture is checked before any event is handled, so the batch is armed but has not taken
        // its first step.
        zarvoform->ivtv_check->setChecked(true);
        QTest::qWait(2500);
        // The flag is still set and the log is empty: capture holds the batch back without ending
        // it.
        QVERIFY(zarvoform->batch_running);
        QCOMPARE(log_text(), QString());
        zarvoform->ivtv_check->setChecked(false);
        // No second press of Convert is needed. Once capture is off, the timer goes on with the
        // armed batch.
        QVERIFY(testutil::wait_until(sequence_done, 60000));
        QVERIFY(log_text().contains("----------->Success !"));
    }

    // No capture device here, so a recording ends at once and is reported
    // as failed. A sequence armed afterwards starts.
    void sequenceAfterAnEndedRecording()
    {
        zarvoform->ivtv_check->setChecked(true);
        zarvoform->Create_Command_Button->click();
        testutil::write_file(out + "/record.avi", "old");
        boxes->answers = {true};
        click_convert(); // records with an empty input list
        QCOMPARE(boxes->questions.size(), 1);
        // Yes deletes the old file within the click, for a recording as for a conversion.
        QVERIFY(!QFileInfo::exists(out + "/record.avi"));
        QVERIFY(testutil::wait_until(sequence_done, 10000));
        QCOMPARE(log_lines(), (QStringList{"Recording from IVTV Device",
                                           "Press \"Stop\" to finish recording",
                                           "----------->FAILED !"}));

        zarvoform->ivtv_check->setChecked(false);
        add_files({clips[0], clips[1]});
        zarvoform->batch_check->setChecked(true);
        click_convert();
        QVERIFY(testutil::wait_until(sequence_done, 30000));
        // The new job's lines stand alone, so the recording's report was cleared, and its failure
        // does not hold back the batch.
        QCOMPARE(log_lines(), (QStringList{"Processing File clip0.mkv", "(1 of 2)",
                                           "----------->Success !", "Processing File clip1.mkv",
                                           "(2 of 2)", "----------->Success !"}));
    }

    // A step whose build or check fails ends its sequence with the error box;
    // it is not tried again and no further row or pass follows.
    void failingStepEndsTheSequence_data()
    {
        QTest::addColumn<bool>("mencoder");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<bool>("twopass");
        QTest::addColumn<QString>("error");
        const QString wrong_root = QStringLiteral("XML file has wrong root element name");
        const QString missing = QStringLiteral("Executable not found: \"no-such-mencoder\"");
        // ffmpeg itself can be found in this row; the foreign configuration makes the building of
        // the command fail. The other two rows stop at the search for the encoder.
        QTest::newRow("batch, the build fails") << false << true << false << wrong_root;
        QTest::newRow("two passes, the encoder is missing") << true << false << true << missing;
        QTest::newRow("two-pass batch, the encoder is missing") << true << true << true << missing;
    }

    void failingStepEndsTheSequence()
    {
        QFETCH(bool, mencoder);
        QFETCH(bool, batch);
        QFETCH(bool, twopass);
        QFETCH(QString, error);
        add_files({clips[0], clips[1]});
        // Without batch the job is about the selected row, so the first one is chosen. A batch
        // ignores this.
        zarvoform->ListView1->setCurrentItem(zarvoform->ListView1->topLevelItem(0));
        zarvoform->batch_check->setChecked(batch);
        // The store must outlive the branch that makes it and end before the checks, so it is held
        // by a pointer and released by hand further down.
        std::unique_ptr<ForeignStore> store;
        const QString old_mencoder = mencoder_bin;
        if (mencoder) {
            zarvoform->mencoderrad->setChecked(true);
            mencset->twopass_check->setChecked(twopass);
            mencoder_bin = QStringLiteral("no-such-mencoder");
        } else {
            ffmpegform->twopass_check->setChecked(twopass);
            store = std::make_unique<ForeignStore>();
        }
        // The bare program name is enough to pass the check for a valid command. The steps build
        // their own commands, so this text does not run.
        zarvoform->Command_Memo->setPlainText(mencoder ? "mencoder" : "ffmpeg");
        click_convert();
        // Waiting for sequence_done() alone could succeed before the first step was tried, so the
        // error box is awaited first.
        const bool ended = testutil::wait_until([this] { return !boxes->errors.isEmpty(); }, 10000)
            && testutil::wait_until(sequence_done, 10000);
        // A sequence that was not ended would try its step again in this time and add a second
        // error box, which the comparison below would show.
        QTest::qWait(2500); // more than two ticks
        store.reset();
        mencoder_bin = old_mencoder;
        QVERIFY(ended);
        QCOMPARE(boxes->errors, QStringList{error});
        QVERIFY(sequence_done());
        // Nothing started: the checks come before the job.
        QCOMPARE(log_lines(), QStringList());
        QVERIFY(boxes->messages.isEmpty());
    }

    void timerEnablesControlsByRunningProcess()
    {
        add_files({clips[0]});
        // Read at playing speed, the tone gives a job of about 20 seconds, which does not end by
        // itself between the checks.
        zarvoform->Command_Memo->setPlainText("ffmpeg -re -f lavfi -i sine=duration=20 -f null -");
        click_convert();
        // The timer switches the controls together, so once Convert is off the others can be
        // checked without further waiting.
        QVERIFY(testutil::wait_until([] { return !zarvoform->Convert_Button->isEnabled(); }, 5000));
        QVERIFY(!zarvoform->RadioGroup1->isEnabled());
        QVERIFY(!zarvoform->CheckGroup1->isEnabled());
        QVERIFY(progressform->stop_button->isEnabled());
        QVERIFY(!progressform->close_button->isEnabled());
        QVERIFY(!progressform->out_button->isEnabled());
        progressform->stop_button->click();
        // After Stop the same timer turns them back: Convert, the option groups and Close on, Stop
        // off.
        QVERIFY(testutil::wait_until([] { return zarvoform->Convert_Button->isEnabled(); }, 5000));
        QVERIFY(zarvoform->RadioGroup1->isEnabled());
        QVERIFY(!progressform->stop_button->isEnabled());
        QVERIFY(progressform->close_button->isEnabled());
    }

    // The main window's timer may see a job's end before the progress
    // window's poller does; the report is then written before Convert is
    // enabled again, for an ended job and for a stopped one.
    void reportBeforeConvertComesBack_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QString>("report");
        QTest::newRow("ended") << false << "----------->Success !";
        QTest::newRow("stopped") << true << "<<<Aborted !>>>";
    }

    void reportBeforeConvertComesBack()
    {
        QFETCH(bool, stop);
        QFETCH(QString, report);
        add_files({clips[0]});
        zarvoform->Create_Command_Button->click();
        click_convert();
        QVERIFY(zarvoform->Process1->Running());
        if (stop) {
            QVERIFY(testutil::wait_until([] { return progressform->stop_button->isEnabled(); }, 5000));
            progressform->stop_button->click();
        }
        // A poller far slower than the main window's timer.
        const int interval = progressform->IdleTimer1->interval();
        // Setting the interval of a running timer starts it anew, so its next poll is a minute
        // away. The wait below lasts 30 seconds at most, so a report in that time must come from
        // the main window's timer.
        progressform->IdleTimer1->setInterval(60000);
        const bool back = testutil::wait_until([] { return zarvoform->Convert_Button->isEnabled(); }, 30000);
        // The log is read at the moment Convert is enabled again, before the old interval could
        // let the poller write anything.
        const QStringList lines = log_lines();
        progressform->IdleTimer1->setInterval(interval);
        QVERIFY(back);
        QCOMPARE(lines.last(), report);
        // The poller is stopped along with the report; otherwise it would later report the same
        // job a second time.
        QVERIFY(!progressform->IdleTimer1->isActive());
    }

    // From a job's first moment Close and View Program Output are off and
    // Stop is on, also for a batch's next job, which starts in the tick
    // that has just turned them the other way; an early Stop acts.
    void jobControlsFromTheFirstMoment_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::newRow("single job") << false;
        QTest::newRow("second job of a batch") << true;
    }

    void jobControlsFromTheFirstMoment()
    {
        QFETCH(bool, batch);
        add_files({clips[0], clips[1]});
        zarvoform->batch_check->setChecked(batch);
        zarvoform->Create_Command_Button->click();
        click_convert();
        // The second job is recognised by its log line. The checks after it follow without further
        // events, so they see its first moment.
        if (batch)
            QVERIFY(testutil::wait_until(
                [] { return log_text().contains("Processing File clip1.mkv"); }, 30000));
        QVERIFY(zarvoform->Process1->Running());
        QVERIFY(!progressform->close_button->isEnabled());
        QVERIFY(!progressform->out_button->isEnabled());
        QVERIFY(progressform->stop_button->isEnabled());
        // close() returns false when the window refuses to close, so the refusal covers the
        // window's own close button and not only the disabled one.
        QVERIFY(!progressform->close());
        progressform->stop_button->click();
        QVERIFY(testutil::wait_until(sequence_done, 15000));
        QVERIFY(log_text().endsWith("<<<Aborted !>>>"));
        // Two lines for the batch, whose second job was stopped, and one for the single job.
        QCOMPARE(log_text().count("Processing File"), batch ? 2 : 1);
    }

    void mencoderTwoPassThroughConvert()
    {
        const QString clip = sandbox->work() + "/mp2clip.avi";
        // The clip gets mpeg4 video and mp2 sound in place of the default streams, and it is an
        // .avi of a name that no other test uses.
        if (!QFileInfo::exists(clip))
            QVERIFY(testutil::make_clip(clip, 1.0, true, true, {"-c:v", "mpeg4", "-c:a", "mp2"}));
        add_files({clip});
        zarvoform->mencoderrad->setChecked(true);
        // lavc mpeg4 video with lame audio: what this mencoder can encode.
        lcl::set_item_index(mencset->lavc_vcodec_combo, 10);
        lcl::set_item_index(mencset->acodec_lib_combo, 3);
        mencset->acodec_lib_comboChange();
        mencset->twopass_check->setChecked(true);
        zarvoform->Create_Command_Button->click();
        // One line break separates the commands of the two passes.
        QCOMPARE(zarvoform->Command_Memo->toPlainText().count('\n'), 1);
        click_convert();
        QVERIFY(testutil::wait_until(sequence_done, 90000));
        QCOMPARE(log_lines(), (QStringList{"Processing File mp2clip.avi", ">>1st pass",
                                           "----------->Success !",
                                           "Processing File mp2clip.avi", ">>2nd pass",
                                           "----------->Success !"}));
        QVERIFY(valid_media(out + "/mp2clip.avi"));
        // mencoder uses the log's name unchanged, without the "-0.log" that ffmpeg adds.
        QVERIFY(QFileInfo::exists(tempdir + "zarvopasslog.log"));
        // init() clears only the two-pass box of this dialog, so the codec choices have to be
        // reset here.
        mencset->resetBtn->click();
    }

    void theoraSingleAndBatch()
    {
        // The stand-in ffmpeg2theora on PATH writes the file named after -o.
        add_files({clips[0], clips[1]});
        zarvoform->fftherad->setChecked(true);
        zarvoform->ExtCombo->setEditText(".ogg");
        zarvoform->Create_Command_Button->click();
        QVERIFY(zarvoform->Command_Memo->toPlainText().startsWith("ffmpeg2theora "));
        click_convert();
        QVERIFY(testutil::wait_until(sequence_done, 30000));
        QVERIFY(QFileInfo::exists(out + "/clip0.ogg"));
        QCOMPARE(log_lines().last(), QStringLiteral("----------->Success !"));

        // The batch would skip the first row if its target were still there, and only one job
        // would run.
        QFile::remove(out + "/clip0.ogg");
        zarvoform->batch_check->setChecked(true);
        click_convert();
        QVERIFY(testutil::wait_until(sequence_done, 30000));
        // Both reports belong to the batch. The single job's own report is gone, since Convert
        // emptied the log; otherwise there would be three.
        QCOMPARE(log_text().count("----------->Success !"), 2);
        QVERIFY(QFileInfo::exists(out + "/clip0.ogg"));
        QVERIFY(QFileInfo::exists(out + "/clip1.ogg"));
        zarvoform->ExtCombo->setCurrentIndex(0);
    }

    // ffmpeg2theora not installed: the real error box names it and says what
    // its buttons do; OK goes on with the program.
    void missingEncoderBoxTellsItsButtons()
    {
        add_files({clips[0]});
        zarvoform->fftherad->setChecked(true);
        zarvoform->ExtCombo->setEditText(".ogg");
        zarvoform->Create_Command_Button->click();
        QByteArray without_stand_in = qgetenv("PATH");
        // Takes the folder with the ffmpeg2theora of the tests out of the search path, so the
        // lookup really fails.
        without_stand_in.replace(QByteArray(ZARVO_FIXTURES) + ':', QByteArray());
        testutil::ErrorBoxSeen seen;
        {
            const testutil::ScopedPath path(without_stand_in);
            // Here the real error box is shown and answered with OK, while other tests only read
            // the text recorded in boxes->errors. The click is passed in so that the box it opens
            // can be answered.
            seen = testutil::answer_error_box(QMessageBox::Ok, [] { click_convert(); });
        }
        testutil::expect_error_box(seen, QStringLiteral("Executable not found: \"ffmpeg2theora\""));
        // A failed check inside expect_error_box leaves only that function, so this test has to
        // ask for the result and stop by itself.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(testutil::wait_until(sequence_done, 10000));
        // The window is still open and the list keeps its file, so OK ended the job and not the
        // program.
        QVERIFY(zarvoform->isVisible());
        QCOMPARE(item_list.size(), 1);
        zarvoform->ExtCombo->setCurrentIndex(0);
    }

private:
    void lcl_reset_vsize()
    {
        // Uses the dialog's own reset, which puts back more than the picture size. Being private
        // but not a slot, the function is not run as a test.
        ffmpegform->reset_button->click();
    }
};

// Supplies main() with the application object that widgets need. The class with Q_OBJECT stands in
// this source file, so its generated code has to be included here.
QTEST_MAIN(ConvertTest)
#include "test_convert.moc"
