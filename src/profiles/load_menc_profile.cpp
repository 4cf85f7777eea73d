// Loading a mencoder profile.
#include "profiles/ZProfileForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>

#include "platform/lcl.h"
#include "settings/mencset.h"

void TProfileForm::load_menc_profile(const QString &name)
{
    Tmencset *m = mencset;
    const auto set_extension = [m](const QString &ext) { m->SetExtension(ext); };

    load_frame(ProfileTool::mencoder, name, set_extension, [m](const ProfileSlot &s) {
        // An empty or non-integer value ends the load here.
        const auto index = [&](const char *key, QComboBox *c) {
            lcl::set_item_index(c, lcl::StrToInt(s.value(key)));
        };
        // The custom text is read by what the combo shows after setting it:
        // an index it refused leaves the test to the old selection.
        const auto combo = [&](const char *key, QComboBox *c, int custom, QLineEdit *edit) {
            index(key, c);
            if (c->currentIndex() == custom)
                edit->setText(s.custom(QString::fromLatin1(key)));
            m->comboChange(c);
        };
        // The box first, so its click handler has run before the value is
        // set; a bad number ends the load with the box already on.
        const auto spin = [&](const char *key, QCheckBox *box, QSpinBox *sp, int start) {
            const QString v = s.value(key);
            lcl::set_checked(box, !v.isEmpty());
            lcl::spin_set_value(sp, v.isEmpty() ? start : lcl::StrToInt(v));
        };
        const auto text = [&](const char *key, QCheckBox *box, QLineEdit *edit) {
            const QString v = s.value(key);
            lcl::set_checked(box, !v.isEmpty());
            edit->setText(v);
        };
        // Any stored text counts, "no" included.
        const auto flag = [&](const char *key, QCheckBox *box) {
            lcl::set_checked(box, !s.value(key).isEmpty());
        };

        index("VFORMAT", m->format_combo);
        index("VCODECLIB", m->vcodec_lib_combo);
        index("ACODECLIB", m->acodec_lib_combo);
        index("LAVCASPECT", m->lavc_aspect_combo);
        index("XVIDASPECT", m->xvid_aspect_combo);
        index("LAMEBITRATEMODE", m->lame_bitrate_mode_combo);

        // The editable combo takes the text as it is; an item's text also
        // selects that item.
        const QString bitrate = s.value("LAMEBITRATE");
        const int item = m->lame_bitrate_combo->findText(bitrate);
        if (item >= 0)
            lcl::set_item_index(m->lame_bitrate_combo, item);
        m->lame_bitrate_combo->setEditText(bitrate);
        lcl::set_checked(m->lame_abitrate_check, s.value("LAMEBITRATECHECK") == QLatin1String("yes"));

        combo("VSIZE", m->vsize_combo, 6, m->vsize_edit);
        combo("FRAMERATE", m->framerate_combo, 4, m->framerate_edit);
        combo("SAMPLERATE", m->sample_rate_combo, 6, m->sample_rate_edit);
        combo("LAVCVCODEC", m->lavc_vcodec_combo, 17, m->lavc_vcodec_edit);
        combo("LAVCVBITRATE", m->lavc_vbitrate_combo, 14, m->lavc_vbitrate_edit);
        combo("XVIDVBITRATE", m->xvid_vbitrate_combo, 14, m->xvid_vbitrate_edit);
        combo("X264VBITRATE", m->x264_vbitrate_combo, 14, m->x264_vbitrate_edit);
        combo("LAVCACODEC", m->lavc_acodec_combo, 11, m->lavc_acodec_edit);
        combo("LAVCABITRATE", m->lavc_abitrate_combo, 9, m->lavc_abitrate_edit);

        // These start values differ from the dialog's own for qdiff (10)
        // and the xvid quantizer (0).
        spin("LAVCFIXEDQUANT", m->lavc_fixed_quant_check, m->lavc_fixed_quant_spin, 4);
        spin("LAVCQMIN", m->lavc_qmin_check, m->lavc_qmin_spin, 1);
        spin("LAVCQMAX", m->lavc_qmax_check, m->lavc_qmax_spin, 31);
        spin("LAVCQDIFF", m->lavc_qdiff_check, m->lavc_qdiff_spin, 1);
        spin("LAVCKEYINT", m->lavc_keyint_check, m->lavc_keyint_spin, 250);
        flag("LAVCVHQ", m->lavc_vhq_check);
        spin("XVIDFIXEDQUANT", m->xvid_fixed_quant_check, m->xvid_fixed_quant_spin, 4);
        spin("LAMEQUANT", m->lame_quant_check, m->lame_quant_spin, 0);
        spin("LAMEQUALI", m->lame_quali_check, m->lame_quali_spin, 0);
        text("CUSTOMLINE", m->custom_line_check, m->custom_line_edit);
        flag("2PASS", m->twopass_check);

        const QString deint = s.value("DEINT");
        lcl::set_checked(m->deint_check, !deint.isEmpty());
        lcl::set_item_index(m->deint_combo, deint.isEmpty() ? 0 : lcl::StrToInt(deint));

        text("FOURCC", m->fourcc_check, m->fourcc_edit);

        // The combos were set without their handlers: show the groups that
        // fit the libraries now.
        const int v = m->vcodec_lib_combo->currentIndex();
        m->lavc_group->setVisible(v == 2);
        m->xvid_group->setVisible(v == 3);
        m->x264_group->setVisible(v == 4);
        const int a = m->acodec_lib_combo->currentIndex();
        m->a_lavc_group->setVisible(a == 2);
        m->lame_group->setVisible(a == 3);
    });
}
