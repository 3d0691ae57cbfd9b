// Pictures of the windows for a look by eye: written only when YOVRA_SCREENS
// names a folder.
#include <gtest/gtest.h>

#include <QDir>

#include "common/core/shared.h"
#include "registration/frmBigForm.h"
#include "registration/frmMainMenu.h"
#include "registration/frmNomera.h"
#include "registration/startup.h"
#include "regtest.h"

namespace {

class ScreensTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    folder_ = qEnvironmentVariable("YOVRA_SCREENS");
    if (folder_.isEmpty()) GTEST_SKIP() << "set YOVRA_SCREENS to a folder to get the pictures";
    QDir().mkpath(folder_);
  }
  void grab(Form& f, const QString& name) {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ASSERT_TRUE(f.outerWindow()->grab().save(folder_ + "/" + name));
  }
  QString folder_;
};

TEST_F(ScreensTest, RegistrationWindowWithAStoredDoctor) {
  copyFixture("registration/users.xml", kRegStore);
  StartProgram();
  frmRegistr& f = frmRegistr::instance();
  f.cboRegNames->setListIndex(0);
  grab(f, "registration_doctor.png");
  f.cboRegNames->setListIndex(1);
  grab(f, "registration_lkk.png");
  grab(frmBigForm::instance(), "frame.png");
}

TEST_F(ScreensTest, RangesWindowAndMainMenu) {
  ClientMedInsRegNumber = QStringLiteral("0101222222");
  StartProgram();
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
  grab(n, "ranges.png");
  frmMainMenu& m = frmMainMenu::instance();
  m.Show();
  grab(m, "mainmenu.png");
}

}  // namespace
