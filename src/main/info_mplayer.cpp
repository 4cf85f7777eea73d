/*
 * Sets up the media-info window, whose Button1 click closes it inside lcl::guard.
 */
#include "main/info_mplayer.h"

#include "platform/lcl.h"

Tinfoform *infoform = nullptr;

Tinfoform::Tinfoform(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    lcl::close_by_keys(this, Button1);
}

void Tinfoform::Button1Click()
{
    lcl::guard([&] { close(); });
}
