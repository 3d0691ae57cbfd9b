// The fixed lists, the institution kinds and the reading of the ICD file.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/core/lists.h"
#include "support/fixture.h"

namespace {

// Pins the code that belongs to each checked text, since a code need not follow from its place in
// a list. The list tests look codes up through CodeOf by exact text, or go by row where the order
// itself matters. VidLZ is checked on a slice of the institution number. The ReadMKBLines tests
// feed it fixture and temporary files and look at three results together: the return value, the
// lines and the error text.
int CodeOf(const std::vector<ListEntry>& list, const char* text) {
  for (const ListEntry& e : list)
    if (e.text == QString::fromUtf8(text)) return e.code;
  // Code 0 is in use ("обща" in VidLKKList), so a text that is not found has to give -1. A
  // misspelled or changed text therefore fails the comparison.
  return -1;
}

}  // namespace

TEST(Lists, CodesAndSizes) {
  // Codes run past the size: 12 entries, yet "правнук" has code 15. A code must not be used as an
  // index here.
  EXPECT_EQ(KinshipList().size(), 12u);
  EXPECT_EQ(CodeOf(KinshipList(), "майка"), 1);
  EXPECT_EQ(CodeOf(KinshipList(), "лице по реда на чл. 26, ал. 1 от ЗЗД"), 6);
  EXPECT_EQ(CodeOf(KinshipList(), "съпруга"), 10);
  EXPECT_EQ(CodeOf(KinshipList(), "правнук"), 15);

  EXPECT_EQ(ReasonList().size(), 26u);
  EXPECT_EQ(CodeOf(ReasonList(), "общо заболяване"), 1);
  EXPECT_EQ(CodeOf(ReasonList(), "злополука - трудова по чл. 55, ал.1 от КСО**"), 4);
  EXPECT_EQ(CodeOf(ReasonList(), "карантина"), 12);
  EXPECT_EQ(CodeOf(ReasonList(), "придружаване и гледане на болен над 18-годишна възраст"), 27);
  // Code 3 is left out, which is how 26 entries can reach code 27.
  for (const ListEntry& e : ReasonList()) EXPECT_NE(e.code, 3);

  // The size is asserted first because the loop indexes the list. Here the code is the position
  // plus one: "Добрич" at index 23 has code 24.
  ASSERT_EQ(RegionList().size(), 28u);
  for (size_t i = 0; i < RegionList().size(); ++i) EXPECT_EQ(RegionList()[i].code, int(i) + 1);
  EXPECT_EQ(CodeOf(RegionList(), "Добрич"), 24);
  EXPECT_EQ(CodeOf(RegionList(), "Ямбол"), 28);
  EXPECT_EQ(CodeOf(RegionList(), "София-град"), 21);

  EXPECT_EQ(CodeOf(VidLKKList(), "обща"), 0);
  EXPECT_EQ(CodeOf(VidLKKList(), "специализирана"), 1);
  EXPECT_EQ(CodeOf(AlineaList(), "ал. 1, т.1"), 1);
  EXPECT_EQ(CodeOf(ReshenieList(), "потвърждава частично"), 3);
  EXPECT_EQ(VidJalbaList().size(), 7u);
  EXPECT_EQ(CodeOf(VidJalbaList(), "Други"), 7);
}

TEST(Lists, NoteRows) {
  const auto& rows = NoteRows();
  ASSERT_EQ(rows.size(), 21u);
  // The rows stand in display order, not code order. Each code from 1 to 21 occurs once, so row 0
  // has code 2 and code 1 comes only at row 11.
  const int codes[21] = {2, 4, 6, 7, 3, 8, 9, 14, 15, 19, 16, 1, 17, 18, 5, 10, 11, 20, 12, 13, 21};
  for (int i = 0; i < 21; ++i) {
    EXPECT_EQ(rows[i].code, codes[i]) << i;
    // The help flag goes by row, not code: rows 0, 6, 10, 13 and 17 carry codes 2, 9, 16, 18 and
    // 20.
    EXPECT_EQ(rows[i].help, i == 0 || i == 6 || i == 10 || i == 13 || i == 17) << i;
  }
  // The texts are compared exactly, so the blank at the end of this one counts.
  EXPECT_EQ(rows[10].text, QString::fromUtf8("Издава се на лице, осигурено по законодателството на друга държава. "));
  EXPECT_EQ(rows[11].text, QString::fromUtf8("`Заразна болест` при повод и във връзка с такава."));
  EXPECT_EQ(rows[2].text,
            QString::fromUtf8("За доказване с разпореждане на ТП на ЗКФ – при съмнение за трудова злополука."));
  EXPECT_EQ(rows[18].text, QString::fromUtf8("За гледане на дете."));
  EXPECT_EQ(rows[20].text, QString::fromUtf8("За гледане на дете по чл. 163, ал.7 КТ"));
}

TEST(VidLZ, ByCharactersFiveToSeven) {
  // Counting from one, characters five to seven of 2201212001 are 212. The digits around them do
  // not matter, and 1234911 shows that seven characters are enough.
  EXPECT_EQ(VidLZ("2201212001"), QString::fromUtf8("Специализирана б-ца за активно лечение"));
  EXPECT_EQ(VidLZ("0301111001"), QString::fromUtf8("Индивидуална първична извънболнична медицинска практика"));
  EXPECT_EQ(VidLZ("1234911"), QString::fromUtf8("Ведомствена многопрофилна б-ца за активно лечение"));
  // An unknown kind, here 999, gives an empty text.
  EXPECT_EQ(VidLZ("2201999001"), "");
  EXPECT_EQ(VidLZ("220121"), "");  // only "21" left
  EXPECT_EQ(VidLZ("2201"), "");
  EXPECT_EQ(VidLZ(""), "");
}

TEST(ReadMKBLines, CaretsAndEmptyLines) {
  QStringList lines;
  QString error;
  ASSERT_TRUE(ReadMKBLines(testDataPath("mkb/two_carets_empty_line.txt"), lines, error)) << error.toStdString();
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], QString::fromUtf8("J00::Остър назофарингит (хрема)"));
  // Both carets of a line become "::", not just the first.
  EXPECT_EQ(lines[1], QString::fromUtf8("M54.5::Болка в долната част на гърба::лумбалгия"));
  // An empty line keeps its place, so positions in the result match lines in the file.
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], QString::fromUtf8("I10::Есенциална (първична) хипертония"));
}

TEST(ReadMKBLines, MissingFile) {
  // The old entry shows that the list is emptied even when the file cannot be read.
  QStringList lines{"old"};
  QString error;
  EXPECT_FALSE(ReadMKBLines(testDataPath("mkb/no_such_file.txt"), lines, error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(lines.isEmpty());
}

TEST(ReadMKBLines, LastLineWithoutEndAndLoneLineFeeds) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/mkb.txt";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The file is opened without text mode, so these bytes reach the disk as written: one lone line
  // feed, one CRLF and a last line with no end.
  f.write("A09^x\nB01.9^y\r\nC61^z");
  f.close();
  QStringList lines;
  QString error;
  ASSERT_TRUE(ReadMKBLines(path, lines, error));
  // No carriage return is left on the second entry, and no empty entry follows the last.
  EXPECT_EQ(lines, (QStringList{"A09::x", "B01.9::y", "C61::z"}));
}

TEST(ReadMKBLines, StopsAfterPosition32767) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/mkb.txt";
  // A failed ASSERT leaves only this lambda. Opening for writing replaces the earlier file, and
  // the QFile closes as it goes out of scope, so the bytes are on disk before the read.
  auto write = [&](int count) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray bytes;
    for (int i = 0; i < count; ++i) bytes += "A" + QByteArray::number(i % 100) + "^n\r\n";
    f.write(bytes);
  };
  QStringList lines;
  QString error;
  write(32768);  // positions 0 to 32767: all fit
  EXPECT_TRUE(ReadMKBLines(path, lines, error));
  EXPECT_EQ(lines.size(), 32768);

  // Two lines too many: the read fails with an error but keeps the first 32768. The count would be
  // larger if the lines of the earlier call were not dropped first.
  write(32770);
  EXPECT_FALSE(ReadMKBLines(path, lines, error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(lines.size(), 32768);  // what was read stays
}
