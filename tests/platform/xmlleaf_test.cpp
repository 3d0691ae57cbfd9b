// The look-ups read a record's leaves as bytes and must decide every test as
// the same test on QString decides it.
#include <gtest/gtest.h>

#include <QStringList>

#include "common/core/dates.h"
#include "platform/core/xmldoc.h"
#include "platform/core/xmlleaf.h"

namespace {

// Texts where bytes and QString could part: letter case in and beyond ASCII
// and Cyrillic (a Kelvin sign folds to "k", "ß" upper-cases to "SS"), white
// space beyond ASCII, digits beyond ASCII, and bytes that are no UTF-8.
const QList<QByteArray> kTexts = {
    "",
    "E123",
    "e123",
    " E123 ",
    "\t\xD0\x95" "123\r\n",                 // Cyrillic Е
    "\xD0\xB5" "123",                       // Cyrillic е
    "\xC2\xA0" "E123\xC2\xA0",              // no-break spaces
    "\xE2\x80\x83" "E123",                  // em space
    "E123\xE2\x80\x83",
    "k",
    "K",
    "\xE2\x84\xAA",                         // Kelvin sign
    "s",
    "\xC5\xBF",                             // long s
    "Stra\xC3\x9F" "e",
    "STRASSE",
    "\xD0\xA6\xD0\xB2\xD0\xB5\xD1\x82\xD0\xB5\xD0\xBB\xD0\xB8\xD0\xBD\xD0\xB0",  // Цветелина
    "\xD0\xA6\xD0\x92\xD0\x95\xD0\xA2\xD0\x95\xD0\x9B\xD0\x98\xD0\x9D\xD0\x90",  // ЦВЕТЕЛИНА
    "\xD1\x9D",                             // ѝ
    "\xD0\x8D",                             // Ѝ
    "\xD1\x91",                             // ё
    "\xD0\x81",                             // Ё
    "\xC7\x85",                             // Dž, a title-case letter
    "\xC7\x84",
    "\xC7\x86",
    "1 2.5",
    "-3",
    "+ 4",
    " 12 .5x",
    "\xD9\xA0" "1",                         // Arabic-Indic zero
    "\xF0\x9D\x9F\x8E",                     // mathematical bold zero
    "\xD0",                                 // a lone lead byte
    "\xFF" "E",
    "\xEF\xBF\xBD" "E",                     // U+FFFD
};

}  // namespace

TEST(XmlLeafKey, DecidesEveryTestAsQStringDoes) {
  QStringList wanted;
  for (const QByteArray& t : kTexts) {
    const QString text = QString::fromUtf8(t);
    wanted << text << text.toUpper() << text.trimmed() << text.toLower();
  }
  wanted << QString(QChar(0xD800)) + "E";  // a lone surrogate
  for (const QString& w : wanted) {
    const XmlLeaf::Key key(w);
    for (const QByteArray& t : kTexts) {
      const QString text = QString::fromUtf8(t);
      SCOPED_TRACE(("text \"" + t.toHex(' ') + "\", wanted \"" + w.toUtf8().toHex(' ') + "\"").constData());
      EXPECT_EQ(key.equals(t), text == w);
      EXPECT_EQ(key.equalsIgnoringCase(t), text.compare(w, Qt::CaseInsensitive) == 0);
      EXPECT_EQ(key.upperEquals(t), text.toUpper() == w);
      EXPECT_EQ(key.trimmedEquals(t), text.trimmed() == w);
    }
  }
}

TEST(XmlLeafKey, LeadingNumberOfBytesReadsAsOfText) {
  for (const QByteArray& t : kTexts) {
    SCOPED_TRACE(t.toHex(' ').constData());
    EXPECT_EQ(LeadingNumberUtf8(t), LeadingNumber(QString::fromUtf8(t)));
  }
}

// The bytes of a node are its text, whether it holds one text node, none,
// a CDATA section, or text split by a comment or below other elements.
TEST(XmlLeafText, BytesAreTheNodesText) {
  XmlDoc doc;
  ASSERT_TRUE(doc.loadXml(QStringLiteral("<r><a>x &amp; y</a><b/><c><![CDATA[<q>]]></c><d>p<!--c-->q</d>"
                                         "<e><f>1</f><g>2</g></e><h>Цвета</h></r>")));
  int count = 0;
  for (XmlNode n = XmlLeaf::First(doc.root()); !n.isNull(); n = XmlLeaf::Next(n), ++count) {
    SCOPED_TRACE(n.name().toStdString());
    EXPECT_EQ(XmlLeaf::Name(n), n.name().toUtf8());
    EXPECT_EQ(XmlLeaf::Text(n).bytes(), n.text().toUtf8());
  }
  EXPECT_EQ(count, doc.root().childCount());
}

// A copy made from the bytes is the copy made through QString.
TEST(XmlLeafText, CopiesAsAppendElementDoes) {
  XmlDoc from;
  ASSERT_TRUE(from.loadXml(QStringLiteral("<r><a>x &amp; &lt;y&gt;</a><b/><c>Цвета ѝ</c></r>")));
  XmlDoc bytes, text;
  bytes.create();
  text.create();
  for (const XmlNode& n : from.root().children()) {
    XmlLeaf::AppendCopyOfLeaf(bytes.root(), n);
    text.root().appendElement(n.name(), n.text());
    XmlLeaf::AppendEmptyLike(bytes.root(), n);
    text.root().appendElement(n.name());
  }
  EXPECT_EQ(bytes.xml(), text.xml());
}
