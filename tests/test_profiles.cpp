// Profiles: the save flow and its slots, the profiles window's lists, Load
// and Delete, the load frame and the quick menu.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTabBar>
#include <QtTest>

#include "main/Zarvomat.h"
#include "main/globals.h"
#include "platform/lcl.h"
#include "platform/xmlconfig.h"
#include "profiles/ZProfileForm.h"
#include "settings/ffmpegset.h"
#include "settings/fftheset.h"
#include "settings/mencset.h"
#include "settings/profilesave.h"
#include "support/profiletest.h"
#include "support/testutil.h"

namespace {

using profiletest::refused;

// A stored ffmpeg profile that loads cleanly: the nine combo keys at 0.
QString ffslot(int n, const QString &name, const QString &ext = QStringLiteral(".avi"))
{
    // The number goes in first and the two strings are filled in one pass, so a name containing %3
    // is not expanded again. The name is inserted as raw XML: callers must write an ampersand as
    // &amp; themselves.
    return QStringLiteral("<profile%1 NAME=\"%2\" EXTENSION=\"%3\" VCODEC=\"0\" VFORMAT=\"0\" "
                          "ACODEC=\"0\" VSIZE=\"0\" VBITRATE=\"0\" ABITRATE=\"0\" ASPECT=\"0\" "
                          "TARGET=\"0\" SAMPLERATE=\"0\"/>")
        .arg(n)
        .arg(name, ext);
}

// A record with a name and nothing else, enough wherever a test only lists, compares or deletes
// profiles.
QString slot(int n, const QString &name)
{
    return QStringLiteral("<profile%1 NAME=\"%2\"/>").arg(n).arg(name);
}

// The three middle arguments are ready-made slot elements, pasted in the order given, so a test
// can store slots out of numeric order. The default root_extra carries the profiles marker; a test
// about the marker itself has to write its own file. The one-space indentation differs from what
// the store writes, which lets a byte comparison with this text reveal any rewrite of the file.
QByteArray config(const QString &ffmpeg, const QString &theora = {}, const QString &mencoder = {},
                  const QString &root_extra = QStringLiteral(" profiles=\"zarvo\""))
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n<CONFIG IVTV=\"no\"%1>\n <profiles>\n"
                          "  <ffmpeg>%2</ffmpeg>\n  <ffmpeg2theora>%3</ffmpeg2theora>\n"
                          "  <mencoder>%4</mencoder>\n </profiles>\n</CONFIG>\n")
        .arg(root_extra, ffmpeg, theora, mencoder)
        .toUtf8();
}

// Texts come in display order, so a comparison with the result checks the sorting as well as the
// content.
QStringList rows(const QListWidget *list)
{
    QStringList r;
    for (int i = 0; i < list->count(); ++i)
        r << list->item(i)->text();
    return r;
}

// A failed QVERIFY in here leaves only this helper, not the test that called it; the test is
// marked as failed but runs on to its next line.
void select_row(QListWidget *list, int row)
{
    list->setCurrentRow(row);
    QVERIFY(list->item(row)->isSelected());
}

// The saves of the three dialogs, without their records' keys.
void save(ProfileTool tool, const QString &ext = QStringLiteral(".avi"))
{
    // The name reaches the lambda from save_profile, which takes it from the queued boxes->inputs.
    // The inner lambda adds no keys, so a saved record holds just NAME and EXTENSION.
    save_profile(tool, [&](const QString &name) {
        write_profile_record(tool, name, ext, [](ProfileRecord &) {});
    });
}

// Opens the file anew for each lookup, so the answer is what is on disk now. A key that does not
// exist compares equal to an empty QString, which is how the tests check that a slot is gone.
QString stored(const QString &key)
{
    TXMLConfig cfg(confpath);
    return cfg.GetValue(key);
}

} // namespace

// Qt Test runs each private slot as a test of its own, with init before and cleanup after it, and
// feeds it the rows of the slot with the same name plus _data if there is one. QObject has to stay
// the first base class because moc demands it. The fixture base provides the sandboxed
// configuration file, the program's windows and the recorded boxes that the tests read and fill.
class ProfilesTest : public QObject, profiletest::Fixture {
    Q_OBJECT

    // Names stored in slots 0..n-1 of a tool.
    QStringList names(ProfileTool tool, int n = 6) const
    {
        // Every slot yields an entry, an empty one if it has no name, so the index in the result
        // is the slot number: slots 0 and 2 used gives "a", "", "c". This overload takes arguments
        // and is therefore distinct from the test slot names() below.
        TXMLConfig cfg(sandbox->confpath());
        QStringList r;
        for (int i = 0; i < n; ++i)
            r << cfg.GetValue(profile_slot_path(tool, i) + QStringLiteral("/NAME"));
        return r;
    }
    void manage() { zarvoform->Save_Profile_Button->click(); }

private slots:
    void init() { set_up(); }
    void cleanup() { tear_down(); }

    void firstStartFile()
    {
        // Starting with empty content must still end in a file that has the root element and the
        // marker, but no profiles element yet.
        start(QByteArray());
        QCOMPARE(file(), QByteArray("<?xml version=\"1.0\"?>\n<CONFIG IVTV=\"no\" profiles=\"zarvo\"/>\n"));
        QCOMPARE(boxes->errors, QStringList());
    }

    void markerOnlyWhenFileExists()
    {
        start(QByteArray());
        // With the file gone, FormCreate has nowhere to put the marker and must not create a file
        // just for it.
        QFile::remove(sandbox->confpath());
        ProfileForm->FormCreate();
        QVERIFY(!QFile::exists(sandbox->confpath()));

        // A file without the marker gets it; one with it is left alone.
        const QByteArray without = "<?xml version=\"1.0\"?>\n<CONFIG IVTV=\"no\"/>\n";
        testutil::write_file(sandbox->confpath(), without);
        ProfileForm->FormCreate();
        QCOMPARE(file(), QByteArray("<?xml version=\"1.0\"?>\n<CONFIG IVTV=\"no\" profiles=\"zarvo\"/>\n"));
        // Without a file, Load and Delete do nothing and create none.
        QFile::remove(sandbox->confpath());
        manage();
        QCOMPARE(rows(ProfileForm->profiles_list), QStringList());
        // The refill found no file and left the list empty, so a row is added by hand. Without a
        // selected row both buttons would stop early and the test would not reach the case of the
        // absent file.
        ProfileForm->profiles_list->addItem(QStringLiteral("clip"));
        select_row(ProfileForm->profiles_list, 0);
        zarvoform->Command_Memo->setPlainText("old");
        ProfileForm->Profile_LoadButton->click();
        ProfileForm->del_profile_button->click();
        QCOMPARE(rows(ProfileForm->profiles_list), QStringList{"clip"});
        QCOMPARE(zarvoform->Command_Memo->toPlainText(), QStringLiteral("old"));
        QVERIFY(ProfileForm->isVisible());
        QVERIFY(!QFile::exists(sandbox->confpath()));
        QCOMPARE(boxes->errors, QStringList());

        // This text has the marker but not the store's own indentation, so even a save with
        // unchanged content would alter the bytes and fail the comparison.
        const QByteArray odd = config(ffslot(0, QStringLiteral("kept as written")));
        testutil::write_file(sandbox->confpath(), odd);
        ProfileForm->FormCreate();
        QCOMPARE(file(), odd);
    }

    void lowestFreeSlot()
    {
        // Slots 0, 1 and 3 are taken. The first save must fill the gap at 2, the second must skip
        // 3 and land in 4, and slot 5 stays empty.
        start(config(slot(0, QStringLiteral("a0")) + slot(1, QStringLiteral("a1"))
                     + slot(3, QStringLiteral("a3"))));
        boxes->inputs << QStringLiteral("b2") << QStringLiteral("b4");
        save(ProfileTool::ffmpeg);
        save(ProfileTool::ffmpeg);
        QCOMPARE(names(ProfileTool::ffmpeg),
                 (QStringList{"a0", "a1", "b2", "a3", "b4", ""}));
        QCOMPARE(boxes->messages, QStringList());
    }

    void names_data()
    {
        // The tool travels as an int and is cast back in the test. An empty typed value means that
        // the prompt is cancelled, and saved and message are separate because one tool can drop a
        // name without saying so.
        QTest::addColumn<int>("tool");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("message");
        const int ff = int(ProfileTool::ffmpeg), th = int(ProfileTool::ffmpeg2theora),
                  me = int(ProfileTool::mencoder);
        QTest::newRow("same name") << ff << "clip" << false << true;
        QTest::newRow("same name, mencoder") << me << "clip" << false << true;
        QTest::newRow("same name, theora") << th << "clip" << false << true;
        // Names are compared exactly: a different case or a blank at either end makes a new name,
        // and the blank is stored with it.
        QTest::newRow("other case") << ff << "Clip" << true << false;
        QTest::newRow("leading blank") << ff << " clip" << true << false;
        QTest::newRow("trailing blank") << me << "clip " << true << false;
        QTest::newRow("blanks only") << ff << " \t " << false << true;
        QTest::newRow("cancel") << me << "" << false << true;
        // For ffmpeg2theora a blank or cancelled name ends the save silently, while the rows above
        // expect the refusal message from the other tools.
        QTest::newRow("cancel, theora") << th << "" << false << false;
        QTest::newRow("blanks only, theora") << th << "  " << false << false;
        QTest::newRow("one character") << ff << "x" << true << false;
    }
    void names()
    {
        QFETCH(int, tool);
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        QFETCH(bool, message);
        const ProfileTool t = ProfileTool(tool);
        // ffmpeg gets two profiles and the other tools one each, so the lowest free slot is 2 for
        // ffmpeg and 1 for the others, which is where the saved name is looked up below.
        start(config(slot(0, "clip") + slot(1, "other"), slot(0, "clip"), slot(0, "clip")));
        const QByteArray before = file();
        // For the cancel rows nothing is queued, so the prompt has no name to return.
        if (!typed.isEmpty())
            boxes->inputs << typed;
        save(t);
        QCOMPARE(boxes->messages, message ? QStringList{refused} : QStringList());
        if (saved) {
            const int n = t == ProfileTool::ffmpeg ? 2 : 1;
            QCOMPARE(names(t).at(n), typed);
        } else {
            // A refused name must leave the file byte for byte as it was, not merely without a new
            // record.
            QCOMPARE(file(), before);
        }
    }

    // Names are unique per tool only; a load touches its own dialog alone.
    void sameNameEveryTool()
    {
        start();
        // Each dialog gets an extension of its own before its save, so that later the extension
        // alone tells whose record was loaded.
        ffmpegform->SetExtension(QStringLiteral(".mpg"));
        save_with(ffmpegform->profile_button, QStringLiteral("clip"));
        fftheset->SetExtension(QStringLiteral(".ogv"));
        save_with(fftheset->save_proBtn, QStringLiteral("clip"));
        mencset->SetExtension(QStringLiteral(".mkv"));
        save_with(mencset->save_pro_btn, QStringLiteral("clip"));
        QCOMPARE(boxes->messages, QStringList());
        const QByteArray f = file();
        // The line break and the six spaces in the pattern make sure that profile0 is the first
        // child of this very tool's element, and not of another's.
        for (const char *tool : {"ffmpeg", "ffmpeg2theora", "mencoder"})
            QVERIFY2(f.contains(QByteArray("<") + tool + ">\n      <profile0 NAME=\"clip\""), tool);
        // The first entry is the main window's combo, the other three are the dialogs' own values.
        // In the checks below only the first one follows the tool just loaded, for example from
        // .mkv to .mpg when page 0 is loaded after page 2.
        const auto extensions = [] {
            return QStringList{zarvoform->ExtCombo->currentText(), ffmpegform->extension,
                               fftheset->get_extension(), mencset->get_extension()};
        };

        profiletest::load_from_window(2);
        check_load_outcome({}, QStringLiteral("clip"), zarvoform->mencoderrad, nullptr, {});
        QCOMPARE(extensions(), (QStringList{".mkv", ".mpg", ".ogv", ".mkv"}));
        profiletest::load_from_window(0);
        check_load_outcome({}, QStringLiteral("clip"), zarvoform->ffmpegrad, nullptr, {});
        QCOMPARE(extensions(), (QStringList{".mpg", ".mpg", ".ogv", ".mkv"}));
        profiletest::load_from_window(1);
        check_load_outcome({}, QStringLiteral("clip"), zarvoform->fftherad, nullptr, {});
        QCOMPARE(extensions(), (QStringList{".ogv", ".mpg", ".ogv", ".mkv"}));
        profiletest::load_from_quick_menu(zarvoform->mencoder_submenu, QStringLiteral("clip"));
        check_load_outcome({}, QStringLiteral("clip"), zarvoform->mencoderrad, nullptr, {});
        QCOMPARE(extensions(), (QStringList{".mkv", ".mpg", ".ogv", ".mkv"}));

        // Within one tool the name is taken.
        for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
                 ffmpegform->profile_button, fftheset->save_proBtn, mencset->save_pro_btn}) {
            // Cleared on every round, so the comparison sees the one refusal of this button and
            // not those collected before it.
            boxes->messages.clear();
            save_with(b, QStringLiteral("clip"));
            QCOMPARE(boxes->messages, QStringList{refused});
        }
    }

    void oneCharacterNameSavedNotListed()
    {
        // A name of one character takes a slot and blocks a second save of the same name, which is
        // why slot 2 stays empty after three saves. The window's list leaves such a name out and
        // shows "xy" alone.
        start(QByteArray());
        boxes->inputs << QStringLiteral("x") << QStringLiteral("xy") << QStringLiteral("x");
        save(ProfileTool::ffmpeg);
        save(ProfileTool::ffmpeg);
        save(ProfileTool::ffmpeg);
        QCOMPARE(names(ProfileTool::ffmpeg, 3), (QStringList{"x", "xy", ""}));
        QCOMPARE(boxes->messages, QStringList{refused});
        manage();
        QCOMPARE(rows(ProfileForm->profiles_list), QStringList{"xy"});
    }

    void fileDeletedWhileRunning()
    {
        // The name a0 was in the file at the start. Saving it again succeeds because the check for
        // a taken name looks at the file as it is now, and the file is gone. The new file is built
        // from the bare root, so it has the marker but no IVTV attribute.
        start(config(slot(0, "a0")));
        QFile::remove(sandbox->confpath());
        boxes->inputs << QStringLiteral("a0");
        save(ProfileTool::ffmpeg, QStringLiteral(".mkv"));
        QCOMPARE(file(), QByteArray("<?xml version=\"1.0\"?>\n<CONFIG profiles=\"zarvo\">\n"
                                    "  <profiles>\n    <ffmpeg>\n"
                                    "      <profile0 NAME=\"a0\" EXTENSION=\".mkv\"/>\n"
                                    "    </ffmpeg>\n  </profiles>\n</CONFIG>\n"));
    }

    void slotWithoutNameIsFree()
    {
        // A hand-edited slot element without NAME takes the record; what it
        // held stays.
        start(config(QStringLiteral("<profile0 OLD=\"x\"><VCODEC CUSTOM=\"old\"/></profile0>")
                     + slot(1, "") + slot(2, "used")));
        // Slot 0 has an element but no NAME, so it counts as free and is the lowest one. The new
        // attributes are added behind OLD, and the child VCODEC is not cleared.
        boxes->inputs << QStringLiteral("new");
        save(ProfileTool::ffmpeg, QStringLiteral(".mkv"));
        QVERIFY2(file().contains("<profile0 OLD=\"x\" NAME=\"new\" EXTENSION=\".mkv\">\n"
                                 "        <VCODEC CUSTOM=\"old\"/>\n      </profile0>\n"),
                 file().constData());
        // Slot 1 has a NAME that is empty, which counts as free as well, so this save goes there
        // and not past the used slot 2.
        boxes->inputs << QStringLiteral("newer");
        save(ProfileTool::ffmpeg);
        QCOMPARE(names(ProfileTool::ffmpeg, 3), (QStringList{"new", "newer", "used"}));
    }

    void allSlotsUsed()
    {
        // The names p0 to p99 occupy slots 0 to 99, the whole range a save may use. The next save
        // has to report that and must not start a slot 100.
        QString full;
        for (int n = 0; n < 100; ++n)
            full += slot(n, QStringLiteral("p%1").arg(n));
        start(config(full));
        const QByteArray before = file();
        boxes->inputs << QStringLiteral("one more");
        save(ProfileTool::ffmpeg);
        QCOMPARE(boxes->messages, QStringList{QString::fromLatin1(profile_slots_full_text)});
        QCOMPARE(file(), before);
        QCOMPARE(stored(profile_slot_path(ProfileTool::ffmpeg, 100) + "/NAME"), QString());
    }

    void listsInSlotOrder()
    {
        start(config(ffslot(4, "four") + ffslot(0, "zero") + ffslot(2, "x") + ffslot(99, "last")
                         + ffslot(100, "beyond"),
                     slot(1, "theo one") + slot(7, "theo seven"), slot(3, " spaced ")));
        // The file holds slots 4, 0, 2, 99 and 100 in that order, and the list shows 0, 4 and 99.
        // Slot 2 is missing because its name has a single character, slot 100 because it lies
        // beyond the range.
        QCOMPARE(rows(ProfileForm->profiles_list), (QStringList{"zero", "four", "last"}));
        QCOMPARE(rows(ProfileForm->theo_profiles_list), (QStringList{"theo one", "theo seven"}));
        QCOMPARE(rows(ProfileForm->menc_profiles_list), QStringList{" spaced "});
        QCOMPARE(ProfileForm->PageControl1->currentIndex(), 0);
        QCOMPARE(ProfileForm->PageControl1->tabText(1), QStringLiteral("ffmpeg2theora"));
        QCOMPARE(ProfileForm->PageControl1->tabText(2), QStringLiteral("mencoder"));
        // The lists are already filled at the start, without the window having been shown.
        QVERIFY(!ProfileForm->isVisible());

        // "Manage Profiles" refills and shows; the refill drops the selection.
        select_row(ProfileForm->profiles_list, 1);
        // The file is replaced behind the program's back, so only a refill that reads the disk
        // again can show "new one". The ffmpeg2theora list has to become empty by the same refill.
        testutil::write_file(sandbox->confpath(), config(ffslot(5, "new one")));
        manage();
        QVERIFY(ProfileForm->isVisible());
        QCOMPARE(rows(ProfileForm->profiles_list), QStringList{"new one"});
        QCOMPARE(ProfileForm->profiles_list->selectedItems().size(), 0);
        QCOMPARE(rows(ProfileForm->theo_profiles_list), QStringList());
    }

    // By keyboard: after a refill no row is selected, the keys select one
    // (in a list of one row too) and Load loads it.
    void listByKeyboard_data()
    {
        // Each row gives the stored names, the keys pressed in turn and the name that Load must
        // then report.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("loaded");
        const QStringList one{"only"}, two{"first", "second"};
        QTest::newRow("one row, Down") << one << QList<int>{Qt::Key_Down} << "only";
        QTest::newRow("one row, Up") << one << QList<int>{Qt::Key_Up} << "only";
        QTest::newRow("Down") << two << QList<int>{Qt::Key_Down} << "first";
        QTest::newRow("Down twice") << two << QList<int>{Qt::Key_Down, Qt::Key_Down} << "second";
        // The keys go to row 0, then row 1, then back to row 0, so "first" is loaded by moving up
        // and not by the first press.
        QTest::newRow("Down, Up") << two << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}
                                  << "first";
    }
    void listByKeyboard()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, keys);
        QFETCH(QString, loaded);
        QString ffmpeg;
        for (int i = 0; i < names.size(); ++i)
            ffmpeg += ffslot(i, names[i]);
        start(config(ffmpeg));
        QListWidget *list = ProfileForm->profiles_list;
        manage();
        // Keyboard focus can be relied on only once the window is active, so the key presses below
        // have to wait for it.
        QVERIFY(QTest::qWaitForWindowActive(ProfileForm));
        // The last row is selected first so that the second manage() has a selection to drop;
        // without it the check for zero selected items would prove nothing.
        select_row(list, names.size() - 1);
        manage();
        QCOMPARE(list->selectedItems().size(), 0);

        // The key is sent to whichever widget has the focus, and Tab must lead from there into the
        // list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(list->hasFocus());
        for (int key : keys)
            QTest::keyClick(list, Qt::Key(key));
        QCOMPARE(list->selectedItems().size(), 1);
        QCOMPARE(list->selectedItems().first()->text(), loaded);
        ProfileForm->Profile_LoadButton->click();
        QCOMPARE(zarvoform->Command_Memo->toPlainText(),
                 QStringLiteral("Profile %1 loaded successfully !").arg(loaded));
        QVERIFY(!ProfileForm->isVisible());
        QCOMPARE(boxes->errors, QStringList());
    }

    void slot99LoadedAndDeleted()
    {
        start(config(ffslot(99, "last", ".mkv") + ffslot(100, "beyond", ".flv")));
        manage();
        zarvoform->Command_Memo->setPlainText("old");
        // Another encoder is chosen beforehand, so the checks on the radio buttons can show that
        // the load really switched to ffmpeg.
        zarvoform->fftherad->setChecked(true);
        select_row(ProfileForm->profiles_list, 0);
        ProfileForm->Profile_LoadButton->click();
        QCOMPARE(boxes->errors, QStringList());
        QCOMPARE(zarvoform->ExtCombo->currentText(), QStringLiteral(".mkv"));
        QCOMPARE(zarvoform->Command_Memo->toPlainText(), QStringLiteral("Profile last loaded successfully !"));
        QVERIFY(zarvoform->ffmpegrad->isChecked());
        QVERIFY(!zarvoform->fftherad->isChecked());
        QVERIFY(!zarvoform->mencoderrad->isChecked());
        QVERIFY(!ProfileForm->isVisible());

        // Slot 100 is never found, by name either.
        zarvoform->Command_Memo->setPlainText("old");
        // The window does not list slot 100, so the lookup is called directly with its name. The
        // memo keeps "old", which shows that no load took place.
        ProfileForm->load_profile(QStringLiteral("beyond"));
        QCOMPARE(zarvoform->Command_Memo->toPlainText(), QStringLiteral("old"));

        manage();
        select_row(ProfileForm->profiles_list, 0);
        ProfileForm->del_profile_button->click();
        QCOMPARE(rows(ProfileForm->profiles_list), QStringList());
        // Both the name and an ordinary key read as empty because the whole slot element is
        // removed. Slot 100 has to survive, and its tag does not contain the text "profile99"
        // searched for last.
        QCOMPARE(stored(profile_slot_path(ProfileTool::ffmpeg, 99) + "/NAME"), QString());
        QCOMPARE(stored(profile_slot_path(ProfileTool::ffmpeg, 99) + "/VCODEC"), QString());
        QCOMPARE(stored(profile_slot_path(ProfileTool::ffmpeg, 100) + "/NAME"), QStringLiteral("beyond"));
        QVERIFY(!file().contains("profile99"));
    }

    void sameNameTwiceLowerSlotWins()
    {
        start(config(ffslot(2, "dup", ".mpg") + ffslot(5, "dup", ".mov")));
        manage();
        QCOMPARE(rows(ProfileForm->profiles_list), (QStringList{"dup", "dup"}));
        // Row 1 comes from slot 5, but Load goes by the name and finds slot 2 first, hence .mpg
        // and not .mov.
        select_row(ProfileForm->profiles_list, 1);
        ProfileForm->Profile_LoadButton->click();
        QCOMPARE(zarvoform->ExtCombo->currentText(), QStringLiteral(".mpg"));

        manage();
        select_row(ProfileForm->profiles_list, 1);
        // Delete looks up the name in the same way: with row 1 selected it removes slot 2, and the
        // "dup" that stays is the one in slot 5.
        ProfileForm->del_profile_button->click();
        QCOMPARE(rows(ProfileForm->profiles_list), QStringList{"dup"});
        QCOMPARE(names(ProfileTool::ffmpeg), (QStringList{"", "", "", "", "", "dup"}));
        QVERIFY(!file().contains("profile2"));
    }

    void deleteThenSaveReusesSlot()
    {
        start(config(ffslot(0, "first") + ffslot(1, "second") + ffslot(2, "third")));
        manage();
        select_row(ProfileForm->profiles_list, 1);
        ProfileForm->del_profile_button->click();
        // Deleting asks no question and shows no message; the click alone removes the record.
        QCOMPARE(boxes->questions, QStringList());
        QCOMPARE(boxes->messages, QStringList());
        QCOMPARE(rows(ProfileForm->profiles_list), (QStringList{"first", "third"}));
        QCOMPARE(names(ProfileTool::ffmpeg, 3), (QStringList{"first", "", "third"}));

        // The gap left at slot 1 is the lowest free slot, so the save goes there and not to slot
        // 3.
        boxes->inputs << QStringLiteral("again");
        save(ProfileTool::ffmpeg);
        QCOMPARE(names(ProfileTool::ffmpeg, 3), (QStringList{"first", "again", "third"}));
        // The recreated slot element comes after its siblings.
        QVERIFY(file().indexOf("profile1 ") > file().indexOf("profile2 "));
    }

    // A double click on Delete, or a second Space while Delete keeps the
    // focus, deletes the chosen profile only: the rows that move up into its
    // place are not chosen for the next press.
    void secondDeleteDeletesNothing_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<bool>("space"); // Space twice, else two clicks
        // With row 1 deleted, "third" moves up into its place; with the last row deleted, the row
        // above is the one that could become current. Both neighbours must stay unselected.
        QTest::newRow("two clicks, middle row") << 0 << 1 << false;
        QTest::newRow("two clicks, last row") << 0 << 2 << false;
        QTest::newRow("Space twice, mencoder") << 2 << 0 << true;
    }
    void secondDeleteDeletesNothing()
    {
        QFETCH(int, page);
        QFETCH(int, chosen);
        QFETCH(bool, space);
        const ProfileTool tool = page == 0 ? ProfileTool::ffmpeg : ProfileTool::mencoder;
        start();
        // Indexed by the page number, so the order has to match the order of the pages: ffmpeg,
        // ffmpeg2theora, mencoder.
        QAbstractButton *const buttons[] = {ffmpegform->profile_button, fftheset->save_proBtn,
                                            mencset->save_pro_btn};
        QStringList saved{"first", "second", "third"};
        for (const QString &name : saved)
            save_with(buttons[page], name);
        manage();
        QVERIFY(QTest::qWaitForWindowActive(ProfileForm));
        ProfileForm->PageControl1->setCurrentIndex(page);
        QListWidget *list = page == 0 ? ProfileForm->profiles_list : ProfileForm->menc_profiles_list;
        QCOMPARE(rows(list), saved);
        // Item rectangles are given in the coordinates of the list's viewport, so the click has to
        // go to the viewport and not to the list widget itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(chosen)).center());
        QCOMPARE(list->selectedItems(), QList<QListWidgetItem *>{list->item(chosen)});

        QPushButton *del = ProfileForm->del_profile_button;
        if (space) {
            del->setFocus();
            for (int i = 0; i < 2; ++i) {
                // The button must still have the focus before the second press, or that Space
                // would go elsewhere and the test would pass without trying the case.
                QVERIFY(del->hasFocus());
                QTest::keyClick(ProfileForm->windowHandle(), Qt::Key_Space);
            }
        } else {
            // The position is worked out once in window coordinates and both clicks use it. They
            // go to the window, not to the button, so Qt itself decides which widget receives
            // them.
            const QPoint at = del->mapTo(ProfileForm, del->rect().center());
            for (int i = 0; i < 2; ++i)
                QTest::mouseClick(ProfileForm->windowHandle(), Qt::LeftButton, {}, at);
        }
        // By slot the deleted name leaves a hole, by row the list closes up. With row 1 chosen,
        // the slots read "first", "", "third" and the rows "first", "third".
        QStringList left = saved;
        left[chosen].clear();
        QCOMPARE(names(tool, 3), left);
        left.removeAt(chosen);
        QCOMPARE(rows(list), left);
        QCOMPARE(list->selectedItems(), QList<QListWidgetItem *>());
        // The current item is checked besides the selection, because a list can have a current row
        // that is not selected.
        QCOMPARE(list->currentItem(), nullptr);
        QCOMPARE(boxes->questions + boxes->messages + boxes->errors, QStringList());
    }

    void nothingSelectedOrBlank()
    {
        // The mencoder name consists of two blanks. It is long enough to be listed, but Delete
        // treats the selected blank text as no choice and leaves both row and file alone.
        start(config(ffslot(0, "clip"), {}, slot(0, "  ")));
        manage();
        const QByteArray before = file();
        zarvoform->Command_Memo->setPlainText("old");
        ProfileForm->Profile_LoadButton->click();
        ProfileForm->del_profile_button->click();
        ProfileForm->PageControl1->setCurrentIndex(2);
        select_row(ProfileForm->menc_profiles_list, 0);
        ProfileForm->del_profile_button->click();
        QCOMPARE(rows(ProfileForm->menc_profiles_list), QStringList{"  "});
        QCOMPARE(file(), before);
        QCOMPARE(zarvoform->Command_Memo->toPlainText(), QStringLiteral("old"));
        QVERIFY(ProfileForm->isVisible());
        QCOMPARE(boxes->errors, QStringList());
    }

    void actsOnActivePageOnly()
    {
        start(config(ffslot(0, "same"), slot(0, "same"), slot(0, "same")));
        manage();
        // The selection is made on page 0 and then page 2 is shown, where no row is selected. Load
        // and Delete must go by the visible page, so neither may touch the profile chosen on the
        // hidden one.
        select_row(ProfileForm->profiles_list, 0);
        ProfileForm->PageControl1->setCurrentIndex(2);
        zarvoform->Command_Memo->setPlainText("old");
        ProfileForm->Profile_LoadButton->click();
        QCOMPARE(zarvoform->Command_Memo->toPlainText(), QStringLiteral("old"));
        QVERIFY(ProfileForm->isVisible());
        ProfileForm->del_profile_button->click();
        QCOMPARE(rows(ProfileForm->profiles_list), QStringList{"same"});
        QCOMPARE(rows(ProfileForm->theo_profiles_list), QStringList{"same"});
        QCOMPARE(rows(ProfileForm->menc_profiles_list), QStringList{"same"});
        QCOMPARE(names(ProfileTool::mencoder, 1), QStringList{"same"});

        // With a row chosen on the visible page, Delete removes the mencoder profile only, though
        // the other tools hold one of the same name.
        select_row(ProfileForm->menc_profiles_list, 0);
        ProfileForm->del_profile_button->click();
        QCOMPARE(rows(ProfileForm->menc_profiles_list), QStringList());
        QCOMPARE(names(ProfileTool::mencoder, 1), QStringList{""});
        QCOMPARE(names(ProfileTool::ffmpeg, 1), QStringList{"same"});
        QCOMPARE(names(ProfileTool::ffmpeg2theora, 1), QStringList{"same"});
    }

    void trimmedSelectionAgainstStoredBlanks()
    {
        // " clip" is listed as stored; Load looks up "clip".
        start(config(ffslot(0, " clip", ".mkv") + ffslot(1, "clip", ".mpg")));
        manage();
        QCOMPARE(rows(ProfileForm->profiles_list), (QStringList{" clip", "clip"}));
        // The selected text " clip" is trimmed before the lookup, so slot 1 with .mpg is loaded
        // and not slot 0 with .mkv.
        select_row(ProfileForm->profiles_list, 0);
        ProfileForm->Profile_LoadButton->click();
        QCOMPARE(zarvoform->ExtCombo->currentText(), QStringLiteral(".mpg"));
        QCOMPARE(zarvoform->Command_Memo->toPlainText(), QStringLiteral("Profile clip loaded successfully !"));

        // The quick menu passes the caption unchanged.
        QAction *item = profiletest::quick_menu_item(zarvoform->MenuItem2, QStringLiteral(" clip"));
        QVERIFY(item);
        item->trigger();
        QCOMPARE(zarvoform->ExtCombo->currentText(), QStringLiteral(".mkv"));
        // Two blanks follow "Profile": one from the message and one from the stored name.
        QCOMPARE(zarvoform->Command_Memo->toPlainText(), QStringLiteral("Profile  clip loaded successfully !"));
    }

    void quickMenuLoadsWithWindowHidden()
    {
        start(config(ffslot(0, "quick", ".xyz")));
        QAction *item = profiletest::quick_menu_item(zarvoform->MenuItem2, QStringLiteral("quick"));
        QVERIFY(item);
        // mencoder is chosen first, so that the change to ffmpeg can be seen as the work of the
        // menu item.
        zarvoform->mencoderrad->setChecked(true);
        item->trigger();
        QCOMPARE(boxes->errors, QStringList());
        QCOMPARE(zarvoform->ExtCombo->currentText(), QStringLiteral(".xyz"));
        QCOMPARE(zarvoform->Command_Memo->toPlainText(), QStringLiteral("Profile quick loaded successfully !"));
        QVERIFY(zarvoform->ffmpegrad->isChecked());
        QVERIFY(!zarvoform->mencoderrad->isChecked());
        QVERIFY(!ProfileForm->isVisible());
    }

    // A name holding '&' is shown as stored, in every submenu, and its item
    // loads that very profile, not the one it would read as with the '&'
    // taken for a mnemonic.
    void quickMenuShowsAmpersands()
    {
        // In the file &amp; stands for a plain ampersand, so the stored names are "ab", "a&b",
        // "a&&b" and "& x". Each has its own extension, which shows which of them was loaded.
        start(config(ffslot(0, "ab", ".ab") + ffslot(1, "a&amp;b", ".one")
                         + ffslot(2, "a&amp;&amp;b", ".two") + ffslot(3, "&amp; x", ".lead"),
                     slot(0, "R&amp;B"), slot(4, "R&amp;B")));
        // The signal is sent by hand in place of opening the menu, so that the submenus are filled
        // before their items are read.
        emit zarvoform->Profile_Menu->aboutToShow();
        QCOMPARE(profiletest::shown_items(zarvoform->MenuItem2),
                 (QStringList{"ab", "a&b", "a&&b", "& x"}));
        QCOMPARE(profiletest::shown_items(zarvoform->fftheo_submenu), QStringList{"R&B"});
        QCOMPARE(profiletest::shown_items(zarvoform->mencoder_submenu), QStringList{"R&B"});
        // "a&b" comes first because it is the critical one: with the ampersand taken for a
        // mnemonic it would read "ab", and the combo would show .ab in place of .one.
        const QStringList names{"a&b", "a&&b", "& x", "ab"};
        const QStringList extensions{".one", ".two", ".lead", ".ab"};
        for (int i = 0; i < names.size(); ++i) {
            profiletest::load_from_quick_menu(zarvoform->MenuItem2, names[i]);
            QCOMPARE(zarvoform->ExtCombo->currentText(), extensions[i]);
            QCOMPARE(zarvoform->Command_Memo->toPlainText(),
                     QStringLiteral("Profile %1 loaded successfully !").arg(names[i]));
        }
        QCOMPARE(boxes->errors, QStringList());
    }

    void loadOfProfileGoneSinceRefill()
    {
        start(config(ffslot(0, "gone")));
        manage();
        // The list keeps showing "gone" while the file no longer has it. Load and Delete then find
        // no record: they report nothing, the window stays open and the row stays in the list.
        testutil::write_file(sandbox->confpath(), config({}));
        zarvoform->Command_Memo->setPlainText("old");
        select_row(ProfileForm->profiles_list, 0);
        ProfileForm->Profile_LoadButton->click();
        QCOMPARE(zarvoform->Command_Memo->toPlainText(), QStringLiteral("old"));
        QVERIFY(ProfileForm->isVisible());
        ProfileForm->del_profile_button->click();
        QCOMPARE(rows(ProfileForm->profiles_list), QStringList{"gone"});
        QCOMPARE(boxes->errors, QStringList());
    }

    void frameStopsAtFailingKey()
    {
        // A key that cannot be applied ends the load: the extension stays,
        // the report, the encoder choice and the hiding do not happen.
        start(config(ffslot(0, "bad", ".ogg")));
        manage();
        zarvoform->Command_Memo->setPlainText("old");
        zarvoform->mencoderrad->setChecked(true);
        // The widgets that the load changes are handed over first, since load_frame is called
        // directly here and not through a button.
        ProfileForm->init_all(zarvoform->ExtCombo, zarvoform->Command_Memo, zarvoform->ffmpegrad,
                              zarvoform->fftherad, zarvoform->mencoderrad);
        QString ext;
        const bool ok = lcl::guard([&] {
            // The extension is passed on before the keys are read, so both ext and the combo get
            // .ogg. Then StrToInt fails on the name "bad", and the steps after the keys are
            // skipped. The guard turns the failure into a false result and an error box.
            ProfileForm->load_frame(
                ProfileTool::ffmpeg, QStringLiteral("bad"), [&](const QString &e) { ext = e; },
                [](const ProfileSlot &s) { lcl::StrToInt(s.value(QStringLiteral("NAME"))); });
        });
        QVERIFY(!ok);
        QCOMPARE(boxes->errors, QStringList{QStringLiteral("\"bad\" is an invalid integer")});
        QCOMPARE(ext, QStringLiteral(".ogg"));
        QCOMPARE(zarvoform->ExtCombo->currentText(), QStringLiteral(".ogg"));
        QCOMPARE(zarvoform->Command_Memo->toPlainText(), QStringLiteral("old"));
        QVERIFY(zarvoform->mencoderrad->isChecked());
        QVERIFY(ProfileForm->isVisible());
    }

    void closeHides()
    {
        start(config(ffslot(0, "kept")));
        manage();
        // Closing only hides the window, so page 1 is still the current one when it is shown
        // again.
        ProfileForm->PageControl1->setCurrentIndex(1);
        ProfileForm->button2->click();
        QVERIFY(!ProfileForm->isVisible());
        manage();
        QCOMPARE(ProfileForm->PageControl1->currentIndex(), 1);
    }

    void windowLayout()
    {
        start();
        manage();
        QVERIFY(QTest::qWaitForWindowActive(ProfileForm));
        // The page control has the focus; Tab runs Load, Delete, Close, pages.
        QVERIFY(ProfileForm->PageControl1->hasFocus());
        ProfileForm->Profile_LoadButton->setFocus();
        // The casts give the list a single element type, as the buttons and the page control are
        // of different classes.
        for (QWidget *next : {static_cast<QWidget *>(ProfileForm->del_profile_button),
                              static_cast<QWidget *>(ProfileForm->button2),
                              static_cast<QWidget *>(ProfileForm->PageControl1)}) {
            // The focus widget is asked for anew on each round, so every Tab starts from the
            // widget that the previous one reached.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(next->hasFocus(), qPrintable(next->objectName()));
        }

        // At its smallest the window still shows every page's whole tab.
        ProfileForm->resize(ProfileForm->minimumSizeHint());
        // The resize takes effect in the layout only when events are processed; the tab rectangles
        // measured before that could be out of date.
        QApplication::processEvents();
        const auto *tabs = ProfileForm->PageControl1->findChild<QTabBar *>();
        QVERIFY(tabs);
        // Each page is made current in turn and all tabs are checked every time, because a change
        // of page can shift a tab bar that is too narrow.
        for (int page = 0; page < tabs->count(); ++page) {
            ProfileForm->PageControl1->setCurrentIndex(page);
            QApplication::processEvents();
            for (int i = 0; i < tabs->count(); ++i)
                QVERIFY2(tabs->rect().contains(tabs->tabRect(i)), qPrintable(tabs->tabText(i)));
        }
    }

    // A file the store refuses, put in place while the program runs.
    void refusedFileRefusesEverything_data()
    {
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<QString>("error"); // '@' stands for the file's path
        QTest::newRow("foreign root")
            << QByteArray("<?xml version=\"1.0\"?>\n<OTHER>\n <profiles/>\n</OTHER>\n")
            << "XML file has wrong root element name";
        QTest::newRow("100000 levels deep")
            << testutil::deep_config(100000)
            << "In '@' (line 2 pos 779): The nesting of elements is too deep (more than 256 levels)";
    }
    void refusedFileRefusesEverything()
    {
        QFETCH(QByteArray, conf);
        QFETCH(QString, error);
        // The start needs a file the store accepts, so the refused one is put in its place
        // afterwards, with the window closed to let the test see whether it opens again.
        start(config(ffslot(0, "clip")));
        manage();
        ProfileForm->close();
        testutil::write_file(sandbox->confpath(), conf);
        // replace changes error in place and returns it, so the list holds the message with the
        // real path.
        const QStringList wrong{error.replace('@', sandbox->confpath())};

        manage();
        QCOMPARE(boxes->errors, wrong);
        QVERIFY(!ProfileForm->isVisible());
        QCOMPARE(rows(ProfileForm->profiles_list), QStringList());

        // The failed refill has left the list empty. A row is added by hand so that Load and
        // Delete have a selection and get as far as opening the file.
        ProfileForm->profiles_list->addItem(QStringLiteral("clip"));
        select_row(ProfileForm->profiles_list, 0);
        for (QPushButton *b : {ProfileForm->Profile_LoadButton, ProfileForm->del_profile_button}) {
            boxes->errors.clear();
            b->click();
            QCOMPARE(boxes->errors, wrong);
        }
        // Delete takes the row out of the list only when the record could be removed, so after the
        // error it is still there.
        QCOMPARE(rows(ProfileForm->profiles_list), QStringList{"clip"});

        for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
                 ffmpegform->profile_button, fftheset->save_proBtn, mencset->save_pro_btn}) {
            boxes->errors.clear();
            save_with(b, QStringLiteral("new"));
            QCOMPARE(boxes->errors, wrong);
        }
        QCOMPARE(boxes->messages, QStringList());

        boxes->errors.clear();
        zarvoform->profile_popc();
        QCOMPARE(boxes->errors, wrong);
        // After a refill, a load, a delete, three saves and the menu call, the refused file must
        // still have exactly its old bytes.
        QCOMPARE(file(), conf);
    }

    // A name the file cannot hold is refused before the store is opened:
    // not even the missing marker is written. The blank-name rules come
    // first; what the file holds is saved as typed.
    void unstorableNameRefused_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: none
        QTest::addColumn<bool>("saved");
        const int ff = int(ProfileTool::ffmpeg), th = int(ProfileTool::ffmpeg2theora),
                  me = int(ProfileTool::mencoder);
        const QString cannot = QString::fromLatin1(profile_name_unstorable_text);
        // The string is put together from parts because in a literal the escape \x01 would also
        // swallow the b after it, a hexadecimal digit.
        const QString ctrl = QStringLiteral("a") + QChar(1) + QStringLiteral("b");
        QTest::newRow("U+0001 inside, ffmpeg") << ff << ctrl << cannot << false;
        QTest::newRow("U+0001 inside, ffmpeg2theora") << th << ctrl << cannot << false;
        QTest::newRow("U+0001 inside, mencoder") << me << ctrl << cannot << false;
        QTest::newRow("U+FFFF inside") << me << QStringLiteral("a") + QChar(0xFFFF) << cannot << false;
        QTest::newRow("lone surrogate") << ff << QStringLiteral("a") + QChar(0xD800) << cannot << false;
        // A name made only of control characters counts as blank, so the blank rule answers before
        // the check for storable characters: a refusal for ffmpeg, silence for ffmpeg2theora.
        QTest::newRow("control characters only") << ff << QString(QChar(1)) << refused << false;
        QTest::newRow("control characters only, theora") << th << QString(QChar(1)) << QString() << false;
        QTest::newRow("tab and line break inside") << th << "a\tb\r\nc" << QString() << true;
        // This character is a surrogate pair in a QString. The pair can be stored, unlike the lone
        // half in the row above.
        QTest::newRow("character beyond U+FFFF") << me << QStringLiteral("clip \U0001F600") << QString() << true;
    }
    void unstorableNameRefused()
    {
        QFETCH(int, tool);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(bool, saved);
        start();
        // Indexed by the value of ProfileTool, so the order of the buttons has to follow the order
        // of that enum.
        QAbstractButton *const buttons[] = {ffmpegform->profile_button, fftheset->save_proBtn,
                                            mencset->save_pro_btn};
        // Written after the start, since creating the profiles window would add the marker to an
        // existing file and hide whether the save did so.
        testutil::write_file(sandbox->confpath(), profiletest::no_profiles); // no marker
        save_with(buttons[tool], typed);
        QCOMPARE(boxes->messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(boxes->errors, QStringList());
        if (saved) {
            QCOMPARE(names(ProfileTool(tool), 1), QStringList{typed});
        } else if (message != refused) {
            // Rows that expect the blank-name refusal are left out of this comparison; for them
            // only the message and the absence of errors are checked.
            QCOMPARE(file(), profiletest::no_profiles);
        }
    }
};

// The macro supplies main with a QApplication, which the widgets need. The moc include after it is
// required because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(ProfilesTest)
#include "test_profiles.moc"
