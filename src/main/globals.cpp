#include "main/globals.h"

QString confpath;
QString mencoder_bin;
QString ffmpeg_bin;
QString ffplay_bin;
QString ffmpeg2theora_bin;
QString tempdir;

void init_globals()
{
    confpath = qEnvironmentVariable("HOME") + QStringLiteral("/.zarvoconf");
    mencoder_bin = QStringLiteral("mencoder");
    ffmpeg_bin = QStringLiteral("ffmpeg");
    ffplay_bin = QStringLiteral("ffplay");
    ffmpeg2theora_bin = QStringLiteral("ffmpeg2theora");
    QString t = qEnvironmentVariable("TEMP");
    if (t.isEmpty())
        t = qEnvironmentVariable("TMP");
    if (t.isEmpty())
        t = QStringLiteral("/tmp/");
    if (!t.endsWith(QLatin1Char('/')) && !t.endsWith(QLatin1Char('\\')))
        t += QLatin1Char('/');
    tempdir = t;
}

bool contains_text(const QString &needle, const QString &haystack)
{
    return haystack.contains(needle, Qt::CaseSensitive);
}

bool run_and_scan(const QString &, const QString &) { return false; }
