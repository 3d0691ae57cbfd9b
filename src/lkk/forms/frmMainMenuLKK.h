#pragma once
// The ЛКК main menu: a new decision, the annulment of a stored one, the
// export, the print view and the upload of an export file. It sets LKKMode
// before the decision entry, the annulment and the export.
#include "platform/ui/form.h"

class frmMainMenuLKK : public FormBase<frmMainMenuLKK> {
 public:
  frmMainMenuLKK();

  Frame* Frame1 = nullptr;               // "Операция"
  CommandButton* cmdBLOK = nullptr;      // "Въвеждане на решение на ЛКК"
  CommandButton* Command1 = nullptr;     // "Заличаване на Решение на ЛКК"
  CommandButton* cmdBLExport = nullptr;  // "Експорт на Решение на ЛКК"
  CommandButton* Command2 = nullptr;     // "Отпечатване на Решение на ЛКК"
  CommandButton* Command3 = nullptr;     // "Подаване на файл към ЗКФ"
  CommandButton* cmdExit = nullptr;      // "Изход от програмата"

  void cmdBLOK_Click();
  void Command1_Click();
  void cmdBLExport_Click();
  void Command2_Click();
  void Command3_Click();
  void cmdExit_Click();
};
