// The sick-leave store writer's side that reads the forms: every value of the
// record from the control it comes from, read when the record asks for it.
#include <QHash>
#include <QStringList>
#include <functional>

#include "common/core/paths.h"
#include "common/core/shared.h"
#include "sickleave/core/blnullrules.h"
#include "sickleave/forms/frmBLNull.h"
#include "sickleave/forms/frmBLNullEnd.h"
#include "sickleave/forms/frmBList2014Osiguren.h"
#include "sickleave/forms/frmNotes.h"
#include "sickleave/forms/frmTarvelist2014.h"
#include "sickleave/store/blstore.h"
#include "sickleave/store/core/blrecord.h"
#include "sickleave/store/formvalues.h"

using namespace StoreForms;

namespace {

using Reader = std::function<QString()>;

// A six-box date row d d m m y y: the day, the month and the year ("20" and
// the two year boxes; empty when both are empty).
QString DatePart(const ControlArray<TextBox>& row, int part, bool trimBoxes) {
  // Trimming box by box shows in the year: two boxes of one space each trim to an empty text and
  // so to no year, while trimming only the joined text comes too late for the test for empty
  // below.
  const auto box = [&](int i) { return trimBoxes ? row[i]->Text().trimmed() : row[i]->Text(); };
  // Parts 0, 1 and 2 read boxes 0-1, 2-3 and 4-5. Year boxes "2" and "4" become "2024".
  const QString two = box(part * 2) + box(part * 2 + 1);
  if (part < 2) return two.trimmed();
  return two.isEmpty() ? QString() : (QStringLiteral("20") + two).trimmed();
}

// Registers three readers for one date row. They keep a reference to the row itself, so the row
// must outlive the map; the form's own arrays do.
void AddDate(QHash<QString, Reader>& r, const QString& prefix, const ControlArray<TextBox>& row,
             bool trimBoxes = false) {
  const char* parts[] = {"Day", "Month", "Year"};
  for (int p = 0; p < 3; ++p)
    r.insert(prefix + QString::fromLatin1(parts[p]), [&row, p, trimBoxes] { return DatePart(row, p, trimBoxes); });
}

// Joins the 1-based numbers of the ticked boxes: ticks at indexes 0 and 2 give "1;3", no tick
// gives an empty text.
QString Regimes(const frmTarvelist2014& f) {
  QStringList ticked;
  for (int i = 0; i < f.chkSickMode.count(); ++i)
    if (f.chkSickMode[i] && f.chkSickMode[i]->Value() == 1) ticked << QString::number(i + 1);
  return ticked.join(QLatin1Char(';'));
}

// ";" and the code of each ticked note row; nothing while the notes dialog was
// never opened for this sick leave.
QString NoteCodes(const frmTarvelist2014& f) {
  // 99 marks a notes dialog that was not opened. Leaving here keeps the dialog from being asked at
  // all and the loop from running to row 99.
  if (f.max_note == 99) return QString();
  frmNotes& n = frmNotes::instance();
  QString codes;
  // max_note is the last row's index, not a count, hence the <=. Every code brings its own
  // separator, so captions "3" and "7" give ";3;7", with a leading semicolon.
  for (int k = 0; k <= int(f.max_note); ++k)
    if (n.chkNote[k] && n.chkNote[k]->Value() == 1 && n.lblNoteNom[k])
      codes += QLatin1Char(';') + n.lblNoteNom[k]->Caption().trimmed();
  return codes;
}

// Takes the item data of the chosen row, not its text; the text goes separately into TypeSickName.
// With no row chosen the code is empty.
QString KinshipCode(const ComboBox* c) {
  const int i = c->ListIndex();
  return i < 0 ? QString() : QString::number(c->ItemData(i));
}

// Where each leaf of the record comes from. In annulment mode the sick leave
// and its person are those named on the annulment form; in correction mode the
// replaced one is named on the correction form.
QHash<QString, Reader> Readers(double mode) {
  // Building the map reads no form values: each closure keeps a pointer or reference to its
  // control and reads it when AppendRecord asks for the leaf. A key must be spelled exactly as in
  // the record layout, since a leaf without a reader is written empty and no error is raised.
  frmTarvelist2014& f = frmTarvelist2014::instance();
  QHash<QString, Reader> r;
  const auto text = [&r](const char* leaf, auto* box) {
    r.insert(QString::fromLatin1(leaf), [box] { return Trimmed(box); });
  };
  // With trim, a joined text of " 5" is stored as "5"; without it, blanks in the row stay in the
  // stored text.
  const auto boxes = [&r](const char* leaf, const ControlArray<TextBox>& row, bool trim) {
    r.insert(QString::fromLatin1(leaf), [&row, trim] { return trim ? Boxes(row).trimmed() : Boxes(row); });
  };
  // The dialog's instance is fetched anew for each leaf at reading time, not while the map is
  // built.
  const auto dialog = [] { return &frmBList2014Osiguren::instance(); };

  // Null for an ordinary issue record, so it may be dereferenced only behind the annulment flag or
  // a null check.
  BLNullControls* named = nullptr;  // the form naming the replaced or annulled sick leave
  if (mode == 2) named = &frmBLNull::instance();
  if (mode == 3) named = &frmBLNullEnd::instance();
  const bool annulment = mode == 3;

  r.insert(QStringLiteral("KelvatchNumber"),
           [&f, named, annulment] { return LatinSickLeaveNumber(Boxes(annulment ? named->txtKelv : f.txtKelv)); });
  r.insert(QStringLiteral("KelvatchType"), [&f] { return Pair(f.option1, "0", f.option2, "1"); });
  text("NumberOfMedicalExam", f.txtNomAmbList);
  text("NumberInHospital", f.txtIstoiria);
  text("MedicalInstitutionType", f.txtBolnicaVid);
  text("MedicalInstitutionName", f.txtBolnicaIme);
  // The reader keeps a reference to the array chosen here, so both arms must stay lvalues of one
  // type; a temporary copy would be gone by the time the value is read.
  boxes("MedicalInstitutionRegistrationNumber", annulment ? named->txtBolnicaNom : f.txtBolnicaNom, false);
  text("FirstNameDoctor", f.txtLekarIme1);
  text("FamilyNameDoctor", f.txtLekarIme3);
  r.insert(QStringLiteral("LKKTypeCode"), [] { return LKKTypeCode; });
  text("LKKTypeText", f.txtLKKVid);
  text("HospitalDivision", f.txtKlinika);
  r.insert(QStringLiteral("MedicalInstitutionAddressObl"), [&f] { return Trimmed(f.cboBolOblast); });
  text("MedicalInstitutionAddressCity", f.txtBolNasMiasto);
  text("MedicalInstitutionAddress", f.txtBolAddress);

  r.insert(QStringLiteral("FirstName"), [dialog] { return Trimmed(dialog()->txtEGNIme1); });
  r.insert(QStringLiteral("SurName"), [dialog] { return Trimmed(dialog()->txtEGNIme2); });
  r.insert(QStringLiteral("FamilyName"), [dialog] { return Trimmed(dialog()->txtEGNIme3); });
  boxes("EGN", annulment ? named->txtEGN : f.txtEGN, false);
  // Must choose its form by the same test as EGN, so that the identifier and its kind digit
  // describe one person.
  r.insert(QStringLiteral("FlagEGN"), [&f, named, annulment] {
    return annulment ? Pair(named->chkEGN, "0", named->chkLNCH, "2") : Pair(f.chkEGN, "0", f.chkLNCH, "2");
  });
  r.insert(QStringLiteral("EGNAge"), [dialog] { return Boxes(dialog()->txtAge).trimmed(); });
  // Sex is read from the entry form, although the age and the names around it come from the
  // dialog.
  r.insert(QStringLiteral("Sex"), [&f] { return Pair(f.chkM, "0", f.chkF, "1"); });
  r.insert(QStringLiteral("PatientsAddressObl"), [dialog] { return Trimmed(dialog()->cboEGNOblast); });
  r.insert(QStringLiteral("PatientsAddressCity"), [dialog] { return Trimmed(dialog()->txtEGNNasMiasto); });
  r.insert(QStringLiteral("PatientsAddress"), [dialog] { return Trimmed(dialog()->txtEGNAddress); });
  r.insert(QStringLiteral("InsurerName"), [dialog] { return Trimmed(dialog()->txtFirmName); });
  r.insert(QStringLiteral("InsurerAddressObl"), [dialog] { return Trimmed(dialog()->cboFirmOblast); });
  r.insert(QStringLiteral("InsurerAddressCity"), [dialog] { return Trimmed(dialog()->txtFirmNasMiasto); });
  r.insert(QStringLiteral("InsurerAddress"), [dialog] { return Trimmed(dialog()->txtFirmAddress); });
  r.insert(QStringLiteral("Profession"), [dialog] { return Trimmed(dialog()->txtProf); });
  r.insert(QStringLiteral("Position"), [dialog] { return Trimmed(dialog()->txtActivity); });

  // The underscore belongs to the leaf name in the layout: the start, end and pregnancy dates have
  // it, while the check, decision and issue dates further down do not.
  AddDate(r, QStringLiteral("SickLeaveStartDate_"), f.txtStartSick);
  AddDate(r, QStringLiteral("SickLeaveEndDate_"), f.txtStartWork1);
  boxes("SickLeaveLegalDays", f.txtSickDays, true);
  text("SickLeaveLegalDaysWords", f.txtSickDaysWords);
  boxes("DiagnosisCode", f.txtDiagMKB, false);
  text("DiagnosisName", f.txtDiagMKBtxt);
  boxes("ReasonOfDiseaseCode", f.txtSickReason, false);
  text("ReasonOfDiseaseName", f.txtSickReasonTXT);
  r.insert(QStringLiteral("RegimenDaysSubTypes"), [&f] { return Regimes(f); });
  boxes("HospitalRegimenDays", f.txtSickModeDaysB, true);
  boxes("HomeRegimenDays", f.txtSickModeDaysD, true);
  boxes("SanatoriumRegimenDays", f.txtSickModeDaysSK, true);
  boxes("UnrestrictedRegimenDays", f.txtSickModeDaysS, true);
  AddDate(r, QStringLiteral("PregnancyTermDate_"), f.txtDataTermin);
  AddDate(r, QStringLiteral("PregnancyDeliveryDate_"), f.txtDataDelivery);
  r.insert(QStringLiteral("TypeSickCode"), [&f] { return KinshipCode(f.cboMama); });
  r.insert(QStringLiteral("TypeSickName"), [&f] { return Trimmed(f.cboMama); });
  text("NamesSick_FirstName", f.txtBolenIme1);
  text("NamesSick_SurName", f.txtBolenIme2);
  text("NamesSick_FamilyName", f.txtBolenIme3);
  boxes("EGNSick", f.txtEGNBolen, false);
  r.insert(QStringLiteral("FlagEGNSick"), [&f] { return Pair(f.chkEGN0, "0", f.chkLNC, "2"); });
  AddDate(r, QStringLiteral("DateMedicalCheck"), f.txtDataPregled);
  text("LKKDecisionNumber", f.txtLKKNom);
  AddDate(r, QStringLiteral("LKKDecisionDate"), f.txtDataLKK);
  text("TELKDecisionNumber", f.txtTELKNom);
  AddDate(r, QStringLiteral("TELKDecisionDate"), f.txtDataTELK);
  r.insert(QStringLiteral("CodeNote"), [&f] { return NoteCodes(f); });
  text("TextNote", f.txtNote);
  text("AdditionalNote", f.txtNotice);
  r.insert(QStringLiteral("KelvatchIssuedBy"), [&f] { return Pair(f.chkLekar, "1", f.chkLKK, "2"); });
  text("FamilyNameDoctor1", f.txtLekarFam1);
  boxes("UIN1", f.txtLekar1, true);
  text("FamilyNameDoctor2", f.txtLekarFam2);
  boxes("UIN2", f.txtLekar2, true);
  text("FamilyNameDoctor3", f.txtLekarFam3);
  boxes("UIN3", f.txtLekar3, true);
  // The one date row whose boxes are trimmed singly, so spaces in its year boxes count as no year.
  AddDate(r, QStringLiteral("DateIssued"), f.txtDataIzdaden, true);

  // In a correction the entry form gives the new number and these readers the replaced one; in an
  // annulment both numbers come from the same boxes. An issue record registers none of them, and
  // AppendRecord leaves those leaves empty without asking.
  if (named) {
    boxes("DeletedKelvNumber", named->txtKelv, true);
    boxes("DeletedRegMedInsNumber", named->txtBolnicaNom, true);
    text("ReasonForDelete", named->txtReasonDel);
  }
  // These values, like LKKTypeCode, come from no control; they too are read only when the record
  // asks for them.
  r.insert(QStringLiteral("ClientBULSTAT"), [] { return ClientBULSTAT.trimmed(); });
  r.insert(QStringLiteral("ClientMedInsRegNumber"), [] { return ClientMedInsRegNumber.trimmed(); });
  r.insert(QStringLiteral("ClientEGN"), [] { return ClientEGN.trimmed(); });
  r.insert(QStringLiteral("ClientUIN"), [] { return ClientUIN.trimmed(); });
  return r;
}

}  // namespace

QString SaveBLToDB(double mode, int& newNumber) {
  try {
    // The callback below refers to this map, so it has to live until AppendRecord returns.
    const QHash<QString, Reader> readers = Readers(mode);
    return BLStore::AppendRecord(
        PathBLStore(), mode,
        [&readers](const QString& leaf) {
          // A leaf without a reader yields an empty text, so its element is still written and the
          // positions of the following ones hold.
          const auto it = readers.find(leaf);
          return it == readers.end() ? QString() : (*it)();
        },
        newNumber);
  } catch (const std::exception& e) {
    // AppendRecord reports its own exceptions with the step reached. What lands here was thrown
    // around it, for instance while the readers were being built, so the first step is named.
    return QStringLiteral("1") + QString::fromUtf8(e.what()) + QStringLiteral(" Line number=1");
  }
}
