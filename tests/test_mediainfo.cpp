// The media report: picking its four lines, the ten parsers, the duration
// of an input item, on worked examples and on reports of real clips.
#include <QtTest>

#include <functional>
#include <map>

#include "main/globals.h"
#include "main/mediainfo.h"
#include "main/vitem.h"
#include "platform/errors.h"
#include "support/testutil.h"

namespace {

// Drives the media report code at three depths. Fixed stream lines go through the parsers by name,
// using a table that gives each parser the same two-argument call. Whole reports spoken by a fake
// ffmpeg go through media_info_line and the length of a vitem. Clips made on the spot go through
// media_report, pick_info_lines and the parsers in one chain. The slots share only these constant
// lines and what init_globals sets up before the first of them runs.
const QString kMpeg4 = QStringLiteral(
    "Stream #0.0: Video: mpeg4, yuv420p, 640x480 [PAR 1:1 DAR 4:3], 25 tbr, 25 tbn, 25 tbc");
// Carries four rates that differ in unit: 25 fps, 25 tbr, 1k tbn and 50 tbc. The frame rate row
// expects 50, so the tbc number wins over the fps one when both are there.
const QString kHigh = QStringLiteral(
    "Stream #0.0(und): Video: h264 (High), yuv420p, 1920x1080 [PAR 1:1 DAR 16:9], 25 fps, 25 "
    "tbr, 1k tbn, 50 tbc");
// Has neither tbr nor tbc, so the rate can come only from the "23.98 fps(r)" field, which also
// brings a decimal point.
const QString k720 = QStringLiteral("Stream #0.0: Video: h264, yuv420p, 1280x720, 23.98 fps(r)");
const QString kMp3 = QStringLiteral("Stream #0.1: Audio: mp3, 44100 Hz, stereo, s16, 128 kb/s");
// The sample rate has five digits and the bit rate four, while the mp3 line has a three-digit bit
// rate; together they check that the number is not cut to a fixed width.
const QString kAc3 = QStringLiteral("Stream #0.1: Audio: ac3, 48000 Hz, 5:1, s16, 1536 kb/s");
const QString kPcm =
    QStringLiteral("Stream #0.1: Audio: pcm_s16le, 8000 Hz, mono, s16, 128 kb/s");
const QString kDuration =
    QStringLiteral("Duration: 00:01:23.45, start: 0.000000, bitrate: 1234 kb/s");
const QString kNoDuration = QStringLiteral("Duration: N/A, start: 0.000000, bitrate: N/A");

using Parser = std::function<QString(const QString &, const QString &)>;

// Lets a data row name its parser by a string. The map is built on the first call and lives until
// the program ends, so returning a reference is fine. Its key order also sets the order of the "of
// error" rows.
const std::map<QString, Parser> &parser_table()
{
    static const std::map<QString, Parser> m = {
        {"video_codec_of", [](const QString &a, const QString &) { return video_codec_of(a); }},
        {"audio_codec_of", [](const QString &a, const QString &) { return audio_codec_of(a); }},
        {"container_of", [](const QString &a, const QString &) { return container_of(a); }},
        {"duration_of", [](const QString &a, const QString &) { return duration_of(a); }},
        {"video_size_of", [](const QString &a, const QString &) { return video_size_of(a); }},
        {"framerate_of", [](const QString &a, const QString &) { return framerate_of(a); }},
        {"bitrate_of", [](const QString &a, const QString &b) { return bitrate_of(a, b); }},
        {"audio_bitrate_of",
         [](const QString &a, const QString &) { return audio_bitrate_of(a); }},
        {"sample_rate_of", [](const QString &a, const QString &) { return sample_rate_of(a); }},
        {"channels_of", [](const QString &a, const QString &) { return channels_of(a); }},
    };
    return m;
}

} // namespace

class MediaInfoTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot once, before the first test function and its data.
    void initTestCase() { init_globals(); }

    void parsers_data()
    {
        QTest::addColumn<QString>("parser");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("expected");
        // The lambda takes the second line last so that most rows can leave it out, but the
        // columns are filled in the order parser, line, second, expected.
        auto row = [](const char *name, const QString &parser, const QString &line,
                      const QString &expected, const QString &second = QString()) {
            QTest::newRow(name) << parser << line << second << expected;
        };
        row("vcodec mpeg4", "video_codec_of", kMpeg4, "mpeg4");
        row("vcodec h264 high", "video_codec_of", kHigh, "h264 (High)");
        // With no comma to end the codec name, the line comes back whole rather than as "rawvideo"
        // or "n/a".
        row("vcodec no comma", "video_codec_of", "Stream #0.0: Video: rawvideo",
            "Stream #0.0: Video: rawvideo");
        // A line without the video mark is also handed back, with the blanks at its ends trimmed.
        // Only the word "error" turns into "n/a", as the loop at the end of the rows checks.
        row("vcodec no Vid", "video_codec_of", "  something else ", "something else");
        row("acodec mp3", "audio_codec_of", kMp3, "mp3");
        row("container avi", "container_of", "Input #0, avi, from '/home/u/clip.avi':", "avi");
        // Of a list of format names only the first counts: "mov,mp4,m4a,..." gives "mov".
        row("container mov", "container_of", "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'a.mp4':",
            "mov");
        // The name is expected between two commas. With one comma the result is an empty string,
        // not "n/a", and a caller must be ready for both.
        row("container one comma", "container_of", "Input #0, avi", "");
        // The second comma is at index 13 of 15 characters, so it is among the last two, and the
        // result is empty although "avi" stands between commas.
        row("container comma in last two", "container_of", "Input #0, avi,x", "");
        row("duration", "duration_of", kDuration, "00:01:23");
        row("duration N/A", "duration_of", kNoDuration, "n/a");
        row("size mpeg4", "video_size_of", kMpeg4, "640x480");
        row("size 720", "video_size_of", k720, "1280x720");
        row("size high", "video_size_of", kHigh, "1920x1080");
        row("size no x", "video_size_of", "Stream #0.0: Video: rawvideo, yuv420p", "n/a");
        // A size on a line that is not a video line must not be picked up, even when it is well
        // formed.
        row("size no Vid", "video_size_of", "Stream #0.0: Data: 640x480", "n/a");
        row("framerate mpeg4", "framerate_of", kMpeg4, "25");
        row("framerate 720", "framerate_of", k720, "23.98");
        row("framerate high", "framerate_of", kHigh, "50");
        // The number has eleven digits, and a rate that long is refused rather than cut short.
        row("framerate too long", "framerate_of", "Stream: Video: x, 12345678901 tbc", "n/a");
        // Here no tbc field follows, and "1k tbn" must not be taken for the rate, so 25 is what
        // remains.
        row("framerate of today's mkv line", "framerate_of",
            "Stream #0:0: Video: h264 (High), yuv420p(progressive), 160x120 [SAR 1:1 DAR 4:3], "
            "25 fps, 25 tbr, 1k tbn (default)",
            "25");
        row("bitrate", "bitrate_of", kDuration, "1234", kMpeg4);
        row("bitrate N/A", "bitrate_of", kNoDuration, "n/a", kMpeg4);
        // The duration line does hold 1234 kb/s, but without a video line the answer is "n/a": the
        // second argument decides whether the rate is given at all.
        row("bitrate no video", "bitrate_of", kDuration, "n/a", "error");
        row("bitrate no kb/", "bitrate_of", "Duration: 00:01:23.45, start: 0.0", "n/a", kMpeg4);
        row("abitrate mp3", "audio_bitrate_of", kMp3, "128");
        row("abitrate four digits", "audio_bitrate_of", kAc3, "1536");
        row("abitrate none", "audio_bitrate_of", "Stream #0.1: Audio: flac, 44100 Hz", "n/a");
        row("rate mp3", "sample_rate_of", kMp3, "44100");
        row("rate four digits", "sample_rate_of", kPcm, "8000");
        row("rate no Hz", "sample_rate_of", "Stream #0.1: Audio: mp3", "n/a");
        // The line holds nothing but the rate, with no text before it, and that is too short to be
        // read.
        row("rate short line", "sample_rate_of", "8000 Hz", "n/a");
        row("channels stereo", "channels_of", kMp3, "2");
        row("channels mono", "channels_of", kPcm, "1");
        row("channels 5:1", "channels_of", kAc3, "5:1");
        // today's ffmpeg names the layout with a dot
        row("channels 5.1", "channels_of",
            "Stream #0:1[0x1](und): Audio: aac (LC) (mp4a / 0x6134706D), 48000 Hz, 5.1, fltp, "
            "172 kb/s (default)", "5:1");
        row("channels 5.1(side)", "channels_of",
            "Stream #0:0: Audio: ac3, 44100 Hz, 5.1(side), fltp, 448 kb/s", "5:1");
        // A layout that is present but not handled gives "unknown", which stays distinct from the
        // "n/a" of a missing audio line.
        row("channels 7.1", "channels_of",
            "Stream #0:0: Audio: pcm_s16le, 48000 Hz, 7.1, s16, 6144 kb/s", "unknown");
        // One row for each parser in the table, so a parser added there is covered here at once.
        // The second line is a good one, so the "n/a" of bitrate_of must come from its first
        // argument.
        for (const auto &p : parser_table())
            QTest::newRow(qPrintable(p.first + " of error"))
                << p.first << QStringLiteral("error") << kMpeg4 << QStringLiteral("n/a");
    }
    void parsers()
    {
        QFETCH(QString, parser);
        QFETCH(QString, line);
        QFETCH(QString, second);
        QFETCH(QString, expected);
        // Uses at() because the table is const; a misspelt parser name throws instead of adding an
        // empty entry.
        QCOMPARE(parser_table().at(parser)(line, second), expected);
    }

    // The grabber keeps the last line of each mark, trimmed, whatever line
    // ends the report uses; the duration is read from the Duration line.
    void report_lines_and_length_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("length");
        // Mixes LF, CR LF and a lone CR as line ends. It has two audio lines, of which the later
        // one, #0.2, is expected. The length is 1 * 60 + 23 = 83 seconds, with the fraction
        // dropped.
        const QByteArray full = "ffmpeg version x\n"
                                "Input #0, avi, from '/home/u/clip.avi':\n"
                                "  Duration: 00:01:23.45, start: 0.000000, bitrate: 1234 kb/s\r\n"
                                "    Stream #0.0: Video: mpeg4, yuv420p, 640x480\r"
                                "    Stream #0.1: Audio: mp3, 44100 Hz, stereo\n"
                                "    Stream #0.2: Audio: ac3, 48000 Hz, 5:1  \n";
        QTest::newRow("full") << full
                              << QStringList{"Input #0, avi, from '/home/u/clip.avi':",
                                             "Duration: 00:01:23.45, start: 0.000000, bitrate: "
                                             "1234 kb/s",
                                             "Stream #0.0: Video: mpeg4, yuv420p, 640x480",
                                             "Stream #0.2: Audio: ac3, 48000 Hz, 5:1"}
                              << "83";
        // 2 * 3600 + 3 * 60 + 4 = 7384. The marks that do not occur give the word "error" in their
        // places.
        QTest::newRow("hours") << QByteArray("  Duration: 02:03:04.50, start: 0.0\n")
                               << QStringList{"error",
                                              "Duration: 02:03:04.50, start: 0.0", "error",
                                              "error"}
                               << "7384";
        // A Duration line without a time gives the length "0", whereas a report with no Duration
        // line at all, as in the next row, gives "n/a".
        QTest::newRow("N/A") << QByteArray("  Duration: N/A, bitrate: N/A\n")
                             << QStringList{"error", "Duration: N/A, bitrate: N/A", "error",
                                            "error"}
                             << "0";
        QTest::newRow("unreadable")
            << QByteArray("x.avi: Invalid data found when processing input\n")
            << QStringList{"error", "error", "error", "error"} << "n/a";
        // One line may serve all four marks. Its length is expected to be "0", not 7, since the
        // line does not begin with Duration.
        QTest::newRow("one line, two marks")
            << QByteArray("Input #0 Duration: 00:00:07.00 Video: Audio:\n")
            << QStringList(4, "Input #0 Duration: 00:00:07.00 Video: Audio:") << "0";
    }
    void report_lines_and_length()
    {
        QFETCH(QByteArray, report);
        QFETCH(QStringList, lines);
        QFETCH(QString, length);
        testutil::Sandbox sandbox;
        testutil::FakeFfmpeg ffmpeg;
        ffmpeg.say(report);
        // No such file is created: what is read comes from the fake program's report alone.
        const QString path = QStringLiteral("/some/clip.avi");
        // The line numbers start at 1, in the order input, duration, video, audio, while the list
        // starts at 0.
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(media_info_line(i, path), lines.at(i - 1));
        // Numbers outside 1 to 4 give the same word as a mark that was not found, rather than an
        // exception.
        QCOMPARE(media_info_line(0, path), QStringLiteral("error"));
        QCOMPARE(media_info_line(5, path), QStringLiteral("error"));
        QCOMPARE(vitem(path).get_length(), length);
    }

    void blank_path_runs_nothing()
    {
        testutil::Sandbox sandbox;
        testutil::FakeFfmpeg ffmpeg;
        // Would give a length of 9 if the program were run, so the "0" below shows that the report
        // was never asked for.
        ffmpeg.say("  Duration: 00:00:09.00\n");
        // A blank path gives an empty string, not "error", and a path of blanks only counts as
        // blank too.
        QCOMPARE(media_info_line(2, QString()), QString());
        QCOMPARE(media_info_line(2, QStringLiteral("  ")), QString());
        QCOMPARE(vitem(QString()).get_length(), QStringLiteral("0"));
        QCOMPARE(ffmpeg.run_count(), 0);
    }

    void missing_ffmpeg_raises()
    {
        testutil::Sandbox sandbox;
        const testutil::ScopedPath no_programs({});
        // Stays empty if nothing is thrown, so the comparison at the end fails in that case as
        // well.
        QString message;
        try {
            media_info_line(2, QStringLiteral("/x.avi"));
        } catch (const Exception &e) {
            message = e.message();
        }
        QCOMPARE(message, QStringLiteral("Executable not found: \"ffmpeg\""));
    }

    // Today's ffmpeg numbers streams "#0:0" and prints more fields.
    void real_reports_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("video");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QStringList>("expected"); // vcodec container size rate duration
                                                   // acodec srate channels
        QTest::newRow("video and audio")
            << "clip.avi" << true << QStringList{}
            << QStringList{"mpeg4 (Simple Profile) (FMP4 / 0x34504D46)", "avi", "160x120", "25",
                           "00:00:02", "mp3 (U[0][0][0] / 0x0055)", "44100", "1"};
        // The wav file has no video stream, so the codec, size and rate of the video are "n/a"
        // while the container, duration and audio fields are still filled.
        QTest::newRow("audio only")
            << "tone.wav" << false << QStringList{"-ar", "8000"}
            << QStringList{"n/a", "wav", "n/a", "n/a", "00:00:02",
                           "pcm_s16le ([1][0][0][0] / 0x0001)", "8000", "1"};
    }
    void real_reports()
    {
        QFETCH(QString, file);
        QFETCH(bool, video);
        QFETCH(QStringList, extra);
        QFETCH(QStringList, expected);
        testutil::Sandbox sandbox;
        const QString path = sandbox.work() + QLatin1Char('/') + file;
        QVERIFY(testutil::make_clip(path, 2, video, true, extra));

        // No fake stands in here: the real ffmpeg reads the clip, and the four lines come in the
        // same order as media_info_line numbers them.
        const QStringList lines = pick_info_lines(media_report(path));
        const QString &input = lines[0], &duration = lines[1], &vid = lines[2], &aud = lines[3];
        // Only the whole seconds are fixed, because an encoder may add a fraction to the clip's
        // two seconds.
        QVERIFY2(duration.startsWith(QLatin1String("Duration: 00:00:02")), qPrintable(duration));
        QCOMPARE((QStringList{video_codec_of(vid), container_of(input), video_size_of(vid),
                              framerate_of(vid), duration_of(duration), audio_codec_of(aud),
                              sample_rate_of(aud), channels_of(aud)}),
                 expected);
        // The exact bit rates depend on the encoder, so only their form is checked: a whole number
        // above zero without leading zeros.
        const QRegularExpression number(QStringLiteral("^[1-9][0-9]*$"));
        QVERIFY2(number.match(audio_bitrate_of(aud)).hasMatch(), qPrintable(aud));
        // Must be a number exactly when the clip has video; the tone alone has to give something
        // else.
        QCOMPARE(number.match(bitrate_of(duration, vid)).hasMatch(), video);
        QCOMPARE(vitem(path).get_length(), QStringLiteral("2"));
    }
};

// Runs the slots with a core application only, so no display is needed. The generated .moc file is
// included below because the class is declared in this source file.
QTEST_GUILESS_MAIN(MediaInfoTest)
#include "test_mediainfo.moc"
