// The entry form and its dialogs from the keyboard and on a small screen:
// every box reached by Tab and scrolled into view in the frame, the menu bar
// opened with F10 or Alt, Enter on a button, the first focus of each window,
// a dialog centred over the window that opened it.
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <set>

#include "common/core/shared.h"
#include "entryfixture.h"
#include "platform/core/msgbox.h"
#include "registration/frmBigForm.h"
#include "registration/menuhooks.h"
#include "sickleave/forms/menuinstall.h"
#include "sickleave/forms/blhooks.h"
#include "sickleave/forms/blroutines.h"
#include "sickleave/forms/frmBLNull.h"
#include "sickleave/forms/frmBList2014Osiguren.h"
#include "sickleave/forms/frmNotes.h"

namespace {

class ReachTest : public EntryFormTest {
 protected:
  void SetUp() override {
    EntryFormTest::SetUp();
    Forms::setMdiHost([]() -> MdiFrame& { return frmBigForm::instance(); });
  }
  void TearDown() override {
    Forms::setMdiHost(nullptr);
    EntryFormTest::TearDown();
  }
  // The entry form inside a frame the size of a 1366×768 screen.
  frmTarvelist2014& openInSmallFrame() {
    frmBigForm& frame = frmBigForm::instance();
    frame.move(0, 0);
    frame.resize(1366, 768 - 40);  // the task bar takes its share
    frmTarvelist2014& f = open();
    frame.activateWindow();
    QApplication::processEvents();
    return f;
  }
  static QRect inViewport(QWidget* w) {
    QWidget* view = frmBigForm::instance().area()->viewport();
    return QRect(w->mapTo(view, QPoint(0, 0)), w->size());
  }
  static QWidget* viewport() { return frmBigForm::instance().area()->viewport(); }
  // What the insured-person button asks for: a valid ЕГН and the start of the leave.
  static void fillPatient(frmTarvelist2014& f) {
    fillRow(f.txtEGN, QStringLiteral("8005201234"));
    f.chkEGN->setValue(1);
    fillRow(f.txtStartSick, QStringLiteral("160326"));
  }
};

TEST_F(ReachTest, EveryBoxOfTheEntryFormIsReachedByTabAndScrolledIntoView) {
  frmTarvelist2014& f = openInSmallFrame();
  ASSERT_GT(f.outerWindow()->height(), viewport()->height()) << "the form is taller than the frame";
  focusOn(f.txtNomAmbList);
  std::set<QWidget*> seen;
  for (int i = 0; i < 400 && seen.size() < 260; ++i) {
    QWidget* w = focused();
    ASSERT_TRUE(f.isAncestorOf(w));
    seen.insert(w);
    EXPECT_TRUE(viewport()->rect().contains(inViewport(w)))
        << w->objectName().toStdString() << " lies outside the frame's view";
    key(Qt::Key_Tab);
  }
  // The last boxes of the paper form were reached and shown too.
  for (QWidget* w : {static_cast<QWidget*>(f.txtLekar1[9]), static_cast<QWidget*>(f.txtDataIzdaden[5]),
                     static_cast<QWidget*>(f.txtNotice), static_cast<QWidget*>(f.txtLekarFam3),
                     static_cast<QWidget*>(f.txtKelv[11])})
    EXPECT_TRUE(seen.count(w)) << w->objectName().toStdString();
  // The frame scrolls back up with the focus.
  focusOn(f.txtNomAmbList);
  EXPECT_TRUE(viewport()->rect().contains(inViewport(f.txtNomAmbList)));
}

TEST_F(ReachTest, CorrectionScreenOpensOnTheCorrectionFormAndItsBottomIsReachable) {
  frmBigForm& frame = frmBigForm::instance();
  frame.resize(1366, 728);
  writeRanges(QStringLiteral("20260000001"), QStringLiteral("20260000100"));
  BLMode = 2;
  InstallSickLeaveMenuHooks();
  MenuHooks::openCorrection(QStringLiteral("E20260000001"), 1);
  QApplication::processEvents();
  frmTarvelist2014& f = frmTarvelist2014::instance();
  // The correction form first, at the top left; the entry form below it; the
  // user starts in the correction form.
  frmBLNull& corr = frmBLNull::instance();
  EXPECT_EQ(frame.area()->activeSubWindow(), corr.subWindow());
  EXPECT_EQ(corr.Top(), 0);
  EXPECT_NEAR(f.Top(), corr.Top() + corr.Height() + 20, kTwipsPerPixel) << "a pixel apart at most";
  EXPECT_TRUE(corr.isAncestorOf(QApplication::focusWidget()));
  focusOn(f.txtDataIzdaden[0]);
  EXPECT_TRUE(viewport()->rect().contains(inViewport(f.txtDataIzdaden[0])));
  EXPECT_GT(frame.area()->verticalScrollBar()->value(), 0);
}

TEST_F(ReachTest, F10OpensTheMenuAndEnterChoosesCheck) {
  frmTarvelist2014& f = openInSmallFrame();
  int checks = 0;
  BLHooks::CheckBL = [&checks](int) { ++checks; };
  focusOn(f.txtEGN[0]);
  key(Qt::Key_F10);
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr) << "F10 opens the menu";
  EXPECT_EQ(static_cast<QMenu*>(popup)->activeAction()->text(), QStringLiteral("Проверка"));
  QTest::keyClick(popup, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(f.txtEGN[1]->Text(), QString()) << "nothing was typed into the box";
}

TEST_F(ReachTest, AltOpensTheMenuArrowsMoveEscLeaves) {
  frmTarvelist2014& f = openInSmallFrame();
  f.mnuGo->setEnabled(true);
  bool issued = false;
  BLHooks::ShowSaveZKF = [&issued] { issued = true; };
  focusOn(f.txtNomAmbList);
  // Alt pressed and released alone.
  QTest::sendKeyEvent(QTest::Press, focused(), Qt::Key_Alt, QString(), Qt::AltModifier);
  QTest::sendKeyEvent(QTest::Release, focused(), Qt::Key_Alt, QString(), Qt::NoModifier);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QTest::keyClick(menu, Qt::Key_Down);
  QTest::keyClick(menu, Qt::Key_Down);
  EXPECT_EQ(menu->activeAction()->text(), QStringLiteral("Издаване"));
  QTest::keyClick(menu, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(issued);
  EXPECT_FALSE(menu->isVisible());
  // Alt with another key is no menu key.
  QTest::sendKeyEvent(QTest::Press, focused(), Qt::Key_Alt, QString(), Qt::AltModifier);
  QTest::sendKeyEvent(QTest::Press, focused(), Qt::Key_X, QString(), Qt::AltModifier);
  QTest::sendKeyEvent(QTest::Release, focused(), Qt::Key_Alt, QString(), Qt::NoModifier);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(ReachTest, EnterOnTheInsuredButtonOpensTheDialogFocusedAndCentred) {
  frmTarvelist2014& f = openInSmallFrame();
  frmBigForm::instance().resize(700, 520);
  fillPatient(f);
  QApplication::processEvents();
  focusOn(f.Command1);
  bool opened = false;
  ModalSeam::onNextModal([&](Form& dlg) {
    opened = dlg.formName() == QLatin1String("frmBList2014Osiguren");
    auto& d = static_cast<frmBList2014Osiguren&>(dlg);
    EXPECT_EQ(d.focusWidget(), d.txtEGNIme1) << "first control in tab order";
    // Centred over the part of the entry form that the frame shows.
    QWidget* sub = f.outerWindow();
    const QRect shown = QRect(sub->mapToGlobal(QPoint(0, 0)), sub->size())
                            .intersected(QRect(viewport()->mapToGlobal(QPoint(0, 0)), viewport()->size()));
    const QPoint centre = dlg.frameGeometry().center();
    EXPECT_LE(std::abs(centre.x() - shown.center().x()), 2);
    EXPECT_LE(std::abs(centre.y() - shown.center().y()), 2);
    d.cmdExit_Click();
  });
  key(Qt::Key_Return);
  EXPECT_TRUE(opened) << "Enter pressed the button";
}

TEST_F(ReachTest, EnterThatTheFormTakesStillMovesOn) {
  // "Бележки: ..." turns Enter into Tab: the notes do not open.
  frmTarvelist2014& f = openInSmallFrame();
  focusOn(f.Command4);
  key(Qt::Key_Return);
  EXPECT_FALSE(frmNotes::isLoaded() && frmNotes::instance().isVisible());
  EXPECT_NE(focused(), static_cast<QWidget*>(f.Command4));
}

TEST_F(ReachTest, WindowsOpenWithTheFocusOnTheirFirstControl) {
  frmTarvelist2014& f = openInSmallFrame();
  EXPECT_EQ(focused(), static_cast<QWidget*>(f.txtNomAmbList));
  f.Command4_Click();
  QApplication::processEvents();
  frmNotes& notes = frmNotes::instance();
  EXPECT_EQ(focused(), static_cast<QWidget*>(notes.chkNote[0]));
}

TEST_F(ReachTest, NotesTabOrderGoesDownTheRowsThenToTheButtons) {
  frmTarvelist2014& f = openInSmallFrame();
  f.Command4_Click();
  QApplication::processEvents();
  frmNotes& notes = frmNotes::instance();
  QStringList order;
  for (int i = 0; i < 60 && focused() != static_cast<QWidget*>(notes.Command2); ++i) {
    order << focused()->objectName();
    key(Qt::Key_Tab);
  }
  ASSERT_EQ(focused(), static_cast<QWidget*>(notes.Command2));
  QStringList expected;
  for (int i = 0; i <= notes.numNotes; ++i) {
    if (i == 18) continue;  // the hidden row
    expected << QStringLiteral("chkNote(%1)").arg(i);
    if (notes.cmdHelp[i]->visible()) expected << QStringLiteral("cmdHelp(%1)").arg(i);
  }
  expected << QStringLiteral("Command1");
  EXPECT_EQ(order, expected);
}

TEST_F(ReachTest, WrappingBoxesAreMultiLine) {
  frmTarvelist2014& f = openInSmallFrame();
  for (MultiTextBox* b : {f.txtBolnicaIme, f.txtBolnicaVid, f.txtLKKVid, f.txtKlinika, f.txtBolNasMiasto,
                          f.txtBolAddress, f.txtDiagMKBtxt, f.txtSickReasonTXT, f.txtNote})
    EXPECT_EQ(b->lineWrapMode(), QPlainTextEdit::WidgetWidth) << b->objectName().toStdString();
  // Enter never types a line break: it moves on.
  f.txtBolnicaIme->setText(QString());
  focusOn(f.txtBolnicaIme);
  type(QStringLiteral("АИПСМП"));
  key(Qt::Key_Return);
  EXPECT_EQ(f.txtBolnicaIme->Text(), QStringLiteral("АИПСМП"));
  EXPECT_EQ(focused(), static_cast<QWidget*>(f.txtBolnicaVid));
  // Clearing empties them like any box.
  ClearFormBL();
  EXPECT_EQ(f.txtBolnicaIme->Text(), QString());
}

TEST_F(ReachTest, RowsThatDoNotSelectOnEntryKeepTheirContent) {
  frmTarvelist2014& f = openInSmallFrame();
  fillRow(f.txtDataPregled, QStringLiteral("270326"));
  fillRow(f.txtStartSick, QStringLiteral("160326"));
  // Tab into a row that selects: the next digit replaces the box's content.
  focusOn(f.txtBolAddress);
  key(Qt::Key_Tab);
  ASSERT_EQ(focused(), static_cast<QWidget*>(f.txtStartSick[0]));
  type(QStringLiteral("2"));
  EXPECT_EQ(f.txtStartSick[0]->Text(), QStringLiteral("2"));
  // Tab into a row that does not: the full box refuses the digit, the move still happens.
  focusOn(f.txtEGNBolen[9]);
  key(Qt::Key_Tab);
  ASSERT_EQ(focused(), static_cast<QWidget*>(f.txtDataPregled[0]));
  EXPECT_FALSE(f.txtDataPregled[0]->hasSelectedText());
  type(QStringLiteral("9"));
  EXPECT_EQ(f.txtDataPregled[0]->Text(), QStringLiteral("2"));
  EXPECT_EQ(focused(), static_cast<QWidget*>(f.txtDataPregled[1]));
}

TEST_F(ReachTest, TypedKinshipThatIsNoItemLeavesNothingChosen) {
  frmTarvelist2014& f = openInSmallFrame();
  const int father = f.cboMama->findText(QStringLiteral("баща"));
  ASSERT_GE(father, 0);
  f.cboMama->setListIndex(father);
  ASSERT_EQ(f.cboMama->ListIndex(), father);
  focusOn(f.cboMama);
  f.cboMama->lineEdit()->selectAll();
  for (QChar c : QStringLiteral("леля")) key(Qt::Key(c.toUpper().unicode()), QString(c));
  EXPECT_EQ(f.cboMama->Text(), QStringLiteral("леля"));
  const int aunt = f.cboMama->findText(QStringLiteral("леля"));
  EXPECT_EQ(f.cboMama->ListIndex(), aunt) << "a typed text that is an item chooses it";
  key(Qt::Key_X, QStringLiteral("х"));
  EXPECT_EQ(f.cboMama->Text(), QStringLiteral("лелях"));
  EXPECT_EQ(f.cboMama->ListIndex(), -1);
  EXPECT_EQ(f.cboMama->currentIndex(), -1);
}

TEST_F(ReachTest, EnableFormBLEnablesTheOptionButtons) {
  frmTarvelist2014& f = openInSmallFrame();
  f.optLkkVid[0]->setEnabled(false);
  f.optLkkVid[1]->setEnabled(false);
  DisableFormBL();
  EnableFormBL();
  EXPECT_TRUE(f.optLkkVid[0]->isEnabled());
  EXPECT_TRUE(f.optLkkVid[1]->isEnabled());
}

TEST_F(ReachTest, AfterNewSickLeaveAnUnopenedInsuredDialogReadsEmpty) {
  frmTarvelist2014& f = openInSmallFrame();
  fillPatient(f);
  ModalSeam::onNextModal([](Form& dlg) { static_cast<frmBList2014Osiguren&>(dlg).cmdExit_Click(); });
  f.Command1_Click();
  ASSERT_TRUE(frmBList2014Osiguren::isLoaded());
  ASSERT_FALSE(frmBList2014Osiguren::instance().txtAge.joined().isEmpty());
  writeRanges(QStringLiteral("20260000001"), QStringLiteral("20260000100"));
  f.mnuNewKelv_Click();
  // Something reads the dialog without the user opening it.
  EXPECT_EQ(frmBList2014Osiguren::instance().txtAge.joined(), QString());
  EXPECT_EQ(frmBList2014Osiguren::tmp_egn, QString());
}

}  // namespace
