// Escape and Enter in the program's windows, as the keyboard delivers them
// to the control that has the focus.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

#include "app/app.h"
#include "main/Zarvomat.h"
#include "main/about.h"
#include "main/helpdlg.h"
#include "main/info_mplayer.h"
#include "main/outshow.h"
#include "main/progress.h"
#include "platform/process.h"
#include "profiles/ZProfileForm.h"
#include "settings/ffmpegset.h"
#include "settings/fftheset.h"
#include "settings/mencset.h"
#include "support/testutil.h"

namespace {

bool enabled_within(QWidget *w, bool enabled)
{
    // The main window's timer sets the progress window's buttons once a second.
    return testutil::wait_until([=] { return w->isEnabled() == enabled; }, 5000);
}

// Runs a command through Convert on the list's file.
void convert(const QString &command)
{
    zarvoform->ffmpegrad->click();
    zarvoform->Command_Memo->setPlainText(command);
    QVERIFY(enabled_within(zarvoform->Convert_Button, true));
    zarvoform->Convert_Button->click();
    QVERIFY2(progressform->isVisible(), qPrintable(progressform->Memo1->toPlainText()));
}

// Each window as the user opens it.
const std::map<QString, std::function<QWidget *()>> &openers()
{
    static const std::map<QString, std::function<QWidget *()>> table{
        {"help", [] { zarvoform->MenuItem5->trigger(); return HelpForm; }},
        {"about", [] { zarvoform->MenuItem6->trigger(); return AboutDlg; }},
        {"media info", [] { zarvoform->ShowInfoItem->trigger(); return infoform; }},
        {"ffmpeg settings",
         [] { zarvoform->ffmpegrad->click(); zarvoform->Button2->click(); return ffmpegform; }},
        {"mencoder settings",
         [] { zarvoform->mencoderrad->click(); zarvoform->Button2->click(); return mencset; }},
        {"ffmpeg2theora settings",
         [] { zarvoform->fftherad->click(); zarvoform->Button2->click(); return fftheset; }},
        {"profiles", [] { zarvoform->Save_Profile_Button->click(); return ProfileForm; }},
        {"program output", [] { progressform->out_button->click(); return Output_Form; }},
        {"progress, job ended",
         [] {
             convert(QStringLiteral("ffmpeg -f lavfi -i sine=duration=0.1 -f null -"));
             testutil::wait_until([] { return progressform->windowTitle() == "Finished !"; });
             enabled_within(progressform->close_button, true);
             return progressform;
         }},
        {"progress, job running",
         [] {
             convert(QStringLiteral("ffmpeg -re -f lavfi -i sine=duration=20 -f null -"));
             enabled_within(progressform->close_button, false);
             return progressform;
         }},
    };
    return table;
}

// Opens the window and makes it the active one, as it is when just opened.
QWidget *open(const QString &name)
{
    QWidget *window = openers().at(name)();
    if (window->isVisible()) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
    }
    return window;
}

void press(QWidget *window, Qt::Key key)
{
    QTest::keyClick(window->windowHandle(), key);
}

} // namespace

class WindowKeysTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testutil::Sandbox> sandbox_;
    std::unique_ptr<testutil::Boxes> boxes_;

private slots:
    void initTestCase()
    {
        sandbox_ = std::make_unique<testutil::Sandbox>();
        boxes_ = std::make_unique<testutil::Boxes>();
        create_windows({sandbox_->work() + QStringLiteral("/none.avi")});
        zarvoform->DirectoryEdit1->setText(sandbox_->temp());
        zarvoform->show();
        QVERIFY(QTest::qWaitForWindowExposed(zarvoform));
    }

    void cleanupTestCase()
    {
        destroy_windows();
        boxes_.reset();
        sandbox_.reset();
    }

    // Escape does what the window's Close or Ok button does; while a job
    // runs the progress window's Close is off, and so is Escape.
    void escapeCloses_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("closes");
        for (const auto &row : openers())
            QTest::newRow(qPrintable(row.first)) << row.first << (row.first != "progress, job running");
    }
    void escapeCloses()
    {
        QFETCH(QString, window);
        QFETCH(bool, closes);
        QWidget *w = open(window);
        QVERIFY(w && w->isVisible());
        // the keys go to its focused control, when it has one
        QVERIFY(!QApplication::focusWidget() || QApplication::focusWidget()->window() == w);
        press(w, Qt::Key_Escape);
        QCOMPARE(w->isVisible(), !closes);
        if (!closes) {
            progressform->stop_button->click();
            QVERIFY(enabled_within(progressform->close_button, true));
            press(w, Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        }
        QCOMPARE(boxes_->errors + boxes_->messages + boxes_->questions, QStringList());
    }

    // In About and Help, Close is the default button: Enter presses it,
    // from the control that has the focus when the window opens, and from
    // the licence text too.
    void enterPressesClose_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("licence");
        QTest::newRow("help") << "help" << false;
        QTest::newRow("about") << "about" << false;
        QTest::newRow("about, in the licence") << "about" << true;
    }
    void enterPressesClose()
    {
        QFETCH(QString, window);
        QFETCH(bool, licence);
        QWidget *w = open(window);
        QVERIFY(w);
        QPushButton *close = w == AboutDlg ? AboutDlg->BitBtn1 : HelpForm->Button1;
        QVERIFY(close->isDefault());
        if (licence) {
            AboutDlg->PageControl1->setCurrentIndex(1);
            AboutDlg->Memo1->setFocus();
            QCOMPARE(QApplication::focusWidget(), AboutDlg->Memo1);
        }
        press(w, Qt::Key_Return);
        QVERIFY(!w->isVisible());
        w = open(window);
        QVERIFY(w);
        press(w, Qt::Key_Enter);
        QVERIFY(!w->isVisible());
        AboutDlg->PageControl1->setCurrentIndex(0);
    }
};

QTEST_MAIN(WindowKeysTest)
#include "test_window_keys.moc"
