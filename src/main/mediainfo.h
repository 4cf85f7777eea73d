#pragma once
// What "ffmpeg -i" reports about a file, and the small parsers that cut the
// shown values out of its Input, Duration, Video and Audio lines.
#include <QString>
#include <QStringList>

// Runs ffmpeg_bin -i on the file and returns its whole report (standard
// error joined), split into lines at LF, CR and CR LF. Raises the process
// facility's error when ffmpeg cannot be started.
QStringList media_report(const QString &path);

// The report's last lines holding "Input #0", "Duration:", "Video:" and
// "Audio:", trimmed; "error" in the place of a line that is missing.
QStringList pick_info_lines(const QStringList &report);

// Line 1 (Input) to 4 (Audio) of the file's report; "error" when there is no
// such line or the number is out of range; the empty text, without running
// anything, for an empty or blank path.
QString media_info_line(int number, const QString &path);

// Each gives "n/a" when its (first) line is "error".
QString video_codec_of(const QString &video_line);
QString audio_codec_of(const QString &audio_line);
QString container_of(const QString &input_line);
QString duration_of(const QString &duration_line);
QString video_size_of(const QString &video_line);
QString framerate_of(const QString &video_line);
QString bitrate_of(const QString &duration_line, const QString &video_line);
QString audio_bitrate_of(const QString &audio_line);
QString sample_rate_of(const QString &audio_line);
QString channels_of(const QString &audio_line);
