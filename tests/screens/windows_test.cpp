// Every window of the program on a 1366×768 screen: each opens within the
// screen, and no caption (label, option, tick box, button, frame title) is cut
// in the font the window uses. With YOVRA_SCREENSHOT_DIR set, a picture of each
// window is written there (<window>.png), as the screen shows it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollBar>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <functional>

#include "app/startup.h"
#include "common/core/shared.h"
#include "lkk/forms/frmMainMenuLKK.h"
#include "lkk/forms/frmPrintReshLKK.h"
#include "lkk/forms/frmReshLKK.h"
#include "lkk/forms/frmReshLKK2014Osiguren.h"
#include "lkk/forms/frmReshenieLKKNullEnd.h"
#include "lkk/store/frmSaveZKFLKK.h"
#include "platform/core/cp1251.h"
#include "platform/ui/form.h"
#include "portal/frmBLZKF.h"
#include "portal/frmSaveZKF.h"
#include "registration/frmBigForm.h"
#include "registration/frmMainMenu.h"
#include "registration/frmNomera.h"
#include "registration/frmOper.h"
#include "registration/frmRegistr.h"
#include "reports/frmExport2.h"
#include "reports/frmPrintYovra.h"
#include "reports/frmSpravki.h"
#include "reports/rptBigReport.h"
#include "sickleave/forms/frmBLNull.h"
#include "sickleave/forms/frmBLNullEnd.h"
#include "sickleave/forms/frmBList2014Osiguren.h"
#include "sickleave/forms/frmNotes.h"
#include "sickleave/forms/frmTarvelist2014.h"
#include "support/fixture.h"
#include "support/qtprint.h"

namespace {

const QRect kScreen(0, 0, 1366, 768);

// The caption a control shows and the room it has for it, in pixels of the
// control, as the style lays the control out.
struct CaptionRoom {
  QString text;
  QRect room;
  bool wraps = false;
};

bool captionRoom(Control* c, CaptionRoom& out) {
  QWidget* w = c->widget();
  switch (c->kind()) {
    case Kind::Label: {
      auto* l = static_cast<QLabel*>(w);
      out = {l->text(), l->contentsRect(), l->wordWrap()};
      return true;
    }
    case Kind::CheckBox:
    case Kind::OptionButton: {
      auto* b = static_cast<QAbstractButton*>(w);
      QStyleOptionButton opt;
      opt.initFrom(b);
      opt.text = b->text();
      const auto element = c->kind() == Kind::CheckBox ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
      out = {b->text(), b->style()->subElementRect(element, &opt, b), true};
      return true;
    }
    case Kind::CommandButton: {
      auto* b = static_cast<QPushButton*>(w);
      QStyleOptionButton opt;
      opt.initFrom(b);
      opt.text = b->text();
      // The text keeps clear of the button's bevel on both sides.
      const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
      out = {b->text(), contents.adjusted(2, 0, -2, 0), false};
      return true;
    }
    case Kind::Frame: {
      auto* g = static_cast<QGroupBox*>(w);
      if (g->title().isEmpty()) return false;
      // The title starts where the frame draws it and has the frame's width from there.
      const int left = 8;
      out = {g->title(), QRect(left, 0, g->width() - left, QFontMetrics(g->font()).height()), false};
      return true;
    }
    default: return false;
  }
}

// The captions of a window that its controls cut: "name: caption (needs W×H, has W×H)".
QStringList cutCaptions(Form& f) {
  QStringList cut;
  for (Control* c : f.Controls()) {
    QWidget* w = c->widget();
    if (!w->isVisibleTo(&f)) continue;
    CaptionRoom r;
    if (!captionRoom(c, r) || r.text.trimmed().isEmpty()) continue;
    const QFontMetrics fm(w->font());
    const QString text = QString(r.text).remove(QLatin1Char('&'));
    QSize need;
    if (r.wraps) {
      need = fm.boundingRect(QRect(0, 0, r.room.width(), 10000), Qt::TextWordWrap, text).size();
    } else {
      need = QSize(fm.horizontalAdvance(text), fm.height());
    }
    const QString what = QStringLiteral("%1(%2): \"%3\"").arg(c->name()).arg(c->index()).arg(r.text);
    // A line may reach a pixel into the control's border.
    if (need.width() > r.room.width() + 1 || need.height() > std::max(r.room.height(), fm.height()) + 1) {
      cut << what + QStringLiteral(" needs %1×%2, has %3×%4")
                        .arg(need.width())
                        .arg(need.height())
                        .arg(r.room.width())
                        .arg(r.room.height());
      continue;
    }
    // Nor does another control lie over the caption, or the frame's edge cut it.
    QWidget* container = w->parentWidget();
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    if (auto* l = qobject_cast<QLabel*>(w)) align = l->alignment();
    if (c->kind() == Kind::CommandButton) align = Qt::AlignCenter;
    const QRect inControl = QStyle::alignedRect(Qt::LeftToRight, align, need.boundedTo(r.room.size()), r.room);
    const QRect drawn = QRect(w->mapTo(container, inControl.topLeft()), inControl.size()) & w->geometry();
    if (dynamic_cast<Control*>(container) && drawn.right() >= container->width())
      cut << what + QStringLiteral(" runs past its frame");
    for (Control* other : f.Controls()) {
      QWidget* o = other->widget();
      if (o == w || o->parentWidget() != container || !o->isVisibleTo(&f)) continue;
      // Only a control stacked above hides the text; one that covers the whole
      // control stands in for it on purpose.
      if (container->children().indexOf(o) < container->children().indexOf(w)) continue;
      if (o->geometry().contains(w->geometry())) continue;
      // Laid out boxes may touch by a pixel or two; a control over the text hides letters.
      const QRect over = o->geometry() & drawn;
      if (over.width() > 2 && over.height() > 2)
        cut << what + QStringLiteral(" lies under ") + other->name() + QStringLiteral("(%1)").arg(other->index());
    }
  }
  return cut;
}

// The controls of a window that reach past its edge (or their frame's), cut off there.
QStringList cutControls(Form& f) {
  QStringList cut;
  for (Control* c : f.Controls()) {
    QWidget* w = c->widget();
    QWidget* container = w->parentWidget();
    if (!w->isVisibleTo(&f) || !container) continue;
    // A frame without a border shows nothing where it is empty; a control
    // wholly past the edge is one the window keeps out of sight for now.
    if (auto* fr = dynamic_cast<Frame*>(c); fr && !fr->hasBorder()) continue;
    const QRect shown = container->rect() & w->geometry();
    if (shown.width() <= 2 || shown.height() <= 2) continue;
    // A pixel over the edge is the border of a box that meets its frame's.
    if (!container->rect().adjusted(-1, -1, 1, 1).contains(w->geometry()))
      cut << QStringLiteral("%1(%2) at %3,%4 %5×%6 in %7×%8")
                 .arg(c->name())
                 .arg(c->index())
                 .arg(w->x())
                 .arg(w->y())
                 .arg(w->width())
                 .arg(w->height())
                 .arg(container->width())
                 .arg(container->height());
  }
  return cut;
}

// Where a window lies on the screen: a top-level window with its frame, a
// child window of the frame as its part of the frame's workspace.
QString outsideScreen(Form& f) {
  QWidget* outer = f.outerWindow();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(outer)) {
    // A child window opens with its title bar in the workspace the user sees.
    QWidget* view = sub->parentWidget();
    const QRect inView(sub->mapTo(view, QPoint(0, 0)), QSize(sub->width(), 24));
    if (!view->rect().contains(inView.topLeft()) || inView.right() > view->width() + 1)
      return QStringLiteral("title bar at %1,%2 of %3 wide, workspace %4×%5")
          .arg(inView.x())
          .arg(inView.y())
          .arg(sub->width())
          .arg(view->width())
          .arg(view->height());
    QWidget* frame = view->window();
    if (!area.contains(frame->frameGeometry())) return QStringLiteral("its frame window is off the screen");
    return QString();
  }
  const QRect shown = outer->frameGeometry();
  if (!area.contains(shown))
    return QStringLiteral("%1,%2 %3×%4 on a screen of %5×%6")
        .arg(shown.x())
        .arg(shown.y())
        .arg(shown.width())
        .arg(shown.height())
        .arg(area.width())
        .arg(area.height());
  return QString();
}

class WindowsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    registerDoctor();
    writeFile(QStringLiteral("Yovra/Nomen/Nomen_MKB.txt"),
              cp1251::encode(QStringLiteral("J00^Остър назофарингит (хрема)\r\nM54.5^Болка в долната част на гърба\r\n")));
    copyFixture(QStringLiteral("registration/users.xml"), QStringLiteral("Yovra/ServiceFolder/YovraIniFile.xml"));
    copyFixture(QStringLiteral("reports/Yovra_DB.xml"), QStringLiteral("Yovra/DB/Yovra_DB.xml"));
    copyFixture(QStringLiteral("reports/eLKK_DB.xml"), QStringLiteral("Yovra/DB/eLKK_DB.xml"));
    shots_ = qEnvironmentVariable("YOVRA_SCREENSHOT_DIR");
    if (!shots_.isEmpty()) QDir().mkpath(shots_);
  }

  static void registerDoctor() {
    ClientMedInsRegNumber = QStringLiteral("1234567890");
    HospNames = QStringLiteral("АИПСМП Д-Р ИВАНОВ");
    HospOblast = QStringLiteral("Варна");
    HospCity = QStringLiteral("ВАРНА");
    HospAddress = QStringLiteral("УЛ. ПРИМОРСКА 12");
    ClientUIN = QStringLiteral("1234567890");
    ClientNames_Name = QStringLiteral("ИВАН");
    ClientNames_Family = QStringLiteral("ИВАНОВ");
    ClientUIN1 = QStringLiteral("2222222222");
    ClientUIN2 = QStringLiteral("3333333333");
    ClientNames1_Family = QStringLiteral("ПЕТРОВ");
    ClientNames2_Family = QStringLiteral("ГЕОРГИЕВА");
    LKKType = QStringLiteral("обща");
    LKKTypeCode = QStringLiteral("1");
    LKKDivision = QStringLiteral("ВЪТРЕШНО");
    FlagLekarLKK = 1;
  }

  // Looks at a window as it is shown: its place and its captions.
  void look(Form& f) {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    SCOPED_TRACE(f.formName().toStdString());
    looked_ << f.formName();
    EXPECT_EQ(outsideScreen(f), QString());
    EXPECT_EQ(cutCaptions(f), QStringList());
    EXPECT_EQ(cutControls(f), QStringList());
    if (!shots_.isEmpty()) screenshot(f);
  }
  // The screen as the user sees it while the window is open: the frame window
  // and, over it, the window's own top-level window where it lies.
  void screenshot(Form& f) {
    QImage screen(kScreen.size(), QImage::Format_RGB32);
    screen.fill(QColor(0, 128, 128));
    QPainter p(&screen);
    QWidget* top = f.outerWindow()->window();
    for (QWidget* w : {static_cast<QWidget*>(Forms::find(QStringLiteral("frmBigForm"))), top}) {
      if (!w || !w->isVisible()) continue;
      p.drawPixmap(w->geometry().topLeft(), w->grab());
      if (w == top) break;
    }
    p.end();
    screen.save(shots_ + QLatin1Char('/') + f.formName() + QStringLiteral(".png"));
  }
  // Looks at a modal window while it is open, then closes it.
  void lookModal(const std::function<void()>& open) {
    bool opened = false;
    ModalSeam::onNextModal([this, &opened](Form& f) {
      opened = true;
      look(f);
      f.Hide();
    });
    open();
    EXPECT_TRUE(opened);
  }

  QString shots_;
  QStringList looked_;
};

TEST_F(WindowsTest, EveryWindowFitsTheScreenAndShowsItsCaptionsWhole) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  ASSERT_EQ(screen, kScreen) << "the screen of the test";

  // Registration: the frame window with the registration window in it.
  StartProgram();
  look(frmBigForm::instance());
  look(frmRegistr::instance());
  frmRegistr::instance().Hide();
  frmOper::instance().Show();
  look(frmOper::instance());
  frmOper::instance().Hide();
  frmNomera::instance().Show();
  look(frmNomera::instance());
  frmNomera::instance().Hide();
  frmMainMenu::instance().Show();
  look(frmMainMenu::instance());

  // The sick leave and its dialogs.
  BLMode = 1;
  MenuAction = 1;
  frmTarvelist2014::Open(QStringLiteral("E20260000123"), 1);
  frmTarvelist2014& entry = frmTarvelist2014::instance();
  look(entry);
  {
    // The longest kind of institution shows whole in its box of one line.
    MultiTextBox* kind = entry.txtBolnicaVid;
    kind->setText(QStringLiteral("Специализирана б-ца за долекуване и продължително лечение (и рехабилитация)"));
    QApplication::processEvents();
    const QWidget* view = kind->viewport();
    const QRect need = QFontMetrics(kind->font()).boundingRect(QRect(0, 0, view->width() - 4, 100000),
                                                               Qt::TextWordWrap, kind->Text());
    EXPECT_LE(need.height(), view->height()) << "the kind's text is cut";
  }
  lookModal([] { frmBList2014Osiguren::instance().Show(vbModal); });
  frmNotes::instance().Show();
  look(frmNotes::instance());
  lookModal([] { frmHelp::instance().Show(vbModal); });
  frmNotes::instance().Hide();
  // Closed, the notes leave the workspace where the entry form was: its left edge in view.
  EXPECT_EQ(frmBigForm::instance().area()->horizontalScrollBar()->value(), 0);
  EXPECT_GE(entry.subWindow()->mapTo(frmBigForm::instance().area()->viewport(), QPoint(0, 0)).x(), 0);
  lookModal([] { frmSaveZKF::instance().Show(vbModal); });
  lookModal([] { frmBLZKF::instance().Show(vbModal); });
  frmTarvelist2014::instance().Unload();
  frmBLNull::instance().Show();
  look(frmBLNull::instance());
  frmBLNull::instance().Unload();
  lookModal([] { frmBLNullEnd::instance().Show(vbModal); });

  // Reports, export and the print view.
  lookModal([] { frmSpravki::instance().Show(vbModal); });
  lookModal([] { frmExport2::instance().Show(vbModal); });
  lookModal([] { rptBigReport::instance().Show(vbModal); });
  frmPrintYovra::instance().Show();
  look(frmPrintYovra::instance());
  frmPrintYovra::instance().Unload();

  // The commission's windows.
  FlagLekarLKK = 2;
  frmMainMenuLKK::instance().Show();
  look(frmMainMenuLKK::instance());
  frmReshLKK::instance().Show();
  look(frmReshLKK::instance());
  lookModal([] { frmReshLKK2014Osiguren::instance().Show(vbModal); });
  lookModal([] { frmSaveZKFLKK::instance().Show(vbModal); });
  frmReshLKK::instance().Unload();
  lookModal([] { frmReshenieLKKNullEnd::instance().Show(vbModal); });
  frmPrintReshLKK::instance().Show();
  look(frmPrintReshLKK::instance());

  EXPECT_EQ(looked_.size(), 23) << looked_.join(QLatin1Char(' ')).toStdString();
}

// Qt's own dialogs speak the program's language.
TEST_F(WindowsTest, QtsOwnDialogsSpeakBulgarian) {
  EXPECT_NE(QFileDialog::tr("Look in:"), QStringLiteral("Look in:"));
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
  EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("Save"));
  EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

}  // namespace
