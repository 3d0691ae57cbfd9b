#pragma once
// The print view of a stored sick leave: the number typed into twelve boxes,
// "Издаване" or "Анулиране", "Търсене" lays the stored record into the form
// (read only), "Печат" prints it and marks the record printed.
#include "platform/ui/form.h"

struct BLPrintData;

class frmPrintYovra : public FormBase<frmPrintYovra> {
 public:
  frmPrintYovra();

  int row_num_print = 0;  // Number of the store record shown; 0 while none is

  Frame *frameKelv = nullptr, *frameBolnica = nullptr, *frameEGN = nullptr, *frameMed = nullptr;
  Label *Label1 = nullptr, *Label51 = nullptr, *Label4 = nullptr, *lblImena = nullptr, *lblMama = nullptr,
        *lblNote = nullptr;
  ControlArray<TextBox> txtKelv;
  CommandButton* cmdFindKelv = nullptr;
  CheckBox *chkIzdavane = nullptr, *chkAnulirane = nullptr;
  ComboBox* cboMama = nullptr;
  MenuItem *mnuPrint = nullptr, *mnuExit = nullptr;

  void Form_Load() override;
  void cmdFindKelv_Click();
  void chkIzdavane_Click();
  void chkAnulirane_Click();
  void txtKelv_KeyPress(int index, int& keyAscii);
  void txtKelv_KeyUp(int index, int& keyCode, int shift);
  void txtKelv_GotFocus(int index);
  void txtKelv_Change(int index);
  void cboMama_Click();
  void mnuPrint_Click();
  void mnuExit_Click();

  // Empties the boxes, ticks and summary lines of the display frames.
  void ClearDisplay();
  // Lays a stored record into the display frames (emptied first).
  void Show(const BLPrintData& data);
  using Form::Show;
  // The display frames are disabled but keep their screen look.
  void KeepDisplayLook();
};

// Finds the stored sick leave by the element's value, as issued (kind 0) or
// annulled (kind 1), and lays it into the print view. "0" shown (row_num_print
// holds its Number), "2" none (the view is left as it was), "1"+description.
QString LoadBLForPrint(const QString& fieldName, const QString& value, int& kind);

// Prints the print view as a picture in its print look and restores the
// screen look; false (after telling the user) when printing failed.
bool PrintFormPrintBL();
