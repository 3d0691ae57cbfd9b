/*
 * Adds a decision or an annulment to the XML store under the number after the largest in use, and
 * holds the small conversions that prepare form texts for the record. During the rewrite, a glance
 * at the raw bytes gathers the largest number, and records it cannot settle go to a count on the
 * parsed nodes. The append step then merges both results and builds the new record. The first
 * counting error is kept and stops the append, so no record is added on top of a number that could
 * not be accepted.
 */
#include "lkk/store/core/lkkrecord.h"

#include <atomic>
#include <cmath>

#include "common/core/dates.h"
#include "common/core/paths.h"
#include "common/core/recordglance.h"
#include "lkk/store/core/lkkstorefile.h"
#include "platform/core/clock.h"
#include "platform/core/xmlleaf.h"
#include "platform/core/xmlstream.h"

namespace {

// The leading "1" is the failure mark that callers test, not part of the message; success is "0".
const QString kWriteFailed = QStringLiteral("1Грешка при запис на реш. на ЛКК: ");
constexpr int kLargestNumber = 32767;  // record numbers are 16-bit

// The largest Number of the store, every Number element of every record
// counted (annulment records too). Numbers are read as their leading decimal
// number and held in 16 bits, halves rounded to even.
bool countNumbers(const XmlNode& record, int& largest, QString& error) {
  for (XmlNode leaf = XmlLeaf::First(record); !leaf.isNull(); leaf = XmlLeaf::Next(leaf)) {
    if (XmlLeaf::Name(leaf) != QByteArrayView("Number")) continue;
    const double value = LeadingNumberUtf8(XmlLeaf::Text(leaf).bytes());
    // Since largest starts at 0, negative numbers are passed over as well.
    if (value < largest) continue;
    // Tested before the conversion to int, so a huge value cannot overflow it. 32767.4 still
    // rounds to 32767 and passes; 32767.5 would round to 32768 and is refused.
    if (value >= kLargestNumber + 0.5) {
      error = QStringLiteral("номерът на запис „%1“ е извън допустимите стойности (до %2).")
                  .arg(leaf.text().trimmed())
                  .arg(kLargestNumber);
      return false;
    }
    largest = int(std::nearbyint(value));
  }
  return true;
}

// Appends the children of a record element by element.
class Group {
 public:
  explicit Group(XmlNode node) : node_(node) {}
  // Returns the new child, so whatever is chained after group() lands inside it. leaf(), date()
  // and address() return the group they were called on, so a chain stays at its level.
  Group group(const QString& name) { return Group(node_.appendElement(name)); }
  Group& leaf(const QString& name, const QString& value) {
    node_.appendElement(name, value);
    return *this;
  }
  // A date group: its leaves are the group's name, the separator and
  // Day/Month/Year (DateIssuedDay, SickLeaveStartDate_Day).
  Group& date(const QString& name, const QString& separator, const LKKDateParts& parts) {
    group(name)
        .leaf(name + separator + QStringLiteral("Day"), parts.day)
        .leaf(name + separator + QStringLiteral("Month"), parts.month)
        .leaf(name + separator + QStringLiteral("Year"), parts.year);
    return *this;
  }
  // Region and city take the prefix plus "Obl" and "City", while street is a complete element
  // name: InsurerAddressObl, InsurerAddressCity, InsurerAddress. The parameter group hides the
  // method of that name, hence this-> below.
  Group& address(const QString& group, const QString& prefix, const LKKAddress& a, const QString& street) {
    this->group(group)
        .leaf(prefix + QStringLiteral("Obl"), a.region)
        .leaf(prefix + QStringLiteral("City"), a.city)
        .leaf(street, a.street);
    return *this;
  }

 private:
  XmlNode node_;
};

// The order of the top-level children is part of the store format: SetLKKExported reads Number as
// child 0 and reaches Exported by a fixed position. Adding, dropping or moving a child before
// Exported would make it mark the wrong element.
void buildRecord(XmlNode element, const LKKRecord& r, int number) {
  // An annulment names the decision it annuls; the codes and periods of a
  // decision never go into it.
  const bool a = r.annulment;
  // Gives an empty value instead of leaving the element out, so decisions and annulments have the
  // same children at the same positions.
  const auto decisionOnly = [a](const QString& v) { return a ? QString() : v; };
  const auto decisionDate = [a](const LKKDateParts& p) { return a ? LKKDateParts() : p; };
  // Read once, so DateSaved and TimeSaved belong to the same moment even around midnight.
  const QDateTime now = Clock::now();

  Group rec(element);
  rec.leaf(QStringLiteral("Number"), QString::number(number))
      .leaf(QStringLiteral("Kod_LKK"), a ? QStringLiteral("1") : QStringLiteral("0"))
      .leaf(QStringLiteral("LKKCertificateNumber"), r.certificateNumber)
      .date(QStringLiteral("DateIssued"), QString(), r.issued);
  // The whole chain, type code and text included, goes inside LKKIssuedBy; the next statement
  // starts from rec again to return to the top level. In an annulment the type code is emptied but
  // its text stays.
  rec.group(QStringLiteral("LKKIssuedBy"))
      .leaf(QStringLiteral("LKKMedicalInstitutionName"), r.institutionName)
      .leaf(QStringLiteral("LKKMedicalInstitutionRegistrationNumber"), r.institutionRegNumber)
      .address(QStringLiteral("LKKMedicalInstitutionFullAddress"), QStringLiteral("LKKMedicalInstitutionAddress"),
               r.institutionAddress, QStringLiteral("LKKMedicalInstitutionAddress"))
      .leaf(QStringLiteral("LKKTypeCode"), decisionOnly(r.lkkTypeCode))
      .leaf(QStringLiteral("LKKTypeText"), r.lkkTypeText);
  rec.date(QStringLiteral("DateSitting"), QString(), decisionDate(r.sitting))
      .leaf(QStringLiteral("LKKSittingNumber"), r.sittingNumber);
  Group doctors = rec.group(QStringLiteral("IssuedBy"));
  // Five numbered slots are written but the record fills three, so FamilyNameDoctor4, UIN5 and
  // their like are there and empty.
  for (int i = 0; i < 5; ++i) {
    const LKKDoctor d = i < 3 ? r.doctors[i] : LKKDoctor();
    const QString n = QString::number(i + 1);
    doctors.leaf(QStringLiteral("FamilyNameDoctor") + n, d.family)
        .leaf(QStringLiteral("SpecialityDoctor") + n, d.speciality)
        .leaf(QStringLiteral("UIN") + n, d.uin);
  }
  rec.leaf(QStringLiteral("ComplaintNumber"), r.complaintNumber)
      .date(QStringLiteral("DateComplaint"), QString(), decisionDate(r.complaint))
      .leaf(QStringLiteral("PersonConcernedType"), decisionOnly(r.personConcernedType))
      .leaf(QStringLiteral("PersonConcernedName"), r.personConcernedName)
      .leaf(QStringLiteral("ReasonOfComplaint"), decisionOnly(r.reasonOfComplaint))
      .leaf(QStringLiteral("KelvatchNumber"), r.kelvatchNumber);
  rec.group(QStringLiteral("KelvIssuedBy"))
      .leaf(QStringLiteral("MedicalInstitutionName"), r.kelvInstitutionName)
      .leaf(QStringLiteral("MedicalInstitutionRegistrationNumber"), r.kelvInstitutionRegNumber)
      .address(QStringLiteral("MedicalInstitutionFullAddress"), QStringLiteral("MedicalInstitutionAddress"),
               r.kelvInstitutionAddress, QStringLiteral("MedicalInstitutionAddress"));
  // An annulment keeps the day count while both dates become groups of empty leaves.
  rec.leaf(QStringLiteral("SickLeaveLegalDays"), r.sickDays)
      .date(QStringLiteral("SickLeaveStartDate"), QStringLiteral("_"), decisionDate(r.sickStart))
      .date(QStringLiteral("SickLeaveEndDate"), QStringLiteral("_"), decisionDate(r.sickEnd));
  Group insured = rec.group(QStringLiteral("Insured"));
  insured.group(QStringLiteral("InsuredNames"))
      .leaf(QStringLiteral("FirstName"), r.firstName)
      .leaf(QStringLiteral("SurName"), r.surName)
      .leaf(QStringLiteral("FamilyName"), r.familyName);
  // address() returns to Insured, so EGN and FlagEGN become children of Insured, not of
  // InsuredAddress.
  insured.address(QStringLiteral("InsuredAddress"), QStringLiteral("PatientsAddress"), r.insuredAddress,
                  QStringLiteral("PatientsAddress"))
      .leaf(QStringLiteral("EGN"), r.egn)
      .leaf(QStringLiteral("FlagEGN"), r.flagEgn);
  rec.group(QStringLiteral("Insurer"))
      .leaf(QStringLiteral("InsurerName"), r.insurerName)
      .address(QStringLiteral("InsurerAddressFull"), QStringLiteral("InsurerAddress"), r.insurerAddress,
               QStringLiteral("InsurerAddress"));
  rec.group(QStringLiteral("Diagnosis"))
      .leaf(QStringLiteral("DiagnosisCode"), r.diagnosisCode)
      .leaf(QStringLiteral("DiagnosisName"), r.diagnosisName);
  // KelvatchNumberDecision repeats the number already written as KelvatchNumber; both come from
  // the same field.
  rec.leaf(QStringLiteral("MedicalDocuments"), r.medicalDocuments)
      .leaf(QStringLiteral("LKKDecisionCode"), decisionOnly(r.decisionCode))
      .leaf(QStringLiteral("LKKDecisionText"), r.decisionText)
      .leaf(QStringLiteral("KelvatchNumberDecision"), r.kelvatchNumber)
      .leaf(QStringLiteral("SickLeaveLegalDaysDecision"), r.sickDaysDecision)
      .date(QStringLiteral("SickLeaveStartDateDecision"), QStringLiteral("_"), decisionDate(r.decisionStart))
      .date(QStringLiteral("SickLeaveEndDateDecision"), QStringLiteral("_"), decisionDate(r.decisionEnd))
      .leaf(QStringLiteral("LKKDecisionArguments"), r.arguments)
      .leaf(QStringLiteral("CountCopies"), r.countCopies);
  // Written for decisions too, with empty leaves. In an annulment, FindLKKInDB looks in this group
  // for the number of the annulled decision.
  rec.group(QStringLiteral("Deleted"))
      .leaf(QStringLiteral("DeletedLKKCertificateNumber"), r.deletedNumber)
      .date(QStringLiteral("DeletedLKKDateIssued"), QString(), r.deletedDate)
      .leaf(QStringLiteral("DeletedRegMedInsNumber"), r.deletedRegMedInsNumber)
      .leaf(QStringLiteral("ReasonForDelete"), r.reasonForDelete);
  // The hour has no leading zero (9:05:03). Exported starts as "0" until SetLKKExported changes it
  // to "2". Source must keep a name of its own as the last child, because the walk in lkkfind.cpp
  // stops at the first child named like the last.
  rec.leaf(QStringLiteral("DateSaved"), now.date().toString(QStringLiteral("yyyy-MM-dd")))
      .leaf(QStringLiteral("TimeSaved"), now.time().toString(QStringLiteral("H:mm:ss")))
      .leaf(QStringLiteral("ClientBULSTAT"), r.clientBULSTAT.trimmed())
      .leaf(QStringLiteral("ClientMedInsRegNumber"), r.clientMedInsRegNumber.trimmed())
      .leaf(QStringLiteral("ClientEGN"), r.clientEGN.trimmed())
      .leaf(QStringLiteral("ClientUIN"), r.clientUIN.trimmed())
      .leaf(QStringLiteral("Exported"), QStringLiteral("0"))
      .date(QStringLiteral("DateExport"), QString(), LKKDateParts())
      .leaf(QStringLiteral("Source"), QStringLiteral("Yovra_WIN_ZKFS"));
}

}  // namespace

// newNumber is set while the record is being built, before the outcome of the rewrite is known, so
// it counts only when the result is "0".
QString AppendLKKRecord(const LKKRecord& record, int& newNumber) {
  MakeFolders(QStringLiteral("Yovra"), QStringLiteral("DB"));
  StoreRewrite rewrite(PathLKKStore(), QStringLiteral("root"), QStringLiteral("RowNumber"));
  int largest = 0;
  QString error;
  // Returning false leaves the record unchanged. Once an error is set, later records are skipped
  // and the message keeps naming the first bad number.
  const auto count = [&](XmlNode record) {
    if (error.isEmpty()) countNumbers(record, largest, error);
    return false;
  };
  // Most records are counted from their bytes, on the parsing threads; a
  // number out of range comes to the count, which tells the first one.
  std::atomic<int> glanced = 0;
  // True hands the record on to count, false settles it here. The maximum is atomic because
  // several threads raise it. A record handed on after raising it does no harm: counting the same
  // number twice leaves the maximum as it is.
  rewrite.setGlance([&](QByteArrayView raw) {
    for (RawChildren leaf(raw); leaf.next();) {
      if (leaf.name() != QByteArrayView("Number")) continue;
      if (!leaf.asciiLeaf()) return true;
      const double value = LeadingNumberUtf8(leaf.text());
      // Same limit as in countNumbers, but no message is made here: the shared error string is
      // written outside the parsing threads.
      if (value >= kLargestNumber + 0.5) return true;
      RaiseTo(glanced, value >= 0 ? int(std::nearbyint(value)) : 0);
    }
    return false;
  });
  // Returning false adds nothing, so a counting error leaves the store without the new record.
  const auto append = [&](XmlNode root) {
    if (!error.isEmpty()) return false;
    // Each record was settled by one of the two ways, so only the larger result is the true
    // maximum: 41 glanced and 12 counted give the new number 42.
    largest = std::max(largest, glanced.load());
    // 32766 still leaves room for record 32767; after that there is no next number. A store
    // without records gives number 1.
    if (largest >= kLargestNumber) {
      error = QStringLiteral("хранилището е пълно: достигнат е най-големият номер на запис (%1).").arg(kLargestNumber);
      return false;
    }
    newNumber = largest + 1;
    buildRecord(root.appendElement(QStringLiteral("RowNumber")), record, newNumber);
    return true;
  };
  const StoreRewrite::Result result = rewrite.run(true, count, append);
  // A failed rewrite is reported ahead of a numbering error; both get the same prefix.
  if (result == StoreRewrite::Result::Failed) return kWriteFailed + rewrite.errorString();
  if (!error.isEmpty()) return kWriteFailed + error;
  return QStringLiteral("0");
}

QString LKKKindCode(const QString& kindText) { return LKKKindCodeAsTyped(kindText.trimmed()); }

// Letter case is ignored but spaces are not: "Обща" gives "0", while "обща " gives an empty string
// unless LKKKindCode trims it first. An unknown kind is also empty, so it is not taken for "0".
QString LKKKindCodeAsTyped(const QString& kind) {
  if (kind.compare(QStringLiteral("обща"), Qt::CaseInsensitive) == 0) return QStringLiteral("0");
  if (kind.compare(QStringLiteral("специализирана"), Qt::CaseInsensitive) == 0) return QStringLiteral("1");
  return QString();
}

// Only the first character goes through ConvSeria; capitals are made last, over the converted
// character and the rest together. An empty number returns early and stays empty.
QString AppealedNumberForStore(const QString& joined) {
  if (joined.isEmpty()) return QString();
  return (ConvSeria(joined.left(1), 0) + joined.mid(1)).toUpper();
}

// Works on its own copy and removes every occurrence of exactly this letter; a capital one stays.
QString WithoutPlaceholder(QString text, QChar letter) { return text.remove(letter); }

// When both boxes are ticked the EGN wins; with neither, the kind is left empty.
QString IdentifierKind(bool egnTicked, bool lnchTicked) {
  if (egnTicked) return QStringLiteral("0");
  if (lnchTicked) return QStringLiteral("2");
  return QString();
}
