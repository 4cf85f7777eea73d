// Saving the mencoder settings as a named profile.
#include "settings/mencset.h"

#include "platform/lcl.h"
#include "settings/profilesave.h"

void Tmencset::save_pro_btnClick()
{
    lcl::guard([&] {
        save_profile(ProfileTool::mencoder, [this](const QString &name) { write_profile(name); });
    });
}

void Tmencset::write_profile(const QString &name)
{
    write_profile_record(ProfileTool::mencoder, name, extension, [this](ProfileRecord &r) {
        const auto key = [](const char *k) { return QString::fromLatin1(k); };
        const auto index = [&](const char *k, const QComboBox *c) {
            r.set(key(k), QString::number(c->currentIndex()));
        };
        // The custom text only while the custom item is chosen.
        const auto custom = [&](const char *k, const QComboBox *c, int at, const QLineEdit *edit) {
            if (c->currentIndex() == at)
                r.set_custom(key(k), edit->text());
        };
        const auto combo = [&](const char *k, const QComboBox *c, int at, const QLineEdit *edit) {
            index(k, c);
            custom(k, c, at, edit);
        };
        const auto spin = [&](const char *k, const QCheckBox *box, const QSpinBox *s) {
            if (box->isChecked())
                r.set(key(k), QString::number(s->value()));
        };
        const auto text = [&](const char *k, const QCheckBox *box, const QString &value) {
            if (box->isChecked())
                r.set(key(k), value);
        };
        const auto flag = [&](const char *k, const QCheckBox *box) {
            text(k, box, QStringLiteral("yes"));
        };

        index("VFORMAT", format_combo);
        index("VCODECLIB", vcodec_lib_combo);
        index("ACODECLIB", acodec_lib_combo);
        // The size's index here, its custom text after the lame bit rate.
        index("VSIZE", vsize_combo);
        index("LAVCASPECT", lavc_aspect_combo);
        index("XVIDASPECT", xvid_aspect_combo);
        index("LAMEBITRATEMODE", lame_bitrate_mode_combo);
        flag("LAMEBITRATECHECK", lame_abitrate_check);
        // The editable combo's text: an item or what the user typed.
        text("LAMEBITRATE", lame_abitrate_check, lame_bitrate_combo->currentText());
        custom("VSIZE", vsize_combo, 6, vsize_edit);
        combo("FRAMERATE", framerate_combo, 4, framerate_edit);
        combo("SAMPLERATE", sample_rate_combo, 6, sample_rate_edit);
        // Every library's settings, whichever library is chosen.
        combo("LAVCVCODEC", lavc_vcodec_combo, 17, lavc_vcodec_edit);
        combo("LAVCVBITRATE", lavc_vbitrate_combo, 14, lavc_vbitrate_edit);
        combo("XVIDVBITRATE", xvid_vbitrate_combo, 14, xvid_vbitrate_edit);
        combo("X264VBITRATE", x264_vbitrate_combo, 14, x264_vbitrate_edit);
        combo("LAVCACODEC", lavc_acodec_combo, 11, lavc_acodec_edit);
        combo("LAVCABITRATE", lavc_abitrate_combo, 9, lavc_abitrate_edit);
        spin("LAVCFIXEDQUANT", lavc_fixed_quant_check, lavc_fixed_quant_spin);
        spin("LAVCQMIN", lavc_qmin_check, lavc_qmin_spin);
        spin("LAVCQMAX", lavc_qmax_check, lavc_qmax_spin);
        spin("LAVCQDIFF", lavc_qdiff_check, lavc_qdiff_spin);
        spin("LAVCKEYINT", lavc_keyint_check, lavc_keyint_spin);
        flag("LAVCVHQ", lavc_vhq_check);
        spin("XVIDFIXEDQUANT", xvid_fixed_quant_check, xvid_fixed_quant_spin);
        spin("LAMEQUANT", lame_quant_check, lame_quant_spin);
        spin("LAMEQUALI", lame_quali_check, lame_quali_spin);
        text("CUSTOMLINE", custom_line_check, custom_line_edit->text());
        flag("2PASS", twopass_check);
        // The chosen filter's index, not a flag.
        text("DEINT", deint_check, QString::number(deint_combo->currentIndex()));
        text("FOURCC", fourcc_check, fourcc_edit->text());
    });
}
