// Reading the portal's answer pages, given as the texts of their elements.
#include <gtest/gtest.h>

#include "portal/core/answerpage.h"
#include "support/qtprint.h"

namespace {
const QString M = PortalTexts::kRefusalMarker;
// The words that follow a certificate refusal in the pre-check's result, with the blank that parts
// them from the text before.
const QString NC = " " + PortalTexts::kNotChecked;
}

// Each row is a page as a list of element texts. With a label and a marker the answer is what
// stands between them, blanks included: "описание: липсва код " before the marker gives " липсва
// код ". Discrepancies are collected without a refusal, with the label cut out, so "Поле 2,
// описание: б" becomes "Поле 2 б".
TEST(ParseAnswerTexts, TheWalkOverThePreCheckPage) {
  const struct {
    const char* name;
    QStringList texts;  // element 0 is never read
    bool refused;
    QString result;
  } rows[] = {
      {"description then marker",
       {"root", "Грешки при формалния контрол, описание: липсва код " + M + " край"},
       true,
       " липсва код "},
      {"marker only: the innermost element, without the marker",
       {"root", "Отговор: Отказ " + M, "Отказ " + M},
       true,
       "Отказ "},
      {"the root is never read", {"описание: x " + M}, false, ""},
      // A certificate refusal checked nothing: the words that fail the control follow.
      {"Forbidden.", {"root", "Forbidden."}, false, "1Липсва сертификат!" + NC},
      {"Forbidden. in capitals", {"root", "FORBIDDEN."}, false, "1Липсва сертификат!" + NC},
      {"discrepancies before Forbidden. are kept",
       {"root", "Поле 5, описание: празно", "Forbidden."},
       false,
       "1Липсва сертификат!Открити са следните несъответствия: Поле 5 празно" + NC},
      {"the walk stops at Forbidden.", {"root", "Forbidden.", "Поле 5, описание: празно"}, false,
       "1Липсва сертификат!" + NC},
      {"the last discrepancy element wins",
       {"root", "Поле 1, описание: а\nПоле 2, описание: б", "Поле 2, описание: б"},
       false,
       "Открити са следните несъответствия: Поле 2 б"},
      {"capitals of the marker and the label", {"root", "ОПИСАНИЕ: дата " + M.toUpper()}, true, " дата "},
      {"nothing", {"root", "Всичко е наред."}, false, ""},
      {"empty page", {}, false, ""},
  };
  for (const auto& r : rows) {
    // New strings for each row, so that nothing found on one page can reach the result of the
    // next.
    QString answer, cert, disc;
    const bool refused = ParseAnswerTexts(r.texts, M, answer, cert, disc);
    EXPECT_EQ(refused, r.refused) << r.name;
    // Puts the parts together in a fixed order: the certificate text, then the discrepancies, then
    // the words saying that nothing was checked.
    EXPECT_EQ(PreCheckResult(refused, answer, cert, disc), r.result) << r.name;
  }
}

// The sentence is searched in the HTML of each element but the first, without regard to case. Tags
// inside it, as around the number in the second call, mean that it is not found.
TEST(FindConfirmation, SentenceInAnyCaseAndNotSplitByMarkup) {
  const QString s = ConfirmationSentence(QStringLiteral("E20260000123"), QStringLiteral("8001010003"));
  EXPECT_EQ(s, QStringLiteral("Болничен лист с номер E20260000123 за ЕГН 8001010003 е записан в системата на ЗКФ "
                              "и може да бъде отпечатан!"));
  QString cert;
  EXPECT_TRUE(FindConfirmation({"<body>x</body>", "<p>" + s.toUpper() + "</p>"}, s, cert));
  EXPECT_FALSE(FindConfirmation({"root", "Болничен лист с номер <b>E20260000123</b> за ЕГН 8001010003 е записан в "
                                         "системата на ЗКФ и може да бъде отпечатан!"},
                                s, cert));
  // Neither a found sentence nor a missing one touches the certificate text; only a "Forbidden"
  // page sets it.
  EXPECT_TRUE(cert.isEmpty());
  EXPECT_FALSE(FindConfirmation({s, "<p>Forbidden</p>"}, s, cert));  // element 0 is never read
  EXPECT_EQ(cert, QStringLiteral("1Липсва сертификат!"));
}
