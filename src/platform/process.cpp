#include "platform/process.h"
#include "platform/errors.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

bool is_separator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\b');
}

bool is_quote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

void close_fd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Keeps a new descriptor clear of 0..2 so that the child's dup2 onto its
// standard descriptors never meets one of its own sources.
int above_std(int fd)
{
    if (fd < 0 || fd > 2)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return moved;
}

int nice_value(TProcessPriority p)
{
    switch (p) {
    case ppIdle:
        return 19;
    case ppHigh:
        return -10;
    case ppRealTime:
        return -20;
    case ppNormal:
        break;
    }
    return 0;
}

void close_all_from(int first, int max_fd)
{
    if (::close_range(first, ~0U, 0) != 0)
        for (int fd = first; fd < max_fd; ++fd)
            ::close(fd);
}

// The guard of a child that must end with the program: a copy of the
// program that only waits, forked beside the child. Once the program has
// gone, however it went, the end of the pipe that only the program writes
// to reaches it, and it sends the child the termination signal; it ends
// when the child does. Runs after fork, so it makes plain system calls
// only; every signal is blocked in it.
[[noreturn]] void run_guard(int program_end, int child, int max_fd)
{
    ::prctl(PR_SET_NAME, "zarvo guard");
    // It keeps nothing else of the program's open.
    if (::dup2(program_end, 0) < 0 || ::dup2(child, 1) < 0)
        ::_exit(1);
    close_all_from(2, max_fd);
    pollfd watched[2] = {{0, POLLIN, 0}, {1, POLLIN, 0}};
    for (;;) {
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            ::_exit(1);
        }
        if (watched[1].revents) // the child has ended
            ::_exit(0);
        if (watched[0].revents) { // the program has ended
            ::syscall(SYS_pidfd_send_signal, 1, SIGTERM, nullptr, 0);
            ::_exit(0);
        }
    }
}

} // namespace

QStringList split_command_line(const QString &command_line)
{
    QStringList words;
    const int n = command_line.size();
    int i = 0;
    while (i < n) {
        while (i < n && is_separator(command_line.at(i)))
            ++i;
        if (i >= n)
            break;
        QString word;
        QChar open; // the quote of the stretch we are in, null outside
        for (; i < n; ++i) {
            const QChar c = command_line.at(i);
            if (open.isNull()) {
                if (is_separator(c))
                    break;
                if (is_quote(c))
                    open = c;
            } else if (c == open) {
                open = QChar();
            }
            word += c;
        }
        if (word.size() >= 2 && is_quote(word.front()) && word.back() == word.front())
            word = word.mid(1, word.size() - 2);
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

namespace {

// What execvp would run: an executable regular file.
bool executable_file(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    return ::stat(p.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.constData(), X_OK) == 0;
}

} // namespace

QString find_program(const QString &name)
{
    if (name.isEmpty())
        return {};
    // A name with a slash is a path; a bare one is looked up on PATH only,
    // so that no file in the current folder changes what runs.
    if (name.contains(QLatin1Char('/')))
        return executable_file(name) ? name : QString();
    const QStringList entries =
        qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (QString candidate : entries) {
        if (!candidate.endsWith(QLatin1Char('/')))
            candidate += QLatin1Char('/');
        candidate += name;
        if (executable_file(candidate))
            return candidate;
    }
    return {};
}

QString locate_program(const QString &name)
{
    const QString program = find_program(name);
    if (program.isEmpty())
        throw EProcess(QStringLiteral("Executable not found: \"%1\"").arg(name));
    return program;
}

QString command_program(const QString &command_line)
{
    const QStringList words = split_command_line(command_line);
    if (words.isEmpty())
        throw EProcess(QStringLiteral("Cannot execute empty command-line"));
    return locate_program(words.first());
}

QString quote_path(const QString &path)
{
    // An empty name cannot become an argument at all; keep the plain form.
    if (path.isEmpty())
        return QStringLiteral("\"\"");
    // The quoted word must also end outside any stretch, or it would swallow
    // whatever follows it on the command line.
    const QStringList expected{QStringLiteral("x"), path, QStringLiteral("x")};
    for (const QChar q : {QLatin1Char('"'), QLatin1Char('\'')}) {
        const QString quoted = q + path + q;
        if (split_command_line(QStringLiteral("x ") + quoted + QStringLiteral(" x")) == expected)
            return quoted;
    }
    throw Exception(QStringLiteral("Cannot pass the file name \"%1\" to a program: it holds "
                                   "characters that cannot be quoted")
                        .arg(path));
}

TProcess::TProcess() = default;

TProcess::~TProcess()
{
    close_pipes();
    // Its guard, left alone, takes this for the program's end.
    close_fd(guard_fd_);
}

void TProcess::close_pipes()
{
    close_fd(out_fd_);
    out_eof_ = false;
}

void TProcess::Execute()
{
    drop_guard();
    close_pipes();
    kept_.clear();
    exit_status_ = -1;

    const QStringList words = split_command_line(CommandLine);
    const QString program = command_program(CommandLine);

    // Everything the child needs is prepared here: after fork it may only
    // make plain system calls.
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> args;
    args.reserve(words.size());
    for (const QString &w : words)
        args.push_back(QFile::encodeName(w));
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const bool use_pipes = Options & poUsePipes;
    const bool joined = Options & poStderrToOutPut;
    const int nice = nice_value(Priority);
    const bool set_nice = Priority != ppNormal;
    const bool guarded = EndsWithProgram;
    struct rlimit lim {};
    const int max_fd =
        ::getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY
            ? static_cast<int>(qMin<rlim_t>(lim.rlim_cur, 65536))
            : 65536;

    // The child's input is the null device, so a question on standard input
    // (ffmpeg's "Overwrite? [y/N]") reads end of input instead of waiting.
    // Standard error that nobody reads goes there too, so it cannot stall.
    int null_in = above_std(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    int null_out = above_std(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    int out[2] = {-1, -1};
    // A guarded child waits on go until its guard runs; the guard watches
    // the end of guard.
    int go[2] = {-1, -1};
    int guard[2] = {-1, -1};
    bool ok = null_in >= 0 && null_out >= 0;
    const auto make_pipe = [&ok](int (&fds)[2]) {
        ok = ok && ::pipe2(fds, O_CLOEXEC) == 0;
        fds[0] = above_std(fds[0]);
        fds[1] = above_std(fds[1]);
        ok = ok && fds[0] >= 0 && fds[1] >= 0;
    };
    if (use_pipes)
        make_pipe(out);
    if (guarded) {
        make_pipe(go);
        make_pipe(guard);
    }
    const auto close_all = [&] {
        close_fd(null_in);
        close_fd(null_out);
        for (int *fds : {out, go, guard}) {
            close_fd(fds[0]);
            close_fd(fds[1]);
        }
    };
    if (!ok) {
        close_all();
        throw EProcess(QStringLiteral("Failed to create pipes"));
    }

    // Until the child has set its signals up, a termination (a Stop at the
    // job's first moment) waits: it must not run our handlers in the child.
    sigset_t all, old_mask;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old_mask);
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (int sig = 1; sig < NSIG; ++sig) {
            struct sigaction act {};
            if (::sigaction(sig, nullptr, &act) == 0 && act.sa_handler != SIG_IGN
                && act.sa_handler != SIG_DFL) {
                act = {};
                act.sa_handler = SIG_DFL;
                ::sigaction(sig, &act, nullptr);
            }
        }
        if (guarded) {
            // Had the program ended before its guard ran, nothing would
            // end this child.
            ::close(go[1]);
            char c;
            ssize_t k;
            do {
                k = ::read(go[0], &c, 1);
            } while (k < 0 && errno == EINTR);
            if (k != 1)
                ::_exit(128 + SIGTERM);
        }
        const int child_out = use_pipes ? out[1] : null_out;
        const int child_err = use_pipes && joined ? out[1] : null_out;
        if (::dup2(null_in, 0) < 0 || ::dup2(child_out, 1) < 0 || ::dup2(child_err, 2) < 0)
            ::_exit(127);
        // Only the three standard descriptors go to the program.
        close_all_from(3, max_fd);
        // A closed pipe must not end the child: when the program quits
        // while an encoder runs, the encoder finishes its file, its writes
        // to the pipe just fail. Ignoring SIGPIPE is not enough: mencoder
        // sets a handler of its own that stops the encoding. A blocked
        // signal stays blocked across exec and whatever handler is set.
        struct sigaction ign {};
        ign.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ign, nullptr);
        sigset_t pipe_only;
        sigemptyset(&pipe_only);
        sigaddset(&pipe_only, SIGPIPE);
        ::sigprocmask(SIG_SETMASK, &pipe_only, nullptr);
        if (set_nice)
            ::setpriority(PRIO_PROCESS, 0, nice); // a refused raise is no error
        ::execv(path.constData(), argv.data());
        ::_exit(127);
    }
    if (pid > 0 && guarded) {
        // Opened before anything can reap the child, so the guard cannot
        // signal another process that got its number. Where the system
        // cannot give a guard, the child runs without one.
        const int child = above_std(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
        if (child >= 0) {
            guard_pid_ = ::fork();
            if (guard_pid_ == 0)
                run_guard(guard[0], child, max_fd);
            ::close(child);
        }
        if (guard_pid_ > 0)
            std::swap(guard_fd_, guard[1]);
        (void)::write(go[1], "g", 1);
    }
    ::pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    if (pid < 0) {
        close_all();
        throw EProcess(QStringLiteral("Failed to Fork process"));
    }
    std::swap(out[0], out_fd_);
    close_all();

    pid_ = pid;
    running_ = true;
    terminated_ = false;
    killed_ = false;
    started_priority_ = Priority;
    if (out_fd_ >= 0)
        ::fcntl(out_fd_, F_SETFL, ::fcntl(out_fd_, F_GETFL) | O_NONBLOCK);

    if (Options & poWaitOnExit)
        WaitOnExit();
}

void TProcess::drop_guard()
{
    if (guard_pid_ > 0) {
        // Killed, it cannot take the pipe's end below for the program's.
        ::kill(guard_pid_, SIGKILL);
        while (::waitpid(guard_pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        guard_pid_ = -1;
    }
    close_fd(guard_fd_);
}

void TProcess::reap(bool block)
{
    if (!running_)
        return;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == pid_) {
        running_ = false;
        if (WIFEXITED(status))
            exit_status_ = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            exit_status_ = 128 + WTERMSIG(status);
    } else if (r < 0 && errno == ECHILD) {
        running_ = false;
    }
    if (!running_)
        drop_guard();
}

bool TProcess::Running()
{
    reap(false);
    if (running_ && terminated_ && !killed_ && kill_deadline_.hasExpired()) {
        ::kill(pid_, SIGKILL);
        killed_ = true;
    }
    return running_;
}

// Moves what the pipe holds now into kept_; notes the end of the pipe.
void TProcess::drain_into_buffer()
{
    if (out_fd_ < 0 || out_eof_)
        return;
    char buf[65536];
    for (;;) {
        const ssize_t k = ::read(out_fd_, buf, sizeof buf);
        if (k > 0) {
            kept_.append(buf, static_cast<int>(k));
        } else if (k == 0) {
            out_eof_ = true;
            return;
        } else if (errno != EINTR) {
            return;
        }
    }
}

void TProcess::WaitOnExit()
{
    while (running_) {
        if (out_fd_ >= 0 && !out_eof_) {
            // Keep reading so a long output never fills the pipe.
            pollfd p{out_fd_, POLLIN, 0};
            ::poll(&p, 1, 50);
            drain_into_buffer();
            Running();
        } else if (terminated_ && !killed_) {
            ::poll(nullptr, 0, 50); // the kill may still be due
            Running();
        } else {
            reap(true);
        }
    }
    // The child is gone; what it wrote is in the pipe now. A grandchild may
    // still hold the pipe open, so take what is there and do not wait for
    // its end.
    drain_into_buffer();
}

int TProcess::NumBytesAvailable()
{
    int avail = 0;
    if (out_fd_ < 0 || out_eof_ || ::ioctl(out_fd_, FIONREAD, &avail) != 0 || avail < 0)
        avail = 0;
    const qint64 total = qint64(kept_.size()) + avail;
    return static_cast<int>(qMin<qint64>(total, INT_MAX));
}

QByteArray TProcess::Read(int max)
{
    QByteArray result;
    if (max <= 0)
        return result;
    if (!kept_.isEmpty()) {
        result = kept_.left(max);
        kept_.remove(0, result.size());
        if (result.size() == max)
            return result;
    }
    if (out_fd_ < 0 || out_eof_)
        return result;
    QByteArray buf(max - result.size(), Qt::Uninitialized);
    ssize_t k;
    do {
        k = ::read(out_fd_, buf.data(), buf.size());
    } while (k < 0 && errno == EINTR);
    if (k > 0)
        result.append(buf.constData(), static_cast<int>(k));
    else if (k == 0)
        out_eof_ = true;
    return result;
}

QByteArray TProcess::ReadBlocking(int max)
{
    if (!kept_.isEmpty() || out_fd_ < 0 || out_eof_ || max <= 0)
        return Read(max);
    for (;;) {
        pollfd p{out_fd_, POLLIN, 0};
        const int r = ::poll(&p, 1, 100);
        if (r > 0)
            return Read(max); // data, or the end of the pipe
        if (r < 0 && errno != EINTR)
            return {};
        if (r == 0 && !Running())
            // Ended without closing the pipe's last writer (a grandchild
            // holds it): take what came and stop waiting.
            return Read(max);
    }
}

// No waiting here: an encoder may need seconds to close its file, and the
// program must go on meanwhile.
void TProcess::Terminate()
{
    if (!Running() || terminated_)
        return;
    // The guard would send a second one once the program has gone, and
    // ffmpeg gives its file's end up at a second termination signal.
    drop_guard();
    ::kill(pid_, SIGTERM);
    terminated_ = true;
    kill_deadline_.setRemainingTime(TerminateGraceMs);
}
