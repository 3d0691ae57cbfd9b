/*
 * Turns the raw control texts of the forms into the values of one store record. The decision
 * builder trims, joins and codes the fields; the annulment builder runs it first, then overwrites
 * what the annulment form supplies. Nothing is refused here: an empty control, a short box row or
 * a list without a choice becomes an empty string and the record is still returned.
 */
#include "lkk/store/core/lkkform.h"

namespace {

// A negative count means up to the end of the row. Otherwise the end may lie past a short row,
// which the joins bear because value(i) gives an empty string there.
int rowEnd(const QStringList& row, int from, int count) { return count < 0 ? int(row.size()) : from + count; }

// A date row of eight boxes: day 0-1, month 2-3, year 4-7, each part a box row.
LKKDateParts dateRow(const QStringList& row) {
  // Boxes 0,7,0,3,2,0,1,4 give "07", "03", "2014". A blank box shortens its part without padding:
  // blank,7 gives the day "7".
  return {JoinedTrimmed(row, 0, 2), JoinedTrimmed(row, 2, 2), JoinedTrimmed(row, 4, 4)};
}

LKKAddress address(const QString& region, const QString& city, const QString& street) {
  return {region.trimmed(), city.trimmed(), street.trimmed()};
}

}  // namespace

// The index decides, not the code, so a chosen item with code 0 gives "0" and stays distinct from
// no choice.
QString ListCode(const LKKCombo& combo) { return combo.index >= 0 ? QString::number(combo.code) : QString(); }

QString JoinedTrimmed(const QStringList& row, int from, int count) {
  QString joined;
  for (int i = from; i < rowEnd(row, from, count); ++i) joined += row.value(i).trimmed();
  return joined;
}

QString JoinedAsTyped(const QStringList& row, int from, int count) {
  QString joined;
  for (int i = from; i < rowEnd(row, from, count); ++i) joined += row.value(i);
  return joined;
}

LKKRecord DecisionRecord(const LKKFormValues& f) {
  LKKRecord r;
  r.certificateNumber = f.txtReshNom.trimmed();
  r.issued = dateRow(f.txtPer1);
  r.institutionName = f.txtLZIme.trimmed();
  r.institutionRegNumber = JoinedTrimmed(f.txtBolnicaNom, 0, 10);
  r.institutionAddress = address(f.cboBolOblast, f.txtBolNasMiasto, f.txtBolAddress);
  // Taken from the text shown, not from the item code as in the other lists, so a typed kind is
  // coded too.
  r.lkkTypeCode = LKKKindCode(f.cboVidLKK.text);
  r.lkkTypeText = f.txtVidLKK.trimmed();
  r.sitting = dateRow(f.txtPerB1);
  r.sittingNumber = f.txtZasedNom.trimmed();
  r.doctors[0] = {f.txtLekar1Fam.trimmed(), f.txtLekar1Spec.trimmed(), JoinedTrimmed(f.txtUIN, 0, 10)};
  r.doctors[1] = {f.txtLekar2Fam.trimmed(), f.txtLekar2Spec.trimmed(), JoinedTrimmed(f.txtUIN1, 0, 10)};
  r.doctors[2] = {f.txtLekar3Fam.trimmed(), f.txtLekar3Spec.trimmed(), JoinedTrimmed(f.txtUIN2, 0, 10)};
  r.complaintNumber = f.txtJalbaNom.trimmed();
  r.complaint = dateRow(f.txtPer2);
  r.personConcernedType = ListCode(f.cboVidJalba);
  r.personConcernedName = f.txtJalbaOt.trimmed();
  r.reasonOfComplaint = ListCode(f.Combo2);
  // Joined before conversion, so the series character is the first filled box, even when box 0 is
  // blank.
  r.kelvatchNumber = AppealedNumberForStore(JoinedTrimmed(f.txtKelv, 0, 12));
  r.kelvInstitutionName = f.txtLZOt.trimmed();
  r.kelvInstitutionRegNumber = JoinedTrimmed(f.txtBolnicaNomOt, 0, 10);
  r.kelvInstitutionAddress = address(f.cboBolOblast1, f.txtBolNasMiasto1, f.txtBolAddress1);
  r.sickDays = JoinedTrimmed(f.txtSickDays, 0, 3);
  r.sickStart = dateRow(f.txtStartSick);
  r.sickEnd = dateRow(f.txtStartWork1);
  r.firstName = f.txtEGNIme1.trimmed();
  r.surName = f.txtEGNIme2.trimmed();
  r.familyName = f.txtEGNIme3.trimmed();
  r.insuredAddress = address(f.cboEGNOblast, f.txtEGNNasMiasto, f.txtEGNAddress);
  // A blank typed into an identifier box stays: the identifier is kept as typed.
  r.egn = JoinedAsTyped(f.txtEGN, 0, 10);
  r.flagEgn = IdentifierKind(f.chkEGN, f.chkLNCH);
  r.insurerName = f.txtFirmName.trimmed();
  r.insurerAddress = address(f.cboFirmOblast, f.txtFirmNasMiasto, f.txtFirmAddress);
  r.diagnosisCode = JoinedTrimmed(f.txtDiagMKB, 0, 5);
  r.diagnosisName = f.txtDiagMKBtxt.trimmed();
  r.medicalDocuments = f.txtDocs.trimmed();
  // The code needs a picked item but the text below does not: a typed decision is stored with its
  // text and an empty code.
  r.decisionCode = ListCode(f.cboReshenie);
  r.decisionText = f.cboReshenie.text.trimmed();
  r.sickDaysDecision = JoinedTrimmed(f.txtSickDays1, 0, 3);
  // The partly confirmed period is optional: a row left with its placeholder
  // letters is stored empty.
  for (auto [row, parts] : {std::pair{&f.txtStartSick1, &r.decisionStart}, std::pair{&f.txtStartWork11, &r.decisionEnd}}) {
    *parts = dateRow(*row);
    // Stripped after joining, so "дд" becomes empty and a half-filled "1д" becomes "1".
    parts->day = WithoutPlaceholder(parts->day, QChar(u'д'));
    parts->month = WithoutPlaceholder(parts->month, QChar(u'м'));
    parts->year = WithoutPlaceholder(parts->year, QChar(u'г'));
  }
  r.arguments = f.txtMotivi.trimmed();
  r.countCopies = f.txtKopie.trimmed();
  r.clientBULSTAT = f.clientBULSTAT;
  r.clientMedInsRegNumber = f.clientMedInsRegNumber;
  r.clientEGN = f.clientEGN;
  r.clientUIN = f.clientUIN;
  return r;
}

LKKRecord AnnulmentRecord(const LKKFormValues& form, const LKKAnnulValues& annul) {
  LKKRecord r = DecisionRecord(form);
  r.annulment = true;
  // The annulment form's date boxes are joined first and trimmed once.
  const LKKDateParts date{JoinedAsTyped(annul.txtPer1, 0, 2).trimmed(), JoinedAsTyped(annul.txtPer1, 2, 2).trimmed(),
                          JoinedAsTyped(annul.txtPer1, 4, 4).trimmed()};
  // The annulment carries the annulled decision's number and date both as its own and as the
  // deleted ones. FindLKKInDB needs both: it compares the deleted number with the value sought,
  // and the record's own issue date with the date sought.
  r.certificateNumber = r.deletedNumber = annul.txtReshNom.trimmed();
  r.issued = r.deletedDate = date;
  r.institutionRegNumber = r.deletedRegMedInsNumber = JoinedTrimmed(annul.txtBolnicaNom, 0, 10);
  r.reasonForDelete = annul.txtReasonDel.trimmed();
  return r;
}
