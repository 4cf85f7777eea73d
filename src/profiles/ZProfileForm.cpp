/*
 * Fills one list per encoder with the profile names found in the store, and loads or deletes the
 * profile whose row is selected. A row carries only its text, so both actions search the store for
 * the slot again by name. The current tab decides which tool and list are meant. Loading passes
 * through load_frame, which hands the slot to the tool's callbacks and then updates the main
 * window through the references from init_all. Each operation opens its own TXMLConfig on
 * confpath, so no store stays open between clicks.
 */
#include "profiles/ZProfileForm.h"

#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>

#include "main/globals.h"
#include "platform/lcl.h"
#include "platform/xmlconfig.h"

TProfileForm *ProfileForm = nullptr;

// The slot keeps only a reference to the store, so it must not outlive it; load_frame holds both
// in one block.
QString ProfileSlot::value(const QString &key) const
{
    return cfg_.GetValue(slot_ + QLatin1Char('/') + key, QString());
}

QString ProfileSlot::custom(const QString &key) const
{
    // For "VSIZE" this reads the attribute CUSTOM of a child element VSIZE, while value("VSIZE")
    // reads an attribute of the slot's own element. The two can therefore exist side by side.
    return value(key + QStringLiteral("/CUSTOM"));
}

TProfileForm::TProfileForm(QWidget *parent) : QWidget(parent)
{
    // This must run first, because it creates the widgets used by the lines after it.
    setupUi(this);
    lcl::close_by_keys(this, button2);
    for (QListWidget *list : {profiles_list, theo_profiles_list, menc_profiles_list})
        lcl::select_by_keys(list);
    Profile_LoadButton->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    del_profile_button->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    button2->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    FormCreate();
}

void TProfileForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    PageControl1->setFocus();
}

void TProfileForm::FormCreate()
{
    profiles_list->clear();
    theo_profiles_list->clear();
    menc_profiles_list->clear();
    // Leaving here keeps the lists empty and avoids creating a file merely by showing the window.
    if (!QFile::exists(confpath))
        return;

    TXMLConfig cfg(confpath);
    set_profile_marker(cfg);
    const struct {
        ProfileTool tool;
        QListWidget *list;
    } lists[] = {{ProfileTool::ffmpeg, profiles_list},
                 {ProfileTool::ffmpeg2theora, theo_profiles_list},
                 {ProfileTool::mencoder, menc_profiles_list}};
    // Slots without a listable name are skipped, so a row number is not a slot number.
    for (int n = 0; n < profile_slot_count; ++n) {
        for (const auto &l : lists) {
            // The size is counted in UTF-8 bytes: "a" is left out, while "é" takes two bytes and
            // is listed.
            const QString name = profile_name(cfg, l.tool, n);
            // One-byte names are kept in the file but never listed.
            if (name.toUtf8().size() > 1)
                l.list->addItem(name);
        }
    }
    // Writes only when the calls above changed the store.
    cfg.Close();
}

void TProfileForm::init_all(QComboBox *&ExtCombo, QPlainTextEdit *&Command_Memo,
                            QRadioButton *&ffmpegrad, QRadioButton *&fftherad,
                            QRadioButton *&mencoderrad)
{
    // The address of the caller's pointer variable is kept, so a control assigned to it later is
    // found too. Those variables must live as long as loads can happen.
    ext_combo_ref = &ExtCombo;
    command_memo_ref = &Command_Memo;
    ffmpeg_rad_ref = &ffmpegrad;
    fftheo_rad_ref = &fftherad;
    mencoder_rad_ref = &mencoderrad;
}

QString TProfileForm::trimmed_selection(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : lcl::Trim(selected.first()->text());
}

void TProfileForm::load_frame(ProfileTool tool, const QString &name,
                              const std::function<void(const QString &)> &set_extension,
                              const std::function<void(const ProfileSlot &)> &apply_keys)
{
    {
        // Never closed: a load changes no value, and an error must not write.
        TXMLConfig cfg(confpath);
        if (lcl::Trim(name).isEmpty())
            return;
        // The name is searched as passed in; trimming above served only the test for blank.
        const int n = find_profile_slot(cfg, tool, name);
        if (n < 0)
            return;
        const ProfileSlot slot(cfg, profile_slot_path(tool, n));
        const QString ext = slot.value(QStringLiteral("EXTENSION"));
        set_extension(ext);
        // The outer test covers a load before init_all, the inner one a main window control that
        // is still null.
        if (ext_combo_ref && *ext_combo_ref)
            (*ext_combo_ref)->setEditText(ext);
        apply_keys(slot);
    }

    if (command_memo_ref && *command_memo_ref)
        (*command_memo_ref)
            ->setPlainText(QStringLiteral("Profile ") + name
                           + QStringLiteral(" loaded successfully !"));
    const struct {
        QRadioButton **ref;
        ProfileTool tool;
    } rads[] = {{ffmpeg_rad_ref, ProfileTool::ffmpeg},
                {fftheo_rad_ref, ProfileTool::ffmpeg2theora},
                {mencoder_rad_ref, ProfileTool::mencoder}};
    for (const auto &r : rads)
        if (r.ref && *r.ref)
            (*r.ref)->setChecked(r.tool == tool);
    close();
}

void TProfileForm::profile_loadbuttonClick()
{
    lcl::guard([&] {
        // The case numbers follow the order of the tabs, here and in del_profile_buttonClick. With
        // no row selected the name is empty, and load_frame stops without changing anything.
        switch (PageControl1->currentIndex()) {
        case 0:
            load_profile(trimmed_selection(profiles_list));
            break;
        case 1:
            load_theo_profile(trimmed_selection(theo_profiles_list));
            break;
        case 2:
            load_menc_profile(trimmed_selection(menc_profiles_list));
            break;
        }
    });
}

void TProfileForm::del_profile_buttonClick()
{
    lcl::guard([&] {
        ProfileTool tool;
        QListWidget *list;
        switch (PageControl1->currentIndex()) {
        case 0:
            tool = ProfileTool::ffmpeg;
            list = profiles_list;
            break;
        case 1:
            tool = ProfileTool::ffmpeg2theora;
            list = theo_profiles_list;
            break;
        case 2:
            tool = ProfileTool::mencoder;
            list = menc_profiles_list;
            break;
        default:
            // Returning here also guarantees that tool and list are set before they are used
            // below.
            return;
        }
        TXMLConfig cfg(confpath);
        const QString name = trimmed_selection(list);
        if (name.isEmpty())
            return;
        const int n = find_profile_slot(cfg, tool, name);
        if (n < 0)
            return;
        // takeItem() hands ownership of the row to the caller, hence the delete. A selected item
        // exists, because name was not empty.
        delete list->takeItem(list->row(list->selectedItems().first()));
        // Qt chooses the row that takes the deleted one's place; a second
        // press of Delete would delete it unasked.
        list->selectionModel()->clear();
        // Other slots are not renumbered, so a gap may remain. Without the Close that follows, the
        // deletion would be lost when cfg is destroyed.
        cfg.DeletePath(profile_slot_path(tool, n));
        cfg.Close();
    });
}

void TProfileForm::Button2Click()
{
    lcl::guard([&] { close(); });
}
