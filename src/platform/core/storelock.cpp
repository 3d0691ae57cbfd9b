#include "platform/core/storelock.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include "platform/core/xmldoc.h"

namespace {

constexpr int kDefaultTimeout = 3000;
constexpr int kStep = 50;

int g_timeout = kDefaultTimeout;
std::function<void(int)> g_waiter;

// QLockFile takes over the lock of a copy that is gone under a second lock
// file beside it (".rmlock"); a copy killed meanwhile leaves that one behind.
// Taken and let go once its own owner is gone or it is older than any save.
void removeStaleRemovalLock(const QString& lockPath) {
  const QString path = lockPath + QStringLiteral(".rmlock");
  if (!QFileInfo::exists(path)) return;
  QLockFile removal(path);
  removal.setStaleLockTime(kLongestSaveSeconds * 1000);
  if (removal.tryLock(0)) removal.unlock();
}

void waitStep(int msecs) {
  if (g_waiter)
    g_waiter(msecs);
  else
    QThread::msleep(msecs);
}

}  // namespace

StoreLock::StoreLock(const QString& storePath) : storePath_(storePath) {}

StoreLock::~StoreLock() {
  if (lock_) lock_->unlock();
}

bool StoreLock::acquire() {
  error_.clear();
  const QString lockPath = storePath_ + QStringLiteral(".lck");
  lock_ = std::make_unique<QLockFile>(lockPath);
  // Another copy that is alive keeps its lock however long it works; only the
  // lock of a copy that is gone is taken over.
  lock_->setStaleLockTime(0);
  int waited = 0;
  for (;;) {
    if (lock_->tryLock(0)) {
      removeStaleRemovalLock(lockPath);
      return true;
    }
    if (lock_->error() != QLockFile::LockFailedError || waited >= g_timeout) break;
    waitStep(kStep);
    waited += kStep;
  }
  const QString shown = QDir::toNativeSeparators(storePath_);
  if (lock_->error() == QLockFile::LockFailedError)
    error_ = QStringLiteral("Файлът „%1“ се променя от друго копие на програмата. Нищо не е записано; опитайте отново.")
                 .arg(shown);
  else
    error_ = QStringLiteral("Файлът „%1“ не може да бъде заключен за запис. Нищо не е записано.").arg(shown);
  lock_.reset();
  return false;
}

StoreChange::StoreChange(const QString& path, const QString& rootName, const QString& recordName)
    : path_(path), rootName_(rootName), recordName_(recordName), lock_(path), doc_(std::make_unique<XmlDoc>()) {}

StoreChange::~StoreChange() = default;

StoreChange::Open StoreChange::open(bool createWhenMissing) {
  error_.clear();
  if (!createWhenMissing && !QFileInfo::exists(path_)) return Open::Missing;
  if (!lock_.acquire()) {
    error_ = lock_.errorString();
    return Open::Failed;
  }
  switch (doc_->loadStore(path_, rootName_, recordName_)) {
    case XmlDoc::Load::Ok:
      return Open::Ok;
    case XmlDoc::Load::Missing:
      // Another copy may have removed it between the test and the lock.
      return createWhenMissing ? Open::Ok : Open::Missing;
    case XmlDoc::Load::Damaged:
      break;
  }
  error_ = doc_->errorString();
  return Open::Failed;
}

bool StoreChange::save() {
  if (doc_->save(path_)) return true;
  error_ = doc_->errorString();
  return false;
}

namespace StoreLockSeam {
void setTimeout(int msecs) { g_timeout = msecs; }
void setWaiter(std::function<void(int)> waiter) { g_waiter = std::move(waiter); }
void reset() {
  g_timeout = kDefaultTimeout;
  g_waiter = nullptr;
}
}  // namespace StoreLockSeam
