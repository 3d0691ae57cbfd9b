// The 99-parameter request built from the forms.
#include <gtest/gtest.h>

#include <QFile>

#include "common/core/shared.h"
#include "platform/core/clock.h"
#include "portal/core/request.h"
#include "portal/paramquerybl.h"
#include "sickleave/forms/frmBLNull.h"
#include "sickleave/forms/frmNotes.h"
#include "sickleave/forms/frmTarvelist2014.h"
#include "support/fixture.h"
#include "support/qtprint.h"
#include "support/sickleavefill.h"

namespace {

// Registration data and a fixed clock for building requests. The tests set BLMode themselves
// before they fill in the forms.
class RequestTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    FillRegistrationForPortal();
    // The date and time travel inside the request, so without a fixed moment neither the golden
    // texts nor parameters 92 and 93 could be compared. The single digits of 9:05:07 also show how
    // the time is padded: " 9: 5: 7".
    Clock::setFake(QDateTime(QDate(2026, 3, 16), QTime(9, 5, 7)));
  }
  // Builds the query from the open forms and takes it apart again, keyed by parameter number from
  // 1 to 99.
  static QMap<int, QString> sent() { return DecodeRequestQuery(ParamQueryBL()); }
};

// A file that cannot be opened gives a text naming it, so the comparison fails with the cause in
// view. Trimming removes a line end at the close of the file.
QString golden(const QString& name) {
  QFile f(testDataPath(QStringLiteral("portal/") + name));
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("missing ") + name;
  return QString::fromLatin1(f.readAll()).trimmed();
}

}  // namespace

// The request of the fixture sick leave in each mode, with the clock at 09:05:07.
TEST_F(RequestTest, GoldenTextInEachMode) {
  const struct {
    double mode;
    const char* file;
  } modes[] = {{1, "request_issue.txt"}, {2, "request_correction.txt"}, {3, "request_annulment.txt"},
               {4, "request_export.txt"}};
  for (const auto& m : modes) {
    BLMode = m.mode;
    FillSickLeaveForPortal();
    EXPECT_EQ(ParamQueryBL(), golden(QString::fromLatin1(m.file))) << m.file;
    // With the variable set, the request is printed in the same form as the golden files hold it.
    if (qEnvironmentVariableIsSet("YOVRA_PRINT_REQUEST")) printf("%s\n", qPrintable(ParamQueryBL()));
    // Closes the forms so that the next mode starts from new ones and nothing carries over.
    Forms::unloadAll();
  }
}

TEST_F(RequestTest, ValuesOfTheIssueRequest) {
  BLMode = 1;
  FillSickLeaveForPortal();
  const QMap<int, QString> p = sent();
  // Must come first: reading an absent key from a const QMap gives an empty string, so a parameter
  // that was never sent would pass the checks for "" below.
  ASSERT_EQ(p.size(), 99);
  EXPECT_EQ(p[1], "E20260000123");
  EXPECT_EQ(p[2], "0");
  EXPECT_EQ(p[3], "0");
  EXPECT_EQ(p[4], "");
  EXPECT_EQ(p[9], "1;5");                                  // regimes 0 and 4 ticked
  EXPECT_EQ(p[11], "~M~C~ ~Z~d~r~a~v~e~ ~&~ ~S~i~l~a");     // "&" travels inside its value
  EXPECT_EQ(p[23], "~ZJ~E~L~JA~Z~K~O~V~A");
  EXPECT_EQ(p[26], "5");                                    // age boxes "0" "5"
  EXPECT_EQ(p[39], "2026");
  EXPECT_EQ(p[44], QString::fromUtf8("~O~s~t~r~a~ ~i~n~f~e~k~c~i~ja~ ~1~0~0~%~ ~#~1~?"));
  EXPECT_EQ(p[51], "");                                     // no expected delivery date
  EXPECT_EQ(p[53], "");
  EXPECT_EQ(p[66], "  ");                                   // a year of blanks stays as typed
  EXPECT_EQ(p[67], "~1~2~/~a");                             // trimmed, then encoded
  EXPECT_EQ(p[70], "2026");
  EXPECT_EQ(p[75], ";2;7");                                 // note codes, not row numbers
  EXPECT_EQ(p[77], "~!a!~=~!b!~&~!c!");
  EXPECT_EQ(p[78], "1");
  EXPECT_EQ(p[87], "2026");
  for (int i = 88; i <= 91; ++i) EXPECT_EQ(p[i], "") << i;
  EXPECT_EQ(p[92], "2026-03-16");
  EXPECT_EQ(p[93], " 9: 5: 7");
  EXPECT_EQ(p[96], "70010100050");                          // as held, eleven characters
  EXPECT_EQ(p[98], "2");
  EXPECT_EQ(p[99], "Yovra_WIN_ZKFS");
}

// Parameters 2 and 88 to 91 are the ones compared across the modes. Correction and annulment name
// the earlier sick leave and the reason, and differ in 2 and 91; issue and export leave 88 to 91
// empty.
TEST_F(RequestTest, ModeDependentParameters) {
  const struct {
    double mode;
    const char *p2, *p88, *p90, *p91;
  } rows[] = {
      {1, "0", "", "", ""},
      {2, "0", "E20260000100", "~g~r~e~sh~n~a~ ~d~a~t~a~", "1"},  // the reason's final blank goes, its "~" stays
      {3, "3", "E20260000100", "~g~r~e~sh~n~a~ ~d~a~t~a~", "2"},
      {4, "", "", "", ""},
  };
  for (const auto& r : rows) {
    BLMode = r.mode;
    FillSickLeaveForPortal();
    const QMap<int, QString> p = sent();
    EXPECT_EQ(p[2], QString::fromUtf8(r.p2)) << r.mode;
    EXPECT_EQ(p[88], QString::fromUtf8(r.p88)) << r.mode;
    // A first character other than the terminating zero means that p88 is not empty, so parameter
    // 89 is expected exactly where 88 is.
    EXPECT_EQ(p[89], r.p88[0] ? QStringLiteral("2201123456") : QString()) << r.mode;
    EXPECT_EQ(p[90], QString::fromUtf8(r.p90)) << r.mode;
    EXPECT_EQ(p[91], QString::fromUtf8(r.p91)) << r.mode;
    Forms::unloadAll();
  }
}

// Only the entry form exists here, with a single letter in its number boxes. The request must
// still be built, with empty values for the dialogs' parameters.
TEST_F(RequestTest, DialogsNeverOpenedSendEmptyValues) {
  BLMode = 1;
  frmTarvelist2014& e = frmTarvelist2014::instance();
  e.txtKelv[0]->setText(QStringLiteral("E"));
  const QMap<int, QString> p = sent();
  for (int i : {21, 22, 23, 28, 29, 30, 31, 32, 33, 34, 35, 36, 75}) EXPECT_EQ(p[i], "") << i;
  // Unlike its neighbours this one is a number: empty age boxes give "0".
  EXPECT_EQ(p[26], "0");
  EXPECT_EQ(p[9], "");
  EXPECT_EQ(p[57], "");
  EXPECT_EQ(p[60], "");
}

// Whatever is typed, the query has exactly 99 parameters and each decodes to its own value.
TEST(RequestQuery, EncodedValuesCannotAddOrCutParameters) {
  QStringList values;
  // arg() replaces only the lowest marker, %1, so "%25" stays in the text. The first value is
  // "~a&1=x#?%25 +", and its "%25" must come back as these three characters and not as a percent
  // sign.
  for (int i = 1; i <= 99; ++i) values << QStringLiteral("~a&%1=x#?%25 +").arg(i);
  const QString q = BuildRequestQuery(values);
  // A bare "#" would end the query, since what follows it in an address is the fragment.
  EXPECT_FALSE(q.contains(QLatin1Char('#')));
  EXPECT_FALSE(q.contains(QLatin1Char(' ')));
  const QMap<int, QString> back = DecodeRequestQuery(q);
  ASSERT_EQ(back.size(), 99);
  for (int i = 1; i <= 99; ++i) EXPECT_EQ(back[i], values[i - 1]);
  // The "&" inside a value is percent-encoded, while the "~" is sent as it is.
  EXPECT_TRUE(q.startsWith(QStringLiteral("?1=~a%26")));
}
