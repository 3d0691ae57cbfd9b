#pragma once
// The sick leave as the formal control sees it: the texts and ticks of the
// entry form, of its insured-person and notes dialogs and, in correction mode,
// of the correction form, taken as they stand when the control runs. Rows of
// one-character boxes keep each box's text as typed (untrimmed); each rule
// trims or joins them as it needs.
#include <QString>
#include <QStringList>
#include <array>

struct BLSheet {
  // Entry form.
  QStringList txtKelv;           // 12
  QStringList txtDiagMKB;        // 5
  std::array<int, 7> chkSickMode{};
  QStringList txtSickModeDaysB;  // 3
  QStringList txtSickModeDaysD;  // 3
  QStringList txtSickModeDaysSK; // 3
  QStringList txtSickModeDaysS;  // 3
  QString txtNomAmbList, txtIstoiria;
  int option1 = 0, option2 = 0;
  int chkEGN = 0, chkLNCH = 0;
  QStringList txtEGN;  // 10
  int chkM = 0, chkF = 0;
  QString txtBolnicaIme, txtBolnicaVid, txtBolNasMiasto;
  QStringList txtBolnicaNom;   // 10
  QStringList txtDataIzdaden;  // 6
  int chkLekar = 0, chkLKK = 0;
  QString txtLekarIme3, txtKlinika;
  std::array<bool, 2> optLkkVid{};
  QString txtLKKVid, txtDiagMKBtxt, txtSickReasonTXT;
  QStringList txtStartSick, txtStartWork1;  // 6 each
  QStringList txtSickDays;                  // 3
  QString txtSickDaysWords;
  QStringList txtSickReason;  // 2
  QStringList txtDataTermin, txtDataDelivery, txtDataPregled, txtDataLKK, txtDataTELK;  // 6 each
  QString txtLKKNom, txtTELKNom;
  QStringList txtLekar1, txtLekar2, txtLekar3;  // 10 each
  QString txtLekarFam1, txtLekarFam2, txtLekarFam3;
  QString txtNotice;
  int cboMamaIndex = -1;  // the selected kinship item, -1 for none
  QString cboMamaText;
  QStringList txtEGNBolen;  // 10
  int chkEGN0 = 0, chkLNC = 0;
  QString txtBolenIme3;

  // Insured-person dialog.
  QString txtEGNIme3;
  QStringList txtAge;  // 2
  QString txtEGNNasMiasto, txtFirmName, txtFirmNasMiasto, txtProf, txtActivity;

  // Notes dialog: the tick of each row 0 to 20 (rows counted as the dialog builds them).
  std::array<int, 21> chkNote{};
  bool note(int row) const { return row >= 0 && row < int(chkNote.size()) && chkNote[size_t(row)] == 1; }

  // Correction form (read in correction mode only).
  QStringList nullKelv;        // 12
  QStringList nullBolnicaNom;  // 10
  QString txtReasonDel;
};

// Where the notes rows that the rules read stand in the notes dialog.
namespace NoteRow {
constexpr int PastTime = 6;         // code 9
constexpr int Abroad = 7;           // code 14
constexpr int BirthAbroad = 8;      // code 15
constexpr int Contagious = 11;      // code 1
constexpr int Quarantine = 12;      // code 17
constexpr int FamilyHospital = 13;  // code 18
constexpr int ChildHospital = 14;   // code 5
constexpr int FamilyHome = 15;      // code 10
constexpr int Accompany = 16;       // code 11
constexpr int Other = 17;           // code 20
constexpr int Child167 = 19;        // code 13
constexpr int Child163 = 20;        // code 21
}  // namespace NoteRow
