// The correction form: the number check on leaving the last number box, the
// search of the sick leave to replace, withdrawing "Издаване", checks and issue.
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/core/shared.h"
#include "dialogs_keys.h"
#include "platform/core/msgbox.h"
#include "registration/frmMainMenu.h"
#include "registration/numbersstore.h"
#include "sickleave/forms/blhooks.h"
#include "sickleave/forms/blstorehooks.h"
#include "sickleave/forms/frmBLNull.h"
#include "sickleave/forms/frmBList2014Osiguren.h"
#include "sickleave/forms/frmNotes.h"
#include "sickleave/forms/frmTarvelist2014.h"
#include "support/fixture.h"
#include "support/rowprint.h"

using namespace DialogKeys;

namespace {

// Base of the correction tests. Both hooks log their arguments and read their answers from the
// fields at the moment of the call, so a test can change an answer between two searches.
class CorrectionTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    BLMode = 2;
    BLHooks::reset();
    BLHooks::resetStoreHooks();
    // Logs "number|identifier" and reports an earlier annulment through found, as -1 for yes and 0
    // for no. The returned "0" means that the question itself went through.
    BLHooks::CheckBLNull = [this](const QString& number, int& found, const QString& egn) {
      nullAsked << number + "|" + egn;
      found = annulledBefore ? -1 : 0;
      return QStringLiteral("0");
    };
    // Logs field, value, identifier and institution, joined by bars. The log entry is written
    // before the throw, so a search that fails is recorded as well.
    BLHooks::LoadBLFromDB = [this](const QString& field, const QString& value, int& annulled, const QString& egn,
                                   const QString& inst) {
      searched << field + "|" + value + "|" + egn + "|" + inst;
      if (throwInSearch) throw std::runtime_error("повреден файл");
      annulled = foundAnnulment ? -1 : 0;
      return searchResult;
    };
  }
  // Both hook sets are reset because the lambdas above point into this fixture.
  void TearDown() override {
    BLHooks::reset();
    BLHooks::resetStoreHooks();
    AppTest::TearDown();
  }
  static frmBLNull& form() { return frmBLNull::instance(); }
  static frmTarvelist2014& entry() { return frmTarvelist2014::instance(); }
  // Returns the last message, unlike the annulment helper, which returns the first. No message
  // gives an empty text, which compares equal to the "" in the tables.
  static QString lastMessage() {
    const QStringList t = MsgBoxSeam::texts();
    return t.isEmpty() ? QString() : t.last();
  }
  // Types the number from box 0; a digit in box 11 leaves the row.
  void typeNumber(const QString& number) {
    // The form is shown first, because clearing before that would let the messages of loading
    // through. Twelve characters end in box 11, so the number check and its CheckBLNull question
    // already run inside this call.
    showActive(form());
    MsgBoxSeam::clearShown();  // what loading the entry form had to say
    form().txtKelv[0]->setFocus();
    type(number);
  }
  // Number, institution and identifier typed; the identifier's kind ticked with the space bar.
  void typeCase(const QString& number, const QString& inst, const QString& egn, int kind) {
    // Runs the number check through typeNumber(), so annulledBefore has its effect here already if
    // it was set earlier. Kind 0 leaves both kind boxes clear.
    typeNumber(number);
    form().txtBolnicaNom[0]->setFocus();
    type(inst);
    form().txtEGN[0]->setFocus();
    type(egn);
    if (kind) {
      (kind == 1 ? form().chkEGN : form().chkLNCH)->setFocus();
      space();
    }
  }
  // Drops earlier messages, then presses the search button by keyboard, so what is read afterwards
  // belongs to this search.
  void search() {
    MsgBoxSeam::clearShown();
    form().Command2->setFocus();
    space();
  }

  // nullAsked collects the CheckBLNull questions, from leaving the number row as well as from a
  // search, while searched collects the LoadBLFromDB ones.
  QStringList nullAsked, searched;
  bool annulledBefore = false;
  bool foundAnnulment = false;
  bool throwInSearch = false;
  // The reply of LoadBLFromDB: "0" is success, "2" means that no such sick leave was issued, and
  // "1" followed by a text is a failure with the message to show.
  QString searchResult = QStringLiteral("0");
};

// A number as typed, the answer about an earlier annulment, and the message expected when the row
// is left.
struct NumberCase {
  const char* number;
  bool annulledBefore;
  const char* message;  // "" none
};

void PrintTo(const NumberCase& c, std::ostream* os) {
  PrintRow(os, "number", c.number, "annulledBefore", c.annulledBefore, "message", c.message);
}

class NumberCheck : public CorrectionTest, public ::testing::WithParamInterface<NumberCase> {};

// annulledBefore has to be set before the typing, since the check fires on the last digit. The
// focus moves on to the institution even after a complaint. Only an earlier annulment disables the
// entry form here; a wrong series or number leaves it enabled.
TEST_P(NumberCheck, LeavingTheLastNumberBox) {
  annulledBefore = GetParam().annulledBefore;
  typeNumber(QString::fromUtf8(GetParam().number));
  EXPECT_EQ(focused(), form().txtBolnicaNom[0]);
  EXPECT_EQ(lastMessage(), QString::fromUtf8(GetParam().message));
  EXPECT_EQ(entry().isEnabled(), !GetParam().annulledBefore);
}

// "X2024A000001" breaks both rules and is reported for its series, so that check comes before the
// one of the digits. The letter P, accepted by the annulment form, is a wrong series here.
INSTANTIATE_TEST_SUITE_P(
    InOrder, NumberCheck,
    ::testing::Values(NumberCase{"E20240000001", false, ""},
                      // The check upper-cases; the number passed on keeps the letter as typed.
                      NumberCase{"e20240000001", false, ""},
                      NumberCase{"P20240000001", false, "Грешна серия на БЛ!"},
                      NumberCase{"X2024A000001", false, "Грешна серия на БЛ!"},
                      NumberCase{"E2024A000001", false, "Грешен номер на болничен лист!"},
                      NumberCase{"E20240000001", true, "БЛ с номер E20240000001 е вече анулиран."}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Nothing follows the bar: when the number row is left no identifier is known yet, and the
// question goes out with an empty one. The list holds a single entry, so the check ran once for
// the whole number.
TEST_F(CorrectionTest, NumberCheckAsksForAnyInsuredPerson) {
  typeNumber(QStringLiteral("e20240000001"));
  EXPECT_EQ(nullAsked, QStringList{QStringLiteral("e20240000001|")});
}

// The two flags reach the form by different ways: annulment is set by LoadBLFromDB together with
// its result, annulledBefore by CheckBLNull. Either of them leads to the same message and a
// disabled entry form.
struct SearchCase {
  const char* inst;
  int kind;
  const char* result;
  bool annulment;
  bool annulledBefore;
  const char* message;
  bool entryEnabled;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
  PrintRow(os, "inst", c.inst, "kind", c.kind, "result", c.result, "annulment", c.annulment, "annulledBefore",
           c.annulledBefore, "message", c.message, "entryEnabled", c.entryEnabled);
}

class Search : public CorrectionTest, public ::testing::WithParamInterface<SearchCase> {};

// The answers are set after typeCase() on purpose. The number check that runs during the typing
// still gets a "no", so a disabled entry form at the end comes from the search and not from
// leaving the number row.
TEST_P(Search, FirstMessageAndTheEntryForm) {
  const SearchCase& c = GetParam();
  typeCase(QStringLiteral("E20240000001"), QString::fromUtf8(c.inst), QStringLiteral("8005201234"), c.kind);
  searchResult = QString::fromUtf8(c.result);
  foundAnnulment = c.annulment;
  annulledBefore = c.annulledBefore;
  search();
  EXPECT_EQ(lastMessage(), QString::fromUtf8(c.message));
  EXPECT_EQ(entry().isEnabled(), c.entryEnabled);
}

// In the first row all ten digits are there, but without a kind the identifier still counts as
// incomplete. Reply "2" disables the entry form, whereas a failure reply "1Файлът е повреден."
// leaves it enabled and is shown without its first character.
INSTANTIATE_TEST_SUITE_P(
    InOrder, Search,
    ::testing::Values(
        SearchCase{"1234567890", 0, "0", false, false, "Непълен идентификатор!", true},
        SearchCase{"", 1, "0", false, false, "Въведете рег. номер на ЛЗ!", true},
        SearchCase{"1234567890", 1, "2", false, false, "Липсва издаден БЛ с номер E20240000001.", false},
        SearchCase{"1234567890", 2, "1Файлът е повреден.", false, false, "Файлът е повреден.", true},
        SearchCase{"1234567890", 1, "0", true, false, "БЛ с номер E20240000001 е вече анулиран.", false},
        SearchCase{"1234", 1, "0", false, true, "БЛ с номер E20240000001 е вече анулиран.", false},
        SearchCase{"1234567890", 1, "0", false, false, "", true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The identifier is passed on as its ten digits plus one for the kind: 8005201234 ticked as ЛНЧ
// becomes 80052012342.
TEST_F(CorrectionTest, SearchPassesTheKeysAndMakesRoomForTheSummary) {
  typeCase(QStringLiteral("E20240000001"), QStringLiteral("1234567890"), QStringLiteral("8005201234"), 2);
  search();
  EXPECT_EQ(searched, QStringList{QStringLiteral("KelvatchNumber|E20240000001|80052012342|1234567890")});
  // The last entry is the one to look at, because typing the number has already logged a question
  // with an empty identifier.
  EXPECT_EQ(nullAsked.last(), QStringLiteral("E20240000001|80052012342"));
  EXPECT_EQ(entry().frameEGN->height(), 2280);
  // The next frame starts 100 below the enlarged one, so the summary does not run into it.
  EXPECT_EQ(entry().frameMed->top(), entry().frameEGN->top() + 2280 + 100);
}

// The identifier is left out of typeCase() so that its typing can be watched. Nine digits fill
// boxes 0 to 8 and must stay silent; only after the tenth digit and Tab does the search run,
// without its button, and complain once.
TEST_F(CorrectionTest, LeavingTheLastIdentifierBoxSearches) {
  typeCase(QStringLiteral("E20240000001"), QStringLiteral("1234567890"), QString(), 0);
  form().txtEGN[0]->setFocus();
  MsgBoxSeam::clearShown();
  type(QStringLiteral("800520123"));
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty());
  type(QStringLiteral("4"));
  tab();  // before the kind is ticked
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Непълен идентификатор!")});
}

TEST_F(CorrectionTest, SuccessfulSearchAfterAFailedOneMakesTheEntryFormUsable) {
  typeCase(QStringLiteral("E20240000001"), QStringLiteral("1234567890"), QStringLiteral("8005201234"), 1);
  searchResult = QStringLiteral("2");
  search();
  // An assertion, since the second half proves nothing unless the failed search really disabled
  // the entry form.
  ASSERT_FALSE(entry().isEnabled());
  searchResult = QStringLiteral("0");
  search();
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty());
  EXPECT_TRUE(entry().isEnabled());
}

// The exception thrown inside the hook must not leave the form: its text appears behind the prefix
// "Грешка: ".
TEST_F(CorrectionTest, FailureInsideTheSearchIsShown) {
  typeCase(QStringLiteral("E20240000001"), QStringLiteral("1234567890"), QStringLiteral("8005201234"), 1);
  throwInSearch = true;
  search();
  EXPECT_EQ(lastMessage(), QStringLiteral("Грешка: повреден файл"));
}

// One box from each kind of field stands for its group. The widgets are fetched through functions,
// so the table itself touches no form.
TEST_F(CorrectionTest, TypingInTheBoxesWithdrawsIssueAndPrint) {
  struct Box {
    const char* what;
    std::function<QWidget*()> widget;
    const char* text;
  };
  const Box boxes[] = {
      {"number", [] { return static_cast<QWidget*>(form().txtKelv[3]); }, "5"},
      {"institution", [] { return static_cast<QWidget*>(form().txtBolnicaNom[0]); }, "1"},
      {"identifier", [] { return static_cast<QWidget*>(form().txtEGN[9]); }, "7"},
      {"reason", [] { return static_cast<QWidget*>(form().txtReasonDel); }, "г"},
  };
  showActive(form());
  for (const Box& b : boxes) {
    // All four items are enabled again for each box; otherwise the first box would withdraw them
    // and the remaining ones would pass without doing anything. It also has to come after showing
    // the form, because loading disables the items.
    for (MenuItem* m : {form().mnuGo, form().mnuPrint, entry().mnuGo, entry().mnuPrint}) m->setEnabled(true);
    b.widget()->setFocus();
    type(QString::fromUtf8(b.text));
    EXPECT_FALSE(form().mnuGo->enabled()) << b.what;
    EXPECT_FALSE(form().mnuPrint->enabled()) << b.what;
    EXPECT_FALSE(entry().mnuGo->enabled()) << b.what;
    EXPECT_FALSE(entry().mnuPrint->enabled()) << b.what;
  }
}

// The button copies the registered number over the ten institution boxes and moves the focus past
// them to the identifier.
TEST_F(CorrectionTest, VTakesTheRegisteredInstitution) {
  ClientMedInsRegNumber = QStringLiteral("2201123456");
  showActive(form());
  form().Command1->setFocus();
  space();
  EXPECT_EQ(form().txtBolnicaNom.joined(), QStringLiteral("2201123456"));
  EXPECT_EQ(focused(), form().txtEGN[0]);
}

TEST_F(CorrectionTest, LoadWithdrawsIssueAndPreparesTheEntryForm) {
  // Set before the first form() call, which loads the form; the 0 expected below therefore comes
  // from loading.
  BLSaved = 1;
  EXPECT_FALSE(form().mnuGo->enabled());
  EXPECT_FALSE(form().mnuPrint->enabled());
  EXPECT_FALSE(form().mnuPrint->visible());
  EXPECT_EQ(BLSaved, 0);
  // The entry form's lists are already full although this test never shows that form.
  EXPECT_EQ(entry().cboReasonE->ListCount(), 26);
  EXPECT_EQ(entry().cboBolOblast->ListCount(), 28);
  EXPECT_EQ(entry().txtDataIzdaden.joined(), QStringLiteral("160326"));
}

TEST_F(CorrectionTest, PassedCheckEnablesIssueOnBothForms) {
  // The result travels through the global BLCheckOK. It becomes true for mode 0 alone, so the test
  // also fails if the form asks for another mode.
  BLHooks::CheckBL = [](double mode) { BLCheckOK = mode == 0; };
  form().mnuCheckZKF->trigger();
  EXPECT_TRUE(form().mnuGo->enabled());
  EXPECT_TRUE(entry().mnuGo->enabled());
}

TEST_F(CorrectionTest, IssueStoredForLaterShowsPrintOnBothForms) {
  // The issue dialog reports back through the global BLSaved; 1 stands for stored.
  BLHooks::ShowSaveZKF = [] { BLSaved = 1; };
  // Loading leaves this item disabled, so it is enabled by hand, as a passed check would do.
  form().mnuGo->setEnabled(true);
  form().mnuGo->trigger();
  EXPECT_TRUE(form().mnuPrint->visible());
  EXPECT_TRUE(form().mnuPrint->enabled());
  EXPECT_TRUE(entry().mnuPrint->visible());
  // Once stored, the data may not be checked again, so the check item is disabled on both forms.
  EXPECT_FALSE(form().mnuCheck->enabled());
  EXPECT_FALSE(entry().mnuCheckZKF->enabled());
}

// With BLSaved at 0 and nothing sent online, the check items come back, but issuing stays
// withdrawn until a check passes again.
TEST_F(CorrectionTest, IssueCancelledReturnsToEditing) {
  BLHooks::ShowSaveZKF = [] { BLSaved = 0; };
  OnlineSent = false;
  form().mnuGo->setEnabled(true);
  form().mnuGo->trigger();
  EXPECT_TRUE(form().mnuCheck->enabled());
  EXPECT_TRUE(entry().mnuCheckZKF->enabled());
  EXPECT_FALSE(form().mnuPrint->enabled());
  EXPECT_FALSE(form().mnuGo->enabled());
}

}  // namespace

namespace {

// Leaves something of the previous sick leave in each place first: an accepted note, a person with
// a name, an enabled issue item. The new sick leave must then find none of it.
TEST_F(CorrectionTest, NewSickLeaveTakesTheNextNumberAndCarriesNothingOver) {
  ClientMedInsRegNumber = QStringLiteral("2201123456");
  // Without a stored range the command would stop at its "no free numbers" message, so a failure
  // here ends the test.
  ASSERT_EQ(SaveDiapNum(QStringLiteral("20260000101"), QStringLiteral("20260000200")), QStringLiteral("0"));
  frmNotes::instance().chkNote[2]->setValue(1);
  frmNotes::instance().Command1_Click();
  frmBList2014Osiguren::HandOver(QStringLiteral("80052012340"), QStringLiteral("2024-05-10"));
  frmBList2014Osiguren::instance().txtEGNIme1->setText(QStringLiteral("Иван"));
  form().mnuGo->setEnabled(true);
  MsgBoxSeam::clearShown();

  form().mnuNewKelv->trigger();
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty()) << "no warning about few numbers here";
  // The first number of the range with the series letter in front: 20260000101 becomes
  // E20260000101. The range holds 100 numbers.
  EXPECT_EQ(entry().YovraNum, QStringLiteral("E20260000101"));
  EXPECT_EQ(entry().txtKelv.joined(), QString()) << "the new number is not written in correction mode";
  EXPECT_EQ(frmNotes::instance().strNotes, QString());
  EXPECT_EQ(frmNotes::instance().chkNote[2]->Value(), 0);
  EXPECT_EQ(entry().max_note, 99);
  // Asked before anything calls instance() again, which would load the dialog anew.
  EXPECT_FALSE(frmBList2014Osiguren::isLoaded());
  EXPECT_FALSE(form().mnuGo->enabled());
  EXPECT_TRUE(form().mnuCheck->enabled());
  EXPECT_EQ(entry().cboReasonE->ListCount(), 26);
}

TEST_F(CorrectionTest, NewSickLeaveWithoutAFreeNumber) {
  ClientMedInsRegNumber = QStringLiteral("2201123456");
  form().txtReasonDel->setText(QStringLiteral("грешна дата"));
  MsgBoxSeam::clearShown();
  // No range has been saved in this test, so one message is expected and no number may be
  // assigned.
  form().mnuNewKelv->trigger();
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Не е въведен диапазон със свободни номера на БЛ!")});
  EXPECT_EQ(entry().YovraNum, QString());
}

TEST_F(CorrectionTest, BackShowsTheMainMenuAfresh) {
  showActive(form());
  form().mnuMenu->trigger();
  EXPECT_FALSE(frmBLNull::isLoaded());
  EXPECT_FALSE(frmTarvelist2014::isLoaded());
  // isLoaded() comes before instance(), because instance() would load the menu itself and hide
  // that the command had not.
  EXPECT_TRUE(frmMainMenu::isLoaded());
  EXPECT_TRUE(frmMainMenu::instance().visibleFlag());
}

}  // namespace
