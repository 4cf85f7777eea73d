// The progress window's reading of encoder output, and the program-output window.
#include <QtTest>

#include <memory>

#include "app/app.h"
#include "main/outshow.h"
#include "main/progress.h"
#include "main/progress_parse.h"
#include "platform/process.h"
#include "support/testutil.h"

namespace {

// Added by hand to the end of each status line below and also used to split real ffmpeg output
// back into lines, so the built lines and the real ones end the same way.
const QString CR = QStringLiteral("\r");

// Status lines as the encoders write them, each ending in a carriage return.
QString ffmpeg_old_line(const QString &time)
{
    // The time is the one part that varies, so its width sets the line's length: "20.44" gives 79
    // characters and "00:00:20.44" gives 85. reads_data() checks both lengths, so a change to the
    // spacing here shows up there.
    return QStringLiteral("frame=  512 fps= 98 q=2.0 size=    2048kB time=%1 bitrate= 820.8kbits/s    ")
               .arg(time)
        + CR;
}

QString ffmpeg51_line(const QString &time)
{
    return QStringLiteral("frame=  250 fps= 25 q=2.0 size=     569kB time=%1 bitrate= 464.4kbits/s speed=34.9x    ")
               .arg(time)
        + CR;
}

QString mencoder_line(const QString &percent)
{
    // QString::arg() replaces just the %1; the percent sign after it stays as text, so " 7"
    // becomes "( 7%)". Callers pad a single digit to two characters to keep the column width.
    return QStringLiteral("Pos:  20.4s    512f (%1%)  98.31fps Trem:   4min  35mb  A-V:0.002 [818:128]")
               .arg(percent)
        + CR;
}

QString theora_line(const QString &time)
{
    return QStringLiteral("  %1 audio: 128kbps video: 600kbps, time remaining: 00:02:10   ").arg(time) + CR;
}

// Gives n equal reads, for rows where the number of reads matters, as when the position moves by
// one per read or the buffer passes its limit.
QStringList repeat(const QString &s, int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << s;
    return l;
}

} // namespace

// Drives the one progress window and the one output window through all tests. Output is handed to
// take_read() directly instead of coming from a running encoder, so each row decides exactly where
// one read stops and the next begins. The windows live from initTestCase() to cleanupTestCase(),
// so a test must clear or restart whatever an earlier one may have left in them.
class ProgressTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testutil::Sandbox> sandbox_;
    TProcess idle_process_; // never started: the table feeds the reads itself

private slots:
    void initTestCase()
    {
        // The sandbox comes first and the windows second; cleanupTestCase() goes the other way
        // round, so the windows never outlive the sandbox.
        sandbox_ = std::make_unique<testutil::Sandbox>();
        create_windows({});
    }
    void cleanupTestCase()
    {
        destroy_windows();
        sandbox_.reset();
    }

    // Each row is one job: a tool, the bar's maximum and the reads in order, then the state
    // expected after the last read. The rows cover time and percent parsing, reads too short to be
    // looked at, the limit on the kept output, and the success markers.
    void reads_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("max");
        QTest::addColumn<QStringList>("reads");
        // Kept apart from the bar column because the two may differ: cur_pos follows the latest
        // read and can fall, while the bar keeps the highest position reached.
        QTest::addColumn<int>("cur_pos");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QString>("label");   // expected to hold this; empty: stays empty
        QTest::addColumn<int>("end");         // bar position once the job has ended
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("out_len");     // -1: not checked

        // The lengths are pinned because short reads are ignored, and the short-read rows further
        // down are cut from these lines. A changed length could move a row to the other side of
        // that limit without any sign of it.
        const QString l79 = ffmpeg_old_line(QStringLiteral("20.44"));
        QCOMPARE(l79.size(), 79);
        const QString l85 = ffmpeg_old_line(QStringLiteral("00:00:20.44"));
        QCOMPARE(l85.size(), 85);
        const QString m76 = mencoder_line(QStringLiteral(" 7"));
        QCOMPARE(m76.size(), 76);
        const QString t72 = theora_line(QStringLiteral("0:01:23.45"));
        QCOMPARE(t72.size(), 72);

        // The fraction is dropped, not rounded: 20.44 gives 20.
        QTest::newRow("ffmpeg seconds") << "ffmpeg" << 100 << QStringList{l79} << 20 << 20
                                        << "time=20.44" << 100 << false << 79;
        QTest::newRow("ffmpeg hh:mm:ss") << "ffmpeg" << 100 << QStringList{l85} << 20 << 20
                                         << "time=00:00:20.44" << 100 << false << 85;
        QTest::newRow("ffmpeg 5.1 line") << "ffmpeg" << 60 << QStringList{ffmpeg51_line("00:00:10.04")}
                                         << 10 << 10 << "time=00:00:10.04" << 60 << false << -1;
        // A single-digit hour must be read too: 1 * 3600 + 2 * 60 + 3 = 3723, with the .50
        // dropped.
        QTest::newRow("ffmpeg h:mm:ss") << "ffmpeg" << 4000 << QStringList{ffmpeg51_line("1:02:03.50")}
                                        << 3723 << 3723 << "time=1:02:03.50" << 4000 << false << -1;
        // Both status lines arrive in a single read, and the later time wins: 4, not 3.
        QTest::newRow("ffmpeg last time= of a read")
            << "ffmpeg" << 60 << QStringList{ffmpeg51_line("00:00:03.00") + ffmpeg51_line("00:00:04.00")}
            << 4 << 4 << "time=00:00:04.00" << 60 << false << -1;
        // The second read takes cur_pos from 9 back to 5, but the bar stays at 9.
        QTest::newRow("ffmpeg bar never moves back")
            << "ffmpeg" << 60 << QStringList{ffmpeg51_line("00:00:09.00"), ffmpeg51_line("00:00:05.00")}
            << 5 << 9 << "time=00:00:05.00" << 60 << false << -1;
        // time= at the very end: the whole tail is no number, the bar creeps on
        const QString ends_in_time = QString(60, QLatin1Char('x')) + QStringLiteral(" time=");
        QTest::newRow("ffmpeg time= ends the read") << "ffmpeg" << 100 << QStringList{ends_in_time}
                                                    << 1 << 1 << "time=" << 100 << false << -1;
        // With a maximum of 10 and 9 already reached, one more step would bring the position to
        // the end while the job still runs. It comes out as 8 instead, and the bar holds its 9.
        QTest::newRow("ffmpeg unreadable near the end")
            << "ffmpeg" << 10 << QStringList{ffmpeg51_line("00:00:09.00"), ends_in_time} << 8 << 9
            << "time=" << 10 << false << -1;
        // A time= that holds no number moves the position on by one for each read, so two reads
        // give 2. The label still shows the line as it came.
        QTest::newRow("ffmpeg N/A") << "ffmpeg" << 100 << repeat(ffmpeg51_line("N/A"), 2) << 2 << 2
                                    << "time=N/A" << 100 << false << -1;
        // Padding to 54 characters plus the carriage return makes 55. The line holds a readable
        // time of 7 seconds, so a position of 0 in the row below can come only from the read being
        // too short.
        const QString short55 = QStringLiteral("size=   10kB time=00:00:07.00 bitrate=  1.0kbits/s  ").leftJustified(54) + CR;
        QCOMPARE(short55.size(), 55);
        QTest::newRow("ffmpeg short read") << "ffmpeg" << 100 << QStringList{short55} << 0 << 0 << ""
                                           << 0 << false << 55;
        // Long enough to be looked at, but without time= there is no step forward either. Compare
        // the N/A row, where time= is present and the position does move. Since the position is
        // still 0, the end position is 0 as well.
        QTest::newRow("ffmpeg no marker") << "ffmpeg" << 100 << QStringList{QString(80, QLatin1Char('y'))}
                                          << 0 << 0 << "" << 0 << false << -1;

        QTest::newRow("mencoder percent") << "mencoder" << 100 << QStringList{m76} << 7 << 7 << "A-V:0.002"
                                          << 100 << false << 76;
        // Just the two digits before the percent sign count, so "100" is read as "00". The
        // position drops to 0 while the bar keeps the 50 from the read before.
        QTest::newRow("mencoder 100% reads as 0")
            << "mencoder" << 100 << QStringList{mencoder_line("50"), mencoder_line("100")} << 0 << 50
            << "(100%)" << 100 << false << -1;
        // By the same two digits, "101" is read as 1, and the bar stays at 59.
        QTest::newRow("mencoder past 100%")
            << "mencoder" << 100 << QStringList{mencoder_line("59"), mencoder_line("101")} << 1 << 59
            << "(101%)" << 100 << false << -1;
        // The last 70 characters still hold "( 7%)", so it is the length that keeps the position
        // at 0. Unlike ffmpeg and ffmpeg2theora, mencoder ends at the maximum even when no
        // position was ever read.
        const QString m70 = m76.right(70);
        QTest::newRow("mencoder short read") << "mencoder" << 100 << QStringList{m70} << 0 << 0 << ""
                                             << 100 << false << 70;

        // 0:01:23.45 is 60 + 23 = 83 seconds. The line also holds "time remaining: 00:02:10",
        // which must not be taken for the position.
        QTest::newRow("theora h:mm:ss") << "ffmpeg2theora" << 200 << QStringList{t72} << 83 << 83
                                        << "0:01:23.45" << 200 << false << 72;
        // The comma stands where the dot belongs, so the time cannot be read and each of the two
        // reads moves the position on by one, giving 2.
        const QString no_dot = theora_line(QStringLiteral("0:01:23,45"));
        QTest::newRow("theora no dot") << "ffmpeg2theora" << 200 << repeat(no_dot, 2) << 2 << 2
                                       << "time remaining" << 200 << false << -1;
        QTest::newRow("theora short read") << "ffmpeg2theora" << 200 << QStringList{t72.right(70)} << 0 << 0
                                           << "" << 0 << false << 70;

        // 27 mencoder lines pass 2000 characters; the next read starts over
        QTest::newRow("2000 characters") << "mencoder" << 100 << repeat(m76, 30) << 7 << 7 << "A-V:"
                                         << 100 << false << 3 * 76;
        // The marker comes first and the 30 status lines after it push it out of the buffer.
        // Success must therefore be remembered when the marker is seen, not looked up in out_buf
        // at the end.
        QTest::newRow("marker before the last emptying")
            << "ffmpeg" << 100
            << (QStringList{QStringLiteral("video:83kB audio:24kB muxing overhead: 13.5%\n")}
                + repeat(ffmpeg51_line("00:00:02.00"), 30))
            << 2 << 2 << "time=" << 100 << true << -1;
        // Neither read holds the whole of "Writing index", so the marker is found only if the
        // search covers the text of both reads joined.
        QTest::newRow("marker split across reads")
            << "mencoder" << 100 << QStringList{QStringLiteral("Flushing video frames.\nWriting ind"),
                                                QStringLiteral("ex...\nWriting header...\n")}
            << 0 << 0 << "" << 100 << true << -1;
        // The second read is 31 characters long. It delivers the marker, but its 0:00:03.00 must
        // not replace the 83 seconds and the label from the first read.
        QTest::newRow("theora marker") << "ffmpeg2theora" << 200
                                       << QStringList{t72, QStringLiteral("\n  0:00:03.00 elapsed: 0:00:03\n")}
                                       << 83 << 83 << "0:01:23.45" << 200 << true << -1;
        // "Writing index..." is mencoder's marker and says nothing about an ffmpeg job, so success
        // stays false.
        QTest::newRow("another tool's marker") << "ffmpeg" << 100
                                               << QStringList{QStringLiteral("Writing index...\n")} << 0 << 0
                                               << "" << 0 << false << -1;
    }

    // Starts a job on the shared window for each row, feeds the reads by hand and compares the
    // state that is left.
    void reads()
    {
        QFETCH(QString, tool);
        QFETCH(int, max);
        QFETCH(QStringList, reads);
        QFETCH(int, cur_pos);
        QFETCH(int, bar);
        QFETCH(QString, label);
        QFETCH(int, end);
        QFETCH(bool, success);
        QFETCH(int, out_len);

        Tprogressform *p = progressform;
        // The window is shared by all rows, so text from an earlier row is removed first;
        // otherwise it could satisfy the label check or spoil the rows that expect an empty label.
        p->Label1->clear();
        p->init_all(max, &idle_process_, QStringLiteral("clip.avi"), 1, 1, nullptr, nullptr, nullptr, tool);
        // The timer handler would find the idle process not running and end the job. Stopping it
        // right after init_all() leaves take_read() as the one thing that changes the state.
        p->IdleTimer1->stop();
        for (const QString &r : reads)
            p->take_read(r);

        QCOMPARE(p->cur_pos, cur_pos);
        QCOMPARE(p->bar_position(), bar);
        QCOMPARE(p->ProgressBar1->value(), qMin(bar, max));
        if (label.isEmpty())
            QVERIFY2(p->Label1->text().isEmpty(), qPrintable(p->Label1->text()));
        else
            QVERIFY2(p->Label1->text().contains(label), qPrintable(p->Label1->text()));
        // The end position is worked out from the state without ending the job, so the checks
        // around it still see the values left by the last read.
        QCOMPARE(progress::end_position(tool, p->cur_pos, p->bar_position(), p->max_val), end);
        QCOMPARE(p->success_seen(), success);
        if (out_len >= 0)
            QCOMPARE(p->out_buf.size(), out_len);
        // The buffer is emptied only when a read arrives after the limit has been passed, so it
        // may exceed 2000 by up to the length of the last read. What it holds must be an unbroken
        // tail of all the output: nothing lost, doubled or out of order.
        QVERIFY(p->out_buf.size() <= 2000 + reads.last().size());
        QVERIFY(reads.join(QString()).endsWith(p->out_buf));
    }

    // ffmpeg's failure reports count only as its own lines: "Conversion
    // failed!" alone on a line, the other two at a line's start. Lines end
    // at LF or CR; ended: the output has ended after the reads.
    void failureLines_data()
    {
        QTest::addColumn<QStringList>("reads");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<bool>("found");

        const QString status = ffmpeg51_line(QStringLiteral("00:00:00.47"));
        QTest::newRow("alone on a line") << QStringList{QStringLiteral("Conversion failed!\n")} << false << true;
        // The carriage return already ends the line, so the line feed after it must not matter.
        QTest::newRow("CR LF") << QStringList{QStringLiteral("x\nConversion failed!\r\n")} << false << true;
        QTest::newRow("in a path")
            << QStringList{QStringLiteral("Input #0, avi, from '/w/Conversion failed!.avi':\n")} << true << false;
        QTest::newRow("starting a line with more")
            << QStringList{QStringLiteral("Conversion failed!.avi: Invalid data\n")} << true << false;
        QTest::newRow("trailer, after a status line")
            << QStringList{status + QStringLiteral("Error writing trailer of /dev/full: No space left on device\n")}
            << false << true;
        // The status line's carriage return is what puts the report at a line's start, and the
        // report is itself ended by a carriage return alone.
        QTest::newRow("closing, after a status line")
            << QStringList{status + QStringLiteral("Error closing file /x/a.avi: I/O error\r")} << false << true;
        QTest::newRow("closing, inside a line")
            << QStringList{QStringLiteral("Output #0, avi, to '/w/Error closing file x.avi':\n")} << true << false;
        QTest::newRow("trailer, inside a status line")
            << QStringList{QStringLiteral("frame= 1 Error writing trailer of x\r")} << true << false;
        // The phrase has to be followed by more text on its line; with nothing after "of" it does
        // not count.
        QTest::newRow("trailer without its file")
            << QStringList{QStringLiteral("Error writing trailer of\n")} << true << false;
        QTest::newRow("split across reads")
            << QStringList{status + QStringLiteral("Error clos"), QStringLiteral("ing file /x: I/O error\n")}
            << false << true;
        QTest::newRow("split at the line end")
            << QStringList{QStringLiteral("Conversion failed!"), QStringLiteral("\n")} << false << true;
        // After the first read the line looks like a match, but the second shows it to be longer.
        // The decision has to wait for the line end.
        QTest::newRow("split, then more of the line")
            << QStringList{QStringLiteral("Conversion failed!"), QStringLiteral(".avi\n")} << true << false;
        // The middle read is exactly the failure text, yet it stands inside a line begun by the
        // read before. A read's start is not a line's start.
        QTest::newRow("a path split across reads")
            << QStringList{QStringLiteral("from '/w/"), QStringLiteral("Conversion failed!"),
                           QStringLiteral("':\n")}
            << true << false;
        QTest::newRow("last line without end") << QStringList{QStringLiteral("x\nConversion failed!")} << true
                                               << true;
        // The same text as the row above, but without the call to end(): until then more of the
        // line could follow, so nothing is found yet.
        QTest::newRow("last line not yet ended") << QStringList{QStringLiteral("x\nConversion failed!")}
                                                 << false << false;
        QTest::newRow("after a long line")
            << QStringList{QString(5000, QLatin1Char('x')) + QStringLiteral("\rConversion failed!\n")} << false
            << true;
        // No line end comes between the 5000 characters and the words, so they finish a long line
        // and do not stand alone. The scan must still know this after so much text, while the row
        // above shows that it recovers at the next line end.
        QTest::newRow("ending a long line")
            << QStringList{QString(5000, QLatin1Char('x')), QStringLiteral("Conversion failed!\n")} << true
            << false;
    }

    // Tests the line scan by itself, without a window. reset() gives it the lines to look for,
    // feed() takes the output in pieces, and end() closes a last line that has no line end.
    void failureLines()
    {
        QFETCH(QStringList, reads);
        QFETCH(bool, ended);
        QFETCH(bool, found);
        progress::LineScan scan;
        scan.reset(progress::failure_lines(QStringLiteral("ffmpeg")));
        for (const QString &r : reads)
            scan.feed(r);
        if (ended)
            scan.end();
        QCOMPARE(scan.found(), found);
    }

    // The end report of a job whose process has ended with a given status:
    // its tool's success marker, no ffmpeg failure line and no non-zero
    // status or signal. The output goes to the output window.
    void endReport_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("reads");
        QTest::addColumn<QString>("ending"); // how the ended child ended, in sh; empty: never started
        QTest::addColumn<bool>("success");

        const QString overhead =
            QStringLiteral("video:186kB audio:61kB subtitle:0kB other streams:0kB global headers:0kB "
                           "muxing overhead: 1.843844%\n");
        QTest::newRow("ffmpeg done") << "ffmpeg" << QStringList{overhead} << "exit 0" << true;
        // ffmpeg 5.1 writing onto a full disk
        QTest::newRow("ffmpeg full disk")
            << "ffmpeg"
            << QStringList{ffmpeg51_line("00:00:00.47")
                               + QStringLiteral("av_interleaved_write_frame(): No space left on device\n"),
                           QStringLiteral("Error writing trailer of /dev/full: No space left on device\n"
                                          "video:186kB audio:61kB subtitle:0kB other streams:0kB global "
                                          "headers:0kB muxing overhead: unknown\n"
                                          "Error closing file /dev/full: No space left on device\n"
                                          "Conversion failed!\n")}
            << "exit 1" << false;
        // a small file fails only at its end, and ffmpeg 5.1 then exits 0
        QTest::newRow("ffmpeg full disk at the trailer, status 0")
            << "ffmpeg"
            << QStringList{QStringLiteral("Error writing trailer of /dev/full: No space left on device\n"),
                           overhead + QStringLiteral("Error closing file /dev/full: No space left on device\n")}
            << "exit 0" << false;
        QTest::newRow("ffmpeg file not closed, status 0")
            << "ffmpeg" << QStringList{overhead + QStringLiteral("Error closing file /x/a.avi: I/O error\n")}
            << "exit 0" << false;
        QTest::newRow("ffmpeg failure report, status 0")
            << "ffmpeg" << QStringList{overhead + QStringLiteral("Conversion failed!\n")} << "exit 0"
            << false;
        QTest::newRow("ffmpeg failure report ends the output")
            << "ffmpeg" << QStringList{overhead + QStringLiteral("Conversion failed!")} << "exit 0" << false;
        // The first read is 19 + 2000 = 2019 characters, so the buffer is emptied before the
        // second. The failure line is then gone from out_buf but must still outweigh the success
        // marker.
        QTest::newRow("ffmpeg failure report before the last emptying")
            << "ffmpeg"
            << QStringList{QStringLiteral("Conversion failed!\n") + QString(2000, QLatin1Char('x')),
                           overhead}
            << "exit 0" << false;
        // The reports' words appear only within quoted paths, in the middle of lines, so the
        // marker and the zero status decide and the job counts as a success.
        QTest::newRow("ffmpeg failure words in the paths")
            << "ffmpeg"
            << QStringList{QStringLiteral("Input #0, avi, from '/w/Error closing file x/Conversion failed!.avi':\n"),
                           QStringLiteral("Output #0, avi, to '/w/Error writing trailer of y/Conversion failed!.avi':\n")
                               + overhead}
            << "exit 0" << true;
        QTest::newRow("ffmpeg non-zero status") << "ffmpeg" << QStringList{overhead} << "exit 1" << false;
        // Inside sh -c, $$ is the shell's own process id, so the child kills itself and ends by a
        // signal instead of an exit status.
        QTest::newRow("ffmpeg ended by a signal") << "ffmpeg" << QStringList{overhead} << "kill -KILL $$"
                                                  << false;
        // The process was never started, so there is no status to hold against the job, and the
        // marker alone is enough.
        QTest::newRow("ffmpeg status unknown") << "ffmpeg" << QStringList{overhead} << "" << true;
        // A zero status does not make a success by itself; the tool's marker has to be there too.
        QTest::newRow("ffmpeg without marker") << "ffmpeg" << QStringList{QStringLiteral("Output #0\n")}
                                               << "exit 0" << false;
        QTest::newRow("mencoder done") << "mencoder" << QStringList{QStringLiteral("Writing index...\n")}
                                       << "exit 0" << true;
        // mencoder ended by SIGTERM or SIGINT writes its index, then exits 2
        QTest::newRow("mencoder stopped, status 2")
            << "mencoder" << QStringList{QStringLiteral("Writing index...\n")} << "exit 2" << false;
        QTest::newRow("mencoder ended by a signal")
            << "mencoder" << QStringList{QStringLiteral("Writing index...\n")} << "kill -TERM $$" << false;
        // ffmpeg's failure lines are ffmpeg's alone
        QTest::newRow("mencoder with ffmpeg's failure report")
            << "mencoder" << QStringList{QStringLiteral("Writing index...\nConversion failed!\n")}
            << "exit 0" << true;
        QTest::newRow("mencoder without marker")
            << "mencoder" << QStringList{QStringLiteral("Exiting...\n")} << "exit 0" << false;
        QTest::newRow("ffmpeg2theora done")
            << "ffmpeg2theora" << QStringList{QStringLiteral("  0:00:03.00 elapsed: 0:00:03\n")} << "exit 0"
            << true;
        QTest::newRow("ffmpeg2theora non-zero status")
            << "ffmpeg2theora" << QStringList{QStringLiteral("  0:00:03.00 elapsed: 0:00:03\n")} << "exit 1"
            << false;
        QTest::newRow("ffmpeg2theora ended by a signal")
            << "ffmpeg2theora" << QStringList{QStringLiteral("  0:00:03.00 elapsed: 0:00:03\n")}
            << "kill -KILL $$" << false;
    }

    // Runs a small shell child to get a real exit status or signal, feeds the row's output by
    // hand, then calls the timer handler once to bring about the end report.
    void endReport()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, reads);
        QFETCH(QString, ending);
        QFETCH(bool, success);

        TProcess ended;
        if (!ending.isEmpty()) {
            ended.CommandLine = QStringLiteral("sh -c '%1'").arg(ending);
            // poWaitOnExit makes Execute() return only after the child has ended, so the handler
            // below meets a finished process and the test needs no waiting loop.
            ended.Options = poUsePipes | poStderrToOutPut | poNoConsole | poWaitOnExit;
            ended.Execute();
        }
        QVERIFY(!ended.Running());
        // A negative ExitStatus() stands for an unknown status. It is expected just for the row
        // that starts no process; a child ended by a signal must not give a negative value, or it
        // would pass as unknown.
        QCOMPARE(ended.ExitStatus() < 0, ending.isEmpty());

        Tprogressform *p = progressform;
        p->Memo1->clear();
        p->init_all(10, &ended, QStringLiteral("clip.avi"), 1, 1, nullptr, nullptr, nullptr, tool);
        p->IdleTimer1->stop();
        for (const QString &r : reads)
            p->take_read(r);
        p->IdleTimer1Timer(); // finds the process ended
        const QString result = success ? QStringLiteral("Success !") : QStringLiteral("FAILED !");
        QCOMPARE(p->Memo1->toPlainText(), QStringLiteral("Processing File clip.avi\n----------->") + result);
        QCOMPARE(p->windowTitle(), QStringLiteral("Finished !"));
        // Without this the comparison with the output window could pass with both sides empty.
        QVERIFY(!p->out_buf.isEmpty());
        // the memo shows a carriage return as a line break
        QString shown = p->out_buf;
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // The window holds what is left in out_buf, not the whole output: in the row with 2019
        // characters in its first read, only the second read is shown.
        QCOMPARE(Output_Form->Memo1->toPlainText(), shown);
    }

    // Status lines of a real ffmpeg run, fed one by one: the bar follows the
    // time ffmpeg reports.
    void realFfmpegStatusLines()
    {
        const QString target = sandbox_->work() + QStringLiteral("/status.avi");
        // -re makes ffmpeg read the two-second source at its natural speed and -stats_period asks
        // for a status line every 0.1 seconds. Without them the run could end after too few lines
        // for the checks on seconds 0 and 1 at the end.
        const QString out = testutil::run_output(
            QStringLiteral("ffmpeg"),
            {QStringLiteral("-hide_banner"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
             QStringLiteral("-re"), QStringLiteral("-i"), QStringLiteral("testsrc=size=160x120:rate=25:duration=2"),
             QStringLiteral("-stats_period"), QStringLiteral("0.1"), target});
        QStringList lines;
        // Splitting at carriage returns also yields pieces that carry other messages along with a
        // status line. Those hold a line feed and are left out; the carriage return lost in the
        // split is put back.
        for (const QString &l : out.split(CR))
            if (l.contains(QLatin1String("time=")) && !l.contains(QLatin1Char('\n')))
                lines << l + CR;
        QVERIFY2(lines.size() >= 2, qPrintable(out));

        Tprogressform *p = progressform;
        p->init_all(2, &idle_process_, QStringLiteral("status.avi"), 1, 1, nullptr, nullptr, nullptr,
                    QStringLiteral("ffmpeg"));
        p->IdleTimer1->stop();
        static const QRegularExpression time_re(QStringLiteral("time=(\\d+):(\\d\\d):(\\d\\d)"));
        QSet<int> seen;
        for (const QString &l : lines) {
            const QRegularExpressionMatch m = time_re.match(l);
            QVERIFY2(m.hasMatch(), qPrintable(l));
            // Worked out separately from the window's own parsing and without the fraction, as
            // take_read() is expected to do.
            const int seconds = m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt();
            p->take_read(l);
            QVERIFY2(p->cur_pos == seconds, qPrintable(QStringLiteral("%1 -> %2").arg(l).arg(p->cur_pos)));
            QCOMPARE(p->bar_position(), seconds);
            seen << seconds;
        }
        // Guards against a run in which the position never moved: lines from both the first and
        // the second second must have been seen.
        QVERIFY(seen.contains(0) && seen.contains(1));
    }

    // Needs the output window empty at the start. In a full run endReport() leaves text in it, and
    // the job start in realFfmpegStatusLines() empties it again, so a test placed in between or
    // after must not leave output behind.
    void outputWindow()
    {
        // the creation handler left it empty
        QCOMPARE(Output_Form->Memo1->toPlainText(), QString());
        QCOMPARE(Output_Form->Memo1->document()->blockCount(), 1);
        QVERIFY(!Output_Form->Memo1->isReadOnly());
        Output_Form->init_all(QStringLiteral("one\ntw"));
        // Text is joined on without a line break of its own, so a word split between two calls
        // comes out whole: "tw" and "o" give "two".
        Output_Form->init_all(QStringLiteral("o"));
        QCOMPARE(Output_Form->Memo1->toPlainText(), QStringLiteral("one\ntwo"));
        Output_Form->show();
        Output_Form->Close_button->click();
        QVERIFY(!Output_Form->isVisible());

        // a job start empties it, even while it is open
        Output_Form->show();
        progressform->init_all(10, &idle_process_, QStringLiteral("a.avi"), 1, 1, nullptr, nullptr, nullptr,
                               QStringLiteral("ffmpeg"));
        progressform->IdleTimer1->stop();
        QCOMPARE(Output_Form->Memo1->toPlainText(), QString());
        Output_Form->hide();
    }

    // Checks the fixed captions and settings, then that the two windows open and close
    // independently. It expects the output window to be hidden at the start, which is why
    // outputWindow() hides it at its end and this test does the same.
    void windowButtons()
    {
        Tprogressform *p = progressform;
        QVERIFY(p->Memo1->isReadOnly());
        QCOMPARE(p->stop_button->text(), QStringLiteral("Stop"));
        QCOMPARE(p->out_button->text(), QStringLiteral("View Program Output"));
        QCOMPARE(p->close_button->text(), QStringLiteral("Close"));
        QCOMPARE(p->IdleTimer1->interval(), 100);
        QVERIFY(p->ProgressBar1->isTextVisible());
        QVERIFY(p->Label1->font().italic());

        p->show();
        QVERIFY(!Output_Form->isVisible());
        QTest::mouseClick(p->out_button, Qt::LeftButton);
        QVERIFY(Output_Form->isVisible());
        QTest::mouseClick(p->close_button, Qt::LeftButton);
        QVERIFY(!p->isVisible());
        // Closing the progress window must leave the program output open to read.
        QVERIFY(Output_Form->isVisible());
        Output_Form->hide();
    }

    // The job log keeps every job's lines; a batch job tells its place.
    void jobLog()
    {
        Tprogressform *p = progressform;
        // init_all() adds to the job log and does not clear it, so lines from earlier tests have
        // to go before the whole text can be compared.
        p->Memo1->clear();
        p->Label1->clear();
        p->init_all(10, &idle_process_, QStringLiteral("a b.avi"), 1, 1, nullptr, nullptr, nullptr,
                    QStringLiteral("ffmpeg"));
        // Place 3 of 12 adds the "(3 of 12)" line; the job before it, 1 of 1, gets none.
        p->init_all(10, &idle_process_, QStringLiteral("c.avi"), 3, 12, nullptr, nullptr, nullptr,
                    QStringLiteral("ffmpeg"));
        // A recording has no known length. It is started with a maximum of -1 and place 0 of 0,
        // and the checks below expect ivtv_mode to be set and max_val to be 0, not -1.
        p->init_all(-1, &idle_process_, QStringLiteral("ivtv"), 0, 0, nullptr, nullptr, nullptr,
                    QStringLiteral("ffmpeg"));
        p->IdleTimer1->stop();
        QCOMPARE(p->Memo1->toPlainText(),
                 QStringLiteral("Processing File a b.avi\nProcessing File c.avi\n(3 of 12)\n"
                                "Recording from IVTV Device\nPress \"Stop\" to finish recording"));
        QVERIFY(p->ivtv_mode);
        QCOMPARE(p->max_val, 0);
        // recording follows no progress
        p->take_read(ffmpeg51_line("00:00:05.00"));
        // In an ordinary ffmpeg job the same line would set the position to 5 and fill the label.
        QCOMPARE(p->cur_pos, 0);
        QVERIFY(p->Label1->text().isEmpty());
    }
};

// Supplies main() with the application object that the windows need. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ProgressTest)
#include "test_progress.moc"
