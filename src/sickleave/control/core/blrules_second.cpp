// The second stage of the formal control: the notes text, the limits of the
// reasons, the issuer's limits, the diagnosis code, the sick family member and
// the child, and the issue date against the start.
#include <QSet>
#include <array>

#include "common/core/dates.h"
#include "sickleave/control/core/bldates.h"
#include "sickleave/control/core/blrules.h"

using namespace BLRows;

// Expects upper-case text and compares the whole string, so "J00" matches while "j00" or "J00.1"
// does not; the caller converts the case first.
bool IsStandAloneMKB(const QString& upperCode) {
  // The set is built once, on the first call, and only looked up afterwards.
  static const QSet<QString> kCodes = [] {
    const char* list =
        "A09 A33 A34 A35 A38 A46 A55 A57 A58 A64 A65 A70 A78 A86 A89 A90 A91 A94 A99 "
        "B03 B04 B07 B09 B24 B49 B54 B59 B64 B72 B73 B75 B79 B80 B86 B89 B91 B92 B99 "
        "C01 C07 C12 C19 C20 C23 C33 C37 C52 C55 C56 C58 C61 C64 C65 C66 C73 C80 C97 "
        "D24 D27 D34 D45 D62 D65 D66 D67 D70 D71 "
        "E02 E15 E40 E41 E42 E43 E45 E46 E52 E54 E58 E59 E60 E65 E68 E86 "
        "F03 F04 F09 F21 F24 F28 F29 F39 F54 F55 F59 F61 F69 F82 F83 F88 F89 F99 "
        "G08 G09 G10 G20 G35 G64 G92 G98 "
        "H46 H55 H71 "
        "I00 I10 I38 I48 I64 I81 I99 "
        "J00 J13 J14 J22 J36 J40 J42 J46 J47 J60 J61 J64 J65 J80 J81 J82 J90 "
        "K20 K30 K36 K37 K85 "
        "L00 L22 L26 L42 L52 L80 L82 L83 L84 L88 L89 L97 "
        "M45 "
        "N10 N12 N19 N23 N26 N40 N44 N46 N47 N61 N62 N63 N72 N86 N96 "
        "O11 O13 O16 O25 O40 O48 O60 O85 O95 O96 O97 "
        "P38 P53 P60 P77 P90 P93 P95 "
        "Q02 "
        "R02 R05 R11 R12 R13 R14 R15 R17 R18 R21 R31 R32 R33 R34 R35 R36 R42 R51 R53 R54 R55 R58 R64 R69 R71 R72 "
        "R75 R80 R81 R83 R84 R85 R86 R87 R89 R91 R92 R95 R98 R99 "
        "S16 S18 S47 "
        "T07 T08 T10 T12 T16 T55 T58 T64 T66 T68 T71 T96 T97 "
        "Z34";
    // Adjacent literals join without a separator, so each fragment but the last must end in a
    // space; otherwise two codes at a line break would fuse into one entry that matches neither.
    const QStringList codes = QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return QSet<QString>(codes.begin(), codes.end());
  }();
  return kCodes.contains(upperCode);
}

// Takes the three-character stem in upper case, not the full code; a longer, shorter or blank text
// gives false.
bool IsPsychiatricMKB(const QString& upperStem) {
  // F00 to F09, F20 to F39 without F38.
  if (upperStem.size() != 3 || upperStem[0] != QLatin1Char('F')) return false;
  bool ok = false;
  const int n = upperStem.mid(1).toInt(&ok);
  // toInt also accepts a sign or a space, so "F+5" would parse as 5; testing both characters as
  // digits rejects it.
  if (!ok || !upperStem[1].isDigit() || !upperStem[2].isDigit()) return false;
  return (n >= 0 && n <= 9) || (n >= 20 && n <= 39 && n != 38);
}

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A position past the end counts as "not a digit", so codes that are too short fail the check
// instead of being read out of range. pos must not be negative.
bool IsAsciiDigit(const QString& s, int pos) {
  return pos < s.size() && s[pos] >= QLatin1Char('0') && s[pos] <= QLatin1Char('9');
}

// One object serves one run: run() loads the shared fields from the sheet, then the rules read
// them and add their messages to text_. Nothing is reset between runs, and the sheet is held by
// reference, so it must outlive the object.
class SecondRun {
 public:
  // The array starts out all false, so it must be filled with true; otherwise the checks chained
  // on ok() would be skipped as if their slot had already failed.
  SecondRun(const BLSheet& s, double blMode) : s_(s), mode_(blMode) { ok_.fill(true); }
  QString run();

 private:
  // Marks the slot as failed and appends the message on a new line. Repeated calls for one slot
  // each append their text, so a rule that wants a single message tests ok(slot) first. Slot
  // numbers differ from the C numbers in the comments above the rules.
  void add(int slot, const QString& msg) {
    ok_[size_t(slot)] = false;
    text_ += kCrLf + msg;
  }
  bool ok(int slot) const { return ok_[size_t(slot)]; }
  bool note(int row) const { return s_.note(row); }

  void limits();
  void diagnosis();
  void reasonRules();
  void familyMember();
  void familyAges();
  void singleDoctor();
  void childBirth();
  void issueDate();
  void singleDoctorDays();
  void lateRules();

  const BLSheet& s_;
  double mode_;
  std::array<bool, 301> ok_{};
  QString text_;
  // Kept as a double so that a fractional entry equals none of the whole reason codes it is
  // compared with.
  double reason_ = 0;
  int total_ = 0, hospDays_ = 0;
  QString diag_, start_, end_;
  int hosp_ = 0, home_ = 0, sk_ = 0, free_ = 0;
};

// Loads all fields before the first rule, since the rules depend on them. The order of the calls
// is the order of the messages, and an empty result means that no rule failed.
QString SecondRun::run() {
  const bool other = note(NoteRow::Other);
  const bool notice = !s_.txtNotice.trimmed().isEmpty();
  // The tick on the Other row and the free notice text must go together: a tick without text
  // fails, and so does text without a tick.
  if (other != notice) {
    ok_[0] = false;
    text_ = QStringLiteral("Не е избрана подходяща бележка.");
  }
  start_ = DateText(s_.txtStartSick);
  end_ = DateText(s_.txtStartWork1);
  reason_ = Number(Joined(s_.txtSickReason));
  total_ = int(Number(Joined(s_.txtSickDays)));
  hospDays_ = int(Number(Joined(s_.txtSickModeDaysB)));
  diag_ = Joined(s_.txtDiagMKB);
  const auto& m = s_.chkSickMode;
  hosp_ = m[0];
  // The ticks are summed by regime group, so a group can count above 1 when several of its boxes
  // are ticked.
  home_ = m[1] + m[2] + m[3];
  sk_ = m[4];
  free_ = m[5] + m[6];

  limits();
  // A blank diagnosis is passed over here and gives no message from this stage.
  if (!diag_.trimmed().isEmpty()) diagnosis();
  reasonRules();
  familyMember();
  familyAges();
  singleDoctor();
  childBirth();
  issueDate();
  singleDoctorDays();
  lateRules();
  return text_;
}

// C2 to C5.
void SecondRun::limits() {
  // The limits are inclusive: 93 days pass and 94 are reported, as 45 pass and 46 are reported for
  // reason 14.
  if (reason_ == 15 && total_ > 93)
    add(1, QStringLiteral("При причина 15 - майчинство - броят дни не може да надвишава 93."));
  if (reason_ == 14 && total_ > 45)
    add(2, QStringLiteral("При причина 14 - бременност - броят дни не може да надвишава 45."));
  const bool regimeFree = reason_ >= 14 && reason_ <= 20;
  // Only the days outside hospital count towards the 30: 45 days with 15 in hospital leave 30 and
  // pass, 46 with 15 leave 31.
  if (s_.chkLKK == 1 && !note(NoteRow::PastTime) && !note(NoteRow::Abroad) && !regimeFree && hospDays_ != 0 &&
      total_ - hospDays_ > 30)
    add(3, QStringLiteral("Броят дни надвишава 30 при болничен лист, издаден от ЛКК, без да са налице болничен режим "
                          "или изключения по НМЕ."));
  if (s_.chkLKK == 1 && !regimeFree && total_ - hospDays_ > 30)
    add(3, QStringLiteral("Броят дни надвишава 30 при болничен лист, издаден от ЛКК, без да са налице болничен режим "
                          "или изключения по НМЕ11."));
}

// C6 to C11: a Latin letter, two digits, then a point and a digit unless the
// three characters are a code that stands alone.
void SecondRun::diagnosis() {
  const QString bad = QStringLiteral("Некоректен код по МКБ.");
  const QString upper = diag_.toUpper();
  // Compares the code unit with A to Z and a to z, so a Cyrillic letter that looks Latin is
  // rejected.
  const ushort first = diag_.isEmpty() ? 0 : diag_[0].unicode();
  if (!((first >= 65 && first <= 90) || (first >= 97 && first <= 122))) add(4, bad);
  // Each check runs only while slot 4 is clean, so a malformed code gives one message however many
  // characters are wrong.
  if (ok(4) && !IsAsciiDigit(diag_, 1)) add(4, bad);
  if (ok(4) && !IsAsciiDigit(diag_, 2)) add(4, bad);
  // "J20" is reported here because it has no point and is not in the stand-alone list, while "J00"
  // passes as listed. "J20." gets past this line but fails the next one for want of a digit.
  if (ok(4) && !(diag_.size() > 3 && diag_[3] == QLatin1Char('.')) && !IsStandAloneMKB(upper)) add(4, bad);
  if (ok(4) && !IsAsciiDigit(diag_, 4) && !IsStandAloneMKB(upper)) add(4, bad);
  if (ok(4)) {
    // In ICD-10 the letters V to Y code external causes rather than diseases. This is tested only
    // on a well-formed code, so upper is not empty here.
    const QChar c = upper[0];
    if (c == QLatin1Char('V') || c == QLatin1Char('W') || c == QLatin1Char('X') || c == QLatin1Char('Y'))
      add(5, QStringLiteral("Невалиден код по МКБ."));
  }
}

// C12 to C16.
void SecondRun::reasonRules() {
  if ((note(NoteRow::Child167) || note(NoteRow::Child163)) && reason_ != 15)
    add(6, QStringLiteral("Невалидна причина за неработоспособността при случай `За гледане на дете`, `За гледане на "
                          "дете по чл. 167 КТ` или `За гледане на дете по чл. 163, ал.7 от КТ`."));
  if (reason_ == 14 && s_.chkF == 0) add(7, QStringLiteral("При причина 14 - бременност полът не е `жена`."));
  const int all = hosp_ + home_ + sk_ + free_;
  // These reasons allow at most one ticked regime box, even within the same group.
  if ((reason_ == 25 || reason_ == 26 || reason_ == 27) && all > 1)
    add(8, QStringLiteral("Недопустими комбинации от режими8."));
  // Hospital combined with another regime passes only when chkLKK is set or the reason is 15.
  if (hosp_ == 1 && (home_ > 0 || sk_ > 0 || free_ > 0) && s_.chkLKK == 0 && reason_ != 15)
    add(9, QStringLiteral("Недопустими комбинации от режими9."));
  if (reason_ == 25) {
    const bool onlyHospital = hosp_ != 0 && home_ + sk_ + free_ == 0;
    const bool onlyFree = free_ != 0 && hosp_ + home_ + sk_ == 0;
    // Exactly one tick is accepted, in the hospital or the free group. Both free boxes ticked
    // satisfy onlyFree, so the count is still needed to reject them; no tick at all fails both
    // flags.
    if (all > 1 || !(onlyHospital || onlyFree))
      add(10, QStringLiteral("Не са попълнени брой дни само в болничен режим при причина 25 - придружаване на дете до "
                             "3-годишна възраст в болнично заведение или само свободен без право да напуска "
                             "населеното място."));
  }
}

// C17 to C22.
void SecondRun::familyMember() {
  const bool childNote = note(NoteRow::Child167) || note(NoteRow::Child163);
  const bool nameEmpty = s_.txtBolenIme3.trimmed().isEmpty();
  if (childNote && nameEmpty)
    add(12, QStringLiteral("Не е попълнено име на болния при случаите на причини за неработоспособността 25, 26 и 27 "
                           "или бележки свързани с гледане или придружаване на болен член от семейството, както и "
                           "бележки с код 12 - За гледане на дете, код 13 - За гледане на дете по чл. 167 КТ и код 21 "
                           "- За гледане на дете по чл. 163, ал.7 КТ"));
  const bool family = reason_ == 25 || reason_ == 26 || reason_ == 27 || note(NoteRow::Quarantine) ||
                      note(NoteRow::FamilyHospital) || note(NoteRow::ChildHospital) || note(NoteRow::FamilyHome) ||
                      note(NoteRow::Accompany);
  if (!family) return;
  // Typed text is accepted even when no list item is selected.
  if (s_.cboMamaIndex == -1 && s_.cboMamaText.isEmpty())
    add(11, QStringLiteral("Не е попълнена родствена връзка при случаите на причини за неработоспособността 25, 26 и "
                           "27 и бележки с кодове 5, 10, 11, 17 или 18."));
  if (nameEmpty)
    add(12, QStringLiteral("Не е попълнено име на болния при случаите на причини за неработоспособността 25, 26 и 27 "
                           "или бележки свързани с гледане или придружаване на болен член от семейството, както и "
                           "бележки с код 12 - За гледане на дете и код 13 - За гледане на дете по чл. 167 КТ."));
  const QString idMsg = QStringLiteral(
      "Не е попълнен или некоректен личен идентификатор на болния при случаите на причини за неработоспособността 25, "
      "26 и 27 или бележки свързани с гледане или придружаване на болен член от семейството.");
  const QString id = RowText(s_.txtEGNBolen);
  // The length of ten is required whatever the kind of identifier. The later checks run only if
  // slot 13 is still clean, so CheckEGN is not called on a text of another length.
  if (id.size() != 10) add(13, idMsg);
  if (ok(13) && s_.chkEGN0 == 1 && CheckEGN(id) != 0) add(13, idMsg);
  if (ok(13) && s_.chkEGN0 == 0 && s_.chkLNC == 0)
    add(14, QStringLiteral("Не е избран видът на личния идентификатор на болния."));
}

// C23, C24. An identifier that gives no birth date has been reported by C20 or
// C21 (for the family-member cases); the ages are not counted from it.
void SecondRun::familyAges() {
  if (s_.chkEGN0 != 1 || (reason_ != 26 && reason_ != 27)) return;
  const QDate birth = BirthDateOfEGN(RowText(s_.txtEGNBolen));
  const QDate issued = ToDate(DateText(s_.txtDataIzdaden));
  if (!birth.isValid() || !issued.isValid()) return;
  const int months = WholeMonths(birth, issued);
  // 216 months are 18 years. Exactly 216 passes under both reasons: 26 reports from 217 up, 27
  // reports from 215 down.
  if (reason_ == 26 && months > 216)
    add(15, QStringLiteral("При причина 26 - придружаване и гледане на дете до 18-годишна възраст, възрастта на "
                           "болния надхвърля 18 г."));
  if (reason_ == 27 && months < 216)
    add(16, QStringLiteral("При причина 27 - придружаване и гледане на болен над 18-годишна възраст, възрастта на "
                           "болния е под или 18 г."));
}

// C25 to C27.
void SecondRun::singleDoctor() {
  if (s_.chkLekar != 1) return;
  // Either the number or the date alone is enough to report.
  if (!s_.txtLKKNom.trimmed().isEmpty() || !RowText(s_.txtDataLKK).isEmpty())
    add(17, QStringLiteral("При издаден еднолично болничен лист не се попълват данни за решение на ЛКК."));
  if (!s_.txtTELKNom.trimmed().isEmpty() || !RowText(s_.txtDataTELK).isEmpty())
    add(18, QStringLiteral("При издаден еднолично болничен лист не се попълват данни за решение на ТЕЛК/НЕЛК."));
  if (note(NoteRow::Abroad))
    add(19, QStringLiteral("Бележка `Издава се за лечение/изследване в чужбина` е недопустима с еднолично издаден "
                           "болничен лист."));
}

// C28, C29: the child's birth date (the delivery date) under the child-care notes.
void SecondRun::childBirth() {
  if (!note(NoteRow::Child167) && !note(NoteRow::Child163)) return;
  const QString delivery = DateText(s_.txtDataDelivery);
  // This compares texts, not dates, so it relies on DateText giving a form that sorts by time. An
  // empty delivery text is never greater and falls through to the validity check below.
  if (delivery > start_) {
    add(20, QStringLiteral("При стойност в Бележки `За гледане на дете`, `За гледане на дете по чл. 167 КТ` или `За "
                           "гледане на дете по чл. 163, ал.7 от КТ` датата за начало на отпуск е преди датата на "
                           "раждане на детето."));
    return;
  }
  // Without a delivery date (the first group asks for it) the child's age is not counted.
  const QDate born = ToDate(delivery), end = ToDate(end_);
  if (!born.isValid() || !end.isValid()) return;
  // Both end days count: born on 1 January of a common year, a leave ending on 31 March gives 89 +
  // 1 = 90 and passes, while 1 April gives 91.
  if (born.daysTo(end) + 1 > 90)
    add(22, QStringLiteral("При стойност в Бележки `За гледане на дете`, `За гледане на дете по чл. 167 КТ` или `За "
                           "гледане на дете по чл. 163, ал.7 от КТ` възрастта на детето към датата за край на отпуск "
                           "е по-голяма от 90 дни"));
}

// C30: a sick leave is issued from one day before to one day after the start,
// up to ten days after it for a psychiatric diagnosis.
void SecondRun::issueDate() {
  if (hospDays_ != 0 || s_.chkLKK == 1) return;
  for (int row :
       {NoteRow::PastTime, NoteRow::Abroad, NoteRow::BirthAbroad, NoteRow::FamilyHospital, NoteRow::ChildHospital})
    if (note(row)) return;
  if (mode_ == 2 || reason_ == 14 || reason_ == 15) return;
  const QDate start = ToDate(start_), issued = ToDate(DateText(s_.txtDataIzdaden));
  // Dates that are no dates are the first group's to report.
  if (!start.isValid() || !issued.isValid()) return;
  // Positive when the sheet is issued after the start, negative when before.
  const qint64 d = start.daysTo(issued);
  if (d >= -1 && d <= 1) return;
  // Only the stem is passed, so "F32.1" is tested as "F32". Ten days after the start pass and
  // eleven do not; the day before was already accepted above.
  if (IsPsychiatricMKB(diag_.left(3).toUpper()) && d >= 0 && d <= 10) return;
  add(21, QStringLiteral("Некоректна дата на издаване спрямо началото на неработоспособността."));
}

// C31: the days of a sick leave issued by a single doctor.
void SecondRun::singleDoctorDays() {
  if (s_.chkLekar != 1 || total_ <= 14) return;
  // Leaves spent wholly in hospital or carrying the Contagious note have no day limit here.
  if (hospDays_ == total_ || note(NoteRow::Contagious)) return;
  const QString over14 = QStringLiteral("При еднолично издаден броят дни не може да надвишава 14.");
  const int r = int(reason_);
  // The switch needs a whole number. Without this test a reason such as 11.5 would be cut to 11
  // and take that case's exemption.
  if (reason_ != r) {
    add(23, over14);
    return;
  }
  switch (r) {
    // No 14-day limit for these reasons; 14 and 15 have their own limits in limits().
    case 11:
    case 12:
    case 14:
    case 15:
    case 25:
      return;
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
      // Reasons 16 to 20 may run to 30 days; 31 is the first count reported.
      if (total_ > 30)
        add(23, QStringLiteral("При еднолично издаден болничен лист за трудоустрояване броят дни надвишава 30."));
      return;
    case 26:
      // Either note lifts the limit for reason 26, while reason 27 accepts only FamilyHospital.
      if (!note(NoteRow::Quarantine) && !note(NoteRow::FamilyHospital))
        add(23, QStringLiteral("Броят дни надвишава 14 при еднолично издаден болничен лист."));
      return;
    case 27:
      if (!note(NoteRow::FamilyHospital)) add(23, over14);
      return;
    default:
      add(23, over14);
  }
}

// C32 to C34.
void SecondRun::lateRules() {
  if (reason_ == 15 && DateText(s_.txtDataDelivery) > start_)
    add(24, QStringLiteral(
                "Не е попълнена или некоректна дата на раждане при причина за неработоспособността 15 - майчинство."));
  // Any one of the two dates or two numbers counts as decision data.
  const bool decisionData = Filled(s_.txtDataLKK) || Filled(s_.txtDataTELK) || !s_.txtLKKNom.trimmed().isEmpty() ||
                            !s_.txtTELKNom.trimmed().isEmpty();
  if (decisionData && s_.chkLKK == 0)
    add(25, QStringLiteral("При въведени данни за решение на ЛКК/ ТЕЛК не е отбелязан маркер за издаден БЛ от членове "
                           "на ЛКК."));
  if (reason_ == 25 && s_.chkEGN0 == 1) {
    const QDate birth = BirthDateOfEGN(RowText(s_.txtEGNBolen));
    const QDate start = ToDate(start_);
    // The age is taken at the start of the leave, unlike in familyAges(), which uses the issue
    // date. 36 whole months pass and 37 are reported.
    if (birth.isValid() && start.isValid() && WholeMonths(birth, start) > 36)
      add(26, QStringLiteral("При причина 25 - придружаване на дете до 3 годишна възраст в болнично заведение, "
                             "възрастта на детето е над 3 години."));
  }
}

}  // namespace

// The run lives only for this call, so the sheet need not outlive it. blMode matters only in
// issueDate(), where the value 2 skips the check.
QString RunSecondStage(const BLSheet& s, double blMode) { return SecondRun(s, blMode).run(); }
