// "Open Files" on a real X server, typed into as a user types: the file
// name's completion list must leave with the dialog. Left on screen it
// would take the next click in the main window for itself.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include "app/app.h"
#include "main/Zarvomat.h"
#include "platform/lcl.h"
#include "support/testutil.h"

namespace {

// The completion list and other pop-ups of the program that are on screen.
QStringList shown_popups()
{
    QStringList popups;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::Popup)
            popups << QString::fromLatin1(w->metaObject()->className());
    return popups;
}

// Keys as the window system delivers them, to the focused control.
void type_keys(QWidget *window, const QString &text)
{
    for (const QChar c : text) {
        QTest::keyClick(window->windowHandle(), c.toLatin1());
        QTest::qWait(15);
    }
}

// A click as the window system delivers it, so an open pop-up sees it first.
void click(QWidget *button)
{
    QWidget *window = button->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      button->mapTo(window, button->rect().center()));
}

} // namespace

class X11OpenFilesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testutil::Sandbox> sandbox_;
    std::unique_ptr<testutil::Boxes> boxes_;

private slots:
    void initTestCase()
    {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
                 "runs on the xcb platform under xvfb-run (ctest sets it up)");
        sandbox_ = std::make_unique<testutil::Sandbox>();
        boxes_ = std::make_unique<testutil::Boxes>();
        lcl::hooks().open_files = nullptr; // the real dialog
        create_windows({});
        zarvoform->show();
        QVERIFY(QTest::qWaitForWindowExposed(zarvoform));
    }

    void cleanupTestCase()
    {
        destroy_windows();
        boxes_.reset();
        sandbox_.reset();
    }

    // A whole path typed into "File name" and Enter: the row comes, the
    // completion list goes, and the first click on "Remove All" acts.
    void typedPathLeavesNoPopup()
    {
        const QString dir = sandbox_->work() + QStringLiteral("/clips");
        QVERIFY(QDir().mkpath(dir));
        const QString clip = dir + QStringLiteral("/holiday.avi");
        testutil::write_file(clip, "");
        testutil::write_file(dir + QStringLiteral("/holiday2.avi"), "");

        QFileDialog *dialog = zarvoform->OpenDialog1;
        dialog->setDirectory(sandbox_->home());
        bool typed = false;
        QStringList popups_while_typing;
        QTimer::singleShot(0, dialog, [&] {
            if (!QTest::qWaitForWindowActive(dialog))
                return;
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name || QApplication::focusWidget() != name)
                return;
            type_keys(dialog, clip);
            // The list comes once the folder has been read.
            testutil::wait_until([] { return !shown_popups().isEmpty(); }, 3000);
            popups_while_typing = shown_popups();
            typed = true;
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        });
        QTimer::singleShot(30000, dialog, [dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
        click(zarvoform->Open_Button);
        QVERIFY(testutil::wait_until([dialog] { return !dialog->isVisible(); }, 40000));
        QVERIFY2(typed, "the dialog did not take the typed path");
        QVERIFY2(!popups_while_typing.isEmpty(), "no completion list came while typing");
        QCOMPARE(item_list.size(), 1);
        QCOMPARE(item_list.first()->path, clip);

        QTest::qWait(500); // nothing comes back late either
        QCOMPARE(shown_popups(), QStringList());
        click(zarvoform->Clear_Files_Button);
        QCOMPARE(item_list.size(), 0);
    }
};

QTEST_MAIN(X11OpenFilesTest)
#include "test_x11_open_files.moc"
