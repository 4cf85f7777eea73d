#include "main/outshow.h"

#include <QTextCursor>

#include "platform/lcl.h"

TOutput_Form *Output_Form = nullptr;

TOutput_Form::TOutput_Form(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    lcl::init_edit_controls(this);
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
}

void TOutput_Form::Close_buttonClick()
{
    lcl::guard([&] { hide(); });
}
