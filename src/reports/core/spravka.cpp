/*
 * Builds a report table of sick leaves from the records of a store for one search criterion,
 * together with a text stating the criterion and a status. Both BuildSpravka overloads feed the
 * records one by one, in store order, to a Builder. Its take notes each record for the annulment
 * lookup, tests it against the criterion, then against institution and period, and only then makes
 * a row of it. These steps share state: the start date and kind of match found by the criterion
 * test are used by the later ones. Calling finish once, after the last record, appends the
 * annulment rows and hands the result over.
 */
#include "reports/core/spravka.h"

#include <QDate>

#include "common/core/dates.h"
#include "common/core/paths.h"
#include "platform/core/xmlleaf.h"
#include "platform/core/xmlstream.h"
#include "reports/core/blcorr.h"
#include "reports/core/blrecord.h"

using namespace BLRecord;

namespace {

// What the Insured criterion matched on. It stays None until a record matches, and criterion()
// words its text by it.
enum class Match { None, Identity, Names };

// The report table's fields by position (the order of SpravkaTable).
enum Field {
  // The values are column indexes handed to setAt, so a field added or moved here needs the same
  // change in kFields of SpravkaTable, or values land in the wrong columns.
  F_Num, F_data_izdaden, F_flag_izd_anul, F_KelvNum, F_KelvType, F_Names, F_egn, F_work, F_diagnoza,
  F_reason, F_rejim, F_data1, F_data2, F_dni, F_amb_list, F_izdal, F_data_zkf, F_zab
};

// A date group holds day, month and year in that order; this turns them round for AsIsoDate. The
// children "5", "3", "2024" give "2024-3-5", not yet padded.
QString JoinedDate(const XmlNode& group) {
  return group.child(2).text() + QLatin1Char('-') + group.child(1).text() + QLatin1Char('-') + group.child(0).text();
}

// The date as the table shows it, with the digits as stored: "5", "3", "2024" give "5-3-2024".
// Such text doesn't sort by date, so comparisons go through IsoDate instead.
QString DayMonthYear(const XmlNode& group) {
  return group.child(0).text() + QLatin1Char('-') + group.child(1).text() + QLatin1Char('-') + group.child(2).text();
}

// A run of minDigits to maxDigits ASCII digits as a number, or -1.
int DigitsValue(QByteArrayView s, int minDigits, int maxDigits) {
  // The length limits do two jobs: a minimum of 1 makes an empty leaf -1 rather than 0, and the
  // callers' maximum of 4 digits keeps v far from overflowing an int.
  if (s.size() < minDigits || s.size() > maxDigits) return -1;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

// AsIsoDate(JoinedDate(group)), read from the leaves' bytes where they are
// plain digits of a calendar date.
QString IsoDate(const XmlNode& group) {
  const XmlLeaf::Text day(group.child(0)), month(group.child(1)), year(group.child(2));
  const int y = DigitsValue(year.bytes(), 4, 4), m = DigitsValue(month.bytes(), 1, 2),
            d = DigitsValue(day.bytes(), 1, 2);
  // Signs, blanks, a two-digit year or an impossible day such as 31 February all take the slower
  // way through AsIsoDate, so the fast path only ever sees a real date with a four-digit year.
  if (y < 0 || m < 0 || d < 0 || !QDate(y, m, d).isValid()) return AsIsoDate(JoinedDate(group));
  // Each digit is cut out by division, which pads as it goes: month 3 gives '0' and '3', so 5, 3,
  // 2024 becomes "2024-03-05". The array has no terminating zero, hence the explicit length below.
  const char iso[10] = {char('0' + y / 1000),     char('0' + y / 100 % 10), char('0' + y / 10 % 10),
                        char('0' + y % 10),       '-',                      char('0' + m / 10),
                        char('0' + m % 10),       '-',                      char('0' + d / 10),
                        char('0' + d % 10)};
  return QString::fromLatin1(iso, 10);
}

bool Is(const QString& kind, const char* name) { return kind.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// Whether a record's incapacity period [s, e] is to be dropped for the
// criterion period [f, t]. The dates are compared as dates: each comes
// written as "yyyy-mm-dd" (AsIsoDate, IsoDate), so a stored one-digit month
// or day sorts right.
bool OutsidePeriod(const QString& s, const QString& e, const QString& f, const QString& t) {
  // True only when the two periods neither overlap nor share an end. For 2024-03-01 to 2024-03-31,
  // a leave from 02-10 to 02-20 is outside. One from 02-20 to 03-05 is kept because its end lies
  // within, one from 02-01 to 04-30 because it encloses the period, and one ending on 03-01
  // because equal ends count as touching.
  return (e >= t || e <= f) && (s >= t || s <= f) && (f >= e || f <= s) && (t >= e || t <= s) && s != f && s != t &&
         e != f && e != t && (e <= t || s >= f);
}

// Gathers one report. The constructor prepares the sought values once, so that no record has to
// convert them again; the table, the corrections and the match state then grow with each take.
class Builder {
 public:
  Builder(const QString& kind, const QString& v1, const QString& v2, const QString& v3, const QString& institution)
      : kind_(kind),
        kindName_(kind.toUtf8()),
        mode_(Is(kind, "DateIssued")           ? Mode::DateIssued
              : Is(kind, "Insured")            ? Mode::Insured
              : Is(kind, "KelvatchNumber")     ? Mode::Number
              : Is(kind, "SickLeaveStartDate") ? Mode::Incapacity
                                               : Mode::Other),
        byPeriod_(kind == QLatin1String("SickLeaveStartDate")),
        v1_(v1),
        v2_(v2),
        v3_(v3),
        key1_(v1),
        key2_(v2),
        key3_(v3),
        institution_(institution),
        institutionKey_(institution),
        from_(AsIsoDate(v1)),
        to_(AsIsoDate(v2)),
        table_(SpravkaTable()),
        corrections_(institution) {}

  // Takes the records one at a time, in store order.
  void take(const XmlNode& r) {
    // One reading of the store answers every number.
    corrections_.add(r);
    // The record went to the corrections first because one that fails the criterion may still hold
    // the annulment of a number that is listed.
    if (!passes(r)) return;
    // Set before the institution and period tests, so the status tells whether the criterion was
    // met by a record at all, even if none of those records gets a row.
    anyPassed_ = true;
    // A row that fillRow would take away again is never built.
    if (dropped(r)) return;
    fillRow(r);
  }

  Spravka finish() {
    Spravka out;
    const BLCorrIndex& corrections = corrections_;
    // Counted before the loop, since the loop itself adds rows; the added annulment rows must not
    // be looked up in their turn.
    const int listed = table_.rowCount();
    for (int i = 0; i < listed; ++i) {
      QString saveDate, egn;
      // The lookup waits until here because an annulment may stand later in the store than the
      // leave it concerns. With three listed rows and a correction for the second, the new row
      // gets index 3, after all the listed ones.
      if (!corrections.find(table_.value(i, QStringLiteral("KelvNum")), saveDate, egn)) continue;
      const int row = table_.addRow();
      table_.set(row, QStringLiteral("KelvNum"), table_.value(i, QStringLiteral("KelvNum")));
      table_.set(row, QStringLiteral("flag_izd_anul"), QStringLiteral("анулиран"));
      table_.set(row, QStringLiteral("egn"), egn);
      table_.set(row, QStringLiteral("data_izdaden"), saveDate);
    }
    out.table = std::move(table_);
    // The move leaves the member without a dependable content, so it gets a fresh empty table with
    // the same fields.
    table_ = SpravkaTable();
    out.criterion = criterion();
    // "0" when a record met the criterion, "2" when none did. BuildSpravka gives a status
    // beginning with "1" for a damaged store.
    out.status = anyPassed_ ? QStringLiteral("0") : QStringLiteral("2");
    return out;
  }

 private:
  // Tests the record against the criterion and leaves notes for the later steps: match_ for
  // Insured, startIso_ for the incapacity period. It therefore has to run before dropped and
  // fillRow on the same record.
  bool passes(const XmlNode& r) {
    for (XmlNode c = XmlLeaf::First(r); !c.isNull(); c = XmlLeaf::Next(c)) {
      // The first child bearing the criterion's name decides; a record without such a child fails.
      if (!c.nameIs(kindName_.constData())) continue;
      switch (mode_) {
        case Mode::DateIssued: {
          const QString s = IsoDate(c);
          // Text comparison orders these dates correctly because both sides are written as
          // "yyyy-mm-dd". Both ends of the period are included.
          return from_ <= s && s <= to_;
        }
        case Mode::Insured: {
          // The first value serves both as identity number and as first name. The number is tried
          // first, so a record matching on it is never counted as a match by names.
          if (key1_.equals(XmlLeaf::Text(c.child(1)).bytes())) {
            match_ = Match::Identity;
            return true;
          }
          const XmlNode names = c.child(0);
          // One matching name is enough. A blank value is skipped, since it would otherwise match
          // each record whose name is empty.
          if ((!v1_.trimmed().isEmpty() && key1_.equals(XmlLeaf::Text(names.child(0)).bytes())) ||
              (!v2_.trimmed().isEmpty() && key2_.equals(XmlLeaf::Text(names.child(1)).bytes())) ||
              (!v3_.trimmed().isEmpty() && key3_.equals(XmlLeaf::Text(names.child(2)).bytes()))) {
            match_ = Match::Names;
            return true;
          }
          return false;
        }
        case Mode::Number:
          return key1_.equalsIgnoringCase(XmlLeaf::Text(c).bytes());
        case Mode::Incapacity:
          // Every record with a start date passes here; whether it falls in the period needs the
          // end date too, which dropped looks at.
          startIso_ = IsoDate(c);
          return true;
        case Mode::Other:
          return false;
      }
    }
    return false;
  }

  // Whether fillRow would remove the row it adds for this record: another
  // institution's sick leave, or one outside the period looked for.
  bool dropped(const XmlNode& r) const {
    // A record that names no institution number is kept: only a differing number drops it.
    bool drop = false;
    ForVisited(r, [&](const XmlNode& c) {
      if (SameName(c, "KelvIssuedBy")) {
        for (XmlNode g = XmlLeaf::First(c); !g.isNull(); g = XmlLeaf::Next(g))
          if (SameName(g, "MedicalInstitutionRegistrationNumber") &&
              !institutionKey_.equals(XmlLeaf::Text(g).bytes()))
            drop = true;
      } else if (byPeriod_ && SameName(c, "SickLeaveEndDate")) {
        // This assignment can't undo an earlier true, because the walk ends as soon as drop is
        // set.
        drop = OutsidePeriod(startIso_, IsoDate(c), from_, to_);
      }
      return !drop;
    });
    return drop;
  }

  void set(int row, Field field, const QString& value) { table_.setAt(row, field, value); }

  // Fills the row child by child in the order of the record, so some columns depend on children
  // that came before: the operation code on CodeOperation, the issuer's text on KelvIssuedBy.
  void fillRow(const XmlNode& r) {
    const int row = table_.addRow();
    set(row, F_Num, r.child(0).text());
    // 0 stands for an issue and 1 for an annulment, as the flag column below shows. A record
    // without CodeOperation therefore counts as an issue.
    int code = 0;
    QString doctor, lkk;
    using XmlLeaf::First;
    using XmlLeaf::Next;
    ForVisited(r, [&](const XmlNode& c) {
      const LowerName name(c);
      if (name.is("CodeOperation")) {
        code = LeadingNumberAsInt(c.text());
      } else if (name.is("KelvatchNumber")) {
        set(row, F_KelvNum, c.text());
      } else if (name.is("KelvatchType")) {
        set(row, F_KelvType, QString(QLatin1String("")));
        // Only an issue gets a type text; for an annulment the column stays empty.
        if (code == 0) {
          const double type = LeadingNumber(c.text());
          if (type == 0) set(row, F_KelvType, QStringLiteral("първичен"));
          if (type == 1) set(row, F_KelvType, QStringLiteral("продължение"));
        }
      } else if (name.is("NumberOfMedicalExam")) {
        set(row, F_amb_list, c.text());
      } else if (name.is("KelvIssuedBy")) {
        for (XmlNode g = First(c); !g.isNull(); g = Next(g)) {
          if (SameName(g, "MedicalInstitutionRegistrationNumber") && g.text() != institution_) {
            // The row is the last one added, so taking it away shifts no other row. Returning at
            // once matters, because row no longer names a row of this record.
            table_.removeRow(row);  // another institution's sick leave
            return false;
          }
          if (SameName(g, "DoctorNames"))
            doctor = Named(g, "FirstNameDoctor").text() + QLatin1Char(' ') + Named(g, "FamilyNameDoctor").text();
          if (SameName(g, "LKKTypeText")) lkk = g.text();
        }
      } else if (name.is("IssuedBy")) {
        set(row, F_izdal, QString(QLatin1String("")));
        // Picks the text gathered from KelvIssuedBy: 1 takes the doctor's names, 2 the
        // commission's text, and another number leaves the column empty.
        const double by = LeadingNumber(c.child(0).text());
        if (by == 1) set(row, F_izdal, QStringLiteral("Лекар: ") + doctor);
        if (by == 2) set(row, F_izdal, QStringLiteral("ЛКК: ") + lkk);
      } else if (name.is("Insured")) {
        for (XmlNode g = First(c); !g.isNull(); g = Next(g)) {
          if (SameName(g, "InsuredNames")) {
            QString names;
            // FirstName starts the text anew while the other two append to it, so it has to come
            // first: A, B and C give "Имена: A B C".
            for (XmlNode n = First(g); !n.isNull(); n = Next(n)) {
              if (SameName(n, "FirstName")) names = QStringLiteral("Имена: ") + n.text();
              if (SameName(n, "SurName") || SameName(n, "FamilyName")) names += QLatin1Char(' ') + n.text();
            }
            set(row, F_Names, names);
          } else if (SameName(g, "EGN")) {
            set(row, F_egn, g.text());
          }
        }
      } else if (name.is("Insurer")) {
        const XmlNode insurer = Named(c, "InsurerName");
        if (!insurer.isNull()) set(row, F_work, insurer.text().trimmed());
      } else if (name.is("SickLeaveStartDate")) {
        set(row, F_data1, DayMonthYear(c));
      } else if (name.is("SickLeaveEndDate")) {
        // The same test as in dropped. The two must stay alike, for a stricter one there would
        // lose rows that this one keeps.
        if (byPeriod_ && OutsidePeriod(startIso_, IsoDate(c), from_, to_)) {
          table_.removeRow(row);
          return false;
        }
        set(row, F_data2, DayMonthYear(c));
      } else if (name.is("SickLeaveLegalDays")) {
        set(row, F_dni, c.text());
      } else if (name.is("Diagnosis")) {
        set(row, F_diagnoza, Named(c, "DiagnosisCode").text() + QLatin1Char('-') + Named(c, "DiagnosisName").text());
      } else if (name.is("ReasonOfDisease")) {
        set(row, F_reason,
            Named(c, "ReasonOfDiseaseCode").text() + QLatin1Char('-') + Named(c, "ReasonOfDiseaseName").text());
      } else if (name.is("RegimenDaysSubTypes")) {
        set(row, F_rejim, RegimeNames(c.text()));
      } else if (name.is("DateIssued")) {
        set(row, F_data_izdaden, DayMonthYear(c));
        set(row, F_flag_izd_anul, code == 0 ? QStringLiteral("издаден") : code == 1 ? QStringLiteral("анулиран") : QString(QLatin1String("")));
      } else if (name.is("Exported")) {
        // The "1" that an export to a file sets leaves this column unset.
        if (c.text() == QLatin1String("2")) set(row, F_data_zkf, QStringLiteral("online "));
      }
      return true;
    });
  }

  QString criterion() const {
    const QString tail = QStringLiteral("; Рег. № на ЛЗ:") + institution_;
    if (Is(kind_, "DateIssued"))
      return QStringLiteral("Критерий: дата на издаване/ анулиране на БЛ през периода от ") + v1_ +
             QStringLiteral(" до ") + v2_ + tail;
    if (Is(kind_, "Insured")) {
      // Follows the last record that matched, whether or not it got a row. If no record matched,
      // the text is empty, without even the institution.
      if (match_ == Match::Identity) return QStringLiteral("Критерий: ЕГН/ ЛНЧ на лицето: ") + v1_ + tail;
      if (match_ == Match::Names)
        return QStringLiteral("Критерий: Имена на лицето: ") + v1_ + QLatin1Char(' ') + v2_ + QLatin1Char(' ') + v3_ +
               tail;
      return QString();
    }
    if (Is(kind_, "KelvatchNumber")) return QStringLiteral("Критерий: № на болничен лист: ") + v1_ + tail;
    if (Is(kind_, "SickLeaveStartDate"))
      return QStringLiteral("Критерий: период на неработоспособността от ") + v1_ + QStringLiteral(" до ") + v2_ +
             tail;
    return QString();
  }

  enum class Mode { DateIssued, Insured, Number, Incapacity, Other };

  QString kind_;
  QByteArray kindName_;
  Mode mode_;
  bool byPeriod_;  // fillRow drops the rows outside the period
  QString v1_, v2_, v3_;
  // The sought values in the form that is compared directly with a leaf's bytes, which spares
  // making a string for each record.
  XmlLeaf::Key key1_, key2_, key3_;
  QString institution_;
  XmlLeaf::Key institutionKey_;
  QString startIso_;  // the start of the record at hand, as a date
  QString from_, to_;  // the period's ends written as dates
  Match match_ = Match::None;
  RecordTable table_;
  BLCorrIndex corrections_;
  bool anyPassed_ = false;
};

}  // namespace

RecordTable SpravkaTable() {
  // The order must equal that of enum Field, since fillRow writes by index; finish writes by name,
  // so the names matter as well.
  static const struct {
    const char* name;
    int size;
  } kFields[] = {{"Num", 10},     {"data_izdaden", 10}, {"flag_izd_anul", 10}, {"KelvNum", 12}, {"KelvType", 12},
                 {"Names", 90},   {"egn", 10},          {"work", 130},         {"diagnoza", 500}, {"reason", 100},
                 {"rejim", 100},  {"data1", 10},        {"data2", 10},         {"dni", 3},       {"amb_list", 10},
                 {"izdal", 100},  {"data_zkf", 10},     {"zab", 1}};
  RecordTable t;
  for (const auto& f : kFields) t.addField(QLatin1String(f.name), f.size);
  return t;
}

QString RegimeNames(const QString& stored) {
  static const char* const kNames[7] = {
      "Болничен",           "Домашен-на легло",   "Домашен-стаен", "Домашен-амбулаторен", "Санаторно-курортен",
      "Свободен-без право да напуска нас. място", "Свободен-с право да напуска нас. място в границите на РБ"};
  // Digit by digit, so that a name never has its own characters replaced again.
  QString out;
  // Digits 1 to 7 become names and everything else is copied: "1,3" gives
  // "Болничен,Домашен-стаен", while "0" and "8" stay as they are.
  for (QChar ch : stored) {
    const int n = ch.digitValue();
    out += (n >= 1 && n <= 7) ? QString::fromUtf8(kNames[n - 1]) : QString(ch);
  }
  return out;
}

Spravka BuildSpravka(const XmlDoc& store, const QString& kind, const QString& value1, const QString& value2,
                     const QString& value3, const QString& institution) {
  Builder builder(kind, value1, value2, value3, institution);
  for (const XmlNode& r : store.root().children()) builder.take(r);
  return builder.finish();
}

Spravka BuildSpravka(const QString& kind, const QString& value1, const QString& value2, const QString& value3,
                     const QString& institution) {
  Builder builder(kind, value1, value2, value3, institution);
  QString error;
  // Reads the store record by record instead of holding it whole. Outcomes other than Damaged go
  // on to finish, so a scan that delivers no records ends with status "2".
  if (ScanStore(PathBLStore(), QStringLiteral("root"), QStringLiteral("RowNumber"),
                [&](const XmlNode& r) {
                  builder.take(r);
                  return true;
                },
                error) == XmlDoc::Load::Damaged) {
    // Records may have been taken before the damage was met, so the builder's rows are discarded
    // and an empty table is returned rather than a partial report. The error text travels inside
    // the status.
    Spravka failed;
    failed.table = SpravkaTable();
    failed.status = QStringLiteral("1") + error + QStringLiteral("\r\n 1");
    return failed;
  }
  return builder.finish();
}
