// The decision form's presets, pickers, the withdrawal of "Запис" and the
// states of its menu.
#include <functional>

#include "lkk/forms/frmMainMenuLKK.h"
#include "lkk/forms/frmReshLKK2014Osiguren.h"
#include "lkk/forms/lkkroutines.h"
#include "lkkfixture.h"
#include "platform/ui/form.h"
#include "platform/ui/printing.h"

namespace {

using DecisionFormTest = LKKTest;

// A fresh form carries the commission's own data but nothing of a decision yet. The lists are
// already filled, as their counts show, so ListIndex -1 means that nothing is picked.
TEST_F(DecisionFormTest, OpensPresetWithSaveWithdrawnAndPrintHidden) {
  frmReshLKK& f = open();
  EXPECT_FALSE(frmMainMenuLKK::instance().visibleFlag());
  EXPECT_EQ(LKKMode, 0);
  EXPECT_FALSE(f.mnuReshSave->enabled());
  EXPECT_FALSE(f.mnuPrint->visible());
  EXPECT_FALSE(f.mnuPrint->enabled());
  EXPECT_TRUE(f.mnuReshCheck->enabled());
  EXPECT_EQ(f.txtBolnicaNom.joined(), QStringLiteral("0302211001"));
  EXPECT_EQ(f.txtLZIme->Text(), QStringLiteral("МБАЛ СВЕТА АННА - ВАРНА АД"));
  EXPECT_EQ(f.cboBolOblast->Text(), QStringLiteral("Варна"));
  EXPECT_EQ(f.txtBolNasMiasto->Text(), QStringLiteral("Варна"));
  EXPECT_EQ(f.txtBolAddress->Text(), QStringLiteral("бул. Цар Освободител 100"));
  EXPECT_EQ(f.cboVidLKK->Text(), QStringLiteral("специализирана"));
  EXPECT_EQ(f.txtVidLKK->Text(), QStringLiteral("специализирана по вътрешни болести"));
  EXPECT_FALSE(f.txtJalbaOt->enabled());
  for (ComboBox* c : {f.cboBolOblast1, f.cboVidJalba, f.Combo2, f.cboReshenie, f.cboMKBE, f.cboLekar1})
    EXPECT_EQ(c->ListIndex(), -1) << c->name().toStdString();
  EXPECT_EQ(f.cboMKBE->ListCount(), 3);
  EXPECT_EQ(f.Combo2->ListCount(), 2);
  EXPECT_EQ(f.cboVidJalba->ListCount(), 7);
  EXPECT_EQ(f.cboLekar2->List(1), QStringLiteral("Петър Петров"));
  EXPECT_EQ(row(f.txtStartWork11), QStringLiteral("д|д|м|м|г|г|г|г"));
  EXPECT_EQ(f.lblKelv->Caption(), QStringLiteral("болничен лист №"));
}

// An empty registration code counts like "0" and gives the general kind, while an unknown one such
// as "9" or "x" leaves the picker without text instead of falling back to a default.
TEST_F(DecisionFormTest, KindOfCommissionFromTheRegistration) {
  const struct {
    const char* code;
    const char* kind;
  } cases[] = {{"1", "специализирана"}, {"0", "обща"}, {"", "обща"}, {"9", ""}, {"x", ""}};
  for (const auto& c : cases) {
    registerCommission(QString::fromUtf8(c.code));
    frmReshLKK& f = open();
    EXPECT_EQ(f.cboVidLKK->Text(), QString::fromUtf8(c.kind)) << c.code;
    // Back unloads the form, so the next pass opens a new one that takes its preset from the newly
    // registered code.
    f.mnuReshBack_Click();
  }
}

// A pick copies the family name and the УИН into the boxes of that member; a speciality typed
// earlier must survive it. The УИН rows are numbered one behind the members: the third uses
// txtUIN2, the first txtUIN.
TEST_F(DecisionFormTest, MemberPickerFillsItsOwnRowButNotTheSpeciality) {
  frmReshLKK& f = open();
  f.txtLekar1Spec->setText(QStringLiteral("вътрешни болести"));
  f.cboLekar1->setListIndex(1);
  EXPECT_EQ(f.txtLekar1Fam->Text(), QStringLiteral("Петров"));
  EXPECT_EQ(f.txtUIN.joined(), QStringLiteral("2222222222"));
  EXPECT_EQ(f.txtLekar1Spec->Text(), QStringLiteral("вътрешни болести"));
  f.cboLekar3->setListIndex(0);
  EXPECT_EQ(f.txtLekar3Fam->Text(), QStringLiteral("Георгиев"));
  EXPECT_EQ(f.txtUIN2.joined(), QStringLiteral("1234567890"));
  EXPECT_EQ(f.txtLekar2Fam->Text(), QString());
}

TEST_F(DecisionFormTest, DiagnosisPickerSpreadsTheCodeAndTakesTheName) {
  frmReshLKK& f = open();
  // The row first gets a code that fills all five boxes. "J00" must then overwrite three of them
  // and empty the other two, otherwise the row would read "J00.0".
  SpreadOverRow(f.txtDiagMKB, QStringLiteral("A00.0"));
  f.cboMKBE->setListIndex(1);  // "J00::Остър назофарингит (хрема)"
  EXPECT_EQ(row(f.txtDiagMKB), QStringLiteral("J|0|0||"));
  EXPECT_EQ(f.txtDiagMKBtxt->Text(), QStringLiteral("Остър назофарингит (хрема)"));
}

TEST_F(DecisionFormTest, ComplainantKindLocksTheBoxForInstitutionsOnly) {
  frmReshLKK& f = open();
  f.cboVidJalba->setListIndex(2);  // "ЗКФ"
  EXPECT_EQ(f.txtJalbaOt->Text(), QStringLiteral("ЗКФ"));
  EXPECT_FALSE(f.txtJalbaOt->enabled());
  // Index 6 is the last of the seven entries. It unlocks the box without emptying it, so the name
  // copied by the previous pick stays for the user to overtype.
  f.cboVidJalba->setListIndex(6);  // "Други"
  EXPECT_TRUE(f.txtJalbaOt->enabled());
  EXPECT_EQ(f.txtJalbaOt->Text(), QStringLiteral("ЗКФ"));
}

// Every change of the decision's content withdraws "Запис", whatever the
// control and however the change comes; moving about does not.
TEST_F(DecisionFormTest, EveryChangeOfTheDecisionWithdrawsSave) {
  frmReshLKK& f = open();
  installCheck(true);
  auto dialog = [] { return &frmReshLKK2014Osiguren::instance(); };
  // The changes are stored as functions so that each runs after the loop has enabled Save again.
  // All cases share one form and their edits pile up, so a new case must alter the value that the
  // earlier ones left.
  const struct {
    const char* what;
    std::function<void()> change;
    bool withdrawn;
  } cases[] = {
      {"typing the number", [&] { focusOn(f.txtReshNom); type(QStringLiteral("7")); }, true},
      {"typing the documents", [&] { focusOn(f.txtDocs); type(QStringLiteral("ЯМР")); }, true},
      {"typing the reasons", [&] { focusOn(f.txtMotivi); type(QStringLiteral("Мотив")); }, true},
      {"typing the copies", [&] { focusOn(f.txtKopie); type(QStringLiteral("2")); }, true},
      {"typing the chairman's УИН", [&] { focusOn(f.txtUIN[0]); type(QStringLiteral("5")); }, true},
      {"typing the last day reviewed", [&] { focusOn(f.txtStartWork1[0]); type(QStringLiteral("0")); }, true},
      {"typing the issuer's number", [&] { focusOn(f.txtBolnicaNomOt[0]); type(QStringLiteral("0")); }, true},
      {"typing the ICD code", [&] { focusOn(f.txtDiagMKB[0]); type(QStringLiteral("J")); }, true},
      {"typing the issuer's address", [&] { focusOn(f.txtBolAddress1); type(QStringLiteral("ул")); }, true},
      {"picking a diagnosis", [&] { f.cboMKBE->setListIndex(2); }, true},
      {"picking the conclusion", [&] { f.cboReshenie->setListIndex(0); }, true},
      {"picking the legal ground", [&] { f.Combo2->setListIndex(1); }, true},
      {"picking the issuer's region", [&] { f.cboBolOblast1->setListIndex(3); }, true},
      {"picking a member", [&] { f.cboLekar2->setListIndex(2); }, true},
      {"picking the complainant", [&] { f.cboVidJalba->setListIndex(0); }, true},
      {"the insured person's name", [&] { dialog()->txtEGNIme1->setText(QStringLiteral("Мария")); }, true},
      {"the insured person's identifier", [&] { dialog()->txtEGN[0]->setText(QStringLiteral("8")); }, true},
      {"the kind of identifier", [&] { dialog()->chkLNCH->setValue(1); }, true},
      {"the insured person's region", [&] { dialog()->cboEGNOblast->setListIndex(2); }, true},
      {"the employer", [&] { dialog()->txtFirmName->setText(QStringLiteral("Варна Пласт")); }, true},
      {"arrows in a row", [&] { focusOn(f.txtPer1[0]); key(Qt::Key_Right); }, false},
      {"Tab through the boxes", [&] { focusOn(f.txtReshNom); key(Qt::Key_Tab); }, false},
  };
  for (const auto& c : cases) {
    f.mnuReshCheck_Click();
    // Save must be on before the change. Otherwise a case with withdrawn = true would pass even if
    // the change did nothing, because Save would simply have stayed off.
    ASSERT_TRUE(f.mnuReshSave->enabled()) << c.what;
    c.change();
    EXPECT_EQ(f.mnuReshSave->enabled(), !c.withdrawn) << c.what;
  }
}

// The check hook answers in two ways that are used separately: LKKCheckOK decides about Save, the
// returned text about a message. Findings come back as "0" with LKKCheckOK false, so Save goes off
// without any message.
TEST_F(DecisionFormTest, SaveIsEnabledExactlyWhenTheLastCheckPassed) {
  frmReshLKK& f = open();
  QString result = QStringLiteral("0");
  bool passes = true;
  double modeSeen = -1;
  LKKHooks::CheckLKK = [&](double mode) {
    modeSeen = mode;
    LKKCheckOK = passes;
    return result;
  };
  // The steps run in order on one form, so Save is seen going on, off, on and off again. The
  // failing result starts with "1", and the message shown is the same text without that digit.
  const struct {
    const char* what;
    bool zkf;
    bool passes;
    const char* result;
    bool saveAfter;
    const char* message;
  } steps[] = {
      {"a passed check", false, true, "0", true, nullptr},
      {"a portal check with findings", true, false, "0", false, nullptr},
      {"a passed portal check", true, true, "0", true, nullptr},
      {"a check that failed", false, false, "1Грешка при проверка на реш. на ЛКК: липсва файл", false,
       "Грешка при проверка на реш. на ЛКК: липсва файл"},
  };
  for (const auto& s : steps) {
    MsgBoxSeam::clearShown();
    passes = s.passes;
    result = QString::fromUtf8(s.result);
    if (s.zkf)
      f.mnuCheckZKFLKK_Click();
    else
      f.mnuReshCheck_Click();
    EXPECT_EQ(modeSeen, s.zkf ? 1 : 0) << s.what;
    EXPECT_EQ(f.mnuReshSave->enabled(), s.saveAfter) << s.what;
    if (s.message)
      EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QString::fromUtf8(s.message)}) << s.what;
    else
      EXPECT_TRUE(MsgBoxSeam::texts().isEmpty()) << s.what;
  }
}

// No hook is installed here, so each command can only report that it is not available. The test
// depends on no hook being left over from an earlier one.
TEST_F(DecisionFormTest, CommandsWithoutTheirPartSaySoAndChangeNothing) {
  frmReshLKK& f = open();
  f.mnuReshCheck_Click();
  // Without a check nothing can enable Save in the normal way, so it is switched on by hand to
  // reach the command behind it.
  f.mnuReshSave->setEnabled(true);
  f.mnuReshSave_Click();
  ASSERT_EQ(MsgBoxSeam::texts().size(), 2);
  EXPECT_TRUE(MsgBoxSeam::texts()[0].contains(QStringLiteral("\"Проверка\" не е достъпна")));
  EXPECT_TRUE(MsgBoxSeam::texts()[1].contains(QStringLiteral("\"Запис\" не е достъпна")));
  // Nothing was stored: the form is open for editing again.
  EXPECT_TRUE(f.Frame1->isEnabled());
  EXPECT_TRUE(f.mnuReshCheck->enabled());
  EXPECT_FALSE(f.mnuReshSave->enabled());
  EXPECT_FALSE(f.mnuPrint->visible());
}

// The rows of the state table of the submission: how the dialog was left
// decides the menu and the lock.
TEST_F(DecisionFormTest, MenuStatesAfterTheSubmissionDialog) {
  // The dialog reports through globals: LKKSaved is 0 when cancelled, 1 when stored and 2 when
  // sent, the last together with OnlineSentLKK. Save ends up disabled in all three cases, so even
  // after a cancel, which unlocks the form, a new check has to pass before the next attempt.
  const struct {
    const char* what;
    int saved;
    bool online;
    bool checks, printShown, locked;
  } cases[] = {
      {"cancelled", 0, false, true, false, false},
      {"stored for later", 1, false, false, true, true},
      {"sent online", 2, true, false, false, true},
  };
  for (const auto& c : cases) {
    frmReshLKK& f = open();
    installCheck(true);
    f.mnuReshCheck_Click();
    bool sawLocked = false;
    // This hook plays the dialog. It looks at Frame1 first because the form has to be locked
    // before the dialog appears; the cancelled case then shows that the lock is taken back.
    LKKHooks::ShowSaveZKFLKK = [&] {
      sawLocked = !frmReshLKK::instance().Frame1->isEnabled();
      LKKSaved = c.saved;
      OnlineSentLKK = c.online;
      if (c.saved == 1) frmReshLKK::instance().mnuPrint->setEnabled(true);
    };
    f.mnuReshSave_Click();
    EXPECT_TRUE(sawLocked) << c.what;
    EXPECT_EQ(f.mnuReshCheck->enabled(), c.checks) << c.what;
    EXPECT_EQ(f.mnuCheckZKFLKK->enabled(), c.checks) << c.what;
    EXPECT_FALSE(f.mnuReshSave->enabled()) << c.what;
    EXPECT_EQ(f.mnuPrint->visible(), c.printShown) << c.what;
    EXPECT_EQ(f.Frame1->isEnabled(), !c.locked) << c.what;
    // Back gives the next case a fresh form. OnlineSentLKK is a global that would keep the mark of
    // the online case, so it is reset by hand.
    f.mnuReshBack_Click();
    OnlineSentLKK = false;
  }
}

// New starts from a stored, locked decision and must give an editable form with the registration
// data filled in again. The result differs from a freshly opened form: the date letters are gone,
// txtJalbaOt is enabled and the print item stays visible.
TEST_F(DecisionFormTest, NewDecisionEmptiesPresetsAndKeepsPrintShown) {
  frmReshLKK& f = open();
  installCheck(true);
  f.mnuReshCheck_Click();
  LKKHooks::ShowSaveZKFLKK = [] {
    LKKSaved = 1;
    frmReshLKK::instance().mnuPrint->setEnabled(true);
  };
  f.txtReshNom->setText(QStringLiteral("125"));
  focusOn(f.txtKelv[0]);
  type(QStringLiteral("E2026"));
  focusOn(f.txtReshNom);
  // Entering the two numbers has withdrawn Save since the first check, so the check has to pass
  // once more before saving.
  f.mnuReshCheck_Click();
  f.mnuReshSave_Click();
  frmReshLKK2014Osiguren::instance().txtEGNIme1->setText(QStringLiteral("Мария"));
  f.lblOsiguren->setCaption(QStringLiteral("Имена: Мария"));

  f.mnuReshNew_Click();
  EXPECT_TRUE(f.Frame1->isEnabled());
  EXPECT_TRUE(f.mnuReshCheck->enabled());
  EXPECT_FALSE(f.mnuReshSave->enabled());
  EXPECT_TRUE(f.mnuPrint->visible());
  EXPECT_EQ(LKKSaved, 0);
  EXPECT_EQ(f.txtReshNom->Text(), QString());
  EXPECT_EQ(row(f.txtPer1), QStringLiteral("|||||||"));  // the letters do not come back
  EXPECT_EQ(f.lblOsiguren->Caption(), QString());
  EXPECT_EQ(f.lblKelv->Caption(), QStringLiteral("болничен лист №"));
  EXPECT_EQ(f.txtLZIme->Text(), QStringLiteral("МБАЛ СВЕТА АННА - ВАРНА АД"));
  EXPECT_EQ(f.cboVidLKK->Text(), QStringLiteral("специализирана"));
  EXPECT_TRUE(f.txtJalbaOt->enabled());
  EXPECT_EQ(f.cboMKBE->ListCount(), 3);
  EXPECT_EQ(f.cboBolOblast1->ListCount(), 28);
  // Nothing of the previous insured person is left.
  EXPECT_FALSE(frmReshLKK2014Osiguren::isLoaded());
}

// Back discards the decision form and the insured person's dialog instead of just hiding them.
// Reopening builds both anew, so neither "125" nor "Мария" may appear again, and the date letters
// are back.
TEST_F(DecisionFormTest, BackLeavesNothingOfTheDecisionAndShowsAFreshMenu) {
  frmReshLKK& f = open();
  frmReshLKK2014Osiguren::instance().txtEGNIme1->setText(QStringLiteral("Мария"));
  f.txtReshNom->setText(QStringLiteral("125"));
  frmMainMenuLKK* before = &frmMainMenuLKK::instance();
  (void)before;
  f.mnuReshBack_Click();
  EXPECT_FALSE(frmReshLKK::isLoaded());
  EXPECT_FALSE(frmReshLKK2014Osiguren::isLoaded());
  EXPECT_TRUE(frmMainMenuLKK::instance().visibleFlag());
  frmReshLKK& again = open();
  EXPECT_EQ(again.txtReshNom->Text(), QString());
  EXPECT_EQ(frmReshLKK2014Osiguren::instance().txtEGNIme1->Text(), QString());
  EXPECT_EQ(row(again.txtPer1), QStringLiteral("д|д|м|м|г|г|г|г"));
}

TEST_F(DecisionFormTest, PrintShowsThePaperLookAndRestoresTheScreen) {
  frmReshLKK& f = open();
  const int printed = PrintSeam::printCount();
  f.mnuPrint_Click();
  EXPECT_EQ(PrintSeam::printCount(), printed + 1);
  EXPECT_FALSE(PrintSeam::lastPicture().isNull());
  // Whatever is hidden for the printed picture has to be visible again afterwards, or the user
  // could not go on picking.
  for (ComboBox* c : {f.cboLekar1, f.cboLekar2, f.cboLekar3, f.cboVidLKK, f.cboMKBE})
    EXPECT_TRUE(c->visible()) << c->name().toStdString();
  EXPECT_TRUE(f.cmdOsiguren->visible());
}

}  // namespace

namespace {

using DecisionRoutinesTest = LKKTest;

// ClearFormReshLKK empties both forms without unloading them, so f and d stay usable. Unlike New
// it also removes the commission's name and the entries of the region and conclusion lists.
TEST_F(DecisionRoutinesTest, ClearLockAndUnlockTheDecisionForms) {
  frmReshLKK& f = open();
  frmReshLKK2014Osiguren& d = frmReshLKK2014Osiguren::instance();
  d.txtEGNIme1->setText(QStringLiteral("Мария"));
  d.chkEGN->setValue(1);
  // OK writes the summary and enlarges its label, so the sizes checked after the clearing prove a
  // real return to the small layout.
  d.cmdOK_Click();
  f.cboReshenie->setListIndex(0);
  f.txtDocs->setText(QStringLiteral("ЯМР"));

  ClearFormReshLKK();
  EXPECT_EQ(f.txtDocs->Text(), QString());
  EXPECT_EQ(f.txtLZIme->Text(), QString());
  EXPECT_EQ(f.cboReshenie->ListCount(), 0);
  EXPECT_EQ(f.cboBolOblast->ListCount(), 0);
  EXPECT_EQ(f.cboMKBE->ListCount(), 3);  // the ICD list stays
  EXPECT_EQ(f.lblOsiguren->Caption(), QString());
  EXPECT_EQ(f.lblOsiguren->height(), 135);
  EXPECT_EQ(f.Frame2->top(), 9240);
  EXPECT_EQ(f.Height(), 16000);
  EXPECT_EQ(d.txtEGNIme1->Text(), QString());
  EXPECT_EQ(d.chkEGN->Value(), 0);
  EXPECT_EQ(d.cboEGNOblast->ListCount(), 0);

  DisableFormReshLKK();
  EXPECT_FALSE(f.Frame1->isEnabled());
  EXPECT_FALSE(f.txtReshNom->isEnabled());
  // The box is also disabled on its own. In Qt such a child stays disabled when its parent is
  // enabled again, so EnableFormReshLKK must enable the box itself and not just Frame1.
  f.txtJalbaOt->setEnabled(false);
  EnableFormReshLKK();
  EXPECT_TRUE(f.Frame1->isEnabled());
  EXPECT_TRUE(f.txtJalbaOt->isEnabled());
}

}  // namespace
