// Loading an ffmpeg profile.
#include "profiles/ZProfileForm.h"

void TProfileForm::load_profile(const QString &name)
{
    load_frame(ProfileTool::ffmpeg, name, [](const QString &) {}, [](const ProfileSlot &) {});
}
