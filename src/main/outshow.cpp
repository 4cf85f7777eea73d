#include "main/outshow.h"

TOutput_Form *Output_Form = nullptr;

TOutput_Form::TOutput_Form(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    FormCreate();
}

void TOutput_Form::FormCreate()
{
}

void TOutput_Form::init_all(const QString &) {}
