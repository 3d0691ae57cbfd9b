// The rules of the formal control, one row per rule: what is changed in a
// valid sick leave typed into the forms, and the one message it draws
// (blocking, collected into the report, or a warning). Rules that depend on
// each other have their edge cases as rows of the same table.
#include <QDate>
#include <functional>

#include "control_fixture.h"

namespace {

// The four outcomes differ in where the text appears and whether the leave passes. Block shows its
// message in a box and fails without a report. Collect fails with the messages in the report file
// and one box naming that file. Warn shows its message and still ends with the passing box.
enum class Kind { Pass, Block, Collect, Warn };

// One row of the table. The test fills a valid leave for who, runs change on it, runs the control
// and compares the result with kind and messages.
struct Case {
  // Becomes part of the GoogleTest name, so it must be unique in the table and use only letters,
  // digits and underscores.
  const char* name;
  Issuer who;
  std::function<void()> change;
  Kind kind;
  // Compared as a whole list, so the order and repeated entries matter. Passing rows leave it
  // empty.
  QStringList messages;
  std::function<void()> also = nullptr;  // further expectations after the run
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Case. Without it
// a failing row would be printed as raw bytes instead of its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

using T = ControlTest;
frmTarvelist2014& F() { return frmTarvelist2014::instance(); }
void row(const ControlArray<TextBox>& r, const QString& text) { EntryFormTest::fillRow(r, text); }
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// A leave of n days from 16.03.26, all of them in the home regime.
void days(int n) {
  // The end day belongs to the leave, hence n - 1. For 46 days the end is 16.03.26 plus 45 days,
  // 30.04.26, and for one day the start and end are equal.
  const QDate end = QDate(2026, 3, 16).addDays(n - 1);
  // This writes n as the total and as the home regime days. Rows that split the days or move them
  // to hospital must therefore do so after calling days(). The issue date stays 16.03.26, the day
  // the leave starts.
  T::period(QStringLiteral("160326"), end.toString(QStringLiteral("ddMMyy")), n);
}
// The patient is changed to a woman first, because reason 14 for a man draws a message of its own.
// The term date is the one further field this reason needs. Rows lengthen the leave around the
// limit: 45 days pass, while 46 draw two messages, as two separate rules test the same limit.
void pregnancy() {
  T::woman();
  T::reason(QStringLiteral("14"));
  row(F().txtDataTermin, QStringLiteral("010926"));
}
// Reason 15 needs both a term date and a delivery date. The delivery on 01.03.26 lies before the
// start of the leave on 16.03.26, since a later one is reported as incorrect. The limit is 93
// days: 94 draw two messages from two rules.
void maternity() {
  T::woman();
  T::reason(QStringLiteral("15"));
  row(F().txtDataTermin, QStringLiteral("010326"));
  row(F().txtDataDelivery, QStringLiteral("010326"));
}
void childCare() {  // maternity with the note of art. 167 and the child's name
  maternity();
  // Note 19 makes the name of the child compulsory. Leaving this line out gives exactly the case
  // C17_child_name.
  F().txtBolenIme3->setText(QStringLiteral("ПЕТРОВА"));
  T::takeNotes({19});
}
// Months of people born from 2000 on are coded with 40 added, so 46 is June. The weighted sum is
// 125, 125 % 11 is 4, and the number is 1546101234. The child is 10 during the leave, well within
// the limit of reason 26.
QString child() { return T::egn(QStringLiteral("154610"), QStringLiteral("123")); }  // born 10.06.2015
// Reason 25 with the home regime typed by fillValid() draws kC16, so the five days are moved to
// hospital. The 5 must match the total of the valid leave; rows with another length need their own
// regime days.
void family25(const QString& id) {
  T::familyMember(QStringLiteral("25"), id);
  T::hospitalOnly(5);
}
// Raises the last digit by one, with 9 turning into 0, so the number keeps ten digits and its
// birth date and sex but no longer matches its check digit. For example 9005200420 becomes
// 9005200421.
QString badCheckDigit(const QString& id) {
  return id.left(9) + QString::number((id.right(1).toInt() + 1) % 10);
}

// Reason 14 uses one text for a missing and for an impossible term date. The two texts for reason
// 15 differ from it and from each other in wording and punctuation, so those rows spell theirs out
// instead of sharing this constant.
const QString kTermin14 = S(
    "Не е попълнена или некоректна дата на термин при причина за неработоспособността 14 - бременност и "
    "15-майчинство, с изключение на бележка с код 12 - За гледане на дете - и бележка с код 13 - За гледане на "
    "дете по чл. 167 КТ.");
// Expected for a missing delivery date, for an impossible one such as 30.02.26, and for one after
// the start of the leave.
const QString kDelivery = S(
    "Не е попълнена или некоректна дата на раждане при причина за неработоспособността 15 - майчинство.");
// With the leave from 16.03 to 20.03.26, the dates 15.03 and 16.03 draw this message. A date after
// the end, 25.03, passes in spite of the wording, and so does 16.03 itself when the leave lasts
// one day.
const QString kExamOutside = S("Датата за явяване на преглед е извън периода на отпуска.");
// Shared by a decision number without a date and by an impossible date. An impossible date without
// a number adds it after the message about the missing number.
const QString kTelkDate =
    S("Не е попълнена или некоректна дата на решение на ТЕЛК при попълнен номер на решение на ТЕЛК.");
// Covers the second and third members together and appears once even when both numbers are
// incomplete. The first member has a separate text.
const QString kUin = S("Не е попълнен или некоректен УИН на лекар, член на ЛКК.");
const QString kFam = S("Не е попълнена фамилия на лекар, член на ЛКК.");
// The same wording is used by two rules of different weight: a total that contradicts the period
// blocks, while a total that contradicts the regime days merely warns. The kind of the row tells
// them apart.
const QString kDays40 = S("Всичко отпуск в календарни дни не отговаря на сбора от дните във всички режими.");
// Covers codes of the wrong form and codes that need a further digit: J18 fails and J18.9 passes,
// while a09 may stand alone, in lower case too. A well-formed external cause such as x59.0 gets a
// different text.
const QString kBadMkb = S("Некоректен код по МКБ.");
// Differs from kC4 just in the last word, НМЕ11 against НМЕ, so the two are easily swapped. Where
// both are expected, kC4 comes first.
const QString kC5 = S("Броят дни надвишава 30 при болничен лист, издаден от ЛКК, без да са налице болничен режим или "
                      "изключения по НМЕ11.");
const QString kC4 = S("Броят дни надвишава 30 при болничен лист, издаден от ЛКК, без да са налице болничен режим или "
                      "изключения по НМЕ.");
// One text for an identifier that is empty, too short or has a wrong check digit. In these cases
// no age message follows, because the age rules need a valid birth date.
const QString kFamilyId = S(
    "Не е попълнен или некоректен личен идентификатор на болния при случаите на причини за неработоспособността 25, "
    "26 и 27 или бележки свързани с гледане или придружаване на болен член от семейството.");
// Reason 25 accepts the days wholly in hospital, or wholly in the free regime ticked with
// chkSickMode[6]. Home days, or hospital days mixed with chkSickMode[5], draw this.
const QString kC16 = S(
    "Не са попълнени брой дни само в болничен режим при причина 25 - придружаване на дете до 3-годишна възраст в "
    "болнично заведение или само свободен без право да напуска населеното място.");
// The general limit for a single doctor: 14 days pass and 15 do not. Reasons 16 and 26 have their
// own texts, so their rows do not use this one.
const QString kOver14 = S("При еднолично издаден броят дни не може да надвишава 14.");
// Measured from the start on 16.03.26: issue on 15.03 passes, while 14.03 and 18.03 are two days
// off and draw this. A correction issued on 18.03 is exempt.
const QString kC30 = S("Некоректна дата на издаване спрямо началото на неработоспособността.");
// Follows the specific message when a single doctor fills in a decision number. It stands alone
// when just a blank is typed in one box of the ТЕЛК date, so a space there counts as data.
const QString kC33 =
    S("При въведени данни за решение на ЛКК/ ТЕЛК не е отбелязан маркер за издаден БЛ от членове на ЛКК.");
// Month 43 in the rows is March 2008. Someone born on 05.03.2008 turned 18 before the leave began
// and passes, while someone born on 20.03.2008 is still 17 on 16.03.26 and draws this.
const QString kC24 = S("При причина 27 - придружаване и гледане на болен над 18-годишна възраст, възрастта на болния е "
                       "под или 18 г.");
const QString kC34 = S("При причина 25 - придружаване на дете до 3 годишна възраст в болнично заведение, възрастта на "
                       "детето е над 3 години.");
// Common beginning of two messages, one for a leave starting before the birth and one for a child
// older than 90 days. The space at the end is part of the expected text.
const QString kChildNotes = S("При стойност в Бележки `За гледане на дете`, `За гледане на дете по чл. 167 КТ` или `За "
                              "гледане на дете по чл. 163, ал.7 от КТ` ");

const Issuer D = Issuer::Doctor, L = Issuer::Commission, C = Issuer::Correction;

// The changes are stored as functions, since the forms must be filled before they can be altered;
// building the table runs none of them. Numbers in the rows are measured against the valid leave:
// five days from 16.03.26 to 20.03.26 in the home regime, issued on 16.03.26 to a man born on
// 20.05.1990. A new row should disturb just the rule it names, and list several messages in the
// order of the report.
std::vector<Case> Cases() {
  return {
      {"valid_doctor", D, [] {}, Kind::Pass, {}},
      {"valid_commission", L, [] {}, Kind::Pass, {}},
      {"valid_correction", C, [] {}, Kind::Pass, {}},

      // The sick leave being replaced (correction mode only).
      {"A0_1_series", C, [] { frmBLNull::instance().txtKelv[0]->setText("X"); }, Kind::Block,
       {S("Грешна серия на БЛ за анулиране!")}},
      {"A0_1_cyrillic_P_passes", C, [] { frmBLNull::instance().txtKelv[0]->setText(S("Р")); }, Kind::Pass, {}},
      {"A0_2_digits", C, [] { frmBLNull::instance().txtKelv[5]->setText(""); }, Kind::Block,
       {S("Грешен номер на болничен лист за анулиране!")}},
      {"A0_4_institution", C, [] { frmBLNull::instance().txtBolnicaNom[9]->setText(""); }, Kind::Block,
       {S("Непълен рег. номер на леч. заведение.")}},
      {"A0_5_reason", C, [] { frmBLNull::instance().txtReasonDel->setText("  "); }, Kind::Block,
       {S("Не е въведена причина за анулиране на БЛ.")}},

      // Number, parties and issue data.
      {"A1_series", D, [] { F().txtKelv[0]->setText("P"); }, Kind::Block, {S("Грешна серия на болничен лист!")}},
      {"A1_lower_cyrillic_passes", D, [] { F().txtKelv[0]->setText(S("е")); }, Kind::Pass, {}},
      {"A2_digits", D, [] { F().txtKelv[4]->setText(""); }, Kind::Block, {S("Грешен номер на болничен лист!")}},
      {"A4_diagnosis", D, [] { row(F().txtDiagMKB, ""); }, Kind::Block, {S("Не е въведена диагноза!")}},
      {"A5_ambulatory_list", D, [] { F().txtNomAmbList->setText(" "); }, Kind::Collect,
       {S("Не е въведен № на амбулаторен лист.")}},
      {"A6_case_history", D, [] { T::hospitalOnly(5); F().txtIstoiria->setText(""); }, Kind::Collect,
       {S("Не е въведенa история на заболяването.")}},
      {"A7_primary", D, [] { F().option1->setValue(0); }, Kind::Block,
       {S("Не е отбелязан видът на БЛ - първичен/ продължение!")}},
      {"A8_identifier_kind", D, [] { F().chkEGN->setValue(0); }, Kind::Block,
       {S("Не е отбелязан вид на идентификатора - ЕГН/ ЛНЧ!")}},
      {"A9_identifier_length", D, [] { F().txtEGN[9]->setText(""); }, Kind::Block,
       {S("Некоректна дължина на идентификатора на пациента!")}},
      {"A10_egn", D, [] { row(F().txtEGN, badCheckDigit(T::egn("900520", "042"))); }, Kind::Collect,
       {S("Некоректен ЕГН на пациента.")}},
      {"A9_lnch_skips_egn_rules", D,
       [] {
         // With this kind of identifier the ЕГН rules do not apply. Read as an ЕГН the number
         // would fail, because the weighted sum of its first nine digits is 285, 285 % 11 is 10,
         // and the check digit would have to be 0 instead of 1.
         F().chkLNCH->setValue(1);
         row(F().txtEGN, "1234567891");
       },
       Kind::Pass, {}},
      {"A11_sex", D, [] { F().chkM->setValue(0); }, Kind::Collect, {S("Не е избран пол на осигурения.")}},
      {"A12_sex_against_egn", D, [] { F().chkF->setValue(1); }, Kind::Collect,
       {S("Несъответствие между отбелязания пол на пациента и идентификатора.")}},
      {"A13_institution_name", D, [] { F().txtBolnicaIme->setText(""); }, Kind::Block,
       {S("Не е попълнено наименование на лечебното заведение!")}},
      {"A14_institution_type", D, [] { F().txtBolnicaVid->setText(""); }, Kind::Block,
       {S("Не е попълнен вид на лечебното заведение!")}},
      {"A15_institution_address", D, [] { F().txtBolNasMiasto->setText(""); }, Kind::Collect,
       {S("Не е попълнен адрес на издалия болничния лист.")}},
      {"A16_issue_date_complete", D, [] { F().txtDataIzdaden[5]->setText(""); }, Kind::Block,
       {S("Не е попълнена дата на издаване на болничния лист.")}},
      {"A17_issue_date_valid", D, [] { row(F().txtDataIzdaden, "310426"); }, Kind::Block,
       {S("Некоректна дата на издаване на болничния лист.")}},
      {"A18_doctor_name", D, [] { F().txtLekarIme3->setText(""); }, Kind::Collect, {S("Не е попълнено име на лекар.")}},
      {"A19_clinic", D, [] { T::hospitalOnly(5); F().txtKlinika->setText(""); }, Kind::Collect,
       {S("Не е попълнено наименование на клиника/отделение.")}},
      {"A20_commission_kind", L,
       [] {
         // Both sources of the kind have to be emptied. With a code left in LKKTypeCode the
         // control accepts the leave even though no option is chosen, as the next row shows.
         LKKTypeCode.clear();
         F().optLkkVid[0]->setValue(false);
       },
       Kind::Collect, {S("Не е избран вид ЛКК - обща или специализирана.")}},
      {"A20_registration_kind_stands", L,
       [] {
         // A code that differs from the 0 used by fillValid() shows that the stored kind is enough
         // by itself. The expectation after the run makes sure that neither clearing the option
         // nor the control overwrites it.
         LKKTypeCode = "9";
         F().optLkkVid[0]->setValue(false);
       },
       Kind::Pass, {}, [] { EXPECT_EQ(LKKTypeCode, "9"); }},
      {"A20_specialised_sets_kind", L, [] { F().optLkkVid[1]->setValue(true); }, Kind::Pass, {},
       [] { EXPECT_EQ(LKKTypeCode, "1"); }},
      {"A21_commission_kind_text", L, [] { F().txtLKKVid->setText(""); }, Kind::Collect, {S("Не е попълнен вид ЛКК.")}},
      {"A22_insured_name", D, [] { T::insured().txtEGNIme3->setText(""); }, Kind::Collect,
       {S("Не е попълнено име на осигурения.")}},
      {"A23_age_given", D, [] { row(T::insured().txtAge, ""); }, Kind::Collect,
       {S("Не е въведена възраст на осигурения.")}},
      {"A24_age_against_egn", D, [] { row(T::insured().txtAge, "36"); }, Kind::Collect,
       {S("Възрастта на осигурения на отговаря на възрастта според идентификатора към дата на издаване на болничния "
          "лист.")}},
      {"A24_birthday_reached", D, [] { row(F().txtDataIzdaden, "200526"); row(F().txtStartSick, "200526"); 
         // The patient turns 36 on 20.05.26, so the typed 35 is wrong from the birthday itself.
         // Start, end and day counts move to that same single day to keep the period and issue
         // date rules satisfied.
         row(F().txtStartWork1, "200526"); row(F().txtSickDays, "001"); row(F().txtSickModeDaysD, "001"); },
       Kind::Collect,
       {S("Възрастта на осигурения на отговаря на възрастта според идентификатора към дата на издаване на болничния "
          "лист.")}},
      {"A25_insured_address", D, [] { T::insured().txtEGNNasMiasto->setText(""); }, Kind::Collect,
       {S("Не е попълнен адрес на осигурения.")}},
      {"A26_employer", D, [] { T::insured().txtFirmName->setText(""); }, Kind::Collect,
       {S("Не е попълнено наименование на работодателя.")}},
      {"A27_employer_address", D, [] { T::insured().txtFirmNasMiasto->setText(""); }, Kind::Collect,
       {S("Не е попълнен адрес на работодателя.")}},
      {"A28_profession", D, [] { T::insured().txtProf->setText(""); }, Kind::Collect,
       {S("Не е попълнена професия на осигурения.")}},
      {"A29_position", D, [] { T::insured().txtActivity->setText(""); }, Kind::Collect,
       {S("Не е попълнена длъжност на осигурения/ Дейност за самоосигуряващите се.")}},
      {"A30_diagnosis_text", D, [] { F().txtDiagMKBtxt->setText(""); }, Kind::Collect,
       {S("Не е попълнена диагноза по МКБ.")}},
      {"A31_reason_text", D, [] { F().txtSickReasonTXT->setText(""); }, Kind::Collect,
       {S("Не е попълнена причина за неработоспособността.")}},

      // Regimes, period and days.
      {"A32_regime", D, [] { F().chkSickMode[2]->setValue(0); }, Kind::Block,
       {S("Не е избран режим на лечение на пациента.")}},
      {"A32_A33_A34_reason_18_needs_no_regime", D,
       [] {
         // Reason 18 lifts three rules at once: no regime, no regime days, and no warning although
         // the total of 005 no longer equals the empty regime days. The tick and the days go
         // together, because one without the other is a mismatch.
         T::reason("18");
         F().chkSickMode[2]->setValue(0);
         row(F().txtSickModeDaysD, "");
       },
       Kind::Pass, {}},
      {"A33_regime_days", D, [] { row(F().txtSickModeDaysD, ""); }, Kind::Block,
       {S("Не е въведен бр. дни при нито един режим.")}},
      {"A34_regime_without_days", D, [] { F().chkSickMode[4]->setValue(1); }, Kind::Collect,
       {S("Несъответствие между съответен режим и брой дни в режим.")}},
      {"A35_period", D, [] { F().txtStartSick[0]->setText(" "); }, Kind::Block, {S("Непълен период.")}},
      {"A36_total_days", D, [] { row(F().txtSickDays, "000"); }, Kind::Block,
       {S("Не е въведен всичо отпуск в кал. дни.")}},
      {"A37_start_date", D, [] { row(F().txtStartSick, "310426"); }, Kind::Block,
       {S("Грешна по формат дата на начало на период.")}},
      {"A38_end_date", D, [] { row(F().txtStartWork1, "310426"); }, Kind::Block,
       {S("Грешна по формат дата на край на период.")}},
      {"A39_start_after_end", D, [] { row(F().txtStartSick, "210326"); }, Kind::Block,
       {S("Начало на период след край на период.")}},
      {"A40_total_against_period", D,
       [] {
         // The total and the regime days are raised together, so they agree with each other and
         // just the period of five days contradicts them.
         row(F().txtSickDays, "006");
         row(F().txtSickModeDaysD, "006");
       },
       Kind::Block, {kDays40}},
      {"A40_across_the_new_year", D,
       [] {
         // 30 and 31 December with 1 and 2 January make 4 days, so the count must not be taken
         // within one year. The issue date moves along and lies one day after the start, which is
         // still allowed.
         T::period("301225", "020126", 4);
         row(F().txtDataIzdaden, "311225");
       },
       Kind::Pass, {}},
      {"A40_empty_hundreds_box", D, [] { F().txtSickDays[0]->setText(""); F().txtSickDays[1]->setText(""); },
       Kind::Pass, {}},
      {"A41_total_against_regime_days_warns", D, [] { row(F().txtSickModeDaysD, "004"); }, Kind::Warn,
       {S("Всичко отпуск в календарни дни не отговаря на сбора от дните във всички режими.")}},
      {"A42_days_in_words", D, [] { F().txtSickDaysWords->setText(" "); }, Kind::Collect,
       {S("Не е попълнена продължителност на отпуска - словом.")}},

      // Expected delivery and delivery dates.
      {"B_pregnancy_passes", D, pregnancy, Kind::Pass, {}},
      {"B1_termin_for_14", D, [] { pregnancy(); F().txtDataTermin[2]->setText(""); }, Kind::Collect, {kTermin14}},
      {"B2_termin_valid_for_14", D, [] { pregnancy(); row(F().txtDataTermin, "310426"); }, Kind::Collect,
       {kTermin14}},
      {"B3_C3_46_days_of_pregnancy", D, [] { pregnancy(); days(46); }, Kind::Collect,
       {S("Броят дни надвишава 45 при причина 14 - бременност."),
        S("При причина 14 - бременност - броят дни не може да надвишава 45.")}},
      {"B3_45_days_pass", D, [] { pregnancy(); days(45); }, Kind::Pass, {}},
      {"B_maternity_passes", D, maternity, Kind::Pass, {}},
      {"B4_termin_for_15", D, [] { maternity(); row(F().txtDataTermin, ""); }, Kind::Collect,
       {S("Не е попълнена или некоректна дата на термин при причина за неработоспособността 14 - бременност и "
          "15-майчинство, с изключение на бележка с код 12 - За гледане на дете, с код 13 - За гледане на дете по "
          "чл. 167 КТ и с код 21 - За гледане на дете по чл. 163, ал.7 от КТ")}},
      {"B4_note_13_waives_termin", D, [] { childCare(); row(F().txtDataTermin, ""); }, Kind::Pass, {}},
      {"B5_delivery_for_15", D, [] { maternity(); row(F().txtDataDelivery, ""); }, Kind::Collect, {kDelivery}},
      {"B6_termin_valid_for_15", D, [] { maternity(); row(F().txtDataTermin, "310426"); }, Kind::Collect,
       {S("Не е попълнена или некоректна дата на термин при причина за неработоспособността 14 - бременност и "
          "15-майчинство, с изключение на бележка с код 12 - За гледане на дете, бележка с код 13 - За гледане на "
          "дете по чл. 167 КТ и бележка с код 21 - За гледане на дете по чл. 163, ал.7 от КТ.")}},
      {"B7_delivery_valid", D, [] { maternity(); row(F().txtDataDelivery, "300226"); }, Kind::Collect, {kDelivery}},
      {"B8_C2_94_days_of_maternity", D, [] { maternity(); days(94); }, Kind::Collect,
       {S("Броят дни надвишава 93 при причина 15 - майчинство."),
        S("При причина 15 - майчинство - броят дни не може да надвишава 93.")}},
      {"B8_93_days_pass", D, [] { maternity(); days(93); }, Kind::Pass, {}},

      // Date to appear for examination.
      {"B9_examination_date_partly", D, [] { row(F().txtDataPregled, "17"); }, Kind::Collect,
       {S("Некоректна дата за явяване на преглед.")}},
      {"B9_B10_examination_date_invalid", D, [] { row(F().txtDataPregled, "310426"); }, Kind::Collect,
       {S("Некоректна дата за явяване на преглед."), S("Непопълнена или некоректна дата за явяване на преглед.")}},
      {"B11_examination_before_start", D, [] { row(F().txtDataPregled, "150326"); }, Kind::Collect, {kExamOutside}},
      {"B12_examination_on_start", D, [] { row(F().txtDataPregled, "160326"); }, Kind::Collect, {kExamOutside}},
      {"B12_examination_on_start_of_one_day", D,
       [] {
         // When start and end fall on the same day, an examination on that day is accepted. On the
         // five-day leave the same date is rejected.
         days(1);
         row(F().txtDataPregled, "160326");
       },
       Kind::Pass, {}},
      {"B9_examination_date_without_year_passes", D, [] { row(F().txtDataPregled, "1703"); }, Kind::Pass, {}},
      {"B12_examination_after_end_passes", D, [] { row(F().txtDataPregled, "250326"); }, Kind::Pass, {}},
      {"B11_reason_25_has_no_examination_rule", D,
       [] {
         // Born on 20.03.2023, the child is under 3 when the leave starts, so the age rule stays
         // quiet. The examination date before the start would draw kExamOutside for the valid
         // leave with reason 01.
         family25(T::egn("234320", "123"));
         row(F().txtDataPregled, "150326");
       },
       Kind::Pass, {}},

      // Issuer, decisions and signers.
      {"B13_issuer", D, [] { F().chkLekar->setValue(0); }, Kind::Block,
       {S("Не е избран вид на издателя на болничния лист.")}},
      {"B14_commission_decision_number", L, [] { F().txtLKKNom->setText(""); }, Kind::Collect,
       {S("Не е попълнен номер на решение на ЛКК при болничен лист, издаден от ЛКК.")}},
      {"B15_commission_decision_date", L, [] { F().txtDataLKK[3]->setText(""); }, Kind::Collect,
       {S("Не е попълнена или некоректна дата на решение на ЛКК при болничен лист, издаден от ЛКК.")}},
      {"B16_commission_decision_date_valid", L, [] { row(F().txtDataLKK, "310426"); }, Kind::Collect,
       {S("Не е попълнена дата на решение на ЛКК при болничен лист, издаден от ЛКК.")}},
      {"B17_decision_after_issue", L, [] { row(F().txtDataLKK, "170326"); }, Kind::Collect,
       {S("Датата на Решението на ЛКК  е по късна от датата на издаване на болничния лист.")}},
      {"B18_telk_date_without_number", L, [] { row(F().txtDataTELK, "100326"); }, Kind::Collect,
       {S("Не е попълнен номер на решение на ТЕЛК при попълнена дата на решение на ТЕЛК.")}},
      {"B19_telk_number_without_date", L, [] { F().txtTELKNom->setText("5"); }, Kind::Collect, {kTelkDate}},
      {"B20_telk_date_valid", L,
       [] {
         // The number is present, so the impossible date 31.04 is the sole fault. The next row
         // leaves the number out and gets both messages.
         F().txtTELKNom->setText("5");
         row(F().txtDataTELK, "310426");
       },
       Kind::Collect, {kTelkDate}},
      {"B18_B20_invalid_telk_date_without_number", L, [] { row(F().txtDataTELK, "310426"); }, Kind::Collect,
       {S("Не е попълнен номер на решение на ТЕЛК при попълнена дата на решение на ТЕЛК."), kTelkDate}},
      {"B21_members_uin", L,
       [] {
         // One signer with a number remains, which is too few. The row below empties just the
         // third member and passes, so two are enough for a general commission.
         row(F().txtLekar2, "");
         row(F().txtLekar3, "");
       },
       Kind::Collect, {kUin}},
      {"B21_two_members_enough", L, [] { row(F().txtLekar3, ""); }, Kind::Pass, {}},
      {"B22_B28_partial_uins_specialised", L,
       [] {
         // Tries three kinds of incomplete number: nine digits, a blank inside, and blanks in
         // front. The second and third members share one message and the first member adds its own
         // after it.
         F().optLkkVid[1]->setValue(true);
         row(F().txtLekar1, "123456789");
         row(F().txtLekar2, "22222222 2");
         row(F().txtLekar3, "     33333");
       },
       Kind::Collect, {kUin, S("Не е попълнен или некоректен УИН на лекар1 - член на ЛКК.")}},
      {"B23_duplicate_uin", L, [] { row(F().txtLekar3, "2222222222"); }, Kind::Collect, {S("Дублиран УИН.")}},
      {"B24_members_surnames", L,
       [] {
         // With a general commission the two missing surnames together give one message. The
         // second surname missing alone gives none, as a later row shows.
         F().txtLekarFam2->setText("");
         F().txtLekarFam3->setText("");
       },
       Kind::Collect, {kFam}},
      {"B24_B25_surnames_specialised", L,
       [] {
         // The specialised kind adds a second rule about the surnames with the same text, so the
         // message is expected twice. Dropping one of the two from the list would fail the
         // comparison.
         F().optLkkVid[1]->setValue(true);
         F().txtLekarFam2->setText("");
         F().txtLekarFam3->setText("");
       },
       Kind::Collect, {kFam, kFam}},
      {"B25_second_surname_alone_passes", L, [] { F().txtLekarFam2->setText(""); }, Kind::Pass, {}},
      {"B26_doctor_uin", D, [] { F().txtLekar1[3]->setText(""); }, Kind::Collect,
       {S("Не е попълнен или некоректен УИН на лекар, издал болничния лист.")}},
      {"B27_doctor_surname", D, [] { F().txtLekarFam1->setText(""); }, Kind::Collect,
       {S("Не е попълнена фамилия на лекар, издал болничния лист.")}},
      {"B28_first_member_uin", L, [] { F().txtLekar1[3]->setText(""); }, Kind::Collect,
       {S("Не е попълнен или некоректен УИН на лекар1 - член на ЛКК.")}},
      {"B29_first_member_surname", L, [] { F().txtLekarFam1->setText(""); }, Kind::Collect,
       {S("Не е попълнена фамилия на лекар1 - член на ЛКК.")}},
      {"closing_institution_number", D, [] { F().txtBolnicaNom[9]->setText(""); }, Kind::Block,
       {S("Непълен рег. номер на леч. заведение.")}},

      // Second stage: notes, limits, regimes.
      {"C1_notice_without_note", D, [] { F().txtNotice->setText(S("по желание")); }, Kind::Collect,
       {S("Не е избрана подходяща бележка.")}},
      {"C1_note_other_without_notice", D,
       [] {
         // Spaces alone count as no notice. Note 17 needs accompanying text, and the message is
         // the same as in the opposite case of a notice without a note.
         T::takeNotes({17});
         F().txtNotice->setText("   ");
       },
       Kind::Collect, {S("Не е избрана подходяща бележка.")}},
      {"C4_C5_commission_35_days_outside_hospital", L,
       [] {
         // days() puts all 40 days in the home regime, and the lines below split them into 5 in
         // hospital and 35 at home. The 35 days outside hospital exceed 30 and draw both messages.
         days(40);
         F().chkSickMode[0]->setValue(1);
         row(F().txtSickModeDaysB, "005");
         row(F().txtSickModeDaysD, "035");
         // The hospital regime needs a case history number; without it another message would join
         // the report.
         F().txtIstoiria->setText("4411");
       },
       Kind::Collect, {kC4, kC5}},
      {"C5_commission_40_days", L, [] { days(40); }, Kind::Collect, {kC5}},
      {"C5_past_time_note_leaves_C5", L,
       [] {
         // The same split of 5 and 35 days as above, now with note 6. The note removes kC4 but not
         // kC5, which proves that the two rules have different exceptions.
         days(40);
         F().chkSickMode[0]->setValue(1);
         row(F().txtSickModeDaysB, "005");
         row(F().txtSickModeDaysD, "035");
         F().txtIstoiria->setText("4411");
         T::takeNotes({6});
       },
       Kind::Collect, {kC5}},
      {"C5_30_days_outside_hospital_pass", L,
       [] {
         // The leave lasts 40 days, but the 30 outside hospital do not exceed the limit. So the
         // days outside hospital are compared and not the total.
         days(40);
         F().chkSickMode[0]->setValue(1);
         row(F().txtSickModeDaysB, "010");
         row(F().txtSickModeDaysD, "030");
         F().txtIstoiria->setText("4411");
       },
       Kind::Pass, {}},
      {"C5_reason_16_60_days_pass", L,
       [] {
         // Reason 16 lifts the limit of 30 days for a commission, even with all 60 days at home.
         // For a single doctor the same reason still has a limit.
         T::reason("16");
         days(60);
       },
       Kind::Pass, {}},

      // Diagnosis code.
      {"C6_cyrillic_letter", D, [] { row(F().txtDiagMKB, S("Ж00")); }, Kind::Collect, {kBadMkb}},
      {"C9_lower_case_stand_alone_passes", D, [] { row(F().txtDiagMKB, "a09"); }, Kind::Pass, {}},
      {"C9_subdivided_passes", D, [] { row(F().txtDiagMKB, "J18.9"); }, Kind::Pass, {}},
      {"C9_stem_not_alone", D, [] { row(F().txtDiagMKB, "J18"); }, Kind::Collect, {kBadMkb}},
      {"C9_no_point", D, [] { row(F().txtDiagMKB, "J189"); }, Kind::Collect, {kBadMkb}},
      {"C10_point_without_digit", D, [] { row(F().txtDiagMKB, "J18."); }, Kind::Collect, {kBadMkb}},
      {"C8_once", D, [] { row(F().txtDiagMKB, "A0.1"); }, Kind::Collect, {kBadMkb}},
      {"C11_external_cause", D, [] { row(F().txtDiagMKB, "x59.0"); }, Kind::Collect,
       {S("Невалиден код по МКБ.")}},
      {"C11_not_reached_by_bad_form", D, [] { row(F().txtDiagMKB, "Y34"); }, Kind::Collect, {kBadMkb}},

      {"C12_child_note_needs_reason_15", D,
       [] {
         // The surname is filled in so that the missing name adds no message. What remains wrong
         // is the reason, still 01, where a child note needs 15.
         F().txtBolenIme3->setText(S("ПЕТРОВА"));
         T::takeNotes({20});
       },
       Kind::Collect,
       {S("Невалидна причина за неработоспособността при случай `За гледане на дете`, `За гледане на дете по чл. 167 "
          "КТ` или `За гледане на дете по чл. 163, ал.7 от КТ`.")}},
      {"C13_pregnancy_not_woman", D,
       [] {
         // The patient stays the man of the valid leave. The term date is given so that the sex is
         // the one thing reported.
         T::reason("14");
         row(F().txtDataTermin, "010926");
       },
       Kind::Collect, {S("При причина 14 - бременност полът не е `жена`.")}},
      {"C14_two_regimes_for_family_member", D,
       [] {
         // Two days free and three at home keep the sum at 5, so the total agrees and just the
         // combination of regimes is at fault. The day boxes txtSickModeDaysS serve both
         // chkSickMode[5] and chkSickMode[6].
         T::familyMember("26", child());
         F().chkSickMode[5]->setValue(1);
         row(F().txtSickModeDaysS, "002");
         row(F().txtSickModeDaysD, "003");
       },
       Kind::Collect, {S("Недопустими комбинации от режими8.")}},
      {"C15_hospital_with_home", D,
       [] {
         // Hospital and home regime together, 2 + 3 days, are refused to a single doctor. The next
         // row repeats the same values for a commission and passes.
         F().chkSickMode[0]->setValue(1);
         row(F().txtSickModeDaysB, "002");
         row(F().txtSickModeDaysD, "003");
         F().txtIstoiria->setText("4411");
       },
       Kind::Collect, {S("Недопустими комбинации от режими9.")}},
      {"C15_commission_may_combine", L,
       [] {
         F().chkSickMode[0]->setValue(1);
         row(F().txtSickModeDaysB, "002");
         row(F().txtSickModeDaysD, "003");
         F().txtIstoiria->setText("4411");
       },
       Kind::Pass, {}},
      {"C16_reason_25_home_regime", D, [] { T::familyMember("25", T::egn("234320", "123")); }, Kind::Collect,
       {kC16}},
      {"C16_reason_25_free_regime_alone_passes", D,
       [] {
         // The home regime has to be both unticked and emptied, otherwise a mismatch or a
         // forbidden combination would be reported instead of showing that the free regime alone
         // is accepted.
         T::familyMember("25", T::egn("234320", "123"));
         F().chkSickMode[2]->setValue(0);
         row(F().txtSickModeDaysD, "");
         F().chkSickMode[6]->setValue(1);
         row(F().txtSickModeDaysS, "005");
       },
       Kind::Pass, {}},
      {"C14_C15_C16_reason_25_hospital_and_free", D,
       [] {
         // family25() leaves 005 in the hospital boxes, so they are lowered to 002 before 003 free
         // days are added. This one combination breaks three rules, and the messages follow in
         // rule order.
         family25(T::egn("234320", "123"));
         row(F().txtSickModeDaysB, "002");
         F().chkSickMode[5]->setValue(1);
         row(F().txtSickModeDaysS, "003");
       },
       Kind::Collect, {S("Недопустими комбинации от режими8."), S("Недопустими комбинации от режими9."), kC16}},

      // Family member and child.
      {"C_family_member_passes", D, [] { T::familyMember("26", child()); }, Kind::Pass, {}},
      {"C17_child_name", D,
       [] {
         // The same steps as childCare() without the surname of the child.
         maternity();
         T::takeNotes({19});
       },
       Kind::Collect,
       {S("Не е попълнено име на болния при случаите на причини за неработоспособността 25, 26 и 27 или бележки "
          "свързани с гледане или придружаване на болен член от семейството, както и бележки с код 12 - За гледане на "
          "дете, код 13 - За гледане на дете по чл. 167 КТ и код 21 - За гледане на дете по чл. 163, ал.7 КТ")}},
      {"C18_kinship", D,
       [] {
         // An index of -1 removes the choice made by familyMember(), and the text is left empty
         // too.
         T::familyMember("26", child());
         F().cboMama->setListIndex(-1);
       },
       Kind::Collect,
       {S("Не е попълнена родствена връзка при случаите на причини за неработоспособността 25, 26 и 27 и бележки с "
          "кодове 5, 10, 11, 17 или 18.")}},
      {"C18_typed_kinship_passes", D,
       [] {
         // A relation that is not in the list may be typed. The text is set after the selection is
         // removed, so it is the typed word that satisfies the rule.
         T::familyMember("26", child());
         F().cboMama->setListIndex(-1);
         F().cboMama->setText(S("леля"));
       },
       Kind::Pass, {}},
      {"C19_family_member_name_for_note", D,
       [] {
         // Here the note and not the reason calls for the family member's data. Kinship and
         // identifier are filled in, leaving just the name missing; the expected text is shorter
         // than the one for the child notes.
         T::takeNotes({15});
         F().cboMama->setListIndex(0);
         row(F().txtEGNBolen, child());
         F().chkEGN0->setValue(1);
       },
       Kind::Collect,
       {S("Не е попълнено име на болния при случаите на причини за неработоспособността 25, 26 и 27 или бележки "
          "свързани с гледане или придружаване на болен член от семейството, както и бележки с код 12 - За гледане на "
          "дете и код 13 - За гледане на дете по чл. 167 КТ.")}},
      {"C20_identifier_length", D,
       [] {
         T::familyMember("26", child());
         F().txtEGNBolen[9]->setText("");
       },
       Kind::Collect, {kFamilyId}},
      {"C21_invalid_egn_skips_the_age", D, [] { T::familyMember("26", badCheckDigit(child())); }, Kind::Collect,
       {kFamilyId}},
      {"C21_C34_empty_identifier_reason_25", D,
       [] {
         // Reason 25 also has an age limit, but without an identifier there is no birth date to
         // test, so a single message is expected.
         family25(QString());
       },
       Kind::Collect, {kFamilyId}},
      {"C22_identifier_kind", D,
       [] {
         // The number itself is valid; the rule asks separately whether its kind is marked.
         T::familyMember("26", child());
         F().chkEGN0->setValue(0);
       },
       Kind::Collect, {S("Не е избран видът на личния идентификатор на болния.")}},
      {"C23_over_18", D, [] { T::familyMember("26", T::egn("084210", "123")); }, Kind::Collect,
       {S("При причина 26 - придружаване и гледане на дете до 18-годишна възраст, възрастта на болния надхвърля 18 "
          "г.")}},
      {"C23_turned_18_this_month_passes", D, [] { T::familyMember("26", T::egn("084305", "123")); }, Kind::Pass, {}},
      {"C24_turned_18_this_month_is_over_18", D, [] { T::familyMember("27", T::egn("084305", "123")); }, Kind::Pass,
       {}},
      {"C24_eighteen_later_this_month", D, [] { T::familyMember("27", T::egn("084320", "123")); }, Kind::Collect,
       {kC24}},

      // Single doctor and decision data.
      {"C25_C33_doctor_with_commission_decision", D, [] { F().txtLKKNom->setText("17"); }, Kind::Collect,
       {S("При издаден еднолично болничен лист не се попълват данни за решение на ЛКК."), kC33}},
      {"C26_C33_doctor_with_telk_decision", D, [] { F().txtTELKNom->setText("5"); }, Kind::Collect,
       {S("При издаден еднолично болничен лист не се попълват данни за решение на ТЕЛК/НЕЛК."), kC33}},
      {"C33_blank_in_a_telk_date_box", D, [] { F().txtDataTELK[0]->setText(" "); }, Kind::Collect, {kC33}},
      {"C27_doctor_abroad_note", D, [] { T::takeNotes({7}); }, Kind::Collect,
       {S("Бележка `Издава се за лечение/изследване в чужбина` е недопустима с еднолично издаден болничен лист.")}},

      // Child's birth date.
      {"C28_C32_child_born_after_start", D,
       [] {
         // A birth one day after the start breaks two rules: the one for the child note and the
         // general one for the delivery date.
         childCare();
         row(F().txtDataDelivery, "170326");
       },
       Kind::Collect, {kChildNotes + S("датата за начало на отпуск е преди датата на раждане на детето."), kDelivery}},
      {"C29_child_91_days_old", D,
       [] {
         // The age is taken at the end of the leave, 20.03.26, and both end days count: 20.12.25
         // lies 90 days earlier, which makes 91. Born one day later, on 21.12.25, the child is at
         // 90 and passes.
         childCare();
         row(F().txtDataDelivery, "201225");
       },
       Kind::Collect,
       {kChildNotes + S("възрастта на детето към датата за край на отпуск е по-голяма от 90 дни")}},
      {"C29_without_delivery_date_leaves_it_to_B5", D,
       [] {
         // Without a birth date the age of the child cannot be counted, so the missing date is
         // reported once and not as an age fault as well.
         childCare();
         row(F().txtDataDelivery, "");
       },
       Kind::Collect, {kDelivery}},
      {"C29_child_90_days_old_passes", D,
       [] {
         childCare();
         row(F().txtDataDelivery, "211225");
       },
       Kind::Pass, {}},
      {"C32_delivery_after_start", D,
       [] {
         // Without the child note just the general message about the delivery date appears, in
         // contrast to the earlier row with the same date.
         maternity();
         row(F().txtDataDelivery, "170326");
       },
       Kind::Collect, {kDelivery}},

      // Issue date against the start.
      {"C30_two_days_late", D, [] { row(F().txtDataIzdaden, "180326"); }, Kind::Collect, {kC30}},
      {"C30_a_day_early_passes", D, [] { row(F().txtDataIzdaden, "150326"); }, Kind::Pass, {}},
      {"C30_two_days_early", D, [] { row(F().txtDataIzdaden, "140326"); }, Kind::Collect, {kC30}},
      {"C30_psychiatric_ten_days_pass", D,
       [] {
         // For this diagnosis the issue date may lie up to ten days after the start: 26.03 is ten
         // days after 16.03 and passes, while 27.03 in the next row fails.
         row(F().txtDiagMKB, "F32.1");
         row(F().txtDataIzdaden, "260326");
       },
       Kind::Pass, {}},
      {"C30_psychiatric_eleven_days", D,
       [] {
         row(F().txtDiagMKB, "F32.1");
         row(F().txtDataIzdaden, "270326");
       },
       Kind::Collect, {kC30}},
      {"C30_F10_not_psychiatric_list", D,
       [] {
         // Not every code beginning with F gets the ten days. Five days late is already too much
         // for F10.2, as for an ordinary diagnosis.
         row(F().txtDiagMKB, "F10.2");
         row(F().txtDataIzdaden, "210326");
       },
       Kind::Collect, {kC30}},
      {"C30_correction_exempt", C, [] { row(F().txtDataIzdaden, "180326"); }, Kind::Pass, {}},

      // Days of a single doctor.
      {"C31_15_days", D, [] { days(15); }, Kind::Collect, {kOver14}},
      {"C31_14_days_pass", D, [] { days(14); }, Kind::Pass, {}},
      {"C31_all_in_hospital_pass", D,
       [] {
         // The order matters: days() fills the home regime, and hospitalOnly() then empties it and
         // moves the 20 days to hospital. The other way round both regimes would hold days.
         days(20);
         T::hospitalOnly(20);
       },
       Kind::Pass, {}},
      {"C31_contagious_pass", D,
       [] {
         // Note 11 lifts the limit of 14 days while all 20 stay in the home regime.
         days(20);
         T::takeNotes({11});
       },
       Kind::Pass, {}},
      {"C31_reassignment_31_days", D,
       [] {
         // Reason 16 replaces the limit of 14 days with 30, so 31 draws its own message. The next
         // row confirms that 30 itself is allowed.
         T::reason("16");
         days(31);
       },
       Kind::Collect, {S("При еднолично издаден болничен лист за трудоустрояване броят дни надвишава 30.")}},
      {"C31_reassignment_30_days_pass", D,
       [] {
         T::reason("16");
         days(30);
       },
       Kind::Pass, {}},
      {"C31_reason_26_20_days", D,
       [] {
         // Reason 26 keeps the limit of 14 days but reports it in different words from kOver14.
         T::familyMember("26", child());
         days(20);
       },
       Kind::Collect, {S("Броят дни надвишава 14 при еднолично издаден болничен лист.")}},
      {"C31_reason_26_quarantine_pass", D,
       [] {
         // Note 12 lifts the limit for the same 20 days with the same family member.
         T::familyMember("26", child());
         days(20);
         T::takeNotes({12});
       },
       Kind::Pass, {}},

      // Child's age for reason 25.
      {"C34_child_over_3", D, [] { family25(T::egn("234210", "123")); }, Kind::Collect, {kC34}},
      {"C34_three_until_the_day_of_birth", D, [] { family25(T::egn("234220", "123")); }, Kind::Pass, {}},
  };
}

// Joins the form fixture with the table: ControlTest supplies fillValid() and check(), and the
// parameter interface supplies the row.
class ControlRules : public ControlTest, public ::testing::WithParamInterface<Case> {};

// Runs one row from start to end. The valid leave must be typed before the change, since filling
// it afterwards would overwrite the altered fields.
TEST_P(ControlRules, OneMessage) {
  const Case& c = GetParam();
  fillValid(c.who);
  c.change();
  const Outcome out = check();
  switch (c.kind) {
    case Kind::Pass:
      EXPECT_EQ(out.boxes, QStringList{kPass});
      EXPECT_TRUE(out.passed);
      EXPECT_TRUE(out.reportPath.isEmpty());
      break;
    case Kind::Block:
      // Comparing the whole list also proves that the control stopped there: neither a second
      // message nor the passing box may follow.
      EXPECT_EQ(out.boxes, c.messages);
      EXPECT_FALSE(out.passed);
      EXPECT_TRUE(out.reportPath.isEmpty());
      break;
    case Kind::Warn:
      // The warning has to come before the passing box, because the control goes on after it and
      // still accepts the leave.
      EXPECT_EQ(out.boxes, c.messages + QStringList{kPass});
      EXPECT_TRUE(out.passed);
      EXPECT_TRUE(out.reportPath.isEmpty());
      break;
    case Kind::Collect:
      // This is an ASSERT because the next line reads the first box. With an empty list the test
      // must end here instead of indexing past its end.
      ASSERT_EQ(out.boxes.size(), 1) << out.boxes.join("\n").toStdString();
      // Just the beginning is compared, as the rest of the text depends on where the report was
      // written.
      EXPECT_TRUE(out.boxes[0].startsWith(S("Файлът с установените грешки се намира в ")));
      EXPECT_EQ(out.messages, c.messages) << out.messages.join("\n").toStdString();
      EXPECT_FALSE(out.passed);
      break;
  }
  // Collected messages were compared above; for the other kinds nothing may have reached a report.
  if (c.kind != Kind::Collect) {
    EXPECT_TRUE(out.messages.isEmpty()) << out.messages.join("\n").toStdString();
  }
  // An empty function object converts to false, so rows without further expectations skip the
  // call.
  if (c.also) c.also();
}

// The names come from the rows, so a failure can be found in the table and a single case can be
// run with a filter. GoogleTest refuses duplicate or malformed names when it registers the tests.
INSTANTIATE_TEST_SUITE_P(Table, ControlRules, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
