#pragma once
// The files an encoder command line names, read the way its encoder reads
// its words, so that Convert never lets a command write over a file it
// reads, asks before anything existing is written over, and deletes only
// the one plain file the encoder would otherwise refuse to replace.
#include <QString>
#include <QStringList>

struct Tool;

struct CommandFiles {
    // The grammar the words were read by: the encoder the command runs,
    // else the checked one.
    const Tool *tool = nullptr;
    // The words naming the programs it runs: the first, and the encoder
    // when a wrapper (nice, env ...) runs it.
    QStringList programs;
    // The first word that only a shell understands (an operator or a
    // redirection); no shell runs the command.
    QString shell_word;
    // Local file names, as written or relative to the current folder: what
    // the command reads; what it certainly writes (numbered patterns as
    // written); every other word that may name a file it writes.
    QStringList reads, writes, others;
    // The one plain file it writes, which Yes may delete; empty when there
    // is none (no output, a pattern, a protocol, the tee muxer's list).
    QString target;
};

// Reads the command as the encoder it runs would (checked_tool's when it
// runs none of the three).
CommandFiles read_command(const QString &command, const QString &checked_tool);

// The first file the command could write over, of protect and then of the
// files it reads, as a full path; empty when none. A numbered pattern
// counts for every name it can produce.
QString overwritten_file(const CommandFiles &files, const QStringList &protect);

// The existing plain files the command writes, as full paths, each once:
// every one a numbered pattern can produce among them.
QStringList existing_writes(const CommandFiles &files);

// Whether two paths name the same file: the same path once made absolute
// and cleaned, or the same file reached another way (a link, a mount).
bool same_file(const QString &a, const QString &b);

// A regular file, links followed: the only kind of target that writing
// replaces, so the only kind Convert asks about and deletes. A folder, a
// device, a FIFO or a socket is none.
bool plain_file(const QString &path);
