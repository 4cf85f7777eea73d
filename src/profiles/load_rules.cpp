/*
 * Applies one stored value to a dialog's controls, switching a box and its input on or off
 * together, or setting a combo by position. The functions keep no state, and a failed integer
 * conversion leaves them as an exception that ends the whole load.
 */
#include "profiles/load_rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "platform/lcl.h"
#include "profiles/ZProfileForm.h"

namespace load_rules {

void text_with_box(const QString &v, QCheckBox *box, QLineEdit *edit)
{
    if (!v.isEmpty()) {
        lcl::set_checked(box, true);
        edit->setEnabled(true);
        edit->setText(v);
    } else {
        lcl::set_checked(box, false);
        edit->clear();
        edit->setEnabled(false);
    }
}

void spin_with_box(const QString &v, QCheckBox *box, QSpinBox *spin)
{
    if (!v.isEmpty()) {
        lcl::set_checked(box, true);
        spin->setEnabled(true);
        // Box and spin edit are already on when the conversion runs, so they stay on if it fails.
        lcl::spin_set_value(spin, lcl::StrToInt(v));
    } else {
        lcl::set_checked(box, false);
        lcl::spin_clear_text(spin);
        spin->setEnabled(false);
    }
}

void true_flag(const QString &v, QCheckBox *box)
{
    lcl::set_checked(box, v == QLatin1String("true"));
}

void combo_by_stored_index(const ProfileSlot &slot, const char *key, QComboBox *combo, int custom,
                           QLineEdit *edit, const std::function<void()> &handler)
{
    const QString k = QString::fromLatin1(key);
    const int index = lcl::StrToInt(slot.value(k));
    lcl::set_item_index(combo, index);
    if (index == custom)
        edit->setText(slot.custom(k));
    // Comes last because it works from the item selected above.
    handler();
}

} // namespace load_rules
