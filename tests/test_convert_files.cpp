// What Convert refuses, asks about and deletes for the command in the
// command window, with the real encoders (the stand-in ffmpeg2theora):
// files named in every way an encoder names them, shell syntax, wrappers,
// programs found as a shell finds them.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include "app/app.h"
#include "main/Zarvomat.h"
#include "main/globals.h"
#include "main/progress.h"
#include "platform/process.h"
#include "settings/ffmpegset.h"
#include "support/testutil.h"

namespace {

const QString kOwnInput = QStringLiteral(
    "The Target File is the input file itself. Please choose another output directory or extension !");
const QString kOwnConfig = QStringLiteral(
    "The Target File is the configuration file, which holds your profiles. Please choose another "
    "output directory or extension !");
const QString kQuestion =
    QStringLiteral("Target exists !|The Target File already exists. Overwrite ?|");

bool done()
{
    return !zarvoform->Process1->Running() && !progressform->IdleTimer1->isActive()
        && !zarvoform->twopass_running;
}

QString log_text()
{
    return progressform->Memo1->toPlainText();
}

// Every file under a folder, with its bytes.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        files[f] = testutil::read_file(f);
    }
    return files;
}

} // namespace

class ConvertFilesTest : public QObject {
    Q_OBJECT
    testutil::Sandbox *sandbox = nullptr;
    testutil::Boxes *boxes = nullptr;
    QString clip; // 2 s, mpeg4 video and mp3 sound in avi
    QString in, out;

    // @in the selected file, @d its folder, @out the output folder, @home HOME.
    QString expand(QString text) const
    {
        return text.replace("@in", in + "/a.avi")
            .replace("@d", in)
            .replace("@out", out)
            .replace("@home", sandbox->home());
    }

    void select(const QString &name)
    {
        boxes->open_files = {in + "/" + name};
        zarvoform->Open_Button->click();
        zarvoform->ListView1->setCurrentItem(zarvoform->ListView1->topLevelItem(0));
    }

    static void convert()
    {
        QVERIFY(testutil::wait_until([] { return zarvoform->Convert_Button->isEnabled(); }, 5000));
        zarvoform->Convert_Button->click();
    }

    // Types the command, as the user may, and converts the selected file,
    // with the encoder it names checked unless told otherwise.
    void convert_typed(const QString &command, bool check_its_encoder = true)
    {
        if (check_its_encoder && command.startsWith("mencoder"))
            zarvoform->mencoderrad->setChecked(true);
        zarvoform->Command_Memo->setPlainText(expand(command));
        convert();
        QVERIFY(testutil::wait_until(done, 60000));
    }

private slots:
    void initTestCase()
    {
        sandbox = new testutil::Sandbox;
        boxes = new testutil::Boxes;
        clip = sandbox->work() + "/clip.avi";
        QVERIFY(testutil::make_clip(clip, 2.0, true, true, {"-c:v", "mpeg4", "-c:a", "libmp3lame"}));
        create_windows({});
        zarvoform->show();
        // The profiles and the output folder live here; the store must exist.
        testutil::write_file(confpath, "<?xml version=\"1.0\"?>\n<CONFIG profiles=\"zarvo\"/>\n");
    }

    void init()
    {
        boxes->clear();
        zarvoform->Clear_Files_Button->click();
        zarvoform->ffmpegrad->setChecked(true);
        ffmpegform->twopass_check->setChecked(false);
        progressform->Memo1->clear();
        in = sandbox->work() + "/in";
        out = sandbox->work() + "/out";
        for (const QString &d : {in, out}) {
            QDir(d).removeRecursively();
            QDir().mkpath(d);
        }
        for (const char *name : {"a.avi", "b.avi", "part000.avi", "shot_001.png"})
            QVERIFY(QFile::copy(clip, in + "/" + name));
        zarvoform->DirectoryEdit1->setText(out);
        zarvoform->ExtCombo->setCurrentIndex(0); // .avi
    }

    void cleanupTestCase()
    {
        destroy_windows();
        delete boxes;
        delete sandbox;
    }

    // However the command names the file it writes, a file it reads, the
    // selected file and the configuration file are never written over:
    // Convert refuses and names the file, and nothing runs.
    void refusesWritingOverWhatItReads_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("over");
        QTest::newRow("a segment pattern")
            << "part000.avi" << R"(ffmpeg -i "@d/part000.avi" -c copy -f segment -segment_time 1 "@d/part%03d.avi")"
            << "@d/part000.avi";
        QTest::newRow("an image sequence from another start")
            << "shot_001.png" << R"(ffmpeg -i "@in" -start_number 5 "@d/shot_%03d.png")" << "@d/shot_001.png";
        QTest::newRow("a part of the tee muxer")
            << "a.avi" << R"(ffmpeg -i "@in" -map 0 -c copy -f tee "[f=avi]@out/x.avi|[f=avi]@in")" << "@in";
        QTest::newRow("the tee protocol")
            << "a.avi" << R"(ffmpeg -i "@d/b.avi" -c copy -f avi "tee:@in")" << "@in";
        QTest::newRow("a part of concat as the target")
            << "a.avi" << R"(ffmpeg -i "concat:@in|@d/b.avi" -c copy -y "@d/b.avi")" << "@d/b.avi";
        QTest::newRow("a movie filter's file")
            << "a.avi" << R"(ffmpeg -i "@in" -vf "movie=@d/b.avi[m];[in][m]overlay" -y "@d/b.avi")"
            << "@d/b.avi";
        QTest::newRow("a flag that takes no value before -i")
            << "a.avi" << R"(ffmpeg -i "@in" -recast_media -i "@d/b.avi" -map 0 -y "@d/b.avi")" << "@d/b.avi";
        QTest::newRow("mencoder's -audiofile")
            << "a.avi" << R"(mencoder "@in" -ovc copy -oac copy -audiofile "@d/b.avi" -o "@d/b.avi")"
            << "@d/b.avi";
        QTest::newRow("mencoder's options in upper case")
            << "a.avi" << R"(mencoder -NOSOUND -OVC copy "@d/b.avi" -O "@in")" << "@in";
        QTest::newRow("ffmpeg2theora's --output=")
            << "a.avi" << R"(ffmpeg2theora "@d/b.avi" "--output=@in")" << "@in";
        QTest::newRow("the configuration file as the target")
            << "a.avi" << R"(ffmpeg -i "@in" -f avi -y "@home/.zarvoconf")" << "@home/.zarvoconf";
        QTest::newRow("md5's sum into the configuration file")
            << "a.avi" << R"(ffmpeg -i "@in" -f md5 "md5:@home/.zarvoconf")" << "@home/.zarvoconf";
    }

    void refusesWritingOverWhatItReads()
    {
        QFETCH(QString, selected);
        QFETCH(QString, command);
        QFETCH(QString, over);
        select(selected);
        const QMap<QString, QByteArray> before = snapshot(sandbox->work());
        const QByteArray config = testutil::read_file(confpath);
        boxes->answers = {true};
        convert_typed(command);
        const QString text = over.startsWith("@home") ? kOwnConfig : kOwnInput;
        QCOMPARE(boxes->messages, QStringList{text + "|It would write over " + expand(over)});
        QVERIFY(boxes->questions.isEmpty());
        QCOMPARE(log_text(), QString());
        QCOMPARE(snapshot(sandbox->work()), before);
        QCOMPARE(testutil::read_file(confpath), config);
    }

    // Every existing file the command writes is asked about, by its full
    // path (the first few of a pattern's). No runs nothing; on Yes the
    // encoder writes over them.
    void asksBeforeWritingOverExisting_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("existing"); // in @out
        QTest::addColumn<QString>("listed");
        QTest::newRow("an image sequence over the user's images")
            << R"(ffmpeg -i "@in" -frames:v 8 "@out/img%03d.png")"
            << QStringList{"img001.png", "img002.png", "img003.png", "img004.png", "img005.png",
                           "img006.png", "img007.png", "img.png"}
            << "@out/img001.png\n@out/img002.png\n@out/img003.png\n@out/img004.png\n@out/img005.png\n"
               "and 2 more";
        QTest::newRow("a part of the tee muxer")
            << R"(ffmpeg -i "@in" -map 0 -c copy -f tee "[f=avi]@out/x.avi|[f=avi]@out/y.avi")"
            << QStringList{"y.avi"} << "@out/y.avi";
        QTest::newRow("md5's file") << R"(ffmpeg -i "@in" -f md5 "md5:@out/notes.txt")"
                                    << QStringList{"notes.txt"} << "@out/notes.txt";
        QTest::newRow("mencoder's -O") << R"(mencoder "@in" -ovc copy -nosound -O "@out/x.avi")"
                                       << QStringList{"x.avi"} << "@out/x.avi";
        QTest::newRow("a mencoder target with a colon")
            << R"(mencoder "@in" -ovc copy -nosound -o "@out/12:30.avi")" << QStringList{"12:30.avi"}
            << "@out/12:30.avi";
        QTest::newRow("an ffmpeg2theora flag before -o")
            << R"(ffmpeg2theora "@in" --nosound -o "@out/x.ogg")" << QStringList{"x.ogg"} << "@out/x.ogg";
    }

    void asksBeforeWritingOverExisting()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, existing);
        QFETCH(QString, listed);
        select("a.avi");
        for (const QString &f : existing)
            testutil::write_file(out + "/" + f, "the user's file");
        const QMap<QString, QByteArray> before = snapshot(sandbox->work());
        boxes->answers = {false};
        convert_typed(command);
        QCOMPARE(boxes->questions, QStringList{kQuestion + expand(listed)});
        QCOMPARE(snapshot(sandbox->work()), before);
        QCOMPARE(log_text(), QString());

        boxes->clear();
        boxes->answers = {true};
        convert_typed(command);
        QCOMPARE(boxes->questions.size(), 1);
        QVERIFY2(log_text().endsWith("----------->Success !"), qPrintable(log_text()));
        for (const QString &f : existing) {
            const QByteArray now = testutil::read_file(out + "/" + f);
            QCOMPARE(now == "the user's file", f == "img.png"); // no name of the pattern
        }
    }

    // No shell runs the command: its syntax would reach the encoder as file
    // names. Refused, naming the word; nothing runs or is deleted.
    void refusesShellSyntax_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("word");
        QTest::newRow("a redirection") << R"(ffmpeg -i "@in" -y "@out/x.avi" 2> "@out/encode.log")" << "2>";
        QTest::newRow("and then") << R"(ffmpeg -i "@in" -y "@out/x.avi" && mv "@out/x.avi" "@out/final.avi")"
                                  << "&&";
        QTest::newRow("a pipe") << R"(ffmpeg -i "@in" -f avi - | tee "@out/encode.log")" << "|";
    }

    void refusesShellSyntax()
    {
        QFETCH(QString, command);
        QFETCH(QString, word);
        select("a.avi");
        for (const char *f : {"x.avi", "encode.log", "final.avi"})
            testutil::write_file(out + "/" + f, "the user's file");
        const QMap<QString, QByteArray> before = snapshot(sandbox->work());
        boxes->answers = {true};
        convert_typed(command);
        QCOMPARE(boxes->messages,
                 QStringList{"The command is run without a shell: \"" + word
                             + "\" would be handed to the encoder as it stands. Please remove it !"});
        QVERIFY(boxes->questions.isEmpty());
        QCOMPARE(snapshot(sandbox->work()), before);
        QCOMPARE(log_text(), QString());
    }

    // The encoder behind a wrapper is found before anything goes, and the
    // job is judged by that encoder's output, whichever one is checked.
    void theEncoderThatRuns_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("theora_on_path");
        QTest::addColumn<QString>("error");
        QTest::newRow("behind nice, missing") << R"(nice ffmpeg2theora "@in" -o "@out/x.ogg")" << false
                                              << "Executable not found: \"ffmpeg2theora\"";
        QTest::newRow("behind nice") << R"(nice -n 5 ffmpeg2theora "@in" -o "@out/x.ogg")" << true << "";
        QTest::newRow("mencoder, ffmpeg checked")
            << R"(mencoder "@in" -ovc copy -nosound -info comment=ffmpeg -o "@out/x.ogg")" << true << "";
        QTest::newRow("ffmpeg2theora, ffmpeg checked") << R"(ffmpeg2theora "@in" -o "@out/x.ogg")" << true
                                                       << "";
    }

    void theEncoderThatRuns()
    {
        QFETCH(QString, command);
        QFETCH(bool, theora_on_path);
        QFETCH(QString, error);
        select("a.avi");
        testutil::write_file(out + "/x.ogg", "the user's file");
        QByteArray path = qgetenv("PATH");
        if (!theora_on_path)
            path.replace(QByteArray(ZARVO_FIXTURES) + ':', QByteArray());
        boxes->answers = {true};
        {
            const testutil::ScopedPath scoped(path);
            convert_typed(command, false);
        }
        if (!error.isEmpty()) {
            QCOMPARE(boxes->errors, QStringList{error});
            QVERIFY(boxes->questions.isEmpty());
            QCOMPARE(testutil::read_file(out + "/x.ogg"), QByteArray("the user's file"));
            QCOMPARE(log_text(), QString());
            return;
        }
        QVERIFY(boxes->errors.isEmpty());
        QCOMPARE(boxes->questions, QStringList{kQuestion + out + "/x.ogg"});
        QVERIFY2(log_text().endsWith("----------->Success !"), qPrintable(log_text()));
        QVERIFY(testutil::read_file(out + "/x.ogg") != "the user's file");
    }

    // A folder or a file named like the encoder in the current folder
    // changes nothing: the encoder and the probes are found on PATH.
    void noProgramFromTheCurrentFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a plain file") << "plain";
        QTest::newRow("an executable") << "executable";
    }

    void noProgramFromTheCurrentFolder()
    {
        QFETCH(QString, kind);
        const QString cwd = sandbox->work() + "/cwd";
        QDir(cwd).removeRecursively();
        QDir().mkpath(cwd);
        const QString fake = cwd + "/ffmpeg";
        if (kind == "folder") {
            QDir().mkpath(fake);
        } else {
            testutil::write_file(fake, QByteArray("#!/bin/sh\necho ran > \"") + QFile::encodeName(cwd)
                                           + "/ran\"\n");
            QFile::setPermissions(fake, kind == "plain" ? QFile::ReadOwner | QFile::WriteOwner
                                                        : QFile::ReadOwner | QFile::WriteOwner
                                                              | QFile::ExeOwner);
        }
        const QString old_cwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(cwd));
        select("a.avi");
        zarvoform->Create_Command_Button->click();
        convert();
        const bool ended = testutil::wait_until(done, 60000);
        const int max = progressform->ProgressBar1->maximum();
        QDir::setCurrent(old_cwd);
        QVERIFY(ended);
        QVERIFY(boxes->errors.isEmpty());
        QVERIFY2(log_text().endsWith("----------->Success !"), qPrintable(log_text()));
        QCOMPARE(max, 2); // the duration probe ran the real ffmpeg too
        QVERIFY(!QFileInfo::exists(cwd + "/ran"));
        QString why;
        QVERIFY2(testutil::decodes_whole(out + "/a.avi", 2.0, &why), qPrintable(why));
    }

    // A command ending in an option that wants a value writes no plain
    // target: its output is asked about, but Yes deletes nothing, and ffmpeg
    // refuses the command by itself.
    void yesDeletesOnlyAPlainTarget()
    {
        select("a.avi");
        testutil::write_file(out + "/x.avi", "the user's file");
        boxes->answers = {true};
        convert_typed(R"(ffmpeg -i "@in" -c copy "@out/x.avi" -t)");
        QCOMPARE(boxes->questions, QStringList{kQuestion + out + "/x.avi"});
        QCOMPARE(testutil::read_file(out + "/x.avi"), QByteArray("the user's file"));
        QVERIFY(log_text().endsWith("----------->FAILED !"));
    }

    // A two-pass encoding runs the commands built from the settings: the
    // question is about their target, and a target edited in the command
    // window is neither asked about nor touched.
    void twoPassAsksAboutTheBuiltTarget()
    {
        select("a.avi");
        ffmpegform->twopass_check->setChecked(true);
        zarvoform->Create_Command_Button->click();
        QString edited = zarvoform->Command_Memo->toPlainText();
        edited.replace(out + "/a.avi", out + "/edited.avi");
        zarvoform->Command_Memo->setPlainText(edited);
        testutil::write_file(out + "/a.avi", "the user's file");
        testutil::write_file(out + "/edited.avi", "the user's other file");
        boxes->answers = {true};
        convert();
        QVERIFY(testutil::wait_until(done, 90000));
        QCOMPARE(boxes->questions, QStringList{kQuestion + out + "/a.avi"});
        QCOMPARE(testutil::read_file(out + "/edited.avi"), QByteArray("the user's other file"));
        QString why;
        QVERIFY2(testutil::decodes_whole(out + "/a.avi", 2.0, &why), qPrintable(why));
    }

    // A batch asks nothing: a row whose command would write over an
    // existing file is skipped, as one whose target exists.
    void batchSkipsWhatAPatternWouldWriteOver()
    {
        boxes->open_files = {in + "/a.avi", in + "/b.avi"};
        zarvoform->Open_Button->click();
        zarvoform->ExtCombo->setEditText("_%03d.png");
        testutil::write_file(out + "/a_002.png", "the user's image");
        zarvoform->batch_check->setChecked(true);
        convert();
        QVERIFY(testutil::wait_until([] { return !zarvoform->batch_running && done(); }, 60000));
        zarvoform->batch_check->setChecked(false);
        zarvoform->ExtCombo->setCurrentIndex(0);
        QCOMPARE(testutil::read_file(out + "/a_002.png"), QByteArray("the user's image"));
        QVERIFY(!QFileInfo::exists(out + "/a_001.png"));
        QVERIFY(QFileInfo::exists(out + "/b_001.png"));
        QVERIFY2(log_text().startsWith("Skipping file " + out + "/a_002.png because the target exists"),
                 qPrintable(log_text()));
        QVERIFY(log_text().endsWith("----------->Success !"));
        QVERIFY(boxes->questions.isEmpty());
    }
};

QTEST_MAIN(ConvertFilesTest)
#include "test_convert_files.moc"
