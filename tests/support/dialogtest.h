#pragma once
// Helpers for the tests that work a settings dialog through its controls.
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QWidget>
#include <initializer_list>

namespace dialogtest {

// The control called name below root; the test program ends at once when
// there is none, since every later step would be meaningless.
template <typename T> T *child(const QObject *root, const QString &name)
{
    T *w = root->findChild<T *>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

// The texts of a combo's items, in order.
QStringList items_of(const QComboBox *combo);

// Selects the item at index with the keyboard, as a user would.
void pick(QComboBox *combo, int index);

// Types text key by key into an editable combo, replacing its text, with the
// combo shown and focused as the user has it.
void type_into(QComboBox *combo, const QString &text);

// Sets controls from "name=value" texts, each looked up below the roots in
// turn: a combo takes an index (or "text:..." as the text of an editable
// one, or "keys:..." typed into it key by key), a button 0/1, an edit its
// text, a spin edit or track bar a number.
// The controls' own signals run, so the dialogs' handlers do too.
void apply(const QStringList &settings, std::initializer_list<const QObject *> roots);

// Gives an input a value other than the one it holds (an edit is typed
// into), and reads an input's value back as its text.
void give_value(QWidget *input);
QString value_of(const QWidget *input);

// The controls below root that are disabled now.
QList<QWidget *> disabled_widgets(const QWidget *root);

// Works a combo's custom item as a user would: its edit is enabled at the
// custom item only and keeps what was typed while another item is chosen;
// the index set from code at the end runs no handler, so the edit stays off.
void custom_edit_follows(QComboBox *combo, QLineEdit *edit, int custom_index);

} // namespace dialogtest
