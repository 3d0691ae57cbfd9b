// A text far past libxml2's default limit of ten million bytes per text goes
// into each of the three stores and comes back; the store stays writable.
#include <gtest/gtest.h>

#include <QHash>

#include "../lkkstore/samples.h"
#include "common/core/paths.h"
#include "lkk/store/core/lkkrecord.h"
#include "platform/core/xmldoc.h"
#include "sickleave/store/core/blrecord.h"
#include "sickleave/store/core/personstore.h"
#include "support/fixture.h"
#include "support/qtprint.h"

namespace {

// Twelve million characters of Cyrillic text: 12 MB in the windows-1251 file,
// twice that as libxml2 holds it.
QString longText() {
  const QString line = QStringLiteral("Дълъг текст на бележка към болничния лист № ");
  QString text;
  text.reserve(12'000'000 + line.size() + 16);
  // The running number makes the lines differ, so a piece lost, repeated or swapped on the way
  // would change the text. The loop may overshoot by one line, which the reserve above allows for.
  for (int i = 0; text.size() < 12'000'000; ++i) text += line + QString::number(i) + QLatin1Char('\n');
  return text;
}

// The text of the element of that name in a record of the store at path.
QString storedText(const QString& path, const QString& name, int record, const QString& recordName = "RowNumber") {
  XmlDoc doc;
  EXPECT_EQ(doc.loadStore(path, QStringLiteral("root"), recordName), XmlDoc::Load::Ok)
      << doc.errorString().toStdString();
  // XPath counts from one, so record 1 is the first record, unlike the zero-based child positions
  // used elsewhere. The double slash finds the element at whatever depth it lies within that
  // record.
  return doc.selectSingleNode(QStringLiteral("root/*[%1]//%2").arg(record).arg(name)).text();
}

class LongTextTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The tests below call the store writers directly, so the folders for the store files are made
    // here first.
    MakeFolders(QStringLiteral("Yovra"), QStringLiteral("DB"));
  }
};

TEST_F(LongTextTest, SickLeaveStoreKeepsALongNoteAndTakesTheNextRecord) {
  const QString text = longText();
  int number = 0;
  ASSERT_EQ(BLStore::AppendRecord(PathBLStore(), 1, QHash<QString, QString>{{"TextNote", text}}, number), "0");
  // The second append has to get past the long note already in the file, so it would fail if the
  // limit on text length still held when a store is read.
  ASSERT_EQ(BLStore::AppendRecord(PathBLStore(), 1, QHash<QString, QString>{{"TextNote", "кратка"}}, number), "0");
  EXPECT_EQ(number, 2);
  // Compared inside EXPECT_TRUE because a failing EXPECT_EQ would print both texts, twelve million
  // characters each.
  EXPECT_TRUE(storedText(PathBLStore(), "TextNote", 1) == text);
  EXPECT_EQ(storedText(PathBLStore(), "TextNote", 2), "кратка");
}

TEST_F(LongTextTest, PersonStoreKeepsALongValueAndFindsThePerson) {
  const QString text = longText();
  PersonStore::Person person;
  person[PersonStore::EGN] = QStringLiteral("7501010010");
  person[PersonStore::FlagEGN] = QStringLiteral("0");
  person[PersonStore::Profession] = text;
  ASSERT_EQ(PersonStore::Save(PathPersonStore(), person), "0");
  // The copy starts with the long profession too; it gets its own identifier and a short
  // profession, so it is stored as a second person behind the first.
  PersonStore::Person other = person;
  other[PersonStore::EGN] = QStringLiteral("8001010010");
  other[PersonStore::Profession] = QStringLiteral("учител");
  ASSERT_EQ(PersonStore::Save(PathPersonStore(), other), "0");

  PersonStore::Person found;
  bool isThere = false;
  // The key is the identifier followed by the kind: 7501010010 and 0.
  ASSERT_EQ(PersonStore::Find(PathPersonStore(), QStringLiteral("75010100100"), found, isThere), "0");
  ASSERT_TRUE(isThere);
  EXPECT_TRUE(found[PersonStore::Profession] == text);
  EXPECT_EQ(storedText(PathPersonStore(), "Profession", 2, "Insured"), "учител");
}

TEST_F(LongTextTest, LKKStoreKeepsLongArgumentsAndTakesTheNextDecision) {
  LKKRecord record = sampleDecision();
  record.arguments = longText();
  int number = 0;
  ASSERT_EQ(AppendLKKRecord(record, number), "0");
  // The same variable takes the number again, so the 2 checked below belongs to this decision,
  // which was saved behind the long one.
  ASSERT_EQ(AppendLKKRecord(sampleDecision(), number), "0");
  EXPECT_EQ(number, 2);
  XmlDoc doc;
  ASSERT_EQ(doc.loadStore(PathLKKStore(), "root", "RowNumber"), XmlDoc::Load::Ok) << doc.errorString().toStdString();
  EXPECT_TRUE(doc.selectSingleNode(QStringLiteral("root/RowNumber[1]//LKKDecisionArguments")).text() == record.arguments);
  EXPECT_EQ(doc.root().childCount(), 2);
}

}  // namespace
