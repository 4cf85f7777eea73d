/*
 * Drives a settings dialog's controls from a test and reads them back. Some helpers work by key
 * presses, which take the same path as a user's input, while others set values directly through
 * the control's own setters. Both kinds find out a control's class by trying casts in turn, and a
 * control of an unexpected class ends the program through qFatal. A failed QVERIFY or QCOMPARE
 * returns only from the helper it stands in, so the calling test runs on, already marked as
 * failed.
 */
#include "support/dialogtest.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QtTest>

#include "platform/lcl.h"

namespace dialogtest {

QStringList items_of(const QComboBox *combo)
{
    QStringList l;
    for (int i = 0; i < combo->count(); ++i)
        l << combo->itemText(i);
    return l;
}

void pick(QComboBox *combo, int index)
{
    // Home goes to item 0 and each Down moves one on, so index 3 takes three presses. Handlers
    // also run for the items passed on the way.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), index);
}

void type_into(QComboBox *combo, const QString &text)
{
    if (!combo->lineEdit())
        qFatal("%s cannot be typed into", qPrintable(combo->objectName()));
    // Qt completes only what is typed into a focused edit of an active window.
    for (QWidget *w = combo; w->parentWidget(); w = w->parentWidget())
        if (auto *pages = qobject_cast<QStackedWidget *>(w->parentWidget()))
            pages->setCurrentWidget(w);
    // Every stacked page that holds the combo is in front by now; a widget on a hidden page could
    // not take the focus.
    combo->window()->show();
    QVERIFY(QTest::qWaitForWindowActive(combo->window()));
    combo->setFocus();
    QVERIFY(combo->lineEdit()->hasFocus());
    // With the old text selected, the first key replaces it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), text);
}

void apply(const QStringList &settings, std::initializer_list<const QObject *> roots)
{
    for (const QString &s : settings) {
        // Split at the first equals sign, so the value may hold more of them: "edit=scale=2" gives
        // the name edit and the value scale=2.
        const int eq = s.indexOf(QLatin1Char('='));
        const QString name = s.left(eq), value = s.mid(eq + 1);
        QObject *o = nullptr;
        // The first root that has the name wins, so the order of roots matters when two dialogs
        // share a control name.
        for (const QObject *root : roots)
            if (!o)
                o = root->findChild<QObject *>(name);
        if (!o)
            qFatal("no control %s", qPrintable(name));
        if (auto *c = qobject_cast<QComboBox *>(o)) {
            if (value.startsWith(QLatin1String("text:"))) {
                c->setEditText(value.mid(5));
            } else if (value.startsWith(QLatin1String("keys:"))) {
                type_into(c, value.mid(5));
            } else {
                // toInt gives 0 for text that is no number, so a mistyped prefix selects item 0
                // without an error.
                c->setCurrentIndex(value.toInt());
            }
        } else if (auto *b = qobject_cast<QAbstractButton *>(o)) {
            b->setChecked(value == QLatin1String("1"));
        } else if (auto *e = qobject_cast<QLineEdit *>(o)) {
            e->setText(value);
        } else if (auto *t = qobject_cast<QAbstractSlider *>(o)) {
            t->setValue(value.toInt());
        } else if (auto *sp = qobject_cast<QSpinBox *>(o)) {
            sp->setValue(value.toInt());
        } else {
            qFatal("cannot set %s", qPrintable(name));
        }
    }
}

namespace {
// The maximum, or one below it when the control is there already.
int other_value(int value, int maximum)
{
    // With a maximum of 31, a value of 5 becomes 31 and 31 becomes 30. The range must hold at
    // least two values.
    return value == maximum ? maximum - 1 : maximum;
}
} // namespace

void give_value(QWidget *input)
{
    if (auto *e = qobject_cast<QLineEdit *>(input)) {
        e->clear();
        QTest::keyClicks(e, QStringLiteral("DX50"));
    } else if (auto *t = qobject_cast<QAbstractSlider *>(input)) {
        t->setValue(other_value(t->value(), t->maximum()));
    } else if (auto *s = qobject_cast<QSpinBox *>(input)) {
        s->setValue(other_value(s->value(), s->maximum()));
    } else if (auto *c = qobject_cast<QComboBox *>(input)) {
        // The index goes first, because selecting an item puts its text into the edit and would
        // overwrite 150.
        c->setCurrentIndex(c->count() - 1);
        if (c->isEditable())
            c->setEditText(QStringLiteral("150"));
    } else {
        qFatal("cannot give %s a value", qPrintable(input->objectName()));
    }
}

QString value_of(const QWidget *input)
{
    if (auto *e = qobject_cast<const QLineEdit *>(input))
        return e->text();
    if (auto *t = qobject_cast<const QAbstractSlider *>(input))
        return QString::number(t->value());
    if (auto *s = qobject_cast<const QSpinBox *>(input))
        return lcl::spin_text(s);
    if (auto *c = qobject_cast<const QComboBox *>(input))
        return c->currentText();
    // qFatal does not return, so no value is needed after it.
    qFatal("cannot read %s", qPrintable(input->objectName()));
}

QList<QWidget *> disabled_widgets(const QWidget *root)
{
    QList<QWidget *> l;
    // isEnabled is also false for a control inside a disabled parent, so one disabled group box
    // brings its whole content into the list. root itself is not looked at.
    for (QWidget *w : root->findChildren<QWidget *>())
        if (!w->isEnabled())
            l << w;
    return l;
}

void custom_edit_follows(QComboBox *combo, QLineEdit *edit, int custom_index)
{
    // Expects an empty edit and a custom_index other than 0 and 1, as those two items serve as the
    // ordinary choices below.
    pick(combo, custom_index);
    QVERIFY(edit->isEnabled());
    QTest::keyClicks(edit, QStringLiteral("21:9"));
    pick(combo, 1);
    QVERIFY(!edit->isEnabled());
    QCOMPARE(edit->text(), QStringLiteral("21:9"));
    pick(combo, custom_index);
    QVERIFY(edit->isEnabled());
    QCOMPARE(edit->text(), QStringLiteral("21:9"));
    // Leaves the custom item with the edit off, so the index set below is a real change and a
    // handler that ran would show by enabling the edit.
    pick(combo, 0);
    QVERIFY(!edit->isEnabled());

    lcl::set_item_index(combo, custom_index);
    QVERIFY(!edit->isEnabled());
}

} // namespace dialogtest
