#include "platform/core/wholefile.h"

#include "platform/core/diskio.h"
#include "platform/core/xmlinternal.h"

namespace {
// Writes smaller than this are gathered before they go to the disk.
constexpr qsizetype kBlock = 64 * 1024;
}  // namespace

WholeFile::WholeFile(const QString& path) : target_(xmlinternal::finalTarget(path)) {}

WholeFile::~WholeFile() { discard(); }

bool WholeFile::open(OpenMode mode) {
  if (isOpen() || (mode & ReadOnly) || !(mode & WriteOnly)) return false;
  why_.clear();
  if (!xmlinternal::openTemporary(target_, file_, temporary_, why_)) {
    temporary_.clear();
    return false;
  }
  buffer_.reserve(kBlock);
  return QIODevice::open(WriteOnly);
}

qint64 WholeFile::writeData(const char* data, qint64 size) {
  if (!why_.isEmpty()) return -1;
  buffer_.append(data, size);
  if (buffer_.size() >= kBlock && !writeBuffer()) return -1;
  return size;
}

bool WholeFile::writeBuffer() {
  if (!why_.isEmpty()) return false;
  const bool written = xmlinternal::writeBytes(file_, buffer_, why_);
  buffer_.resize(0);  // the room is kept for the next writes
  return written;
}

bool WholeFile::seek(qint64 pos) { return isOpen() && pos == QIODevice::pos(); }

bool WholeFile::commit() {
  if (!isOpen()) {
    if (why_.isEmpty()) why_ = diskio::reasonOf(0);
    return false;
  }
  // On the disk before the rename: otherwise a power cut can leave the name
  // on a file whose bytes never arrived.
  if (!writeBuffer() || !xmlinternal::finishFile(file_, why_) ||
      !xmlinternal::replaceFile(temporary_, target_, why_)) {
    discard();
    return false;
  }
  temporary_.clear();
  QIODevice::close();
  // The rename lives in the folder; the file is in its place by now.
  diskio::settleFolderOf(target_);
  return true;
}

void WholeFile::close() { discard(); }

void WholeFile::discard() {
  file_.close();
  if (!temporary_.isEmpty()) QFile::remove(temporary_);
  temporary_.clear();
  buffer_.clear();
  if (isOpen()) QIODevice::close();
}
