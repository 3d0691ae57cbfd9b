// Typing into the rows of one-character boxes of the entry form with the keyboard alone.
#include "entryfixture.h"

namespace {

using RowTest = EntryFormTest;

TEST_F(RowTest, NumberRowMovesOnOnceForEachCharacter) {
  frmTarvelist2014& f = open(QString());
  focusOn(f.txtKelv[0]);
  type(QStringLiteral("E2020"));
  EXPECT_EQ(row(f.txtKelv), QStringLiteral("E|2|0|2|0|||||||"));
  EXPECT_EQ(focused(), f.txtKelv[5]);

  // "H" enters nothing in a digit box and still moves on.
  focusOn(f.txtKelv[3]);
  type(QStringLiteral("H"));
  EXPECT_EQ(f.txtKelv[3]->Text(), QStringLiteral("2"));
  EXPECT_EQ(focused(), f.txtKelv[4]);

  // Backspace never leads back to the series letter.
  focusOn(f.txtKelv[1]);
  key(Qt::Key_Backspace);
  EXPECT_EQ(focused(), f.txtKelv[1]);
  EXPECT_EQ(f.txtKelv[0]->Text(), QStringLiteral("E"));

  // A digit typed into the last box leaves the row.
  focusOn(f.txtKelv[11]);
  type(QStringLiteral("7"));
  EXPECT_EQ(f.txtKelv[11]->Text(), QStringLiteral("7"));
  EXPECT_NE(focused(), f.txtKelv[11]);
}

TEST_F(RowTest, NumberRowSeriesBoxTakesEAndPOnly) {
  frmTarvelist2014& f = open(QString());
  struct Case {
    QString typed, kept;
  } cases[] = {{"p", "p"}, {"P", "P"}, {"e", "e"}, {"Q", ""}, {"5", "5"}};
  for (const Case& c : cases) {
    f.txtKelv[0]->setText(QString());
    focusOn(f.txtKelv[0]);
    type(c.typed);
    EXPECT_EQ(f.txtKelv[0]->Text(), c.kept) << c.typed.toStdString();
  }
}

TEST_F(RowTest, DigitRowFiltersAndMoves) {
  frmTarvelist2014& f = open();
  focusOn(f.txtEGN[0]);
  type(QStringLiteral("85a05"));
  EXPECT_EQ(row(f.txtEGN), QStringLiteral("8|5|0|5||||||"));
  EXPECT_EQ(focused(), f.txtEGN[4]);
  // Backspace moves back; the arrows move on release.
  key(Qt::Key_Backspace);
  EXPECT_EQ(focused(), f.txtEGN[3]);
  key(Qt::Key_Left);
  EXPECT_EQ(focused(), f.txtEGN[2]);
  key(Qt::Key_Right);
  EXPECT_EQ(focused(), f.txtEGN[3]);
  // The box reached selects its content: the next digit replaces it.
  type(QStringLiteral("7"));
  EXPECT_EQ(f.txtEGN[3]->Text(), QStringLiteral("7"));
  // A point passes and moves on.
  type(QStringLiteral("."));
  EXPECT_EQ(f.txtEGN[4]->Text(), QStringLiteral("."));
  EXPECT_EQ(focused(), f.txtEGN[5]);
  // The last box keeps the focus; the arrows do not leave the row.
  focusOn(f.txtEGN[9]);
  type(QStringLiteral("3"));
  EXPECT_EQ(focused(), f.txtEGN[9]);
  key(Qt::Key_Right);
  EXPECT_EQ(focused(), f.txtEGN[9]);
  focusOn(f.txtEGN[0]);
  key(Qt::Key_Left);
  EXPECT_EQ(focused(), f.txtEGN[0]);
  // Enter moves to the next control in the tab order.
  focusOn(f.txtEGN[9]);
  key(Qt::Key_Return);
  EXPECT_EQ(focused(), f.txtBolnicaIme);
}

TEST_F(RowTest, DateRowWithoutSelectionRefusesAFullBoxButMovesOn) {
  frmTarvelist2014& f = open();
  fillRow(f.txtDataPregled, QStringLiteral("0104"));
  focusOn(f.txtDataPregled[0]);
  f.txtDataPregled[0]->setCursorPosition(1);
  f.txtDataPregled[0]->deselect();
  type(QStringLiteral("2"));
  // Box 1 is reached without selecting its "1": the next digit does not replace it.
  type(QStringLiteral("5"));
  EXPECT_EQ(row(f.txtDataPregled), QStringLiteral("0|1|0|4||"));
  EXPECT_EQ(focused(), f.txtDataPregled[2]);
}

TEST_F(RowTest, ICDRowKeepsCaseAndLeadsToTheReason) {
  frmTarvelist2014& f = open();
  focusOn(f.txtDiagMKB[0]);
  type(QStringLiteral("j06"));
  EXPECT_EQ(row(f.txtDiagMKB), QStringLiteral("j|0|6||"));
  EXPECT_EQ(focused(), f.txtDiagMKB[3]);
  type(QStringLiteral("/"));  // swallowed, no move
  EXPECT_EQ(focused(), f.txtDiagMKB[3]);
  type(QStringLiteral("."));  // the point makes no move of its own
  EXPECT_EQ(focused(), f.txtDiagMKB[3]);
  key(Qt::Key_Right);
  type(QStringLiteral("9"));
  EXPECT_EQ(row(f.txtDiagMKB), QStringLiteral("j|0|6|.|9"));
  EXPECT_EQ(focused(), f.txtSickReason[0]) << "the fifth character leads to the reason";

  fillRow(f.txtDiagMKB, QString());
  focusOn(f.txtDiagMKB[1]);
  type(QStringLiteral("Y"));
  EXPECT_EQ(focused(), f.txtDiagMKB[2]);
  key(Qt::Key_Left);
  EXPECT_EQ(focused(), f.txtDiagMKB[1]);
}

TEST_F(RowTest, UINRowsRunIntoEachOther) {
  frmTarvelist2014& f = open();
  fillRow(f.txtLekar1, QString());
  // Tabbing into the row lands in box 1: the release of Tab moves on.
  focusOn(f.txtLekarFam1);
  key(Qt::Key_Tab);
  EXPECT_EQ(focused(), f.txtLekar1[1]);

  focusOn(f.txtLekar1[0]);
  type(QStringLiteral("1234567890"));
  EXPECT_EQ(f.txtLekar1.joined(), QStringLiteral("1234567890"));
  EXPECT_EQ(focused(), f.txtLekar2[0]);
  type(QStringLiteral("x"));  // swallowed, still moves on
  EXPECT_EQ(f.txtLekar2[0]->Text(), QString());
  EXPECT_EQ(focused(), f.txtLekar2[1]);
  key(Qt::Key_Left);
  EXPECT_EQ(focused(), f.txtLekar2[0]);
  key(Qt::Key_Home);
  EXPECT_EQ(focused(), f.txtLekar2[0]);
  focusOn(f.txtLekar3[9]);
  type(QStringLiteral("5"));
  EXPECT_NE(focused(), f.txtLekar3[9]) << "the last box of the third row sends Tab";
}

TEST_F(RowTest, RegimeDaysRowsMoveOnEveryRelease) {
  frmTarvelist2014& f = open();
  focusOn(f.txtSickModeDaysD[0]);
  type(QStringLiteral("1a"));
  EXPECT_EQ(row(f.txtSickModeDaysD), QStringLiteral("1||"));
  EXPECT_EQ(focused(), f.txtSickModeDaysD[2]);
  type(QStringLiteral("4"));
  EXPECT_EQ(focused(), f.txtSickModeDaysD[2]);
  EXPECT_EQ(row(f.txtSickModeDaysD), QStringLiteral("1||4"));

  focusOn(f.txtSickReason[1]);
  key(Qt::Key_Tab);
  EXPECT_EQ(focused(), f.txtSickModeDaysB[1]) << "tabbing into the row lands in box 1";
}

TEST_F(RowTest, FreeTextTurnsEnterIntoTabAndNoticeFiltersCharacters) {
  frmTarvelist2014& f = open();
  focusOn(f.txtNomAmbList);
  type(QStringLiteral("12a"));
  key(Qt::Key_Return);
  EXPECT_EQ(f.txtNomAmbList->Text(), QStringLiteral("12a"));
  EXPECT_EQ(focused(), f.txtIstoiria);

  focusOn(f.txtNotice);
  type(QStringLiteral("XIV-15, 20%qж"));
  EXPECT_EQ(f.txtNotice->Text(), QStringLiteral("XIV-15, 20%ж"));
}

TEST_F(RowTest, TickBoxesTakeNoCharacterButToggleWithSpace) {
  frmTarvelist2014& f = open();
  focusOn(f.chkM);
  type(QStringLiteral("x"));
  EXPECT_EQ(f.chkM->Value(), 0);
  key(Qt::Key_Space, QStringLiteral(" "));
  EXPECT_EQ(f.chkM->Value(), 1);
  key(Qt::Key_Return);
  EXPECT_EQ(focused(), f.chkEGN);
}

}  // namespace
