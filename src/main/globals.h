#pragma once
// Program-wide settings fixed at start-up and the small tool runner.
#include <QString>

extern QString confpath;
extern QString mencoder_bin;
extern QString ffmpeg_bin;
extern QString ffplay_bin;
extern QString ffmpeg2theora_bin;
extern QString tempdir;

void init_globals();

// Case-sensitive substring test; the needle comes first.
bool contains_text(const QString &needle, const QString &haystack);

// Runs a short command and tells whether a line of its standard output
// contains the needle. Blocks until the command has ended.
bool run_and_scan(const QString &needle, const QString &command);
