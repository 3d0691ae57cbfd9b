// The field encoder and the 91-parameter request of an ЛКК decision.
#include <gtest/gtest.h>

#include <QFile>

#include "lkk/store/core/lkkrequest.h"
#include "lkk/store/core/translit.h"
#include "portal/core/request.h"
#include "samples.h"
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

// The sample decision with what the request must carry unchanged: a kind typed
// rather than picked, a conclusion shown but not picked, the partly confirmed
// period untouched, both identifier kinds ticked, and characters that mean
// something in a query string.
LKKFormValues sampleRequest() {
  LKKFormValues f = sampleForm();
  f.txtLZIme = QStringLiteral("МБАЛ Св. Никола & син");
  f.cboVidLKK = {-1, QStringLiteral("Обща"), 0};
  f.chkLNCH = true;
  f.txtEGNAddress = QStringLiteral("ж.к. Чайка 12, вх. А");
  f.txtDiagMKB = boxRow(QStringLiteral("A09")) << QString() << QString();
  f.txtDiagMKBtxt = QStringLiteral("Гастроентерит");
  f.txtDocs = QStringLiteral("Изследвания: кръв=норма; #2");
  f.cboReshenie = {-1, QStringLiteral("потвърждава"), 0};
  f.txtSickDays = boxRow(QStringLiteral("10 "));
  f.txtSickDays1 = boxRow(QStringLiteral("   "));
  f.txtStartSick1 = f.txtStartWork11 = boxRow(QStringLiteral("ддммгггг"));
  f.txtMotivi = QStringLiteral("Мотиви 100%");
  return f;
}

const QDateTime kAt(QDate(2014, 4, 3), QTime(9, 5, 7));

// The parameters of a query string, each decoded as the portal decodes it.
QStringList decoded(const QString& query) {
  const QMap<int, QString> values = DecodeRequestQuery(query);
  EXPECT_EQ(values.firstKey(), 1);
  EXPECT_EQ(values.lastKey(), values.size());
  return values.values();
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
  LKKFormValues v = sampleRequest();
  const auto param = [&v](LKKRequestKind kind, int n) { return decoded(ParamQueryLKK(v, kind, kAt))[n - 1]; };
  // No item chosen: the check request compares the kind as typed, letter case
  // aside and blanks kept; the submission sends nothing.
  const struct {
    const char* typed;
    const char* check;
  } typed[] = {
      {"Обща", "~0"},
      {"СПЕЦИАЛИЗИРАНА", "~1"},
      {"обща ", ""},
      {" специализирана", ""},
      {"специализирана ", ""},
      {"общо", ""},
  };
  for (const auto& t : typed) {
    v.cboVidLKK = {-1, QString::fromUtf8(t.typed), 0};
    EXPECT_EQ(param(LKKRequestKind::Check, 11), QString::fromUtf8(t.check)) << t.typed;
    EXPECT_EQ(param(LKKRequestKind::Submission, 11), "") << t.typed;
  }
  v.cboVidLKK = {1, QStringLiteral("специализирана"), 1};
  EXPECT_EQ(param(LKKRequestKind::Check, 11), "~1");
  EXPECT_EQ(param(LKKRequestKind::Submission, 11), "~1");
  v.lkkMode = 3;
  EXPECT_EQ(param(LKKRequestKind::Check, 1), "3");
  v.lkkMode = 4;
  EXPECT_EQ(param(LKKRequestKind::Check, 1), "");
}

}  // namespace
