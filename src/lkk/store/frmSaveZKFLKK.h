#pragma once
// "Онлайн въвеждане на решение на ЛКК - 2.0": the decision that passed the
// control is stored here, either for a later export or stored and submitted to
// the portal now. The outcome is left in LKKSaved and OnlineSentLKK for the
// decision form.
#include <QString>

#include "platform/ui/browser.h"
#include "platform/ui/form.h"

class frmSaveZKFLKK : public FormBase<frmSaveZKFLKK> {
  Q_OBJECT
 public:
  frmSaveZKFLKK();

  Frame* Frame1 = nullptr;
  OptionButton* optSaveBLLate = nullptr;
  OptionButton* optSaveBLZKF = nullptr;
  Browser* wbSaveZKF = nullptr;
  CommandButton* cmdGoOn = nullptr;   // "Печат"
  CommandButton* Command1 = nullptr;  // "Отказ"
  Label* Label1 = nullptr;

  // Busy wait that keeps the windows alive.
  void Pause(double nSecond);
  // True when the page of the submission holds the sentence.
  bool CheckSaveZKFLKK(const QString& sentence);

  void Form_Load() override;
  void Form_Unload(int& cancel) override;
  void optSaveBLLate_Click();
  void optSaveBLZKF_Click();
  void cmdGoOn_Click();
  void Command1_Click();

 private:
  void SubmitNow();
  void Blink(int pass);
};
