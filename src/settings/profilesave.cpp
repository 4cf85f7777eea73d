/*
 * Stores named profiles in numbered slots of the XML configuration, and runs the dialogue with the
 * user that leads to a save. save_profile asks for the name and checks it in a first pass over the
 * store, closes it, and hands the name to a callback. That callback is expected to end in
 * write_profile_record, which opens the store again, takes a free slot and lets the dialog fill it
 * through a ProfileRecord. A slot counts as free exactly when its NAME reads as empty, and both
 * the search for names and the search for space rest on that.
 */
#include "settings/profilesave.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include "main/globals.h"
#include "platform/lcl.h"
#include "platform/xmlconfig.h"

const char *const profile_name_refused_text =
    "This Profile-Name already exists or is empty. Please try again";
const char *const profile_name_unstorable_text =
    "This Profile-Name holds characters that cannot be stored. Please try again";
const char *const profile_slots_full_text =
    "All 100 profile places of this encoder are used. Please delete a profile first";

QString profile_prefix(ProfileTool tool)
{
    switch (tool) {
    case ProfileTool::ffmpeg:
        return QStringLiteral("profiles/ffmpeg/profile");
    case ProfileTool::ffmpeg2theora:
        return QStringLiteral("profiles/ffmpeg2theora/profile");
    case ProfileTool::mencoder:
        break;
    }
    // Outside the switch so that each path returns a value. A new tool without a case of its own
    // would share the mencoder slots.
    return QStringLiteral("profiles/mencoder/profile");
}

QString profile_slot_path(ProfileTool tool, int n)
{
    return profile_prefix(tool) + QString::number(n);
}

void set_profile_marker(TXMLConfig &cfg)
{
    cfg.SetValue(QStringLiteral("profiles"), QStringLiteral("zarvo"));
}

QString profile_name(const TXMLConfig &cfg, ProfileTool tool, int n)
{
    // A missing slot and a slot without NAME both read as the empty default.
    return cfg.GetValue(profile_slot_path(tool, n) + QStringLiteral("/NAME"), QString());
}

int find_profile_slot(const TXMLConfig &cfg, ProfileTool tool, const QString &name)
{
    for (int n = 0; n < profile_slot_count; ++n)
        if (profile_name(cfg, tool, n) == name)
            return n;
    return -1;
}

int free_profile_slot(const TXMLConfig &cfg, ProfileTool tool)
{
    // Searching for the empty name finds the first slot without one. A profile stored under an
    // empty name would therefore be taken as free and written over.
    return find_profile_slot(cfg, tool, QString());
}

void save_profile(ProfileTool tool, const std::function<void(const QString &)> &write)
{
    const QString name = lcl::InputBox(QStringLiteral("Enter Profile Name"),
                                       QStringLiteral("Please enter the name of the profile"),
                                       QString());
    // Trimming serves this test only; the name goes on as typed, so "a" and "a " are two profiles.
    bool refused = lcl::Trim(name).isEmpty();
    if (refused && tool == ProfileTool::ffmpeg2theora)
        return;
    // Stored, such a name would come back altered: it would match no
    // profile and pass the check for a used name again.
    if (!refused && !TXMLConfig::CanHold(name)) {
        lcl::ShowMessage(QString::fromLatin1(profile_name_unstorable_text));
        return;
    }

    {
        // Asked before the store is opened, so it tells of the file as it was before this save.
        // Without a file there is no stored name to clash with. The block closes the store before
        // write opens the same path.
        const bool file_exists = QFile::exists(confpath);
        TXMLConfig cfg(confpath);
        set_profile_marker(cfg);
        if (!refused && file_exists)
            refused = find_profile_slot(cfg, tool, name) >= 0;
        cfg.Close();
    }

    if (refused) {
        lcl::ShowMessage(QString::fromLatin1(profile_name_refused_text));
        return;
    }
    write(name);
}

void ProfileRecord::set(const QString &key, const QString &value)
{
    // For slot 3 of mencoder and key VFORMAT the path is profiles/mencoder/profile3/VFORMAT.
    cfg_.SetValue(slot_ + QLatin1Char('/') + key, value);
}

void ProfileRecord::set_custom(const QString &key, const QString &text)
{
    cfg_.SetValue(slot_ + QLatin1Char('/') + key + QStringLiteral("/CUSTOM"), text);
}

void ProfileRecord::index(const char *key, const QComboBox *combo)
{
    set(QString::fromLatin1(key), QString::number(combo->currentIndex()));
}

void ProfileRecord::custom(const char *key, const QComboBox *combo, int custom,
                           const QLineEdit *edit)
{
    // Text left in the edit from an earlier choice is not stored while another item is selected.
    if (combo->currentIndex() == custom)
        set_custom(QString::fromLatin1(key), edit->text());
}

void ProfileRecord::combo(const char *key, const QComboBox *combo, int custom,
                          const QLineEdit *edit)
{
    index(key, combo);
    // The parameter custom hides the method of that name, hence this->.
    this->custom(key, combo, custom, edit);
}

void ProfileRecord::text(const char *key, const QCheckBox *box, const QString &value)
{
    // number and flag come through here too, so the rule for a box that is off lives in this one
    // place.
    if (box->isChecked())
        set(QString::fromLatin1(key), value);
}

void ProfileRecord::number(const char *key, const QCheckBox *box, int value)
{
    text(key, box, QString::number(value));
}

void ProfileRecord::flag(const char *key, const QCheckBox *box, const QString &word)
{
    text(key, box, word);
}

void write_profile_record(ProfileTool tool, const QString &name, const QString &extension,
                          const std::function<void(ProfileRecord &)> &keys)
{
    TXMLConfig cfg(confpath);
    set_profile_marker(cfg);
    // A record past slot 99 would never be listed, loaded or deleted.
    const int n = free_profile_slot(cfg, tool);
    // Nothing but the marker has been set at this point, so giving up leaves the existing profiles
    // as they are.
    if (n < 0) {
        cfg.Close();
        lcl::ShowMessage(QString::fromLatin1(profile_slots_full_text));
        return;
    }
    // The record keeps a reference to cfg, so it must not be used once cfg is closed.
    ProfileRecord record(cfg, profile_slot_path(tool, n));
    record.set(QStringLiteral("NAME"), name);
    record.set(QStringLiteral("EXTENSION"), extension);
    keys(record);
    cfg.Close();
}
