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

void Tprogressform::init_all(int, TProcess *, const QString &, int, int, bool *, bool *, bool *, const QString &) {}
