// The ffmpeg2theora settings dialog: start values, the custom and check
// rules, the track/spin mirrors, Ok and Reset, driven through its controls.
#include <QApplication>
#include <QtTest>

#include "platform/lcl.h"
#include "settings/fftheset.h"
#include "support/dialogtest.h"

using namespace dialogtest;

// Exercises a settings dialog from the outside: it clicks, types and sets values in the controls,
// then reads their state back. Qt Test calls init before and cleanup after each test slot and each
// data row, so a run starts with a newly built dialog in d and does not depend on the tests before
// it. The _data slots fill tables that give controls by object name, and the matching test looks
// them up through child. Rows hold names and not pointers because the _data slots run while d is
// still null.
class FfthesetTest : public QObject {
    Q_OBJECT
    Tfftheset *d = nullptr;

    template <typename T> T *child(const QString &name) { return dialogtest::child<T>(d, name); }

private slots:
    void init()
    {
        // A binding to a missing slot would only warn at run time.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("connect")));
        // Built only after the pattern is set, since warnings given before that call are not
        // caught. Qt's warning for a failed binding starts with "QObject::connect", which the
        // pattern matches.
        d = new Tfftheset;
    }
    void cleanup()
    {
        // A failing QCOMPARE or QVERIFY leaves the test slot at once, so the dialog is freed here,
        // where it also happens after a failure.
        delete d;
        d = nullptr;
    }

    void startState()
    {
        QCOMPARE(d->windowTitle(), QStringLiteral("ffmpeg2theora settings"));
        QCOMPARE(d->objectName(), QStringLiteral("fftheset"));
        QCOMPARE(d->PageControl1->count(), 3);
        QCOMPARE(d->PageControl1->tabText(0), QStringLiteral("Video Options"));
        QCOMPARE(d->PageControl1->tabText(1), QStringLiteral("Audio Options"));
        QCOMPARE(d->PageControl1->tabText(2), QStringLiteral("Misc. Options"));
        QCOMPARE(d->PageControl1->currentWidget(), d->TabSheet1);
        // The dialog is not shown yet; focusWidget then tells which child will take the focus once
        // the window becomes active.
        QCOMPARE(d->focusWidget(), d->size_check);
        QCOMPARE(d->okBtn->text(), QStringLiteral("Ok"));
        QCOMPARE(d->save_proBtn->text(), QStringLiteral("Save as Profile"));
        QCOMPARE(d->resetBtn->text(), QStringLiteral("Reset"));
        QCOMPARE(d->GroupBox1->title(), QStringLiteral("Aspect"));
        QCOMPARE(d->GroupBox2->title(), QStringLiteral("Sample Rate"));
        QCOMPARE(d->Label4->text(), QStringLiteral("x"));
        QVERIFY(d->Label4->font().bold());

        // The order counts as well as the text: customItem and resetRestoresStart address "custom"
        // by its index, 6 in this list and 5 in the sample list.
        QCOMPARE(items_of(d->aspect_combo),
                 QStringList({"default", "1:1", "4:3", "5:4", "16:9", "16:10", "custom"}));
        QCOMPARE(items_of(d->sample_combo),
                 QStringList({"default", "11025", "22050", "44100", "48000", "custom"}));
        QVERIFY(!d->aspect_combo->isEditable());
        QVERIFY(!d->sample_combo->isEditable());
        QCOMPARE(d->aspect_combo->currentIndex(), 0);
        QCOMPARE(d->sample_combo->currentIndex(), 0);

        const QList<std::pair<QString, QString>> checks = {
            {"size_check", "Video Size"},          {"bitrate_check", "Video Bitrate"},
            {"quali_check", "Video Quality"},      {"framerate_check", "Framerate"},
            {"audio_bitrate_check", "Audio Bitrate"}, {"audio_qual_check", "Audio Quality"},
            {"channel_check", "Channels"},         {"deint_check", "Deinterlace"},
            {"av_sync_check", "A/V sync"},         {"noaud_check", "No Audio"},
            {"opti_check", "optimize"},            {"custom_check", "use custom options"}};
        for (const auto &[name, caption] : checks) {
            QCOMPARE(child<QCheckBox>(name)->text(), caption);
            // The name goes along as the message, so a failure inside the loop tells which box it
            // was.
            QVERIFY2(!child<QCheckBox>(name)->isChecked(), qPrintable(name));
        }

        // Four of these edits depend on check boxes and two on the "custom" item of a combo box.
        // None of those is chosen at the start, so all six are off.
        for (const char *name : {"aspect_custom_edit", "width_edit", "height_edit",
                                 "framerate_edit", "sample_edit", "custom_opt_edit"}) {
            QVERIFY2(!child<QLineEdit>(name)->isEnabled(), name);
            QVERIFY2(child<QLineEdit>(name)->text().isEmpty(), name);
        }
    }

    // Both halves of a track and spin pair have the same limits and start value. The mirroring
    // needs this: a value that one side accepts must fit the other.
    void ranges_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("start");
        // Zero means that the row says nothing about the page step; the spin boxes and the short
        // quality tracks use it.
        QTest::addColumn<int>("page");
        QTest::newRow("bitrate_track") << "bitrate_track" << 1 << 16778 << 600 << 100;
        QTest::newRow("bitrate_spin") << "bitrate_spin" << 1 << 16778 << 600 << 0;
        QTest::newRow("qual_track") << "qual_track" << 0 << 10 << 5 << 0;
        QTest::newRow("qual_spin") << "qual_spin" << 0 << 10 << 5 << 0;
        QTest::newRow("audio_bitrate_track") << "audio_bitrate_track" << 32 << 500 << 32 << 10;
        QTest::newRow("audio_bitrate_spin") << "audio_bitrate_spin" << 32 << 500 << 32 << 0;
        QTest::newRow("audio_qual_track") << "audio_qual_track" << -2 << 10 << 0 << 0;
        QTest::newRow("audio_qual_spin") << "audio_qual_spin" << -2 << 10 << 0 << 0;
        QTest::newRow("channel_spin") << "channel_spin" << 0 << 100 << 0 << 0;
    }
    // Fetches the control as a plain QWidget and lets the casts decide how to read it, so one
    // table covers sliders and spin boxes.
    void ranges()
    {
        QFETCH(QString, name);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, start);
        QFETCH(int, page);
        QWidget *w = child<QWidget>(name);
        QVERIFY(!w->isEnabled());
        if (auto *t = qobject_cast<QSlider *>(w)) {
            QCOMPARE(t->minimum(), minimum);
            QCOMPARE(t->maximum(), maximum);
            QCOMPARE(t->value(), start);
            if (page)
                QCOMPARE(t->pageStep(), page);
        } else {
            auto *s = qobject_cast<QSpinBox *>(w);
            // Ends the row if the control is neither a slider nor a spin box, before the null
            // pointer would be used.
            QVERIFY(s);
            QCOMPARE(s->minimum(), minimum);
            QCOMPARE(s->maximum(), maximum);
            QCOMPARE(s->value(), start);
            // The text is compared besides the value because the edit of a spin box can be emptied
            // on its own, as resetShowsEmptiedChannels does.
            QCOMPARE(lcl::spin_text(s), QString::number(start));
        }
    }

    // "custom" (by its text) enables the edit; any other item disables it and
    // keeps what was typed; setting the index from code runs nothing.
    void customItem_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("edit");
        // Index of the "custom" item: the last of seven entries gives 6, the last of six gives 5.
        QTest::addColumn<int>("custom");
        QTest::newRow("aspect") << "aspect_combo" << "aspect_custom_edit" << 6;
        QTest::newRow("sample") << "sample_combo" << "sample_edit" << 5;
    }
    void customItem()
    {
        QFETCH(QString, combo);
        QFETCH(QString, edit);
        QFETCH(int, custom);
        auto *c = child<QComboBox>(combo);
        auto *e = child<QLineEdit>(edit);

        custom_edit_follows(c, e, custom);
        // A failed check inside custom_edit_follows returns only from that helper, so the failure
        // has to be asked for here to end this test too.
        if (QTest::currentTestFailed())
            return;
        // The profile loader calls the handler itself after setting the index.
        if (combo == QLatin1String("aspect_combo"))
            d->aspect_comboChange();
        else
            d->sample_comboChange();
        // This needs the combo to stand on the custom item when the handler is called, so the test
        // relies on where custom_edit_follows leaves it.
        QVERIFY(e->isEnabled());

        // The rule is the item's text, not its place in the list.
        c->setItemText(custom, QStringLiteral("Custom"));
        // Item 0 turns the edit off first. Choosing the renamed item must then not turn it on,
        // which also shows that "Custom" with a capital does not match.
        pick(c, 0);
        pick(c, custom);
        QVERIFY(!e->isEnabled());
    }

    // Eight of the twelve boxes control inputs and are listed here; plainFlagsEnableNothing covers
    // the other four.
    void checkBoxes_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QStringList>("inputs");
        QTest::newRow("size") << "size_check" << QStringList{"width_edit", "height_edit"};
        QTest::newRow("framerate") << "framerate_check" << QStringList{"framerate_edit"};
        QTest::newRow("bitrate") << "bitrate_check" << QStringList{"bitrate_track", "bitrate_spin"};
        QTest::newRow("quali") << "quali_check" << QStringList{"qual_track", "qual_spin"};
        QTest::newRow("audio_bitrate")
            << "audio_bitrate_check" << QStringList{"audio_bitrate_track", "audio_bitrate_spin"};
        QTest::newRow("audio_qual")
            << "audio_qual_check" << QStringList{"audio_qual_track", "audio_qual_spin"};
        QTest::newRow("channel") << "channel_check" << QStringList{"channel_spin"};
        QTest::newRow("custom") << "custom_check" << QStringList{"custom_opt_edit"};
    }
    void checkBoxes()
    {
        QFETCH(QString, check);
        QFETCH(QStringList, inputs);
        auto *box = child<QCheckBox>(check);

        box->click();
        QStringList values;
        for (const QString &n : inputs) {
            QVERIFY2(child<QWidget>(n)->isEnabled(), qPrintable(n));
            give_value(child<QWidget>(n));
        }
        // Read in a second loop, after all inputs have their values. In a mirrored pair, setting
        // the spin box also moves the track, so a value noted in the first loop could be outdated.
        for (const QString &n : inputs)
            values << value_of(child<QWidget>(n));

        // The second click unchecks the box: the inputs go off but must keep what they were given.
        box->click();
        for (int i = 0; i < inputs.size(); ++i) {
            QVERIFY2(!child<QWidget>(inputs[i])->isEnabled(), qPrintable(inputs[i]));
            QCOMPARE(value_of(child<QWidget>(inputs[i])), values[i]);
        }

        // From code the same rule holds.
        lcl::set_checked(box, true);
        for (const QString &n : inputs)
            QVERIFY2(child<QWidget>(n)->isEnabled(), qPrintable(n));
    }

    void plainFlagsEnableNothing()
    {
        // Collected before the clicks, so the list holds exactly the widgets that the four flags
        // must leave disabled.
        const QList<QWidget *> before = disabled_widgets(d);
        for (QCheckBox *c : {d->deint_check, d->av_sync_check, d->noaud_check, d->opti_check})
            c->click();
        for (QWidget *w : before)
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    }

    // Typing into the spin edit moves the track bar, and the other way round.
    void mirrors_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("track");
        QTest::addColumn<QString>("spin");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("steps");
        // Expected end value, typed plus steps: 1200 + 3 = 1203, since each Right key has to move
        // the track by one.
        QTest::addColumn<int>("moved");
        QTest::newRow("bitrate") << "bitrate_check" << "bitrate_track" << "bitrate_spin" << "1200"
                                 << 3 << 1203;
        QTest::newRow("quality") << "quali_check" << "qual_track" << "qual_spin" << "2" << 6 << 8;
        QTest::newRow("audio bitrate") << "audio_bitrate_check" << "audio_bitrate_track"
                                       << "audio_bitrate_spin" << "192" << 2 << 194;
        // Starts at the lower limit and takes 12 steps to reach 10, the upper one, so it walks the
        // whole range across zero.
        QTest::newRow("audio quality") << "audio_qual_check" << "audio_qual_track"
                                       << "audio_qual_spin" << "-2" << 12 << 10;
    }
    void mirrors()
    {
        QFETCH(QString, check);
        QFETCH(QString, track);
        QFETCH(QString, spin);
        QFETCH(QString, typed);
        QFETCH(int, steps);
        QFETCH(int, moved);
        auto *t = child<QSlider>(track);
        auto *s = child<QSpinBox>(spin);
        // The pair starts disabled, and a disabled widget takes no key input, so its box is
        // checked first.
        child<QCheckBox>(check)->click();

        // With the old text selected, the typed digits replace it; otherwise they would be added
        // to the start value.
        s->selectAll();
        QTest::keyClicks(s, typed);
        QCOMPARE(s->value(), typed.toInt());
        QCOMPARE(t->value(), typed.toInt());

        for (int i = 0; i < steps; ++i)
            QTest::keyClick(t, Qt::Key_Right);
        QCOMPARE(t->value(), moved);
        QCOMPARE(s->value(), moved);

        // Code that sets one of the pair leaves both equal as well.
        t->setValue(t->minimum());
        // The two ends of the range are used, 1 and then 16778 in the bitrate row, so a difference
        // in limits between the halves would show up here.
        QCOMPARE(s->value(), t->minimum());
        s->setValue(s->maximum());
        QCOMPARE(t->value(), s->maximum());
    }

    void okHidesAndKeeps()
    {
        // Without this the dialog would be hidden from the beginning and the visibility check
        // below would prove nothing.
        d->show();
        d->size_check->click();
        d->width_edit->setText(QStringLiteral("320"));
        QTest::mouseClick(d->okBtn, Qt::LeftButton);
        QVERIFY(!d->isVisible());
        QVERIFY(d->size_check->isChecked());
        QCOMPARE(d->width_edit->text(), QStringLiteral("320"));
    }

    void setExtension()
    {
        d->SetExtension(QStringLiteral(".ogg"));
        QCOMPARE(d->get_extension(), QStringLiteral(".ogg"));
        // Both setters must reach the value that get_extension reads; a different text is used so
        // that the second call is seen to take effect.
        d->set_extension(QStringLiteral(".ogv"));
        QCOMPARE(d->get_extension(), QStringLiteral(".ogv"));
    }

    // Changes every kind of control away from its start value, presses Reset once and compares
    // with the start state, then checks what Reset has to leave alone.
    void resetRestoresStart()
    {
        d->show();
        d->SetExtension(QStringLiteral(".ogv"));
        pick(d->aspect_combo, 6);
        // Typing works only because the pick before it enabled the edit, so the pick has to come
        // first.
        QTest::keyClicks(d->aspect_custom_edit, QStringLiteral("2.35"));
        pick(d->sample_combo, 5);
        QTest::keyClicks(d->sample_edit, QStringLiteral("32000"));
        // All boxes start unchecked, so one click each leaves them all checked and their inputs
        // enabled.
        for (QCheckBox *c : d->findChildren<QCheckBox *>())
            c->click();
        d->width_edit->setText(QStringLiteral("320"));
        d->height_edit->setText(QStringLiteral("240"));
        d->framerate_edit->setText(QStringLiteral("25"));
        d->custom_opt_edit->setText(QStringLiteral("--speedlevel 2"));
        // One half of each pair is enough, as the mirror carries the value to the other; the
        // channel spin box has no track.
        d->bitrate_track->setValue(900);
        d->qual_spin->setValue(9);
        d->audio_bitrate_spin->setValue(256);
        d->audio_qual_track->setValue(-2);
        d->channel_spin->setValue(6);
        d->PageControl1->setCurrentIndex(2);

        QTest::mouseClick(d->resetBtn, Qt::LeftButton);

        QCOMPARE(d->aspect_combo->currentIndex(), 0);
        QCOMPARE(d->sample_combo->currentIndex(), 0);
        for (QLineEdit *e : d->findChildren<QLineEdit *>()) {
            // A spin box holds a QLineEdit of its own, which findChildren returns as well. It
            // shows a number after Reset, so it is left out here and checked through the table
            // below.
            if (qobject_cast<QSpinBox *>(e->parent()))
                continue;
            QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
            QVERIFY2(!e->isEnabled(), qPrintable(e->objectName()));
        }
        for (QCheckBox *c : d->findChildren<QCheckBox *>())
            QVERIFY2(!c->isChecked(), qPrintable(c->objectName()));
        const QList<std::pair<QWidget *, int>> values = {
            {d->bitrate_track, 600},      {d->bitrate_spin, 600},    {d->qual_track, 5},
            {d->qual_spin, 5},            {d->audio_bitrate_track, 32}, {d->audio_bitrate_spin, 32},
            {d->audio_qual_track, 0},     {d->audio_qual_spin, 0},   {d->channel_spin, 0}};
        for (const auto &[w, v] : values) {
            QCOMPARE(value_of(w), QString::number(v));
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        }
        // Reset keeps the extension, the open page and the visible window; these are not part of
        // the start state it restores.
        QCOMPARE(d->get_extension(), QStringLiteral(".ogv"));
        QCOMPARE(d->PageControl1->currentIndex(), 2);
        QVERIFY(d->isVisible());
    }

    // A profile without channels leaves the spin edit's text empty; Reset
    // shows the start value again.
    void resetShowsEmptiedChannels()
    {
        lcl::spin_clear_text(d->channel_spin);
        d->resetBtn->click();
        // Compares the shown text, because value() returns a number even when the edit is empty.
        QCOMPARE(lcl::spin_text(d->channel_spin), QStringLiteral("0"));
    }
};

// Creates the QApplication that widgets need before any of them is built, then runs the test
// slots.
QTEST_MAIN(FfthesetTest)
#include "test_fftheset.moc"
