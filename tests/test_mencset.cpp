// The mencoder settings dialog, driven through its controls, and the option
// string it builds.
#include <QApplication>
#include <QtTest>

#include "main/globals.h"
#include "platform/lcl.h"
#include "settings/mencset.h"
#include "support/dialogtest.h"

using namespace dialogtest;

namespace {

// Shared by the lavc, xvid and x264 bit rate rows of combos_data(). Other tables refer to these
// entries by index, so inserting or moving one shifts their meaning: index 3 is 400, index 4 is
// 800 and index 14 is Custom.
const QStringList bitrates{"default", "50",   "200",  "400",  "800",  "1000",  "1200", "1500",
                           "1800",    "2000", "2500", "3000", "5000", "10000", "Custom"};

} // namespace

// QtTest runs init() and cleanup() around each slot and around each row of a slot's _data() table,
// so each case starts from a newly built dialog and no setting leaks into the next. Most tables
// name controls by object name, which makes those names part of what is tested: renaming a control
// in the dialog breaks the lookup here.
class MencsetTest : public QObject {
    Q_OBJECT
    Tmencset *d = nullptr;

    // The call must stay qualified, because inside the class this member hides the namespace
    // function of the same name.
    template <typename T> T *child(const QString &name) { return dialogtest::child<T>(d, name); }

    // Which of the five codec groups show, in the order lavc, xvid, x264,
    // audio lavc, lame.
    QString shown_groups() const
    {
        // isHidden() reports whether the group itself was hidden, so the result holds before the
        // dialog is shown and while the group sits on a page that is not current. isVisible()
        // would be false in both cases. At start the string is "x--x-": lavc for video and lavc
        // for audio.
        QString s;
        for (QGroupBox *g : {d->lavc_group, d->xvid_group, d->x264_group, d->a_lavc_group, d->lame_group})
            s += g->isHidden() ? QLatin1Char('-') : QLatin1Char('x');
        return s;
    }

    // Controls on a page that is not current are not visible, so a test brings up the right page
    // before it operates a control there. The page is found by ancestry, which saves the data
    // tables from carrying a page number.
    void show_page_of(QWidget *w)
    {
        for (int i = 0; i < d->PageControl1->count(); ++i)
            if (d->PageControl1->widget(i)->isAncestorOf(w))
                d->PageControl1->setCurrentIndex(i);
    }

private slots:
    // The warning filter lasts for one test function, so it is installed here each time, and
    // before the dialog is constructed so that warnings from its connections count too.
    void init()
    {
        // A binding to a missing slot would only warn at run time.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("connect")));
        // optionString() overwrites this global for its own rows, so it is set again for each
        // case.
        tempdir = QStringLiteral("/tmp/");
        // The program's global pointer and the fixture's pointer name the same dialog, so code
        // that goes through the global sees the instance under test.
        d = mencset = new Tmencset;
    }
    void cleanup()
    {
        // Runs after a failed case as well. Both pointers are cleared because the global outlives
        // the case and would otherwise point at a deleted dialog.
        delete d;
        d = mencset = nullptr;
    }

    // The dialog is not shown here, so these checks cover the state left by construction alone.
    void startState()
    {
        QCOMPARE(d->windowTitle(), QStringLiteral("Mencoder Settings"));
        QCOMPARE(d->objectName(), QStringLiteral("mencset"));
        QCOMPARE(d->PageControl1->count(), 4);
        const QStringList pages{"Video Options", "Audio Options", "Filter", "Misc. Options"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(d->PageControl1->tabText(i), pages[i]);
        QCOMPARE(d->PageControl1->currentWidget(), d->TabSheet1);
        // On a dialog that has not been shown, focusWidget() gives the child that last asked for
        // focus. A tab widget hands focus on to its tab bar through a focus proxy, so either of
        // the two is accepted.
        QWidget *focus = d->focusWidget();
        QVERIFY(focus == d->PageControl1 || focus == d->PageControl1->focusProxy());

        QCOMPARE(d->okBtn->text(), QStringLiteral("Ok"));
        QCOMPARE(d->custom_btn->text(), QStringLiteral("Edit Options"));
        QCOMPARE(d->save_pro_btn->text(), QStringLiteral("Save as profile"));
        QCOMPARE(d->resetBtn->text(), QStringLiteral("Reset"));

        const QList<std::pair<QString, QString>> groups = {
            {"GroupBox9", "Video Format (Container)"}, {"GroupBox1", "Codec library"},
            {"lavc_group", "lavcopts"},                {"GroupBox5", "Video Codec"},
            {"GroupBox6", "Video Bitrate"},            {"xvid_group", "xvidencopts"},
            {"xvid_combo_group", "Video Bitrate"},     {"x264_group", "x264encopts"},
            {"x264_combo_group", "Video Bitrate"},     {"acodec_lib_group", "Codec Library"},
            {"a_lavc_group", "lavcopts"},              {"lavc_acodec_group", "Audio Codec"},
            {"lavc_abitrate_group", "Audio Bitrate"},  {"lame_group", "lameopts"},
            {"GroupBox4", "Video Size"},               {"GroupBox7", "Framerate"},
            {"samplerate_group", "Audio Samplerate"}};
        for (const auto &[name, title] : groups)
            QCOMPARE(child<QGroupBox>(name)->title(), title);
        for (const auto &[name, text] : QList<std::pair<QString, QString>>{
                 {"Label5", "Aspect"}, {"Label6", "Aspect"}, {"Label7", "Bitrate Mode"}})
            QCOMPARE(child<QLabel>(name)->text(), text);
        QCOMPARE(shown_groups(), QStringLiteral("x--x-"));

        const QList<std::pair<QString, QString>> checks = {
            {"custom_line_check", "Custom Line"},   {"lavc_fixed_quant_check", "fixed Quantizer"},
            {"lavc_qmin_check", "qmin"},            {"lavc_qmax_check", "qmax"},
            {"lavc_qdiff_check", "qdiff"},          {"lavc_keyint_check", "Keyframe Interval"},
            {"lavc_vhq_check", "vhq"},              {"xvid_fixed_quant_check", "fixed Quantizer"},
            {"lame_abitrate_check", "Bitrate"},     {"lame_quant_check", "Quantizer"},
            {"lame_quali_check", "Quality"},        {"deint_check", "Deinterlace"},
            {"fourcc_check", "FourCC"},             {"twopass_check", "2-pass Encoding"}};
        // Comparing the count makes the table exhaustive: a check box added to the dialog fails
        // here until it gets a row above.
        QCOMPARE(d->findChildren<QCheckBox *>().size(), checks.size());
        for (const auto &[name, caption] : checks) {
            QCOMPARE(child<QCheckBox>(name)->text(), caption);
            QVERIFY2(!child<QCheckBox>(name)->isChecked(), qPrintable(name));
        }

        // Spin boxes and editable combos own an inner QLineEdit that findChildren() also returns.
        // Those hold a value from the start, such as the 128 of the lame bit rate, so only the
        // free-standing edits must be empty and disabled.
        for (QLineEdit *e : d->findChildren<QLineEdit *>()) {
            if (qobject_cast<QSpinBox *>(e->parent()) || qobject_cast<QComboBox *>(e->parent()))
                continue;
            QVERIFY2(!e->isEnabled(), qPrintable(e->objectName()));
            QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
        }
        // These two combos depend on a check box, lame_abitrate_check and deint_check, and both
        // boxes start unchecked.
        QVERIFY(!d->lame_bitrate_combo->isEnabled());
        QVERIFY(!d->deint_combo->isEnabled());
        // Zero is the value before the first SetPass(). It can't be set again that way, since
        // SetPass(0) stores 1.
        QCOMPARE(d->get_pass_number(), 0);
    }

    void combos_data()
    {
        // The start column is an index into items. The order of the items matters as much as their
        // text, because optionString_data() selects by index: item 10 of the lavc video codecs has
        // to be mpeg4 for its expected strings to hold.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("editable");
        QTest::newRow("format") << "format_combo"
                                << QStringList{"default", "avi", "mpeg1", "mpeg2", "mpeg2/vcd",
                                               "mpeg2/svcd", "mpeg2/dvd", "asf", "wav", "swf",
                                               "flv", "rm", "mov", "mp4", "ipod", "dv"}
                                << 0 << false;
        QTest::newRow("vcodec lib") << "vcodec_lib_combo"
                                    << QStringList{"default", "streamcopy", "lavc (libavcodec)",
                                                   "xvid (libxvid)", "h264 (libx264)"}
                                    << 2 << false;
        QTest::newRow("lavc vcodec")
            << "lavc_vcodec_combo"
            << QStringList{"default", "flv", "h263", "h263p", "libtheora", "libxvid", "libx264",
                           "mjpeg", "mpeg1video", "mpeg2video", "mpeg4", "msmpeg4", "msmpeg4v2",
                           "rv10", "svq1", "wmv1", "wmv2", "custom"}
            << 0 << false;
        QTest::newRow("lavc vbitrate") << "lavc_vbitrate_combo" << bitrates << 0 << false;
        QTest::newRow("lavc aspect") << "lavc_aspect_combo"
                                     << QStringList{"autoaspect", "1", "4/3", "5/4", "16/9", "16/10"}
                                     << 0 << false;
        QTest::newRow("xvid vbitrate") << "xvid_vbitrate_combo" << bitrates << 0 << false;
        QTest::newRow("xvid aspect") << "xvid_aspect_combo"
                                     << QStringList{"autoaspect", "1", "4/3", "16/9"} << 0 << false;
        QTest::newRow("x264 vbitrate") << "x264_vbitrate_combo" << bitrates << 0 << false;
        QTest::newRow("acodec lib") << "acodec_lib_combo"
                                    << QStringList{"default", "streamcopy", "lavc (libavcodec)",
                                                   "mp3 (lame)"}
                                    << 2 << false;
        QTest::newRow("lavc acodec")
            << "lavc_acodec_combo"
            << QStringList{"default", "ac3", "mp2", "g726", "libamr_nb", "libamr_wb", "libfaac",
                           "libmp3lame", "vorbis", "wmav1", "wmav2", "custom"}
            << 0 << false;
        QTest::newRow("lavc abitrate")
            << "lavc_abitrate_combo"
            << QStringList{"default", "48", "64", "112", "128", "192", "224", "256", "320", "custom"}
            << 0 << false;
        // Index 2 is "rh", which is where the vbr=2 comes from in the option strings of rows that
        // leave this combo alone. Reset goes to index 0 instead, see resetSetsItsTable().
        QTest::newRow("lame mode") << "lame_bitrate_mode_combo"
                                   << QStringList{"cbr", "mt", "rh", "abr", "mtrh"} << 2 << false;
        // The one editable combo in the table. It starts at index 3, which is 128.
        QTest::newRow("lame bitrate") << "lame_bitrate_combo"
                                      << QStringList{"32", "64", "96", "128", "224", "256", "320"}
                                      << 3 << true;
        QTest::newRow("vsize") << "vsize_combo"
                               << QStringList{"default", "176:144", "320:200", "640:480",
                                              "720:576", "720:480", "custom"}
                               << 0 << false;
        QTest::newRow("deint") << "deint_combo"
                               << QStringList{"linblenddeint", "linipoldeint", "cubicipoldeint",
                                              "mediandeint", "ffmpegdeint", "lowpass5"}
                               << 0 << false;
        QTest::newRow("framerate") << "framerate_combo"
                                   << QStringList{"default", "10", "25", "29.97", "custom"} << 0
                                   << false;
        QTest::newRow("sample rate") << "sample_rate_combo"
                                     << QStringList{"default", "8000", "11025", "22050", "44100",
                                                    "48000", "custom"}
                                     << 0 << false;
    }
    void combos()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, items);
        QFETCH(int, start);
        QFETCH(bool, editable);
        auto *c = child<QComboBox>(name);
        QCOMPARE(items_of(c), items);
        QCOMPARE(c->currentIndex(), start);
        QCOMPARE(c->isEditable(), editable);
    }

    void spins_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("start");
        // The start value shows up in the option string as soon as the box is checked: a row of
        // optionString_data() that checks lavc_fixed_quant_check without setting the spin expects
        // vqscale=4.
        QTest::newRow("lavc fixed quant") << "lavc_fixed_quant_spin" << 0 << 31 << 4;
        QTest::newRow("lavc qmin") << "lavc_qmin_spin" << 1 << 31 << 1;
        QTest::newRow("lavc qmax") << "lavc_qmax_spin" << 1 << 31 << 31;
        QTest::newRow("lavc qdiff") << "lavc_qdiff_spin" << 1 << 31 << 10;
        QTest::newRow("lavc keyint") << "lavc_keyint_spin" << 0 << 300 << 250;
        QTest::newRow("xvid fixed quant") << "xvid_fixed_quant_spin" << 0 << 100 << 0;
        QTest::newRow("lame quant") << "lame_quant_spin" << 0 << 9 << 0;
        QTest::newRow("lame quali") << "lame_quali_spin" << 0 << 9 << 0;
    }
    void spins()
    {
        QFETCH(QString, name);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, start);
        auto *s = child<QSpinBox>(name);
        QCOMPARE(s->minimum(), minimum);
        QCOMPARE(s->maximum(), maximum);
        QCOMPARE(s->value(), start);
        // Each spin belongs to a check box that starts unchecked; checkBoxes() covers the switch
        // to enabled.
        QVERIFY(!s->isEnabled());
    }

    // The custom item (by its index) enables the edit; another item disables
    // it and keeps the text; an index set from code runs nothing.
    void customItem_data()
    {
        // The custom column is the zero-based index of the combo's last item, so it has to change
        // with the lists in combos_data(). The lavc video codec list has 18 items, which gives 17.
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("custom");
        QTest::newRow("lavc vcodec") << "lavc_vcodec_combo" << "lavc_vcodec_edit" << 17;
        QTest::newRow("lavc vbitrate") << "lavc_vbitrate_combo" << "lavc_vbitrate_edit" << 14;
        QTest::newRow("xvid vbitrate") << "xvid_vbitrate_combo" << "xvid_vbitrate_edit" << 14;
        QTest::newRow("x264 vbitrate") << "x264_vbitrate_combo" << "x264_vbitrate_edit" << 14;
        QTest::newRow("lavc acodec") << "lavc_acodec_combo" << "lavc_acodec_edit" << 11;
        QTest::newRow("lavc abitrate") << "lavc_abitrate_combo" << "lavc_abitrate_edit" << 9;
        QTest::newRow("vsize") << "vsize_combo" << "vsize_edit" << 6;
        QTest::newRow("framerate") << "framerate_combo" << "framerate_edit" << 4;
        QTest::newRow("sample rate") << "sample_rate_combo" << "sample_rate_edit" << 6;
    }
    void customItem()
    {
        QFETCH(QString, combo);
        QFETCH(QString, edit);
        QFETCH(int, custom);
        d->show();
        // The xvid and x264 groups are hidden while lavc is selected. Their library is chosen
        // first so that the combo under test can be operated by the user's route; index 3 is xvid
        // and index 4 is h264.
        if (combo.startsWith(QLatin1String("xvid")))
            pick(d->vcodec_lib_combo, 3);
        if (combo.startsWith(QLatin1String("x264")))
            pick(d->vcodec_lib_combo, 4);
        auto *c = child<QComboBox>(combo);
        show_page_of(c);
        auto *e = child<QLineEdit>(edit);

        custom_edit_follows(c, e, custom);
        // A failed check inside a helper returns only from the helper, so without this test the
        // slot would carry on and report follow-up failures.
        if (QTest::currentTestFailed())
            return;
        // The profile loader calls the handler itself after setting the index.
        d->comboChange(c);
        QVERIFY(e->isEnabled());

        // By index, not by the item's text.
        c->setItemText(custom, QStringLiteral("other"));
        // Going to item 0 first makes the next pick a real change that starts from a disabled
        // edit. If the handler compared texts, the renamed item would leave the edit disabled.
        pick(c, 0);
        pick(c, custom);
        QVERIFY(e->isEnabled());
    }

    void comboChangeOtherSender()
    {
        // Selecting the custom item from code runs no handler, so the edit is still disabled while
        // the combo already stands on item 6. Any call below that wrongly treated the size combo
        // as its sender would enable the edit and be noticed.
        lcl::set_item_index(d->vsize_combo, 6);
        for (QObject *o : {static_cast<QObject *>(d->format_combo), static_cast<QObject *>(d->fourcc_check),
                           static_cast<QObject *>(nullptr)})
            d->comboChange(o);
        QVERIFY(!d->vsize_edit->isEnabled());
        // Called without an argument and outside a signal, there is no combo to act on, so nothing
        // may change.
        d->comboChange();
        QVERIFY(!d->vsize_edit->isEnabled());
    }

    void libraryGroups_data()
    {
        // Both columns are indexes into the library combos. Items 0 and 1, default and streamcopy,
        // encode nothing and so show no group.
        QTest::addColumn<int>("video");
        QTest::addColumn<int>("audio");
        QTest::addColumn<QString>("shown"); // lavc, xvid, x264, audio lavc, lame
        QTest::newRow("default") << 0 << 0 << "-----";
        QTest::newRow("streamcopy") << 1 << 1 << "-----";
        QTest::newRow("lavc") << 2 << 2 << "x--x-";
        QTest::newRow("xvid, lame") << 3 << 3 << "-x--x";
        QTest::newRow("x264, lavc audio") << 4 << 2 << "--xx-";
    }
    void libraryGroups()
    {
        QFETCH(int, video);
        QFETCH(int, audio);
        QFETCH(QString, shown);
        d->show();
        // Moves away from the start selection of 2 and 2 first, to x264 and lame. Otherwise the
        // lavc row would pick what is already selected and would pass even if the handler did
        // nothing.
        pick(d->vcodec_lib_combo, 4);
        // Each library combo is on its own page, video on page 0 and audio on page 1, so the page
        // is switched before each pick.
        d->PageControl1->setCurrentIndex(1);
        pick(d->acodec_lib_combo, 3);
        d->PageControl1->setCurrentIndex(0);
        pick(d->vcodec_lib_combo, video);
        d->PageControl1->setCurrentIndex(1);
        pick(d->acodec_lib_combo, audio);
        QCOMPARE(shown_groups(), shown);
    }

    void checkBoxes_data()
    {
        // Each row pairs a check box with the one input it controls. The input may be a line edit,
        // a spin box or a combo, so the test handles it as a plain QWidget.
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("input");
        QTest::newRow("custom line") << "custom_line_check" << "custom_line_edit";
        QTest::newRow("lavc fixed quant") << "lavc_fixed_quant_check" << "lavc_fixed_quant_spin";
        QTest::newRow("lavc keyint") << "lavc_keyint_check" << "lavc_keyint_spin";
        QTest::newRow("lavc qmin") << "lavc_qmin_check" << "lavc_qmin_spin";
        QTest::newRow("lavc qmax") << "lavc_qmax_check" << "lavc_qmax_spin";
        QTest::newRow("lavc qdiff") << "lavc_qdiff_check" << "lavc_qdiff_spin";
        QTest::newRow("xvid fixed quant") << "xvid_fixed_quant_check" << "xvid_fixed_quant_spin";
        QTest::newRow("lame bitrate") << "lame_abitrate_check" << "lame_bitrate_combo";
        QTest::newRow("lame quali") << "lame_quali_check" << "lame_quali_spin";
        QTest::newRow("lame quant") << "lame_quant_check" << "lame_quant_spin";
        QTest::newRow("fourcc") << "fourcc_check" << "fourcc_edit";
        QTest::newRow("deint") << "deint_check" << "deint_combo";
    }
    void checkBoxes()
    {
        QFETCH(QString, check);
        QFETCH(QString, input);
        auto *box = child<QCheckBox>(check);
        QWidget *w = child<QWidget>(input);

        // The first click checks the box and the second unchecks it. In between the input gets a
        // value, which must survive being disabled so that checking the box again brings it back.
        box->click();
        QVERIFY(w->isEnabled());
        give_value(w);
        const QString value = value_of(w);

        box->click();
        QVERIFY(!w->isEnabled());
        QCOMPARE(value_of(w), value);

        // Holds only for the lame bit rate combo. Return is pressed because an editable combo may
        // by default append typed text to its list at that point, and the unchanged count shows
        // that this one doesn't.
        if (auto *c = qobject_cast<QComboBox *>(w); c && c->isEditable()) {
            // A typed bit rate is the combo's text, not a new item.
            box->click();
            const int items = c->count();
            // Selecting the old text first makes the typed digits replace it, not extend it.
            c->lineEdit()->selectAll();
            QTest::keyClicks(c, QStringLiteral("160"));
            QTest::keyClick(c, Qt::Key_Return);
            QCOMPARE(c->count(), items);
            QCOMPARE(c->currentText(), QStringLiteral("160"));
            // Leaves the box unchecked again, as it was before this block, so that the
            // set_checked() below is a real change.
            box->click();
        }

        // Set from code, the same rule; another sender changes nothing.
        lcl::set_checked(box, true);
        QVERIFY(w->isEnabled());
        // With signals blocked the box becomes unchecked while its input stays enabled. That
        // mismatch shows which call does the work: checkClick() with an unrelated sender must
        // leave it, and checkClick() with the box must resolve it.
        box->blockSignals(true);
        box->setChecked(false);
        box->blockSignals(false);
        d->checkClick(d->format_combo);
        QVERIFY(w->isEnabled());
        d->checkClick(box);
        QVERIFY(!w->isEnabled());
    }

    void plainFlagsEnableNothing()
    {
        // The disabled widgets are recorded before the clicks, so the check covers whatever the
        // dialog holds without naming it. These two boxes only add text to the option string and
        // have no input of their own.
        const QList<QWidget *> before = disabled_widgets(d);
        d->lavc_vhq_check->click();
        d->twopass_check->click();
        for (QWidget *w : before)
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    }

    void passAndExtension()
    {
        // Zero comes first, while the stored number is still the initial 0, so reading 1 proves
        // that SetPass(0) stored 1. Setting 2 before 1 does the same for the last step, which
        // would otherwise compare against a value already there.
        d->SetPass(0);
        QCOMPARE(d->get_pass_number(), 1);
        d->SetPass(2);
        QCOMPARE(d->get_pass_number(), 2);
        d->SetPass(1);
        QCOMPARE(d->get_pass_number(), 1);
        d->SetExtension(QStringLiteral(".mpg"));
        QCOMPARE(d->get_extension(), QStringLiteral(".mpg"));
    }

    // "Edit Options" copies the string into the custom line without turning
    // it on; checking "Custom Line" then lets the user edit that text.
    void editOptions()
    {
        d->show();
        // Two-pass with pass 2 makes the string differ from the start string, so the vpass=2 check
        // proves that the copied text reflects the current settings.
        d->SetPass(2);
        d->twopass_check->click();
        QTest::mouseClick(d->custom_btn, Qt::LeftButton);
        // Built after the click on purpose: it must equal the copied text, so filling the custom
        // line may not itself alter what createCommand() returns.
        const QString expected = d->createCommand();
        QVERIFY(expected.contains(QLatin1String("vpass=2")));
        QCOMPARE(d->custom_line_edit->text(), expected);
        QVERIFY(!d->custom_line_edit->isEnabled());
        QVERIFY(!d->custom_line_check->isChecked());
        d->custom_line_check->click();
        QVERIFY(d->custom_line_edit->isEnabled());
        QCOMPARE(d->custom_line_edit->text(), expected);
    }

    void okHidesAndKeeps()
    {
        d->show();
        d->fourcc_check->click();
        d->fourcc_edit->setText(QStringLiteral("XVID"));
        // Ok only hides the dialog. The object and its controls live on, and they are where the
        // settings are kept between uses.
        QTest::mouseClick(d->okBtn, Qt::LeftButton);
        QVERIFY(!d->isVisible());
        QVERIFY(d->fourcc_check->isChecked());
        QCOMPARE(d->fourcc_edit->text(), QStringLiteral("XVID"));
    }

    void resetSetsItsTable()
    {
        d->show();
        d->SetExtension(QStringLiteral(".mp4"));
        d->SetPass(2);
        // From here to the page change each kind of control is moved off its reset value, so a
        // control that Reset forgets shows up below.
        for (QComboBox *c : d->findChildren<QComboBox *>())
            c->setCurrentIndex(c->count() - 1);
        pick(d->vcodec_lib_combo, 3);
        for (QCheckBox *c : d->findChildren<QCheckBox *>())
            c->click();
        // Inner edits of spin boxes are skipped because the spins get their values next. The inner
        // edit of the editable combo is included, so its text becomes 7 and Reset has to replace
        // that as well.
        for (QLineEdit *e : d->findChildren<QLineEdit *>())
            if (!qobject_cast<QSpinBox *>(e->parent()))
                e->setText(QStringLiteral("7"));
        // Minimum plus 2 differs from the reset value of each spin: the fixed quantizer becomes 2
        // and resets to 4, qmin becomes 3 and resets to 1, qmax becomes 3 and resets to 31.
        for (QSpinBox *s : d->findChildren<QSpinBox *>())
            s->setValue(s->minimum() + 2);
        d->PageControl1->setCurrentIndex(3);

        QTest::mouseClick(d->resetBtn, Qt::LeftButton);

        for (QComboBox *c : d->findChildren<QComboBox *>()) {
            // Reset puts both libraries on lavc, index 2, and each other combo on item 0.
            const bool lib = c == d->vcodec_lib_combo || c == d->acodec_lib_combo;
            QCOMPARE(c->currentIndex(), lib ? 2 : 0);
        }
        // Here Reset differs from a newly built dialog, which starts with "rh" and 128. The two
        // states must not be assumed equal.
        QCOMPARE(d->lame_bitrate_mode_combo->currentText(), QStringLiteral("cbr"));
        QCOMPARE(d->lame_bitrate_combo->currentText(), QStringLiteral("32"));
        for (QLineEdit *e : d->findChildren<QLineEdit *>()) {
            if (qobject_cast<QSpinBox *>(e->parent()) || qobject_cast<QComboBox *>(e->parent()))
                continue;
            QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
            QVERIFY2(!e->isEnabled(), qPrintable(e->objectName()));
        }
        for (QCheckBox *c : d->findChildren<QCheckBox *>())
            QVERIFY2(!c->isChecked(), qPrintable(c->objectName()));
        // These values match the start column of spins_data(); a changed default has to be updated
        // in both places.
        const QList<std::pair<QSpinBox *, int>> spins = {
            {d->lavc_fixed_quant_spin, 4}, {d->lavc_keyint_spin, 250}, {d->lavc_qmin_spin, 1},
            {d->lavc_qmax_spin, 31},       {d->lavc_qdiff_spin, 10},   {d->xvid_fixed_quant_spin, 0},
            {d->lame_quant_spin, 0},       {d->lame_quali_spin, 0}};
        for (const auto &[s, v] : spins) {
            QCOMPARE(s->value(), v);
            QVERIFY2(!s->isEnabled(), qPrintable(s->objectName()));
        }
        QVERIFY(!d->lame_bitrate_combo->isEnabled());
        QVERIFY(!d->deint_combo->isEnabled());
        // The groups follow the libraries again.
        QCOMPARE(shown_groups(), QStringLiteral("x--x-"));

        // What Reset leaves alone: the extension, the pass number and the open page aren't
        // settings controls and keep the values given above.
        QCOMPARE(d->get_extension(), QStringLiteral(".mp4"));
        QCOMPARE(d->get_pass_number(), 2);
        QCOMPARE(d->PageControl1->currentIndex(), 3);
        // The same string as the "start values" row, although the lame combos differ, because lame
        // settings are written only when the lame library is selected.
        QCOMPARE(d->createCommand(), QStringLiteral("-ovc lavc -oac lavc -lavcopts autoaspect   "));
    }

    // The option string: the worked examples and the edge cases.
    void optionString_data()
    {
        // Each setting is "control=value", where the value is an item index for a combo, 1 for a
        // check box, a number for a spin box and text for a line edit. The editable combo also
        // takes "text:" and "keys:" values.
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<int>("pass");
        QTest::addColumn<QString>("temp");
        QTest::addColumn<QString>("expected");
        // The closing blank belongs to the option. A row that expects the log therefore ends in
        // this constant's blank, with no further one added.
        const QString log = QStringLiteral("-passlogfile \"/tmp/zarvopasslog.log\" ");

        // The blanks are compared exactly. Of the three at the end, one closes the codec options,
        // one follows the empty filter slot and one ends the line.
        QTest::newRow("start values") << QStringList{} << 1 << "/tmp/"
                                      << "-ovc lavc -oac lavc -lavcopts autoaspect   ";
        // With no codec options their closing blank goes as well, so two remain.
        QTest::newRow("both libraries default")
            << QStringList{"vcodec_lib_combo=0", "acodec_lib_combo=0"} << 1 << "/tmp/" << "  ";
        // Streams that are copied aren't encoded, so the checked two-pass box yields neither a
        // pass sub-option nor a log file.
        QTest::newRow("both streamcopy, two-pass writes nothing")
            << QStringList{"vcodec_lib_combo=1", "acodec_lib_combo=1", "twopass_check=1"} << 2
            << "/tmp/" << "-ovc copy -oac copy   ";
        // The order of the switches depends on the selection: copied audio puts -oac before an
        // encoded video's -ovc, whereas in the row above -ovc comes first.
        QTest::newRow("audio copy before lavc video")
            << QStringList{"acodec_lib_combo=1"} << 1 << "/tmp/"
            << "-oac copy -ovc lavc -lavcopts autoaspect   ";
        // Video and audio share a single -lavcopts. Index 10 is mpeg4, index 2 is mp2, and the
        // untouched aspect combo adds autoaspect at the end.
        QTest::newRow("lavc video and audio codecs")
            << QStringList{"lavc_vcodec_combo=10", "lavc_acodec_combo=2"} << 1 << "/tmp/"
            << "-ovc lavc -oac lavc -lavcopts vcodec=mpeg4:acodec=mp2:autoaspect   ";
        QTest::newRow("lavc audio codec only")
            << QStringList{"vcodec_lib_combo=0", "lavc_acodec_combo=2", "lavc_abitrate_combo=4"}
            << 1 << "/tmp/" << "-oac lavc -lavcopts acodec=mp2:abitrate=128   ";
        // The first sub-option follows the head without a colon, whichever sub-option that happens
        // to be. Index 9 is the custom item, so the value comes from the edit.
        QTest::newRow("lavc audio bitrate right after the head")
            << QStringList{"vcodec_lib_combo=0", "lavc_abitrate_combo=9", "lavc_abitrate_edit=96"}
            << 1 << "/tmp/" << "-oac lavc -lavcopts abitrate=96   ";
        // Fixes the interleaving: codecs of both sides, then both bit rates, quantizer, vhq,
        // aspect and pass. The 4 in vqscale=4 is the spin's start value.
        QTest::newRow("lavc sub-options of both sides in their order")
            << QStringList{"lavc_vcodec_combo=10",  "lavc_acodec_combo=11", "lavc_acodec_edit=opus",
                           "lavc_vbitrate_combo=4", "lavc_abitrate_combo=4", "lavc_fixed_quant_check=1",
                           "lavc_vhq_check=1",      "lavc_aspect_combo=4",  "twopass_check=1"}
            << 2 << "/tmp/"
            << "-ovc lavc -oac lavc -lavcopts "
               "vcodec=mpeg4:acodec=opus:vbitrate=800:abitrate=128:vqscale=4:vhq:aspect=16/9:vpass=2  "
                   + log;
        // Video sub-options depend on the video library, not on -lavcopts being present. With that
        // library on default they are all dropped, the pass and its log included.
        QTest::newRow("lavc audio alone takes no video sub-option and no pass")
            << QStringList{"vcodec_lib_combo=0",  "lavc_acodec_combo=2", "lavc_vbitrate_combo=4",
                           "lavc_fixed_quant_check=1", "lavc_vhq_check=1", "lavc_aspect_combo=2",
                           "twopass_check=1"}
            << 1 << "/tmp/" << "-oac lavc -lavcopts acodec=mp2   ";
        // The reverse case: audio goes to lame, so the lavc audio codec and bit rate are ignored
        // and -lameopts carries only the start mode, vbr=2.
        QTest::newRow("lavc video alone takes no audio sub-option")
            << QStringList{"acodec_lib_combo=3", "lavc_acodec_combo=2", "lavc_abitrate_combo=4"} << 1
            << "/tmp/" << "-ovc lavc -oac mp3lame -lavcopts autoaspect -lameopts vbr=2   ";
        // The pass belongs to the video encoder and goes into -xvidencopts. The -lavcopts for the
        // audio stays free of it, and the log is written once.
        QTest::newRow("xvid two-pass with lavc audio writes one pass log")
            << QStringList{"vcodec_lib_combo=3", "lavc_acodec_combo=2", "twopass_check=1"} << 1
            << "/tmp/" << "-ovc xvid -oac lavc -lavcopts acodec=mp2 -xvidencopts autoaspect:pass=1  " + log;
        // The head is written only when there is something to put behind it. The chosen video
        // codec doesn't count, because the video library is default.
        QTest::newRow("lavc audio with nothing chosen leaves the head out")
            << QStringList{"vcodec_lib_combo=0", "lavc_vcodec_combo=10"} << 1 << "/tmp/"
            << "-oac lavc   ";
        QTest::newRow("xvid with start values")
            << QStringList{"vcodec_lib_combo=3"} << 1 << "/tmp/"
            << "-ovc xvid -oac lavc -xvidencopts autoaspect   ";
        // x264 has no aspect setting that would always add a sub-option, so with nothing chosen
        // its head is missing. For xvid the start aspect alone is enough to bring the head in.
        QTest::newRow("x264 alone leaves the head out")
            << QStringList{"vcodec_lib_combo=4", "acodec_lib_combo=1"} << 1 << "/tmp/"
            << "-oac copy -ovc x264   ";
        QTest::newRow("x264 two-pass right after the head")
            << QStringList{"vcodec_lib_combo=4", "acodec_lib_combo=1", "twopass_check=1"} << 1
            << "/tmp/" << "-oac copy -ovc x264 -x264encopts pass=1  " + log;
        QTest::newRow("x264 custom bitrate, pass 2")
            << QStringList{"vcodec_lib_combo=4", "acodec_lib_combo=1", "x264_vbitrate_combo=14",
                           "x264_vbitrate_edit=900", "twopass_check=1"}
            << 2 << "/tmp/" << "-oac copy -ovc x264 -x264encopts bitrate=900:pass=2  " + log;
        // Decoded by index: bit rate 4 is 800, aspect 3 is 16/9, lame mode 3 is abr and appears as
        // vbr=3, lame bit rate 3 is 128, size 3 is 640:480, frame rate 2 is 25 and sample rate 4
        // is 44100. Size and deinterlacing share one -vf, joined by a comma.
        const QStringList avi{"format_combo=1", "vcodec_lib_combo=3", "xvid_vbitrate_combo=4",
                              "xvid_aspect_combo=3", "acodec_lib_combo=3",
                              "lame_bitrate_mode_combo=3", "lame_abitrate_check=1",
                              "lame_bitrate_combo=3", "lame_quali_check=1", "lame_quali_spin=2",
                              "vsize_combo=3", "deint_check=1", "deint_combo=0",
                              "framerate_combo=2", "sample_rate_combo=4"};
        QTest::newRow("avi, xvid, lame, filters")
            << avi
            << 1 << "/tmp/"
            << "-of avi -ovc xvid -oac mp3lame -xvidencopts bitrate=800:aspect=16/9 -lameopts "
               "vbr=3:br=128:aq=2 -vf scale=640:480,pp=linblenddeint -ofps 25 -srate 44100 ";
        // The same settings with two passes: the pass ends the xvid sub-options, and the log goes
        // between the filters and -ofps.
        QTest::newRow("avi, xvid, lame, filters, two-pass")
            << avi + QStringList{"twopass_check=1"}
            << 1 << "/tmp/"
            << "-of avi -ovc xvid -oac mp3lame -xvidencopts bitrate=800:aspect=16/9:pass=1 "
               "-lameopts vbr=3:br=128:aq=2 -vf scale=640:480,pp=linblenddeint "
                   + log + "-ofps 25 -srate 44100 ";
        // Takes the bit rate and the sample rate from their custom edits, by way of items 14 and
        // 6, and so covers both next to ordinary items.
        const QStringList mpeg1{"format_combo=2",        "lavc_vcodec_combo=10",
                                "lavc_vbitrate_combo=14", "lavc_vbitrate_edit=1100",
                                "lavc_qmin_check=1",      "lavc_qmin_spin=2",
                                "lavc_vhq_check=1",       "lavc_aspect_combo=2",
                                "acodec_lib_combo=1",     "sample_rate_combo=6",
                                "sample_rate_edit=22050", "fourcc_check=1",
                                "fourcc_edit=DIVX"};
        QTest::newRow("mpeg1, lavc, streamcopy audio")
            << mpeg1 << 1 << "/tmp/"
            << "-of mpeg -mpegopts format=mpeg1 -oac copy -ovc lavc -lavcopts "
               "vcodec=mpeg4:vbitrate=1100:vqmin=2:vhq:aspect=4/3  -srate 22050 -ffourcc DIVX ";
        QTest::newRow("mpeg1, lavc, streamcopy audio, pass 2")
            << mpeg1 + QStringList{"twopass_check=1"} << 2 << "/tmp/"
            << "-of mpeg -mpegopts format=mpeg1 -oac copy -ovc lavc -lavcopts "
               "vcodec=mpeg4:vbitrate=1100:vqmin=2:vhq:aspect=4/3:vpass=2  "
                   + log + "-srate 22050 -ffourcc DIVX ";
        // The settings are listed in exactly the reverse of the quantizer order in the result, so
        // the output order must come from createCommand() and not from the order in which controls
        // were touched.
        QTest::newRow("lavc quantizers in their order")
            << QStringList{"acodec_lib_combo=1",     "lavc_keyint_check=1",    "lavc_keyint_spin=100",
                           "lavc_qdiff_check=1",     "lavc_qdiff_spin=4",      "lavc_qmin_check=1",
                           "lavc_qmin_spin=3",       "lavc_qmax_check=1",      "lavc_qmax_spin=20",
                           "lavc_fixed_quant_check=1", "lavc_fixed_quant_spin=5", "lavc_aspect_combo=5"}
            << 1 << "/tmp/"
            << "-oac copy -ovc lavc -lavcopts "
               "vqscale=5:vqmax=20:vqmin=3:vqdiff=4:keyint=100:aspect=16/10   ";
        // Item 3 of the bit rates is 400. The 999 in the edit is ignored because the combo isn't
        // on its custom item.
        QTest::newRow("custom codec, custom text ignored off the custom item")
            << QStringList{"acodec_lib_combo=1", "lavc_vcodec_combo=17", "lavc_vcodec_edit=snow",
                           "lavc_vbitrate_combo=3", "lavc_vbitrate_edit=999"}
            << 1 << "/tmp/" << "-oac copy -ovc lavc -lavcopts vcodec=snow:vbitrate=400:autoaspect   ";
        // An empty custom edit still writes its key, giving "bitrate=" with no value. There is no
        // fallback to the default.
        QTest::newRow("xvid empty custom bitrate, fixed quantizer")
            << QStringList{"vcodec_lib_combo=3", "acodec_lib_combo=1", "xvid_vbitrate_combo=14",
                           "xvid_fixed_quant_check=1", "xvid_fixed_quant_spin=7",
                           "xvid_aspect_combo=1"}
            << 1 << "/tmp/" << "-oac copy -ovc xvid -xvidencopts bitrate=:fixed_quant=7:aspect=1   ";
        QTest::newRow("lame with nothing checked")
            << QStringList{"vcodec_lib_combo=0", "acodec_lib_combo=3"} << 1 << "/tmp/"
            << "-oac mp3lame -lameopts vbr=2   ";
        // The "text:" value is not among the combo's items, so br=150 shows that the text is used
        // and not the selected index.
        QTest::newRow("lame typed bitrate and quantizer")
            << QStringList{"vcodec_lib_combo=0", "acodec_lib_combo=3", "lame_bitrate_mode_combo=0",
                           "lame_abitrate_check=1", "lame_bitrate_combo=text:150",
                           "lame_quant_check=1", "lame_quant_spin=4"}
            << 1 << "/tmp/" << "-oac mp3lame -lameopts vbr=0:br=150:q=4   ";
        // Typed keys are not completed to the items 224, 128 and 32.
        for (const char *typed : {"22", "1", "3"})
            QTest::addRow("lame bitrate typed %s", typed)
                << QStringList{"vcodec_lib_combo=0", "acodec_lib_combo=3",
                               "lame_bitrate_mode_combo=0", "lame_abitrate_check=1",
                               QStringLiteral("lame_bitrate_combo=keys:") + typed}
                << 1 << "/tmp/"
                << QStringLiteral("-oac mp3lame -lameopts vbr=0:br=%1   ").arg(typed);
        // A single filter takes no comma, and -vf is written even though no size is set.
        QTest::newRow("deinterlace without a size")
            << QStringList{"vcodec_lib_combo=0", "acodec_lib_combo=0", "deint_check=1",
                           "deint_combo=5"}
            << 1 << "/tmp/" << "-vf pp=lowpass5  ";
        QTest::newRow("custom size")
            << QStringList{"vcodec_lib_combo=0", "acodec_lib_combo=0", "vsize_combo=6",
                           "vsize_edit=352:288"}
            << 1 << "/tmp/" << "-vf scale=352:288  ";
        // The leading blank follows the empty filter slot. Item 1 is 8000 and wins over the 1234
        // in the edit, while the frame rate stands on its custom item and uses the edit.
        QTest::newRow("sample rate item, custom frame rate")
            << QStringList{"vcodec_lib_combo=0", "acodec_lib_combo=0", "sample_rate_combo=1",
                           "sample_rate_edit=1234", "framerate_combo=4", "framerate_edit=23.976"}
            << 1 << "/tmp/" << " -ofps 23.976 -srate 8000 ";
        // The checked box alone decides: the switch is written even without a value.
        QTest::newRow("empty FourCC")
            << QStringList{"vcodec_lib_combo=0", "acodec_lib_combo=0", "fourcc_check=1"} << 1
            << "/tmp/" << " -ffourcc ";
        // Indexed like the format combo, so an entry's position is its format_combo value. Index
        // 4, "mpeg2/vcd", has to give format=xvcd. The first entry is empty because the default
        // item writes nothing.
        const QStringList containers{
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
            "-of lavf -lavfopts format=dv "};
        // Serves only to name the rows. It must keep the length and order of the list above, since
        // the loop indexes both with the same i.
        const QStringList container_items{"default", "avi",  "mpeg1", "mpeg2", "mpeg2/vcd", "mpeg2/svcd",
                                          "mpeg2/dvd", "asf", "wav", "swf",   "flv",       "rm",
                                          "mov",     "mp4",  "ipod",  "dv"};
        // Both libraries are off, so the expected string is the container part and the two closing
        // blanks of the "both libraries default" row.
        for (int i = 0; i < containers.size(); ++i)
            QTest::addRow("containers %s", qPrintable(container_items[i]))
                << QStringList{QStringLiteral("format_combo=%1").arg(i), "vcodec_lib_combo=0",
                               "acodec_lib_combo=0"}
                << 1 << "/tmp/" << containers[i] + "  ";
        QTest::newRow("pass log in a directory with a blank")
            << QStringList{"vcodec_lib_combo=3", "acodec_lib_combo=1", "twopass_check=1"} << 2
            << "/tmp/my temp/"
            << "-oac copy -ovc xvid -xvidencopts autoaspect:pass=2  "
               "-passlogfile \"/tmp/my temp/zarvopasslog.log\" ";
        // The quote character follows the path: a directory containing a double quote switches the
        // option to single quotes, while the blank in the previous row keeps double ones.
        QTest::newRow("pass log in a directory with a double quote")
            << QStringList{"vcodec_lib_combo=3", "acodec_lib_combo=1", "twopass_check=1"} << 1
            << "/tmp/a\"b/"
            << "-oac copy -ovc xvid -xvidencopts autoaspect:pass=1  "
               "-passlogfile '/tmp/a\"b/zarvopasslog.log' ";
    }
    void optionString()
    {
        QFETCH(QStringList, settings);
        QFETCH(int, pass);
        QFETCH(QString, temp);
        QFETCH(QString, expected);
        // Set before createCommand(), which builds the pass log path from it. init() restores the
        // usual directory for the next row.
        tempdir = temp;
        apply(settings, {d});
        // The pass number has an effect only in rows that also check twopass_check; in the others
        // it must leave no trace in the string.
        d->SetPass(pass);
        QCOMPARE(d->createCommand(), expected);
    }
};

// Supplies main() with the QApplication that widgets need and runs the slots. The .moc include
// that follows is required because a Q_OBJECT class defined in a .cpp file gets its meta-object
// code from there.
QTEST_MAIN(MencsetTest)
#include "test_mencset.moc"
