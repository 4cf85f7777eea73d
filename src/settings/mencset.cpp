#include "settings/mencset.h"

Tmencset *mencset = nullptr;

Tmencset::Tmencset(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
}

void Tmencset::SetExtension(const QString &) {}
void Tmencset::SetPass(int) {}
QString Tmencset::createCommand() { return QString(); }
void Tmencset::write_profile(const QString &) {}
void Tmencset::save_pro_btnClick() {}
