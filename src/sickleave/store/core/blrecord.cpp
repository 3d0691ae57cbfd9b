/*
 * Builds sick-leave records and appends them to the store under the next free number. One table
 * fixes the order, depth and step of every element, and BuildRecord walks it to create the XML.
 * AppendRecord first finds the largest number among the existing records, then adds the new
 * record, taking each leaf from its own values, from the rules on empty leaves or from the caller.
 * The step is kept current along the way, so a failure can name where it happened. NumberKey and
 * SameDigits stand apart and serve the comparison of sick-leave numbers.
 */
#include "sickleave/store/core/blrecord.h"

#include <QSet>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

#include "common/core/dates.h"
#include "common/core/paths.h"
#include "common/core/recordglance.h"
#include "platform/core/clock.h"
#include "platform/core/xmldoc.h"
#include "platform/core/xmlleaf.h"
#include "platform/core/xmlstream.h"
#include "sickleave/store/core/blstorefile.h"

namespace BLStore {

namespace {

// A leaf read at a step other than its group's: the writer reads some rows of
// boxes one step before it writes them.
const std::vector<Element> kLayout = {
    {"Number", 0, false, 1},
    {"KelvatchNumber", 0, false, 1},
    {"CodeOperation", 0, false, 1},
    {"KelvatchType", 0, false, 2},
    {"NumberOfMedicalCard", 0, false, 2},
    {"NumberOfMedicalExam", 0, false, 2},
    {"NumberInHospital", 0, false, 3},
    {"KelvIssuedBy", 0, true, 3},
    {"MedicalInstitutionType", 1, false, 3},
    {"MedicalInstitutionName", 1, false, 3},
    {"MedicalInstitutionRegistrationNumber", 1, false, 3},
    {"DoctorNames", 1, true, 3},
    {"FirstNameDoctor", 2, false, 3},
    {"FamilyNameDoctor", 2, false, 3},
    {"LKKTypeCode", 1, false, 4},
    {"LKKTypeText", 1, false, 4},
    {"HospitalDivision", 1, false, 4},
    {"MedicalInstitutionFullAddress", 1, true, 5},
    {"MedicalInstitutionAddressObl", 2, false, 5},
    {"MedicalInstitutionAddressCity", 2, false, 5},
    {"MedicalInstitutionAddress", 2, false, 5},
    {"Insured", 0, true, 6},
    {"InsuredNames", 1, true, 6},
    {"FirstName", 2, false, 6},
    {"SurName", 2, false, 6},
    {"FamilyName", 2, false, 6},
    {"EGN", 1, false, 7},
    {"FlagEGN", 1, false, 7},
    {"EGNAge", 1, false, 7},
    {"Sex", 1, false, 7},
    {"InsuredAddress", 1, true, 8},
    {"PatientsAddressObl", 2, false, 8},
    {"PatientsAddressCity", 2, false, 8},
    {"PatientsAddress", 2, false, 8},
    {"Insurer", 0, true, 8},
    {"InsurerName", 1, false, 8},
    {"InsurerAddressFull", 1, true, 9},
    {"InsurerAddressObl", 2, false, 9},
    {"InsurerAddressCity", 2, false, 9},
    {"InsurerAddress", 2, false, 9},
    {"Profession", 1, false, 10},
    {"Position", 1, false, 10},
    {"SickLeaveStartDate", 0, true, 10},
    {"SickLeaveStartDate_Day", 1, false, 10},
    {"SickLeaveStartDate_Month", 1, false, 11},
    {"SickLeaveStartDate_Year", 1, false, 11},
    {"SickLeaveEndDate", 0, true, 12},
    {"SickLeaveEndDate_Day", 1, false, 12},
    {"SickLeaveEndDate_Month", 1, false, 12},
    {"SickLeaveEndDate_Year", 1, false, 12},
    {"SickLeaveLegalDays", 0, false, 13},
    {"SickLeaveLegalDaysWords", 0, false, 13},
    {"Diagnosis", 0, true, 13},
    {"DiagnosisCode", 1, false, 13},
    {"DiagnosisName", 1, false, 14},
    {"ReasonOfDisease", 0, true, 14},
    {"ReasonOfDiseaseCode", 1, false, 15},
    {"ReasonOfDiseaseName", 1, false, 15},
    {"RegimenDaysSubTypes", 0, false, 15},
    {"RegimenDays", 0, true, 16},
    {"HospitalRegimenDays", 1, false, 16},
    {"HomeRegimenDays", 1, false, 16},
    {"SanatoriumRegimenDays", 1, false, 17},
    {"UnrestrictedRegimenDays", 1, false, 17},
    {"PregnancyTermDate", 0, true, 17},
    {"PregnancyTermDate_Day", 1, false, 17},
    {"PregnancyTermDate_Month", 1, false, 17},
    {"PregnancyTermDate_Year", 1, false, 18},
    {"PregnancyDeliveryDate", 0, true, 18},
    {"PregnancyDeliveryDate_Day", 1, false, 18},
    {"PregnancyDeliveryDate_Month", 1, false, 18},
    {"PregnancyDeliveryDate_Year", 1, false, 19},
    {"SickFamilyMember", 0, true, 19},
    {"TypeSickCode", 1, false, 19},
    {"TypeSickName", 1, false, 20},
    {"SickFamilyMemberNames", 1, true, 20},
    {"NamesSick_FirstName", 2, false, 20},
    {"NamesSick_SurName", 2, false, 20},
    {"NamesSick_FamilyName", 2, false, 20},
    {"EGNSick", 1, false, 21},
    {"FlagEGNSick", 1, false, 21},
    {"DateMedicalCheck", 0, true, 22},
    {"DateMedicalCheckDay", 1, false, 22},
    {"DateMedicalCheckMonth", 1, false, 22},
    {"DateMedicalCheckYear", 1, false, 22},
    {"LKKDecision", 0, true, 23},
    {"LKKDecisionNumber", 1, false, 23},
    {"LKKDecisionDate", 1, true, 23},
    {"LKKDecisionDateDay", 2, false, 23},
    {"LKKDecisionDateMonth", 2, false, 23},
    {"LKKDecisionDateYear", 2, false, 23},
    {"TELKDecision", 0, true, 24},
    {"TELKDecisionNumber", 1, false, 24},
    {"TELKDecisionDate", 1, true, 24},
    {"TELKDecisionDateDay", 2, false, 24},
    {"TELKDecisionDateMonth", 2, false, 24},
    {"TELKDecisionDateYear", 2, false, 24},
    {"Notes", 0, true, 25},
    {"CodeNote", 1, false, 25},
    {"TextNote", 1, false, 26},
    {"AdditionalNote", 1, false, 26},
    {"IssuedBy", 0, true, 27},
    {"KelvatchIssuedBy", 1, false, 27},
    {"FamilyNameDoctor1", 1, false, 28},
    {"UIN1", 1, false, 28},
    {"FamilyNameDoctor2", 1, false, 29},
    {"UIN2", 1, false, 29},
    {"FamilyNameDoctor3", 1, false, 30},
    {"UIN3", 1, false, 30},
    {"DateIssued", 0, true, 31},
    {"DateIssuedDay", 1, false, 31},
    {"DateIssuedMonth", 1, false, 31},
    {"DateIssuedYear", 1, false, 31},
    {"Deleted", 0, true, 32},
    {"DeletedKelvNumber", 1, false, 32},
    {"DeletedRegMedInsNumber", 1, false, 33},
    {"ReasonForDelete", 1, false, 34},
    {"ReasonForDeleteCode", 1, false, 34},
    {"DateSaved", 0, false, 34},
    {"TimeSaved", 0, false, 34},
    {"ClientBULSTAT", 0, false, 35},
    {"ClientMedInsRegNumber", 0, false, 35},
    {"ClientEGN", 0, false, 35},
    {"ClientUIN", 0, false, 36},
    {"Exported", 0, false, 36},
    {"DateExport", 0, true, 36},
    {"DateExportDay", 1, false, 36},
    {"DateExportMonth", 1, false, 37},
    {"DateExportYear", 1, false, 37},
    {"Source", 0, false, 38},
    {"Printed", 0, false, 38},
    {"DateLastPrinted", 0, false, 38},
    {"TimeLastPrinted", 0, false, 39},
};

// The client identifier every record carries.
constexpr char kSource[] = "Yovra_WIN_ZKFS";

// One past the last step in the layout, 39: reported when something fails after all values have
// been read.
constexpr int kAppendStep = 40;

// The leaves the writer fills itself, whatever the caller gives: the record
// number, the operation code, the delete code, the save stamp, the marks.
const QSet<QString>& ownLeaves() {
  // A name listed here but given no value in AppendRecord is written empty, as NumberOfMedicalCard
  // and the export date are. A leaf missing from this set would be asked of the caller instead.
  static const QSet<QString> own = {
      QStringLiteral("Number"),        QStringLiteral("CodeOperation"),   QStringLiteral("NumberOfMedicalCard"),
      QStringLiteral("ReasonForDeleteCode"), QStringLiteral("DateSaved"), QStringLiteral("TimeSaved"),
      QStringLiteral("Exported"),      QStringLiteral("DateExportDay"),   QStringLiteral("DateExportMonth"),
      QStringLiteral("DateExportYear"), QStringLiteral("Source"),         QStringLiteral("Printed"),
      QStringLiteral("DateLastPrinted"), QStringLiteral("TimeLastPrinted")};
  return own;
}

// An annulment names only the sick leave it annuls: who issued and signed stays empty.
const QSet<QString>& emptyInAnnulment() {
  // Leaves not listed are still asked of the caller, among them the institution's registration
  // number, which together with the sick-leave number tells what is annulled.
  static const QSet<QString> empty = {
      QStringLiteral("MedicalInstitutionName"),       QStringLiteral("FirstNameDoctor"),
      QStringLiteral("FamilyNameDoctor"),             QStringLiteral("MedicalInstitutionAddressObl"),
      QStringLiteral("MedicalInstitutionAddressCity"), QStringLiteral("MedicalInstitutionAddress"),
      QStringLiteral("KelvatchIssuedBy"),             QStringLiteral("FamilyNameDoctor1"),
      QStringLiteral("UIN1"),                         QStringLiteral("FamilyNameDoctor2"),
      QStringLiteral("UIN2"),                         QStringLiteral("FamilyNameDoctor3"),
      QStringLiteral("UIN3")};
  return empty;
}

const QSet<QString>& deletedLeaves() {
  // The fourth leaf of the Deleted group, ReasonForDeleteCode, is missing here because the writer
  // sets it itself from the mode.
  static const QSet<QString> deleted = {QStringLiteral("DeletedKelvNumber"), QStringLiteral("DeletedRegMedInsNumber"),
                                        QStringLiteral("ReasonForDelete")};
  return deleted;
}

// A failure at step 7 reads "1", the description and " Line number=7".
QString withStep(const QString& description, int step) {
  return QStringLiteral("1") + description + QStringLiteral(" Line number=") + QString::number(step);
}

}  // namespace

const std::vector<Element>& RecordLayout() { return kLayout; }

// Needs no closing of groups: parents[d] is the element that takes children of depth d, and a new
// group simply replaces the entry one level down. DoctorNames, at depth 1, goes into KelvIssuedBy
// and becomes parents[2] for the two names; LKKTypeCode, again at depth 1, falls back to
// KelvIssuedBy.
void BuildRecord(XmlNode& record, const std::function<QString(const Element& leaf)>& value) {
  // Three entries suffice while groups lie no deeper than 1 and leaves no deeper than 2. A group
  // at depth 2 would write past the end, so a deeper layout needs a larger array.
  XmlNode parents[3] = {record, {}, {}};
  for (const Element& e : kLayout) {
    // A leaf is appended even when its text is empty; skipping it would shift the elements behind
    // it, which readers find by position.
    XmlNode& parent = parents[e.depth];
    if (e.group)
      parents[e.depth + 1] = parent.appendElement(QString::fromLatin1(e.name));
    else
      parent.appendElement(QString::fromLatin1(e.name), value(e));
  }
}

QString OverflowText() {
  return QStringLiteral("Препълване: хранилището на болничните листове е пълно (запис № 32767); нов запис не може да "
                        "бъде добавен.");
}

QString NumberKey(const QString& number) {
  // An empty number has no series letter to convert and is its own key.
  if (number.isEmpty()) return number;
  // Only the first character is converted between alphabets; the rest is merely put in upper case.
  QString first = ConvSeria(number.left(1), 0);
  // The series E looks the same in both alphabets and is typed in either.
  if (first == QStringLiteral("Е") || first == QStringLiteral("е")) first = QStringLiteral("E");
  // Upper case comes last and covers the whole text, so a series letter typed small gives the same
  // key as a capital one.
  return (first + number.mid(1)).toUpper();
}

// Walks both texts at once and skips everything but digits. "E012" against "E0123" fails because
// the 3 is left over; a differing letter does not matter here, so a true result still needs the
// comparison of the keys.
bool SameDigits(QByteArrayView utf8, const QString& key) {
  qsizetype k = 0;
  // The position k is kept between calls, so each call goes on behind the digit returned last; -1
  // says that the key has no more.
  const auto nextDigit = [&]() -> int {
    for (; k < key.size(); ++k)
      if (key.at(k) >= QLatin1Char('0') && key.at(k) <= QLatin1Char('9')) return key.at(k++).unicode();
    return -1;
  };
  // Single bytes can be tested because UTF-8 builds every non-ASCII character from bytes above the
  // ASCII range, and none of them can pass for a digit.
  for (char c : utf8)
    if (c >= '0' && c <= '9' && nextDigit() != c) return false;
  // Digits still left in the key mean that the text had fewer.
  return nextDigit() < 0;
}

QString AppendRecord(const QString& path, double mode, const std::function<QString(const QString& leaf)>& valueOf,
                     int& newNumber) {
  // Stays 1 until the first leaf is read, so a failure to make the folder or a full store is
  // reported with step 1.
  int step = 1;
  try {
    MakeStoreFolder();
    StoreRewrite rewrite(path, QStringLiteral("root"), QStringLiteral("RowNumber"));
    // The largest record number of the store, from 0: texts that are no
    // number or negative never count.
    double largest = 0;
    // Sees the records whose bytes the glance could not judge. It returns false because counting
    // changes nothing in them.
    const auto count = [&](XmlNode rec) {
      const double v = std::floor(LeadingNumberUtf8(XmlLeaf::Text(rec.child(0)).bytes()));
      if (v > largest) largest = v;
      return false;
    };
    // Most records are counted from their bytes, on the parsing threads
    // (beyond 10^15 every number overflows alike).
    std::atomic<qint64> glanced = 0;
    // True passes the record on to be parsed and counted above; false means its number has been
    // taken from the bytes. Each record must be counted in one of the two ways, or a number
    // already in use could be given out again.
    rewrite.setGlance([&](QByteArrayView raw) {
      const std::optional<QByteArrayView> first = FirstAsciiLeaf(raw);
      if (!first) return true;
      const double v = std::floor(LeadingNumberUtf8(*first));
      // Atomic because several parsing threads raise the same maximum. Negative numbers count as
      // 0, and the cap is applied before the conversion so that the value fits a qint64.
      RaiseTo(glanced, v > 0 ? qint64(std::min(v, 1e15)) : qint64(0));
      return false;
    });
    const auto append = [&](XmlNode root) {
      // Joins the two partial maxima, which is right only once all existing records have been
      // seen.
      largest = std::max(largest, double(glanced.load()));
      // A number beyond 16 bits is an overflow.
      if (largest >= 32767) throw std::overflow_error(OverflowText().toStdString());
      // An empty store gives 1 and a largest number of 41 gives 42. The last number given out is
      // 32767, after 32766; the check above also keeps the conversion to int in range.
      const int number = int(largest) + 1;
      // Set before any value is read, so it may hold a number although nothing was stored; only
      // the returned text tells whether the record was saved.
      newNumber = number;

      const bool correction = mode == 2, annulment = mode == 3;
      // One reading of the clock serves both stamps, so the date and the time cannot fall on
      // different sides of midnight.
      const QDateTime now = Clock::now();
      // The mode decides two of these: CodeOperation is "1" only for an annulment, and
      // ReasonForDeleteCode is "1" for a correction, "2" for an annulment and empty for an issue.
      const QHash<QString, QString> own = {
          {QStringLiteral("Number"), QString::number(number)},
          {QStringLiteral("CodeOperation"), annulment ? QStringLiteral("1") : QStringLiteral("0")},
          {QStringLiteral("ReasonForDeleteCode"),
           correction ? QStringLiteral("1") : annulment ? QStringLiteral("2") : QString()},
          {QStringLiteral("DateSaved"), now.date().toString(QStringLiteral("yyyy-MM-dd"))},
          {QStringLiteral("TimeSaved"), now.time().toString(QStringLiteral("H:mm:ss"))},
          {QStringLiteral("Exported"), QStringLiteral("0")},
          {QStringLiteral("Source"), QString::fromLatin1(kSource)},
          {QStringLiteral("Printed"), QStringLiteral("0")},
      };
      // A failure while the values are read (a throw) leaves the store as it was.
      XmlNode record = root.appendElement(QStringLiteral("RowNumber"));
      BuildRecord(record, [&](const Element& e) {
        // Set before the value is asked for, so that a throw from the caller's function is
        // reported with this leaf's step: a failure at UIN2 gives 29.
        step = e.step;
        const QString name = QString::fromLatin1(e.name);
        // The order of the tests matters: the writer's own leaves come first, so the caller cannot
        // replace the number or the marks, and leaves that must stay empty are settled before
        // valueOf is called, so their sources are not read.
        if (ownLeaves().contains(name)) return own.value(name);
        if (annulment && emptyInAnnulment().contains(name)) return QString();
        if (!correction && !annulment && deletedLeaves().contains(name)) return QString();
        return valueOf(name);
      });
      step = kAppendStep;
      return true;
    };
    // A failed rewrite comes back as a result, not as an exception, and carries the step reached
    // by then.
    if (rewrite.run(true, count, append) == StoreRewrite::Result::Failed)
      return withStep(rewrite.errorString(), step);
    return QStringLiteral("0");
  } catch (const std::exception& e) {
    return withStep(QString::fromUtf8(e.what()), step);
  }
}

QString AppendRecord(const QString& path, double mode, const QHash<QString, QString>& values, int& newNumber) {
  // The lambda selects the overload above, and value() returns an empty text for a name that is
  // not in the hash.
  return AppendRecord(path, mode, [&values](const QString& leaf) { return values.value(leaf); }, newNumber);
}

}  // namespace BLStore
