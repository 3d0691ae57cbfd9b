#pragma once
// The ЛКК decision store Yovra/DB/eLKK_DB.xml: one RowNumber record per stored
// decision or annulment, forty children in a fixed order (readers address them
// by position as well as by name).
#include <QString>

struct LKKDateParts {
  QString day, month, year;
};

struct LKKAddress {
  QString region, city, street;
};

struct LKKDoctor {
  QString family, speciality, uin;
};

// The values of one record as they are stored. The form side reads the
// windows and applies the value rules below; the writer stores the values as
// they are, except that an annulment record never carries the decision-only
// codes and dates (they are written empty whatever is given).
struct LKKRecord {
  bool annulment = false;  // Kod_LKK "1": annuls the decision named in deleted*
  QString certificateNumber;
  LKKDateParts issued;

  QString institutionName, institutionRegNumber;
  LKKAddress institutionAddress;
  QString lkkTypeCode, lkkTypeText;

  LKKDateParts sitting;
  QString sittingNumber;
  LKKDoctor doctors[3];  // chairman, member 1, member 2

  QString complaintNumber;
  LKKDateParts complaint;
  QString personConcernedType, personConcernedName, reasonOfComplaint;

  QString kelvatchNumber;  // the appealed sick leave, also KelvatchNumberDecision
  QString kelvInstitutionName, kelvInstitutionRegNumber;
  LKKAddress kelvInstitutionAddress;
  QString sickDays;
  LKKDateParts sickStart, sickEnd;

  QString firstName, surName, familyName;
  LKKAddress insuredAddress;
  QString egn, flagEgn;
  QString insurerName;
  LKKAddress insurerAddress;

  QString diagnosisCode, diagnosisName, medicalDocuments;
  QString decisionCode, decisionText;
  QString sickDaysDecision;
  LKKDateParts decisionStart, decisionEnd;
  QString arguments, countCopies;

  QString deletedNumber;
  LKKDateParts deletedDate;
  QString deletedRegMedInsNumber, reasonForDelete;

  QString clientBULSTAT, clientMedInsRegNumber, clientEGN, clientUIN;
};

// Appends the record to the store with the next Number (largest stored + 1)
// and the save stamps of the clock. newNumber receives the Number as soon as
// it is known. "0", or "1Грешка при запис на реш. на ЛКК: " and the reason;
// on a failure the file stays as it was. A store that cannot be read is
// reported, never replaced; a store whose largest Number is 32767 takes no
// further record.
QString AppendLKKRecord(const LKKRecord& record, int& newNumber);

// ---- value rules shared by the writer's form side and the request

// "0" for "обща", "1" for "специализирана", "" otherwise; the text is trimmed
// and compared without regard to letter case.
QString LKKKindCode(const QString& kindText);
// The same without trimming: the portal's check request takes the kind as
// typed, so "обща " with a blank after it names no kind there.
QString LKKKindCodeAsTyped(const QString& kindText);

// The appealed sick-leave number as stored: upper case, its series letter in
// Latin where it is Cyrillic "А", "Б" or "Р" (a Cyrillic "Е" stays).
QString AppealedNumberForStore(const QString& joined);

// Every occurrence of the placeholder letter removed (д, м or г).
QString WithoutPlaceholder(QString text, QChar letter);

// "0" ЕГН (wins when both are ticked), "2" ЛНЧ, "" not stated.
QString IdentifierKind(bool egnTicked, bool lnchTicked);
