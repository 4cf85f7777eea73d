#include "platform/process.h"
#include "platform/descriptors.h"
#include "platform/errors.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using descriptors::close_fd;

namespace {

bool is_separator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\b');
}

bool is_quote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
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

// How a reaped child ended, as a shell tells it.
int status_code(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// Everything the child needs, prepared before fork: after it, the child may
// only make plain system calls.
struct ChildPlan {
    ChildPlan(const QString &program, const QStringList &words) : path(QFile::encodeName(program))
    {
        args.reserve(words.size());
        for (const QString &w : words)
            args.push_back(QFile::encodeName(w));
        for (QByteArray &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
    }
    ChildPlan(const ChildPlan &) = delete;
    ChildPlan &operator=(const ChildPlan &) = delete;

    QByteArray path;
    std::vector<QByteArray> args;
    std::vector<char *> argv; // into args
    bool use_pipes = false;
    bool joined = false;  // standard error into the output pipe
    bool apart = false;   // a session and group of its own
    bool guarded = false; // waits for its guard before exec
    bool set_nice = false;
    int nice = 0;
};

// The descriptors of one start; whatever is still held is closed on leaving.
struct ChildFds {
    ChildFds() = default;
    ChildFds(const ChildFds &) = delete;
    ChildFds &operator=(const ChildFds &) = delete;
    ~ChildFds()
    {
        close_fd(null_in);
        close_fd(null_out);
        for (int *fds : {output, session_made, guard_ready}) {
            close_fd(fds[0]);
            close_fd(fds[1]);
        }
    }

    // The child's input is the null device, so a question on standard input
    // (ffmpeg's "Overwrite? [y/N]") reads end of input instead of waiting.
    // Standard error that nobody reads goes there too, so it cannot stall.
    bool open(const ChildPlan &plan)
    {
        null_in = above_std(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        null_out = above_std(::open("/dev/null", O_WRONLY | O_CLOEXEC));
        bool ok = null_in >= 0 && null_out >= 0;
        if (plan.use_pipes)
            ok = ok && make_pipe(output);
        if (plan.apart)
            ok = ok && make_pipe(session_made);
        if (plan.guarded)
            ok = ok && make_pipe(guard_ready);
        return ok;
    }

    int null_in = -1;
    int null_out = -1;
    int output[2] = {-1, -1};       // the child's output; [0] is the program's end
    int session_made[2] = {-1, -1}; // ends once the child leads its group
    int guard_ready[2] = {-1, -1};  // a guarded child waits on it for its guard

private:
    static bool make_pipe(int (&fds)[2])
    {
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        fds[0] = above_std(fds[0]);
        fds[1] = above_std(fds[1]);
        return fds[0] >= 0 && fds[1] >= 0;
    }
};

// Reads one byte through interruptions: 1, or 0 at the pipe's end.
ssize_t read_byte(int fd)
{
    char c;
    ssize_t k;
    do {
        k = ::read(fd, &c, 1);
    } while (k < 0 && errno == EINTR);
    return k;
}

// The child's side, right after fork: plain system calls only. Every
// signal is blocked when it begins.
[[noreturn]] void run_child(const ChildPlan &plan, const ChildFds &fds)
{
    if (plan.apart)
        job::leave_terminal(fds.session_made[1]);
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction act {};
        if (::sigaction(sig, nullptr, &act) == 0 && act.sa_handler != SIG_IGN
            && act.sa_handler != SIG_DFL) {
            act = {};
            act.sa_handler = SIG_DFL;
            ::sigaction(sig, &act, nullptr);
        }
    }
    if (plan.guarded) {
        // Had the program ended before its guard ran, nothing would end
        // this child.
        ::close(fds.guard_ready[1]);
        if (read_byte(fds.guard_ready[0]) != 1)
            ::_exit(128 + SIGTERM);
    }
    const int child_out = plan.use_pipes ? fds.output[1] : fds.null_out;
    const int child_err = plan.use_pipes && plan.joined ? fds.output[1] : fds.null_out;
    if (::dup2(fds.null_in, 0) < 0 || ::dup2(child_out, 1) < 0 || ::dup2(child_err, 2) < 0)
        ::_exit(127);
    // Only the three standard descriptors go to the program.
    descriptors::close_all_from(3);
    // A closed pipe must not end the child: when the program quits while an
    // encoder runs, the encoder finishes its file, its writes to the pipe
    // just fail. Ignoring SIGPIPE is not enough: mencoder sets a handler of
    // its own that stops the encoding. A blocked signal stays blocked
    // across exec and whatever handler is set.
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ign, nullptr);
    sigset_t pipe_only;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    ::sigprocmask(SIG_SETMASK, &pipe_only, nullptr);
    if (plan.set_nice)
        ::setpriority(PRIO_PROCESS, 0, plan.nice); // a refused raise is no error
    ::execv(plan.path.constData(), plan.argv.data());
    ::_exit(127);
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
    // A job that has ended needs its guard no more; one that runs on is
    // left to it: the guard's pipe closes with this object.
    reap(false);
    close_pipes();
}

void TProcess::close_pipes()
{
    close_fd(out_fd_);
    out_eof_ = false;
}

void TProcess::Execute()
{
    guard_.disarm();
    close_pipes();
    kept_.clear();
    exit_status_ = -1;
    child_status_ = -1;

    const QStringList words = split_command_line(CommandLine);
    ChildPlan plan(command_program(CommandLine), words);
    plan.use_pipes = Options & poUsePipes;
    plan.joined = Options & poStderrToOutPut;
    plan.guarded = EndsWithProgram;
    plan.apart = ApartFromTerminal || plan.guarded;
    plan.nice = nice_value(Priority);
    plan.set_nice = Priority != ppNormal;

    ChildFds fds;
    if (!fds.open(plan))
        throw EProcess(QStringLiteral("Failed to create pipes"));
    if (plan.apart)
        job::adopt_orphans();

    // Until the child has set its signals up, a termination (a Stop at the
    // job's first moment) waits: it must not run our handlers in the child.
    // The guard keeps every signal blocked.
    sigset_t all, old_mask;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old_mask);
    const pid_t pid = ::fork();
    if (pid == 0)
        run_child(plan, fds);
    if (pid > 0 && plan.apart) {
        // Its group exists from here on, for Terminate and for reaping.
        close_fd(fds.session_made[1]);
        read_byte(fds.session_made[0]);
    }
    if (pid > 0 && plan.guarded) {
        // Where the system gives no guard, the child runs without one.
        guard_.start(pid, TerminateGraceMs);
        (void)::write(fds.guard_ready[1], "g", 1);
    }
    ::pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    if (pid < 0)
        throw EProcess(QStringLiteral("Failed to Fork process"));
    std::swap(fds.output[0], out_fd_);

    pid_ = pid;
    apart_ = plan.apart;
    running_ = true;
    terminated_ = false;
    killed_ = false;
    started_priority_ = Priority;
    if (out_fd_ >= 0)
        ::fcntl(out_fd_, F_SETFL, ::fcntl(out_fd_, F_GETFL) | O_NONBLOCK);

    if (Options & poWaitOnExit)
        WaitOnExit();
}

void TProcess::reap(bool block)
{
    if (!running_)
        return;
    if (apart_) {
        reap_group(block);
    } else {
        int status = 0;
        pid_t r;
        do {
            r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == pid_)
            child_status_ = status_code(status);
        running_ = r == 0;
    }
    if (!running_) {
        exit_status_ = child_status_;
        guard_.disarm();
    }
}

// Each process of the group that is ours to reap: the child, and the
// orphans of its processes that have gone, which come to the program. When
// none is left, the group is over.
void TProcess::reap_group(bool block)
{
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(-pid_, &status, block ? 0 : WNOHANG);
        if (r == pid_)
            child_status_ = status_code(status);
        if (r > 0 || (r < 0 && errno == EINTR))
            continue;
        running_ = r == 0;
        return;
    }
}

void TProcess::signal_child(int sig)
{
    if (apart_)
        job::signal(pid_, sig);
    else
        ::kill(pid_, sig);
}

bool TProcess::Running()
{
    reap(false);
    if (running_ && terminated_ && !killed_ && kill_deadline_.hasExpired()) {
        signal_child(SIGKILL);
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
    // A guarded job gets it from its guard, which then kills it after the
    // grace even when the program goes meanwhile: one signal only, as
    // ffmpeg gives its file's end up at a second one.
    if (!guard_.terminate())
        signal_child(SIGTERM);
    terminated_ = true;
    kill_deadline_.setRemainingTime(TerminateGraceMs);
}
