#pragma once
// Descriptor chores of the process facility and the job guard. Safe after
// fork: plain system calls only.
#include <sys/resource.h>
#include <unistd.h>

namespace descriptors {

inline void close_fd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Closes every descriptor from first on.
inline void close_all_from(int first)
{
    if (::close_range(static_cast<unsigned>(first), ~0U, 0) == 0)
        return;
    // A kernel without close_range: up to the limit, itself kept sane.
    struct rlimit lim {};
    const int max_fd = ::getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY
                           && lim.rlim_cur < 65536
                       ? static_cast<int>(lim.rlim_cur)
                       : 65536;
    for (int fd = first; fd < max_fd; ++fd)
        ::close(fd);
}

} // namespace descriptors
