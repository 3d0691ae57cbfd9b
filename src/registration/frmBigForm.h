#pragma once
#include "platform/ui/mdiframe.h"

// The frame window that holds the program's child windows: the registration
// window, the work forms, the ranges window and the print views.
class frmBigForm : public FormBase<frmBigForm, MdiFrame> {
 public:
  frmBigForm();

  // When the frame goes after the entry form has been open, the main menu comes back.
  void Form_Unload(int& cancel) override;
};
