/*
 * Splits a list entry's path at its last slash and reads its duration from ffmpeg's report, which
 * get_length requests anew at each call; the list holds bare pointers, so removing an entry leaves
 * the object to its owner.
 */
#include "main/vitem.h"

#include "main/mediainfo.h"
#include "platform/lcl.h"

QString vitem::get_dir() const
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QString vitem::get_name() const
{
    // A bare file name (say, a command-line argument) is its own name.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString vitem::get_length() const
{
    const QString line = media_info_line(2, path);
    if (line == QLatin1String("error"))
        return QStringLiteral("n/a");
    // The columns are fixed: in "Duration: 00:01:30.52" the hours start at 10, the minutes at 13
    // and the seconds at 16, giving "90". A part that is not a number counts as 0.
    const int h = lcl::StrToIntDef(line.mid(10, 2), 0);
    const int m = lcl::StrToIntDef(line.mid(13, 2), 0);
    const int s = lcl::StrToIntDef(line.mid(16, 2), 0);
    return QString::number(h * 3600 + m * 60 + s);
}

void delete_item(VL &list, int i)
{
    if (i < 0 || i >= list.size())
        return;
    list.removeAt(i);
}
