// Loading a mencoder profile.
#include "profiles/ZProfileForm.h"

void TProfileForm::load_menc_profile(const QString &) {}
