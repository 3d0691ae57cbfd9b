// A typed sick leave on the entry form, as the user sees it: its caption and
// labels as written, its blocks where the layout puts them, every control
// inside its container, and the whole form reachable in a 1366×768 frame.
// With YOVRA_SCREENSHOT_DIR set, the pictures are written there (entry.png,
// entry_1366x768_top.png, entry_1366x768_bottom.png).
#include <QDir>
#include <QImage>
#include <QMdiSubWindow>
#include <QScrollBar>

#include "entryfixture.h"
#include "registration/frmBigForm.h"

namespace {

using ScreenTest = EntryFormTest;

// With the variable unset or empty nothing is written, so a plain run leaves no files. Otherwise
// missing directories are created, and a failed save marks the test failed but lets it run on.
void savePicture(const QImage& picture, const QString& name) {
  const QByteArray dir = qgetenv("YOVRA_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(QString::fromLocal8Bit(dir));
  EXPECT_TRUE(picture.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name));
}

// Captions of the form's labels, tick boxes and buttons, as on the paper form.
void expectCaptions(frmTarvelist2014& f) {
  EXPECT_EQ(f.Caption(), QStringLiteral("Електронен болничен лист - 2.0"));
  QStringList labels;
  for (Control* c : f.ControlsOfKind(Kind::Label)) labels << static_cast<Label*>(c)->Caption();
  // Labels are looked up by whole text, not by member, and the match is exact: letter case and the
  // blank at the end of "Адрес: " count. A miss names the text, not the label that should carry
  // it.
  for (const char* text :
       {"Приложение №3 към чл.13, ал.1", "(изм., ДВ, бр.84 от 2019 г., в сила от 1.1.2020г.)", "издаване", "№ на болничен лист за временна неработоспособност:", "№ на амб. лист:", "Ист.забол.№:",
        "Издаден от леч. заведение:", "Рег. номер на л. з. :", "Лекар,издал болн. лист:", "Вид ЛКК:",
        "Клиника/ отделение", "Адрес на леч. заведение:", "В отпуск от:", "В отпуск до:",
        "Всичко отпуск в календарни дни:", "Диагноза:", "Диагноза по МКБ:", "Причина за неработоспосбността:",
        "Причина:", "Режим на лечение:", "Брой на дните при режим:", "а) болничен", "б) домашен",
        "в) сан.-курортен", "г) свободен", "Дни /словом/:", "Бременност:", "Термин:", "Раждане:",
        "Родствена връзка:", "име, презиме и фамилия на болния", "Да се яви на преглед на:", "Решение ЛКК №",
        "Решение ТЕЛК/ НЕЛК №", "Издаден на:", "Месторабота:", "Адрес: ", "Професия:", "Длъжност:"})
    EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
  // Checked box by box, because "ЕГН" and "ЛНЧ" each stand on two boxes and a search by text could
  // not tell which of them had lost its caption.
  const std::pair<CheckBox*, const char*> ticks[] = {
      {f.option1, "Първичен"}, {f.option2, "Продължение"}, {f.chkM, "Мъж"},     {f.chkF, "Жена"},
      {f.chkEGN, "ЕГН"},       {f.chkLNCH, "ЛНЧ"},         {f.chkEGN0, "ЕГН"},  {f.chkLNC, "ЛНЧ"},
      {f.chkLekar, "Лекар"},   {f.chkLKK, "Членове на ЛКК"}};
  for (const auto& [box, text] : ticks) EXPECT_EQ(box->Caption(), QString::fromUtf8(text));
  EXPECT_EQ(f.chkSickMode[0]->Caption(), QStringLiteral("1. Болничен"));
  EXPECT_EQ(f.chkSickMode[6]->Caption(),
            QStringLiteral("4.2. Свободен - с право да напуска нас. място в границите на РБ"));
  EXPECT_EQ(f.optLkkVid[0]->Caption(), QStringLiteral("Обща"));
  EXPECT_EQ(f.optLkkVid[1]->Caption(), QStringLiteral("Специал."));
  EXPECT_EQ(f.Command1->Caption(), QStringLiteral("Данни за осигурения"));
  EXPECT_EQ(f.Command4->Caption(), QStringLiteral("Бележки: ..."));
}

TEST_F(ScreenTest, TypedSickLeaveReadsLikeThePaperForm) {
  frmTarvelist2014& f = open(QStringLiteral("E20260001234"));
  focusOn(f.txtNomAmbList);
  type(QStringLiteral("000245"));
  // Enter moves the focus to the next box, txtIstoiria, so the digits that follow land there
  // without a focusOn().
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
  // Both ends count: from 16.03.26 to 27.03.26 is 27 - 16 + 1 = 12 days. Neither txtSickDays nor
  // txtSickDaysWords is typed; both are expected to follow from these dates.
  type(QStringLiteral("270326"));
  // Index 2 is the third line of the list that writeMKB() writes, M54.5; its name is expected in
  // txtDiagMKBtxt below.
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
  // The insured-person dialog is not opened here, so the two summary lines are set by hand and the
  // frame keeps its first height.
  f.lblImena->setCaption(QStringLiteral("Имена: МАРИЯ ПЕТРОВА ИВАНОВА; Възраст: 40"));
  f.lblAdres->setCaption(QStringLiteral("Адрес: Област ВАРНА; Нас. място: ВАРНА; Адрес: УЛ. ОСМИ ПРИМОРСКИ ПОЛК 3"));
  focusOn(f.txtNomAmbList);

  expectCaptions(f);
  // The blocks in their first layout (the insured person's summary not yet filled).
  EXPECT_EQ(f.frameEGN->Control::height(), 900);
  EXPECT_EQ(f.frameMed->top(), 5760);
  EXPECT_EQ(f.Height(), 15255);
  // The blocks follow the paper form from top to bottom.
  EXPECT_LT(f.frameKelv->top(), f.frameBolnica->top());
  // A block's bottom is its top plus its height, and the strict comparison wants a gap before the
  // next block. Control::height() is named in full because QWidget has a height() too, in pixels.
  EXPECT_LT(f.frameBolnica->top() + f.frameBolnica->Control::height(), f.frameEGN->top());
  EXPECT_LT(f.frameEGN->top() + f.frameEGN->Control::height(), f.frameMed->top());

  EXPECT_EQ(row(f.txtSickDays), QStringLiteral("1|2|"));
  EXPECT_EQ(f.txtSickDaysWords->Text(), QStringLiteral("дванадесет"));
  EXPECT_EQ(f.txtSickReasonTXT->Text(), QStringLiteral("общо заболяване"));
  EXPECT_EQ(f.txtDiagMKBtxt->Text(), QStringLiteral("Болка в долната част на гърба"));

  // Every control lies inside its container (the insured person's frame
  // shows its last four lines once the dialog has filled them).
  for (Control* c : f.Controls()) {
    const QWidget* w = c->widget();
    const QWidget* p = w->parentWidget();
    // Skipped are a control without a parent, one hidden within the form, and direct children of
    // frameEGN; the frame itself is still checked against its own parent.
    if (!p || !w->isVisibleTo(&f) || p == f.frameEGN) continue;
    // Both rectangles are in the parent's coordinates. In a parent 100 pixels wide, a child at x =
    // 60 may be 40 wide (60 to 99); at 41 it fails.
    EXPECT_TRUE(p->rect().contains(w->geometry())) << c->name().toStdString() << " " << c->index();
  }

  QApplication::processEvents();
  const QImage picture = f.grab().toImage();
  EXPECT_FALSE(picture.isNull());
  savePicture(picture, QStringLiteral("entry.png"));
}

TEST_F(ScreenTest, OnA1366x768ScreenTheFrameScrollsFromTopToBottom) {
  // The host is set before open(), so that the form opens inside the frame whose scrolling is
  // measured below.
  Forms::setMdiHost([]() -> MdiFrame& { return frmBigForm::instance(); });
  frmBigForm& frame = frmBigForm::instance();
  frame.move(0, 0);
  frame.resize(1366, 768);
  frmTarvelist2014& f = open(QStringLiteral("E20260001234"));
  frame.activateWindow();
  f.txtBolnicaIme->setText(QStringLiteral("МНОГОПРОФИЛНА БОЛНИЦА ЗА АКТИВНО ЛЕЧЕНИЕ СВЕТА АННА - ВАРНА АД"));
  f.txtNote->setText(QStringLiteral("Издава се за минало време.;Лицето е осигурено по законодателството на друга "
                                    "държава."));
  QWidget* view = frame.area()->viewport();
  QScrollBar* bar = frame.area()->verticalScrollBar();
  // Fatal, because a form that fits would leave the bar without a range and the scroll checks
  // below without meaning.
  ASSERT_GT(f.outerWindow()->height(), view->height()) << "the form is taller than the frame";

  focusOn(f.txtNomAmbList);
  QApplication::processEvents();
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(f.outerWindow()->mapTo(view, QPoint(0, 0)).y(), 0) << "the form's top in view";
  const QImage top = frame.grab().toImage();
  EXPECT_FALSE(top.isNull());
  savePicture(top, QStringLiteral("entry_1366x768_top.png"));

  // The last box of the form: the frame scrolls to the form's bottom.
  focusOn(f.txtDataIzdaden[5]);
  QApplication::processEvents();
  EXPECT_GT(bar->value(), 0);
  const QRect box(f.txtDataIzdaden[5]->mapTo(view, QPoint(0, 0)), f.txtDataIzdaden[5]->size());
  EXPECT_TRUE(view->rect().contains(box));
  // The focus need only bring the box into view, which may leave the form's lower edge cut off, so
  // the bar is pushed to its end.
  bar->setValue(bar->maximum());
  QApplication::processEvents();
  // The mapped point lies one pixel below the form's last row, so equality still passes: in a view
  // 600 high, a last row at 599 gives 600.
  const int formBottom = f.outerWindow()->mapTo(view, QPoint(0, f.outerWindow()->height())).y();
  EXPECT_LE(formBottom, view->height()) << "the form's bottom in view";
  const QImage bottom = frame.grab().toImage();
  EXPECT_FALSE(bottom.isNull());
  savePicture(bottom, QStringLiteral("entry_1366x768_bottom.png"));
  Forms::setMdiHost(nullptr);
}

}  // namespace
