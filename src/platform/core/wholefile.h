#pragma once
// A file that appears under its name only whole. It is written beside its
// place under a hidden temporary name (TemporaryFileTemplate), every byte
// through diskio::writeAll, and commit() flushes it onto the disk and renames
// it over the name. A failed write or flush, a close without commit, or the
// end of the object removes what was written: a file that failed leaves
// nothing behind, and one already at the name stays as it was.
#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

class WholeFile : public QIODevice {
 public:
  // The file at path (a symbolic link there: the file it points to).
  explicit WholeFile(const QString& path);
  ~WholeFile() override;
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  // Creates the temporary file, for writing only. false with why().
  bool open(OpenMode mode) override;
  // Puts the written file in its place; its folder is flushed after (a flush
  // that fails then is only a warning). false with why(), and nothing left.
  bool commit();
  // Removes what was written, unless it was committed.
  void close() override;
  // Written from its start to its end: no going back.
  bool seek(qint64 pos) override;
  // Why the file could not be written, in the words of diskio::reasonOf: the first failure.
  QString why() const { return why_; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override;

 private:
  bool writeBuffer();
  void discard();

  QString target_;
  QString temporary_;  // while it is being written
  QFile file_;
  QByteArray buffer_;  // small writes gathered into larger ones
  QString why_;
};
