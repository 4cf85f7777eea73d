// The ffmpeg command line built from the settings dialog, checked as text
// and run with the real ffmpeg through the program's job runner.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QtTest>

#include <functional>

#include "app/app.h"
#include "main/Zarvomat.h"
#include "main/globals.h"
#include "main/outshow.h"
#include "main/progress.h"
#include "main/vprofile.h"
#include "platform/errors.h"
#include "platform/lcl.h"
#include "platform/process.h"
#include "settings/ffmpegset.h"
#include "support/testutil.h"

namespace {

// Builds ffmpeg commands by driving the settings dialog as a user would, and compares each with
// the expected text or argument list. The helpers switch controls on, rows() pairs dialog setups
// with the option text they must yield, and the test class drops one clip into the main window and
// calls ffmpeg_command on it. Some tests hand the command to start_job and read the result from
// the progress window. The windows, the config file, tempdir and cur_vprofile are shared by the
// tests, so init() puts the common settings back before each run. The stored encoder names below
// spare most builds a probe.
const QByteArray names_stored = "<?xml version=\"1.0\"?>\n"
                                "<CONFIG AAC=\"aac\" AVC=\"libx264\" XVID=\"libxvid\" "
                                "MPDREI=\"libmp3lame\"/>\n";

// The user's pick of an item in the list.
void pick(QComboBox *combo, int index)
{
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand. Without it, handlers connected to activated would not run.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void pick_custom(QComboBox *combo, QLineEdit *edit, const QString &text)
{
    // The custom entry is the last item, whatever the list's length. It is picked before the text
    // is set, so nothing the pick triggers can replace the text.
    pick(combo, combo->count() - 1);
    edit->setText(text);
}

void on(QCheckBox *box)
{
    // click() toggles, so a box that is already on must be left alone or it would go off. Unlike
    // setChecked, click() also emits clicked and has no effect on a disabled box.
    if (!box->isChecked())
        box->click();
}

void on(QCheckBox *box, QLineEdit *edit, const QString &text)
{
    // The box goes on first and the value follows, so the value stands whatever the box's handler
    // does to the edit.
    on(box);
    edit->setText(text);
}

void on(QCheckBox *box, QSpinBox *spin, int value)
{
    // Same order as for an edit: the box first, then the number.
    on(box);
    lcl::spin_set_value(spin, value);
}

using Setup = std::function<void(Tffmpegform *)>;

// One case of the table. The name becomes the test row's tag, setup works the dialog, and pass
// goes to ffmpeg_command as its last argument.
struct Row {
    const char *name;
    Setup setup;
    int pass;
    // Non-empty text starts with its own blank, because expected() puts it right behind the
    // closing quote of the input path.
    QString options; // what stands between the input and the output part
};

QString log_prefix()
{
    // tempdir must end with a separator, as the file name is appended directly. The quotes are
    // part of the result, since the command holds the path quoted.
    return QLatin1Char('"') + tempdir + QStringLiteral("zarvopasslog.log\"");
}

// Every option on at once, in the order the command must hold them.
void everything(Tffmpegform *f)
{
    // The indexes are positions in the dialog's lists. By the expected text of the "everything"
    // row, format 1 is avi, target 3 is vcd, video codec 4 is mpeg4, size 2 is 320x240, bitrate 6
    // is 500k and aspect 2 is 4:3.
    pick(f->vformat_combo, 1);
    on(f->novideo_check);
    pick(f->target_combo, 3);
    pick(f->vcodec_combo, 4);
    pick(f->vsize_combo, 2);
    pick(f->vbitrate_combo, 6);
    pick(f->aspect_combo, 2);
    on(f->fquant_check, f->fquant_spin, 5);
    on(f->qdiff_check, f->qdiff_spin, 3);
    // qmax is switched on before qmin, yet the expected command has "-qmin 2 -qmax 31": the order
    // of clicks must not show in the result.
    on(f->qmax_check, f->qmax_spin, 31);
    on(f->qmin_check, f->qmin_spin, 2);
    on(f->bt_check, f->bt_edit, "100k");
    on(f->maxrate_check, f->maxrate_edit, "900k");
    on(f->minrate_check, f->minrate_edit, "100k");
    on(f->framerate_check, f->framerate_edit, "25");
    on(f->bufsize_check, f->bufsize_edit, "2000k");
    on(f->gopsize_check, f->gopsize_edit, "12");
    on(f->bframes_check, f->bframes_spin, 2);
    // Left and right share one edit, so the single 16 has to come out twice, as "-cropleft 16
    // -cropright 16". The top and bottom crops and both pad pairs work the same way.
    on(f->Crop_Left_check);
    on(f->Crop_Right_check);
    f->Crop_lr_edit->setText("16");
    on(f->Crop_Top_check);
    on(f->Crop_Bottom_check);
    f->Crop_tb_edit->setText("8");
    on(f->Pad_left_check);
    on(f->Pad_Right_check);
    f->Pad_lr_edit->setText("4");
    on(f->Pad_Top_check);
    on(f->Pad_bottom_check);
    f->Pad_tb_edit->setText("2");
    on(f->sameq_check);
    on(f->deinterlace_check);
    on(f->copyts_check);
    on(f->fourcc_check, f->fourcc_edit, "DIVX");
    on(f->noaudio_check);
    // Item 2 is the mp3 entry and yields the stored MPDREI name, libmp3lame. Bitrate item 7 gives
    // 320k and sample rate item 3 gives 44100.
    pick(f->acodec_combo, 2);
    pick(f->abitrate_combo, 7);
    pick(f->sample_combo, 3);
    on(f->channel_check, f->channel_spin, 2);
    on(f->volume_check, f->volume_spin, 512);
    on(f->overwrite_check);
    on(f->custom_options_check, f->custom_options_edit, "-threads 2");
}

// The table behind options(). Mostly one control is set per row, so a failure points at one
// option; the rows with several controls check order and shared edits. An empty value is not
// treated alike everywhere: an empty custom codec drops -vcodec, while an empty bitrate tolerance
// still gives " -bt ".
const QList<Row> &rows()
{
    // Built once, on the first call from options_data(), which Qt Test runs after initTestCase().
    // The log paths in the rows therefore keep the tempdir of that moment, and a later change of
    // tempdir does not reach them.
    static const QList<Row> r = {
        {"default", [](Tffmpegform *) {}, 0, ""},
        {"format", [](Tffmpegform *f) { pick(f->vformat_combo, 3); }, 0, " -f mpegts"},
        {"format custom", [](Tffmpegform *f) { pick_custom(f->vformat_combo, f->vformat_edit, "nut"); },
         0, " -f nut"},
        {"no video", [](Tffmpegform *f) { on(f->novideo_check); }, 0, " -vn"},
        {"target", [](Tffmpegform *f) { pick(f->target_combo, 2); }, 0, " -target dvd-ntsc"},
        {"vcodec", [](Tffmpegform *f) { pick(f->vcodec_combo, 3); }, 0, " -vcodec mpeg2video"},
        {"vcodec h264 as stored", [](Tffmpegform *f) { pick(f->vcodec_combo, 6); }, 0,
         " -vcodec libx264"},
        {"vcodec custom", [](Tffmpegform *f) { pick_custom(f->vcodec_combo, f->vcodec_edit, "libvpx"); },
         0, " -vcodec libvpx"},
        {"vcodec custom empty", [](Tffmpegform *f) { pick_custom(f->vcodec_combo, f->vcodec_edit, ""); },
         0, ""},
        {"size", [](Tffmpegform *f) { pick(f->vsize_combo, 5); }, 0, " -s pal"},
        {"video bitrate", [](Tffmpegform *f) { pick(f->vbitrate_combo, 19); }, 0, " -b 20000k"},
        {"aspect", [](Tffmpegform *f) { pick(f->aspect_combo, 4); }, 0, " -aspect 16:9"},
        {"fixed quant", [](Tffmpegform *f) { on(f->fquant_check, f->fquant_spin, 4); }, 0,
         " -qscale 4"},
        {"qdiff", [](Tffmpegform *f) { on(f->qdiff_check, f->qdiff_spin, 3); }, 0, " -qdiff 3"},
        {"qmax before qmin in the dialog, after it in the command",
         [](Tffmpegform *f) {
             on(f->qmax_check, f->qmax_spin, 31);
             on(f->qmin_check, f->qmin_spin, 2);
         },
         0, " -qmin 2 -qmax 31"},
        {"bitrate tolerance", [](Tffmpegform *f) { on(f->bt_check, f->bt_edit, "4000k"); }, 0,
         " -bt 4000k"},
        {"bitrate tolerance empty", [](Tffmpegform *f) { on(f->bt_check); }, 0, " -bt "},
        {"max rate", [](Tffmpegform *f) { on(f->maxrate_check, f->maxrate_edit, "900k"); }, 0,
         " -maxrate 900k"},
        {"min rate", [](Tffmpegform *f) { on(f->minrate_check, f->minrate_edit, "1k"); }, 0,
         " -minrate 1k"},
        {"frame rate, buffer size, GOP size",
         [](Tffmpegform *f) {
             // Set in the reverse of the expected order, so a command that followed the clicks
             // would fail: it must read -r, -bufsize, -g.
             on(f->gopsize_check, f->gopsize_edit, "12");
             on(f->bufsize_check, f->bufsize_edit, "2000k");
             on(f->framerate_check, f->framerate_edit, "25");
         },
         0, " -r 25 -bufsize 2000k -g 12"},
        {"b-frames", [](Tffmpegform *f) { on(f->bframes_check, f->bframes_spin, 100); }, 0,
         " -bf 100"},
        {"crop left", [](Tffmpegform *f) { on(f->Crop_Left_check, f->Crop_lr_edit, "16"); }, 0,
         " -cropleft 16"},
        {"crop right", [](Tffmpegform *f) { on(f->Crop_Right_check, f->Crop_lr_edit, "16"); }, 0,
         " -cropright 16"},
        {"crop left and right share one edit",
         [](Tffmpegform *f) {
             // Only the second call fills the edit, and both sides must still read 16 from it.
             on(f->Crop_Right_check);
             on(f->Crop_Left_check, f->Crop_lr_edit, "16");
         },
         0, " -cropleft 16 -cropright 16"},
        {"crop bottom", [](Tffmpegform *f) { on(f->Crop_Bottom_check, f->Crop_tb_edit, "8"); }, 0,
         " -cropbottom 8"},
        {"crop top and bottom",
         [](Tffmpegform *f) {
             on(f->Crop_Bottom_check, f->Crop_tb_edit, "8");
             on(f->Crop_Top_check);
         },
         0, " -croptop 8 -cropbottom 8"},
        {"pad left and right",
         [](Tffmpegform *f) {
             // The right side is switched on first, but -padleft must lead.
             on(f->Pad_Right_check, f->Pad_lr_edit, "4");
             on(f->Pad_left_check);
         },
         0, " -padleft 4 -padright 4"},
        {"pad top", [](Tffmpegform *f) { on(f->Pad_Top_check, f->Pad_tb_edit, "2"); }, 0,
         " -padtop 2"},
        {"pad bottom", [](Tffmpegform *f) { on(f->Pad_bottom_check, f->Pad_tb_edit, "2"); }, 0,
         " -padbottom 2"},
        {"pass 1", [](Tffmpegform *) {}, 1, " -pass 1 -passlogfile " + log_prefix()},
        {"pass 2 between the pads and same quality",
         [](Tffmpegform *f) {
             // Pass 2 comes from the row's number, not from a control. Its options must land
             // between -padbottom and -sameq, although same quality is clicked first.
             on(f->sameq_check);
             on(f->Pad_bottom_check, f->Pad_tb_edit, "2");
         },
         2, " -padbottom 2 -pass 2 -passlogfile " + log_prefix() + " -sameq"},
        {"pass 3 adds nothing", [](Tffmpegform *) {}, 3, ""},
        {"same quality", [](Tffmpegform *f) { on(f->sameq_check); }, 0, " -sameq"},
        {"deinterlace", [](Tffmpegform *f) { on(f->deinterlace_check); }, 0, " -deinterlace"},
        {"copy timestamps", [](Tffmpegform *f) { on(f->copyts_check); }, 0, " -copyts"},
        {"fourcc", [](Tffmpegform *f) { on(f->fourcc_check, f->fourcc_edit, "XVID"); }, 0,
         " -vtag XVID"},
        {"no audio", [](Tffmpegform *f) { on(f->noaudio_check); }, 0, " -an"},
        {"acodec mp3 as stored", [](Tffmpegform *f) { pick(f->acodec_combo, 2); }, 0,
         " -acodec libmp3lame"},
        {"acodec aac as stored", [](Tffmpegform *f) { pick(f->acodec_combo, 6); }, 0,
         " -acodec aac"},
        {"acodec", [](Tffmpegform *f) { pick(f->acodec_combo, 8); }, 0, " -acodec pcm_s16le"},
        {"audio bitrate 320", [](Tffmpegform *f) { pick(f->abitrate_combo, 7); }, 0, " -ab 320k"},
        {"sample rate", [](Tffmpegform *f) { pick(f->sample_combo, 4); }, 0, " -ar 48000"},
        {"sample rate custom",
         [](Tffmpegform *f) { pick_custom(f->sample_combo, f->sample_edit, "8000"); }, 0,
         " -ar 8000"},
        {"channels", [](Tffmpegform *f) { on(f->channel_check, f->channel_spin, 2); }, 0, " -ac 2"},
        {"volume at its start value", [](Tffmpegform *f) { on(f->volume_check); }, 0, " -vol 256"},
        {"overwrite", [](Tffmpegform *f) { on(f->overwrite_check); }, 0, " -y"},
        {"custom options keep leading blanks",
         [](Tffmpegform *f) { on(f->custom_options_check, f->custom_options_edit, "  -threads 2"); },
         0, "   -threads 2"},
        {"everything", everything, 1,
         " -f avi -vn -target vcd -vcodec mpeg4 -s 320x240 -b 500k -aspect 4:3"
         " -qscale 5 -qdiff 3 -qmin 2 -qmax 31 -bt 100k -maxrate 900k -minrate 100k"
         " -r 25 -bufsize 2000k -g 12 -bf 2 -cropleft 16 -cropright 16 -croptop 8"
         " -cropbottom 8 -padleft 4 -padright 4 -padtop 2 -padbottom 2 -pass 1 -passlogfile "
             + log_prefix()
             + " -sameq -deinterlace -copyts -vtag DIVX -an -acodec libmp3lame -ab 320k"
               " -ar 44100 -ac 2 -vol 512 -y -threads 2"},
    };
    return r;
}

// Waits for the progress window's result line of the job just started.
QString wait_for_job()
{
    const auto done = [] {
        const QString log = progressform->Memo1->toPlainText();
        return log.contains(QStringLiteral("----------->Success !"))
            || log.contains(QStringLiteral("----------->FAILED !"));
    };
    // A job without a result in time gives a text that matches neither outcome, so the caller's
    // QCOMPARE fails and shows it.
    if (!testutil::wait_until(done, 60000))
        return QStringLiteral("(no result)");
    // Takes only the last line. The callers' comparison thus also requires that nothing, not even
    // a line break, follows the result.
    return progressform->Memo1->toPlainText().section(QLatin1Char('\n'), -1);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() before each test and
// each data row. A test may change the windows freely as far as init() resets them; other globals
// it must restore itself, as hostilePaths() does with tempdir.
class FfmpegCommandTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testutil::Sandbox> sandbox;
    // Holds the error boxes raised during a test; init() empties it so that one row's errors do
    // not count against the next.
    std::unique_ptr<testutil::Boxes> boxes;
    QString input;  // the first row's file
    QString outdir;

    // The whole command for the dropped clip with the .avi extension set by init(). For " -vn" it
    // is ffmpeg -i "<input>" -vn "<outdir>/clip.avi"; for empty options one blank remains between
    // the two paths.
    QString expected(const QString &options) const
    {
        // The three texts go in through one arg() call, so a percent sign and digit inside a path
        // are not taken for another placeholder, as they could be with chained calls.
        return QStringLiteral("ffmpeg -i \"%1\"%2 \"%3/clip.avi\"").arg(input, options, outdir);
    }

private slots:
    void initTestCase()
    {
        // The sandbox comes first because the clip and the output directory live in its work
        // directory. cleanupTestCase() takes things down in reverse, with the sandbox last.
        sandbox = std::make_unique<testutil::Sandbox>();
        boxes = std::make_unique<testutil::Boxes>();
        create_windows({});
        outdir = sandbox->work() + QStringLiteral("/out");
        QVERIFY(QDir().mkpath(outdir));
        input = sandbox->work() + QStringLiteral("/clip.mp4");
        QVERIFY(testutil::make_clip(input, 2));
        // Dropping the file fills the item list as a user would. The tests rely on exactly one
        // item being there, and a failure here keeps them from running.
        zarvoform->FormDropFiles({input});
        QCOMPARE(item_list.size(), 1);
    }

    void cleanupTestCase()
    {
        destroy_windows();
        boxes.reset();
        sandbox.reset();
    }

    void init()
    {
        // Clears what the previous test or row set in the dialog. Without it options would pile up
        // and the exact comparisons would fail.
        ffmpegform->reset_button->click();
        // otherEncoderBuildsNothing() picks another encoder and capture() switches ivtv on, so
        // both are put back here.
        zarvoform->ffmpegrad->setChecked(true);
        zarvoform->ivtv_check->setChecked(false);
        zarvoform->DirectoryEdit1->setText(outdir);
        zarvoform->ExtCombo->setEditText(QStringLiteral(".avi"));
        // Some tests delete or replace this file. With all four names in it, a build takes them
        // from here and does not start ffmpeg to look for them.
        testutil::write_file(confpath, names_stored);
        boxes->clear();
    }

    // "Encoder Settings" hands over the main window's extension, then shows the dialog.
    void encoderSettingsShowsDialog()
    {
        // Hidden first, so that being visible afterwards can only come from the button.
        ffmpegform->hide();
        // Differs from the .avi set by init(), so the comparison below shows that the value was
        // handed over by this click.
        zarvoform->ExtCombo->setEditText(QStringLiteral(".mkv"));
        zarvoform->Button2->click();
        QVERIFY(ffmpegform->isVisible());
        QCOMPARE(ffmpegform->extension, QStringLiteral(".mkv"));
        ffmpegform->ok_button->click();
        QVERIFY(!ffmpegform->isVisible());
    }

    void options_data()
    {
        QTest::addColumn<int>("row");
        // Only the index travels as test data; options() looks the row up again in the same static
        // list.
        for (int i = 0; i < rows().size(); ++i)
            QTest::newRow(rows().at(i).name) << i;
    }

    void options()
    {
        QFETCH(int, row);
        const Row &r = rows().at(row);
        r.setup(ffmpegform);
        // Compares the complete text, so order, blanks and quotes count as much as the values.
        QCOMPARE(zarvoform->ffmpeg_command(input, 0, r.pass), expected(r.options));
        QVERIFY(boxes->errors.isEmpty());
    }

    // The first build finds today's encoder names and stores all four; the
    // xvid item then runs the xvid encoder (the avi muxer tags its stream
    // "xvid", ffmpeg's own mpeg4 "FMP4"), and a later build starts no ffmpeg.
    void xvidProbedAndUsed()
    {
        // Removes the names init() stored, which forces a probe. The ffmpeg in use must offer aac,
        // libx264, libxvid and libmp3lame, or the stored file will not match.
        QFile::remove(confpath);
        pick(ffmpegform->vcodec_combo, 5);
        const QString cmd = zarvoform->ffmpeg_command(input, 0, 0);
        QCOMPARE(cmd, expected(" -vcodec libxvid"));
        QCOMPARE(testutil::read_file(confpath), names_stored);

        const QString target = outdir + QStringLiteral("/clip.avi");
        // The command has no -y, and ffmpeg does not simply overwrite an existing file without it.
        // Removing the target also makes sure the file inspected later is this job's.
        QFile::remove(target);
        progressform->Memo1->clear();
        zarvoform->start_job(cmd, 0, 1, 1);
        QCOMPARE(wait_for_job(), QStringLiteral("----------->Success !"));
        // ffmpeg called with an input and no output prints the stream description and then ends
        // with an error, so only its text is of use here.
        const QString info = testutil::run_output("ffmpeg", {"-hide_banner", "-i", target});
        QVERIFY2(info.contains("Video: mpeg4 (Simple Profile) (xvid / "), qPrintable(info));

        // Until the end of the function ffmpeg cannot be found; ffmpegMissing() shows that a probe
        // would then throw. An equal command therefore means the names came from the file.
        const testutil::ScopedPath nothing_found("");
        QCOMPARE(zarvoform->ffmpeg_command(input, 0, 0), cmd);
        QCOMPARE(testutil::read_file(confpath), names_stored);
    }

    // An xvid name stored empty by an older probe is looked for again.
    void xvidStoredEmptyProbedAgain()
    {
        testutil::write_file(confpath, "<?xml version=\"1.0\"?>\n"
                                       "<CONFIG AAC=\"aac\" AVC=\"h264\" XVID=\"\" MPDREI=\"mp3\"/>\n");
        pick(ffmpegform->vcodec_combo, 5);
        QCOMPARE(zarvoform->ffmpeg_command(input, 0, 0), expected(" -vcodec libxvid"));
        // Only the xvid name is looked up again. The stored h264 stays, although a full probe
        // would have given libx264.
        QCOMPARE(cur_vprofile->xvid_codec, QStringLiteral("libxvid"));
        QCOMPARE(cur_vprofile->avc_codec, QStringLiteral("h264"));
    }

    void otherEncoderBuildsNothing_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::newRow("mencoder") << "mencoderrad";
        QTest::newRow("ffmpeg2theora") << "fftherad";
    }

    void otherEncoderBuildsNothing()
    {
        QFETCH(QString, radio);
        // init() has just written this file, so it must go first for its absence at the end to
        // mean anything.
        QFile::remove(confpath);
        zarvoform->findChild<QRadioButton *>(radio)->setChecked(true);
        QCOMPARE(zarvoform->ffmpeg_command(input, 0, 0), QString());
        QVERIFY(!QFile::exists(confpath)); // no probe, nothing stored
    }

    void capture()
    {
        // In capture mode the path and the number passed in do not show up: the input is
        // /dev/video0 and the target is called record. Directory, extension and dialog options
        // still apply, and the blank in the directory checks the quoting.
        zarvoform->ivtv_check->setChecked(true);
        zarvoform->DirectoryEdit1->setText(QStringLiteral("/rec dir"));
        zarvoform->ExtCombo->setEditText(QStringLiteral(".mpg"));
        on(ffmpegform->overwrite_check);
        QCOMPARE(zarvoform->ffmpeg_command(QStringLiteral("ignored"), 42, 0),
                 QStringLiteral("ffmpeg -i \"/dev/video0\" -y \"/rec dir/record.mpg\""));
    }

    // Paths reach ffmpeg as one argument each, whatever they hold.
    void hostilePaths()
    {
        const QString odd_dir = sandbox->work() + QStringLiteral("/it's \"odd\"");
        // Pasted between plain quotes, this name would break into several arguments, with a -y
        // among them. The command is only built here and not run, so the file need not exist.
        const QString odd_input = sandbox->work() + QStringLiteral("/a\" -y \"b.mp4");
        const QString old_temp = tempdir;
        tempdir = sandbox->work() + QStringLiteral("/tmp \"x\"/");
        zarvoform->DirectoryEdit1->setText(odd_dir);
        const QString cmd = zarvoform->ffmpeg_command(odd_input, 0, 2);
        // Restored before the comparison, because a failing QCOMPARE returns from the function and
        // would leave the odd directory to the tests that follow.
        tempdir = old_temp;
        // Splits the command back into arguments, so the check does not depend on how the quotes
        // are written. The target is still named clip and not after odd_input, so its name does
        // not come from the path argument.
        QCOMPARE(split_command_line(cmd),
                 (QStringList{"ffmpeg", "-i", odd_input, "-pass", "2", "-passlogfile",
                              sandbox->work() + "/tmp \"x\"/zarvopasslog.log",
                              odd_dir + "/clip.avi"}));
    }

    // A probe that cannot run ends the build; the previous profile stays current.
    void ffmpegMissing()
    {
        // A build that works, with the names from init(), makes sure there is a current profile to
        // compare with afterwards.
        QVERIFY(!zarvoform->ffmpeg_command(input, 0, 0).isEmpty());
        const vprofile *before = cur_vprofile.get();
        // Three of the four names are absent, so the next build has to probe.
        testutil::write_file(confpath, "<?xml version=\"1.0\"?>\n<CONFIG AVC=\"h264\"/>\n");
        QString message;
        try {
            // Lives only inside the try block, so the search path is back before the comparisons.
            // If nothing is thrown, message stays empty and the first comparison fails.
            const testutil::ScopedPath nothing_found("");
            zarvoform->ffmpeg_command(input, 0, 0);
        } catch (const EProcess &e) {
            message = e.message();
        }
        QCOMPARE(message, QStringLiteral("Executable not found: \"ffmpeg\""));
        // Compares the pointers, not the contents: the failed build must not have put another
        // profile in its place.
        QCOMPARE(cur_vprofile.get(), before);
    }

    void realRuns_data()
    {
        QTest::addColumn<QString>("ext");
        // Selects the dialog changes in realRuns(); 0 leaves the dialog as init() reset it.
        QTest::addColumn<int>("setup");
        QTest::addColumn<QStringList>("report"); // what ffmpeg -i of the target shows
        QTest::newRow("default") << ".avi" << 0 << QStringList{"Input #0, avi", "Video:", "Audio:"};
        QTest::newRow("mpeg4 with a bitrate, mp2 audio")
            << ".avi" << 1 << QStringList{"Video: mpeg4", "Audio: mp2"};
        QTest::newRow("size, aspect, frame rate")
            << ".mp4" << 2 << QStringList{"320x240", "DAR 4:3", "15 fps"};
    }

    void realRuns()
    {
        QFETCH(QString, ext);
        QFETCH(int, setup);
        QFETCH(QStringList, report);
        Tffmpegform *f = ffmpegform;
        // Picks mpeg4 at 500k with mp2 audio.
        if (setup == 1) {
            pick(f->vcodec_combo, 4);
            pick(f->vbitrate_combo, 6);
            pick(f->acodec_combo, 5);
        } else if (setup == 2) {
            // Picks 320x240 at 4:3, which the report must show as "320x240" and "DAR 4:3",
            // together with the typed 15 frames per second.
            pick(f->vsize_combo, 2);
            pick(f->aspect_combo, 2);
            on(f->framerate_check, f->framerate_edit, "15");
        }
        zarvoform->ExtCombo->setEditText(ext);
        const QString target = outdir + QStringLiteral("/clip") + ext;
        // Rows share the name clip.avi with other tests, and without -y an old file would stand in
        // the way of the new one.
        QFile::remove(target);
        progressform->Memo1->clear();
        zarvoform->start_job(zarvoform->ffmpeg_command(input, 0, 0), 0, 1, 1);
        QCOMPARE(wait_for_job(), QStringLiteral("----------->Success !"));
        const QString info = testutil::run_output("ffmpeg", {"-hide_banner", "-i", target});
        for (const QString &s : report)
            QVERIFY2(info.contains(s), qPrintable(info));
    }

    void twoPasses()
    {
        pick(ffmpegform->vcodec_combo, 4);
        pick(ffmpegform->vbitrate_combo, 3);
        ffmpegform->twopass_check->click();
        const QString target = outdir + QStringLiteral("/clip.avi");
        // ffmpeg treats -passlogfile as a prefix and adds the stream number and .log, so
        // zarvopasslog.log becomes zarvopasslog.log-0.log.
        const QString log = tempdir + QStringLiteral("zarvopasslog.log-0.log");
        QFile::remove(target);
        // Removed so that finding it later proves pass 1 wrote it.
        QFile::remove(log);
        progressform->Memo1->clear();
        zarvoform->start_job(zarvoform->ffmpeg_command(input, 0, 1), 0, 1, 1);
        QCOMPARE(wait_for_job(), QStringLiteral("----------->Success !"));
        QVERIFY(QFile::exists(log));
        QVERIFY(QFile::remove(target)); // as the sequencer does before pass 2
        // The success line of pass 1 is still in the memo and would otherwise end the wait for
        // pass 2 at once.
        progressform->Memo1->clear();
        // Pass 2 needs the log pass 1 left, so tempdir and the dialog must stay unchanged between
        // the two builds.
        zarvoform->start_job(zarvoform->ffmpeg_command(input, 0, 2), 0, 1, 1);
        QCOMPARE(wait_for_job(), QStringLiteral("----------->Success !"));
        const QString info = testutil::run_output("ffmpeg", {"-hide_banner", "-i", target});
        QVERIFY2(info.contains("Video: mpeg4"), qPrintable(info));
    }

    // Options today's ffmpeg no longer knows still go in; ffmpeg refuses them
    // and the job is reported failed with its own words.
    void oldOptionsFail_data()
    {
        QTest::addColumn<int>("setup");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("same quality") << 0 << "Unrecognized option 'sameq'";
        QTest::newRow("deinterlace") << 1 << "Unrecognized option 'deinterlace'";
        QTest::newRow("crop") << 2 << "Unrecognized option 'cropleft'";
        QTest::newRow("pad") << 3 << "Unrecognized option 'padtop'";
    }

    void oldOptionsFail()
    {
        QFETCH(int, setup);
        QFETCH(QString, complaint);
        Tffmpegform *f = ffmpegform;
        if (setup == 0)
            on(f->sameq_check);
        else if (setup == 1)
            on(f->deinterlace_check);
        else if (setup == 2)
            on(f->Crop_Left_check, f->Crop_lr_edit, "16");
        else
            on(f->Pad_Top_check, f->Pad_tb_edit, "8");
        // The target is not removed here: ffmpeg rejects an unknown option while reading its
        // command line, before it opens any file.
        progressform->Memo1->clear();
        zarvoform->start_job(zarvoform->ffmpeg_command(input, 0, 0), 0, 1, 1);
        QCOMPARE(wait_for_job(), QStringLiteral("----------->FAILED !"));
        // ffmpeg's own words are looked for in the output window, not in the progress memo. Each
        // row names a different option, so text left by an earlier row cannot satisfy a later one.
        QVERIFY2(Output_Form->Memo1->toPlainText().contains(complaint),
                 qPrintable(Output_Form->Memo1->toPlainText()));
    }
};

// Creates the application object the widgets need and runs the slots. The moc include after it is
// required because a class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(FfmpegCommandTest)
#include "test_ffmpeg_command.moc"
