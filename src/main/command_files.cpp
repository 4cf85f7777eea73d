#include "main/command_files.h"

#include <QFileInfo>

#include "platform/process.h"

namespace {

bool is_option(const QString &word)
{
    return word.startsWith(QLatin1Char('-'));
}

// The tool whose rules read the words: the program named first when it is
// one of ours, however it is reached.
QString rules_of(const QStringList &words, const QString &tool)
{
    const QString program = QFileInfo(words.first()).fileName();
    for (const char *known : {"ffmpeg", "mencoder", "ffmpeg2theora"})
        if (program == QLatin1String(known))
            return program;
    return tool;
}

} // namespace

QString command_target(const QString &command, const QString &tool)
{
    const QStringList words = split_command_line(command);
    if (words.size() < 2)
        return QString();
    if (rules_of(words, tool) == QLatin1String("ffmpeg"))
        return is_option(words.last()) ? QString() : words.last();
    const int o = words.lastIndexOf(QStringLiteral("-o"));
    if (o < 1 || o + 1 >= words.size() || is_option(words.at(o + 1)))
        return QString();
    return words.at(o + 1);
}

QStringList command_inputs(const QString &command, const QString &tool)
{
    const QStringList words = split_command_line(command);
    QStringList inputs;
    if (words.size() < 2)
        return inputs;
    if (rules_of(words, tool) == QLatin1String("ffmpeg")) {
        for (int i = 1; i + 1 < words.size(); ++i)
            if (words.at(i) == QLatin1String("-i"))
                inputs << words.at(i + 1);
    } else if (!is_option(words.at(1))) {
        inputs << words.at(1);
    }
    return inputs;
}
