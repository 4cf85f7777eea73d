// Which files a command in the command window writes and reads.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "main/command_files.h"
#include "support/testutil.h"

class CommandFilesTest : public QObject {
    Q_OBJECT
private slots:
    void files_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("inputs");
        QTest::newRow("ffmpeg as built")
            << "ffmpeg" << R"(ffmpeg -i "/v/My Clip.avi" -vcodec mpeg4 -y "/out//My Clip.avi")"
            << "/out//My Clip.avi" << QStringList{"/v/My Clip.avi"};
        QTest::newRow("ffmpeg, two lines and two inputs")
            << "ffmpeg" << "ffmpeg -i a.avi -i b.wav -pass 1 x.avi\nffmpeg -i a.avi -pass 2 y.avi"
            << "y.avi" << QStringList{"a.avi", "b.wav", "a.avi"};
        QTest::newRow("ffmpeg ending in an option") << "ffmpeg" << "ffmpeg -i a.avi -c copy b.avi -y"
                                                    << "" << QStringList{"a.avi"};
        QTest::newRow("ffmpeg ending in -an") << "ffmpeg" << "ffmpeg -i a.avi b.avi -an"
                                              << "" << QStringList{"a.avi"};
        QTest::newRow("ffmpeg ending in an option's value")
            << "ffmpeg" << "ffmpeg -i a.avi out/t2.avi -loglevel info" << "" << QStringList{"a.avi"};
        QTest::newRow("ffmpeg ending in a number for -threads")
            << "ffmpeg" << "ffmpeg -i a.avi out/t2.avi -threads 2" << "" << QStringList{"a.avi"};
        QTest::newRow("ffmpeg options that take no value")
            << "ffmpeg" << "ffmpeg -hide_banner -i a.avi -vn -sn -nostats -shortest out.mp3"
            << "out.mp3" << QStringList{"a.avi"};
        QTest::newRow("ffmpeg stream specifiers and a negative value")
            << "ffmpeg" << "ffmpeg -itsoffset -1 -i a.avi -c:v copy -b:a 128k out.mkv"
            << "out.mkv" << QStringList{"a.avi"};
        QTest::newRow("ffmpeg to standard output") << "ffmpeg" << "ffmpeg -i a.avi -f null -"
                                                   << "" << QStringList{"a.avi"};
        QTest::newRow("ffmpeg to a pipe") << "ffmpeg" << "ffmpeg -i a.avi -f avi pipe:1" << ""
                                          << QStringList{"a.avi"};
        QTest::newRow("ffmpeg to the network")
            << "ffmpeg" << "ffmpeg -i a.avi -f mpegts tcp://host:1234" << "" << QStringList{"a.avi"};
        QTest::newRow("ffmpeg takes a relative name with a colon for a protocol")
            << "ffmpeg" << "ffmpeg -i a.avi ab:c.avi" << "" << QStringList{"a.avi"};
        QTest::newRow("ffmpeg file: names a file")
            << "ffmpeg" << R"(ffmpeg -i file:a.avi -y "file:/o/x y.avi")" << "/o/x y.avi"
            << QStringList{"file:a.avi"};
        QTest::newRow("ffmpeg, a colon in a folder's name")
            << "ffmpeg" << "ffmpeg -i a.avi /o/12:30/b.avi" << "/o/12:30/b.avi"
            << QStringList{"a.avi"};
        QTest::newRow("ffmpeg by its path, mencoder checked")
            << "mencoder" << "/usr/bin/ffmpeg -i a.avi -o b.avi c.avi" << "c.avi"
            << QStringList{"a.avi"};
        QTest::newRow("mencoder as built")
            << "mencoder" << R"(mencoder "/v/a b.avi" -ovc lavc -o "/out/a b.avi")"
            << "/out/a b.avi" << QStringList{"/v/a b.avi"};
        QTest::newRow("mencoder, the last -o counts")
            << "mencoder" << "mencoder a.avi -o x.avi -oac copy -o y.avi" << "y.avi"
            << QStringList{"a.avi"};
        QTest::newRow("mencoder, options first")
            << "mencoder" << "mencoder -ovc copy -oac copy b.avi -o c.avi" << "c.avi"
            << QStringList{"b.avi"};
        QTest::newRow("mencoder, flags before its inputs")
            << "mencoder" << "mencoder -nosound -noskip -quiet a.avi b.avi -o c.avi" << "c.avi"
            << QStringList{"a.avi", "b.avi"};
        QTest::newRow("mencoder capture") << "mencoder" << R"(mencoder "/dev/video0" -o "/o/record.avi")"
                                          << "/o/record.avi" << QStringList{"/dev/video0"};
        QTest::newRow("mencoder without -o") << "mencoder" << "mencoder a.avi -ovc copy" << ""
                                             << QStringList{"a.avi"};
        QTest::newRow("-o glued to its file is no -o")
            << "ffmpeg2theora" << "ffmpeg2theora a.avi -o'my file.ogg'" << "" << QStringList{"a.avi"};
        QTest::newRow("-o at the end") << "ffmpeg2theora" << "ffmpeg2theora a.avi -o" << ""
                                       << QStringList{"a.avi"};
        QTest::newRow("ffmpeg2theora as built")
            << "ffmpeg2theora" << R"(ffmpeg2theora "/v/a.avi" -V 400 -o "/o/a.ogg")" << "/o/a.ogg"
            << QStringList{"/v/a.avi"};
        QTest::newRow("ffmpeg2theora options before its input")
            << "ffmpeg2theora" << "ffmpeg2theora -V400 --aspect 4:3 --title=x --nosound a.avi -o b.ogg"
            << "b.ogg" << QStringList{"a.avi"};
        QTest::newRow("another program, checked tool's rule")
            << "ffmpeg" << "nice ffmpeg -i a.avi b.avi" << "b.avi" << QStringList{"a.avi"};
        QTest::newRow("program alone") << "ffmpeg" << "ffmpeg" << "" << QStringList{};
        QTest::newRow("empty") << "mencoder" << "" << "" << QStringList{};
    }

    void files()
    {
        QFETCH(QString, tool);
        QFETCH(QString, command);
        QFETCH(QString, target);
        QFETCH(QStringList, inputs);
        QCOMPARE(command_target(command, tool), target);
        QCOMPARE(command_inputs(command, tool), inputs);
    }

    // %1 is a folder holding in/a.avi, in/b.avi, an empty out/ and link,
    // a link to in.
    void overwrites_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("selected"); // in/a.avi is the selected file
        QTest::addColumn<bool>("refused");
        QTest::newRow("a trailing option hides the target")
            << R"(ffmpeg -i "%1/in/a.avi" -c copy "%1/in/././a.avi" -y)" << true << true;
        QTest::newRow("file: prefix") << R"(ffmpeg -i "%1/in/a.avi" -c copy -y "file:%1/in/a.avi")"
                                      << false << true;
        QTest::newRow("file: prefix on the input")
            << R"(ffmpeg -i "file:%1/in/a.avi" -y "%1/in//a.avi")" << false << true;
        QTest::newRow("..") << R"(ffmpeg -i "%1/in/a.avi" -y "%1/out/../in/a.avi")" << false << true;
        QTest::newRow("linked folder") << R"(ffmpeg -i "%1/in/a.avi" -y "%1/link/a.avi")" << false
                                       << true;
        QTest::newRow("an option's value") << R"(ffmpeg -i "%1/in/a.avi" -vstats_file "%1/in/a.avi" "%1/out/a.avi")"
                                           << false << true;
        QTest::newRow("the selected file, another input")
            << R"(ffmpeg -i "%1/in/b.avi" -y "%1/link/a.avi")" << true << true;
        QTest::newRow("ffmpeg as built") << R"(ffmpeg -i "%1/in/a.avi" -y "%1/out/a.avi")" << true
                                         << false;
        QTest::newRow("one input read twice")
            << R"(ffmpeg -i "%1/in/a.avi" -i "%1/link/a.avi" -map 0:v -map 1:a "%1/out/a.avi")"
            << true << false;
        QTest::newRow("to a pipe") << R"(ffmpeg -i "%1/in/a.avi" -f avi pipe:1)" << true << false;
        QTest::newRow("mencoder, options first")
            << R"(mencoder -ovc copy -oac copy "%1/in/a.avi" -o "%1/in/a.avi")" << false << true;
        QTest::newRow("mencoder, another row's input onto the selected file")
            << R"(mencoder "%1/in/b.avi" -ovc copy -o "%1/in/./a.avi")" << true << true;
        QTest::newRow("mencoder, a flag before the input")
            << R"(mencoder -nosound "%1/in/a.avi" -ovc copy -o "%1/out/a.avi")" << true << false;
        QTest::newRow("ffmpeg2theora, a glued value before the input")
            << R"(ffmpeg2theora -V400 "%1/in/a.avi" -o "%1/link/a.avi")" << false << true;
        QTest::newRow("ffmpeg2theora as built")
            << R"(ffmpeg2theora "%1/in/a.avi" --nosound -o "%1/out/a.ogg")" << true << false;
        QTest::newRow("capture") << R"(ffmpeg -i "/dev/video0" -y "%1/out/record.avi")" << false
                                 << false;
    }

    void overwrites()
    {
        QFETCH(QString, command);
        QFETCH(bool, selected);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString d = dir.path();
        QVERIFY(QDir().mkpath(d + "/in") && QDir().mkpath(d + "/out"));
        testutil::write_file(d + "/in/a.avi", "a");
        testutil::write_file(d + "/in/b.avi", "b");
        QVERIFY(QFile::link(d + "/in", d + "/link"));
        const QStringList also = selected ? QStringList{d + "/in/a.avi"} : QStringList{};
        const QString tool = command.section(' ', 0, 0);
        QCOMPARE(command_overwrites_input(command.arg(d), tool, also), refused);
    }

    void plainFiles()
    {
        QTemporaryDir dir;
        testutil::write_file(dir.filePath("f"), "x");
        QVERIFY(QFile::link(dir.filePath("f"), dir.filePath("link")));
        QVERIFY(QFile::link("/dev/null", dir.filePath("device")));
        QVERIFY(plain_file(dir.filePath("f")));
        QVERIFY(plain_file(dir.filePath("link")));
        QVERIFY(!plain_file(dir.path()));
        QVERIFY(!plain_file(dir.filePath("device")));
        QVERIFY(!plain_file(dir.filePath("missing")));
        QVERIFY(!plain_file(QString()));
    }
};

QTEST_GUILESS_MAIN(CommandFilesTest)
#include "test_command_files.moc"
