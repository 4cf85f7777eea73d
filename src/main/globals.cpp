/*
 * Sets up the settings the rest of the program shares and runs short probe commands whose output
 * is searched for a word. init_globals has to run first: delete_pass_logs builds its paths from
 * tempdir, and with that still empty it would look in the current folder.
 */
#include "main/globals.h"
#include "platform/process.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>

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
    // File names are appended to tempdir directly, so it must end in a separator: "/var/tmp"
    // becomes "/var/tmp/".
    if (!t.endsWith(QLatin1Char('/')) && !t.endsWith(QLatin1Char('\\')))
        t += QLatin1Char('/');
    tempdir = t;
}

bool contains_text(const QString &needle, const QString &haystack)
{
    return haystack.contains(needle, Qt::CaseSensitive);
}

void delete_pass_logs()
{
    for (const char *log : {"zarvopasslog.log-0.log", "zarvopasslog.log"})
        for (const char *companion : {"", ".mbtree", ".temp", ".mbtree.temp"}) {
            const QString path = tempdir + QLatin1String(log) + QLatin1String(companion);
            if (QFile::exists(path))
                QFile::remove(path);
        }
}

bool run_and_scan(const QString &needle, const QString &command)
{
    TProcess p;
    p.CommandLine = command;
    // Standard error is not piped: it goes to the null device and so can
    // never fill up and stall the probe.
    p.Options = poUsePipes | poNoConsole;
    p.Execute();

    QByteArray buffer;
    auto read_block = [&] {
        const QByteArray got = p.ReadBlocking(2048);
        buffer += got;
        return !got.isEmpty();
    };
    // Reading while the command runs keeps its output pipe from filling up, which would block the
    // command and keep this loop from ending.
    while (p.Running())
        if (!read_block())
            QThread::msleep(100);
    // Output may still be in the pipe after the command has ended, so it is read until a block
    // comes back empty.
    while (read_block()) {
    }
    if (buffer.isEmpty())
        return false;

    static const QRegularExpression line_end(QStringLiteral("\r\n|\r|\n"));
    // Decoded only once complete, as a multibyte character may be split between two blocks.
    const QStringList lines = QString::fromLocal8Bit(buffer).split(line_end);
    for (const QString &line : lines)
        if (contains_text(needle, line))
            return true;
    return false;
}
