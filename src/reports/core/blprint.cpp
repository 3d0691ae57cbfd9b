#include "reports/core/blprint.h"

#include "common/core/dates.h"
#include "common/core/paths.h"
#include "reports/core/blrecord.h"

using namespace BLRecord;

namespace {

QStringList Split(const QString& text, int boxes) {
  QStringList out;
  for (int k = 0; k < boxes; ++k) out << (k < text.size() ? text.mid(k, 1) : QString());
  return out;
}

// Six boxes: the day's and the month's two characters, the year's last two.
QStringList DateBoxes(const XmlNode& group) {
  QString day, month, year;
  for (const XmlNode& c : group.children()) {
    if (c.name().endsWith(QLatin1String("Day"), Qt::CaseInsensitive)) day = c.text();
    if (c.name().endsWith(QLatin1String("Month"), Qt::CaseInsensitive)) month = c.text();
    if (c.name().endsWith(QLatin1String("Year"), Qt::CaseInsensitive)) year = c.text();
  }
  return Split(day, 2) + Split(month, 2) + Split(year.mid(2), 2);
}

struct RowRule {
  const char* element;
  const char* control;
  int boxes;  // 0: a six-box date
};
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
int Code(const XmlNode& n) { return int(LeadingNumber(n.text())); }

class Reader {
 public:
  BLPrintData data;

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
  void append(const char* label, const QString& text) { data.texts[QLatin1String(label)] += text; }
  void put(const char* label, const QString& text) { data.texts[QLatin1String(label)] = text; }

  bool special(const XmlNode& n) {
    const QString text = n.text();
    if (SameName(n, "KelvatchType")) {
      if (Code(n) == 0) tick("option1");
      if (Code(n) == 1) tick("option2");
    } else if (SameName(n, "MedicalInstitutionAddressObl")) {
      if (!text.trimmed().isEmpty()) put("txtMedOblast", text);
    } else if (SameName(n, "FirstName")) {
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
      for (int k = 1; k <= 7; ++k)
        if (text.contains(QString::number(k))) data.ticks << QStringLiteral("chkSickMode(%1)").arg(k - 1);
    } else if (SameName(n, "FlagEGNSick")) {
      if (!text.isEmpty() && Code(n) == 0) tick("chkEGN0");
      if (!text.isEmpty() && Code(n) == 2) tick("chkLNC");
    } else if (SameName(n, "TextNote")) {
      put("lblNote", QStringLiteral("Бележки: ") + text);
    } else if (SameName(n, "AdditionalNote")) {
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

QString FindBLForPrint(const QList<XmlNode>& records, const QString& field, const QString& value, int kind,
                       XmlNode& found) {
  bool annulled = false;
  for (const XmlNode& r : records) {
    if (r.childCount() <= kDeleted || r.child(kDeleted).childCount() < 1)
      return QStringLiteral("1Запис № %1 в хранилището е непълен.").arg(At(r, kNumber));
    if (kind == 1 && At(r, kDeleted, 0).trimmed() == value) annulled = true;
  }
  for (const XmlNode& r : records) {
    const double code = LeadingNumber(At(r, kCodeOperation).trimmed());
    bool matches = false;
    for (const XmlNode& c : r.children())
      if (c.name().compare(field, Qt::CaseInsensitive) == 0 && c.text().compare(value, Qt::CaseInsensitive) == 0) {
        matches = true;
        break;
      }
    if (matches && (kind == code || (kind == 1 && annulled))) {
      found = r;
      return QStringLiteral("0");
    }
  }
  return QStringLiteral("2");
}

BLPrintData ReadBLForPrint(const XmlNode& record) {
  Reader reader;
  reader.data.number = int(LeadingNumber(At(record, kNumber)));
  for (const XmlNode& c : Visited(record)) reader.dispatch(c);
  return reader.data;
}

QString LoadBLPrintData(const QString& field, const QString& value, int kind, BLPrintData& data) {
  XmlDoc doc;
  if (doc.loadStore(PathBLStore(), QStringLiteral("root"), QStringLiteral("RowNumber")) == XmlDoc::Load::Damaged)
    return QStringLiteral("1") + doc.errorString();
  XmlNode found;
  const QString status = FindBLForPrint(doc.root().children(), field, value, kind, found);
  if (status == QLatin1String("0")) data = ReadBLForPrint(found);
  return status;
}
