#include "settings/mencset.h"

Tmencset *mencset = nullptr;

Tmencset::Tmencset(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
}
