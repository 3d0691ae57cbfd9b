// The formal control of an ЛКК decision: each rule from a valid decision,
// and the outcome, report file and offer of the whole control.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <map>
#include <stdexcept>

#include "common/core/shared.h"
#include "lkk/store/core/lkkchecks.h"
#include "platform/core/clock.h"
#include "platform/core/cp1251.h"
#include "platform/core/msgbox.h"
#include "samples.h"
#include "support/fixture.h"

namespace {

// The message of each rule, as the user reads it.
const std::map<int, QString> kMessage = {
    {1, "Не е попълнен номер от книгата за решения на ЛКК."},
    {2, "Не е попълнена или некоректна дата от книгата за решения на ЛКК."},
    {3, "Не е попълнено наименование на лечебното заведение или е попълнено некоректно."},
    {4, "Не е попълнен или некоректен регистрационен номер на лечебно заведение."},
    {5, "Не е попълнен адрес на лечебното заведение."},
    {6, "Не е направен избор за вид ЛКК."},
    {7, "Не е въведен вид ЛКК."},
    {8, "Не е попълнена или некоректна дата на заседание на ЛКК."},
    {52, "Дата на заседание на ЛКК се различава от дата на решението."},
    {9, "Не е попълнен номер на заседание на ЛКК."},
    {10, "Не е попълнена фамилия на председател на ЛКК."},
    {12, "Не е попълнен или некоректен УИН на председател на ЛКК."},
    {15, "Не е попълнен или некоректен УИН на член на ЛКК-1."},
    {16, "Не е попълнена фамилия на трети член на специализирана ЛКК."},
    {17, "Не е попълнена специалност на трети член на специализирана ЛКК."},
    {18, "Не е попълнен или некоректен УИН на трети член на специализирана ЛКК."},
    {19, "Не е попълнен входящ номер на жалбата в лечебното заведение."},
    {20, "Не е попълнена или некоректна дата от жалбата в лечебното заведение."},
    {21, "Не е избран тип на жалбоподателя."},
    {22, "Не е попълнен жалбоподател."},
    {23, "Не е попълнено или некоректно основание на жалбата."},
    {24, "Не е попълнен номер на обжалвания болничния лист."},
    {25, "Некоректен по структура, тип, дължина и/или съдържание уникален номер на болничен лист."},
    {26, "Не е попълнено наименование на лечебното заведение, издало болничния лист."},
    {27, "Непопълнен или некоректен регистрационен номер на лечебно заведение, издало болничния лист."},
    {28, "Не е попълнен адрес на лечебното заведение, издало болничния лист."},
    {29, "Не е попълнена или некоректна дата на начало на отпуск."},
    {30, "Не е попълнена или некоректна дата на край на отпуск."},
    {31, "Некоректен период на отпуск."},
    {32, "Не е попълнен брой дни във временна неработоспособност по болничен лист."},
    {33, "Продължителността не съответства на времето от началото до края на отпуска."},
    {34, "Не е попълнено име на осигурения."},
    {35, "Не е попълнен адрес на осигурения."},
    {36, "Не е избран видът на личния идентификатор на осигурения."},
    {37, "Не е попълнен или некоректен личен идентификатор на осигурения."},
    {38, "Не е попълнено наименование на работодателя."},
    {39, "Не е попълнен адрес на работодателя."},
    {41, "Непопълнен код по МКБ."},
    {40, "Некоректен код по МКБ."},
    {404, "Некоректен код по МКБ(4)."},
    {405, "Некоректен код по МКБ(5)."},
    {42, "Не са попълнени данни за изследвания (документи)."},
    {43, "Не е избрано заключение на ЛКК."},
    {44, "Не е попълнена или некоректна дата на начало на частично потвърден период."},
    {45, "Не е попълнена или некоректна дата на края на частично потвърден период."},
    {46, "Некоректен частично потвърден период."},
    {49, "Не е попълнен брой на потвърдените частично дни."},
    {47, "Некоректен брой на потвърдените частично дни."},
    {48, "Некоректен брой на потвърдените частично дни."},
    {50, "Не са попълнени мотиви за заключението на ЛКК."},
    {51, "Не е попълнен или некоректен брой екземпляри, в които е издадено решението на ЛКК."},
};

// The text of the control's messages for these rules, rule 1 passed.
QString expected(const QList<int>& rules) {
  // Rule messages are joined with a leading line end, so expected({3, 5}) is CRLF, message 3,
  // CRLF, message 5. That holds while rule 1 passes; a test where rule 1 fails has to put its
  // message in front itself. The list must be in the order the control reports, and a number
  // missing from kMessage makes at() throw.
  QString text;
  for (int r : rules) text += "\r\n" + kMessage.at(r);
  return text;
}

using Change = std::function<void(LKKFormValues&)>;
// The literal is decoded from UTF-8 before it is cut into boxes, because a Cyrillic letter takes
// two bytes there and has to land in one box.
QStringList row(const char* text) { return boxRow(QString::fromUtf8(text)); }
// Changes the kind and nothing else. Used alone it brings up rules 16, 17 and 18, since the sample
// decision has no third member.
void specialised(LKKFormValues& f) { f.cboVidLKK = {1, "специализирана", 1}; }
// Fills what rules 16 to 18 ask for. The УИН must differ from those of the chairman and the first
// member, or the duplicate check reports it.
void thirdMember(LKKFormValues& f) {
  f.txtLekar3Fam = "Щерев";
  f.txtLekar3Spec = "хирург";
  f.txtUIN2 = row("1000000003");
}

// The baseline for the tables below: they name just the messages a change adds, so a fault in the
// sample form itself would show up in nearly every case.
TEST(LKKRules, AValidDecisionPasses) { EXPECT_EQ(LKKRuleMessages(sampleForm()), QString()); }

TEST(LKKRules, TheFirstRuleStartsTheTextWithoutALineEnd) {
  LKKFormValues f = sampleForm();
  // Blanks alone count as an empty number.
  f.txtReshNom = "   ";
  EXPECT_EQ(LKKRuleMessages(f), kMessage.at(1));
  f.txtLZIme.clear();
  // The first message opens the text bare and the next one brings its own line end, hence message
  // 1 in front of expected({3}).
  EXPECT_EQ(LKKRuleMessages(f), kMessage.at(1) + expected({3}));
}

TEST(LKKRules, EachChangeGivesItsMessages) {
  struct Case {
    const char* change;
    Change apply;
    // In the order the messages appear in the text, which is not numeric: a missing count of
    // confirmed days gives 49 before 47. A number may also occur twice, as 25 does for an appealed
    // number with two letters inside.
    QList<int> rules;
  };
  // One change can break several rules, and an early fault can silence a later one. An invalid
  // leave start gives 29 and also 46, as the confirmed part no longer lies in a valid leave, but
  // no day count (33) follows. A confirmed part outside the leave gives 46 without 47. A shared
  // УИН is reported for both holders, yet when all three members share one, the messages are 12
  // and 15 without 18.
  const Case cases[] = {
      {"decision date with a blank box", [](auto& f) { f.txtPer1[3] = " "; }, {2, 52}},
      {"decision and sitting dates untouched",
       [](auto& f) { f.txtPer1 = f.txtPerB1 = row("ддммгггг"); },
       {2, 8, 20, 31}},  // the untouched sitting lies before the complaint and the leave
      {"sitting on another day", [](auto& f) { f.txtPerB1 = row("08042014"); }, {52}},
      {"institution name", [](auto& f) { f.txtLZIme = " "; }, {3}},
      {"institution number short", [](auto& f) { f.txtBolnicaNom[9] = ""; }, {4}},
      {"institution town", [](auto& f) { f.txtBolNasMiasto = ""; }, {5}},
      {"kind typed with blanks", [](auto& f) { f.cboVidLKK = {-1, " Обща ", 0}; }, {}},
      {"kind typed wrong", [](auto& f) { f.cboVidLKK = {-1, "общо", 0}; }, {6}},
      {"kind text", [](auto& f) { f.txtVidLKK = ""; }, {7}},
      {"sitting number", [](auto& f) { f.txtZasedNom = ""; }, {9}},
      {"chairman", [](auto& f) { f.txtLekar1Fam = ""; }, {10}},
      {"specialised without a third member", specialised, {16, 17, 18}},
      {"specialised typed with a trailing blank",
       [](auto& f) { f.cboVidLKK = {-1, "специализирана ", 0}; },
       {16, 17, 18}},
      {"specialised with a third member", [](auto& f) { specialised(f), thirdMember(f); }, {}},
      {"specialised without its kind text",
       [](auto& f) { specialised(f), f.txtVidLKK = ""; },
       {7}},
      {"chairman and member with one УИН", [](auto& f) { f.txtUIN1 = f.txtUIN; }, {12, 15}},
      {"three members with one УИН",
       [](auto& f) { specialised(f), thirdMember(f), f.txtUIN1 = f.txtUIN2 = f.txtUIN; },
       {12, 15}},
      {"member and third member with one УИН",
       [](auto& f) { specialised(f), thirdMember(f), f.txtUIN2 = f.txtUIN1; },
       {15, 18}},
      {"no complaint number: its date is not looked at",
       [](auto& f) { f.txtJalbaNom = "", f.txtPer2 = row("ддммгггг"); },
       {19}},
      {"complaint after the sitting", [](auto& f) { f.txtPer2 = row("08042014"); }, {20}},
      {"complaint on the day of the sitting", [](auto& f) { f.txtPer2 = row("07042014"); }, {}},
      {"no filer type", [](auto& f) { f.cboVidJalba = {-1, "", 0}; }, {21}},
      {"filer АСП needs no name", [](auto& f) { f.cboVidJalba = {3, "АСП", 4}, f.txtJalbaOt = ""; }, {}},
      {"filer Други needs a name", [](auto& f) { f.cboVidJalba = {6, "Други", 7}, f.txtJalbaOt = ""; }, {22}},
      {"no legal ground", [](auto& f) { f.Combo2 = {-1, "", 0}; }, {23}},
      {"no appealed number", [](auto& f) { f.txtKelv = QStringList(12); }, {24}},
      {"appealed number of eleven", [](auto& f) { f.txtKelv[11] = ""; }, {25}},
      {"appealed number begins with a digit", [](auto& f) { f.txtKelv = row("120141234567"); }, {25}},
      {"appealed number with two letters inside", [](auto& f) { f.txtKelv = row("EA0191234B67"); }, {25, 25}},
      {"appealed number with a Cyrillic series", [](auto& f) { f.txtKelv = row("Е20141234567"); }, {}},
      {"issuer name", [](auto& f) { f.txtLZOt = ""; }, {26}},
      {"issuer number", [](auto& f) { f.txtBolnicaNomOt[0] = " "; }, {27}},
      {"issuer town", [](auto& f) { f.txtBolNasMiasto1 = ""; }, {28}},
      {"leave start with a one-digit day", [](auto& f) { f.txtStartSick = row("5 032014"); }, {33}},
      {"leave start invalid", [](auto& f) { f.txtStartSick = row("32032014"); }, {29, 46}},
      {"leave end before its start", [](auto& f) { f.txtStartWork1 = row("19032014"); }, {31, 46}},
      {"leave start after the sitting",
       [](auto& f) { f.txtStartSick = row("08042014"), f.txtStartWork1 = row("09042014"); },
       {31, 46}},  // no day count after a wrong period
      {"leave end untouched", [](auto& f) { f.txtStartWork1 = row("ддммгггг"); }, {30, 46}},
      {"no leave days", [](auto& f) { f.txtSickDays = QStringList(3); }, {32, 48}},
      {"leave days one short", [](auto& f) { f.txtSickDays = row("9"); }, {33}},
      {"insured first name", [](auto& f) { f.txtEGNIme1 = ""; }, {34}},
      {"insured town", [](auto& f) { f.txtEGNNasMiasto = ""; }, {35}},
      {"no identifier kind", [](auto& f) { f.chkEGN = false; }, {36}},
      {"ЕГН with a wrong check digit", [](auto& f) { f.txtEGN = row("7501010011"); }, {37}},
      {"ЕГН of nine", [](auto& f) { f.txtEGN[9] = ""; }, {37}},
      {"ЛНЧ of any ten characters", [](auto& f) { f.chkEGN = false, f.chkLNCH = true, f.txtEGN = row("ABCDEFGHIJ"); }, {}},
      {"employer", [](auto& f) { f.txtFirmName = ""; }, {38}},
      {"employer town", [](auto& f) { f.txtFirmNasMiasto = ""; }, {39}},
      {"no documents", [](auto& f) { f.txtDocs = "  "; }, {42}},
      {"no conclusion: no partly confirmed period either",
       [](auto& f) { f.cboReshenie = {-1, "", 0}, f.txtSickDays1 = QStringList(3); },
       {43}},
      {"confirmed in full with the period untouched",
       [](auto& f) {
         // Full confirmation switches off the rules on the partly confirmed period. The next case
         // leaves the same boxes untouched under a partial confirmation and gets 44, 45 and 49; 47
         // stays away there because without valid dates there is no period to count.
         f.cboReshenie = {0, "потвърждава", 1};
         f.txtStartSick1 = f.txtStartWork11 = row("ддммгггг");
         // Three empty strings rather than an empty list, so the row keeps its number of boxes.
         f.txtSickDays1 = QStringList(3);
       },
       {}},
      {"confirmed in part with the period untouched",
       [](auto& f) { f.txtStartSick1 = f.txtStartWork11 = row("ддммгггг"), f.txtSickDays1 = QStringList(3); },
       {44, 45, 49}},
      {"confirmed in part without days", [](auto& f) { f.txtSickDays1 = QStringList(3); }, {49, 47}},
      {"three days confirmed", [](auto& f) { f.txtStartWork11 = row("22032014"), f.txtSickDays1 = row("3"); }, {}},
      {"two days for three", [](auto& f) { f.txtStartWork11 = row("22032014"), f.txtSickDays1 = row("2"); }, {47}},
      {"confirmed part starts before the leave", [](auto& f) { f.txtStartSick1 = row("19032014"); }, {46}},
      {"confirmed part ends after the leave", [](auto& f) { f.txtStartWork11 = row("30032014"); }, {46}},
      {"confirmed part ends before it starts", [](auto& f) { f.txtStartWork11 = row("19032014"); }, {46}},
      {"more days confirmed than appealed", [](auto& f) { f.txtSickDays1 = row("11"); }, {47, 48}},
      {"leap year: 28 February to 1 March is three days",
       [](auto& f) {
         // Both dates move together, as a sitting on another day than the decision breaks rule 52.
         // They must also move to 2024, because a leave that starts after the sitting breaks rule
         // 31.
         f.txtPer1 = f.txtPerB1 = row("15032024");
         // Both end days count: 20 to 29 February is ten days and 1 to 10 March another ten, which
         // makes the 20 typed here.
         f.txtStartSick = row("20022024"), f.txtStartWork1 = row("10032024"), f.txtSickDays = row("20");
         // 28 February, 29 February and 1 March make three days; in a common year the same dates
         // would make two.
         f.txtStartSick1 = row("28022024"), f.txtStartWork11 = row("01032024"), f.txtSickDays1 = row("3");
       },
       {}},
      {"no motives", [](auto& f) { f.txtMotivi = " "; }, {50}},
      {"one copy", [](auto& f) { f.txtKopie = "1"; }, {51}},
      {"no copies", [](auto& f) { f.txtKopie = ""; }, {51}},
      {"copies as a letter", [](auto& f) { f.txtKopie = "x"; }, {51}},
      {"nine copies", [](auto& f) { f.txtKopie = "9"; }, {}},
  };
  for (const Case& c : cases) {
    // A fresh form for every case, so that changes do not pile up.
    LKKFormValues f = sampleForm();
    c.apply(f);
    // Compared as std::string so that a failure prints readable Cyrillic text.
    EXPECT_EQ(LKKRuleMessages(f).toStdString(), expected(c.rules).toStdString()) << c.change;
  }
}

TEST(LKKRules, DiagnosisCodes) {
  // A code must begin with a Latin letter, in either case, and two digits, otherwise 40. Some
  // codes are complete with three characters (A09, Z34, R99), while A01 needs more and gives 404.
  // A fourth character other than a point gives 404 as well, as in A091. Once the point is there,
  // a digit must follow it: A09. and A01.X give 405, A01.1 passes. An empty code gives 41 and no
  // format message.
  const std::pair<const char*, QList<int>> cases[] = {
      {"", {41}},      {"A09", {}},     {"a09", {}},      {"Z34", {}},   {"R99", {}},    {"A01", {404}},
      {"A091", {404}}, {"A09X", {404}}, {"A09.", {405}},  {"A01.X", {405}}, {"A01.1", {}}, {"V01.1", {}},
      {"1A0", {40}},   {"AB1", {40}},   {"Б09.1", {40}},  {"A0", {40}},
  };
  for (const auto& [code, rules] : cases) {
    LKKFormValues f = sampleForm();
    f.txtDiagMKB = row(code);
    EXPECT_EQ(LKKRuleMessages(f).toStdString(), expected(rules).toStdString()) << code;
  }
}

// The whole control: outcome, report file and offer.
class LKKControlTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The report's file name holds the date and time to the second, so the clock must stand still
    // for report() to find the file.
    Clock::setFake(QDateTime(QDate(2019, 12, 30), QTime(14, 5, 33)));
  }
  // Runs the control with a portal that gives the set answer and an opener that notes the path
  // instead of starting a program. Mode 0 leaves the portal alone and mode 1 asks it. The counters
  // are reset first, so they describe the latest run. The callbacks hold references to this call's
  // arguments and must not be kept after it returns.
  QString run(const LKKFormValues& f, double mode, LKKPortalAnswer answer = {}) {
    portalAsked = 0;
    opened.clear();
    return RunCheckLKK(
        f, mode,
        [&] {
          ++portalAsked;
          return answer;
        },
        [&](const QString& path) { opened << path; });
  }
  // The name is LKK, the decision number and the appealed number joined by underscores; the time
  // is written with underscores too, since a Windows file name cannot hold a colon.
  QByteArray report(const QString& name) const {
    return readFile("Yovra/ErrFiles/" + name + "_ErrResults_30-12-2019 14_05_33.err");
  }
  // A report is windows-1251 text closed by the byte 0x1A and a line end. These are the three
  // characters that lastReport() in the forms' fixture chops off.
  static QByteArray bytes(const QString& text) { return cp1251::encode(text) + "\x1a\r\n"; }
  QString errFiles() const { return appPath() + "/Yovra/ErrFiles/"; }

  int portalAsked = 0;
  QStringList opened;
};

const QString kPassed = "При формалния контрол на решение на ЛКК не са открити грешки.";
// Ends its own line, and a message that begins with a line end therefore leaves an empty line
// under the heading.
const QString kHeader = "Открити са следните грешки:\r\n";

TEST_F(LKKControlTest, APassedLocalControlOnlySaysSo) {
  EXPECT_EQ(run(sampleForm(), 0), "0");
  EXPECT_TRUE(LKKCheckOK);
  EXPECT_EQ(portalAsked, 0);
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{kPassed});
  // The folder itself must be missing: a passed control does not even create it.
  EXPECT_FALSE(QDir(errFiles()).exists()) << "no report file";
}

TEST_F(LKKControlTest, FailedRulesGoToTheReportAndItIsOffered) {
  LKKFormValues f = sampleForm();
  f.txtLZIme.clear();
  // The answer has to be queued before the run, as the control asks while it is running.
  MsgBoxSeam::answerNext(vbYes);
  // "0" means that the control ran to its end, not that the decision passed. The verdict is in
  // LKKCheckOK.
  EXPECT_EQ(run(f, 0), "0");
  EXPECT_FALSE(LKKCheckOK);
  EXPECT_EQ(report("LKK_12_E20141234567"), bytes(kHeader + expected({3})));
  const QString path = errFiles() + "LKK_12_E20141234567_ErrResults_30-12-2019 14_05_33.err";
  ASSERT_EQ(MsgBoxSeam::shown().size(), 1);
  EXPECT_EQ(MsgBoxSeam::shown()[0].prompt,
            "Файлът с установените грешки се намира в " + path + ".\r\nЖелаете ли да го отворите?");
  EXPECT_EQ(MsgBoxSeam::shown()[0].style, vbYesNo + vbQuestion);
  // The path offered in the question and the path handed to the opener must be the same.
  EXPECT_EQ(opened, QStringList{path});

  // "No" leaves the file unopened; it stays.
  MsgBoxSeam::answerNext(vbNo);
  // The clock has not moved, so this run names the same file. run() has emptied the list of opened
  // paths, and what is checked next belongs to the refusal.
  EXPECT_EQ(run(f, 0), "0");
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(QFile::exists(path));
}

TEST_F(LKKControlTest, TheReportNameNeverLeavesErrFiles) {
  LKKFormValues f = sampleForm();
  // A slash taken as it is would point into a subfolder LKK_15, so it becomes an underscore in the
  // name.
  f.txtReshNom = "15/2014";
  // The last part of the name comes from this label, not from the boxes of the appealed number,
  // which stay valid here and raise no message.
  f.lblKelv = "болничен лист №";
  // Some rule has to fail, or no report would be written and there would be no name to look at.
  f.txtKopie.clear();
  MsgBoxSeam::answerNext(vbNo);
  EXPECT_EQ(run(f, 0), "0");
  EXPECT_EQ(report("LKK_15_2014_болничен лист №"), bytes(kHeader + expected({51})));
}

TEST_F(LKKControlTest, ThePortalsAnswerJoinsTheOutcome) {
  struct Case {
    const char* name;
    bool localFault;
    // The text and the refusal flag. Either can fail the control: the flag whatever the text says,
    // or a text that reports errors of the formal control with the flag unset. Any other text is a
    // remark, which is written to the file and lets the decision pass. With a local fault even an
    // empty answer is joined on, which leaves one more line end in the file.
    LKKPortalAnswer answer;
    bool passed;
    QString file;  // the messages after the header, "" for no file
  };
  const QString remark = "Открити са следните несъответствия: ЕГН, липсва";
  const QString errors = "Грешки при формалния контрол: липсва ЕГН";
  const Case cases[] = {
      {"passed, nothing from the portal", false, {}, true, ""},
      {"passed, a remark from the portal", false, {remark, false}, true, "\r\n" + remark},
      {"portal's formal control found errors", false, {errors, false}, false, "\r\n" + errors},
      {"portal refused the decision", false, {"Липсва осигурителен стаж", true}, false,
       "\r\nЛипсва осигурителен стаж"},
      {"no answer from the portal", false, {"Няма отговор от портала.", true}, false,
       "\r\nНяма отговор от портала."},
      {"missing certificate", false, {"1Липсва сертификат!", false}, true, "\r\n1Липсва сертификат!"},
      {"local fault and an empty answer", true, {}, false, expected({3}) + "\r\n"},
  };
  for (const Case& c : cases) {
    // All cases share one file name under the fixed clock, so a report left by the previous case
    // could be taken for this one's.
    QDir(errFiles()).removeRecursively();
    MsgBoxSeam::clearShown();
    LKKFormValues f = sampleForm();
    if (c.localFault) f.txtLZIme.clear();
    EXPECT_EQ(run(f, 1, c.answer), "0") << c.name;
    EXPECT_EQ(portalAsked, 1) << c.name;
    EXPECT_EQ(LKKCheckOK, c.passed) << c.name;
    const QStringList texts = MsgBoxSeam::texts();
    // The message of a passed control comes first, before the offer to open a file with remarks.
    // value(0) gives an empty string when nothing was shown.
    EXPECT_EQ(texts.value(0) == kPassed, c.passed) << c.name;
    if (c.file.isEmpty()) {
      EXPECT_FALSE(QDir(errFiles()).exists()) << c.name;
      continue;
    }
    EXPECT_EQ(report("LKK_12_E20141234567"), bytes(kHeader + c.file)) << c.name;
    // The offer depends on the verdict: after a pass the file can hold just the portal's remarks,
    // and the text speaks of the check in ЗКФ.
    EXPECT_TRUE(texts.last().startsWith(c.passed ? "Файлът с установените грешки при проверката в ЗКФ се намира в "
                                                 : "Файлът с установените грешки се намира в "))
        << c.name;
  }
}

TEST_F(LKKControlTest, AFailureInsideEndsTheControl) {
  // Called directly because the portal of run() can only answer, not throw. The exception must not
  // reach the caller; it comes back as "1" followed by the error text.
  const QString result = RunCheckLKK(
      sampleForm(), 1, []() -> LKKPortalAnswer { throw std::runtime_error("browser gone"); },
      [](const QString&) {});
  EXPECT_EQ(result, "1Грешка при проверка на реш. на ЛКК: browser gone");
  // The local rules had passed when the portal failed.
  EXPECT_TRUE(LKKCheckOK);

  // A plain file under the folder's name makes it impossible to write the report. The form needs a
  // fault for this, as a passed local control writes nothing.
  writeFile("Yovra/ErrFiles", "a file where the folder should be");
  LKKFormValues f = sampleForm();
  f.txtLZIme.clear();
  // Only the beginning is compared; the rest depends on how the write failed.
  EXPECT_TRUE(run(f, 0).startsWith("1Грешка при проверка на реш. на ЛКК: "));
  // The failed verdict stands although its report could not be written.
  EXPECT_FALSE(LKKCheckOK);
}

}  // namespace
