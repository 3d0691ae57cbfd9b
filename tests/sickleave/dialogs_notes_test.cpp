// The notes dialog: its rows, the strings "Приеми" takes, "Изход", help and reset.
#include <gtest/gtest.h>

#include <QImage>

#include "common/core/lists.h"
#include "common/core/shared.h"
#include "common/ui/formlooks.h"
#include "dialogs_keys.h"
#include "platform/ui/mdiframe.h"
#include "registration/frmBigForm.h"
#include "sickleave/forms/frmNotes.h"
#include "sickleave/forms/frmTarvelist2014.h"
#include "support/fixture.h"
#include "support/rowprint.h"

using namespace DialogKeys;

namespace {

class NotesDialogTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    BLMode = 1;
  }
  static frmNotes& notes() { return frmNotes::instance(); }
  // Ticks or unticks the rows with the space bar, as a person tabbing through them.
  static void toggleRows(std::initializer_list<int> rows) {
    // A space flips the row, so a ticked one is unticked: after {0, 6}, toggling {6, 10} leaves 0
    // and 10. Needs the dialog to be shown and active, or the rows cannot take the focus.
    for (int r : rows) {
      notes().chkNote[r]->setFocus();
      space();
    }
  }
  static void press(CommandButton* b) {
    b->setFocus();
    space();
  }
  // One character for each of the 21 rows, with row i at position i, so "x.....x.............."
  // stands for rows 0 and 6.
  static QString ticks() {
    QString s;
    for (int i = 0; i <= 20; ++i) s += notes().chkNote[i]->Value() ? QLatin1Char('x') : QLatin1Char('.');
    return s;
  }
  static QString text(int row) { return NoteRows()[row].text; }
};

TEST_F(NotesDialogTest, RowsAreBuiltFromTheFirstOne) {
  frmNotes& n = notes();
  // This is the index of the last row and not the number of rows: 0 to 20 makes 21.
  EXPECT_EQ(n.numNotes, 20);
  EXPECT_EQ(n.strNotes, QString());
  EXPECT_EQ(n.Height(), n.chkNote[0]->height() * 26 + 790);
  ASSERT_EQ(n.chkNote.count(), 21);
  // Row 18 is built like the others but hidden. Its index stays in use, so rows 19 and 20 keep the
  // codes that belong to their index.
  for (int i = 0; i <= 20; ++i) {
    EXPECT_EQ(n.chkNote[i]->visible(), i != 18) << i;
    EXPECT_EQ(n.chkNote[i]->Caption(), text(i)) << i;
    EXPECT_EQ(n.lblNoteNom[i]->Caption(), QString::number(NoteRows()[i].code)) << i;
    EXPECT_EQ(n.cmdHelp[i]->visible(), i == 0 || i == 6 || i == 10 || i == 13 || i == 17) << i;
    EXPECT_EQ(n.cmdHelp[i]->top(), n.chkNote[i]->top());
  }
  EXPECT_EQ(n.chkNote[5]->top(), n.chkNote[0]->top() + 5 * 400);
  EXPECT_EQ(n.chkNote[19]->top(), n.chkNote[17]->top() + 400) << "row 19 takes the place of the hidden row";
  EXPECT_EQ(n.chkNote[20]->top(), n.chkNote[19]->top() + 400);
  // The colours alternate over the rows one can see. Row 17 is orange and 18 is hidden, so 19
  // continues in yellow and 20 in orange, the reverse of what odd and even indexes would give.
  EXPECT_EQ(n.chkNote[17]->backColor(), kLightOrange);
  EXPECT_EQ(n.chkNote[19]->backColor(), kLightYellow);
  EXPECT_EQ(n.chkNote[20]->backColor(), kLightOrange);
  EXPECT_EQ(n.chkNote[0]->backColor(), kLightYellow);
  // The colours are painted over the whole row, not only kept.
  n.Show();
  // Draws the row into an image and looks at a pixel three from the right edge at half height,
  // where a background set only around the text would not reach.
  const QImage row1 = n.chkNote[1]->grab().toImage();
  EXPECT_EQ(QColor(row1.pixel(row1.width() - 3, row1.height() / 2)), kLightOrange);
  EXPECT_EQ(n.Command1->top(), n.chkNote[20]->top() + 580);
  EXPECT_EQ(n.Command2->top(), n.chkNote[20]->top() + 580);
}

// The rows are given in ascending order, and the expected note text is joined in that same order.
struct TickCase {
  std::vector<int> rows;
  const char* strNotes;
};

void PrintTo(const TickCase& c, std::ostream* os) { PrintRow(os, "rows", c.rows, "strNotes", c.strNotes); }

class NotesStrings : public NotesDialogTest, public ::testing::WithParamInterface<TickCase> {};

// Accepting yields two strings from the same ticks: strNotes with the codes and big_strNotes with
// the texts, both separated by semicolons. The entry form's box receives the texts.
TEST_P(NotesStrings, AcceptTakesTheTickedRows) {
  frmTarvelist2014& entry = frmTarvelist2014::instance();
  entry.mnuGo->setEnabled(true);  // as after a passed check
  entry.mnuPrint->setEnabled(true);
  entry.txtNote->setText(QStringLiteral("бележки отпреди"));
  // Enabled once more after txtNote was written, so both items are certainly on when the dialog
  // opens and their withdrawal below is the work of accepting.
  entry.mnuGo->setEnabled(true);
  entry.mnuPrint->setEnabled(true);
  showActive(notes());
  for (int r : GetParam().rows) toggleRows({r});
  press(notes().Command1);

  QStringList texts;
  for (int r : GetParam().rows) texts << text(r);
  EXPECT_EQ(notes().strNotes, QString::fromLatin1(GetParam().strNotes));
  EXPECT_EQ(notes().big_strNotes, texts.join(QLatin1Char(';')));
  EXPECT_EQ(entry.txtNote->Text(), notes().big_strNotes);
  EXPECT_FALSE(notes().visibleFlag());
  EXPECT_FALSE(entry.mnuGo->enabled()) << "the notes withdraw Издаване";
  EXPECT_FALSE(entry.mnuPrint->enabled());
}

// The codes run one above the row index: {0, 6, 17} gives "1;7;18", and row 20, behind the hidden
// one, gives "21". An empty set must give an empty string without a separator.
INSTANTIATE_TEST_SUITE_P(TickSets, NotesStrings,
                         ::testing::Values(TickCase{{0, 6, 17}, "1;7;18"}, TickCase{{}, ""}, TickCase{{20}, "21"},
                                           TickCase{{1, 2, 3, 19}, "2;3;4;20"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Accepting without a tick is a decision as well: the old text is replaced by an empty one and not
// kept.
TEST_F(NotesDialogTest, NothingTickedEmptiesTheNotesBox) {
  frmTarvelist2014::instance().txtNote->setText(QStringLiteral("стари бележки"));
  notes().Command1_Click();
  EXPECT_EQ(notes().strNotes, QString());
  EXPECT_EQ(notes().big_strNotes, QString());
  EXPECT_EQ(frmTarvelist2014::instance().txtNote->Text(), QString());
}

// The accepted state and the ticks on screen are two things. Accepting copies the ticks; leaving
// with the other button sets them back to the accepted rows.
TEST_F(NotesDialogTest, ExitKeepsWhatAcceptTookAndTheTicksFollowIt) {
  frmTarvelist2014& entry = frmTarvelist2014::instance();
  showActive(notes());
  toggleRows({0, 6});
  press(notes().Command1);
  ASSERT_EQ(notes().strNotes, QStringLiteral("1;7"));

  // Shown again: the taken ticks are there; a change left with "Изход" is not taken.
  showActive(notes());
  EXPECT_EQ(ticks(), QStringLiteral("x.....x.............."));
  // Unticks row 6 and ticks row 10, so the screen now differs from what was accepted in both
  // directions.
  toggleRows({6, 10});
  EXPECT_EQ(ticks(), QStringLiteral("x.........x.........."));
  press(notes().Command2);
  EXPECT_FALSE(notes().visibleFlag());
  EXPECT_EQ(notes().strNotes, QStringLiteral("1;7"));
  EXPECT_EQ(entry.txtNote->Text(), text(0) + ";" + text(6));
  EXPECT_EQ(ticks(), QStringLiteral("x.....x..............")) << "what the store reads is what was taken";
  EXPECT_EQ(notes().acceptedRows(), (std::vector<int>{0, 6}));

  showActive(notes());
  EXPECT_EQ(ticks(), QStringLiteral("x.....x.............."));
}

// Nothing was accepted before, so going back to the accepted state means no ticks at all. No
// button is involved: the hiding itself has to drop them.
TEST_F(NotesDialogTest, HidingFromOutsideAlsoDropsTicksNotTaken) {
  showActive(notes());
  toggleRows({3});
  notes().Hide();  // as the formal control does
  EXPECT_EQ(ticks(), QStringLiteral("....................."));
  EXPECT_EQ(notes().strNotes, QString());
}

TEST_F(NotesDialogTest, MinimisingInTheFrameIsNoDecision) {
  // Has to be set before Show(), which then puts the dialog into the frame as a child window; it
  // is taken back at the end of the test.
  Forms::setMdiHost([]() -> MdiFrame& { return frmBigForm::instance(); });
  notes().Show();
  ASSERT_NE(notes().subWindow(), nullptr) << "a child window of the frame";
  notes().chkNote[2]->setValue(1);
  // A minimised window is out of sight too, but it must not be treated like a hidden one, which
  // would drop the tick. The event loop runs after each change so that late window events have
  // their effect before the check.
  notes().subWindow()->showMinimized();
  QApplication::processEvents();
  notes().subWindow()->showNormal();
  QApplication::processEvents();
  EXPECT_EQ(notes().chkNote[2]->Value(), 1) << "the tick waits for Приеми or Изход";
  notes().Command2_Click();
  EXPECT_EQ(notes().chkNote[2]->Value(), 0);
  Forms::setMdiHost(nullptr);
}

// The reset has to clear the accepted rows as well as the ticks; otherwise the next showing would
// bring the old ticks back.
TEST_F(NotesDialogTest, NewSickLeaveResetsTheNotes) {
  notes().chkNote[4]->setValue(1);
  notes().Command1_Click();
  ASSERT_EQ(notes().strNotes, QStringLiteral("5"));
  frmNotes::ResetNotes();
  EXPECT_EQ(notes().strNotes, QString());
  EXPECT_EQ(notes().big_strNotes, QString());
  EXPECT_EQ(ticks(), QStringLiteral("....................."));
  EXPECT_TRUE(notes().acceptedRows().empty());
}

// With no dialog loaded there is nothing to reset, and the call must not create one.
TEST_F(NotesDialogTest, ResetDoesNotLoadTheDialog) {
  frmNotes::ResetNotes();
  EXPECT_FALSE(frmNotes::isLoaded());
}

TEST_F(NotesDialogTest, HelpButtonsShowTheirTextInTheHelpWindow) {
  // One entry for each row with a visible help button; the expected texts are keyed by row, so
  // their order does not matter.
  struct Help {
    int row;
    QString text;
  };
  const Help cases[] = {
      {10, QStringLiteral("При попълване на тази бележка се вписва държавата, в която лицето е осигурено.")},
      {0, QStringLiteral("При попълване на тази бележка се вписва и броят на работодателите/ осигурителите, за които "
                         "е издаден.")},
      {13, QStringLiteral("При попълване на тази бележка се вписва и номерът на историята на заболяването на болния "
                          "член от семейството.")},
      {17, QStringLiteral("Попълват се всички други бележки, които са необходими. Например `Късна последица или "
                          "усложнение, вследствие на призната с разпореждане на ТП на ЗКФ трудова злополука.`")},
      {6, QStringLiteral("При попълване на тази бележка се вписват и № и дата на амбулаторния лист, в който е "
                         "регистриран прегледа или се посочват причините за неизвършения предварително преглед.")},
  };
  for (const Help& h : cases) {
    showActive(notes());  // in front again after the help window
    QString shown, caption;
    // Registered before the press, because the help window is modal and press() does not return
    // until it is closed. Caption and text are copied inside the handler, before the window is
    // unloaded.
    ModalSeam::onNextModal([&](Form& f) {
      caption = f.Caption();
      shown = frmHelp::instance().lblHelp->Caption();
      f.Unload();  // the window's close button
    });
    press(notes().cmdHelp[h.row]);
    EXPECT_EQ(caption, QStringLiteral("Помощна информация"));
    EXPECT_EQ(shown, h.text) << h.row;
  }
  // Stays empty when each modal window found a handler waiting for it.
  EXPECT_TRUE(ModalSeam::unhandled().isEmpty());
}

// Row 3 has no visible help button, so the handler is called directly. The window still opens,
// with the text put there beforehand.
TEST_F(NotesDialogTest, HelpOfAnotherRowShowsTheWindowUnchanged) {
  frmHelp::instance().lblHelp->setCaption(QStringLiteral("преди"));
  QString shown;
  ModalSeam::onNextModal([&](Form& f) {
    shown = frmHelp::instance().lblHelp->Caption();
    f.Unload();
  });
  notes().cmdHelp_Click(3);
  EXPECT_EQ(shown, QStringLiteral("преди"));
}

}  // namespace
