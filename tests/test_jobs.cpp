// Real encoder jobs started from the main window and followed by the
// progress window, driven by the event loop.
#include <QAbstractButton>
#include <QScrollBar>
#include <QtTest>

#include <csignal>
#include <memory>

#include "app/app.h"
#include "main/Zarvomat.h"
#include "main/globals.h"
#include "main/outshow.h"
#include "main/progress.h"
#include "platform/errors.h"
#include "platform/lcl.h"
#include "platform/process.h"
#include "support/testutil.h"

namespace {

QString q(const QString &path)
{
    return quote_path(path);
}

// The main window's timer enables the encoder choice and Stop within a
// second of a job's start or end; a user clicks them once they are enabled.
void click_enabled(QAbstractButton *button)
{
    QVERIFY(testutil::wait_until([button] { return button->isEnabled(); }, 5000));
    button->click();
}

} // namespace

class JobsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testutil::Sandbox> sandbox_;
    std::unique_ptr<testutil::Boxes> boxes_;
    QString clip_;     // 3 s, mpeg4 + mp3, for ffmpeg
    QString clip_mp2_; // 3 s, mpeg4 + mp2, which mencoder reads well

    QString work(const QString &name) const { return sandbox_->work() + QLatin1Char('/') + name; }

    // Adds files to the input list as the user does, with the open-file dialog.
    void add_files(const QStringList &files)
    {
        boxes_->open_files = files;
        zarvoform->Open_Button->click();
    }

    int row_of(const QString &path) const
    {
        for (int i = 0; i < item_list.size(); ++i)
            if (item_list[i]->path == path)
                return i;
        return -1;
    }

    // Starts a job as a handler of the program would, then lets the
    // progress window follow it until it reports the end.
    void run_job(const QString &command, int row, int file_no = 1, int file_count = 1,
                 int timeout_ms = 60000)
    {
        lcl::guard([&] { zarvoform->start_job(command, row, file_no, file_count); });
        QVERIFY(testutil::wait_until([] { return !progressform->IdleTimer1->isActive(); }, timeout_ms));
    }

    // A minute of mpeg4 and mp2: long enough that a job on it is still
    // running a while after it has started, and that writing it out
    // overflows ffmpeg's buffers.
    QString long_clip()
    {
        const QString path = work(QStringLiteral("long.avi"));
        if (row_of(path) < 0) {
            if (!testutil::make_clip(path, 60, true, true,
                                     {QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                                      QStringLiteral("-c:a"), QStringLiteral("mp2")}))
                return QString();
            add_files({path});
        }
        return path;
    }

    // Chooses the row and an output directory of its own, as a user does
    // before Create Command.
    void choose(const QString &path)
    {
        const QString out = work(QStringLiteral("out"));
        QDir().mkpath(out);
        zarvoform->DirectoryEdit1->setText(out);
        zarvoform->ListView1->setCurrentItem(zarvoform->ListView1->topLevelItem(row_of(path)));
    }

    QString log() const { return progressform->Memo1->toPlainText(); }
    QString last_log_line() const { return log().split(QLatin1Char('\n')).last(); }

private slots:
    void initTestCase()
    {
        sandbox_ = std::make_unique<testutil::Sandbox>();
        boxes_ = std::make_unique<testutil::Boxes>();
        create_windows({});
        clip_ = work(QStringLiteral("clip.avi"));
        clip_mp2_ = work(QStringLiteral("clip mp2.avi"));
        QVERIFY(testutil::make_clip(clip_, 3));
        QVERIFY(testutil::make_clip(clip_mp2_, 3, true, true,
                                    {QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                                     QStringLiteral("-c:a"), QStringLiteral("mp2")}));
        add_files({clip_, clip_mp2_});
        QCOMPARE(item_list.size(), 2);
    }

    void cleanupTestCase()
    {
        destroy_windows();
        boxes_.reset();
        sandbox_.reset();
    }

    void init()
    {
        boxes_->clear();
        click_enabled(zarvoform->ffmpegrad);
        progressform->Memo1->clear();
    }

    // A good conversion, followed while it runs: the bar moves with the
    // encode and stands at its end, the output window gets the output.
    void ffmpegSuccess()
    {
        const QString target = work(QStringLiteral("good.avi"));
        const QString command = QStringLiteral("ffmpeg -re -i %1 -y %2").arg(q(clip_), q(target));
        lcl::guard([&] { zarvoform->start_job(command, row_of(clip_), 2, 3); });
        QVERIFY(boxes_->errors.isEmpty());
        QCOMPARE(zarvoform->Process1->CommandLine, command);
        QCOMPARE(zarvoform->Process1->Options, poUsePipes | poStderrToOutPut | poNoConsole);
        QCOMPARE(zarvoform->Process1->Priority, ppNormal);
        QVERIFY(progressform->isVisible());
        QCOMPARE(progressform->windowTitle(), QStringLiteral("Encoding ... Please Wait !"));
        QCOMPARE(progressform->ProgressBar1->maximum(), 3);
        QVERIFY(progressform->IdleTimer1->isActive());

        QSet<int> seen;
        QVERIFY(testutil::wait_until([&] {
            if (progressform->IdleTimer1->isActive())
                seen << progressform->ProgressBar1->value();
            return !progressform->IdleTimer1->isActive();
        }));
        QVERIFY2(seen.contains(1) || seen.contains(2), qPrintable(log()));

        QCOMPARE(log(), QStringLiteral("Processing File clip.avi\n(2 of 3)\n----------->Success !"));
        QCOMPARE(progressform->windowTitle(), QStringLiteral("Finished !"));
        QCOMPARE(progressform->ProgressBar1->value(), 3);
        QVERIFY(progressform->Label1->text().isEmpty());
        QVERIFY(Output_Form->Memo1->toPlainText().contains(QLatin1String("muxing overhead")));
        QVERIFY(QFileInfo(target).size() > 0);
    }

    void ffmpegRejectsOption()
    {
        const QString target = work(QStringLiteral("rejected.avi"));
        run_job(QStringLiteral("ffmpeg -i %1 -no_such_option 1 -y %2").arg(q(clip_), q(target)),
                row_of(clip_));
        QVERIFY(boxes_->errors.isEmpty());
        QCOMPARE(last_log_line(), QStringLiteral("----------->FAILED !"));
        QCOMPARE(progressform->windowTitle(), QStringLiteral("Finished !"));
        QCOMPARE(progressform->ProgressBar1->value(), 0);
        QVERIFY2(Output_Form->Memo1->toPlainText().contains(QLatin1String("no_such_option")),
                 qPrintable(Output_Form->Memo1->toPlainText()));
        QVERIFY(!QFile::exists(target));

        // "View Program Output" opens on ffmpeg's last lines, which say
        // what went wrong, not on its banner.
        Output_Form->hide();
        click_enabled(progressform->out_button);
        QVERIFY(QTest::qWaitForWindowExposed(Output_Form));
        const QScrollBar *bar = Output_Form->Memo1->verticalScrollBar();
        QVERIFY2(testutil::wait_until([bar] { return bar->maximum() > 0; }, 5000),
                 "the output should not fit the window");
        QTest::qWait(100); // as the user sees it, once the layout has settled
        QCOMPARE(bar->value(), bar->maximum());
        Output_Form->hide();
    }

    // A missing program: the start fails after the window is armed, the
    // handler ends in the error box and the window reports the failure.
    void missingProgram()
    {
        Output_Form->init_all(QStringLiteral("left over"));
        QVERIFY_THROWS_EXCEPTION(EProcess, zarvoform->start_job(QStringLiteral("no-such-encoder -i x"),
                                                                row_of(clip_), 1, 1));
        progressform->IdleTimer1->stop();
        progressform->Memo1->clear();

        run_job(QStringLiteral("no-such-encoder -i %1").arg(q(clip_)), row_of(clip_));
        QCOMPARE(boxes_->errors, QStringList{QStringLiteral("Executable not found: \"no-such-encoder\"")});
        QCOMPARE(log(), QStringLiteral("Processing File clip.avi\n----------->FAILED !"));
        QCOMPARE(progressform->windowTitle(), QStringLiteral("Finished !"));
        QCOMPARE(Output_Form->Memo1->toPlainText(), QString());
    }

    void mencoderSuccess()
    {
        click_enabled(zarvoform->mencoderrad);
        const QString target = work(QStringLiteral("menc out.avi"));
        // A mencoder job needs no duration, so no media probe runs.
        ffmpeg_bin = QStringLiteral("no-such-ffmpeg");
        run_job(QStringLiteral("mencoder %1 -ovc lavc -oac pcm -o %2").arg(q(clip_mp2_), q(target)),
                row_of(clip_mp2_));
        ffmpeg_bin = QStringLiteral("ffmpeg");
        QVERIFY(boxes_->errors.isEmpty());
        QCOMPARE(progressform->ProgressBar1->maximum(), 100);
        QCOMPARE(log(), QStringLiteral("Processing File clip mp2.avi\n----------->Success !"));
        QCOMPARE(progressform->ProgressBar1->value(), 100);
        QVERIFY(Output_Form->Memo1->toPlainText().contains(QLatin1String("Writing index...")));
        QVERIFY(QFileInfo(target).size() > 0);
    }

    // The stand-in ffmpeg2theora: a good run, one that fails on request
    // (status 1, no "elapsed:") and one that prints "elapsed:" but exits 1.
    void theora_data()
    {
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("elapsed");
        QTest::newRow("good") << QByteArray() << true << true;
        QTest::newRow("failing") << QByteArray("FAKE_THEORA_FAIL=1") << false << false;
        QTest::newRow("elapsed, status 1") << QByteArray("FAKE_THEORA_STATUS=1") << false << true;
    }

    void theora()
    {
        QFETCH(QByteArray, env);
        QFETCH(bool, success);
        QFETCH(bool, elapsed);
        click_enabled(zarvoform->fftherad);
        const QString target = work(QStringLiteral("theora out.ogv"));
        QFile::remove(target);
        const QByteArray var = env.left(env.indexOf('='));
        if (!env.isEmpty())
            qputenv(var.constData(), env.mid(var.size() + 1));
        run_job(QStringLiteral("ffmpeg2theora %1 -o %2").arg(q(clip_), q(target)), row_of(clip_));
        if (!env.isEmpty())
            qunsetenv(var.constData());
        QVERIFY(boxes_->errors.isEmpty());
        QCOMPARE(progressform->ProgressBar1->maximum(), 3);
        QCOMPARE(zarvoform->Process1->ExitStatus(), success ? 0 : 1);
        QCOMPARE(last_log_line(), success ? QStringLiteral("----------->Success !")
                                          : QStringLiteral("----------->FAILED !"));
        const QString output = Output_Form->Memo1->toPlainText();
        QCOMPARE(output.contains(QLatin1String("elapsed:")), elapsed);
        QCOMPARE(QFile::exists(target), elapsed);
        if (elapsed) {
            QVERIFY(progressform->cur_pos >= 1); // read from the status lines
            QCOMPARE(progressform->ProgressBar1->value(), 3);
        } else {
            QCOMPARE(progressform->ProgressBar1->value(), 0);
            QVERIFY(output.contains(QLatin1String("encoding failed")));
        }
    }

    // mencoder ended from outside (a task manager's "End process"), not by
    // Stop: it still writes its index and "Writing index...", but exits 2
    // with a part of the file.
    void mencoderEndedBySignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void mencoderEndedBySignal()
    {
        QFETCH(int, signal);
        const QString clip = long_clip();
        QVERIFY(!clip.isEmpty());
        click_enabled(zarvoform->mencoderrad);
        const QString target = work(QStringLiteral("menc ended.avi"));
        QFile::remove(target);
        lcl::guard([&] {
            zarvoform->start_job(QStringLiteral("mencoder %1 -ovc lavc -oac pcm -o %2").arg(q(clip), q(target)),
                                 row_of(clip), 1, 1);
        });
        QVERIFY(boxes_->errors.isEmpty());
        QVERIFY(testutil::wait_until([] { return progressform->ProgressBar1->value() >= 1; }));
        QVERIFY2(zarvoform->Process1->Running(), qPrintable(log()));
        QCOMPARE(::kill(zarvoform->Process1->ProcessID(), signal), 0);
        QVERIFY(testutil::wait_until([] { return !progressform->IdleTimer1->isActive(); }));
        QCOMPARE(zarvoform->Process1->ExitStatus(), 2);
        QCOMPARE(log(), QStringLiteral("Processing File long.avi\n----------->FAILED !"));
        QVERIFY2(Output_Form->Memo1->toPlainText().contains(QLatin1String("Writing index...")),
                 qPrintable(Output_Form->Memo1->toPlainText()));
        QVERIFY(QFileInfo(target).size() > 0);
    }

    // A failing duration lookup ends the start before the process or the
    // progress window is touched.
    void durationLookupFails()
    {
        progressform->Memo1->setPlainText(QStringLiteral("earlier job"));
        const QString before = zarvoform->Process1->CommandLine;
        ffmpeg_bin = QStringLiteral("no-such-ffmpeg");
        const bool ok = lcl::guard([&] {
            zarvoform->start_job(QStringLiteral("ffmpeg -version"), row_of(clip_), 1, 1);
        });
        ffmpeg_bin = QStringLiteral("ffmpeg");
        QVERIFY(!ok);
        QCOMPARE(boxes_->errors, QStringList{QStringLiteral("Executable not found: \"no-such-ffmpeg\"")});
        QCOMPARE(zarvoform->Process1->CommandLine, before);
        QCOMPARE(log(), QStringLiteral("earlier job"));
        QVERIFY(!progressform->IdleTimer1->isActive());
    }

    // A file whose duration cannot be read gives the bar 1000 steps.
    void unknownDuration()
    {
        const QString junk = work(QStringLiteral("junk.avi"));
        testutil::write_file(junk, "not a video\n");
        add_files({junk});
        const int row = row_of(junk);
        QVERIFY(row >= 0);
        QCOMPARE(item_list[row]->get_length(), QStringLiteral("n/a"));
        run_job(QStringLiteral("ffmpeg -i %1 -y %2").arg(q(junk), q(work(QStringLiteral("junk out.avi")))), row);
        QCOMPARE(progressform->ProgressBar1->maximum(), 1000);
        QCOMPARE(last_log_line(), QStringLiteral("----------->FAILED !"));
        QVERIFY(Output_Form->Memo1->toPlainText().contains(QLatin1String("junk.avi")));
    }

    // Stop during a longer encode ends every sequence at once and the job
    // once its encoder has closed its file.
    void stopEndsJob()
    {
        zarvoform->batch_running = true;
        zarvoform->twopass_running = true;
        zarvoform->batch_twopass_running = true;
        const QString command = QStringLiteral("ffmpeg -re -stream_loop -1 -i %1 -y %2")
                                    .arg(q(clip_), q(work(QStringLiteral("endless.avi"))));
        lcl::guard([&] { zarvoform->start_job(command, row_of(clip_), 1, 1); });
        QVERIFY(boxes_->errors.isEmpty());
        QVERIFY(testutil::wait_until([] { return progressform->ProgressBar1->value() >= 1; }));
        const pid_t pid = zarvoform->Process1->ProcessID();
        QVERIFY(zarvoform->Process1->Running());

        QVERIFY(testutil::wait_until([] { return progressform->stop_button->isEnabled(); }, 5000));
        QTest::mouseClick(progressform->stop_button, Qt::LeftButton);
        QTest::mouseClick(progressform->stop_button, Qt::LeftButton); // while it closes
        QVERIFY(!zarvoform->batch_running);
        QVERIFY(!zarvoform->twopass_running);
        QVERIFY(!zarvoform->batch_twopass_running);
        QVERIFY(testutil::wait_until([] { return !progressform->IdleTimer1->isActive(); }, 15000));
        QVERIFY(!zarvoform->Process1->Running());
        QVERIFY(testutil::child_gone(pid));
        QVERIFY(progressform->Label1->text().isEmpty());
        QTest::qWait(300);
        QCOMPARE(log(), QStringLiteral("Processing File clip.avi\n<<<Aborted !>>>"));
        QCOMPARE(progressform->windowTitle(), QStringLiteral("Encoding ... Please Wait !"));
        QCOMPARE(Output_Form->Memo1->toPlainText(), QString());
    }

    // A child that floods its output: the window keeps responding, keeps
    // reading progress and only the tail of the output, and Stop ends it.
    void floodingChild()
    {
        click_enabled(zarvoform->mencoderrad);
        lcl::guard([&] {
            zarvoform->start_job(QStringLiteral("yes A-V:0.01 ( 5%) flooding the pipe with status lines"),
                                 row_of(clip_), 1, 1);
        });
        QVERIFY(boxes_->errors.isEmpty());
        QVERIFY(testutil::wait_until([] { return progressform->out_buf.size() > 0; }, 5000));
        int ticks = 0;
        QTimer other;
        connect(&other, &QTimer::timeout, [&] { ++ticks; });
        other.start(10);
        QVERIFY(testutil::wait_until([&] { return ticks >= 5; }, 10000));
        QVERIFY(progressform->IdleTimer1->isActive());
        QVERIFY(progressform->out_buf.size() <= 2000 + 65536);
        QCOMPARE(progressform->cur_pos, 5);
        click_enabled(progressform->stop_button);
        QVERIFY(testutil::wait_until([] { return !zarvoform->Process1->Running(); }, 15000));
    }

    // The priority chosen in the Convert button's menu goes to the process.
    void realtimePriority()
    {
        zarvoform->realtime_menu_item->trigger();
        run_job(QStringLiteral("ffmpeg -version"), row_of(clip_));
        QCOMPARE(zarvoform->Process1->Priority, ppRealTime);
        QCOMPARE(zarvoform->Process1->StartedPriority(), ppRealTime);
        zarvoform->Normal_menu_item->trigger();
        run_job(QStringLiteral("ffmpeg -version"), row_of(clip_));
        QCOMPARE(zarvoform->Process1->Priority, ppNormal);
    }

    // While a process runs the window manager cannot close the progress
    // window (with it hidden, Stop would be out of reach); afterwards it can.
    void closeWhileRunning()
    {
        const QString command = QStringLiteral("ffmpeg -re -i %1 -y %2")
                                    .arg(q(clip_), q(work(QStringLiteral("close.avi"))));
        lcl::guard([&] { zarvoform->start_job(command, row_of(clip_), 1, 1); });
        QVERIFY(boxes_->errors.isEmpty());
        QVERIFY(progressform->isVisible());
        QVERIFY(zarvoform->Process1->Running());
        QVERIFY(!progressform->close());
        QVERIFY(progressform->isVisible());
        QVERIFY(testutil::wait_until([] { return !progressform->IdleTimer1->isActive(); }));
        QCOMPARE(last_log_line(), QStringLiteral("----------->Success !"));
        QVERIFY(progressform->close());
        QVERIFY(!progressform->isVisible());
    }

    // A full disk: ffmpeg says "No space left on device", still prints its
    // "muxing overhead", then "Conversion failed!", and ends with status 1.
    // The command window edited to write to /dev/full gives exactly that.
    // ffmpeg onto a full disk: a long file fails on the way ("Conversion
    // failed!", status 1), a short one only at its end, after which ffmpeg
    // exits 0; both are failures.
    void fullDisk_data()
    {
        QTest::addColumn<bool>("long_file");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("last_line");
        QTest::newRow("fails on the way") << true << 1 << "Conversion failed!";
        QTest::newRow("fails at the end") << false << 0 << "Error closing file /dev/full: No space left on device";
    }

    void fullDisk()
    {
        QFETCH(bool, long_file);
        QFETCH(int, status);
        QFETCH(QString, last_line);
        const QString clip = long_file ? long_clip() : clip_;
        QVERIFY(!clip.isEmpty());
        choose(clip);
        zarvoform->Create_Command_Button->click();
        QString command = zarvoform->Command_Memo->toPlainText();
        const QString name = QFileInfo(clip).completeBaseName();
        const QString target = q(work(QStringLiteral("out/") + name + QStringLiteral(".avi")));
        QVERIFY2(command.startsWith(QLatin1String("ffmpeg ")) && command.endsWith(target),
                 qPrintable(command));
        command.replace(command.size() - target.size(), target.size(),
                        QStringLiteral("-y -f avi /dev/full"));
        zarvoform->Command_Memo->setPlainText(command);
        click_enabled(zarvoform->Convert_Button);
        QVERIFY(testutil::wait_until([] { return !progressform->IdleTimer1->isActive(); }));
        QVERIFY(boxes_->errors.isEmpty() && boxes_->questions.isEmpty());
        QCOMPARE(zarvoform->Process1->CommandLine, command);
        QCOMPARE(zarvoform->Process1->ExitStatus(), status);
        QCOMPARE(log(), QStringLiteral("Processing File ") + QFileInfo(clip).fileName()
                     + QStringLiteral("\n----------->FAILED !"));
        const QString output = Output_Form->Memo1->toPlainText();
        QVERIFY2(output.contains(QLatin1String("No space left on device")), qPrintable(output));
        QVERIFY2(output.trimmed().endsWith(last_line), qPrintable(output));
    }

    // ffmpeg repeats the paths in its output; failure words in them are no
    // failure report.
    void failureWordsInNames()
    {
        const QString dir = work(QStringLiteral("Error closing file clips"));
        QVERIFY(QDir().mkpath(dir));
        const QString clip = dir + QStringLiteral("/Conversion failed!.avi");
        QVERIFY(testutil::make_clip(clip, 3));
        add_files({clip});
        const QString out = work(QStringLiteral("Error writing trailer of out"));
        QVERIFY(QDir().mkpath(out));
        zarvoform->DirectoryEdit1->setText(out);
        zarvoform->ListView1->setCurrentItem(zarvoform->ListView1->topLevelItem(row_of(clip)));
        zarvoform->Create_Command_Button->click();
        const QString target = out + QStringLiteral("/Conversion failed!.avi");
        QVERIFY2(zarvoform->Command_Memo->toPlainText().endsWith(q(target)),
                 qPrintable(zarvoform->Command_Memo->toPlainText()));
        click_enabled(zarvoform->Convert_Button);
        QVERIFY(testutil::wait_until([] { return !progressform->IdleTimer1->isActive(); }));
        QVERIFY(boxes_->errors.isEmpty() && boxes_->questions.isEmpty());
        QCOMPARE(log(), QStringLiteral("Processing File Conversion failed!.avi\n----------->Success !"));
        const QString output = Output_Form->Memo1->toPlainText();
        QVERIFY2(output.contains(QLatin1String("from '") + clip) && output.contains(QLatin1String("to '") + target),
                 qPrintable(output));
        QString why;
        QVERIFY2(testutil::decodes_whole(target, 3, &why), qPrintable(why));
    }

    // A recording that ends without Stop (its source runs dry, there is no
    // device) is reported as a conversion is, and the controls come back.
    void recordingThatEndsByItself_data()
    {
        QTest::addColumn<QString>("command"); // empty: the program's own, for the device
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("output"); // in the output window
        QTest::newRow("the source ends")
            << "ffmpeg -f lavfi -i testsrc=duration=1:size=160x120:rate=25 -y %1"
            << "----------->Success !" << "muxing overhead";
        QTest::newRow("no device") << QString() << "----------->FAILED !" << "/dev/video0";
    }
    void recordingThatEndsByItself()
    {
        QFETCH(QString, command);
        QFETCH(QString, verdict);
        QFETCH(QString, output);
        const QString out = work(QStringLiteral("recording ends"));
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        zarvoform->DirectoryEdit1->setText(out);
        zarvoform->ivtv_check->setChecked(true);
        if (command.isEmpty())
            zarvoform->Create_Command_Button->click();
        else
            zarvoform->Command_Memo->setPlainText(command.arg(q(out + QStringLiteral("/record.avi"))));
        click_enabled(zarvoform->Convert_Button);
        QVERIFY2(boxes_->errors.isEmpty() && boxes_->questions.isEmpty(),
                 qPrintable(boxes_->errors.join('|') + boxes_->questions.join('|')));
        QVERIFY(progressform->ivtv_mode);
        QVERIFY(testutil::wait_until([] { return !progressform->IdleTimer1->isActive(); }, 30000));
        QCOMPARE(progressform->windowTitle(), QStringLiteral("Finished !"));
        QCOMPARE(log(), QStringLiteral("Recording from IVTV Device\nPress \"Stop\" to finish "
                                       "recording\n")
                     + verdict);
        QVERIFY2(Output_Form->Memo1->toPlainText().contains(output),
                 qPrintable(Output_Form->Memo1->toPlainText()));
        // its busy bar stands still
        QVERIFY(progressform->ProgressBar1->maximum() > progressform->ProgressBar1->minimum());
        QVERIFY(testutil::wait_until([] { return zarvoform->Convert_Button->isEnabled(); }, 5000));
        QVERIFY(!progressform->stop_button->isEnabled());
        QVERIFY(progressform->close_button->isEnabled() && progressform->out_button->isEnabled());
        zarvoform->ivtv_check->setChecked(false);
    }

    // Stop on a recording whose encoder needs a while to close its file:
    // the program goes on meanwhile, the buttons and the log follow the
    // encoder's own end, and the file is whole.
    void stopLetsARecordingCloseItsFile()
    {
        const QString out = work(QStringLiteral("recording"));
        QDir().mkpath(out);
        const QString record = out + QStringLiteral("/record.mp4");
        zarvoform->DirectoryEdit1->setText(out);
        zarvoform->ivtv_check->setChecked(true);
        zarvoform->Command_Memo->setPlainText(testutil::recording_command(record));
        click_enabled(zarvoform->Convert_Button);
        QVERIFY2(zarvoform->Process1->Running(),
                 qPrintable(boxes_->errors.join('|') + boxes_->messages.join('|')));
        QVERIFY2(testutil::wait_until(
                     [] { return testutil::last_time(progressform->out_buf, "time=") >= 2; }, 60000),
                 qPrintable(progressform->out_buf));
        QVERIFY(progressform->stop_button->isEnabled());

        int polls = 0;
        const QMetaObject::Connection counting =
            connect(progressform->IdleTimer1, &QTimer::timeout, [&] { ++polls; });
        progressform->stop_button->click();
        QVERIFY2(zarvoform->Process1->Running(), "Stop waited for the encoder");
        QVERIFY(!progressform->close()); // Stop must stay within reach
        progressform->stop_button->click();
        bool held = true;
        int polls_while_closing = 0;
        QVERIFY(testutil::wait_until(
            [&] {
                if (!zarvoform->Process1->Running())
                    return true;
                polls_while_closing = polls;
                held = held && progressform->stop_button->isEnabled()
                    && !zarvoform->Convert_Button->isEnabled() && !log().contains("Aborted");
                return false;
            },
            30000));
        disconnect(counting);
        QVERIFY2(held, "the job ended before its encoder did");
        QVERIFY2(polls_while_closing > 0, "the output was not read while the encoder closed");
        QVERIFY(testutil::wait_until([] { return zarvoform->Convert_Button->isEnabled(); }, 5000));
        QVERIFY(!progressform->stop_button->isEnabled());
        QVERIFY(!progressform->IdleTimer1->isActive());
        QCOMPARE(log(), QStringLiteral("Recording from IVTV Device\nPress \"Stop\" to finish "
                                       "recording\n<<<Aborted !>>>"));
        QCOMPARE(progressform->windowTitle(), QStringLiteral("Encoding ... Please Wait !"));
        QVERIFY(progressform->Label1->text().isEmpty());
        // ffmpeg's own end on the termination signal, not a kill
        QVERIFY2(zarvoform->Process1->ExitStatus() == 255 || zarvoform->Process1->ExitStatus() == 0,
                 qPrintable(QString::number(zarvoform->Process1->ExitStatus())));
        QString why;
        QVERIFY2(testutil::decodes_longer_than(record, 1, &why), qPrintable(why));
        zarvoform->ivtv_check->setChecked(false);
    }
};

QTEST_MAIN(JobsTest)
#include "test_jobs.moc"
