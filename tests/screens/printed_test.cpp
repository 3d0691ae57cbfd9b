// The printed sick leave and the printed decision read like the paper forms:
// the data as dark as the captions (also from a locked form), no menu bar, no
// highlight of the keyboard's work. With YOVRA_SCREENSHOT_DIR set, each printed
// picture is written there (printed-<window>.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include "common/core/shared.h"
#include "lkk/forms/frmReshLKK.h"
#include "lkk/forms/lkkroutines.h"
#include "platform/core/cp1251.h"
#include "platform/ui/printing.h"
#include "reports/frmPrintYovra.h"
#include "sickleave/forms/blhooks.h"
#include "sickleave/forms/blroutines.h"
#include "sickleave/forms/frmTarvelist2014.h"
#include "support/fixture.h"
#include "support/sickleavefill.h"
#include "support/typing.h"

namespace {

class PrintedTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    writeFile(QStringLiteral("Yovra/Nomen/Nomen_MKB.txt"),
              cp1251::encode(QStringLiteral("J00^Остър назофарингит (хрема)\r\n")));
  }
  void TearDown() override {
    BLHooks::reset();
    AppTest::TearDown();
  }

  // The darkest grey (0 black .. 255 white) where a control lies in the printed picture of a window.
  static int darkest(const QImage& picture, Form& f, QWidget* control) {
    QWidget* area = f.client();
    const double scale = double(picture.width()) / area->width();
    const QRect place(control->mapTo(area, QPoint(0, 0)) * scale, control->size() * scale);
    int dark = 255;
    for (int y = place.top(); y <= place.bottom() && y < picture.height(); ++y)
      for (int x = place.left(); x <= place.right() && x < picture.width(); ++x)
        dark = std::min(dark, qGray(picture.pixel(x, y)));
    return dark;
  }

  // The printed picture: the window's controls as laid out, no menu bar above
  // them, and none of the screen's highlight colour anywhere.
  void expectPaper(Form& f) {
    const QImage picture = PrintSeam::lastPicture();
    ASSERT_FALSE(picture.isNull());
    const double scale = double(picture.width()) / f.width();
    EXPECT_NEAR(picture.height() / scale, f.height() - f.menuBar()->height(), 1) << "the menu bar is not printed";
    const QRgb highlight = f.palette().color(QPalette::Active, QPalette::Highlight).rgb();
    int highlighted = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if ((picture.pixel(x, y) & 0xffffff) == (highlight & 0xffffff)) ++highlighted;
    EXPECT_EQ(highlighted, 0) << "a highlighted menu item, selection or focus frame";
    const QString dir = qEnvironmentVariable("YOVRA_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
      QDir().mkpath(dir);
      picture.save(dir + QStringLiteral("/printed-") + f.formName() + QStringLiteral(".png"));
    }
  }
};

// Dark enough to read as print: black text drawn smooth still has black in its strokes.
constexpr int kInk = 60;

TEST_F(PrintedTest, TheSickLeaveIssuedPrintsItsDataBlackOnWhite) {
  FillRegistrationForPortal();
  BLMode = 1;
  MenuAction = 1;
  frmTarvelist2014::Open(QStringLiteral("E20260000123"), 1);
  FillSickLeaveForPortal();
  frmTarvelist2014& f = frmTarvelist2014::instance();
  f.activateWindow();
  // The doctor was typing in a box (its text selected) when "Издаване" locked the form.
  Typing::focusOn(f.txtNomAmbList);
  f.txtNomAmbList->selectAll();
  DisableFormBL();
  ASSERT_TRUE(PrintFormBL());
  expectPaper(f);
  const QImage picture = PrintSeam::lastPicture();
  EXPECT_LT(darkest(picture, f, f.txtNomAmbList), kInk) << "a box's text";
  EXPECT_LT(darkest(picture, f, f.txtEGN[0]), kInk) << "a one-character box";
  EXPECT_LT(darkest(picture, f, f.txtBolnicaIme), kInk) << "a wrapped box";
  EXPECT_LT(darkest(picture, f, f.control<Label>(QStringLiteral("Label1"))), kInk) << "a caption";
  // The form comes back locked, as it was.
  EXPECT_FALSE(f.txtNomAmbList->isEnabled());
}

TEST_F(PrintedTest, TheStoredSickLeavePrintsItsDataBlackOnWhite) {
  ClientMedInsRegNumber = QStringLiteral("1234567890");
  copyFixture(QStringLiteral("reports/Yovra_DB.xml"), QStringLiteral("Yovra/DB/Yovra_DB.xml"));
  BLHooks::SetBLPrinted = [](int) { return QStringLiteral("0"); };
  frmPrintYovra& f = frmPrintYovra::instance();
  f.Show();
  f.activateWindow();
  f.txtKelv[0]->setFocus();
  QApplication::processEvents();
  Typing::type(QStringLiteral("E20240000001"));
  f.chkIzdavane->setValue(1);
  f.cmdFindKelv->click();
  ASSERT_TRUE(f.mnuPrint->enabled());
  f.mnuPrint->trigger();
  expectPaper(f);
  const QImage picture = PrintSeam::lastPicture();
  auto* egn = f.control<TextBox>(QStringLiteral("txtEGN"), 0);
  ASSERT_NE(egn, nullptr);
  ASSERT_FALSE(egn->Text().isEmpty());
  EXPECT_LT(darkest(picture, f, egn), kInk) << "a stored digit";
}

TEST_F(PrintedTest, TheDecisionPrintsItsDataBlackOnWhite) {
  FlagLekarLKK = 2;
  frmReshLKK& f = frmReshLKK::instance();
  f.Show();
  f.activateWindow();
  f.txtReshNom->setText(QStringLiteral("125"));
  f.txtLekar1Fam->setText(QStringLiteral("Георгиев"));
  f.txtLZIme->setText(QStringLiteral("МБАЛ Света Анна"));
  Typing::focusOn(f.txtLekar1Fam);
  DisableFormReshLKK();  // a stored decision is locked
  ASSERT_TRUE(PrintFormReshLKK());
  expectPaper(f);
  const QImage picture = PrintSeam::lastPicture();
  EXPECT_LT(darkest(picture, f, f.txtReshNom), kInk) << "the decision's number";
  EXPECT_LT(darkest(picture, f, f.txtLekar1Fam), kInk) << "the chairman";
  EXPECT_LT(darkest(picture, f, f.txtLZIme), kInk) << "the institution";
}

}  // namespace
