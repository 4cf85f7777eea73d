// The keyboard focus after a job, on a real X server: Convert and the
// encoder buttons are disabled while a job runs, and Stop once it has
// ended, so Qt moves the focus off them, and the next key the user presses
// goes wherever it is.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QtTest>

#include "app/app.h"
#include "main/Zarvomat.h"
#include "main/outshow.h"
#include "main/progress.h"
#include "platform/process.h"
#include "support/testutil.h"

namespace {

// A click as the window system delivers it.
void click(QWidget *control)
{
    QWidget *window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      control->mapTo(window, control->rect().center()));
}

// Space as the window system delivers it, to whatever has the main window's focus.
void press_space()
{
    QTest::keyClick(zarvoform->windowHandle(), Qt::Key_Space);
}

bool activate(QWidget *window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// The job and any sequence are over, reported, and the controls back.
bool all_done()
{
    return !zarvoform->Process1->Running() && !zarvoform->batch_running
        && !progressform->IdleTimer1->isActive() && zarvoform->Convert_Button->isEnabled();
}

} // namespace

class X11JobFocusTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testutil::Sandbox> sandbox_;
    std::unique_ptr<testutil::Boxes> boxes_;
    QStringList clips_;
    QString out_;

    // The files through "Open Files", the first one selected, the main window active.
    void open(const QStringList &files)
    {
        boxes_->open_files = files;
        click(zarvoform->Open_Button);
        QCOMPARE(item_list.size(), files.size());
        QVERIFY(zarvoform->ListView1->topLevelItem(0)->isSelected());
    }

    // Create Command for the selected file, read at the clip's own rate so
    // that the job lasts while the user acts; the command is returned.
    QString real_time_command()
    {
        click(zarvoform->Create_Command_Button);
        QString command = zarvoform->Command_Memo->toPlainText();
        if (!command.startsWith(QLatin1String("ffmpeg -i ")))
            return QString();
        command.insert(int(qstrlen("ffmpeg ")), QLatin1String("-re "));
        zarvoform->Command_Memo->setPlainText(command);
        return command;
    }

    // Space with the focus on Convert; the job runs and its window has come up.
    void convert_by_space()
    {
        zarvoform->Convert_Button->setFocus();
        QVERIFY(zarvoform->Convert_Button->hasFocus());
        press_space();
        QVERIFY(!zarvoform->Convert_Button->isEnabled());
        QVERIFY(QTest::qWaitForWindowActive(progressform));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
                 "runs on the xcb platform under xvfb-run (ctest sets it up)");
        sandbox_ = std::make_unique<testutil::Sandbox>();
        boxes_ = std::make_unique<testutil::Boxes>();
        for (int i = 0; i < 2; ++i) {
            clips_ << sandbox_->work() + QStringLiteral("/clip%1.mkv").arg(i);
            QVERIFY(testutil::make_clip(clips_.last(), 2));
        }
        out_ = sandbox_->work() + QStringLiteral("/out");
    }

    void init()
    {
        boxes_->clear();
        QDir(out_).removeRecursively();
        QVERIFY(QDir().mkpath(out_));
        create_windows({});
        zarvoform->DirectoryEdit1->setText(out_);
        zarvoform->show();
        QVERIFY(activate(zarvoform));
    }

    void cleanup()
    {
        QVERIFY(testutil::wait_until(all_done, 60000));
        destroy_windows();
    }

    void cleanupTestCase()
    {
        boxes_.reset();
        sandbox_.reset();
    }

    // Convert started by Space has the focus again after its job, so the
    // next Space converts again instead of emptying the command window.
    void focusBackOnConvertAfterJob()
    {
        open({clips_[0]});
        const QString command = real_time_command();
        QVERIFY(!command.isEmpty());
        convert_by_space();
        QVERIFY(zarvoform->focusWidget() != zarvoform->Convert_Button);

        QVERIFY(testutil::wait_until(all_done, 60000));
        QVERIFY2(progressform->Memo1->toPlainText().endsWith(QLatin1String("Success !")),
                 qPrintable(progressform->Memo1->toPlainText()));
        QVERIFY(activate(zarvoform));
        QCOMPARE(QApplication::focusWidget(), zarvoform->Convert_Button);

        boxes_->answers = {true};
        press_space();
        QCOMPARE(boxes_->questions.size(), 1);
        QVERIFY(boxes_->questions[0].startsWith("Target exists !|The Target File already exists. Overwrite ?|"));
        QVERIFY(!zarvoform->Convert_Button->isEnabled());
        QCOMPARE(zarvoform->Command_Memo->toPlainText(), command);
        QVERIFY(testutil::wait_until(all_done, 60000));
        QVERIFY(progressform->Memo1->toPlainText().endsWith(QLatin1String("Success !")));
    }

    // A batch's jobs follow one another; after the last one the focus is on
    // the control that had it when the first began, an encoder button too.
    void focusBackAfterBatch_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("Convert") << "Convert";
        QTest::newRow("encoder button") << "ffmpeg";
    }
    void focusBackAfterBatch()
    {
        QFETCH(QString, control);
        open(clips_);
        click(zarvoform->batch_check);
        QVERIFY(zarvoform->batch_check->isChecked());
        // The user's gestures come before the batch's first step.
        zarvoform->Timer1->stop();
        zarvoform->Convert_Button->setFocus();
        press_space();
        QVERIFY(zarvoform->batch_running);
        QWidget *focused = zarvoform->Convert_Button;
        if (control == "ffmpeg") {
            click(zarvoform->ffmpegrad);
            focused = zarvoform->ffmpegrad;
        }
        QCOMPARE(QApplication::focusWidget(), focused);
        zarvoform->Timer1->start();

        QVERIFY(testutil::wait_until([] { return zarvoform->Process1->Running(); }, 10000));
        QVERIFY(testutil::wait_until(all_done, 120000));
        for (const char *target : {"/clip0.avi", "/clip1.avi"})
            QVERIFY2(QFileInfo::exists(out_ + QLatin1String(target)), target);
        QVERIFY(activate(zarvoform));
        QCOMPARE(QApplication::focusWidget(), focused);
    }

    // The user back in the main window during the job: a control clicked
    // keeps the focus; with none clicked, Convert gets it back at once.
    void userDuringJob_data()
    {
        QTest::addColumn<bool>("clickMemo");
        QTest::newRow("clicked into the command window") << true;
        QTest::newRow("only came back to the window") << false;
    }
    void userDuringJob()
    {
        QFETCH(bool, clickMemo);
        open({clips_[0]});
        QVERIFY(!real_time_command().isEmpty());
        convert_by_space();
        QVERIFY(activate(zarvoform));
        QWidget *expected = zarvoform->Convert_Button;
        if (clickMemo) {
            click(zarvoform->Command_Memo);
            expected = zarvoform->Command_Memo;
            QCOMPARE(QApplication::focusWidget(), expected);
        }
        QVERIFY2(!zarvoform->Convert_Button->isEnabled(), "the job was over too soon");

        QVERIFY(testutil::wait_until(all_done, 60000));
        QVERIFY(zarvoform->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), expected);
    }

    // Stop pressed by Space: once it turns off, the focus is on Close, so
    // the next Space closes the window instead of opening the output.
    void focusOnCloseAfterStop()
    {
        zarvoform->ivtv_check->setChecked(true);
        zarvoform->Command_Memo->setPlainText(
            QStringLiteral("ffmpeg -re -f lavfi -i testsrc=size=160x120:rate=25 -y ")
            + quote_path(out_ + QStringLiteral("/record.avi")));
        convert_by_space();
        QVERIFY(progressform->stop_button->isEnabled());
        progressform->stop_button->setFocus();
        QTest::keyClick(progressform->windowHandle(), Qt::Key_Space);
        QVERIFY(testutil::wait_until(all_done, 30000));
        QVERIFY(progressform->Memo1->toPlainText().endsWith(QLatin1String("<<<Aborted !>>>")));
        QVERIFY(progressform->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), progressform->close_button);

        QTest::keyClick(progressform->windowHandle(), Qt::Key_Space);
        QVERIFY(!progressform->isVisible());
        QVERIFY(!Output_Form->isVisible());
    }
};

QTEST_MAIN(X11JobFocusTest)
#include "test_x11_job_focus.moc"
