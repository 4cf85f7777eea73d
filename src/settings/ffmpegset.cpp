#include "settings/ffmpegset.h"

Tffmpegform *ffmpegform = nullptr;

Tffmpegform::Tffmpegform(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    FormCreate();
}

void Tffmpegform::FormCreate()
{
}

void Tffmpegform::SetExtension(const QString &) {}
