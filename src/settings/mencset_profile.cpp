// Saving the mencoder settings as a named profile.
#include "settings/mencset.h"

void Tmencset::write_profile(const QString &) {}
void Tmencset::save_pro_btnClick() {}
