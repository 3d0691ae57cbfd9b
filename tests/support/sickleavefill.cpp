/*
 * Lays one consistent sick leave into the shared registration values and the form instances by
 * setting controls directly, without key events. BLMode must be set before FillSickLeaveForPortal,
 * which reads it at both ends: first to create the correction form, last to fill it. The
 * registration is filled separately, and its institution, doctor and address values agree with
 * those put into the entry form.
 */
#include "sickleavefill.h"

#include "common/core/shared.h"
#include "sickleave/forms/frmBLNull.h"
#include "sickleave/forms/frmBList2014Osiguren.h"
#include "sickleave/forms/frmNotes.h"
#include "sickleave/forms/frmTarvelist2014.h"

namespace {
// Spreads a text over a row of one-character boxes. Boxes past its end are emptied, so nothing
// stays from an earlier fill, and characters past the last box are dropped: "005" in three boxes
// gives "0", "0", "5".
void put(const ControlArray<TextBox>& row, const QString& text) {
  for (int i = 0; i < row.count(); ++i) row[i]->setText(i < text.size() ? text.mid(i, 1) : QString());
}
}  // namespace

void FillRegistrationForPortal() {
  ClientBULSTAT = QStringLiteral("121212120");
  ClientMedInsRegNumber = QStringLiteral("2201123456");
  ClientEGN = QStringLiteral("70010100050");
  ClientUIN = QStringLiteral("0900000001");
  ClientNames_Name = QStringLiteral("Иван");
  ClientNames_Family = QStringLiteral("Петров");
  HospNames = QStringLiteral("МЦ Здраве & Сила");
  HospOblast = QStringLiteral("София-град");
  HospCity = QStringLiteral("София");
  HospAddress = QStringLiteral("ул. Шипка 5");
  FlagLekarLKK = 1;
}

void FillSickLeaveForPortal() {
  // The correction form first: its load lays out the entry form below it.
  if (BLMode == 2 || BLMode == 3) frmBLNull::instance();
  frmTarvelist2014& e = frmTarvelist2014::instance();
  // The number is held twice, as a value of the form and in its boxes; the two must stay equal.
  e.YovraNum = QStringLiteral("E20260000123");
  e.DiapNum = 1;
  put(e.txtKelv, QStringLiteral("E20260000123"));
  e.option1->setValue(1);
  e.txtNomAmbList->setText(QStringLiteral("А-12"));
  e.txtIstoiria->setText(QString());
  e.txtBolnicaIme->setText(QStringLiteral("МЦ Здраве & Сила"));
  e.txtBolnicaVid->setText(QStringLiteral("МЦ"));
  put(e.txtBolnicaNom, QStringLiteral("2201123456"));
  e.txtBolNasMiasto->setText(QStringLiteral("София"));
  e.txtBolAddress->setText(QStringLiteral("ул. Шипка 5"));
  e.cboBolOblast->setText(QStringLiteral("София-град"));
  e.chkLekar->setValue(1);
  e.txtLekarIme1->setText(QStringLiteral("Иван"));
  e.txtLekarIme3->setText(QStringLiteral("Петров"));
  e.txtKlinika->setText(QStringLiteral("Вътрешно"));
  put(e.txtEGN, QStringLiteral("8001010003"));
  e.chkEGN->setValue(1);
  e.chkF->setValue(1);
  // The period and the day counts belong together: 09.03.26 to 13.03.26 is five days with both
  // ends counted, which matches "005", the word after it, and the split 2 + 3 of the two sick-mode
  // rows below. Change one and the others must follow.
  put(e.txtStartSick, QStringLiteral("090326"));
  put(e.txtStartWork1, QStringLiteral("130326"));
  put(e.txtSickDays, QStringLiteral("005"));
  e.txtSickDaysWords->setText(QStringLiteral("пет"));
  put(e.txtDiagMKB, QStringLiteral("J06.9"));
  e.txtDiagMKBtxt->setText(QStringLiteral("Остра инфекция 100% #1?"));
  put(e.txtSickReason, QStringLiteral("01"));
  e.txtSickReasonTXT->setText(QStringLiteral("Общо заболяване"));
  e.chkSickMode[0]->setValue(1);
  e.chkSickMode[4]->setValue(1);
  put(e.txtSickModeDaysB, QStringLiteral("002"));
  put(e.txtSickModeDaysSK, QStringLiteral("003"));
  // The two trailing blanks are put into boxes as blank characters, which is not the same as
  // leaving those boxes empty.
  put(e.txtDataPregled, QStringLiteral("1403  "));
  put(e.txtDataLKK, QStringLiteral("010326"));
  // The outer blanks here and in the notice are deliberate input: setText gets them untrimmed, so
  // a reader of the form has to deal with them.
  e.txtLKKNom->setText(QStringLiteral(" 12/а "));
  e.txtNotice->setText(QStringLiteral("a=b&c "));
  e.txtLekarFam1->setText(QStringLiteral("Петров"));
  put(e.txtLekar1, QStringLiteral("0900000001"));
  put(e.txtDataIzdaden, QStringLiteral("160326"));

  frmBList2014Osiguren& o = frmBList2014Osiguren::instance();
  o.txtEGNIme1->setText(QStringLiteral("Мария"));
  o.txtEGNIme2->setText(QStringLiteral("Щерева"));
  o.txtEGNIme3->setText(QStringLiteral("ЖЕЛЯЗКОВА"));
  put(o.txtAge, QStringLiteral("05"));
  o.txtEGNNasMiasto->setText(QStringLiteral("Пловдив"));
  o.txtEGNAddress->setText(QStringLiteral("бул. Руски 1, ап. 2"));
  o.txtFirmName->setText(QStringLiteral("Ябълка ООД"));
  o.txtProf->setText(QStringLiteral("счетоводител"));

  frmNotes& n = frmNotes::instance();
  n.chkNote[0]->setValue(1);
  n.chkNote[3]->setValue(1);
  n.Command1_Click();  // "Приеми"
  // Taken after the click, since the count is to reflect the notes just accepted.
  e.max_note = n.numNotes;

  if (BLMode == 2 || BLMode == 3) {
    frmBLNull& c = frmBLNull::instance();
    // The replaced sick leave carries another number than the new one, ending in 100 and not 123,
    // so a mix-up of the two shows; the institution is the same.
    put(c.txtKelv, QStringLiteral("E20260000100"));
    put(c.txtBolnicaNom, QStringLiteral("2201123456"));
    c.txtReasonDel->setText(QStringLiteral("грешна дата "));
  }
}
