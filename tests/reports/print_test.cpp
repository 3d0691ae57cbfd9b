// The print view: the search by number as issued or annulled, the stored
// record laid into its boxes, an emptied view after a failed search, and the
// print with its mark.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/core/diskio.h"
#include "platform/core/msgbox.h"
#include "platform/ui/printing.h"
#include "lkk/forms/lkkhooks.h"
#include "registration/frmBigForm.h"
#include "registration/frmMainMenu.h"
#include "registration/menuhooks.h"
#include "reports/core/blprint.h"
#include "reports/frmPrintYovra.h"
#include "reports/reportsinstall.h"
#include "reportstest.h"
#include "sickleave/dialogs_keys.h"
#include "sickleave/forms/blhooks.h"
#include "support/rowprint.h"
#include "support/typing.h"

using namespace DialogKeys;

namespace {

// Drives the print view as a person does, with typed keys, clicks and menu choices, and checks the
// two functions FindBLForPrint and ReadBLForPrint directly on the store file. A test usually calls
// search, then reads the form back through row, text and ticked. Marking as printed goes through
// the hook BLHooks::SetBLPrinted, which a test that prints replaces before it prints, so the calls
// can be counted in marked. The parameterised fixtures build on the same set-up, and the full-disk
// one also limits what the disk takes.
class PrintTest : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    BLHooks::reset();
    // The frame is asked for through a function, so it is looked up when a form needs its host and
    // not during the set-up.
    Forms::setMdiHost([]() -> MdiFrame& { return frmBigForm::instance(); });
  }
  void TearDown() override {
    // The function set by recordMarks holds this, so it must not outlive the test object.
    BLHooks::reset();
    ReportsTest::TearDown();
  }
  static frmPrintYovra& form() { return frmPrintYovra::instance(); }

  // The sick leaves marked printed from now on go into marked, by their Number.
  void recordMarks() {
    BLHooks::SetBLPrinted = [this](int number) {
      // A list and not a set, so a second mark of the same sick leave shows as {1, 1}.
      marked << number;
      return QStringLiteral("0");
    };
  }
  QList<int> marked;

  // Types the number into the boxes as a person does, ticks the state and presses "Търсене".
  void search(const QString& number, bool annulled) {
    frmPrintYovra& f = form();
    showActive(f);
    // Only the first box gets the focus here; the rest of the twelve characters reach their boxes
    // because the form moves the focus on while typing. The events are run before typing so that
    // the focus has settled.
    f.txtKelv[0]->setFocus();
    QApplication::processEvents();
    type(number);
    (annulled ? f.chkAnulirane : f.chkIzdavane)->setValue(1);
    f.cmdFindKelv->click();
  }
  // Reads a row of one-character boxes from index 0 until an index has no box. An empty box reads
  // as "_", so ten empty boxes give "__________" and a gap keeps its place.
  static QString row(const char* name) {
    QString s;
    for (int i = 0;; ++i) {
      auto* box = form().control<TextBox>(QLatin1String(name), i);
      if (!box) return s;
      s += box->Text().isEmpty() ? QStringLiteral("_") : box->Text();
    }
  }
  static QString text(const char* name) {
    Control* c = form().findControl(QLatin1String(name));
    if (auto* l = dynamic_cast<Label*>(c)) return l->Caption();
    return c ? c->valueText() : QStringLiteral("<none>");
  }
  // The index -1 stands for a box outside a control array. The name must belong to a check box of
  // the form, since the result is used directly.
  static int ticked(const char* name, int index = -1) {
    return form().control<CheckBox>(QLatin1String(name), index)->Value();
  }
};

// One search: kind 0 looks among the issued, 1 among the annulled. The status is "0" when a record
// is found and "2" when there is none, and then number is empty.
struct Find {
  const char* value;
  int kind;
  const char* status;
  const char* number;  // Number of the record found
};

// GoogleTest finds this by the type's namespace and uses it to show the case in a failure message
// instead of raw bytes.
void PrintTo(const Find& c, std::ostream* os) {
  PrintRow(os, "value", c.value, "kind", c.kind, "status", c.status, "number", c.number);
}

class PrintFindTest : public PrintTest, public ::testing::WithParamInterface<Find> {};

TEST_P(PrintFindTest, FindsTheRecordOfTheKind) {
  const Find& f = GetParam();
  XmlDoc doc;
  ASSERT_EQ(doc.load(path(kStore)), XmlDoc::Load::Ok);
  XmlNode found;
  EXPECT_EQ(FindBLForPrint(doc.root().children(), QStringLiteral("KelvatchNumber"), QString::fromUtf8(f.value), f.kind,
                           found),
            QLatin1String(f.status));
  // A search without a result leaves the node null, which is compared as an empty number.
  EXPECT_EQ(found.isNull() ? QString() : found.child(0).text(), QLatin1String(f.number));
}

INSTANTIATE_TEST_SUITE_P(
    Store, PrintFindTest,
    ::testing::Values(Find{"E20240000002", 0, "0", "2"},    // issued, later annulled: the issue
                      Find{"E20240000002", 1, "0", "2"},    // as annulled: the issue as it was printed
                      Find{"e20240000001", 0, "0", "1"},    // letter case does not matter when issued
                      Find{"E20240000001", 1, "2", ""},     // replaced under "e2024...": the exact test fails
                      Find{"E20240000005", 1, "2", ""},     // never annulled
                      Find{"P20240000004", 0, "0", "5"},
                      Find{"E20249999999", 0, "2", ""}),
    [](const auto& info) { return std::string("n") + std::to_string(info.index); });

// Numbers and codes a store holds beyond what an int holds read as none.
TEST_F(PrintTest, NumbersOutOfRangeReadAsNone) {
  XmlDoc doc;
  ASSERT_EQ(doc.load(path(kStore)), XmlDoc::Load::Ok);
  XmlNode r = record(doc, QStringLiteral("1"));
  // 20149999999 is above 2147483647, the largest int, so a plain cut to 32 bits would give some
  // other number instead of 0. The record is fetched before its Number is changed, as record looks
  // it up by that text.
  r.child(0).setText(QStringLiteral("20149999999"));
  for (XmlNode c : r.children())
    if (c.name() == QLatin1String("CodeOperation")) c.setText(QStringLiteral("99999999999"));
  EXPECT_EQ(ReadBLForPrint(r).number, 0);
}

TEST_F(PrintTest, AStoredRecordInTheBoxes) {
  XmlDoc doc;
  ASSERT_EQ(doc.load(path(kStore)), XmlDoc::Load::Ok);
  const BLPrintData d = ReadBLForPrint(record(doc, QStringLiteral("1")));
  EXPECT_EQ(d.number, 1);
  // Each row holds one text per box. Joining with commas keeps the empty ones visible: "5,," is
  // three boxes with the last two blank, and ",,,,," is six blank boxes.
  EXPECT_EQ(d.rows.value(QStringLiteral("txtKelv")).join(QLatin1Char(',')), QStringLiteral("E,2,0,2,4,0,0,0,0,0,0,1"));
  EXPECT_EQ(d.rows.value(QStringLiteral("txtStartSick")).join(QLatin1Char(',')), QStringLiteral("0,1,0,3,2,4"));
  EXPECT_EQ(d.rows.value(QStringLiteral("txtSickDays")).join(QLatin1Char(',')), QStringLiteral("5,,"));
  EXPECT_EQ(d.rows.value(QStringLiteral("txtDataTermin")).join(QLatin1Char(',')), QStringLiteral(",,,,,"));
  EXPECT_EQ(d.rows.value(QStringLiteral("txtDiagMKB")).join(QString()), QStringLiteral("J06.9"));
  EXPECT_EQ(d.texts.value(QStringLiteral("lblImena")), QStringLiteral("Имена: Иван Петров Иванов; Възраст: 44"));
  EXPECT_EQ(d.texts.value(QStringLiteral("lblAdres")),
            QStringLiteral("Адрес: Област: СОФИЯ-ГРАД; Нас. място: СОФИЯ; Адрес: Ж.К. МЛАДОСТ 1"));
  EXPECT_EQ(d.texts.value(QStringLiteral("lblRabotaAdres")),
            QStringLiteral("Адрес: Област: ПЛОВДИВ; Нас. място: ПЛОВДИВ; Адрес: УЛ. ГЛАВНА 1"));
  EXPECT_EQ(d.texts.value(QStringLiteral("lblNote")), QStringLiteral("Бележки: Бележка\r\nДопълнителна"));
  EXPECT_EQ(d.texts.value(QStringLiteral("txtMedOblast")), QStringLiteral("София-град"));
  QStringList ticks = d.ticks;
  // Sorted because the order in which the ticks are listed does not matter, only which they are.
  // An element of a control array carries its index in the name, as in chkSickMode(3).
  ticks.sort();
  EXPECT_EQ(ticks, (QStringList{"chkEGN", "chkLekar", "chkM", "chkSickMode(0)", "chkSickMode(3)", "option1"}));
}

TEST_F(PrintTest, TypedSearchShowsTheSickLeaveAndAllowsPrinting) {
  search(QStringLiteral("E20240000001"), false);
  // A refused search would show a message, and its text in the failure output tells why the checks
  // below fail.
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty()) << MsgBoxSeam::texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(form().row_num_print, 1);
  EXPECT_TRUE(form().mnuPrint->enabled());
  EXPECT_EQ(row("txtEGN"), QStringLiteral("8001010000"));
  EXPECT_EQ(row("txtDataIzdaden"), QStringLiteral("010324"));
  EXPECT_EQ(text("txtBolnicaIme"), QStringLiteral("Медицински център"));
  // The record's text holds "\r\n" here, while the label gives back a bare "\n".
  EXPECT_EQ(text("lblNote"), QStringLiteral("Бележки: Бележка\nДопълнителна"));
  EXPECT_EQ(ticked("chkSickMode", 3), 1);
  EXPECT_FALSE(form().frameMed->isEnabled());
  // Typing into a number box withdraws "Печат".
  form().txtKelv[11]->setFocus();
  QApplication::processEvents();
  type(QStringLiteral("2"));
  EXPECT_FALSE(form().mnuPrint->enabled());
}

TEST_F(PrintTest, ANewRecordNeverKeepsPartsOfTheOneBefore) {
  search(QStringLiteral("E20240000002"), false);
  // These two checks matter for the second half: the first record must really fill the ЛКК fields,
  // or finding them empty afterwards would prove nothing.
  EXPECT_EQ(ticked("chkLKK"), 1);
  EXPECT_EQ(text("txtLKKVid"), QStringLiteral("обща ЛКК"));
  search(QStringLiteral("P20240000004"), false);
  EXPECT_EQ(form().row_num_print, 5);
  EXPECT_EQ(ticked("chkLKK"), 0);
  EXPECT_EQ(ticked("chkLekar"), 1);
  EXPECT_EQ(text("txtLKKVid"), QString());
  EXPECT_EQ(text("txtMedOblast"), QString());  // its own empty region, not the earlier one
}

TEST_F(PrintTest, AFailedSearchEmptiesTheViewAndWithdrawsPrinting) {
  search(QStringLiteral("E20240000001"), false);
  ASSERT_TRUE(form().mnuPrint->enabled());
  MsgBoxSeam::clearShown();
  // The state is switched by hand and not through search, because search types the number anew and
  // typing alone already withdraws "Печат". This way the boxes keep the number from the first
  // search.
  form().chkIzdavane->setValue(0);
  form().chkAnulirane->setValue(1);
  form().cmdFindKelv->click();  // the same number, as annulled: none
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Липсва анулиран БЛ с номер E20240000001.")});
  EXPECT_FALSE(form().mnuPrint->enabled());
  EXPECT_EQ(form().row_num_print, 0);
  EXPECT_EQ(row("txtEGN"), QStringLiteral("__________"));
  EXPECT_EQ(text("lblImena"), QString());
  EXPECT_EQ(ticked("option1"), 0);
  EXPECT_EQ(row("txtKelv"), QStringLiteral("E20240000001"));  // the typed number stays
}

// One press of the search button that is refused or finds nothing; tick says whether issuing is
// chosen first.
struct Refusal {
  const char* typed;
  bool tick;
  const char* message;
};

void PrintTo(const Refusal& c, std::ostream* os) {
  PrintRow(os, "typed", c.typed, "tick", c.tick, "message", c.message);
}

class PrintRefusalTest : public PrintTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PrintRefusalTest, RefusesBeforeSearching) {
  const Refusal& r = GetParam();
  frmPrintYovra& f = form();
  showActive(f);
  // The characters are set directly, not typed. Past the end of the text mid gives an empty
  // string, so "" clears all twelve boxes. The text is decoded first, so a Cyrillic letter counts
  // as one character and fills one box.
  for (int i = 0; i < 12; ++i) f.txtKelv[i]->setText(QString::fromUtf8(r.typed).mid(i, 1));
  if (r.tick) f.chkIzdavane->setValue(1);
  f.cmdFindKelv->click();
  // The whole list is compared, so exactly one message may appear. With no state ticked and no
  // number, the missing state is told and the number is not complained of. The last case passes
  // the checks of series and number and fails only in the search, with its small letter told as a
  // capital.
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QString::fromUtf8(r.message)});
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PrintRefusalTest,
    ::testing::Values(Refusal{"", false, "Не е избрана операция на болничния лист - издаване или анулиране."},
                      Refusal{"A20240000001", true, "Грешна серия на БЛ!"},
                      Refusal{".20240000001", true, "Грешна серия на БЛ!"},
                      Refusal{"E2024 000001", true, "Грешен номер на болничен лист!"},
                      Refusal{"E2024A000001", true, "Грешен номер на болничен лист!"},
                      Refusal{"р20240000009", true, "Липсва издаден БЛ с номер P20240000009."}),
    [](const auto& info) { return std::string("n") + std::to_string(info.index); });

TEST_F(PrintTest, PrintingPrintsThePaperLookAndMarksTheRecord) {
  recordMarks();
  search(QStringLiteral("E20240000001"), false);
  // The count is compared with its value before the print, so earlier prints do not matter.
  const int before = PrintSeam::printCount();
  form().mnuPrint->trigger();
  EXPECT_EQ(PrintSeam::printCount(), before + 1);
  EXPECT_EQ(marked, QList<int>{1});
  // The screen look is back.
  EXPECT_TRUE(form().cboMama->isVisibleTo(&form()));
  EXPECT_FALSE(form().Label51->isVisibleTo(&form()));
  EXPECT_EQ(form().lblMama->Caption(), QString());
  EXPECT_EQ(form().lblImena->left(), 2280);
  // Again: marked again.
  form().mnuPrint->trigger();
  EXPECT_EQ(marked, (QList<int>{1, 1}));
}

TEST_F(PrintTest, F10AndEnterPrintFromTheKeyboard) {
  // The marks are not looked at here, so the hook just answers as recordMarks does.
  BLHooks::SetBLPrinted = [](int) { return QStringLiteral("0"); };
  search(QStringLiteral("E20240000001"), false);
  const int before = PrintSeam::printCount();
  // "Печат" is a command of the bar itself: F10 lights it, Enter chooses it.
  Typing::key(Qt::Key_F10);
  EXPECT_EQ(form().menuBar()->activeAction(), form().mnuPrint->action());
  Typing::key(Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(PrintSeam::printCount(), before + 1);
  EXPECT_EQ(form().menuBar()->activeAction(), nullptr) << "the bar is left";
  // Esc leaves the bar without choosing.
  Typing::key(Qt::Key_F10);
  Typing::key(Qt::Key_Escape);
  EXPECT_EQ(form().menuBar()->activeAction(), nullptr);
  EXPECT_EQ(PrintSeam::printCount(), before + 1);
}

struct FullDisk {
  const char* name;
  int bytes;  // what the disk takes before it is full; -1: half the whole file
};

void PrintTo(const FullDisk& c, std::ostream* os) { PrintRow(os, "name", c.name, "bytes", c.bytes); }

class PrintFullDiskTest : public PrintTest, public ::testing::WithParamInterface<FullDisk> {
 protected:
  // The limit is lifted here too, so a test that stops early does not leave a full disk to the
  // next one, and before the base class cleans up.
  void TearDown() override {
    DiskSeam::reset();
    PrintTest::TearDown();
  }
};

// A print on a disk that fills up is told with the file and the reason; it
// leaves no file in the print folder and marks nothing as printed.
TEST_P(PrintFullDiskTest, AFullDiskIsToldAndLeavesNoFile) {
  // The first print succeeds and gives the file's name and full size. The clock stands still, so
  // the second print aims at the same name; the first file is removed so that it cannot be taken
  // for a leftover.
  recordMarks();
  search(QStringLiteral("E20240000001"), false);
  const QString file = QStringLiteral("printed/frmPrintYovra_16-03-2026 10_00_00.pdf");
  form().mnuPrint->trigger();
  ASSERT_EQ(filesIn(QStringLiteral("printed")), QStringList{QFileInfo(file).fileName()});
  const QByteArray whole = readFile(file);
  ASSERT_TRUE(WholePdf(whole));
  ASSERT_TRUE(QFile::remove(path(file)));
  // The successful first print has put its own mark in the list, which would hide whether the
  // failed one adds any.
  marked.clear();
  MsgBoxSeam::clearShown();

  // With -1 the limit is half the size just measured; 0 fails at the first byte.
  DiskSeam::failWritesAfter(GetParam().bytes < 0 ? whole.size() / 2 : GetParam().bytes);
  form().mnuPrint->trigger();
  DiskSeam::reset();
  EXPECT_EQ(MsgBoxSeam::texts(),
            QStringList{QStringLiteral("Грешка: Документът не може да бъде записан във файл „%1“: на диска няма "
                                       "свободно място")
                            .arg(QDir::toNativeSeparators(path(file)))});
  // filesIn lists hidden files too, so a half-written hidden file would also be noticed.
  EXPECT_EQ(filesIn(QStringLiteral("printed")), QStringList());
  EXPECT_TRUE(marked.isEmpty()) << "a print that failed marks nothing as printed";
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintFullDiskTest,
                         ::testing::Values(FullDisk{"atOnce", 0}, FullDisk{"afterAFewKB", 4096},
                                           FullDisk{"halfWay", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintTest, TheMainMenuOpensThePrintViewAndItsExitReturns) {
  InstallReportsHooks();
  // Each hook is checked before the click, so a missing one stops the test here with its name.
  ASSERT_TRUE(MenuHooks::openPrint);
  ASSERT_TRUE(MenuHooks::openExport);
  ASSERT_TRUE(MenuHooks::openRepeatExport);
  ASSERT_TRUE(MenuHooks::openReports);
  ASSERT_TRUE(LKKHooks::ExportLKK);
  frmMainMenu::instance().Command2->click();  // "Отпечатване на БЛ"
  EXPECT_TRUE(frmPrintYovra::isLoaded());
  EXPECT_EQ(frmBigForm::instance().Caption(), QStringLiteral("Отпечатване на БЛ"));
  form().mnuExit->trigger();
  // Leaving the view must unload both it and the frame around it before the main menu is back.
  EXPECT_FALSE(frmPrintYovra::isLoaded());
  EXPECT_FALSE(frmBigForm::isLoaded());
  EXPECT_TRUE(frmMainMenu::instance().isVisible());
  // These hooks are static and the fixture's own tear-down resets only BLHooks, so they are
  // emptied by hand for the tests that follow.
  MenuHooks::openPrint = MenuHooks::openExport = MenuHooks::openRepeatExport = MenuHooks::openReports = nullptr;
  LKKHooks::ExportLKK = nullptr;
}

// Takes a picture for a person to look at and checks nothing about it. The events are run after
// the resize so that the new layout is drawn, and where the folder cannot be made no picture is
// saved and the test still passes.
TEST_F(PrintTest, ScreenshotOfAStoredSickLeave) {
  search(QStringLiteral("E20240000001"), false);
  frmBigForm::instance().resize(1000, 1150);
  QApplication::processEvents();
  QDir().mkpath(QStringLiteral("/work/shots"));
  if (QDir(QStringLiteral("/work/shots")).exists())
    frmBigForm::instance().grab().save(QStringLiteral("/work/shots/print_view.png"));
}

}  // namespace
