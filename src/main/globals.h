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

// Deletes the two-pass logs in tempdir, ffmpeg's "zarvopasslog.log-0.log"
// first and mencoder's "zarvopasslog.log" second, each with the files an
// encoder keeps beside its log (libx264's ".mbtree", and the ".temp" files
// it writes while it runs). A failed deletion is not reported.
void delete_pass_logs();

// Case-sensitive substring test; the needle comes first.
bool contains_text(const QString &needle, const QString &haystack);

// Runs a short command and tells whether a line of its standard output
// contains the needle. Blocks until the command has ended.
bool run_and_scan(const QString &needle, const QString &command);
