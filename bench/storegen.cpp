/*
 * Generates sample XML stores of sick leaves, decisions and insured persons, with values drawn
 * from fixed word lists by a seeded random generator. Each writer builds its whole file as one
 * string, record by record, and hands it to WriteAll, which encodes and writes it at once. For
 * sick leaves and decisions the values first go into a hash keyed by leaf name, and a separate
 * walk over the record's layout places them in the XML. Numbers and identifiers are computed from
 * a record's position, so a caller can look a record up without reading the file.
 */
#include "storegen.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <random>

#include "common/core/lists.h"
#include "lkk/store/core/lkkrecord.h"
#include "common/core/paths.h"
#include "platform/core/apppath.h"
#include "platform/core/cp1251.h"
#include "platform/core/xmldoc.h"
#include "sickleave/store/core/blrecord.h"
#include "sickleave/store/core/personstore.h"

namespace StoreGen {

namespace {

// These lists are built during static initialization, so the writers may be called from main
// onwards but not from another file's static initializers. The position of an entry matters:
// adding, removing or moving one changes what a given seed produces.
const QStringList kFirst = {"Иван",   "Мария",   "Георги",  "Елена",     "Димитър", "Йорданка", "Петър",
                            "Надежда", "Христо", "Светлана", "Николай", "Ралица",   "Стефан",  "Цветелина"};
const QStringList kMiddle = {"Иванов", "Петрова", "Георгиев", "Димитрова", "Стоянов", "Николова", "Тодоров",
                             "Атанасова", "Христов", "Василева"};
const QStringList kFamily = {"Петров",   "Иванова", "Георгиев",  "Попова",     "Костадинов", "Ангелова",
                             "Марков",   "Йорданова", "Вълчев",  "Стефанова",  "Кирилов",    "Белчева"};
const QStringList kCities = {"София", "Пловдив", "Варна", "Бургас", "Русе", "Стара Загора", "Плевен", "Сливен",
                             "Добрич", "Шумен", "Перник", "Хасково", "Ямбол", "Пазарджик", "Благоевград"};
const QStringList kStreets = {"ул. „Шипка“", "бул. „Васил Левски“", "ул. „Раковски“", "ж.к. „Младост“ бл.",
                              "ул. „Цар Симеон“", "бул. „България“", "ул. „Опълченска“", "кв. „Възраждане“"};
// Some entries contain an ampersand, here and in kArguments, so these values are well-formed XML
// only after they have passed through Escape.
const QStringList kFirms = {"„Стройкомерс“ ЕООД", "„Агро Юг“ АД", "Община", "„Транс Логистик“ ООД",
                            "СУ „Христо Ботев“", "„Мебели & Дизайн“ ООД", "МБАЛ „Св. Анна“", "„Дунав Фиш“ ЕТ"};
const QStringList kJobs = {"шлосер",   "учител", "медицинска сестра", "шофьор",   "счетоводител",
                           "продавач", "готвач", "програмист",        "строител", "агроном"};
const QStringList kPositions = {"бригадир", "старши специалист", "работник", "директор", "касиер", "технолог"};
// Code and name share one entry so that a single draw keeps them together. Record and Decision
// split it at the first caret: "I10^Есенциална (първична) хипертония" gives the code I10 and the
// rest as the name.
const QStringList kDiagnoses = {"J00^Остър назофарингит (хрема)",        "J06.9^Остра инфекция на горните дихателни пътища",
                                "M54.5^Болка в долната част на гърба",   "S62.5^Счупване на палеца на ръката",
                                "K29.7^Гастрит, неуточнен",              "I10^Есенциална (първична) хипертония",
                                "A09^Диария и гастроентерит с вероятен инфекциозен произход",
                                "O20.0^Заплашващ аборт"};
const QStringList kSpecialities = {"вътрешни болести", "кардиология", "неврология", "ортопедия и травматология",
                                   "хирургия", "пневмология и фтизиатрия", "акушерство и гинекология"};
const QStringList kDecisions = {"Потвърждава болничния лист", "Отменя болничния лист",
                                "Изменя срока на временната неработоспособност",
                                "Продължава отпуска поради временна неработоспособност",
                                "Насочва към ТЕЛК за освидетелстване"};
const QStringList kArguments = {"От представената медицинска документация се установява, че лечението продължава.",
                                "Пациентът е с подобрение; няма основание за продължаване на отпуска.",
                                "Данните от прегледа и изследванията („ЕКГ“, „рентгенография“) потвърждават диагнозата.",
                                "Жалбата е неоснователна: срокът съответства на заболяването & режима."};
const QStringList kWords = {"един", "два", "три", "четири", "пет", "шест", "седем", "осем", "девет", "десет"};

QString Escape(QString s) {
  // The ampersand has to go first. Replaced last, it would also hit the entities made by the other
  // two steps, and "<" would end up as "&amp;lt;". Quotation marks stay as they are because the
  // values are written only as element text, where XML allows them.
  s.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
  s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  s.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
  return s;
}

// Pads to two digits, as 7 to "07"; a longer number is not cut.
QString Two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// One generator serves a whole file and is passed by reference. A copy would replay the same
// numbers and give records with repeated values. The same seed repeats the same file within one
// build, but not necessarily with another standard library, whose uniform_int_distribution may map
// the engine's output differently.
class Gen {
 public:
  explicit Gen(unsigned seed) : rng_(seed) {}
  // Gives 0 to n - 1, since both bounds of the distribution are inclusive. n must be at least 1:
  // with 0 the upper bound would lie below the lower one, which the distribution does not allow.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  // The list must not be empty, and the result refers to an element of the list itself, so it is
  // valid only as long as the list is.
  const QString& pick(const QStringList& l) { return l[below(int(l.size()))]; }

 private:
  std::mt19937 rng_;
};

// The values of record n, by leaf name, as a doctor's practice fills them.
QHash<QString, QString> Record(Gen& g, int n, bool unexported) {
  // A key has to match a leaf name of BLStore::RecordLayout exactly. A misspelt key raises no
  // error: its value is never written and the leaf comes out empty. Each draw advances the shared
  // generator, so a draw added or moved here changes the values that follow it, in this record and
  // in the later ones.
  QHash<QString, QString> v;
  // The day stops at 27, so it exists in every month, February included, and no date needs
  // checking against the calendar.
  const int day = 1 + g.below(27), month = 1 + g.below(12), days = 1 + g.below(30);
  const QString diag = g.pick(kDiagnoses);
  // Drawn once and used for both the patient's and the insurer's address, so the two regions of a
  // record agree. The cities are drawn on their own and need not lie in that region.
  const QString region = RegionList()[g.below(int(RegionList().size()))].text;
  v[QStringLiteral("Number")] = QString::number(n);
  v[QStringLiteral("KelvatchNumber")] = NumberOf(n);
  v[QStringLiteral("CodeOperation")] = QStringLiteral("0");
  v[QStringLiteral("KelvatchType")] = QString::number(g.below(2));
  // The offset keeps the number at six digits, from 100000 to 999999.
  v[QStringLiteral("NumberOfMedicalExam")] = QString::number(100000 + g.below(900000));
  v[QStringLiteral("MedicalInstitutionType")] = QStringLiteral("Индивидуална практика за първична медицинска помощ");
  v[QStringLiteral("MedicalInstitutionName")] = QStringLiteral("АИППМП Д-Р ") + g.pick(kFamily).toUpper();
  v[QStringLiteral("MedicalInstitutionRegistrationNumber")] = QStringLiteral("2201111001");
  v[QStringLiteral("FirstNameDoctor")] = QStringLiteral("ИВАН");
  v[QStringLiteral("FamilyNameDoctor")] = QStringLiteral("ИВАНОВ");
  v[QStringLiteral("HospitalDivision")] = QStringLiteral("ОБЩА ПРАКТИКА");
  v[QStringLiteral("MedicalInstitutionAddressObl")] = QStringLiteral("Варна");
  v[QStringLiteral("MedicalInstitutionAddressCity")] = QStringLiteral("ВАРНА");
  v[QStringLiteral("MedicalInstitutionAddress")] = QStringLiteral("УЛ. ПРИМОРСКА 12");
  v[QStringLiteral("FirstName")] = g.pick(kFirst);
  v[QStringLiteral("SurName")] = g.pick(kMiddle);
  v[QStringLiteral("FamilyName")] = g.pick(kFamily);
  // Persons repeat after 20000 records: records 5 and 20005 carry the same EGN, so a look-up by
  // person can meet more than one sick leave in a large store.
  v[QStringLiteral("EGN")] = EgnOf(n % 20000);
  v[QStringLiteral("FlagEGN")] = QStringLiteral("0");
  v[QStringLiteral("EGNAge")] = QString::number(18 + g.below(50));
  v[QStringLiteral("Sex")] = QString::number(g.below(2));
  v[QStringLiteral("PatientsAddressObl")] = region;
  v[QStringLiteral("PatientsAddressCity")] = g.pick(kCities);
  v[QStringLiteral("PatientsAddress")] = g.pick(kStreets) + " " + QString::number(1 + g.below(120));
  v[QStringLiteral("InsurerName")] = g.pick(kFirms);
  v[QStringLiteral("InsurerAddressObl")] = region;
  v[QStringLiteral("InsurerAddressCity")] = g.pick(kCities);
  v[QStringLiteral("InsurerAddress")] = g.pick(kStreets) + " " + QString::number(1 + g.below(80));
  v[QStringLiteral("Profession")] = g.pick(kJobs);
  v[QStringLiteral("Position")] = g.pick(kPositions);
  v[QStringLiteral("SickLeaveStartDate_Day")] = Two(day);
  v[QStringLiteral("SickLeaveStartDate_Month")] = Two(month);
  v[QStringLiteral("SickLeaveStartDate_Year")] = QStringLiteral("2026");
  // The end falls at most nine days after the start and never past the 28th, so it stays in the
  // same month. Day 25 with 17 days gives 25 + 7 = 32, cut to 28; day 10 with 17 days gives 17.
  v[QStringLiteral("SickLeaveEndDate_Day")] = Two(std::min(28, day + days % 10));
  v[QStringLiteral("SickLeaveEndDate_Month")] = Two(month);
  v[QStringLiteral("SickLeaveEndDate_Year")] = QStringLiteral("2026");
  v[QStringLiteral("SickLeaveLegalDays")] = QString::number(days);
  v[QStringLiteral("SickLeaveLegalDaysWords")] = g.pick(kWords) + QStringLiteral(" дни");
  v[QStringLiteral("DiagnosisCode")] = diag.section(QLatin1Char('^'), 0, 0);
  v[QStringLiteral("DiagnosisName")] = diag.section(QLatin1Char('^'), 1);
  v[QStringLiteral("ReasonOfDiseaseCode")] = QStringLiteral("01");
  v[QStringLiteral("ReasonOfDiseaseName")] = QStringLiteral("Общо заболяване");
  v[QStringLiteral("RegimenDaysSubTypes")] = g.below(3) == 0 ? QStringLiteral("1;4") : QStringLiteral("4");
  v[QStringLiteral("HomeRegimenDays")] = QString::number(days);
  v[QStringLiteral("TextNote")] = g.below(4) == 0 ? QStringLiteral("За анкета.") : QString();
  // Follows from the note's text and draws nothing, so the code is present exactly when the text
  // is. TextNote must therefore be set before this line.
  v[QStringLiteral("CodeNote")] = v[QStringLiteral("TextNote")].isEmpty() ? QString() : QStringLiteral(";3");
  v[QStringLiteral("KelvatchIssuedBy")] = QStringLiteral("1");
  v[QStringLiteral("FamilyNameDoctor1")] = QStringLiteral("ИВАНОВ");
  v[QStringLiteral("UIN1")] = QStringLiteral("1234567890");
  v[QStringLiteral("DateIssuedDay")] = Two(day);
  v[QStringLiteral("DateIssuedMonth")] = Two(month);
  v[QStringLiteral("DateIssuedYear")] = QStringLiteral("2026");
  // Every twentieth record corrects an earlier one, every fiftieth annuls one.
  if (n > 100 && n % 20 == 0) {
    // The condition n > 100 keeps the target inside the store: record 120 names record 70. A
    // target is never itself a correction or an annulment, because n - 50 leaves 10 when divided
    // by 20 and ends in 0, while annulments end in 1.
    v[QStringLiteral("DeletedKelvNumber")] = NumberOf(n - 50);
    v[QStringLiteral("DeletedRegMedInsNumber")] = QStringLiteral("2201111001");
    v[QStringLiteral("ReasonForDelete")] = QStringLiteral("Грешна диагноза");
    v[QStringLiteral("ReasonForDeleteCode")] = QStringLiteral("1");
  } else if (n > 100 && n % 50 == 1) {
    // An annulment gives up its own number and takes that of the record it annuls: record 101
    // carries NumberOf(24), so NumberOf(101) does not occur as a KelvatchNumber in the store.
    // Numbers ending in 1 never meet the branch above, so the order of the two tests does not
    // matter.
    v[QStringLiteral("CodeOperation")] = QStringLiteral("1");
    v[QStringLiteral("DeletedKelvNumber")] = v[QStringLiteral("KelvatchNumber")] = NumberOf(n - 77);
    v[QStringLiteral("DeletedRegMedInsNumber")] = QStringLiteral("2201111001");
    v[QStringLiteral("ReasonForDelete")] = QStringLiteral("Грешен пациент");
    v[QStringLiteral("ReasonForDeleteCode")] = QStringLiteral("2");
  }
  v[QStringLiteral("DateSaved")] = QStringLiteral("2026-") + Two(month) + "-" + Two(day);
  // The hour runs from 8 to 17 and is not padded, while minutes and seconds are, so a time may
  // read "8:05:09".
  v[QStringLiteral("TimeSaved")] = QStringLiteral("%1:%2:%3").arg(8 + g.below(10)).arg(Two(g.below(60)), Two(g.below(60)));
  v[QStringLiteral("ClientBULSTAT")] = QStringLiteral("121212121");
  v[QStringLiteral("ClientMedInsRegNumber")] = QStringLiteral("2201111001");
  v[QStringLiteral("ClientEGN")] = QStringLiteral("70010112340");
  v[QStringLiteral("ClientUIN")] = QStringLiteral("1234567890");
  // The draw is made even when the next line overrides it. This keeps the generator in step, so
  // two stores of the same seed and count, one written with unexported and one without, differ in
  // this leaf alone.
  v[QStringLiteral("Exported")] = QString::number(g.below(3));
  if (unexported) v[QStringLiteral("Exported")] = QStringLiteral("0");
  v[QStringLiteral("Source")] = QStringLiteral("Yovra_WIN_ZKFS");
  v[QStringLiteral("Printed")] = QString::number(g.below(3));
  return v;
}

// The values of decision n, by leaf name.
QHash<QString, QString> Decision(Gen& g, int n) {
  QHash<QString, QString> v;
  // Fills the three parts of a date. The separator is there because leaf names come in two forms:
  // with an empty one "DateIssued" gives "DateIssuedDay", with "_" "SickLeaveStartDate" gives
  // "SickLeaveStartDate_Day".
  const auto date = [&v](const QString& group, const QString& sep, int day, int month) {
    v[group + sep + QStringLiteral("Day")] = Two(day);
    v[group + sep + QStringLiteral("Month")] = Two(month);
    v[group + sep + QStringLiteral("Year")] = QStringLiteral("2026");
  };
  const int day = 1 + g.below(27), month = 1 + g.below(12), days = 1 + g.below(60);
  // The first annulment is decision 101, then 151, 201 and so on; the lower bound keeps n - 77
  // positive when the annulled decision is named below.
  const bool annulment = n > 100 && n % 50 == 1;
  const QString diag = g.pick(kDiagnoses);
  const QString region = RegionList()[g.below(int(RegionList().size()))].text;
  v[QStringLiteral("Number")] = QString::number(n);
  v[QStringLiteral("Kod_LKK")] = annulment ? QStringLiteral("1") : QStringLiteral("0");
  v[QStringLiteral("LKKCertificateNumber")] = DecisionOf(n);
  date(QStringLiteral("DateIssued"), QString(), day, month);
  v[QStringLiteral("LKKMedicalInstitutionName")] = QStringLiteral("МБАЛ „Св. Анна“ – ") + g.pick(kCities);
  v[QStringLiteral("LKKMedicalInstitutionRegistrationNumber")] = QStringLiteral("0302211001");
  v[QStringLiteral("LKKMedicalInstitutionAddressObl")] = region;
  v[QStringLiteral("LKKMedicalInstitutionAddressCity")] = g.pick(kCities);
  v[QStringLiteral("LKKMedicalInstitutionAddress")] = g.pick(kStreets) + " " + QString::number(1 + g.below(120));
  v[QStringLiteral("LKKTypeText")] = QStringLiteral("специализирана по ") + g.pick(kSpecialities);
  v[QStringLiteral("LKKSittingNumber")] = QString::number(1 + g.below(200));
  for (int i = 1; i <= 3; ++i) {
    v[QStringLiteral("FamilyNameDoctor%1").arg(i)] = g.pick(kFamily);
    v[QStringLiteral("SpecialityDoctor%1").arg(i)] = g.pick(kSpecialities);
    // Ten digits in every case: the largest value, 1899999999, still fits a 32-bit int.
    v[QStringLiteral("UIN%1").arg(i)] = QString::number(1000000000 + g.below(900000000));
  }
  v[QStringLiteral("ComplaintNumber")] = QString::number(1 + g.below(999));
  v[QStringLiteral("PersonConcernedName")] = g.pick(kFirms);
  // Drawn from the range of a store of 32767 sick leaves whatever count is asked for, so beside a
  // smaller store the number may name a sick leave it does not hold.
  v[QStringLiteral("KelvatchNumber")] = v[QStringLiteral("KelvatchNumberDecision")] = NumberOf(1 + g.below(32767));
  v[QStringLiteral("MedicalInstitutionName")] = QStringLiteral("АИППМП Д-р ") + g.pick(kFamily);
  v[QStringLiteral("MedicalInstitutionRegistrationNumber")] = QStringLiteral("2201111001");
  v[QStringLiteral("MedicalInstitutionAddressObl")] = region;
  v[QStringLiteral("MedicalInstitutionAddressCity")] = g.pick(kCities);
  v[QStringLiteral("MedicalInstitutionAddress")] = g.pick(kStreets) + " " + QString::number(1 + g.below(80));
  v[QStringLiteral("SickLeaveLegalDays")] = QString::number(days);
  v[QStringLiteral("FirstName")] = g.pick(kFirst);
  v[QStringLiteral("SurName")] = g.pick(kMiddle);
  v[QStringLiteral("FamilyName")] = g.pick(kFamily);
  v[QStringLiteral("PatientsAddressObl")] = region;
  v[QStringLiteral("PatientsAddressCity")] = g.pick(kCities);
  v[QStringLiteral("PatientsAddress")] = g.pick(kStreets) + " " + QString::number(1 + g.below(120));
  v[QStringLiteral("EGN")] = EgnOf(n % 20000);
  v[QStringLiteral("FlagEGN")] = QStringLiteral("0");
  v[QStringLiteral("InsurerName")] = g.pick(kFirms);
  v[QStringLiteral("InsurerAddressObl")] = region;
  v[QStringLiteral("InsurerAddressCity")] = g.pick(kCities);
  v[QStringLiteral("InsurerAddress")] = g.pick(kStreets) + " " + QString::number(1 + g.below(80));
  v[QStringLiteral("DiagnosisCode")] = diag.section(QLatin1Char('^'), 0, 0);
  v[QStringLiteral("DiagnosisName")] = diag.section(QLatin1Char('^'), 1);
  v[QStringLiteral("MedicalDocuments")] = QStringLiteral("Епикриза, амбулаторни листове (%1 бр.)").arg(1 + g.below(9));
  v[QStringLiteral("LKKDecisionText")] = g.pick(kDecisions);
  v[QStringLiteral("SickLeaveLegalDaysDecision")] = QString::number(days);
  v[QStringLiteral("LKKDecisionArguments")] = g.pick(kArguments);
  v[QStringLiteral("CountCopies")] = QString::number(2 + g.below(3));
  if (annulment) {
    // Unlike an annulling sick leave, an annulling decision keeps its own number and only refers
    // to the earlier one: decision 101, numbered 1101, names 1024.
    v[QStringLiteral("DeletedLKKCertificateNumber")] = DecisionOf(n - 77);
    date(QStringLiteral("DeletedLKKDateIssued"), QString(), day, month);
    v[QStringLiteral("DeletedRegMedInsNumber")] = QStringLiteral("0302211001");
    v[QStringLiteral("ReasonForDelete")] = QStringLiteral("Техническа грешка в решението");
  } else {
    // The codes and periods that only a decision carries.
    v[QStringLiteral("LKKTypeCode")] = QStringLiteral("1");
    date(QStringLiteral("DateSitting"), QString(), day, month);
    // Three days before the issue, but not before the 1st: day 2 gives 1 instead of a date in the
    // previous month.
    date(QStringLiteral("DateComplaint"), QString(), std::max(1, day - 3), month);
    v[QStringLiteral("PersonConcernedType")] = QString::number(1 + g.below(4));
    v[QStringLiteral("ReasonOfComplaint")] = QString::number(1 + g.below(3));
    date(QStringLiteral("SickLeaveStartDate"), QStringLiteral("_"), day, month);
    date(QStringLiteral("SickLeaveEndDate"), QStringLiteral("_"), std::min(28, day + days % 10), month);
    v[QStringLiteral("LKKDecisionCode")] = QString::number(1 + g.below(5));
    date(QStringLiteral("SickLeaveStartDateDecision"), QStringLiteral("_"), day, month);
    date(QStringLiteral("SickLeaveEndDateDecision"), QStringLiteral("_"), std::min(28, day + days % 10), month);
  }
  v[QStringLiteral("DateSaved")] = QStringLiteral("2026-") + Two(month) + "-" + Two(day);
  v[QStringLiteral("TimeSaved")] = QStringLiteral("%1:%2:%3").arg(8 + g.below(10)).arg(Two(g.below(60)), Two(g.below(60)));
  v[QStringLiteral("ClientBULSTAT")] = QStringLiteral("121212121");
  v[QStringLiteral("ClientMedInsRegNumber")] = QStringLiteral("0302211001");
  v[QStringLiteral("ClientEGN")] = QStringLiteral("70010112340");
  v[QStringLiteral("ClientUIN")] = QStringLiteral("1234567890");
  v[QStringLiteral("Exported")] = QStringLiteral("0");
  v[QStringLiteral("Source")] = QStringLiteral("Yovra_WIN_ZKFS");
  return v;
}

// A record written with the values of v by leaf name, in the shape of node.
void WriteShape(const XmlNode& node, const QHash<QString, QString>& v, QString& out) {
  // Values are found by the element's own name, not by its path, so a leaf name that occurs in two
  // groups gets the same value in both. A name without a value in v is written as an empty leaf,
  // which is how an annulment comes to lack the leaves that Decision sets only in its other
  // branch.
  const QString name = node.name();
  if (node.childCount() > 0) {
    out += QLatin1Char('<') + name + QLatin1Char('>');
    for (const XmlNode& c : node.children()) WriteShape(c, v, out);
    out += QStringLiteral("</") + name + QLatin1Char('>');
    return;
  }
  // An empty leaf as the writer saves it: an opening and a closing tag.
  out += QLatin1Char('<') + name + QLatin1Char('>') + Escape(v.value(name)) + QStringLiteral("</") + name +
         QLatin1Char('>');
}

bool WriteAll(const QString& path, const QString& text) {
  // The folder must exist already, since opening a file does not create it. An existing file is
  // replaced. The encoding has to stay the one that the writers put into the XML declaration.
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(cp1251::encode(text)) >= 0;
}

}  // namespace

// Always twelve characters for n up to 9999999: 12 becomes "E20260000012".
QString NumberOf(int n) { return QStringLiteral("E2026%1").arg(n, 7, 10, QLatin1Char('0')); }
QString DecisionOf(int n) { return QString::number(1000 + n); }
// Ten digits, a different value for each n: 0 gives 7000000000 and 3 gives 7000000111. The LL
// suffixes matter because the base alone exceeds a 32-bit int.
QString EgnOf(int n) { return QStringLiteral("%1").arg(7000000000LL + n * 37LL, 10, 10, QLatin1Char('0')); }

bool WriteSickLeaves(const QString& path, int count, unsigned seed, bool unexported) {
  Gen g(seed);
  // The text stays in memory until the last record is added, so memory grows with count. A count
  // of 0 still gives a well-formed file with an empty root.
  QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>");
  for (int n = 1; n <= count; ++n) {
    const QHash<QString, QString> v = Record(g, n, unexported);
    out += QStringLiteral("<RowNumber>");
    // The layout is a flat list in which each element states its depth, so the end of a group is
    // not marked. This stack holds the names of the groups still open, outermost first.
    std::vector<QString> open;
    for (const BLStore::Element& e : BLStore::RecordLayout()) {
      // Closes the groups that ended before this element: with two open and an element of depth 1,
      // one is closed and the element lands inside the other. This must happen before anything of
      // the element is written.
      while (int(open.size()) > e.depth) {
        out += QStringLiteral("</") + open.back() + QLatin1Char('>');
        open.pop_back();
      }
      const QString name = QString::fromLatin1(e.name);
      if (e.group) {
        out += QLatin1Char('<') + name + QLatin1Char('>');
        open.push_back(name);
        continue;
      }
      const QString value = v.value(name);
      out += value.isEmpty() ? QLatin1Char('<') + name + QStringLiteral("/>")
                             : QLatin1Char('<') + name + QLatin1Char('>') + Escape(value) + QStringLiteral("</") +
                                   name + QLatin1Char('>');
    }
    // No further element follows to close the groups still open after the last one, so they are
    // closed here, innermost first.
    while (!open.empty()) {
      out += QStringLiteral("</") + open.back() + QLatin1Char('>');
      open.pop_back();
    }
    out += QStringLiteral("</RowNumber>");
  }
  out += QStringLiteral("</root>\n");
  return WriteAll(path, out);
}

bool WriteDecisions(const QString& path, int count, unsigned seed) {
  // The shape of a record is the one the store's writer gives a decision.
  QTemporaryDir temp;
  if (!temp.isValid()) return false;
  // Directs the store's writer to an empty folder, so that the prototype becomes the only record
  // of a new store and no real store is touched. The folder is removed when temp goes out of
  // scope.
  SetAppPathOverride(temp.path());
  LKKRecord proto;
  int number = 0;
  XmlDoc doc;
  // The order counts: the append creates the file that is then loaded, and PathLKKStore has to be
  // asked while the override is in force. Exactly one record is required, as its first child
  // serves as the pattern below.
  const bool written = AppendLKKRecord(proto, number) == QLatin1String("0") &&
                       doc.loadStore(PathLKKStore(), "root", "RowNumber") == XmlDoc::Load::Ok && doc.root().childCount() == 1;
  // Put back before the result is tested, so a failure does not leave the program pointing at the
  // temporary folder. An override set by the caller earlier is not restored.
  SetAppPathOverride(QString());
  if (!written) return false;
  // Read from the document in memory, so the temporary file is no longer needed; doc itself stays
  // alive until all decisions are written.
  const XmlNode shape = doc.root().child(0);
  Gen g(seed);
  QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>");
  for (int n = 1; n <= count; ++n) WriteShape(shape, Decision(g, n), out);
  out += QStringLiteral("</root>\n");
  return WriteAll(path, out);
}

bool WritePersons(const QString& path, int count, unsigned seed) {
  Gen g(seed);
  QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>");
  // Counts from 0, unlike the other two writers, so the last person is EgnOf(count - 1). With
  // 20000 persons or more, each person that the sick leaves and decisions refer to is present.
  for (int n = 0; n < count; ++n) {
    const QString region = RegionList()[g.below(int(RegionList().size()))].text;
    // The order must follow PersonStore::Field, because the loop below pairs values and names by
    // index alone. A swapped pair would compile and put a value under the wrong name; a missing
    // entry would leave the last field empty.
    const QString values[PersonStore::FieldCount] = {
        EgnOf(n),        QStringLiteral("0"), g.pick(kFirst),  g.pick(kMiddle),
        g.pick(kFamily), QString::number(g.below(2)), region, g.pick(kCities),
        g.pick(kStreets) + " " + QString::number(1 + g.below(120)), g.pick(kFirms), region, g.pick(kCities),
        g.pick(kStreets) + " " + QString::number(1 + g.below(80)), g.pick(kJobs), g.pick(kPositions)};
    out += QStringLiteral("<Insured>");
    for (int f = 0; f < PersonStore::FieldCount; ++f) {
      const QString name = PersonStore::FieldName(PersonStore::Field(f));
      out += QLatin1Char('<') + name + QLatin1Char('>') + Escape(values[f]) + QStringLiteral("</") + name +
             QLatin1Char('>');
    }
    out += QStringLiteral("</Insured>");
  }
  out += QStringLiteral("</root>\n");
  return WriteAll(path, out);
}

}  // namespace StoreGen
