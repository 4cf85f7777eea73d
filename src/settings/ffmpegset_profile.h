#pragma once
#include <QString>

// Stores the ffmpeg dialog's current settings as a new ffmpeg profile named
// name (taken as typed) in the lowest free slot. Called once the name has
// passed the save flow's checks.
void write_ffmpeg_profile(const QString &name);
