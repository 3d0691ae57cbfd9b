#pragma once
// The operation choice of a stored ЛКК user: sick leaves or ЛКК decisions.
#include "platform/ui/form.h"

class frmOper : public FormBase<frmOper> {
  Q_OBJECT
 public:
  frmOper();

  Frame* Frame1;
  ControlArray<OptionButton> optBL_LKK;
  CommandButton* cmdBack;

 private:
  void optBL_LKK_Click(int index);
  void cmdBack_Click();
};
