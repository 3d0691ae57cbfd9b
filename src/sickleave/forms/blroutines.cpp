#include "sickleave/forms/blroutines.h"

#include <QFontMetrics>
#include <QLabel>
#include <vector>

#include "common/core/shared.h"
#include "common/ui/formlooks.h"
#include "common/ui/formwalk.h"
#include "common/ui/loaders.h"
#include "platform/core/clock.h"
#include "platform/core/msgbox.h"
#include "platform/ui/printing.h"
#include "sickleave/forms/blhooks.h"
#include "sickleave/forms/entrylayout.h"
#include "sickleave/forms/frmTarvelist2014.h"

namespace {

// The correction form takes part only in correction mode, and only when it is there.
Form* correctionForm() { return BLMode == 2 ? Forms::find(QStringLiteral("frmBLNull")) : nullptr; }

const ScreenLook kEntryLook{kLightOrange, kLightOrange, kWhite, kLightOrange};

// On paper the long texts wrap inside their box as on the printed form: for
// the print each such box gives way to a label with its text, in a font small
// enough for the whole text to fit. The boxes come back when it goes.
class WrappedOnPaper {
 public:
  explicit WrappedOnPaper(frmTarvelist2014& f) {
    for (MultiTextBox* b : {f.txtBolnicaIme, f.txtBolnicaVid, f.txtLekarIme1, f.txtLekarIme3, f.txtLKKVid,
                            f.txtKlinika, f.txtBolNasMiasto, f.txtBolAddress, f.txtDiagMKBtxt, f.txtSickReasonTXT}) {
      if (!b->isVisible()) continue;
      auto* l = new QLabel(b->Text(), b->parentWidget());
      l->setGeometry(b->geometry());
      l->setWordWrap(true);
      l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      l->setContentsMargins(2, 0, 2, 0);
      l->setFont(fittingFont(b->font(), l->text(), b->geometry().size() - QSize(4, 0)));
      l->show();
      b->QWidget::hide();
      shown_.push_back({b, l});
    }
  }
  ~WrappedOnPaper() {
    for (auto& [box, label] : shown_) {
      delete label;
      box->QWidget::show();
    }
  }
  WrappedOnPaper(const WrappedOnPaper&) = delete;
  WrappedOnPaper& operator=(const WrappedOnPaper&) = delete;

 private:
  static QFont fittingFont(QFont font, const QString& text, const QSize& room) {
    for (int px = font.pixelSize() > 0 ? font.pixelSize() : 11; px > 6; --px) {
      font.setPixelSize(px);
      const QRect need = QFontMetrics(font).boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, text);
      if (need.height() <= room.height()) break;
    }
    return font;
  }
  std::vector<std::pair<MultiTextBox*, QLabel*>> shown_;
};

}  // namespace

void ApplyEntryScreenLook(frmTarvelist2014& f) {
  ApplyScreenLook(f, kEntryLook);
  // Lists are boxes too: white, so a typed kinship never looks disabled.
  for (ComboBox* c : {f.cboMKBE, f.cboReasonE, f.cboBolOblast, f.cboMama}) c->setBackColor(kWhite);
}

void LoadRodstvo() { FillKinship(frmTarvelist2014::instance().cboMama); }

void LoadReasons() { FillReasons(frmTarvelist2014::instance().cboReasonE); }

void LoadMKB(double target) {
  if (target == 0)
    FillMKB(frmTarvelist2014::instance().cboMKBE);
  else if (BLHooks::LKKFormMKB)
    FillMKB(BLHooks::LKKFormMKB());
}

void SetToday() {
  const QDate today = Clock::now().date();
  const QString s = today.toString(QStringLiteral("ddMMyyyy"));
  const QString digits = s.left(4) + s.mid(6, 2);
  auto& row = frmTarvelist2014::instance().txtDataIzdaden;
  for (int i = 0; i < 6; ++i) row[i]->setText(digits.mid(i, 1));
}

void ClearFormBL() {
  frmTarvelist2014& f = frmTarvelist2014::instance();
  ClearInputs(f, f.cboMKBE, true);  // the ICD list is long to read and never changes
  for (Label* l : {f.lblImena, f.lblAdres, f.lblRabota, f.lblRabotaAdres, f.lblProfes, f.lblAct})
    l->setCaption(QString());
  f.lblNote->setCaption(QString());
  f.lblNote->setVisible(false);
  f.frameEGN->setHeight(kFrameEGNHeight);
  f.frameMed->setTop(kFrameMedTop);
  f.setHeight(kEntryFormHeight);

  if (Form* dlg = Forms::find(QStringLiteral("frmBList2014Osiguren"))) ClearInputs(*dlg);
  if (Form* corr = correctionForm()) ClearInputs(*corr);
}

void DisableFormBL() {
  frmTarvelist2014& f = frmTarvelist2014::instance();
  for (Frame* fr : {f.frameKelv, f.frameBolnica, f.frameEGN, f.frameMed}) fr->setEnabled(false);
  if (Form* corr = correctionForm()) SetInputsEnabled(*corr, false, true);
}

void EnableFormBL() {
  frmTarvelist2014& f = frmTarvelist2014::instance();
  for (Frame* fr : {f.frameKelv, f.frameBolnica, f.frameEGN, f.frameMed}) fr->setEnabled(true);
  SetInputsEnabled(f, true, true);
  if (Form* corr = correctionForm()) SetInputsEnabled(*corr, true, false);
}

bool PrintFormBL() {
  frmTarvelist2014& f = frmTarvelist2014::instance();
  ApplyPrintLook(f);
  // On paper the summary starts at the margin (no button), the pickers are
  // gone and the notes with the additional note are one label.
  f.lblImena->setLeft(120);
  for (Control* c : std::initializer_list<Control*>{f.cboReasonE, f.cboMKBE, f.cboMama, f.optLkkVid[0],
                                                    f.optLkkVid[1], f.txtNote, f.txtNotice})
    c->setVisible(false);
  QString note = QStringLiteral("Бележки: ") + f.txtNote->Text();
  const QString notice = f.txtNotice->Text().trimmed();
  if (!notice.isEmpty()) note += QStringLiteral("\r\n") + notice;
  f.lblNote->setCaption(note);
  f.lblNote->setVisible(true);

  QString error;
  bool ok = false;
  {
    WrappedOnPaper wrapped(f);
    ok = PrintWindowPicture(&f, &error);
  }

  ApplyEntryScreenLook(f);
  f.lblImena->setLeft(2280);
  for (Control* c : std::initializer_list<Control*>{f.cboReasonE, f.cboMKBE, f.cboMama, f.optLkkVid[0],
                                                    f.optLkkVid[1], f.txtNote, f.txtNotice})
    c->setVisible(true);
  f.lblNote->setVisible(false);
  if (!ok) MsgBox(QStringLiteral("Грешка: ") + error);
  return ok;
}
