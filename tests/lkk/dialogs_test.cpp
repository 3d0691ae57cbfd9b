// The insured-person dialog, the annulment form and the ЛКК main menu.
#include "lkk/forms/frmMainMenuLKK.h"
#include "lkk/forms/frmPrintReshLKK.h"
#include "lkk/forms/frmReshLKK2014Osiguren.h"
#include "lkk/forms/frmReshenieLKKNullEnd.h"
#include "lkkfixture.h"
#include "platform/ui/app.h"
#include "registration/frmBigForm.h"
#include "lkk/forms/lkkinstall.h"
#include "registration/frmOper.h"
#include "registration/menuhooks.h"

namespace {

using InsuredDialogTest = LKKTest;

// The callback has to be registered before the click, because the modal is raised inside
// cmdOsiguren_Click. It merely records the dialog, which the caller then works on after the click
// has returned. EXPECT is used since ASSERT cannot leave a function that returns a value.
frmReshLKK2014Osiguren& showDialog(frmReshLKK& f) {
  frmReshLKK2014Osiguren* seen = nullptr;
  ModalSeam::onNextModal([&](Form& d) { seen = static_cast<frmReshLKK2014Osiguren*>(&d); });
  f.cmdOsiguren_Click();
  EXPECT_NE(seen, nullptr);
  return frmReshLKK2014Osiguren::instance();
}

// Ticking one box clears the other, but unlike a pair of radio buttons both may be empty:
// unticking chkEGN does not bring chkLNCH back.
TEST_F(InsuredDialogTest, KindBoxesExcludeEachOther) {
  frmReshLKK2014Osiguren& d = frmReshLKK2014Osiguren::instance();
  d.chkEGN->setValue(1);
  d.chkLNCH->setValue(1);
  EXPECT_EQ(d.chkEGN->Value(), 0);
  EXPECT_EQ(d.chkLNCH->Value(), 1);
  d.chkEGN->setValue(1);
  EXPECT_EQ(d.chkLNCH->Value(), 0);
  d.chkEGN->setValue(0);
  EXPECT_EQ(d.chkEGN->Value() + d.chkLNCH->Value(), 0);
}

// Names are entered with the keyboard alone, Enter leading from one box to the next. The summary
// keeps the case of the names and the employer but puts the address parts in upper case.
TEST_F(InsuredDialogTest, AcceptWritesTheFourLineSummaryAndMakesRoomForIt) {
  frmReshLKK& f = open();
  frmReshLKK2014Osiguren& d = showDialog(f);
  activate(d);
  focusOn(d.txtEGNIme1);
  type(QStringLiteral("Мария"));
  key(Qt::Key_Return, QStringLiteral("\r"));
  type(QStringLiteral("Петрова"));
  key(Qt::Key_Return, QStringLiteral("\r"));
  type(QStringLiteral("Иванова"));
  d.chkEGN->setValue(1);
  focusOn(d.txtEGN[0]);
  type(QStringLiteral("8505104567"));
  d.cboEGNOblast->setText(QStringLiteral("Варна"));
  d.txtEGNNasMiasto->setText(QStringLiteral("Варна"));
  d.txtEGNAddress->setText(QStringLiteral("ул. Осми приморски полк 3"));
  focusOn(d.txtFirmName);
  type(QStringLiteral("Варна Пласт"));
  key(Qt::Key_Return, QStringLiteral("\r"));  // no line break in the employer's name
  EXPECT_EQ(focused(), d.cboFirmOblast);
  d.cboFirmOblast->setText(QStringLiteral("Варна"));
  // The blanks around the town are deliberate: the summary must show it trimmed, as "ДЕВНЯ".
  d.txtFirmNasMiasto->setText(QStringLiteral(" Девня "));
  d.txtFirmAddress->setText(QStringLiteral("ул. Химик 1"));
  d.cmdOK_Click();
  EXPECT_FALSE(d.visibleFlag());
  EXPECT_EQ(f.lblOsiguren->Caption(),
            QStringLiteral("Имена: Мария Петрова Иванова; ЕГН 8505104567\r\n"
                           "Адрес: Област ВАРНА; Нас. място: ВАРНА; Адрес: УЛ. ОСМИ ПРИМОРСКИ ПОЛК 3\r\n"
                           "Месторабота: Варна Пласт\r\n"
                           "Адрес: Област ВАРНА; Нас. място: ДЕВНЯ; Адрес: УЛ. ХИМИК 1"));
  // Four lines need more room than the cleared layout gives. Frame2 therefore moves down from 9240
  // to 10150, which is 910 units.
  EXPECT_EQ(f.lblOsiguren->height(), 1350);
  EXPECT_EQ(f.Frame2->top(), 10150);
}

// Empty fields leave their captions and separators in place. The three blanks after "Имена:" are
// the one behind the caption and the two between the missing names. No identifier label appears,
// as neither kind is ticked.
TEST_F(InsuredDialogTest, AnEmptyDialogStillGivesTheCaptionsAndExitKeepsWhatWasTyped) {
  frmReshLKK& f = open();
  frmReshLKK2014Osiguren& d = showDialog(f);
  EXPECT_EQ(d.Summary(), QStringLiteral("Имена:   ; \r\nАдрес: Област ; Нас. място: ; Адрес: \r\nМесторабота: \r\n"
                                        "Адрес: Област ; Нас. място: ; Адрес: "));
  d.txtEGNIme3->setText(QStringLiteral("Иванова"));
  d.cmdExit_Click();
  EXPECT_EQ(f.lblOsiguren->Caption(), QString());
  EXPECT_EQ(frmReshLKK2014Osiguren::instance().txtEGNIme3->Text(), QStringLiteral("Иванова"));
}

// Clear unpicks the regions but keeps their 28 entries, so the dialog can be filled in again at
// once. The summary on the decision form is left alone; accepting the dialog is what rewrites it.
TEST_F(InsuredDialogTest, ClearEmptiesTicksAndRegionsAndWithdrawsSave) {
  frmReshLKK& f = open();
  frmReshLKK2014Osiguren& d = showDialog(f);
  d.txtEGNIme1->setText(QStringLiteral("Мария"));
  d.chkLNCH->setValue(1);
  d.cboEGNOblast->setListIndex(2);
  f.lblOsiguren->setCaption(QStringLiteral("Имена: Мария"));
  // Save is switched on by hand, and after the edits above, since those would withdraw it
  // themselves and hide whether Clear does.
  f.mnuReshSave->setEnabled(true);
  d.cmdClear_Click();
  EXPECT_FALSE(f.mnuReshSave->enabled());
  EXPECT_EQ(d.txtEGNIme1->Text(), QString());
  EXPECT_EQ(d.chkLNCH->Value(), 0);
  EXPECT_EQ(d.cboEGNOblast->ListIndex(), -1);
  EXPECT_EQ(d.cboEGNOblast->ListCount(), 28);
  EXPECT_EQ(d.cboFirmOblast->ListIndex(), -1);
  EXPECT_EQ(f.lblOsiguren->Caption(), QStringLiteral("Имена: Мария"));
}

// The "x" is swallowed without moving the focus, so "85x05" fills boxes 0 to 3 and ends in box 4.
// Backspace in that empty box steps back to box 3, and Left goes on to box 2.
TEST_F(InsuredDialogTest, IdentifierBoxesTakeDigitsAndMoveAlong) {
  frmReshLKK& f = open();
  frmReshLKK2014Osiguren& d = showDialog(f);
  activate(d);
  focusOn(d.txtEGN[0]);
  type(QStringLiteral("85x05"));
  EXPECT_EQ(d.txtEGN.joined(), QStringLiteral("8505"));
  EXPECT_EQ(focused(), d.txtEGN[4]);
  key(Qt::Key_Backspace);
  EXPECT_EQ(focused(), d.txtEGN[3]);
  key(Qt::Key_Left);
  EXPECT_EQ(focused(), d.txtEGN[2]);
}

// ---------------------------------------------------------------------------

class AnnulmentTest : public LKKTest {
 protected:
  // The window is reached through the menu button, so whatever the menu does before showing it is
  // tested too. As in showDialog, the callback must be set before the click.
  frmReshenieLKKNullEnd& openAnnulment() {
    frmMainMenuLKK::instance().Show();
    frmReshenieLKKNullEnd* seen = nullptr;
    ModalSeam::onNextModal([&](Form& f) { seen = static_cast<frmReshenieLKKNullEnd*>(&f); });
    frmMainMenuLKK::instance().Command1_Click();
    EXPECT_NE(seen, nullptr);
    return frmReshenieLKKNullEnd::instance();
  }
  static void fill(frmReshenieLKKNullEnd& a, const QString& number, const QString& regNo, const QString& reason,
                   const QString& date) {
    a.txtReshNom->setText(number);
    SpreadOverRow(a.txtBolnicaNom, regNo);
    a.txtReasonDel->setText(reason);
    // A null date leaves the placeholder letters in the row, whereas an empty but not null string
    // is spread and overwrites them. Callers choose between the two with QString() and "".
    if (!date.isNull()) SpreadOverRow(a.txtPer1, date);
  }
};

// Each case gets one step further than the one before, so the message tells which check came
// first. The number needs a value, the registration number ten digits and the reason more than
// blanks. "1003202" is one digit short, and "31042026" has the full length but names a day that
// April does not have.
TEST_F(AnnulmentTest, ChecksRunInTheirOrder) {
  // The answer "2" stands for a decision that was not found. Its message shows the number without
  // the blanks typed around it.
  LKKHooks::FindLKKInDB = [](const QString&, const QString&, int&, const QString&, const QString&) {
    return QStringLiteral("2");
  };
  LKKHooks::SaveLKKToDB = [](double, int&) { return QStringLiteral("0"); };
  const QString reg = QStringLiteral("0302211001");
  const struct {
    QString number, regNo, reason, date, message;
  } cases[] = {
      {"", "", "", "", "Не е въведен номер на решение за заличаване."},
      {" 125 ", "030221100", "", "", "Непълен рег. номер на леч. заведение."},
      {"125", reg, "  ", "", "Не е въведена причина за анулиране на Решение на ЛКК."},
      {"125", reg, "грешка", QString(), "Не е попълнена или некоректна дата от книгата за решения на ЛКК."},
      {"125", reg, "грешка", "1003202", "Не е попълнена или некоректна дата от книгата за решения на ЛКК."},
      {"125", reg, "грешка", "31042026", "Не е попълнена или некоректна дата от книгата за решения на ЛКК."},
      {" 125 ", reg, "грешка", "10032026", "Липсва издадено решение на ЛКК с номер 125."},
  };
  for (const auto& c : cases) {
    frmReshenieLKKNullEnd& a = openAnnulment();
    // The placeholders of the date pass the length test and fail as a date.
    fill(a, c.number, c.regNo, c.reason, c.date);
    MsgBoxSeam::clearShown();
    a.Command1_Click();
    EXPECT_EQ(MsgBoxSeam::texts(), QStringList{c.message}) << c.message.toStdString();
    EXPECT_EQ(a.txtReshNom->Text(), c.number);  // nothing is emptied
    a.Command2_Click();
  }
}

// The look-up can succeed and still forbid the annulment through its annulled flag. On the second
// click the flag is still 1, but the failure text wins and is shown without its leading "1".
TEST_F(AnnulmentTest, RefusesAnAnnulledDecisionAndReportsALookUpFailure) {
  int annulledFlag = 1;
  QString result = QStringLiteral("0");
  QStringList asked;
  LKKHooks::FindLKKInDB = [&](const QString& field, const QString& value, int& annulled, const QString& dateField,
                              const QString& date) {
    asked << field << value << dateField << date;
    annulled = annulledFlag;
    return result;
  };
  int saves = 0;
  LKKHooks::SaveLKKToDB = [&](double, int&) {
    ++saves;
    return QStringLiteral("0");
  };
  frmReshenieLKKNullEnd& a = openAnnulment();
  fill(a, QStringLiteral("125"), QStringLiteral("0302211001"), QStringLiteral("грешка"), QStringLiteral("10032026"));
  a.Command1_Click();
  // The arguments are compared before the second click, which would append four more entries to
  // the list.
  EXPECT_EQ(asked, (QStringList{"LKKCertificateNumber", "125", "DateIssued", "10032026"}));
  result = QStringLiteral("1Грешка при четене");
  a.Command1_Click();
  EXPECT_EQ(MsgBoxSeam::texts(),
            (QStringList{"Решение на ЛКК с номер 125 е вече анулирано.", "Грешка при четене"}));
  EXPECT_EQ(saves, 0);
}

TEST_F(AnnulmentTest, StoresTheAnnulmentFromAnEmptyDecisionAndEmptiesTheWindow) {
  // A decision form left from before must not lend its data to the annulment record.
  open().txtReshNom->setText(QStringLiteral("999"));
  frmReshLKK2014Osiguren::instance().txtEGNIme1->setText(QStringLiteral("Мария"));
  LKKHooks::FindLKKInDB = [](const QString&, const QString&, int& annulled, const QString&, const QString&) {
    annulled = 0;
    return QStringLiteral("0");
  };
  double modeSeen = -1;
  QString numberSeen, nameSeen, formNumberSeen;
  // The writer takes its data from the forms, so the hook reads them at the moment of saving. The
  // annulment window must still hold "125", while the decision form and the insured person's
  // dialog must be empty.
  LKKHooks::SaveLKKToDB = [&](double mode, int& newNumber) {
    modeSeen = mode;
    numberSeen = frmReshenieLKKNullEnd::instance().txtReshNom->Text();
    formNumberSeen = frmReshLKK::instance().txtReshNom->Text();
    nameSeen = frmReshLKK2014Osiguren::instance().txtEGNIme1->Text();
    newNumber = 8;
    return QStringLiteral("0");
  };
  frmReshenieLKKNullEnd& a = openAnnulment();
  EXPECT_FALSE(frmReshLKK::isLoaded());
  EXPECT_EQ(row(a.txtPer1), QStringLiteral("д|д|м|м|г|г|г|г"));
  activate(a);
  focusOn(a.txtReshNom);
  type(QStringLiteral("125"));
  key(Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(focused(), a.txtPer1[0]);
  type(QStringLiteral("10032026"));
  focusOn(a.txtBolnicaNom[0]);
  type(QStringLiteral("0302211001"));
  a.txtReasonDel->setText(QStringLiteral("грешно въведено"));
  a.Command1_Click();
  EXPECT_EQ(modeSeen, 3);
  EXPECT_EQ(numberSeen, QStringLiteral("125"));
  EXPECT_EQ(formNumberSeen, QString());
  EXPECT_EQ(nameSeen, QString());
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{"Заличаване на Решението е записано!"});
  // The hook itself loaded the decision form by calling instance(), so the form has to be unloaded
  // after the writer returns.
  EXPECT_FALSE(frmReshLKK::isLoaded());
  EXPECT_FALSE(frmBigForm::isLoaded());
  EXPECT_EQ(row(a.txtPer1), QStringLiteral("|||||||"));
  EXPECT_EQ(a.txtBolnicaNom.joined(), QString());
  EXPECT_EQ(a.txtReasonDel->Text(), QString());
  // At once again: the number is missing.
  MsgBoxSeam::clearShown();
  // The window stays usable after a success, and since it was emptied a second click stops at the
  // first check instead of storing the annulment twice.
  a.Command1_Click();
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{"Не е въведен номер на решение за заличаване."});
}

// A failed write empties the window just as a success does, so the user has to type everything
// again. Failed checks, in contrast, leave the input as it was.
TEST_F(AnnulmentTest, AWriterFailureIsShownAndTheWindowIsEmptied) {
  LKKHooks::FindLKKInDB = [](const QString&, const QString&, int& annulled, const QString&, const QString&) {
    annulled = 0;
    return QStringLiteral("0");
  };
  LKKHooks::SaveLKKToDB = [](double, int&) { return QStringLiteral("1Грешка при запис на реш. на ЛКК: диск"); };
  frmReshenieLKKNullEnd& a = openAnnulment();
  fill(a, QStringLiteral("125"), QStringLiteral("0302211001"), QStringLiteral("грешка"), QStringLiteral("10032026"));
  a.Command1_Click();
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{"Грешка при запис на реш. на ЛКК: диск"});
  EXPECT_EQ(a.txtReshNom->Text(), QString());
}

// With no hooks installed one message appears, and the input is kept because nothing was
// attempted.
TEST_F(AnnulmentTest, WithoutTheStoreNothingIsClaimed) {
  frmReshenieLKKNullEnd& a = openAnnulment();
  fill(a, QStringLiteral("125"), QStringLiteral("0302211001"), QStringLiteral("грешка"), QStringLiteral("10032026"));
  a.Command1_Click();
  ASSERT_EQ(MsgBoxSeam::texts().size(), 1);
  EXPECT_TRUE(MsgBoxSeam::texts()[0].contains(QStringLiteral("не е достъпна")));
  EXPECT_EQ(a.txtReshNom->Text(), QStringLiteral("125"));
}

// ---------------------------------------------------------------------------

using LKKMenuTest = LKKTest;

TEST_F(LKKMenuTest, TheOperationChoiceOpensTheMenu) {
  InstallLKKMenuHooks();
  frmOper& o = frmOper::instance();
  o.Show();
  o.optBL_LKK[1]->click();
  EXPECT_FALSE(o.isVisible());
  EXPECT_TRUE(frmMainMenuLKK::instance().visibleFlag());
  // The hook is global and would otherwise stay installed for the tests that follow.
  MenuHooks::openLKKMenu = nullptr;
}

// The mode is a global that outlasts the window that set it: export leaves 4, printing does not
// touch it, and opening the decision form puts it back to 0. Export also differs in leaving the
// menu on screen.
TEST_F(LKKMenuTest, ButtonsSetTheModeAndOpenTheirWindows) {
  frmMainMenuLKK& m = frmMainMenuLKK::instance();
  m.Show();
  EXPECT_EQ(m.Caption(), QStringLiteral("Тамбр-версия 2.0"));
  int exports = 0;
  LKKHooks::ExportLKK = [&] { ++exports; };
  m.cmdBLExport_Click();
  EXPECT_EQ(LKKMode, 4);
  EXPECT_EQ(exports, 1);
  EXPECT_TRUE(m.visibleFlag());
  // Printing leaves the mode as the last button set it.
  m.Command2_Click();
  EXPECT_EQ(LKKMode, 4);
  EXPECT_TRUE(frmPrintReshLKK::instance().visibleFlag());
  EXPECT_FALSE(m.visibleFlag());
  EXPECT_EQ(frmBigForm::instance().Caption(), QStringLiteral("Отпечатване на решение на ЛКК"));
  // Leaving the print window brings the menu back. It is fetched through instance() again, so the
  // test does not depend on the same object having been kept.
  frmPrintReshLKK::instance().mnuExit_Click();
  EXPECT_FALSE(frmPrintReshLKK::isLoaded());
  EXPECT_TRUE(frmMainMenuLKK::instance().visibleFlag());
  frmMainMenuLKK::instance().cmdBLOK_Click();
  EXPECT_EQ(LKKMode, 0);
  EXPECT_TRUE(frmReshLKK::instance().visibleFlag());
}

// The first two clicks find no hook and each adds a message, in the order of the clicks. Once
// openUpload is set, the same button calls it.
TEST_F(LKKMenuTest, UploadAndExportSayWhenTheirPartIsMissing) {
  frmMainMenuLKK& m = frmMainMenuLKK::instance();
  m.Show();
  m.Command3_Click();
  m.cmdBLExport_Click();
  ASSERT_EQ(MsgBoxSeam::texts().size(), 2);
  EXPECT_TRUE(MsgBoxSeam::texts()[0].contains(QStringLiteral("\"Подаване на файл към ЗКФ\" не е достъпна")));
  EXPECT_TRUE(MsgBoxSeam::texts()[1].contains(QStringLiteral("\"Експорт на Решение на ЛКК\" не е достъпна")));
  int uploads = 0;
  MenuHooks::openUpload = [&] { ++uploads; };
  m.Command3_Click();
  EXPECT_EQ(uploads, 1);
}

// Unloading the frame has the same outcome as Back: the decision form goes with it and the menu
// returns, so the user is not left without a window.
TEST_F(LKKMenuTest, ClosingTheFrameBringsTheMenuBack) {
  open();
  EXPECT_FALSE(frmMainMenuLKK::instance().visibleFlag());
  frmBigForm::instance().Unload();
  EXPECT_FALSE(frmReshLKK::isLoaded());
  EXPECT_TRUE(frmMainMenuLKK::instance().visibleFlag());
}

// Exit is called while a decision is still open, and that form must be unloaded too.
TEST_F(LKKMenuTest, ExitEndsTheProgram) {
  open();
  frmMainMenuLKK::instance().cmdExit_Click();
  EXPECT_TRUE(ProgramEnding());
  EXPECT_FALSE(frmReshLKK::isLoaded());
}

}  // namespace
