// The ffmpeg settings dialog: start state, the enable-and-empty rules of its
// combo boxes and check boxes, Reset and Ok, driven through its controls.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include "platform/lcl.h"
#include "settings/ffmpegset.h"
#include "support/dialogtest.h"
#include "support/testutil.h"

namespace {

using dialogtest::child;

// Returns the visible text and not value(), because a spin edit emptied by its check box shows
// nothing while value() still yields a number. The input has to be a spin box or a line edit; the
// second cast is used without a null check.
QString shown(QWidget *input)
{
    if (auto *spin = qobject_cast<QSpinBox *>(input))
        return lcl::spin_text(spin);
    return qobject_cast<QLineEdit *>(input)->text();
}

// Object names, looked up with child(). Each ends in "_combo", and the matching edit has the same
// stem with "_edit"; the tests derive one name from the other, so a new combo has to follow the
// pattern.
const QStringList custom_combos = {"vcodec_combo", "vformat_combo", "acodec_combo",
                                   "vsize_combo", "vbitrate_combo", "abitrate_combo",
                                   "aspect_combo", "target_combo", "sample_combo"};

// One check box that enables one input of its own, in contrast to the crop and pad boxes, which
// share an edit in pairs. A max other than 0 marks the input as a spin edit, so a spin edit listed
// with max 0 would be tested as a plain edit.
struct Single {
    const char *box, *caption, *input;
    int min, max, start; // spin edits only (max 0 for edits)
};
// Range and number describe a new dialog. Most spin edits start at 0, but the volume starts at 256
// and the channels at 1, which is also their minimum.
const Single singles[] = {
    {"fquant_check", "fixed Quant.", "fquant_spin", 0, 33, 0},
    {"qdiff_check", "qdiff", "qdiff_spin", 0, 33, 0},
    {"qmax_check", "qmax", "qmax_spin", 0, 33, 0},
    {"qmin_check", "qmin", "qmin_spin", 0, 33, 0},
    {"maxrate_check", "max. Bitrate", "maxrate_edit", 0, 0, 0},
    {"minrate_check", "min. Bitrate", "minrate_edit", 0, 0, 0},
    {"bt_check", "Bitrate Tolerance", "bt_edit", 0, 0, 0},
    {"fourcc_check", "FourCC", "fourcc_edit", 0, 0, 0},
    {"gopsize_check", "GOP-Size", "gopsize_edit", 0, 0, 0},
    {"bframes_check", "B-Frames", "bframes_spin", 0, 100, 0},
    {"bufsize_check", "Buffersize", "bufsize_edit", 0, 0, 0},
    {"framerate_check", "Framerate", "framerate_edit", 0, 0, 0},
    {"volume_check", "Volume", "volume_spin", 0, 9999, 256},
    {"channel_check", "Channels", "channel_spin", 1, 9, 1},
    {"custom_options_check", "Use Custom Options", "custom_options_edit", 0, 0, 0},
};

// Boxes without an input of their own; flagsEnableNothing relies on that.
const char *const flag_boxes[] = {"sameq_check",     "noaudio_check",   "novideo_check",
                                  "deinterlace_check", "copyts_check", "overwrite_check",
                                  "twopass_check"};

// Types into whatever input it is (spin edits take digits).
void type_into(QWidget *input, const QString &text)
{
    // Selecting first makes the digits replace the number on show: 7 typed over 256 gives 7, not
    // 2567. interpretText() then takes the text over as the value without waiting for Enter or a
    // change of focus. A line edit is not cleared first, so there the keys add to the text it has.
    if (auto *spin = qobject_cast<QSpinBox *>(input)) {
        spin->selectAll();
        QTest::keyClicks(spin, text);
        spin->interpretText();
    } else {
        QTest::keyClicks(input, text);
    }
}

} // namespace

// Works on a dialog alone, without the main window or profiles. Clicks and key presses stand for
// the user, while the lcl calls stand for code that changes a control, and the tests pin down
// which of the two make an input follow. Inputs that become disabled are also emptied, and
// enabling them again does not bring the old content back. Many controls are found by object name,
// so these names are part of what the tests depend on.
class FfmpegSetTest : public QObject {
    Q_OBJECT
private slots:
    // A new dialog for each data row, so that checks of the start state do not depend on which
    // rows ran earlier.
    void init() { form = std::make_unique<Tffmpegform>(); }
    void cleanup() { form.reset(); }

    // Checks the fixed texts of the window, its pages, groups, buttons and flag boxes. The
    // captions of boxes with their own input are checked in singleChecks.
    void captions()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("FFMPEG Settings"));
        QTabWidget *pages = form->PageControl1;
        QCOMPARE(pages->count(), 3);
        QCOMPARE(pages->tabText(0), QStringLiteral("Main Settings"));
        QCOMPARE(pages->tabText(1), QStringLiteral("Advanced Settings"));
        QCOMPARE(pages->tabText(2), QStringLiteral("Misc. Video Settings"));
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(form->ok_button->text(), QStringLiteral("Ok"));
        QCOMPARE(form->profile_button->text(), QStringLiteral("Save as Profile"));
        QCOMPARE(form->reset_button->text(), QStringLiteral("Reset"));

        QStringList groups;
        // The search also goes through nested widgets, so groups on all three pages are found.
        // Only the presence of a title is tested, neither the order nor whether there are further
        // groups.
        for (QGroupBox *g : form->findChildren<QGroupBox *>())
            groups << g->title();
        for (const char *t : {"Video Codec", "Container Format", "Audio Codec", "Video Size",
                              "Video Bitrate", "Audio Bitrate", "Aspect", "Target", "Sample Rate",
                              "VBR Settings", "Video", "Audio", "Crop", "Pad", "Misc.",
                              "Custom Options"})
            QVERIFY2(groups.contains(QLatin1String(t)), t);
        // The list above only proves that some group has the title. These two are also checked
        // through their members.
        QCOMPARE(form->Pad->title(), QStringLiteral("Pad"));
        QCOMPARE(form->CheckGroup1->title(), QStringLiteral("Misc."));

        // Boxes are addressed by member because captions repeat: "left", "right", "top" and
        // "bottom" occur once for crop and once for pad.
        const std::pair<QCheckBox *, const char *> boxes[] = {
            {form->Crop_Left_check, "left"},   {form->Crop_Right_check, "right"},
            {form->Crop_Top_check, "top"},     {form->Crop_Bottom_check, "bottom"},
            {form->Pad_left_check, "left"},    {form->Pad_Right_check, "right"},
            {form->Pad_Top_check, "top"},      {form->Pad_bottom_check, "bottom"},
            {form->sameq_check, "same quality"}, {form->noaudio_check, "no audio"},
            {form->novideo_check, "no video"},   {form->deinterlace_check, "deinterlace"},
            {form->copyts_check, "copy timestamps"},
            {form->overwrite_check, "force target overwrite"},
            {form->twopass_check, "2 pass encoding"}};
        for (const auto &[box, text] : boxes)
            QCOMPARE(box->text(), QLatin1String(text));
    }

    // The order of the items matters as much as their text, because ffmpeg profiles store the
    // index. An item inserted in the middle would make saved profiles load a different choice.
    void comboItems_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("items");
        // Closes each list below. comboItems takes the last position as the custom item, so
        // nothing may be added after it.
        const QString c = QStringLiteral("Custom (enter)");
        QTest::newRow("vcodec") << "vcodec_combo" << "vcodec_edit"
            << QStringList{"default", "streamcopy", "mpeg", "mpeg2", "divx5", "xvid", "h264",
                           "h263", "h263p", "flv", "dv", "theora", "wmv1", "wmv2", "asv1",
                           "asv2", "real-alt", "real-neu", "rawvideo", c};
        QTest::newRow("vformat") << "vformat_combo" << "vformat_edit"
            << QStringList{"default", "avi", "mpeg", "mpeg-ts", "mpeg-dvd", "mpeg-vcd",
                           "mpeg-svcd", "mpeg-vob", "flv", "mp4", "mov", "3gp", "3gp2",
                           "matroska", "asf", "rm", "rawvideo", "wav", "flac", "mp3", "ogg",
                           "m4v", c};
        QTest::newRow("acodec") << "acodec_combo" << "acodec_edit"
            << QStringList{"default", "streamcopy", "mp3", "vorbis", "ac3", "mp2", "aac",
                           "pcm-wav", "pcm-16bit", "amr-narrow", "amr-wide", "flac", "wmav1",
                           "wmav2", c};
        QTest::newRow("vsize") << "vsize_combo" << "vsize_edit"
            << QStringList{"default", "176x144", "320x240", "640x480", "ntsc", "pal", c};
        // With 21 entries the custom item has index 20.
        QTest::newRow("vbitrate") << "vbitrate_combo" << "vbitrate_edit"
            << QStringList{"default", "50 kbit/s", "100 kbit/s", "200 kbit/s", "300 kbit/s",
                           "400 kbit/s", "500 kbit/s", "600 kbit/s", "700 kbit/s",
                           "800 kbit/s", "900 kbit/s", "1000 kbit/s", "1200 kbit/s",
                           "1500 kbit/s", "2000 kbit/s", "2500 kbit/s", "5000 kbit/s",
                           "10000 kbit/s", "15000 kbit/s", "20000 kbit/s", c};
        QTest::newRow("abitrate") << "abitrate_combo" << "abitrate_edit"
            << QStringList{"default", "32 kbit/s", "56 kbit/s", "64 kbit/s", "128 kbit/s",
                           "192 kbit/s", "256 kbit/s", "320 kbit/s", c};
        QTest::newRow("aspect") << "aspect_combo" << "aspect_edit"
            << QStringList{"default", "1:1", "4:3", "5:4", "16:9", c};
        QTest::newRow("target") << "target_combo" << "target_edit"
            << QStringList{"default", "dvd-pal", "dvd-ntsc", "vcd", "svcd", c};
        QTest::newRow("sample") << "sample_combo" << "sample_edit"
            << QStringList{"default", "11025", "22050", "44100", "48000", c};
    }

    // The lists as created, and the custom edit following the user's pick.
    void comboItems()
    {
        // First plays the user with key presses, then changes the index from code and calls the
        // select handler by hand.
        QFETCH(QString, combo);
        QFETCH(QString, edit);
        QFETCH(QStringList, items);
        auto *cb = child<QComboBox>(form.get(), combo);
        auto *ed = child<QLineEdit>(form.get(), edit);
        QVERIFY(!cb->isEditable());
        QCOMPARE(dialogtest::items_of(cb), items);
        QCOMPARE(cb->currentIndex(), 0);
        QVERIFY(!ed->isEnabled());
        QVERIFY(ed->text().isEmpty());

        form->show();
        // The 20 entries of the vcodec list, for example, give 19.
        const int custom = items.size() - 1;
        QTest::keyClick(cb, Qt::Key_End); // the user picks "Custom (enter)"
        QCOMPARE(cb->currentIndex(), custom);
        QVERIFY(ed->isEnabled());
        QTest::keyClicks(ed, QStringLiteral(" my value"));
        // Leaving the custom item disables the edit and drops " my value".
        QTest::keyClick(cb, Qt::Key_Up); // the item before it
        QCOMPARE(cb->currentIndex(), custom - 1);
        QVERIFY(!ed->isEnabled());
        QCOMPARE(ed->text(), QString());
        // Returning to the custom item enables the edit again but leaves it empty; the earlier
        // text is not remembered.
        QTest::keyClick(cb, Qt::Key_End);
        QVERIFY(ed->isEnabled());
        QCOMPARE(ed->text(), QString());

        // Set from code: nothing follows until the handler is called.
        ed->setText(QStringLiteral("kept"));
        // Item 1 is a plain one, yet the edit stays enabled with its text, because setting the
        // index does not run the handler.
        lcl::set_item_index(cb, 1);
        QVERIFY(ed->isEnabled());
        QCOMPARE(ed->text(), QStringLiteral("kept"));
        lcl::set_item_index(cb, custom);
        // Builds the handler's name from the combo's: "vcodec_combo" without its last six
        // characters is "vcodec", which gives "vcodec_comboSelect". invokeMethod finds it by name
        // at run time and returns false if there is none, hence the QVERIFY.
        const QByteArray slot = combo.chopped(6).toLatin1() + "_comboSelect";
        QVERIFY(QMetaObject::invokeMethod(form.get(), slot.constData()));
        QVERIFY(ed->isEnabled());
        // On the custom item the handler enables the edit but does not touch its text. A caller
        // can therefore fill in the text before or after calling it.
        QCOMPARE(ed->text(), QStringLiteral("kept"));
        // No selection counts as not custom, so the handler empties and disables the edit.
        lcl::set_item_index(cb, -1);
        QVERIFY(QMetaObject::invokeMethod(form.get(), slot.constData()));
        QVERIFY(!ed->isEnabled());
        QCOMPARE(ed->text(), QString());
    }

    // Only the user's pick (activated) runs the handler, not any index change.
    void comboPickByActivated()
    {
        // The format list has 23 entries, so 22 is the custom item and 21 the last plain one.
        QComboBox *cb = form->vformat_combo;
        cb->setCurrentIndex(22); // a change made by code is no pick
        QVERIFY(!form->vformat_edit->isEnabled());
        // setCurrentIndex() does not emit activated, so the signal is sent by hand to imitate the
        // pick. The index was already 22, which shows that the signal and not a change of index
        // matters.
        emit cb->activated(22);
        QVERIFY(form->vformat_edit->isEnabled());
        cb->setCurrentIndex(21); // "m4v" is not the custom item
        emit cb->activated(21);
        QVERIFY(!form->vformat_edit->isEnabled());
    }

    // Turns each entry of singles into a row named after its check box, so a new entry there is
    // tested without further work.
    void singleChecks_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("start");
        for (const Single &s : singles)
            QTest::newRow(s.box) << s.box << s.caption << s.input << s.min << s.max << s.start;
    }

    // Follows one box through on, off and on again, first by clicks and then by code.
    void singleChecks()
    {
        QFETCH(QString, box);
        QFETCH(QString, caption);
        QFETCH(QString, input);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, start);
        auto *cb = child<QCheckBox>(form.get(), box);
        auto *in = child<QWidget>(form.get(), input);
        auto *spin = qobject_cast<QSpinBox *>(in);
        QCOMPARE(cb->text(), caption);
        QVERIFY(!cb->isChecked());
        QVERIFY(!in->isEnabled());
        // Only spin edits have a max other than 0. For line edits the zeros in the table are
        // fillers and are not compared.
        if (max) {
            QVERIFY(spin);
            QCOMPARE(spin->minimum(), min);
            QCOMPARE(spin->maximum(), max);
            QCOMPARE(spin->singleStep(), 1);
            QCOMPARE(spin->value(), start);
        }
        // What the input shows before it is first used: "256" for the volume, nothing for a line
        // edit.
        const QString start_text = max ? QString::number(start) : QString();
        QCOMPARE(shown(in), start_text);

        form->show();
        cb->click();
        QVERIFY(in->isEnabled());
        QCOMPARE(shown(in), start_text); // number or text unchanged
        // 7 lies within the range of each spin edit in the table, the narrowest being 1 to 9 for
        // the channels.
        type_into(in, QStringLiteral("7"));
        QVERIFY(!shown(in).isEmpty());
        // Unticking disables the input and also removes what it shows.
        cb->click();
        QVERIFY(!in->isEnabled());
        QCOMPARE(shown(in), QString());
        cb->click();
        QVERIFY(in->isEnabled());
        // The second tick differs from the first: the start number does not return, so the volume
        // is now empty and not 256.
        QCOMPARE(shown(in), QString());

        // Code that changes the state runs the handler as well.
        type_into(in, QStringLiteral("5"));
        // Here a change made by code does reach the handler, unlike with the combo boxes, where
        // setting the index has no effect on the edit.
        lcl::set_checked(cb, false);
        QVERIFY(!in->isEnabled());
        QCOMPARE(shown(in), QString());
        lcl::set_checked(cb, true);
        QVERIFY(in->isEnabled());
    }

    // The two boxes of a row share one edit, which should be enabled as long as at least one of
    // them is on.
    void pairChecks_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("edit");
        QTest::newRow("crop left/right") << "Crop_Left_check" << "Crop_Right_check" << "Crop_lr_edit";
        QTest::newRow("crop top/bottom") << "Crop_Top_check" << "Crop_Bottom_check" << "Crop_tb_edit";
        QTest::newRow("pad left/right") << "Pad_left_check" << "Pad_Right_check" << "Pad_lr_edit";
        QTest::newRow("pad top/bottom") << "Pad_Top_check" << "Pad_bottom_check" << "Pad_tb_edit";
    }

    // Moves the tick from one box to the other and back without ever having both off, then turns
    // both off.
    void pairChecks()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, edit);
        auto *a = child<QCheckBox>(form.get(), first);
        auto *b = child<QCheckBox>(form.get(), second);
        auto *ed = child<QLineEdit>(form.get(), edit);
        QVERIFY(!ed->isEnabled());
        form->show();

        b->click(); // the second box alone enables the shared edit
        QVERIFY(ed->isEnabled());
        QTest::keyClicks(ed, QStringLiteral("16"));
        // The first box goes on before the second goes off. In the other order both would be off
        // for a moment, and the text would be lost.
        a->click();
        b->click(); // one box still on: edit stays with its text
        QVERIFY(ed->isEnabled());
        QCOMPARE(ed->text(), QStringLiteral("16"));
        // The same handover in the opposite direction, so neither box is special in keeping the
        // text.
        b->click();
        a->click();
        QVERIFY(ed->isEnabled());
        QCOMPARE(ed->text(), QStringLiteral("16"));
        b->click(); // both off
        QVERIFY(!ed->isEnabled());
        QCOMPARE(ed->text(), QString());

        // As with the single boxes, a change made by code updates the edit too.
        lcl::set_checked(a, true);
        QVERIFY(ed->isEnabled());
        lcl::set_checked(a, false);
        QVERIFY(!ed->isEnabled());
    }

    // Compares the enabled state of all child widgets before and after the seven flags are
    // clicked. The lists are matched by position, which works because no widget is added or
    // removed in between.
    void flagsEnableNothing()
    {
        QList<bool> before;
        for (QWidget *w : form->findChildren<QWidget *>())
            before << w->isEnabled();
        for (const char *name : flag_boxes)
            child<QCheckBox>(form.get(), name)->click();
        QList<bool> after;
        for (QWidget *w : form->findChildren<QWidget *>())
            after << w->isEnabled();
        QCOMPARE(after, before);
    }

    // Gives every input some content, presses Reset once and checks that all of it is gone, apart
    // from the open page and the extension.
    void resetClearsEverything()
    {
        form->SetExtension(QStringLiteral(".mkv"));
        form->show();
        for (const QString &name : custom_combos) {
            auto *cb = child<QComboBox>(form.get(), name);
            QTest::keyClick(cb, Qt::Key_End);
            // The stem is the name without "_combo": "vcodec_combo" leads to "vcodec_edit". The
            // End key just before has chosen the custom item, so the edit accepts the text.
            QTest::keyClicks(child<QLineEdit>(form.get(), name.chopped(6) + "_edit"), "x");
        }
        for (const Single &s : singles) {
            child<QCheckBox>(form.get(), s.box)->click();
            // The 3 fits the range of each spin edit, so none of them refuses it.
            type_into(child<QWidget>(form.get(), s.input), QStringLiteral("3"));
        }
        // The boxes come before the edits because an edit whose boxes are both off is disabled.
        for (QCheckBox *b : {form->Crop_Left_check, form->Crop_Right_check, form->Crop_Top_check,
                             form->Crop_Bottom_check, form->Pad_left_check, form->Pad_Right_check,
                             form->Pad_Top_check, form->Pad_bottom_check})
            b->click();
        for (QLineEdit *e : {form->Crop_lr_edit, form->Crop_tb_edit, form->Pad_lr_edit,
                             form->Pad_tb_edit})
            QTest::keyClicks(e, "8");
        for (const char *name : flag_boxes)
            child<QCheckBox>(form.get(), name)->click();
        // Page 2 is neither the start page nor a setting, so finding it open afterwards shows that
        // Reset does not turn pages.
        form->PageControl1->setCurrentIndex(2);

        form->reset_button->click();

        for (const QString &name : custom_combos) {
            QCOMPARE(child<QComboBox>(form.get(), name)->currentIndex(), 0);
            auto *ed = child<QLineEdit>(form.get(), name.chopped(6) + "_edit");
            // The edit has to be both disabled and empty: going back to item 0 alone would not be
            // enough if the custom text stayed behind.
            QVERIFY2(!ed->isEnabled() && ed->text().isEmpty(), qPrintable(name));
        }
        // Searches for the boxes instead of naming them, so one added to the dialog later is
        // covered without a change here.
        for (QCheckBox *b : form->findChildren<QCheckBox *>())
            QVERIFY2(!b->isChecked(), qPrintable(b->objectName()));
        for (const Single &s : singles) {
            auto *in = child<QWidget>(form.get(), s.input);
            QVERIFY2(!in->isEnabled() && shown(in).isEmpty(), s.input);
        }
        for (QLineEdit *e : {form->Crop_lr_edit, form->Crop_tb_edit, form->Pad_lr_edit,
                             form->Pad_tb_edit})
            QVERIFY2(!e->isEnabled() && e->text().isEmpty(), qPrintable(e->objectName()));
        QCOMPARE(form->PageControl1->currentIndex(), 2);
        // The extension is set from outside through SetExtension and is not among the controls, so
        // Reset keeps it.
        QCOMPARE(form->extension, QStringLiteral(".mkv"));
    }

    // Spin edits are emptied by Reset, not set back to 0, 256 and 1.
    void resetOnStartState()
    {
        // No box is ticked here, so no box changes its state. The spin edits must be emptied all
        // the same, which means that Reset cannot rely on the boxes' handlers alone to do it.
        form->reset_button->click();
        for (QSpinBox *spin : form->findChildren<QSpinBox *>()) {
            QCOMPARE(lcl::spin_text(spin), QString());
            QVERIFY(!spin->isEnabled());
        }
    }

    // Ok hides the dialog and keeps its content: the ticked box, the open page and the extension
    // are unchanged when the same dialog is shown again.
    void okHides()
    {
        form->SetExtension(QStringLiteral(".avi"));
        form->show();
        form->PageControl1->setCurrentIndex(1);
        form->fquant_check->click();
        form->ok_button->click();
        QVERIFY(!form->isVisible());
        form->show();
        QVERIFY(form->fquant_check->isChecked());
        QCOMPARE(form->PageControl1->currentIndex(), 1);
        QCOMPARE(form->extension, QStringLiteral(".avi"));
        // An empty extension is accepted and replaces the old one.
        form->SetExtension(QString());
        QCOMPARE(form->extension, QString());
    }

private:
    // Owned by the test object, created in init() and destroyed in cleanup(). The pointers that
    // the tests get from child() are valid only within one row.
    std::unique_ptr<Tffmpegform> form;
};

// Supplies main() with the QApplication that has to exist before init() creates the first widget.
QTEST_MAIN(FfmpegSetTest)
#include "test_ffmpegset.moc"
