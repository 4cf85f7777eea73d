#pragma once
// Rules by which the ffmpeg and ffmpeg2theora loaders apply a stored value
// v to a dialog's controls. Each sets the box first, so that its click
// handler has run before the loader sets the input itself.
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class ProfileSlot;

namespace load_rules {

// v non-empty: box on, edit enabled, its text v; else box off, edit emptied
// and disabled.
void text_with_box(const QString &v, QCheckBox *box, QLineEdit *edit);

// v non-empty: box on, spin edit enabled, its value v (a v that is no
// integer ends the load here); else box off, spin edit's text emptied,
// spin edit disabled.
void spin_with_box(const QString &v, QCheckBox *box, QSpinBox *spin);

// The box is on exactly for "true".
void true_flag(const QString &v, QCheckBox *box);

// The combo's index from key (empty or no integer ends the load); the
// custom text read when the stored number is the custom item, whatever the
// combo accepted; then the combo's handler, which sets the edit's state
// from the item that is selected.
void combo_by_stored_index(const ProfileSlot &slot, const char *key, QComboBox *combo, int custom,
                           QLineEdit *edit, const std::function<void()> &handler);

} // namespace load_rules
