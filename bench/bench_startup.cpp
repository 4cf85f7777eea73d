// Start-up cost: time from the process's start until the main window is
// shown, and the peak memory by then.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <time.h>
#include <unistd.h>

#include "app/app.h"
#include "proc_status.h"
#include "main/Zarvomat.h"

static double process_age_ms()
{
    // Field 22 of /proc/self/stat: start time in clock ticks since boot.
    QFile stat(QStringLiteral("/proc/self/stat"));
    stat.open(QIODevice::ReadOnly);
    const QByteArray s = stat.readAll();
    const QList<QByteArray> f = s.mid(s.lastIndexOf(')') + 2).split(' ');
    const double start = f.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    timespec now;
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (double(now.tv_sec) + double(now.tv_nsec) / 1e9 - start) * 1000.0;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    create_windows({});
    zarvoform->show();
    QTimer::singleShot(0, [] {
        std::printf("startup_ms %.1f\npeak_rss_mb %.1f\n", process_age_ms(),
                    double(proc_status_kb("VmHWM")) / 1024.0);
        QCoreApplication::quit();
    });
    const int rc = QApplication::exec();
    destroy_windows();
    return rc;
}
