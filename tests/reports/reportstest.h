#pragma once
// The reports tests run over the small stores of tests/data/reports, for the
// institution 1234567890 on 16 March 2026 at 10:00.
#include <QDir>
#include <QStringList>

#include "common/core/shared.h"
#include "platform/core/xmldoc.h"
#include "support/fixture.h"

class ReportsTest : public AppTest {
 protected:
  static constexpr const char* kStore = "Yovra/DB/Yovra_DB.xml";
  static constexpr const char* kLKKStore = "Yovra/DB/eLKK_DB.xml";

  void SetUp() override {
    AppTest::SetUp();
    ClientMedInsRegNumber = QStringLiteral("1234567890");
    copyFixture(QStringLiteral("reports/Yovra_DB.xml"), QLatin1String(kStore));
    copyFixture(QStringLiteral("reports/eLKK_DB.xml"), QLatin1String(kLKKStore));
  }

  QString path(const QString& relative) const { return appPath() + QLatin1Char('/') + relative; }

  // The files of a folder below the program's folder, hidden ones too.
  QStringList filesIn(const QString& relative) const {
    return QDir(path(relative)).entryList(QDir::Files | QDir::Hidden);
  }

  // Whether the bytes are a PDF file written to its end, as a reader takes it.
  static bool WholePdf(const QByteArray& bytes) {
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
  }

  // A store record by its Number.
  static XmlNode record(const XmlDoc& doc, const QString& number) {
    for (const XmlNode& r : doc.root().children())
      if (r.child(0).text() == number) return r;
    return {};
  }

  // The document of a file, as its elements and texts (the bytes between elements aside).
  static QString canonical(const QString& file) {
    XmlDoc doc;
    if (doc.load(file) != XmlDoc::Load::Ok) return QStringLiteral("<unreadable ") + file + QLatin1Char('>');
    return doc.root().xml();
  }
};
