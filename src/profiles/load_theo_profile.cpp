// Loading an ffmpeg2theora profile.
#include "profiles/ZProfileForm.h"

void TProfileForm::load_theo_profile(const QString &) {}
