#pragma once
// Small stand-ins for the widget behaviours the program relies on, the
// modal boxes it shows, and the guard that turns an uncaught error into the
// standard error box.
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QAbstractItemView;
class QAbstractSpinBox;
class QPushButton;
class QSpinBox;
class QWidget;

namespace lcl {

// Setting a check box from code runs its click handler only when the state
// really changes. The windows bind their click handlers to toggled(bool),
// which Qt emits exactly then (for the user's clicks too).
void set_checked(QCheckBox *box, bool checked);

// Setting a combo's item index from code runs no handler: -1 leaves no item
// selected; below -1 or not below the item count keeps the selection.
void set_item_index(QComboBox *combo, int index);

// A spin edit whose text can be emptied: the text becomes empty (and stays
// so when the window is shown), the number it held stays what value()
// reports.
void spin_clear_text(QAbstractSpinBox *spin);
// The text the spin edit shows (empty after spin_clear_text until a value is set).
QString spin_text(const QAbstractSpinBox *spin);
// Sets the number and shows it again.
void spin_set_value(QSpinBox *spin, int value);

// Run on a window after setupUi. Its editable combos take typed text exactly
// as typed: no inline completion to the first matching item, while picking
// an item works as before and typed text never becomes an item. Tab and
// Shift+Tab move the focus out of its memos instead of typing a tab, which
// in the command window would stick to the last argument.
void init_edit_controls(QWidget *window);

// With no row selected, Up, Down, Home and Page Up select the list's first
// row. Qt's list makes a row current without selecting it when it gets the
// focus and moves on from there, so in a one-row list the keys selected
// nothing and Down skipped the first row.
void select_by_keys(QAbstractItemView *list);

// Escape presses the window's close button, as it cancels a dialog; a
// disabled button leaves the window open. With as_default the button is the
// window's default one too, pressed by Enter and Return. Only keys that no
// control of the window takes for itself reach it.
void close_by_keys(QWidget *window, QPushButton *close, bool as_default = false);

// Decimal integer conversion (an optional sign and digits, no blanks);
// anything else, the empty text included, raises EConvertError with
// '"<text>" is an invalid integer'.
int StrToInt(const QString &text);
// Same, with a default instead of an error.
int StrToIntDef(const QString &text, int def);

// Removes characters of code 0..32 at both ends.
QString Trim(const QString &text);

// Modal boxes, with an optional informative text below the main one. Each
// can be replaced by a hook so that tests run unattended.
void ShowMessage(const QString &text, const QString &informative = QString());
// Question with Yes and No; true for Yes.
bool QuestionYesNo(const QString &caption, const QString &text,
                   const QString &informative = QString());
// Input box: the typed text on OK, the default on Cancel.
QString InputBox(const QString &caption, const QString &prompt, const QString &def);

struct Hooks {
    std::function<void(const QString &text, const QString &informative)> show_message;
    std::function<bool(const QString &caption, const QString &text, const QString &informative)>
        question_yes_no;
    std::function<QString(const QString &, const QString &, const QString &)> input_box;
    // Standard error box: return true for OK (go on), false for Cancel (end).
    std::function<bool(const QString &)> error_box;
    // Open-file dialog: the chosen files (empty when cancelled).
    std::function<QStringList()> open_files;
};
Hooks &hooks();

// Shows the standard error box (OK goes on, Cancel ends the program), which
// says so below the message.
void show_error_box(const QString &message);

// Runs a handler body; an error it raises ends the body and is reported in
// the standard error box. Returns false when an error was caught.
bool guard(const std::function<void()> &body);

} // namespace lcl
