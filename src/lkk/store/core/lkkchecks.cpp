/*
 * Runs the formal control of an ЛКК decision over the values of its form. Rules goes through the
 * form group by group, gathering messages in text_ and a mark per rule in status_, so that later
 * rules can depend on earlier ones. RunCheckLKK lowers the shared flag LKKCheckOK, and runControl
 * raises it when no message came, may lower it again after the portal's check, and then tells the
 * user or writes a report. The returned status says whether the control could be carried out;
 * whether the decision passed is in LKKCheckOK.
 */
#include "lkk/store/core/lkkchecks.h"

#include <QDate>
#include <QDir>
#include <array>
#include <exception>

#include "common/core/dates.h"
#include "common/core/shared.h"
#include "lkk/store/core/lkkreport.h"
#include "platform/core/clock.h"
#include "platform/core/msgbox.h"
#include "portal/core/answerpage.h"
#include "sickleave/control/core/blrules.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");

struct DateText {
  QString day, month, year;
};

// A date row as typed: day boxes 1-2, month 3-4, year 5-8.
DateText typed(const QStringList& row) {
  return {JoinedAsTyped(row, 0, 2), JoinedAsTyped(row, 2, 2), JoinedAsTyped(row, 4, 4)};
}

bool validDate(const DateText& d) { return CheckDate(d.day, d.month, d.year) == QLatin1String("0"); }

// The second date lies before the first (a failure of the comparison counts alike).
bool before(const DateText& first, const DateText& second) {
  return LeadingNumber(CompareDates(first.day, first.month, first.year, second.day, second.month, second.year)) != 0;
}

// Calendar days from one date to the other, both counted; false when one of
// them is not a day of the calendar (29 February 2100 passes CheckDate).
bool daysInclusive(const DateText& from, const DateText& to, qint64& days) {
  // QDate takes year, month, day, the reverse of the order in which the boxes are typed.
  const QDate a(LeadingNumberAsInt(from.year), LeadingNumberAsInt(from.month), LeadingNumberAsInt(from.day));
  const QDate b(LeadingNumberAsInt(to.year), LeadingNumberAsInt(to.month), LeadingNumberAsInt(to.day));
  if (!a.isValid() || !b.isValid()) return false;
  // daysTo leaves out the first day: 1 to 5 March gives 4, plus 1 is 5, and a one-day period gives
  // 1. Reversed dates give zero or less, so callers check the order first.
  days = a.daysTo(b) + 1;
  return true;
}

bool empty(const QString& text) { return text.trimmed().isEmpty(); }

// Accepts only the ASCII digits; an empty box is not a digit.
bool isDigit(const QString& ch) { return ch.size() == 1 && ch[0] >= QLatin1Char('0') && ch[0] <= QLatin1Char('9'); }

// The ranges are Latin only, so a Cyrillic letter that looks the same, such as А, is refused.
bool isLatinLetter(const QString& ch) {
  if (ch.size() != 1) return false;
  const char16_t c = ch[0].unicode();
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The messages and the status of each rule (element k-1 is rule k's; 0 failed).
class Rules {
 public:
  // Every rule starts as passed, so a rule that is skipped later still answers true to ok().
  explicit Rules(const LKKFormValues& f) : f_(f) { status_.fill(1); }

  // heading() has to run first: a failing rule 1 replaces the whole text, and messages gathered
  // before it would be lost. The other groups only append, so their order is the order of the
  // messages in the report.
  QString run() {
    heading();
    commission();
    complaint();
    appealedLeave();
    insured();
    diagnosisAndConclusion();
    return text_;
  }

 private:
  bool ok(int rule) const { return status_[rule - 1] == 1; }
  void append(const QString& message) { text_ += kCRLF + message; }
  void fail(int rule, const QString& message) {
    status_[rule - 1] = 0;
    if (rule == 1)
      text_ = message;
    else
      append(message);
  }
  // A passing test never restores a failed mark, so one rule may be tested in several steps and
  // stays failed after the first miss. Each failing step adds its message; steps that should stay
  // silent after a miss are guarded with ok(rule).
  void require(int rule, bool failed, const QString& message) {
    if (failed) fail(rule, message);
  }

  // A complete eight-box date row as year-month-day; empty when incomplete.
  static QString dateKey(const QString& joined) {
    // Boxes joined as 05032024 become 2024-03-05.
    return joined.size() == 8 ? joined.mid(4, 4) + QLatin1Char('-') + joined.mid(2, 2) + QLatin1Char('-') +
                                    joined.left(2)
                              : QString();
  }
  // Sets key from any complete row, even one that is no valid date, so that rule 52 can still
  // compare the two dates. Completeness is judged on the trimmed boxes, validity on the boxes as
  // typed.
  void dateRule(int rule, const QStringList& row, QString& key, const QString& message) {
    const QString joined = JoinedTrimmed(row);
    key = dateKey(joined);
    require(rule, joined.size() != 8 || !validDate(typed(row)), message);
  }

  void heading() {
    require(1, empty(f_.txtReshNom), QStringLiteral("Не е попълнен номер от книгата за решения на ЛКК."));
    QString decisionDate, sittingDate;
    dateRule(2, f_.txtPer1, decisionDate,
             QStringLiteral("Не е попълнена или некоректна дата от книгата за решения на ЛКК."));
    require(3, empty(f_.txtLZIme),
            QStringLiteral("Не е попълнено наименование на лечебното заведение или е попълнено некоректно."));
    require(4, JoinedTrimmed(f_.txtBolnicaNom).size() != 10,
            QStringLiteral("Не е попълнен или некоректен регистрационен номер на лечебно заведение."));
    require(5, empty(f_.txtBolNasMiasto), QStringLiteral("Не е попълнен адрес на лечебното заведение."));
    // Either a pick from the list or a typed text that LKKKindCode recognises is enough.
    require(6, f_.cboVidLKK.index < 0 && LKKKindCode(f_.cboVidLKK.text).isEmpty(),
            QStringLiteral("Не е направен избор за вид ЛКК."));
    require(7, empty(f_.txtVidLKK), QStringLiteral("Не е въведен вид ЛКК."));
    dateRule(8, f_.txtPerB1, sittingDate, QStringLiteral("Не е попълнена или некоректна дата на заседание на ЛКК."));
    // Two incomplete rows have equal empty keys and pass here, as rules 2 and 8 already report
    // them. One complete and one incomplete row differ, so this message is added to the one for
    // the missing date.
    require(52, decisionDate != sittingDate,
            QStringLiteral("Дата на заседание на ЛКК се различава от дата на решението."));
  }

  void commission() {
    const QString uin12 = QStringLiteral("Не е попълнен или некоректен УИН на председател на ЛКК.");
    const QString uin15 = QStringLiteral("Не е попълнен или некоректен УИН на член на ЛКК-1.");
    const QString uin18 = QStringLiteral("Не е попълнен или некоректен УИН на трети член на специализирана ЛКК.");
    require(9, empty(f_.txtZasedNom), QStringLiteral("Не е попълнен номер на заседание на ЛКК."));
    require(10, empty(f_.txtLekar1Fam), QStringLiteral("Не е попълнена фамилия на председател на ЛКК."));
    require(11, empty(f_.txtLekar1Spec), QStringLiteral("Не е попълнена специалност на председател на ЛКК."));
    require(12, JoinedTrimmed(f_.txtUIN).size() != 10, uin12);
    require(13, empty(f_.txtLekar2Fam), QStringLiteral("Не е попълнена фамилия на член на ЛКК-1."));
    require(14, empty(f_.txtLekar2Spec), QStringLiteral("Не е попълнена специалност на член на ЛКК-1."));
    require(15, JoinedTrimmed(f_.txtUIN1).size() != 10, uin15);
    // A specialised commission has a third member. The kind is read like the
    // stored kind: a blank after "специализирана" does not make it general.
    const bool third = ok(6) && ok(7) && LKKKindCode(f_.cboVidLKK.text) == QLatin1String("1");
    if (third) {
      require(16, empty(f_.txtLekar3Fam),
              QStringLiteral("Не е попълнена фамилия на трети член на специализирана ЛКК."));
      require(17, empty(f_.txtLekar3Spec),
              QStringLiteral("Не е попълнена специалност на трети член на специализирана ЛКК."));
      require(18, JoinedTrimmed(f_.txtUIN2).size() != 10, uin18);
    }
    // No two members with one УИН; an empty УИН never matches.
    const QString uins[3] = {JoinedTrimmed(f_.txtUIN), JoinedTrimmed(f_.txtUIN1),
                             third ? JoinedTrimmed(f_.txtUIN2) : QString()};
    const struct {
      int a, b;
      const QString &ma, &mb;
    } pairs[] = {{0, 1, uin12, uin15}, {0, 2, uin12, uin18}, {1, 2, uin15, uin18}};
    const int rules[3] = {12, 15, 18};
    for (const auto& p : pairs) {
      // Only УИН that passed their own rule are compared. A match fails both rules, which takes
      // both members out of the later pairs: with the same УИН three times, the pair 0-1 is
      // reported and the other two pairs are skipped.
      if (!ok(rules[p.a]) || !ok(rules[p.b]) || uins[p.a].isEmpty() || uins[p.a] != uins[p.b]) continue;
      status_[rules[p.a] - 1] = status_[rules[p.b] - 1] = 0;
      append(p.ma);
      append(p.mb);
    }
  }

  void complaint() {
    require(19, empty(f_.txtJalbaNom),
            QStringLiteral("Не е попълнен входящ номер на жалбата в лечебното заведение."));
    // The date is checked only when the complaint has a number. A complaint dated after the
    // sitting fails too: complaint on 10 March, sitting on 5 March.
    if (ok(19))
      require(20,
              JoinedTrimmed(f_.txtPer2).size() != 8 || !validDate(typed(f_.txtPer2)) ||
                  before(typed(f_.txtPer2), typed(f_.txtPerB1)),
              QStringLiteral("Не е попълнена или некоректна дата от жалбата в лечебното заведение."));
    require(21, f_.cboVidJalba.index < 0 || empty(f_.cboVidJalba.text),
            QStringLiteral("Не е избран тип на жалбоподателя."));
    // Only the codes 1, 2 and 7 require a name in txtJalbaOt; with another code the box may stay
    // empty.
    const int filer = f_.cboVidJalba.code;
    if (ok(21) && (filer == 1 || filer == 2 || filer == 7))
      require(22, empty(f_.txtJalbaOt), QStringLiteral("Не е попълнен жалбоподател."));
    require(23, f_.Combo2.index < 0 || empty(f_.Combo2.text),
            QStringLiteral("Не е попълнено или некоректно основание на жалбата."));
  }

  void appealedLeave() {
    const QString number = JoinedTrimmed(f_.txtKelv);
    require(24, number.isEmpty(), QStringLiteral("Не е попълнен номер на обжалвания болничния лист."));
    if (ok(24)) {
      const QString wrong = QStringLiteral(
          "Некоректен по структура, тип, дължина и/или съдържание уникален номер на болничен лист.");
      // Length comes first, then the leading letter, then the digits, each step only if the one
      // before held, so a number of the wrong length gets a single message.
      require(25, number.size() != 12, wrong);
      if (ok(25)) require(25, NotLetter(number.left(1)) == QLatin1String("1"), wrong);
      // Boxes 2 to 12 are read one by one. value() gives an empty string beyond the end of the
      // row, which fails as a non-digit instead of reading outside the list.
      if (ok(25))
        for (int i = 1; i < 12; ++i) require(25, !isDigit(f_.txtKelv.value(i).trimmed()), wrong);
    }
    require(26, empty(f_.txtLZOt),
            QStringLiteral("Не е попълнено наименование на лечебното заведение, издало болничния лист."));
    require(27, JoinedTrimmed(f_.txtBolnicaNomOt).size() != 10,
            QStringLiteral(
                "Непопълнен или некоректен регистрационен номер на лечебно заведение, издало болничния лист."));
    require(28, empty(f_.txtBolNasMiasto1),
            QStringLiteral("Не е попълнен адрес на лечебното заведение, издало болничния лист."));
    const DateText start = typed(f_.txtStartSick), end = typed(f_.txtStartWork1);
    require(29, !validDate(start), QStringLiteral("Не е попълнена или некоректна дата на начало на отпуск."));
    require(30, !validDate(end), QStringLiteral("Не е попълнена или некоректна дата на край на отпуск."));
    const QString period = QStringLiteral("Некоректен период на отпуск.");
    if (ok(29) && ok(30)) require(31, before(start, end), period);
    // Shares rule 31 and its message with the test above: the sitting may not lie before the first
    // day of the leave.
    if (ok(30)) require(31, before(start, typed(f_.txtPerB1)), period);
    require(32, JoinedTrimmed(f_.txtSickDays).isEmpty(),
            QStringLiteral("Не е попълнен брой дни във временна неработоспособност по болничен лист."));
    // The days are counted only when both dates, their order and the number of days passed, so one
    // wrong date does not bring a second message about the length. A leave from 1 to 5 March must
    // state 5 days; a date the calendar does not have fails as well.
    if (ok(29) && ok(30) && ok(31) && ok(32)) {
      qint64 days = 0;
      const bool counted = daysInclusive(start, end, days);
      require(33, !counted || days != qint64(LeadingNumber(JoinedAsTyped(f_.txtSickDays))),
              QStringLiteral("Продължителността не съответства на времето от началото до края на отпуска."));
    }
  }

  void insured() {
    require(34, empty(f_.txtEGNIme1), QStringLiteral("Не е попълнено име на осигурения."));
    require(35, empty(f_.txtEGNNasMiasto), QStringLiteral("Не е попълнен адрес на осигурения."));
    require(36, !f_.chkEGN && !f_.chkLNCH,
            QStringLiteral("Не е избран видът на личния идентификатор на осигурения."));
    const QString id = JoinedTrimmed(f_.txtEGN);
    // Ten characters are required for either kind of identifier, but CheckEGN is applied only when
    // chkEGN is ticked, because the other kind does not follow its rules.
    require(37, id.size() != 10 || (f_.chkEGN && CheckEGN(id) != 0),
            QStringLiteral("Не е попълнен или некоректен личен идентификатор на осигурения."));
    require(38, empty(f_.txtFirmName), QStringLiteral("Не е попълнено наименование на работодателя."));
    require(39, empty(f_.txtFirmNasMiasto), QStringLiteral("Не е попълнен адрес на работодателя."));
  }

  // Checks the code character by character, stopping at the first miss of rule 40. J20.9 passes as
  // letter, two digits, point, digit; J20 passes only if IsStandAloneMKB knows it as a code
  // without a subdivision.
  void diagnosis() {
    const QString code = JoinedTrimmed(f_.txtDiagMKB);
    require(41, empty(code), QStringLiteral("Непопълнен код по МКБ."));
    if (!ok(41)) return;
    // Counts from 1, and mid() gives an empty string past the end, so a short code fails the tests
    // instead of reading outside the text.
    const auto ch = [&code](int n) { return code.mid(n - 1, 1); };
    const QString wrong = QStringLiteral("Некоректен код по МКБ.");
    require(40, !isLatinLetter(ch(1)), wrong);
    if (ok(40)) require(40, !isDigit(ch(2)), wrong);
    if (ok(40)) require(40, !isDigit(ch(3)), wrong);
    // A small first letter is accepted by rule 40, so the code is raised to capitals before the
    // lookup.
    const bool standalone = IsStandAloneMKB(code.toUpper());
    if (ok(40)) require(40, ch(4) != QLatin1String(".") && !standalone, QStringLiteral("Некоректен код по МКБ(4)."));
    if (ok(40)) require(40, !isDigit(ch(5)) && !standalone, QStringLiteral("Некоректен код по МКБ(5)."));
  }

  void diagnosisAndConclusion() {
    diagnosis();
    require(42, empty(f_.txtDocs), QStringLiteral("Не са попълнени данни за изследвания (документи)."));
    require(43, f_.cboReshenie.index < 0 || empty(f_.cboReshenie.text),
            QStringLiteral("Не е избрано заключение на ЛКК."));
    // Rules 44 to 49 exist only for this conclusion; for the others they keep their passed mark
    // and the boxes of the confirmed period are not looked at.
    if (ok(43) && f_.cboReshenie.code == 3) partlyConfirmed();
    require(50, empty(f_.txtMotivi), QStringLiteral("Не са попълнени мотиви за заключението на ЛКК."));
    // At least two copies are required: 1 fails, 2 passes.
    require(51, LeadingNumber(f_.txtKopie.trimmed()) < 2,
            QStringLiteral("Не е попълнен или некоректен брой екземпляри, в които е издадено решението на ЛКК."));
  }

  // The conclusion confirms the appealed sick leave in part: the confirmed
  // period must lie within the appealed one and match its days.
  void partlyConfirmed() {
    const DateText start = typed(f_.txtStartSick1), end = typed(f_.txtStartWork11);
    const DateText appealedStart = typed(f_.txtStartSick), appealedEnd = typed(f_.txtStartWork1);
    require(44, !validDate(start),
            QStringLiteral("Не е попълнена или некоректна дата на начало на частично потвърден период."));
    require(45, !validDate(end),
            QStringLiteral("Не е попълнена или некоректна дата на края на частично потвърден период."));
    if (ok(44) && ok(45)) {
      // In each pair the second date may not lie before the first. With an appealed leave of 1 to
      // 10 March and a confirmed period of 3 to 12 March, the first three pairs hold and the last
      // fails, as 10 March is before 12 March.
      const std::pair<DateText, DateText> order[] = {
          {start, end}, {appealedStart, start}, {start, appealedEnd}, {end, appealedEnd}};
      for (const auto& [first, second] : order)
        if (ok(46)) require(46, before(first, second), QStringLiteral("Некоректен частично потвърден период."));
    }
    const double days = LeadingNumber(JoinedAsTyped(f_.txtSickDays1));
    const QString wrongDays = QStringLiteral("Некоректен брой на потвърдените частично дни.");
    require(49, days == 0, QStringLiteral("Не е попълнен брой на потвърдените частично дни."));
    // Without two valid dates in the right order the count would mean nothing, so rule 47 is left
    // out then.
    if (ok(44) && ok(45) && ok(46)) {
      qint64 counted = 0;
      require(47, !daysInclusive(start, end, counted) || counted != qint64(days), wrongDays);
    }
    // Tested even when the dates are wrong, since it needs only the two numbers: 12 confirmed days
    // out of 10 appealed fail, 10 out of 10 pass.
    require(48, LeadingNumber(JoinedAsTyped(f_.txtSickDays)) < days, wrongDays);
  }

  // Held by reference, so the form values must outlive this object; LKKRuleMessages uses it within
  // a single call.
  const LKKFormValues& f_;
  // Must stay larger than the highest rule number, now 52, because the marks are indexed without a
  // bounds check.
  std::array<int, 200> status_;
  QString text_;
};

}  // namespace

// A new Rules object for each call starts with clean marks and text; the result is empty when no
// rule failed.
QString LKKRuleMessages(const LKKFormValues& form) { return Rules(form).run(); }

bool PortalFoundErrors(const QString& answer) { return answer.contains(PortalTexts::kFormalControlErrors); }

namespace {

QString runControl(const LKKFormValues& form, double mode, const std::function<LKKPortalAnswer()>& portalCheck,
                   const std::function<void(const QString& path)>& openReport) {
  const QString failed = QStringLiteral("1Грешка при проверка на реш. на ЛКК: ");
  QString messages = LKKRuleMessages(form);
  // Only raises the flag; it relies on RunCheckLKK having lowered it before.
  if (messages.trimmed().isEmpty()) LKKCheckOK = true;
  const QString reportName = LKKReportName(form.txtReshNom, form.lblKelv);
  QString answer;
  // The portal is asked even when local rules have failed, so the report can hold both sets of
  // findings.
  if (mode == 1) {
    const LKKPortalAnswer portal = portalCheck();
    answer = portal.text;
    // A refusal or no answer at all is never a passed check.
    if (portal.failed || PortalFoundErrors(answer)) LKKCheckOK = false;
    // Added after the flag was decided, so a portal text that reports no errors reaches the report
    // without failing the control.
    messages += kCRLF + answer;
  }
  if (LKKCheckOK) {
    MsgBox(QStringLiteral("При формалния контрол на решение на ЛКК не са открити грешки."), vbOKOnly);
    // A passed control with nothing from the portal ends here without a report; if the portal did
    // write something, the report is still made so that the user can read it.
    if (answer.trimmed().isEmpty()) return QStringLiteral("0");
  }
  QString path;
  const QString written = WriteLKKReport(reportName, messages, Clock::now(), path);
  // The writer's leading status character is cut off, because the prefix in failed already brings
  // its own "1".
  if (written != QLatin1String("0")) return failed + written.mid(1);
  const QString where = LKKCheckOK ? QStringLiteral("Файлът с установените грешки при проверката в ЗКФ се намира в ")
                                   : QStringLiteral("Файлът с установените грешки се намира в ");
  if (MsgBox(where + QDir::toNativeSeparators(path) + QStringLiteral(".") + kCRLF +
                 QStringLiteral("Желаете ли да го отворите?"),
             vbYesNo + vbQuestion) != vbNo)
    openReport(path);
  // Also returned when rules failed: the control itself ran to its end, and callers must read
  // LKKCheckOK for the verdict.
  return QStringLiteral("0");
}

}  // namespace

QString RunCheckLKK(const LKKFormValues& form, double mode, const std::function<LKKPortalAnswer()>& portalCheck,
                    const std::function<void(const QString& path)>& openReport) {
  // Lowered before anything can throw, so a pass from an earlier decision cannot carry over to
  // this one.
  LKKCheckOK = false;
  // A failure inside (the portal's check, a file) ends the control; the flag
  // keeps what it held at that moment.
  try {
    return runControl(form, mode, portalCheck, openReport);
  } catch (const std::exception& e) {
    return QStringLiteral("1Грешка при проверка на реш. на ЛКК: ") + QString::fromUtf8(e.what());
  }
}
