// ffmpeg profiles: the record as written, and loading it back into the
// ffmpeg dialog and the main window.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include "main/Zarvomat.h"
#include "platform/lcl.h"
#include "profiles/ZProfileForm.h"
#include "settings/ffmpegset.h"
#include "support/profiletest.h"
#include "support/testutil.h"

namespace {

using namespace profiletest;

// Expects the box that enables the spin edit to have been clicked already. A failed QVERIFY only
// returns from this helper, so the calling test carries on with the failure recorded.
void set_spin(QSpinBox *spin, int value)
{
    QVERIFY(spin->isEnabled());
    lcl::spin_set_value(spin, value);
}

// Every control of the dialog, and its extension.
QStringList state()
{
    // The extension is passed along separately because it is a member of the form and not one of
    // its controls. The result is a plain list, so two snapshots taken at different moments can be
    // compared with one QCOMPARE.
    return dialog_state(ffmpegform, ffmpegform->extension);
}

// A hand-written ffmpeg profile "hand" in slot 0 that loads cleanly,
// changed by attrs: KEY=VALUE sets a key, a bare KEY removes it.
QByteArray ff_profile(const QStringList &attrs, const QString &children = {})
{
    // The nine combo keys need a number here: the load reads them as integers and stops at one
    // that is absent or empty, as badValueEndsLoad shows. Keys of check boxes are left out, which
    // loads as unticked. For example, attrs {"VCODEC=3", "VFORMAT"} replaces the first index and
    // drops the second key.
    return hand_profile("ffmpeg",
                        {{"NAME", "hand"}, {"EXTENSION", ".xyz"}, {"VCODEC", "0"},
                         {"VFORMAT", "0"}, {"ACODEC", "0"}, {"VSIZE", "0"}, {"VBITRATE", "0"},
                         {"ABITRATE", "0"}, {"ASPECT", "0"}, {"TARGET", "0"}, {"SAMPLERATE", "0"}},
                        attrs, children);
}

} // namespace

// Fills the ffmpeg dialog through its controls, saves it as a profile and compares the bytes, or
// loads a profile and compares the controls. Each test calls start() before it touches ffmpegform,
// some passing the profile text to begin with. The functions above "private slots:" are ordinary
// helpers; Qt Test runs only the private slots, feeding each from its _data partner. Tests that
// load first put the dialog into a state that differs from the expected one, so a control the load
// skipped shows up as a failure.
class FfmpegProfileTest : public QObject, profiletest::Fixture {
    Q_OBJECT

    void save_as(const QString &name) { save_with(ffmpegform->profile_button, name); }

    // Fills the dialog for the "every kind of value" row of recordBytes, so a change here needs
    // the same change in the expected bytes there. It covers a plain index, a custom item with and
    // without text, numbers, an empty number, texts, one side of a pair, and flags.
    void every_kind_of_value()
    {
        Tffmpegform *f = ffmpegform;
        f->SetExtension(QStringLiteral(".mkv"));
        // Item 19 is the last one, the custom item. It is picked before typing because the edit is
        // enabled only while that item is chosen.
        pick(f->vcodec_combo, 19);
        type(f->vcodec_edit, QStringLiteral("libvpx"));
        pick(f->abitrate_combo, 8); // custom item, edit left empty
        pick(f->vsize_combo, 2);
        f->qmax_check->click();
        set_spin(f->qmax_spin, 12);
        f->bframes_check->click();
        set_spin(f->bframes_spin, 2);
        // Off and on again: the spin edit shows nothing until a number is typed.
        f->volume_check->click();
        // Unticking empties the spin edit and ticking again does not bring the number back. The
        // box ends up on with no number, which the record keeps as VOLUME="" instead of leaving
        // the key out.
        f->volume_check->click();
        f->volume_check->click();
        f->fourcc_check->click();
        type(f->fourcc_edit, QStringLiteral("DIVX"));
        // Only the right side is on, so the text of the shared edit is saved as CROPRIGHT="8" and
        // no CROPLEFT key appears.
        f->Crop_Right_check->click();
        type(f->Crop_lr_edit, QStringLiteral("8"));
        f->custom_options_check->click();
        // The quotes and the ampersand have to be escaped inside an attribute: the expected record
        // holds &quot; and &amp; in their place.
        type(f->custom_options_edit, QStringLiteral("-metadata title=\"a&b\""));
        f->sameq_check->click();
        f->twopass_check->click();
    }

    // Every option chosen, custom items included.
    void all_options()
    {
        // Fills the dialog for the "every option" row of recordBytes and for half of the roundTrip
        // rows. The values typed here appear literally in the expected bytes.
        Tffmpegform *f = ffmpegform;
        f->SetExtension(QStringLiteral(".mkv"));
        // Each combo box stands next to the edit that takes its custom text; the loop below
        // depends on this pairing.
        const struct {
            QComboBox *combo;
            QLineEdit *edit;
        } combos[] = {{f->vcodec_combo, f->vcodec_edit},     {f->vformat_combo, f->vformat_edit},
                      {f->acodec_combo, f->acodec_edit},     {f->vsize_combo, f->vsize_edit},
                      {f->vbitrate_combo, f->vbitrate_edit}, {f->abitrate_combo, f->abitrate_edit},
                      {f->aspect_combo, f->aspect_edit},     {f->target_combo, f->target_edit},
                      {f->sample_combo, f->sample_edit}};
        for (const auto &c : combos) {
            // The custom item is the last in each list, so count() - 1 finds it whatever the
            // length: 19 for vcodec_combo, 6 for vsize_combo. It has to be chosen before the edit
            // accepts text.
            pick(c.combo, c.combo->count() - 1);
            // The text carries the combo's own name, such as "c-vcodec_combo", so a value saved
            // under the wrong key is visible in the record.
            type(c.edit, QStringLiteral("c-") + c.combo->objectName());
        }
        // The seven numbers all differ, so two keys swapped on saving or loading cannot go
        // unnoticed.
        const struct {
            QCheckBox *box;
            QSpinBox *spin;
            int value;
        } spins[] = {{f->fquant_check, f->fquant_spin, 5},   {f->qdiff_check, f->qdiff_spin, 3},
                     {f->qmax_check, f->qmax_spin, 31},      {f->qmin_check, f->qmin_spin, 2},
                     {f->bframes_check, f->bframes_spin, 4}, {f->volume_check, f->volume_spin, 512},
                     {f->channel_check, f->channel_spin, 6}};
        for (const auto &s : spins) {
            // The click comes first because set_spin fails on a spin edit that is still disabled.
            s.box->click();
            set_spin(s.spin, s.value);
        }
        // These options take free text. As with the combos, each gets its own name as value, for
        // example "t-fourcc_edit".
        const struct {
            QCheckBox *box;
            QLineEdit *edit;
        } texts[] = {{f->maxrate_check, f->maxrate_edit},   {f->minrate_check, f->minrate_edit},
                     {f->framerate_check, f->framerate_edit}, {f->bufsize_check, f->bufsize_edit},
                     {f->gopsize_check, f->gopsize_edit},   {f->fourcc_check, f->fourcc_edit},
                     {f->bt_check, f->bt_edit},
                     {f->custom_options_check, f->custom_options_edit}};
        for (const auto &t : texts) {
            t.box->click();
            type(t.edit, QStringLiteral("t-") + t.edit->objectName());
        }
        // With both sides of a pair on, the one shared edit is saved under both keys: 16 in
        // Crop_lr_edit becomes CROPLEFT="16" and CROPRIGHT="16".
        for (QCheckBox *b : {f->Crop_Left_check, f->Crop_Right_check, f->Crop_Top_check,
                             f->Crop_Bottom_check, f->Pad_left_check, f->Pad_Right_check,
                             f->Pad_Top_check, f->Pad_bottom_check})
            b->click();
        // The edits are filled after the boxes are on, since they are disabled while both boxes of
        // their pair are off. Four different numbers keep the pairs apart.
        type(f->Crop_lr_edit, QStringLiteral("16"));
        type(f->Crop_tb_edit, QStringLiteral("8"));
        type(f->Pad_lr_edit, QStringLiteral("4"));
        type(f->Pad_tb_edit, QStringLiteral("6"));
        for (QCheckBox *b : {f->sameq_check, f->noaudio_check, f->novideo_check,
                             f->deinterlace_check, f->copyts_check, f->overwrite_check,
                             f->twopass_check})
            b->click();
    }

    // Plain items, one side of each pair, a few boxes.
    void some_options()
    {
        // The counterpart of all_options: no combo is at its custom item, so the custom edits stay
        // empty and disabled. Many boxes stay off, which lets roundTrip check that absent keys
        // load as off.
        Tffmpegform *f = ffmpegform;
        f->SetExtension(QStringLiteral(".flv"));
        pick(f->vcodec_combo, 5);
        // Item 21 is the last plain one, just before the custom item at 22.
        pick(f->vformat_combo, 21);
        pick(f->acodec_combo, 2);
        pick(f->vsize_combo, 3);
        pick(f->vbitrate_combo, 11);
        pick(f->abitrate_combo, 4);
        pick(f->aspect_combo, 2);
        pick(f->target_combo, 1);
        pick(f->sample_combo, 3);
        // The crop pairs use their second box and the pad pairs their first, so each side is
        // loaded alone at least once.
        f->Crop_Right_check->click();
        type(f->Crop_lr_edit, QStringLiteral("10"));
        f->Crop_Bottom_check->click();
        type(f->Crop_tb_edit, QStringLiteral("12"));
        f->Pad_left_check->click();
        type(f->Pad_lr_edit, QStringLiteral("2"));
        f->Pad_Top_check->click();
        type(f->Pad_tb_edit, QStringLiteral("14"));
        f->fourcc_check->click();
        type(f->fourcc_edit, QStringLiteral("XVID"));
        f->volume_check->click();
        set_spin(f->volume_spin, 300);
        f->overwrite_check->click();
        f->twopass_check->click();
    }

private slots:
    // Qt Test calls this before each data row, not just once per function, so rows do not share a
    // dialog or a profile file through the fixture.
    void init() { set_up(); }
    void cleanup() { tear_down(); }

    // The column "setup" selects the helper that fills the dialog: 0 none, 1 every_kind_of_value,
    // 2 all_options. "slot" is the exact text of the saved record. Its attributes run from short
    // keys to long ones and alphabetically within one length, with _2PASS after VOLUME because the
    // underscore sorts behind capital letters. A new key has to be inserted at that place.
    void recordBytes_data()
    {
        QTest::addColumn<int>("setup");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("slot");
        // An untouched dialog still writes the nine combo indices and an empty EXTENSION, while
        // boxes that are off write nothing. With no custom item chosen there are no child
        // elements, so the element closes itself.
        QTest::newRow("dialog as created")
            << 0 << "fresh"
            << QByteArray("      <profile0 NAME=\"fresh\" VSIZE=\"0\" ACODEC=\"0\" ASPECT=\"0\" "
                          "TARGET=\"0\" VCODEC=\"0\" VFORMAT=\"0\" ABITRATE=\"0\" VBITRATE=\"0\" "
                          "EXTENSION=\"\" SAMPLERATE=\"0\"/>\n");
        // In the name, & and < are escaped but > is written as it is. A combo at its custom item
        // adds a child element even if its text is empty, as ABITRATE does; the index itself
        // remains in the attribute.
        QTest::newRow("every kind of value")
            << 1 << "Web & <small>"
            << QByteArray("      <profile0 NAME=\"Web &amp; &lt;small>\" QMAX=\"12\" "
                          "SAMEQ=\"true\" VSIZE=\"2\" ACODEC=\"0\" ASPECT=\"0\" FOURCC=\"DIVX\" "
                          "TARGET=\"0\" VCODEC=\"19\" VOLUME=\"\" _2PASS=\"true\" BFRAMES=\"2\" "
                          "VFORMAT=\"0\" ABITRATE=\"8\" "
                          "COPTIONS=\"-metadata title=&quot;a&amp;b&quot;\" VBITRATE=\"0\" "
                          "CROPRIGHT=\"8\" EXTENSION=\".mkv\" SAMPLERATE=\"0\">\n"
                          "        <VCODEC CUSTOM=\"libvpx\"/>\n"
                          "        <ABITRATE CUSTOM=\"\"/>\n"
                          "      </profile0>\n");
        // Every key of the record.
        QTest::newRow("every option")
            << 2 << "all"
            << QByteArray("      <profile0 NAME=\"all\" QMAX=\"31\" QMIN=\"2\" DEINT=\"true\" "
                          "QDIFF=\"3\" SAMEQ=\"true\" VSIZE=\"6\" ACODEC=\"14\" ASPECT=\"5\" "
                          "COPYTS=\"true\" FOURCC=\"t-fourcc_edit\" FQUANT=\"5\" PADTOP=\"6\" "
                          "TARGET=\"5\" VCODEC=\"19\" VOLUME=\"512\" _2PASS=\"true\" "
                          "BFRAMES=\"4\" BUFSIZE=\"t-bufsize_edit\" CROPTOP=\"8\" "
                          "GOPSIZE=\"t-gopsize_edit\" MAXRATE=\"t-maxrate_edit\" "
                          "MINRATE=\"t-minrate_edit\" NOAUDIO=\"true\" NOVIDEO=\"true\" "
                          "PADLEFT=\"4\" VFORMAT=\"22\" ABITRATE=\"8\" CHANNELS=\"6\" "
                          "COPTIONS=\"t-custom_options_edit\" CROPLEFT=\"16\" PADRIGHT=\"4\" "
                          "VBITRATE=\"20\" CROPRIGHT=\"16\" EXTENSION=\".mkv\" "
                          "FRAMERATE=\"t-framerate_edit\" OVERWRITE=\"true\" PADBOTTOM=\"6\" "
                          "BTOLERANCE=\"t-bt_edit\" CROPBOTTOM=\"8\" SAMPLERATE=\"5\">\n"
                          "        <VCODEC CUSTOM=\"c-vcodec_combo\"/>\n"
                          "        <VFORMAT CUSTOM=\"c-vformat_combo\"/>\n"
                          "        <ACODEC CUSTOM=\"c-acodec_combo\"/>\n"
                          "        <VSIZE CUSTOM=\"c-vsize_combo\"/>\n"
                          "        <VBITRATE CUSTOM=\"c-vbitrate_combo\"/>\n"
                          "        <ABITRATE CUSTOM=\"c-abitrate_combo\"/>\n"
                          "        <ASPECT CUSTOM=\"c-aspect_combo\"/>\n"
                          "        <TARGET CUSTOM=\"c-target_combo\"/>\n"
                          "        <SAMPLERATE CUSTOM=\"c-sample_combo\"/>\n"
                          "      </profile0>\n");
    }
    // Saves the prepared dialog under the row's name and compares the record with the expected
    // bytes.
    void recordBytes()
    {
        QFETCH(int, setup);
        QFETCH(QString, name);
        QFETCH(QByteArray, slot);
        // Has to run before the helpers below, which work on ffmpegform. With setup 0 neither of
        // them runs and the dialog is saved as created.
        start();
        if (setup == 1)
            every_kind_of_value();
        if (setup == 2)
            all_options();
        check_record(ffmpegform->profile_button, "ffmpeg", name, slot, state);
    }

    // Crosses the two ways of filling the dialog with the two ways of loading: the profiles window
    // and the quick menu of the main window.
    void roundTrip_data()
    {
        QTest::addColumn<int>("setup");
        QTest::addColumn<bool>("quick_menu");
        QTest::newRow("every option, Load button") << 0 << false;
        QTest::newRow("some options, Load button") << 1 << false;
        QTest::newRow("every option, quick menu") << 0 << true;
        QTest::newRow("some options, quick menu") << 1 << true;
    }
    // Saves a filled dialog, changes the dialog and the main window, loads the profile and expects
    // the old state back. The snapshot is taken before saving, so it describes what the user
    // entered.
    void roundTrip()
    {
        QFETCH(int, setup);
        QFETCH(bool, quick_menu);
        start();
        // From Reset, so that the spin edits of boxes that stay off are empty,
        // as a load leaves them.
        ffmpegform->reset_button->click();
        setup == 0 ? all_options() : some_options();
        const QStringList saved = state();
        const QString ext = ffmpegform->extension;
        save_as(QStringLiteral("round trip"));

        ffmpegform->reset_button->click();
        // Reset leaves the extension alone, so it has to be changed by hand here. The combo in the
        // main window gets the same other value, to show that the load sets both.
        ffmpegform->SetExtension(QStringLiteral(".other"));
        zarvoform->ExtCombo->setEditText(QStringLiteral(".other"));
        // Moves the choice away from ffmpeg, so that finding ffmpegrad chosen afterwards is the
        // work of the load.
        zarvoform->mencoderrad->setChecked(true);
        // Without a real difference at this point the comparison after the load would pass even if
        // nothing had been loaded.
        QVERIFY(state() != saved);

        if (quick_menu) {
            // The dialog changes while it and the profiles window stay hidden.
            QVERIFY(!ffmpegform->isVisible());
            load_from_quick_menu(zarvoform->MenuItem2, QStringLiteral("round trip"));
        } else {
            load_from_window(0);
        }
        // The empty first argument stands for a load without an error message; badValueEndsLoad
        // passes the expected text there.
        check_load_outcome({}, QStringLiteral("round trip"), zarvoform->ffmpegrad, nullptr, {});
        QCOMPARE(state(), saved);
        QCOMPARE(zarvoform->ExtCombo->currentText(), ext);

        check_saved_again(ffmpegform->profile_button);
    }

    // Four pairs with four rows each. "first" and "second" are the stored values, the remaining
    // columns are what the two boxes and their shared edit should show after the load.
    void pairs_data()
    {
        QTest::addColumn<QString>("first_key");
        QTest::addColumn<QString>("second_key");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("first_checked");
        QTest::addColumn<bool>("second_checked");
        QTest::addColumn<QString>("edit_text");
        QTest::addColumn<bool>("edit_enabled");
        const QStringList pairs[] = {{"CROPLEFT", "CROPRIGHT", "Crop_Left_check", "Crop_Right_check", "Crop_lr_edit"},
                                     {"CROPTOP", "CROPBOTTOM", "Crop_Top_check", "Crop_Bottom_check", "Crop_tb_edit"},
                                     {"PADLEFT", "PADRIGHT", "Pad_left_check", "Pad_Right_check", "Pad_lr_edit"},
                                     {"PADTOP", "PADBOTTOM", "Pad_Top_check", "Pad_bottom_check", "Pad_tb_edit"}};
        for (const QStringList &p : pairs) {
            // Starts a row named like "CROPLEFT both" and fills in the two keys. It returns the
            // row by reference so that the calls below can append the other six columns.
            const auto row = [&](const char *state) -> QTestData & {
                return QTest::newRow(qPrintable(p[0] + QLatin1Char(' ') + QLatin1String(state)))
                    << p[0] << p[1];
            };
            // There is one edit for two stored numbers, and the second key wins: 16 on the left
            // and 24 on the right load as 24.
            row("both") << "16" << "24" << true << true << "24" << true;
            row("first only") << "16" << "" << true << false << "16" << true;
            row("second only") << "" << "24" << false << true << "24" << true;
            row("neither") << "" << "" << false << false << "" << false;
        }
    }
    // Loads a profile that holds keys for one pair at most, into a dialog where all four pairs are
    // on and filled.
    void pairs()
    {
        QFETCH(QString, first_key);
        QFETCH(QString, second_key);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, first_checked);
        QFETCH(bool, second_checked);
        QFETCH(QString, edit_text);
        QFETCH(bool, edit_enabled);
        QStringList attrs;
        // An empty column means that the key is left out of the profile, not that it is stored
        // empty. The "first only" row of the first pair therefore passes just CROPLEFT=16.
        if (!first.isEmpty())
            attrs << first_key + "=" + first;
        if (!second.isEmpty())
            attrs << second_key + "=" + second;
        start(ff_profile(attrs));
        // Every pair starts with both sides on and an old value.
        Tffmpegform *f = ffmpegform;
        for (QCheckBox *b : {f->Crop_Left_check, f->Crop_Right_check, f->Crop_Top_check,
                             f->Crop_Bottom_check, f->Pad_left_check, f->Pad_Right_check,
                             f->Pad_Top_check, f->Pad_bottom_check})
            b->click();
        // Typed after the clicks above, which enable the edits. Text that survived the load would
        // read "old" or contain it.
        for (QLineEdit *e : {f->Crop_lr_edit, f->Crop_tb_edit, f->Pad_lr_edit, f->Pad_tb_edit})
            type(e, QStringLiteral("old"));

        load_from_window(0);
        QCOMPARE(boxes->errors, QStringList());
        const QStringList names = QStringList{"CROPLEFT", "CROPTOP", "PADLEFT", "PADTOP"};
        // The position of the key is the index into the three arrays below, so all four lists have
        // to keep the same order. PADLEFT, for example, gives 2, which selects Pad_left_check,
        // Pad_Right_check and Pad_lr_edit.
        const int p = names.indexOf(first_key);
        QCheckBox *const firsts[] = {f->Crop_Left_check, f->Crop_Top_check, f->Pad_left_check, f->Pad_Top_check};
        QCheckBox *const seconds[] = {f->Crop_Right_check, f->Crop_Bottom_check, f->Pad_Right_check, f->Pad_bottom_check};
        QLineEdit *const edits[] = {f->Crop_lr_edit, f->Crop_tb_edit, f->Pad_lr_edit, f->Pad_tb_edit};
        QCOMPARE(firsts[p]->isChecked(), first_checked);
        QCOMPARE(seconds[p]->isChecked(), second_checked);
        QCOMPARE(edits[p]->text(), edit_text);
        QCOMPARE(edits[p]->isEnabled(), edit_enabled);
        // The other pairs held no keys: both off, edit empty and disabled.
        for (int o = 0; o < 4; ++o) {
            if (o == p)
                continue;
            QVERIFY(!firsts[o]->isChecked());
            QVERIFY(!seconds[o]->isChecked());
            QCOMPARE(edits[o]->text(), QString());
            QVERIFY(!edits[o]->isEnabled());
        }
    }

    // "previous" is the item chosen before the load, "index" the one expected after it. The list
    // has 20 items, 0 to 18 plain and 19 custom, so 25 lies beyond the end.
    void combos_data()
    {
        QTest::addColumn<QString>("vcodec");
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("custom item") << "19" << 0 << 19 << "stored" << true;
        QTest::newRow("plain item, custom text not read") << "3" << 19 << 3 << "" << false;
        // An index beyond the list changes nothing: the custom item stays chosen and keeps the
        // typed text, although the profile offers "stored".
        QTest::newRow("beyond the items, custom before") << "25" << 19 << 19 << "typed" << true;
        QTest::newRow("beyond the items, plain before") << "25" << 2 << 2 << "" << false;
        // Unlike 25, the value -1 is applied. It clears the selection, and the edit is emptied and
        // disabled as for a plain item.
        QTest::newRow("no item") << "-1" << 19 << -1 << "" << false;
    }
    void combos()
    {
        QFETCH(QString, vcodec);
        QFETCH(int, previous);
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        // The child element is present in every row, so the plain row also shows that its text is
        // ignored unless the custom item is loaded.
        start(ff_profile({"VCODEC=" + vcodec}, "<VCODEC CUSTOM=\"stored\"/>"));
        pick(ffmpegform->vcodec_combo, previous);
        // Only the custom item enables the edit, so text is typed for that starting point alone.
        if (previous == 19)
            type(ffmpegform->vcodec_edit, QStringLiteral("typed"));
        load_from_window(0);
        QCOMPARE(boxes->errors, QStringList());
        QCOMPARE(ffmpegform->vcodec_combo->currentIndex(), index);
        QCOMPARE(ffmpegform->vcodec_edit->text(), text);
        QCOMPARE(ffmpegform->vcodec_edit->isEnabled(), enabled);
    }

    // Only the exact lower-case "true" ticks the box. Other spellings and an absent key load as
    // off, without ending the load the way a bad integer does.
    void flags_data()
    {
        QTest::addColumn<QStringList>("attrs");
        QTest::addColumn<bool>("checked");
        QTest::newRow("true") << QStringList{"_2PASS=true"} << true;
        QTest::newRow("True") << QStringList{"_2PASS=True"} << false;
        QTest::newRow("yes") << QStringList{"_2PASS=yes"} << false;
        QTest::newRow("1") << QStringList{"_2PASS=1"} << false;
        QTest::newRow("absent") << QStringList{} << false;
    }
    void flags()
    {
        QFETCH(QStringList, attrs);
        QFETCH(bool, checked);
        start(ff_profile(attrs));
        // Puts the box into the opposite of the expected state. Where a tick is expected, the new
        // dialog already has it off.
        if (!checked)
            ffmpegform->twopass_check->click();
        load_from_window(0);
        QCOMPARE(ffmpegform->twopass_check->isChecked(), checked);
    }

    // Each row has one value that does not convert to an integer and, with it, a key that shows
    // how far the load got. A bare "VCODEC" removes the key and "VCODEC=" stores it empty; both
    // give the same message. The test picks its extra checks by row name, so renaming a row
    // silently drops them.
    void badValueEndsLoad_data()
    {
        QTest::addColumn<QStringList>("attrs");
        QTest::addColumn<QString>("message");
        QTest::newRow("absent VCODEC") << QStringList{"VCODEC", "VFORMAT=5"} << "\"\" is an invalid integer";
        QTest::newRow("empty VCODEC") << QStringList{"VCODEC=", "VFORMAT=5"} << "\"\" is an invalid integer";
        QTest::newRow("VFORMAT abc") << QStringList{"VCODEC=3", "VFORMAT=abc"} << "\"abc\" is an invalid integer";
        QTest::newRow("QMAX 12a") << QStringList{"QMAX=12a", "QMIN=4"} << "\"12a\" is an invalid integer";
        QTest::newRow("CHANNELS abc") << QStringList{"BFRAMES=3", "CHANNELS=abc"} << "\"abc\" is an invalid integer";
    }
    // A load is not undone on a bad value: what was set before the bad key stays, and what comes
    // after it keeps the state from before the load.
    void badValueEndsLoad()
    {
        QFETCH(QStringList, attrs);
        QFETCH(QString, message);
        start(ff_profile(attrs));
        Tffmpegform *f = ffmpegform;
        // Marks the format with an item that no row stores. Still finding 2 later proves that
        // VFORMAT was not applied.
        pick(f->vformat_combo, 2);
        f->overwrite_check->click(); // the profile would turn it off
        zarvoform->Command_Memo->setPlainText(QStringLiteral("before"));
        zarvoform->mencoderrad->setChecked(true);
        // Kept to show at the end that a failed load leaves the profile file byte for byte as it
        // was.
        const QByteArray before = file();

        load_from_window(0);
        check_load_outcome(message, QStringLiteral("hand"), zarvoform->ffmpegrad,
                           zarvoform->mencoderrad, QStringLiteral("before"));
        // Applied up to the bad key ...
        QCOMPARE(zarvoform->ExtCombo->currentText(), QStringLiteral(".xyz"));
        QCOMPARE(f->extension, QStringLiteral(".xyz"));
        const QString row = QTest::currentDataTag();
        // Matches both "absent VCODEC" and "empty VCODEC". VFORMAT=5 is valid in these rows but
        // comes after the bad key, so the format keeps item 2.
        if (row.endsWith(QLatin1String(" VCODEC")))
            QCOMPARE(f->vformat_combo->currentIndex(), 2);
        if (row == QLatin1String("VFORMAT abc")) {
            // VCODEC is read before VFORMAT, so the 3 has arrived although the next key failed.
            QCOMPARE(f->vcodec_combo->currentIndex(), 3);
            QCOMPARE(f->vformat_combo->currentIndex(), 2);
        }
        if (row == QLatin1String("QMAX 12a")) {
            // The box is ticked before its number is converted, so a bad QMAX leaves it on with
            // the spin edit enabled. QMIN=4 is no longer reached.
            QVERIFY(f->qmax_check->isChecked());
            QVERIFY(f->qmax_spin->isEnabled());
            QVERIFY(!f->qmin_check->isChecked());
        }
        if (row == QLatin1String("CHANNELS abc")) {
            // BFRAMES is read before CHANNELS and is complete. CHANNELS itself has got as far as
            // the tick, as with QMAX above.
            QVERIFY(f->bframes_check->isChecked());
            QCOMPARE(lcl::spin_text(f->bframes_spin), QStringLiteral("3"));
            QVERIFY(f->channel_check->isChecked());
        }
        // ... and nothing after it.
        QVERIFY(f->overwrite_check->isChecked());
        QCOMPARE(file(), before);
    }
};

// Supplies main() with a QApplication, which the widgets need. The class with Q_OBJECT is defined
// in this .cpp, so the generated .moc has to be included after it.
QTEST_MAIN(FfmpegProfileTest)
#include "test_ffmpeg_profile.moc"
