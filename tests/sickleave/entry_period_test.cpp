// The days of the period in figures and in words, and the reason chosen by a typed code.
#include "entryfixture.h"

namespace {

using PeriodTest = EntryFormTest;

// Types both dates as a person does and returns the day boxes.
QString typePeriod(frmTarvelist2014& f, const QString& from, const QString& to) {
  // Only the first box of a date gets the focus. It moves on after a digit, so the six digits of a
  // date such as 311220 spread over the boxes by themselves.
  EntryFormTest::focusOn(f.txtStartSick[0]);
  EntryFormTest::type(from);
  EntryFormTest::focusOn(f.txtStartWork1[0]);
  EntryFormTest::type(to);
  QStringList boxes;
  // Unused boxes stay visible as empty places: 2 days read "2||" and 120 days "1|2|0".
  for (int i = 0; i < 3; ++i) boxes << f.txtSickDays[i]->Text();
  return boxes.join(QLatin1Char('|'));
}

// Both the first and the last day count, so 31 December to 1 January is 2 days and a period within
// one day is 1. The whole of 2024 gives 366, and 1 January to 30 April 2026 gives 31 + 28 + 31 +
// 30 = 120.
TEST_F(PeriodTest, DaysAndWordsFromThePeriod) {
  struct Case {
    const char* from;
    const char* to;
    const char* days;
    const char* words;
  } cases[] = {
      {"311220", "010121", "2||", "два"},
      {"050326", "050326", "1||", "един"},
      {"280223", "010323", "2||", "два"},
      {"280224", "010324", "3||", "три"},     // leap year
      {"290224", "010324", "2||", "два"},     // 29 February of a leap year is a first day
      {"010124", "311224", "3|6|6", "триста шестдесет и шест"},
      {"010126", "300426", "1|2|0", "сто и двадесет"},
      {"310126", "280226", "2|9|", "двадесет и девет"},
  };
  for (const Case& c : cases) {
    frmTarvelist2014& f = open();
    EXPECT_EQ(typePeriod(f, c.from, c.to), QString::fromLatin1(c.days)) << c.from << "-" << c.to;
    EXPECT_EQ(f.txtSickDaysWords->Text(), QString::fromUtf8(c.words)) << c.from << "-" << c.to;
    frmTarvelist2014::unload();
    QApplication::processEvents();
  }
  // The dates are incomplete at almost every key, so this also shows that no message comes up
  // while they are being typed.
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty());
}

// The row starts with 7 days, in figures and in words. A date that does not exist or an end before
// the start must leave both as they are, without a message.
TEST_F(PeriodTest, AWrongPeriodLeavesTheDaysAsTheyWere) {
  const char* const cases[][2] = {
      {"100326", "090326"},  // the last day before the first
      {"310426", "050526"},  // 31 April
      {"010526", "310426"},
      {"290223", "050323"},  // 29 February of a common year
  };
  for (const auto& c : cases) {
    frmTarvelist2014& f = open();
    fillRow(f.txtSickDays, QStringLiteral("7"));
    f.txtSickDaysWords->setText(QStringLiteral("седем"));
    typePeriod(f, QString::fromLatin1(c[0]), QString::fromLatin1(c[1]));
    EXPECT_EQ(row(f.txtSickDays), QStringLiteral("7||")) << c[0] << "-" << c[1];
    EXPECT_EQ(f.txtSickDaysWords->Text(), QStringLiteral("седем"));
    frmTarvelist2014::unload();
    QApplication::processEvents();
  }
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty()) << "an unfinished or wrong date is no error";
}

// Three boxes hold no more than 999. A longer period is a valid one that does not fit, so unlike a
// wrong date it empties the boxes and is reported.
TEST_F(PeriodTest, APeriodOfMoreThan999DaysIsRefused) {
  frmTarvelist2014& f = open();
  // An old count is put in first, so the empty boxes afterwards show that it was removed and not
  // that nothing was ever written.
  fillRow(f.txtSickDays, QStringLiteral("12"));
  // 1 January 2020 to 18 May 2023: 1234 days.
  typePeriod(f, QStringLiteral("010120"), QStringLiteral("180523"));
  EXPECT_EQ(row(f.txtSickDays), QStringLiteral("||")) << "no cut count stays in the boxes";
  EXPECT_EQ(f.txtSickDaysWords->Text(), QString());
  ASSERT_EQ(MsgBoxSeam::texts().size(), 1) << "told once, not at every key: " << MsgBoxSeam::texts().join("\n").toStdString();
  EXPECT_TRUE(MsgBoxSeam::texts()[0].contains(QStringLiteral("999")));
  EXPECT_TRUE(MsgBoxSeam::texts()[0].contains(QStringLiteral("1234")));

  // 999 days still fit.
  focusOn(f.txtStartWork1[0]);
  // The new digits replace the old date one by one. On the way the boxes pass through dates still
  // too late, such as 25 September 2023, and none of these may bring the message again. 366 + 365
  // + 268 days make 999.
  type(QStringLiteral("250922"));
  EXPECT_EQ(row(f.txtSickDays), QStringLiteral("9|9|9"));
  EXPECT_EQ(f.txtSickDaysWords->Text(), QStringLiteral("деветстотин деветдесет и девет"));
  EXPECT_EQ(MsgBoxSeam::texts().size(), 1) << "mending the dates is not told again";
  // One day more is refused again, with its own message.
  focusOn(f.txtStartWork1[0]);
  // The first key still leaves 25 September 2022, which was accepted. The second makes it the
  // 26th, day 1000, and so a new refusal with a message of its own.
  type(QStringLiteral("260922"));
  EXPECT_EQ(row(f.txtSickDays), QStringLiteral("||"));
  EXPECT_EQ(MsgBoxSeam::texts().size(), 2);
}

// The words follow at every key and do not wait until the number is complete: 1 gives "един", and
// the 4 after it turns the number into 14.
TEST_F(PeriodTest, DaysTypedByHandAreWrittenInWords) {
  frmTarvelist2014& f = open();
  focusOn(f.txtSickDays[0]);
  type(QStringLiteral("1"));
  EXPECT_EQ(f.txtSickDaysWords->Text(), QStringLiteral("един"));
  type(QStringLiteral("4"));
  EXPECT_EQ(f.txtSickDaysWords->Text(), QStringLiteral("четиринадесет"));
  // Leaving emptied boxes writes the words of 0.
  fillRow(f.txtSickDays, QString());
  // The focus goes into the last box and out again, because it is the leaving that writes the
  // words for empty boxes.
  focusOn(f.txtSickDays[2]);
  focusOn(f.txtNomAmbList);
  EXPECT_EQ(f.txtSickDaysWords->Text(), QStringLiteral("нула"));
  EXPECT_TRUE(f.txtSickDaysWords->isReadOnly());
}

// A typed code is looked up in the reason list. A leading zero is dropped once the code is known,
// so "04" becomes "4|" and chooses index 2. A code without an entry stays in the boxes as typed,
// chooses nothing and leaves the text empty.
TEST_F(PeriodTest, ATypedReasonCodeChoosesItsEntry) {
  struct Case {
    const char* typed;
    const char* boxes;
    int listIndex;
  } cases[] = {
      {"04", "4|", 2},
      {"12", "1|2", 10},
      {"27", "2|7", 25},
      {"1", "1|", 0},
      {"3", "3|", -1},   // no reason 3
      {"28", "2|8", -1},
      {"99", "9|9", -1},
      {"00", "0|0", -1},
  };
  for (const Case& c : cases) {
    frmTarvelist2014& f = open();
    focusOn(f.txtSickReason[0]);
    type(QString::fromLatin1(c.typed));
    // Moving to another field ends the entry, which matters for codes of one digit, where no
    // second key follows.
    focusOn(f.txtNomAmbList);
    EXPECT_EQ(row(f.txtSickReason), QString::fromLatin1(c.boxes)) << c.typed;
    EXPECT_EQ(f.cboReasonE->ListIndex(), c.listIndex) << c.typed;
    if (c.listIndex < 0) {
      EXPECT_EQ(f.txtSickReasonTXT->Text(), QString()) << c.typed;
    }
    frmTarvelist2014::unload();
    QApplication::processEvents();
  }
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty()) << "a code that names no reason is no error box";
}

// The earlier choice has to go when the new code names no reason. Otherwise the boxes would show 3
// beside the text that belongs to code 6.
TEST_F(PeriodTest, AnUnknownCodeTakesBackTheReasonChosenBefore) {
  frmTarvelist2014& f = open();
  f.cboReasonE->setListIndex(4);  // code 6
  ASSERT_FALSE(f.txtSickReasonTXT->Text().isEmpty());
  f.txtSickReason[0]->setText(QString());  // the user empties the box to type another code
  focusOn(f.txtSickReason[0]);
  type(QStringLiteral("3"));
  EXPECT_EQ(f.cboReasonE->ListIndex(), -1);
  EXPECT_EQ(f.txtSickReasonTXT->Text(), QString());
}

// A code of one digit is complete as soon as the focus leaves the first box, so reason 1 is chosen
// although a second digit, as in 12, could still follow.
TEST_F(PeriodTest, LeavingTheFirstReasonBoxChoosesBeforeTheSecondDigit) {
  frmTarvelist2014& f = open();
  focusOn(f.txtSickReason[0]);
  // A single key press is sent directly, so the state can be read right after the first digit.
  QTest::sendKeyEvent(QTest::Press, focused(), Qt::Key_1, QStringLiteral("1"), Qt::NoModifier);
  QApplication::processEvents();
  EXPECT_EQ(focused(), f.txtSickReason[1]);
  EXPECT_EQ(f.cboReasonE->ListIndex(), 0) << "reason 1 as soon as the focus moved on";
}

}  // namespace
