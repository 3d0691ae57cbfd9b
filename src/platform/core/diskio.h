#pragma once
// The few steps every store writer takes on the disk itself: writing a
// file's bytes, flushing a file or a folder, making a folder. Each reports
// why it failed in the words the stores' messages use, and a full disk in
// Bulgarian: the system's own text is "No space left on device", or
// nothing at all when a write only came up short.
#include <QString>
#include <functional>

namespace diskio {

// Why a step failed with this errno: "на диска няма свободно място" for a
// full disk or an exhausted quota, the system's text otherwise.
QString reasonOf(int errnum);
// Whether a message of a failed step says that the disk is full.
bool saysDiskFull(const QString& message);

// Writes all n bytes at the file's position, again after a short write, as
// long as the disk takes any. false with why when it stops short.
bool writeAll(int fd, const char* data, qint64 n, QString& why);

// Flushes what was written to a file onto the disk. false with why.
bool syncFile(int fd, QString& why);

// Flushes a folder onto the disk: the names made, removed or renamed in it
// so far are there after a power cut. false with why.
bool syncFolder(const QString& folder, QString& why);

// Makes a folder whose parent exists and flushes the parent, so that the
// folder and what is saved in it later survive a power cut. true when it
// stands there already. false with why.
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
// Each file or folder flushed onto the disk from now on is told to recorder
// (by its path; a file by its descriptor's path), until reset().
void recordFlushes(std::function<void(const QString& path)> recorder);
// Files and folders flushed so far, in all.
int flushCount();
void reset();
}  // namespace DiskSeam
