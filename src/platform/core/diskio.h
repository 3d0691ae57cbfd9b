#pragma once
// The few steps every store writer takes on the disk itself: writing a
// file's bytes, flushing a file or a folder, making a folder. Each reports
// why it failed in the words the stores' messages use, and a full disk in
// Bulgarian: the system's own text is "No space left on device", or
// nothing at all when a write only came up short.
#include <QString>
#include <QStringList>
#include <functional>

class QFileDevice;

namespace diskio {

// Why a step failed with this errno, in Bulgarian for what a doctor meets on
// a full disk, a USB stick or a shared folder ("на диска няма свободно място",
// a read-only file system, no right of access, an input/output error, no such
// file or folder, a name too long); the system's text otherwise.
QString reasonOf(int errnum);
// reasonOf for a file's error as Qt tells it (QFileDevice::errorString): the
// system's text of an errno above in Bulgarian, any other as it stands.
QString reasonOf(const QFileDevice& file);
// Whether a message of a failed step says that the disk is full.
bool saysDiskFull(const QString& message);

// Writes all n bytes at the file's position, again after a short write, as
// long as the disk takes any. false with why when it stops short.
bool writeAll(int fd, const char* data, qint64 n, QString& why);

// Flushes what was written to a file onto the disk. false with why.
bool syncFile(int fd, QString& why);

// Flushes a folder onto the disk: the names made, removed or renamed in it
// so far are there after a power cut. A file system that cannot flush a
// folder (some shared folders of virtual machines, some FUSE file systems)
// counts as done. false with why.
bool syncFolder(const QString& folder, QString& why);

// syncFolder for the folder of a file that already stands in its place
// (renamed there or made there): the change is made by then, whatever the
// flush says. One that fails is told as a warning (setWarningSink) that the
// change may not survive a power cut, never as a failure.
void settleFolderOf(const QString& file);

// Where the warnings of settleFolderOf and makeFolder go, once each (from any
// thread); the window layer shows them. Without a sink they are only kept
// for DiskSeam::warnings().
void setWarningSink(std::function<void(const QString& warning)> sink);

// link(2) of encoded names: -1 with errno as the system (or the seam) sets it.
int link(const QByteArray& from, const QByteArray& to);
// Gives a file a new name in the same folder only when nothing stands at
// that name (renameat2 with RENAME_NOREPLACE): -1 with errno; EINVAL where
// the file system cannot rename so (FAT or exFAT on a stick, some network shares).
int renameNoReplace(const QString& from, const QString& to);

// Makes a folder whose parent exists and flushes the parent, so that the
// folder and what is saved in it later survive a power cut (a flush that
// fails once the folder stands is a warning, as in settleFolderOf). true
// when it stands there already. false with why.
bool makeFolder(const QString& path, QString& why);
// makeFolder for every missing folder of the path, the outermost first.
bool makePath(const QString& path, QString& why);

}  // namespace diskio

// Test seam of the disk.
namespace DiskSeam {
// From now on, writes put this many bytes more on the disk in all and then
// fail with errnum (a full disk by default), until reset().
void failWritesAfter(qint64 bytes, int errnum = 28 /* ENOSPC */);
// From now on, flushes of files and folders fail with errnum, until reset().
void failFlushesWith(int errnum);
// From now on, flushes of this folder (of every folder when empty) fail with
// errnum, until reset(); files are flushed.
void failFolderFlushesWith(int errnum, const QString& folder = QString());
// The warnings told since the last reset(), in order.
QStringList warnings();
// From now on diskio::link fails with errnum (0: links work again), as on a
// file system without hard links, until reset().
void failLinksWith(int errnum);
// A file system without hard links or renames that keep a name, as FAT or
// exFAT on a stick: from now on diskio::link fails with EPERM and
// diskio::renameNoReplace with EINVAL, until reset().
void actAsStick();
// Each file or folder flushed onto the disk from now on is told to recorder
// (by its path; a file by its descriptor's path), until reset().
void recordFlushes(std::function<void(const QString& path)> recorder);
// Files and folders flushed so far, in all.
int flushCount();
void reset();
}  // namespace DiskSeam
