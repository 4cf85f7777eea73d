// Saving the mencoder settings as a named profile.
#include "settings/mencset.h"

#include "platform/lcl.h"
#include "settings/profilesave.h"

// The lambda runs inside save_profile, and only once a name has been accepted; a refused name ends
// the click with no record written. write_profile then opens the store again for itself.
void Tmencset::save_pro_btnClick()
{
    lcl::guard([&] {
        save_profile(ProfileTool::mencoder, [this](const QString &name) { write_profile(name); });
    });
}

void Tmencset::write_profile(const QString &name)
{
    // Called back after NAME and EXTENSION are set, while the store is still open; with all 100
    // slots used it is not called. r is valid only during that call.
    write_profile_record(ProfileTool::mencoder, name, extension, [this](ProfileRecord &r) {
        const QString on = QStringLiteral("yes");

        // Positions are stored, not item texts, so inserting or reordering items changes what a
        // number in an existing profile stands for.
        r.index("VFORMAT", format_combo);
        r.index("VCODECLIB", vcodec_lib_combo);
        r.index("ACODECLIB", acodec_lib_combo);
        // The size's index here, its custom text after the lame bit rate.
        r.index("VSIZE", vsize_combo);
        r.index("LAVCASPECT", lavc_aspect_combo);
        r.index("XVIDASPECT", xvid_aspect_combo);
        r.index("LAMEBITRATEMODE", lame_bitrate_mode_combo);
        r.flag("LAMEBITRATECHECK", lame_abitrate_check, on);
        // The editable combo's text: an item or what the user typed.
        r.text("LAMEBITRATE", lame_abitrate_check, lame_bitrate_combo->currentText());
        // With position 6 selected and 640x360 typed, the slot gets VSIZE="6" as its own attribute
        // and CUSTOM="640x360" on a child element VSIZE. At another position only the index is
        // there.
        r.custom("VSIZE", vsize_combo, 6, vsize_edit);
        // The number must stay the position of the custom item in its list; if the item moves, its
        // typed text is no longer written.
        r.combo("FRAMERATE", framerate_combo, 4, framerate_edit);
        r.combo("SAMPLERATE", sample_rate_combo, 6, sample_rate_edit);
        // Every library's settings, whichever library is chosen.
        r.combo("LAVCVCODEC", lavc_vcodec_combo, 17, lavc_vcodec_edit);
        r.combo("LAVCVBITRATE", lavc_vbitrate_combo, 14, lavc_vbitrate_edit);
        r.combo("XVIDVBITRATE", xvid_vbitrate_combo, 14, xvid_vbitrate_edit);
        r.combo("X264VBITRATE", x264_vbitrate_combo, 14, x264_vbitrate_edit);
        r.combo("LAVCACODEC", lavc_acodec_combo, 11, lavc_acodec_edit);
        r.combo("LAVCABITRATE", lavc_abitrate_combo, 9, lavc_abitrate_edit);
        // With the box off the key is left out, so the spin's value does not reach the profile.
        r.number("LAVCFIXEDQUANT", lavc_fixed_quant_check, lavc_fixed_quant_spin->value());
        r.number("LAVCQMIN", lavc_qmin_check, lavc_qmin_spin->value());
        r.number("LAVCQMAX", lavc_qmax_check, lavc_qmax_spin->value());
        r.number("LAVCQDIFF", lavc_qdiff_check, lavc_qdiff_spin->value());
        r.number("LAVCKEYINT", lavc_keyint_check, lavc_keyint_spin->value());
        r.flag("LAVCVHQ", lavc_vhq_check, on);
        r.number("XVIDFIXEDQUANT", xvid_fixed_quant_check, xvid_fixed_quant_spin->value());
        r.number("LAMEQUANT", lame_quant_check, lame_quant_spin->value());
        r.number("LAMEQUALI", lame_quali_check, lame_quali_spin->value());
        r.text("CUSTOMLINE", custom_line_check, custom_line_edit->text());
        r.flag("2PASS", twopass_check, on);
        // The chosen filter's index, not a flag.
        r.number("DEINT", deint_check, deint_combo->currentIndex());
        r.text("FOURCC", fourcc_check, fourcc_edit->text());
    });
}
