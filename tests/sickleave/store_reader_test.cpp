// The sick-leave store reader and look-ups: what a stored record lays into the
// entry form, the two kinds of search, annulled and corrected sick leaves.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/core/shared.h"
#include "platform/core/msgbox.h"
#include "sickleave/forms/frmBList2014Osiguren.h"
#include "reports/core/blcorr.h"
#include "sickleave/store/blstore.h"
#include "storefixture.h"
#include "support/rowprint.h"

namespace {

// Joins the box values in the order given, so one comparison covers several ticks: first box
// ticked and second clear reads "10".
QString ticks(std::initializer_list<const CheckBox*> boxes) {
  QString s;
  for (const CheckBox* b : boxes) s += QString::number(b->Value());
  return s;
}

// The stored codes count from one, these indexes from zero: "2;7" ticks boxes 1 and 6 and reads
// "0100001".
QString regimes(const frmTarvelist2014& f) {
  QString s;
  for (int i = 0; i < 7; ++i) s += QString::number(f.chkSickMode[i]->Value());
  return s;
}

// The helpers put a sick leave into the store, alter one stored value and read the result back. An
// ASSERT that fails inside such a void helper leaves just the helper; the test body goes on.
class StoreReaderTest : public StoreTest {
 protected:
  // The sick leave of fillSickLeave stored as record 1, and a fresh entry form.
  void storeOne() {
    fillSickLeave();
    int number = 0;
    ASSERT_EQ(SaveBLToDB(1, number), QStringLiteral("0"));
    // Unloading drops the typed values, so what a later check finds in the forms must have come
    // from the store.
    frmTarvelist2014::unload();
    frmBList2014Osiguren::unload();
  }
  // record counts from 0, unlike row_num_print, which counts from 1. positions lead down from the
  // record: {10, 0} is the first child of its eleventh child. A path to nowhere fails here, before
  // the file is written.
  void setStored(int record, const std::vector<int>& positions, const QString& value) {
    XmlDoc doc;
    ASSERT_EQ(doc.load(appPath() + "/" + kStore), XmlDoc::Load::Ok);
    XmlNode node = doc.root().child(record);
    for (int p : positions) node = node.child(p);
    ASSERT_FALSE(node.isNull());
    node.setText(value);
    ASSERT_TRUE(doc.save(appPath() + "/" + kStore));
  }
  // An empty egn and institution search by number alone; given, both must match as well. egn is
  // the ten digits plus the kind digit, "80052012340" for kind 0. annulled comes back as -1 when
  // the loaded record is an annulment.
  QString load(const QString& number, int& annulled, const QString& egn = QString(),
               const QString& institution = QString()) {
    return LoadBLFromDB(QStringLiteral("KelvatchNumber"), number, annulled, egn, institution);
  }
};

TEST_F(StoreReaderTest, AStoredSickLeaveComesBackAsTyped) {
  storeOne();
  // Opened under another number than the stored one, so a load that wrote the number boxes would
  // show. annulled starts at 7 to prove that the load sets it to 0.
  frmTarvelist2014& f = open(QStringLiteral("E20260000999"));
  int annulled = 7;
  ASSERT_EQ(load(QStringLiteral("E20260000123"), annulled), QStringLiteral("0"));
  EXPECT_EQ(annulled, 0);
  EXPECT_EQ(f.row_num_print, 1);
  EXPECT_EQ(f.txtKelv.joined(), QStringLiteral("E20260000999")) << "the number boxes are not written";
  EXPECT_EQ(row(f.txtStartSick), QStringLiteral("1|0|0|3|2|6"));
  EXPECT_EQ(row(f.txtStartWork1), QStringLiteral("1|6|0|3|2|6"));
  EXPECT_EQ(row(f.txtDataPregled), QStringLiteral("1|7|0|3||"));
  EXPECT_EQ(f.txtDiagMKB.joined(), QStringLiteral("J00"));
  // Typed as " 000123 & 5 ": the leading blank is gone, the text ends after eight characters and
  // the ampersand has come through XML intact.
  EXPECT_EQ(f.txtNomAmbList->Text(), QStringLiteral("000123 &"));
  EXPECT_EQ(regimes(f), QStringLiteral("1001000"));
  EXPECT_EQ(ticks({f.option1, f.option2, f.chkEGN, f.chkLNCH, f.chkM, f.chkF, f.chkLekar, f.chkLKK}),
            QStringLiteral("10100110"));
  EXPECT_EQ(f.cboBolOblast->Text(), QStringLiteral("Варна"));
  EXPECT_EQ(f.lblImena->Caption(), QStringLiteral("Имена: Мария Петрова Иванова; Възраст: 45"));
  // The address comes back in capitals though typed in mixed case, while the region box above
  // keeps "Варна".
  EXPECT_EQ(f.lblAdres->Caption(), QStringLiteral("Адрес: Област: ВАРНА; Нас. място: ВАРНА; Адрес: УЛ. „ШИПКА“ 5 <ВХ. А>"));
  EXPECT_EQ(f.lblRabotaAdres->Caption(),
            QStringLiteral("Адрес: Област: БУРГАС; Нас. място: БУРГАС; Адрес: ПРОМИШЛЕНА ЗОНА"));
  EXPECT_EQ(f.lblProfes->Caption(), QStringLiteral("Професия: шлосер"));
  EXPECT_EQ(f.txtNotice->Text(), QStringLiteral("5/3"));
  EXPECT_EQ(frmBList2014Osiguren::instance().txtAge.joined(), QStringLiteral("45"));
}

// One stored text and what the form must show for it. shown picks the part of the form to read, so
// one test body serves boxes, ticks and lists.
struct StoredCode {
  const char* name;
  std::vector<int> at;  // position in the record
  const char* stored;
  std::function<QString(frmTarvelist2014&)> shown;
  const char* expected;
};

// GoogleTest finds this overload by argument type and uses it to print a failing case, which would
// otherwise appear as raw bytes.
void PrintTo(const StoredCode& c, std::ostream* os) {
  PrintRow(os, "name", c.name, "at", c.at, "stored", c.stored, "expected", c.expected);
}

class StoredCodes : public StoreReaderTest, public ::testing::WithParamInterface<StoredCode> {};

TEST_P(StoredCodes, LayIntoTheirBoxesAndTicks) {
  const StoredCode& c = GetParam();
  storeOne();
  setStored(0, c.at, QString::fromUtf8(c.stored));
  frmTarvelist2014& f = open();
  // Whatever the form showed before is gone, not mixed with the stored sick leave.
  for (int i = 0; i < 7; ++i) f.chkSickMode[i]->setValue(1);
  // Ticked beforehand so that a 0 means cleared, not merely never set: typeEmpty and
  // relativeKindEmpty expect "00" although option2 and chkLNC were on.
  f.option2->setValue(1);
  f.chkLNC->setValue(1);
  int annulled = 0;
  ASSERT_EQ(load(QStringLiteral("E20260000123"), annulled), QStringLiteral("0"));
  EXPECT_EQ(c.shown(f), QString::fromUtf8(c.expected));
}

QString startRow(frmTarvelist2014& f) { return StoreTest::row(f.txtStartSick); }
QString typePair(frmTarvelist2014& f) { return ticks({f.option1, f.option2}); }
QString kindPair(frmTarvelist2014& f) { return ticks({f.chkEGN, f.chkLNCH}); }
QString sexPair(frmTarvelist2014& f) { return ticks({f.chkM, f.chkF}); }
QString relativeKind(frmTarvelist2014& f) { return ticks({f.chkEGN0, f.chkLNC}); }
QString issuer(frmTarvelist2014& f) { return ticks({f.chkLekar, f.chkLKK}); }

// An empty code is not the code 0: typeEmpty gives "00", typePrimary "10". An unknown code, such
// as kind 1 or type 5, ticks nothing and the load still succeeds. Dates fill from the left: a day
// of "5" leaves the second box blank, "09" gives "0|9". A year of two characters leaves both year
// boxes empty, and an EGN of eleven digits loses its last one.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredCodes,
    ::testing::Values(
        StoredCode{"dayOfOneDigit", {10, 0}, "5", startRow, "5||0|3|2|6"},
        StoredCode{"yearOfTwoCharacters", {10, 2}, "26", startRow, "1|0|0|3||"},
        StoredCode{"regimesOnly", {16}, "2;7", regimes, "0100001"},
        StoredCode{"noRegime", {16}, "", regimes, "0000000"},
        StoredCode{"typeEmpty", {3}, "", typePair, "00"},
        StoredCode{"typePrimary", {3}, "0", typePair, "10"},
        StoredCode{"typeContinuation", {3}, "1", typePair, "01"},
        StoredCode{"typeUnknown", {3}, "5", typePair, "00"},
        StoredCode{"typeNotANumber", {3}, "x", typePair, "00"},
        StoredCode{"kindEmpty", {8, 2}, "", kindPair, "00"},
        StoredCode{"kindLNCH", {8, 2}, "2", kindPair, "01"},
        StoredCode{"kindUnknown", {8, 2}, "1", kindPair, "00"},
        StoredCode{"sexEmpty", {8, 4}, "", sexPair, "00"},
        StoredCode{"sexMan", {8, 4}, "0", sexPair, "10"},
        StoredCode{"relativeKindEmpty", {20, 4}, "", relativeKind, "00"},
        StoredCode{"relativeKindLNCH", {20, 4}, "2", relativeKind, "01"},
        StoredCode{"issuerEmpty", {25, 0}, "", issuer, "00"},
        StoredCode{"issuerLKK", {25, 0}, "2", issuer, "01"},
        StoredCode{"egnLongerThanItsRow", {8, 1}, "80052012345",
                   [](frmTarvelist2014& f) { return f.txtEGN.joined(); }, "8005201234"},
        StoredCode{"blankRegionChoosesNone", {7, 7, 0}, " ",
                   [](frmTarvelist2014& f) { return QString::number(f.cboBolOblast->ListIndex()); }, "-1"},
        StoredCode{"telkNumber", {23, 0}, "ТЕЛК-12",
                   [](frmTarvelist2014& f) { return f.txtTELKNom->Text(); }, "ТЕЛК-12"},
        StoredCode{"telkDate", {23, 1, 0}, "09",
                   [](frmTarvelist2014& f) { return StoreTest::row(f.txtDataTELK); }, "0|9||||"}),
    [](const auto& info) { return std::string(info.param.name); });

// The store of the search cases: an issued sick leave, one stored with a
// leading blank, one in lower case, one with the Cyrillic series letter, a
// correction of the first and an annulment of the third.
class StoreSearchTest : public StoreReaderTest {
 protected:
  void SetUp() override {
    StoreReaderTest::SetUp();
    const QString egn = QStringLiteral("8005201234"), inst = QStringLiteral("2201111001");
    // Columns: record number, sick-leave number, EGN, kind, institution, replaced number,
    // operation code, institution of the replaced one. Record 6 bears the number of record 3 and
    // annuls it with code 1; records 5 and 7 keep code 0 and are corrections because they name a
    // replaced number.
    writeStore({{"1", "E20260000001", egn, "0", inst, "", "0", ""},
                {"2", " E20260000002", egn, "0", inst, "", "0", ""},
                {"3", "e20260000003", egn, "0", inst, "", "0", ""},
                {"4", "Р20260000004", egn, "2", inst, "", "0", ""},
                {"5", "E20260000005", egn, "0", inst, "E20260000001", "0", ""},
                {"6", "E20260000003", egn, "0", inst, "e20260000003", "1", ""},
                {"7", "E20260000007", egn, "0", inst, "E20260000004", "0", "9999999999"}});
  }
};

struct SearchCase {
  const char* name;
  const char* value;
  const char* egn;
  const char* institution;
  const char* result;
  int record;    // row_num_print afterwards (0: nothing loaded)
  int annulled;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
  PrintRow(os, "name", c.name, "value", c.value, "egn", c.egn, "institution", c.institution, "result", c.result,
           "record", c.record, "annulled", c.annulled);
}

class Searches : public StoreSearchTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(Searches, FindTheRightRecord) {
  const SearchCase& c = GetParam();
  frmTarvelist2014& f = open();
  int annulled = 0;
  EXPECT_EQ(load(QString::fromUtf8(c.value), annulled, QString::fromUtf8(c.egn), QString::fromUtf8(c.institution)),
            QString::fromUtf8(c.result));
  EXPECT_EQ(f.row_num_print, c.record);
  EXPECT_EQ(annulled, c.annulled);
}

// The two kinds of search differ on blanks: " E20260000002" is missed by number alone but found
// with three keys. E20260000003 is borne by records 3 and 6, and the annulment, record 6, wins.
// Record 5 names E20260000001 just as the number it replaces, so that search still loads record 1.
INSTANTIATE_TEST_SUITE_P(
    Table, Searches,
    ::testing::Values(
        SearchCase{"numberAlone", "E20260000001", "", "", "0", 1, 0},
        SearchCase{"lowerCaseSeries", "e20260000001", "", "", "0", 1, 0},
        SearchCase{"cyrillicSeriesE", "Е20260000001", "", "", "0", 1, 0},
        SearchCase{"storedWithLeadingBlank", "E20260000002", "", "", "2", 0, 0},
        SearchCase{"threeKeysTrimTheStoredNumber", "E20260000002", "80052012340", "2201111001", "0", 2, 0},
        SearchCase{"threeKeysOtherInstitution", "E20260000001", "80052012340", "2201111002", "2", 0, 0},
        SearchCase{"threeKeysOtherKind", "E20260000001", "80052012342", "2201111001", "2", 0, 0},
        SearchCase{"storedInLowerCase", "E20260000003", "80052012340", "2201111001", "0", 6, -1},
        SearchCase{"storedWithCyrillicSeries", "P20260000004", "", "", "0", 4, 0},
        SearchCase{"correctionByItsOwnNumber", "E20260000005", "", "", "0", 5, 0},
        SearchCase{"issuedThenAnnulled", "E20260000003", "", "", "0", 6, -1},
        SearchCase{"none", "E20260000099", "", "", "2", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreSearchTest, ReplacedNumbersAreRecognisedWhateverTheSeriesLetter) {
  struct Case {
    const char* number;
    const char* egn;
    int found;
  };
  // An empty EGN asks about the number alone. A given one must agree in its digits and in the kind
  // digit, so 80052012342 finds no replacement by a record of kind 0.
  const Case cases[] = {
      {"E20260000001", "", -1},             // corrected by record 5
      {"E20260000001", "80052012340", -1},  // the same person
      {"E20260000001", "80052012342", 0},   // another kind
      {"E20260000001", "90052012340", 0},   // another person
      {"Е20260000003", "", -1},             // annulled by record 6, stored in lower case, asked in Cyrillic
      {"E20260000099", "", 0},
  };
  for (const Case& c : cases) {
    // Starts at 5, which neither outcome gives, so CheckBLNull has to write it both times. The
    // answer is in found; the returned "0" is the same for yes and no.
    int found = 5;
    EXPECT_EQ(CheckBLNull(QString::fromUtf8(c.number), found, QString::fromUtf8(c.egn)), QStringLiteral("0"));
    EXPECT_EQ(found, c.found) << c.number << " " << c.egn;
  }
}

TEST_F(StoreSearchTest, TheCorrectionOfAnInstitutionsOwnSickLeaveIsFound) {
  QString date = QStringLiteral("-"), egn = QStringLiteral("-");
  // Here "2" means that a correction was found, whereas LoadBLFromDB returns "2" for no match.
  // Record 5 is the one found; writeStore makes its date from the last digit of its record number.
  EXPECT_EQ(FindBLCorr(QStringLiteral("e20260000001"), QStringLiteral("2201111001"), date, egn), QStringLiteral("2"));
  EXPECT_EQ(date, QStringLiteral("2026-01-05"));
  EXPECT_EQ(egn, QStringLiteral("8005201234"));
  // Back to the marker: the misses below must leave both out-values alone, which the "--" check
  // confirms.
  date = egn = QStringLiteral("-");
  // An annulment is no correction; a correction naming another institution's sick leave counts for neither.
  EXPECT_EQ(FindBLCorr(QStringLiteral("E20260000003"), QStringLiteral("2201111001"), date, egn), QStringLiteral("0"));
  EXPECT_EQ(FindBLCorr(QStringLiteral("E20260000004"), QStringLiteral("2201111001"), date, egn), QStringLiteral("0"));
  EXPECT_EQ(FindBLCorr(QStringLiteral("E20260000004"), QStringLiteral("9999999999"), date, egn), QStringLiteral("0"));
  EXPECT_EQ(date + egn, QStringLiteral("--"));
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty());
}

TEST_F(StoreReaderTest, AnEmptyOrMissingStoreFindsNothingAndTouchesNoForm) {
  frmTarvelist2014& f = open();
  f.txtNomAmbList->setText(QStringLiteral("typed"));
  // No store has been written at this point. The same miss reads "2" from LoadBLFromDB but "0"
  // from CheckBLNull and FindBLCorr.
  int annulled = 0, found = 0;
  EXPECT_EQ(load(QStringLiteral("E20260000123"), annulled), QStringLiteral("2"));
  EXPECT_EQ(CheckBLNull(QStringLiteral("E20260000123"), found, QString()), QStringLiteral("0"));
  QString date = QStringLiteral("-"), egn = QStringLiteral("-");
  EXPECT_EQ(FindBLCorr(QStringLiteral("E20260000123"), QStringLiteral("2201111001"), date, egn), QStringLiteral("0"));
  EXPECT_EQ(f.txtNomAmbList->Text() + date + egn, QStringLiteral("typed--"));
  EXPECT_EQ(found + annulled + f.row_num_print, 0);
  EXPECT_FALSE(QFile::exists(appPath() + "/" + kStore)) << "a reader creates nothing";
}

TEST_F(StoreReaderTest, AnIssuedThenAnnulledSickLeaveShowsTheAnnulmentOnly) {
  storeOne();
  BLMode = 3;
  fillAnnulment(QStringLiteral("E20260000123"), QStringLiteral("2201111001"), QStringLiteral("8005201234"), 0,
                QStringLiteral("грешка"));
  int number = 0;
  ASSERT_EQ(SaveBLToDB(3, number), QStringLiteral("0"));
  frmTarvelist2014::unload();
  // The form is new, so data of record 1 could get into it only through the load below, which has
  // to pick record 2.
  frmTarvelist2014& f = open();
  int annulled = 0;
  ASSERT_EQ(load(QStringLiteral("E20260000123"), annulled), QStringLiteral("0"));
  EXPECT_EQ(annulled, -1);
  EXPECT_EQ(f.row_num_print, 2);
  // Nothing of the issued record stays beside the annulment record.
  EXPECT_EQ(regimes(f), QStringLiteral("0000000"));
  EXPECT_EQ(f.txtBolnicaIme->Text(), QString());
  EXPECT_EQ(f.cboBolOblast->ListIndex(), -1);
  EXPECT_EQ(f.txtDiagMKB.joined(), QString());
  EXPECT_EQ(sexPair(f), QStringLiteral("00"));
}

}  // namespace
