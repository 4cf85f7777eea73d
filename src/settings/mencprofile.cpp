/*
 * Looks up the current choices of the mencoder dialog for createCommand, holding no copy of them.
 * Combos with a custom entry go through Tmencset::custom_value, and the rest are read straight
 * from the control.
 */
#include "settings/mencprofile.h"

#include "settings/mencset.h"

mencprofile::mencprofile(const QString &name) : name(name) {}

QString mencprofile::get_lavc_vcodec() const
{
    // Looked up anew at each call, so a later change in the dialog shows at once. mencset must not
    // be null.
    return mencset->custom_value(mencset->lavc_vcodec_combo);
}

QString mencprofile::get_lavc_vbitrate() const
{
    return mencset->custom_value(mencset->lavc_vbitrate_combo);
}

QString mencprofile::get_xvid_vbitrate() const
{
    return mencset->custom_value(mencset->xvid_vbitrate_combo);
}

QString mencprofile::get_x264_vbitrate() const
{
    return mencset->custom_value(mencset->x264_vbitrate_combo);
}

QString mencprofile::get_lavc_acodec() const
{
    return mencset->custom_value(mencset->lavc_acodec_combo);
}

QString mencprofile::get_lavc_abitrate() const
{
    return mencset->custom_value(mencset->lavc_abitrate_combo);
}

QString mencprofile::get_vsize() const
{
    return mencset->custom_value(mencset->vsize_combo);
}

QString mencprofile::get_framerate() const
{
    return mencset->custom_value(mencset->framerate_combo);
}

int mencprofile::get_lame_mode() const
{
    // The index goes into the command as it is, so the order of the combo's items matters.
    return mencset->lame_bitrate_mode_combo->currentIndex();
}

QString mencprofile::get_lame_bitrate() const
{
    return mencset->lame_bitrate_combo->currentText();
}

QString mencprofile::get_deint() const
{
    return mencset->deint_combo->currentText();
}
