#pragma once
// The files an encoder command line names, read the way the command
// builders write them, so that Convert can ask about and protect the file
// the command in the command window really writes.
#include <QString>
#include <QStringList>

// The file the command writes: for ffmpeg its last argument, for mencoder
// and ffmpeg2theora the argument after the last "-o". The rule is the one
// of the program the command names, else of the given tool. Empty when the
// command names no target that way (an option is no file).
QString command_target(const QString &command, const QString &tool);

// The files the command reads: every argument after "-i" for ffmpeg, the
// first argument for mencoder and ffmpeg2theora.
QStringList command_inputs(const QString &command, const QString &tool);
