#pragma once
// A test runs against a temporary data folder, with scripted message boxes,
// modal windows that need a hook, prints into files and a clock that does not sleep.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The temporary program folder (what AppPath returns).
  QString appPath() const { return dir_.path(); }
  // Copies a file of tests/data into the data folder, at a path relative to AppPath.
  void copyFixture(const QString& fixture, const QString& relativeTarget);
  void writeFile(const QString& relativePath, const QByteArray& bytes);
  QByteArray readFile(const QString& relativePath) const;

 private:
  QTemporaryDir dir_;
};

QString testDataPath(const QString& name);
