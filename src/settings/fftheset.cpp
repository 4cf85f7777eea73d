#include "settings/fftheset.h"

Tfftheset *fftheset = nullptr;

Tfftheset::Tfftheset(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
}

void Tfftheset::SetExtension(const QString &) {}
void Tfftheset::write_profile(const QString &) {}
void Tfftheset::save_proBtnClick() {}
