// The widget behaviours the windows rely on, the integer conversion, Trim
// and the guard that turns an uncaught error into the standard error box.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/errors.h"
#include "platform/lcl.h"
#include "support/testutil.h"

// Drives the lcl helpers against real Qt widgets and compares what happens with tables of expected
// values. Qt Test first calls the slot ending in _data, then runs the slot of the same name once
// for each row added there. The widgets are locals of the slot, so no widget state passes from one
// row to the next. The slots that raise errors through lcl::guard create a testutil::Boxes first,
// which collects the messages. The two error box slots also run a real event loop and read its
// exit code, so the error and a later plain exit are scheduled before that loop starts.
class LclTest : public QObject {
    Q_OBJECT
private slots:
    // A change of state must run the handler exactly once, and setting the state the box already
    // has must not run it at all.
    void set_checked_data()
    {
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::addColumn<int>("handler_runs");
        QTest::newRow("check") << false << true << 1;
        QTest::newRow("uncheck") << true << false << 1;
        QTest::newRow("already checked") << true << true << 0;
        QTest::newRow("already unchecked") << false << false << 0;
    }
    void set_checked()
    {
        QFETCH(bool, before);
        QFETCH(bool, after);
        QFETCH(int, handler_runs);
        QCheckBox box;
        box.setChecked(before);
        int runs = 0;
        // Starts as the opposite of the expected state, so the comparison at the end can only pass
        // on a value that the handler stored.
        bool seen = !after;
        // Connected after the starting state is set, so that preparing the box does not count as a
        // run. In the row "already checked" the box goes from true to true and runs stays 0.
        connect(&box, &QCheckBox::toggled, [&](bool on) {
            ++runs;
            seen = box.isChecked() && on;
        });
        lcl::set_checked(&box, after);
        QCOMPARE(box.isChecked(), after);
        QCOMPARE(runs, handler_runs);
        if (runs)
            QCOMPARE(seen, after); // the handler sees the new state
    }

    // The combo holds three items, so 0 to 2 are items and -1 stands for no item. The indexes -2,
    // 3 and 99 lie outside and must leave the current item as it was.
    void set_item_index_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("after");
        QTest::newRow("another item") << 0 << 2 << 2;
        QTest::newRow("the same item") << 1 << 1 << 1;
        QTest::newRow("-1 clears") << 1 << -1 << -1;
        QTest::newRow("from nothing") << -1 << 0 << 0;
        QTest::newRow("below -1 keeps") << 1 << -2 << 1;
        QTest::newRow("item count keeps") << 1 << 3 << 1;
        QTest::newRow("far beyond keeps") << 2 << 99 << 2;
    }
    void set_item_index()
    {
        QFETCH(int, before);
        QFETCH(int, index);
        QFETCH(int, after);
        QComboBox combo;
        combo.addItems({"a", "b", "c"});
        combo.setCurrentIndex(before);
        int runs = 0;
        // Three signals feed one counter, so a notification by whichever of them fails the row.
        // They are connected after setCurrentIndex, which would otherwise be counted too.
        connect(&combo, &QComboBox::currentIndexChanged, [&] { ++runs; });
        connect(&combo, &QComboBox::activated, [&] { ++runs; });
        connect(&combo, &QComboBox::currentTextChanged, [&] { ++runs; });
        lcl::set_item_index(&combo, index);
        QCOMPARE(combo.currentIndex(), after);
        // Without a current item there is no item to read a text from, so the expected text is
        // empty there.
        QCOMPARE(combo.currentText(), after < 0 ? QString() : combo.itemText(after));
        QCOMPARE(runs, 0);
    }

    // The counterpart of set_item_index: a key press must report the pick. The handler is
    // connected before the helper sets item 0, so a report from the helper would make the list 0,
    // 1 instead of just 1.
    void user_pick_runs_the_handler()
    {
        QComboBox combo;
        combo.addItems({"a", "b", "c"});
        QList<int> picked;
        connect(&combo, &QComboBox::activated, [&](int i) { picked << i; });
        lcl::set_item_index(&combo, 0);
        QTest::keyClick(&combo, Qt::Key_Down);
        QCOMPARE(picked, QList<int>{1});
        QCOMPARE(combo.currentIndex(), 1);
    }

    // Typed text stays exactly as typed; items are still picked, and typed
    // text never becomes one.
    void editable_combo_keeps_typed_text_data()
    {
        // The texts are chosen against the items 32, 128, 12a and 224: 22 begins 224, 1 begins
        // both 128 and 12a, 12A differs from 12a only in case, 100 matches nothing and 128 is an
        // item.
        QTest::addColumn<QString>("typed");
        QTest::newRow("start of an item") << "22";
        QTest::newRow("one digit") << "1";
        QTest::newRow("other case") << "12A";
        QTest::newRow("no item") << "100";
        QTest::newRow("an item") << "128";
    }
    void editable_combo_keeps_typed_text()
    {
        QFETCH(QString, typed);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *combo = new QComboBox;
        combo->setEditable(true);
        // With the default policy Return would append the typed text to the list, and the
        // comparison of the items below would fail.
        combo->setInsertPolicy(QComboBox::NoInsert);
        const QStringList items{"32", "128", "12a", "224"};
        combo->addItems(items);
        auto *other = new QLineEdit;
        layout->addWidget(combo);
        layout->addWidget(other);
        // The helper is given only the window, so the widgets are put into its layout, which makes
        // them children of the window, before this call.
        lcl::init_edit_controls(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        combo->setFocus();
        // The first item, 32, is current after addItems. Selecting its text makes the first key
        // replace it, so typing 22 gives 22 and not 3222.
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), typed);
        QCOMPARE(combo->currentText(), typed);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        // Return and the loss of focus are moments at which an editable combo may match its text
        // to an item, so the text is compared again after both.
        other->setFocus();
        QCOMPARE(combo->currentText(), typed);
        QStringList now;
        for (int i = 0; i < combo->count(); ++i)
            now << combo->itemText(i);
        QCOMPARE(now, items);

        // Item 0 is the known starting point, so that one press of Down must arrive at item 1,
        // whose text is 128.
        lcl::set_item_index(combo, 0);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentIndex(), 1);
        QCOMPARE(combo->currentText(), QStringLiteral("128"));
    }

    // Tab and Shift+Tab leave every memo; nothing is typed into it.
    void tab_leaves_memos_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("plain text") << 0;
        QTest::newRow("rich text") << 1;
        QTest::newRow("read-only") << 2;
    }
    void tab_leaves_memos()
    {
        QFETCH(int, kind);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *before = new QLineEdit;
        // The two editors share no direct conversion to each other, so both branches are cast to
        // QWidget to give the conditional one type.
        QWidget *memo = kind == 1 ? static_cast<QWidget *>(new QTextEdit)
                                  : static_cast<QWidget *>(new QPlainTextEdit);
        if (kind == 2)
            static_cast<QPlainTextEdit *>(memo)->setReadOnly(true);
        auto *after = new QLineEdit;
        layout->addWidget(before);
        layout->addWidget(memo);
        layout->addWidget(after);
        lcl::init_edit_controls(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The cast must agree with kind, since static_cast does not check it: 1 is a QTextEdit, 0
        // and 2 are QPlainTextEdit.
        const auto text = [&] {
            return kind == 1 ? static_cast<QTextEdit *>(memo)->toPlainText()
                             : static_cast<QPlainTextEdit *>(memo)->toPlainText();
        };

        memo->setFocus();
        // A read-only memo takes no typed text, which is why its expected text at the end is empty
        // instead of ab.
        if (kind != 2)
            QTest::keyClicks(memo, "ab");
        QTest::keyClick(memo, Qt::Key_Tab);
        QVERIFY(after->hasFocus());
        // Tab has moved the focus on, so the memo needs it back before the other direction can be
        // tried.
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(before->hasFocus());
        QCOMPARE(text(), kind == 2 ? QString() : QStringLiteral("ab"));
    }

    // With no row selected the keys select a row, in a list of one row too.
    void list_keys_select_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("key");
        QTest::addColumn<QList<int>>("selected"); // after each of two presses
        QTest::newRow("Down, one row") << 1 << int(Qt::Key_Down) << QList<int>{0, 0};
        QTest::newRow("Up, one row") << 1 << int(Qt::Key_Up) << QList<int>{0, 0};
        // From no selection the first Down goes to row 0 and the second to row 1, while Up stays
        // at row 0 and End goes to row 2 and stays there.
        QTest::newRow("Down") << 3 << int(Qt::Key_Down) << QList<int>{0, 1};
        QTest::newRow("Up") << 3 << int(Qt::Key_Up) << QList<int>{0, 0};
        QTest::newRow("Home") << 3 << int(Qt::Key_Home) << QList<int>{0, 0};
        QTest::newRow("End") << 3 << int(Qt::Key_End) << QList<int>{2, 2};
    }
    void list_keys_select()
    {
        QFETCH(int, rows);
        QFETCH(int, key);
        QFETCH(QList<int>, selected);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *before = new QLineEdit;
        auto *list = new QListWidget;
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        layout->addWidget(before);
        layout->addWidget(list);
        // Installed once, before the list has rows, so it has to keep working when both passes
        // below clear and refill the list.
        lcl::select_by_keys(list);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Returns the whole selection as a list, so that a second selected row would show up as a
        // difference.
        const auto selected_rows = [&] {
            QList<int> r;
            for (const QListWidgetItem *item : list->selectedItems())
                r << list->row(item);
            return r;
        };

        // Refilled after it had a selection, reached by Tab.
        for (int pass = 0; pass < 2; ++pass) {
            // Also drops the selection left by the first pass, so the second pass starts without a
            // selected row again.
            list->clear();
            for (int i = 0; i < rows; ++i)
                list->addItem(QString::number(i));
            before->setFocus();
            QTest::keyClick(before, Qt::Key_Tab);
            QVERIFY(list->hasFocus());
            // Reaching the list by Tab must not select a row by itself; otherwise the first key
            // press would start from the wrong place.
            QCOMPARE(selected_rows(), QList<int>());
            for (int row : selected) {
                QTest::keyClick(list, Qt::Key(key));
                QCOMPARE(selected_rows(), QList<int>{row});
            }
        }
    }

    // A spin box can show no text while its value stays what it was. The text is therefore read
    // with spin_text, because value() still gives 5.
    void emptied_spin_edit()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *spin = new QSpinBox;
        auto *other = new QSpinBox;
        layout->addWidget(spin);
        layout->addWidget(other);
        spin->setRange(0, 100);
        spin->setValue(5);
        int changes = 0;
        // Connected after the starting value is set, so the later comparison with 0 covers just
        // the clearing, the focus events and the new range.
        connect(spin, &QSpinBox::valueChanged, [&] { ++changes; });

        lcl::spin_clear_text(spin);
        QCOMPARE(lcl::spin_text(spin), QString());
        QCOMPARE(spin->value(), 5);
        // Showing the window, a lost focus and a new range leave it empty.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The focus events are sent straight to the widget, so this step needs the window to be
        // exposed but not to be the active one.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(spin, &in);
        QApplication::sendEvent(spin, &out);
        // Raising the maximum from 100 to 200 keeps 5 in range, so there is no reason for the
        // value to change.
        spin->setMaximum(200);
        QCOMPARE(lcl::spin_text(spin), QString());
        QCOMPARE(spin->value(), 5);
        QCOMPARE(changes, 0);

        // The value is already 5 and only the display is empty, so a setter that stops at an
        // unchanged value would leave the box blank.
        lcl::spin_set_value(spin, 5); // the same number shows again
        QCOMPARE(lcl::spin_text(spin), QStringLiteral("5"));
        lcl::spin_clear_text(spin);
        lcl::spin_set_value(spin, 7);
        QCOMPARE(lcl::spin_text(spin), QStringLiteral("7"));
        QCOMPARE(spin->value(), 7);
    }

    void str_to_int_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("number") << "42" << true << 42;
        QTest::newRow("negative") << "-7" << true << -7;
        QTest::newRow("plus sign") << "+3" << true << 3;
        QTest::newRow("leading zeros") << "007" << true << 7;
        // The literal needs the LL suffix because 2147483648 does not fit an int before the minus
        // is applied.
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483648LL);
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("trailing letter") << "12a" << false << 0;
        QTest::newRow("leading blank") << " 5" << false << 0;
        QTest::newRow("trailing blank") << "5 " << false << 0;
        QTest::newRow("hexadecimal") << "0x10" << false << 0;
        QTest::newRow("fraction") << "1.5" << false << 0;
        // One more than 2147483647, the largest int, so it must be refused and not wrap round to a
        // negative number.
        QTest::newRow("too large") << "2147483648" << false << 0;
        QTest::newRow("non-ASCII digits") << QStringLiteral("١٢") << false << 0;
    }
    // Checks both forms of the conversion on the same text: the one with a default value and the
    // one that throws. The default of -99 is no value of a valid row, so falling back to it cannot
    // be mistaken for a conversion.
    void str_to_int()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        QCOMPARE(lcl::StrToIntDef(text, -99), valid ? value : -99);
        try {
            const int v = lcl::StrToInt(text);
            // Getting here means that no error was thrown, which is right for valid rows only; the
            // catch block makes the opposite check.
            QVERIFY(valid);
            QCOMPARE(v, value);
        } catch (const EConvertError &e) {
            QVERIFY(!valid);
            QCOMPARE(e.message(), QLatin1Char('"') + text + QStringLiteral("\" is an invalid integer"));
        }
    }

    // Passes a null string, where the table row "empty" passes an empty one. The message must
    // still show the pair of quotes with nothing between them.
    void empty_text_message()
    {
        try {
            lcl::StrToInt(QString());
            QFAIL("no error");
        } catch (const EConvertError &e) {
            QCOMPARE(e.message(), QStringLiteral("\"\" is an invalid integer"));
        }
    }

    void trim_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("blanks") << "  my profile " << "my profile";
        // Starts with the codes 1, 9, 13, 10 and 32 and ends with 31 and 32, so characters up to
        // the blank go from both ends, while the blank inside stays.
        QTest::newRow("control characters") << QString("\x01\t\r\n x y\x1f\x20") << "x y";
        QTest::newRow("inner kept") << "a \t b" << "a \t b";
        QTest::newRow("code 33 kept") << "!a!" << "!a!";
        // QString::trimmed would remove this character, because Qt counts it as a space, so the
        // row tells the two ways of trimming apart.
        QTest::newRow("no-break space kept") << QStringLiteral("\u00a0a\u00a0") << QStringLiteral("\u00a0a\u00a0");
        QTest::newRow("only blanks") << " \t " << "";
    }
    void trim()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(lcl::Trim(text), trimmed);
    }

    void guard_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no error") << 0 << "";
        QTest::newRow("program error") << 1 << "Executable not found: \"ffmpeg\"";
        QTest::newRow("other error") << 2 << "plain failure";
    }
    void guard()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        testutil::Boxes boxes;
        bool rest_ran = false;
        // The callable throws or reaches its last line depending on kind, so rest_ran shows
        // whether the error really left it early. The guard must return true only in the first
        // row.
        const bool ok = lcl::guard([&] {
            if (kind == 1)
                throw EProcess(shown);
            if (kind == 2)
                throw std::runtime_error(shown.toStdString());
            rest_ran = true;
        });
        QCOMPARE(ok, kind == 0);
        QCOMPARE(rest_ran, kind == 0);
        QCOMPARE(boxes.errors, kind == 0 ? QStringList() : QStringList{shown});
    }

    // OK in the error box goes on; Cancel ends the program with a failure.
    void error_box_cancel_ends_the_program_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("exit_code");
        QTest::newRow("OK") << true << 0;
        QTest::newRow("Cancel") << false << 1;
    }
    void error_box_cancel_ends_the_program()
    {
        QFETCH(bool, ok);
        QFETCH(int, exit_code);
        testutil::Boxes boxes;
        // Answers the box with the choice of the row and shows nothing; true stands for OK and
        // false for Cancel.
        lcl::hooks().error_box = [&](const QString &) { return ok; };
        // A zero timer fires once the loop runs. Raising the error earlier would be useless, as an
        // exit request made before exec has no effect.
        QTimer::singleShot(0, [] { lcl::guard([] { throw Exception("boom"); }); });
        QTimer go_on;
        go_on.setSingleShot(true);
        connect(&go_on, &QTimer::timeout, [] { QCoreApplication::exit(0); });
        // Ends the loop with 0 if the guard has not ended it, so the OK row arrives here and the
        // Cancel row returns 1 earlier. The timer is a local, so it cannot fire into the loop of
        // the next row.
        go_on.start(300);
        QCOMPARE(QCoreApplication::exec(), exit_code);
    }

    // The real box: the message, what its two buttons do, and they do it.
    void error_box_tells_its_buttons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("exit_code");
        QTest::newRow("OK") << int(QMessageBox::Ok) << 0;
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << 1;
        // Escape dismisses the box; ending the program takes Cancel itself.
        QTest::newRow("Escape") << int(QMessageBox::NoButton) << 0;
    }
    void error_box_tells_its_buttons()
    {
        QFETCH(int, button);
        QFETCH(int, exit_code);
        testutil::Boxes boxes;
        // Neither of the expected exit codes, so a loop that never ran is noticed.
        int ended = -1;
        QTimer go_on;
        go_on.setSingleShot(true);
        connect(&go_on, &QTimer::timeout, [] { QCoreApplication::exit(0); });
        const testutil::ErrorBoxSeen seen =
            testutil::answer_error_box(QMessageBox::StandardButton(button), [&] {
                QTimer::singleShot(0, [] { lcl::guard([] { throw Exception("boom"); }); });
                go_on.start(300);
                ended = QCoreApplication::exec();
            });
        testutil::expect_error_box(seen, QStringLiteral("boom"));
        // A failed check inside the helper returns from the helper alone, so this slot has to ask
        // and stop by itself.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(ended, exit_code);
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(LclTest)
#include "test_lcl.moc"
