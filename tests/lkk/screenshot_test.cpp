// A decision typed with the keyboard alone and a stored decision in the print
// view, as the user sees them. With YOVRA_SCREENSHOT_DIR set, the pictures are
// written there as decision.png and decision-print.png.
#include <QDir>
#include <QImage>

#include "lkk/forms/frmMainMenuLKK.h"
#include "lkk/forms/frmPrintReshLKK.h"
#include "lkk/forms/frmReshLKK2014Osiguren.h"
#include "lkkfixture.h"

namespace {

// The picture is taken and checked for content even when no directory is set; the variable decides
// only whether it is written. Pending events are handled first so that the last changes are
// already in the picture.
void save(QWidget* w, const QString& name) {
  QApplication::processEvents();
  const QImage picture = w->grab().toImage();
  EXPECT_FALSE(picture.isNull());
  const QByteArray dir = qgetenv("YOVRA_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(QString::fromLocal8Bit(dir));
  picture.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name);
}

// Every control lies inside its container.
void expectInside(Form& f) {
  for (Control* c : f.Controls()) {
    const QWidget* w = c->widget();
    const QWidget* p = w->parentWidget();
    // Windows without a parent have no container to fit into. isVisibleTo asks whether the control
    // would be seen if the form were shown, so controls that are hidden, or sit in a hidden
    // container, are skipped.
    if (!p || !w->isVisibleTo(&f)) continue;
    // geometry() is given in the coordinates of the parent, so it can be compared directly with
    // the parent's own rect. The index in the message tells the boxes of one row apart.
    EXPECT_TRUE(p->rect().contains(w->geometry())) << c->name().toStdString() << " " << c->index();
  }
}

using ScreenTest = LKKTest;

// Follows the focus order from the number of the decision to the end of the form. Enter leaves the
// text boxes and Tab leaves the lists. The focus is checked at several stations, so a broken step
// is reported near its place and not only by wrong texts at the end.
TEST_F(ScreenTest, ADecisionTypedWithTheKeyboardAloneReadsLikeThePrintedDecision) {
  frmReshLKK& f = open();
  const auto enter = [] { key(Qt::Key_Return, QStringLiteral("\r")); };
  const auto tab = [] { key(Qt::Key_Tab); };
  focusOn(f.txtReshNom);
  type(QStringLiteral("125"));
  enter();
  type(QStringLiteral("10032026"));  // date of the decision; its last box stays
  enter();
  EXPECT_EQ(focused(), f.txtLZIme);
  enter();                        // the institution is preset
  tab();                          // region (preset)
  enter();                        // settlement (preset)
  enter();                        // address (preset)
  enter();                        // kind of commission (preset)
  enter();                        // its description (preset)
  EXPECT_EQ(focused(), f.txtPerB1[0]);
  type(QStringLiteral("10032026"));
  enter();
  type(QStringLiteral("14"));
  enter();
  EXPECT_EQ(focused(), f.txtLekar1Fam);
  type(QStringLiteral("Георгиев"));
  enter();
  type(QStringLiteral("1234567890"));
  enter();
  type(QStringLiteral("вътрешни болести"));
  enter();
  type(QStringLiteral("Петров"));
  enter();
  type(QStringLiteral("2222222222"));
  enter();
  type(QStringLiteral("кардиология"));
  enter();
  type(QStringLiteral("Димова"));
  enter();
  type(QStringLiteral("3333333333"));
  enter();
  type(QStringLiteral("неврология"));
  enter();
  EXPECT_EQ(focused(), f.txtJalbaNom);
  type(QStringLiteral("345"));
  enter();
  type(QStringLiteral("02032026"));
  enter();
  EXPECT_EQ(focused(), f.cboVidJalba);
  key(Qt::Key_Down);  // the first kind
  key(Qt::Key_Down);  // "осигурителя"
  key(Qt::Key_Down);  // "ЗКФ"
  tab();
  EXPECT_EQ(focused(), f.Combo2);
  key(Qt::Key_Down);  // "ал. 1, т.1"
  tab();
  EXPECT_EQ(focused(), f.txtKelv[0]);
  // Twelve characters fill the twelve boxes, and the focus then moves on by itself, so no Enter
  // follows here. The date rows differ: their last box keeps the focus until Enter.
  type(QStringLiteral("E20260001234"));
  EXPECT_EQ(focused(), f.txtLZOt);
  type(QStringLiteral("АИПСМП Д-р Иванов"));
  enter();
  type(QStringLiteral("0301111001"));
  enter();
  EXPECT_EQ(focused(), f.cboBolOblast1);
  tab();
  type(QStringLiteral("Варна"));
  enter();
  type(QStringLiteral("ул. Приморска 12"));
  enter();
  // The days and the two dates below agree: from 01.02.2026 to 02.03.2026, both included, are 28
  // days of February and 2 of March, which makes 30.
  type(QStringLiteral("030"));
  enter();
  type(QStringLiteral("01022026"));
  enter();
  type(QStringLiteral("02032026"));
  enter();
  // The button is only passed over with Tab here; the dialog behind it is opened at the end of the
  // test.
  EXPECT_EQ(focused(), f.cmdOsiguren);
  tab();
  EXPECT_EQ(focused(), f.cboMKBE);
  // The last entry is M54.5, the third line that writeMKB puts into the diagnosis list. Adding a
  // line after it would change the pick and the expectations below.
  key(Qt::Key_End);  // the last diagnosis of the list
  tab();
  enter();  // the diagnosis text came with the pick
  EXPECT_EQ(focused(), f.txtDocs);
  type(QStringLiteral("ЯМР на лумбален отдел, епикриза"));
  enter();
  EXPECT_EQ(focused(), f.cboReshenie);
  key(Qt::Key_Down);
  key(Qt::Key_Down);
  key(Qt::Key_Down);  // "потвърждава частично"
  tab();
  type(QStringLiteral("Състоянието позволява възстановяване на работа от 21.02.2026 г."));
  enter();
  EXPECT_EQ(focused(), f.txtKopie);
  type(QStringLiteral("3"));
  tab();
  EXPECT_EQ(focused(), f.txtDiagMKB[0]);
  // The code row has five boxes, so five Tabs lead from its first box to the days the commission
  // has allowed.
  tab();
  tab();
  tab();
  tab();
  tab();
  EXPECT_EQ(focused(), f.txtSickDays1[0]);
  // Again the days match the dates: 01.02.2026 to 20.02.2026 with both ends counted is 20 days.
  type(QStringLiteral("020"));
  enter();
  type(QStringLiteral("01022026"));
  enter();
  type(QStringLiteral("20022026"));
  focusOn(f.txtReshNom);

  // The insured person through its dialog.
  ModalSeam::onNextModal([](Form& form) {
    auto& d = static_cast<frmReshLKK2014Osiguren&>(form);
    d.txtEGNIme1->setText(QStringLiteral("Мария"));
    d.txtEGNIme2->setText(QStringLiteral("Петрова"));
    d.txtEGNIme3->setText(QStringLiteral("Иванова"));
    d.chkEGN->setValue(1);
    SpreadOverRow(d.txtEGN, QStringLiteral("8505104567"));
    d.cboEGNOblast->setText(QStringLiteral("Варна"));
    d.txtEGNNasMiasto->setText(QStringLiteral("Варна"));
    d.txtEGNAddress->setText(QStringLiteral("ул. Осми приморски полк 3"));
    d.txtFirmName->setText(QStringLiteral("Варна Пласт ООД"));
    d.cboFirmOblast->setText(QStringLiteral("Варна"));
    d.txtFirmNasMiasto->setText(QStringLiteral("Девня"));
    d.txtFirmAddress->setText(QStringLiteral("ул. Химик 1"));
    d.cmdOK_Click();
  });
  f.cmdOsiguren_Click();

  // joined() gives the boxes of a row as one string, so these checks also show that no character
  // was lost or put into the wrong box on the way.
  EXPECT_EQ(f.txtPer1.joined(), QStringLiteral("10032026"));
  EXPECT_EQ(f.txtUIN2.joined(), QStringLiteral("3333333333"));
  EXPECT_EQ(f.txtJalbaOt->Text(), QStringLiteral("ЗКФ"));
  EXPECT_EQ(f.Combo2->Text(), QStringLiteral("ал. 1, т.1"));
  EXPECT_EQ(f.lblKelv->Caption(), QStringLiteral("E20260001234"));
  EXPECT_EQ(f.txtBolnicaNomOt.joined(), QStringLiteral("0301111001"));
  EXPECT_EQ(f.txtDiagMKB.joined(), QStringLiteral("M54.5"));
  EXPECT_EQ(f.txtDiagMKBtxt->Text(), QStringLiteral("Болка в долната част на гърба"));
  EXPECT_EQ(f.cboReshenie->Text(), QStringLiteral("потвърждава частично"));
  EXPECT_EQ(f.txtStartWork11.joined(), QStringLiteral("20022026"));
  EXPECT_TRUE(f.lblOsiguren->Caption().startsWith(QStringLiteral("Имена: Мария Петрова Иванова; ЕГН 8505104567")));
  expectInside(f);
  save(&f, QStringLiteral("decision.png"));
}

TEST_F(ScreenTest, AStoredDecisionInThePrintViewReadsLikeThePrintedDecision) {
  copyFixture(QStringLiteral("lkk/eLKK_DB.xml"), QStringLiteral("Yovra/DB/eLKK_DB.xml"));
  frmMainMenuLKK::instance().Show();
  frmMainMenuLKK::instance().Command2_Click();
  frmPrintReshLKK& v = frmPrintReshLKK::instance();
  activate(v);
  v.txtReshNom->setText(QStringLiteral("125"));
  SpreadOverRow(v.txtPer1, QStringLiteral("10032026"));
  v.cmdFindLKK_Click();
  // Stops the test when the decision was not found; otherwise the layout check and the picture
  // would be of an empty view.
  ASSERT_TRUE(v.mnuPrint->enabled());
  expectInside(v);
  save(&v, QStringLiteral("decision-print.png"));
}

}  // namespace
