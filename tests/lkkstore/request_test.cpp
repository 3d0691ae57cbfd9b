// The field encoder and the 91-parameter request of an ЛКК decision.
#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>

#include "lkk/store/core/lkkrequest.h"
#include "lkk/store/core/translit.h"
#include "support/fixture.h"

namespace {

TEST(LKKEncoder, EncodesEveryCharacterAsATilde) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"Иван", "~I~v~a~n"},
      {"ЖЕЛЯЗКОВ", "~ZJ~E~L~JA~Z~K~O~V"},
      {"Щ1b", "~SHT~1~!b!"},
      {"ЛКК 5", "~L~K~K~ ~5"},
      {"AB-12", "~!A!~!B!~-~1~2"},
      {"ъ", "~y"},
      {"Ь", "~X"},
      {"ы", "~ы"},               // no row: the letter itself
      {"ѝ", "~ѝ"},
      {"aeopcxy", "~!a!~!e!~!o!~!p!~!c!~!x!~!y!"},  // Latin look-alikes stay Latin
      {"чшщюя", "~ch~sh~sht~ju~ja"},
      {"&=?#%+~!", "~&~=~?~#~%~+~~~!"},
      {"15", "~1~5"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(TranslitLKK(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
  EXPECT_EQ(LoadDictArr(QStringLiteral("Щ")), "SHT");
  EXPECT_EQ(LoadDictArr(QStringLiteral("7")), "7");
  EXPECT_EQ(LoadDictArr(QStringLiteral("ab")), "ab");
}

QStringList row(const char* eight) {
  QStringList boxes;
  for (QChar c : QString::fromUtf8(eight)) boxes << QString(c);
  return boxes;
}

// A decision as the forms hold it, with the partly confirmed period left untouched.
LKKRequestValues sampleRequest() {
  LKKRequestValues v;
  v.reshNom = QStringLiteral("12");
  v.per1 = row("07042014");
  v.lzIme = QStringLiteral("МБАЛ Св. Никола & син");
  v.bolnicaNom = QStringLiteral("0101222222");
  v.bolOblast = QStringLiteral("ВАРНА");
  v.bolNasMiasto = QStringLiteral("Варна");
  v.bolAddress = QStringLiteral("ул. Шипка 3");
  v.vidLKKText = QStringLiteral("Обща");  // typed, not picked
  v.txtVidLKK = QStringLiteral("по вътрешни болести");
  v.perB1 = row("07042014");
  v.zasedNom = QStringLiteral("7");
  v.lekar1Fam = QStringLiteral("Петров");
  v.lekar1Spec = QStringLiteral("кардиолог");
  v.uin = QStringLiteral("1000000001");
  v.lekar2Fam = QStringLiteral("Иванова");
  v.lekar2Spec = QStringLiteral("невролог");
  v.uin1 = QStringLiteral("1000000002");
  v.jalbaNom = QStringLiteral("112/2014");
  v.per2 = row("01042014");
  v.vidJalbaCode = QStringLiteral("1");
  v.jalbaOt = QStringLiteral("Мария Колева");
  v.combo2Code = QStringLiteral("2");
  v.kelv = QStringLiteral("E20141234567");
  v.lzOt = QStringLiteral("ДКЦ 1");
  v.bolnicaNomOt = QStringLiteral("0301333333");
  v.bolOblast1 = QStringLiteral("ВАРНА");
  v.bolNasMiasto1 = QStringLiteral("Варна");
  v.bolAddress1 = QStringLiteral("бул. Осми приморски 1");
  v.sickDays = QStringLiteral("10 ");
  v.startSick = row("20032014");
  v.startWork1 = row("29032014");
  v.egnIme1 = QStringLiteral("Мария");
  v.egnIme2 = QStringLiteral("Иванова");
  v.egnIme3 = QStringLiteral("Колева");
  v.egnOblast = QStringLiteral("ВАРНА");
  v.egnNasMiasto = QStringLiteral("Варна");
  v.egnAddress = QStringLiteral("ж.к. Чайка 12, вх. А");
  v.egn = QStringLiteral("7501010010");
  v.egnTicked = v.lnchTicked = true;
  v.firmName = QStringLiteral("Бриз ООД");
  v.firmOblast = QStringLiteral("ВАРНА");
  v.firmNasMiasto = QStringLiteral("Варна");
  v.firmAddress = QStringLiteral("ул. Драва 5");
  v.diagMKB = QStringLiteral("A09");
  v.diagMKBtxt = QStringLiteral("Гастроентерит");
  v.docs = QStringLiteral("Изследвания: кръв=норма; #2");
  v.reshenieText = QStringLiteral("потвърждава");  // shown, not picked: no code
  v.lblKelv = QStringLiteral("E20141234567");
  v.sickDays1 = QStringLiteral("   ");
  v.startSick1 = row("ддммгггг");
  v.startWork11 = row("ддммгггг");
  v.motivi = QStringLiteral("Мотиви 100%");
  v.kopie = QStringLiteral("3");
  v.clientBULSTAT = QStringLiteral("123456789");
  v.clientMedInsRegNumber = QStringLiteral("0101222222");
  v.clientEGN = QStringLiteral("75010100100");
  v.clientUIN = QStringLiteral("1000000001");
  return v;
}

const QDateTime kAt(QDate(2014, 4, 3), QTime(9, 5, 7));

// The parameters of a query string, each decoded as the portal decodes it.
QStringList decoded(const QString& query) {
  QStringList values;
  const QStringList pairs = query.mid(1).split(QLatin1Char('&'));
  for (int i = 0; i < pairs.size(); ++i) {
    const QString prefix = QString::number(i + 1) + QLatin1Char('=');
    EXPECT_TRUE(pairs[i].startsWith(prefix)) << pairs[i].toStdString();
    values << QString::fromUtf8(QByteArray::fromPercentEncoding(pairs[i].mid(prefix.size()).toLatin1()));
  }
  return values;
}

TEST(LKKRequest, QueryStringsAreTheGoldenTexts) {
  for (const auto& [kind, name] : {std::pair{LKKRequestKind::Check, "request_check.txt"},
                                   std::pair{LKKRequestKind::Submission, "request_submission.txt"}}) {
    const QString query = ParamQueryLKK(sampleRequest(), kind, kAt);
    QFile golden(testDataPath(QStringLiteral("lkk/") + name));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << name;
    const QString expected = QString::fromLatin1(golden.readAll()).trimmed();
    if (query != expected) {
      QFile dump(QStringLiteral("%1.actual").arg(name));
      if (dump.open(QIODevice::WriteOnly)) dump.write(query.toLatin1() + "\n");
    }
    EXPECT_EQ(query.toStdString(), expected.toStdString()) << name;
  }
}

TEST(LKKRequest, EachValueComesBackWhole) {
  struct Case {
    int parameter;
    const char* check;
    const char* submission;
  };
  const Case cases[] = {
      {1, "0", "0"},
      {2, "~1~2", "~1~2"},
      {3, "~0~7", "07"},  // decision dates go raw in the submission
      {5, "~2~0~1~4", "2014"},
      {6, "~M~B~A~L~ ~S~v~.~ ~N~i~k~o~l~a~ ~&~ ~s~i~n", "~M~B~A~L~ ~S~v~.~ ~N~i~k~o~l~a~ ~&~ ~s~i~n"},
      {11, "~0", ""},  // a kind typed, not picked, counts only in the check
      {26, "", ""},
      {31, "", ""},
      {36, "1", "1"},
      {45, "~1~0~ ", "~1~0~ "},
      {46, "~2~0", "~2~0"},
      {59, "~0", "~0"},  // both kinds ticked: ЕГН
      {64, "~!A!~0~9", "A09"},
      {66, "~I~z~s~l~e~d~v~a~n~i~ja~:~ ~k~r~y~v~=~n~o~r~m~a~;~ ~#~2", "~I~z~s~l~e~d~v~a~n~i~ja~:~ ~k~r~y~v~=~n~o~r~m~a~;~ ~#~2"},
      {67, "", ""},
      {68, "~p~o~t~v~y~r~zj~d~a~v~a", "~p~o~t~v~y~r~zj~d~a~v~a"},
      {70, "~ ~ ~ ", "~ ~ ~ "},
      {71, "~d~d", ""},  // placeholders: sent encoded in the check, dropped in the submission
      {72, "~m~m", ""},
      {73, "~g~g~g~g", ""},
      {77, "~M~o~t~i~v~i~ ~1~0~0~%", "~M~o~t~i~v~i~ ~1~0~0~%"},
      {79, "", ""},
      {84, "", ""},
      {85, "2014-04-03", "2014-04-03"},
      {86, " 9: 5: 7", " 9: 5: 7"},
      {89, "75010100100", "75010100100"},
      {91, "Yovra_WIN_ZKFS", "Yovra_WIN_ZKFS"},
  };
  const QStringList check = decoded(ParamQueryLKK(sampleRequest(), LKKRequestKind::Check, kAt));
  const QStringList submission = decoded(ParamQueryLKK(sampleRequest(), LKKRequestKind::Submission, kAt));
  ASSERT_EQ(check.size(), 91);
  ASSERT_EQ(submission.size(), 91);
  for (const Case& c : cases) {
    EXPECT_EQ(check[c.parameter - 1], QString::fromUtf8(c.check)) << "check " << c.parameter;
    EXPECT_EQ(submission[c.parameter - 1], QString::fromUtf8(c.submission)) << "submission " << c.parameter;
  }
}

TEST(LKKRequest, KindAndModeCodes) {
  LKKRequestValues v = sampleRequest();
  const auto param = [&v](LKKRequestKind kind, int n) { return decoded(ParamQueryLKK(v, kind, kAt))[n - 1]; };
  v.vidLKKText = QStringLiteral("специализирана ");  // a trailing blank is still the kind
  EXPECT_EQ(param(LKKRequestKind::Check, 11), "~1");
  v.vidLKKText = QStringLiteral("общо");
  EXPECT_EQ(param(LKKRequestKind::Check, 11), "");
  v.vidLKKChosen = true;
  v.vidLKKCode = QStringLiteral("1");
  EXPECT_EQ(param(LKKRequestKind::Check, 11), "~1");
  EXPECT_EQ(param(LKKRequestKind::Submission, 11), "~1");
  v.lkkMode = 3;
  EXPECT_EQ(param(LKKRequestKind::Check, 1), "3");
  v.lkkMode = 4;
  EXPECT_EQ(param(LKKRequestKind::Check, 1), "");
}

}  // namespace
