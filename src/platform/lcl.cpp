#include "platform/lcl.h"
#include "platform/errors.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextEdit>

namespace lcl {

namespace {
// QAbstractSpinBox keeps its line edit to itself; this opens it up.
class SpinAccess : public QAbstractSpinBox {
public:
    static QLineEdit *edit(const QAbstractSpinBox *spin)
    {
        return static_cast<const SpinAccess *>(spin)->lineEdit();
    }
};
} // namespace

void set_checked(QCheckBox *box, bool checked)
{
    box->setChecked(checked);
}

void set_item_index(QComboBox *combo, int index)
{
    if (index < -1 || index >= combo->count())
        return;
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(index);
}

void spin_clear_text(QAbstractSpinBox *spin)
{
    // The spin box's own clear keeps the text empty until a value is set;
    // emptying its line edit alone is undone when the window is shown.
    const QSignalBlocker blocker(spin);
    spin->clear();
}

QString spin_text(const QAbstractSpinBox *spin)
{
    return SpinAccess::edit(spin)->text();
}

void spin_set_value(QSpinBox *spin, int value)
{
    // Ends an emptied text even when the number does not change.
    spin->setValue(value);
}

void init_edit_controls(QWidget *window)
{
    for (QComboBox *combo : window->findChildren<QComboBox *>())
        if (combo->isEditable())
            combo->setCompleter(nullptr);
    // Read-only memos move the focus on Tab already; for them this changes
    // nothing.
    for (QPlainTextEdit *memo : window->findChildren<QPlainTextEdit *>())
        memo->setTabChangesFocus(true);
    for (QTextEdit *memo : window->findChildren<QTextEdit *>())
        memo->setTabChangesFocus(true);
}

namespace {
class SelectByKeys : public QObject {
public:
    explicit SelectByKeys(QAbstractItemView *list) : QObject(list), list_(list) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        QItemSelectionModel *model = list_->selectionModel();
        if (event->type() != QEvent::KeyPress || !model || model->hasSelection())
            return false;
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_PageUp:
            // Without a current row the list moves to its first row and
            // selects it. End and Page Down move on from the current row
            // and select where they land.
            model->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
            break;
        default:
            break;
        }
        return false;
    }

private:
    QAbstractItemView *list_;
};
} // namespace

void select_by_keys(QAbstractItemView *list)
{
    list->installEventFilter(new SelectByKeys(list));
}

namespace {
// Sees the keys that reach the window itself, after its controls passed them on.
class CloseByKeys : public QObject {
public:
    CloseByKeys(QWidget *window, QPushButton *close, bool enter)
        : QObject(window), close_(close), enter_(enter)
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool escape = key->matches(QKeySequence::Cancel);
        const bool enter = enter_
            && (key->modifiers() == Qt::NoModifier
                || (key->modifiers() == Qt::KeypadModifier && key->key() == Qt::Key_Enter))
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
        if (!escape && !enter)
            return false;
        if (close_->isEnabled())
            close_->click();
        return true;
    }

private:
    QPushButton *close_;
    bool enter_;
};
} // namespace

void close_by_keys(QWidget *window, QPushButton *close, bool as_default)
{
    // Outside a dialog Qt only draws a default button as one.
    close->setDefault(as_default);
    window->installEventFilter(new CloseByKeys(window, close, as_default));
}

namespace {
// An optional sign and decimal digits, nothing else (no blanks either).
bool to_int(const QString &text, int &value)
{
    int i = text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
        if (text.at(i).unicode() < '0' || text.at(i).unicode() > '9')
            return false;
    bool ok = false;
    value = text.toInt(&ok, 10); // false on overflow
    return ok;
}
} // namespace

int StrToInt(const QString &text)
{
    int v = 0;
    if (!to_int(text, v))
        throw EConvertError(QStringLiteral("\"%1\" is an invalid integer").arg(text));
    return v;
}

int StrToIntDef(const QString &text, int def)
{
    int v = 0;
    return to_int(text, v) ? v : def;
}

QString Trim(const QString &text)
{
    int b = 0, e = text.size();
    while (b < e && text.at(b).unicode() <= 32)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

Hooks &hooks()
{
    static Hooks h;
    return h;
}

namespace {
// The boxes name the program themselves: a display name set on the
// application would be appended to every window title the window system shows.
QString program_title()
{
    return QStringLiteral("Zarvo Video Converter");
}

const QString kErrorBoxButtons = QStringLiteral(
    "Press OK to go on. Cancel ends the program at once: the input list and the settings of "
    "this session are lost.");
} // namespace

void ShowMessage(const QString &text, const QString &informative)
{
    if (hooks().show_message) {
        hooks().show_message(text, informative);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, program_title(), text, QMessageBox::Ok);
    box.setInformativeText(informative);
    box.exec();
}

bool QuestionYesNo(const QString &caption, const QString &text, const QString &informative)
{
    if (hooks().question_yes_no)
        return hooks().question_yes_no(caption, text, informative);
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.setInformativeText(informative);
    return box.exec() == QMessageBox::Yes;
}

QString InputBox(const QString &caption, const QString &prompt, const QString &def)
{
    if (hooks().input_box)
        return hooks().input_box(caption, prompt, def);
    bool ok = false;
    const QString s = QInputDialog::getText(nullptr, caption, prompt, QLineEdit::Normal, def, &ok);
    return ok ? s : def;
}

void show_error_box(const QString &message)
{
    bool go_on;
    if (hooks().error_box) {
        go_on = hooks().error_box(message);
    } else {
        QMessageBox box(QMessageBox::Critical, program_title(), message,
                        QMessageBox::Ok | QMessageBox::Cancel);
        // Cancel ends the program at once; the user must know before pressing it.
        box.setInformativeText(kErrorBoxButtons);
        // Escape or the window's close dismisses a box on every desktop; here
        // it must not end the program and lose the session.
        box.setEscapeButton(QMessageBox::Ok);
        go_on = box.exec() != QMessageBox::Cancel;
    }
    if (!go_on)
        QCoreApplication::exit(1);
}

bool guard(const std::function<void()> &body)
{
    try {
        body();
        return true;
    } catch (const Exception &e) {
        show_error_box(e.message());
    } catch (const std::exception &e) {
        show_error_box(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace lcl
