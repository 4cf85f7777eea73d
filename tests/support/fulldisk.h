#pragma once
// A real full file system: a small tmpfs that can be filled to its last byte.
#include <QString>
#include <QTemporaryDir>

namespace testutil {

// Gives this test program a mount namespace of its own, so that what it
// mounts is seen only by it and its children and goes away with it however
// it ends. As root that is the namespace alone; otherwise a user namespace
// comes with it, mapping the user to root, as "unshare -rm" does. Call it
// from the test class's static initMain(), before Qt starts a thread. A
// failure is only noted: FullDisk then says why it has no file system.
void private_mounts();

// A 64 KiB tmpfs mounted on a fresh directory for the object's lifetime.
class FullDisk {
public:
    FullDisk();
    ~FullDisk(); // unmounts, also when the test failed half-way
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // Whether the file system is there; when not, why (for QSKIP).
    bool mounted() const { return mounted_; }
    const QString &why_not() const { return why_not_; }
    QString path() const { return dir_.path(); }
    QString file(const QString &name) const { return path() + QLatin1Char('/') + name; }

    // Fills it with the file "filler"; true when afterwards not one more
    // byte can be written to a new file.
    bool fill();
    // Removes the filler again.
    void make_room();

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString why_not_;
};

} // namespace testutil
