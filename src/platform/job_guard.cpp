#include "platform/job_guard.h"
#include "platform/descriptors.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kPollMs = 100;

bool group_gone(pid_t group)
{
    return ::kill(-group, 0) != 0 && errno == ESRCH;
}

// The guard's whole life. Runs after fork: plain system calls only.
[[noreturn]] void run_guard(int program_gone, pid_t group, int grace_ms)
{
    ::setsid();
    ::prctl(PR_SET_NAME, "zarvo guard");
    // It keeps nothing else of the program's open: holding the job's
    // output pipe, it would stall the encoder once the program has gone.
    if (::dup2(program_gone, 0) < 0)
        ::_exit(1);
    descriptors::close_all_from(1);
    // A byte: Stop; the end: the program has gone.
    char c;
    ssize_t k;
    do {
        k = ::read(0, &c, 1);
    } while (k < 0 && errno == EINTR);
    job::signal(group, SIGTERM);
    const timespec step{0, kPollMs * 1000000L};
    for (int waited = 0; waited < grace_ms; waited += kPollMs) {
        if (group_gone(group))
            ::_exit(0);
        ::nanosleep(&step, nullptr);
    }
    job::signal(group, SIGKILL);
    ::_exit(0);
}

} // namespace

namespace job {

void leave_terminal(int session_made)
{
    ::setsid();
    ::close(session_made);
}

void adopt_orphans()
{
    static bool done = false;
    if (!done)
        done = ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
}

void signal(pid_t group, int sig)
{
    if (group > 0)
        ::kill(-group, sig);
}

} // namespace job

JobGuard::~JobGuard()
{
    descriptors::close_fd(program_end_);
}

bool JobGuard::start(pid_t group, int grace_ms)
{
    disarm();
    // A socket pair rather than a pipe: a write to a guard that has gone
    // must not raise SIGPIPE in the program.
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid == 0)
        run_guard(fds[0], group, grace_ms);
    ::close(fds[0]);
    if (pid < 0) {
        ::close(fds[1]);
        return false;
    }
    guard_pid_ = pid;
    program_end_ = fds[1];
    return true;
}

bool JobGuard::terminate()
{
    if (guard_pid_ <= 0)
        return false;
    ssize_t k;
    do {
        k = ::send(program_end_, "t", 1, MSG_NOSIGNAL);
    } while (k < 0 && errno == EINTR);
    return k == 1;
}

void JobGuard::disarm()
{
    if (guard_pid_ > 0) {
        // Killed first, it cannot take the socket's end below for the program's.
        ::kill(guard_pid_, SIGKILL);
        while (::waitpid(guard_pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        guard_pid_ = -1;
    }
    descriptors::close_fd(program_end_);
}
