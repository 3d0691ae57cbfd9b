// The windows as laid out: where their layouts place the controls (twips) and
// the captions as written. With YOVRA_SCREENS naming a folder, pictures of
// them are also written there for a look by eye.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "app/startup.h"
#include "common/core/shared.h"
#include "registration/frmBigForm.h"
#include "registration/frmMainMenu.h"
#include "registration/frmNomera.h"
#include "regtest.h"

namespace {

// These tests open the windows with stored data and compare captions, positions and sizes with
// fixed values or with the neighbouring controls. Where a layout depends on the data, the test
// first prepares the store or selects a user, then reads the geometry. grab draws the finished
// window at the end of a stage, which also proves that it can be painted. Pictures are saved only
// when YOVRA_SCREENS is set, and the checks are the same either way.
class ScreensTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The variable reads as empty when it is not set, and an empty folder name is what switches
    // the saving off.
    folder_ = qEnvironmentVariable("YOVRA_SCREENS");
    if (!folder_.isEmpty()) QDir().mkpath(folder_);
  }
  void grab(Form& f, const QString& name) {
    // Showing and resizing post further events, so several rounds let the layout settle before the
    // picture is taken.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    const QImage picture = f.outerWindow()->grab().toImage();
    EXPECT_FALSE(picture.isNull());
    if (!folder_.isEmpty()) {
      // A failed ASSERT leaves only this helper. The test that called it goes on and is marked as
      // failed.
      ASSERT_TRUE(picture.save(folder_ + "/" + name));
    }
  }
  // A control's place in its container and its size, in twips.
  static void expectPlace(Control* c, int left, int top, const char* what) {
    // Stops here on a missing control, since the next lines read through the pointer.
    ASSERT_NE(c, nullptr) << what;
    EXPECT_EQ(c->left(), left) << what;
    EXPECT_EQ(c->top(), top) << what;
  }
  QString folder_;
};

TEST_F(ScreensTest, RegistrationWindowWithAStoredDoctor) {
  // The store has to be there before the program starts, because the registration window reads its
  // user list when it is created.
  copyFixture("registration/users.xml", kRegStore);
  StartProgram();
  frmRegistr& f = frmRegistr::instance();
  EXPECT_EQ(f.Caption(), QStringLiteral("Регистрация на потребител - версия 2.0"));
  EXPECT_EQ(f.control<Label>("Label3")->Caption(), QStringLiteral("Потребител:"));
  f.cboRegNames->setListIndex(0);
  // A stored doctor: the window, the frame and the buttons where the layout puts them.
  EXPECT_EQ(f.Height(), 6975);
  // Control::height gives twips. The qualification is needed because QWidget has a height of its
  // own, in pixels.
  EXPECT_EQ(f.Frame1->Control::height(), 6015);
  EXPECT_EQ(f.cmdExit->top(), 5440);
  EXPECT_EQ(f.cmdOK->top(), 5440);
  EXPECT_EQ(f.cmdDeactivate->top(), 5440);
  EXPECT_EQ(f.frameEGN1->top(), 3360);
  EXPECT_TRUE(f.cmdOK->visible() && f.cmdDeactivate->visible());
  EXPECT_EQ(f.optLekar->Caption(), QStringLiteral("Лекар"));
  EXPECT_EQ(f.optLKK->Caption(), QStringLiteral("ЛКК"));
  EXPECT_EQ(f.cmdOK->Caption(), QStringLiteral("Потвърди"));
  EXPECT_EQ(f.cmdDeactivate->Caption(), QStringLiteral("Деактивирай"));
  EXPECT_EQ(f.cmdExit->Caption(), QStringLiteral("Изход от програмата"));
  grab(f, "registration_doctor.png");
  // Choosing the commission lays the same window out again: the identifier row moves down from
  // 3360 to 4560 and the exit button from 5440 to 8880. Taking the doctor first shows that the
  // layout follows the selection.
  f.cboRegNames->setListIndex(1);
  // A stored commission: the members' rows and the commission's boxes show.
  EXPECT_EQ(f.Height(), 10410);
  EXPECT_EQ(f.Frame1->Control::height(), 9495);
  EXPECT_EQ(f.cmdExit->top(), 8880);
  EXPECT_EQ(f.frameEGN1->top(), 4560);
  EXPECT_TRUE(f.frameEGN2->visible() && f.frameEGN3->visible() && f.frameLKK->visible());
  EXPECT_EQ(f.control<Label>("Label15")->Caption(), QStringLiteral("Вид ЛКК:"));
  EXPECT_EQ(f.control<Label>("Label16")->Caption(), QStringLiteral("Клиника/ Отделение:"));
  grab(f, "registration_lkk.png");
  grab(frmBigForm::instance(), "frame.png");
}

TEST_F(ScreensTest, RangesWindowAndMainMenu) {
  ClientMedInsRegNumber = QStringLiteral("0101222222");
  StartProgram();
  // The three ranges cover the three states of a range. The first is used up, with its last used
  // number equal to its end. The second is used to 150 of 500, and the third has no used number
  // yet. Their institution number is the one set above, and the file must exist before the ranges
  // window is created.
  writeFile(kNumStore,
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>"
            "<YovraNumbers><DiapNum>1</DiapNum><FromNum>20140000101</FromNum><ToNum>20140000200</ToNum>"
            "<Letter>E</Letter><RegMedInsNumber>0101222222</RegMedInsNumber><DateSaved>2014-08-01</DateSaved>"
            "<LastUsedNum>E20140000200</LastUsedNum></YovraNumbers>"
            "<YovraNumbers><DiapNum>2</DiapNum><FromNum>20150000001</FromNum><ToNum>20150000500</ToNum>"
            "<Letter>E</Letter><RegMedInsNumber>0101222222</RegMedInsNumber><DateSaved>2015-01-05</DateSaved>"
            "<LastUsedNum>E20150000150</LastUsedNum></YovraNumbers>"
            "<YovraNumbers><DiapNum>3</DiapNum><FromNum>20160000001</FromNum><ToNum>20160000100</ToNum>"
            "<Letter>E</Letter><RegMedInsNumber>0101222222</RegMedInsNumber><DateSaved>2016-02-11</DateSaved>"
            "<LastUsedNum/></YovraNumbers></root>");
  frmNomera& n = frmNomera::instance();
  n.Show();
  FillDigitRow(n.txtNum1, "2017000000");
  EXPECT_EQ(n.Caption(), QStringLiteral("Диапазони от номера на болнични листове"));
  EXPECT_EQ(n.control<Label>("Label1")->Caption(), QStringLiteral("Списък на въведени диапазони от номера на БЛ."));
  EXPECT_EQ(n.control<Frame>("Frame3")->Caption(), QStringLiteral("Нов диапазон от номера на БЛ"));
  EXPECT_EQ(n.control<Label>("Label2")->Caption(), QStringLiteral("От номер"));
  EXPECT_EQ(n.control<Label>("Label3")->Caption(), QStringLiteral("до номер"));
  // Three listed rows, one below the other; the new range 50 twips below the
  // list, the buttons 80 below that, the window 300 below the buttons.
  Frame* list = n.control<Frame>("Frame1");
  Frame* range = n.control<Frame>("Frame3");
  Frame* buttons = n.control<Frame>("Frame2");
  // An ASSERT, because the checks below index rows 0 to 2.
  ASSERT_EQ(n.lblNomera.count(), 3);
  for (int k = 1; k < 3; ++k) {
    // Row k must start exactly where row k - 1 ends, with no gap and no overlap.
    EXPECT_EQ(n.lblNomera[k]->top(), n.lblNomera[k - 1]->top() + n.lblNomera[k - 1]->Control::height());
    EXPECT_EQ(n.chkEndNum[k]->top(), n.lblNomera[k]->top());
  }
  // The frame grows with its rows: three row heights plus a fixed 200 twips.
  EXPECT_EQ(list->Control::height(), 3 * n.lblNomera[0]->Control::height() + 200);
  // The control's own left value is passed as the expected one, so only the vertical place is
  // tested. It is worked out from the list, so it holds for any number of rows.
  expectPlace(range, range->left(), list->top() + list->Control::height() + 50, "Frame3");
  expectPlace(buttons, buttons->left(), range->top() + range->Control::height() + 80, "Frame2");
  EXPECT_EQ(n.Height(), buttons->top() + buttons->Control::height() + 300);
  EXPECT_EQ(n.chkEndNum[0]->Caption(), QStringLiteral("Приключен диапазон"));
  grab(n, "ranges.png");
  frmMainMenu& m = frmMainMenu::instance();
  m.Show();
  EXPECT_EQ(m.Caption(), QStringLiteral("Вирк - версия 2.0"));
  EXPECT_EQ(m.Frame1->Caption(), QStringLiteral("Операция"));
  // The nine buttons one below the other in the frame, the exit below it.
  const QStringList captions = {"Издаване на БЛ", "Корекция на БЛ", "Анулиране на БЛ", "Експорт на БЛ",
                                "Повторен експорт на БЛ", "Подаване на файл към ЗКФ", "Отпечатване на БЛ",
                                "Въвеждане на диапазони от номера на болнични листове", "Справки"};
  // Must stay in the same order as the captions above, as the loop pairs them by index.
  CommandButton* buttonsInOrder[] = {m.cmdBLOK,  m.cmdBLDel, m.Command3, m.cmdBLExport, m.cmdExport2,
                                     m.Command1, m.Command2, m.Command4, m.Command5};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(buttonsInOrder[i]->Caption(), captions[i]);
    // The buttons must be children of the frame itself, since their top values are compared with
    // one another and so need the same origin.
    EXPECT_EQ(buttonsInOrder[i]->QWidget::parentWidget(), static_cast<QWidget*>(m.Frame1));
    // The first button has none above it. For the others only the order is fixed, not the
    // distance.
    if (i > 0) {
      EXPECT_GT(buttonsInOrder[i]->top(), buttonsInOrder[i - 1]->top());
    }
  }
  EXPECT_EQ(m.cmdExit->Caption(), QStringLiteral("Изход от програмата"));
  EXPECT_GE(m.cmdExit->top(), m.Frame1->top() + m.Frame1->Control::height());
  grab(m, "mainmenu.png");
}

}  // namespace
