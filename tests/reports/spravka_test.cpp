// The reports: each kind's selection and rows over the small store (with a
// correction and an annulment), the criterion line, and the report's pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QProcess>

#include "platform/core/msgbox.h"
#include "platform/ui/reportpreview.h"
#include "reports/core/blcorr.h"
#include "reports/core/blrecord.h"
#include "reports/core/spravka.h"
#include "reports/makespravka.h"
#include "reports/rptBigReport.h"
#include "reportstest.h"
#include "support/rowprint.h"

namespace {

// Shared by the report tests: they call BuildSpravka or MakeSpravka over the store that
// ReportsTest lays out, and Rows turns the resulting table into short texts that can be compared
// as a list. A changed order therefore fails a test just as a missing row does.
class SpravkaTest : public ReportsTest {
 protected:
  // The rows as "Num KelvNum flag", one per row, in table order.
  static QStringList Rows(const RecordTable& t) {
    // An annulment row made from a correction has a null Num, so its text would begin with a
    // blank. trimmed() takes that off, which is why the expected texts read "E20240000001
    // анулиран" with no number in front.
    QStringList rows;
    for (int i = 0; i < t.rowCount(); ++i)
      rows << (t.value(i, QStringLiteral("Num")) + QLatin1Char(' ') + t.value(i, QStringLiteral("KelvNum")) +
               QLatin1Char(' ') + t.value(i, QStringLiteral("flag_izd_anul")))
                  .trimmed();
    return rows;
  }
};

// One selection and what must come of it. v1 to v3 go to BuildSpravka in that order, and their
// meaning depends on the kind: first and last day, an identifier, a sick leave number or three
// names. The texts are UTF-8, and an empty rows text means that no row is listed.
struct Kind {
  const char* name;
  const char* kind;
  const char* v1;
  const char* v2;
  const char* v3;
  const char* status;
  const char* rows;  // "|"-separated
  const char* criterion;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of Kind. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const Kind& c, std::ostream* os) {
  PrintRow(os, "name", c.name, "kind", c.kind, "v1", c.v1, "v2", c.v2, "v3", c.v3, "status", c.status, "rows", c.rows,
           "criterion", c.criterion);
}

class SpravkaKindTest : public SpravkaTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(SpravkaKindTest, SelectsTheRowsAndNamesTheCriterion) {
  const Kind& k = GetParam();
  // The kind is plain ASCII, but the criteria may hold Cyrillic names, so they have to be decoded
  // as UTF-8; as Latin-1 they would match no stored name.
  const Spravka s = BuildSpravka(QLatin1String(k.kind), QString::fromUtf8(k.v1), QString::fromUtf8(k.v2),
                                 QString::fromUtf8(k.v3), ClientMedInsRegNumber);
  EXPECT_EQ(s.status, QLatin1String(k.status));
  const QString rows = QString::fromUtf8(k.rows);
  // split() on an empty text gives a list of one empty string, not an empty list, so the case
  // without rows is handled apart.
  EXPECT_EQ(Rows(s.table), rows.isEmpty() ? QStringList() : rows.split(QLatin1Char('|')));
  EXPECT_EQ(s.criterion, QString::fromUtf8(k.criterion));
}

// Status "0" goes with a criterion line even when no row is listed, as for AnotherInstitution; "2"
// comes with neither rows nor criterion. The spelling of the kind counts: the "insured" row
// reports v1 as the identifier, the "Insured" rows report v1 to v3 as names. Names are joined by
// "or": Петров alone gives rows 2 and 5, and adding Анна brings in row 3. Empty names keep their
// separating blanks in the criterion, hence three blanks before a lone Петров. Names compare with
// case, numbers without.
INSTANTIATE_TEST_SUITE_P(
    Store, SpravkaKindTest,
    ::testing::Values(
        // Issued on one day; the sick leave a correction replaced gets its "анулиран" row.
        Kind{"IssuedOnOneDay", "DateIssued", "2024-03-01", "2024-03-01", "", "0",
             "1 E20240000001 издаден|E20240000001 анулиран",
             "Критерий: дата на издаване/ анулиране на БЛ през периода от 2024-03-01 до 2024-03-01; Рег. № на "
             "ЛЗ:1234567890"},
        // A stored one-digit month still reads as a date.
        Kind{"IssuedInMay", "DateIssued", "2024-05-01", "2024-05-31", "", "0", "2 E20240000002 издаден",
             "Критерий: дата на издаване/ анулиране на БЛ през периода от 2024-05-01 до 2024-05-31; Рег. № на "
             "ЛЗ:1234567890"},
        // Another institution's sick leave passes the selection but is never listed.
        Kind{"AnotherInstitution", "DateIssued", "2024-03-03", "2024-03-03", "", "0", "",
             "Критерий: дата на издаване/ анулиране на БЛ през периода от 2024-03-03 до 2024-03-03; Рег. № на "
             "ЛЗ:1234567890"},
        Kind{"Identifier", "insured", "8502020000", "", "", "0", "2 E20240000002 издаден|12 E20240000002 анулиран",
             "Критерий: ЕГН/ ЛНЧ на лицето: 8502020000; Рег. № на ЛЗ:1234567890"},
        Kind{"FamilyNameOnly", "Insured", "", "", "Петров", "0", "2 E20240000002 издаден|5 P20240000004 издаден",
             "Критерий: Имена на лицето:   Петров; Рег. № на ЛЗ:1234567890"},
        Kind{"FirstOrFamilyName", "Insured", "Анна", "", "Петров", "0",
             "2 E20240000002 издаден|3 Е20240000003 издаден|5 P20240000004 издаден",
             "Критерий: Имена на лицето: Анна  Петров; Рег. № на ЛЗ:1234567890"},
        Kind{"NamesOfAnotherCase", "Insured", "", "", "петров", "2", "", ""},
        Kind{"NumberAnyCase", "KelvatchNumber", "e20240000002", "", "", "0",
             "2 E20240000002 издаден|12 E20240000002 анулиран",
             "Критерий: № на болничен лист: e20240000002; Рег. № на ЛЗ:1234567890"},
        // Ends on the criterion's first day: kept; ended the day before: dropped.
        Kind{"PeriodTouchingItsStart", "SickLeaveStartDate", "2024-03-06", "2024-03-31", "", "0",
             "9 E20240000006 издаден",
             "Критерий: период на неработоспособността от 2024-03-06 до 2024-03-31; Рег. № на ЛЗ:1234567890"},
        // Starts 10-5-2024 (month of one digit): inside 5 to 12 May as a date.
        Kind{"PeriodWithOneDigitMonth", "SickLeaveStartDate", "2024-05-05", "2024-05-12", "", "0",
             "2 E20240000002 издаден",
             "Критерий: период на неработоспособността от 2024-05-05 до 2024-05-12; Рег. № на ЛЗ:1234567890"}),
    [](const auto& info) { return std::string(info.param.name); });

// Takes one corrected sick leave and checks its full row, then the annulment row that the
// correction adds behind it.
TEST_F(SpravkaTest, ARowCarriesTheRecordsTexts) {
  const Spravka s = BuildSpravka(QStringLiteral("KelvatchNumber"), QStringLiteral("E20240000001"), QString(),
                                 QString(), ClientMedInsRegNumber);
  // Stops here if the second row is absent, since the checks at the end read row 1.
  ASSERT_EQ(s.table.rowCount(), 2);
  // The texts stand in the order of the table's fields. Some are put together from several parts:
  // the two regimes are joined by ";" and a code and its text by "-". The period from 01-03 to
  // 05-03 goes with dni=5, both end days counted.
  const QStringList expected = {
      "Num=1", "data_izdaden=01-03-2024", "flag_izd_anul=издаден", "KelvNum=E20240000001", "KelvType=първичен",
      "Names=Имена: Иван Петров Иванов", "egn=8001010000", "work=Фирма \"А & Б\" ООД",
      "diagnoza=J06.9-Остра инфекция", "reason=01-Общо заболяване", "rejim=Болничен;Домашен-амбулаторен",
      "data1=01-03-2024", "data2=05-03-2024", "dni=5", "amb_list=123", "izdal=Лекар: Мария Георгиева",
      "data_zkf=", "zab="};
  QStringList row;
  // Walking the table's own field list makes the test fail also when a field is added, renamed or
  // moved, not only when a value changes.
  for (const RecordTable::Field& f : s.table.fields()) row << f.name + QLatin1Char('=') + s.table.value(0, f.name);
  EXPECT_EQ(row, expected);
  // A null and an empty text both print as "zab=" above, so only this check tells them apart.
  EXPECT_TRUE(s.table.isNull(0, QStringLiteral("zab")));
  // The annulment row: number, flag, the correction's identifier and save date only.
  EXPECT_EQ(s.table.value(1, QStringLiteral("egn")), QStringLiteral("8001010001"));
  // The save date comes year first here, while the issued row shows its date day first
  // (01-03-2024). Both forms occur in the same column.
  EXPECT_EQ(s.table.value(1, QStringLiteral("data_izdaden")), QStringLiteral("2024-03-15"));
  // Being null, the number is left out of the text that Rows gives for an annulment row.
  EXPECT_TRUE(s.table.isNull(1, QStringLiteral("Num")));
}

// Here the annulment is a stored record of its own, number 12 in the selection tests, and not a
// row derived from a correction as for E20240000001.
TEST_F(SpravkaTest, OnlineAndCommissionRows) {
  const Spravka s = BuildSpravka(QStringLiteral("KelvatchNumber"), QStringLiteral("E20240000002"), QString(),
                                 QString(), ClientMedInsRegNumber);
  ASSERT_EQ(s.table.rowCount(), 2);
  EXPECT_EQ(s.table.value(0, QStringLiteral("KelvType")), QStringLiteral("продължение"));
  EXPECT_EQ(s.table.value(0, QStringLiteral("izdal")), QStringLiteral("ЛКК: обща ЛКК"));
  // The blank at the end belongs to the value.
  EXPECT_EQ(s.table.value(0, QStringLiteral("data_zkf")), QStringLiteral("online "));
  // The date is shown as stored, with its one-digit month. Only the selection reads it as a date,
  // which lets the same record match a period in May.
  EXPECT_EQ(s.table.value(0, QStringLiteral("data1")), QStringLiteral("10-5-2024"));
  // The annulment record: no type, no issuer.
  EXPECT_EQ(s.table.value(1, QStringLiteral("KelvType")), QString());
  // An empty and a null QString compare equal, so this check accepts either.
  EXPECT_EQ(s.table.value(1, QStringLiteral("izdal")), QString());
}

// Loads the store into memory, deletes the file and builds the report from the document alone.
TEST_F(SpravkaTest, TheAnnulmentRowsComeFromTheOneReadingOfTheStore) {
  XmlDoc store;
  ASSERT_EQ(store.load(path(kStore)), XmlDoc::Load::Ok);
  QFile::remove(path(kStore));  // nothing left to read again
  // If the search for the correction opened the file again, it would find none and the "анулиран"
  // row would be lost. FindBLCorr answers "0" without a message when the store is missing, so the
  // row list is what would show it.
  const Spravka s = BuildSpravka(store, QStringLiteral("DateIssued"), QStringLiteral("2024-03-01"),
                                 QStringLiteral("2024-03-01"), QString(), ClientMedInsRegNumber);
  EXPECT_EQ(Rows(s.table), (QStringList{QStringLiteral("1 E20240000001 издаден"), QStringLiteral("E20240000001 анулиран")}));
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty());
}

// A store that cannot be parsed must end in an error text from MakeSpravka before the report
// window comes up.
TEST_F(SpravkaTest, AnUnreadableStoreIsAnErrorAndNoReport) {
  writeFile(kStore, "not xml");
  bool shown = false;
  // The handler only notes that a form was shown. It also unloads that form, so that a failing run
  // ends instead of waiting in a modal window.
  ModalSeam::onNextModal([&shown](Form& f) {
    shown = true;
    f.Unload();
  });
  const QString result = MakeSpravka(QStringLiteral("KelvatchNumber"), QStringLiteral("E20240000001"), QString(), QString());
  // The leading "1" marks a failure; a report that was shown gives "0", as in the PDF test.
  EXPECT_TRUE(result.startsWith(QLatin1Char('1')));
  EXPECT_TRUE(result.endsWith(QStringLiteral("\r\n 1")));
  EXPECT_FALSE(shown);
  // The handler was not used up, and it holds a reference to the local variable shown. Left in
  // place it would run at the next modal form, after that variable is gone.
  ModalSeam::clear();
}

// The text of a PDF file, through poppler's pdftotext.
QString PdfText(const QString& file) {
  QProcess p;
  // "-layout" keeps the texts placed as on the page, and the final "-" sends them to standard
  // output, which is read below.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  // False also when pdftotext cannot be started. The caller then gets an empty text and stops with
  // its own message.
  if (!p.waitForFinished(30000)) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Shows the report of the whole year 2024, saves it as a PDF from inside the modal window and
// reads the file back as text.
TEST_F(SpravkaTest, TheReportsPagesAsPdf) {
  QString pdf;
  int pages = 0;
  QString caption;
  // The form is alive only while the handler runs, so the page count, the caption and the file
  // name are copied to locals here. The cast is unchecked and relies on the report being the next
  // modal form.
  ModalSeam::onNextModal([&](Form& f) {
    auto& r = static_cast<rptBigReport&>(f);
    pages = r.pageCount();
    caption = r.Label25Caption();
    pdf = appPath() + QStringLiteral("/report.pdf");
    EXPECT_TRUE(r.SavePdf(pdf));
    EXPECT_EQ(r.report().orientation, QPageLayout::Landscape);
    r.cmdExit_Click();
  });
  EXPECT_EQ(MakeSpravka(QStringLiteral("DateIssued"), QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"), QString()),
            QStringLiteral("0"));
  // The caption is the designed title, a line break and the criterion line.
  EXPECT_EQ(caption,
            QStringLiteral("Справка за издадени/анулирани болнични листове за временна неработоспособност\r\n"
                           "Критерий: дата на издаване/ анулиране на БЛ през периода от 2024-01-01 до 2024-12-31; "
                           "Рег. № на ЛЗ:1234567890"));
  // Six rows and the annulment row: three blocks fit under the header, five on a page after it.
  EXPECT_EQ(pages, 2);
  // Seven blocks split as three and four, which gives the two pages that the page footers below
  // must also name.
  const QString text = PdfText(pdf);
  ASSERT_FALSE(text.isEmpty()) << "pdftotext gave nothing";
  // The date line matches only while the program's clock stands at 16.03.2026 10:00:00.
  for (const char* expected :
       {"Справка за издадени/анулирани болнични листове за временна неработоспособност", "Критерий: дата на издаване",
        "№ по ред", "Издаване/", "Анулиране", "ЕГН/ ЛНЧ", "Месторабота", "Диагноза", "Забележка", "E20240000006",
        "Име, презиме, фамилия", "Имена: Иван Петров Иванов", "Страница 1 от общо 2", "Страница 2 от общо 2",
        "Дата: 16.03.2026 10:00:00", "Потребител: User"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  // Each showing starts from the title as designed: one criterion line.
  ModalSeam::onNextModal([&](Form& f) {
    caption = static_cast<rptBigReport&>(f).Label25Caption();
    f.Unload();
  });
  // The second showing picks another kind. If the criterion were added to the caption left by the
  // first one, the word would be counted twice.
  MakeSpravka(QStringLiteral("KelvatchNumber"), QStringLiteral("E20240000001"), QString(), QString());
  EXPECT_EQ(caption.count(QStringLiteral("Критерий")), 1);
}

// Has no expectations; its product is a picture of the preview for a person to look at.
TEST_F(SpravkaTest, ScreenshotOfTheReportPreview) {
  ModalSeam::onNextModal([&](Form& f) {
    auto& r = static_cast<rptBigReport&>(f);
    r.resize(1200, 850);
    r.show();
    // Lets the window take its new size before fitInView measures it. The second call lets the
    // fitted page be drawn before the window is grabbed.
    QApplication::processEvents();
    r.preview()->fitInView();
    QApplication::processEvents();
    QDir().mkpath(QStringLiteral("/work/shots"));
    // Where the folder cannot be made the picture is skipped and the test still passes.
    if (QDir(QStringLiteral("/work/shots")).exists())
      r.grab().save(QStringLiteral("/work/shots/report_preview.png"));
    r.cmdExit_Click();
  });
  MakeSpravka(QStringLiteral("DateIssued"), QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"), QString());
}

}  // namespace

namespace {

// A search by sick leave number and institution, with the status and the two out-arguments
// expected from FindBLCorr.
struct Corr {
  const char* number;
  const char* institution;
  const char* status;
  const char* saveDate;  // "-": the out-arguments stay untouched
  const char* egn;
};

void PrintTo(const Corr& c, std::ostream* os) {
  PrintRow(os, "number", c.number, "institution", c.institution, "status", c.status, "saveDate", c.saveDate, "egn",
           c.egn);
}

class FindBLCorrTest : public ReportsTest, public ::testing::WithParamInterface<Corr> {};

TEST_P(FindBLCorrTest, FindsTheCorrectingRecord) {
  const Corr& c = GetParam();
  // The dash cannot be mistaken for a found value or for an emptied one, so it shows whether
  // FindBLCorr wrote to its out-arguments at all.
  QString saveDate = QStringLiteral("-"), egn = QStringLiteral("-");
  EXPECT_EQ(FindBLCorr(QLatin1String(c.number), QLatin1String(c.institution), saveDate, egn), QLatin1String(c.status));
  EXPECT_EQ(saveDate, QLatin1String(c.saveDate));
  EXPECT_EQ(egn, QLatin1String(c.egn));
}

// Status "2" means that a correcting record was found, "0" that there is none. The cases are named
// by index because the same number occurs twice, and test names within a suite must differ.
INSTANTIATE_TEST_SUITE_P(
    Store, FindBLCorrTest,
    ::testing::Values(Corr{"E20240000001", "1234567890", "2", "2024-03-15", "8001010001"},  // stored as e2024...
                      Corr{"E20240000002", "1234567890", "0", "-", "-"},  // annulled, not corrected
                      Corr{"E20240000001", "9999999999", "0", "-", "-"},  // not that institution's
                      Corr{"E20240000005", "1234567890", "0", "-", "-"}),
    [](const auto& info) { return std::string("n") + std::to_string(info.index); });

// Runs once and without a parameter, so GetParam must not be called in here.
TEST_F(FindBLCorrTest, AMissingStoreHasNoCorrectionAndADamagedOneIsReported) {
  QString saveDate = QStringLiteral("-"), egn = QStringLiteral("-");
  QFile::remove(path(kStore));
  EXPECT_EQ(FindBLCorr(QStringLiteral("E20240000001"), QStringLiteral("1234567890"), saveDate, egn), QStringLiteral("0"));
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty());
  // This is well-formed XML without the expected records. The status is "0" as for a missing file,
  // and only the message box tells the two apart.
  writeFile(kStore, "<root><Other/></root>");
  EXPECT_EQ(FindBLCorr(QStringLiteral("E20240000001"), QStringLiteral("1234567890"), saveDate, egn), QStringLiteral("0"));
  ASSERT_EQ(MsgBoxSeam::texts().size(), 1);
  EXPECT_TRUE(MsgBoxSeam::texts()[0].startsWith(QStringLiteral("Възникна грешка: ")));
  EXPECT_EQ(saveDate, QStringLiteral("-"));
}

}  // namespace

// Pairs of input and expected output. Blanks around a date are dropped and a one-digit month or
// day is padded, so "2024-5-3" gives "2024-05-03". A two-digit year, a three-digit month or a
// letter among the digits leaves the text unchanged.
TEST(AsIsoDateTest, DatesReadAsDatesOtherTextsStayAsTheyAre) {
  const std::pair<const char*, const char*> cases[] = {
      {"2024-5-3", "2024-05-03"}, {"2024-05-03", "2024-05-03"}, {" 2024-12-1 ", "2024-12-01"},
      {"2024-02-30", "2024-02-30"}, {"24-05-03", "24-05-03"},    {"2024-005-03", "2024-005-03"},
      {"--", "--"},                {"", ""},                     {"2024-1a-03", "2024-1a-03"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(AsIsoDate(QLatin1String(in)), QLatin1String(out)) << in;
}
