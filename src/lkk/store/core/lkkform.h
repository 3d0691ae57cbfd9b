#pragma once
// What the ЛКК decision form (frmReshLKK), its insured-person dialog
// (frmReshLKK2014Osiguren) and the annulment form (frmReshenieLKKNullEnd) hold,
// as plain values named after their controls. The store record, the formal
// control and the portal request are all made from these values; only the
// reading of the windows lives beside the forms.
#include <QString>
#include <QStringList>

#include "lkk/store/core/lkkrecord.h"

// A combo box: the chosen index (-1 none), the text it shows (typed or picked)
// and the item code of the chosen item.
struct LKKCombo {
  int index = -1;
  QString text;
  int code = 0;
};

// Rows of one-character boxes are the boxes' texts as typed, index 0 first.
struct LKKFormValues {
  // frmReshLKK
  QString txtReshNom;
  QStringList txtPer1;
  QString txtLZIme;
  QStringList txtBolnicaNom;
  QString cboBolOblast, txtBolNasMiasto, txtBolAddress;
  LKKCombo cboVidLKK;
  QString txtVidLKK;
  QStringList txtPerB1;
  QString txtZasedNom;
  QString txtLekar1Fam, txtLekar1Spec;
  QStringList txtUIN;
  QString txtLekar2Fam, txtLekar2Spec;
  QStringList txtUIN1;
  QString txtLekar3Fam, txtLekar3Spec;
  QStringList txtUIN2;
  QString txtJalbaNom;
  QStringList txtPer2;
  LKKCombo cboVidJalba;
  QString txtJalbaOt;
  LKKCombo Combo2;
  QStringList txtKelv;
  QString lblKelv;
  QString txtLZOt;
  QStringList txtBolnicaNomOt;
  QString cboBolOblast1, txtBolNasMiasto1, txtBolAddress1;
  QStringList txtSickDays, txtStartSick, txtStartWork1;
  QStringList txtDiagMKB;
  QString txtDiagMKBtxt, txtDocs;
  LKKCombo cboReshenie;
  QStringList txtSickDays1, txtStartSick1, txtStartWork11;
  QString txtMotivi, txtKopie;

  // frmReshLKK2014Osiguren
  QString txtEGNIme1, txtEGNIme2, txtEGNIme3;
  QString cboEGNOblast, txtEGNNasMiasto, txtEGNAddress;
  bool chkEGN = false, chkLNCH = false;
  QStringList txtEGN;
  QString txtFirmName, cboFirmOblast, txtFirmNasMiasto, txtFirmAddress;

  // The work mode and the registration of the current user.
  double lkkMode = 0;
  QString clientBULSTAT, clientMedInsRegNumber, clientEGN, clientUIN;
};

// The annulment form's decision to annul.
struct LKKAnnulValues {
  QString txtReshNom;
  QStringList txtPer1;  // eight date boxes
  QStringList txtBolnicaNom;
  QString txtReasonDel;
};

// The chosen item's code as text, empty when nothing is chosen.
QString ListCode(const LKKCombo& combo);

// Boxes from..from+count-1, each trimmed, joined (a blank box adds nothing).
QString JoinedTrimmed(const QStringList& row, int from = 0, int count = -1);
// The same boxes joined as typed.
QString JoinedAsTyped(const QStringList& row, int from = 0, int count = -1);

// The record of a decision typed into the forms.
LKKRecord DecisionRecord(const LKKFormValues& form);
// The annulment record: the annulment form names the decision; what the
// decision form and the dialog still hold goes where the record takes it.
LKKRecord AnnulmentRecord(const LKKFormValues& form, const LKKAnnulValues& annul);
