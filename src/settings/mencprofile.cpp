#include "settings/mencprofile.h"

#include "settings/mencset.h"

namespace {

QString choice(const QComboBox *combo, const QLineEdit *edit, int custom_index)
{
    return combo->currentIndex() == custom_index ? edit->text() : combo->currentText();
}

} // namespace

mencprofile::mencprofile(const QString &name) : name(name) {}

QString mencprofile::get_lavc_vcodec() const
{
    return choice(mencset->lavc_vcodec_combo, mencset->lavc_vcodec_edit, 17);
}

QString mencprofile::get_lavc_vbitrate() const
{
    return choice(mencset->lavc_vbitrate_combo, mencset->lavc_vbitrate_edit, 14);
}

QString mencprofile::get_xvid_vbitrate() const
{
    return choice(mencset->xvid_vbitrate_combo, mencset->xvid_vbitrate_edit, 14);
}

QString mencprofile::get_x264_vbitrate() const
{
    return choice(mencset->x264_vbitrate_combo, mencset->x264_vbitrate_edit, 14);
}

QString mencprofile::get_lavc_acodec() const
{
    return choice(mencset->lavc_acodec_combo, mencset->lavc_acodec_edit, 11);
}

QString mencprofile::get_lavc_abitrate() const
{
    return choice(mencset->lavc_abitrate_combo, mencset->lavc_abitrate_edit, 9);
}

QString mencprofile::get_vsize() const
{
    return choice(mencset->vsize_combo, mencset->vsize_edit, 6);
}

QString mencprofile::get_framerate() const
{
    return choice(mencset->framerate_combo, mencset->framerate_edit, 4);
}

int mencprofile::get_lame_mode() const
{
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
