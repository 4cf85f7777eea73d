// mencoder profiles: the record as written by "Save as profile", and
// loading it back into the dialog and the main window.
#include <QApplication>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

#include "main/Zarvomat.h"
#include "profiles/ZProfileForm.h"
#include "settings/mencset.h"
#include "support/profiletest.h"
#include "support/testutil.h"

namespace {

using namespace profiletest;

// Works the dialog as a user would, from "control=value" texts: a combo's
// item picked with the keyboard (or "text:..." typed into the editable
// one), a box clicked into the state 0/1, a spin's value, an edit typed.
void act(const QStringList &steps)
{
    // Steps run in the order of the list, and the order matters: a box must come before the input
    // it enables, and a library before the options of its group. A failing check ends the whole
    // list, not just its step.
    for (const QString &step : steps) {
        // Splits at the first equals sign only, so a value may hold more of them.
        const int eq = step.indexOf(QLatin1Char('='));
        const QString name = step.left(eq), value = step.mid(eq + 1);
        QWidget *w = mencset->findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        if (auto *c = qobject_cast<QComboBox *>(w)) {
            // A user cannot pick from a disabled combo. lame_bitrate_combo, for one, needs
            // lame_abitrate_check=1 earlier in the list.
            QVERIFY2(c->isEnabled(), qPrintable(name));
            if (value.startsWith(QLatin1String("text:"))) {
                // Emptied first, or the keys would be added to the text already there, such as
                // "128". The 5 skipped below is the length of "text:", so "text:100" types 100.
                c->lineEdit()->clear();
                QTest::keyClicks(c->lineEdit(), value.mid(5));
            } else {
                pick(c, value.toInt());
            }
        } else if (auto *b = qobject_cast<QCheckBox *>(w)) {
            // A click toggles, so it is made only when the state differs. Clicking instead of
            // setting the state takes the same way as a user. Any value other than "1" means off.
            if (b->isChecked() != (value == QLatin1String("1")))
                b->click();
        } else if (auto *s = qobject_cast<QSpinBox *>(w)) {
            QVERIFY2(s->isEnabled(), qPrintable(name));
            // A spin box limits the value to its own range, so a number outside it would be
            // changed without a failure here.
            s->setValue(value.toInt());
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            type(e, value);
        } else {
            // Reached by a name that exists but belongs to another kind of control, so a mistake
            // in a table does not pass unnoticed.
            QFAIL(qPrintable(QStringLiteral("cannot work ") + name));
        }
    }
}

// Every box on, every custom item with a text, every library's options set
// while its group shows, the lame bit rate typed.
const QStringList every_option = {
    "format_combo=13",
    "lavc_vcodec_combo=17", "lavc_vcodec_edit=ffv1", "lavc_vbitrate_combo=14", "lavc_vbitrate_edit=777",
    "lavc_fixed_quant_check=1", "lavc_fixed_quant_spin=5", "lavc_qmin_check=1", "lavc_qmin_spin=2",
    "lavc_qmax_check=1", "lavc_qmax_spin=30", "lavc_qdiff_check=1", "lavc_qdiff_spin=3",
    "lavc_keyint_check=1", "lavc_keyint_spin=100", "lavc_vhq_check=1", "lavc_aspect_combo=4",
    "vcodec_lib_combo=4", "x264_vbitrate_combo=14", "x264_vbitrate_edit=999",
    "vcodec_lib_combo=3", "xvid_vbitrate_combo=14", "xvid_vbitrate_edit=888",
    "xvid_fixed_quant_check=1", "xvid_fixed_quant_spin=6", "xvid_aspect_combo=3",
    "lavc_acodec_combo=11", "lavc_acodec_edit=opus", "lavc_abitrate_combo=9", "lavc_abitrate_edit=96",
    "acodec_lib_combo=3", "lame_bitrate_mode_combo=4", "lame_abitrate_check=1",
    "lame_bitrate_combo=text:100", "lame_quant_check=1", "lame_quant_spin=7", "lame_quali_check=1",
    "lame_quali_spin=8",
    "vsize_combo=6", "vsize_edit=320:240", "deint_check=1", "deint_combo=3",
    "framerate_combo=4", "framerate_edit=12.5", "sample_rate_combo=6", "sample_rate_edit=32000",
    "fourcc_check=1", "fourcc_edit=XVID", "twopass_check=1",
    "custom_line_check=1", "custom_line_edit=-ovc copy -oac \"copy\" & <x>"};

// No video library, audio stream copy, the lame bit rate on at its start
// item, the deinterlacer on at its first filter, a custom size with no
// text, the xvid quantizer on at 0.
const QStringList edge_options = {
    "vcodec_lib_combo=3", "xvid_fixed_quant_check=1", "vcodec_lib_combo=0",
    "acodec_lib_combo=3", "lame_abitrate_check=1", "acodec_lib_combo=1",
    "deint_check=1", "vsize_combo=6"};

// Plain items, a few boxes, the rest where the dialog starts: qdiff and the
// xvid quantizer off at 10 and 0, the lame bit rate off at "128".
const QStringList some_options = {
    "format_combo=1", "vcodec_lib_combo=4", "x264_vbitrate_combo=5", "acodec_lib_combo=2",
    "lavc_acodec_combo=2", "lavc_abitrate_combo=4", "lavc_qmin_check=1", "lavc_qmin_spin=5",
    "vsize_combo=3", "sample_rate_combo=4", "lame_bitrate_mode_combo=3"};

// What the user had before the loads of the surprises table.
const QStringList old_settings = {
    "format_combo=5", "lavc_qdiff_check=1", "lavc_qdiff_spin=20", "lavc_qmin_check=1",
    "lavc_qmin_spin=9", "lavc_keyint_check=1", "lavc_keyint_spin=99",
    "vcodec_lib_combo=3", "xvid_fixed_quant_check=1", "xvid_fixed_quant_spin=50",
    "vcodec_lib_combo=4", "x264_vbitrate_combo=14", "x264_vbitrate_edit=old264",
    "acodec_lib_combo=3", "lame_abitrate_check=1", "lame_bitrate_combo=text:old",
    "vsize_combo=2", "framerate_combo=4", "framerate_edit=old", "deint_check=1", "deint_combo=2",
    "fourcc_check=1", "fourcc_edit=OLD"};

// Every control of the dialog, and its extension.
QStringList state()
{
    // One text per control, such as "vsize_combo 2 on", which lets tests compare whole dialogs or
    // just pick out some lines.
    return dialog_state(mencset, mencset->get_extension());
}

// The dialog's rules, whatever happened: each optional input enabled
// exactly while its box is on, each custom edit exactly at its custom item,
// the groups those of the chosen libraries.
void check_invariants()
{
    // Holds only after a load that ran to its end. One that stops at a bad key can leave the
    // groups of the old libraries showing.
    Tmencset *m = mencset;
    // A new optional input of the dialog needs its pair here and, if a profile leaves it out while
    // its box is off, a row in as_loaded too.
    const std::pair<QCheckBox *, QWidget *> optional[] = {
        {m->custom_line_check, m->custom_line_edit},
        {m->lavc_fixed_quant_check, m->lavc_fixed_quant_spin},
        {m->lavc_keyint_check, m->lavc_keyint_spin},
        {m->lavc_qmin_check, m->lavc_qmin_spin},
        {m->lavc_qmax_check, m->lavc_qmax_spin},
        {m->lavc_qdiff_check, m->lavc_qdiff_spin},
        {m->xvid_fixed_quant_check, m->xvid_fixed_quant_spin},
        {m->lame_abitrate_check, m->lame_bitrate_combo},
        {m->lame_quali_check, m->lame_quali_spin},
        {m->lame_quant_check, m->lame_quant_spin},
        {m->fourcc_check, m->fourcc_edit},
        {m->deint_check, m->deint_combo}};
    for (const auto &[box, input] : optional)
        QVERIFY2(input->isEnabled() == box->isChecked(), qPrintable(input->objectName()));
    // The number is the index of the combo's custom item. For framerate_combo that is 4: its edit
    // must be enabled at 4 and disabled at 0 to 3. Adding an item before the custom one shifts
    // these numbers, and those in the option lists and expected records.
    const struct {
        QComboBox *combo;
        QLineEdit *edit;
        int custom;
    } customs[] = {{m->lavc_vcodec_combo, m->lavc_vcodec_edit, 17},
                   {m->lavc_vbitrate_combo, m->lavc_vbitrate_edit, 14},
                   {m->xvid_vbitrate_combo, m->xvid_vbitrate_edit, 14},
                   {m->x264_vbitrate_combo, m->x264_vbitrate_edit, 14},
                   {m->lavc_acodec_combo, m->lavc_acodec_edit, 11},
                   {m->lavc_abitrate_combo, m->lavc_abitrate_edit, 9},
                   {m->vsize_combo, m->vsize_edit, 6},
                   {m->framerate_combo, m->framerate_edit, 4},
                   {m->sample_rate_combo, m->sample_rate_edit, 6}};
    for (const auto &c : customs)
        QVERIFY2(c.edit->isEnabled() == (c.combo->currentIndex() == c.custom),
                 qPrintable(c.edit->objectName()));
    // For video, 2 is lavc, 3 xvid and 4 x264; for audio, 2 is lavc and 3 lame. Other indexes,
    // such as stream copy, show no group.
    const int v = m->vcodec_lib_combo->currentIndex(), a = m->acodec_lib_combo->currentIndex();
    // isHidden tells whether the group itself was hidden. isVisible would also be false when
    // merely the dialog around it is closed.
    QCOMPARE(!m->lavc_group->isHidden(), v == 2);
    QCOMPARE(!m->xvid_group->isHidden(), v == 3);
    QCOMPARE(!m->x264_group->isHidden(), v == 4);
    QCOMPARE(!m->a_lavc_group->isHidden(), a == 2);
    QCOMPARE(!m->lame_group->isHidden(), a == 3);
}

// What a load of the saved state gives: an input whose box was off is not
// stored, so it takes the loader's start value instead.
QStringList as_loaded(QStringList state)
{
    // The last column is written as state() writes it. The loader's values are not the dialog's:
    // qdiff starts at 10 in a new dialog but loads as 1, and the xvid quantizer starts at 0 but
    // loads as 4.
    const struct {
        const char *box, *input, *loaded;
    } off[] = {{"lavc_fixed_quant_check", "lavc_fixed_quant_spin", "'4' off"},
               {"lavc_qmin_check", "lavc_qmin_spin", "'1' off"},
               {"lavc_qmax_check", "lavc_qmax_spin", "'31' off"},
               {"lavc_qdiff_check", "lavc_qdiff_spin", "'1' off"},
               {"lavc_keyint_check", "lavc_keyint_spin", "'250' off"},
               {"xvid_fixed_quant_check", "xvid_fixed_quant_spin", "'4' off"},
               {"lame_quant_check", "lame_quant_spin", "'0' off"},
               {"lame_quali_check", "lame_quali_spin", "'0' off"},
               {"lame_abitrate_check", "lame_bitrate_combo", "'' typed off"},
               {"deint_check", "deint_combo", "0 off"},
               {"custom_line_check", "custom_line_edit", "'' off"},
               {"fourcc_check", "fourcc_edit", "'' off"}};
    for (const auto &o : off) {
        // An input whose box is on was stored with its value, so its line must come back
        // unchanged.
        if (!state.contains(QLatin1String(o.box) + QStringLiteral(" unchecked")))
            continue;
        // The blank ends the name, so a control whose name merely begins the same is not matched.
        // "lavc_qdiff_spin '10' off" thus becomes "lavc_qdiff_spin '1' off".
        const QString input = QLatin1String(o.input) + QLatin1Char(' ');
        for (QString &s : state)
            if (s.startsWith(input))
                s = input + QLatin1String(o.loaded);
    }
    return state;
}

// A hand-written mencoder profile "hand" in slot 0 that loads cleanly,
// changed by attrs: KEY=VALUE sets a key, a bare KEY removes it.
QByteArray menc_profile(const QStringList &attrs, const QString &children = {})
{
    // The defaults are the extension and the index of each combo that a record always carries.
    // Optional keys such as LAVCQMIN are absent, so a row that does not name them tests their
    // absence. Library 2 is lavc for both video and audio.
    return hand_profile("mencoder",
                        {{"NAME", "hand"},         {"EXTENSION", ".mpg"},   {"VFORMAT", "1"},
                         {"VCODECLIB", "2"},       {"ACODECLIB", "2"},      {"VSIZE", "0"},
                         {"LAVCASPECT", "0"},      {"XVIDASPECT", "0"},     {"LAMEBITRATEMODE", "0"},
                         {"FRAMERATE", "0"},       {"SAMPLERATE", "0"},     {"LAVCVCODEC", "0"},
                         {"LAVCVBITRATE", "0"},    {"XVIDVBITRATE", "0"},   {"X264VBITRATE", "0"},
                         {"LAVCACODEC", "0"},      {"LAVCABITRATE", "0"}},
                        attrs, children);
}

} // namespace

// QObject has to be the first base class, because moc requires it. The fixture gives the tests the
// windows, the message boxes and the profile store.
class MencoderProfilesTest : public QObject, profiletest::Fixture {
    Q_OBJECT

    void save_as(const QString &name) { save_with(mencset->save_pro_btn, name); }

private slots:
    // QtTest calls this before each data row and cleanup after it, so no row sees the profiles
    // saved by another.
    void init() { set_up(); }
    void cleanup() { tear_down(); }

    void recordBytes_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("name");
        // The attributes are expected by length of name, and alphabetically within one length:
        // NAME, then DEINT and VSIZE, then FOURCC and _2PASS. A new key belongs at its place in
        // that order, not at the end.
        QTest::addColumn<QByteArray>("slot");
        // Options whose box is off leave no attribute at all, while the combos are always written,
        // even at 0. LAMEBITRATEMODE is 2 because that is where the dialog starts.
        QTest::newRow("dialog as created")
            << QStringList{} << "" << "fresh"
            << QByteArray("      <profile0 NAME=\"fresh\" VSIZE=\"0\" VFORMAT=\"0\" ACODECLIB=\"2\" "
                          "EXTENSION=\"\" FRAMERATE=\"0\" VCODECLIB=\"2\" LAVCACODEC=\"0\" "
                          "LAVCASPECT=\"0\" LAVCVCODEC=\"0\" SAMPLERATE=\"0\" XVIDASPECT=\"0\" "
                          "LAVCABITRATE=\"0\" LAVCVBITRATE=\"0\" X264VBITRATE=\"0\" "
                          "XVIDVBITRATE=\"0\" LAMEBITRATEMODE=\"2\"/>\n");
        // VCODECLIB is 3 because the last library step picks xvid, yet the lavc and x264 values
        // set before it are stored as well: a hidden group still counts. In attribute values &, <
        // and the double quote are escaped, but > is not. Each combo at its custom item adds one
        // child with the text.
        QTest::newRow("every option")
            << every_option << ".mkv" << "Menc & <web>"
            << QByteArray("      <profile0 NAME=\"Menc &amp; &lt;web>\" DEINT=\"3\" VSIZE=\"6\" "
                          "FOURCC=\"XVID\" _2PASS=\"yes\" LAVCVHQ=\"yes\" VFORMAT=\"13\" "
                          "LAVCQMAX=\"30\" LAVCQMIN=\"2\" ACODECLIB=\"3\" EXTENSION=\".mkv\" "
                          "FRAMERATE=\"4\" LAMEQUALI=\"8\" LAMEQUANT=\"7\" LAVCQDIFF=\"3\" "
                          "VCODECLIB=\"3\" CUSTOMLINE=\"-ovc copy -oac &quot;copy&quot; &amp; &lt;x>\" "
                          "LAVCACODEC=\"11\" LAVCASPECT=\"4\" LAVCKEYINT=\"100\" LAVCVCODEC=\"17\" "
                          "SAMPLERATE=\"6\" XVIDASPECT=\"3\" LAMEBITRATE=\"100\" "
                          "LAVCABITRATE=\"9\" LAVCVBITRATE=\"14\" X264VBITRATE=\"14\" "
                          "XVIDVBITRATE=\"14\" LAVCFIXEDQUANT=\"5\" XVIDFIXEDQUANT=\"6\" "
                          "LAMEBITRATEMODE=\"4\" LAMEBITRATECHECK=\"yes\">\n"
                          "        <VSIZE CUSTOM=\"320:240\"/>\n"
                          "        <FRAMERATE CUSTOM=\"12.5\"/>\n"
                          "        <SAMPLERATE CUSTOM=\"32000\"/>\n"
                          "        <LAVCVCODEC CUSTOM=\"ffv1\"/>\n"
                          "        <LAVCVBITRATE CUSTOM=\"777\"/>\n"
                          "        <XVIDVBITRATE CUSTOM=\"888\"/>\n"
                          "        <X264VBITRATE CUSTOM=\"999\"/>\n"
                          "        <LAVCACODEC CUSTOM=\"opus\"/>\n"
                          "        <LAVCABITRATE CUSTOM=\"96\"/>\n"
                          "      </profile0>\n");
        // An option that is on at 0 is written as "0" and not dropped, as DEINT and XVIDFIXEDQUANT
        // show. The custom size has a child even though its text is empty, and the blanks around
        // the name are kept.
        QTest::newRow("edges")
            << edge_options << ".avi" << " edge "
            << QByteArray("      <profile0 NAME=\" edge \" DEINT=\"0\" VSIZE=\"6\" VFORMAT=\"0\" "
                          "ACODECLIB=\"1\" EXTENSION=\".avi\" FRAMERATE=\"0\" VCODECLIB=\"0\" "
                          "LAVCACODEC=\"0\" LAVCASPECT=\"0\" LAVCVCODEC=\"0\" SAMPLERATE=\"0\" "
                          "XVIDASPECT=\"0\" LAMEBITRATE=\"128\" LAVCABITRATE=\"0\" "
                          "LAVCVBITRATE=\"0\" X264VBITRATE=\"0\" XVIDVBITRATE=\"0\" "
                          "XVIDFIXEDQUANT=\"0\" LAMEBITRATEMODE=\"2\" LAMEBITRATECHECK=\"yes\">\n"
                          "        <VSIZE CUSTOM=\"\"/>\n"
                          "      </profile0>\n");
    }
    void recordBytes()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, extension);
        QFETCH(QString, name);
        QFETCH(QByteArray, slot);
        start();
        // The extension is not a control that act can work, so it is handed over directly. It ends
        // up in the EXTENSION attribute.
        mencset->SetExtension(extension);
        act(steps);
        check_record(mencset->save_pro_btn, "mencoder", name, slot, state);
    }

    void blankNameRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("cancel") << "";
        QTest::newRow("blanks") << "   ";
        // Tab, line feed, blank and carriage return count as blank too. A name with other
        // characters keeps its outer blanks, as " edge " shows in the records table.
        QTest::newRow("control characters") << "\t\n \r";
    }
    void blankNameRefused()
    {
        QFETCH(QString, name);
        start();
        // With every option set there would be plenty to write, so an empty store shows that the
        // refusal came before the record.
        act(every_option);
        save_as(name);
        // Exactly one message and no error box: a blank name is an ordinary refusal, and for a
        // cancelled prompt as well.
        QCOMPARE(boxes->messages, QStringList{refused});
        QCOMPARE(boxes->errors, QStringList());
        // The store was opened all the same: the marker, and no record.
        QCOMPARE(file(), QByteArray("<?xml version=\"1.0\"?>\n<CONFIG IVTV=\"no\" profiles=\"zarvo\"/>\n"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QStringList>("steps");
        // The same record can be loaded in two ways, from the profile window or from the main
        // window's menu, and both must give the same dialog.
        QTest::addColumn<bool>("quick_menu");
        QTest::newRow("every option, Load button") << every_option << false;
        QTest::newRow("every option, quick menu") << every_option << true;
        QTest::newRow("edges, Load button") << edge_options << false;
        QTest::newRow("some options, Load button") << some_options << false;
        QTest::newRow("some options, quick menu") << some_options << true;
    }
    void roundTrip()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, quick_menu);
        start();
        mencset->SetExtension(QStringLiteral(".mkv"));
        act(steps);
        // The pass can appear in the options as vpass, so it is fixed before the text is taken for
        // the later comparison.
        mencset->SetPass(1);
        const QString options = mencset->createCommand();
        // Taken before saving, together with the options, so the comparison after the load is with
        // what the user had set.
        const QStringList saved = state();
        save_as(QStringLiteral("round trip"));
        QCOMPARE(boxes->messages, QStringList());

        // From here the dialog, both extensions and the chosen encoder are moved away from the
        // saved values. Otherwise a load that did nothing could pass.
        mencset->resetBtn->click();
        mencset->SetExtension(QStringLiteral(".other"));
        zarvoform->ExtCombo->setEditText(QStringLiteral(".other"));
        zarvoform->ffmpegrad->setChecked(true);
        // Guards the test itself: the extension is part of the state, so ".other" against ".mkv"
        // makes a difference even where the reset changes little.
        QVERIFY(state() != saved);

        if (quick_menu)
            load_from_quick_menu(zarvoform->mencoder_submenu, QStringLiteral("round trip"));
        else
            load_from_window(2);
        check_load_outcome({}, QStringLiteral("round trip"), zarvoform->mencoderrad, nullptr, {});
        // Not compared with the saved state directly, since inputs that were off come back with
        // the loader's values.
        QCOMPARE(state(), as_loaded(saved));
        check_invariants();
        // The options must be the same although some switched-off inputs now hold other values, so
        // an input that is off must not reach the command.
        QCOMPARE(mencset->createCommand(), options);
        QCOMPARE(zarvoform->ExtCombo->currentText(), QStringLiteral(".mkv"));

        check_saved_again(mencset->save_pro_btn);
    }

    // One hand-written profile per row over the old settings; a row with an
    // error ends the load at its key, after the keys before it.
    void loaderSurprises_data()
    {
        QTest::addColumn<QStringList>("attrs");
        QTest::addColumn<QString>("children");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("expected");
        // Shared by two rows: at item 14, the custom one, the text is read; at item 3 it is
        // ignored.
        const QString x264 = QStringLiteral("<X264VBITRATE CUSTOM=\"1500k\"/>");
        // Only the exact text "yes" checks the box. The bit rate is taken in any case, so it shows
        // 64 while disabled.
        QTest::newRow("LAMEBITRATECHECK true unchecks")
            << QStringList{"LAMEBITRATECHECK=true", "LAMEBITRATE=64"} << "" << ""
            << QStringList{"lame_abitrate_check unchecked", "lame_bitrate_combo '64' off"};
        QTest::newRow("LAMEBITRATECHECK Yes unchecks")
            << QStringList{"LAMEBITRATECHECK=Yes", "LAMEBITRATE=96"} << "" << ""
            << QStringList{"lame_abitrate_check unchecked", "lame_bitrate_combo '96' off"};
        // 1234 goes into the combo's edit as typed text, while 64 and 96 above are found among its
        // items.
        QTest::newRow("LAMEBITRATECHECK yes, a typed bit rate")
            << QStringList{"LAMEBITRATECHECK=yes", "LAMEBITRATE=1234"} << "" << ""
            << QStringList{"lame_abitrate_check checked", "lame_bitrate_combo '1234' typed on"};
        // For these two keys being there is enough: the box is checked whatever the value, even
        // "no".
        QTest::newRow("LAVCVHQ and 2PASS no check")
            << QStringList{"LAVCVHQ=no", "_2PASS=no"} << "" << ""
            << QStringList{"lavc_vhq_check checked", "twopass_check checked"};
        // A missing optional key does not leave the old setting alone. qdiff was on at 20 and ends
        // off at 1, and the old FOURCC text is cleared.
        QTest::newRow("absent keys")
            << QStringList{} << "" << ""
            << QStringList{"lame_abitrate_check unchecked", "lame_bitrate_combo '' typed off",
                           "lavc_qdiff_check unchecked", "lavc_qdiff_spin '1' off",
                           "xvid_fixed_quant_check unchecked", "xvid_fixed_quant_spin '4' off",
                           "lavc_keyint_spin '250' off", "lavc_qmin_spin '1' off",
                           "lavc_vhq_check unchecked", "twopass_check unchecked",
                           "deint_check unchecked", "deint_combo 0 off", "fourcc_check unchecked",
                           "fourcc_edit '' off", "custom_line_edit '' off"};
        // An empty optional number turns the option off without an error, unlike an empty required
        // index, which ends the load.
        QTest::newRow("empty spin value as absent")
            << QStringList{"LAVCQMIN="} << "" << ""
            << QStringList{"lavc_qmin_check unchecked", "lavc_qmin_spin '1' off"};
        // 0 is a real value here: XVIDFIXEDQUANT=0 turns the quantizer on at 0, where a missing
        // key would turn it off.
        QTest::newRow("spin values")
            << QStringList{"LAVCQDIFF=7", "XVIDFIXEDQUANT=0", "LAMEQUALI=9"} << "" << ""
            << QStringList{"lavc_qdiff_check checked", "lavc_qdiff_spin '7' on",
                           "xvid_fixed_quant_check checked", "xvid_fixed_quant_spin '0' on",
                           "lame_quali_check checked", "lame_quali_spin '9' on"};
        // framerate_combo has the items 0 to 4, so 5 is one past the end. It brings no error and
        // the combo stays at its old item 4. As that is the custom item, its text is read from the
        // record, which has none, and "old" becomes empty.
        QTest::newRow("index equal to the item count keeps the custom item")
            << QStringList{"FRAMERATE=5"} << "" << ""
            << QStringList{"framerate_combo 4 on", "framerate_edit '' on"};
        QTest::newRow("kept custom item reads the stored text")
            << QStringList{"FRAMERATE=5"} << "<FRAMERATE CUSTOM=\"stored\"/>" << ""
            << QStringList{"framerate_combo 4 on", "framerate_edit 'stored' on"};
        // The items go from 0 to 6, so 7 changes nothing and the old item 2 stays. That is a plain
        // item, so the stored "9:9" is not read.
        QTest::newRow("index equal to the item count keeps a plain item")
            << QStringList{"VSIZE=7"} << "<VSIZE CUSTOM=\"9:9\"/>" << ""
            << QStringList{"vsize_combo 2 on", "vsize_edit '' off"};
        QTest::newRow("custom item reads its text")
            << QStringList{"X264VBITRATE=14"} << x264 << ""
            << QStringList{"x264_vbitrate_combo 14 on", "x264_vbitrate_edit '1500k' on"};
        // The edit is written only at the custom item. At item 3 the user's "old264" stays in it,
        // disabled.
        QTest::newRow("plain item keeps the edit's text")
            << QStringList{"X264VBITRATE=3"} << x264 << ""
            << QStringList{"x264_vbitrate_combo 3 on", "x264_vbitrate_edit 'old264' off"};
        // -1 is a valid integer and clears the combo's selection, so the load goes on to its end.
        QTest::newRow("-1 selects no item")
            << QStringList{"VFORMAT=-1"} << "" << "" << QStringList{"format_combo -1 on"};
        QTest::newRow("no video library, audio stream copy")
            << QStringList{"VCODECLIB=0", "ACODECLIB=1"} << "" << ""
            << QStringList{"lavc_group hidden", "xvid_group hidden", "x264_group hidden",
                           "a_lavc_group hidden", "lame_group hidden"};
        QTest::newRow("xvid and lame")
            << QStringList{"VCODECLIB=3", "ACODECLIB=3"} << "" << ""
            << QStringList{"lavc_group hidden", "xvid_group shown", "x264_group hidden",
                           "a_lavc_group hidden", "lame_group shown"};
        QTest::newRow("DEINT is an index")
            << QStringList{"DEINT=3"} << "" << ""
            << QStringList{"deint_check checked", "deint_combo 3 on"};
        // The key's presence checks the box, but 6 is past the end, so the combo keeps the user's
        // item 2.
        QTest::newRow("DEINT past the items keeps the filter")
            << QStringList{"DEINT=6"} << "" << ""
            << QStringList{"deint_check checked", "deint_combo 2 on"};
        QTest::newRow("texts with their boxes")
            << QStringList{"CUSTOMLINE=-ovc copy -oac copy", "FOURCC=DIVX"} << "" << ""
            << QStringList{"custom_line_check checked", "custom_line_edit '-ovc copy -oac copy' on",
                           "fourcc_check checked", "fourcc_edit 'DIVX' on"};

        // A required key that is missing reads as empty text and fails as a number, so the message
        // shows empty quotes.
        const QString empty = QStringLiteral("\"\" is an invalid integer");
        const QString abc = QStringLiteral("\"abc\" is an invalid integer");
        // VFORMAT is read before the libraries and the lame options, so those still show the old
        // settings: x264 and the typed "old".
        QTest::newRow("VFORMAT absent")
            << QStringList{"VFORMAT"} << "" << empty
            << QStringList{"format_combo 5 on", "vcodec_lib_combo 4 on", "x264_group shown",
                           "lame_bitrate_combo 'old' typed on"};
        // The groups stay those of the old libraries.
        QTest::newRow("VSIZE absent")
            << QStringList{"VSIZE", "LAMEBITRATECHECK=yes", "LAMEBITRATE=64"} << "" << empty
            << QStringList{"vcodec_lib_combo 2 on", "acodec_lib_combo 2 on", "format_combo 1 on",
                           "lavc_group hidden", "x264_group shown", "a_lavc_group hidden",
                           "lame_group shown", "lame_abitrate_check checked",
                           "lame_bitrate_combo '64' on", "vsize_combo 2 on", "framerate_combo 4 on"};
        // The audio codec is read just before its bit rate and so is already 3. The optional
        // numbers come later, which is why qdiff still has the old 20.
        QTest::newRow("LAVCABITRATE abc")
            << QStringList{"LAVCACODEC=3", "LAVCABITRATE=abc"} << "" << abc
            << QStringList{"lavc_acodec_combo 3 on", "lavc_abitrate_combo 0 on", "lavc_qdiff_spin '20' on"};
        // The box is on before the value is read.
        QTest::newRow("LAVCFIXEDQUANT abc")
            << QStringList{"LAVCFIXEDQUANT=abc"} << "" << abc
            << QStringList{"lavc_fixed_quant_check checked", "lavc_fixed_quant_spin '4' on",
                           "lavc_qmin_spin '9' on", "lavc_qdiff_spin '20' on"};
        // Shows the order near the end of the load: two-pass is already applied, the deinterlace
        // box is checked before its value fails, and FOURCC is not reached.
        QTest::newRow("DEINT abc")
            << QStringList{"DEINT=abc", "_2PASS=yes"} << "" << abc
            << QStringList{"twopass_check checked", "deint_check checked", "deint_combo 2 on",
                           "fourcc_check checked", "fourcc_edit 'OLD' on"};
    }
    void loaderSurprises()
    {
        QFETCH(QStringList, attrs);
        QFETCH(QString, children);
        QFETCH(QString, error);
        QFETCH(QStringList, expected);
        // Each row starts with the hand-written record in the store, so nothing is saved through
        // the dialog here.
        start(menc_profile(attrs, children));
        mencset->SetExtension(QStringLiteral(".old"));
        // Old settings that differ from the record and from the loader's start values make it
        // visible which keys were applied, which were reset and which were never reached.
        act(old_settings);
        zarvoform->Command_Memo->setPlainText(QStringLiteral("before"));
        zarvoform->ffmpegrad->setChecked(true);
        // Kept so that the check after the load can show that loading does not write to the store,
        // not even when it fails.
        const QByteArray before = file();

        load_from_window(2);
        // Looks for the listed lines only; the other controls of the dialog are not compared in
        // this test.
        expect_in(state(), expected);
        // The extension comes first, so it is applied whatever follows.
        QCOMPARE(mencset->get_extension(), QStringLiteral(".mpg"));
        QCOMPARE(zarvoform->ExtCombo->currentText(), QStringLiteral(".mpg"));
        QCOMPARE(file(), before);
        // The memo text and the ffmpeg button set above are handed over with the error, so the
        // outcome can be judged against what was there before.
        check_load_outcome(error, QStringLiteral("hand"), zarvoform->mencoderrad,
                           zarvoform->ffmpegrad, QStringLiteral("before"));
        // A load that stopped early may break these rules. In the "VSIZE absent" row the library
        // is already lavc while the x264 group still shows.
        if (error.isEmpty())
            check_invariants();
    }
};

// Makes the application object that the widgets need, then runs the private slots in the order of
// their declaration.
QTEST_MAIN(MencoderProfilesTest)
#include "test_mencoder_profiles.moc"
