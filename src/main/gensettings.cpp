#include "main/gensettings.h"

TgenSettings *genSettings = nullptr;

TgenSettings::TgenSettings(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    FormCreate();
}

void TgenSettings::FormCreate()
{
}
