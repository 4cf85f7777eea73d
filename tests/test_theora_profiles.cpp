// ffmpeg2theora profiles: the record as written by "Save as Profile", and
// loading it back into the dialog and the main window.
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

#include "main/Zarvomat.h"
#include "profiles/ZProfileForm.h"
#include "settings/fftheset.h"
#include "support/profiletest.h"
#include "support/testutil.h"

namespace {

using namespace profiletest;

// Click the box instead of setting it, so that handlers of clicked() run as well as those of
// toggled(). The box must be off beforehand, since a click on a checked box would clear it. A
// failing QVERIFY leaves only this helper: the test counts as failed, but the caller goes on with
// its next line.
void turn_on(QCheckBox *box)
{
    QVERIFY(!box->isChecked());
    box->click();
}

// Every control of the dialog, and its extension.
QStringList state()
{
    // Entries read like "width_edit '320' on", "aspect_combo 6 on" or "size_check checked". The
    // rows of loaderSurprises_data() and the replacement in roundTrip() depend on this spelling.
    return dialog_state(fftheset, fftheset->get_extension());
}

// What the dialog promises whatever happened: each optional input enabled
// exactly while its box is on, each custom edit exactly at "custom", each
// spin edit on its track bar's value.
void check_invariants()
{
    Tfftheset *f = fftheset;
    // One box may govern several inputs, such as both size edits or a track bar with its spin
    // edit. The custom edits of the two combos are left out because they follow the selected item,
    // not a box.
    const struct {
        QCheckBox *box;
        QList<QWidget *> inputs;
    } optional[] = {{f->size_check, {f->width_edit, f->height_edit}},
                    {f->framerate_check, {f->framerate_edit}},
                    {f->bitrate_check, {f->bitrate_track, f->bitrate_spin}},
                    {f->quali_check, {f->qual_track, f->qual_spin}},
                    {f->audio_bitrate_check, {f->audio_bitrate_track, f->audio_bitrate_spin}},
                    {f->audio_qual_check, {f->audio_qual_track, f->audio_qual_spin}},
                    {f->channel_check, {f->channel_spin}},
                    {f->custom_check, {f->custom_opt_edit}}};
    // The condition reads the same for every widget, so the object name in the message is what
    // tells a failing input from the others.
    for (const auto &o : optional)
        for (const QWidget *w : o.inputs)
            QVERIFY2(w->isEnabled() == o.box->isChecked(), qPrintable(w->objectName()));
    // Compared by text, not by index, because "custom" sits at index 6 in the aspect combo but at
    // 5 in the sample combo.
    QCOMPARE(f->aspect_custom_edit->isEnabled(), f->aspect_combo->currentText() == "custom");
    QCOMPARE(f->sample_edit->isEnabled(), f->sample_combo->currentText() == "custom");
    // Holds for clamped values too: after a load of VBITRATE=20000 both controls must show 16778.
    QCOMPARE(f->bitrate_spin->value(), f->bitrate_track->value());
    QCOMPARE(f->qual_spin->value(), f->qual_track->value());
    QCOMPARE(f->audio_bitrate_spin->value(), f->audio_bitrate_track->value());
    QCOMPARE(f->audio_qual_spin->value(), f->audio_qual_track->value());
}

// A hand-written ffmpeg2theora profile "hand" in slot 0 that loads cleanly,
// changed by attrs: KEY=VALUE sets a key, a bare KEY removes it.
QByteArray theo_profile(const QStringList &attrs, const QString &children = {})
{
    // ASPECT and SAMPLERATE have defaults here because a load fails when either is missing or not
    // a number. "ASPECT=6" in attrs replaces the 0, while a bare "SAMPLERATE" drops the key and so
    // provokes the error for empty text.
    return hand_profile("ffmpeg2theora",
                        {{"NAME", "hand"}, {"EXTENSION", ".ogx"}, {"ASPECT", "0"},
                         {"SAMPLERATE", "0"}},
                        attrs, children);
}

} // namespace

// The tests drive the real dialog and compare three things: the bytes a save writes, the controls
// after a save and a load, and the controls after loading hand-written records. Each test calls
// start() before it touches fftheset or the main window, then brings the dialog into a known state
// with one of the setup helpers below. Expected values in the tables are tied to the numbers in
// those helpers, so a change in one needs a change in the other.
class TheoraProfilesTest : public QObject, profiletest::Fixture {
    Q_OBJECT

    void save_as(const QString &name) { save_with(fftheset->save_proBtn, name); }

    // Every box on, both custom items with texts.
    void every_option()
    {
        // The values differ from the start values (bit rate 600, quality 5, audio bit rate 32,
        // audio quality 0), so an option lost on the way to the record or back shows up in a
        // comparison.
        Tfftheset *f = fftheset;
        f->SetExtension(QStringLiteral(".ogv"));
        // Index 6 is "custom". It is picked before typing because the edit beside it is enabled
        // only while that item is selected; the boxes below go on before their inputs for the same
        // reason.
        pick(f->aspect_combo, 6);
        type(f->aspect_custom_edit, QStringLiteral("2.35:1"));
        turn_on(f->size_check);
        type(f->width_edit, QStringLiteral("320"));
        type(f->height_edit, QStringLiteral("240"));
        turn_on(f->bitrate_check);
        // Set through the spin edit, while the video quality below is set through its track bar,
        // so the link within such a pair is used from both sides.
        f->bitrate_spin->setValue(1200);
        turn_on(f->quali_check);
        f->qual_track->setValue(8);
        turn_on(f->framerate_check);
        type(f->framerate_edit, QStringLiteral("25"));
        pick(f->sample_combo, 5);
        type(f->sample_edit, QStringLiteral("32000"));
        turn_on(f->audio_bitrate_check);
        f->audio_bitrate_track->setValue(192);
        turn_on(f->audio_qual_check);
        f->audio_qual_spin->setValue(7);
        turn_on(f->channel_check);
        f->channel_spin->setValue(2);
        for (QCheckBox *b : {f->deint_check, f->av_sync_check, f->noaud_check, f->opti_check})
            turn_on(b);
        turn_on(f->custom_check);
        // Quotes and an ampersand force escaping: recordBytes expects --artist &quot;A&amp;B&quot;
        // in the record.
        type(f->custom_opt_edit, QStringLiteral("--artist \"A&B\""));
    }

    // Plain items and a few boxes; the rest at the start values.
    void some_options()
    {
        // Size, bit rate, frame rate and channels stay off, so their keys are absent from the
        // record and the load has to cope without them. The two qualities are set from the
        // opposite side to every_option(): spin edit for video, track bar for audio.
        Tfftheset *f = fftheset;
        f->SetExtension(QStringLiteral(".ogg"));
        pick(f->aspect_combo, 4);
        pick(f->sample_combo, 3);
        turn_on(f->quali_check);
        f->qual_spin->setValue(7);
        turn_on(f->audio_qual_check);
        f->audio_qual_track->setValue(3);
        turn_on(f->av_sync_check);
    }

    // What the user had before the loads of the surprises table.
    void old_settings()
    {
        // Every value is chosen to be recognisable afterwards: where a row expects 'typed', 'sold'
        // or 128, the load has left that control alone.
        Tfftheset *f = fftheset;
        f->SetExtension(QStringLiteral(".old"));
        pick(f->aspect_combo, 6);
        type(f->aspect_custom_edit, QStringLiteral("typed"));
        pick(f->sample_combo, 5);
        type(f->sample_edit, QStringLiteral("sold"));
        turn_on(f->framerate_check);
        type(f->framerate_edit, QStringLiteral("25"));
        turn_on(f->size_check);
        type(f->width_edit, QStringLiteral("old"));
        type(f->height_edit, QStringLiteral("old"));
        turn_on(f->bitrate_check);
        f->bitrate_spin->setValue(1200);
        // Off, with a moved value.
        turn_on(f->quali_check);
        f->qual_track->setValue(3);
        // The second click clears the box but the track bar stays at 3. A load without VQUALI must
        // bring it back to 5, which could not be told from an untouched control if it still stood
        // at its start value.
        f->quali_check->click();
        turn_on(f->channel_check);
        f->channel_spin->setValue(6);
        turn_on(f->audio_bitrate_check);
        f->audio_bitrate_track->setValue(128);
        turn_on(f->audio_qual_check);
        f->audio_qual_track->setValue(-1);
        for (QCheckBox *b : {f->deint_check, f->av_sync_check, f->noaud_check, f->opti_check})
            turn_on(b);
        turn_on(f->custom_check);
        type(f->custom_opt_edit, QStringLiteral("-x"));
        // The memo text and the radio button below are handed to check_load_outcome() in
        // loaderSurprises() as the main window's state before the load.
        zarvoform->Command_Memo->setPlainText(QStringLiteral("before"));
        zarvoform->mencoderrad->setChecked(true);
    }

private slots:
    // QtTest calls init() and cleanup() around each data row, not just once per test function, so
    // no row inherits the dialog settings of the row before.
    void init() { set_up(); }
    void cleanup() { tear_down(); }

    void recordBytes_data()
    {
        // setup 0 keeps the dialog as created, 1 runs every_option(), and 2 applies the edge
        // settings in recordBytes(). slot is compared as exact bytes, so the order of the
        // attributes counts, and that order is neither alphabetical nor the order of the controls.
        QTest::addColumn<int>("setup");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("slot");
        // An option whose box is off leaves no key at all, not even an empty one. The name, the
        // extension and both combo indexes are written in each row.
        QTest::newRow("dialog as created")
            << 0 << "fresh"
            << QByteArray("      <profile0 NAME=\"fresh\" ASPECT=\"0\" EXTENSION=\"\" "
                          "SAMPLERATE=\"0\"/>\n");
        // The combo index goes into the attribute ASPECT="6" and the typed text into a child
        // element of the same name. In the profile name & and < are escaped, while > stays as it
        // is, which XML permits in an attribute.
        QTest::newRow("every option")
            << 1 << "Theora & <web>"
            << QByteArray("      <profile0 NAME=\"Theora &amp; &lt;web>\" WIDTH=\"320\" "
                          "AQUALI=\"7\" ASPECT=\"6\" AVSYNC=\"true\" HEIGHT=\"240\" VQUALI=\"8\" "
                          "NOAUDIO=\"true\" ABITRATE=\"192\" CHANNELS=\"2\" OPTIMIZE=\"true\" "
                          "VBITRATE=\"1200\" EXTENSION=\".ogv\" FRAMERATE=\"25\" "
                          "CUSTOMOPTS=\"--artist &quot;A&amp;B&quot;\" SAMPLERATE=\"5\" "
                          "DEINTERLACE=\"true\">\n"
                          "        <ASPECT CUSTOM=\"2.35:1\"/>\n"
                          "        <SAMPLERATE CUSTOM=\"32000\"/>\n"
                          "      </profile0>\n");
        // Size on with both edits empty, the bit rate untouched since start,
        // the audio quality at its lowest, custom aspect with no text.
        QTest::newRow("edges")
            << 2 << "edge "
            << QByteArray("      <profile0 NAME=\"edge \" WIDTH=\"\" AQUALI=\"-2\" ASPECT=\"6\" "
                          "HEIGHT=\"\" VBITRATE=\"600\" EXTENSION=\"\" SAMPLERATE=\"0\">\n"
                          "        <ASPECT CUSTOM=\"\"/>\n"
                          "      </profile0>\n");
    }
    void recordBytes()
    {
        QFETCH(int, setup);
        QFETCH(QString, name);
        QFETCH(QByteArray, slot);
        start();
        Tfftheset *f = fftheset;
        if (setup == 1)
            every_option();
        if (setup == 2) {
            // The box alone decides whether the keys are written: nothing is typed, yet the record
            // has WIDTH="" and HEIGHT="".
            turn_on(f->size_check);
            turn_on(f->bitrate_check);
            turn_on(f->audio_qual_check);
            f->audio_qual_track->setValue(f->audio_qual_track->minimum());
            pick(f->aspect_combo, 6);
        }
        // state is passed as a function, not as a result, so the helper can read the controls at a
        // moment of its own choosing.
        check_record(fftheset->save_proBtn, "ffmpeg2theora", name, slot, state);
    }

    void blankNameEndsSilently_data()
    {
        QTest::addColumn<QString>("name");
        // A cancelled question gives an empty name, and names made only of blanks or control
        // characters must end the save in the same way.
        QTest::newRow("cancel") << "";
        QTest::newRow("blanks") << "   ";
        QTest::newRow("control characters") << "\t\n \r";
    }
    void blankNameEndsSilently()
    {
        QFETCH(QString, name);
        start();
        every_option();
        // The store is not even opened: it would write the file anew.
        QVERIFY(QFile::remove(sandbox->confpath()));
        save_as(name);
        QCOMPARE(boxes->messages, QStringList());
        QCOMPARE(boxes->errors, QStringList());
        QVERIFY(!QFile::exists(sandbox->confpath()));
    }

    void roundTrip_data()
    {
        // Here setup 0 means every_option() and 1 some_options(), unlike the numbering in
        // recordBytes_data(). Both ways of loading must lead to the same result.
        QTest::addColumn<int>("setup");
        QTest::addColumn<bool>("quick_menu");
        QTest::newRow("every option, Load button") << 0 << false;
        QTest::newRow("every option, quick menu") << 0 << true;
        QTest::newRow("some options, Load button") << 1 << false;
        QTest::newRow("some options, quick menu") << 1 << true;
    }
    void roundTrip()
    {
        QFETCH(int, setup);
        QFETCH(bool, quick_menu);
        start();
        setup == 0 ? every_option() : some_options();
        // Taken before the save and left non-const, because the channel entry may have to be
        // adapted before the final comparison.
        QStringList saved = state();
        const QString ext = fftheset->get_extension();
        save_as(QStringLiteral("round trip"));
        QCOMPARE(boxes->messages, QStringList());

        // The reset and the foreign extension move everything away from the saved state. Without
        // this, a load that did nothing would pass; the QVERIFY below makes sure the states really
        // differ.
        fftheset->resetBtn->click();
        fftheset->SetExtension(QStringLiteral(".other"));
        zarvoform->ExtCombo->setEditText(QStringLiteral(".other"));
        zarvoform->mencoderrad->setChecked(true);
        QVERIFY(state() != saved);

        if (quick_menu)
            load_from_quick_menu(zarvoform->fftheo_submenu, QStringLiteral("round trip"));
        else
            load_from_window(1);
        check_load_outcome({}, QStringLiteral("round trip"), zarvoform->fftherad, nullptr, {});
        // A channel count that was not stored leaves the spin edit empty.
        if (!fftheset->channel_check->isChecked())
            saved.replaceInStrings(QStringLiteral("channel_spin '0' off"),
                                   QStringLiteral("channel_spin '' off"));
        QCOMPARE(state(), saved);
        check_invariants();
        // The load must carry the extension into the main window too, where ".other" was set
        // above.
        QCOMPARE(zarvoform->ExtCombo->currentText(), ext);

        check_saved_again(fftheset->save_proBtn);
    }

    // One hand-written profile per row over the old settings; a row with an
    // error ends the load at its key, after the keys before it.
    void loaderSurprises_data()
    {
        // attrs and children go to theo_profile(). An empty error means the load runs to its end.
        // expected names only the entries a row is about, and all rows start from old_settings().
        QTest::addColumn<QStringList>("attrs");
        QTest::addColumn<QString>("children");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("expected");
        // These texts differ from 'typed' and 'sold', so it is visible whether the child elements
        // were read.
        const QString stored = QStringLiteral("<ASPECT CUSTOM=\"stored\"/><SAMPLERATE CUSTOM=\"s\"/>");
        QTest::newRow("WIDTH without HEIGHT")
            << QStringList{"WIDTH=320"} << "" << ""
            << QStringList{"size_check checked", "width_edit '320' on", "height_edit '' on"};
        // WIDTH alone decides about the size: without it the box goes off and both edits are
        // emptied, although HEIGHT=240 is stored.
        QTest::newRow("HEIGHT without WIDTH")
            << QStringList{"HEIGHT=240"} << "" << ""
            << QStringList{"size_check unchecked", "width_edit '' off", "height_edit '' off"};
        QTest::newRow("custom index with its text")
            << QStringList{"ASPECT=6", "SAMPLERATE=5"} << stored << ""
            << QStringList{"aspect_combo 6 on", "aspect_custom_edit 'stored' on", "sample_combo 5 on",
                           "sample_edit 's' on"};
        // A plain index disables the custom edit without clearing it, so the text typed earlier
        // survives.
        QTest::newRow("plain index, custom text not read")
            << QStringList{"ASPECT=2", "SAMPLERATE=1"} << stored << ""
            << QStringList{"aspect_combo 2 on", "aspect_custom_edit 'typed' off", "sample_combo 1 on",
                           "sample_edit 'sold' off"};
        // The aspect combo has items 0 to 6 and the sample combo 0 to 5, so both stored numbers
        // lie one past the end. They raise no error, and the stored texts stay unread although
        // "custom" is still selected.
        QTest::newRow("index equal to the item count keeps the selection")
            << QStringList{"ASPECT=7", "SAMPLERATE=6"} << stored << ""
            << QStringList{"aspect_combo 6 on", "aspect_custom_edit 'typed' on", "sample_combo 5 on",
                           "sample_edit 'sold' on"};
        QTest::newRow("CHANNELS absent")
            << QStringList{} << "" << ""
            << QStringList{"channel_check unchecked", "channel_spin '' off"};
        QTest::newRow("CHANNELS stored")
            << QStringList{"CHANNELS=2"} << "" << ""
            << QStringList{"channel_check checked", "channel_spin '2' on"};
        // old_settings() left 1200, 3, 128 and -1 here, so each of the four pairs must really be
        // set back, not merely disabled.
        QTest::newRow("absent track values take the start values")
            << QStringList{} << "" << ""
            << QStringList{"bitrate_check unchecked", "bitrate_track 600 off", "bitrate_spin '600' off",
                           "qual_track 5 off", "qual_spin '5' off", "audio_bitrate_track 32 off",
                           "audio_bitrate_spin '32' off", "audio_qual_track 0 off",
                           "audio_qual_spin '0' off"};
        QTest::newRow("track values")
            << QStringList{"VQUALI=8", "AQUALI=-2", "ABITRATE=500"} << "" << ""
            << QStringList{"quali_check checked", "qual_track 8 on", "qual_spin '8' on",
                           "audio_qual_track -2 on", "audio_qual_spin '-2' on",
                           "audio_bitrate_track 500 on", "audio_bitrate_spin '500' on"};
        // Too large a number is no error: it is cut to the track bar's maximum, and the spin edit
        // follows.
        QTest::newRow("track value past the range")
            << QStringList{"VBITRATE=20000"} << "" << ""
            << QStringList{"bitrate_track 16778 on", "bitrate_spin '16778' on"};
        // The match is exact and case-sensitive. True, yes and 1 all count as off and clear boxes
        // that old_settings() had turned on.
        QTest::newRow("flags only by \"true\"")
            << QStringList{"DEINTERLACE=true", "AVSYNC=True", "NOAUDIO=yes", "OPTIMIZE=1"} << "" << ""
            << QStringList{"deint_check checked", "av_sync_check unchecked", "noaud_check unchecked",
                           "opti_check unchecked"};
        // The frame rate is handled as text, so a fraction passes where a conversion to an integer
        // would fail.
        QTest::newRow("texts with their boxes")
            << QStringList{"FRAMERATE=30000/1001", "CUSTOMOPTS=--nosound"} << "" << ""
            << QStringList{"framerate_check checked", "framerate_edit '30000/1001' on",
                           "custom_check checked", "custom_opt_edit '--nosound' on"};

        // An absent key is read as empty text, so a missing number gives this message, not one of
        // its own.
        const QString empty = QStringLiteral("\"\" is an invalid integer");
        const QString abc = QStringLiteral("\"abc\" is an invalid integer");
        // The error rows pin down the order in which keys are applied: controls of earlier keys
        // show the new values, later ones still show old_settings(). Here neither combo has moved
        // yet.
        QTest::newRow("ASPECT abc")
            << QStringList{"ASPECT=abc"} << "" << abc
            << QStringList{"aspect_combo 6 on", "aspect_custom_edit 'typed' on", "sample_combo 5 on"};
        QTest::newRow("SAMPLERATE absent")
            << QStringList{"ASPECT=3", "SAMPLERATE"} << stored << empty
            << QStringList{"aspect_combo 3 on", "aspect_custom_edit 'typed' off", "sample_combo 5 on",
                           "sample_edit 'sold' on", "framerate_edit '25' on"};
        // The box is turned on before its value is converted. It was off with the track bar at 3,
        // and the bad number leaves it checked with that 3, while the channels further on are
        // untouched.
        QTest::newRow("VQUALI abc")
            << QStringList{"WIDTH=640", "VBITRATE=900", "VQUALI=abc"} << "" << abc
            << QStringList{"width_edit '640' on", "height_edit '' on", "bitrate_track 900 on",
                           "bitrate_spin '900' on", "quali_check checked", "qual_track 3 on",
                           "qual_spin '3' on", "channel_check checked", "channel_spin '6' on"};
        // ABITRATE=64 is valid but comes after the bad key, so 128 stays.
        QTest::newRow("CHANNELS abc")
            << QStringList{"VQUALI=4", "CHANNELS=abc", "ABITRATE=64"} << "" << abc
            << QStringList{"qual_track 4 on", "channel_check checked", "channel_spin '6' on",
                           "audio_bitrate_track 128 on", "noaud_check checked"};
        // The absent CHANNELS has already cleared its box and 64 has arrived, but the flags and
        // custom options come later and keep their old values.
        QTest::newRow("AQUALI abc")
            << QStringList{"ABITRATE=64", "AQUALI=abc"} << "" << abc
            << QStringList{"channel_check unchecked", "audio_bitrate_track 64 on",
                           "audio_qual_track -1 on", "deint_check checked",
                           "custom_opt_edit '-x' on"};
    }
    void loaderSurprises()
    {
        QFETCH(QStringList, attrs);
        QFETCH(QString, children);
        QFETCH(QString, error);
        QFETCH(QStringList, expected);
        start(theo_profile(attrs, children));
        old_settings();
        // Loading must only read: the store is compared with these bytes afterwards, for failed
        // loads as well.
        const QByteArray before = file();

        load_from_window(1);
        expect_in(state(), expected);
        // The extension comes first, so it is applied whatever follows.
        QCOMPARE(fftheset->get_extension(), QStringLiteral(".ogx"));
        QCOMPARE(zarvoform->ExtCombo->currentText(), QStringLiteral(".ogx"));
        QCOMPARE(file(), before);
        check_load_outcome(error, QStringLiteral("hand"), zarvoform->fftherad,
                           zarvoform->mencoderrad, QStringLiteral("before"));
        // A failed load stops partway through the keys, so the pairs are checked only after one
        // that ran to its end.
        if (error.isEmpty())
            check_invariants();
    }
};

// The macro supplies main() with a QApplication, which widgets need. The .moc include must follow
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TheoraProfilesTest)
#include "test_theora_profiles.moc"
