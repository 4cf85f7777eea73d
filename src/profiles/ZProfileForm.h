#pragma once
// The profiles window: lists the stored profiles of the three encoders,
// loads one back into its settings dialog and the main window, deletes one.
#include <QWidget>
#include <functional>

#include "settings/profilesave.h"
#include "ui_ZProfileForm.h"

class QComboBox;
class QPlainTextEdit;
class QRadioButton;
class TXMLConfig;

// The found slot of a profile being loaded.
class ProfileSlot {
public:
    ProfileSlot(const TXMLConfig &cfg, const QString &slot_path) : cfg_(cfg), slot_(slot_path) {}
    // Key K of the slot ("VCODEC", "2PASS", ...); empty when absent.
    QString value(const QString &key) const;
    QString value(const char *key) const { return value(QString::fromLatin1(key)); }
    // The free text of a combo's custom entry (key + "/CUSTOM"); empty when absent.
    QString custom(const QString &key) const;

private:
    const TXMLConfig &cfg_;
    QString slot_;
};

class TProfileForm : public QWidget, public Ui::TProfileForm {
    Q_OBJECT
public:
    explicit TProfileForm(QWidget *parent = nullptr);

    // Keeps references to the main window's members that hold these
    // controls (not copies of the pointers); every load reaches them
    // through these.
    void init_all(QComboBox *&ExtCombo, QPlainTextEdit *&Command_Memo, QRadioButton *&ffmpegrad,
                  QRadioButton *&fftherad, QRadioButton *&mencoderrad);

    // The loaders, one per tool, each on top of load_frame.
    void load_profile(const QString &name);      // ffmpeg
    void load_theo_profile(const QString &name); // ffmpeg2theora
    void load_menc_profile(const QString &name); // mencoder

    // What the three loaders share. In order:
    //  1. opens the store on confpath;
    //  2. stops if name is blank once trimmed;
    //  3. finds the lowest slot 0..99 whose NAME equals name exactly; stops
    //     if there is none;
    //  4. reads EXTENSION and calls set_extension(value) (the dialog's own
    //     extension), then sets the main window's ExtCombo text to it, then
    //     calls apply_keys(slot) for the tool's other keys in its order;
    //  5. releases the store without writing;
    //  6. writes "Profile <name> loaded successfully !" into the command window;
    //  7. checks the tool's radio button, unchecking the other two;
    //  8. hides this window.
    // The stops of 2 and 3 are silent and change nothing. An error raised by
    // a callback (a value that is no integer, say) propagates: what was
    // applied before stays, steps 6 to 8 do not happen, nothing is written.
    void load_frame(ProfileTool tool, const QString &name,
                    const std::function<void(const QString &extension)> &set_extension,
                    const std::function<void(const ProfileSlot &slot)> &apply_keys);

public slots:
    // Refills the three lists. Runs at creation and again from the main
    // window's "Manage Profiles"; errors reach the caller.
    void FormCreate();
    void profile_loadbuttonClick();
    void del_profile_buttonClick();
    void Button2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Trimmed text of the selected row; empty with no row selected.
    static QString trimmed_selection(const QListWidget *list);

    QComboBox **ext_combo_ref = nullptr;
    QPlainTextEdit **command_memo_ref = nullptr;
    QRadioButton **ffmpeg_rad_ref = nullptr;
    QRadioButton **fftheo_rad_ref = nullptr;
    QRadioButton **mencoder_rad_ref = nullptr;
};

extern TProfileForm *ProfileForm;
