/*
 * Manages the mencoder settings dialog and turns its controls into the option string for a
 * mencoder run. Two tables, custom_pairs and optional_pairs, tie combos and check boxes to their
 * inputs, and the generic slots look up the signal's sender in them. The codec library combos
 * decide which option groups are visible and, by the same index numbers, which codec parts
 * createCommand writes. createCommand builds each part separately with add_sub and
 * finish_codec_part, then joins them. For two-pass runs SetPass has to be called before
 * createCommand, since the pass number ends up in the text.
 */
#include "settings/mencset.h"

#include <array>

#include "main/globals.h"
#include "platform/lcl.h"
#include "platform/process.h"
#include "settings/mencprofile.h"

Tmencset *mencset = nullptr;

namespace {

// One combo with a custom item, the edit that takes over from it, and the index at which it does.
// The pointers belong to the dialog.
struct CustomPair {
    QComboBox *combo;
    QLineEdit *edit;
    int custom_index;
};

// The combos whose custom item hands the value over to an edit.
std::array<CustomPair, 9> custom_pairs(const Tmencset *d)
{
    // The numbers are positions in the item lists of the form and must follow any change there.
    // comboChange, custom_value and the reset all work from this table, so a new custom combo
    // needs a row here and a larger array size.
    return {{{d->lavc_vcodec_combo, d->lavc_vcodec_edit, 17},
             {d->lavc_vbitrate_combo, d->lavc_vbitrate_edit, 14},
             {d->xvid_vbitrate_combo, d->xvid_vbitrate_edit, 14},
             {d->x264_vbitrate_combo, d->x264_vbitrate_edit, 14},
             {d->lavc_acodec_combo, d->lavc_acodec_edit, 11},
             {d->lavc_abitrate_combo, d->lavc_abitrate_edit, 9},
             {d->vsize_combo, d->vsize_edit, 6},
             {d->framerate_combo, d->framerate_edit, 4},
             {d->sample_rate_combo, d->sample_rate_edit, 6}}};
}

// Check boxes in front of an optional value.
std::array<std::pair<QCheckBox *, QWidget *>, 12> optional_pairs(const Tmencset *d)
{
    // Boxes without a value of their own, such as lavc_vhq_check and twopass_check, do not belong
    // here, because checkClick would have no input to switch.
    return {{{d->custom_line_check, d->custom_line_edit},
             {d->lavc_fixed_quant_check, d->lavc_fixed_quant_spin},
             {d->lavc_keyint_check, d->lavc_keyint_spin},
             {d->lavc_qmin_check, d->lavc_qmin_spin},
             {d->lavc_qmax_check, d->lavc_qmax_spin},
             {d->lavc_qdiff_check, d->lavc_qdiff_spin},
             {d->xvid_fixed_quant_check, d->xvid_fixed_quant_spin},
             {d->lame_abitrate_check, d->lame_bitrate_combo},
             {d->lame_quali_check, d->lame_quali_spin},
             {d->lame_quant_check, d->lame_quant_spin},
             {d->fourcc_check, d->fourcc_edit},
             {d->deint_check, d->deint_combo}}};
}

// The groups that fit the chosen codec libraries.
void show_video_groups(Tmencset *d)
{
    // Index 1 copies the stream and, like index 0, has no options to show, so all three groups are
    // hidden. createCommand tests the same numbers; a change in the combo's order must be made in
    // both places.
    const int v = d->vcodec_lib_combo->currentIndex();
    d->lavc_group->setVisible(v == 2);
    d->xvid_group->setVisible(v == 3);
    d->x264_group->setVisible(v == 4);
}

void show_audio_groups(Tmencset *d)
{
    // Works like the video side: 2 shows the lavc group, 3 the lame group, and anything else hides
    // both.
    const int a = d->acodec_lib_combo->currentIndex();
    d->a_lavc_group->setVisible(a == 2);
    d->lame_group->setVisible(a == 3);
}

// Appends a sub-option, with a colon unless it is the first after the head.
void add_sub(QString &part, const QString &head, const QString &sub)
{
    // Both sides are trimmed because a head ends in a blank. With the head "-xvidencopts ", adding
    // "fixed_quant=4" and then "autoaspect" gives "-xvidencopts fixed_quant=4:autoaspect".
    if (lcl::Trim(part) != lcl::Trim(head))
        part += QLatin1Char(':');
    part += sub;
}

// The xvid and lavc parts always name an aspect, "autoaspect" at the first item.
void add_aspect(QString &part, const QString &head, const QComboBox *combo)
{
    // An index of -1, with nothing selected, matches neither branch and adds no aspect.
    if (combo->currentIndex() == 0)
        add_sub(part, head, QStringLiteral("autoaspect"));
    else if (combo->currentIndex() > 0)
        add_sub(part, head, QStringLiteral("aspect=") + combo->currentText());
}

// Ends a codec part. A head with nothing after it would make mencoder take
// the next option for its sub-options, so such a part is left out.
QString finish_codec_part(const QString &part, const QString &head)
{
    // With no bitrate chosen and two-pass off, the x264 part is still the bare "-x264encopts "
    // here and comes back empty. Any other part gets exactly one blank at its end, so that the
    // next one can be joined on directly.
    const QString t = lcl::Trim(part);
    if (t == lcl::Trim(head))
        return QString();
    return t + QLatin1Char(' ');
}

QString container_text(int index)
{
    // Indexed by the position in format_combo, so both must keep the same order. The first entry
    // is empty and leaves the container to mencoder; the others end in a blank for joining.
    static const char *const texts[] = {
        "",
        "-of avi ",
        "-of mpeg -mpegopts format=mpeg1 ",
        "-of mpeg -mpegopts format=mpeg2 ",
        "-of mpeg -mpegopts format=xvcd ",
        "-of mpeg -mpegopts format=msvcd ",
        "-of mpeg -mpegopts format=dvd:tsaf ",
        "-of lavf -lavfopts format=asf ",
        "-of lavf -lavfopts format=wav ",
        "-of lavf -lavfopts format=swf ",
        "-of lavf -lavfopts format=flv ",
        "-of lavf -lavfopts format=rm ",
        "-of lavf -lavfopts format=mov ",
        "-of lavf -lavfopts format=mp4 ",
        "-of lavf -lavfopts format=ipod ",
        "-of lavf -lavfopts format=dv ",
    };
    // Covers -1, which the combo reports when nothing is selected, as well as an item added to the
    // combo without a text here.
    if (index < 0 || index >= int(std::size(texts)))
        return QString();
    return QLatin1String(texts[index]);
}

QString pass_log_option()
{
    // Both passes must name the same log, as the second reads the statistics that the first wrote.
    // The file name is appended directly, so tempdir has to end in a separator: "/tmp" would give
    // "/tmpzarvopasslog.log".
    return QStringLiteral("-passlogfile ") + quote_path(tempdir + QStringLiteral("zarvopasslog.log"))
           + QLatin1Char(' ');
}

} // namespace

Tmencset::Tmencset(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mencset"));
    setupUi(this);
    lcl::init_edit_controls(this);
    lcl::close_by_keys(this, okBtn);
    PageControl1->setFocus();
}

void Tmencset::SetExtension(const QString &ext)
{
    extension = ext;
}

void Tmencset::SetPass(int pass)
{
    // A pass of 0 becomes 1, because the number is written as it is after "pass=" or "vpass="; 2
    // stays 2.
    pass_number = pass == 0 ? 1 : pass;
}

// Takes the combo as an argument so that the reset can call it without a signal. The edit's text
// is kept when it is disabled, and an object that is not in the table changes nothing.
void Tmencset::comboChange(QObject *Sender)
{
    for (const CustomPair &p : custom_pairs(this))
        if (Sender == p.combo)
            p.edit->setEnabled(p.combo->currentIndex() == p.custom_index);
}

// A combo without a row in the table, or one at a normal item, falls through to its own text.
QString Tmencset::custom_value(const QComboBox *combo) const
{
    for (const CustomPair &p : custom_pairs(this))
        if (combo == p.combo && combo->currentIndex() == p.custom_index)
            return p.edit->text();
    return combo->currentText();
}

void Tmencset::checkClick(QObject *Sender)
{
    for (const auto &[box, input] : optional_pairs(this))
        if (Sender == box)
            input->setEnabled(box->isChecked());
}

void Tmencset::comboChange()
{
    // sender() is only meaningful while a signal is being delivered to this slot. Called directly,
    // outside any slot, it yields null, which matches no row.
    lcl::guard([&] { comboChange(sender()); });
}

void Tmencset::checkClick()
{
    lcl::guard([&] { checkClick(sender()); });
}

void Tmencset::vcodec_lib_comboChange()
{
    lcl::guard([&] { show_video_groups(this); });
}

void Tmencset::acodec_lib_comboChange()
{
    lcl::guard([&] { show_audio_groups(this); });
}

void Tmencset::custom_btnClick()
{
    // Replaces whatever was typed. createCommand does not read this edit, so pressing the button
    // again rebuilds the line instead of adding to it.
    lcl::guard([&] { custom_line_edit->setText(createCommand()); });
}

void Tmencset::okBtnClick()
{
    lcl::guard([&] { close(); });
}

void Tmencset::resetBtnClick()
{
    lcl::guard([&] {
        // Index 2 is lavc in both library combos, so a reset selects lavc for video and audio,
        // while the other combos go to their first item.
        lcl::set_item_index(vcodec_lib_combo, 2);
        lcl::set_item_index(acodec_lib_combo, 2);
        lcl::set_item_index(lame_bitrate_mode_combo, 0);
        lcl::set_item_index(lame_bitrate_combo, 0);
        for (QComboBox *c : {format_combo, lavc_vcodec_combo, lavc_vbitrate_combo, lavc_aspect_combo,
                             xvid_vbitrate_combo, xvid_aspect_combo, x264_vbitrate_combo,
                             lavc_acodec_combo, lavc_abitrate_combo, vsize_combo, deint_combo,
                             framerate_combo, sample_rate_combo})
            lcl::set_item_index(c, 0);
        for (const CustomPair &p : custom_pairs(this))
            p.edit->clear();
        custom_line_edit->clear();
        fourcc_edit->clear();

        // These numbers wait behind boxes that are cleared below; createCommand uses one only when
        // its box is on.
        lcl::spin_set_value(lavc_fixed_quant_spin, 4);
        lcl::spin_set_value(lavc_keyint_spin, 250);
        lcl::spin_set_value(lavc_qmin_spin, 1);
        lcl::spin_set_value(lavc_qmax_spin, 31);
        lcl::spin_set_value(lavc_qdiff_spin, 10);
        lcl::spin_set_value(xvid_fixed_quant_spin, 0);
        lcl::spin_set_value(lame_quant_spin, 0);
        lcl::spin_set_value(lame_quali_spin, 0);

        for (QCheckBox *c : {custom_line_check, lavc_fixed_quant_check, lavc_qmin_check,
                             lavc_qmax_check, lavc_qdiff_check, lavc_keyint_check, lavc_vhq_check,
                             xvid_fixed_quant_check, lame_abitrate_check, lame_quant_check,
                             lame_quali_check, deint_check, fourcc_check, twopass_check})
            lcl::set_checked(c, false);

        // The combos were set without their handlers; bring the groups and
        // the custom edits in line with them.
        show_video_groups(this);
        // Has to follow the index changes above, since the groups and the custom edits are worked
        // out from the current indexes. With the paired combos at 0, the loop disables all nine
        // edits.
        show_audio_groups(this);
        for (const CustomPair &p : custom_pairs(this))
            comboChange(p.combo);
    });
}

// Builds the string from left to right in named pieces. Each non-empty piece ends in a blank, so
// the return line can join them without separators. Reads the controls but changes none of them.
QString Tmencset::createCommand()
{
    // Its getters read the dialog through the global mencset, not through this object, so mencset
    // must already point to this dialog when the method runs.
    const mencprofile menci(QStringLiteral("menci"));
    QString base, lavc, xvid, x264, lame, filter, tail;

    base += container_text(format_combo->currentIndex());

    const int vlib = vcodec_lib_combo->currentIndex();
    const int alib = acodec_lib_combo->currentIndex();
    if (vlib == 1)
        base += QStringLiteral("-ovc copy ");
    if (alib == 1)
        base += QStringLiteral("-oac copy ");
    const bool lavc_video = vlib == 2, xvid_video = vlib == 3, x264_video = vlib == 4;
    const bool lavc_audio = alib == 2, lame_audio = alib == 3;
    const bool twopass = twopass_check->isChecked();
    // The chosen video codec's pass sub-option, and the log that it needs.
    auto add_pass = [&](QString &part, const QString &head, const QString &key) {
        // With pass_number 2 and the key "vpass=", this adds "vpass=2". The log option goes to
        // tail because it stands on its own and must not land among the codec's sub-options. Only
        // one video library can be selected, so it is added at most once.
        add_sub(part, head, key + QString::number(pass_number));
        tail += pass_log_option();
    };

    if (lavc_video)
        base += QStringLiteral("-ovc lavc ");

    if (xvid_video) {
        base += QStringLiteral("-ovc xvid ");
        const QString head = QStringLiteral("-xvidencopts ");
        xvid = head;
        // Nothing has followed the head yet, so the bitrate needs no colon check; the later
        // sub-options go through add_sub.
        if (xvid_vbitrate_combo->currentIndex() != 0)
            xvid += QStringLiteral("bitrate=") + menci.get_xvid_vbitrate();
        if (xvid_fixed_quant_check->isChecked())
            add_sub(xvid, head,
                    QStringLiteral("fixed_quant=") + QString::number(xvid_fixed_quant_spin->value()));
        add_aspect(xvid, head, xvid_aspect_combo);
        if (twopass)
            add_pass(xvid, head, QStringLiteral("pass="));
        xvid = finish_codec_part(xvid, head);
    }

    if (x264_video) {
        base += QStringLiteral("-ovc x264 ");
        const QString head = QStringLiteral("-x264encopts ");
        x264 = head;
        if (x264_vbitrate_combo->currentIndex() != 0)
            x264 += QStringLiteral("bitrate=") + menci.get_x264_vbitrate();
        if (twopass)
            add_pass(x264, head, QStringLiteral("pass="));
        x264 = finish_codec_part(x264, head);
    }

    if (lavc_audio)
        base += QStringLiteral("-oac lavc ");

    if (lame_audio) {
        base += QStringLiteral("-oac mp3lame ");
        const QString head = QStringLiteral("-lameopts ");
        // The mode is always written, so this part is never a bare head. Mode 0 with q at 4 and aq
        // at 2 gives "-lameopts vbr=0:q=4:aq=2 ".
        lame = head + QStringLiteral("vbr=") + QString::number(menci.get_lame_mode());
        if (lame_abitrate_check->isChecked())
            add_sub(lame, head, QStringLiteral("br=") + menci.get_lame_bitrate());
        if (lame_quant_check->isChecked())
            add_sub(lame, head, QStringLiteral("q=") + QString::number(lame_quant_spin->value()));
        if (lame_quali_check->isChecked())
            add_sub(lame, head, QStringLiteral("aq=") + QString::number(lame_quali_spin->value()));
        lame = finish_codec_part(lame, head);
    }

    // Video and audio share one -lavcopts part, so it is built when either uses lavc. The separate
    // tests inside keep audio options out when only the video does, and the other way round.
    if (lavc_video || lavc_audio) {
        const QString head = QStringLiteral("-lavcopts ");
        lavc = head;
        if (lavc_video && lavc_vcodec_combo->currentIndex() != 0)
            lavc += QStringLiteral("vcodec=") + menci.get_lavc_vcodec();
        if (lavc_audio && lavc_acodec_combo->currentIndex() != 0) {
            // A colon is due only if a video codec was written just before: vcodec x and acodec y
            // give "vcodec=x:acodec=y", while audio alone starts directly after the head.
            if (contains_text(QStringLiteral("vcodec"), lavc))
                lavc += QLatin1Char(':');
            lavc += QStringLiteral("acodec=") + menci.get_lavc_acodec();
        }
        if (lavc_video && lavc_vbitrate_combo->currentIndex() != 0)
            add_sub(lavc, head, QStringLiteral("vbitrate=") + menci.get_lavc_vbitrate());
        if (lavc_audio && lavc_abitrate_combo->currentIndex() != 0)
            add_sub(lavc, head, QStringLiteral("abitrate=") + menci.get_lavc_abitrate());
        if (lavc_video) {
            const struct {
                QCheckBox *box;
                const char *key;
                QSpinBox *spin;
            } quants[] = {
                {lavc_fixed_quant_check, "vqscale=", lavc_fixed_quant_spin},
                {lavc_qmax_check, "vqmax=", lavc_qmax_spin},
                {lavc_qmin_check, "vqmin=", lavc_qmin_spin},
                {lavc_qdiff_check, "vqdiff=", lavc_qdiff_spin},
                {lavc_keyint_check, "keyint=", lavc_keyint_spin},
            };
            // The table's order is the order in the command. With only fixed quant 4 and keyint
            // 250 ticked and the combos at their first items, the part ends up as "-lavcopts
            // vqscale=4:keyint=250:autoaspect ".
            for (const auto &q : quants)
                if (q.box->isChecked())
                    add_sub(lavc, head, QLatin1String(q.key) + QString::number(q.spin->value()));
            if (lavc_vhq_check->isChecked())
                add_sub(lavc, head, QStringLiteral("vhq"));
            add_aspect(lavc, head, lavc_aspect_combo);
            if (twopass)
                add_pass(lavc, head, QStringLiteral("vpass="));
        }
        lavc = finish_codec_part(lavc, head);
    }

    if (vsize_combo->currentIndex() != 0)
        filter += QStringLiteral("-vf scale=") + menci.get_vsize();
    if (deint_check->isChecked()) {
        // Scaling and deinterlacing must share a single -vf, joined by a comma, so pp= opens the
        // option itself only when no size was chosen.
        if (!lcl::Trim(filter).isEmpty())
            filter += QStringLiteral(",pp=") + menci.get_deint();
        else
            filter += QStringLiteral("-vf pp=") + menci.get_deint();
    }
    // Supplies the blank that neither filter branch writes. Without any filter a lone blank
    // remains, which only widens the gap between options.
    filter = lcl::Trim(filter) + QLatin1Char(' ');

    if (framerate_combo->currentIndex() != 0)
        tail += QStringLiteral("-ofps ") + menci.get_framerate() + QLatin1Char(' ');
    // Index 6 is the custom item, as in custom_pairs, hence the test for more than 5. This value
    // is read from the controls directly, not through menci.
    if (sample_rate_combo->currentIndex() != 0)
        tail += QStringLiteral("-srate ")
                + (sample_rate_combo->currentIndex() > 5 ? sample_rate_edit->text()
                                                          : sample_rate_combo->currentText())
                + QLatin1Char(' ');
    if (fourcc_check->isChecked())
        tail += QStringLiteral("-ffourcc ") + fourcc_edit->text();
    // The fourcc text is added without a blank after it; trimming and adding one gives tail the
    // same ending in each case.
    tail = lcl::Trim(tail) + QLatin1Char(' ');

    // The lavc part can stand beside xvid or x264, as when xvid video is combined with lavc audio;
    // parts that were not chosen are empty strings.
    return base + lavc + xvid + x264 + lame + filter + tail;
}
