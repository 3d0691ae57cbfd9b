// The first run of the formal control: the sick leave being replaced (in
// correction mode), the number, parties, issue data, regimes, period and days,
// then the dates, decisions and signers, and the institution's number.
#include <array>

#include "common/core/dates.h"
#include "sickleave/control/core/bldates.h"
#include "sickleave/control/core/blrules.h"

using namespace BLRows;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool IsDigit(const QString& box) {
  const QString t = box.trimmed();
  return t.size() == 1 && t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9');
}

bool Empty(const QString& text) { return text.trimmed().isEmpty(); }

// One run: status slots (true while the rule behind a slot has not failed),
// the messages collected and the boxes shown.
class FirstRun {
 public:
  // Both references are kept, not copied, so the sheet and the kind text must outlive the run, and
  // an assignment to lkk_ changes the caller's text.
  FirstRun(const BLSheet& s, double blMode, QString& lkkTypeCode) : s_(s), mode_(blMode), lkk_(lkkTypeCode) {
    ok_.fill(true);
  }
  FirstStageResult run();

 private:
  // Each returns false when a blocking rule stopped the run.
  bool correctionHeader();
  bool numberAndParties();
  void issuerAndInsured();
  bool regimesAndPeriod();
  void deliveryAndExamination();
  bool decisionsAndSigners();
  bool closing();

  // Stops the run: the message goes into the boxes, not into the collected text. It returns false
  // so that a rule can end its group with return block(...). Slot -1 is for rules that have no
  // slot a later rule could ask.
  bool block(int slot, const QString& msg) {
    if (slot >= 0) ok_[size_t(slot)] = false;
    r_.boxes << msg;
    r_.blocked = true;
    return false;
  }
  // Records a failure and lets the run go on. The slot has to be a real one: unlike in block, -1
  // is not allowed for.
  void add(int slot, const QString& msg) {
    ok_[size_t(slot)] = false;
    r_.collected += kCrLf + msg;
  }
  bool ok(int slot) const { return ok_[size_t(slot)]; }

  const BLSheet& s_;
  double mode_;
  QString& lkk_;
  // Later rules ask these slots so as not to build on a value already found wrong.
  std::array<bool, 301> ok_{};
  FirstStageResult r_;
  double reasonCode_ = 0;
  bool exempt_ = false;
};

// The order matters because later groups read slots set by earlier ones: the age rule, for one,
// needs slots 7, 8, 9 and 32 from numberAndParties. A blocked group ends the run at once with what
// has gathered so far. Nothing follows closing, so its answer is not needed.
FirstStageResult FirstRun::run() {
  if (mode_ == 2 && !correctionHeader()) return r_;
  if (!numberAndParties()) return r_;
  issuerAndInsured();
  if (!regimesAndPeriod()) return r_;
  deliveryAndExamination();
  if (!decisionsAndSigners()) return r_;
  closing();
  return r_;
}

bool FirstRun::correctionHeader() {
  // Only the first character of the box is compared, so a box holding EX passes the series rule
  // and fails the length rule below with 13 characters.
  const QString first = Box(s_.nullKelv, 0).trimmed().left(1).toUpper();
  // Each letter stands in its Latin and its Cyrillic form, which look alike but compare unequal.
  static const QStringList kSeries = {QStringLiteral("E"), QStringLiteral("Е"), QStringLiteral("P"),
                                      QStringLiteral("Р")};
  if (!kSeries.contains(first)) return block(-1, QStringLiteral("Грешна серия на БЛ за анулиране!"));
  for (int i = 1; i < 12; ++i)
    if (!IsDigit(Box(s_.nullKelv, i))) return block(-1, QStringLiteral("Грешен номер на болничен лист за анулиране!"));
  if (RowText(s_.nullKelv).size() != 12) return block(-1, QStringLiteral("Грешна дължина на номер на болничен лист!"));
  if (RowText(s_.nullBolnicaNom).size() != 10)
    return block(-1, QStringLiteral("Непълен рег. номер на леч. заведение."));
  if (Empty(s_.txtReasonDel)) return block(-1, QStringLiteral("Не е въведена причина за анулиране на БЛ."));
  return true;
}

// A1 to A17.
bool FirstRun::numberAndParties() {
  // Here the whole box is compared, and P, allowed for the sick leave being replaced, is not
  // accepted.
  const QString series = Box(s_.txtKelv, 0).trimmed().toUpper();
  if (series != QLatin1String("E") && series != QStringLiteral("Е"))
    return block(0, QStringLiteral("Грешна серия на болничен лист!"));
  for (int i = 1; i < 12; ++i)
    if (!IsDigit(Box(s_.txtKelv, i))) return block(1, QStringLiteral("Грешен номер на болничен лист!"));
  if (RowText(s_.txtKelv).size() != 12) return block(2, QStringLiteral("Грешна дължина на номер на болничен лист!"));
  if (Joined(s_.txtDiagMKB).trimmed().isEmpty()) return block(-1, QStringLiteral("Не е въведена диагноза!"));
  // The first regime box decides which record is asked for: without it the outpatient list number,
  // with it and some B days the case history.
  const bool hospital = s_.chkSickMode[0] == 1;
  if (!hospital && Empty(s_.txtNomAmbList)) add(4, QStringLiteral("Не е въведен № на амбулаторен лист."));
  // The "a" before "история" is a Latin letter in this message.
  if (hospital && !RowText(s_.txtSickModeDaysB).isEmpty() && Empty(s_.txtIstoiria))
    add(5, QStringLiteral("Не е въведенa история на заболяването."));
  if (s_.option1 == 0 && s_.option2 == 0)
    return block(6, QStringLiteral("Не е отбелязан видът на БЛ - първичен/ продължение!"));
  if (s_.chkEGN == 0 && s_.chkLNCH == 0)
    return block(7, QStringLiteral("Не е отбелязан вид на идентификатора - ЕГН/ ЛНЧ!"));
  // Either kind of identifier needs ten characters, but only an ЕГН goes on to CheckEGN, and a
  // failure there is collected without stopping the run.
  const QString id = RowText(s_.txtEGN);
  if (id.size() != 10) return block(8, QStringLiteral("Некоректна дължина на идентификатора на пациента!"));
  if (ok(7) && s_.chkEGN == 1 && CheckEGN(id) != 0) add(32, QStringLiteral("Некоректен ЕГН на пациента."));
  if (s_.chkM == 0 && s_.chkF == 0) add(9, QStringLiteral("Не е избран пол на осигурения."));
  if (ok(7) && ok(8) && ok(9) && ok(32) && s_.chkEGN == 1) {
    // The ninth digit of an ЕГН is even for a man and odd for a woman.
    const int d = int(Number(Box(s_.txtEGN, 8)));
    // A digit of 4 agrees with chkM and not with chkF. With both boxes ticked, one half of the
    // test holds whatever the digit is, so the message appears.
    if ((s_.chkM == 1 && d % 2 == 1) || (s_.chkF == 1 && d % 2 == 0))
      add(10, QStringLiteral("Несъответствие между отбелязания пол на пациента и идентификатора."));
  }
  if (Empty(s_.txtBolnicaIme)) return block(11, QStringLiteral("Не е попълнено наименование на лечебното заведение!"));
  if (Empty(s_.txtBolnicaVid)) return block(12, QStringLiteral("Не е попълнен вид на лечебното заведение!"));
  if (Empty(s_.txtBolNasMiasto)) add(14, QStringLiteral("Не е попълнен адрес на издалия болничния лист."));
  if (RowText(s_.txtDataIzdaden).size() != 6)
    return block(15, QStringLiteral("Не е попълнена дата на издаване на болничния лист."));
  if (!ValidDate(s_.txtDataIzdaden)) return block(-1, QStringLiteral("Некоректна дата на издаване на болничния лист."));
  return true;
}

// A18 to A31.
void FirstRun::issuerAndInsured() {
  if (s_.chkLekar == 1 && Empty(s_.txtLekarIme3)) add(63, QStringLiteral("Не е попълнено име на лекар."));
  if (!RowText(s_.txtSickModeDaysB).isEmpty() && Empty(s_.txtKlinika))
    add(64, QStringLiteral("Не е попълнено наименование на клиника/отделение."));
  if (s_.chkLKK == 1) {
    // The kind chosen on the form is the one the store records; without a
    // choice the registration's kind (or an earlier run's) stands.
    if (s_.optLkkVid[0]) lkk_ = QStringLiteral("0");
    if (s_.optLkkVid[1]) lkk_ = QStringLiteral("1");
    if (lkk_.trimmed().isEmpty()) add(66, QStringLiteral("Не е избран вид ЛКК - обща или специализирана."));
    if (Empty(s_.txtLKKVid)) add(65, QStringLiteral("Не е попълнен вид ЛКК."));
  }
  if (Empty(s_.txtEGNIme3)) add(16, QStringLiteral("Не е попълнено име на осигурения."));
  if (RowText(s_.txtAge).isEmpty()) add(17, QStringLiteral("Не е въведена възраст на осигурения."));
  // Slots 7, 8 and 15 belong to blocking rules and still hold whenever this point is reached.
  // Slots 9, 17 and 32 may have failed, and the age is then not compared.
  if (ok(17) && ok(7) && ok(15) && ok(32) && ok(8) && ok(9) && s_.chkEGN == 1) {
    // Whole years at the issue date: a year less until the birthday is reached.
    const QDate birth = BirthDateOfEGN(RowText(s_.txtEGN));
    // The trimmed row is cut as ddmmyy: 150324 gives 2024-03-15.
    const QString issued = RowText(s_.txtDataIzdaden);
    const QDate at = ToDate(QStringLiteral("20") + issued.mid(4, 2) + QLatin1Char('-') + issued.mid(2, 2) +
                            QLatin1Char('-') + issued.mid(0, 2));
    if (birth.isValid() && at.isValid()) {
      int months = (at.year() - birth.year()) * 12 + (at.month() - birth.month());
      // The day matters only within the birth month, as the division by 12 settles the others.
      // Born on the 20th and seen on the 19th of the same month 24 years later: 288 - 1 = 287
      // months, and 287 / 12 gives 23.
      if (at.month() == birth.month() && at.day() < birth.day()) --months;
      const int age = months / 12;
      if (age != int(Number(RowText(s_.txtAge))))
        add(18, QStringLiteral("Възрастта на осигурения на отговаря на възрастта според ") +
                    QStringLiteral("идентификатора към дата на издаване на болничния лист."));
    }
  }
  if (Empty(s_.txtEGNNasMiasto)) add(19, QStringLiteral("Не е попълнен адрес на осигурения."));
  if (Empty(s_.txtFirmName)) add(20, QStringLiteral("Не е попълнено наименование на работодателя."));
  if (Empty(s_.txtFirmNasMiasto)) add(21, QStringLiteral("Не е попълнен адрес на работодателя."));
  if (Empty(s_.txtProf)) add(22, QStringLiteral("Не е попълнена професия на осигурения."));
  if (Empty(s_.txtActivity))
    add(23, QStringLiteral("Не е попълнена длъжност на осигурения/ Дейност за самоосигуряващите се."));
  // A tick on either of these notes lifts the demand for a diagnosis text.
  if (Empty(s_.txtDiagMKBtxt) && !s_.note(NoteRow::Child167) && !s_.note(NoteRow::Child163))
    add(24, QStringLiteral("Не е попълнена диагноза по МКБ."));
  if (Empty(s_.txtSickReasonTXT)) add(25, QStringLiteral("Не е попълнена причина за неработоспособността."));
}

// A32 to A42.
bool FirstRun::regimesAndPeriod() {
  // The boxes read as one number: 1 and 6 give 16, 0 and 5 give 5.
  reasonCode_ = Number(Joined(s_.txtSickReason));
  // Re-assignment to other work (reasons 16 to 20) has no regime.
  exempt_ = reasonCode_ == 16 || reasonCode_ == 17 || reasonCode_ == 18 || reasonCode_ == 19 || reasonCode_ == 20;
  const auto& m = s_.chkSickMode;
  bool anyRegime = false;
  for (int v : m) anyRegime = anyRegime || v != 0;
  if (!anyRegime && !exempt_) return block(26, QStringLiteral("Не е избран режим на лечение на пациента."));
  // These sums only tell whether a row holds days at all: 0, 1 and 4 add up to 5, not 14. The real
  // counts are read from the joined boxes further down.
  const double sumB = BoxSum(s_.txtSickModeDaysB), sumD = BoxSum(s_.txtSickModeDaysD),
               sumSK = BoxSum(s_.txtSickModeDaysSK), sumS = BoxSum(s_.txtSickModeDaysS);
  if (sumB + sumD + sumSK + sumS == 0 && !exempt_)
    return block(26, QStringLiteral("Не е въведен бр. дни при нито един режим."));
  // True when a tick has no days or days have no tick. Where several boxes share one row of days,
  // a tick in one of them is enough.
  const auto disagree = [](bool ticked, double sum) { return (!ticked && sum != 0) || (sum == 0 && ticked); };
  const bool mismatch = disagree(m[0] != 0, sumB) || disagree(m[1] != 0 || m[2] != 0 || m[3] != 0, sumD) ||
                        disagree(m[4] != 0, sumSK) || disagree(m[5] != 0 || m[6] != 0, sumS);
  if (mismatch && !exempt_) add(27, QStringLiteral("Несъответствие между съответен режим и брой дни в режим."));
  if (!NoneEmpty(s_.txtStartSick) || !NoneEmpty(s_.txtStartWork1)) return block(28, QStringLiteral("Непълен период."));
  if (BoxSum(s_.txtSickDays) == 0) return block(29, QStringLiteral("Не е въведен всичо отпуск в кал. дни."));
  if (!ValidDate(s_.txtStartSick)) return block(33, QStringLiteral("Грешна по формат дата на начало на период."));
  if (!ValidDate(s_.txtStartWork1)) return block(34, QStringLiteral("Грешна по формат дата на край на период."));
  // Equal dates pass, as a leave of one day starts and ends on the same date.
  if (ok(33) && ok(34) && Earlier(s_.txtStartWork1, s_.txtStartSick))
    return block(35, QStringLiteral("Начало на период след край на период."));
  const double total = Number(Joined(s_.txtSickDays));
  if (ok(28) && ok(29)) {
    // Both end days count, hence the one added below: from the 10th to the 14th daysTo gives 4 and
    // the leave is 5 days.
    const QDate start = ToDate(DateText(s_.txtStartSick)), end = ToDate(DateText(s_.txtStartWork1));
    // A box holding a blank can pass the date check and still be no date: the
    // period is then left to the second stage, which does not count with it.
    if (start.isValid() && end.isValid() && total != start.daysTo(end) + 1)
      return block(36,
                   QStringLiteral("Всичко отпуск в календарни дни не отговаря на сбора от дните във всички режими."));
  }
  // A difference here is only a warning: the text goes into the boxes, not into the collected
  // messages, and the run continues. With 14 days in all and regimes of 7 and 5 days, 14 is
  // compared with 12 and the box appears.
  if (ok(26) && ok(29) && !exempt_) {
    const double regimes = Number(Joined(s_.txtSickModeDaysB)) + Number(Joined(s_.txtSickModeDaysD)) +
                           Number(Joined(s_.txtSickModeDaysSK)) + Number(Joined(s_.txtSickModeDaysS));
    if (total != regimes) {
      ok_[30] = false;
      r_.boxes << QStringLiteral("Всичко отпуск в календарни дни не отговаря на сбора ") +
                      QStringLiteral("от дните във всички режими.");
    }
  }
  if (Empty(s_.txtSickDaysWords)) add(31, QStringLiteral("Не е попълнена продължителност на отпуска - словом."));
  return true;
}

// B1 to B12.
void FirstRun::deliveryAndExamination() {
  const QString reason = Joined(s_.txtSickReason);
  const double days = Number(Joined(s_.txtSickDays));
  const bool childNote = s_.note(NoteRow::Child167) || s_.note(NoteRow::Child163);
  const QString terminMsg = QStringLiteral(
      "Не е попълнена или некоректна дата на термин при причина за неработоспособността 14 - бременност и "
      "15-майчинство, с изключение на бележка с код 12 - За гледане на дете - и бележка с код 13 - За гледане на "
      "дете по чл. 167 КТ.");
  const QString deliveryMsg = QStringLiteral(
      "Не е попълнена или некоректна дата на раждане при причина за неработоспособността 15 - майчинство.");
  if (reason == QLatin1String("14")) {
    if (!Complete(s_.txtDataTermin)) add(37, terminMsg);
    // Asked only when the row was complete, so one date gives one message. Slots 39 and 41, and
    // slots 40 and 42, pair up in the same way.
    if (ok(37) && !ValidDate(s_.txtDataTermin)) add(38, terminMsg);
    // 45 days pass and 46 do not; the limit of 93 for reason 15 works alike.
    if (days > 45) add(68, QStringLiteral("Броят дни надвишава 45 при причина 14 - бременност."));
  }
  if (reason == QLatin1String("15")) {
    // The two notes lift the demand for this date, both for its presence and for its validity. The
    // delivery date is asked for regardless.
    if (!Complete(s_.txtDataTermin) && !childNote)
      add(39, QStringLiteral(
                  "Не е попълнена или некоректна дата на термин при причина за неработоспособността 14 - бременност "
                  "и 15-майчинство, с изключение на бележка с код 12 - За гледане на дете, с код 13 - За гледане на "
                  "дете по чл. 167 КТ и с код 21 - За гледане на дете по чл. 163, ал.7 от КТ"));
    if (!Complete(s_.txtDataDelivery)) add(40, deliveryMsg);
    if (ok(39) && !childNote && !ValidDate(s_.txtDataTermin))
      add(41, QStringLiteral(
                  "Не е попълнена или некоректна дата на термин при причина за неработоспособността 14 - бременност "
                  "и 15-майчинство, с изключение на бележка с код 12 - За гледане на дете, бележка с код 13 - За "
                  "гледане на дете по чл. 167 КТ и бележка с код 21 - За гледане на дете по чл. 163, ал.7 от КТ."));
    if (ok(40) && !ValidDate(s_.txtDataDelivery)) add(42, deliveryMsg);
    if (days > 93) add(67, QStringLiteral("Броят дни надвишава 93 при причина 15 - майчинство."));
  }
  const QStringList& exam = s_.txtDataPregled;
  if (Filled(exam) && !ValidDate(exam)) add(50, QStringLiteral("Некоректна дата за явяване на преглед."));
  // Accompanying a family member or a child in hospital has no examination date to keep.
  const bool examRules = reason != QLatin1String("25") && reason != QLatin1String("26") &&
                         reason != QLatin1String("27") && !s_.note(NoteRow::FamilyHospital) &&
                         !s_.note(NoteRow::ChildHospital) && Complete(exam);
  if (!examRules) return;
  if (!ValidDate(exam)) add(50, QStringLiteral("Непопълнена или некоректна дата за явяване на преглед."));
  const QString outside = QStringLiteral("Датата за явяване на преглед е извън периода на отпуска.");
  // An examination before the first day of the leave is refused. On the first day it is refused
  // too, unless the leave lasts that one day or the first regime box is ticked: for a leave from
  // the 10th to the 14th, the 10th fails. Slot 51 keeps the message from standing twice.
  if (ok(50) && ok(33) && Earlier(exam, s_.txtStartSick)) add(51, outside);
  if (ok(50) && ok(33) && ok(51) && Joined(exam) == Joined(s_.txtStartSick) &&
      Joined(s_.txtStartWork1) != Joined(s_.txtStartSick) && s_.chkSickMode[0] != 1)
    add(51, outside);
}

// B13 to B29.
bool FirstRun::decisionsAndSigners() {
  if (s_.chkLekar == 0 && s_.chkLKK == 0)
    return block(52, QStringLiteral("Не е избран вид на издателя на болничния лист."));
  // An empty kind reads as 0, and strict then depends on chkLekar alone.
  const int lkkKind = int(Number(lkk_));
  const bool strict = lkkKind == 1 || s_.chkLekar == 1;
  if (s_.chkLKK == 1) {
    if (s_.txtLKKNom.trimmed().isEmpty())
      add(53, QStringLiteral("Не е попълнен номер на решение на ЛКК при болничен лист, издаден от ЛКК."));
    // The date is looked at only when there is a decision number. This rule takes an incomplete
    // row and the next a complete one that is no date, so at most one of them adds its message.
    if (ok(53) && !Complete(s_.txtDataLKK))
      add(57,
          QStringLiteral("Не е попълнена или некоректна дата на решение на ЛКК при болничен лист, издаден от ЛКК."));
    if (ok(53) && Complete(s_.txtDataLKK) && !ValidDate(s_.txtDataLKK))
      add(57, QStringLiteral("Не е попълнена дата на решение на ЛКК при болничен лист, издаден от ЛКК."));
    // A decision dated the same day as the issue passes, since Earlier is strict.
    if (ok(53) && ok(57) && Earlier(s_.txtDataIzdaden, s_.txtDataLKK))
      add(62, QStringLiteral("Датата на Решението на ЛКК  е по късна от датата на издаване на болничния лист."));
    // Number and date go together: both missing is accepted, while either one alone is collected
    // as a failure.
    const bool telkNo = s_.txtTELKNom.trimmed().isEmpty();
    const QString telkMsg =
        QStringLiteral("Не е попълнена или некоректна дата на решение на ТЕЛК при попълнен номер на решение на ТЕЛК.");
    if (telkNo && Filled(s_.txtDataTELK))
      add(58, QStringLiteral("Не е попълнен номер на решение на ТЕЛК при попълнена дата на решение на ТЕЛК."));
    if (!telkNo && !Filled(s_.txtDataTELK)) add(58, telkMsg);
    if (Filled(s_.txtDataTELK) && !ValidDate(s_.txtDataTELK)) add(58, telkMsg);

    const std::array<const QStringList*, 3> uin = {&s_.txtLekar1, &s_.txtLekar2, &s_.txtLekar3};
    const QString uinMsg =
        QStringLiteral("Не е попълнен или некоректен УИН на лекар, ") + QStringLiteral("член на ЛКК.");
    // At every position at least two of the three members' УИН hold a character.
    for (int i = 0; i < 10; ++i) {
      // Rows of 10, 10 and 0 characters leave one gap at each position and pass; rows of 10, 9 and
      // 0 leave two at the last position and fail. The break keeps it to one message.
      int gaps = 0;
      for (const QStringList* row : uin) gaps += Box(*row, i).trimmed().isEmpty() ? 1 : 0;
      if (gaps >= 2) {
        add(59, uinMsg);
        break;
      }
    }
    // Taken before the next rule, which may clear slot 59 itself: the search for duplicates
    // depends only on the gaps.
    const bool uinRowsOk = ok(59);
    const QString u1 = RowText(s_.txtLekar1), u2 = RowText(s_.txtLekar2), u3 = RowText(s_.txtLekar3);
    const auto partial = [](const QString& u) { return u.size() != 0 && u.size() != 10; };
    if (uinRowsOk && strict && partial(u1) && partial(u2) && partial(u3) && u1.size() + u2.size() + u3.size() != 20)
      add(59, uinMsg);
    // Once the gap rule has passed, at most one row can be blank, so two equal rows are two equal
    // numbers and not two empty ones.
    if (uinRowsOk && (u1 == u2 || u1 == u3 || u2 == u3)) add(60, QStringLiteral("Дублиран УИН."));
    const bool f1 = Empty(s_.txtLekarFam1), f2 = Empty(s_.txtLekarFam2), f3 = Empty(s_.txtLekarFam3);
    const QString famMsg = QStringLiteral("Не е попълнена фамилия на лекар, член на ЛКК.");
    if (int(f1) + int(f2) + int(f3) >= 2) add(54, famMsg);
    // This repeats the message above for part of its cases.
    if (strict && f2 && (f1 || f3)) add(54, famMsg);
  }
  // The single doctor uses the same first row and surname box as the first ЛКК member.
  if (s_.chkLekar == 1) {
    if (!NoneEmpty(s_.txtLekar1))
      add(61, QStringLiteral("Не е попълнен или некоректен УИН на лекар, издал болничния лист."));
    if (Empty(s_.txtLekarFam1)) add(55, QStringLiteral("Не е попълнена фамилия на лекар, издал болничния лист."));
  }
  // The rules on the three members let one row or surname stay empty; these two keep it from being
  // the first member's.
  if (s_.chkLKK == 1) {
    if (!NoneEmpty(s_.txtLekar1)) add(61, QStringLiteral("Не е попълнен или некоректен УИН на лекар1 - член на ЛКК."));
    if (Empty(s_.txtLekarFam1)) add(55, QStringLiteral("Не е попълнена фамилия на лекар1 - член на ЛКК."));
  }
  return true;
}

// A wrong length blocks even this late: the result still carries the messages collected before,
// but RunCheck then shows only the boxes and writes no report file.
bool FirstRun::closing() {
  if (RowText(s_.txtBolnicaNom).size() != 10) return block(56, QStringLiteral("Непълен рег. номер на леч. заведение."));
  return true;
}

}  // namespace

FirstStageResult RunFirstStage(const BLSheet& s, double blMode, QString& lkkTypeCode) {
  return FirstRun(s, blMode, lkkTypeCode).run();
}
