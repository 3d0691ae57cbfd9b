#pragma once
// "Онлайн издаване на БЛ - 2.0": the sick leave that passed the control is
// issued here, either submitted to the portal now or stored for a later
// export. The outcome is left in BLSaved and OnlineSent for the opener.
#include <QString>

#include "platform/ui/browser.h"
#include "platform/ui/form.h"

class frmSaveZKF : public FormBase<frmSaveZKF> {
  Q_OBJECT
 public:
  frmSaveZKF();

  Frame* Frame1 = nullptr;
  OptionButton* optSaveBLLate = nullptr;
  OptionButton* optSaveBLZKF = nullptr;
  Browser* wbSaveZKF = nullptr;
  CommandButton* cmdGoOn = nullptr;   // "Печат"
  CommandButton* Command1 = nullptr;  // "Отказ"
  Label* Label1 = nullptr;

  // Busy wait that keeps the windows alive.
  void Pause(double nSecond);

  void Form_Load() override;
  void Form_Unload(int& cancel) override;
  void optSaveBLLate_Click();
  void optSaveBLZKF_Click();
  void cmdGoOn_Click();
  void Command1_Click();

 private:
  // "0" when the number is free, "1" after a refusal message.
  QString CheckBLExists();
  void Refuse();
  // Stores the sick leave, the range's last used number and the person;
  // false after the failure's message. lateChoice picks the writer's message.
  bool StoreLocally(bool lateChoice, int& newNumber);
  // The number taken from the ranges was used by another copy meanwhile:
  // the form gets the next free one, the user is told why, and the dialog
  // refuses as for a stored number.
  void OfferNextNumber(const QString& why);
  bool CheckSaveZKF(const QString& sentence, QString& certMsg);
  void SubmitNow();
  void Blink(int pass);
};
