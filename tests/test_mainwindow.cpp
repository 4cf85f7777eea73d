// The main window: start-up and close, the input list and its items, the
// menus, the player and "Show Infos".
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "app/app.h"
#include "main/Zarvomat.h"
#include "main/about.h"
#include "main/globals.h"
#include "main/helpdlg.h"
#include "main/info_mplayer.h"
#include "platform/errors.h"
#include "platform/lcl.h"
#include "platform/xmlconfig.h"
#include "settings/ffmpegset.h"
#include "settings/fftheset.h"
#include "settings/mencset.h"
#include "support/dialogtest.h"
#include "support/profiletest.h"
#include "support/testutil.h"

namespace {

// Each row as "name|dir", and each item the same way: the two must agree.
QStringList row_texts()
{
    QStringList r;
    for (int i = 0; i < zarvoform->ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = zarvoform->ListView1->topLevelItem(i);
        // The bar is written even when a column is empty, so an item with an empty path reads as a
        // single bar.
        r << row->text(0) + QLatin1Char('|') + row->text(1);
    }
    return r;
}

// Reads the items directly, past the list widget, so that a test can compare the stored path as a
// whole instead of its two displayed parts.
QStringList item_paths()
{
    QStringList r;
    for (const vitem *item : item_list)
        r << item->path;
    return r;
}

// The rows, checked against the items behind them.
QStringList parallel_rows()
{
    QStringList items;
    for (const vitem *item : item_list)
        items << item->get_name() + QLatin1Char('|') + item->get_dir();
    const QStringList rows = row_texts();
    if (rows != items)
        qWarning() << "rows" << rows << "items" << items;
    // The marker text matches no expected list, so a mismatch fails the comparison in the calling
    // test, and the warning above shows both sides.
    return rows == items ? rows : QStringList{QStringLiteral("<rows and items differ>")};
}

// Asks for the selection and not for the current item, because clearSelection leaves the current
// item in place. The result is -1 when nothing is selected.
int selected_row()
{
    const auto sel = zarvoform->ListView1->selectedItems();
    return sel.isEmpty() ? -1 : zarvoform->ListView1->indexOfTopLevelItem(sel.first());
}

// The row must exist, as topLevelItem returns null outside the list. Making it the current item is
// what selects it, just as a click would.
void select_row(int row)
{
    zarvoform->ListView1->setCurrentItem(zarvoform->ListView1->topLevelItem(row));
}

// Opens the configuration again for each call, so the answer is what the file holds and not what a
// window remembers.
QString stored(const QString &key)
{
    TXMLConfig cfg(confpath);
    return cfg.GetValue(key);
}

// The items as the menu shows them.
QStringList action_texts(QMenu *menu)
{
    return profiletest::shown_items(menu);
}

// The attributes must begin with a blank, since they are put directly after the element name: "
// IVTV=\"no\"" gives <CONFIG IVTV="no"/>. Without inner text the element closes itself.
QByteArray config_with(const QByteArray &root_attributes, const QByteArray &inner = {})
{
    QByteArray x = "<?xml version=\"1.0\"?>\n<CONFIG" + root_attributes;
    return inner.isEmpty() ? x + "/>\n" : x + ">" + inner + "</CONFIG>\n";
}

// A stand-in player: takes a moment, then writes its arguments, each
// followed by a NUL byte, to the file FAKE_PLAY_LOG names.
class FakePlayer {
public:
    // The script sleeps before it writes, so a caller that does not wait for the player would find
    // no log yet.
    FakePlayer()
        : program(QStringLiteral("ffplay"),
                  "#!/bin/sh\nsleep 0.3\nprintf '%s\\0' \"$@\" > \"$FAKE_PLAY_LOG\"\n"),
          log(program.file(QStringLiteral("argv")))
    {
        // The script gets the place of the log through the environment, which leaves its argument
        // list free for what is being tested.
        qputenv("FAKE_PLAY_LOG", log.toLocal8Bit());
    }
    // The arguments of the last run; empty when it did not run.
    QStringList arguments() const
    {
        const QByteArray raw = testutil::read_file(log);
        QStringList args;
        // Splitting gives one piece more than there are NUL bytes: an argument and its NUL give
        // that argument and an empty piece, and an empty log gives a single empty piece.
        for (const QByteArray &a : raw.split('\0'))
            args << QString::fromLocal8Bit(a);
        if (!args.isEmpty())
            args.removeLast(); // after the last NUL
        return args;
    }
    // Declared before log, because members are initialised in this order and the path of the log
    // is asked from program.
    testutil::FakeProgram program;
    QString log;
};

// Files named by raw bytes, which need not be UTF-8. Removed here: a
// temporary directory cannot remove a name it cannot read back.
class RawFiles {
public:
    // Keeps the directory as bytes, so that names can be appended without passing through QString.
    explicit RawFiles(const QString &dir) : dir_(QFile::encodeName(dir)) {}
    // Uses the raw paths, which still name the files exactly. The object is a local of a test
    // slot, so this happens before cleanup gives up the sandbox directory.
    ~RawFiles()
    {
        for (const QByteArray &path : paths_)
            ::unlink(path.constData());
    }
    // Creates an empty file and returns its full path as bytes, which callers can encode for a URL
    // or pass on as a program argument.
    QByteArray make(const QByteArray &name)
    {
        const QByteArray path = dir_ + '/' + name;
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0)
            ::close(fd);
        // Noted also when open failed, in which case the later unlink just returns an error.
        paths_ << path;
        return path;
    }

private:
    QByteArray dir_;
    QList<QByteArray> paths_;
};

// The message for one name that cannot be used, as it is shown.
QString refusal(const QByteArray &path)
{
    // decodeName puts U+FFFD in the place of bytes that are not UTF-8, so the expected message
    // holds the name as it can be displayed and not its real bytes.
    return QStringLiteral("The file \"%1\" cannot be used: its name is not valid UTF-8 text. "
                          "Please rename it.")
        .arg(QFile::decodeName(path));
}

// The names the file list of a file dialog shows now.
QStringList listed(const QFileDialog *dialog)
{
    const auto *view = dialogtest::child<QAbstractItemView>(dialog, QStringLiteral("treeView"));
    QStringList names;
    // The root index is the folder on show, so the rows below it are the files as the dialog
    // filters them. The file model loads in the background, which is why callers wait for a known
    // name first.
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < view->model()->rowCount(root); ++r)
        names << view->model()->index(r, 0, root).data().toString();
    return names;
}

// Clicks a listed name, as a user chooses a file.
bool click_listed(QFileDialog *dialog, const QString &name)
{
    auto *view = dialogtest::child<QAbstractItemView>(dialog, QStringLiteral("treeView"));
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < view->model()->rowCount(root); ++r) {
        const QModelIndex index = view->model()->index(r, 0, root);
        if (index.data().toString() != name)
            continue;
        // A row outside the visible part has no usable rectangle to click, so it is scrolled into
        // view first.
        view->scrollTo(index);
        // Item views take mouse events on their viewport, and visualRect is given in the
        // coordinates of that viewport.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(index).center());
        return true;
    }
    // The name is not listed, and nothing was clicked.
    return false;
}

// Drags data onto the main window and drops it there; true when both the
// entering and the drop were taken.
bool drop_on_window(const QMimeData *data)
{
    // Both events hold just a pointer to data, so the caller keeps ownership and must keep it
    // alive until this returns.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zarvoform, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zarvoform, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

// Finds the button by its role in the button box, so the wording on the button does not matter.
void click_open(QFileDialog *dialog)
{
    QTest::mouseClick(dialogtest::child<QDialogButtonBox>(dialog, QStringLiteral("buttonBox"))
                          ->button(QDialogButtonBox::Open),
                      Qt::LeftButton);
}

// Through the window, as the platform delivers it, so that the press also
// becomes a context-menu request.
void right_click(QWidget *w)
{
    // The window must have been shown before, because windowHandle is null until the native window
    // exists. The point, 5 pixels into the widget, is converted to window coordinates because the
    // click goes to the window.
    const QPoint at = w->mapTo(w->window(), QPoint(5, 5));
    QTest::mouseClick(w->window()->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
}

} // namespace

// Runs the whole application inside a sandbox, one start for each test row. The windows are
// reached through the globals that create_windows fills, such as zarvoform and infoform. A slot
// calls create_windows itself, because configuration file, environment and PATH have to be
// prepared before it. Clicks and menu actions then drive the window, while boxes supplies chosen
// files and collects messages, so no dialog waits for an answer unless a slot asks for the real
// one.
class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testutil::Sandbox> sandbox;
    // Its lists are compared at the end of many slots, so an unexpected message fails a test even
    // though nobody sees the box.
    std::unique_ptr<testutil::Boxes> boxes;

    // The list takes the place of the file dialog's answer and must be set before the click that
    // asks for it. An empty list stands for a cancelled dialog.
    void open(const QStringList &files)
    {
        boxes->open_files = files;
        zarvoform->Open_Button->click();
    }

    // Clicks "Open Files" with the real dialog, showing dir (empty: the one
    // it has); steps run once the dialog shows, and a dialog they leave open
    // is cancelled.
    void with_dialog(const QString &dir, const std::function<void(QFileDialog *)> &steps)
    {
        // Without the hook the button opens the real dialog.
        lcl::hooks().open_files = nullptr;
        QFileDialog *dialog = zarvoform->OpenDialog1;
        if (!dir.isEmpty())
            dialog->setDirectory(dir);
        bool ran = false;
        // The click below does not return while the dialog is open, so the steps have to run from
        // a timer inside the dialog's own event loop.
        QTimer::singleShot(0, dialog, [&] {
            if (testutil::wait_until([&] { return dialog->isVisible(); }, 10000))
                steps(dialog);
            ran = true;
            // Needed for the click to return at all when the steps, or a check that failed in
            // them, left the dialog open.
            if (dialog->isVisible())
                dialog->reject();
        });
        zarvoform->Open_Button->click();
        QVERIFY(ran);
        QVERIFY(!dialog->isVisible());
    }

private slots:
    // Gives the next row a new sandbox and empty message lists, and clears a driver setting that
    // may come from outside.
    void init()
    {
        qunsetenv("FAKE_PS_IVTV");
        sandbox = std::make_unique<testutil::Sandbox>();
        boxes = std::make_unique<testutil::Boxes>();
    }
    // Takes things down in the reverse order of use: the windows go while the sandbox and the
    // message collector still exist. Qt Test calls this after a failed row as well, so a slot can
    // return early.
    void cleanup()
    {
        destroy_windows();
        boxes.reset();
        sandbox.reset();
        qunsetenv("FAKE_PS_IVTV");
    }

    // Starts with no configuration file and without the driver variable. The result is compared
    // byte for byte, so attribute order and quoting are part of what is checked.
    void firstStartFile()
    {
        create_windows({});
        // The main window stores the flag; the profiles window, created
        // later, adds its marker to the same root element.
        QCOMPARE(testutil::read_file(sandbox->confpath()),
                 QByteArray("<?xml version=\"1.0\"?>\n<CONFIG IVTV=\"no\" profiles=\"zarvo\"/>\n"));
        // The window is not shown here, so isVisible would be false in both cases; isHidden tells
        // whether the box itself was hidden.
        QVERIFY(zarvoform->ivtv_check->isHidden());
        QCOMPARE(boxes->errors, QStringList());
    }

    // The probe runs only while the flag is empty or missing.
    void captureDriverFlag_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no file
        QTest::addColumn<bool>("driver");     // the fake ps lists ivtv
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("flag");
        QTest::newRow("first start, driver") << QByteArray() << true << true << "yes";
        QTest::newRow("first start, none") << QByteArray() << false << false << "no";
        QTest::newRow("emptied flag probes again")
            << config_with(" IVTV=\"\"") << true << true << "yes";
        // The fake driver and the stored flag contradict each other in this row and the next. The
        // stored flag has to win, which shows that no probe replaced it.
        QTest::newRow("stored no, no probe") << config_with(" IVTV=\"no\"") << true << false << "no";
        QTest::newRow("stored yes, no probe")
            << config_with(" IVTV=\"yes\"") << false << true << "yes";
        // A value that is neither yes nor no counts as present: it is not probed again and stays
        // in the file as it was.
        QTest::newRow("other value keeps box")
            << config_with(" IVTV=\"maybe\"") << false << true << "maybe";
    }
    void captureDriverFlag()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, driver);
        QFETCH(bool, visible);
        QFETCH(QString, flag);
        if (!file.isEmpty())
            testutil::write_file(sandbox->confpath(), file);
        // Both the file and this variable must be in place before create_windows, which reads the
        // flag and may run the probe.
        if (driver)
            qputenv("FAKE_PS_IVTV", "1");
        create_windows({});
        QCOMPARE(!zarvoform->ivtv_check->isHidden(), visible);
        QCOMPARE(stored(QStringLiteral("IVTV")), flag);
    }

    // Two ways in which starting up can fail: a root element whose name differs from CONFIG in
    // case, and a PATH without the program that the probe runs.
    void startupErrors_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("no_ps");
        QTest::addColumn<QString>("message");
        QTest::newRow("foreign root")
            << QByteArray("<?xml version=\"1.0\"?>\n<config IVTV=\"no\"/>\n") << false
            << "XML file has wrong root element name";
        QTest::newRow("no ps at first start")
            << QByteArray() << true << "Executable not found: \"ps\"";
    }
    void startupErrors()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, no_ps);
        QFETCH(QString, message);
        if (!file.isEmpty())
            testutil::write_file(sandbox->confpath(), file);
        QString raised;
        try {
            // Lasts for the try block only, so PATH is back before the checks. The row that needs
            // ps gets the present PATH again, which changes nothing.
            const testutil::ScopedPath path(no_ps ? QByteArray() : qgetenv("PATH"));
            // One file is passed on purpose, so that the empty item list below shows that the
            // failed start left no item behind.
            create_windows({QStringLiteral("/v/a.avi")});
        } catch (const Exception &e) {
            raised = e.message();
        }
        QCOMPARE(raised, message);
        QVERIFY(!zarvoform);
        QVERIFY(item_list.isEmpty());
        // A failed start must not touch the configuration. In the row without a file both sides
        // are empty, so none may have been written with content either.
        QCOMPARE(testutil::read_file(sandbox->confpath()), file);
    }

    // Arguments are taken as they come, including an empty one and one whose name is a single
    // blank. That differs from the Open button, which leaves blank names out.
    void argumentsBecomeRows()
    {
        create_windows({QStringLiteral("/home/u/a.avi"), QStringLiteral("clip.avi"), QString(),
                        QStringLiteral("/v/ ")});
        QCOMPARE(parallel_rows(),
                 (QStringList{"a.avi|/home/u", "clip.avi|", "|", " |/v"}));
        QCOMPARE(selected_row(), 0);
        QCOMPARE(zarvoform->ExtCombo->currentText(), QStringLiteral(".avi"));
        QStringList extensions;
        for (int i = 0; i < zarvoform->ExtCombo->count(); ++i)
            extensions << zarvoform->ExtCombo->itemText(i);
        // The order counts as well, because the first entry is the extension a new window offers.
        QCOMPARE(extensions, (QStringList{".avi", ".mpg", ".mkv", ".flv", ".mp3", ".ogg", ".ogm",
                                          ".mov", ".wmv", ".vob", ".rm", ".asf", ".3gp", ".mp4"}));
        QVERIFY(zarvoform->ffmpegrad->isChecked());
        QVERIFY(zarvoform->Normal_menu_item->isChecked());
        QVERIFY(!zarvoform->batch_running && !zarvoform->twopass_running
                && !zarvoform->batch_twopass_running);
    }

    // The filters are compared as a complete list in order. The first is the one selected at the
    // start, and allFilesListsEveryName picks the last one by its position.
    void openDialogFilter()
    {
        create_windows({});
        const QStringList expected{
            "All Media Files (*.mpg *.mpeg *.avi *.flv *.wmv *.ogg *.ogm *.mov *.rm *.rmvb *.dv "
            "*.qt *.mkv *.mp4 *.3gp *.asf *.mp2 *.mp3 *.wma *.wav *.vob)",
            "mpeg (*.mpeg *.mpg *.vob)", "avi (*.avi *.divx)", "flv (*.flv)",
            "mp4/3gp (*.mp4 *.3gp *.3g2)", "real (*.rm *rmvb)", "Quicktime (*.qt *.mov)",
            "Windows Media (*.wmv *.wma)", "All Files (*)"};
        QCOMPARE(zarvoform->OpenDialog1->nameFilters(), expected);
        QCOMPARE(zarvoform->OpenDialog1->selectedNameFilter(), expected.first());
        QCOMPARE(zarvoform->OpenDialog1->fileMode(), QFileDialog::ExistingFiles);
        QCOMPARE(zarvoform->OpenDialog1->viewMode(), QFileDialog::Detail);
        QVERIFY(zarvoform->OpenDialog1->isSizeGripEnabled());
        // Not the desktop's dialog, which adds the files to its recent documents.
        QVERIFY(zarvoform->OpenDialog1->testOption(QFileDialog::DontUseNativeDialog));
    }

    // The path is cut at its last slash, and the slash belongs to neither part. So /home/u/a.avi
    // gives /home/u and a.avi, /a.avi gives an empty directory, and /home/u/ gives an empty name.
    void itemNameAndDirectory_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("name");
        QTest::newRow("absolute") << "/home/u/a.avi" << "/home/u" << "a.avi";
        QTest::newRow("at the root") << "/a.avi" << "" << "a.avi";
        QTest::newRow("bare name") << "a.avi" << "" << "a.avi";
        QTest::newRow("relative") << "clips/a.avi" << "clips" << "a.avi";
        QTest::newRow("ends in slash") << "/home/u/" << "/home/u" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    // Needs no windows, since an item works out both parts from its path, which must itself stay
    // unchanged.
    void itemNameAndDirectory()
    {
        QFETCH(QString, path);
        QFETCH(QString, dir);
        QFETCH(QString, name);
        const vitem item(path);
        QCOMPARE(item.get_dir(), dir);
        QCOMPARE(item.get_name(), name);
        QCOMPARE(item.path, path);
    }

    void deleteItemOutOfRange()
    {
        // The items live on the stack, so the test relies on delete_item taking just the pointer
        // out of the list.
        vitem a(QStringLiteral("a")), b(QStringLiteral("b"));
        VL list{&a, &b};
        // With two items the valid indexes are 0 and 1, so -1 and 2 are the nearest values on
        // either side that must change nothing.
        delete_item(list, -1);
        delete_item(list, 2);
        QCOMPARE(list, (VL{&a, &b}));
        delete_item(list, 0);
        QCOMPARE(list, VL{&b});
    }

    void openSkipsBlankNamesAndStaysParallel()
    {
        create_windows({});
        // Three of the seven names stay. A name counts as blank if nothing but white space follows
        // the last slash or backslash, which drops the blank, the empty and both backslash
        // endings. The directory column splits at slashes only, so d\e.avi remains one name.
        open({"/v/a.avi", "/v/ \t", "/v/c.avi", "/v/", "C:\\v\\ ", "/v/x\\", "/v/d\\e.avi"});
        QCOMPARE(parallel_rows(), (QStringList{"a.avi|/v", "c.avi|/v", "d\\e.avi|/v"}));
        QCOMPARE(selected_row(), 0);

        // Removing the middle row shows whether the row and its item go together; dropping the
        // wrong item would leave lists of equal length but different content.
        select_row(1);
        zarvoform->Remove_Button->click();
        QCOMPARE(parallel_rows(), (QStringList{"a.avi|/v", "d\\e.avi|/v"}));
        QCOMPARE(item_paths(), (QStringList{"/v/a.avi", "/v/d\\e.avi"}));

        // A second choice appends; the first row is selected again.
        select_row(1);
        // Row 1 was selected just before, so the selection found at row 0 afterwards must come
        // from this opening.
        open({"/w/f.mkv"});
        QCOMPARE(item_paths(), (QStringList{"/v/a.avi", "/v/d\\e.avi", "/w/f.mkv"}));
        QCOMPARE(selected_row(), 0);
        // Row 1 is now d\e.avi, and removing it moves f.mkv from row 2 to row 1 in both lists.
        select_row(1);
        zarvoform->Remove_Button->click();
        QCOMPARE(parallel_rows(), (QStringList{"a.avi|/v", "f.mkv|/w"}));
    }

    // The selection is cleared first, so that the first row can be selected afterwards only
    // through the cancelled opening itself.
    void cancelledDialogStillSelectsFirstRow()
    {
        create_windows({QStringLiteral("/v/a.avi"), QStringLiteral("/v/b.avi")});
        zarvoform->ListView1->clearSelection();
        open({});
        QCOMPARE(parallel_rows(), (QStringList{"a.avi|/v", "b.avi|/v"}));
        QCOMPARE(selected_row(), 0);
    }

    // Neither button may fail when there is nothing for it to work on: Remove without a selected
    // row and Clear on an empty list both leave things as they are, with no message.
    void removeWithoutSelectionAndRemoveAll()
    {
        create_windows({});
        zarvoform->Clear_Files_Button->click(); // empty list: nothing happens
        open({"/v/a.avi", "/v/b.avi"});
        zarvoform->ListView1->clearSelection();
        zarvoform->Remove_Button->click();
        QCOMPARE(item_paths(), (QStringList{"/v/a.avi", "/v/b.avi"}));
        zarvoform->Clear_Files_Button->click();
        QCOMPARE(parallel_rows(), QStringList());
        QVERIFY(item_list.isEmpty());
        QCOMPARE(boxes->errors, QStringList());
    }

    // Four URLs give two rows, because the remote address and the blank name are left out. Unlike
    // the Open button, a drop selects nothing, so the selected row stays -1.
    void droppedFilesAreAdded()
    {
        create_windows({});
        auto *data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(QStringLiteral("/v/d1.avi")),
                       QUrl(QStringLiteral("https://example.org/remote.avi")),
                       QUrl::fromLocalFile(QStringLiteral("/v/ ")),
                       QUrl::fromLocalFile(QStringLiteral("/w/d2 x.mpg"))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(zarvoform, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(zarvoform, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(parallel_rows(), (QStringList{"d1.avi|/v", "d2 x.mpg|/w"}));
        QCOMPARE(selected_row(), -1);
        // The events above hold a pointer to this data, so it is released after both have been
        // handled.
        delete data;

        // Plain text is no list of files, even if it looks like a path, so the window must refuse
        // the drag as it enters.
        QMimeData text;
        text.setText(QStringLiteral("/v/a.avi"));
        QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton,
                                Qt::NoModifier);
        QApplication::sendEvent(zarvoform, &refused);
        QVERIFY(!refused.isAccepted());
    }

    // A name whose bytes are not UTF-8 gives no row and a message; a name
    // with a real U+FFFD in it is used like any other.
    void argumentsTextCannotHold_data()
    {
        QTest::addColumn<QList<QByteArray>>("names"); // made in the work directory
        QTest::addColumn<QList<int>>("refused");      // indexes into names
        // The second name has a stray byte. The third is valid UTF-8, and the fourth really
        // contains U+FFFD, the character that decoding puts in place of a bad byte, so decoded
        // text alone cannot tell the two cases apart.
        QTest::newRow("one") << QList<QByteArray>{"a.avi", "bad\xFFname.avi", "\xC3\xBC.avi",
                                                  "real\xEF\xBF\xBD.avi"}
                             << QList<int>{1};
        // Names 0 and 2 are refused and b.avi stays, so the single message has to name two files.
        QTest::newRow("two in one message")
            << QList<QByteArray>{"\xFE.avi", "b.avi", "x\xFF\xC3.mpg"} << QList<int>{0, 2};
    }
    void argumentsTextCannotHold()
    {
        QFETCH(QList<QByteArray>, names);
        QFETCH(QList<int>, refused);
        RawFiles files(sandbox->work());
        // The program name comes first, as in a real argument list, which is why name i is found
        // at args.at(i + 1) below.
        QList<QByteArray> args{"zarvo"};
        for (const QByteArray &name : names)
            args << files.make(name);
        QList<char *> argv;
        // Taken by reference, because argv must point into the arrays that args owns. From here on
        // args must not change while argv is in use.
        for (QByteArray &arg : args)
            argv << arg.data();
        create_windows(int(argv.size()), argv.data());

        QStringList kept, shown;
        // Sorts the names into those expected as rows and those expected in the message. In the
        // row "one", index 1 goes to shown and the other three go to kept.
        for (int i = 0; i < names.size(); ++i)
            (refused.contains(i) ? shown : kept) << QFile::decodeName(args.at(i + 1));
        QCOMPARE(item_paths(), kept);
        QCOMPARE(parallel_rows().size(), kept.size());
        for (const QString &path : item_paths())
            QVERIFY2(QFile::exists(path), qPrintable(path)); // each row names its own file
        if (shown.size() == 1) {
            // One refused name has a fixed text that can be compared exactly; with two names the
            // test asks for one box that mentions both in quotes.
            QCOMPARE(boxes->messages, QStringList{refusal(args.at(refused.first() + 1))});
        } else {
            QCOMPARE(boxes->messages.size(), 1);
            const QString &message = boxes->messages.first();
            for (const QString &name : shown)
                QVERIFY2(message.contains(QLatin1Char('"') + name + QLatin1Char('"')),
                         qPrintable(message));
        }
        QCOMPARE(selected_row(), 0);
    }

    // Judged by the URL's own bytes, whether the drop gives URLs or the
    // text list a file manager sends.
    void droppedNameTextCannotHold_data()
    {
        QTest::addColumn<bool>("uri_list");
        QTest::newRow("urls") << false;
        QTest::newRow("uri-list text") << true;
    }
    void droppedNameTextCannotHold()
    {
        QFETCH(bool, uri_list);
        RawFiles files(sandbox->work());
        const QByteArray good = files.make("real\xEF\xBF\xBD.avi");
        const QByteArray bad = files.make("bad\xFFname.avi");
        create_windows({});
        // The raw bytes are percent-encoded directly, so the byte FF becomes %FF in the URL; going
        // through QString would already have replaced it. The slash is exempt, so the path keeps
        // its shape.
        const QList<QByteArray> urls{"file://" + good.toPercentEncoding("/"),
                                     "file://" + bad.toPercentEncoding("/")};
        QMimeData data;
        if (uri_list) {
            // The format of a URI list ends its lines with CR and LF, the last one included.
            data.setData(QStringLiteral("text/uri-list"), urls.join("\r\n") + "\r\n");
        } else {
            QList<QUrl> list;
            for (const QByteArray &url : urls)
                list << QUrl::fromEncoded(url);
            data.setUrls(list);
        }
        QVERIFY(drop_on_window(&data));
        QCOMPARE(item_paths(), QStringList{QFile::decodeName(good)});
        // The message may come after the drop event has returned, so the test waits for it and
        // does not expect it at once.
        QVERIFY(testutil::wait_until([&] { return !boxes->messages.isEmpty(); }));
        QCOMPARE(boxes->messages, QStringList{refusal(bad)});

        // A drop of that file alone is taken too, to say why nothing is added.
        boxes->clear();
        QMimeData alone;
        alone.setUrls({QUrl::fromEncoded(urls.at(1))});
        QVERIFY(drop_on_window(&alone));
        QVERIFY(testutil::wait_until([&] { return !boxes->messages.isEmpty(); }));
        QCOMPARE(boxes->messages, QStringList{refusal(bad)});
        // Still the single good file from the first drop: accepting the second drop did not add an
        // item.
        QCOMPARE(item_list.size(), 1);
    }

    // The dialog does not list such a file; a name typed with U+FFFD in its
    // place is refused there with the reason, and the dialog stays open.
    void chosenNameTextCannotHold()
    {
        RawFiles files(sandbox->work());
        const QByteArray bad = files.make("bad\xFFname.avi");
        // Serves as a sign that the folder has been read. Once this name is listed, the absence of
        // the other one means something.
        files.make("good.avi");
        // Keeps the last part of the decoded path, which is the name with U+FFFD in it as a user
        // would type it.
        const QString shown = QFile::decodeName(bad).section(QLatin1Char('/'), -1);
        create_windows({});
        zarvoform->show();
        with_dialog(sandbox->work(), [&](QFileDialog *dialog) {
            QVERIFY(testutil::wait_until([&] { return listed(dialog).contains("good.avi"); }));
            QCOMPARE(listed(dialog), QStringList{"good.avi"});
            auto *name = dialogtest::child<QLineEdit>(dialog, QStringLiteral("fileNameEdit"));
            name->setFocus();
            for (const QChar c : shown) { // as a keyboard or input method gives them
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(name, &press);
            }
            // Makes sure that the replacement character arrived in the field before Return is
            // pressed; otherwise a different name would be refused.
            QCOMPARE(name->text(), shown);
            // Qt's own "not found" box would wait for an answer.
            QTimer::singleShot(2000, dialog, [dialog] {
                QWidget *box = QApplication::activeModalWidget();
                if (box && box != dialog)
                    box->close();
            });
            QTest::keyClick(name, Qt::Key_Return);
            QCOMPARE(boxes->messages, QStringList{refusal(bad)});
            QVERIFY(dialog->isVisible());
        });
        // Checked again after the dialog has been cancelled, so that closing it brings neither a
        // second message nor an item.
        QCOMPARE(boxes->messages.size(), 1);
        QCOMPARE(item_list.size(), 0);
    }

    // "All Files" lists and takes a name without an extension.
    void allFilesListsEveryName()
    {
        const QString readme = sandbox->work() + QStringLiteral("/README");
        testutil::write_file(readme, "text");
        testutil::write_file(sandbox->work() + QStringLiteral("/a.avi"), "");
        create_windows({});
        zarvoform->show();
        with_dialog(sandbox->work(), [&](QFileDialog *dialog) {
            // Waits for the media file first. Asking at once whether README is missing would also
            // succeed while the folder is still being read.
            QVERIFY(testutil::wait_until([&] { return listed(dialog).contains("a.avi"); }));
            QVERIFY(!listed(dialog).contains("README")); // media files only, at first
            auto *types = dialogtest::child<QComboBox>(dialog, QStringLiteral("fileTypeCombo"));
            // The last of the nine filters, index 8, is the one that lets a name without an
            // extension through.
            dialogtest::pick(types, types->count() - 1);
            QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("All Files (*)"));
            // Changing the filter takes effect in the list after a while, so the click has to wait
            // until the name is there.
            QVERIFY(testutil::wait_until([&] { return listed(dialog).contains("README"); }));
            QVERIFY(click_listed(dialog, QStringLiteral("README")));
            click_open(dialog);
        });
        QCOMPARE(item_paths(), QStringList{readme});
    }

    // From the second opening on nothing is chosen, so Enter adds nothing;
    // the folder stays.
    void openFilesStartsWithNothingChosen()
    {
        const QString clip = sandbox->work() + QStringLiteral("/a.avi");
        testutil::write_file(clip, "");
        create_windows({});
        zarvoform->show();
        // The first opening really chooses a file, so there is a name and a selection that the
        // second opening could wrongly keep.
        with_dialog(sandbox->work(), [&](QFileDialog *dialog) {
            QVERIFY(testutil::wait_until([&] { return listed(dialog).contains("a.avi"); }));
            QVERIFY(click_listed(dialog, QStringLiteral("a.avi")));
            click_open(dialog);
        });
        QCOMPARE(item_paths(), QStringList{clip});

        // No directory is given this time, so the folder found in the dialog is the one it kept
        // from the first opening.
        with_dialog(QString(), [&](QFileDialog *dialog) {
            auto *name = dialogtest::child<QLineEdit>(dialog, QStringLiteral("fileNameEdit"));
            auto *view =
                dialogtest::child<QAbstractItemView>(dialog, QStringLiteral("treeView"));
            QVERIFY(testutil::wait_until([&] { return listed(dialog).contains("a.avi"); }));
            // Both sides are resolved to canonical paths, because the temporary directory may be
            // reached through a symbolic link.
            QCOMPARE(dialog->directory().canonicalPath(), QDir(sandbox->work()).canonicalPath());
            QCOMPARE(name->text(), QString());
            QVERIFY(!view->selectionModel()->hasSelection());
            QCOMPARE(dialog->selectedFiles(), QStringList());
            QTest::keyClick(name, Qt::Key_Return); // takes nothing, or closes with nothing
        });
        // One entry, not two: pressing Enter in the second dialog has not added the earlier clip
        // again.
        QCOMPARE(item_paths(), QStringList{clip});
    }

    // The target is the directory, a slash, the name up to its last dot and the extension. So
    // holiday.2008.mpg becomes holiday.2008.avi, README without a dot leaves just .avi, and /out/
    // gives a double slash because one is added regardless.
    void outputName_data()
    {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("target");
        QTest::newRow("last dot") << "/home/user/out" << "/v/holiday.2008.mpg" << ".avi"
                                  << "/home/user/out/holiday.2008.avi";
        QTest::newRow("no dot") << "/home/user/out" << "/v/README" << ".avi"
                                << "/home/user/out/.avi";
        QTest::newRow("trailing slash") << "/out/" << "/v/a.mpg" << ".mkv" << "/out//a.mkv";
        QTest::newRow("bare name") << "/out" << "clip.avi" << ".mp4" << "/out/clip.mp4";
        QTest::newRow("typed extension") << "" << "/v/a b.avi" << "_small.ogg"
                                         << "/a b_small.ogg";
        // The text .m begins several of the offered extensions, .mpg and .mkv among them, and must
        // not be completed to one of them.
        QTest::newRow("start of an item") << "/out" << "/v/a.avi" << ".m" << "/out/a.m";
    }
    void outputName()
    {
        QFETCH(QString, dir);
        QFETCH(QString, path);
        QFETCH(QString, ext);
        QFETCH(QString, target);
        // The tested path sits at index 1 behind another file, so a name built from the first or
        // the selected row would be noticed.
        create_windows({QStringLiteral("/v/first.avi"), path});
        zarvoform->DirectoryEdit1->setText(dir);
        dialogtest::type_into(zarvoform->ExtCombo, ext);
        QCOMPARE(zarvoform->output_name(1), target);
    }

    // The typed extension reaches the command as typed, and Tab leaves the
    // command window without adding a tab to the command.
    void typedCommandStaysAsTyped()
    {
        create_windows({QStringLiteral("/v/clip.avi")});
        zarvoform->DirectoryEdit1->setText(QStringLiteral("/out"));
        // The encoder is chosen before the command is created, because the checked ending belongs
        // to the mencoder command.
        zarvoform->mencoderrad->setChecked(true);
        dialogtest::type_into(zarvoform->ExtCombo, QStringLiteral(".m"));
        zarvoform->Create_Command_Button->click();
        QPlainTextEdit *memo = zarvoform->Command_Memo;
        const QString command = memo->toPlainText();
        // The target combines /out, the name clip and the typed .m, and is quoted as the last
        // argument of the command.
        QVERIFY2(command.endsWith(QStringLiteral(" -o \"/out/clip.m\"")), qPrintable(command));

        for (int key : {int(Qt::Key_Tab), int(Qt::Key_Backtab)}) {
            // The key pressed in the previous pass has moved the focus away, so the memo has to
            // get it again each time.
            memo->setFocus();
            QVERIFY(memo->hasFocus());
            memo->moveCursor(QTextCursor::End);
            QTest::keyClick(memo, Qt::Key(key),
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QVERIFY(!memo->hasFocus());
            // The focus must have gone to another widget and not simply have been lost.
            QVERIFY(QApplication::focusWidget());
            QCOMPARE(memo->toPlainText(), command);
        }
        QCOMPARE(boxes->messages, QStringList());
    }

    // No window completes typed text or takes Tab into a memo the user can
    // type in.
    void everyWindowTakesKeysAsTyped()
    {
        create_windows({});
        QStringList combos, memos;
        // Hidden windows are top-level widgets too, so those that create_windows made without
        // showing them are searched as well.
        for (const QWidget *window : QApplication::topLevelWidgets()) {
            for (const QComboBox *c : window->findChildren<QComboBox *>())
                if (c->isEditable()) {
                    combos << c->objectName();
                    QVERIFY2(!c->completer(), qPrintable(c->objectName()));
                }
            for (const QPlainTextEdit *m : window->findChildren<QPlainTextEdit *>())
                if (!m->isReadOnly()) {
                    memos << window->objectName() + QLatin1Char('.') + m->objectName();
                    QVERIFY2(m->tabChangesFocus(), qPrintable(m->objectName()));
                }
            // The check of the Tab key above looks at QPlainTextEdit, and QTextEdit is no subclass
            // of it. A rich text editor would slip past that check, so there must be none.
            QVERIFY(window->findChildren<QTextEdit *>().isEmpty());
        }
        // The order in which Qt returns the windows is not fixed, so the names are sorted before
        // they are compared.
        combos.sort();
        memos.sort();
        // Exact lists instead of a mere loop: a search that finds nothing would otherwise pass,
        // and a newly added field has to be entered here on purpose.
        QCOMPARE(combos, (QStringList{"ExtCombo", "lame_bitrate_combo"}));
        QCOMPARE(memos, (QStringList{"TOutput_Form.Memo1", "Tzarvoform.Command_Memo"}));
    }

    void priorityItems()
    {
        create_windows({});
        QAction *items[] = {zarvoform->Idle_menu_item, zarvoform->Normal_menu_item,
                            zarvoform->high_menu_item, zarvoform->realtime_menu_item};
        QCOMPARE(action_texts(zarvoform->prio_menu),
                 (QStringList{"Idle", "Normal", "High", "Realtime"}));
        // Collects the texts of all marked items, so two marks at once or none would both differ
        // from the expected single name.
        auto marked = [&] {
            QStringList r;
            for (QAction *a : items)
                if (a->isChecked())
                    r << a->text();
            return r;
        };
        QCOMPARE(marked(), QStringList{"Normal"});
        zarvoform->high_menu_item->trigger();
        QCOMPARE(marked(), QStringList{"High"});
        zarvoform->high_menu_item->trigger(); // the marked one stays marked
        QCOMPARE(marked(), QStringList{"High"});
        zarvoform->Idle_menu_item->trigger();
        QCOMPARE(marked(), QStringList{"Idle"});
    }

    void rightClicksOpenMenus()
    {
        create_windows({QStringLiteral("/v/a.avi")});
        zarvoform->show();
        // right_click sends its click to the native window, which exists only once the window has
        // been shown.
        QVERIFY(QTest::qWaitForWindowExposed(zarvoform));
        // The list is represented by its viewport, the widget that receives the mouse in an item
        // view, while the two buttons take the click themselves.
        const struct {
            QWidget *target;
            QMenu *menu;
            QStringList items;
        } cases[] = {
            {zarvoform->ListView1->viewport(), zarvoform->PopupMenu1, {"Show Infos", "Play"}},
            {zarvoform->Convert_Button, zarvoform->prio_menu,
             {"Idle", "Normal", "High", "Realtime"}},
            {zarvoform->Save_Profile_Button, zarvoform->Profile_Menu,
             {"ffmpeg", "ffmpeg2theora", "mencoder"}},
        };
        for (const auto &c : cases) {
            right_click(c.target);
            // The menu opens from the context-menu request, so its appearance is waited for and
            // not taken for granted.
            QVERIFY(QTest::qWaitFor([&] { return c.menu->isVisible(); }, 2000));
            QCOMPARE(action_texts(c.menu), c.items);
            // An open popup menu takes the next mouse click for itself, so it has to go before the
            // following case.
            c.menu->hide();
        }
        QCOMPARE(zarvoform->Save_Profile_Button->toolTip(),
                 QStringLiteral("<RIGHT CLICK> for quick selection"));
        QCOMPARE(zarvoform->Convert_Button->toolTip(),
                 QStringLiteral("<RIGHT CLICK> to set \npriority of encoding process"));
    }

    void quickMenuListsStoredNames()
    {
        testutil::write_file(
            sandbox->confpath(),
            config_with(" IVTV=\"no\"",
                        "<profiles><ffmpeg><profile0 NAME=\"Web\"/><profile1 NAME=\"x\"/>"
                        "<profile3 NAME=\"DVD &amp; TV\"/><profile100 NAME=\"Beyond\"/></ffmpeg>"
                        "<ffmpeg2theora><profile0 NAME=\"\"/><profile7 NAME=\"Ogg\"/>"
                        "</ffmpeg2theora></profiles>"));
        create_windows({});
        // Web and DVD & TV are expected out of four stored names. The name x and the one at
        // profile100 are left out, the missing profile2 does not hide profile3, and the ampersand
        // appears as a plain character.
        QCOMPARE(action_texts(zarvoform->MenuItem2), (QStringList{"Web", "DVD & TV"}));
        zarvoform->show();
        QVERIFY(QTest::qWaitForWindowExposed(zarvoform));
        right_click(zarvoform->Save_Profile_Button);
        QVERIFY(QTest::qWaitFor([] { return zarvoform->Profile_Menu->isVisible(); }, 2000));
        // The same names again after a real opening, which shows that rebuilding replaces the
        // entries and does not add them a second time.
        QCOMPARE(action_texts(zarvoform->MenuItem2), (QStringList{"Web", "DVD & TV"}));
        QCOMPARE(action_texts(zarvoform->fftheo_submenu), QStringList{"Ogg"});
        QCOMPARE(action_texts(zarvoform->mencoder_submenu), QStringList());
        zarvoform->Profile_Menu->hide();

        // Rebuilt at every opening from what is stored then.
        {
            TXMLConfig cfg(confpath);
            cfg.SetValue(QStringLiteral("profiles/mencoder/profile2/NAME"), QStringLiteral("Menc"));
            cfg.DeleteValue(QStringLiteral("profiles/ffmpeg/profile0/NAME"));
            // The changes must be in the file before the menu opens, as the menu reads the stored
            // state and not this object.
            cfg.Close();
        }
        right_click(zarvoform->Save_Profile_Button);
        QVERIFY(QTest::qWaitFor([] { return zarvoform->Profile_Menu->isVisible(); }, 2000));
        // Web is gone because its name was deleted above, while the entry behind it stays although
        // its number is not the first.
        QCOMPARE(action_texts(zarvoform->MenuItem2), QStringList{"DVD & TV"});
        QCOMPARE(action_texts(zarvoform->fftheo_submenu), QStringList{"Ogg"});
        QCOMPARE(action_texts(zarvoform->mencoder_submenu), QStringList{"Menc"});
        zarvoform->Profile_Menu->hide();

        // A broken file: the standard error box, and the submenus stay empty.
        testutil::write_file(sandbox->confpath(), "<CONFIG><broken");
        right_click(zarvoform->Save_Profile_Button);
        QVERIFY(QTest::qWaitFor([] { return zarvoform->Profile_Menu->isVisible(); }, 2000));
        // One box for the opening as a whole, although three submenus are filled from the same
        // unreadable file.
        QCOMPARE(boxes->errors.size(), 1);
        QCOMPARE(action_texts(zarvoform->MenuItem2), QStringList());
        QCOMPARE(action_texts(zarvoform->mencoder_submenu), QStringList());
        zarvoform->Profile_Menu->hide();
    }

    void encoderSettingsShowsCheckedDialog_data()
    {
        QTest::addColumn<int>("encoder"); // 0 ffmpeg, 1 mencoder, 2 ffmpeg2theora
        QTest::newRow("ffmpeg") << 0;
        QTest::newRow("mencoder") << 1;
        QTest::newRow("ffmpeg2theora") << 2;
    }
    void encoderSettingsShowsCheckedDialog()
    {
        QFETCH(int, encoder);
        create_windows({});
        // The radio buttons and the dialogs are in the same order, so the encoder number indexes
        // both arrays.
        QRadioButton *radios[] = {zarvoform->ffmpegrad, zarvoform->mencoderrad,
                                  zarvoform->fftherad};
        QWidget *dialogs[] = {ffmpegform, mencset, fftheset};
        radios[encoder]->click();
        zarvoform->Button2->click();
        // All three dialogs are looked at, so opening the right one together with a wrong one
        // fails too.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(dialogs[i]->isVisible(), i == encoder);
        QCOMPARE(boxes->errors, QStringList());
    }

    // Opens the two windows one after the other; the check in between shows that the first menu
    // item does not bring up the About box as well.
    void helpAboutAndClear()
    {
        create_windows({});
        zarvoform->MenuItem5->trigger();
        QVERIFY(HelpForm->isVisible());
        QVERIFY(!AboutDlg->isVisible());
        zarvoform->MenuItem6->trigger();
        QVERIFY(AboutDlg->isVisible());
        zarvoform->Command_Memo->setPlainText(QStringLiteral("ffmpeg -i a\nsecond line"));
        zarvoform->Clear_button->click();
        QCOMPARE(zarvoform->Command_Memo->toPlainText(), QString());
    }

    void directoryButtonChoosesDirectory()
    {
        create_windows({});
        zarvoform->show();
        zarvoform->DirectoryEdit1_button->click();
        // The click returns while the chooser is still open, so the test can look it up by its
        // object name and operate it directly.
        auto *chooser = zarvoform->findChild<QFileDialog *>(QStringLiteral("DirectoryChooser"));
        QVERIFY(chooser);
        QVERIFY(chooser->isVisible());
        chooser->setDirectory(sandbox->work());
        chooser->selectFile(sandbox->work());
        // accept is protected in QFileDialog but public in QDialog, and as a virtual method it
        // still runs the version of the file dialog.
        static_cast<QDialog *>(chooser)->accept();
        // Cleaned on both sides, so that a trailing slash makes no difference.
        QCOMPARE(QDir::cleanPath(zarvoform->DirectoryEdit1->text()),
                 QDir::cleanPath(sandbox->work()));
    }

    // Closing stores or removes OUTPATH, removes the pass logs and ends.
    void closing_data()
    {
        QTest::addColumn<bool>("menu");      // File/Close instead of Exit
        QTest::addColumn<bool>("save");      // "save output dir"
        QTest::addColumn<bool>("no_file");   // configuration file removed before closing
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("attribute"); // OUTPATH as written; empty: absent
        QTest::newRow("exit saves") << false << true << false << "/out dir"
                                    << "OUTPATH=\"/out dir\"";
        // An empty directory that is to be saved must be written as an empty attribute, which is
        // not the same as having no attribute.
        QTest::newRow("file close saves empty") << true << true << false << "" << "OUTPATH=\"\"";
        QTest::newRow("save off removes") << false << false << false << "/new" << "";
        QTest::newRow("save on creates file") << false << true << true << "/o" << "OUTPATH=\"/o\"";
        QTest::newRow("save off, no file") << true << false << true << "/o" << "";
    }
    void closing()
    {
        QFETCH(bool, menu);
        QFETCH(bool, save);
        QFETCH(bool, no_file);
        QFETCH(QString, dir);
        QFETCH(QString, attribute);
        // An older directory is stored first, so that replacing it and removing it can both be
        // seen in the file afterwards.
        testutil::write_file(sandbox->confpath(), config_with(" IVTV=\"no\" OUTPATH=\"/old\""));
        create_windows({});
        QCOMPARE(zarvoform->DirectoryEdit1->text(), QStringLiteral("/old"));
        // Put into the temporary directory by the test itself, since no encoding runs here that
        // would leave such logs.
        const QStringList logs{tempdir + QStringLiteral("zarvopasslog.log-0.log"),
                               tempdir + QStringLiteral("zarvopasslog.log")};
        for (const QString &log : logs)
            testutil::write_file(log, "log");
        // Removed after start-up, so that only the closing has to cope with the missing file.
        if (no_file)
            QVERIFY(QFile::remove(sandbox->confpath()));
        zarvoform->show();
        zarvoform->saveoutdir_check->setChecked(save);
        zarvoform->DirectoryEdit1->setText(dir);
        if (menu)
            zarvoform->MenuItem4->trigger();
        else
            zarvoform->Exit_Button->click();

        QVERIFY(!zarvoform->isVisible());
        for (const QString &log : logs)
            QVERIFY2(!QFile::exists(log), qPrintable(log));
        QCOMPARE(boxes->errors, QStringList());
        // Just one combination ends without a file: it was removed and there is nothing to save.
        // Closing must not create a file merely to take a value out of it.
        const bool file_expected = !(no_file && !save);
        QCOMPARE(QFile::exists(sandbox->confpath()), file_expected);
        if (!file_expected)
            return;
        const QByteArray bytes = testutil::read_file(sandbox->confpath());
        // Looks for the attribute name first, so that a stored empty value and an absent one are
        // told apart.
        QCOMPARE(bytes.contains("OUTPATH="), !attribute.isEmpty());
        if (!attribute.isEmpty())
            QVERIFY2(bytes.contains(attribute.toUtf8()), bytes.constData());

        // The next run starts with what was stored.
        destroy_windows();
        create_windows({});
        // With saving switched off the field is empty at the next start, and neither the old nor
        // the newly typed directory comes back.
        QCOMPARE(zarvoform->DirectoryEdit1->text(), save ? dir : QString());
    }

    // Closing the main window ends the event loop, also while other windows
    // are open; closing another window only hides it.
    void closingEndsTheProgram()
    {
        create_windows({});
        zarvoform->show();
        zarvoform->MenuItem5->trigger(); // left open: the loop must end all the same
        zarvoform->MenuItem6->trigger();
        // Runs inside the loop and closes the About box first. If that ended the loop, the inner
        // timer would not fire and the main window would still be visible at the check below.
        QTimer::singleShot(0, [] {
            AboutDlg->close();
            QTimer::singleShot(50, [] {
                if (AboutDlg->isVisible() || !zarvoform->isVisible())
                    QCoreApplication::exit(3); // the loop must go on after the box
                else
                    zarvoform->close();
            });
        });
        QTimer::singleShot(10000, [] { QCoreApplication::exit(2); });
        // The exit code tells the cases apart: 0 is the regular end, 3 means that closing the box
        // did not work as expected, and 2 that the loop was still running after ten seconds.
        QCOMPARE(QApplication::exec(), 0);
        // Windows still open disappear with it.
        QVERIFY(!zarvoform->isVisible());
        QVERIFY(!HelpForm->isVisible());
    }

    // Storing the settings comes before removing the pass logs. When storing fails, the window
    // stays open and the log must still be there.
    void failedCloseKeepsWindowOpen()
    {
        create_windows({});
        const QString log = tempdir + QStringLiteral("zarvopasslog.log");
        testutil::write_file(log, "log");
        zarvoform->show();
        // Changed after the start, so that start-up succeeds and only the saving meets a directory
        // that does not exist.
        confpath = sandbox->home() + QStringLiteral("/missing/.zarvoconf");
        zarvoform->Exit_Button->click();
        QCOMPARE(boxes->errors,
                 QStringList{QStringLiteral("Unable to create file \"%1\"").arg(confpath)});
        QVERIFY(zarvoform->isVisible());
        QVERIFY(QFile::exists(log));
    }

    // The path reaches the player as its one argument, and the handler waits.
    void playHandsThePathOver_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "/v/My Clip.avi";
        // Placed between plain double quotes, this name would fall apart into several arguments,
        // one of them -y. It has to arrive as one.
        QTest::newRow("double quotes") << "/v/a\" -y \"b.avi";
        QTest::newRow("single quote") << "/v/it's.avi";
        // Would be taken for an option if the player read it so, but here it counts only that the
        // argument arrives unchanged.
        QTest::newRow("leading dash") << "-i.avi";
        QTest::newRow("line feed") << "/v/two\nlines.avi";
        QTest::newRow("backspace") << "/v/back\bspace.avi";
        QTest::newRow("non-ASCII") << "/v/Grüße ñ 東京.avi";
    }
    void playHandsThePathOver()
    {
        QFETCH(QString, path);
        FakePlayer player;
        create_windows({});
        // The tested file is the second one and gets selected, so playing the first row instead
        // would be noticed.
        open({QStringLiteral("/v/first.avi"), path});
        select_row(1);
        zarvoform->play_item->trigger();
        QCOMPARE(boxes->errors, QStringList());
        QCOMPARE(player.arguments(), QStringList{path});
    }

    // Neither case may start the player. Without a selection nothing is reported, while a name
    // with both kinds of quotes gives one error that mentions the file.
    void playRefusals()
    {
        FakePlayer player;
        create_windows({});
        open({QStringLiteral("/v/both\"and'.avi")});
        zarvoform->ListView1->clearSelection();
        zarvoform->play_item->trigger(); // nothing selected: nothing runs
        QCOMPARE(boxes->errors, QStringList());
        select_row(0);
        zarvoform->play_item->trigger(); // a name no quoting keeps whole
        QCOMPARE(boxes->errors.size(), 1);
        QVERIFY2(boxes->errors.first().contains(QStringLiteral("both\"and'.avi")),
                 qPrintable(boxes->errors.first()));
        QVERIFY(!QFile::exists(player.log));
    }

    void showInfos_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("video");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("encoding"); // how ffmpeg makes the clip
        // Shared by the first three rows, which differ only in the file name and so must show the
        // same values.
        const QStringList av{"mpeg4 (Simple Profile) (FMP4 / 0x34504D46)", "avi", "160x120",
                             "25 fps", "00:00:01", "mp3 (U[0][0][0] / 0x0055)", "44100 Hz",
                             "1"};
        QTest::newRow("double quotes") << "a\" -y \"b.avi" << true << av << QStringList();
        QTest::newRow("single quote and blanks") << "it's a clip.avi" << true << av << QStringList();
        QTest::newRow("non-ASCII") << "Grüße.avi" << true << av << QStringList();
        // Without a video stream the fields for it read n/a, and the frame rate still gets its
        // unit, which gives "n/a fps".
        QTest::newRow("audio only")
            << "tone.wav" << false
            << QStringList{"n/a", "wav", "n/a", "n/a fps", "00:00:01",
                           "pcm_s16le ([1][0][0][0] / 0x0001)", "44100 Hz", "1"}
            << QStringList();
        // ffmpeg 5.1 writes the layouts "5.1(side)" and "5.1"
        const QString six = QStringLiteral("aformat=channel_layouts=5.1");
        QTest::newRow("5.1 ac3")
            << "surround.ac3" << false
            << QStringList{"n/a", "ac3", "n/a", "n/a fps", "00:00:01", "ac3", "44100 Hz", "5:1"}
            << QStringList{"-af", six, "-c:a", "ac3"};
        QTest::newRow("5.1 aac")
            << "surround.m4a" << false
            << QStringList{"n/a", "mov", "n/a", "n/a fps", "00:00:01",
                           "aac (LC) (mp4a / 0x6134706D)", "44100 Hz", "5:1"}
            << QStringList{"-af", six, "-c:a", "aac"};
    }
    // Makes a real clip of one second, hence the duration 00:00:01, and compares the fields with
    // what the installed ffmpeg reports for it. A missing or different ffmpeg therefore affects
    // this test.
    void showInfos()
    {
        QFETCH(QString, name);
        QFETCH(bool, video);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, encoding);
        const QString path = sandbox->work() + QLatin1Char('/') + name;
        // Checked before the windows are created, so that a clip that could not be made is not
        // mistaken for wrong information.
        QVERIFY(testutil::make_clip(path, 1, video, true, encoding));
        create_windows({});
        open({path});
        zarvoform->ShowInfoItem->trigger();
        QCOMPARE(boxes->errors, QStringList());
        QVERIFY(infoform->isVisible());
        QCOMPARE(infoform->vname_info->text(), name);
        QCOMPARE(infoform->vpath_info->text(), sandbox->work());
        QCOMPARE((QStringList{infoform->vcodec_info->text(), infoform->vformat_info->text(),
                              infoform->vsize_info->text(), infoform->framerate_edit->text(),
                              infoform->vduration_info->text(), infoform->acodec_info->text(),
                              infoform->samprate_info->text(), infoform->channel_info->text()}),
                 fields);
        // The bit rate depends on the encoder, so only its form is checked: a number without a
        // leading zero and the unit, or n/a for a file without video.
        const QRegularExpression vrate(video ? QStringLiteral("^[1-9][0-9]* kbit/s$")
                                             : QStringLiteral("^n/a kbit/s$"));
        QVERIFY2(vrate.match(infoform->vbitrate_info->text()).hasMatch(),
                 qPrintable(infoform->vbitrate_info->text()));
        QVERIFY2(QRegularExpression(QStringLiteral("^[1-9][0-9]* kb/s$"))
                     .match(infoform->abitrate_info->text())
                     .hasMatch(),
                 qPrintable(infoform->abitrate_info->text()));
        // The fields are for reading, so each line edit of the window is checked and not just
        // those compared above.
        for (QLineEdit *field : infoform->findChildren<QLineEdit *>())
            QVERIFY(field->isReadOnly());

        // Closing only hides it; the fields keep their texts.
        infoform->Button1->click();
        QVERIFY(!infoform->isVisible());
        QCOMPARE(infoform->vname_info->text(), name);
    }

    // Every field from its own report line, units appended also to "n/a";
    // long values are shown from their start.
    void showInfosFromAReport_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QStringList>("fields");
        // The two rows with streams share these lines and differ in the Duration line, so only the
        // duration and the overall bit rate may change between them.
        const QByteArray streams =
            "    Stream #0.0: Video: mpeg4, yuv420p, 640x480 [PAR 1:1 DAR 4:3], 25 tbr, 25 tbn, "
            "25 tbc\n"
            "    Stream #0.1: Audio: mp3, 44100 Hz, stereo, s16, 128 kb/s\n";
        // Traced through the report: 00:01:23.45 loses its fraction, 1234 kb/s is shown as 1234
        // kbit/s, 25 tbr becomes 25 fps and stereo becomes 2.
        QTest::newRow("worked example")
            << "Input #0, avi, from '/home/u/clip.avi':\n"
               "  Duration: 00:01:23.45, start: 0.000000, bitrate: 1234 kb/s\n" + streams
            << QStringList{"mpeg4", "avi", "1234 kbit/s", "25 fps", "640x480", "00:01:23", "mp3",
                           "128 kb/s", "44100 Hz", "2"};
        // The text N/A in the report is shown in lower case, with the unit behind it as for a
        // number.
        QTest::newRow("bit rate N/A")
            << "Input #0, avi, from 'x.avi':\n"
               "  Duration: 00:00:05.00, start: 0.000000, bitrate: N/A\n" + streams
            << QStringList{"mpeg4", "avi", "n/a kbit/s", "25 fps", "640x480", "00:00:05", "mp3",
                           "128 kb/s", "44100 Hz", "2"};
        // No line has the expected form, so each of the ten fields falls back to n/a, and four of
        // them keep their unit.
        QTest::newRow("unreadable file")
            << QByteArray("x.avi: Invalid data found when processing input\n")
            << QStringList{"n/a", "n/a", "n/a kbit/s", "n/a fps", "n/a", "n/a", "n/a",
                           "n/a kb/s", "n/a Hz", "n/a"};
    }
    void showInfosFromAReport()
    {
        QFETCH(QByteArray, report);
        QFETCH(QStringList, fields);
        // Takes the place of ffmpeg and must exist before the menu item is triggered. It prints
        // the given report whatever file it is asked about.
        testutil::FakeFfmpeg ffmpeg;
        ffmpeg.say(report);
        // setText leaves the cursor at the end of a text, so a long value would be scrolled out of
        // view; the check at the end asks for position 0.
        const QString dir = QStringLiteral("/home/u/a folder with a rather long name for the field");
        create_windows({dir + QStringLiteral("/clip.avi")});
        zarvoform->ShowInfoItem->trigger();
        QCOMPARE(boxes->errors, QStringList());
        QVERIFY(infoform->isVisible());
        // One run has to serve all fields, so the file is not examined again for each of them.
        QCOMPARE(ffmpeg.run_count(), 1);
        Tinfoform *f = infoform;
        QCOMPARE((QStringList{f->vcodec_info->text(), f->vformat_info->text(),
                              f->vbitrate_info->text(), f->framerate_edit->text(),
                              f->vsize_info->text(), f->vduration_info->text(),
                              f->acodec_info->text(), f->abitrate_info->text(),
                              f->samprate_info->text(), f->channel_info->text()}),
                 fields);
        QCOMPARE(f->vname_info->text(), QStringLiteral("clip.avi"));
        QCOMPARE(f->vpath_info->text(), dir);
        for (QLineEdit *field : f->findChildren<QLineEdit *>())
            QCOMPARE(field->cursorPosition(), 0);
    }

    void showInfosNeedsASelectedRow()
    {
        create_windows({});
        // A text that no report would give, so that it can show whether the handler touched the
        // fields at all.
        infoform->vname_info->setText(QStringLiteral("before"));
        zarvoform->ShowInfoItem->trigger(); // empty list
        // The list now has a row but no selection, which must have the same result as the empty
        // list.
        open({QStringLiteral("/v/a.avi")});
        zarvoform->ListView1->clearSelection();
        zarvoform->ShowInfoItem->trigger();
        QVERIFY(!infoform->isVisible());
        QCOMPARE(infoform->vname_info->text(), QStringLiteral("before"));
        QCOMPARE(boxes->errors, QStringList());
    }

    void showInfosWithoutFfmpeg()
    {
        create_windows({QStringLiteral("/v/a.avi")});
        {
            // Set after the windows exist, since start-up runs ps and needs the real PATH. The
            // block ends the change before the results are checked.
            const testutil::ScopedPath no_programs({});
            zarvoform->ShowInfoItem->trigger();
        }
        QCOMPARE(boxes->errors, QStringList{QStringLiteral("Executable not found: \"ffmpeg\"")});
        // After the error the window must stay closed, so that no fields without values are
        // presented.
        QVERIFY(!infoform->isVisible());
    }
};

// Supplies main with a QApplication and runs the slots. The generated file below is needed because
// the test class is defined in this source file.
QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
