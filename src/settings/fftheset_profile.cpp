// Saving the ffmpeg2theora settings as a named profile.
#include "settings/fftheset.h"

void Tfftheset::write_profile(const QString &) {}
void Tfftheset::save_proBtnClick() {}
