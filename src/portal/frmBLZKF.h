#pragma once
// "Подаване на файл": the portal's upload page, where the user hands in the
// export files by hand. The program neither reads nor awaits the page.
#include "platform/ui/browser.h"
#include "platform/ui/form.h"

class frmBLZKF : public FormBase<frmBLZKF> {
  Q_OBJECT
 public:
  frmBLZKF();
  Browser* wbBLZKF = nullptr;
  MenuItem* mnuBack = nullptr;  // "Към менюто"
  MenuItem* mnuExit = nullptr;  // "Изход от програмата"

  void Form_Load() override;
  void mnuBack_Click();
  void mnuExit_Click();
};

// The version-check window: the maker's e-register page, where a newer
// version of the program would be published.
class frmSiteZKF : public FormBase<frmSiteZKF> {
  Q_OBJECT
 public:
  frmSiteZKF();
  Browser* wbCheckVers = nullptr;
  MenuItem* mnuExit = nullptr;  // "Затвори"

  void Form_Load() override;
  void mnuExit_Click();
};
