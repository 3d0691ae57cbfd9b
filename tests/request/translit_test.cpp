// The text encoding of the portal requests.
#include <gtest/gtest.h>

#include "portal/core/translit.h"

TEST(TranslitText, EncodesEveryCharacterAsOneUnit) {
  const struct {
    const char* input;
    const char* encoded;
  } rows[] = {
      {"", ""},
      {"Иван", "~I~v~a~n"},
      {"ЖЕЛЯЗКОВ", "~ZJ~E~L~JA~Z~K~O~V"},
      {"Щерю", "~SHT~e~r~ju"},
      {"ABC", "~!A!~!B!~!C!"},
      {"Ab", "~!A!~!b!"},
      {"ул. Шипка 5", "~u~l~.~ ~SH~i~p~k~a~ ~5"},
      {"Ц-12", "~C~-~1~2"},
      {"ѝ", "~ѝ"},
      {"a&b=c", "~!a!~&~!b!~=~!c!"},
      // The rest of the letter table, both cases.
      {"абвгдежзийклмнопрстуфхцчшщъьюя", "~a~b~v~g~d~e~zj~z~i~j~k~l~m~n~o~p~r~s~t~u~f~h~c~ch~sh~sht~y~x~ju~ja"},
      {"ЪЬЙЮ", "~Y~X~J~JU"},
      // Letters outside the table and characters beyond the basic plane stay as they are.
      {"ыэё", "~ы~э~ё"},
      {"😀", "~😀"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(TranslitText(QString::fromUtf8(r.input)), QString::fromUtf8(r.encoded)) << r.input;
}

TEST(TranslitChar, ChoosesTheColumnByExactCase) {
  EXPECT_EQ(TranslitChar(U'щ'), QStringLiteral("sht"));
  EXPECT_EQ(TranslitChar(U'Щ'), QStringLiteral("SHT"));
  EXPECT_EQ(TranslitChar(U'7'), QStringLiteral("7"));
}
