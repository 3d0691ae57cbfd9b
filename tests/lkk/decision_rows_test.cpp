// Typing a decision into the rows of one-character boxes with the keyboard alone.
#include "lkkfixture.h"

namespace {

using DecisionRowsTest = LKKTest;

TEST_F(DecisionRowsTest, DateRowTypesOverItsLettersAndStaysInItsLastBox) {
  frmReshLKK& f = open();
  EXPECT_EQ(row(f.txtPer1), QStringLiteral("д|д|м|м|г|г|г|г"));
  focusOn(f.txtPer1[0]);
  type(QStringLiteral("10032026"));
  EXPECT_EQ(row(f.txtPer1), QStringLiteral("1|0|0|3|2|0|2|6"));
  EXPECT_EQ(focused(), f.txtPer1[7]);
  // A ninth digit finds the last box full and the focus stays.
  type(QStringLiteral("7"));
  EXPECT_EQ(f.txtPer1[7]->Text(), QStringLiteral("6"));
  EXPECT_EQ(focused(), f.txtPer1[7]);
}

TEST_F(DecisionRowsTest, DigitRowBackspaceArrowsEnterAndLetters) {
  frmReshLKK& f = open();
  focusOn(f.txtPerB1[0]);
  type(QStringLiteral("1003"));
  // A letter is swallowed and the focus stays.
  type(QStringLiteral("a"));
  EXPECT_EQ(f.txtPerB1[4]->Text(), QStringLiteral("г"));
  EXPECT_EQ(focused(), f.txtPerB1[4]);
  // Backspace in box 3 empties it and goes back to box 2, whose content is selected.
  focusOn(f.txtPerB1[3]);
  key(Qt::Key_Backspace);
  EXPECT_EQ(f.txtPerB1[3]->Text(), QString());
  EXPECT_EQ(focused(), f.txtPerB1[2]);
  EXPECT_EQ(f.txtPerB1[2]->selectedText(), QStringLiteral("0"));
  // Backspace in box 0 empties it and stays.
  focusOn(f.txtPerB1[0]);
  key(Qt::Key_Backspace);
  EXPECT_EQ(f.txtPerB1[0]->Text(), QString());
  EXPECT_EQ(focused(), f.txtPerB1[0]);
  // The arrows move on their release, never out of the row.
  key(Qt::Key_Left);
  EXPECT_EQ(focused(), f.txtPerB1[0]);
  key(Qt::Key_Right);
  EXPECT_EQ(focused(), f.txtPerB1[1]);
  // Enter enters nothing and moves on by the tab order; after the last box to the next control.
  key(Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(focused(), f.txtPerB1[2]);
  focusOn(f.txtPerB1[7]);
  key(Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(focused(), f.txtZasedNom);
  focusOn(f.txtPer1[7]);
  key(Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(focused(), f.txtLZIme);
}

TEST_F(DecisionRowsTest, EveryRowReplacesAFilledBoxWhenEnteredOrClicked) {
  frmReshLKK& f = open();
  // The rows left open by the paper form select on entry and on a click alike.
  for (ControlArray<TextBox>* r : {&f.txtUIN, &f.txtUIN1, &f.txtUIN2, &f.txtBolnicaNomOt, &f.txtStartWork11}) {
    SpreadOverRow(*r, QStringLiteral("1111111111"));
    focusOn((*r)[0]);
    type(QStringLiteral("98"));
    EXPECT_EQ((*r)[0]->Text(), QStringLiteral("9")) << (*r)[0]->name().toStdString();
    EXPECT_EQ((*r)[1]->Text(), QStringLiteral("8")) << (*r)[0]->name().toStdString();
    // A click into the box that has the focus selects it too.
    focusOn((*r)[2]);
    (*r)[2]->deselect();
    click((*r)[2]);
    type(QStringLiteral("7"));
    EXPECT_EQ((*r)[2]->Text(), QStringLiteral("7")) << (*r)[0]->name().toStdString();
  }
  f.txtKopie->setText(QStringLiteral("2"));
  focusOn(f.txtKopie);
  type(QStringLiteral("3"));
  EXPECT_EQ(f.txtKopie->Text(), QStringLiteral("3"));
}

TEST_F(DecisionRowsTest, SickLeaveNumberRowTakesItsLettersAndMovesOnEveryLetterKey) {
  frmReshLKK& f = open();
  focusOn(f.txtKelv[0]);
  type(QStringLiteral("е"));  // Cyrillic
  EXPECT_EQ(f.txtKelv[0]->Text(), QStringLiteral("е"));
  EXPECT_EQ(focused(), f.txtKelv[1]);
  // A letter the row does not take enters nothing but still moves on.
  type(QStringLiteral("C"));
  EXPECT_EQ(f.txtKelv[1]->Text(), QString());
  EXPECT_EQ(focused(), f.txtKelv[2]);
  focusOn(f.txtKelv[1]);
  type(QStringLiteral("2026000123"));
  EXPECT_EQ(focused(), f.txtKelv[11]);
  // Leaving the row mirrors the number, in upper case, into the conclusion.
  type(QStringLiteral("4"));
  EXPECT_EQ(focused(), f.txtLZOt);
  EXPECT_EQ(f.lblKelv->Caption(), QStringLiteral("Е20260001234"));
}

TEST_F(DecisionRowsTest, CodeRowTakesLettersAndPointAndPassesOverTheDiagnosisText) {
  frmReshLKK& f = open();
  focusOn(f.txtDiagMKB[0]);
  type(QStringLiteral("Y"));
  EXPECT_EQ(f.txtDiagMKB[0]->Text(), QStringLiteral("Y"));
  EXPECT_EQ(focused(), f.txtDiagMKB[1]);
  focusOn(f.txtDiagMKB[3]);
  type(QStringLiteral("."));
  EXPECT_EQ(f.txtDiagMKB[3]->Text(), QStringLiteral("."));
  EXPECT_EQ(focused(), f.txtDiagMKB[3]);
  focusOn(f.txtDiagMKB[4]);
  type(QStringLiteral("5"));
  EXPECT_EQ(focused(), f.txtDocs);
}

TEST_F(DecisionRowsTest, EnterMovesOnFromSeveralLineBoxesWithoutALineBreak) {
  frmReshLKK& f = open();
  focusOn(f.txtMotivi);
  type(QStringLiteral("Мотив"));
  key(Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(f.txtMotivi->Text(), QStringLiteral("Мотив"));
  EXPECT_EQ(focused(), f.txtKopie);
  focusOn(f.txtReshNom);
  type(QStringLiteral("125"));
  key(Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(focused(), f.txtPer1[0]);
}

}  // namespace
