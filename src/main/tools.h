#pragma once
// The three encoders the program drives: the program that runs each, how
// it reads the words of its command line, and what in its output tells how
// a job goes.
#include <QString>
#include <QStringList>

enum class Grammar { ffmpeg, mencoder, ffmpeg2theora };

struct Tool {
    QString name;           // as the encoder buttons name it: "ffmpeg", ...
    const QString *program; // the program the builders write (ffmpeg_bin ...)
    Grammar grammar;
    QString success_marker;  // in the output of a job that went well
    QString progress_marker; // in a status line
};

// The tool of that name; nullptr for any other name.
const Tool *tool_named(const QString &name);

// The encoder a command's words run, and the word that names it: the
// first word when its file name is one of the three (or that of the
// program the builders write for it), else the first later word whose file
// name is (behind nice, env, ionice ...); no tool and -1 when none is.
struct CommandEncoder {
    const Tool *tool = nullptr;
    int word = -1;
};
CommandEncoder command_encoder(const QStringList &words);

// The tool a job of this command is read by: the encoder the command runs
// when it is one of the three, else the checked one (checked_tool, a name).
const Tool *job_tool(const QString &command, const QString &checked_tool);
