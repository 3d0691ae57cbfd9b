/*
 * Picks one record out of the decision store and turns it into a flat list of entries, each naming
 * a control and the text it shows. ReadLKKForPrint prepares the search values once, lets
 * KeyMatches and DateMatches judge each scanned record, and copies a matching decision out of the
 * scan, while a matching annulment only raises a flag. After the scan the chosen copy goes to
 * FillsOf, which walks its children and collects the entries in a Filler. No control is touched
 * here, so the control names written as strings must agree with those of the form that applies the
 * entries.
 */
#include "lkk/forms/core/lkkprintrecord.h"

#include "platform/core/xmldoc.h"
#include "platform/core/xmlleaf.h"
#include "platform/core/xmlstream.h"

namespace {

// Upper-cases both sides, so the case in which the store spells an element name does not matter.
// The names passed in are read as Latin-1.
bool SameName(const XmlNode& n, const char* name) {
  return n.name().toUpper() == QString::fromLatin1(name).toUpper();
}

// Gives the first child of that name; a later child with the same name is not seen.
XmlNode Member(const XmlNode& group, const char* name) {
  for (const XmlNode& c : group.children())
    if (SameName(c, name)) return c;
  // A null node stands for "no such member", so callers test isNull() before they read from the
  // result.
  return XmlNode();
}

// An absent member and an empty one look the same to the caller: both give an empty text.
QString MemberText(const XmlNode& group, const char* name) {
  const XmlNode m = Member(group, name);
  return m.isNull() ? QString() : m.text();
}

// Reads a child by its place and ignores its name. Date parts, the three personal names, the
// diagnosis and the record number are read this way, so they depend on the order of children in
// the store.
QString PositionText(const XmlNode& group, int position) {
  const XmlNode m = group.child(position);
  return m.isNull() ? QString() : m.text();
}

// The number a text begins with, as a typed date part is read ("05" 5, "" 0).
int LeadingNumber(const QString& text) {
  // Stays 0 when the text does not start with a digit: "12a" gives 12, "a12" gives 0.
  int value = 0;
  for (QChar c : text.trimmed()) {
    // isDigit() also accepts digits of other scripts; the second test keeps the reading to ASCII
    // 0-9.
    if (!c.isDigit() || c.unicode() > 127) break;
    value = value * 10 + c.digitValue();
    // Ends the loop before a long run of digits can overflow int: value is at most 100000 before
    // the multiplication, so it never passes 1000009.
    if (value > 100000) break;
  }
  return value;
}

// The search values, prepared once so that the upper-casing is not repeated for each record of the
// store.
struct Searched {
  QString key, value;
  // Both upper-cased, as the records' names and texts are compared with them.
  XmlLeaf::Key keyUpper{QString()}, valueUpper{QString()};
  // While this is false DateMatches accepts every record and the three numbers below are not
  // looked at.
  bool byDate = false;
  int day = 0, month = 0, year = 0;
};

// Name and text must match on the same child. A child with the right name but another text does
// not end the walk, so a repeated key name matches when any of its occurrences holds the value.
bool KeyMatches(const XmlNode& record, const Searched& s) {
  for (XmlNode c = XmlLeaf::First(record); !c.isNull(); c = XmlLeaf::Next(c))
    if (s.keyUpper.upperEquals(XmlLeaf::Name(c)) && s.valueUpper.upperEquals(XmlLeaf::Text(c).bytes())) return true;
  return false;
}

bool DateMatches(const XmlNode& record, const Searched& s) {
  if (!s.byDate) return true;
  const XmlNode d = Member(record, "DateIssued");
  // A record without an issue date, or with fewer than three parts in it, cannot match a search by
  // date.
  if (d.isNull() || d.childCount() < 3) return false;
  // The parts are taken by position as day, month, year and compared as numbers, so a stored "5"
  // matches a typed "05".
  return LeadingNumber(PositionText(d, 0)) == s.day && LeadingNumber(PositionText(d, 1)) == s.month &&
         LeadingNumber(PositionText(d, 2)) == s.year;
}

// A record without Kod_LKK gives an empty text here and therefore counts as a decision.
bool IsAnnulment(const XmlNode& record) { return MemberText(record, "Kod_LKK").trimmed() == QLatin1String("1"); }

// Collects the entries in the order they are added. When two entries name the same control, the
// later one is applied last and its text is what remains.
class Filler {
 public:
  QList<LKKPrintFill> fills;

  // Count 0 marks an entry whose whole text goes to one control.
  void text(const char* control, const QString& t) { fills.append({QString::fromLatin1(control), 0, 0, t}); }
  void boxes(const char* control, int count, const QString& t) {
    fills.append({QString::fromLatin1(control), 0, count, t});
  }
  // A date group: the day member fills boxes 0-1, the month 2-3, the year 4-7.
  void date(const char* control, const XmlNode& group, const char* day, const char* month, const char* year) {
    const char* names[3] = {day, month, year};
    // The two arrays run parallel to names: the year, at index 2, starts at box 4 and takes 4
    // boxes, so "2014" fills boxes 4 to 7.
    const int first[3] = {0, 2, 4}, count[3] = {2, 2, 4};
    for (int i = 0; i < 3; ++i) {
      const XmlNode m = Member(group, names[i]);
      // A missing part adds no entry, so its boxes stay as the form left them before applying the
      // list.
      if (!m.isNull()) fills.append({QString::fromLatin1(control), first[i], count[i], m.text()});
    }
  }
};

// Turns the stored code into the wording shown; a code other than 1 or 2 gives an empty text,
// which leaves the label blank.
QString LegalGround(const QString& text) {
  const QString t = text.trimmed();
  if (t == QLatin1String("1")) return QStringLiteral("ал. 1, т. 1");
  if (t == QLatin1String("2")) return QStringLiteral("ал. 2");
  return QString();
}

// The insured person's two lines of the summary label.
QString InsuredLines(const XmlNode& insured) {
  // The pieces are gathered separately and joined only at the end, so the names, the number and
  // its kind may be stored in any order.
  QString names, kind, id, home;
  for (const XmlNode& m : insured.children()) {
    if (SameName(m, "InsuredNames")) {
      names = QStringLiteral("Имена: ") + PositionText(m, 0) + QLatin1Char(' ') + PositionText(m, 1) +
              QLatin1Char(' ') + PositionText(m, 2);
    } else if (SameName(m, "InsuredAddress")) {
      // The region assigns home while the town and the street append to it, so this relies on the
      // region being stored ahead of the other two.
      for (const XmlNode& a : m.children()) {
        if (SameName(a, "PatientsAddressObl"))
          home = QStringLiteral("Адрес: Област: ") + a.text().toUpper();
        else if (SameName(a, "PatientsAddressCity"))
          home += QStringLiteral("; Нас. място: ") + a.text().toUpper();
        else if (SameName(a, "PatientsAddress"))
          home += QStringLiteral("; Адрес: ") + a.text().toUpper();
      }
    } else if (SameName(m, "EGN")) {
      id = m.text();
    } else if (SameName(m, "FlagEGN")) {
      // The flag chooses the prefix put before the number: "0" and "2" have one each, and with any
      // other value the number stands alone.
      kind = m.text() == QLatin1String("0") ? QStringLiteral("ЕГН ")
             : m.text() == QLatin1String("2") ? QStringLiteral("ЛНЧ ")
                                              : QString();
    }
  }
  return names + QStringLiteral("; ") + kind + id + QStringLiteral("\r\n") + home;
}

// The employer's lines, appended to the summary.
QString InsurerLines(const XmlNode& insurer) {
  // The name and the region each begin with a line break, so the result can be joined directly to
  // the insured person's lines.
  QString lines;
  for (const XmlNode& m : insurer.children()) {
    if (SameName(m, "InsurerName")) {
      lines += QStringLiteral("\r\nМесторабота: ") + m.text();
    } else if (SameName(m, "InsurerAddressFull")) {
      for (const XmlNode& a : m.children()) {
        if (SameName(a, "InsurerAddressObl"))
          lines += QStringLiteral("\r\nАдрес: Област: ") + a.text().toUpper();
        else if (SameName(a, "InsurerAddressCity"))
          lines += QStringLiteral("; Нас. място: ") + a.text().toUpper();
        else if (SameName(a, "InsurerAddress"))
          lines += QStringLiteral("; Адрес: ") + a.text().toUpper();
      }
    }
  }
  return lines;
}

// The controls of the view from one decision record, in the record's order.
QList<LKKPrintFill> FillsOf(const XmlNode& record) {
  // One pass over the record's children: a name not listed in the chain is skipped, and a listed
  // name that the record lacks adds no entry.
  Filler f;
  QString summary;
  for (const XmlNode& c : record.children()) {
    const auto is = [&c](const char* name) { return SameName(c, name); };
    if (is("LKKIssuedBy")) {
      for (const XmlNode& m : c.children()) {
        if (SameName(m, "LKKMedicalInstitutionName")) {
          f.text("txtLZIme", m.text());
        } else if (SameName(m, "LKKMedicalInstitutionRegistrationNumber")) {
          f.boxes("txtBolnicaNom", 10, m.text());
        } else if (SameName(m, "LKKMedicalInstitutionFullAddress")) {
          // These are separate tests, not a chain, but a child has one name and so meets at most
          // one of them.
          for (const XmlNode& a : m.children()) {
            if (SameName(a, "LKKMedicalInstitutionAddressObl")) f.text("txtMedOblast", a.text().toUpper());
            if (SameName(a, "LKKMedicalInstitutionAddressCity")) f.text("txtBolNasMiasto", a.text().toUpper());
            if (SameName(a, "LKKMedicalInstitutionAddress")) f.text("txtBolAddress", a.text().toUpper());
          }
        } else if (SameName(m, "LKKTypeText")) {
          f.text("txtVidLKK", m.text().toUpper());
        }
      }
    } else if (is("DateSitting")) {
      f.date("txtPerB1", c, "DateSittingDay", "DateSittingMonth", "DateSittingYear");
    } else if (is("LKKSittingNumber")) {
      f.text("txtZasedNom", c.text());
    } else if (is("IssuedBy")) {
      for (const XmlNode& m : c.children()) {
        if (SameName(m, "FamilyNameDoctor1")) f.text("txtLekar1Fam", m.text().toUpper());
        if (SameName(m, "SpecialityDoctor1")) f.text("txtLekar1Spec", m.text().toUpper());
        if (SameName(m, "UIN1")) f.boxes("txtUIN", 10, m.text());
        if (SameName(m, "FamilyNameDoctor2")) f.text("txtLekar2Fam", m.text().toUpper());
        if (SameName(m, "SpecialityDoctor2")) f.text("txtLekar2Spec", m.text().toUpper());
        if (SameName(m, "UIN2")) f.boxes("txtUIN1", 10, m.text());
        if (SameName(m, "FamilyNameDoctor3")) f.text("txtLekar3Fam", m.text().toUpper());
        if (SameName(m, "SpecialityDoctor3")) f.text("txtLekar3Spec", m.text().toUpper());
        if (SameName(m, "UIN3")) f.boxes("txtUIN2", 10, m.text());
      }
    } else if (is("ComplaintNumber")) {
      f.text("txtJalbaNom", c.text());
    } else if (is("DateComplaint")) {
      f.date("txtPer2", c, "DateComplaintDay", "DateComplaintMonth", "DateComplaintYear");
    } else if (is("PersonConcernedName")) {
      f.text("txtJalbaOt", c.text().toUpper());
    } else if (is("ReasonOfComplaint")) {
      f.text("lblBukvata", LegalGround(c.text()));
    } else if (is("KelvatchNumber")) {
      f.boxes("txtKelv", 12, c.text());
    } else if (is("KelvIssuedBy")) {
      for (const XmlNode& m : c.children()) {
        if (SameName(m, "MedicalInstitutionName")) {
          f.text("txtLZOt", m.text().toUpper());
        } else if (SameName(m, "MedicalInstitutionRegistrationNumber")) {
          f.boxes("txtBolnicaNomOt", 10, m.text());
        } else if (SameName(m, "MedicalInstitutionFullAddress")) {
          for (const XmlNode& a : m.children()) {
            if (SameName(a, "MedicalInstitutionAddressObl")) f.text("txtLZObl", a.text().toUpper());
            if (SameName(a, "MedicalInstitutionAddressCity")) f.text("txtBolNasMiasto1", a.text().toUpper());
            if (SameName(a, "MedicalInstitutionAddress")) f.text("txtBolAddress1", a.text().toUpper());
          }
        }
      }
    } else if (is("SickLeaveLegalDays")) {
      f.boxes("txtSickDays", 3, c.text());
    } else if (is("SickLeaveStartDate")) {
      f.date("txtStartSick", c, "SickLeaveStartDate_Day", "SickLeaveStartDate_Month", "SickLeaveStartDate_Year");
    } else if (is("SickLeaveEndDate")) {
      f.date("txtStartWork1", c, "SickLeaveEndDate_Day", "SickLeaveEndDate_Month", "SickLeaveEndDate_Year");
    } else if (is("Insured")) {
      // Starts the summary; the employer's lines are added to it further down, which relies on
      // Insured coming before Insurer in the record.
      summary = InsuredLines(c);
      f.text("lblOsiguren", summary);
    } else if (is("Insurer")) {
      summary += InsurerLines(c);
      // A second entry for the same label, now with the full text. Applied after the first, it
      // replaces it; a record without Insurer keeps the first.
      f.text("lblOsiguren", summary);
    } else if (is("Diagnosis")) {
      // The diagnosis is read by position: child 0 is the code spread over five boxes, child 1 the
      // wording.
      f.text("txtDiagnoza", PositionText(c, 1));
      f.boxes("txtDiagMKB", 5, PositionText(c, 0));
    } else if (is("MedicalDocuments")) {
      f.text("txtDocs", c.text());
    } else if (is("LKKDecisionText")) {
      f.text("lblReshenieto", c.text());
    } else if (is("KelvatchNumberDecision")) {
      f.text("lblKelv", c.text());
    } else if (is("SickLeaveLegalDaysDecision")) {
      f.boxes("txtSickDays1", 3, c.text());
    } else if (is("SickLeaveStartDateDecision")) {
      f.date("txtStartSick1", c, "SickLeaveStartDateDecision_Day", "SickLeaveStartDateDecision_Month",
             "SickLeaveStartDateDecision_Year");
    } else if (is("SickLeaveEndDateDecision")) {
      f.date("txtStartWork11", c, "SickLeaveEndDateDecision_Day", "SickLeaveEndDateDecision_Month",
             "SickLeaveEndDateDecision_Year");
    } else if (is("LKKDecisionArguments")) {
      f.text("txtMotivi", c.text());
    } else if (is("CountCopies")) {
      f.text("txtKopie", c.text());
    }
  }
  return f.fills;
}

}  // namespace

LKKPrintRead ReadLKKForPrint(const QString& path, const QString& keyField, const QString& keyValue,
                             const QString& dateField, const QString& date) {
  LKKPrintRead out;
  Searched s;
  s.key = keyField;
  s.value = keyValue;
  s.keyUpper = XmlLeaf::Key(keyField.toUpper());
  s.valueUpper = XmlLeaf::Key(keyValue.toUpper());
  // With any other field name byDate stays false and the date passed in is ignored.
  if (dateField.compare(QLatin1String("DateIssued"), Qt::CaseInsensitive) == 0) {
    s.byDate = true;
    // The date is cut by position, so it must be eight characters: "05032014" gives 5, 3 and 2014.
    s.day = LeadingNumber(date.left(2));
    s.month = LeadingNumber(date.mid(2, 2));
    s.year = LeadingNumber(date.right(4));
  }
  // Declared outside the callback so that the copied record is still there when the entries are
  // built after the scan.
  XmlDoc kept;  // the last decision that matches
  XmlNode chosen;
  QString error;
  const XmlDoc::Load loaded = ScanStore(
      path, QStringLiteral("root"), QStringLiteral("RowNumber"),
      [&](const XmlNode& record) {
        // A record that does not match is passed over and the scan goes on.
        if (!KeyMatches(record, s) || !DateMatches(record, s)) return true;
        if (IsAnnulment(record))
          out.annulled = true;
        else
          chosen = kept.takeCopy(record);
        // The scan also goes on after a match: a later decision replaces the one kept, and an
        // annulment counts whether it is stored before or after its decision.
        return true;
      },
      error);
  // The result is reset first, so that an annulment flag raised before the damage was met does not
  // reach the caller.
  if (loaded == XmlDoc::Load::Damaged) {
    // A store that cannot be read is not an empty one: the user must know.
    out = LKKPrintRead();
    out.status = QStringLiteral("1Хранилището на решенията на ЛКК не може да бъде прочетено: ") + error;
    return out;
  }
  // When only an annulment record matched, the annulled flag is set although the status is "2", so
  // the status has to be looked at first.
  if (chosen.isNull()) {
    out.status = QStringLiteral("2");
    return out;
  }
  bool ok = false;
  // The record number is the first child, whatever its name.
  const QString numberText = PositionText(chosen, 0);
  out.number = numberText.trimmed().toInt(&ok);
  // Accepts 0 to 32767; an empty or non-numeric text fails the conversion, and 32768 converts but
  // is refused here.
  if (!ok || out.number < 0 || out.number > 32767) {
    out.number = 0;
    out.status = QStringLiteral("1Невалиден номер на запис в хранилището на решенията на ЛКК: ") + numberText;
    return out;
  }
  // Reached only with a usable number, so each of the error returns above leaves the list empty.
  out.fills = FillsOf(chosen);
  out.status = QStringLiteral("0");
  return out;
}
