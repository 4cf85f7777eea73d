#pragma once
// An encoder job kept apart from the terminal the program was started from,
// and the guard that ends a job the program can no longer reach.
//
// The job is a process group: the child leads a session and group of its
// own (no controlling terminal), so Ctrl+C, a closed terminal or a signal to
// the program's group reach the program only, and a wrapper that forks
// rather than execs stays in the job with its encoder. Everything that ends
// a job signals the whole group.
#include <sys/types.h>

namespace job {

// The child's first step after fork: a session and process group of its
// own. Closing session_made then tells the parent that the group exists.
void leave_terminal(int session_made);

// Makes the program the parent of a job's orphans (a wrapper's encoder
// once the wrapper has gone), so that it can wait for the whole group. Once
// per program; later calls cost nothing.
void adopt_orphans();

// Sends the signal to every process of the job.
void signal(pid_t group, int sig);

} // namespace job

// A tiny process beside a job that must not outlive the program (a
// recording, which nothing else ends). It waits only on a socket whose other
// end only the program holds: when the program has gone, however it went
// (a kill signal, the X server gone, a crash), the socket's end reaches it;
// Stop writes to it. Then it sends the job's group the termination
// signal, once (ffmpeg gives its file's end up at a second one), kills the
// group if it has not ended within the grace, and exits. It lives in a
// session of its own, out of the terminal's reach too.
// (The system's parent-death signal was no use: it comes again for each of
// the program's threads the child passes to as they end.)
class JobGuard {
public:
    JobGuard() = default;
    // Closes the program's end: a guard still armed takes this for the
    // program's end.
    ~JobGuard();
    JobGuard(const JobGuard &) = delete;
    JobGuard &operator=(const JobGuard &) = delete;

    // Forks the guard of the job's group; false when none could be had.
    // Call with every signal blocked: the guard keeps them so.
    bool start(pid_t group, int grace_ms);
    bool armed() const { return guard_pid_ > 0; }
    // Has the guard end the job now: the termination signal, and the kill
    // once the grace has passed, also should the program go meanwhile.
    // False when no guard runs.
    bool terminate();
    // Kills and reaps the guard, which then sends nothing: the job has
    // ended.
    void disarm();

private:
    pid_t guard_pid_ = -1;
    int program_end_ = -1; // closes when the program ends
};
