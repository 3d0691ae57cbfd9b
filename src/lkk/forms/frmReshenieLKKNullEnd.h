#pragma once
// Annulment of a stored ЛКК decision: its number and date from the book of
// decisions, the institution's registration number and the reason; "Запис"
// appends an annulment record to the ЛКК store. The store writer reads these
// controls in annulment mode.
#include "platform/ui/form.h"

class frmReshenieLKKNullEnd : public FormBase<frmReshenieLKKNullEnd> {
 public:
  frmReshenieLKKNullEnd();

  TextBox* txtReshNom = nullptr;
  ControlArray<TextBox> txtPer1;        // 8: д д м м г г г г
  ControlArray<TextBox> txtBolnicaNom;  // 10
  MultiTextBox* txtReasonDel = nullptr;
  CommandButton* Command1 = nullptr;  // "Запис"
  CommandButton* Command2 = nullptr;  // "Изход"

  void Command1_Click();
  void Command2_Click();

 private:
  void EmptyForm();
};
