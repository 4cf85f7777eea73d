// The ffmpeg2theora command line, and one conversion with it through the job
// runner and the progress window (a stand-in ffmpeg2theora is on PATH).
#include <QApplication>
#include <QDir>
#include <QtTest>

#include "app/app.h"
#include "main/Zarvomat.h"
#include "main/progress.h"
#include "platform/lcl.h"
#include "platform/process.h"
#include "settings/fftheset.h"
#include "support/dialogtest.h"
#include "support/testutil.h"

namespace {

// Has a blank in it, so the path must reach the encoder quoted.
const QString kFirst = QStringLiteral("/src/My Clip.avi");
// Has a second dot: only the last suffix may be replaced, giving holiday.2008.ogg and not
// holiday.ogg.
const QString kSecond = QStringLiteral("/src/holiday.2008.mpg");

// Sets controls of the dialog or the main window by name; the controls'
// own signals run, so the dialog's handlers do as for a user.
void apply(const QStringList &settings)
{
    // An entry is "control=value", looked up in the dialog and the main window. Since the handlers
    // run, setting a spin edit also moves its track bar, and the entries take effect like a user's
    // steps.
    dialogtest::apply(settings, {fftheset, zarvoform});
}

} // namespace

// Checks the command line that the main window builds from the ffmpeg2theora dialog, first as text
// and then by running it. One set of windows serves the whole class: init() puts the controls back
// before a test or data row, but the file list only grows. Rows 0 and 1 are the two files given at
// start-up, and files opened later go after them. batch() empties the list, so tests that rely on
// those two rows must stay ahead of it.
class TheoraCommandTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testutil::Sandbox> sandbox;
    // Takes the place of the message and file dialogs: open_files is the answer to the next open
    // dialog, and errors collects what would have been shown.
    std::unique_ptr<testutil::Boxes> boxes;

private slots:
    void initTestCase()
    {
        sandbox = std::make_unique<testutil::Sandbox>();
        boxes = std::make_unique<testutil::Boxes>();
        // Sandbox and boxes come first, so that the windows find both in place. cleanupTestCase()
        // undoes this in reverse order.
        create_windows({kFirst, kSecond});
        QCOMPARE(zarvoform->ListView1->topLevelItemCount(), 2);
    }
    void cleanupTestCase()
    {
        destroy_windows();
        boxes.reset();
        sandbox.reset();
    }
    // Qt Test calls this before each data row as well, so a row starts from the same state
    // whatever the row before has set.
    void init()
    {
        fftheset->resetBtnClick();
        // The dialog's reset does not reach the main window. The capture and other-encoder rows
        // change these controls, so they are set back one by one.
        zarvoform->fftherad->setChecked(true);
        zarvoform->ivtv_check->setChecked(false);
        zarvoform->DirectoryEdit1->setText(QStringLiteral("/out"));
        zarvoform->ExtCombo->setEditText(QStringLiteral(".ogg"));
        boxes->clear();
    }

    // input is the source path and index its row in the file list; the row is what the output name
    // is made from. A row compares the complete string, so blanks and the order of the options
    // count.
    void options_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");

        const QString head = QStringLiteral("ffmpeg2theora \"/src/holiday.2008.mpg\"");
        const QString tail = QStringLiteral(" -o \"/out/holiday.2008.ogg\"");

        // With nothing ticked no option appears, and the encoder's own defaults apply.
        QTest::newRow("nothing set") << QStringList() << kSecond << 1 << head + tail;
        QTest::newRow("first row")
            << QStringList() << kFirst << 0
            << QStringLiteral("ffmpeg2theora \"/src/My Clip.avi\" -o \"/out/My Clip.ogg\"");
        // Shows that the aspect comes ahead of the other options, and that ticking the bit rate
        // without a value uses the reset value of 600.
        QTest::newRow("16:10 right after the head")
            << QStringList{"aspect_combo=5", "bitrate_check=1"} << kSecond << 1
            << head + " --aspect 16:10 -V 600" + tail;
        QTest::newRow("custom aspect, empty edit")
            << QStringList{"aspect_combo=6", "framerate_check=1", "framerate_edit=25"} << kSecond
            << 1 << head + " --aspect  -F 25" + tail;
        // Entry 6 of the box means that the value is taken from the edit next to it.
        QTest::newRow("custom aspect typed")
            << QStringList{"aspect_combo=6", "aspect_custom_edit=2.35:1"} << kSecond << 1
            << head + " --aspect 2.35:1" + tail;
        QTest::newRow("size, empty height")
            << QStringList{"size_check=1", "width_edit=320"} << kSecond << 1
            << head + " -x 320 -y " + tail;
        QTest::newRow("size, empty width")
            << QStringList{"size_check=1", "height_edit=240"} << kSecond << 1
            << head + " -x  -y 240" + tail;
        // A negative value must not be taken for "not set"; it is written with its sign.
        QTest::newRow("audio quality -2")
            << QStringList{"audio_qual_check=1", "audio_qual_track=-2"} << kSecond << 1
            << head + " -a -2" + tail;
        // Entry 5 takes the rate from the edit; the fixed entries, such as 3 for 44100 in the row
        // with everything, ignore it.
        QTest::newRow("custom sample rate")
            << QStringList{"sample_combo=5", "sample_edit=32000", "channel_check=1",
                           "channel_spin=2"}
            << kSecond << 1 << head + " -H 32000 -c 2" + tail;
        QTest::newRow("custom text, two blanks before the flag")
            << QStringList{"custom_check=1", "custom_opt_edit=--speedlevel 2", "deint_check=1"}
            << kSecond << 1 << head + " --speedlevel 2  --deinterlace" + tail;
        // A value counts only when its box is ticked. The typed aspect and sample rate have no
        // box, and need the custom entry of their combo box instead.
        QTest::newRow("values without their boxes")
            << QStringList{"width_edit=320", "bitrate_spin=1200", "framerate_edit=25",
                           "custom_opt_edit=--speedlevel 2", "channel_spin=6",
                           "aspect_custom_edit=2:1", "sample_edit=8000"}
            << kSecond << 1 << head + tail;
        // Fixes the order of the whole command. It also mixes the two ways to set a value,
        // qual_track for one and audio_qual_spin for another, and both must end up in the command.
        QTest::newRow("everything, in order")
            << QStringList{"aspect_combo=2",      "framerate_check=1",  "framerate_edit=25",
                           "size_check=1",        "width_edit=320",     "height_edit=240",
                           "bitrate_check=1",     "bitrate_spin=1200",  "quali_check=1",
                           "qual_track=8",        "sample_combo=3",     "channel_check=1",
                           "channel_spin=2",      "audio_bitrate_check=1",
                           "audio_bitrate_spin=128", "audio_qual_check=1", "audio_qual_spin=3",
                           "custom_check=1",      "custom_opt_edit=--speedlevel 2",
                           "deint_check=1",       "noaud_check=1",      "av_sync_check=1",
                           "opti_check=1"}
            << kSecond << 1
            << head
                   + " --aspect 4:3 -F 25 -x 320 -y 240 -V 1200 -v 8 -H 44100 -c 2 -A 128 -a 3"
                      " --speedlevel 2  --deinterlace --nosound --sync --optimize"
                   + tail;
        // Capturing replaces both names: input and index are passed but not used, the source is
        // the device and the target is named record. The 5 is the quality after a reset.
        QTest::newRow("capture")
            << QStringList{"ivtv_check=1", "quali_check=1"} << kSecond << 1
            << QStringLiteral("ffmpeg2theora \"/dev/video0\" -v 5 -o \"/out/record.ogg\"");
        // With another encoder chosen the result is an empty string, even though theora options
        // are set.
        QTest::newRow("ffmpeg checked")
            << QStringList{"ffmpegrad=1", "bitrate_check=1"} << kSecond << 1 << QString();
        QTest::newRow("mencoder checked") << QStringList{"mencoderrad=1"} << kSecond << 1
                                          << QString();
    }
    void options()
    {
        QFETCH(QStringList, settings);
        QFETCH(QString, input);
        QFETCH(int, index);
        QFETCH(QString, expected);
        apply(settings);
        QCOMPARE(zarvoform->theora_command(input, index), expected);
        // No combination in the table may raise an error box, nor may those that give an empty
        // command.
        QVERIFY(boxes->errors.isEmpty());
    }

    // The track bar's position is the value, whatever its spin edit shows.
    void trackBarsGiveTheValues()
    {
        apply({"bitrate_check=1", "quali_check=1", "audio_bitrate_check=1", "audio_qual_check=1",
               "bitrate_track=900", "qual_track=7", "audio_bitrate_track=96",
               "audio_qual_track=-1"});
        // Moves the spin edits away from the track bars, so that the command shows which of the
        // two it reads: -V must stay 900 although its spin edit is at the maximum.
        for (QSpinBox *spin : {fftheset->bitrate_spin, fftheset->qual_spin,
                               fftheset->audio_bitrate_spin, fftheset->audio_qual_spin}) {
            // Blocks the signals for this spin edit until the end of the loop pass. Otherwise the
            // dialog would copy the new value to the track bar and both would agree again.
            const QSignalBlocker unmirrored(spin);
            spin->setValue(spin->maximum());
        }
        QCOMPARE(zarvoform->theora_command(kSecond, 1),
                 QStringLiteral("ffmpeg2theora \"/src/holiday.2008.mpg\" -V 900 -v 7 -A 96 -a -1"
                                " -o \"/out/holiday.2008.ogg\""));
    }

    // Names that would break out of double quotes still reach the encoder as
    // one argument each.
    void hostileNamesStayOneWord_data()
    {
        QTest::addColumn<QString>("name");
        // Put between plain double quotes, this name would end the quoting early and pass -y as an
        // option of its own.
        QTest::newRow("double quote") << QStringLiteral("a\" -y \"b.avi");
        QTest::newRow("single quote") << QStringLiteral("it's.avi");
        // The dash begins the file name, not the word: the full path starts with /src/.
        QTest::newRow("leading dash") << QStringLiteral("-o x.avi");
    }
    void hostileNamesStayOneWord()
    {
        QFETCH(QString, name);
        const QString input = QStringLiteral("/src/") + name;
        // The open dialog answers with this file, and the new row is appended, hence the last row
        // below.
        boxes->open_files = {input};
        zarvoform->Open_ButtonClick();
        const int row = zarvoform->ListView1->topLevelItemCount() - 1;
        QCOMPARE(item_list.at(row)->path, input);

        fftheset->custom_check->setChecked(true);
        fftheset->custom_opt_edit->setText(QStringLiteral("--nice 5"));
        // Split with the program's own splitter and compared word by word, so the test does not
        // depend on which way of quoting is used. The custom text is the exception that must not
        // be quoted: "--nice 5" has to become two words.
        const QStringList words = split_command_line(zarvoform->theora_command(input, row));
        QCOMPARE(words, QStringList({"ffmpeg2theora", input, "--nice", "5", "-o",
                                     zarvoform->output_name(row)}));
    }

    // "Encoder Settings" hands the extension over and shows this dialog.
    void encoderSettingsShowsDialog()
    {
        zarvoform->ExtCombo->setEditText(QStringLiteral(".ogv"));
        // The dialog must be hidden at first, or the check after the click would prove nothing.
        fftheset->hide();
        zarvoform->Button2->click();
        QVERIFY(fftheset->isVisible());
        QCOMPARE(fftheset->get_extension(), QStringLiteral(".ogv"));
        fftheset->okBtn->click();
        QVERIFY(!fftheset->isVisible());
    }

    // One job through the job runner and the progress window. The stand-in
    // writes the arguments it got into the target, one per line.
    void conversion_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::addColumn<QString>("result");
        QTest::newRow("success") << false << QStringLiteral("----------->Success !");
        QTest::newRow("encoder fails") << true << QStringLiteral("----------->FAILED !");
    }
    void conversion()
    {
        QFETCH(bool, fail);
        QFETCH(QString, result);
        const QString clip = sandbox->work() + QStringLiteral("/clip one.avi");
        // The sandbox lasts for the whole class, so the second row can reuse the clip.
        if (!QFile::exists(clip))
            QVERIFY(testutil::make_clip(clip, 1));
        // Blanks in both the directory and the file name check the quoting in a real run, not just
        // in the text.
        const QString outdir = sandbox->work() + QStringLiteral("/out dir");
        QVERIFY(QDir().mkpath(outdir));
        boxes->open_files = {clip};
        zarvoform->Open_ButtonClick();
        const int row = zarvoform->ListView1->topLevelItemCount() - 1;
        zarvoform->DirectoryEdit1->setText(outdir);
        zarvoform->ExtCombo->setEditText(QStringLiteral(".ogv"));
        const QString target = outdir + QStringLiteral("/clip one.ogv");
        // The success row leaves a file here, while the failing row expects that none exists.
        QFile::remove(target);
        apply({"bitrate_check=1", "bitrate_spin=700"});

        // The child inherits the variable, so it has to be set before start_job().
        if (fail)
            qputenv("FAKE_THEORA_FAIL", "1");
        // The log keeps the lines of earlier jobs; an old result line would end the wait below at
        // once.
        progressform->Memo1->clear();
        zarvoform->start_job(zarvoform->theora_command(clip, row), row, 1, 1);
        // Waits for either result, so an unexpected failure shows up immediately and not after the
        // time limit.
        const bool ended = testutil::wait_until([] {
            const QString log = progressform->Memo1->toPlainText();
            return log.contains(QLatin1String("----------->Success !"))
                   || log.contains(QLatin1String("----------->FAILED !"));
        });
        // Done before the checks, because a failing QVERIFY leaves the function and the variable
        // would spoil later conversions.
        qunsetenv("FAKE_THEORA_FAIL");
        QVERIFY(ended);
        QVERIFY(progressform->Memo1->toPlainText().contains(result));
        QVERIFY(boxes->errors.isEmpty());

        if (fail) {
            QVERIFY(!QFile::exists(target));
            return;
        }
        // The program's name is not among the arguments, and the last line break gives the empty
        // string at the end. The path with a blank arriving as one line shows that it was passed
        // as one argument.
        QCOMPARE(QString::fromUtf8(testutil::read_file(target)).split(QLatin1Char('\n')),
                 QStringList({clip, "-V", "700", "-o", target, ""}));
        // The status lines were read as progress: the bar ends full.
        QCOMPARE(progressform->ProgressBar1->value(), progressform->ProgressBar1->maximum());
    }

    // A batch through the window: every file of the list in turn, each
    // command built afresh from the dialog.
    void batch()
    {
        // The batch covers the whole list, and the files from the earlier tests must not be part
        // of it.
        zarvoform->Clear_Files_Button->click();
        QCOMPARE(zarvoform->ListView1->topLevelItemCount(), 0);
        const QString outdir = sandbox->work() + QStringLiteral("/batch");
        QVERIFY(QDir().mkpath(outdir));
        QStringList clips, targets;
        for (const char *n : {"first clip", "second clip"}) {
            clips << sandbox->work() + QLatin1Char('/') + QLatin1String(n) + QStringLiteral(".avi");
            targets << outdir + QLatin1Char('/') + QLatin1String(n) + QStringLiteral(".ogv");
            if (!QFile::exists(clips.last()))
                QVERIFY(testutil::make_clip(clips.last(), 1));
        }
        boxes->open_files = clips;
        zarvoform->Open_ButtonClick();
        zarvoform->DirectoryEdit1->setText(outdir);
        zarvoform->ExtCombo->setEditText(QStringLiteral(".ogv"));
        zarvoform->batch_check->setChecked(true);
        apply({"quali_check=1", "qual_track=7"});

        QVERIFY(testutil::wait_until([] { return zarvoform->Convert_Button->isEnabled(); }));
        zarvoform->Convert_Button->click();
        // One condition is not enough. Between two files no process runs although the batch goes
        // on, and after the last process has ended the timer still has to find that out and write
        // the result.
        QVERIFY(testutil::wait_until([&] {
            return !zarvoform->batch_running && !zarvoform->Process1->Running()
                   && !progressform->IdleTimer1->isActive();
        }));
        // init() does not touch this box, so it is put back here, ahead of checks that may leave
        // the function.
        zarvoform->batch_check->setChecked(false);
        QVERIFY(boxes->errors.isEmpty());
        // The test does not empty the log itself. In a full run the failing conversion just before
        // has cleared it and added no success line, so the two counted here belong to this batch.
        QCOMPARE(progressform->Memo1->toPlainText().count(QLatin1String("----------->Success !")), 2);
        // Source and target must pair up by position; a command built once and used twice would
        // give the first clip's names again.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(QString::fromUtf8(testutil::read_file(targets[i])).split(QLatin1Char('\n')),
                     QStringList({clips[i], "-v", "7", "-o", targets[i], ""}));
    }
};

QTEST_MAIN(TheoraCommandTest)
#include "test_theora_command.moc"
