#include "main/vitem.h"

QString vitem::get_dir() const { return QString(); }
QString vitem::get_name() const { return QString(); }
QString vitem::get_length() const { return QStringLiteral("n/a"); }

void delete_item(VL &list, int i)
{
    if (i < 0 || i >= list.size())
        return;
    list.removeAt(i);
}
