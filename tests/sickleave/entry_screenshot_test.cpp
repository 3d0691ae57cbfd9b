// A typed sick leave on the entry form, as the user sees it. With
// YOVRA_SCREENSHOT_DIR set, the picture is written there as entry.png.
#include <QDir>
#include <QImage>

#include "entryfixture.h"

namespace {

using ScreenTest = EntryFormTest;

TEST_F(ScreenTest, TypedSickLeaveReadsLikeThePaperForm) {
  frmTarvelist2014& f = open(QStringLiteral("E20260001234"));
  focusOn(f.txtNomAmbList);
  type(QStringLiteral("000245"));
  key(Qt::Key_Return);
  type(QStringLiteral("1267"));
  f.option1->setValue(1);
  f.chkF->setValue(1);
  f.chkEGN->setValue(1);
  focusOn(f.txtEGN[0]);
  type(QStringLiteral("8505104567"));
  focusOn(f.txtStartSick[0]);
  type(QStringLiteral("160326"));
  focusOn(f.txtStartWork1[0]);
  type(QStringLiteral("270326"));
  f.cboMKBE->setListIndex(2);
  focusOn(f.txtSickReason[0]);
  type(QStringLiteral("01"));
  f.chkSickMode[1]->setValue(1);
  f.chkSickMode[3]->setValue(1);
  focusOn(f.txtSickModeDaysD[0]);
  type(QStringLiteral("12"));
  focusOn(f.txtDataPregled[0]);
  type(QStringLiteral("270326"));
  f.txtNote->setText(QStringLiteral("Издава се за минало време."));
  f.txtNotice->setText(QStringLiteral("ЛИСТ ЗА ПРЕГЛЕД 245/16.03.2026"));
  f.lblImena->setCaption(QStringLiteral("Имена: МАРИЯ ПЕТРОВА ИВАНОВА; Възраст: 40"));
  f.lblAdres->setCaption(QStringLiteral("Адрес: Област ВАРНА; Нас. място: ВАРНА; Адрес: УЛ. ОСМИ ПРИМОРСКИ ПОЛК 3"));
  focusOn(f.txtNomAmbList);

  EXPECT_EQ(row(f.txtSickDays), QStringLiteral("1|2|"));
  EXPECT_EQ(f.txtSickDaysWords->Text(), QStringLiteral("дванадесет"));
  EXPECT_EQ(f.txtSickReasonTXT->Text(), QStringLiteral("общо заболяване"));
  EXPECT_EQ(f.txtDiagMKBtxt->Text(), QStringLiteral("Болка в долната част на гърба"));

  // Every control lies inside its container (the insured person's frame
  // shows its last four lines once the dialog has filled them).
  for (Control* c : f.Controls()) {
    const QWidget* w = c->widget();
    const QWidget* p = w->parentWidget();
    if (!p || !w->isVisibleTo(&f) || p == f.frameEGN) continue;
    EXPECT_TRUE(p->rect().contains(w->geometry())) << c->name().toStdString() << " " << c->index();
  }

  QApplication::processEvents();
  const QImage picture = f.grab().toImage();
  EXPECT_FALSE(picture.isNull());
  const QByteArray dir = qgetenv("YOVRA_SCREENSHOT_DIR");
  if (!dir.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(dir));
    picture.save(QString::fromLocal8Bit(dir) + QStringLiteral("/entry.png"));
  }
}

}  // namespace
