/*
 * Builds filled-in values for the store and request tests: two records ready for the writer, and
 * one set of form values as typed. Each call returns a fresh object, so a test can change its copy
 * without touching another test. The records go straight to AppendLKKRecord, while the form values
 * first pass through DecisionRecord or ParamQueryLKK. The texts are compared with golden files and
 * with literals in the tests, so a changed value here must be changed there too.
 */
#pragma once
// A decision and an annulment as the forms give them to the ЛКК store.
#include "lkk/store/core/lkkrecord.h"

// The writer test stores this record first and compares the file byte for byte with decision.xml.
// It is not the decision of sampleForm: that one has number 12 and another date.
inline LKKRecord sampleDecision() {
  LKKRecord r;
  r.certificateNumber = QStringLiteral("15");
  r.issued = {QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("2014")};
  // The ampersand must be escaped in XML, so the golden file also covers escaping; the angle
  // brackets in the medical documents do the same.
  r.institutionName = QStringLiteral("МБАЛ „Св. Никола“ & син");
  r.institutionRegNumber = QStringLiteral("0101222222");
  r.institutionAddress = {QStringLiteral("ВАРНА"), QStringLiteral("Варна"), QStringLiteral("ул. Шипка 3")};
  r.lkkTypeCode = QStringLiteral("1");
  r.lkkTypeText = QStringLiteral("по вътрешни болести");
  r.sitting = {QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("2014")};
  r.sittingNumber = QStringLiteral("7");
  r.doctors[0] = {QStringLiteral("Петров"), QStringLiteral("кардиолог"), QStringLiteral("1000000001")};
  r.doctors[1] = {QStringLiteral("Иванова"), QStringLiteral("невролог"), QStringLiteral("1000000002")};
  r.doctors[2] = {QStringLiteral("Щерев"), QStringLiteral("хирург"), QStringLiteral("1000000003")};
  r.complaintNumber = QStringLiteral("112/2014");
  r.complaint = {QStringLiteral("01"), QStringLiteral("04"), QStringLiteral("2014")};
  r.personConcernedType = QStringLiteral("1");
  r.personConcernedName = QStringLiteral("Мария Колева");
  r.reasonOfComplaint = QStringLiteral("2");
  r.kelvatchNumber = QStringLiteral("E20141234567");
  r.kelvInstitutionName = QStringLiteral("ДКЦ 1");
  r.kelvInstitutionRegNumber = QStringLiteral("0301333333");
  r.kelvInstitutionAddress = {QStringLiteral("ВАРНА"), QStringLiteral("Варна"), QStringLiteral("бул. Осми приморски 1")};
  // Both end days count: 20.03 to 29.03 is 10 days, and the decision's own period below, 20.03 to
  // 24.03, is 5.
  r.sickDays = QStringLiteral("10");
  r.sickStart = {QStringLiteral("20"), QStringLiteral("03"), QStringLiteral("2014")};
  r.sickEnd = {QStringLiteral("29"), QStringLiteral("03"), QStringLiteral("2014")};
  r.firstName = QStringLiteral("Мария");
  r.surName = QStringLiteral("Иванова");
  r.familyName = QStringLiteral("Колева");
  r.insuredAddress = {QStringLiteral("ВАРНА"), QStringLiteral("Варна"), QStringLiteral("ж.к. Чайка 12")};
  r.egn = QStringLiteral("7501010010");
  // The code IdentifierKind gives when the ЕГН box is ticked.
  r.flagEgn = QStringLiteral("0");
  r.insurerName = QStringLiteral("Бриз ООД");
  r.insurerAddress = {QStringLiteral("ВАРНА"), QStringLiteral("Варна"), QStringLiteral("ул. Драва 5")};
  r.diagnosisCode = QStringLiteral("J18.9");
  r.diagnosisName = QStringLiteral("Пневмония");
  r.medicalDocuments = QStringLiteral("Рентгенография <бял дроб>");
  r.decisionCode = QStringLiteral("3");
  r.decisionText = QStringLiteral("потвърждава частично");
  r.sickDaysDecision = QStringLiteral("5");
  r.decisionStart = {QStringLiteral("20"), QStringLiteral("03"), QStringLiteral("2014")};
  r.decisionEnd = {QStringLiteral("24"), QStringLiteral("03"), QStringLiteral("2014")};
  // The letter ѝ has no windows-1251 code, so this text takes the writer beyond plain Cyrillic.
  r.arguments = QStringLiteral("Подобрение след лечение ѝ контрол");
  r.countCopies = QStringLiteral("3");
  // The blanks reach the writer as they are, because no form reading comes before it here.
  r.clientBULSTAT = QStringLiteral(" 123456789 ");
  r.clientMedInsRegNumber = QStringLiteral("0101222222");
  r.clientEGN = QStringLiteral("75010100100");
  r.clientUIN = QStringLiteral("1000000001");
  return r;
}

// The annulment of decision 15 of 03.04.2014: the annulment form names it, the
// decision form and the dialog were emptied before.
inline LKKRecord sampleAnnulment() {
  LKKRecord r;
  // This flag makes it an annulment; the leftover codes and dates below must not reach the stored
  // record.
  r.annulment = true;
  r.certificateNumber = QStringLiteral("15");
  r.issued = {QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("2014")};
  r.institutionRegNumber = QStringLiteral("0101222222");
  // Left over in the forms: an annulment record never carries them.
  r.lkkTypeCode = QStringLiteral("1");
  r.sitting = {QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("2014")};
  r.personConcernedType = QStringLiteral("1");
  r.decisionCode = QStringLiteral("2");
  r.decisionStart = {QStringLiteral("20"), QStringLiteral("03"), QStringLiteral("2014")};
  // Number and date repeat those of the record itself, as AnnulmentRecord fills both pairs from
  // one typed number and date. The finder test searches for the number, date, registration number
  // and reason joined into one text, 1503042014 and so on, so these four values are fixed by it.
  r.deletedNumber = QStringLiteral("15");
  r.deletedDate = {QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("2014")};
  r.deletedRegMedInsNumber = QStringLiteral("0101222222");
  r.reasonForDelete = QStringLiteral("Техническа грешка");
  r.clientBULSTAT = QStringLiteral("123456789");
  r.clientMedInsRegNumber = QStringLiteral("0101222222");
  r.clientEGN = QStringLiteral("75010100100");
  r.clientUIN = QStringLiteral("1000000001");
  return r;
}

#include "lkk/store/core/lkkform.h"

// Eight (or any number of) boxes from a text, one character each.
inline QStringList boxRow(const QString& text) {
  // An empty text gives an empty list, not a row of empty boxes; callers that need trailing empty
  // boxes append them. So 07042014 becomes eight boxes, 0 first and 4 last.
  QStringList boxes;
  for (QChar c : text) boxes << QString(c);
  return boxes;
}

// A decision typed into the forms that passes every rule of the formal control.
inline LKKFormValues sampleForm() {
  // Fields not set here keep their defaults, among them the ЛНЧ tick and the third doctor's name
  // and specialty. Tests start from this valid form and change only the fields they are about.
  LKKFormValues f;
  f.txtReshNom = QStringLiteral("12");
  f.txtPer1 = boxRow(QStringLiteral("07042014"));
  f.txtLZIme = QStringLiteral("МБАЛ Св. Никола");
  f.txtBolnicaNom = boxRow(QStringLiteral("0101222222"));
  f.cboBolOblast = QStringLiteral("ВАРНА");
  f.txtBolNasMiasto = QStringLiteral("Варна");
  f.txtBolAddress = QStringLiteral("ул. Шипка 3");
  // A choice holds the list index, the shown text and the code of the item. An index of -1 means
  // that nothing was picked, even if text was typed.
  f.cboVidLKK = {0, QStringLiteral("обща"), 0};
  f.txtVidLKK = QStringLiteral("по вътрешни болести");
  f.txtPerB1 = boxRow(QStringLiteral("07042014"));
  f.txtZasedNom = QStringLiteral("7");
  f.txtLekar1Fam = QStringLiteral("Петров");
  f.txtLekar1Spec = QStringLiteral("кардиолог");
  f.txtUIN = boxRow(QStringLiteral("1000000001"));
  f.txtLekar2Fam = QStringLiteral("Иванова");
  f.txtLekar2Spec = QStringLiteral("невролог");
  f.txtUIN1 = boxRow(QStringLiteral("1000000002"));
  // No third doctor: the row still has its ten boxes, all empty.
  f.txtUIN2 = QStringList(10);
  f.txtJalbaNom = QStringLiteral("112/2014");
  f.txtPer2 = boxRow(QStringLiteral("01042014"));
  f.cboVidJalba = {0, QStringLiteral("осигурения"), 1};
  f.txtJalbaOt = QStringLiteral("Мария Колева");
  // Index and code differ here: the second item has index 1 and code 2, and the code is what
  // DecisionRecord stores.
  f.Combo2 = {1, QStringLiteral("ал. 2"), 2};
  // DecisionRecord takes the number from these boxes; the label below holds the same text
  // separately, so changing one does not change the other.
  f.txtKelv = boxRow(QStringLiteral("E20141234567"));
  f.lblKelv = QStringLiteral("E20141234567");
  f.txtLZOt = QStringLiteral("ДКЦ 1");
  f.txtBolnicaNomOt = boxRow(QStringLiteral("0301333333"));
  f.cboBolOblast1 = QStringLiteral("ВАРНА");
  f.txtBolNasMiasto1 = QStringLiteral("Варна");
  f.txtBolAddress1 = QStringLiteral("бул. Осми приморски 1");
  // Three boxes with the last one empty, since the number of days has two digits; the 5 days
  // further down leave two empty.
  f.txtSickDays = boxRow(QStringLiteral("10")) << QString();
  f.txtStartSick = boxRow(QStringLiteral("20032014"));
  // Holds the last day of the period, 29.03, which with 20.03 as the first makes the 10 days.
  f.txtStartWork1 = boxRow(QStringLiteral("29032014"));
  // The dot takes a box of its own, so J18.9 fills five.
  f.txtDiagMKB = boxRow(QStringLiteral("J18.9"));
  f.txtDiagMKBtxt = QStringLiteral("Пневмония");
  f.txtDocs = QStringLiteral("Рентгенография");
  // Index 2 goes with code 3, the same decision code as in sampleDecision.
  f.cboReshenie = {2, QStringLiteral("потвърждава частично"), 3};
  f.txtSickDays1 = boxRow(QStringLiteral("5")) << QString() << QString();
  f.txtStartSick1 = boxRow(QStringLiteral("20032014"));
  f.txtStartWork11 = boxRow(QStringLiteral("24032014"));
  f.txtMotivi = QStringLiteral("Подобрение след лечение");
  f.txtKopie = QStringLiteral("3");
  f.txtEGNIme1 = QStringLiteral("Мария");
  f.txtEGNIme2 = QStringLiteral("Иванова");
  f.txtEGNIme3 = QStringLiteral("Колева");
  f.cboEGNOblast = QStringLiteral("ВАРНА");
  f.txtEGNNasMiasto = QStringLiteral("Варна");
  f.txtEGNAddress = QStringLiteral("ж.к. Чайка 12");
  // With this ticked the identifier counts as ЕГН, even when a test ticks the ЛНЧ box as well.
  f.chkEGN = true;
  f.txtEGN = boxRow(QStringLiteral("7501010010"));
  f.txtFirmName = QStringLiteral("Бриз ООД");
  f.cboFirmOblast = QStringLiteral("ВАРНА");
  f.txtFirmNasMiasto = QStringLiteral("Варна");
  f.txtFirmAddress = QStringLiteral("ул. Драва 5");
  f.clientBULSTAT = QStringLiteral("123456789");
  f.clientMedInsRegNumber = QStringLiteral("0101222222");
  f.clientEGN = QStringLiteral("75010100100");
  f.clientUIN = QStringLiteral("1000000001");
  return f;
}
