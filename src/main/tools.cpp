#include "main/tools.h"

#include <QFileInfo>

#include "main/globals.h"
#include "platform/process.h"

namespace {

const Tool kTools[] = {
    {QStringLiteral("ffmpeg"), &ffmpeg_bin, Grammar::ffmpeg, QStringLiteral("muxing overhead"),
     QStringLiteral("time=")},
    {QStringLiteral("mencoder"), &mencoder_bin, Grammar::mencoder,
     QStringLiteral("Writing index..."), QStringLiteral("A-V:")},
    {QStringLiteral("ffmpeg2theora"), &ffmpeg2theora_bin, Grammar::ffmpeg2theora,
     QStringLiteral("elapsed:"), QStringLiteral("time")},
};

} // namespace

const Tool *tool_named(const QString &name)
{
    for (const Tool &t : kTools)
        if (t.name == name)
            return &t;
    return nullptr;
}

CommandEncoder command_encoder(const QStringList &words)
{
    for (int i = 0; i < words.size(); ++i) {
        const QString name = QFileInfo(words.at(i)).fileName();
        for (const Tool &t : kTools)
            if (name == t.name || name == QFileInfo(*t.program).fileName())
                return {&t, i};
    }
    return {};
}

const Tool *job_tool(const QString &command, const QString &checked_tool)
{
    const Tool *t = command_encoder(split_command_line(command)).tool;
    return t ? t : tool_named(checked_tool);
}
