// The ffmpeg option mapping: every combo item's value, and the codec probe
// over "ffmpeg -encoders" with the names it keeps in the store.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include "main/globals.h"
#include "main/vprofile.h"
#include "platform/errors.h"
#include "platform/lcl.h"
#include "settings/ffmpegset.h"
#include "support/testutil.h"

namespace {

using Getter = QString (vprofile::*)() const;

// combo and edit are object names for findChild(), so renaming a widget on the form breaks the
// lookup at run time, not at compile time.
struct Mapping {
    const char *getter;
    Getter get;
    const char *combo;
    const char *edit;
    QStringList values; // by index; index 0 and the custom item are handled apart
};

// XV, AV, M3 and AA stand for the probed encoder names.
const QList<Mapping> &mappings()
{
    // The length of each list also fixes where the custom item sits: get_vsize has values 0 to 5,
    // so custom is 6 and the combo must hold seven items. A new combo item needs its value at the
    // same position here.
    static const QList<Mapping> m = {
        {"get_vcodec", &vprofile::get_vcodec, "vcodec_combo", "vcodec_edit",
         {"", "copy", "mpeg1video", "mpeg2video", "mpeg4", "XV", "AV", "h263", "h263p", "flv",
          "dvvideo", "libtheora", "wmv1", "wmv2", "asv1", "asv2", "rv10", "rv20", "rawvideo"}},
        {"get_acodec", &vprofile::get_acodec, "acodec_combo", "acodec_edit",
         {"", "copy", "M3", "vorbis", "ac3", "mp2", "AA", "adpcm_ima_wav", "pcm_s16le",
          "libamr_nb", "libamr_wb", "flac", "wmav1", "wmav2"}},
        {"get_format", &vprofile::get_format, "vformat_combo", "vformat_edit",
         {"", "avi", "mpeg", "mpegts", "dvd", "vcd", "svcd", "vob", "flv", "mp4", "mov", "3gp",
          "3g2", "matroska", "asf", "rm", "rawvideo", "wav", "flac", "mp3", "ogg", "m4v"}},
        {"get_vbitrate", &vprofile::get_vbitrate, "vbitrate_combo", "vbitrate_edit",
         {"", "50k", "100k", "200k", "300k", "400k", "500k", "600k", "700k", "800k", "900k",
          "1000k", "1200k", "1500k", "2000k", "2500k", "5000k", "10000k", "15000k", "20000k"}},
        {"get_abitrate", &vprofile::get_abitrate, "abitrate_combo", "abitrate_edit",
         {"", "32k", "56k", "64k", "128k", "192k", "256k", "320k"}},
        {"get_vsize", &vprofile::get_vsize, "vsize_combo", "vsize_edit",
         {"", "176x144", "320x240", "640x480", "ntsc", "pal"}},
        {"get_aspect", &vprofile::get_aspect, "aspect_combo", "aspect_edit",
         {"", "1:1", "4:3", "5:4", "16:9"}},
        {"get_target", &vprofile::get_target, "target_combo", "target_edit",
         {"", "dvd-pal", "dvd-ntsc", "vcd", "svcd"}},
        {"get_samplerate", &vprofile::get_samplerate, "sample_combo", "sample_edit",
         {"", "11025", "22050", "44100", "48000"}},
    };
    return m;
}

// A stand-in for ffmpeg that prints the list beside it and notes each run's
// arguments; its standard error holds every candidate, which must not count.
const char fake_ffmpeg[] = "#!/bin/sh\n"
                           "here=$(dirname \"$0\")\n"
                           "echo \"run $*\" >> \"$here/runs\"\n"
                           "echo 'libxvid libx264 libmp3lame libfaac' >&2\n"
                           "cat \"$here/list\"\n";

const QByteArray decl = "<?xml version=\"1.0\"?>\n";

// With four non-blank keys the constructor starts no process, so the getter tests need no ffmpeg.
const QByteArray all_stored =
    "<?xml version=\"1.0\"?>\n<CONFIG AAC=\"AA\" AVC=\"AV\" XVID=\"XV\" MPDREI=\"M3\"/>\n";

} // namespace

// Two things are tested: the getters, which turn the form's combos and edits into option values,
// and the constructor, which runs ffmpeg for each blank encoder key and stores what it finds. The
// form is shared by all tests, so a test must leave its combos as it found them. The store at
// confpath is shared too, which is why each test first writes or removes it.
class VprofileTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        sandbox = std::make_unique<testutil::Sandbox>();
        init_globals();
        form = std::make_unique<Tffmpegform>();
        // The global only points at the form; the unique_ptr owns it. cleanupTestCase() therefore
        // clears the global before it destroys the form.
        ffmpegform = form.get();
    }
    void cleanupTestCase()
    {
        ffmpegform = nullptr;
        form.reset();
        sandbox.reset();
    }

    void getters_data()
    {
        QTest::addColumn<int>("mapping");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("expected");
        for (int m = 0; m < mappings().size(); ++m) {
            const Mapping &mp = mappings().at(m);
            const int custom = mp.values.size();
            // The edit holds "ignored" to show that a fixed item returns its own value whatever
            // has been typed.
            for (int i = 0; i < custom; ++i)
                QTest::addRow("%s %d", mp.getter, i) << m << i << "ignored" << mp.values.at(i);
            // The blanks around the text must come back too: custom text is not trimmed.
            QTest::addRow("%s custom", mp.getter) << m << custom << " as typed " << " as typed ";
            QTest::addRow("%s custom empty", mp.getter) << m << custom << "" << "";
            // No selection, like an index past the custom item, gives an empty value and not the
            // text of the edit.
            QTest::addRow("%s none selected", mp.getter) << m << -1 << "x" << "";
            QTest::addRow("%s past custom", mp.getter) << m << custom + 1 << "x" << "";
        }
    }

    void getters()
    {
        QFETCH(int, mapping);
        QFETCH(int, index);
        QFETCH(QString, edit);
        QFETCH(QString, expected);
        const Mapping &mp = mappings().at(mapping);
        testutil::write_file(confpath, all_stored);
        vprofile vp(QStringLiteral("curpro"));
        vp.xvid_codec = QStringLiteral("XV");
        vp.avc_codec = QStringLiteral("AV");
        vp.mp3_codec = QStringLiteral("M3");
        vp.aac_codec = QStringLiteral("AA");

        auto *combo = form->findChild<QComboBox *>(mp.combo);
        QVERIFY(combo);
        // The extra one is the custom item. If the form gains or loses an item, this fails before
        // shifted indexes can give misleading results.
        QCOMPARE(combo->count(), mp.values.size() + 1);
        // No real item lies past the custom item; one is added for the rule's sake.
        if (index > mp.values.size())
            combo->addItem(QStringLiteral("extra"));
        lcl::set_item_index(combo, index);
        // Makes sure the combo took the index, -1 included; otherwise the getter would be tested
        // on another item.
        QCOMPARE(combo->currentIndex(), index);
        form->findChild<QLineEdit *>(mp.edit)->setText(edit);
        // The result is kept and compared only after the combo is restored. A failing QCOMPARE
        // returns at once and would leave the extra item in the shared form for later rows.
        const QString got = (vp.*mp.get)();
        if (index > mp.values.size())
            combo->removeItem(index);
        lcl::set_item_index(combo, 0);
        QCOMPARE(got, expected);
    }

    // Today's ffmpeg lists its encoders under -encoders; once all four are
    // stored a later construction starts no process.
    void probeRealFfmpeg()
    {
        // Without a file all four keys are blank, so the installed ffmpeg is asked. It must list
        // libxvid, libx264, libmp3lame and aac for this test to pass.
        QFile::remove(confpath);
        vprofile vp(QStringLiteral("curpro"));
        QCOMPARE(vp.name, QStringLiteral("curpro"));
        QCOMPARE((QStringList{vp.xvid_codec, vp.avc_codec, vp.mp3_codec, vp.aac_codec}),
                 (QStringList{"libxvid", "libx264", "libmp3lame", "aac"}));
        const QByteArray stored = testutil::read_file(confpath);
        QCOMPARE(stored, decl + "<CONFIG AAC=\"aac\" AVC=\"libx264\" XVID=\"libxvid\" "
                                "MPDREI=\"libmp3lame\"/>\n");

        // With an empty path, starting ffmpeg would throw EProcess, as probeWithoutFfmpeg() shows.
        // That this construction succeeds proves that the stored names were enough.
        const testutil::ScopedPath nothing_found("");
        const vprofile again(QStringLiteral("curpro"));
        QCOMPARE(again.xvid_codec, QStringLiteral("libxvid"));
        QCOMPARE(testutil::read_file(confpath), stored);
    }

    void probeFake_data()
    {
        QTest::addColumn<QByteArray>("stored"); // empty: no file
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QStringList>("fields"); // XVID, AVC, MPDREI, AAC
        QTest::addColumn<int>("runs");
        QTest::addColumn<QByteArray>("file");

        // Each candidate name costs one run. libxvid is found at once (1); h264 and mp3 are second
        // choices (2 each); for AAC both candidates fail (2) and the empty result is stored as
        // well, seven runs in all.
        QTest::newRow("first start writes all four, empty ones too")
            << QByteArray() << QByteArray(" DE libxvid\n DE h264 raw\n DE mp3 layer 3\n")
            << QStringList{"libxvid", "h264", "mp3", ""} << 1 + 2 + 2 + 2
            << decl + "<CONFIG AAC=\"\" AVC=\"h264\" XVID=\"libxvid\" MPDREI=\"mp3\"/>\n";
        // Only a wholly blank value counts as missing, so "h264 " keeps its trailing blank. The
        // list lacks libxvid, so xvid is found on the second run.
        QTest::newRow("blank-only key probed again, others kept as stored")
            << decl + "<CONFIG AAC=\"aac\" AVC=\"h264 \" XVID=\" \t \" MPDREI=\"libmp3lame\"/>\n"
            << QByteArray("xvid\n") << QStringList{"xvid", "h264 ", "libmp3lame", "aac"} << 2
            << decl + "<CONFIG AAC=\"aac\" AVC=\"h264 \" XVID=\"xvid\" MPDREI=\"libmp3lame\"/>\n";
        // An empty value stored by an earlier probe is not final: the next construction tries
        // again, and libfaac, the first candidate, takes one run.
        QTest::newRow("empty key probed again")
            << decl + "<CONFIG AAC=\"\" AVC=\"a\" XVID=\"x\" MPDREI=\"m\"/>\n"
            << QByteArray("libfaac\n") << QStringList{"x", "a", "m", "libfaac"} << 1
            << decl + "<CONFIG AAC=\"libfaac\" AVC=\"a\" XVID=\"x\" MPDREI=\"m\"/>\n";
        // Single quotes, a double space, a foreign key and no declaration: writing the file anew
        // would hardly reproduce these bytes, so equality shows it was left alone.
        const QByteArray untouched = "<CONFIG XVID='1' MPDREI='2'  AVC='3' AAC='4' IVTV='no'/>";
        QTest::newRow("all four stored: no process, no write")
            << untouched << QByteArray("libxvid\n") << QStringList{"1", "3", "2", "4"} << 0
            << untouched;
    }

    void probeFake()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, list);
        QFETCH(QStringList, fields);
        QFETCH(int, runs);
        QFETCH(QByteArray, file);
        testutil::FakeProgram ffmpeg(QStringLiteral("ffmpeg"), fake_ffmpeg);
        testutil::write_file(ffmpeg.file("list"), list);
        QFile::remove(confpath);
        if (!stored.isEmpty())
            testutil::write_file(confpath, stored);

        const vprofile vp(QStringLiteral("curpro"));
        QCOMPARE((QStringList{vp.xvid_codec, vp.avc_codec, vp.mp3_codec, vp.aac_codec}), fields);
        // The script adds one line per run, so this checks the number of runs and their arguments
        // together. For 0 runs the file is never created and must read as empty.
        QCOMPARE(testutil::read_file(ffmpeg.file("runs")),
                 QByteArray("run -encoders\n").repeated(runs));
        QCOMPARE(testutil::read_file(confpath), file);
    }

    // Without ffmpeg a blank key ends the construction and nothing is written.
    void probeWithoutFfmpeg_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("one key blank") << decl + "<CONFIG AAC=\" \" AVC=\"a\" XVID=\"x\" MPDREI=\"m\"/>\n";
    }

    void probeWithoutFfmpeg()
    {
        QFETCH(QByteArray, stored);
        QFile::remove(confpath);
        if (!stored.isEmpty())
            testutil::write_file(confpath, stored);
        // Stays empty if nothing is thrown, so the comparison below also catches a construction
        // that wrongly succeeds.
        QString message;
        try {
            const testutil::ScopedPath nothing_found("");
            vprofile vp(QStringLiteral("curpro"));
        } catch (const EProcess &e) {
            message = e.message();
        }
        QCOMPARE(message, QStringLiteral("Executable not found: \"ffmpeg\""));
        // The file must exist exactly if it did before: a failed probe neither creates one nor
        // stores part of the names.
        QCOMPARE(QFile::exists(confpath), !stored.isEmpty());
        QCOMPARE(testutil::read_file(confpath), stored);
    }

private:
    // Declared before the form, so even without cleanupTestCase() the form would be destroyed
    // first, while the sandbox still exists.
    std::unique_ptr<testutil::Sandbox> sandbox;
    std::unique_ptr<Tffmpegform> form;
};

QTEST_MAIN(VprofileTest)
#include "test_vprofile.moc"
