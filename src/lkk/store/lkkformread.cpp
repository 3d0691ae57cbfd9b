/*
 * Copies the contents of the ЛКК windows into plain structs, so that the code working on them
 * needs no window. Rows of boxes pass through texts and lists through combo, while single fields
 * are copied directly. Nothing is trimmed, joined or checked on the way; that is left to the users
 * of the values. The result is a snapshot, so an edit made afterwards needs a new read.
 */
#include "lkk/store/lkkformread.h"

#include "common/core/shared.h"
#include "lkk/forms/frmReshLKK.h"
#include "lkk/forms/frmReshLKK2014Osiguren.h"
#include "lkk/forms/frmReshenieLKKNullEnd.h"

namespace {

// A missing box yields an empty entry instead of being skipped. Dates are cut out of the row by
// position, so a dropped entry would shift the month and year behind it.
QStringList texts(const ControlArray<TextBox>& row) {
  QStringList boxes;
  for (int i = 0; i < row.count(); ++i) boxes << (row[i] ? row[i]->Text() : QString());
  return boxes;
}

// ItemData is asked only for a picked item. Text typed without a pick keeps its negative index and
// gets code 0, so callers must test the index before they trust the code.
LKKCombo combo(const ComboBox* c) {
  const int index = c->ListIndex();
  return {index, c->Text(), index >= 0 ? c->ItemData(index) : 0};
}

}  // namespace

LKKFormValues ReadLKKForms() {
  const frmReshLKK& r = frmReshLKK::instance();
  const frmReshLKK2014Osiguren& o = frmReshLKK2014Osiguren::instance();
  LKKFormValues f;
  f.txtReshNom = r.txtReshNom->Text();
  f.txtPer1 = texts(r.txtPer1);
  f.txtLZIme = r.txtLZIme->Text();
  f.txtBolnicaNom = texts(r.txtBolnicaNom);
  f.cboBolOblast = r.cboBolOblast->Text();
  f.txtBolNasMiasto = r.txtBolNasMiasto->Text();
  f.txtBolAddress = r.txtBolAddress->Text();
  f.cboVidLKK = combo(r.cboVidLKK);
  f.txtVidLKK = r.txtVidLKK->Text();
  f.txtPerB1 = texts(r.txtPerB1);
  f.txtZasedNom = r.txtZasedNom->Text();
  f.txtLekar1Fam = r.txtLekar1Fam->Text();
  f.txtLekar1Spec = r.txtLekar1Spec->Text();
  f.txtUIN = texts(r.txtUIN);
  f.txtLekar2Fam = r.txtLekar2Fam->Text();
  f.txtLekar2Spec = r.txtLekar2Spec->Text();
  f.txtUIN1 = texts(r.txtUIN1);
  f.txtLekar3Fam = r.txtLekar3Fam->Text();
  f.txtLekar3Spec = r.txtLekar3Spec->Text();
  f.txtUIN2 = texts(r.txtUIN2);
  f.txtJalbaNom = r.txtJalbaNom->Text();
  f.txtPer2 = texts(r.txtPer2);
  f.cboVidJalba = combo(r.cboVidJalba);
  f.txtJalbaOt = r.txtJalbaOt->Text();
  f.Combo2 = combo(r.Combo2);
  f.txtKelv = texts(r.txtKelv);
  // The label's caption is kept beside the boxes of txtKelv: the request sends the boxes as
  // parameter 39 and this caption as 69.
  f.lblKelv = r.lblKelv->Caption();
  f.txtLZOt = r.txtLZOt->Text();
  f.txtBolnicaNomOt = texts(r.txtBolnicaNomOt);
  f.cboBolOblast1 = r.cboBolOblast1->Text();
  f.txtBolNasMiasto1 = r.txtBolNasMiasto1->Text();
  f.txtBolAddress1 = r.txtBolAddress1->Text();
  f.txtSickDays = texts(r.txtSickDays);
  f.txtStartSick = texts(r.txtStartSick);
  f.txtStartWork1 = texts(r.txtStartWork1);
  f.txtDiagMKB = texts(r.txtDiagMKB);
  f.txtDiagMKBtxt = r.txtDiagMKBtxt->Text();
  f.txtDocs = r.txtDocs->Text();
  f.cboReshenie = combo(r.cboReshenie);
  f.txtSickDays1 = texts(r.txtSickDays1);
  f.txtStartSick1 = texts(r.txtStartSick1);
  f.txtStartWork11 = texts(r.txtStartWork11);
  f.txtMotivi = r.txtMotivi->Text();
  f.txtKopie = r.txtKopie->Text();

  f.txtEGNIme1 = o.txtEGNIme1->Text();
  f.txtEGNIme2 = o.txtEGNIme2->Text();
  f.txtEGNIme3 = o.txtEGNIme3->Text();
  f.cboEGNOblast = o.cboEGNOblast->Text();
  f.txtEGNNasMiasto = o.txtEGNNasMiasto->Text();
  f.txtEGNAddress = o.txtEGNAddress->Text();
  // Only the value 1 counts as ticked. Both flags may be true here; IdentifierKind settles which
  // one wins.
  f.chkEGN = o.chkEGN->Value() == 1;
  f.chkLNCH = o.chkLNCH->Value() == 1;
  f.txtEGN = texts(o.txtEGN);
  f.txtFirmName = o.txtFirmName->Text();
  f.cboFirmOblast = o.cboFirmOblast->Text();
  f.txtFirmNasMiasto = o.txtFirmNasMiasto->Text();
  f.txtFirmAddress = o.txtFirmAddress->Text();

  // These come from program-wide variables, not from a window, and are taken as they stand at the
  // moment of the call.
  f.lkkMode = LKKMode;
  f.clientBULSTAT = ClientBULSTAT;
  f.clientMedInsRegNumber = ClientMedInsRegNumber;
  f.clientEGN = ClientEGN;
  f.clientUIN = ClientUIN;
  return f;
}

LKKAnnulValues ReadLKKAnnulForm() {
  const frmReshenieLKKNullEnd& a = frmReshenieLKKNullEnd::instance();
  // Filled by position: the order must match the fields of LKKAnnulValues, since two swapped texts
  // or two swapped rows would still compile.
  return {a.txtReshNom->Text(), texts(a.txtPer1), texts(a.txtBolnicaNom), a.txtReasonDel->Text()};
}
