/*
 * Shows confpath in an edit field, read at construction, so init_globals must run first.
 */
#include "main/gensettings.h"

#include "main/globals.h"

TgenSettings *genSettings = nullptr;

TgenSettings::TgenSettings(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    setFocusProxy(confPath_edit);
    FormCreate();
}

void TgenSettings::FormCreate()
{
    confPath_edit->setText(confpath);
}
