/*
 * Copies the sick leave from the forms into one plain BLSheet, so that the rules can run without
 * windows. ReadBLSheet takes the entry form first, then the insured-person dialog, then the note
 * ticks through ReadNoteTicks, and the correction form only on request. Nothing is checked or
 * trimmed here: texts are passed on as the boxes give them, and the rules decide what they mean.
 */
#include "sickleave/control/blsheetreader.h"

#include "sickleave/forms/frmBLNull.h"
#include "sickleave/forms/frmBList2014Osiguren.h"
#include "sickleave/forms/frmNotes.h"
#include "sickleave/forms/frmTarvelist2014.h"

namespace {

// Gives exactly n entries: a missing box becomes an empty text instead of being skipped, so box 4
// stays at index 4 for the rules that read by position.
QStringList Texts(const ControlArray<TextBox>& row, int n) {
  QStringList out;
  for (int i = 0; i < n; ++i) out << (row[i] ? row[i]->Text() : QString());
  return out;
}

}  // namespace

// A missing row reads as 0. This stands apart from ReadBLSheet because the second stage takes the
// ticks again after hiding the dialog.
std::array<int, 21> ReadNoteTicks() {
  std::array<int, 21> ticks{};
  const frmNotes& notes = frmNotes::instance();
  for (int i = 0; i < int(ticks.size()); ++i) ticks[size_t(i)] = notes.chkNote[i] ? notes.chkNote[i]->Value() : 0;
  return ticks;
}

BLSheet ReadBLSheet(bool withCorrectionForm) {
  BLSheet s;
  const frmTarvelist2014& f = frmTarvelist2014::instance();
  s.txtKelv = Texts(f.txtKelv, 12);
  s.txtDiagMKB = Texts(f.txtDiagMKB, 5);
  // The regime rules rely on this order: box 0 goes with the B days, 1 to 3 with D, 4 with SK, 5
  // and 6 with S.
  for (int i = 0; i < 7; ++i) s.chkSickMode[size_t(i)] = f.chkSickMode[i] ? f.chkSickMode[i]->Value() : 0;
  s.txtSickModeDaysB = Texts(f.txtSickModeDaysB, 3);
  s.txtSickModeDaysD = Texts(f.txtSickModeDaysD, 3);
  s.txtSickModeDaysSK = Texts(f.txtSickModeDaysSK, 3);
  s.txtSickModeDaysS = Texts(f.txtSickModeDaysS, 3);
  s.txtNomAmbList = f.txtNomAmbList->Text();
  s.txtIstoiria = f.txtIstoiria->Text();
  s.option1 = f.option1->Value();
  s.option2 = f.option2->Value();
  s.chkEGN = f.chkEGN->Value();
  s.chkLNCH = f.chkLNCH->Value();
  s.txtEGN = Texts(f.txtEGN, 10);
  s.chkM = f.chkM->Value();
  s.chkF = f.chkF->Value();
  s.txtBolnicaIme = f.txtBolnicaIme->Text();
  s.txtBolnicaVid = f.txtBolnicaVid->Text();
  s.txtBolNasMiasto = f.txtBolNasMiasto->Text();
  s.txtBolnicaNom = Texts(f.txtBolnicaNom, 10);
  s.txtDataIzdaden = Texts(f.txtDataIzdaden, 6);
  s.chkLekar = f.chkLekar->Value();
  s.chkLKK = f.chkLKK->Value();
  s.txtLekarIme3 = f.txtLekarIme3->Text();
  s.txtKlinika = f.txtKlinika->Text();
  for (int i = 0; i < 2; ++i) s.optLkkVid[size_t(i)] = f.optLkkVid[i] && f.optLkkVid[i]->Value();
  s.txtLKKVid = f.txtLKKVid->Text();
  s.txtDiagMKBtxt = f.txtDiagMKBtxt->Text();
  s.txtSickReasonTXT = f.txtSickReasonTXT->Text();
  s.txtStartSick = Texts(f.txtStartSick, 6);
  s.txtStartWork1 = Texts(f.txtStartWork1, 6);
  s.txtSickDays = Texts(f.txtSickDays, 3);
  s.txtSickDaysWords = f.txtSickDaysWords->Text();
  s.txtSickReason = Texts(f.txtSickReason, 2);
  s.txtDataTermin = Texts(f.txtDataTermin, 6);
  s.txtDataDelivery = Texts(f.txtDataDelivery, 6);
  s.txtDataPregled = Texts(f.txtDataPregled, 6);
  s.txtDataLKK = Texts(f.txtDataLKK, 6);
  s.txtDataTELK = Texts(f.txtDataTELK, 6);
  s.txtLKKNom = f.txtLKKNom->Text();
  s.txtTELKNom = f.txtTELKNom->Text();
  s.txtLekar1 = Texts(f.txtLekar1, 10);
  s.txtLekar2 = Texts(f.txtLekar2, 10);
  s.txtLekar3 = Texts(f.txtLekar3, 10);
  s.txtLekarFam1 = f.txtLekarFam1->Text();
  s.txtLekarFam2 = f.txtLekarFam2->Text();
  s.txtLekarFam3 = f.txtLekarFam3->Text();
  s.txtNotice = f.txtNotice->Text();
  s.cboMamaIndex = f.cboMama->ListIndex();
  s.cboMamaText = f.cboMama->Text();
  s.txtEGNBolen = Texts(f.txtEGNBolen, 10);
  s.chkEGN0 = f.chkEGN0->Value();
  s.chkLNC = f.chkLNC->Value();
  s.txtBolenIme3 = f.txtBolenIme3->Text();

  const frmBList2014Osiguren& o = frmBList2014Osiguren::instance();
  s.txtEGNIme3 = o.txtEGNIme3->Text();
  s.txtAge = Texts(o.txtAge, 2);
  s.txtEGNNasMiasto = o.txtEGNNasMiasto->Text();
  s.txtFirmName = o.txtFirmName->Text();
  s.txtFirmNasMiasto = o.txtFirmNasMiasto->Text();
  s.txtProf = o.txtProf->Text();
  s.txtActivity = o.txtActivity->Text();

  s.chkNote = ReadNoteTicks();

  // Without the correction form these fields stay as a new BLSheet has them. The first stage reads
  // them only in mode 2, the mode in which RunCheck asks for the form.
  if (withCorrectionForm) {
    const frmBLNull& c = frmBLNull::instance();
    s.nullKelv = Texts(c.txtKelv, 12);
    s.nullBolnicaNom = Texts(c.txtBolnicaNom, 10);
    s.txtReasonDel = c.txtReasonDel->Text();
  }
  return s;
}
