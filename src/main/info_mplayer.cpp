#include "main/info_mplayer.h"

Tinfoform *infoform = nullptr;

Tinfoform::Tinfoform(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
}
