/*
 * Supplies the fixed Bulgarian choice lists, names the kind of medical institution from a
 * registration number and reads the ICD list from a file. The list functions take no input and
 * hand out references to tables built on first use and kept for the rest of the run, so callers
 * share one copy and must not expect it to change. The lookup compares three characters of its
 * argument with a fixed table. The reader keeps nothing between calls: it fills the caller's list
 * in file order and reports a failure through its result and an error text.
 */
#include "common/core/lists.h"

#include <QDir>
#include <QFile>

#include "platform/core/cp1251.h"

// The number beside a text is not its position: 5, 7 and 8 are not used, so the entry at index 4
// carries 6 and the one at index 5 carries 9. To find a text from a number, search the entries;
// indexing by number minus one goes wrong after "дядо".
const std::vector<ListEntry>& KinshipList() {
  static const std::vector<ListEntry> list{
      {QStringLiteral("майка"), 1},
      {QStringLiteral("баща"), 2},
      {QStringLiteral("баба"), 3},
      {QStringLiteral("дядо"), 4},
      {QStringLiteral("лице по реда на чл. 26, ал. 1 от ЗЗД"), 6},
      {QStringLiteral("съпруг"), 9},
      {QStringLiteral("съпруга"), 10},
      {QStringLiteral("прабаба"), 11},
      {QStringLiteral("прадядо"), 12},
      {QStringLiteral("дете"), 13},
      {QStringLiteral("внук"), 14},
      {QStringLiteral("правнук"), 15},
  };
  return list;
}

// Number 3 is not used: indexes 0 and 1 carry 1 and 2, and from index 2 on the number is the index
// plus 2, up to 27 at index 25. Closing the gap would shift the meaning of the numbers after it.
const std::vector<ListEntry>& ReasonList() {
  static const std::vector<ListEntry> list{
      {QStringLiteral("общо заболяване"), 1},
      {QStringLiteral("професионална болест*"), 2},
      {QStringLiteral("злополука - трудова по чл. 55, ал.1 от КСО**"), 4},
      {QStringLiteral("злополука - трудова по чл. 55, ал.2 от КСО**"), 5},
      {QStringLiteral("злополука -нетрудова"), 6},
      {QStringLiteral("изследване поради общо заболяване"), 7},
      {QStringLiteral("изследване поради трудова злополука чл. 55, ал.1 от КСО"), 8},
      {QStringLiteral("изследване поради трудова злополука чл. 55, ал.2 от КСО"), 9},
      {QStringLiteral("изследване поради професионална болест"), 10},
      {QStringLiteral("бацило/ паразито носителство"), 11},
      {QStringLiteral("карантина"), 12},
      {QStringLiteral("аборт"), 13},
      {QStringLiteral("бременност"), 14},
      {QStringLiteral("майчинство"), 15},
      {QStringLiteral("трудоустрояване - общо заболяване"), 16},
      {QStringLiteral("трудоустрояване - трудова злополука чл. 55, ал.1 от КСО"), 17},
      {QStringLiteral("трудоустрояване - трудова злополука чл. 55, ал.2 от КСО"), 18},
      {QStringLiteral("трудоустрояване - професионална болест"), 19},
      {QStringLiteral("трудоустрояване - бременност"), 20},
      {QStringLiteral("санаторно-курортно лечение поради общо заболяване"), 21},
      {QStringLiteral("санаторно-курортно лечение поради трудова злополука чл. 55, ал.1 от КСО"), 22},
      {QStringLiteral("санаторно-курортно лечение поради трудова злополука чл. 55, ал.2 от КСО"), 23},
      {QStringLiteral("санаторно-курортно лечение поради професионална болест"), 24},
      {QStringLiteral("придружаване на дете до 3-годишна възраст в болнично заведение"), 25},
      {QStringLiteral("придружаване и гледане на дете до 18-годишна възраст"), 26},
      {QStringLiteral("придружаване и гледане на болен над 18-годишна възраст"), 27},
  };
  return list;
}

// The numbers run from 1 to 28 and come from the order of the names alone, so inserting, removing
// or sorting a name renumbers those after it. "Добрич" stands between "Стара Загора" and
// "Търговище", out of alphabetical order, and has 24 because of that place.
const std::vector<ListEntry>& RegionList() {
  static const std::vector<ListEntry> list = [] {
    // Plain char literals, turned into text by fromUtf8 below, so the source must be compiled with
    // UTF-8 as its literal encoding or the names come out garbled.
    const char* const names[] = {"Благоевград", "Бургас",   "Варна",      "Велико Търново", "Видин",        "Враца",
                                 "Габрово",     "Кърджали", "Кюстендил",  "Ловеч",          "Монтана",      "Пазарджик",
                                 "Перник",      "Плевен",   "Пловдив",    "Разград",        "Русе",         "Силистра",
                                 "Сливен",      "Смолян",   "София-град", "София-окръг",    "Стара Загора", "Добрич",
                                 "Търговище",   "Хасково",  "Шумен",      "Ямбол"};
    std::vector<ListEntry> l;
    // The size is read before the entry is added, hence the plus 1: the list is empty for
    // "Благоевград", which gets 1, and holds one entry for "Бургас", which gets 2.
    for (const char* n : names) l.push_back({QString::fromUtf8(n), int(l.size()) + 1});
    return l;
  }();
  return list;
}

// Numbering starts at 0 here, so 0 is a real choice and not a sign that nothing was chosen.
// LeadingNumberAsInt also gives 0 for an empty text; a caller that must tell "обща" from a blank
// has to test the text itself.
const std::vector<ListEntry>& VidLKKList() {
  static const std::vector<ListEntry> list{{QStringLiteral("обща"), 0}, {QStringLiteral("специализирана"), 1}};
  return list;
}

const std::vector<ListEntry>& AlineaList() {
  static const std::vector<ListEntry> list{{QStringLiteral("ал. 1, т.1"), 1}, {QStringLiteral("ал. 2"), 2}};
  return list;
}

// Partial confirmation has its own number, 3, so a test for 1 alone does not cover it.
const std::vector<ListEntry>& ReshenieList() {
  static const std::vector<ListEntry> list{
      {QStringLiteral("потвърждава"), 1}, {QStringLiteral("отменя"), 2}, {QStringLiteral("потвърждава частично"), 3}};
  return list;
}

const std::vector<ListEntry>& VidJalbaList() {
  static const std::vector<ListEntry> list{{QStringLiteral("осигурения"), 1}, {QStringLiteral("осигурителя"), 2},
                                           {QStringLiteral("ЗКФ"), 3},        {QStringLiteral("АСП"), 4},
                                           {QStringLiteral("АХУ"), 5},        {QStringLiteral("ОМЕ"), 6},
                                           {QStringLiteral("Други"), 7}};
  return list;
}

// The number in a row is independent of its index: the first row carries 2, while 1 stands at
// index 11. The numbers 1 to 21 occur once each, so a new row needs a number not yet taken, and
// its place matters separately.
const std::vector<NoteRow>& NoteRows() {
  // Row 18 stays in the list (hidden on the dialog) so that the rows after it
  // keep their indexes.
  static const std::vector<NoteRow> rows{
      {QStringLiteral("Болничният лист се издава за повече от един работодател/ осигурител."), 2, true},
      {QStringLiteral("Разрешава се ползването на домашния отпуск в друго населено място."), 4, false},
      {QStringLiteral("За доказване с разпореждане на ТП на ЗКФ – при съмнение за трудова злополука."), 6, false},
      {QStringLiteral("За доказване с експертно решение на ТЕЛК - при съмнение за професионална болест."), 7, false},
      {QStringLiteral("За анкета."), 3, false},
      {QStringLiteral("При трудоустрояване се посочва работното място или длъжността/изискванията към работното място "
                      "или длъжността."),
       8, false},
      {QStringLiteral("Издава се за минало време."), 9, true},
      {QStringLiteral("Издава се за лечение/изследване в чужбина."), 14, false},
      {QStringLiteral("Издава се за раждане в чужбина."), 15, false},
      {QStringLiteral("Неработоспособността на майката е вследствие на раждането."), 19, false},
      {QStringLiteral("Издава се на лице, осигурено по законодателството на друга държава. "), 16, true},
      {QStringLiteral("`Заразна болест` при повод и във връзка с такава."), 1, false},
      {QStringLiteral("За гледане на дете под карантина."), 17, false},
      {QStringLiteral("Гледане на болен член от семейството в лечебно заведение за болнична помощ по заключение от "
                      "ръководителя на лечебното заведение."),
       18, true},
      {QStringLiteral("Гледане на болно дете до 3-годишна възраст в лечебно заведение за болнична помощ."), 5, false},
      {QStringLiteral("Гледане на болен член от семейството у дома."), 10, false},
      {QStringLiteral("За придружаване на член от семейството за консултация и изследване."), 11, false},
      {QStringLiteral("Други."), 20, true},
      {QStringLiteral("За гледане на дете."), 12, false},
      {QStringLiteral("За гледане на дете по чл. 167 КТ."), 13, false},
      {QStringLiteral("За гледане на дете по чл. 163, ал.7 КТ"), 21, false},
  };
  return rows;
}

// Returns an empty text when the kind is not in the table, which is also the answer for a number
// too short to hold the key; callers get no other sign of failure.
QString VidLZ(const QString& regNo) {
  struct Kind {
    const char* key;
    QString text;
  };
  static const Kind kinds[] = {
      {"111", QStringLiteral("Индивидуална първична извънболнична медицинска практика")},
      {"112", QStringLiteral("Индивидуална първична извънболнична стоматологична практика")},
      {"113", QStringLiteral("Групова първична извънболнична медицинска практика")},
      {"114", QStringLiteral("Групова първична извънболнична стоматологична практика")},
      {"121", QStringLiteral("Индивидуална специализирана извънболнична медицинска практика")},
      {"122", QStringLiteral("Индивидуална специализирана извънболнична стоматологична практика")},
      {"123", QStringLiteral("Групова специализирана извънболнична медицинска практика")},
      {"124", QStringLiteral("Групова специализирана извънболнична стоматологична практика")},
      {"131", QStringLiteral("Медицински център")},
      {"132", QStringLiteral("Стоматологичен център")},
      {"133", QStringLiteral("Медико-стоматологичен център")},
      {"134", QStringLiteral("Диагностично-консултативен център")},
      {"141", QStringLiteral("Самостоятелна медико-диагностична лаборатория")},
      {"142", QStringLiteral("Лаборатории")},
      {"143", QStringLiteral("ХЕИ")},
      {"145", QStringLiteral("Национален център по заразни и паразитни болести (НЦЗПБ)")},
      {"211", QStringLiteral("Многопрофилна б-ца за активно лечение")},
      {"212", QStringLiteral("Специализирана б-ца за активно лечение")},
      {"214", QStringLiteral("Национална специализирана б-ца за активно лечение")},
      {"221", QStringLiteral("Многопрофилна болница за продължително лечение")},
      {"222", QStringLiteral("Специализирана б-ца за долекуване и продължително лечение (и рехабилитация)")},
      {"231", QStringLiteral("Многопрофилна болница за рехабилитация")},
      {"232", QStringLiteral("Специализирана б-ца за рехабилитация")},
      {"233", QStringLiteral("Специализирана-филиал б-ца за рехабилитация")},
      {"234", QStringLiteral("Специализирана болница за физикална терапия и рехабилитация-ЕАД")},
      {"251", QStringLiteral("Многопрофилна болница за продължително лечение и рехабилитация")},
      {"252", QStringLiteral("Специализирана болница за продължително лечение и рехабилитация")},
      {"253", QStringLiteral("Специализирана болница за продължително лечение и рехабилитация – филиал")},
      {"320", QStringLiteral("Национален център по хематология и трансфузиология")},
      {"331", QStringLiteral("Диспансер психични заболявания")},
      {"332", QStringLiteral("Диспансер пневмофтизиататричен")},
      {"333", QStringLiteral("Диспансер кожновенерологичен")},
      {"334", QStringLiteral("Диспансер онкологичен")},
      {"411", QStringLiteral("Аптека")},
      {"461", QStringLiteral("Факултет по дентална медицина")},
      {"911", QStringLiteral("Ведомствена многопрофилна б-ца за активно лечение")},
  };
  // The kind is the fifth to seventh characters: "2204211012" gives "211", a general hospital for
  // active treatment. With fewer than seven characters mid returns what there is, or nothing, and
  // such a shortened key equals none of the three-digit ones.
  const QString key = regNo.mid(4, 3);
  for (const Kind& k : kinds)
    if (key == QLatin1String(k.key)) return k.text;
  return QString();
}

namespace {

// The highest position an entry of the ICD list can take: positions are 16-bit.
constexpr int kLastMKBPosition = 32767;

}  // namespace

// On success error is left as it was, so the result must be tested and not the text. A missing,
// unopenable or unreadable file leaves lines empty, but a list that is too long returns false with
// its first 32768 lines in place. An empty file succeeds with no lines.
bool ReadMKBLines(const QString& path, QStringList& lines, QString& error) {
  lines.clear();
  QFile file(path);
  if (!file.exists()) {
    error = QStringLiteral("липсва файлът \"%1\"").arg(QDir::toNativeSeparators(path));
    return false;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("файлът \"%1\" не може да бъде отворен").arg(QDir::toNativeSeparators(path));
    return false;
  }
  const QByteArray bytes = file.readAll();
  // readAll returns whatever it got before a failure, so without this test a partly read file
  // would pass for a shorter list.
  if (file.error() != QFileDevice::NoError) {
    error = QStringLiteral("файлът \"%1\" не може да бъде прочетен").arg(QDir::toNativeSeparators(path));
    return false;
  }
  // Lines end with CR LF; a lone CR or LF (a file edited elsewhere) ends a line too.
  // A final line without an ending counts; an ending at the very end adds no line.
  qsizetype start = 0;
  const qsizetype n = bytes.size();
  while (start < n) {
    qsizetype end = start;
    while (end < n && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    // Tested before adding, when another line has already begun: with 32768 lines the positions 0
    // to 32767 are full and the next one fails. A file of exactly 32768 lines is accepted, since
    // the loop ends before this test runs again.
    if (lines.size() > kLastMKBPosition) {
      error = QStringLiteral("списъкът МКБ е по-дълъг от %1 реда; прочетени са първите %1").arg(kLastMKBPosition + 1);
      return false;
    }
    // The bytes are split before decoding, which works because Windows-1251 uses one byte per
    // character and CR and LF cannot be part of another. Each "^" becomes "::", so "A00^Холера" is
    // kept as "A00::Холера". A blank line is added as an empty text, so the lines after it keep
    // their positions.
    lines << cp1251::decode(bytes.mid(start, end - start)).replace(QLatin1Char('^'), QStringLiteral("::"));
    // Steps onto the LF of a CR LF pair so that it counts as one ending. For "a", CR LF, CR LF,
    // "b" the result is "a", an empty line and "b"; without this step each pair would add an extra
    // empty line and shift the positions.
    if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return true;
}
