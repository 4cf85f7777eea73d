// Saving the ffmpeg settings as a named profile.
#include "settings/ffmpegset.h"

void Tffmpegform::Profile_ButtonClick() {}
