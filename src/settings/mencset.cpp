#include "settings/mencset.h"

Tmencset *mencset = nullptr;

Tmencset::Tmencset(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
}

void Tmencset::SetExtension(const QString &) {}
void Tmencset::SetPass(int) {}
QString Tmencset::createCommand() { return QString(); }
