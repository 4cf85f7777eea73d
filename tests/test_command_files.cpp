// Which files a command in the command window writes and reads.
#include <QtTest>

#include "main/command_files.h"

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
        QTest::newRow("ffmpeg ending in an option") << "ffmpeg" << "ffmpeg -i a.avi -f null -"
                                                    << "" << QStringList{"a.avi"};
        QTest::newRow("ffmpeg by its path, mencoder checked")
            << "mencoder" << "/usr/bin/ffmpeg -i a.avi -o b.avi c.avi" << "c.avi"
            << QStringList{"a.avi"};
        QTest::newRow("mencoder as built")
            << "mencoder" << R"(mencoder "/v/a b.avi" -ovc lavc -o "/out/a b.avi")"
            << "/out/a b.avi" << QStringList{"/v/a b.avi"};
        QTest::newRow("mencoder, the last -o counts")
            << "mencoder" << "mencoder a.avi -o x.avi -oac copy -o y.avi" << "y.avi"
            << QStringList{"a.avi"};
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
};

QTEST_GUILESS_MAIN(CommandFilesTest)
#include "test_command_files.moc"
