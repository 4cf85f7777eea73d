#pragma once
// The files an encoder command line names, read the way the encoder reads
// its words, so that Convert asks about and deletes only the file the
// command in the command window certainly writes, and never lets it write
// over a file it reads.
#include <QString>
#include <QStringList>

// The file the command writes, or empty when that cannot be told. For
// ffmpeg its last word, unless that word is an option, the value of an
// option, or a protocol (pipe:1, tcp://...; "file:" names a file and is
// dropped); for mencoder and ffmpeg2theora the value of the last "-o". The
// rules are those of the program the command names, else of the given tool.
// Whether the file is one that writing replaces is the caller's question
// (plain_file).
QString command_target(const QString &command, const QString &tool);

// The files the command reads: every value of ffmpeg's "-i"; for mencoder
// and ffmpeg2theora every word that is not an option, an option's value or
// the target.
QStringList command_inputs(const QString &command, const QString &tool);

// Whether a word of the command other than the files it reads names one of
// those files, or one of also (the file the user selected), however spelt.
bool command_overwrites_input(const QString &command, const QString &tool,
                              const QStringList &also);

// Whether two paths name the same file: the same path once made absolute
// and cleaned, or the same file reached another way (a link, a mount).
bool same_file(const QString &a, const QString &b);

// A regular file, links followed: the only kind of target that writing
// replaces, so the only kind Convert asks about and deletes. A folder, a
// device, a FIFO or a socket is none.
bool plain_file(const QString &path);
