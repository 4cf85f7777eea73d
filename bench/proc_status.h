#pragma once
// One field of /proc/self/status in kB (VmRSS, VmHWM, ...); -1 when absent.
#include <QByteArray>
#include <QFile>

static long proc_status_kb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = field + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}
