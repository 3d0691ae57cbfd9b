// The sick-leave store reader's side that writes the forms: a found record is
// laid into the entry form as if it had been typed, over a form emptied of
// every value the reader writes, so the form never mixes two sick leaves.
#include <QHash>
#include <functional>

#include "common/core/paths.h"
#include "platform/ui/form.h"
#include "sickleave/forms/entryboxes.h"
#include "sickleave/forms/frmBLNull.h"
#include "sickleave/forms/frmBList2014Osiguren.h"
#include "sickleave/forms/frmTarvelist2014.h"
#include "sickleave/store/blstore.h"
#include "sickleave/store/core/blsearch.h"

namespace {

// Decodes the Cyrillic literals as UTF-8; the store paths are plain ASCII and go through
// fromLatin1 instead.
QString Utf(const char* s) { return QString::fromUtf8(s); }

// The stored code of a tick pair ticks the box it names; an empty, unknown or
// unreadable code ticks neither.
void TickPair(CheckBox* a, int codeA, CheckBox* b, int codeB, const QString& value) {
  // Both ticks go first, so every early return below leaves the pair empty rather than keeping an
  // older choice.
  a->setValue(0);
  b->setValue(0);
  const QString v = value.trimmed();
  if (v.isEmpty() || !v.at(0).isDigit()) return;
  // isDigit also accepts digits of other scripts, so the loop stops at the first one outside
  // ASCII. If that is the very first character, the part to convert is empty and toInt fails, as
  // it does for a number too big for an int.
  int end = 0;
  while (end < v.size() && v.at(end).isDigit() && v.at(end).unicode() < 128) ++end;
  bool ok = false;
  const int code = v.left(end).toInt(&ok);
  if (!ok) return;
  if (code == codeA) a->setValue(1);
  if (code == codeB) b->setValue(1);
}

// A date leaf goes to its two boxes of the row d d m m y y: the day and the
// month as stored, of the year its last two digits of four.
void DateLeaf(const ControlArray<TextBox>& row, const QString& path, const QString& value) {
  int first = 0;
  QString two = value;
  if (path.endsWith(QLatin1String("MONTH"))) {
    first = 2;
  } else if (path.endsWith(QLatin1String("YEAR"))) {
    first = 4;
    // Presumes a four-digit year: a two-digit one would leave nothing to write.
    two = value.mid(2);
  } else if (!path.endsWith(QLatin1String("DAY"))) {
    // Other leaves of a date group are passed over, leaving the row as it is.
    return;
  }
  row[first]->setText(CharAt(two, 0));
  row[first + 1]->setText(CharAt(two, 1));
}

// The correction form's institution boxes, when the correction form is open:
// the search from the submission dialog must not load it.
ControlArray<TextBox>* CorrectionInstitution() {
  // Null means the correction form is closed; callers must test for it and then write the entry
  // form alone.
  return frmBLNull::isLoaded() ? &frmBLNull::instance().txtBolnicaNom : nullptr;
}

using Action = std::function<void(const QString& value)>;

// Ties store paths to the controls they fill. text(), spread() and date() register a control for
// both emptying and writing, while on() registers the writing alone. Whatever an on() action
// writes must therefore be reset by name in clear() or pushed to rows_ by hand, or it would carry
// over into the next record.
class Layer {
 public:
  explicit Layer(frmTarvelist2014& f) : f_(f) { build(); }

  // Must run before each lay(): a record may lack leaves, and several actions only append to a
  // caption or only set ticks, so they count on an empty start.
  void clear() {
    for (Control* b : texts_) b->setValueText(QString());
    for (const ControlArray<TextBox>* row : rows_) SpreadOverRow(*row, QString());
    for (CheckBox* c : {f_.option1, f_.option2, f_.chkEGN, f_.chkLNCH, f_.chkM, f_.chkF, f_.chkEGN0, f_.chkLNC,
                        f_.chkLekar, f_.chkLKK})
      c->setValue(0);
    for (CheckBox* c : f_.chkSickMode.items())
      if (c) c->setValue(0);
    f_.cboBolOblast->setListIndex(-1);
    // This box takes typed text as well as a picked entry, so both the selection and the text are
    // reset.
    f_.cboMama->setListIndex(-1);
    f_.cboMama->setText(QString());
    // The summary lines of the insured person, as the form shows them before any person.
    f_.lblImena->setCaption(QString());
    f_.lblAdres->setCaption(QString());
    f_.lblRabota->setCaption(Utf("Месторабота:"));
    f_.lblRabotaAdres->setCaption(Utf("Адрес: "));
    f_.lblProfes->setCaption(Utf("Професия:"));
    f_.lblAct->setCaption(Utf("Длъжност:"));
    // The age boxes belong to the insured person's form, yet they are filled from the same record
    // and so are emptied with it.
    SpreadOverRow(frmBList2014Osiguren::instance().txtAge, QString());
    if (ControlArray<TextBox>* corr = CorrectionInstitution()) SpreadOverRow(*corr, QString());
  }

  // Leaves are applied in the order they come, and that order matters for the summary lines: the
  // first name or the region starts a caption afresh, and the later parts are added to it. A path
  // with neither an action nor a date group is ignored.
  void lay(const BLStore::FoundRecord& rec) {
    for (const auto& [path, value] : rec.leaves) {
      const auto it = actions_.find(path);
      if (it != actions_.end()) {
        (*it)(value);
        continue;
      }
      // Dates by their group: the leaf names differ from group to group.
      const int slash = path.lastIndexOf(QLatin1Char('/'));
      // For "DATEISSUED/..." the group is "DATEISSUED". Without a slash the index is -1 and left()
      // gives back the whole path, which could equal a group name; the slash > 0 test below keeps
      // such a leaf out.
      const auto date = dates_.find(path.left(slash));
      if (slash > 0 && date != dates_.end()) DateLeaf(**date, path, value);
    }
    // Ties the form to the store record now shown in it.
    f_.row_num_print = rec.number;
  }

 private:
  template <class Box>
  void text(const char* path, Box* box) {
    texts_.push_back(box);
    actions_.insert(QString::fromLatin1(path), [box](const QString& v) { box->setText(v); });
  }
  void spread(const char* path, ControlArray<TextBox>& row) {
    rows_.push_back(&row);
    // The captured reference leads to the form's own row, not to the parameter, so it stays good
    // after this call as long as the form lives.
    actions_.insert(QString::fromLatin1(path), [&row](const QString& v) { SpreadOverRow(row, v); });
  }
  void date(const char* group, ControlArray<TextBox>& row) {
    rows_.push_back(&row);
    dates_.insert(QString::fromLatin1(group), &row);
  }
  // For targets that need more than a plain copy. A second registration of the same path would
  // replace the first, as the hash keeps one action per path.
  void on(const char* path, Action a) { actions_.insert(QString::fromLatin1(path), std::move(a)); }

  void build() {
    frmTarvelist2014& f = f_;
    on("KELVATCHTYPE", [&f](const QString& v) { TickPair(f.option1, 0, f.option2, 1, v); });
    text("NUMBEROFMEDICALEXAM", f.txtNomAmbList);
    text("NUMBERINHOSPITAL", f.txtIstoiria);
    text("KELVISSUEDBY/MEDICALINSTITUTIONTYPE", f.txtBolnicaVid);
    text("KELVISSUEDBY/MEDICALINSTITUTIONNAME", f.txtBolnicaIme);
    // Pushed by hand because the on() below, needed to fill the correction form too, does not
    // register the row for emptying.
    rows_.push_back(&f.txtBolnicaNom);
    on("KELVISSUEDBY/MEDICALINSTITUTIONREGISTRATIONNUMBER", [&f](const QString& v) {
      SpreadOverRow(f.txtBolnicaNom, v);
      if (ControlArray<TextBox>* corr = CorrectionInstitution()) SpreadOverRow(*corr, v);
    });
    text("KELVISSUEDBY/DOCTORNAMES/FIRSTNAMEDOCTOR", f.txtLekarIme1);
    text("KELVISSUEDBY/DOCTORNAMES/FAMILYNAMEDOCTOR", f.txtLekarIme3);
    text("KELVISSUEDBY/LKKTYPETEXT", f.txtLKKVid);
    text("KELVISSUEDBY/HOSPITALDIVISION", f.txtKlinika);
    on("KELVISSUEDBY/MEDICALINSTITUTIONFULLADDRESS/MEDICALINSTITUTIONADDRESSOBL", [&f](const QString& v) {
      // An empty region leaves the combo unselected, as clear() set it.
      if (!v.trimmed().isEmpty()) f.cboBolOblast->setText(v);
    });
    text("KELVISSUEDBY/MEDICALINSTITUTIONFULLADDRESS/MEDICALINSTITUTIONADDRESSCITY", f.txtBolNasMiasto);
    text("KELVISSUEDBY/MEDICALINSTITUTIONFULLADDRESS/MEDICALINSTITUTIONADDRESS", f.txtBolAddress);

    Label* names = f.lblImena;
    const auto append = [](Label* l, const QString& s) { l->setCaption(l->Caption() + s); };
    // Starts the line; surname, family name and age are appended, giving "Имена: A B C; Възраст:
    // 40".
    on("INSURED/INSUREDNAMES/FIRSTNAME", [names](const QString& v) { names->setCaption(Utf("Имена: ") + v); });
    on("INSURED/INSUREDNAMES/SURNAME", [=](const QString& v) { append(names, QStringLiteral(" ") + v); });
    on("INSURED/INSUREDNAMES/FAMILYNAME", [=](const QString& v) { append(names, QStringLiteral(" ") + v); });
    spread("INSURED/EGN", f.txtEGN);
    on("INSURED/FLAGEGN", [&f](const QString& v) { TickPair(f.chkEGN, 0, f.chkLNCH, 2, v); });
    on("INSURED/EGNAGE", [=](const QString& v) {
      append(names, Utf("; Възраст: ") + v);
      SpreadOverRow(frmBList2014Osiguren::instance().txtAge, v);
    });
    on("INSURED/SEX", [&f](const QString& v) { TickPair(f.chkM, 0, f.chkF, 1, v); });
    Label* home = f.lblAdres;
    // Sets the whole caption, so it has to come before the city and the street, which append to
    // it.
    on("INSURED/INSUREDADDRESS/PATIENTSADDRESSOBL",
       [home](const QString& v) { home->setCaption(Utf("Адрес: Област: ") + v.toUpper()); });
    on("INSURED/INSUREDADDRESS/PATIENTSADDRESSCITY",
       [=](const QString& v) { append(home, Utf("; Нас. място: ") + v.toUpper()); });
    on("INSURED/INSUREDADDRESS/PATIENTSADDRESS", [=](const QString& v) { append(home, Utf("; Адрес: ") + v.toUpper()); });
    on("INSURER/INSURERNAME", [&f](const QString& v) { f.lblRabota->setCaption(Utf("Месторабота: ") + v.trimmed()); });
    Label* work = f.lblRabotaAdres;
    on("INSURER/INSURERADDRESSFULL/INSURERADDRESSOBL",
       [work](const QString& v) { work->setCaption(Utf("Адрес: Област: ") + v.toUpper().trimmed()); });
    on("INSURER/INSURERADDRESSFULL/INSURERADDRESSCITY",
       [=](const QString& v) { append(work, Utf("; Нас. място: ") + v.toUpper().trimmed()); });
    on("INSURER/INSURERADDRESSFULL/INSURERADDRESS",
       [=](const QString& v) { append(work, Utf("; Адрес: ") + v.toUpper().trimmed()); });
    on("INSURER/PROFESSION", [&f](const QString& v) { f.lblProfes->setCaption(Utf("Професия: ") + v.trimmed()); });
    on("INSURER/POSITION", [&f](const QString& v) { f.lblAct->setCaption(Utf("Длъжност: ") + v.trimmed()); });

    date("SICKLEAVESTARTDATE", f.txtStartSick);
    date("SICKLEAVEENDDATE", f.txtStartWork1);
    spread("SICKLEAVELEGALDAYS", f.txtSickDays);
    text("SICKLEAVELEGALDAYSWORDS", f.txtSickDaysWords);
    spread("DIAGNOSIS/DIAGNOSISCODE", f.txtDiagMKB);
    text("DIAGNOSIS/DIAGNOSISNAME", f.txtDiagMKBtxt);
    spread("REASONOFDISEASE/REASONOFDISEASECODE", f.txtSickReason);
    text("REASONOFDISEASE/REASONOFDISEASENAME", f.txtSickReasonTXT);
    // Looks for each digit anywhere in the value, with or without separators: "1,3" and "13" both
    // tick boxes 0 and 2. It never unticks, which is left to clear().
    on("REGIMENDAYSSUBTYPES", [&f](const QString& v) {
      for (int n = 1; n <= 7; ++n)
        if (v.contains(QString::number(n)) && f.chkSickMode[n - 1]) f.chkSickMode[n - 1]->setValue(1);
    });
    spread("REGIMENDAYS/HOSPITALREGIMENDAYS", f.txtSickModeDaysB);
    spread("REGIMENDAYS/HOMEREGIMENDAYS", f.txtSickModeDaysD);
    spread("REGIMENDAYS/SANATORIUMREGIMENDAYS", f.txtSickModeDaysSK);
    spread("REGIMENDAYS/UNRESTRICTEDREGIMENDAYS", f.txtSickModeDaysS);
    date("PREGNANCYTERMDATE", f.txtDataTermin);
    date("PREGNANCYDELIVERYDATE", f.txtDataDelivery);
    on("SICKFAMILYMEMBER/TYPESICKNAME", [&f](const QString& v) { f.cboMama->setText(v); });
    text("SICKFAMILYMEMBER/SICKFAMILYMEMBERNAMES/NAMESSICK_FIRSTNAME", f.txtBolenIme1);
    text("SICKFAMILYMEMBER/SICKFAMILYMEMBERNAMES/NAMESSICK_SURNAME", f.txtBolenIme2);
    text("SICKFAMILYMEMBER/SICKFAMILYMEMBERNAMES/NAMESSICK_FAMILYNAME", f.txtBolenIme3);
    spread("SICKFAMILYMEMBER/EGNSICK", f.txtEGNBolen);
    on("SICKFAMILYMEMBER/FLAGEGNSICK", [&f](const QString& v) { TickPair(f.chkEGN0, 0, f.chkLNC, 2, v); });
    date("DATEMEDICALCHECK", f.txtDataPregled);
    text("LKKDECISION/LKKDECISIONNUMBER", f.txtLKKNom);
    date("LKKDECISION/LKKDECISIONDATE", f.txtDataLKK);
    text("TELKDECISION/TELKDECISIONNUMBER", f.txtTELKNom);
    date("TELKDECISION/TELKDECISIONDATE", f.txtDataTELK);
    text("NOTES/TEXTNOTE", f.txtNote);
    text("NOTES/ADDITIONALNOTE", f.txtNotice);
    // The codes here are 1 and 2, unlike the pairs above that start from 0.
    on("ISSUEDBY/KELVATCHISSUEDBY", [&f](const QString& v) { TickPair(f.chkLekar, 1, f.chkLKK, 2, v); });
    text("ISSUEDBY/FAMILYNAMEDOCTOR1", f.txtLekarFam1);
    spread("ISSUEDBY/UIN1", f.txtLekar1);
    text("ISSUEDBY/FAMILYNAMEDOCTOR2", f.txtLekarFam2);
    spread("ISSUEDBY/UIN2", f.txtLekar2);
    text("ISSUEDBY/FAMILYNAMEDOCTOR3", f.txtLekarFam3);
    spread("ISSUEDBY/UIN3", f.txtLekar3);
    date("DATEISSUED", f.txtDataIzdaden);
  }

  frmTarvelist2014& f_;
  QHash<QString, Action> actions_;
  // Keyed by the group path without the leaf, unlike actions_, which is keyed by the full path.
  QHash<QString, ControlArray<TextBox>*> dates_;
  std::vector<Control*> texts_;
  std::vector<const ControlArray<TextBox>*> rows_;
};

}  // namespace

// Returns "0" once the records are laid, the search's own result if that is anything else, or "1"
// followed by the message of an exception. annulled is reset at the start and becomes -1 when an
// annulment is among the records.
QString LoadBLFromDB(const QString& field, const QString& value, int& annulled, const QString& egnWithKind,
                     const QString& institution) {
  annulled = 0;
  QList<BLStore::FoundRecord> found;
  const QString result = BLStore::FindRecords(PathBLStore(), field, value, egnWithKind, institution, found);
  // Leaves before the entry form is touched, so a search without success keeps what the user has
  // on screen.
  if (result != QLatin1String("0")) return result;
  try {
    Layer layer(frmTarvelist2014::instance());
    // Each found record over the one before, as the store holds them: the last one is shown.
    for (const BLStore::FoundRecord& rec : found) {
      layer.clear();
      layer.lay(rec);
      // Never set back within the loop: an annulment followed by another record still reports -1,
      // although the form then shows the later one.
      if (rec.annulment) annulled = -1;
    }
    return QStringLiteral("0");
  } catch (const std::exception& e) {
    return QStringLiteral("1") + QString::fromUtf8(e.what());
  }
}
