// What following a job costs: the program's own CPU time while a real
// encode runs at its natural pace, and how a flooding encoder affects the
// window (longest gap between 10 ms timer ticks) and memory.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

#include "app/app.h"
#include "proc_status.h"
#include "main/Zarvomat.h"
#include "main/progress.h"
#include "platform/process.h"

static double self_cpu_s()
{
    rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec)
        + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// Lets the event loop run idle, as the program's own loop would.
static void wait_ms(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    create_windows({});
    zarvoform->show();
    zarvoform->FormDropFiles({dir + QStringLiteral("/bench_input.avi")});

    // 1. A real encode paced at its input's rate (-re), followed as usual.
    const int seconds = 10;
    zarvoform->mencoderrad->setChecked(true); // progress maximum without a media probe
    const QString follow = QStringLiteral(
        "ffmpeg -hide_banner -re -f lavfi -i testsrc=size=320x240:rate=25:duration=%1 "
        "-c:v mpeg4 -y \"%2/bench_follow.avi\"").arg(seconds).arg(dir);
    const double cpu0 = self_cpu_s();
    QElapsedTimer wall;
    wall.start();
    zarvoform->start_job(follow, 0, 1, 1);
    while (progressform->IdleTimer1->isActive())
        wait_ms(200);
    const double cpu = self_cpu_s() - cpu0;
    const double elapsed = double(wall.elapsed()) / 1000.0;
    std::printf("follow_cpu_percent %.2f (%.3f s CPU over %.1f s)\n", 100.0 * cpu / elapsed, cpu,
                elapsed);

    // 2. A child that writes status lines as fast as it can.
    const QString flood = QStringLiteral(
        "sh -c \"yes 'frame=  250 fps= 25 q=2.0 size=     569kB time=00:00:10.04 "
        "bitrate= 464.4kbits/s speed=34.9x'\"");
    zarvoform->start_job(flood, 0, 1, 1);
    long rss_start = 0, rss_end = 0;
    qint64 max_gap = 0;
    QElapsedTimer tick;
    tick.start();
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        max_gap = qMax(max_gap, tick.restart());
    });
    wait_ms(1000);
    rss_start = proc_status_kb("VmRSS");
    tick.restart();
    probe.start();
    wait_ms(5000);
    probe.stop();
    rss_end = proc_status_kb("VmRSS");
    progressform->stop_button->setEnabled(true);
    progressform->stop_button->click();
    std::printf("flood_max_tick_gap_ms %lld\nflood_rss_growth_mb %.1f\n",
                static_cast<long long>(max_gap), double(rss_end - rss_start) / 1024.0);
    destroy_windows();
    return 0;
}
