/*
 * Sets up the media-info window from its form; Button1Click closes it.
 */
#include "main/info_mplayer.h"

#include "platform/lcl.h"

Tinfoform *infoform = nullptr;

Tinfoform::Tinfoform(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
}

void Tinfoform::Button1Click()
{
    lcl::guard([&] { close(); });
}
