#include "platform/core/xmldoc.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cstdio>
#include <ostream>

#include "platform/core/cp1251.h"

// Readable failure messages; internal so that it cannot clash with another test file's.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

QString fixture(const char* name) { return QStringLiteral(YOVRA_TEST_DATA "/xml/") + QLatin1String(name); }

QByteArray readBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray kDeclaration = R"(<?xml version="1.0" encoding="windows-1251"?>)";

// Collects what is written to stderr while it lives.
class StderrCapture {
 public:
  StderrCapture() {
    std::fflush(stderr);
    file_.open();
    saved_ = dup(STDERR_FILENO);
    dup2(file_.handle(), STDERR_FILENO);
  }
  QByteArray text() {
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    file_.seek(0);
    return file_.readAll();
  }

 private:
  QTemporaryFile file_;
  int saved_ = -1;
};

class XmlDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    XmlSaveSeam::failNextSaveAfter(-1);
  }
  QString path(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
};

TEST_F(XmlDocTest, NewStoreIsWrittenInCp1251WithoutIndentation) {
  XmlDoc doc;
  doc.create();
  XmlNode record = doc.root().appendElement("RowNumber");
  record.appendElement("Name", QStringLiteral("Иван Петров"));
  record.appendElement("Empty");
  ASSERT_TRUE(doc.save(path("store.xml"))) << doc.errorString().toStdString();

  const QByteArray expected = kDeclaration + "\n<root><RowNumber><Name>" +
                              cp1251::encode(QStringLiteral("Иван Петров")) + "</Name><Empty/></RowNumber></root>\n";
  EXPECT_EQ(readBytes(path("store.xml")), expected);

  XmlDoc again;
  ASSERT_EQ(again.load(path("store.xml")), XmlDoc::Load::Ok);
  EXPECT_EQ(again.root().child(0).child(0).text(), QStringLiteral("Иван Петров"));
  EXPECT_EQ(again.root().child(0).childCount(), 2);
}

struct TextCase {
  const char* what;
  QString text;      // set on an element
  QString stored;    // how the element reads in the file (decoded)
  QString readBack;  // what the element holds after reading the file
};

TEST_F(XmlDocTest, TextIsEscapedAndComesBack) {
  const TextCase cases[] = {
      {"ampersand", "A & B", "<v>A &amp; B</v>", "A & B"},
      {"less than", "a<b>c", "<v>a&lt;b&gt;c</v>", "a<b>c"},
      {"an entity as text", "&amp;", "<v>&amp;amp;</v>", "&amp;"},
      {"euro sign is in cp1251", QStringLiteral("10 € №"), QStringLiteral("<v>10 € №</v>"), QStringLiteral("10 € №")},
      {"Bulgarian ѝ is not", QStringLiteral("тя ѝ каза"), QStringLiteral("<v>тя &#1117; каза</v>"),
       QStringLiteral("тя ѝ каза")},
      {"Chinese", QStringLiteral("中文"), "<v>&#20013;&#25991;</v>", QStringLiteral("中文")},
      {"line breaks", "a\r\nb", "<v>a&#13;\nb</v>", "a\r\nb"},
      {"blanks only", "   ", "<v>   </v>", "   "},
      {"control code is dropped", QString("a") + QChar(0x01) + "b", "<v>ab</v>", "ab"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    XmlDoc doc;
    doc.create();
    XmlNode v = doc.root().appendElement("v");
    v.setText("old");
    v.setText(c.text);
    EXPECT_EQ(v.xml(), c.stored);
    ASSERT_TRUE(doc.save(path("t.xml")));

    XmlDoc again;
    ASSERT_EQ(again.load(path("t.xml")), XmlDoc::Load::Ok) << again.errorString().toStdString();
    EXPECT_EQ(again.root().child(0).text(), c.readBack);
  }
}

TEST_F(XmlDocTest, EscapedTextIsReadUnescaped) {
  XmlDoc doc;
  ASSERT_TRUE(
      doc.loadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                                 "<root><a>x &amp; y &lt; z &#1117;</a><b><![CDATA[<&>]]></b></root>")));
  EXPECT_EQ(doc.root().child(0).text(), QStringLiteral("x & y < z ѝ"));
  EXPECT_EQ(doc.root().child(1).text(), "<&>");
  // The declaration names windows-1251, but the string was already decoded.
  ASSERT_TRUE(doc.loadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><root>Щом</root>")));
  EXPECT_EQ(doc.root().text(), QStringLiteral("Щом"));
}

TEST_F(XmlDocTest, DamagedStoreIsReportedAndLeftAlone) {
  for (const char* name : {"truncated.xml", "mismatched.xml", "empty.xml"}) {
    SCOPED_TRACE(name);
    const QString store = path(name);
    QFile::remove(store);
    ASSERT_TRUE(QFile::copy(fixture(name), store));
    const QByteArray before = readBytes(store);

    XmlDoc doc;
    StderrCapture err;
    EXPECT_EQ(doc.load(store), XmlDoc::Load::Damaged);
    EXPECT_EQ(err.text(), QByteArray());
    EXPECT_TRUE(doc.isEmpty());
    EXPECT_TRUE(doc.errorString().contains(name)) << doc.errorString().toStdString();
    // Nothing to write: the damaged file is not replaced by an empty store.
    EXPECT_FALSE(doc.save(store));
    EXPECT_EQ(readBytes(store), before);
  }
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.xml"));
  XmlDoc doc;
  EXPECT_EQ(doc.load(path("folder.xml")), XmlDoc::Load::Damaged);
}

TEST_F(XmlDocTest, MissingStoreIsEmpty) {
  XmlDoc doc;
  doc.create();
  EXPECT_EQ(doc.load(path("none.xml")), XmlDoc::Load::Missing);
  EXPECT_TRUE(doc.isEmpty());
  EXPECT_TRUE(doc.root().isNull());
  EXPECT_TRUE(doc.errorString().isEmpty());
  EXPECT_TRUE(doc.selectNodes("root/BL").isEmpty());
}

TEST_F(XmlDocTest, PositionsCountElementsOnly) {
  XmlDoc doc;
  ASSERT_EQ(doc.load(fixture("indented.xml")), XmlDoc::Load::Ok);
  const XmlNode root = doc.root();
  EXPECT_EQ(root.name(), "root");
  EXPECT_EQ(root.childCount(), 4);
  const XmlNode first = root.child(0);
  ASSERT_EQ(first.childCount(), 4);
  EXPECT_EQ(first.child(1).name(), "Name");
  EXPECT_EQ(first.child(1).text(), QStringLiteral("Иван Петров"));
  EXPECT_EQ(first.child(2).text(), QStringLiteral("Грип & простуда"));
  EXPECT_EQ(first.child(3).childCount(), 1);
  EXPECT_EQ(first.child(3).child(0).text(), "");
  EXPECT_TRUE(first.child(4).isNull());
  EXPECT_TRUE(first.child(-1).isNull());
  EXPECT_EQ(root.children().size(), 4);
  EXPECT_EQ(root.children().at(2).firstChild("Name").text(), QStringLiteral("Петър"));
  EXPECT_TRUE(first.firstChild("Nothing").isNull());
  EXPECT_EQ(first.child(1).parent(), first);
  EXPECT_TRUE(root.parent().isNull());
}

TEST_F(XmlDocTest, XPathSelection) {
  XmlDoc doc;
  ASSERT_EQ(doc.load(fixture("indented.xml")), XmlDoc::Load::Ok);
  EXPECT_EQ(doc.selectNodes("root/BL").size(), 3);
  EXPECT_EQ(doc.selectNodes("/root/*").size(), 4);
  EXPECT_EQ(doc.selectSingleNode("root/BL[3]").firstChild("Number").text(), "3");
  EXPECT_EQ(doc.selectSingleNode("root/BL/Number").text(), "1");
  EXPECT_TRUE(doc.selectSingleNode("root/BL[4]").isNull());

  StderrCapture err;
  EXPECT_TRUE(doc.selectNodes("root/[").isEmpty());
  EXPECT_EQ(err.text(), QByteArray());
}

TEST_F(XmlDocTest, InterruptedSaveLeavesTheOldStore) {
  XmlDoc doc;
  doc.create();
  doc.root().appendElement("BL", QStringLiteral("първи"));
  ASSERT_TRUE(doc.save(path("store.xml")));
  const QByteArray before = readBytes(path("store.xml"));

  doc.root().appendElement("BL", QStringLiteral("втори"));
  XmlSaveSeam::failNextSaveAfter(20);
  EXPECT_FALSE(doc.save(path("store.xml")));
  EXPECT_FALSE(doc.errorString().isEmpty());
  EXPECT_EQ(readBytes(path("store.xml")), before);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"store.xml"});

  // The failure was for one save only.
  ASSERT_TRUE(doc.save(path("store.xml")));
  XmlDoc again;
  ASSERT_EQ(again.load(path("store.xml")), XmlDoc::Load::Ok);
  EXPECT_EQ(again.selectNodes("root/BL").size(), 2);
}

TEST_F(XmlDocTest, SaveIntoMissingFolderFails) {
  XmlDoc doc;
  doc.create();
  EXPECT_FALSE(doc.save(path("no/such/folder/store.xml")));
  EXPECT_FALSE(doc.errorString().isEmpty());
}

TEST_F(XmlDocTest, DocumentTextAndMovingElements) {
  XmlDoc store;
  store.create();
  store.root().appendElement("BL").appendElement("Name", QStringLiteral("Ана"));

  XmlDoc other;
  ASSERT_EQ(other.load(fixture("indented.xml")), XmlDoc::Load::Ok);
  XmlNode fresh = store.createElement("New", QStringLiteral("нов"));
  EXPECT_TRUE(fresh.parent().isNull());
  store.root().appendChild(fresh);
  store.root().appendChild(other.root().child(1));  // from a document that is freed first
  store.createElement("NeverAppended");
  other.create();

  EXPECT_EQ(store.xml(),
            QString::fromUtf8(kDeclaration) + QStringLiteral("\n<root><BL><Name>Ана</Name></BL><New>нов</New>"
                                                             "<BL><Number>2</Number><Name>Мария</Name></BL></root>\n"));
  EXPECT_EQ(other.root().childCount(), 0);

  ASSERT_TRUE(other.loadXml(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><root/>)"));
  EXPECT_EQ(other.xml(), QString::fromUtf8(kDeclaration) + "\n<root/>\n");
}

}  // namespace

// A store is recognised by its root and record names; anything else is damaged
// and must not be mistaken for an empty store.
TEST_F(XmlDocTest, LoadStoreRecognisesOnlyItsOwnShape) {
  struct Case {
    const char* body;
    XmlDoc::Load expected;
  };
  const Case cases[] = {
      {"<root><Rec><A>1</A></Rec><Rec/></root>", XmlDoc::Load::Ok},
      {"<root/>", XmlDoc::Load::Ok},
      {"<base><Rec/></base>", XmlDoc::Load::Damaged},
      {"<root><Other/></root>", XmlDoc::Load::Damaged},
      {"<root><Rec/><Other/></root>", XmlDoc::Load::Damaged},
      {"<root><Group><Rec/></Group></root>", XmlDoc::Load::Damaged},
      {"<root>text and <!-- a comment --><Rec/></root>", XmlDoc::Load::Ok},
      {R"(<root xmlns="urn:other"><Rec/></root>)", XmlDoc::Load::Damaged},
      {R"(<root><o:Rec xmlns:o="urn:other"/></root>)", XmlDoc::Load::Damaged},
  };
  for (const Case& c : cases) {
    const QString file = path(QStringLiteral("store.xml"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(kDeclaration + c.body);
    f.close();
    XmlDoc doc;
    EXPECT_EQ(doc.loadStore(file, QStringLiteral("root"), QStringLiteral("Rec")), c.expected) << c.body;
    if (c.expected == XmlDoc::Load::Damaged) {
      EXPECT_TRUE(doc.errorString().contains(QStringLiteral("store.xml"))) << c.body;
      EXPECT_TRUE(doc.isEmpty()) << c.body;
    }
  }
  XmlDoc fresh;
  EXPECT_EQ(fresh.loadStore(path(QStringLiteral("none.xml")), QStringLiteral("root"), QStringLiteral("Rec")),
            XmlDoc::Load::Missing);
  EXPECT_EQ(fresh.root().name(), QStringLiteral("root"));
}

namespace {

void writeBytes(const QString& file, const QByteArray& bytes) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray manyAttributes(int count) {
  QByteArray bytes = kDeclaration + "<root><RowNumber";
  for (int i = 0; i < count; ++i) bytes += " a" + QByteArray::number(i) + "=\"1\"";
  return bytes + "/></root>";
}

QByteArray nested(int depth) {
  return kDeclaration + "<root><RowNumber>" + QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth) +
         "</RowNumber></root>";
}

}  // namespace

// Files that are no store are reported with their path and why, are never
// called empty unless they are, and stay byte for byte as they were. The
// refusals come before the parser reads the markup: no entity is expanded and
// no attribute list is compared with itself.
TEST_F(XmlDocTest, FilesThatAreNoStoreAreRefusedUnread) {
  struct Case {
    const char* what;
    QByteArray bytes;
    QString reason;  // part of the message
  };
  const Case cases[] = {
      {"entities that multiply", readBytes(fixture("doctype_entities.xml")), "DOCTYPE"},
      {"an external document type", readBytes(fixture("doctype_external.xml")), "DOCTYPE"},
      {"windows-1251 bytes declared Latin-1", readBytes(fixture("latin1_declared.xml")), "„iso-8859-1“"},
      {"UTF-16", readBytes(fixture("utf16.xml")), "UTF-16"},
      {"windows-1251 declared after a UTF-8 mark", "\xEF\xBB\xBF" + kDeclaration + "<root/>", "UTF-8"},
      {"windows-1251 bytes declared UTF-8",
       R"(<?xml version="1.0" encoding="UTF-8"?><root><RowNumber>)" + cp1251::encode("Георги") + "</RowNumber></root>",
       "UTF-8"},
      {"100,000 attributes on one element", manyAttributes(100000), "атрибута"},
      {"nine attributes", manyAttributes(9), "атрибута"},
      {"nesting 70 deep", nested(70), "нива"},
      {"blanks only", readBytes(fixture("blanks.xml")), "ред"},
      {"undeclared entity", kDeclaration + "<root><RowNumber>&c;</RowNumber></root>", "ред 1"},
  };
  const QString store = path("store.xml");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(store, c.bytes);
    XmlDoc doc;
    StderrCapture err;
    EXPECT_EQ(doc.loadStore(store, "root", "RowNumber"), XmlDoc::Load::Damaged);
    EXPECT_EQ(err.text(), QByteArray());
    EXPECT_TRUE(doc.isEmpty());
    EXPECT_TRUE(doc.errorString().contains(QDir::toNativeSeparators(store))) << doc.errorString().toStdString();
    EXPECT_TRUE(doc.errorString().contains(c.reason)) << doc.errorString().toStdString();
    EXPECT_TRUE(doc.errorString().contains("не може да бъде прочетен")) << doc.errorString().toStdString();
    EXPECT_FALSE(doc.errorString().contains("празен")) << doc.errorString().toStdString();
    EXPECT_FALSE(doc.save(store));
    EXPECT_EQ(readBytes(store), c.bytes);
  }
  // A few attributes and a store's depth still read.
  writeBytes(store, manyAttributes(8));
  XmlDoc doc;
  EXPECT_EQ(doc.load(store), XmlDoc::Load::Ok) << doc.errorString().toStdString();
  writeBytes(store, nested(60));
  EXPECT_EQ(doc.load(store), XmlDoc::Load::Ok) << doc.errorString().toStdString();
  // Only a file of no bytes is empty.
  writeBytes(store, QByteArray());
  EXPECT_EQ(doc.load(store), XmlDoc::Load::Damaged);
  EXPECT_TRUE(doc.errorString().contains("празен")) << doc.errorString().toStdString();
}

// A file far larger than any store is refused whole: never read in part, so
// never saved back as its last few kilobytes.
TEST_F(XmlDocTest, FileOverFourGigabytesIsRefused) {
  const QString store = path("huge.xml");
  writeBytes(store, kDeclaration + "<root>");
  const qint64 size = (qint64(1) << 32) + 100;
  {
    QFile f(store);
    ASSERT_TRUE(f.resize(size));  // sparse: takes no room on the disk
  }
  XmlDoc doc;
  EXPECT_EQ(doc.load(store), XmlDoc::Load::Damaged);
  EXPECT_TRUE(doc.errorString().contains("твърде голям")) << doc.errorString().toStdString();
  EXPECT_FALSE(doc.errorString().contains("празен")) << doc.errorString().toStdString();
  EXPECT_EQ(QFileInfo(store).size(), size);
}

// A UTF-8 file is read as UTF-8 and written back as a store is: windows-1251,
// with the same texts.
TEST_F(XmlDocTest, UtfEightFileIsReadInItsOwnEncoding) {
  for (const QByteArray& mark : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
    const QString store = path("utf8.xml");
    writeBytes(store, mark + readBytes(fixture("utf8.xml")));
    XmlDoc doc;
    ASSERT_EQ(doc.loadStore(store, "root", "RowNumber"), XmlDoc::Load::Ok) << doc.errorString().toStdString();
    EXPECT_EQ(doc.root().child(0).child(0).text(), QStringLiteral("Георги Иванов ѝ"));
    ASSERT_TRUE(doc.save(store)) << doc.errorString().toStdString();
    EXPECT_EQ(readBytes(store), kDeclaration + "\n<root><RowNumber><Name>" + cp1251::encode("Георги Иванов ") +
                                    "&#1117;</Name></RowNumber></root>\n");
  }
}

// What windows-1251 cannot hold where no character reference may stand (a
// name, a comment, a CDATA section) would be written so that it reads back
// otherwise or not at all: such a save is refused and the old file stays.
TEST_F(XmlDocTest, SaveThatWouldNotReadBackIsRefused) {
  const QString store = path("store.xml");
  XmlDoc good;
  good.create();
  good.root().appendElement("RowNumber", QStringLiteral("тя ѝ каза"));
  ASSERT_TRUE(good.save(store)) << good.errorString().toStdString();
  const QByteArray before = readBytes(store);

  struct Case {
    const char* what;
    QString xml;  // loaded as text; empty: a record named with "é"
  };
  const Case cases[] = {
      {"a name outside windows-1251", QString()},
      {"a comment", QStringLiteral("<root><!-- ѝ --><RowNumber/></root>")},
      {"a CDATA section", QStringLiteral("<root><RowNumber><![CDATA[ѝ]]></RowNumber></root>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XmlDoc doc;
    if (c.xml.isEmpty()) {
      doc.create();
      doc.root().appendElement(QStringLiteral("Caf\u00e9"));
    } else {
      ASSERT_TRUE(doc.loadXml(c.xml)) << doc.errorString().toStdString();
    }
    StderrCapture err;
    EXPECT_FALSE(doc.save(store));
    EXPECT_EQ(err.text(), QByteArray());
    EXPECT_TRUE(doc.errorString().contains("не е записан")) << doc.errorString().toStdString();
    EXPECT_EQ(readBytes(store), before);
  }
  // The same texts in an element read back: a character reference holds them.
  XmlDoc doc;
  ASSERT_TRUE(doc.loadXml(QStringLiteral("<root><!-- a --><RowNumber>ѝ<![CDATA[<b>]]></RowNumber></root>")));
  EXPECT_TRUE(doc.save(store)) << doc.errorString().toStdString();
}

// A save is flushed to the disk, file and folder, and sweeps away the
// temporary files that an interrupted save of the same store left behind:
// its own hidden names only, and only once no save can still be writing them.
// A user's copies beside the store, named however, stay.
TEST_F(XmlDocTest, SaveIsFlushedAndSweepsStaleTemporaries) {
  const QString pattern = QFileInfo(TemporaryFileTemplate(path("store.xml"))).fileName();
  ASSERT_EQ(pattern, ".store.xml.yovra-tmp-XXXXXX");
  const auto temporary = [&pattern](const char* six) { return pattern.chopped(6) + QLatin1String(six); };
  const QStringList stale = {temporary("AbC123"), temporary("zz9Z8y")};
  const QStringList kept = {"store.xml.bak",      "store.xml.backup",    "store.xml.2026v1", "store.xml.AbC123",
                            "other.xml.AbC123",   temporary("AbC1234"),  temporary("ab-123"),
                            ".other.xml.yovra-tmp-AbC123"};
  const QString live = temporary("Live12");  // a save of another copy, still being written
  const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-2 * kLongestSaveSeconds);
  for (const QString& name : stale + kept + QStringList{live}) {
    writeBytes(path(name), "<half");
    if (name == live) continue;
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
  }

  XmlDoc doc;
  doc.create();
  doc.root().appendElement("RowNumber");
  const int syncs = XmlSaveSeam::syncCount();
  ASSERT_TRUE(doc.save(path("store.xml"))) << doc.errorString().toStdString();
  EXPECT_GE(XmlSaveSeam::syncCount() - syncs, 2) << "the file and its folder";

  QStringList expected = kept + QStringList{"store.xml", live};
  expected.sort();
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

// A store reached through a symbolic link is written where the link points;
// the link stays, and the file keeps its permissions.
TEST_F(XmlDocTest, SaveThroughALinkWritesItsTargetKeepingPermissions) {
  XmlDoc doc;
  doc.create();
  doc.root().appendElement("RowNumber");
  ASSERT_TRUE(doc.save(path("real.xml"))) << doc.errorString().toStdString();
  ASSERT_TRUE(QFile::setPermissions(path("real.xml"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
  ASSERT_TRUE(QFile::link(path("real.xml"), path("store.xml")));
  doc.root().appendElement("RowNumber");
  ASSERT_TRUE(doc.save(path("store.xml"))) << doc.errorString().toStdString();
  EXPECT_TRUE(QFileInfo(path("store.xml")).isSymLink());
  EXPECT_TRUE(readBytes(path("real.xml")).contains("<RowNumber/><RowNumber/>"));
  const QFile::Permissions modes = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                                   QFile::ReadOther | QFile::WriteOther;
  EXPECT_EQ(QFile::permissions(path("real.xml")) & modes, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"real.xml", "store.xml"}));
}

// Reading a store walks each node a bounded number of times: the work
// follows the size of the file, not its square.
TEST_F(XmlDocTest, LoadingAStoreTakesWorkInProportionToIt) {
  const int records = 50000;
  const QString store = path("store.xml");
  writeBytes(store, kDeclaration + "<root>" + QByteArray("<RowNumber/>").repeated(records) + "</root>");
  XmlDoc doc;
  XmlWorkSeam::reset();
  ASSERT_EQ(doc.loadStore(store, "root", "RowNumber"), XmlDoc::Load::Ok);
  EXPECT_EQ(doc.root().childCount(), records);
  EXPECT_LE(XmlWorkSeam::steps(), 3 * records);
}
