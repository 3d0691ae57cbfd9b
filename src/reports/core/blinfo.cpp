/*
 * Picks one sick leave record out of the store by number, institution and state, and turns it into
 * a few lines of text. GetBLInfoText scans the whole store, lets FitsState judge each candidate
 * and hands the last one that fits to BLInfoText. The outcome travels as a text whose first
 * character is the status, with a description after "1". The caller's number and summary are
 * written only on "0".
 */
#include "reports/core/blinfo.h"

#include <algorithm>

#include "common/core/dates.h"
#include "common/core/paths.h"
#include "platform/core/xmlleaf.h"
#include "platform/core/xmlstream.h"
#include "reports/core/blrecord.h"

using namespace BLRecord;

namespace {

// Gives for example "01-03-2024 г."; the parts are joined as stored, without padding.
QString Dmy(const XmlNode& group, const char* day, const char* month, const char* year) {
  return Named(group, QLatin1String(day)).text() + QLatin1Char('-') + Named(group, QLatin1String(month)).text() +
         QLatin1Char('-') + Named(group, QLatin1String(year)).text() + QStringLiteral(" г.");
}

const QString kBreak = QStringLiteral("\r\n");

}  // namespace

QString BLInfoText(const XmlNode& record) {
  QString text;
  for (const XmlNode& c : Visited(record)) {
    if (SameName(c, "KelvatchType")) {
      const double type = LeadingNumber(c.text());
      // Assigned, not appended like the parts below: text gathered before this element is dropped,
      // so the type line relies on its element coming first.
      if (type == 1) text = QStringLiteral("** Продължение");
      if (type == 0) text = QStringLiteral("** Първичен");
    } else if (SameName(c, "Insured")) {
      const XmlNode names = Named(c, QStringLiteral("InsuredNames"));
      text += kBreak + QStringLiteral("** Имена: ") + Named(names, QStringLiteral("FirstName")).text() +
              QLatin1Char(' ') + Named(names, QStringLiteral("SurName")).text() + QLatin1Char(' ') +
              Named(names, QStringLiteral("FamilyName")).text() + QStringLiteral("; ЕГН/ ЛНЧ ") +
              Named(c, QStringLiteral("EGN")).text();
    } else if (SameName(c, "SickLeaveStartDate")) {
      text += kBreak + QStringLiteral("** От ") +
              Dmy(c, "SickLeaveStartDate_Day", "SickLeaveStartDate_Month", "SickLeaveStartDate_Year");
    } else if (SameName(c, "SickLeaveEndDate")) {
      // No line break here or before the days, so both continue the start line: "** От 01-03-2024
      // г. до 05-03-2024 г.; Брой дни: 5".
      text += QStringLiteral(" до ") + Dmy(c, "SickLeaveEndDate_Day", "SickLeaveEndDate_Month", "SickLeaveEndDate_Year");
    } else if (SameName(c, "SickLeaveLegalDays")) {
      text += QStringLiteral("; Брой дни: ") + c.text();
    } else if (SameName(c, "Diagnosis")) {
      text += kBreak + QStringLiteral("** Диагноза: ") + Named(c, QStringLiteral("DiagnosisCode")).text() +
              QStringLiteral(" - ") + Named(c, QStringLiteral("DiagnosisName")).text();
    } else if (SameName(c, "ReasonOfDisease")) {
      text += kBreak + QStringLiteral("** Причина: ") + Named(c, QStringLiteral("ReasonOfDiseaseCode")).text() +
              QStringLiteral(" - ") + Named(c, QStringLiteral("ReasonOfDiseaseName")).text();
    } else if (SameName(c, "DateIssued")) {
      text += kBreak + QStringLiteral("** Дата на издаване: ") +
              Dmy(c, "DateIssuedDay", "DateIssuedMonth", "DateIssuedYear");
    }
  }
  return text;
}

namespace {
// The record's operation code, when its text is a whole number; a record whose
// code is empty or not a number is of no state at all.
bool OperationCode(const XmlNode& r, int& code) {
  // Mostly a few plain digits: read from the bytes.
  const XmlNode node = r.child(kCodeOperation);
  // A QByteArrayView owns nothing, so the Text is held in a local for as long as its bytes are
  // read.
  const XmlLeaf::Text text(node);
  const QByteArrayView b = text.bytes();
  // Nine digits at most keep the sum within 999999999, which an int holds; longer texts go to
  // toInt below, which reports overflow.
  if (!b.isEmpty() && b.size() <= 9 && std::all_of(b.begin(), b.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    code = 0;
    for (char c : b) code = code * 10 + (c - '0');
    return true;
  }
  bool whole = false;
  // Also accepts surrounding blanks and a sign; for "1.0" or an empty text whole stays false and
  // the record fits no state.
  code = node.text().trimmed().toInt(&whole);
  return whole;
}
}  // namespace

// For number A1 in state 1, a record numbered A1 with code 1 fits, and so does a record numbered
// B2 with code 0 whose Deleted group names A1 and the institution. In state 0 only a record
// numbered A1 with code 0 fits.
bool FitsState(const XmlNode& r, const StateKeys& keys, int state) {
  // Two institutions may each have stored a sick leave of one number.
  if (!keys.institution.trimmedEquals(XmlLeaf::Text(r.child(kClientMedInsRegNumber)).bytes())) return false;
  int code = 0;
  if (!OperationCode(r, code)) return false;
  // A record bearing the number itself is decided here by its code alone; its Deleted group is not
  // consulted.
  if (keys.number.upperEquals(XmlLeaf::Text(r.child(kKelvatchNumber)).bytes())) return code == state;
  const XmlNode deleted = r.child(kDeleted);
  return state == 1 && code == 0 && keys.number.upperEquals(XmlLeaf::Text(deleted.child(0)).bytes()) &&
         keys.institutionUpper.upperEquals(XmlLeaf::Text(deleted.child(1)).bytes());
}

QString GetBLInfoText(const QString& field, const QString& value, int state, const QString& institution,
                      int& recordNumber, QString& summary) {
  const StateKeys keys(value.toUpper(), institution);
  const QByteArray fieldName = field.toUtf8();
  XmlDoc kept;  // the last record that fits
  XmlNode found;
  QString error;
  const XmlDoc::Load loaded = ScanStore(
      PathBLStore(), QStringLiteral("root"), QStringLiteral("RowNumber"),
      [&](const XmlNode& r) {
        // The correcting record of a number bears another number of its own.
        XmlNode c = XmlLeaf::First(r);
        while (!c.isNull() && !c.nameIs(fieldName.constData())) c = XmlLeaf::Next(c);
        // Only the first child of that name is compared.
        const bool named = !c.isNull() && keys.number.upperEquals(XmlLeaf::Text(c).bytes());
        // State 1 waives the field match, because a correcting record holds the wanted number in
        // its Deleted group. Each further fit takes the place of the one before, and the copy in
        // kept is what is read after the scan.
        if ((named || state == 1) && FitsState(r, keys, state)) found = kept.takeCopy(r);
        return true;
      },
      error);
  // Tested before found, so a record that fitted ahead of the damage is not reported.
  if (loaded == XmlDoc::Load::Damaged) return QStringLiteral("1") + error;
  if (found.isNull()) return QStringLiteral("2");
  bool whole = false;
  const int number = found.child(kNumber).text().trimmed().toInt(&whole);
  // An empty or non-numeric Number ends here, before either out-argument is touched.
  if (!whole) return QStringLiteral("1Записът има невалиден номер: ") + found.child(kNumber).text();
  recordNumber = number;
  summary = BLInfoText(found);
  return QStringLiteral("0");
}
