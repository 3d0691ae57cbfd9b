/*
 * Looks up one stored decision by number and date and shows it in a disabled frame, from which it
 * can be printed. cmdFindLKK_Click checks the input and calls LoadLKKForPrint, which empties the
 * view and puts each entry of the record reader into the control it names; the result then decides
 * the message and whether printing is allowed. The control names link the layout, the bind() calls
 * and the reader, so a rename has to be made in all three. Leaving the view brings the main menu
 * back.
 */
#include "lkk/forms/frmPrintReshLKK.h"

#include <QFont>

#include "common/core/dates.h"
#include "common/core/paths.h"
#include "common/ui/boxrows.h"
#include "common/ui/keyfilters.h"
#include "lkk/forms/core/lkkprintrecord.h"
#include "lkk/forms/frmMainMenuLKK.h"
#include "lkk/forms/lkkroutines.h"
#include "lkk/forms/reshlayout.h"
#include "platform/core/msgbox.h"
#include "platform/ui/app.h"
#include "registration/frmBigForm.h"

frmPrintReshLKK::frmPrintReshLKK() : FormBase<frmPrintReshLKK>(QStringLiteral("frmPrintReshLKK")) {
  setCaption(QStringLiteral("Тамбра - 2.0"));
  setMdiChild(true);
  const auto& layout = DecisionPrintLayout();
  build(layout.data(), layout.size());
  QFont small = font();
  small.setPixelSize(11);
  // Runs after build(), when the controls exist, and before the title font is given to Label1,
  // which this loop would otherwise overwrite.
  for (Control* c : Controls()) c->widget()->setFont(small);
  setWidth(kReshFormWidth);
  setHeight(kReshFormHeight + kFrame2TopFilled - kFrame2Top);

  // Until bound, the pointers are null and the arrays have no boxes. row() reads the first box of
  // each array it searches, so those arrays must all be bound here.
  bind(Label1, "Label1");
  bind(txtReshNom, "txtReshNom");
  bind(txtPer1, "txtPer1");
  bind(cmdFindLKK, "cmdFindLKK");
  bind(Frame1, "Frame1");
  bind(Frame2, "Frame2");
  bind(txtLZIme, "txtLZIme");
  bind(txtBolnicaNom, "txtBolnicaNom");
  bind(txtMedOblast, "txtMedOblast");
  bind(txtBolNasMiasto, "txtBolNasMiasto");
  bind(txtBolAddress, "txtBolAddress");
  bind(txtVidLKK, "txtVidLKK");
  bind(txtPerB1, "txtPerB1");
  bind(txtZasedNom, "txtZasedNom");
  bind(txtLekar1Fam, "txtLekar1Fam");
  bind(txtLekar1Spec, "txtLekar1Spec");
  bind(txtUIN, "txtUIN");
  bind(txtLekar2Fam, "txtLekar2Fam");
  bind(txtLekar2Spec, "txtLekar2Spec");
  bind(txtUIN1, "txtUIN1");
  bind(txtLekar3Fam, "txtLekar3Fam");
  bind(txtLekar3Spec, "txtLekar3Spec");
  bind(txtUIN2, "txtUIN2");
  bind(txtJalbaNom, "txtJalbaNom");
  bind(txtPer2, "txtPer2");
  bind(txtJalbaOt, "txtJalbaOt");
  bind(lblBukvata, "lblBukvata");
  bind(txtKelv, "txtKelv");
  bind(txtLZOt, "txtLZOt");
  bind(txtBolnicaNomOt, "txtBolnicaNomOt");
  bind(txtLZObl, "txtLZObl");
  bind(txtBolNasMiasto1, "txtBolNasMiasto1");
  bind(txtBolAddress1, "txtBolAddress1");
  bind(txtSickDays, "txtSickDays");
  bind(txtStartSick, "txtStartSick");
  bind(txtStartWork1, "txtStartWork1");
  bind(lblOsiguren, "lblOsiguren");
  bind(txtDiagnoza, "txtDiagnoza");
  bind(txtDiagMKB, "txtDiagMKB");
  bind(txtDocs, "txtDocs");
  bind(lblReshenieto, "lblReshenieto");
  bind(lblKelv, "lblKelv");
  bind(txtSickDays1, "txtSickDays1");
  bind(txtStartSick1, "txtStartSick1");
  bind(txtStartWork11, "txtStartWork11");
  bind(txtMotivi, "txtMotivi");
  bind(txtKopie, "txtKopie");

  QFont title = small;
  title.setPixelSize(14);
  title.setBold(true);
  Label1->setFont(title);
  lblOsiguren->setWordWrap(true);
  lblOsiguren->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  txtReshNom->setMaxLength(0);

  mnuPrint = addMenu(QStringLiteral("mnuPrint"), QStringLiteral("Отпечатване"));
  mnuExit = addMenu(QStringLiteral("mnuExit"), QStringLiteral("Изход"));
  mnuPrint->Click = [this] { mnuPrint_Click(); };
  mnuExit->Click = [this] { mnuExit_Click(); };

  ApplyPrintReshScreenLook(*this);
  txtReshNom->KeyPress = [](int& k) { k = KeyEnterTab(k); };
  txtPer1.GotFocus = [](int) { BoxRows::SelectOnEntry(); };
  BoxRows::SelectOnClick(txtPer1);
  txtPer1.KeyPress = [this](int i, int& k) { BoxRows::DigitKeyPress(txtPer1, i, k); };
  txtPer1.KeyUp = [this](int i, int& k, int) { BoxRows::DigitKeyUp(txtPer1, i, k); };
  cmdFindLKK->Click = [this] { cmdFindLKK_Click(); };
}

void frmPrintReshLKK::Form_Load() {
  // Disabling the outer frame makes everything inside it read-only at once; the search fields lie
  // outside it and stay usable.
  Frame1->setEnabled(false);
  // Printing stays off until a search has found a decision that is not annulled.
  mnuPrint->setEnabled(false);
}

void frmPrintReshLKK::Form_Unload(int& cancel) {
  (void)cancel;
  // The menu hid itself while the view was open; it comes back whenever the view goes.
  if (!ProgramEnding() && frmMainMenuLKK::isLoaded() && !frmMainMenuLKK::instance().visibleFlag())
    frmMainMenuLKK::instance().Show();
}

// Finds an array by the name of its first box. The search date txtPer1 is not in the list, as it
// is no part of the decision, and a name that is not listed gives nullptr.
ControlArray<TextBox>* frmPrintReshLKK::row(const QString& name) {
  for (ControlArray<TextBox>* r : {&txtBolnicaNom, &txtPerB1, &txtUIN, &txtUIN1, &txtUIN2, &txtPer2, &txtKelv,
                                   &txtBolnicaNomOt, &txtSickDays, &txtStartSick, &txtStartWork1, &txtDiagMKB,
                                   &txtSickDays1, &txtStartSick1, &txtStartWork11})
    if (r->at(0)->name() == name) return r;
  return nullptr;
}

void frmPrintReshLKK::EmptyDecision() {
  for (Control* c : Controls()) {
    QWidget* w = c->widget();
    // Skips the frame itself and whatever lies outside it, so the number and date the user typed
    // survive the emptying.
    if (c == Frame1 || !Frame1->isAncestorOf(w)) continue;
    if (c->kind() == Kind::TextBox) c->setValueText(QString());
    // Only the four labels that carry data are cleared; the others in the frame are fixed captions
    // and must keep their text.
    if (c->kind() == Kind::Label && (c == lblBukvata || c == lblReshenieto || c == lblKelv || c == lblOsiguren))
      static_cast<Label*>(c)->setCaption(QString());
  }
  // Zero until the next decision has been loaded in full.
  row_num_print = 0;
}

QString LoadLKKForPrint(const QString& keyField, const QString& keyValue, int& annulled, const QString& dateField,
                        const QString& date) {
  frmPrintReshLKK& v = frmPrintReshLKK::instance();
  // The view is emptied after this read whatever its outcome, so a failed search leaves a blank
  // decision and not the previous one.
  const LKKPrintRead read = ReadLKKForPrint(PathLKKStore(), keyField, keyValue, dateField, date);
  // One stored decision at a time: nothing of an earlier one stays beside it.
  v.EmptyDecision();
  // Set ahead of the early return, so the caller gets the flag with every status.
  annulled = read.annulled ? 1 : 0;
  if (read.status != QLatin1String("0")) return read.status;
  for (const LKKPrintFill& fill : read.fills) {
    // A positive count means a row of boxes: i counts from the start of the text and first shifts
    // the target. A month "03" with first 2 and count 2 puts "0" in box 2 and "3" in box 3.
    if (fill.count > 0) {
      if (ControlArray<TextBox>* r = v.row(fill.control))
        for (int i = 0; i < fill.count; ++i)
          if (TextBox* b = r->at(fill.first + i)) b->setText(CharAt(fill.text, i));
      continue;
    }
    // A label shows its text as caption and other controls as value, hence the cast. A name that
    // finds no control is passed over without a message.
    Control* c = v.findControl(fill.control);
    if (auto* label = dynamic_cast<Label*>(c))
      label->setCaption(fill.text);
    else if (c)
      c->setValueText(fill.text);
  }
  v.row_num_print = read.number;
  return read.status;
}

void frmPrintReshLKK::cmdFindLKK_Click() {
  const QString number = txtReshNom->Text().trimmed();
  if (number.isEmpty()) {
    MsgBox(QStringLiteral("Не е въведен номер на решение на ЛКК."), vbOKOnly);
    return;
  }
  const QString badDate = QStringLiteral("Не е попълнена или некоректна дата от книгата за решения на ЛКК.");
  // The length is tested first, so CheckDate is asked only about eight characters: 0-1 day, 2-3
  // month, 4-7 year. A refused number or date returns before loading, which leaves the shown
  // decision and the print menu as they were.
  if (txtPer1.joined().size() != 8 ||
      CheckDate(txtPer1.joined(0, 1), txtPer1.joined(2, 3), txtPer1.joined(4, 7)) != QLatin1String("0")) {
    MsgBox(badDate, vbOKOnly);
    return;
  }
  QString date;
  // Joins the boxes in order into ddmmyyyy, the form in which the reader cuts the date apart.
  for (TextBox* b : txtPer1.items()) date += b->Text();
  int annulled = 0;
  const QString result =
      LoadLKKForPrint(QStringLiteral("LKKCertificateNumber"), number, annulled, QStringLiteral("DateIssued"), date);
  // Only a decision that stands may be printed.
  mnuPrint->setEnabled(result == QLatin1String("0") && !annulled);
  // An annulled decision is still shown in the view; only its printing is refused.
  if (result == QLatin1String("0")) {
    if (annulled)
      MsgBox(QStringLiteral("Решение на ЛКК с номер ") + number +
                 QStringLiteral(" е анулирано и не може да бъде отпечатано."),
             vbOKOnly);
  } else if (result == QLatin1String("2")) {
    MsgBox(QStringLiteral("Липсва издадено решение на ЛКК с номер ") + number + QStringLiteral("."), vbOKOnly);
  } else {
    // Drops the leading "1" of the status so that the user sees only the description.
    MsgBox(result.mid(1), vbOKOnly);
  }
}

// Makes no check of its own: the enabled state of the menu item, set by the last search, is what
// holds back an annulled or missing decision.
void frmPrintReshLKK::mnuPrint_Click() { PrintFormPrintReshLKK(); }

void frmPrintReshLKK::mnuExit_Click() {
  Hide();
  if (frmBigForm::isLoaded()) frmBigForm::instance().Hide();
  // After this call only static functions of the other forms are used and no member of this one,
  // an order to keep when adding steps.
  Unload();
  frmBigForm::unload();
  frmMainMenuLKK::instance().Show();
}
