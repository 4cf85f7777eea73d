#pragma once
// One input file of the list.
#include <QList>
#include <QString>

class vitem {
public:
    explicit vitem(const QString &path) : path(path) {}
    QString path; // exactly as given

    QString get_dir() const;
    QString get_name() const;
    // Duration in whole seconds as text, or "n/a".
    QString get_length() const;
};

using VL = QList<vitem *>;

// Removes element i (nothing when out of range); does not free it.
void delete_item(VL &list, int i);
