#include "main/progress.h"

Tprogressform *progressform = nullptr;

Tprogressform::Tprogressform(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    FormCreate();
}

void Tprogressform::FormCreate()
{
}
