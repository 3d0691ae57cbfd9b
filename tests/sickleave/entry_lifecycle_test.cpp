// The entry form as a whole: its load and presets, the checks, issuing,
// printing, a new sick leave, the hand-off to its dialogs and the main menu's openers.
#include <algorithm>

#include "common/core/lists.h"
#include "platform/ui/printing.h"
#include "registration/menuhooks.h"
#include "sickleave/forms/blroutines.h"
#include "sickleave/forms/frmBLNullEnd.h"
#include "sickleave/forms/frmBList2014Osiguren.h"
#include "sickleave/forms/frmNotes.h"
#include "sickleave/forms/menuinstall.h"

#include "entryfixture.h"

namespace {

using LifeTest = EntryFormTest;

// Checks what a freshly opened form holds before anyone touches it: the number passed in, today's
// date, the practice, the doctor, the address and the filled lists. Checking is the one command
// ready for use. Issuing is disabled, and printing is both disabled and hidden.
TEST_F(LifeTest, ANewFormForADoctor) {
  frmTarvelist2014& f = open(QStringLiteral("E20260000123"));
  EXPECT_EQ(MenuAction, 100);
  EXPECT_EQ(f.max_note, 99);
  EXPECT_EQ(f.YovraNum, QStringLiteral("E20260000123"));
  EXPECT_EQ(f.txtKelv.joined(), QStringLiteral("E20260000123"));
  // Day, month and year take two boxes each: 16 March 2026 is 16 03 26. The expected date is fixed
  // because the program's clock is.
  EXPECT_EQ(row(f.txtDataIzdaden), QStringLiteral("1|6|0|3|2|6")) << "today by the program's clock";
  EXPECT_FALSE(f.mnuGo->enabled());
  EXPECT_FALSE(f.mnuPrint->enabled());
  EXPECT_FALSE(f.mnuPrint->visible());
  EXPECT_TRUE(f.mnuCheck->enabled());
  EXPECT_TRUE(f.lblIzdavane->visible());
  EXPECT_EQ(f.lblAnulirane->Caption(), QString());

  EXPECT_EQ(f.txtBolnicaNom.joined(), QStringLiteral("2201111001"));
  EXPECT_EQ(f.txtBolnicaIme->Text(), QStringLiteral("АИПСМП Д-Р ИВАНОВ"));
  // The expected text is worked out from the same number by VidLZ, so the test holds the form to
  // that function and not to one wording.
  EXPECT_EQ(f.txtBolnicaVid->Text(), VidLZ(QStringLiteral("2201111001")));
  EXPECT_EQ(f.chkLekar->Value(), 1);
  EXPECT_EQ(f.chkLKK->Value(), 0);
  EXPECT_EQ(f.txtLekar1.joined(), QStringLiteral("1234567890"));
  // A single doctor fills the first row of number boxes. The second row belongs to a commission
  // and must stay empty.
  EXPECT_EQ(f.txtLekar2.joined(), QString());
  EXPECT_EQ(f.txtLekarFam1->Text(), QStringLiteral("ИВАНОВ"));
  EXPECT_EQ(f.txtLekarIme1->Text(), QStringLiteral("ИВАН"));
  EXPECT_EQ(f.txtLekarIme3->Text(), QStringLiteral("ИВАНОВ"));
  EXPECT_EQ(f.cboBolOblast->Text(), QStringLiteral("Варна"));
  EXPECT_EQ(f.txtBolNasMiasto->Text(), QStringLiteral("ВАРНА"));
  EXPECT_EQ(f.txtBolAddress->Text(), QStringLiteral("УЛ. ПРИМОРСКА 12"));
  EXPECT_EQ(f.txtKlinika->Text(), QStringLiteral("ВЪТРЕШНО"));
  EXPECT_EQ(f.cboReasonE->ListCount(), 26);
  EXPECT_EQ(f.cboMama->ListCount(), 12);
  EXPECT_EQ(f.cboMKBE->ListCount(), 3);
  EXPECT_FALSE(f.optLkkVid[0]->Value());
}

// The commission's type code decides which kind is ticked at load: an empty code counts like "0"
// and ticks the general kind, "1" ticks the special one, and "7" ticks neither.
TEST_F(LifeTest, ANewFormForACommission) {
  struct Case {
    const char* typeCode;
    bool general, special;
  } cases[] = {{"", true, false}, {"0", true, false}, {"1", false, true}, {"7", false, false}};
  for (const Case& c : cases) {
    registerDoctor();
    registerCommission(QString::fromLatin1(c.typeCode));
    frmTarvelist2014& f = open();
    EXPECT_EQ(f.chkLKK->Value(), 1);
    EXPECT_EQ(f.chkLekar->Value(), 0);
    EXPECT_TRUE(f.Label41->visible());
    EXPECT_TRUE(f.txtLKKVid->visible());
    EXPECT_EQ(f.txtLKKVid->Text(), QStringLiteral("обща"));
    // The three members' numbers, ten digits each, are joined into one string of thirty, so a
    // digit in a wrong row or a number cut short shows up at once.
    EXPECT_EQ(f.txtLekar1.joined() + f.txtLekar2.joined() + f.txtLekar3.joined(),
              QStringLiteral("123456789022222222223333333333"));
    EXPECT_EQ(f.txtLekarFam2->Text(), QStringLiteral("ПЕТРОВ"));
    EXPECT_EQ(f.txtLekarFam3->Text(), QStringLiteral("ГЕОРГИЕВА"));
    EXPECT_EQ(f.txtLekarIme1->Text(), QString()) << "a commission has no issuing doctor";
    EXPECT_EQ(f.optLkkVid[0]->Value(), c.general) << c.typeCode;
    EXPECT_EQ(f.optLkkVid[1]->Value(), c.special) << c.typeCode;
    // The presets come with the loading of the form, so it is unloaded before the next type code
    // is registered. The pending events are run so that nothing of the old form reaches the next
    // round.
    frmTarvelist2014::unload();
    QApplication::processEvents();
  }
}

// Follows one form through passed and failed checks. A series other than Latin E, in either case,
// brings a warning but does not stop a passed check from enabling the issue command.
TEST_F(LifeTest, ChecksWarnAboutTheSeriesAndEnableIssue) {
  frmTarvelist2014& f = open();
  // The hook below keeps references to both variables. Setting pass to false later therefore
  // changes its verdict without installing it again.
  QList<double> modes;
  bool pass = true;
  // The check answers through the global BLCheckOK and returns nothing, so a replacement has to
  // set that variable, or the form acts on an old verdict.
  BLHooks::CheckBL = [&](double mode) {
    modes << mode;
    BLCheckOK = pass;
  };
  struct Case {
    QString series;
    bool warned;
  } cases[] = {{"E", false}, {"e", false}, {"P", true}, {QStringLiteral("Е"), true}, {"", true}};
  for (const Case& c : cases) {
    MsgBoxSeam::clearShown();
    // A changed text withdraws issuing, so the enabled command seen after the check is the work of
    // this round's check and not left from the one before.
    f.txtKelv[0]->setText(c.series);
    f.mnuCheck->trigger();
    EXPECT_EQ(MsgBoxSeam::texts().size(), c.warned ? 1 : 0) << c.series.toStdString();
    EXPECT_TRUE(f.mnuGo->enabled());
  }
  // The messages are cleared at the start of a round, not at its end, so the one warning of the
  // last row, the empty series, is still there to be read.
  ASSERT_EQ(MsgBoxSeam::texts().size(), 1);
  EXPECT_EQ(MsgBoxSeam::texts()[0], QStringLiteral("Болничният лист не е със серия Е и \r\nи няма да може да бъде "
                                                   "подаден е електронен вид в ЗКФ!"));
  // A failed check leaves "Издаване" as it was; a change takes it back.
  pass = false;
  f.mnuCheckZKF->trigger();
  EXPECT_TRUE(f.mnuGo->enabled());
  f.txtIstoiria->setText(QStringLiteral("5"));
  EXPECT_FALSE(f.mnuGo->enabled());
  f.mnuCheckZKF->trigger();
  EXPECT_FALSE(f.mnuGo->enabled());
  // The two check commands differ in the mode they pass: mnuCheck, used first, gives 0 and
  // mnuCheckZKF, used last, gives 1.
  EXPECT_EQ(modes.back(), 1);
  EXPECT_EQ(modes.front(), 0);
}

// Goes the whole way from issuing to paper. The hook takes the place of the save dialog and
// reports success through BLSaved. After that the form is locked, checking and issuing are
// disabled, and printing becomes visible and enabled.
TEST_F(LifeTest, IssuingStoredForLaterShowsPrint) {
  frmTarvelist2014& f = open();
  bool lockedWhileOpen = false;
  BLHooks::ShowSaveZKF = [&] {
    // Read inside the hook because the lock has to be in force while the dialog is open. A look at
    // the frames afterwards could not tell when they were locked.
    lockedWhileOpen = !f.frameMed->isEnabled() && !f.frameKelv->isEnabled();
    // BLSaved tells the form that the sick leave was stored. The row number set next to it must
    // come back when the printed row is marked, as checked below.
    BLSaved = 1;
    f.row_num_print = 7;
  };
  f.mnuGo->setEnabled(true);
  f.mnuGo->trigger();
  EXPECT_TRUE(lockedWhileOpen);
  EXPECT_TRUE(f.mnuPrint->visible());
  EXPECT_TRUE(f.mnuPrint->enabled());
  EXPECT_FALSE(f.mnuCheck->enabled());
  EXPECT_FALSE(f.mnuCheckZKF->enabled());
  EXPECT_FALSE(f.mnuGo->enabled());
  EXPECT_FALSE(f.frameBolnica->isEnabled());

  QList<int> marked;
  // Records the row numbers it is given, so the test can see that printing marks row 7, and does
  // so once.
  BLHooks::SetBLPrinted = [&](int n) {
    marked << n;
    return QStringLiteral("0");
  };
  f.txtNote->setText(QStringLiteral("За анкета."));
  f.txtNotice->setText(QStringLiteral("  XII  "));
  // Writing the two notes has just withdrawn the print command, as a change of text does, so it is
  // enabled again by hand.
  f.mnuPrint->setEnabled(true);
  // The expected count is relative to this value, so pages printed earlier do not matter.
  const int before = PrintSeam::printCount();
  f.mnuPrint->trigger();
  EXPECT_EQ(PrintSeam::printCount(), before + 1);
  EXPECT_EQ(marked, QList<int>{7});
  // The caption printed joins both notes with a line break between them, and the additional one
  // loses its outer spaces: "  XII  " becomes "XII".
  EXPECT_EQ(f.lblNote->Caption(), QStringLiteral("Бележки: За анкета.\r\nXII"));
  // The screen look is back.
  EXPECT_FALSE(f.lblNote->visible());
  EXPECT_TRUE(f.cboMKBE->visible());
  EXPECT_TRUE(f.txtNote->visible());
  EXPECT_TRUE(f.Command1->visible());
  EXPECT_EQ(f.backColor(), QColor(255, 224, 192));
  EXPECT_EQ(f.lblImena->left(), 2280);
  // The long texts that wrapped on paper are boxes again, with nothing left over them.
  EXPECT_TRUE(f.txtBolnicaVid->isVisible());
  // Counts the labels really present in the frame against those the form knows as its own
  // controls. A label laid over a box for printing and not removed would make the first number
  // larger.
  EXPECT_EQ(f.frameBolnica->findChildren<QLabel*>().size(),
            qsizetype(std::count_if(f.Controls().begin(), f.Controls().end(), [&](Control* c) {
              return c->kind() == Kind::Label && c->widget()->parentWidget() == f.frameBolnica;
            })));
}

// BLSaved = 0 stands for a cancelled dialog. The frames are unlocked and the check commands come
// back, but issuing stays disabled, so the way to it leads through a check again.
TEST_F(LifeTest, IssuingCancelledReturnsToEditing) {
  frmTarvelist2014& f = open();
  BLHooks::ShowSaveZKF = [] { BLSaved = 0; };
  f.mnuGo->setEnabled(true);
  f.mnuGo->trigger();
  EXPECT_TRUE(f.mnuCheck->enabled());
  EXPECT_TRUE(f.mnuCheckZKF->enabled());
  EXPECT_FALSE(f.mnuGo->enabled());
  EXPECT_FALSE(f.mnuPrint->enabled());
  EXPECT_TRUE(f.frameMed->isEnabled());

  // After an online submission was confirmed once, a cancelled dialog leaves the form locked.
  OnlineSent = true;
  // Returning to editing has disabled the command, so it is enabled once more for the second
  // attempt.
  f.mnuGo->setEnabled(true);
  f.mnuGo->trigger();
  EXPECT_FALSE(f.frameMed->isEnabled());
  // Enabled and visible are two separate states: here the command is enabled, yet still not shown.
  EXPECT_TRUE(f.mnuPrint->enabled());
  EXPECT_FALSE(f.mnuPrint->visible());
}

// Fixes the limit of the question: ten free numbers pass silently, nine ask. It also checks that
// No changes nothing and that Yes takes the next number and clears the form.
TEST_F(LifeTest, NewSickLeaveAsksWhenFewNumbersRemain) {
  frmTarvelist2014& f = open();
  // Ten free numbers: no question.
  writeRanges(QStringLiteral("20260000001"), QStringLiteral("20260000010"));
  // A mark to look for later: the box is emptied when a new sick leave starts and keeps 77 when
  // the user declines.
  f.txtNomAmbList->setText(QStringLiteral("77"));
  f.mnuNewKelv->trigger();
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty());
  EXPECT_EQ(f.YovraNum, QStringLiteral("E20260000001"));
  EXPECT_EQ(f.txtKelv.joined(), QStringLiteral("E20260000001"));
  EXPECT_EQ(f.txtNomAmbList->Text(), QString());
  EXPECT_EQ(f.txtLekar1.joined(), QStringLiteral("1234567890"));
  EXPECT_EQ(row(f.txtDataIzdaden), QStringLiteral("1|6|0|3|2|6"));
  // ClearFormBL leaves the reason list empty, so 26 entries here mean that the list has been
  // filled again for the new sick leave.
  EXPECT_EQ(f.cboReasonE->ListCount(), 26);
  EXPECT_EQ(f.cboMKBE->ListCount(), 3);

  // Nine: asked; No leaves the form as it was.
  writeRanges(QStringLiteral("20260000001"), QStringLiteral("20260000010"), QStringLiteral("E20260000001"));
  f.txtNomAmbList->setText(QStringLiteral("77"));
  // The answer is queued before the command runs, because the question is asked and answered
  // inside trigger().
  MsgBoxSeam::answerNext(vbNo);
  f.mnuNewKelv->trigger();
  ASSERT_EQ(MsgBoxSeam::texts().size(), 1);
  EXPECT_EQ(MsgBoxSeam::texts()[0], QStringLiteral("Остават 9  уникални номера. Ще продължите ли?"));
  // Both buttons and the critical icon belong to what is checked, since without the Yes and No
  // buttons the user could not decline.
  EXPECT_EQ(MsgBoxSeam::shown()[0].style, vbYesNo | vbCritical);
  EXPECT_EQ(f.txtNomAmbList->Text(), QStringLiteral("77"));
  EXPECT_EQ(f.txtKelv.joined(), QStringLiteral("E20260000001"));

  MsgBoxSeam::answerNext(vbYes);
  f.mnuNewKelv->trigger();
  // Number 1 of the range 1 to 10 is given as used, which left nine. The refusal did not use up a
  // number, so the next one is 2.
  EXPECT_EQ(f.txtKelv.joined(), QStringLiteral("E20260000002"));
  EXPECT_EQ(f.txtNomAmbList->Text(), QString());
  EXPECT_EQ(BLSaved, 0);
}

// Without a range there is no number to give. The user gets one message and keeps the entered
// data, so the form must not be cleared before a number is found.
TEST_F(LifeTest, NewSickLeaveWithoutFreeNumberKeepsTheForm) {
  frmTarvelist2014& f = open();
  f.txtNomAmbList->setText(QStringLiteral("77"));
  f.mnuNewKelv->trigger();
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Не е въведен диапазон със свободни номера на БЛ!")});
  EXPECT_EQ(f.txtNomAmbList->Text(), QStringLiteral("77"));
}

// The notes live in two places, the text on the entry form and the selection kept by the dialog.
// If just the text were cleared, the dialog would still hold the previous patient's notes, so both
// are checked.
TEST_F(LifeTest, NewSickLeaveCarriesNoNotesOfThePreviousOne) {
  frmTarvelist2014& f = open();
  writeRanges(QStringLiteral("20260000001"), QStringLiteral("20260000100"));
  f.Command4->click();
  frmNotes& notes = frmNotes::instance();
  // Opening the notes with this button sets the limit to 20. A new sick leave has to bring back
  // 99, the value of a freshly opened form.
  EXPECT_EQ(f.max_note, 20);
  // The boxes count from 0 and the notes from 1, so box 4 gives note "5".
  notes.chkNote[4]->setValue(1);
  notes.Command1->click();  // "Приеми"
  ASSERT_EQ(notes.strNotes, QStringLiteral("5"));
  ASSERT_EQ(f.txtNote->Text(), QStringLiteral("За анкета."));

  f.mnuNewKelv->trigger();
  EXPECT_EQ(f.max_note, 99);
  EXPECT_EQ(notes.strNotes, QString());
  EXPECT_EQ(notes.big_strNotes, QString());
  EXPECT_EQ(notes.chkNote[4]->Value(), 0);
  EXPECT_EQ(f.txtNote->Text(), QString());
}

TEST_F(LifeTest, NewSickLeaveUnloadsTheInsuredPersonDialog) {
  frmTarvelist2014& f = open();
  writeRanges(QStringLiteral("20260000001"), QStringLiteral("20260000100"));
  // instance() is called for its effect alone: it loads the dialog, so that there is something to
  // unload. The check at the end uses isLoaded(), which does not bring it back.
  frmBList2014Osiguren::instance();
  f.mnuNewKelv->trigger();
  EXPECT_FALSE(frmBList2014Osiguren::isLoaded());
}

// Opening the notes counts as the start of a change and withdraws issuing at once. Printing is
// withdrawn later, when a changed text arrives in the box.
TEST_F(LifeTest, NotesButtonWithdrawsIssueOnly) {
  frmTarvelist2014& f = open();
  allowIssueAndPrint(f);
  f.Command4->click();
  EXPECT_FALSE(f.mnuGo->enabled());
  EXPECT_TRUE(f.mnuPrint->enabled());
  EXPECT_TRUE(frmNotes::instance().visibleFlag());
}

// Before the dialog opens, the form checks the identifier and the start of the period. A chosen
// ЕГН that is wrong or empty, a missing kind, a short number and an impossible date such as 31
// April each have to end in one message and no dialog.
TEST_F(LifeTest, HandOffToTheInsuredPersonDialog) {
  struct Case {
    const char* egn;
    bool egnKind, lnchKind;
    const char* start;
    const char* message;  // nullptr: the dialog opens
  } cases[] = {
      {"8505104567", false, true, "160326", nullptr},
      {"1234567890", false, true, "160326", nullptr},  // an ЛНЧ is not tested
      {"8505104560", true, false, "160326", "Некоректен идентификатор на пациента."},
      {"", true, false, "160326", "Некоректен идентификатор на пациента."},
      {"8505104567", false, false, "160326", "Въведете коректен идентификатор на пациента!"},
      {"12345", false, true, "160326", "Въведете коректен идентификатор на пациента!"},
      {"8505104567", false, true, "310426", "Грешна по формат дата на начало на период."},
  };
  for (const Case& c : cases) {
    frmTarvelist2014& f = open();
    MsgBoxSeam::clearShown();
    fillRow(f.txtEGN, QString::fromLatin1(c.egn));
    f.chkEGN->setValue(c.egnKind ? 1 : 0);
    f.chkLNCH->setValue(c.lnchKind ? 1 : 0);
    fillRow(f.txtStartSick, QString::fromLatin1(c.start));
    QString opened;
    // The handler is set before the click because a modal dialog holds the caller until it is
    // closed. Hiding the dialog lets click() return.
    ModalSeam::onNextModal([&](Form& dlg) {
      opened = dlg.formName();
      dlg.Hide();
    });
    f.Command1->click();
    if (c.message) {
      EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QString::fromUtf8(c.message)}) << c.egn;
      EXPECT_EQ(opened, QString()) << c.egn;
      // In a refused case the handler was never used. It refers to the local variable opened, so
      // it must be dropped before this round ends, or a later dialog would write to a variable
      // that is gone.
      ModalSeam::clear();
    } else {
      EXPECT_TRUE(MsgBoxSeam::texts().isEmpty()) << c.egn;
      EXPECT_EQ(opened, QStringLiteral("frmBList2014Osiguren")) << c.egn;
      // The dialog receives the identifier with one digit added for its kind: 2 for an ЛНЧ here, 0
      // for an ЕГН in the next test.
      EXPECT_EQ(frmBList2014Osiguren::tmp_egn, QString::fromLatin1(c.egn) + "2");
      EXPECT_EQ(frmBList2014Osiguren::data_izd, QStringLiteral("2026-03-16"));
    }
    // Both forms are unloaded, so the next case starts with neither the identifier nor the ticks
    // of this one.
    frmBList2014Osiguren::unload();
    frmTarvelist2014::unload();
    QApplication::processEvents();
  }
}

TEST_F(LifeTest, AFailedPersonLookUpKeepsTheDialogClosed) {
  frmTarvelist2014& f = open();
  fillRow(f.txtEGN, QStringLiteral("8505104567"));
  f.chkEGN->setValue(1);
  fillRow(f.txtStartSick, QStringLiteral("160326"));
  // The reply is one string: the leading "1" marks a failure and the rest is the text for the
  // user. The message box must show it without that digit.
  BLHooks::LoadOsigurenDB = [](const QString& egn) {
    EXPECT_EQ(egn, QStringLiteral("85051045670"));
    return QStringLiteral("1Грешка при четене");
  };
  f.Command1->click();
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Грешка при четене")});
  // No modal dialog was started without a handler, so the error stopped the hand-off before the
  // dialog.
  EXPECT_TRUE(ModalSeam::unhandled().isEmpty());
}

// Puts the form out of shape first, then clears it. The summary frame is made 1380 higher (900 to
// 2280) and the frame below moved down by as much (5760 to 7140), and both must return to the
// design values.
TEST_F(LifeTest, ClearingKeepsTheICDListAndRestoresTheLayout) {
  frmTarvelist2014& f = open();
  f.lblImena->setCaption(QStringLiteral("Имена: X"));
  f.lblNote->setCaption(QStringLiteral("Бележки: X"));
  f.lblNote->setVisible(true);
  f.frameEGN->setHeight(2280);
  f.frameMed->setTop(7140);
  f.txtEGN[3]->setEnabled(false);
  ClearFormBL();
  // Of the four lists just this one keeps its entries. Whoever goes on working with the form after
  // clearing has to fill the other three again.
  EXPECT_EQ(f.cboMKBE->ListCount(), 3);
  EXPECT_EQ(f.cboReasonE->ListCount(), 0);
  EXPECT_EQ(f.cboMama->ListCount(), 0);
  EXPECT_EQ(f.cboBolOblast->ListCount(), 0);
  EXPECT_EQ(f.txtKelv.joined(), QString());
  EXPECT_EQ(f.lblImena->Caption(), QString());
  EXPECT_EQ(f.Label41->Caption(), QStringLiteral("Вид ЛКК:"));
  EXPECT_FALSE(f.lblNote->visible());
  EXPECT_EQ(f.frameEGN->height(), 900);
  EXPECT_EQ(f.frameMed->top(), 5760);
  EXPECT_EQ(f.Height(), 15255);
  EXPECT_FALSE(frmBList2014Osiguren::isLoaded()) << "nothing to clear in a dialog that is not there";

  DisableFormBL();
  EXPECT_FALSE(f.frameBolnica->isEnabled());
  EnableFormBL();
  EXPECT_TRUE(f.frameBolnica->isEnabled());
  // This box was disabled by itself before the clearing, so enabling the frame around it would not
  // be enough to make it usable.
  EXPECT_TRUE(f.txtEGN[3]->enabled());
}

// The window has to grow together with the summary, or the signers' frame at the bottom would be
// cut off. After clearing, the lowest part must fit again.
TEST_F(LifeTest, TheSignersStayInSightWhenTheSummaryGrows) {
  frmTarvelist2014& f = open();
  frmBList2014Osiguren::instance().cmdOK_Click();  // "Приеми" enlarges the summary and the window
  // The new sizes are measured only after the pending layout events have run.
  QApplication::processEvents();
  ASSERT_EQ(f.frameEGN->height(), 2280);
  // QWidget::height() is named in full because the control's own height() answers in design units,
  // such as the 2280 above, while mapTo() works in pixels. Mixing the two would make the
  // comparison meaningless.
  const QPoint bottom = f.Frame12->mapTo(f.client(), QPoint(0, f.Frame12->QWidget::height()));
  EXPECT_LE(bottom.y(), f.client()->height());
  ClearFormBL();
  QApplication::processEvents();
  const QPoint bottom2 = f.frameMed->mapTo(f.client(), QPoint(0, f.frameMed->QWidget::height()));
  EXPECT_LE(bottom2.y(), f.client()->height()) << "the design layout is whole again";
}

TEST_F(LifeTest, MainMenuOpenersShowTheWorkWindows) {
  // The main menu reaches the windows through MenuHooks, so the hooks are installed before the
  // first opener is called.
  InstallSickLeaveMenuHooks();
  BLMode = 1;
  // The second argument is kept by the form as DiapNum, checked below together with the number.
  MenuHooks::openIssue(QStringLiteral("E20260000042"), 3);
  ASSERT_TRUE(frmTarvelist2014::isLoaded());
  frmTarvelist2014& f = frmTarvelist2014::instance();
  EXPECT_EQ(f.txtKelv.joined(), QStringLiteral("E20260000042"));
  EXPECT_EQ(f.DiapNum, 3);
  EXPECT_TRUE(f.visibleFlag());

  QString opened;
  // The annulment window is modal, so its handler has to be in place before the opener is called.
  ModalSeam::onNextModal([&](Form& dlg) {
    opened = dlg.formName();
    dlg.Hide();
  });
  BLMode = 3;
  MenuHooks::openAnnulment();
  QApplication::processEvents();
  EXPECT_EQ(opened, QStringLiteral("frmBLNullEnd"));
  // Opening the annulment must also unload the entry form left from the first opener. From here on
  // the reference f may not be used.
  EXPECT_FALSE(frmTarvelist2014::isLoaded());
}

// The command unloads the very form it belongs to, so the checks after it use static functions and
// globals and no longer the reference f.
TEST_F(LifeTest, BackUnloadsTheFormAndShowsTheMainMenu) {
  frmTarvelist2014& f = open();
  f.mnuMenu->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(frmTarvelist2014::isLoaded());
  EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmMainMenu")));
  EXPECT_EQ(MenuAction, 100);
}

}  // namespace
