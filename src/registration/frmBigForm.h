#pragma once
#include "platform/ui/mdiframe.h"

// The frame window that holds the program's child windows.
class frmBigForm : public MdiFrame {
  Q_OBJECT
 public:
  static frmBigForm& instance();
  static bool isLoaded();
  frmBigForm();
};
