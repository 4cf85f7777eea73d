#include "settings/fftheset.h"

Tfftheset *fftheset = nullptr;

Tfftheset::Tfftheset(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
}

void Tfftheset::SetExtension(const QString &) {}
