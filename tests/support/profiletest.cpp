/*
 * Works the settings dialogs and the profiles window through their widgets, then compares what
 * they show with what the configuration file holds. A test prepares the file's bytes, start()
 * writes them and creates the windows, a helper performs the load or save, and the checks compare
 * control texts, recorded boxes and the file itself. set_up() must come before start(), which
 * needs the sandbox's path. The helpers that load use the global windows, so they work only
 * between start() and tear_down().
 */
#include "support/profiletest.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

#include "app/app.h"
#include "main/Zarvomat.h"
#include "platform/lcl.h"
#include "profiles/ZProfileForm.h"

namespace profiletest {

const QByteArray no_profiles = "<?xml version=\"1.0\"?>\n<CONFIG IVTV=\"no\"/>\n";
const QString refused =
    QStringLiteral("This Profile-Name already exists or is empty. Please try again");

QByteArray hand_profile(const char *tool, QList<QPair<QString, QString>> base,
                        const QStringList &attrs, const QString &children)
{
    // A key is removed before it is set again, so it never appears twice and a changed key moves
    // to the end. Only the first '=' divides: "A=b=c" sets A to "b=c".
    for (const QString &x : attrs) {
        const QString key = x.section(QLatin1Char('='), 0, 0);
        base.removeIf([&](const QPair<QString, QString> &p) { return p.first == key; });
        if (x.contains(QLatin1Char('=')))
            base.append({key, x.section(QLatin1Char('='), 1)});
    }
    QString slot;
    // Values go in unescaped, so a caller who wants a quote or an ampersand passes it as an XML
    // entity.
    for (const auto &p : base)
        slot += QStringLiteral(" %1=\"%2\"").arg(p.first, p.second);
    // One arg() call with all three texts substitutes in a single pass, so a "%2" inside a value
    // stays as it is.
    return QStringLiteral("<?xml version=\"1.0\"?>\n<CONFIG IVTV=\"no\" profiles=\"zarvo\">"
                          "<profiles><%1><profile0%2>%3</profile0></%1></profiles></CONFIG>\n")
        .arg(QLatin1String(tool), slot, children)
        .toUtf8();
}

// A failed check returns from this helper only; the calling test function goes on.
void pick(QComboBox *combo, int index)
{
    QVERIFY2(combo->isEnabled(), qPrintable(combo->objectName()));
    // Home gives a known start, so index presses of Down end at index as long as no item on the
    // way is disabled. The dialog's handlers also run for the items passed over.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), index);
}

void type(QLineEdit *edit, const QString &text)
{
    QVERIFY2(edit->isEnabled(), qPrintable(edit->objectName()));
    edit->clear();
    QTest::keyClicks(edit, text);
}

static QString on_off(const QWidget *w)
{
    return w->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off");
}

QString describe(const QWidget *w)
{
    const QString n = w->objectName();
    if (auto *c = qobject_cast<const QComboBox *>(w)) {
        // An editable combo's value is its text, with its list showing the
        // item of that text when there is one.
        if (c->isEditable()) {
            // With '128' as text and as the current item's text the result has no mark; with '130'
            // over that same item it says "typed".
            const bool on_item =
                c->currentIndex() >= 0 && c->itemText(c->currentIndex()) == c->currentText();
            return n + QStringLiteral(" '") + c->currentText() + QLatin1Char('\'')
                   + (on_item ? QString() : QStringLiteral(" typed")) + on_off(w);
        }
        return n + QLatin1Char(' ') + QString::number(c->currentIndex()) + on_off(w);
    }
    if (auto *b = qobject_cast<const QCheckBox *>(w))
        return n + (b->isChecked() ? QStringLiteral(" checked") : QStringLiteral(" unchecked"));
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return n + QStringLiteral(" '") + e->text() + QLatin1Char('\'') + on_off(w);
    if (auto *s = qobject_cast<const QSpinBox *>(w))
        return n + QStringLiteral(" '") + lcl::spin_text(s) + QLatin1Char('\'') + on_off(w);
    if (auto *t = qobject_cast<const QSlider *>(w))
        return n + QLatin1Char(' ') + QString::number(t->value()) + on_off(w);
    // isHidden() tells the group's own state, so a group that was not hidden reads as shown even
    // while its dialog is closed; isVisible() would be false then.
    if (qobject_cast<const QGroupBox *>(w))
        return n + (w->isHidden() ? QStringLiteral(" hidden") : QStringLiteral(" shown"));
    return QString();
}

QStringList dialog_state(const QWidget *dialog, const QString &extension)
{
    QStringList s;
    for (const QWidget *w : dialog->findChildren<QWidget *>()) {
        // Names starting with "qt_" belong to Qt's inner widgets, such as the edit inside a spin
        // box, which would repeat their owner's value.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QString d = describe(w);
        if (!d.isEmpty())
            s << d;
    }
    s << QStringLiteral("extension ") + extension;
    return s;
}

void expect_in(const QStringList &state, const QStringList &expected)
{
    // Whole texts are compared, so "qual_track 1 on" is not satisfied by "qual_track 10 on".
    for (const QString &e : expected)
        QVERIFY2(state.contains(e), qPrintable(e + QStringLiteral(" in ") + state.join(", ")));
}

void load_from_window(int page)
{
    zarvoform->Save_Profile_Button->click();
    QVERIFY(ProfileForm->isVisible());
    ProfileForm->PageControl1->setCurrentIndex(page);
    // Indexed by page, so the order must match the tabs and page must be 0, 1 or 2.
    QListWidget *const lists[] = {ProfileForm->profiles_list, ProfileForm->theo_profiles_list,
                                  ProfileForm->menc_profiles_list};
    QListWidget *list = lists[page];
    QVERIFY(list->count() > 0);
    list->setCurrentRow(0);
    ProfileForm->Profile_LoadButton->click();
}

QStringList shown_items(QMenu *menu)
{
    // The menu's accessible items carry their captions as drawn.
    QStringList shown;
    QAccessibleInterface *items = QAccessible::queryAccessibleInterface(menu);
    for (int i = 0; items && i < items->childCount(); ++i)
        shown << items->child(i)->text(QAccessible::Name);
    return shown;
}

QAction *quick_menu_item(QMenu *submenu, const QString &name)
{
    // Emitting the signal by hand lets the handlers build the submenus without a popup on the
    // screen.
    emit zarvoform->Profile_Menu->aboutToShow();
    // The accessible items stand in the order of the menu's actions, so a caption's position is
    // also its action's index. An absent name gives -1 and thus a null result.
    const int i = shown_items(submenu).indexOf(name);
    return i < 0 ? nullptr : submenu->actions().at(i);
}

void load_from_quick_menu(QMenu *submenu, const QString &name)
{
    QAction *item = quick_menu_item(submenu, name);
    QVERIFY2(item, qPrintable(name + QStringLiteral(" is not in the quick menu")));
    item->trigger();
}

QByteArray record_of(const QByteArray &file, int n)
{
    const QByteArray element = "profile" + QByteArray::number(n);
    // The space after the name keeps a search for profile1 from stopping at profile10.
    const int from = file.indexOf("<" + element + " ");
    if (from < 0)
        return QByteArray();
    const int line_end = file.indexOf('\n', from);
    // A slot without children is one line ending in "/>", and that line is the whole record.
    // Otherwise the record runs to the end of the closing tag.
    int to = line_end;
    if (!file.mid(from, line_end - from).endsWith("/>")) {
        const QByteArray close = "</" + element + ">";
        to = file.indexOf(close, from) + close.size();
    }
    QString r = QString::fromUtf8(file.mid(from, to - from));
    r.replace(QString::fromLatin1(element), QStringLiteral("profile"));
    r.remove(QRegularExpression(QStringLiteral(" NAME=\"[^\"]*\"")));
    return r.toUtf8();
}

void Fixture::set_up()
{
    sandbox = std::make_unique<testutil::Sandbox>();
    boxes = std::make_unique<testutil::Boxes>();
}

// The windows go first, so that whatever they do while closing still meets the recording hooks and
// the temporary home.
void Fixture::tear_down()
{
    destroy_windows();
    boxes.reset();
    sandbox.reset();
}

void Fixture::start(const QByteArray &conf)
{
    // Only a null conf leaves the file absent; an empty one that is not null still writes an empty
    // file.
    if (!conf.isNull())
        testutil::write_file(sandbox->confpath(), conf);
    create_windows({});
}

QByteArray Fixture::file() const
{
    return testutil::read_file(sandbox->confpath());
}

void Fixture::save_with(QAbstractButton *button, const QString &name)
{
    // The name must be queued before the click, because the input hook takes it while click()
    // runs. A name left in the queue means that no prompt came.
    boxes->inputs << name;
    button->click();
    QVERIFY2(boxes->inputs.isEmpty(), "the name was not asked for");
}

void Fixture::check_load_outcome(const QString &error, const QString &name, QRadioButton *tool,
                                 QRadioButton *previous, const QString &before)
{
    QRadioButton *const rads[] = {zarvoform->ffmpegrad, zarvoform->fftherad,
                                  zarvoform->mencoderrad};
    if (error.isEmpty()) {
        QCOMPARE(boxes->errors, QStringList());
        QCOMPARE(zarvoform->Command_Memo->toPlainText(),
                 QStringLiteral("Profile ") + name + QStringLiteral(" loaded successfully !"));
        // Comparing every button with the expected one also proves that the other two are off.
        for (QRadioButton *r : rads)
            QCOMPARE(r->isChecked(), r == tool);
        QVERIFY(!ProfileForm->isVisible());
    } else {
        QCOMPARE(boxes->errors, QStringList{error});
        QCOMPARE(zarvoform->Command_Memo->toPlainText(), before);
        for (QRadioButton *r : rads)
            QCOMPARE(r->isChecked(), r == previous);
        QVERIFY(ProfileForm->isVisible());
    }
}

// The box lists accumulate, so they must be empty on entry: the first save has to leave them so,
// and the second adds just the refusal.
void Fixture::check_record(QAbstractButton *button, const char *tool, const QString &name,
                           const QByteArray &slot, const std::function<QStringList()> &state)
{
    const QStringList before = state();
    save_with(button, name);
    QCOMPARE(boxes->messages, QStringList());
    QCOMPARE(boxes->errors, QStringList());
    // slot is pasted in as it is, so it must bring its own indentation and final line break.
    const QByteArray expected = "<?xml version=\"1.0\"?>\n"
                                "<CONFIG IVTV=\"no\" profiles=\"zarvo\">\n"
                                "  <profiles>\n"
                                "    <" + QByteArray(tool) + ">\n"
                                + slot
                                + "    </" + QByteArray(tool) + ">\n"
                                "  </profiles>\n"
                                "</CONFIG>\n";
    QCOMPARE(file(), expected);
    QCOMPARE(state(), before);

    save_with(button, name);
    QCOMPARE(boxes->messages, QStringList{refused});
    QCOMPARE(file(), expected);
}

// Expects the loaded profile in slot 0 and slot 1 free, since the save takes the lowest free slot.
// The comparison is byte by byte, so slot 0 must already be laid out as the store writes it.
void Fixture::check_saved_again(QAbstractButton *button)
{
    const QByteArray once = file();
    // The record takes the dialog's own extension, not the main window's.
    zarvoform->ExtCombo->setEditText(QStringLiteral(".changed"));
    save_with(button, QStringLiteral("copy"));
    QCOMPARE(boxes->messages, QStringList());
    const QByteArray first = record_of(once, 0);
    QVERIFY(!first.isEmpty());
    QCOMPARE(record_of(file(), 1), first);
}

} // namespace profiletest
