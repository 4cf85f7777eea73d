#pragma once
// The process facility: child processes from a command line cut into words
// without a shell, with piped output, a priority class, a non-blocking
// running test and termination. Built on POSIX.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <sys/types.h>

#include "platform/job_guard.h"

enum TProcessOption {
    poUsePipes = 1,       // child's stdin/stdout/stderr are pipes
    poStderrToOutPut = 2, // stderr joins stdout, one stream in written order
    poNoConsole = 4,      // no console (nothing to do while pipes are in use)
    poWaitOnExit = 8,     // Execute returns only after the child has ended
};
using TProcessOptions = int;

enum TProcessPriority { ppIdle, ppNormal, ppHigh, ppRealTime };

// Cuts a command line into words: separators blank, LF and backspace; quoted
// stretches; a word whose first and last characters are the same quote loses
// those two; empty words are dropped.
QStringList split_command_line(const QString &command_line);

// The program a first word names, as a shell finds it: a word holding a
// "/" is a path, a bare name is looked up in the PATH entries only; only an
// executable regular file counts. Empty when none.
QString find_program(const QString &name);
// The same; raises EProcess "Executable not found: "%s"" when none.
QString locate_program(const QString &name);

// The program a command line would run, found as Execute finds it; raises
// EProcess with Execute's own messages when the start would fail there
// ("Cannot execute empty command-line", "Executable not found: "%s""), so
// that nothing is changed for a job that cannot start.
QString command_program(const QString &command_line);

class TProcess {
public:
    TProcess();
    // Closes the pipes; a child that still runs is left alone (it ignores
    // the broken pipe, so it runs to its end), a terminated one too: no
    // kill signal follows. A guarded one is left to its guard.
    ~TProcess();
    TProcess(const TProcess &) = delete;
    TProcess &operator=(const TProcess &) = delete;

    QString CommandLine;
    TProcessOptions Options = 0;
    TProcessPriority Priority = ppNormal;
    // The child leads a session and process group of its own, and that
    // group is the job (job_guard.h): the terminal's signals do not reach
    // it, Running() is true while any process of the group lives (a
    // wrapper's encoder that outlives the wrapper too), and Terminate
    // signals the group. For encoder jobs; probes and the player stay in
    // the program's group.
    bool ApartFromTerminal = false;
    // The job is ended by its guard (JobGuard) when the program ends,
    // however it ends: for a recording, which nothing else would end.
    // Implies ApartFromTerminal, as the guard signals the job's group.
    bool EndsWithProgram = false;

    // How long Terminate, and a guard, let a job close its files before the
    // kill signal: a 1080p libx264 recording needs more than a second.
    static constexpr int kTerminateGraceMs = 10000;
    int TerminateGraceMs = kTerminateGraceMs;

    // Starts the child. Raises EProcess: "Executable not found: "%s"",
    // "Cannot execute empty command-line", "Failed to create pipes",
    // "Failed to Fork process". A previous child's pipes are closed first.
    // A child apart from the terminal leads its group when this returns.
    void Execute();

    // Non-blocking; true from a successful start until the child (for a job
    // apart from the terminal: every process of its group) has ended. The
    // first test after the end reaps the child. After a Terminate whose
    // grace has run out it sends the kill signal, so someone must keep
    // asking (the program's timers do) for a stubborn child to be killed.
    bool Running();
    // How the last child ended, once reaped: its exit code when it exited,
    // 128 + the signal's number when a signal ended it (as a shell tells
    // it). -1 while it (or its group) runs, when no start succeeded, or
    // when its end could not be learnt (reaped elsewhere).
    int ExitStatus() const { return exit_status_; }
    // Whether a guard will end the running job when the program ends.
    bool Guarded() const { return guard_.armed(); }

    // Bytes that can be read from the output now without waiting (0 when it
    // cannot be told). Includes output kept while waiting on exit.
    int NumBytesAvailable();
    // Reads up to max bytes without waiting beyond what is available.
    QByteArray Read(int max);
    // Reads up to max bytes, waiting until some output comes, the pipe has
    // ended or the child has ended; an empty result means the end (or a
    // failed read).
    QByteArray ReadBlocking(int max);

    // Sends the termination signal (to the job's group: each process gets
    // it once) and returns at once; Running() sends the kill signal once
    // TerminateGraceMs have passed. A second call neither signals again nor
    // restarts the grace. Its output stays readable.
    void Terminate();
    // Waits until the child has ended (output keeps being collected); a
    // pending termination still kills it when its grace runs out.
    void WaitOnExit();

    pid_t ProcessID() const { return pid_; }
    // The priority class applied to the last child (for checks).
    TProcessPriority StartedPriority() const { return started_priority_; }

private:
    void close_pipes();
    void drain_into_buffer();
    void reap(bool block);
    void reap_group(bool block);
    void signal_child(int sig);

    pid_t pid_ = -1;
    bool apart_ = false; // the running child leads its own group
    JobGuard guard_;
    bool running_ = false;
    bool terminated_ = false; // the termination signal went to this child
    bool killed_ = false;
    QDeadlineTimer kill_deadline_;
    int exit_status_ = -1;
    int child_status_ = -1; // the direct child's, while its group runs on
    int out_fd_ = -1;
    bool out_eof_ = false;
    QByteArray kept_; // output read while waiting on exit
    TProcessPriority started_priority_ = ppNormal;
};

// Quotes a path so that split_command_line gives it back as exactly one
// word: between double quotes when that works (ordinary names), else single
// quotes. Raises Exception naming the path when no quoting survives. The
// result must be followed by a separator (or the end) on the command line.
// The empty path gives "" (which yields no argument).
QString quote_path(const QString &path);
