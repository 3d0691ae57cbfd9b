/*
 * Annuls an issued ЛКК decision, identified by its number and date. The typed fields are checked
 * first, then the decision is looked up in the store, and only one that is found and not yet
 * annulled goes on to the writer. The lookup and the writer are reached through LKKHooks, and both
 * must be installed before either is called.
 */
#include "lkk/forms/frmReshenieLKKNullEnd.h"

#include <exception>

#include "common/core/dates.h"
#include "common/core/shared.h"
#include "common/ui/boxrows.h"
#include "common/ui/keyfilters.h"
#include "common/ui/layouttable.h"
#include "lkk/forms/frmReshLKK.h"
#include "lkk/forms/lkkhooks.h"
#include "lkk/forms/lkkroutines.h"
#include "platform/core/msgbox.h"
#include "registration/frmBigForm.h"

namespace {

std::vector<ControlSpec> Layout() {
  LayoutTable t;
  t.label("Label1", -1, "№ на решение:", 240, 300, 2300, "");
  t.text("txtReshNom", 2600, 260, 2400, "");
  t.label("Label2", -1, "от дата", 240, 780, 2300, "");
  t.date8("txtPer1", 2600, 740, "");
  t.label("Label3", -1, "Рег. номер на л. з. :", 240, 1260, 2300, "");
  t.boxes("txtBolnicaNom", 10, 2600, 1220, "", {}, kOneChar);
  t.label("Label4", -1, "Причина за зали- чаване:", 240, 1740, 1300, "", 480);
  t.text("txtReasonDel", 2600, 1700, 6000, "", 900, kMultiLine, 130);
  t.button("Command1", "Запис", 2600, 2900, 1800, "", 420);
  t.button("Command2", "Изход", 4640, 2900, 1800, "", 420);
  return t.rows;
}

}  // namespace

frmReshenieLKKNullEnd::frmReshenieLKKNullEnd() : FormBase(QStringLiteral("frmReshenieLKKNullEnd")) {
  setCaption(QStringLiteral("Заличаване на решение на ЛКК"));
  // The rows are kept in a local vector, so that the pointer given to build stays valid during the
  // call.
  const std::vector<ControlSpec> specs = Layout();
  build(specs.data(), specs.size());
  setWidth(9000);
  setHeight(3900);
  bind(txtReshNom, "txtReshNom");
  bind(txtPer1, "txtPer1");
  bind(txtBolnicaNom, "txtBolnicaNom");
  bind(txtReasonDel, "txtReasonDel");
  bind(Command1, "Command1");
  bind(Command2, "Command2");
  control<Label>(QStringLiteral("Label4"))->setWordWrap(true);
  txtReasonDel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  txtReshNom->KeyPress = [](int& k) { k = KeyEnterTab(k); };
  // The handlers capture the pointer to the member array, which lives as long as the form. The
  // reason box gets no key handler, so Enter is not turned into a move there.
  for (ControlArray<TextBox>* row : {&txtPer1, &txtBolnicaNom}) {
    row->GotFocus = [](int) { BoxRows::SelectOnEntry(); };
    BoxRows::SelectOnClick(*row);
    row->KeyPress = [row](int i, int& k) { BoxRows::DigitKeyPress(*row, i, k); };
    row->KeyUp = [row](int i, int& k, int) { BoxRows::DigitKeyUp(*row, i, k); };
  }
  Command1->Click = [this] { Command1_Click(); };
  Command2->Click = [this] { Command2_Click(); };
}

void frmReshenieLKKNullEnd::Command1_Click() {
  try {
    const QString number = txtReshNom->Text().trimmed();
    if (number.isEmpty()) {
      MsgBox(QStringLiteral("Не е въведен номер на решение за заличаване."), vbOKOnly);
      return;
    }
    // An empty box adds nothing to joined(), so one gap among the ten gives 9 characters and stops
    // here.
    if (txtBolnicaNom.joined().size() != 10) {
      MsgBox(QStringLiteral("Непълен рег. номер на леч. заведение."), vbOKOnly);
      return;
    }
    if (txtReasonDel->Text().trimmed().isEmpty()) {
      MsgBox(QStringLiteral("Не е въведена причина за анулиране на Решение на ЛКК."), vbOKOnly);
      return;
    }
    const QString date = txtPer1.joined();
    // The length is tested first, so CheckDate sees only complete parts. Boxes 05032024 are split
    // into day 05, month 03 and year 2024.
    if (date.size() != 8 || CheckDate(txtPer1.joined(0, 1), txtPer1.joined(2, 3), txtPer1.joined(4, 7)) !=
                                QLatin1String("0")) {
      MsgBox(QStringLiteral("Не е попълнена или некоректна дата от книгата за решения на ЛКК."), vbOKOnly);
      return;
    }
    // Without the store nothing can be looked up or written: say so rather than report a success.
    if (!LKKHooks::FindLKKInDB || !LKKHooks::SaveLKKToDB) {
      PartNotAvailable(QStringLiteral("Запис"));
      return;
    }
    int annulled = 0;
    // The reply "0" means found and "2" means no such decision; any other reply is a one-character
    // code followed by the message, hence mid(1). The lookup reports through annulled whether the
    // decision was annulled before.
    const QString found = LKKHooks::FindLKKInDB(QStringLiteral("LKKCertificateNumber"), number, annulled,
                                                QStringLiteral("DateIssued"), date);
    if (found == QLatin1String("2")) {
      MsgBox(QStringLiteral("Липсва издадено решение на ЛКК с номер ") + number + QStringLiteral("."), vbOKOnly);
      return;
    }
    if (found != QLatin1String("0")) {
      MsgBox(found.mid(1), vbOKOnly);
      return;
    }
    if (annulled) {
      MsgBox(QStringLiteral("Решение на ЛКК с номер ") + number + QStringLiteral(" е вече анулирано."), vbOKOnly);
      return;
    }
    // The writer takes everything but the annulled decision's data from an empty decision form.
    ClearFormReshLKK();
    int newNumber = 0;
    const QString saved = LKKHooks::SaveLKKToDB(LKKMode, newNumber);
    // The unloading has to wait until the writer has read the empty form. Unloading frmReshLKK
    // also drops the insured person's dialog and shows a hidden ЛКК menu again.
    frmReshLKK::unload();
    frmBigForm::unload();
    if (saved == QLatin1String("0"))
      MsgBox(QStringLiteral("Заличаване на Решението е записано!"), vbOKOnly);
    else
      MsgBox(saved.mid(1), vbOKOnly);
    // Reached after a refused save as well, so the fields are emptied in both cases. The earlier
    // returns and an exception from the store keep what was typed.
    EmptyForm();
  } catch (const std::exception& e) {
    MsgBox(QStringLiteral("Грешка: ") + QString::fromUtf8(e.what()), vbOKOnly);
  }
}

// Unlike the insured person's dialog, this form is unloaded as well as hidden, so typed values do
// not survive closing.
void frmReshenieLKKNullEnd::Command2_Click() {
  Hide();
  Unload();
}

// Ready for the next annulment: every box empty, the date without its letters.
void frmReshenieLKKNullEnd::EmptyForm() {
  // No Change handlers are wired on this form, so emptying the boxes triggers nothing else here.
  for (ControlArray<TextBox>* row : {&txtPer1, &txtBolnicaNom})
    for (TextBox* box : row->items()) box->setText(QString());
  txtReasonDel->setText(QString());
  txtReshNom->setText(QString());
}
