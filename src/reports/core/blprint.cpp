/*
 * Finds the stored sick leave to print and converts it into values for the controls of the form.
 * BLPrintSearch is fed the records in store order through visit and names its answer in finish; it
 * serves both a list already in memory and a scan of the store. Reader then walks the elements of
 * the chosen record and files them as rows of one-character boxes, plain texts or ticks, keyed by
 * control name. Status texts begin with "0" for found, "1" for an error with its description and
 * "2" for none.
 */
#include "reports/core/blprint.h"

#include "common/core/dates.h"
#include "common/core/paths.h"
#include "platform/core/xmlstream.h"
#include "reports/core/blrecord.h"

using namespace BLRecord;

namespace {

// The result has exactly as many entries as there are boxes: "12" in three boxes gives "1", "2"
// and an empty one, and characters past the last box are cut off.
QStringList Split(const QString& text, int boxes) {
  QStringList out;
  for (int k = 0; k < boxes; ++k) out << (k < text.size() ? text.mid(k, 1) : QString());
  return out;
}

// Six boxes: the day's and the month's two characters, the year's last two.
QStringList DateBoxes(const XmlNode& group) {
  // Matching by the end of the name lets one function read both SickLeaveStartDate_Day and
  // DateIssuedDay.
  QString day, month, year;
  for (const XmlNode& c : group.children()) {
    if (c.name().endsWith(QLatin1String("Day"), Qt::CaseInsensitive)) day = c.text();
    if (c.name().endsWith(QLatin1String("Month"), Qt::CaseInsensitive)) month = c.text();
    if (c.name().endsWith(QLatin1String("Year"), Qt::CaseInsensitive)) year = c.text();
  }
  // Day 07, month 03 and year 2024 give 0, 7, 0, 3, 2, 4; mid(2) drops the century, so a year of
  // two characters leaves its boxes empty.
  return Split(day, 2) + Split(month, 2) + Split(year.mid(2), 2);
}

// Ties an element of the record to the row of boxes that shows it; control is the key in
// data.rows.
struct RowRule {
  const char* element;
  const char* control;
  int boxes;  // 0: a six-box date
};
// Elements are looked up by name alone, whatever their parent, so a second element of the same
// name overwrites the row of the first.
const RowRule kRows[] = {
    {"KelvatchNumber", "txtKelv", 12},
    {"MedicalInstitutionRegistrationNumber", "txtBolnicaNom", 10},
    {"EGN", "txtEGN", 10},
    {"SickLeaveStartDate", "txtStartSick", 0},
    {"SickLeaveEndDate", "txtStartWork1", 0},
    {"SickLeaveLegalDays", "txtSickDays", 3},
    {"DiagnosisCode", "txtDiagMKB", 5},
    {"ReasonOfDiseaseCode", "txtSickReason", 2},
    {"HospitalRegimenDays", "txtSickModeDaysB", 3},
    {"HomeRegimenDays", "txtSickModeDaysD", 3},
    {"SanatoriumRegimenDays", "txtSickModeDaysSK", 3},
    {"UnrestrictedRegimenDays", "txtSickModeDaysS", 3},
    {"PregnancyTermDate", "txtDataTermin", 0},
    {"PregnancyDeliveryDate", "txtDataDelivery", 0},
    {"EGNSick", "txtEGNBolen", 10},
    {"DateMedicalCheck", "txtDataPregled", 0},
    {"LKKDecisionDate", "txtDataLKK", 0},
    {"TELKDecisionDate", "txtDataTELK", 0},
    {"UIN1", "txtLekar1", 10},
    {"UIN2", "txtLekar2", 10},
    {"UIN3", "txtLekar3", 10},
    {"DateIssued", "txtDataIzdaden", 0},
};

// Elements whose text goes to a control unchanged. They are consulted after kRows, so a name
// entered in both tables would only fill the row.
const struct {
  const char* element;
  const char* control;
} kTexts[] = {
    {"NumberOfMedicalExam", "txtNomAmbList"}, {"NumberInHospital", "txtIstoiria"},
    {"MedicalInstitutionType", "txtBolnicaVid"}, {"MedicalInstitutionName", "txtBolnicaIme"},
    {"FirstNameDoctor", "txtLekarIme1"},      {"FamilyNameDoctor", "txtLekarIme3"},
    {"LKKTypeText", "txtLKKVid"},             {"HospitalDivision", "txtKlinika"},
    {"MedicalInstitutionAddressCity", "txtBolNasMiasto"}, {"MedicalInstitutionAddress", "txtBolAddress"},
    {"SickLeaveLegalDaysWords", "txtSickDaysWords"}, {"DiagnosisName", "txtDiagMKBtxt"},
    {"ReasonOfDiseaseName", "txtSickReasonTXT"}, {"TypeSickName", "cboMama"},
    {"NamesSick_FirstName", "txtBolenIme1"},  {"NamesSick_SurName", "txtBolenIme2"},
    {"NamesSick_FamilyName", "txtBolenIme3"}, {"LKKDecisionNumber", "txtLKKNom"},
    {"TELKDecisionNumber", "txtTELKNom"},     {"FamilyNameDoctor1", "txtLekarFam1"},
    {"FamilyNameDoctor2", "txtLekarFam2"},    {"FamilyNameDoctor3", "txtLekarFam3"},
};

// A coded value: the number its text begins with, 0 for an empty text.
int Code(const XmlNode& n) { return LeadingNumberAsInt(n.text()); }

// Collects the values of one record. Labels are built up piece by piece as elements arrive, so the
// text of a label depends on the order of the elements, and one Reader must not be used for two
// records.
class Reader {
 public:
  BLPrintData data;

  // The first rule that knows an element consumes it together with its children: a date is read
  // whole by DateBoxes. Only an element no rule knows, such as a plain group, is opened and its
  // children dispatched in turn.
  void dispatch(const XmlNode& n) {
    for (const RowRule& rule : kRows)
      if (SameName(n, rule.element)) {
        data.rows[QLatin1String(rule.control)] = rule.boxes == 0 ? DateBoxes(n) : Split(n.text(), rule.boxes);
        return;
      }
    for (const auto& rule : kTexts)
      if (SameName(n, rule.element)) {
        data.texts[QLatin1String(rule.control)] = n.text();
        return;
      }
    if (special(n)) return;
    for (const XmlNode& c : n.children()) dispatch(c);
  }

 private:
  void tick(const char* name) { data.ticks << QLatin1String(name); }
  // operator[] creates an empty text for a label not seen yet, so a part may arrive without its
  // opening; put, by contrast, discards what the label held.
  void append(const char* label, const QString& text) { data.texts[QLatin1String(label)] += text; }
  void put(const char* label, const QString& text) { data.texts[QLatin1String(label)] = text; }

  // Returns true for every element it recognises, even when nothing is ticked or written, which
  // keeps dispatch from descending into it.
  bool special(const XmlNode& n) {
    const QString text = n.text();
    if (SameName(n, "KelvatchType")) {
      // An empty text counts as code 0 and therefore ticks option1.
      if (Code(n) == 0) tick("option1");
      if (Code(n) == 1) tick("option2");
    } else if (SameName(n, "MedicalInstitutionAddressObl")) {
      // A blank region leaves txtMedOblast without an entry of its own.
      if (!text.trimmed().isEmpty()) put("txtMedOblast", text);
    } else if (SameName(n, "FirstName")) {
      // Starts the label that the next branches extend: first name A, then B and C, then age 40
      // give "Имена: A B C; Възраст: 40". Arriving after them, it would wipe their parts.
      put("lblImena", QStringLiteral("Имена: ") + text);
    } else if (SameName(n, "SurName") || SameName(n, "FamilyName")) {
      append("lblImena", QLatin1Char(' ') + text);
    } else if (SameName(n, "EGNAge")) {
      append("lblImena", QStringLiteral("; Възраст: ") + text);
    } else if (SameName(n, "FlagEGN")) {
      if (Code(n) == 0) tick("chkEGN");
      if (Code(n) == 2) tick("chkLNCH");
    } else if (SameName(n, "Sex")) {
      if (Code(n) == 0) tick("chkM");
      if (Code(n) == 1) tick("chkF");
    } else if (SameName(n, "PatientsAddressObl")) {
      // Only the stored text is upper-cased; the captions keep their own letter case.
      put("lblAdres", QStringLiteral("Адрес: Област: ") + text.toUpper());
    } else if (SameName(n, "PatientsAddressCity")) {
      append("lblAdres", QStringLiteral("; Нас. място: ") + text.toUpper());
    } else if (SameName(n, "PatientsAddress")) {
      append("lblAdres", QStringLiteral("; Адрес: ") + text.toUpper());
    } else if (SameName(n, "InsurerName")) {
      put("lblRabota", QStringLiteral("Месторабота: ") + text.trimmed());
    } else if (SameName(n, "InsurerAddressObl")) {
      put("lblRabotaAdres", QStringLiteral("Адрес: Област: ") + text.toUpper().trimmed());
    } else if (SameName(n, "InsurerAddressCity")) {
      append("lblRabotaAdres", QStringLiteral("; Нас. място: ") + text.toUpper().trimmed());
    } else if (SameName(n, "InsurerAddress")) {
      append("lblRabotaAdres", QStringLiteral("; Адрес: ") + text.toUpper().trimmed());
    } else if (SameName(n, "Profession")) {
      put("lblProfes", QStringLiteral("Професия: ") + text.trimmed());
    } else if (SameName(n, "Position")) {
      put("lblAct", QStringLiteral("Длъжност: ") + text.trimmed());
    } else if (SameName(n, "RegimenDaysSubTypes")) {
      // Each digit from 1 to 7 counts wherever it stands in the text, and controls are numbered
      // from 0: "1,3" ticks chkSickMode(0) and chkSickMode(2).
      for (int k = 1; k <= 7; ++k)
        if (text.contains(QString::number(k))) data.ticks << QStringLiteral("chkSickMode(%1)").arg(k - 1);
    } else if (SameName(n, "FlagEGNSick")) {
      // Here an empty text must tick neither box, so it is ruled out before Code turns it into 0.
      if (!text.isEmpty() && Code(n) == 0) tick("chkEGN0");
      if (!text.isEmpty() && Code(n) == 2) tick("chkLNC");
    } else if (SameName(n, "TextNote")) {
      put("lblNote", QStringLiteral("Бележки: ") + text);
    } else if (SameName(n, "AdditionalNote")) {
      // Goes on a new line below the note; without a TextNote before it the label begins with the
      // line break.
      append("lblNote", QStringLiteral("\r\n") + text);
    } else if (SameName(n, "KelvatchIssuedBy")) {
      if (Code(n) == 1) tick("chkLekar");
      if (Code(n) == 2) tick("chkLKK");
    } else if (SameName(n, "Number") || SameName(n, "CodeOperation") || SameName(n, "Deleted") ||
               SameName(n, "DateExport") || SameName(n, "LKKTypeCode") || SameName(n, "TypeSickCode") ||
               SameName(n, "CodeNote")) {
      // Not shown on the form.
    } else {
      return false;
    }
    return true;
  }
};

}  // namespace

// LoadBLPrintData asks for copies because it reads the answer after the scan has ended;
// FindBLForPrint does not, since the caller's list holds the records throughout.
BLPrintSearch::BLPrintSearch(const QString& field, const QString& value, int kind, bool keepCopies)
    : field_(field), value_(value), fieldKey_(field), valueKey_(value), kind_(kind), keepCopies_(keepCopies) {}

// A copy belongs to its holder, a member of the search, so the node handed out by finish must be
// used while the search exists.
XmlNode BLPrintSearch::keep(XmlDoc& holder, const XmlNode& record) const {
  return keepCopies_ ? holder.takeCopy(record) : record;
}

// Returning false ends the pass. An error is kept in error_ with its leading "1", ready for finish
// to return as the status.
bool BLPrintSearch::visit(const XmlNode& r) {
  if (!error_.isEmpty()) return false;
  if (r.child(kDeleted).child(0).isNull()) {
    error_ = QStringLiteral("1Запис № %1 в хранилището е непълен.").arg(At(r, kNumber));
    return false;
  }
  // Must come before the early return below: the annulling record may follow after both candidates
  // have been found.
  if (kind_ == 1 && valueKey_.trimmedEquals(XmlLeaf::Text(r.child(kDeleted).child(0)).bytes())) annulled_ = true;
  // With both candidates known, only annulled_ can still change, so the comparison of fields is
  // skipped.
  if (!ofKind_.isNull() && !first_.isNull()) return true;
  bool matches = false;
  for (XmlNode c = XmlLeaf::First(r); !c.isNull(); c = XmlLeaf::Next(c))
    if (fieldKey_.equalsIgnoringCase(XmlLeaf::Name(c)) && valueKey_.equalsIgnoringCase(XmlLeaf::Text(c).bytes())) {
      matches = true;
      break;
    }
  if (!matches) return true;
  const double code = LeadingNumber(At(r, kCodeOperation).trimmed());
  const bool ofKind = kind_ == code;
  // The first match is remembered whatever its code; if it is also of the wanted kind, both
  // members share one node and no second copy is made.
  if (first_.isNull()) {
    first_ = keep(firstHolder_, r);
    if (ofKind) ofKind_ = first_;
  } else if (ofKind && ofKind_.isNull()) {
    // Kept in a holder of its own, so that first_ is not displaced.
    ofKind_ = keep(ofKindHolder_, r);
  }
  return true;
}

// Say number N is stored as X with code 0, then as Y with code 1. Kind 1 answers Y, but X once
// some record names N in its Deleted group; kind 0 answers X either way.
QString BLPrintSearch::finish(XmlNode& found) const {
  // A record too short anywhere in the store stops the search.
  if (!error_.isEmpty()) return error_;
  // With kind 1 and the number annulled by some record, the first record of
  // the number whatever its code; otherwise the first of the kind's code.
  const XmlNode answer = kind_ == 1 && annulled_ ? first_ : ofKind_;
  // Also reached when the number was annulled but no record matched the field; found is then left
  // alone.
  if (answer.isNull()) return QStringLiteral("2");
  found = answer;
  return QStringLiteral("0");
}

QString FindBLForPrint(const QList<XmlNode>& records, const QString& field, const QString& value, int kind,
                       XmlNode& found) {
  BLPrintSearch search(field, value, kind, false);
  for (const XmlNode& r : records)
    if (!search.visit(r)) break;
  return search.finish(found);
}

BLPrintData ReadBLForPrint(const XmlNode& record) {
  // A fresh Reader for each record, so that appended labels start empty.
  Reader reader;
  reader.data.number = LeadingNumberAsInt(At(record, kNumber));
  for (const XmlNode& c : Visited(record)) reader.dispatch(c);
  return reader.data;
}

QString LoadBLPrintData(const QString& field, const QString& value, int kind, BLPrintData& data) {
  BLPrintSearch search(field, value, kind, true);
  QString error;
  // Damage to the store is reported ahead of anything the search has gathered, including its own
  // error.
  if (ScanStore(PathBLStore(), QStringLiteral("root"), QStringLiteral("RowNumber"),
                [&](const XmlNode& r) { return search.visit(r); }, error) == XmlDoc::Load::Damaged)
    return QStringLiteral("1") + error;
  XmlNode found;
  const QString status = search.finish(found);
  // On any other status the caller's data stays as it was.
  if (status == QLatin1String("0")) data = ReadBLForPrint(found);
  return status;
}
