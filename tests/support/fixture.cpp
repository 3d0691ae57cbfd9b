/*
 * Gives each test its own program folder, a fixed clock and scripted windows, all through
 * process-wide switches. SetUp puts them in place before the test body runs; TearDown unloads the
 * forms, then resets the shared values and the path.
 */
#include "fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/core/shared.h"
#include "platform/core/apppath.h"
#include "platform/core/clock.h"
#include "platform/core/msgbox.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"
#include "platform/ui/printing.h"
#include "platform/ui/textviewer.h"

QString testDataPath(const QString& name) { return QStringLiteral(YOVRA_TEST_DATA) + "/" + name; }

void AppTest::SetUp() {
  // A failed assertion returns from SetUp here, before the program is pointed at an unusable
  // folder.
  ASSERT_TRUE(dir_.isValid());
  SetAppPathOverride(dir_.path());
  MsgBoxSeam::startScript();
  MsgBoxSeam::clearShown();
  ModalSeam::setTestMode(true);
  ModalSeam::clear();
  TextViewerSeam::setTestMode(true);
  PrintSeam::printIntoFolder(dir_.path() + "/printed");
  Clock::setFake(QDateTime(QDate(2026, 3, 16), QTime(10, 0, 0)));
  ResetProgramEnding();
  ResetShared();
}

void AppTest::TearDown() {
  // Forms go first, while the shared values and the folder path they may still read are in place.
  Forms::unloadAll();
  ResetProgramEnding();
  ResetShared();
  SetAppPathOverride(QString());
}

void AppTest::copyFixture(const QString& fixture, const QString& relativeTarget) {
  const QString target = dir_.path() + "/" + relativeTarget;
  QDir().mkpath(QFileInfo(target).absolutePath());
  // QFile::copy does not overwrite, so an earlier copy has to go first.
  QFile::remove(target);
  ASSERT_TRUE(QFile::copy(testDataPath(fixture), target)) << fixture.toStdString();
  // The copy takes over the source's permissions; a read-only fixture would otherwise leave a file
  // that cannot be written.
  QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

void AppTest::writeFile(const QString& relativePath, const QByteArray& bytes) {
  const QString target = dir_.path() + "/" + relativePath;
  QDir().mkpath(QFileInfo(target).absolutePath());
  QFile f(target);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray AppTest::readFile(const QString& relativePath) const {
  QFile f(dir_.path() + "/" + relativePath);
  // A file that cannot be opened reads as empty, the same as an existing empty one.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}
