// The submission dialog's paths, driven from the entry form's "Издаване",
// with the store's hooks faked, the real number-range store and a browser
// that answers what the test sets.
#include <gtest/gtest.h>

#include "common/core/shared.h"
#include "common/ui/boxrows.h"
#include "platform/core/clock.h"
#include "platform/core/msgbox.h"
#include "platform/ui/app.h"
#include "portal/core/answerpage.h"
#include "portal/core/request.h"
#include "portal/exchange.h"
#include "portal/frmSaveZKF.h"
#include "portal/paramquerybl.h"
#include "sickleave/forms/blhooks.h"
#include "sickleave/forms/blstorehooks.h"
#include "sickleave/forms/frmBLNull.h"
#include "sickleave/forms/frmTarvelist2014.h"
#include "sickleave/store/core/blsearch.h"
#include "fakebrowser.h"
#include "support/fakestore.h"
#include "support/fixture.h"
#include "support/qtprint.h"
#include "support/sickleavefill.h"

namespace {

// The sentence the portal must show for exactly the number and identifier that the forms are
// filled with.
const QString kConfirmation = QStringLiteral(
    "Болничен лист с номер E20260000123 за ЕГН 8001010003 е записан в системата на ЗКФ и може да бъде отпечатан!");
const QString kNotConfirmed = QStringLiteral(
    "Болничният лист не е потвърден от портала на ЗКФ. Той е записан в локалната БД и ще бъде включен в следващия "
    "експорт.");

// Sets up a sick leave ready to be issued. Each test picks an option in the dialog through issue,
// then looks at the calls the fake store noted, the messages shown, the addresses visited and the
// flags BLSaved and OnlineSent. In these tests BLSaved ends as 1 for stored locally, 2 for
// confirmed by the portal and 0 for neither.
class SaveZKFTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    FakeBrowser::install();
    FillRegistrationForPortal();
    BLMode = 1;
    // Has to be written before the forms are filled: with 20260000122 as the last used number, the
    // new sick leave gets E20260000123.
    writeRanges(QStringLiteral("20260000100"), QStringLiteral("20260000199"), QStringLiteral("20260000122"));
    store.install();
    // Comes after the fake store, because the portal's hooks wrap hooks that are already in place.
    InstallPortalHooks();
    FillSickLeaveForPortal();
    frmTarvelist2014::instance().mnuGo->setEnabled(true);
    MsgBoxSeam::clearShown();  // the entry form's load told of the missing ICD list
  }
  void TearDown() override {
    FakeBrowser::uninstall();
    // The wait callback and the hooks are global and would otherwise outlive the test together
    // with the objects they use.
    WaitSeam::whileWaiting = nullptr;
    BLHooks::reset();
    BLHooks::resetStoreHooks();
    AppTest::TearDown();
  }

  void writeRanges(const QString& from, const QString& to, const QString& lastUsed) {
    // The text is pure ASCII, so its Latin-1 bytes are also valid in the declared windows-1251.
    // The four arguments fill the markers in order: first number, last number, institution, last
    // used number.
    writeFile(QStringLiteral("Yovra/ServiceFolder/YovraNumbers.xml"),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><root><YovraNumbers><DiapNum>1</DiapNum>"
                             "<FromNum>%1</FromNum><ToNum>%2</ToNum><Letter>E</Letter><RegMedInsNumber>%3"
                             "</RegMedInsNumber><DateSaved>2026-01-05</DateSaved><LastUsedNum>%4</LastUsedNum>"
                             "</YovraNumbers></root>")
                  .arg(from, to, ClientMedInsRegNumber, lastUsed)
                  .toLatin1());
  }
  QString lastUsedInStore() const {
    const QByteArray xml = readFile(QStringLiteral("Yovra/ServiceFolder/YovraNumbers.xml"));
    // 13 is the length of "<LastUsedNum>", so a points at the value itself. The text comes back as
    // stored, with or without the series letter: the fixture writes it without one, the program
    // may add it.
    const int a = xml.indexOf("<LastUsedNum>") + 13;
    return QString::fromLatin1(xml.mid(a, xml.indexOf("</LastUsedNum>") - a));
  }

  // "Издаване" on the entry form; act runs inside the modal dialog, which is closed with "Отказ" afterwards.
  void issue(const std::function<void(frmSaveZKF&)>& act) {
    ModalSeam::onNextModal([&](Form& f) {
      act(static_cast<frmSaveZKF&>(f));
      // Storing for later closes the dialog by itself, while other paths leave it open. isLoaded
      // is asked first, so instance() is not called for a dialog that is already gone.
      if (frmSaveZKF::isLoaded() && frmSaveZKF::instance().visibleFlag()) frmSaveZKF::instance().Command1_Click();
    });
    // As after a passed check.
    frmTarvelist2014::instance().mnuGo->setEnabled(true);
    // The modal dialog runs inside this call. When issue returns, act is done and the dialog has
    // been left.
    frmTarvelist2014::instance().mnuGo->trigger();
  }
  static void pageWith(const QString& html, const QString& text) {
    // The content is given twice, in the root and in the third element, because the reading of the
    // page skips element 0. The empty element between them stands for the head.
    FakeBrowser::htmls = {QStringLiteral("<head></head><body>") + html + "</body>", QString(), html};
    FakeBrowser::texts = {text, QString(), text};
  }

  FakeBLStore store;
};

}  // namespace

// Another copy of the program stored a sick leave under the same number
// while this one was being filled in: nothing is stored under it again; the
// form takes the next free number, keeps what was typed, and is issued anew.
TEST_F(SaveZKFTest, NumberUsedMeanwhileByAnotherCopyIsNotStoredTwice) {
  frmTarvelist2014& e = frmTarvelist2014::instance();
  // The rest of the test speaks of this number, so it stops at once if the forms were given
  // another.
  ASSERT_EQ(e.YovraNum, QStringLiteral("E20260000123"));
  const QString egn = e.txtEGN.joined();
  // Plays the other copy: the range now says that E20260000123 is used, while the open form still
  // holds it.
  writeRanges(QStringLiteral("20260000100"), QStringLiteral("20260000199"), QStringLiteral("E20260000123"));
  // The plus signs turn both lambdas into plain function pointers. Without them they would be of
  // two different types, and the braced list could not be looped over.
  for (auto choose : {+[](frmSaveZKF& d) { d.optSaveBLLate->setValue(true); },
                      +[](frmSaveZKF& d) { d.optSaveBLZKF->setValue(true); }}) {
    MsgBoxSeam::clearShown();
    store.calls.clear();
    issue([&](frmSaveZKF& d) {
      choose(d);
      EXPECT_TRUE(frmSaveZKF::isLoaded()) << "the dialog stays, as after any refusal";
    });
    ASSERT_EQ(MsgBoxSeam::texts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::texts()[0].startsWith(QStringLiteral("Номер E20260000123 вече не е свободен")))
        << MsgBoxSeam::texts()[0].toStdString();
    EXPECT_TRUE(MsgBoxSeam::texts()[0].contains(QStringLiteral("следващия свободен номер E20260000124")));
    // Only the search for the number ran. The refusal comes before the sick leave, the number or
    // the person is written.
    EXPECT_EQ(store.calls, QStringList({"LoadBLFromDB KelvatchNumber=E20260000123"})) << "nothing stored";
    // The next number is only offered to the form here. The range moves to 124 once a sick leave
    // is stored under it, as the end of the test shows.
    EXPECT_EQ(lastUsedInStore(), QStringLiteral("E20260000123"));
    EXPECT_EQ(e.YovraNum, QStringLiteral("E20260000124"));
    EXPECT_EQ(e.txtKelv.joined(), QStringLiteral("E20260000124"));
    EXPECT_EQ(e.txtEGN.joined(), egn) << "what was typed stays";
    EXPECT_TRUE(e.mnuCheck->enabled());
    // As the other copy again, before the next attempt.
    e.YovraNum = QStringLiteral("E20260000123");
    // The number lives both in YovraNum and in the row of boxes, and the two have to be set
    // together.
    SpreadOverRow(e.txtKelv, e.YovraNum);
  }
  // Issued again under the number offered: stored, and the range moves on.
  e.YovraNum = QStringLiteral("E20260000124");
  SpreadOverRow(e.txtKelv, e.YovraNum);
  store.calls.clear();
  issue([](frmSaveZKF& d) { d.optSaveBLLate->setValue(true); });
  // The order is the rule to keep: look the number up, store the sick leave, then store the
  // person.
  EXPECT_EQ(store.calls, QStringList({"LoadBLFromDB KelvatchNumber=E20260000124", "SaveBLToDB 1", "SaveOsigurenDB"}));
  EXPECT_EQ(lastUsedInStore(), QStringLiteral("E20260000124"));
}

TEST_F(SaveZKFTest, StoreForLaterStoresRecordsNumberAndPersonThenCloses) {
  issue([](frmSaveZKF& d) { d.optSaveBLLate->setValue(true); });
  frmTarvelist2014& e = frmTarvelist2014::instance();
  EXPECT_EQ(store.calls, QStringList({"LoadBLFromDB KelvatchNumber=E20260000123", "SaveBLToDB 1", "SaveOsigurenDB"}));
  // Accepts the number with or without its letter: when the stored text has 11 characters, the "E"
  // is cut from the expected one.
  EXPECT_EQ(lastUsedInStore(), QStringLiteral("E20260000123").mid(lastUsedInStore().size() == 11 ? 1 : 0));
  EXPECT_EQ(BLSaved, 1);
  EXPECT_FALSE(frmSaveZKF::isLoaded());
  // 7 is the row under which the fake store filed the sick leave; the same number is handed to
  // SetBLExported after a confirmed submission.
  EXPECT_EQ(e.row_num_print, 7);
  EXPECT_TRUE(e.mnuPrint->enabled());
  EXPECT_TRUE(e.mnuPrint->visible());
  EXPECT_FALSE(e.mnuCheck->enabled());
  EXPECT_FALSE(e.mnuCheckZKF->enabled());
  // With the checks and the issuing switched off and printing on, a stored sick leave cannot be
  // issued a second time from the same form.
  EXPECT_FALSE(e.mnuGo->enabled());
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList({"Можете да отпечатате болничния лист!"}));
  EXPECT_TRUE(FakeBrowser::navigated.isEmpty());
}

// A run-time error inside "store for later" is reported with its
// description, and the program goes on: the dialog stays and can be left.
TEST_F(SaveZKFTest, AFailingStoreRoutineUnderStoreForLaterIsReportedAndTheProgramGoesOn) {
  const struct {
    const char* name;
    // Runs just before the dialog is opened and swaps in the routine or the data that makes
    // storing fail.
    std::function<void()> arrange;
    QString message;  // the start of the one message shown
  } rows[] = {
      {"the store writer throws",
       [] {
         BLHooks::SaveBLToDB = [](double, int&) -> QString { throw std::runtime_error("повреден запис"); };
       },
       QStringLiteral("Грешка: повреден запис")},
      {"a stored record shorter than 28 children under CheckBLNull",
       [this] {
         // "0" from the search means that the number was found. That leads to the question whether
         // it is annulled, which the real CheckBLNull then has to answer from a record of only two
         // children.
         store.loadResult = QStringLiteral("0");  // the number is stored already: is it annulled?
         BLHooks::CheckBLNull = &CheckBLNull;
         writeFile(QStringLiteral("Yovra/DB/Yovra_DB.xml"),
                   "<?xml version=\"1.0\" encoding=\"windows-1251\"?><root><RowNumber><Number>1</Number>"
                   "<KelvatchNumber>E20260000123</KelvatchNumber></RowNumber></root>");
       },
       QStringLiteral("Грешка: ")},
  };
  for (const auto& r : rows) {
    r.arrange();
    MsgBoxSeam::clearShown();
    bool stillOpen = false;
    issue([&](frmSaveZKF& d) {
      d.optSaveBLLate->setValue(true);
      // Noted while the dialog is up, because issue presses "Отказ" right afterwards and the state
      // would be lost.
      stillOpen = frmSaveZKF::isLoaded() && d.visibleFlag();
    });
    ASSERT_EQ(MsgBoxSeam::texts().size(), 1) << r.name;
    EXPECT_TRUE(MsgBoxSeam::texts()[0].startsWith(r.message)) << MsgBoxSeam::texts()[0].toStdString();
    EXPECT_TRUE(stillOpen) << r.name;
    EXPECT_FALSE(frmSaveZKF::isLoaded()) << r.name << ": left by \"Отказ\"";
    EXPECT_NE(BLSaved, 1) << r.name;
    // The rows put their own routines into the hooks, so the fake store's are installed again
    // before the next one.
    store.install();
  }
}

TEST_F(SaveZKFTest, NumberTypedOverTheRangesLeavesTheRangeAlone) {
  // Changes the last digit, so the number becomes E20260000129 and no longer is the one the range
  // gave out. The sick leave is stored, but the last used number stays at 122.
  frmTarvelist2014::instance().txtKelv[11]->setText(QStringLiteral("9"));
  issue([](frmSaveZKF& d) { d.optSaveBLLate->setValue(true); });
  EXPECT_EQ(lastUsedInStore(), QStringLiteral("20260000122"));
  EXPECT_EQ(BLSaved, 1);
}

// The full way through: stored locally first, sent to the portal once, confirmed by the sentence,
// then marked as exported.
TEST_F(SaveZKFTest, SubmittedAndConfirmed) {
  // The HTML carries the sentence in capitals, so the match must not depend on case.
  pageWith(QStringLiteral("<p>") + kConfirmation.toUpper() + "</p>", kConfirmation);
  bool dialogOpenAfter = false;
  issue([&](frmSaveZKF& d) {
    d.optSaveBLZKF->setValue(true);
    dialogOpenAfter = frmSaveZKF::isLoaded();
    EXPECT_TRUE(d.cmdGoOn->enabled());
    EXPECT_TRUE(d.cmdGoOn->visible());
    EXPECT_FALSE(d.Label1->visible());
    EXPECT_FALSE(d.optSaveBLLate->enabled());
    EXPECT_EQ(d.Frame1->height(), 2655);
    EXPECT_FALSE(d.wbSaveZKF->widget()->isHidden());
  });
  EXPECT_TRUE(dialogOpenAfter);
  EXPECT_EQ(BLSaved, 2);
  EXPECT_TRUE(OnlineSent);
  // The local copy is complete before the mark is set. SetBLExported comes last, since only a
  // confirmation from the portal allows it.
  EXPECT_EQ(store.calls, QStringList({"LoadBLFromDB KelvatchNumber=E20260000123", "SaveBLToDB 1", "SaveOsigurenDB",
                                      "SetBLExported 2 7"}));
  EXPECT_EQ(frmTarvelist2014::instance().row_num_print, 7);
  ASSERT_EQ(FakeBrowser::navigated.size(), 1);
  // Ends with the "?" that also opens the query. The request is therefore cut out from page.size()
  // - 1, one character earlier, so that the "?" stays with it for decoding.
  const QString page = QStringLiteral("https://portal.zkf.bg/InsideAppForParamService/webform1.aspx?");
  ASSERT_TRUE(FakeBrowser::navigated[0].startsWith(page));
  // The request was built before the eleven seconds of blinking, at 10:00:00.
  const QMap<int, QString> sent = DecodeRequestQuery(FakeBrowser::navigated[0].mid(page.size() - 1));
  QStringList want = ParamValuesBL();
  // The list counts from 0, so index 92 is parameter 93, the time. It is put back to 10:00:00
  // because ParamValuesBL runs here after the clock has moved on.
  want[92] = QStringLiteral(" 10: 0: 0");
  ASSERT_EQ(sent.size(), 99);
  for (int i = 1; i <= 99; ++i) EXPECT_EQ(sent[i], want[i - 1]) << i;
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty());
}

TEST_F(SaveZKFTest, ConfirmedButNotMarkedTellsTheUser) {
  pageWith(kConfirmation, kConfirmation);
  // The leading "1" marks the failure and is not shown; the message carries only "disk full".
  store.exportedResult = QStringLiteral("1disk full");
  issue([](frmSaveZKF& d) { d.optSaveBLZKF->setValue(true); });
  // The failed mark does not undo the confirmation: the portal has the sick leave, and BLSaved
  // says so.
  EXPECT_EQ(BLSaved, 2);
  // The user learns that the portal has it, and the mark waits beside the
  // store for the next start or export, which keep it out of every export.
  EXPECT_EQ(MsgBoxSeam::texts(),
            QStringList({"Болничният лист е приет от портала на ЗКФ, но отбелязването, че е подаден, не можа да "
                         "бъде записано в локалната БД:\r\ndisk full\r\nОтбелязването ще бъде записано при "
                         "следващото стартиране на програмата или преди следващия експорт, така че болничният лист "
                         "няма да бъде експортиран повторно."}));
  // The file name ends in the row number of the sick leave, so the mark can later be put on the
  // right record.
  EXPECT_TRUE(QFile::exists(appPath() + QStringLiteral("/Yovra/DB/.Yovra_DB.xml.submitted-7")));
}

// The mark could not be saved because another copy was exporting, and that
// export put the sick leave into its file before the mark could be kept.
TEST_F(SaveZKFTest, ConfirmedButExportedMeanwhileByAnotherCopyTellsTheUser) {
  // Builds row 7 with Number and L1 to L33, 34 children in all, so that Exported follows as the
  // 35th. Its value 1 is what the other copy's export left behind.
  QByteArray record = "<RowNumber><Number>7</Number>";
  for (int i = 1; i < 34; ++i) record += "<L" + QByteArray::number(i) + "/>";
  writeFile(QStringLiteral("Yovra/DB/Yovra_DB.xml"),
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>" + record + "<Exported>1</Exported></RowNumber></root>\n");
  pageWith(kConfirmation, kConfirmation);
  store.exportedResult = QStringLiteral("1locked");
  issue([](frmSaveZKF& d) { d.optSaveBLZKF->setValue(true); });
  EXPECT_EQ(MsgBoxSeam::texts(),
            QStringList({"Болничният лист е приет от портала на ЗКФ, но отбелязването, че е подаден, не можа да "
                         "бъде записано в локалната БД:\r\nlocked\r\nМеждувременно друго копие на програмата е "
                         "експортирало болничния лист във файл за ЗКФ; при подаването на този файл не го подавайте "
                         "в ЗКФ втори път."}));
  // The record is already exported, so no mark is left waiting; the message asks the user not to
  // submit that file again.
  EXPECT_FALSE(QFile::exists(appPath() + QStringLiteral("/Yovra/DB/.Yovra_DB.xml.submitted-7")));
}

// Whatever the portal fails to confirm stays in the local store and is not marked, so that the
// next export takes it along.
TEST_F(SaveZKFTest, NotConfirmedSaysTheSickLeaveWaitsForTheExport) {
  const struct {
    // The same text serves as HTML and as inner text of the page. With arrives false it is never
    // delivered, and the dialog waits until its time is up.
    const char* html;
    bool arrives;
    QStringList messages;
  } rows[] = {
      // A page without the sentence; a page whose markup splits it.
      {"<p>Временна грешка.</p>", true, {kNotConfirmed}},
      {"<p>Болничен лист с номер <b>E20260000123</b> за ЕГН 8001010003 е записан в системата на ЗКФ и може да "
       "бъде отпечатан!</p>",
       true,
       {kNotConfirmed}},
      // The portal refused the certificate.
      {"<p>Forbidden.</p>", true, {"1Липсва сертификат!", kNotConfirmed}},
      // No page of this request within the wait.
      {"", false, {PortalTexts::kNoAnswer + "\r\n" + kNotConfirmed}},
  };
  for (const auto& r : rows) {
    pageWith(QString::fromUtf8(r.html), QString::fromUtf8(r.html));
    FakeBrowser::arrives = r.arrives;
    // Moves the fake clock half a second at each turn of the wait, so a missing answer is reached
    // without waiting in real time.
    WaitSeam::whileWaiting = [] { Clock::advance(500); };
    MsgBoxSeam::clearShown();
    store.calls.clear();
    // Each row issues the number afresh: a number once recorded as used is not stored again.
    writeRanges(QStringLiteral("20260000100"), QStringLiteral("20260000199"), QStringLiteral("20260000122"));
    issue([](frmSaveZKF& d) {
      d.optSaveBLZKF->setValue(true);
      // Going on is offered only after a confirmation; here the button shows but stays disabled.
      EXPECT_FALSE(d.cmdGoOn->enabled());
      EXPECT_TRUE(d.cmdGoOn->visible());
      EXPECT_FALSE(d.Label1->visible());
    });
    // The value is 0 although the sick leave was stored, since only a confirmed submission gives 2
    // on this path.
    EXPECT_EQ(BLSaved, 0) << r.html;
    EXPECT_FALSE(OnlineSent) << r.html;
    EXPECT_EQ(MsgBoxSeam::texts(), r.messages) << r.html;
    EXPECT_FALSE(store.calls.contains(QStringLiteral("SetBLExported 2 7"))) << r.html;
    // The entry form goes back to checking (the opener's part).
    EXPECT_TRUE(frmTarvelist2014::instance().mnuCheck->enabled());
  }
}

// Searching for the number overwrites the open forms with the stored sick leave. A refusal must
// bring back what the user had typed.
TEST_F(SaveZKFTest, NumberAlreadyStoredIsRefusedAndTheTypedSickLeaveStays) {
  const struct {
    // Either flag at -1 changes the message from already issued to already annulled.
    int annulled;
    int nullFound;
    const char* message;
  } rows[] = {
      {0, 0, "Болничен лист с номер E20260000123 вече е издаден."},
      {-1, 0, "БЛ с номер E20260000123 е вече анулиран."},
      {0, -1, "БЛ с номер E20260000123 е вече анулиран."},
  };
  frmTarvelist2014& e = frmTarvelist2014::instance();
  for (const auto& r : rows) {
    // Both ways of issuing have to refuse alike, which makes six runs for the three rows.
    for (bool online : {false, true}) {
      store.loadResult = QStringLiteral("0");
      store.loadAnnulled = r.annulled;
      store.nullFound = r.nullFound;
      // The real reader lays the stored sick leave into the forms.
      store.onLoad = [&e] {
        // Leaves traces of the stored sick leave in the form. The typed diagnosis and a row number
        // of 0 are expected back afterwards.
        e.txtDiagMKBtxt->setText(QStringLiteral("от БД"));
        e.row_num_print = 3;
      };
      MsgBoxSeam::clearShown();
      store.calls.clear();
      // Cleared for each run, because an online attempt leaves it true even when refused.
      OnlineSent = false;
      bool openAfter = false;
      issue([&](frmSaveZKF& d) {
        (online ? d.optSaveBLZKF : d.optSaveBLLate)->setValue(true);
        openAfter = frmSaveZKF::isLoaded() && d.visibleFlag();
        // The refusal gives the entry form back.
        EXPECT_TRUE(e.mnuCheck->enabled());
        EXPECT_TRUE(e.mnuCheckZKF->enabled());
        EXPECT_FALSE(e.mnuGo->enabled());
        EXPECT_FALSE(e.mnuPrint->enabled());
        EXPECT_TRUE(e.txtDiagMKBtxt->isEnabled());
      });
      EXPECT_TRUE(openAfter);
      EXPECT_EQ(MsgBoxSeam::texts(), QStringList({QString::fromUtf8(r.message)}));
      EXPECT_EQ(BLSaved, 0);
      // The flag tells which way was tried, not that anything was sent: the list of visited
      // addresses is empty in both cases.
      EXPECT_EQ(OnlineSent, online);
      EXPECT_FALSE(store.calls.contains(QStringLiteral("SaveBLToDB 1")));
      EXPECT_EQ(e.txtDiagMKBtxt->Text(), QStringLiteral("Остра инфекция 100% #1?"));
      EXPECT_EQ(e.row_num_print, 0);
      EXPECT_TRUE(FakeBrowser::navigated.isEmpty());
    }
  }
}

// Makes each step fail in turn and checks that the steps after it did not run and that the portal
// was never called.
TEST_F(SaveZKFTest, StoreFailuresStopBeforeAnythingIsSent) {
  const struct {
    const char* name;
    // What the three store routines answer. A text starting with "1" is an error. For the search
    // "2" means that the number is not stored yet, so storing may go on; for the two writers "0"
    // means success.
    const char* load;
    const char* save;
    const char* person;
    bool online;
    // When the writer fails, storing for later shows the store's own text, while submitting online
    // shows a fixed sentence.
    const char* message;
    QStringList calls;
    bool numberRecorded;
  } rows[] = {
      {"unreadable store", "1Хранилището не може да бъде прочетено", "0", "0", true,
       "Хранилището не може да бъде прочетено", {"LoadBLFromDB KelvatchNumber=E20260000123"}, false},
      {"writer, later", "2", "1Дискът е пълен Line number=3", "0", false, "Дискът е пълен Line number=3",
       {"LoadBLFromDB KelvatchNumber=E20260000123", "SaveBLToDB 1"}, false},
      {"writer, online", "2", "1Дискът е пълен", "0", true, "Възникна грешка при попълване на локалната БД!",
       {"LoadBLFromDB KelvatchNumber=E20260000123", "SaveBLToDB 1"}, false},
      // The number is recorded right after the sick leave, before the person store fails.
      {"person store", "2", "0", "1заключен файл", true, "Грешка при попълване на локалната БД!",
       {"LoadBLFromDB KelvatchNumber=E20260000123", "SaveBLToDB 1", "SaveOsigurenDB"}, true},
  };
  for (const auto& r : rows) {
    // Every row starts from newly filled forms and a fresh range, since a failed attempt may
    // already have recorded the number.
    Forms::unloadAll();
    FillSickLeaveForPortal();
    frmTarvelist2014::instance().mnuGo->setEnabled(true);
    writeRanges(QStringLiteral("20260000100"), QStringLiteral("20260000199"), QStringLiteral("20260000122"));
    store.loadResult = QString::fromUtf8(r.load);
    store.saveResult = QString::fromUtf8(r.save);
    store.personResult = QString::fromUtf8(r.person);
    store.calls.clear();
    MsgBoxSeam::clearShown();
    OnlineSent = false;
    issue([&](frmSaveZKF& d) { (r.online ? d.optSaveBLZKF : d.optSaveBLLate)->setValue(true); });
    EXPECT_EQ(MsgBoxSeam::texts(), QStringList({QString::fromUtf8(r.message)})) << r.name;
    EXPECT_EQ(store.calls, r.calls) << r.name;
    EXPECT_EQ(BLSaved, 0) << r.name;
    EXPECT_EQ(OnlineSent, r.online) << r.name;
    // Comparing the end of the text makes the check independent of the series letter.
    EXPECT_EQ(lastUsedInStore().endsWith(QStringLiteral("20260000123")), r.numberRecorded) << r.name;
    EXPECT_TRUE(FakeBrowser::navigated.isEmpty()) << r.name;
  }
}

TEST_F(SaveZKFTest, RangeStoreFailureStopsBeforeThePerson) {
  // The range file is damaged only now, after the form has received its number, so the failure
  // shows when the number is to be recorded.
  writeFile(QStringLiteral("Yovra/ServiceFolder/YovraNumbers.xml"), QByteArray("<root><broken"));
  issue([](frmSaveZKF& d) { d.optSaveBLZKF->setValue(true); });
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList({"Грешка при запазване на номера на последния БЛ!"}));
  // The sick leave itself is already stored by then, but the person is not, and nothing goes to
  // the portal.
  EXPECT_EQ(store.calls, QStringList({"LoadBLFromDB KelvatchNumber=E20260000123", "SaveBLToDB 1"}));
  EXPECT_TRUE(FakeBrowser::navigated.isEmpty());
}

TEST_F(SaveZKFTest, LoadResetsTheOnlineFlagOfAnEarlierSubmission) {
  // Values as an earlier confirmed submission leaves them. The dialog must have reset both by the
  // time act runs, before an option is chosen.
  OnlineSent = true;
  BLSaved = 2;
  issue([](frmSaveZKF&) {
    EXPECT_FALSE(OnlineSent);
    EXPECT_EQ(BLSaved, 0);
  });
  // "Отказ": the entry form is unlocked and can be checked again.
  EXPECT_TRUE(frmTarvelist2014::instance().mnuCheck->enabled());
}

// The fake browser calls back from inside Navigate, at the moment an exchange is under way. From
// there every command that could disturb it is tried.
TEST_F(SaveZKFTest, CommandsThatWouldStartASecondExchangeAreRefusedWhileWaiting) {
  pageWith(kConfirmation, kConfirmation);
  QStringList refusedInside;
  int checksRun = 0;
  // Must be set before InstallPortalHooks, which puts its waiting check around the hook it finds.
  // The count then shows whether a call got through.
  BLHooks::CheckBL = [&](double) { ++checksRun; };
  InstallPortalHooks();  // wraps the control's hook
  FakeBrowser::onNavigate = [&] {
    frmSaveZKF& d = frmSaveZKF::instance();
    d.Command1_Click();                    // "Отказ"
    d.optSaveBLZKF_Click();                // a second click
    d.optSaveBLLate_Click();
    BLHooks::CheckBL(1);                   // "Проверка в ЗКФ"
    BLHooks::ShowSaveZKF();                // "Издаване"
    // Copied at this point so that only the refusals given during the exchange are counted, one
    // for each of the five commands.
    refusedInside = MsgBoxSeam::texts();
  };
  issue([](frmSaveZKF& d) { d.optSaveBLZKF->setValue(true); });
  EXPECT_EQ(refusedInside.size(), 5);
  for (const QString& t : refusedInside)
    EXPECT_EQ(t, QStringLiteral("Изчаква се отговор от портала на ЗКФ. Опитайте отново след малко."));
  EXPECT_EQ(checksRun, 0);
  // The second click sent nothing, and the first exchange still ran to its confirmation.
  EXPECT_EQ(FakeBrowser::navigated.size(), 1);
  EXPECT_EQ(BLSaved, 2);
}

TEST_F(SaveZKFTest, CorrectionStoredForLaterSetsBothForms) {
  // SetUp filled the forms for a new sick leave. They are closed and filled again under mode 2,
  // which has to be set before the filling.
  Forms::unloadAll();
  BLMode = 2;
  FillSickLeaveForPortal();
  MsgBoxSeam::clearShown();
  frmBLNull& c = frmBLNull::instance();
  c.mnuGo->setEnabled(true);
  // Does not press "Отказ" as issue does, so it relies on the dialog closing itself once the sick
  // leave is stored.
  ModalSeam::onNextModal([](Form& f) { static_cast<frmSaveZKF&>(f).optSaveBLLate->setValue(true); });
  c.mnuGo->trigger();  // the correction form's "Издаване"
  // The same steps as for a new sick leave, but the writer is given mode 2.
  EXPECT_EQ(store.calls, QStringList({"LoadBLFromDB KelvatchNumber=E20260000123", "SaveBLToDB 2", "SaveOsigurenDB"}));
  EXPECT_EQ(BLSaved, 1);
  EXPECT_TRUE(c.mnuPrint->enabled());
  EXPECT_FALSE(c.mnuCheck->enabled());
  EXPECT_FALSE(c.mnuCheckZKF->enabled());
  EXPECT_FALSE(c.mnuGo->enabled());
  // Printing is released on the entry form as well, although the correction was issued from the
  // other one.
  EXPECT_TRUE(frmTarvelist2014::instance().mnuPrint->enabled());
}
