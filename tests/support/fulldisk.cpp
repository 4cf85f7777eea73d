/*
 * Makes a file system that is really out of space, by writing to a tiny tmpfs until the kernel
 * answers ENOSPC. private_mounts() has to run first where the user may not mount; it only notes a
 * failure, which the FullDisk constructor adds to its own mount error. fill() and make_room() then
 * switch between full and usable through the one filler file, and the destructor unmounts before
 * the temporary directory below is removed.
 */
#include "support/fulldisk.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testutil {

namespace {

QString &namespace_failure()
{
    static QString why;
    return why;
}

// Reads errno, so it must run before another call can change the failed call's value.
QString system_error(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

bool write_proc(const char *file, const QByteArray &text)
{
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The kernel takes a whole id map in one write, so a short write is a failure and is not
    // continued.
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    return ::close(fd) == 0 && ok;
}

// Writes zeros to fd until the file system refuses; true when it said it is full.
bool write_until_full(int fd)
{
    static const char zeros[4096] = {};
    for (;;) {
        const ssize_t n = ::write(fd, zeros, sizeof zeros);
        // A write that only partly fits returns a short count; the next one then reports ENOSPC.
        if (n > 0)
            continue;
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && errno == ENOSPC;
    }
}

} // namespace

void private_mounts()
{
    // Read before unshare(): in a new user namespace with no map yet, the ids read as the overflow
    // id.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS | (uid == 0 ? 0 : CLONE_NEWUSER)) != 0) {
        namespace_failure() = system_error("unshare");
        return;
    }
    // setgroups must be denied before gid_map, or the kernel refuses an unprivileged map. For uid
    // 1000 the uid map reads "0 1000 1".
    if (uid != 0
        && !(write_proc("/proc/self/setgroups", "deny")
             && write_proc("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
             && write_proc("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))) {
        namespace_failure() = system_error("mapping the user to root");
        return;
    }
    // The new namespace may still share its mounts with the old one.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        namespace_failure() = system_error("making the mounts private");
}

FullDisk::FullDisk()
{
    if (!dir_.isValid()) {
        why_not_ = QStringLiteral("no directory to mount on: ") + dir_.errorString();
        return;
    }
    mounted_ = ::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", 0,
                       "size=64k,mode=0700") == 0;
    if (!mounted_) {
        why_not_ = QStringLiteral("no tmpfs to fill (%1)").arg(system_error("mount"));
        if (!namespace_failure().isEmpty())
            why_not_ += QStringLiteral("; no mount namespace of its own (%1)")
                            .arg(namespace_failure());
    }
}

FullDisk::~FullDisk()
{
    if (!mounted_)
        return;
    const QByteArray p = QFile::encodeName(path());
    // Something still open on it keeps a plain unmount from working.
    if (::umount2(p.constData(), 0) != 0)
        ::umount2(p.constData(), MNT_DETACH);
}

bool FullDisk::fill()
{
    const int fd = ::open(QFile::encodeName(file(QStringLiteral("filler"))).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool full = write_until_full(fd);
    ::close(fd);
    if (!full)
        return false;
    // An empty file may still be created on a full tmpfs, so the proof is the refused byte, not
    // the open.
    const QByteArray probe = QFile::encodeName(file(QStringLiteral("probe")));
    const int p = ::open(probe.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (p < 0)
        return false;
    const bool refused = ::write(p, "x", 1) < 0 && errno == ENOSPC;
    ::close(p);
    ::unlink(probe.constData());
    return refused;
}

void FullDisk::make_room()
{
    QFile::remove(file(QStringLiteral("filler")));
}

} // namespace testutil
