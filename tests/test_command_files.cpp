// Which files a command in the command window reads and writes, read the
// way its encoder reads its words.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>
#include <sys/stat.h>

#include "main/command_files.h"
#include "main/globals.h"
#include "main/tools.h"
#include "support/testutil.h"

namespace {

// ffmpeg's own reading of its words, from its debug report: for each
// option word of each command, whether it took the next word for its value.
// The commands run side by side.
QList<QMap<QString, bool>> ffmpeg_readings(const QList<QStringList> &commands, const QString &cwd)
{
    // Captures the option word with its dash and the argument ffmpeg says it was given. From
    // "Reading option '-t' ... matched as option 't' (...) with argument 'zv_3'." come -t and
    // 'zv_3', the quotes included. The pattern ends at the closing dot, so lines are trimmed
    // before matching.
    static const QRegularExpression line(QStringLiteral(
        "Reading option '(-[^']*)' \\.\\.\\. matched as option '[^']*' \\(.*\\) with argument (.*)\\.$"));
    QList<QMap<QString, bool>> readings;
    // Caps the ffmpeg processes alive at once. 40 commands run as batches starting at 0, 16 and
    // 32, the last with 8 processes.
    constexpr int kAtOnce = 16;
    for (int first = 0; first < commands.size(); first += kAtOnce) {
        // A QProcess can be neither copied nor moved, so the vector holds pointers. They go out of
        // scope with the batch, after their output has been read.
        std::vector<std::unique_ptr<QProcess>> running;
        for (int i = first; i < qMin(first + kAtOnce, int(commands.size())); ++i) {
            running.push_back(std::make_unique<QProcess>());
            running.back()->setWorkingDirectory(cwd);
            // ffmpeg logs to standard error, while readAll() reads standard output; merging the
            // two makes the report readable below.
            running.back()->setProcessChannelMode(QProcess::MergedChannels);
            // The "Reading option" lines appear only at the debug log level. -nostdin keeps ffmpeg
            // from reading the terminal the tests run in. Both words come ahead of the command's
            // own.
            running.back()->start("ffmpeg", QStringList{"-nostdin", "-loglevel", "debug"} + commands[i]);
        }
        // Results are collected in starting order, and a process without a matching line still
        // adds an empty map, so readings[i] belongs to commands[i]. One that fills its pipe early
        // simply waits until its turn to be read.
        for (auto &p : running) {
            p->waitForFinished(60000);
            QMap<QString, bool> taken;
            for (const QString &l : QString::fromUtf8(p->readAll()).split('\n')) {
                const QRegularExpressionMatch m = line.match(l.trimmed());
                if (m.hasMatch())
                    taken[m.captured(1)] = m.captured(2).startsWith("'zv_");
            }
            readings << taken;
        }
    }
    return readings;
}

// Expects a command that ends in zv_word. If the option before it takes a value, the word is used
// up and the target is empty; if not, the word is the output. So "ffmpeg -t zv_word" gives true
// and "ffmpeg -an zv_word" gives false.
bool reads_a_value(const QString &command)
{
    return read_command(command, "ffmpeg").target != "zv_word";
}

} // namespace

// Qt Test runs a slot once for each row its _data slot adds. The tables feed command lines to the
// reader without running them; the two tests on option lists also start the installed ffmpeg and
// mencoder, and compare the reader with what those programs report.
class CommandFilesTest : public QObject {
    Q_OBJECT
private slots:
    // The lists are compared element by element, so a row fixes the order of the names as well as
    // the names. No files are created for these rows: the reading works on the words alone.
    void reading_data()
    {
        // Passed as the second argument of read_command. It decides the grammar only when the
        // command names no encoder itself, as the rows with myenc and /usr/bin/ffmpeg show.
        QTest::addColumn<QString>("tool"); // the checked one
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("reads");
        QTest::addColumn<QStringList>("writes");
        using L = QStringList;
        // Streams the values in the order of the columns above. Qt Test matches them by position
        // and type, so a new column needs a change here too.
        auto row = [](const char *name, const char *tool, const QString &command, const QString &target,
                      const L &reads, const L &writes) {
            QTest::newRow(name) << tool << command << target << reads << writes;
        };
        row("ffmpeg as built", "ffmpeg", R"(ffmpeg -i "/v/My Clip.avi" -vcodec mpeg4 -y "/out//My Clip.avi")",
            "/out//My Clip.avi", {"/v/My Clip.avi"}, {"/out//My Clip.avi"});
        // The line break only separates words. The second line's "ffmpeg" is therefore a bare word
        // in an output's place and lands in writes, and a.avi, named twice, is listed once.
        row("ffmpeg, two lines and two inputs", "ffmpeg",
            "ffmpeg -i a.avi -i b.wav -pass 1 x.avi\nffmpeg -i a.avi -pass 2 y.avi", "y.avi",
            {"a.avi", "b.wav"}, {"x.avi", "ffmpeg", "y.avi"});
        // The target is set only when the command ends in its output. b.avi is still in writes, so
        // a check for overwriting has to look there and not at the target alone.
        row("ffmpeg ending in an option", "ffmpeg", "ffmpeg -i a.avi -c copy b.avi -y", "", {"a.avi"},
            {"b.avi"});
        row("ffmpeg ending in -an", "ffmpeg", "ffmpeg -i a.avi b.avi -an", "", {"a.avi"}, {"b.avi"});
        row("ffmpeg ending in an option's value", "ffmpeg", "ffmpeg -i a.avi out/t2.avi -loglevel info",
            "", {"a.avi"}, {"out/t2.avi"});
        row("ffmpeg ending in a number for -threads", "ffmpeg", "ffmpeg -i a.avi out/t2.avi -threads 2",
            "", {"a.avi"}, {"out/t2.avi"});
        // An option left without its value must not turn into an output, nor make b.avi the target
        // again.
        row("ffmpeg ending in an option that wants a value", "ffmpeg", "ffmpeg -i a.avi b.avi -t", "",
            {"a.avi"}, {"b.avi"});
        row("ffmpeg options that take no value", "ffmpeg",
            "ffmpeg -hide_banner -i a.avi -vn -sn -nostats -shortest out.mp3", "out.mp3", {"a.avi"},
            {"out.mp3"});
        // The last flag stands right before out.mkv: reading it as an option with a value would
        // swallow the target.
        row("ffmpeg 5.1's flags and their no forms", "ffmpeg",
            "ffmpeg -recast_media -i a.avi -copyinkf -nocopyts -noshortest -noautorotate "
            "-auto_conversion_filters out.mkv",
            "out.mkv", {"a.avi"}, {"out.mkv"});
        // Were -autorotate read as a flag, 0 would show up in writes ahead of out.mkv.
        row("ffmpeg's autorotate takes a value", "ffmpeg", "ffmpeg -autorotate 0 -i a.avi out.mkv",
            "out.mkv", {"a.avi"}, {"out.mkv"});
        // -1 is a value in spite of its dash, and -an:0 stays a flag in spite of its specifier.
        // Getting the second wrong would lose out.mkv.
        row("ffmpeg stream specifiers and a negative value", "ffmpeg",
            "ffmpeg -itsoffset -1 -i a.avi -c:v copy -b:a 128k -an:0 out.mkv", "out.mkv", {"a.avi"},
            {"out.mkv"});
        // Here -i keeps its meaning after an option that wants a value, so a.avi is listed as read
        // and not as written.
        row("a -i is no option's value", "ffmpeg", "ffmpeg -metadata -i a.avi out.avi", "out.avi",
            {"a.avi"}, {"out.avi"});
        row("after --, a word is an output", "ffmpeg", "ffmpeg -i a.avi -- -b.avi", "-b.avi", {"a.avi"},
            {"-b.avi"});
        // Standard output, pipes and network addresses are not files: they stay out of writes and
        // leave the target empty.
        row("ffmpeg to standard output", "ffmpeg", "ffmpeg -i a.avi -f null -", "", {"a.avi"}, {});
        row("ffmpeg to a pipe", "ffmpeg", "ffmpeg -i a.avi -f avi pipe:1", "", {"a.avi"}, {});
        row("ffmpeg to the network", "ffmpeg", "ffmpeg -i a.avi -f mpegts tcp://host:1234", "", {"a.avi"},
            {});
        // What stands before the first colon counts as a protocol, so no local file is listed. In
        // the row with /o/12:30/b.avi the slash comes before the colon and the whole word is a
        // path.
        row("ffmpeg takes a relative name with a colon for a protocol", "ffmpeg", "ffmpeg -i a.avi ab:c.avi",
            "", {"a.avi"}, {});
        // An input is kept both as written and without its prefix, while an output is listed by
        // its path only.
        row("ffmpeg file: names a file", "ffmpeg", R"(ffmpeg -i file:a.avi -y "file:/o/x y.avi")",
            "/o/x y.avi", {"file:a.avi", "a.avi"}, {"/o/x y.avi"});
        row("ffmpeg, a colon in a folder's name", "ffmpeg", "ffmpeg -i a.avi /o/12:30/b.avi",
            "/o/12:30/b.avi", {"a.avi"}, {"/o/12:30/b.avi"});
        // The bracketed options are cut off and the rest is split at the bar. With two files
        // written there is no single target. The next row has the same characters in a name, which
        // must stay whole without the tee muxer.
        row("the tee muxer", "ffmpeg", R"(ffmpeg -i a.avi -f tee "[f=avi]x.avi|[f=mp4]y.mp4")", "",
            {"a.avi"}, {"x.avi", "y.mp4"});
        row("odd names without the tee muxer", "ffmpeg", R"(ffmpeg -i "[1] a|b.avi" "[1] a|b.mkv")",
            "[1] a|b.mkv", {"[1] a|b.avi"}, {"[1] a|b.mkv"});
        row("the tee and md5 protocols", "ffmpeg", "ffmpeg -i a.avi tee:x.avi|y.avi -f md5 md5:sum.txt", "",
            {"a.avi"}, {"x.avi", "y.avi", "sum.txt"});
        // The concat input gives the whole word, the word without its prefix, and then its parts.
        // The files named by the filter, the attachment and the script follow in the order of the
        // command.
        row("files read other than by -i", "ffmpeg",
            R"(ffmpeg -i "concat:a.avi|b.avi" -vf "movie=c.avi [m]; [in][m] overlay" -attach d.ttf )"
            R"(-filter_complex_script e.txt out.mkv)",
            "out.mkv",
            {"concat:a.avi|b.avi", "a.avi|b.avi", "a.avi", "b.avi", "c.avi", "d.ttf", "e.txt"},
            {"out.mkv"});
        // The file name ends at the colon that begins the filter's next setting:
        // filename=s.wav:loop=0 gives s.wav.
        row("a filter graph as input", "ffmpeg", R"(ffmpeg -f lavfi -i "amovie=filename=s.wav:loop=0" o.wav)",
            "o.wav", {"amovie=filename=s.wav:loop=0", "s.wav"}, {"o.wav"});
        // The pattern goes into writes as it stands but is no target, since it names a series of
        // files.
        row("a numbered pattern", "ffmpeg", "ffmpeg -i a.avi -f segment -segment_time 2 part%03d.avi", "",
            {"a.avi"}, {"part%03d.avi"});
        // The program in the command wins over the checked tool. In ffmpeg's grammar b.avi is just
        // the value of -o, and c.avi is the output; in mencoder's, b.avi would have been the
        // target.
        row("ffmpeg by its path, mencoder checked", "mencoder", "/usr/bin/ffmpeg -i a.avi -o b.avi c.avi",
            "c.avi", {"a.avi"}, {"c.avi"});
        row("behind a wrapper", "mencoder", "nice -n 10 ffmpeg2theora a.avi --nosound -o x.ogv", "x.ogv",
            {"a.avi"}, {"x.ogv"});
        row("mencoder as built", "mencoder", R"(mencoder "/v/a b.avi" -ovc lavc -o "/out/a b.avi")",
            "/out/a b.avi", {"/v/a b.avi"}, {"/out/a b.avi"});
        // Unlike ffmpeg, which writes every output it is given, mencoder has one output: the
        // earlier x.avi is dropped from writes as well.
        row("mencoder, the last -o counts", "mencoder", "mencoder a.avi -o x.avi -oac copy -o y.avi",
            "y.avi", {"a.avi"}, {"y.avi"});
        row("mencoder, options first", "mencoder", "mencoder -ovc copy -oac copy b.avi -o c.avi", "c.avi",
            {"b.avi"}, {"c.avi"});
        row("mencoder, flags before its inputs", "mencoder",
            "mencoder -nosound -noskip -quiet a.avi b.avi -o c.avi", "c.avi", {"a.avi", "b.avi"},
            {"c.avi"});
        row("mencoder reads option names in any case", "mencoder",
            "mencoder -NOSOUND -OVC copy a.avi -O c.avi", "c.avi", {"a.avi"}, {"c.avi"});
        // The second -o comes after -- and is an input's name, so it neither needs a value nor
        // replaces c.avi.
        row("mencoder's -- ends its options", "mencoder", "mencoder -ovc copy -o c.avi -- -a.avi -o",
            "c.avi", {"-a.avi", "-o"}, {"c.avi"});
        // A subtitle list is kept whole and also split at its commas, giving three names for one
        // word.
        row("mencoder's files read by options", "mencoder",
            "mencoder a.avi -audiofile b.mp3 -sub s1.srt,s2.srt -o c.avi", "c.avi",
            {"a.avi", "b.mp3", "s1.srt,s2.srt", "s1.srt", "s2.srt"}, {"c.avi"});
        row("mencoder, a target with a colon", "mencoder", "mencoder a.avi -o /o/12:30.avi",
            "/o/12:30.avi", {"a.avi"}, {"/o/12:30.avi"});
        row("mencoder capture", "mencoder", R"(mencoder "/dev/video0" -o "/o/record.avi")", "/o/record.avi",
            {"/dev/video0"}, {"/o/record.avi"});
        row("mencoder without -o", "mencoder", "mencoder a.avi -ovc copy", "", {"a.avi"}, {});
        row("mencoder to standard output", "mencoder", "mencoder a.avi -ovc copy -o -", "", {"a.avi"}, {});
        row("ffmpeg2theora as built", "ffmpeg2theora", R"(ffmpeg2theora "/v/a.avi" -V 400 -o "/o/a.ogg")",
            "/o/a.ogg", {"/v/a.avi"}, {"/o/a.ogg"});
        // The single quotes hold the name together across the space, yet remain part of it.
        row("ffmpeg2theora, -o with its value glued on", "ffmpeg2theora",
            "ffmpeg2theora a.avi -o'my file.ogg'", "'my file.ogg'", {"a.avi"}, {"'my file.ogg'"});
        // --output= and --output with a separate word are the same option, and the later one
        // counts. 4:3 belongs to --aspect and must not appear among the inputs.
        row("ffmpeg2theora's long forms", "ffmpeg2theora",
            "ffmpeg2theora -V400 --aspect 4:3 --title=x a.avi --output=b.ogg --output c.ogg", "c.ogg",
            {"a.avi"}, {"c.ogg"});
        row("ffmpeg2theora, a flag before -o", "ffmpeg2theora", "ffmpeg2theora a.avi --nosound -o b.ogg",
            "b.ogg", {"a.avi"}, {"b.ogg"});
        row("ffmpeg2theora, -o at the end", "ffmpeg2theora", "ffmpeg2theora a.avi -o", "", {"a.avi"}, {});
        row("another program, checked tool's rule", "ffmpeg", "myenc -i a.avi b.avi", "b.avi", {"a.avi"},
            {"b.avi"});
        row("program alone", "ffmpeg", "ffmpeg", "", {}, {});
        row("empty", "mencoder", "", "", {}, {});
    }

    void reading()
    {
        QFETCH(QString, tool);
        QFETCH(QString, command);
        QFETCH(QString, target);
        QFETCH(QStringList, reads);
        QFETCH(QStringList, writes);
        const CommandFiles files = read_command(command, tool);
        QCOMPARE(files.target, target);
        QCOMPARE(files.reads, reads);
        QCOMPARE(files.writes, writes);
    }

    void programsAndShellSyntax_data()
    {
        // The shell column expects the first word that is shell syntax, exactly as written: "2>"
        // when the file name stands apart, ">log" when it is glued on.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("tool"); // whose grammar and markers
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QString>("shell");
        QTest::newRow("as built") << "ffmpeg -i a.avi b.avi" << "ffmpeg" << QStringList{"ffmpeg"} << "";
        QTest::newRow("a mencoder command, ffmpeg checked")
            << "mencoder a.avi -o b.avi" << "mencoder" << QStringList{"mencoder"} << "";
        // Two programs are expected: the word the command starts with and the encoder found
        // further on. ionice and its arguments in between are not listed.
        QTest::newRow("wrapped") << "env LANG=C ionice -c 3 /opt/x/mencoder a.avi -o b.avi" << "mencoder"
                                 << QStringList{"env", "/opt/x/mencoder"} << "";
        // The quoted text is a single word, so the ffmpeg inside it is not found and the checked
        // tool's grammar is used.
        QTest::newRow("no encoder named") << "sh -c \"ffmpeg -i a.avi b.avi\"" << "ffmpeg"
                                          << QStringList{"sh"} << "";
        QTest::newRow("redirection") << "ffmpeg -i a.avi b.avi 2> log" << "ffmpeg"
                                     << QStringList{"ffmpeg"} << "2>";
        QTest::newRow("glued redirection") << "ffmpeg -i a.avi b.avi >log" << "ffmpeg"
                                           << QStringList{"ffmpeg"} << ">log";
        QTest::newRow("and") << "ffmpeg -i a.avi b.avi && mv b.avi c.avi" << "ffmpeg"
                             << QStringList{"ffmpeg"} << "&&";
        QTest::newRow("pipe") << "ffmpeg -i a.avi -f avi - | tee log" << "ffmpeg"
                              << QStringList{"ffmpeg"} << "|";
        QTest::newRow("input") << "ffmpeg -i - b.avi < a.avi" << "ffmpeg" << QStringList{"ffmpeg"} << "<";
        // Only words that stand outside quotes as syntax count; a bar or semicolon inside a filter
        // graph or a tee list is plain text.
        QTest::newRow("a filter's ; and | inside words")
            << R"(ffmpeg -i a.avi -vf "split[a][b];[a][b]hstack" -f tee "x.avi|y.avi")" << "ffmpeg"
            << QStringList{"ffmpeg"} << "";
    }

    void programsAndShellSyntax()
    {
        QFETCH(QString, command);
        QFETCH(QString, tool);
        QFETCH(QStringList, programs);
        QFETCH(QString, shell);
        // The checked tool is ffmpeg for all rows, so a row expecting mencoder shows that the
        // command's own program decided. job_tool must come to the same answer as the full
        // reading.
        const CommandFiles files = read_command(command, "ffmpeg");
        QCOMPARE(files.tool->name, tool);
        QCOMPARE(job_tool(command, "ffmpeg")->name, tool);
        QCOMPARE(files.programs, programs);
        QCOMPARE(files.shell_word, shell);
    }

    // The program the builders write for an encoder is that encoder.
    void builtProgramIsItsEncoder()
    {
        // mencoder_bin is a global shared with the other tests. It is put back before the
        // comparisons because a failing QCOMPARE returns from the function at once. The name
        // mencoder-1.5 differs from the tool's own, so the match has to come from this setting.
        const QString old = mencoder_bin;
        mencoder_bin = "/opt/mp/mencoder-1.5";
        const CommandFiles files = read_command("/opt/mp/mencoder-1.5 a.avi -O b.avi", "ffmpeg");
        mencoder_bin = old;
        QCOMPARE(files.tool->name, QStringLiteral("mencoder"));
        QCOMPARE(files.target, QStringLiteral("b.avi"));
    }

    // %1 is a folder holding in/a.avi, in/b.avi, in/part000.avi,
    // in/shot_001.png, an empty out/, link (a link to in) and conf.
    void overwrites_data()
    {
        // arg() replaces only the lowest-numbered marker, here %1, so patterns such as %03d
        // survive the insertion of the folder.
        QTest::addColumn<QString>("command");
        // An empty value means that only the command's own inputs and the configuration file can
        // be hit.
        QTest::addColumn<QString>("selected"); // under in/; empty for none
        QTest::addColumn<QString>("overwritten"); // under %1
        // Two difficulties at once: the trailing -y leaves no target, and the path is spelled
        // differently from the input's.
        QTest::newRow("a trailing option hides the target")
            << R"(ffmpeg -i "%1/in/a.avi" -c copy "%1/in/././a.avi" -y)" << "a.avi" << "in/a.avi";
        QTest::newRow("file: prefix") << R"(ffmpeg -i "%1/in/a.avi" -c copy -y "file:%1/in/a.avi")"
                                      << "" << "in/a.avi";
        QTest::newRow("file: prefix on the input")
            << R"(ffmpeg -i "file:%1/in/a.avi" -y "%1/in//a.avi")" << "" << "in/a.avi";
        QTest::newRow("..") << R"(ffmpeg -i "%1/in/a.avi" -y "%1/out/../in/a.avi")" << "" << "in/a.avi";
        QTest::newRow("linked folder") << R"(ffmpeg -i "%1/in/a.avi" -y "%1/link/a.avi")" << ""
                                       << "in/a.avi";
        // The statistics file is an option's value and no output word, but ffmpeg writes it all
        // the same.
        QTest::newRow("an option's value")
            << R"(ffmpeg -i "%1/in/a.avi" -vstats_file "%1/in/a.avi" "%1/out/a.avi")" << "" << "in/a.avi";
        QTest::newRow("the selected file, another input")
            << R"(ffmpeg -i "%1/in/b.avi" -y "%1/link/a.avi")" << "a.avi" << "in/a.avi";
        QTest::newRow("a segment pattern over the selected file")
            << R"(ffmpeg -i "%1/in/part000.avi" -c copy -f segment -segment_time 2 "%1/in/part%03d.avi")"
            << "part000.avi" << "in/part000.avi";
        // Numbering from 7 would not begin at shot_001.png, but the start number is not taken into
        // account: a file that fits the pattern counts as hit.
        QTest::newRow("an image sequence over the selected file, another start")
            << R"(ffmpeg -i "%1/in/shot_001.png" -start_number 7 "%1/link/shot_%03d.png")"
            << "shot_001.png" << "in/shot_001.png";
        QTest::newRow("a pattern of any width")
            << R"(ffmpeg -i "%1/in/a.avi" "%1/in/part%d.avi")" << "part000.avi" << "in/part000.avi";
        // %04d writes at least four digits, so it can't produce part000.avi, and %% stands for one
        // percent sign, which makes the last name a%.avi and not a.avi.
        QTest::newRow("a pattern too wide for the file")
            << R"(ffmpeg -i "%1/in/a.avi" "%1/in/part%04d.avi" "%1/in/a%%.avi")" << "part000.avi" << "";
        QTest::newRow("a tee part") << R"(ffmpeg -i "%1/in/a.avi" -f tee "[f=avi]%1/out/x.avi|[f=avi]%1/in/a.avi")"
                                    << "" << "in/a.avi";
        QTest::newRow("the tee protocol") << R"(ffmpeg -i "%1/in/b.avi" -c copy "tee:%1/link/a.avi")"
                                          << "a.avi" << "in/a.avi";
        // conf is neither read by the command nor selected; it is found because the test protects
        // it in every row.
        QTest::newRow("md5 into the configuration file")
            << R"(ffmpeg -i "%1/in/a.avi" -f md5 "md5:%1/conf")" << "" << "conf";
        QTest::newRow("the configuration file as the target")
            << R"(ffmpeg -i "%1/in/a.avi" -f avi -y "%1/conf")" << "" << "conf";
        QTest::newRow("a part of concat") << R"(ffmpeg -i "concat:%1/in/a.avi|%1/in/b.avi" -y "%1/in/b.avi")"
                                          << "" << "in/b.avi";
        QTest::newRow("a movie filter's file")
            << R"(ffmpeg -i "%1/in/a.avi" -vf "movie=%1/in/b.avi[m];[in][m]overlay" -y "%1/in/b.avi")" << ""
            << "in/b.avi";
        QTest::newRow("a flag missing from the old list")
            << R"(ffmpeg -i "%1/in/a.avi" -recast_media -i "%1/in/b.avi" -y "%1/in/b.avi")" << ""
            << "in/b.avi";
        // ffmpeg gives this -i to -metadata, which makes in/a.avi an output. The answer must name
        // it although it follows a -i.
        QTest::newRow("-i where ffmpeg takes it for a value")
            << R"(ffmpeg -i "%1/out/x.avi" -metadata -i "%1/in/a.avi" -y "%1/out/y.avi")" << "" << "in/a.avi";
        QTest::newRow("ffmpeg as built") << R"(ffmpeg -i "%1/in/a.avi" -y "%1/out/a.avi")" << "a.avi" << "";
        QTest::newRow("odd names as built")
            << R"(ffmpeg -i "%1/in/[1] a|b.avi" -y "%1/out/[1] a|b.avi")" << "[1] a|b.avi" << "";
        // Reading one file under two names is no overwriting; only a write onto it would be.
        QTest::newRow("one input read twice")
            << R"(ffmpeg -i "%1/in/a.avi" -i "%1/link/a.avi" -map 0:v -map 1:a "%1/out/a.avi")"
            << "a.avi" << "";
        QTest::newRow("to a pipe") << R"(ffmpeg -i "%1/in/a.avi" -f avi pipe:1)" << "a.avi" << "";
        QTest::newRow("mencoder, options first")
            << R"(mencoder -ovc copy -oac copy "%1/in/a.avi" -o "%1/in/a.avi")" << "" << "in/a.avi";
        QTest::newRow("mencoder, another row's input onto the selected file")
            << R"(mencoder "%1/in/b.avi" -ovc copy -o "%1/in/./a.avi")" << "a.avi" << "in/a.avi";
        QTest::newRow("mencoder, upper case")
            << R"(mencoder -NOSOUND -ovc copy "%1/in/b.avi" -O "%1/in/a.avi")" << "a.avi" << "in/a.avi";
        QTest::newRow("mencoder's -audiofile")
            << R"(mencoder "%1/in/a.avi" -audiofile "%1/in/b.avi" -ovc copy -o "%1/link/b.avi")" << "a.avi"
            << "in/b.avi";
        QTest::newRow("mencoder, a flag before the input")
            << R"(mencoder -nosound "%1/in/a.avi" -ovc copy -o "%1/out/a.avi")" << "a.avi" << "";
        // 400 is already part of -V400. If the option took the next word as well, the input would
        // be lost and the overwriting missed.
        QTest::newRow("ffmpeg2theora, a glued value before the input")
            << R"(ffmpeg2theora -V400 "%1/in/a.avi" -o "%1/link/a.avi")" << "" << "in/a.avi";
        QTest::newRow("ffmpeg2theora, --output=")
            << R"(ffmpeg2theora "%1/in/b.avi" "--output=%1/in/a.avi")" << "a.avi" << "in/a.avi";
        QTest::newRow("ffmpeg2theora as built")
            << R"(ffmpeg2theora "%1/in/a.avi" --nosound -o "%1/out/a.ogg")" << "a.avi" << "";
        QTest::newRow("capture") << R"(ffmpeg -i "/dev/video0" -y "%1/out/record.avi")" << "" << "";
    }

    void overwrites()
    {
        QFETCH(QString, command);
        QFETCH(QString, selected);
        QFETCH(QString, overwritten);
        // A fresh folder for each row, so no row depends on what another left behind.
        QTemporaryDir dir;
        const QString d = dir.path();
        QVERIFY(QDir().mkpath(d + "/in") && QDir().mkpath(d + "/out"));
        for (const char *f : {"in/a.avi", "in/b.avi", "in/part000.avi", "in/shot_001.png", "in/[1] a|b.avi", "conf"})
            testutil::write_file(d + "/" + f, "x");
        QVERIFY(QFile::link(d + "/in", d + "/link"));
        // With nothing selected the first entry is an empty string, which must match no file.
        const QStringList protect{selected.isEmpty() ? QString() : d + "/in/" + selected, d + "/conf"};
        // The first word is the encoder's name in these rows, so it doubles as the checked tool.
        const QString tool = command.section(' ', 0, 0);
        // The result is compared as text with the path through in/, so a file reached by link/ or
        // by out/../in must still be reported under that spelling.
        QCOMPARE(overwritten_file(read_command(command.arg(d), tool), protect),
                 overwritten.isEmpty() ? QString() : d + "/" + overwritten);
    }

    // %1 is a folder holding img.png, img001.png, img0002.png, img1.png
    // (too short for %03d), x.avi, 100%done.avi, a folder d.avi and a FIFO
    // f.avi.
    void existingWrites_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("existing");
        QTest::newRow("a plain target") << "ffmpeg -i a.avi %1/x.avi" << QStringList{"x.avi"};
        // %03d means at least three digits: img0002.png and img001.png fit, while img1.png is too
        // short and img.png has no number. The matches come in the order of their names.
        QTest::newRow("a pattern") << "ffmpeg -i a.avi %1/img%03d.png"
                                   << QStringList{"img0002.png", "img001.png"};
        // The %d in this name looks like a pattern, but the name as it stands must be looked for
        // too.
        QTest::newRow("a number in a name, which a muxer may write as it stands")
            << "ffmpeg -i a.avi %1/100%done.avi" << QStringList{"100%done.avi"};
        // x.avi is written by the tee part and again as file:%1/./x.avi, yet is reported once, at
        // its first place. new.avi does not exist and is left out.
        QTest::newRow("a tee part, md5's file, twice")
            << "ffmpeg -i a.avi -f tee [f=avi]%1/x.avi|%1/new.avi md5:%1/img.png file:%1/./x.avi"
            << QStringList{"x.avi", "img.png"};
        QTest::newRow("not a folder or a FIFO") << "ffmpeg -i a.avi %1/d.avi %1/f.avi" << QStringList{};
        // x.avi does exist at that path; the pipe: prefix alone keeps it from being reported.
        QTest::newRow("not an address") << "ffmpeg -i a.avi pipe:%1/x.avi" << QStringList{};
        QTest::newRow("mencoder expands no pattern") << "mencoder a.avi -o %1/img%03d.png" << QStringList{};
    }

    void existingWrites()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, existing);
        QTemporaryDir dir;
        const QString d = dir.path();
        for (const char *f : {"img.png", "img001.png", "img0002.png", "img1.png", "x.avi", "100%done.avi"})
            testutil::write_file(d + "/" + f, "x");
        QVERIFY(QDir(d).mkdir("d.avi"));
        QCOMPARE(::mkfifo(QFile::encodeName(d + "/f.avi").constData(), 0600), 0);
        QStringList expected;
        for (const QString &f : existing)
            expected << d + "/" + f;
        // The checked tool is ffmpeg even for the mencoder row, where the command's own program
        // has to switch pattern matching off.
        QCOMPARE(existing_writes(read_command(command.arg(d), "ffmpeg")), expected);
    }

    // The installed ffmpeg reads every option of its own table as we do:
    // the flags without a value, the others taking the next word. The
    // names come from its own help.
    void ffmpegOptionsAsFfmpegReadsThem()
    {
        const QString help = testutil::run_output("ffmpeg", {"-hide_banner", "-h", "full"});
        QStringList names;
        // Only the part before the first AVOptions heading is used, which leaves out the options
        // of the codecs and formats.
        for (const QString &l : help.left(help.indexOf("AVOptions")).split('\n')) {
            const QString name = l.section(' ', 0, 0);
            // Option lines begin with the dash in the first column. -loglevel and -v are skipped
            // because a made-up value such as zv_3 is no log level, and the debug report depends
            // on that setting.
            if (name.size() > 1 && name.startsWith('-') && name != "-loglevel" && name != "-v")
                names << name;
        }
        // Without this the loops below would pass on an empty list if the help could not be read.
        QVERIFY2(names.size() > 100, qPrintable(help.left(500)));
        QTemporaryDir cwd; // -report writes there
        QStringList args;
        // Each option gets its own marker word, as in "-t zv_5". One that takes a value is
        // reported with that word as its argument; after a flag the word is left over as an
        // output.
        for (int i = 0; i < names.size(); ++i)
            args << names[i] << QStringLiteral("zv_%1").arg(i);
        const QMap<QString, bool> theirs = ffmpeg_readings({args}, cwd.path()).first();
        // Has to come before the comparison: value() gives false for an absent name, which would
        // look like a flag.
        for (const QString &name : names)
            QVERIFY2(theirs.contains(name), qPrintable(name));
        for (const QString &name : names)
            QVERIFY2(reads_a_value("ffmpeg " + name + " zv_word") == theirs.value(name), qPrintable(name));
        // The "no" forms of its booleans, one command each: ffmpeg refuses
        // the others. Where it takes one, it takes no value.
        QList<QStringList> nos;
        // The dash is replaced by -no, so -autorotate becomes -noautorotate.
        for (const QString &name : names)
            nos << QStringList{"-no" + name.mid(1), "zv_x"};
        const QList<QMap<QString, bool>> readings = ffmpeg_readings(nos, cwd.path());
        int booleans = 0;
        for (int i = 0; i < nos.size(); ++i) {
            const QString &no = nos[i].first();
            // ffmpeg did not report the word as an option of its table, so there is no such form
            // to compare.
            if (!readings[i].contains(no))
                continue;
            ++booleans;
            QVERIFY2(!readings[i].value(no) && !reads_a_value("ffmpeg " + no + " zv_word"), qPrintable(no));
        }
        // Guards against a run in which every form was skipped and nothing was compared.
        QVERIFY(booleans > 20);
    }

    // The installed mencoder's own list: its flags take no value, its
    // other options one, whatever the case.
    void mencoderOptionsAsItListsThem()
    {
        const QString list = testutil::run_output("mencoder", {"-list-options"});
        int checked = 0;
        for (const QString &l : list.split('\n')) {
            // simplified() joins runs of spaces, so the table's columns can be taken by index: the
            // name first, the type second.
            const QStringList f = l.simplified().split(' ');
            // Its names are cut at 20 characters; suboptions have a colon.
            if (f.size() < 7 || f[0].size() >= 20 || f[0].contains(':') || f[0] == "Name")
                continue;
            // A Func option is a flag only if the third column says No; otherwise it takes a value
            // like the remaining types.
            const bool flag = f[1] == "Flag" || f[1] == "Print" || (f[1] == "Func" && f[2] == "No");
            // A flag leaves -o to be read as an option, and zv_word is written. An option with a
            // value swallows -o, and zv_word is no longer an output. The upper case checks that
            // names match in any case.
            const CommandFiles files = read_command("mencoder -" + f[0].toUpper() + " -o zv_word", "mencoder");
            QVERIFY2(files.writes.contains("zv_word") == flag, qPrintable(l));
            ++checked;
        }
        QVERIFY(checked > 150);
    }

    void plainFiles()
    {
        QTemporaryDir dir;
        testutil::write_file(dir.filePath("f"), "x");
        QVERIFY(QFile::link(dir.filePath("f"), dir.filePath("link")));
        // Links are followed to what they point at: the one to a regular file counts as plain,
        // this one to a device does not.
        QVERIFY(QFile::link("/dev/null", dir.filePath("device")));
        QVERIFY(plain_file(dir.filePath("f")));
        QVERIFY(plain_file(dir.filePath("link")));
        QVERIFY(!plain_file(dir.path()));
        QVERIFY(!plain_file(dir.filePath("device")));
        QVERIFY(!plain_file(dir.filePath("missing")));
        // An empty name must give a plain no, since callers may have no file to ask about.
        QVERIFY(!plain_file(QString()));
    }
};

// Runs the tests under a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(CommandFilesTest)
#include "test_command_files.moc"
