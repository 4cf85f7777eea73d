#include "main/outshow.h"

#include <QShowEvent>
#include <QTextCursor>

#include "platform/lcl.h"

TOutput_Form *Output_Form = nullptr;

TOutput_Form::TOutput_Form(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    lcl::init_edit_controls(this);
    lcl::close_by_keys(this, Close_button);
    // A helper window: kept out of the task bar.
    setWindowFlag(Qt::Tool);
    FormCreate();
}

void TOutput_Form::FormCreate()
{
    lcl::guard([&] { Memo1->clear(); });
}

void TOutput_Form::init_all(const QString &text)
{
    QTextCursor cursor(Memo1->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    show_end();
}

// An encoder's last lines tell why it failed; its banner comes first.
void TOutput_Form::show_end()
{
    Memo1->moveCursor(QTextCursor::End);
    Memo1->ensureCursorVisible();
}

void TOutput_Form::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        show_end();
}

void TOutput_Form::Close_buttonClick()
{
    lcl::guard([&] { hide(); });
}
