// The repeated export of one sick leave: the search picks the record of the
// chosen state, the window's steps, and the file it writes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>

#include "platform/core/msgbox.h"
#include "reports/core/blinfo.h"
#include "reports/frmExport2.h"
#include "reportstest.h"
#include "sickleave/dialogs_keys.h"
#include "support/rowprint.h"

using namespace DialogKeys;

namespace {

// Exercises the repeated export of one sick leave, mostly through the window: a number is typed, a
// state ticked, cmdGo searches and cmdExp writes the file. One group of tests calls the search
// function GetBLInfoText directly. The tests share a store file whose records are read by child
// position: 0 is the record's number, 1 the sick leave's number, 2 the operation code, 31 the
// institution and 34 the mark of an export to a file. Refused or failed exports are checked
// against the store's bytes and the export folder, as neither may change.
class Export2Test : public ReportsTest {
 protected:
  static frmExport2& form() { return frmExport2::instance(); }

  // The number goes in as keystrokes, so the window must be active and the first box focused
  // before typing; processEvents lets the focus change take effect.
  void typeNumber(const QString& number) {
    showActive(form());
    form().txtKelv[0]->setFocus();
    QApplication::processEvents();
    type(number);
  }

  // Appends to the store a copy of the record with that Number, changed: the
  // texts at the given child positions.
  void addCopy(const QString& of, const QMap<int, QString>& texts) {
    // The record is parsed into a document of its own before its texts are changed, so the
    // original in the store keeps its values. The copy goes to the end, after the records already
    // there. A failed ASSERT leaves only this helper, and the calling test runs on.
    XmlDoc store, copy;
    ASSERT_EQ(store.load(path(kStore)), XmlDoc::Load::Ok);
    ASSERT_TRUE(copy.loadXml(record(store, of).xml()));
    for (auto it = texts.begin(); it != texts.end(); ++it) copy.root().child(it.key()).setText(it.value());
    store.root().appendChild(copy.root());
    ASSERT_TRUE(store.save(path(kStore)));
  }
  // "Търсене" and then "Експорт" in the window.
  void searchAndExport(const QString& number, CheckBox* state) {
    // Nothing is checked between the two clicks: messages of the search and of the export land in
    // the same list, so callers clear it first and then expect exactly one text.
    typeNumber(number);
    state->setValue(1);
    form().cmdGo->click();
    form().cmdExp->click();
  }
  QString fileOf(const QString& number) const {
    // The name carries a set moment, so the expected path holds only while the program's clock
    // stands at 16-03-2026 10:00:00 during the test. The number appears as it was typed.
    return path(QStringLiteral("Yovra/Export2/Yovra_") + number + QStringLiteral("_Exported_16-03-2026 10_00_00.xml"));
  }
};

// State 0 asks for the issue and 1 for the annulment. Status "0" means found and "2" not found.
struct Search {
  const char* number;
  int state;
  const char* status;
  int recordNumber;  // 0: none found
};

void PrintTo(const Search& c, std::ostream* os) {
  PrintRow(os, "number", c.number, "state", c.state, "status", c.status, "recordNumber", c.recordNumber);
}

class Export2SearchTest : public Export2Test, public ::testing::WithParamInterface<Search> {};

TEST_P(Export2SearchTest, FindsTheRecordOfTheChosenState) {
  const Search& s = GetParam();
  int recordNumber = 0;
  QString summary;
  // The number is put in upper case before the call, so the row with "e20240000001" reaches the
  // search as E20240000001.
  EXPECT_EQ(GetBLInfoText(QStringLiteral("KelvatchNumber"), QString::fromUtf8(s.number).toUpper(), s.state,
                          ClientMedInsRegNumber, recordNumber, summary),
            QLatin1String(s.status));
  EXPECT_EQ(recordNumber, s.recordNumber);
}

// A replaced sick leave counts as annulled: state 1 for E20240000001 gives the correcting record
// 9. Test names may hold only letters, digits and underscores, so the rows are called n0 to n7 and
// PrintTo shows their contents.
INSTANTIATE_TEST_SUITE_P(
    Store, Export2SearchTest,
    ::testing::Values(Search{"E20240000002", 0, "0", 2},     // the issue, although an annulment follows it
                      Search{"E20240000002", 1, "0", 12},    // its annulment record
                      Search{"e20240000001", 0, "0", 1},     // letter case does not matter
                      Search{"E20240000001", 1, "0", 9},     // replaced: the correcting record
                      Search{"E20240000005", 1, "2", 0},     // issued, never annulled
                      Search{"E20240000005", 0, "2", 0},     // issued by another institution
                      Search{"P20240000004", 0, "0", 5},     // found, though never exported
                      Search{"E20249999999", 0, "2", 0}),
    [](const auto& info) { return std::string("n") + std::to_string(info.index); });

TEST_F(Export2Test, SummaryOfAPrimarySickLeave) {
  int recordNumber = 0;
  QString summary;
  ASSERT_EQ(GetBLInfoText(QStringLiteral("KelvatchNumber"), QStringLiteral("E20240000001"), 0, ClientMedInsRegNumber,
                          recordNumber, summary),
            QStringLiteral("0"));
  // The summary separates its lines with \r\n, while the window's label, tested further down, has
  // a plain \n.
  EXPECT_EQ(summary, QStringLiteral("** Първичен\r\n"
                                    "** Имена: Иван Петров Иванов; ЕГН/ ЛНЧ 8001010000\r\n"
                                    "** От 01-03-2024 г. до 05-03-2024 г.; Брой дни: 5\r\n"
                                    "** Диагноза: J06.9 - Остра инфекция\r\n"
                                    "** Причина: 01 - Общо заболяване\r\n"
                                    "** Дата на издаване: 01-03-2024 г."));
}

TEST_F(Export2Test, OpensCollapsedAndRefusesASearchWithoutState) {
  typeNumber(QStringLiteral("E20240000002"));
  // 2010 is the collapsed height; a search that finds a record opens the window to 5655.
  EXPECT_EQ(form().Height(), 2010);
  EXPECT_EQ(form().cmdExit->top(), 1200);
  form().cmdGo->click();
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Изберете състояние на БЛ - издаден или анулиран!")});
}

TEST_F(Export2Test, ReExportsTheIssueOfAnAnnulledSickLeave) {
  typeNumber(QStringLiteral("E20240000002"));
  form().chkIzdaden->setValue(1);
  form().cmdGo->click();
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty());
  EXPECT_EQ(form().Height(), 5655);
  EXPECT_EQ(form().foundNumber(), 2);
  EXPECT_TRUE(form().lblData->Caption().startsWith(QStringLiteral("** Продължение\n** Имена: Петър Иванов Петров")));
  EXPECT_FALSE(form().cmdGo->isEnabled());
  form().cmdExp->click();
  const QString file = path(QStringLiteral("Yovra/Export2/Yovra_E20240000002_Exported_16-03-2026 10_00_00.xml"));
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Екоспортирани са 1 БЛ във файл ") + file});
  EXPECT_FALSE(form().cmdExp->isEnabled());
  XmlDoc out;
  ASSERT_EQ(out.load(file), XmlDoc::Load::Ok);
  ASSERT_EQ(out.root().childCount(), 1);
  // Records are numbered anew in the exported file: this one is number 2 in the store and 1 here.
  EXPECT_EQ(out.root().child(0).child(0).text(), QStringLiteral("1"));
  EXPECT_EQ(out.root().child(0).child(2).text(), QStringLiteral("0"));  // the issue record
  // Submitted online before, now exported to a file.
  XmlDoc store;
  ASSERT_EQ(store.load(path(kStore)), XmlDoc::Load::Ok);
  // Only the exported record is marked. Record 12, the annulment of the same sick leave, keeps its
  // "0".
  EXPECT_EQ(record(store, QStringLiteral("2")).child(34).text(), QStringLiteral("1"));
  EXPECT_EQ(record(store, QStringLiteral("12")).child(34).text(), QStringLiteral("0"));
}

TEST_F(Export2Test, ReExportsTheAnnulmentAsTheGoldenFile) {
  typeNumber(QStringLiteral("E20240000002"));
  form().chkAnuliran->setValue(1);
  form().cmdGo->click();
  EXPECT_EQ(form().foundNumber(), 12);
  form().cmdExp->click();
  const QString file = path(QStringLiteral("Yovra/Export2/Yovra_E20240000002_Exported_16-03-2026 10_00_00.xml"));
  EXPECT_EQ(canonical(file), canonical(testDataPath(QStringLiteral("reports/golden_Yovra_E20240000002_Exported.xml"))));
}

TEST_F(Export2Test, AChangedStateAfterTheSearchExportsNothing) {
  typeNumber(QStringLiteral("E20240000002"));
  form().chkIzdaden->setValue(1);
  form().cmdGo->click();
  // The search found issue record 2, but the ticked state now asks for an annulment, so the export
  // has nothing that fits both and must leave store and folder alone.
  form().chkAnuliran->setValue(1);  // unticks "издаване"
  EXPECT_EQ(form().chkIzdaden->Value(), 0);
  const QByteArray store = readFile(kStore);
  form().cmdExp->click();
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Липсват данни за експорт!")});
  EXPECT_EQ(readFile(kStore), store);
  EXPECT_TRUE(filesIn(QStringLiteral("Yovra/Export2")).isEmpty());
}

TEST_F(Export2Test, ALowerCaseNumberIsFoundAndNamesTheFileAsTyped) {
  typeNumber(QStringLiteral("e20240000001"));
  form().chkIzdaden->setValue(1);
  form().cmdGo->click();
  EXPECT_EQ(form().foundNumber(), 1);
  form().cmdExp->click();
  // The search ignores letter case, yet the file name keeps the small "e" from the window.
  EXPECT_EQ(filesIn(QStringLiteral("Yovra/Export2")),
            QStringList{QStringLiteral("Yovra_e20240000001_Exported_16-03-2026 10_00_00.xml")});
}

TEST_F(Export2Test, ASeriesPSickLeaveIsShownButNeverExported) {
  typeNumber(QStringLiteral("P20240000004"));
  form().chkIzdaden->setValue(1);
  form().cmdGo->click();
  // The search itself succeeds and record 5 is shown; it is the export that refuses the number.
  EXPECT_EQ(form().foundNumber(), 5);
  form().cmdExp->click();
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Липсват данни за експорт!")});
}

TEST_F(Export2Test, TheSearchTakesTheRecordOfTheRegisteredInstitution) {
  // Another institution stored the issue of one number and the annulment of
  // another later: records 20 and 21.
  addCopy(QStringLiteral("1"), {{0, QStringLiteral("20")}, {31, QStringLiteral("9999999999")}});
  addCopy(QStringLiteral("12"), {{0, QStringLiteral("21")}, {31, QStringLiteral("9999999999")}});
  const struct {
    const char* number;
    bool annulled;
    int found;
  } rows[] = {{"E20240000001", false, 1}, {"E20240000002", true, 12}};
  for (const auto& r : rows) {
    // A new window and an empty message list keep the first row's search and texts out of the
    // second.
    Forms::unloadAll();
    MsgBoxSeam::clearShown();
    const QString number = QString::fromLatin1(r.number);
    searchAndExport(number, r.annulled ? form().chkAnuliran : form().chkIzdaden);
    EXPECT_EQ(form().foundNumber(), r.found) << r.number;
    EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Екоспортирани са 1 БЛ във файл ") + fileOf(number)});
    XmlDoc out;
    ASSERT_EQ(out.load(fileOf(number)), XmlDoc::Load::Ok);
    EXPECT_EQ(out.root().child(0).child(31).text(), QStringLiteral("1234567890")) << r.number;
  }
  // The other institution's records stay as they were.
  XmlDoc store;
  ASSERT_EQ(store.load(path(kStore)), XmlDoc::Load::Ok);
  for (const char* other : {"20", "21"})
    EXPECT_EQ(record(store, QString::fromLatin1(other)).child(34).text(), QStringLiteral("0")) << other;
}

TEST_F(Export2Test, ARecordWithoutAnOperationCodeIsPassedOver) {
  // "1a" begins with a digit, so a lenient reading would take it for code 1; it must count as no
  // code, like the empty text and "x".
  for (const char* code : {"", "x", "1a"}) {
    // The round before added its record 30 and marked record 2 as exported, so the store starts
    // again from the fixture. The folder goes too: the file name is the same in each round, and an
    // old file would satisfy the check for existence.
    copyFixture(QStringLiteral("reports/Yovra_DB.xml"), QLatin1String(kStore));
    QDir(path(QStringLiteral("Yovra/Export2"))).removeRecursively();
    addCopy(QStringLiteral("1"), {{0, QStringLiteral("30")}, {1, QStringLiteral("E20240000009")},
                                  {2, QString::fromLatin1(code)}});
    Forms::unloadAll();
    MsgBoxSeam::clearShown();
    searchAndExport(QStringLiteral("E20240000002"), form().chkIzdaden);
    const QString file = fileOf(QStringLiteral("E20240000002"));
    EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Екоспортирани са 1 БЛ във файл ") + file}) << code;
    EXPECT_TRUE(QFile::exists(file)) << code;
    // The record of no state is found in neither state.
    for (bool annulled : {false, true}) {
      Forms::unloadAll();
      MsgBoxSeam::clearShown();
      typeNumber(QStringLiteral("E20240000009"));
      (annulled ? form().chkAnuliran : form().chkIzdaden)->setValue(1);
      form().cmdGo->click();
      // The text speaks of an issued sick leave in both states, also when the annulment was asked
      // for.
      EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Липсва издаден болничен лист с номер E20240000009")})
          << code;
    }
  }
}

TEST_F(Export2Test, AFailedExportSaysSoAndNothingMore) {
  typeNumber(QStringLiteral("E20240000002"));
  form().chkIzdaden->setValue(1);
  form().cmdGo->click();
  const QByteArray store = readFile(kStore);
  XmlSaveSeam::failNextSaveAfter(10);
  form().cmdExp->click();
  // Setting -1 right after the click ends the forced failure, so that it cannot reach a later
  // save.
  XmlSaveSeam::failNextSaveAfter(-1);
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Възникна грешка. Данните не са експортирани 2.")});
  // The mark in child 34 must not be set when no file was written, and no partial file may remain
  // in the folder.
  EXPECT_EQ(readFile(kStore), store);
  EXPECT_TRUE(filesIn(QStringLiteral("Yovra/Export2")).isEmpty());
}

TEST_F(Export2Test, AMissingNumberIsNamedInUpperCase) {
  typeNumber(QStringLiteral("e20249999999"));
  form().chkAnuliran->setValue(1);
  form().cmdGo->click();
  // The message gives the number as it was searched for, in upper case, unlike the exported file's
  // name, which follows the typing.
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Липсва издаден болничен лист с номер E20249999999")});
  EXPECT_EQ(form().Height(), 2010);
}

}  // namespace
