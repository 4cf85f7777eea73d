#pragma once
// Where profiles live in the configuration store, and the save flow that
// the three settings dialogs share.
//
// Slot N of a tool is the element "profiles/<tool>/profile<N>"; its NAME
// (stored as typed) marks it used. Readers only ever look at slots 0..99.
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class TXMLConfig;

enum class ProfileTool { ffmpeg, ffmpeg2theora, mencoder };

// Slots 0 .. profile_slot_count-1 are the only ones anybody reads.
constexpr int profile_slot_count = 100;

// "profiles/ffmpeg/profile", "profiles/ffmpeg2theora/profile", "profiles/mencoder/profile".
QString profile_prefix(ProfileTool tool);
// The slot's element path: the prefix followed by n in decimal.
QString profile_slot_path(ProfileTool tool, int n);

// Sets the root value profiles="zarvo" (read by nobody; saves and the
// profiles window write it).
void set_profile_marker(TXMLConfig &cfg);

// The lowest slot among 0..99 whose NAME equals name exactly (no trimming,
// case-sensitive); -1 when there is none.
int find_profile_slot(const TXMLConfig &cfg, ProfileTool tool, const QString &name);

// The lowest slot among 0..99 whose NAME is empty; -1 when all are used.
int free_profile_slot(const TXMLConfig &cfg, ProfileTool tool);

// Texts of the save flow.
extern const char *const profile_name_refused_text;    // blank or used name
extern const char *const profile_name_unstorable_text; // the file cannot hold it
extern const char *const profile_slots_full_text;      // all 100 slots used

// The save button's flow: asks for the name, refuses a blank name (silently
// for ffmpeg2theora, with a message for the other two), a name the file
// cannot hold (before the store is opened, so nothing is written) and a
// name already stored for the tool, then calls write(name) with the name
// as typed. The name check opens and closes the store itself (setting the
// marker); write opens it again.
void save_profile(ProfileTool tool, const std::function<void(const QString &name)> &write);

// NAME of slot n; empty when the slot is free.
QString profile_name(const TXMLConfig &cfg, ProfileTool tool, int n);

// One slot being written; keys are the record's keys ("VCODEC", "2PASS", ...).
// Numbers are written in decimal.
class ProfileRecord {
public:
    ProfileRecord(TXMLConfig &cfg, const QString &slot_path) : cfg_(cfg), slot_(slot_path) {}
    void set(const QString &key, const QString &value);
    // The free text of a combo's custom entry: attribute CUSTOM of the child element key.
    void set_custom(const QString &key, const QString &text);

    // The combo's selected index (-1 with none).
    void index(const char *key, const QComboBox *combo);
    // Its custom text, only while the custom item (at index custom) is chosen.
    void custom(const char *key, const QComboBox *combo, int custom, const QLineEdit *edit);
    // Both of the above, the index first.
    void combo(const char *key, const QComboBox *combo, int custom, const QLineEdit *edit);
    // Written only while box is on; nothing stands for a box that is off.
    void text(const char *key, const QCheckBox *box, const QString &value);
    void number(const char *key, const QCheckBox *box, int value);
    void flag(const char *key, const QCheckBox *box, const QString &word);

private:
    TXMLConfig &cfg_;
    QString slot_;
};

// A writer's frame: opens the store, sets the marker, takes the lowest free
// slot, sets NAME and EXTENSION, lets keys() set the tool's keys in its
// order, and closes the store, so the file is rewritten once with the whole
// record. With every slot 0..99 used it writes no record and tells the user.
void write_profile_record(ProfileTool tool, const QString &name, const QString &extension,
                          const std::function<void(ProfileRecord &record)> &keys);
