#include "lkk/forms/lkkroutines.h"

#include <QPalette>

#include "common/ui/formlooks.h"
#include "common/ui/formwalk.h"
#include "common/ui/loaders.h"
#include "lkk/forms/frmPrintReshLKK.h"
#include "lkk/forms/frmReshLKK.h"
#include "lkk/forms/frmReshLKK2014Osiguren.h"
#include "lkk/forms/reshlayout.h"
#include "platform/core/msgbox.h"
#include "platform/ui/printing.h"

namespace {

// Prints a window's picture; a failure is told to the user.
bool PrintPicture(Form& f) {
  QString error;
  const bool ok = PrintWindowPicture(&f, &error);
  if (!ok) MsgBox(QStringLiteral("Грешка: ") + error, vbOKOnly);
  return ok;
}

// The decision in the view is read-only (its frame is disabled) but must read
// black on the screen and on paper, not greyed out.
void BlackWhenDisabled(Form& f) {
  for (Control* c : f.Controls()) {
    QWidget* w = c->widget();
    QPalette p = w->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
      p.setColor(QPalette::Disabled, role, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::Base, p.color(QPalette::Active, QPalette::Base));
    w->setPalette(p);
    // A several-line box paints its text on its viewport.
    if (auto* multi = dynamic_cast<MultiTextBox*>(c)) multi->viewport()->setPalette(p);
  }
}

}  // namespace

void LoadVidLKK() { FillVidLKK(frmReshLKK::instance().cboVidLKK); }
void LoadAlinea() { FillAlinea(frmReshLKK::instance().Combo2); }
void LoadReshenie() { FillReshenie(frmReshLKK::instance().cboReshenie); }
void LoadVidJalba() { FillVidJalba(frmReshLKK::instance().cboVidJalba); }

void ClearFormReshLKK() {
  frmReshLKK& f = frmReshLKK::instance();
  ClearInputs(f, f.cboMKBE);  // the ICD list is long to read and never changes
  f.lblOsiguren->setCaption(QString());
  // The mirror of the reviewed sick leave's number belongs to the decision too.
  f.lblKelv->setCaption(QStringLiteral("болничен лист №"));
  f.lblOsiguren->setHeight(kOsigurenHeight);
  f.Frame2->setTop(kFrame2Top);
  f.setHeight(kReshFormHeight);
  ClearInputs(frmReshLKK2014Osiguren::instance());
}

void DisableFormReshLKK() { frmReshLKK::instance().Frame1->setEnabled(false); }

void EnableFormReshLKK() {
  frmReshLKK& f = frmReshLKK::instance();
  f.Frame1->setEnabled(true);
  SetInputsEnabled(f, true, false);
}

void ApplyReshScreenLook(frmReshLKK& f) {
  ApplyScreenLook(f, {ButtonFaceColor(), kLightOrange, kWhite, kLightRed});
  // Lists are boxes too; the insured person's summary stands out as in its dialog.
  for (Control* c : f.ControlsOfKind(Kind::ComboBox)) c->setBackColor(kWhite);
  f.lblOsiguren->setBackColor(kLightRed);
}

void ApplyPrintReshScreenLook(frmPrintReshLKK& f) {
  ApplyScreenLook(f, {ButtonFaceColor(), ButtonFaceColor(), WindowBackgroundColor(), ButtonFaceColor()});
  f.cmdFindLKK->setBackColor(kLightRed);
  f.lblOsiguren->setBackColor(kLightRed);
  BlackWhenDisabled(f);
}

bool PrintFormReshLKK() {
  frmReshLKK& f = frmReshLKK::instance();
  ApplyPrintLook(f);
  // The pickers are no part of the paper.
  for (ComboBox* c : {f.cboLekar1, f.cboLekar2, f.cboLekar3, f.cboVidLKK, f.cboMKBE}) c->setVisible(false);
  const bool ok = PrintPicture(f);
  ApplyReshScreenLook(f);
  for (ComboBox* c : {f.cboLekar1, f.cboLekar2, f.cboLekar3, f.cboVidLKK, f.cboMKBE}) c->setVisible(true);
  return ok;
}

bool PrintFormPrintReshLKK() {
  frmPrintReshLKK& f = frmPrintReshLKK::instance();
  ApplyPrintLook(f);
  const bool ok = PrintPicture(f);
  ApplyPrintReshScreenLook(f);
  return ok;
}

void PartNotAvailable(const QString& command) {
  MsgBox(QStringLiteral("Командата \"") + command +
             QStringLiteral("\" не е достъпна: тази част от програмата все още не е инсталирана."),
         vbOKOnly);
}
