#pragma once
// Shared by the profile tests: a private home with the windows created on a
// given file, hand-written profiles, the user's gestures on a dialog, every
// control of a dialog as text, loading through the profiles window or the
// quick menu, and what a load leaves behind.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "support/testutil.h"

class QAbstractButton;
class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QWidget;

namespace profiletest {

// A configuration file from an earlier start, with no profile yet.
extern const QByteArray no_profiles;
// The save flow's refusal.
extern const QString refused;

// A file holding one profile in slot 0 of tool ("ffmpeg", "ffmpeg2theora",
// "mencoder"): the attributes of base, changed by attrs (KEY=VALUE sets a
// key, a bare KEY removes it), and children inside the slot element.
QByteArray hand_profile(const char *tool, QList<QPair<QString, QString>> base,
                        const QStringList &attrs, const QString &children = {});

// Picks the item at index with the keyboard, as a user would.
void pick(QComboBox *combo, int index);
// Types text into an enabled edit, replacing what it showed.
void type(QLineEdit *edit, const QString &text);

// One control as one comparable text: "vsize_combo 6 on",
// "lame_bitrate_combo '100' typed on", "fourcc_check checked",
// "fourcc_edit 'DIVX' on", "qmax_spin '12' on", "qual_track 8 on",
// "xvid_group shown"; empty for other widgets.
QString describe(const QWidget *w);
// Every named control of dialog, then "extension " and extension.
QStringList dialog_state(const QWidget *dialog, const QString &extension);

// Each of expected is one of state's texts.
void expect_in(const QStringList &state, const QStringList &expected);

// "Manage Profiles", the page, its first row, Load.
void load_from_window(int page);
// The items of a menu as the user reads them: a single '&' marks a
// mnemonic and is not shown.
QStringList shown_items(QMenu *menu);
// The item shown as name in a quick-menu submenu, as it is built on opening.
QAction *quick_menu_item(QMenu *submenu, const QString &name);
void load_from_quick_menu(QMenu *submenu, const QString &name);

// Slot n's element as the file holds it, without its number and NAME, so
// that two records can be compared; empty when the slot is not there.
QByteArray record_of(const QByteArray &file, int n);

// Owns the sandbox and the boxes of one test function: set_up() in the
// test's init(), tear_down() in its cleanup().
class Fixture {
protected:
    std::unique_ptr<testutil::Sandbox> sandbox;
    std::unique_ptr<testutil::Boxes> boxes;

    void set_up();
    void tear_down();
    // Writes conf as the configuration file (none when conf is null) and
    // creates the windows.
    void start(const QByteArray &conf = no_profiles);
    QByteArray file() const;
    // Clicks a dialog's save button and answers its name prompt with name.
    void save_with(QAbstractButton *button, const QString &name);

    // What a load of name leaves: without error, no error box, the report
    // in the command window, only tool's radio button checked and the
    // profiles window hidden; with one, that error box alone, the command
    // window still showing before, previous still the encoder and the
    // profiles window open.
    void check_load_outcome(const QString &error, const QString &name, QRadioButton *tool,
                            QRadioButton *previous, const QString &before);
    // Saves the dialog's settings as name into a file without profiles:
    // the file then holds exactly slot (slot 0's element of tool, as the
    // store writes it), the dialog's state is unchanged, and the same name
    // again is refused, the file left alone.
    void check_record(QAbstractButton *button, const char *tool, const QString &name,
                      const QByteArray &slot, const std::function<QStringList()> &state);
    // Saving the loaded settings again, after the main window's extension
    // changed, gives the same record as slot 0's.
    void check_saved_again(QAbstractButton *button);
};

} // namespace profiletest
