// Configuration globals, the substring test and the tool runner.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "main/globals.h"
#include "platform/errors.h"

namespace {

// Marks a variable that must not exist at all, kept apart from "" because the tables test unset
// and empty as separate cases.
const QString kUnset = QStringLiteral("<unset>");

void set_env(const char *name, const QString &value)
{
    if (value == kUnset)
        qunsetenv(name);
    else
        qputenv(name, value.toLocal8Bit());
}

} // namespace

// Test slots named after the functions they check, so the calls carry a leading :: to reach the
// global function; without it the name would find the slot itself. The tables feed environment
// values, strings and shell commands, and each row states the expected result.
class GlobalsTest : public QObject {
    Q_OBJECT
private slots:
    // TEMP wins over TMP, and "/tmp/" is used when both are unset or empty. The temp directory
    // gets a slash only if it lacks a separator at the end, while HOME is joined with
    // "/.zarvoconf" as it stands, so "/home/u/" gives two slashes.
    void init_globals_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("temp");
        QTest::addColumn<QString>("tmp");
        QTest::addColumn<QString>("confpath");
        QTest::addColumn<QString>("tempdir");
        QTest::newRow("all unset") << kUnset << kUnset << kUnset << "/.zarvoconf" << "/tmp/";
        QTest::newRow("all empty") << "" << "" << "" << "/.zarvoconf" << "/tmp/";
        QTest::newRow("HOME without slash") << "/home/u" << kUnset << kUnset
                                            << "/home/u/.zarvoconf" << "/tmp/";
        QTest::newRow("HOME with slash kept") << "/home/u/" << kUnset << kUnset
                                              << "/home/u//.zarvoconf" << "/tmp/";
        QTest::newRow("TEMP gets a slash") << "/h" << "/var/tmp" << kUnset << "/h/.zarvoconf"
                                           << "/var/tmp/";
        QTest::newRow("TEMP with slash unchanged") << "/h" << "/var/tmp/" << "/x" << "/h/.zarvoconf"
                                                   << "/var/tmp/";
        QTest::newRow("TEMP before TMP") << "/h" << "/a" << "/b" << "/h/.zarvoconf" << "/a/";
        QTest::newRow("TMP when TEMP unset") << "/h" << kUnset << "/x" << "/h/.zarvoconf" << "/x/";
        QTest::newRow("TMP when TEMP empty") << "/h" << "" << "/x" << "/h/.zarvoconf" << "/x/";
        // A closing backslash counts as a separator too, so no slash is added.
        QTest::newRow("backslash at the end") << "/h" << "C:\\temp\\" << kUnset << "/h/.zarvoconf"
                                              << "C:\\temp\\";
    }
    void init_globals()
    {
        QFETCH(QString, home);
        QFETCH(QString, temp);
        QFETCH(QString, tmp);
        QFETCH(QString, confpath);
        QFETCH(QString, tempdir);
        const QByteArray old_home = qgetenv("HOME"), old_temp = qgetenv("TEMP"),
                         old_tmp = qgetenv("TMP");
        set_env("HOME", home);
        set_env("TEMP", temp);
        set_env("TMP", tmp);
        ::init_globals();
        // Put back before the comparisons, since a failing QCOMPARE returns at once and would
        // leave the row's values in the environment for later tests.
        qputenv("HOME", old_home);
        qputenv("TEMP", old_temp);
        qputenv("TMP", old_tmp);
        // The fetched column has the same name as the global and hides it, so :: selects the value
        // that init_globals set.
        QCOMPARE(::confpath, confpath);
        QCOMPARE(::tempdir, tempdir);
        QCOMPARE(mencoder_bin, QStringLiteral("mencoder"));
        QCOMPARE(ffmpeg_bin, QStringLiteral("ffmpeg"));
        QCOMPARE(ffplay_bin, QStringLiteral("ffplay"));
        QCOMPARE(ffmpeg2theora_bin, QStringLiteral("ffmpeg2theora"));
    }

    void contains_text_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("haystack");
        QTest::addColumn<bool>("found");
        QTest::newRow("found") << "Video:" << "Stream #0.0: Video: mpeg4" << true;
        QTest::newRow("case counts") << "video:" << "Stream #0.0: Video: mpeg4" << false;
        // An empty needle is found in any text, even an empty one.
        QTest::newRow("empty in empty") << "" << "" << true;
        QTest::newRow("empty in text") << "" << "abc" << true;
        QTest::newRow("longer than haystack") << "abc" << "ab" << false;
        QTest::newRow("at the very end") << "bc" << "abc" << true;
        QTest::newRow("equal") << "abc" << "abc" << true;
        QTest::newRow("accents count") << QStringLiteral("é") << "e" << false;
        QTest::newRow("line ends count") << "a\nb" << "a\r\nb" << false;
    }
    void contains_text()
    {
        QFETCH(QString, needle);
        QFETCH(QString, haystack);
        QFETCH(bool, found);
        QCOMPARE(::contains_text(needle, haystack), found);
    }
    // Null strings must act like empty ones, both as needle and as haystack.
    void contains_text_null()
    {
        QVERIFY(::contains_text(QString(), QString()));
        QVERIFY(::contains_text(QString(), QStringLiteral("x")));
        QVERIFY(!::contains_text(QStringLiteral("x"), QString()));
    }

    // The needle is looked for within single lines of standard output, where LF, CR and CR LF all
    // end a line.
    void run_and_scan_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("found");
        // No output means no line to search, so even the empty needle is not found, unlike in
        // contains_text.
        QTest::newRow("no output") << "" << "true" << false;
        QTest::newRow("one line") << "ivtv" << "echo 1 ? 00:00:00 ivtv" << true;
        QTest::newRow("last line without line end") << "needle" << "printf 'a\\nb needle'" << true;
        // The two halves must not be joined to "needle" once the line end is dropped; the next two
        // rows ask the same for CR and CR LF.
        QTest::newRow("across LF") << "needle" << "printf 'nee\\ndle\\n'" << false;
        QTest::newRow("across CR") << "needle" << "printf 'nee\\rdle\\n'" << false;
        QTest::newRow("across CR LF") << "needle" << "printf 'nee\\r\\ndle\\r\\n'" << false;
        QTest::newRow("CR LF lines") << "dle" << "printf 'nee\\r\\ndle\\r\\n'" << true;
        QTest::newRow("case counts") << "video:" << "echo Stream #0.0: Video: mpeg4" << false;
        QTest::newRow("non-ASCII") << QStringLiteral("Größe") << QStringLiteral("echo x Größe y")
                                   << true;
        // The output is about 1.3 MB and the match lies near its end, so reading has to go on over
        // many blocks.
        QTest::newRow("far beyond one block") << "199999" << "seq 1 200000" << true;
        QTest::newRow("not in a long output") << "200001" << "seq 1 200000" << false;
        QTest::newRow("standard error not scanned") << "needle" << "sh -c 'echo needle >&2'"
                                                    << false;
        // Two million bytes are more than a pipe holds. If nobody took them, the program would
        // block before it printed the needle.
        QTest::newRow("long standard error does not stall")
            << "needle" << "sh -c 'head -c 2000000 /dev/zero >&2; echo needle'" << true;
        // Standard output closes 0.3 seconds before the program ends; the line read by then must
        // still count.
        QTest::newRow("output closed early")
            << "needle" << "sh -c 'echo needle; exec >&-; sleep 0.3'" << true;
    }
    void run_and_scan()
    {
        QFETCH(QString, needle);
        QFETCH(QString, command);
        QFETCH(bool, found);
        QCOMPARE(::run_and_scan(needle, command), found);
    }

    // The needle comes at once but the file is made half a second later, so the file exists only
    // if the call waits for the program and does not return on the match.
    void run_and_scan_waits_for_the_end()
    {
        QTemporaryDir dir;
        const QString mark = dir.path() + "/ended";
        QVERIFY(::run_and_scan(
            "needle", QStringLiteral("sh -c 'echo needle; sleep 0.5; touch \"%1\"'").arg(mark)));
        QVERIFY(QFile::exists(mark));
    }

    void run_and_scan_missing_program()
    {
        QString msg;
        try {
            ::run_and_scan("x", "zv_no_such_probe -A");
        } catch (const EProcess &e) {
            msg = e.message();
        }
        // If nothing was thrown, msg is still empty and this fails as well. The text names the
        // program without its argument.
        QCOMPARE(msg, QStringLiteral("Executable not found: \"zv_no_such_probe\""));
    }
};

// No widgets are used here, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(GlobalsTest)
#include "test_globals.moc"
