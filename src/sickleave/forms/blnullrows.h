#pragma once
// The box rows shared by the correction and the annulment form: the number row
// (letters and digits), the institution and identifier rows (digits) and the
// ЕГН/ЛНЧ pair.
#include <QString>
#include <QStringList>

#include "common/ui/boxrows.h"
#include "platform/ui/form.h"

// The controls that the correction and the annulment form share.
struct BLNullControls {
  Frame* Frame1 = nullptr;
  ControlArray<TextBox> txtKelv;        // 12 boxes: series letter, year, sequence
  ControlArray<TextBox> txtBolnicaNom;  // 10 boxes
  ControlArray<TextBox> txtEGN;         // 10 boxes
  MultiTextBox* txtReasonDel = nullptr;  // several lines with a scroll bar
  CheckBox* chkEGN = nullptr;
  CheckBox* chkLNCH = nullptr;
  CommandButton* Command1 = nullptr;
  CommandButton* Command2 = nullptr;
};

namespace BLNullRows {

// Letters A-Z of either case and digits.
int NumberKeyPress(int keyAscii);
// A digit or letter key moves on (from the last box as Tab); the arrows move back and on.
void NumberKeyUp(ControlArray<TextBox>& row, int index, int keyCode);
// The moves, selections and pairs that every row of boxes shares.
using BoxRows::DigitKeyPress;
using BoxRows::DigitKeyUp;
using BoxRows::PairClick;
using BoxRows::SelectOnEntry;
using BoxRows::Texts;

// The layout rows of a box row: count boxes of the given width from left, top.
void AddBoxRow(std::vector<ControlSpec>& specs, const char* name, int count, int left, int top, int width,
               const char* parent = "Frame1");


// Binds the controls that the correction and the annulment form share and
// wires their handlers of the same names: the three box rows, the reason, the
// ЕГН/ЛНЧ pair and the two buttons.
template <class F>
void BindSharedControls(F& f) {
  f.bind(f.Frame1, "Frame1");
  f.bind(f.txtKelv, "txtKelv");
  f.bind(f.txtBolnicaNom, "txtBolnicaNom");
  f.bind(f.txtEGN, "txtEGN");
  f.bind(f.txtReasonDel, "txtReasonDel");
  f.bind(f.chkEGN, "chkEGN");
  f.bind(f.chkLNCH, "chkLNCH");
  f.bind(f.Command1, "Command1");
  f.bind(f.Command2, "Command2");
  f.txtReasonDel->setMaxLength(130);
  f.txtBolnicaNom.GotFocus = [&f](int i) { f.txtBolnicaNom_GotFocus(i); };
  f.txtEGN.GotFocus = [&f](int i) { f.txtEGN_GotFocus(i); };
  f.txtKelv.KeyPress = [&f](int i, int& k) { f.txtKelv_KeyPress(i, k); };
  f.txtKelv.KeyUp = [&f](int i, int& k, int s) { f.txtKelv_KeyUp(i, k, s); };
  f.txtBolnicaNom.KeyPress = [&f](int i, int& k) { f.txtBolnicaNom_KeyPress(i, k); };
  f.txtBolnicaNom.KeyUp = [&f](int i, int& k, int s) { f.txtBolnicaNom_KeyUp(i, k, s); };
  f.txtEGN.KeyPress = [&f](int i, int& k) { f.txtEGN_KeyPress(i, k); };
  f.txtEGN.KeyUp = [&f](int i, int& k, int s) { f.txtEGN_KeyUp(i, k, s); };
  f.chkEGN->Click = [&f] { f.chkEGN_Click(); };
  f.chkLNCH->Click = [&f] { f.chkLNCH_Click(); };
  f.Command1->Click = [&f] { f.Command1_Click(); };
  f.Command2->Click = [&f] { f.Command2_Click(); };
}

}  // namespace BLNullRows
