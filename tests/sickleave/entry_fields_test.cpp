// The tick-box pairs, the pickers and what each change of the data takes back
// of the permission to issue and to print.
#include <functional>

#include "entryfixture.h"
#include "sickleave/forms/frmBLNull.h"

namespace {

using FieldTest = EntryFormTest;

// Ticking either box of a pair clears the other, tried in both directions. The last step unticks a
// while b is already clear: b must not be ticked in its place, so a pair may stand without a
// choice.
TEST_F(FieldTest, ExclusivePairsUntickThePartner) {
  frmTarvelist2014& f = open();
  // chkEGN with chkLNCH and chkEGN0 with chkLNC are two separate pairs, the first for the insured
  // person and the second for the family member.
  const std::pair<CheckBox*, CheckBox*> pairs[] = {
      {f.option1, f.option2}, {f.chkM, f.chkF}, {f.chkEGN, f.chkLNCH}, {f.chkEGN0, f.chkLNC}, {f.chkLekar, f.chkLKK}};
  for (const auto& [a, b] : pairs) {
    a->setValue(1);
    b->setValue(1);
    EXPECT_EQ(a->Value(), 0) << a->name().toStdString();
    a->setValue(1);
    EXPECT_EQ(b->Value(), 0) << b->name().toStdString();
    a->setValue(0);
    EXPECT_EQ(b->Value(), 0) << "both may be unticked";
  }
}

TEST_F(FieldTest, CommissionTickShowsTheCommissionKind) {
  frmTarvelist2014& f = open();
  // The doctor's box has to be ticked at the start. Ticking chkLKK then clears it, so ticking it
  // again further down is a real change and hides the commission kind.
  ASSERT_EQ(f.chkLekar->Value(), 1);
  f.chkLKK->setValue(1);
  EXPECT_TRUE(f.Label41->visible());
  EXPECT_TRUE(f.txtLKKVid->visible());
  f.chkLekar->setValue(1);
  EXPECT_FALSE(f.Label41->visible());
  EXPECT_FALSE(f.txtLKKVid->visible());
}

// Unlike the pairs above, a tick in this row leaves the other boxes alone: 0 and 3 stay ticked
// together, and 1 is not touched.
TEST_F(FieldTest, RegimesAreNotExclusive) {
  frmTarvelist2014& f = open();
  f.chkSickMode[0]->setValue(1);
  f.chkSickMode[3]->setValue(1);
  EXPECT_EQ(f.chkSickMode[0]->Value(), 1);
  EXPECT_EQ(f.chkSickMode[3]->Value(), 1);
  EXPECT_EQ(f.chkSickMode[1]->Value(), 0);
}

// The code is spread one character to a box, and the dot takes a box of its own. A code without a
// subdivision leaves the last two boxes empty, so J00 reads "J|0|0||". Index 1 is chosen after
// index 0, which also shows that the old dot and last digit are cleared.
TEST_F(FieldTest, ICDPickerFillsTheCodeBoxesAndTheDiagnosis) {
  frmTarvelist2014& f = open();
  ASSERT_EQ(f.cboMKBE->ListCount(), 3);
  f.cboMKBE->setListIndex(0);
  EXPECT_EQ(row(f.txtDiagMKB), QStringLiteral("A|0|0|.|0"));
  EXPECT_EQ(f.txtDiagMKBtxt->Text(), QStringLiteral("Холера, причинена от Vibrio cholerae 01, биовар cholerae"));
  f.cboMKBE->setListIndex(1);
  EXPECT_EQ(row(f.txtDiagMKB), QStringLiteral("J|0|0||"));
  EXPECT_EQ(f.txtDiagMKBtxt->Text(), QStringLiteral("Остър назофарингит (хрема)"));
}

// The position in the list is not the code. No reason has code 3, so index 2 stands for code 4 and
// index 10 for code 12. A code of one digit goes into the first box and leaves the second empty.
TEST_F(FieldTest, ReasonAndKinshipPickers) {
  frmTarvelist2014& f = open();
  ASSERT_EQ(f.cboReasonE->ListCount(), 26);
  f.cboReasonE->setListIndex(2);  // code 4
  EXPECT_EQ(row(f.txtSickReason), QStringLiteral("4|"));
  EXPECT_EQ(f.txtSickReasonTXT->Text(), QStringLiteral("злополука - трудова по чл. 55, ал.1 от КСО**"));
  f.cboReasonE->setListIndex(10);  // code 12
  EXPECT_EQ(row(f.txtSickReason), QStringLiteral("1|2"));
  EXPECT_EQ(f.txtSickReasonTXT->Text(), QStringLiteral("карантина"));

  // The number kept with a kinship entry also differs from its position: index 6 carries 10. Code
  // that needs the number has to read ItemData, not ListIndex.
  f.cboMama->setListIndex(6);
  EXPECT_EQ(f.lblMama->Caption(), QStringLiteral("съпруга"));
  EXPECT_EQ(f.cboMama->ItemData(f.cboMama->ListIndex()), 10);
}

// What one change of the data withdraws: "Издаване" and "Печат" start enabled.
struct Withdrawal {
  // Names the row in a failure message, since the whole table runs inside one test.
  const char* what;
  std::function<void(frmTarvelist2014&)> change;
  // The expected state of each command after the change: true means that it survives, false that
  // it is withdrawn.
  bool issueAfter, printAfter;
};

// The rows fall into three groups. Changed texts, list choices and the commission kind withdraw
// both commands. Most ticks withdraw issuing and leave printing. The insured person's ЕГН and ЛНЧ
// ticks, and writing the same text again, withdraw neither.
TEST_F(FieldTest, ChangesWithdrawIssueAndPrintAsTheyShould) {
  const Withdrawal cases[] = {
      {"number box typed", [](frmTarvelist2014& f) { f.txtKelv[7]->setText("5"); }, false, false},
      {"ЕГН box", [](frmTarvelist2014& f) { f.txtEGN[0]->setText("8"); }, false, false},
      {"date box", [](frmTarvelist2014& f) { f.txtDataIzdaden[0]->setText("2"); }, false, false},
      {"УИН box", [](frmTarvelist2014& f) { f.txtLekar2[0]->setText("1"); }, false, false},
      {"regime days", [](frmTarvelist2014& f) { f.txtSickModeDaysS[0]->setText("3"); }, false, false},
      {"free text", [](frmTarvelist2014& f) { f.txtBolenIme1->setText("ИВА"); }, false, false},
      {"notes taken over", [](frmTarvelist2014& f) { f.txtNote->setText("За анкета."); }, false, false},
      {"additional note", [](frmTarvelist2014& f) { f.txtNotice->setText("IV"); }, false, false},
      {"region chosen", [](frmTarvelist2014& f) { f.cboBolOblast->setListIndex(4); }, false, false},
      {"kinship chosen", [](frmTarvelist2014& f) { f.cboMama->setListIndex(1); }, false, false},
      {"kinship typed", [](frmTarvelist2014& f) { f.cboMama->setText("леля"); }, false, false},
      {"ICD picked", [](frmTarvelist2014& f) { f.cboMKBE->setListIndex(2); }, false, false},
      {"reason picked", [](frmTarvelist2014& f) { f.cboReasonE->setListIndex(0); }, false, false},
      {"commission kind", [](frmTarvelist2014& f) { f.optLkkVid[1]->setValue(true); }, false, false},
      {"primary ticked", [](frmTarvelist2014& f) { f.option1->setValue(1); }, false, true},
      {"continuation ticked", [](frmTarvelist2014& f) { f.option2->setValue(1); }, false, true},
      {"woman ticked", [](frmTarvelist2014& f) { f.chkF->setValue(1); }, false, true},
      {"family ЛНЧ ticked", [](frmTarvelist2014& f) { f.chkLNC->setValue(1); }, false, true},
      {"family ЕГН ticked", [](frmTarvelist2014& f) { f.chkEGN0->setValue(1); }, false, true},
      {"commission ticked", [](frmTarvelist2014& f) { f.chkLKK->setValue(1); }, false, true},
      {"regime ticked", [](frmTarvelist2014& f) { f.chkSickMode[5]->setValue(1); }, false, true},
      {"insured ЛНЧ ticked", [](frmTarvelist2014& f) { f.chkLNCH->setValue(1); }, true, true},
      {"insured ЕГН ticked", [](frmTarvelist2014& f) { f.chkEGN->setValue(1); }, true, true},
      {"same text again", [](frmTarvelist2014& f) { f.txtLekarFam1->setText(f.txtLekarFam1->Text()); }, true, true},
  };
  // One form serves the whole table, so the changes pile up. A new row must really alter what the
  // earlier rows left behind, or nothing is withdrawn and the row fails. The order matters for the
  // same reason: "continuation ticked" follows "primary ticked" and clears it.
  frmTarvelist2014& f = open();
  for (const Withdrawal& c : cases) {
    // Enables both commands again, so that a row is not judged by what the row before it withdrew.
    allowIssueAndPrint(f);
    c.change(f);
    EXPECT_EQ(f.mnuGo->enabled(), c.issueAfter) << c.what;
    EXPECT_EQ(f.mnuPrint->enabled(), c.printAfter) << c.what;
  }
}

// In this mode a change of text reaches two forms: the entry form's own commands and the two of
// the same name on the correction form. A tick stays within the entry form, so the two kinds of
// change are tried one after the other.
TEST_F(FieldTest, InCorrectionModeTheCorrectionFormsCommandsAreWithdrawnToo) {
  BLMode = 2;
  frmTarvelist2014::Open(QStringLiteral("E20260000123"), 1);
  frmTarvelist2014& f = frmTarvelist2014::instance();
  Form& corr = frmBLNull::instance();
  // The correction form's commands are enabled by hand first. Otherwise the later checks for a
  // disabled command could pass without anything having been withdrawn.
  for (const char* name : {"mnuGo", "mnuPrint"}) corr.menu(QString::fromLatin1(name))->setEnabled(true);
  allowIssueAndPrint(f);
  f.chkM->setValue(1);  // a tick withdraws only this form's "Издаване"
  EXPECT_TRUE(corr.menu(QStringLiteral("mnuGo"))->enabled());
  f.txtEGN[2]->setText(QStringLiteral("4"));
  EXPECT_FALSE(corr.menu(QStringLiteral("mnuGo"))->enabled());
  EXPECT_FALSE(corr.menu(QStringLiteral("mnuPrint"))->enabled());
  EXPECT_FALSE(f.mnuPrint->enabled());
}

// The table above sets texts from code. Here the change comes from the keyboard and must have the
// same effect.
TEST_F(FieldTest, TypingAKeyWithdrawsIssue) {
  frmTarvelist2014& f = open();
  allowIssueAndPrint(f);
  // type() is given no box, so the focus decides where the letter lands and has to be set first.
  focusOn(f.txtBolenIme2);
  type(QStringLiteral("М"));
  EXPECT_FALSE(f.mnuGo->enabled());
  EXPECT_FALSE(f.mnuPrint->enabled());
}

}  // namespace
