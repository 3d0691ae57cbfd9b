/*
 * Reads the open sick-leave windows into a flat list of strings in which a value's position is its
 * portal parameter number. ParamValuesBL appends the values strictly in order, so a value that
 * does not apply goes in as an empty string and is never skipped; otherwise each later parameter
 * would shift. The small helpers turn rows of one-character boxes, dates, ticks and free text into
 * the form each position needs. ParamQueryBL then hands the finished list to BuildRequestQuery.
 * Nothing is cached, so the result reflects the controls and BLMode at the moment of the call.
 */
#include "portal/paramquerybl.h"

#include <cmath>

#include "common/core/dates.h"
#include "common/core/shared.h"
#include "platform/core/clock.h"
#include "portal/core/request.h"
#include "portal/core/translit.h"
#include "sickleave/forms/frmBLNull.h"
#include "sickleave/forms/frmBList2014Osiguren.h"
#include "sickleave/forms/frmNotes.h"
#include "sickleave/forms/frmTarvelist2014.h"

namespace {

// The boxes joined as they are (not trimmed).
QString boxes(const ControlArray<TextBox>& row) {
  // A missing or empty box adds nothing, so the gap closes: boxes 1, empty, 2 give 12.
  QString s;
  for (int i = 0; i < row.count(); ++i)
    if (row[i]) s += row[i]->Text();
  return s;
}

// A box that does not exist reads as empty text, so the date helpers need no checks of their own.
QString box(const ControlArray<TextBox>& row, int i) { return row[i] ? row[i]->Text() : QString(); }
// A date row holds day, month and two-digit year, two boxes each: 050324 is sent as 05, 03 and
// 2024.
QString day(const ControlArray<TextBox>& d) { return box(d, 0) + box(d, 1); }
QString month(const ControlArray<TextBox>& d) { return box(d, 2) + box(d, 3); }
// The century is added unconditionally, so two blank year boxes still give 20. Dates that may be
// left blank go through optYear instead.
QString year(const ControlArray<TextBox>& d) { return QStringLiteral("20") + box(d, 4) + box(d, 5); }
QString optYear(const ControlArray<TextBox>& d) { return OptionalYear(box(d, 4), box(d, 5)); }

QString enc(const QString& s) { return TranslitText(s); }
// Trims before transliterating; enc keeps the outer spaces as typed.
QString encTrim(const QString& s) { return TranslitText(s.trimmed()); }

QString regimes(const frmTarvelist2014& e) {
  // Boxes 0 to 6 are sent as numbers 1 to 7: with boxes 0 and 2 ticked the result is 1;3, and with
  // none it is empty.
  QStringList ticked;
  for (int i = 0; i <= 6; ++i)
    if (e.chkSickMode[i] && e.chkSickMode[i]->Value() == 1) ticked << QString::number(i + 1);
  return ticked.join(QLatin1Char(';'));
}

// Codes of the ticked notes (not their row numbers), each after a ";".
QString noteCodes(const frmTarvelist2014& e) {
  // Without note text the ticks are not looked at and the parameter stays empty.
  frmNotes& n = frmNotes::instance();
  if (n.strNotes.isEmpty()) return QString();
  QString out;
  // max_note is rounded to the nearest row index and is itself included; the loop also stops at
  // the number of boxes that exist.
  const int last = int(std::lround(e.max_note));
  for (int row = 0; row <= last && row < n.chkNote.count(); ++row) {
    // The separator comes before each code, the first included: codes 04 and 12 give ;04;12,
    // unlike the joined list in regimes.
    if (n.chkNote[row] && n.chkNote[row]->Value() == 1 && n.lblNoteNom[row])
      out += QLatin1Char(';') + n.lblNoteNom[row]->Caption().trimmed();
  }
  return out;
}

}  // namespace

QStringList ParamValuesBL() {
  frmTarvelist2014& e = frmTarvelist2014::instance();
  frmBList2014Osiguren& o = frmBList2014Osiguren::instance();
  const bool correcting = BLMode == 2 || BLMode == 3;
  // Read once, so the sending date and time further down belong to the same moment even around
  // midnight.
  const QDateTime now = Clock::now();

  QStringList v;
  v << e.txtKelv.joined();                                                      // 1
  // Modes 1 and 2 both send 0 here; parameter 91 is what tells them apart. Any mode other than 1,
  // 2 or 3 leaves both empty.
  v << (BLMode == 1 || BLMode == 2 ? QStringLiteral("0") : BLMode == 3 ? QStringLiteral("3") : QString());
  v << (e.option1->Value() == 1 ? QStringLiteral("0") : QStringLiteral("1"));  // 3
  // Always empty, but it must stay in the list to keep the numbering.
  v << QString();                                                               // 4
  v << enc(e.txtNomAmbList->Text()) << enc(e.txtIstoiria->Text());              // 5, 6
  v << boxes(e.txtSickDays) << enc(e.txtSickDaysWords->Text());                 // 7, 8
  v << regimes(e);                                                              // 9
  v << enc(e.txtBolnicaVid->Text()) << enc(e.txtBolnicaIme->Text());            // 10, 11
  v << boxes(e.txtBolnicaNom);                                                  // 12
  // Parameter 13: the first option wins, and with neither chosen the value is empty.
  v << (e.optLkkVid[0]->Value() ? QStringLiteral("0") : e.optLkkVid[1]->Value() ? QStringLiteral("1") : QString());
  v << enc(e.txtLKKVid->Text()) << enc(e.txtKlinika->Text());                   // 14, 15
  v << enc(e.txtLekarIme1->Text()) << enc(e.txtLekarIme3->Text());             // 16, 17
  v << enc(e.cboBolOblast->Text()) << enc(e.txtBolNasMiasto->Text()) << enc(e.txtBolAddress->Text());  // 18-20
  v << enc(o.txtEGNIme1->Text()) << enc(o.txtEGNIme2->Text()) << enc(o.txtEGNIme3->Text());          // 21-23
  v << boxes(e.txtEGN);                                                          // 24
  // Two states only: an unticked box sends 2, never an empty value. Parameter 60 below differs,
  // being empty when neither of its boxes is ticked.
  v << (e.chkEGN->Value() == 1 ? QStringLiteral("0") : QStringLiteral("2"));    // 25
  // Sent as a whole number rather than as the raw box text; the cast drops any fraction.
  v << QString::number(qint64(LeadingNumber(boxes(o.txtAge))));                                           // 26
  v << (e.chkF->Value() == 1 ? QStringLiteral("1") : QStringLiteral("0"));      // 27
  v << enc(o.cboEGNOblast->Text()) << enc(o.txtEGNNasMiasto->Text()) << enc(o.txtEGNAddress->Text());  // 28-30
  v << enc(o.txtFirmName->Text()) << enc(o.txtProf->Text()) << enc(o.txtActivity->Text());            // 31-33
  v << enc(o.cboFirmOblast->Text()) << enc(o.txtFirmNasMiasto->Text()) << enc(o.txtFirmAddress->Text());  // 34-36
  v << day(e.txtStartSick) << month(e.txtStartSick) << year(e.txtStartSick);    // 37-39
  v << day(e.txtStartWork1) << month(e.txtStartWork1) << year(e.txtStartWork1);  // 40-42
  v << boxes(e.txtDiagMKB) << enc(e.txtDiagMKBtxt->Text());                     // 43, 44
  v << boxes(e.txtSickReason) << enc(e.txtSickReasonTXT->Text());               // 45, 46
  v << boxes(e.txtSickModeDaysB) << boxes(e.txtSickModeDaysD) << boxes(e.txtSickModeDaysSK)
    << boxes(e.txtSickModeDaysS);                                                // 47-50
  v << day(e.txtDataTermin) << month(e.txtDataTermin) << optYear(e.txtDataTermin);        // 51-53
  v << day(e.txtDataDelivery) << month(e.txtDataDelivery) << optYear(e.txtDataDelivery);  // 54-56
  // A negative index means no list entry is selected, so ItemData is not asked for and 57 stays
  // empty. The text shown in the combo is still sent as 58.
  const int kin = e.cboMama->ListIndex();
  v << (kin < 0 ? QString() : QString::number(e.cboMama->ItemData(kin)));      // 57
  v << encTrim(e.cboMama->Text());                                               // 58
  v << boxes(e.txtEGNBolen);                                                     // 59
  // Parameter 60; chkEGN0 takes precedence over chkLNC.
  v << (e.chkEGN0->Value() == 1 ? QStringLiteral("0") : e.chkLNC->Value() == 1 ? QStringLiteral("2") : QString());
  v << encTrim(e.txtBolenIme1->Text()) << encTrim(e.txtBolenIme2->Text()) << encTrim(e.txtBolenIme3->Text());
  v << day(e.txtDataPregled) << month(e.txtDataPregled) << optYear(e.txtDataPregled);  // 64-66
  v << encTrim(e.txtLKKNom->Text());                                                    // 67
  v << day(e.txtDataLKK) << month(e.txtDataLKK) << optYear(e.txtDataLKK);              // 68-70
  v << encTrim(e.txtTELKNom->Text());                                                   // 71
  v << day(e.txtDataTELK) << month(e.txtDataTELK) << optYear(e.txtDataTELK);           // 72-74
  v << noteCodes(e);                                                                    // 75
  v << encTrim(e.txtNote->Text()) << encTrim(e.txtNotice->Text());                      // 76, 77
  // Parameter 78; chkLekar takes precedence when both boxes are ticked.
  v << (e.chkLekar->Value() == 1 ? QStringLiteral("1") : e.chkLKK->Value() == 1 ? QStringLiteral("2") : QString());
  v << encTrim(e.txtLekarFam1->Text()) << boxes(e.txtLekar1).trimmed();                // 79, 80
  v << encTrim(e.txtLekarFam2->Text()) << boxes(e.txtLekar2).trimmed();                // 81, 82
  v << encTrim(e.txtLekarFam3->Text()) << boxes(e.txtLekar3).trimmed();                // 83, 84
  v << day(e.txtDataIzdaden) << month(e.txtDataIzdaden) << optYear(e.txtDataIzdaden);  // 85-87
  // The correction form is read only in modes 2 and 3. The other branch adds the same count of
  // three values, so 91 keeps its place.
  if (correcting) {
    frmBLNull& c = frmBLNull::instance();
    v << boxes(c.txtKelv).trimmed() << boxes(c.txtBolnicaNom).trimmed() << enc(c.txtReasonDel->Text()).trimmed();
  } else {
    v << QString() << QString() << QString();                                           // 88-90
  }
  // Mode 2 sends 1 and mode 3 sends 2, one less than BLMode itself.
  v << (BLMode == 2 ? QStringLiteral("1") : BLMode == 3 ? QStringLiteral("2") : QString());  // 91
  v << SendingDate(now) << SendingTime(now);                                                  // 92, 93
  v << ClientBULSTAT << ClientMedInsRegNumber << ClientEGN << ClientUIN;                      // 94-97
  v << QStringLiteral("2") << QStringLiteral("Yovra_WIN_ZKFS");                               // 98, 99
  return v;
}

QString ParamQueryBL() { return BuildRequestQuery(ParamValuesBL()); }
