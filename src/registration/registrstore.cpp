/*
 * Keeps the users of the program as records of an XML store and moves them between the file, the
 * registration form and the shared registration variables. LoadRegNames lists the active users
 * with their numbers as item data, and LoadRegistr uses such a number to put one record back on
 * the form. SaveRegistr appends the form's contents as a new record, while UpdateRegistr rewrites
 * a record from the shared variables, so these must be set before it is called. DeactivateRegistr
 * only marks a record. The three writing routines change the document held by a StoreChange and
 * save once at the end, so an exception on the way leaves the file as it was.
 */
#include "registration/registrstore.h"

#include <QStringList>
#include <stdexcept>

#include "common/core/paths.h"
#include "common/core/shared.h"
#include "platform/core/clock.h"
#include "platform/core/msgbox.h"
#include "platform/core/storelock.h"
#include "platform/core/xmldoc.h"
#include "registration/digitrow.h"
#include "registration/frmRegistr.h"
#include "registration/textvalue.h"

namespace {

// Sizes the name table, the variable table and the array that SaveRegistr fills, and is the length
// below which a record counts as damaged. Raising it makes every record already stored with 29
// leaves fail sound().
constexpr int kLeafCount = 29;
constexpr qint64 kMaxRegNumber = 32767;  // registration numbers are 16-bit

// The leaves of a Registration record, in the order the readers address them.
const char* const kLeafNames[kLeafCount] = {"RegistrationNumber",
                                            "HospNames",
                                            "ClientBULSTAT",
                                            "ClientMedInsRegNumber",
                                            "ClientEGN",
                                            "ClientUIN",
                                            "ClientNames_Name",
                                            "ClientNames_Surname",
                                            "ClientNames_Family",
                                            "FlagLekarLKK",
                                            "LKKName",
                                            "ClientEGN1",
                                            "ClientUIN1",
                                            "ClientNames1_Name",
                                            "ClientNames1_Surname",
                                            "ClientNames1_Family",
                                            "ClientEGN2",
                                            "ClientUIN2",
                                            "ClientNames2_Name",
                                            "ClientNames2_Surname",
                                            "ClientNames2_Family",
                                            "HospOblast",
                                            "HospCity",
                                            "HospAddress",
                                            "DateCreated",
                                            "UserActive",
                                            "LKKType",
                                            "LKKDivision",
                                            "LKKTypeCode"};

// Positions in the file, since leaves are read by index and not by name: a new leaf can only go at
// the end. The surname and family of the two further persons have no constant of their own and are
// reached as kName1 + 1 and kName1 + 2 (leaves 14 and 15) or kName2 + 1 and kName2 + 2 (19 and
// 20).
enum {
  kRegNumber = 0,
  kHospNames = 1,
  kBulstat = 2,
  kMedIns = 3,
  kEGN = 4,
  kUIN = 5,
  kName = 6,
  kSurname = 7,
  kFamily = 8,
  kFlag = 9,
  kLKKName = 10,
  kEGN1 = 11,
  kUIN1 = 12,
  kName1 = 13,
  kEGN2 = 16,
  kUIN2 = 17,
  kName2 = 18,
  kOblast = 21,
  kCity = 22,
  kAddress = 23,
  kDate = 24,
  kActive = 25,
  kLKKType = 26,
  kDivision = 27,
  kTypeCode = 28,
};

// The registration variable that each leaf mirrors (none for the number, the
// kind, the date and the active mark).
QString* variableOfLeaf(int leaf) {
  // Same order as kLeafNames. The null entries are leaves 0, 9, 24 and 25; UpdateRegistr
  // dereferences the entry of every other leaf without a check, so a further null entry needs its
  // own branch there.
  static QString* const vars[kLeafCount] = {nullptr,
                                            &HospNames,
                                            &ClientBULSTAT,
                                            &ClientMedInsRegNumber,
                                            &ClientEGN,
                                            &ClientUIN,
                                            &ClientNames_Name,
                                            &ClientNames_Surname,
                                            &ClientNames_Family,
                                            nullptr,
                                            &LKKName,
                                            &ClientEGN1,
                                            &ClientUIN1,
                                            &ClientNames1_Name,
                                            &ClientNames1_Surname,
                                            &ClientNames1_Family,
                                            &ClientEGN2,
                                            &ClientUIN2,
                                            &ClientNames2_Name,
                                            &ClientNames2_Surname,
                                            &ClientNames2_Family,
                                            &HospOblast,
                                            &HospCity,
                                            &HospAddress,
                                            nullptr,
                                            nullptr,
                                            &LKKType,
                                            &LKKDivision,
                                            &LKKTypeCode};
  return vars[leaf];
}

QString today() { return Clock::now().date().toString(QStringLiteral("yyyy-MM-dd")); }

QString sideText(const XmlNode& rec, int leaf) { return rec.child(leaf).text(); }

constexpr char kRoot[] = "root";
constexpr char kRecord[] = "Registration";

// The store as it is in the file; a file that is not this store is damaged.
XmlDoc::Load loadRegistrations(XmlDoc& doc) {
  return doc.loadStore(PathRegistrStore(), QString::fromLatin1(kRoot), QString::fromLatin1(kRecord));
}

// A change in place: the store must exist and be readable.
void openExisting(StoreChange& change) {
  // A missing file comes back as false and is turned into an exception here, so that a change to
  // an existing user cannot end by writing a new, empty store.
  if (!change.openOrThrow(false))
    throw std::runtime_error(
        QStringLiteral("Липсва файлът с регистрациите (%1).").arg(PathRegistrStore()).toStdString());
}

// Turns a failed save into an exception, so that the statements after the call run only once the
// file is written.
void saveOrThrow(StoreChange& change) {
  if (!change.save()) throw std::runtime_error(change.errorString().toStdString());
}

// Every record written by this program holds all its leaves; a shorter one is damaged.
bool sound(const XmlNode& rec) { return rec.childCount() >= kLeafCount; }

QList<XmlNode> registrations(const XmlDoc& doc) { return doc.root().children(); }

// True when the record is registration regNumber. A record whose number is
// damaged is no registration that can be asked for.
bool numbered(const XmlNode& rec, double regNumber) {
  // The number is passed as a double; registration numbers up to 32767 are exact in that type, so
  // plain equality is enough. Catching the damaged value here lets a search go past a bad record
  // to the one wanted.
  try {
    return double(LeadingValue(sideText(rec, kRegNumber))) == regNumber;
  } catch (const DamagedValue&) {
    return false;
  }
}

// The region item of a text, compared ignoring case (nothing selected when none matches).
void selectRegion(ComboBox* combo, const QString& text) {
  // The first match wins. Without the -1 after the loop, a text that is not in the list would
  // leave the previously chosen region standing.
  for (int i = 0; i < combo->ListCount(); ++i)
    if (combo->List(i).compare(text, Qt::CaseInsensitive) == 0) {
      combo->setListIndex(i);
      return;
    }
  combo->setListIndex(-1);
}

// The stored identifier ends in its kind: 0 ticks the first box and any other ending, an empty
// text included, ticks the second. The partner box is not unticked here.
void tickKind(const QString& id, CheckBox* egn, CheckBox* lnch) {
  if (id.endsWith(QLatin1Char('0')))
    egn->setValue(1);
  else
    lnch->setValue(1);
}

// The person and institution fills shared by a doctor's and an ЛКК's record.
void fillPersonAndInstitution(frmRegistr& f, const XmlNode& rec) {
  // Texts are shown in capitals whatever their case in the file.
  f.txtImena->setText(sideText(rec, kName).toUpper());
  f.txtImena_prezime->setText(sideText(rec, kSurname).toUpper());
  f.txtImena_fam->setText(sideText(rec, kFamily).toUpper());
  // A stored identifier has eleven characters, ten digits and the kind; the row takes ten, and
  // tickKind reads the last one from the same leaf.
  FillDigitRow(f.txtEGN, sideText(rec, kEGN), 10);
  FillDigitRow(f.txtBolnicaNom, sideText(rec, kMedIns), 10);
  FillDigitRow(f.txtUIN, sideText(rec, kUIN), 10);
  tickKind(sideText(rec, kEGN), f.chkEGN, f.chkLNCH);
  // The length of this number is not fixed, so the row is sized by the stored text itself.
  FillDigitRow(f.txtBul, sideText(rec, kBulstat), sideText(rec, kBulstat).trimmed().size());
  f.txtLZIme->setText(sideText(rec, kHospNames).toUpper());
  f.txtBolAddress->setText(sideText(rec, kAddress).toUpper());
  f.txtBolNasMiasto->setText(sideText(rec, kCity).toUpper());
  selectRegion(f.cboBolOblast, sideText(rec, kOblast).toUpper());
}

// LoadRegNames shows this text in the list and LoadRegistr compares the shown text with it, so
// both must build it here; a different spacing in one of them would stop doctors from being found.
QString doctorName(const XmlNode& rec) {
  return sideText(rec, kName) + QLatin1Char(' ') + sideText(rec, kSurname) + QLatin1Char(' ') + sideText(rec, kFamily);
}

}  // namespace

// The order is a contract with the form's formValues(), which is matched to it by index, and
// differs from the order of the leaves. The 25 entries are the 29 leaves less the four that have
// no variable.
std::array<QString*, 25> RegistrationVariables() {
  return {&ClientBULSTAT,
          &ClientMedInsRegNumber,
          &ClientEGN,
          &ClientUIN,
          &HospNames,
          &ClientEGN1,
          &ClientEGN2,
          &ClientUIN1,
          &ClientUIN2,
          &ClientNames_Name,
          &ClientNames_Surname,
          &ClientNames_Family,
          &ClientNames1_Name,
          &ClientNames1_Surname,
          &ClientNames1_Family,
          &ClientNames2_Name,
          &ClientNames2_Surname,
          &ClientNames2_Family,
          &LKKName,
          &LKKType,
          &LKKTypeCode,
          &LKKDivision,
          &HospOblast,
          &HospCity,
          &HospAddress};
}

// Appends the kind digit to the joined boxes: 1234567890 becomes 12345678900 with the box ticked
// and 12345678902 without. For an empty row the flag decides between an empty text and the bare
// kind digit.
QString JoinedWithKind(const ControlArray<TextBox>& row, const CheckBox* egnBox, bool onlyWhenNotEmpty) {
  const QString digits = row.joined();
  if (onlyWhenNotEmpty && digits.isEmpty()) return digits;
  return digits + (egnBox->Value() == 1 ? QStringLiteral("0") : QStringLiteral("2"));
}

// Needs FlagLekarLKK set beforehand, as it decides whether an ЛКК kind is required and is stored
// as the record's kind. Failures are shown to the user here and reported as false, unlike in
// UpdateRegistr and DeactivateRegistr, which throw.
bool SaveRegistr(frmRegistr& f) {
  try {
    MakeFolders(QStringLiteral("Yovra"), QStringLiteral("ServiceFolder"));
    // Never start afresh over a file that holds users we cannot read.
    StoreChange change(PathRegistrStore(), QString::fromLatin1(kRoot), QString::fromLatin1(kRecord));
    // True accepts a store that does not exist yet, which is the case at the first registration.
    change.openOrThrow(true);
    XmlDoc& doc = change.doc();
    // The new number is one above the largest stored: after 1, 2 and 5 comes 6. Deactivated
    // records count too, so their numbers are not given again. A number that cannot be read is not
    // skipped, since the real largest would then be unknown.
    qint64 largest = 0;
    for (const XmlNode& rec : registrations(doc))
      largest = std::max(largest, LeadingValue(rec.child(kRegNumber).text()));
    if (largest >= kMaxRegNumber) throw std::overflow_error("Препълване: няма свободен номер на регистрация.");

    // Worked out before anything is appended, so that an ЛКК without a kind is refused with the
    // document untouched. For a doctor the code stays empty.
    QString typeCode;
    if (FlagLekarLKK != 1) {
      const int code = f.VidLKKCode();
      if (code < 0) throw std::runtime_error("Не е избран от номенкл. Вид на ЛКК!");
      typeCode = QString::number(code);
    }

    QString leaf[kLeafCount];
    leaf[kRegNumber] = QString::number(largest + 1);
    // Only the institution's name is stored in capitals; the other texts keep the case they were
    // typed in.
    leaf[kHospNames] = f.txtLZIme->Text().trimmed().toUpper();
    leaf[kBulstat] = f.txtBul.joined();
    leaf[kMedIns] = f.txtBolnicaNom.joined();
    // The first person's identifier gets its kind digit in any case. Those of the two further
    // persons pass true, so an absent member is stored as an empty text and not as a lone digit.
    leaf[kEGN] = JoinedWithKind(f.txtEGN, f.chkEGN, false);
    leaf[kUIN] = f.txtUIN.joined();
    leaf[kName] = f.txtImena->Text().trimmed();
    leaf[kSurname] = f.txtImena_prezime->Text().trimmed();
    leaf[kFamily] = f.txtImena_fam->Text().trimmed();
    leaf[kFlag] = QString::number(FlagLekarLKK);
    leaf[kLKKName] = f.txtLKKName->Text().trimmed();
    leaf[kEGN1] = JoinedWithKind(f.txtEGN1, f.chkEGN1, true);
    leaf[kUIN1] = f.txtUIN1.joined();
    leaf[kName1] = f.txtImena1->Text().trimmed();
    leaf[kName1 + 1] = f.txtImena1_prezime->Text().trimmed();
    leaf[kName1 + 2] = f.txtImena1_fam->Text().trimmed();
    leaf[kEGN2] = JoinedWithKind(f.txtEGN2, f.chkEGN2, true);
    leaf[kUIN2] = f.txtUIN2.joined();
    leaf[kName2] = f.txtImena2->Text().trimmed();
    leaf[kName2 + 1] = f.txtImena2_prezime->Text().trimmed();
    leaf[kName2 + 2] = f.txtImena2_fam->Text().trimmed();
    leaf[kOblast] = f.cboBolOblast->Text().trimmed();
    leaf[kCity] = f.txtBolNasMiasto->Text().trimmed();
    leaf[kAddress] = f.txtBolAddress->Text().trimmed();
    leaf[kDate] = today();
    leaf[kActive] = QStringLiteral("1");
    leaf[kLKKType] = f.txtVidLKK->Text().trimmed();
    leaf[kDivision] = f.txtOtdelenie->Text().trimmed();
    leaf[kTypeCode] = typeCode;

    XmlNode rec = doc.root().appendElement(QString::fromLatin1(kRecord));
    // The order of appending is what gives each leaf its position, so it must follow the enum.
    for (int i = 0; i < kLeafCount; ++i) rec.appendElement(QString::fromLatin1(kLeafNames[i]), leaf[i]);
    saveOrThrow(change);

    // The variables describe the new user only once it is stored; the
    // identifiers are the ten digits without their kind.
    for (int i = 0; i < kLeafCount; ++i)
      if (QString* var = variableOfLeaf(i)) *var = leaf[i];
    // Has to come after the loop, which has just copied the stored forms with the kind digit into
    // these three variables.
    ClientEGN = f.txtEGN.joined();
    ClientEGN1 = f.txtEGN1.joined();
    ClientEGN2 = f.txtEGN2.joined();
    return true;
  } catch (const std::exception& e) {
    // The variables are assigned only after the save, so they still describe the previous user
    // when this message appears.
    MsgBox(QStringLiteral("Грешка при регистрация: ") + QString::fromUtf8(e.what()), vbOKOnly);
    return false;
  }
}

void LoadRegNames(frmRegistr& f) {
  // Cleared first, so that a missing or damaged store leaves it false.
  RegUsersExist = false;
  f.cboRegNames->Clear();
  XmlDoc doc;
  const XmlDoc::Load loaded = loadRegistrations(doc);
  if (loaded == XmlDoc::Load::Damaged) {
    MsgBox(QStringLiteral("Възникна грешка: ") + doc.errorString(), vbOKOnly);
  } else if (loaded == XmlDoc::Load::Ok) {
    // Counts the active records of either kind; the first of them also supplies the institution's
    // data.
    int active = 0;
    QStringList skipped;
    // Counts from 1 over all records, inactive ones too, so the message names the record's place
    // in the file.
    int position = 0;
    for (const XmlNode& rec : registrations(doc)) {
      ++position;
      // A user is listed under its number; a record short of leaves or with a
      // number or kind that cannot be read is left out and named.
      qint64 kind = 0, number = 0;
      // The order of the two reads matters: a short record or an unreadable kind leaves number at
      // 0, as an unreadable number does, and the single range check below then catches all three
      // cases.
      try {
        if (sound(rec)) {
          kind = LeadingValue(sideText(rec, kFlag));
          number = LeadingValue(sideText(rec, kRegNumber));
        }
      } catch (const DamagedValue&) {
      }
      if (number < 1 || number > kMaxRegNumber) {
        skipped << QString::number(position);
        continue;
      }
      // Comes after the damage check, so a damaged record is reported even if it was deactivated.
      if (sideText(rec, kActive) != QLatin1String("1")) continue;
      // The institution variables come from the first active record in file order. The variables
      // of the persons are not touched until a user is confirmed or registered.
      if (active == 0) {
        ClientBULSTAT = sideText(rec, kBulstat);
        ClientMedInsRegNumber = sideText(rec, kMedIns);
        HospNames = sideText(rec, kHospNames);
        HospOblast = sideText(rec, kOblast);
        HospCity = sideText(rec, kCity);
        HospAddress = sideText(rec, kAddress);
      }
      if (kind == 1 || kind == 2) {
        // The number travels as item data, because two users may have the same name.
        f.cboRegNames->AddItem(kind == 1 ? doctorName(rec) : sideText(rec, kLKKName));
        f.cboRegNames->setItemData(f.cboRegNames->NewIndex(), int(number));
      }
      ++active;
    }
    RegUsersExist = active > 0;
    if (!skipped.isEmpty())
      MsgBox(QStringLiteral("Възникна грешка: непълни или повредени записи в %1 (запис %2) не са показани.")
                 .arg(PathRegistrStore(), skipped.join(QStringLiteral(", "))),
             vbOKOnly);
  }
  // Added last and in every case, so that a user can be registered even when the store is missing
  // or could not be read.
  f.cboRegNames->AddItem(QStringLiteral("Нов потребител ..."));
  f.cboRegNames->setItemData(f.cboRegNames->NewIndex(), kNewUserItemData);
}

// Finds the record by number, kind and shown name together; if one of them does not fit, the form
// and FlagLekarLKK stay as they were. A missing store is passed over quietly, while a damaged one
// throws to the caller. The boxes are not emptied first.
void LoadRegistr(frmRegistr& f, double regNumber, const QString& shownName) {
  XmlDoc doc;
  switch (loadRegistrations(doc)) {
    case XmlDoc::Load::Ok:
      break;
    case XmlDoc::Load::Missing:
      return;
    case XmlDoc::Load::Damaged:
      throw std::runtime_error(doc.errorString().toStdString());
  }
  // Both sides are compared in capitals, so a difference in case alone does not hide the record.
  const QString wanted = shownName.toUpper();
  for (const XmlNode& rec : registrations(doc)) {
    // The length is checked first because the leaves read next lie far beyond the number. An
    // unreadable kind in the matching record is not caught here and ends the load.
    if (!sound(rec) || !numbered(rec, regNumber)) continue;
    const qint64 kind = LeadingValue(sideText(rec, kFlag));
    if (kind == 1 && doctorName(rec).toUpper() == wanted) {
      fillPersonAndInstitution(f, rec);
      FlagLekarLKK = 1;
      f.optLekar->setValue(true);
    } else if (kind == 2 && sideText(rec, kLKKName).toUpper() == wanted) {
      fillPersonAndInstitution(f, rec);
      f.txtLKKName->setText(sideText(rec, kLKKName).toUpper());
      f.txtImena1->setText(sideText(rec, kName1).toUpper());
      f.txtImena1_prezime->setText(sideText(rec, kName1 + 1).toUpper());
      f.txtImena1_fam->setText(sideText(rec, kName1 + 2).toUpper());
      FillDigitRow(f.txtEGN1, sideText(rec, kEGN1), 10);
      FillDigitRow(f.txtUIN1, sideText(rec, kUIN1), 10);
      tickKind(sideText(rec, kEGN1), f.chkEGN1, f.chkLNCH1);
      f.txtImena2->setText(sideText(rec, kName2).toUpper());
      f.txtImena2_prezime->setText(sideText(rec, kName2 + 1).toUpper());
      f.txtImena2_fam->setText(sideText(rec, kName2 + 2).toUpper());
      // A blank identifier or number of the second member leaves its row as it is, so the form
      // should be cleared before another user is loaded.
      if (!sideText(rec, kEGN2).trimmed().isEmpty()) FillDigitRow(f.txtEGN2, sideText(rec, kEGN2), 10);
      if (!sideText(rec, kUIN2).trimmed().isEmpty()) FillDigitRow(f.txtUIN2, sideText(rec, kUIN2), 10);
      tickKind(sideText(rec, kEGN2), f.chkEGN2, f.chkLNCH2);
      // The kind first: picking "обща" presets the description, which the stored one then replaces.
      const QString kindText =
          LeadingValue(sideText(rec, kTypeCode)) == 0 ? QStringLiteral("обща") : QStringLiteral("специализирана");
      // Code 0 picks the first text and any other number the second, the reverse of the codes
      // given by VidLKKCode().
      f.cboVidLKK->setListIndex(f.cboVidLKK->findText(kindText));
      f.txtVidLKK->setText(sideText(rec, kLKKType).toUpper());
      f.txtOtdelenie->setText(sideText(rec, kDivision).toUpper());
      FlagLekarLKK = 2;
      f.optLKK->setValue(true);
    }
  }
}

// Writes the shared variables, not the form. They go in as they stand, so an identifier must carry
// its kind digit by then, because tickKind reads the last character at the next load. When no
// record has the number, nothing changes but the store is still saved.
void UpdateRegistr(double regNumber) {
  StoreChange change(PathRegistrStore(), QString::fromLatin1(kRoot), QString::fromLatin1(kRecord));
  openExisting(change);
  XmlDoc& doc = change.doc();
  for (const XmlNode& rec : registrations(doc)) {
    if (!numbered(rec, regNumber)) continue;
    if (!sound(rec)) throw std::runtime_error("Непълен запис на регистрация.");
    // Starts at 1 so that the record keeps its registration number.
    for (int i = 1; i < kLeafCount; ++i) {
      // The active mark is kept as stored; it also has no variable, so the last branch below would
      // dereference a null pointer for it.
      if (i == kActive) continue;
      QString value;
      if (i == kFlag)
        value = QString::number(FlagLekarLKK);
      else if (i == kDate)
        value = today();
      else if (i == kLKKName)
        value = LKKName;
      else
        value = variableOfLeaf(i)->trimmed();
      rec.child(i).setText(value);
    }
  }
  // One save after the loop: a short record throws before this point and nothing is written.
  saveOrThrow(change);
}

// The record stays in the file with its mark at 0, which keeps its number in use and takes it off
// the list of LoadRegNames. Its date is replaced by the day of deactivation.
void DeactivateRegistr(double regNumber) {
  StoreChange change(PathRegistrStore(), QString::fromLatin1(kRoot), QString::fromLatin1(kRecord));
  openExisting(change);
  XmlDoc& doc = change.doc();
  for (const XmlNode& rec : registrations(doc)) {
    if (!numbered(rec, regNumber)) continue;
    // Checked before the mark is set, since the leaves changed below may not exist in a short
    // record.
    if (!sound(rec)) throw std::runtime_error("Непълен запис на регистрация.");
    rec.child(kActive).setText(QStringLiteral("0"));
    rec.child(kDate).setText(today());
  }
  saveOrThrow(change);
}
