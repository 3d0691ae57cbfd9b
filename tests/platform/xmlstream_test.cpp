// The streaming store pass against the tree document: the same files refused
// with the same texts, and the same bytes written.
#include "platform/core/xmlstream.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <ostream>
#include <functional>
#include <random>
#include <thread>

#include <sys/resource.h>

#include "platform/core/cp1251.h"
#include "platform/core/xmlarena.h"
#include "platform/core/xmlinternal.h"
#include "support/qtprint.h"

namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

const QByteArray kDecl = R"(<?xml version="1.0" encoding="windows-1251"?>)";

QByteArray cp(const char* utf8) { return cp1251::encode(QString::fromUtf8(utf8)); }

struct Fixture {
  const char* name;
  QByteArray bytes;
};

// Every character XML holds from U+0080 on, as references (the tree writer
// writes what the code page lacks as references again), the supplementary
// planes and the tag characters among them.
QByteArray everyCharacter() {
  QByteArray text = cp1251::encode(QStringLiteral("Ж"));
  for (char32_t u = 0x80; u <= 0xFFFD; ++u)
    if (u < 0xD800 || u > 0xDFFF) text += "&#" + QByteArray::number(uint(u)) + ";";
  for (const uint u : {0x10000u, 0x1F600u, 0xE0041u, 0xE007Fu, 0x10FFFDu}) text += "&#" + QByteArray::number(u) + ";";
  return text;
}

// Stores as people and programs leave them; each is first written by the tree writer.
std::vector<Fixture> fixtures() {
  return {
      {"windows-1251",
       kDecl + "\n<root><R><N>1</N><T>" + cp("Иван &amp; &lt;Петров&gt; ѝ") + "</T></R><R><N>2</N><T/><G><A>" + cp("Ш") +
           "</A><B/></G></R><R><N>3</N><T>x</T></R></root>\n"},
      {"UTF-8 input",
       QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><R><N>1</N><T>Георги ѝ €</T></R>"
                  "<R><N>2</N><T>Ана</T></R><R><N>3</N></R></root>\n")},
      {"comments between records",
       kDecl + "\n<!-- before -->\n<root><!-- first --><R><N>1</N><T>a</T></R>text between<R><N>2</N>" +
           "<!-- inside --><T>b</T></R><!-- " + cp("последен") + " --><R><N>3</N></R></root>\n<!-- after -->\n"},
      {"character references",
       kDecl + "\n<root><R><N>1</N><T>&#1040;&#1117;&#x20AC;&#13;&#9;&#60;</T></R><R><N>2</N><T>&#8470; &amp;amp;</T>"
               "</R><R><N>3</N><T>&#128512;</T></R></root>\n"},
      {"indented", kDecl + "\n<root>\n  <R>\n    <N>1</N>\n    <T> </T>\n  </R>\n  <R>\n    <N>2</N>\n  </R>\n"
                           "  <R>\n    <N>3</N>\n  </R>\n</root>\n"},
      {"no records", kDecl + "\n<root/>\n"},
      {"every character", kDecl + "\n<root><R><N>1</N></R><R><N>2</N><T>" + everyCharacter() + "</T></R></root>\n"},
      // Declared on the document element, used in the records.
      {"prefixed element", kDecl + "\n<root xmlns:p=\"urn:p\"><R><N>1</N><p:Note>x</p:Note></R><R><N>2</N><p:Note>" +
                               cp("бележка") + "</p:Note></R><R><N>3</N></R></root>\n"},
      {"prefixed attribute", kDecl + "\n<root xmlns:p=\"urn:p\"><R p:a=\"1\"><N>1</N></R><R><N>2</N><T p:b=\"" +
                                 cp("в") + "\">x</T></R><R><N>3</N></R></root>\n"},
      {"space kept, with a comment", kDecl + "\n<root xml:space=\"preserve\"> <R><N>1</N> <!-- c --> <T> a </T></R>\n"
                                             "<R> <N>2</N> <![CDATA[x]]><?pi y?>\n</R> <R><N>3</N></R></root>\n"},
  };
}

// The fixtures in UTF-8, as another program may leave them: every record is
// written anew.
std::vector<Fixture> inUtf8(const std::vector<Fixture>& fixtures) {
  std::vector<Fixture> out;
  for (const Fixture& f : fixtures) {
    if (!f.bytes.startsWith(kDecl)) continue;
    const QByteArray body = cp1251::decode(f.bytes.mid(kDecl.size())).toUtf8();
    out.push_back({f.name, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + body});
  }
  return out;
}

class XmlStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    XmlSaveSeam::failNextSaveAfter(-1);
  }
  QString path(const QString& name) const { return dir_.filePath(name); }

  // The store as the tree writer leaves it after a change, and as the
  // streaming writer does: change renames record 2's T, append adds a record.
  QByteArray byTree(const QByteArray& input, bool change, bool append, const QString& key = "2") {
    writeAll(path("t.xml"), input);
    XmlDoc doc;
    EXPECT_EQ(doc.loadStore(path("t.xml"), "root", "R"), XmlDoc::Load::Ok) << doc.errorString().toStdString();
    for (XmlNode r : doc.root().children())
      if (change && r.child(0).text() == key) r.appendElement("T", QStringLiteral("нов & <текст> ѝ"));
    if (append) {
      XmlNode added = doc.root().appendElement("R");
      added.appendElement("N", "4");
      added.appendElement("T", QStringLiteral("добавен ѝ"));
    }
    EXPECT_TRUE(doc.save(path("t.xml"))) << doc.errorString().toStdString();
    return readAll(path("t.xml"));
  }
  // glanced: the edit asks to see only records whose first leaf reads key
  // (or may), and edits counts the records it saw.
  QByteArray byStream(const QByteArray& input, bool change, bool append, const QString& key = "2",
                      bool glanced = false, int* edits = nullptr) {
    writeAll(path("s.xml"), input);
    StoreRewrite rewrite(path("s.xml"), "root", "R");
    if (glanced)
      rewrite.setGlance([wanted = key.toLatin1()](QByteArrayView raw) {
        const std::optional<QByteArrayView> first = FirstAsciiLeaf(raw);
        return !first || *first == wanted;
      });
    if (edits != nullptr) *edits = 0;
    const auto result = rewrite.run(
        false,
        [&](XmlNode r) {
          if (edits != nullptr) ++*edits;
          if (!change || r.child(0).text() != key) return false;
          r.appendElement("T", QStringLiteral("нов & <текст> ѝ"));
          return true;
        },
        [&](XmlNode root) {
          if (append) {
            XmlNode added = root.appendElement("R");
            added.appendElement("N", "4");
            added.appendElement("T", QStringLiteral("добавен ѝ"));
          }
          return true;
        });
    EXPECT_NE(result, StoreRewrite::Result::Failed) << rewrite.errorString().toStdString();
    return readAll(path("s.xml"));
  }

  void expectDamageReported(const QByteArray& stored);

  QTemporaryDir dir_;
};

TEST_F(XmlStreamTest, RewritesTheTreeWritersStoresWithItsBytes) {
  for (const Fixture& f : fixtures()) {
    const QByteArray stored = byTree(f.bytes, false, false);
    for (const bool change : {false, true})
      for (const bool append : {false, true}) {
        const QByteArray expected = (change || append) ? byTree(stored, change, append) : stored;
        EXPECT_EQ(byStream(stored, change, append), expected)
            << f.name << (change ? ", changed" : "") << (append ? ", appended" : "");
      }
  }
}

// Records that lean on the document element (a namespace prefix it
// declares, its xml:space with a comment or CDATA in a record) are changed
// and appended to as the tree writes them, in UTF-8 too, where every record
// is written anew.
TEST_F(XmlStreamTest, RecordsThatLeanOnTheDocumentElementAreWrittenAsTheTreeWritesThem) {
  std::vector<Fixture> leaning;
  for (const Fixture& f : fixtures())
    if (QByteArray(f.name).startsWith("prefixed") || QByteArray(f.name).startsWith("space")) leaning.push_back(f);
  ASSERT_EQ(leaning.size(), 3u);
  for (const auto& [encoding, stores] : {std::pair{"windows-1251", leaning}, std::pair{"UTF-8", inUtf8(leaning)}})
    for (const Fixture& f : stores)
      for (const bool change : {false, true})
        for (const bool append : {false, true}) {
          if (!change && !append) continue;
          EXPECT_EQ(byStream(f.bytes, change, append), byTree(f.bytes, change, append))
              << f.name << ", " << encoding << (change ? ", changed" : "") << (append ? ", appended" : "");
        }
}

TEST_F(XmlStreamTest, ReencodedOrCommentedStoresComeOutAsTheTreeWritesThem) {
  // Where the records must be written anew (another code page) or only what
  // lies between them differs, the streaming writer gives the tree's bytes
  // from the file as it was found.
  for (const Fixture& f : fixtures()) {
    const std::string name = f.name;
    if (name != "UTF-8 input" && name != "comments between records" && name != "no records" &&
        name != "every character")
      continue;
    EXPECT_EQ(byStream(f.bytes, true, true), byTree(f.bytes, true, true)) << f.name;
  }
}

TEST_F(XmlStreamTest, EveryByteOfTheCodePageReadsAsTheTreeReadsIt) {
  QByteArray text;
  for (int b = 0x20; b < 0x100; ++b)
    if (b != '<' && b != '&' && b != 0x98) text += char(b);
  text += "\t\r\n";
  writeAll(path("s.xml"), kDecl + "<root><R><N>1</N><T>" + text + "</T></R></root>");
  XmlDoc doc;
  ASSERT_EQ(doc.loadStore(path("s.xml"), "root", "R"), XmlDoc::Load::Ok);
  QString error, got;
  ASSERT_EQ(ScanStore(path("s.xml"), "root", "R", [&](const XmlNode& r) { return got = r.child(1).text(), true; }, error),
            XmlDoc::Load::Ok);
  EXPECT_EQ(got, doc.root().child(0).child(1).text());
  // The one byte without a character stops both alike.
  writeAll(path("s.xml"), kDecl + "<root><R><N>1</N><T>a\x98</T></R></root>");
  ASSERT_EQ(doc.loadStore(path("s.xml"), "root", "R"), XmlDoc::Load::Damaged);
  EXPECT_EQ(ScanStore(path("s.xml"), "root", "R", [](const XmlNode&) { return true; }, error), XmlDoc::Load::Damaged);
  EXPECT_EQ(error, doc.errorString());
}

// What the guard makes of a file fed in chunks of the given size: whether
// it passes, why not, the records' spans and where the document element begins.
auto guardResult(const QByteArray& bytes, qsizetype chunk) {
  xmlinternal::MarkupGuard guard;
  guard.noteSpans(true);
  std::vector<std::pair<qint64, qint64>> spans;
  bool ok = true;
  for (qsizetype at = 0; ok && at < bytes.size(); at += chunk) {
    ok = guard.feed(QByteArrayView(bytes).sliced(at, qMin(chunk, bytes.size() - at)));
    for (const auto& s : guard.records()) spans.emplace_back(s.begin, s.end);
    guard.records().clear();
  }
  ok = ok && guard.feed({}, true);
  for (const auto& s : guard.records()) spans.emplace_back(s.begin, s.end);
  return std::make_tuple(ok, guard.refusal(), spans, guard.rootOpenEnd(), guard.rootTagAt());
}

TEST(MarkupGuardTest, ChunksOfAnySizeAreCheckedAsTheWholeFile) {
  QByteArray deep = kDecl + "<root><R>";
  for (int i = 0; i < 70; ++i) deep += "<a>";
  std::vector<QByteArray> files = {
      kDecl + "\n<!-- a -- b --><root x='>' y=\"'\"><R><N>1</N><C><![CDATA[ ]] > <R> ]]]></C></R><?p ?> ?><R/>"
              "<!----><R><T>a > b</T></R></root>\n",
      kDecl + "<root><R a='1' b='2' c='3' d='4' e='5' f='6' g='7' h='8' i='9'/></root>",
      kDecl + "<!DOCTYPE root><root/>",
      kDecl + "<root><R><N>1</N></R><R>",
      deep,
  };
  for (const Fixture& f : fixtures()) files.push_back(f.bytes);
  const auto check = guardResult;
  for (const QByteArray& bytes : files) {
    const auto whole = check(bytes, bytes.size());
    for (const qsizetype chunk : {1, 2, 3, 7, 64})
      EXPECT_EQ(check(bytes, chunk), whole) << chunk << ": " << bytes.left(60).toStdString();
  }
}

TEST_F(XmlStreamTest, ScanRefusesWhatLoadStoreRefusesWithTheSameText) {
  const QByteArray many = kDecl + "<root><R a='1' b='2' c='3' d='4' e='5' f='6' g='7' h='8' i='9'/></root>";
  QByteArray deep = kDecl + "<root><R>";
  for (int i = 0; i < 70; ++i) deep += "<a>";
  const std::vector<QByteArray> files = {
      "",
      "   \n\t",
      kDecl + "<root><R><N>1</N></R>",                        // cut short
      kDecl + "<root><R><N>1</N></R></root><root/>",          // two documents
      kDecl + "<root><R><N>1</N></R><X/></root>",             // another record name
      kDecl + "<other><R/></other>",                          // another root
      kDecl + "<!DOCTYPE root [<!ENTITY a 'b'>]><root/>",      // a document type
      "<?xml version=\"1.0\" encoding=\"ISO-8859-5\"?><root/>",  // another code page
      QByteArray("<\0r\0o\0o\0t\0/\0>\0", 14),                 // UTF-16
      many,
      deep,
      kDecl + "<root><R><N>1</N></R></root>",
      kDecl + "<root xmlns='urn:x'><R/></root>",
  };
  for (const QByteArray& bytes : files) {
    writeAll(path("s.xml"), bytes);
    XmlDoc doc;
    const XmlDoc::Load expected = doc.loadStore(path("s.xml"), "root", "R");
    QString error;
    int visited = 0;
    const XmlDoc::Load got = ScanStore(path("s.xml"), "root", "R", [&](const XmlNode&) { return ++visited > 0; }, error);
    EXPECT_EQ(got, expected) << bytes.left(80).toStdString();
    const auto same = [&](const QString& text) { return text == doc.errorString(); };
    EXPECT_TRUE(same(error)) << error.toStdString() << "\n" << doc.errorString().toStdString();
    // A writer never replaces a file that is no store.
    StoreRewrite rewrite(path("s.xml"), "root", "R");
    const auto result = rewrite.run(false, [](XmlNode) { return true; }, [](XmlNode root) {
      root.appendElement("R");
      return true;
    });
    if (expected == XmlDoc::Load::Damaged) {
      EXPECT_EQ(result, StoreRewrite::Result::Failed) << bytes.left(80).toStdString();
      EXPECT_TRUE(same(rewrite.errorString())) << rewrite.errorString().toStdString();
      EXPECT_EQ(readAll(path("s.xml")), bytes);
    }
  }
  QString error;
  EXPECT_EQ(ScanStore(path("missing.xml"), "root", "R", [](const XmlNode&) { return true; }, error),
            XmlDoc::Load::Missing);
}

TEST_F(XmlStreamTest, AFailedOrUnneededWriteLeavesTheStoreAsItWas) {
  const QByteArray stored = byTree(fixtures()[0].bytes, false, false);
  writeAll(path("s.xml"), stored);
  StoreRewrite rewrite(path("s.xml"), "root", "R");
  // Nothing changed: nothing written.
  EXPECT_EQ(rewrite.run(false, [](XmlNode) { return false; }, [](XmlNode) { return true; }),
            StoreRewrite::Result::Unchanged);
  // Changed, but finish says no.
  EXPECT_EQ(rewrite.run(false, [](XmlNode r) { r.child(0).setText("9"); return true; },
                        [](XmlNode) { return false; }),
            StoreRewrite::Result::Unchanged);
  // An edit that throws.
  EXPECT_THROW(rewrite.run(false, [](XmlNode) -> bool { throw std::runtime_error("no"); }, [](XmlNode) { return true; }),
               std::runtime_error);
  // A write cut short.
  XmlSaveSeam::failNextSaveAfter(10);
  EXPECT_EQ(rewrite.run(false, [](XmlNode r) { r.child(0).setText("9"); return true; },
                        [](XmlNode) { return true; }),
            StoreRewrite::Result::Failed);
  EXPECT_EQ(readAll(path("s.xml")), stored);
  EXPECT_EQ(QDir(dir_.path()).entryList({"*s.xml*"}, QDir::Files | QDir::Hidden), QStringList{"s.xml"});
  // A missing store is made only when asked for.
  StoreRewrite fresh(path("new.xml"), "root", "R");
  EXPECT_EQ(fresh.run(false, [](XmlNode) { return false; }, [](XmlNode) { return true; }),
            StoreRewrite::Result::Missing);
  EXPECT_EQ(fresh.run(true, [](XmlNode) { return false; }, [](XmlNode root) {
    root.appendElement("R").appendElement("N", "1");
    return true;
  }),
            StoreRewrite::Result::Written);
  EXPECT_EQ(readAll(path("new.xml")), kDecl + "\n<root><R><N>1</N></R></root>\n");
}

// A store of over a megabyte, read in several chunks at once: records of
// every shape, what may stand between them, texts and a comment longer than
// a block of reading, and a stretch of indented lines so that line numbers
// count.
QByteArray largeStore(bool textBetween = true) {
  QByteArray b = kDecl + "\n<!-- " + cp("хранилище") + " -->\n<root>";
  for (int n = 1; n <= 6000; ++n) {
    const QByteArray id = QByteArray::number(n);
    if (n >= 3000 && n < 3400) {
      b += "\n  <R>\n    <N>" + id + "</N>\n    <T>" + cp("ред ") + id + "</T>\n  </R>";
      continue;
    }
    b += "<R><N>" + id + "</N><T>" + cp("Иван Петров &amp; ") + id + "</T><G><A>" + cp("Ш") + "</A><B/></G>";
    if (n == 1500) b += "<L>" + QByteArray(300 << 10, 'x') + "</L>";
    if (n == 2500) b += "<C><![CDATA[" + QByteArray(200 << 10, '<') + "]]></C>";
    b += "</R>";
    if (n % 997 == 0) b += "<!-- " + id + " -->";
    if (n == 4000) b += "<!-- " + QByteArray(200 << 10, '-').replace("--", "- ") + " -->";
    if (textBetween && n % 1999 == 0) b += cp("текст между записите");
  }
  return b + "</root>\n<!-- " + cp("край") + " -->\n";
}

TEST_F(XmlStreamTest, ALargeStoreReadInChunksIsReadAndWrittenAsOneFile) {
  const QByteArray stored = byTree(largeStore(), false, false);
  ASSERT_GT(stored.size(), 1 << 20);
  // Every record, in order, as the tree holds it.
  writeAll(path("s.xml"), stored);
  XmlDoc doc;
  ASSERT_EQ(doc.loadStore(path("s.xml"), "root", "R"), XmlDoc::Load::Ok);
  QStringList expected, got;
  for (const XmlNode& r : doc.root().children()) expected << r.child(0).text() + "|" + r.child(1).text();
  QString error;
  ASSERT_EQ(ScanStore(path("s.xml"), "root", "R",
                      [&](const XmlNode& r) {
                        got << r.child(0).text() + "|" + r.child(1).text();
                        return true;
                      },
                      error),
            XmlDoc::Load::Ok)
      << error.toStdString();
  EXPECT_EQ(got, expected);
  // A record early, late, in the indented stretch, beside the long texts.
  for (const QString key : {"2", "1500", "2500", "3100", "4000", "5999"})
    EXPECT_EQ(byStream(stored, true, false, key), byTree(stored, true, false, key)) << key.toStdString();
  EXPECT_EQ(byStream(stored, true, true), byTree(stored, true, true));
  // A visit or an edit that throws halfway, while later chunks are being
  // parsed: the store stays as it was, with no temporary file beside it.
  const auto throwAt = [](const XmlNode& r) {
    if (r.child(0).text() == "3000") throw std::runtime_error("no");
    return true;
  };
  EXPECT_THROW(ScanStore(path("s.xml"), "root", "R", throwAt, error), std::runtime_error);
  writeAll(path("s.xml"), stored);
  StoreRewrite rewrite(path("s.xml"), "root", "R");
  EXPECT_THROW(rewrite.run(false, throwAt, [](XmlNode) { return true; }), std::runtime_error);
  EXPECT_EQ(readAll(path("s.xml")), stored);
  EXPECT_EQ(QDir(dir_.path()).entryList({"*s.xml*"}, QDir::Files | QDir::Hidden), QStringList{"s.xml"});
}

// The threads readied at the start (twice here: the second does nothing)
// give back the memory of the chunks they parsed to get ready, and a large
// store read while they may still be at it is read whole.
TEST_F(XmlStreamTest, ThreadsReadiedAtTheStartKeepNoTreeAndReadAStoreWhole) {
  const QByteArray stored = byTree(largeStore(), false, false);
  writeAll(path("s.xml"), stored);
  const long long held = xmlarena::heldBytes();
  PrepareStoreStreams();
  PrepareStoreStreams();
  int records = 0;
  QString error;
  ASSERT_EQ(ScanStore(path("s.xml"), "root", "R", [&](const XmlNode&) { return ++records, true; }, error),
            XmlDoc::Load::Ok)
      << error.toStdString();
  EXPECT_EQ(records, 6000);
  for (int i = 0; i < 500 && xmlarena::heldBytes() > held; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_LE(xmlarena::heldBytes(), held);
}

// The work done ahead of the edits by the parsing threads comes to each
// record's edit, in order; a record it made nothing of, or where it threw,
// is handled by the edit itself. Bytes made ahead by RenderPlain are written
// as the tree writer writes the record.
TEST_F(XmlStreamTest, WorkAheadOfTheVisitsComesToEachRecordInOrder) {
  const QByteArray stored = byTree(largeStore(), false, false);
  writeAll(path("s.xml"), stored);
  // The record's number where RenderPlain takes it; none with CDATA; a throw at 3000.
  const AheadOfVisit numberAhead = [](const XmlNode& r, QByteArray& made) {
    if (r.child(0).text() == "3000") {
      made = "before the throw";
      throw std::runtime_error("no");
    }
    if (RenderPlain(r, made)) made = r.child(0).text().toUtf8();
  };
  QStringList got, expected;
  for (int n = 1; n <= 6000; ++n) expected << (n == 2500 || n == 3000 ? QString() : QString::number(n));
  {
    StoreRewrite rewrite(path("s.xml"), "root", "R");
    EXPECT_EQ(rewrite.runHoldingLock(
                  false, numberAhead,
                  [&](XmlNode, const QByteArray& made) {
                    got << QString::fromUtf8(made);
                    return StoreRewrite::Edit::Kept;
                  },
                  [](XmlNode) { return true; }),
              StoreRewrite::Result::Unchanged)
        << rewrite.errorString().toStdString();
  }
  EXPECT_EQ(got, expected);

  // The edit of byTree made ahead on a copy of the record: written as AsAhead
  // (up to the NUL behind which the caller keeps bytes of its own), or by the
  // edit itself where nothing was made (the CDATA of 2500).
  for (const QString key : {"2", "2500", "3100", "5999"}) {
    writeAll(path("s.xml"), stored);
    const AheadOfVisit editAhead = [&](const XmlNode& r, QByteArray& made) {
      if (r.child(0).text() != key) return;
      XmlDoc scratch;
      XmlNode copy = scratch.takeCopy(r);
      copy.appendElement("T", QStringLiteral("нов & <текст> ѝ"));
      if (RenderPlain(copy, made)) made += QByteArray("\0<not written/>", 16);
    };
    StoreRewrite rewrite(path("s.xml"), "root", "R");
    const auto result = rewrite.runHoldingLock(
        false, editAhead,
        [&](XmlNode r, const QByteArray& made) {
          if (r.child(0).text() != key) return StoreRewrite::Edit::Kept;
          if (!made.isEmpty()) return StoreRewrite::Edit::AsAhead;
          r.appendElement("T", QStringLiteral("нов & <текст> ѝ"));
          return StoreRewrite::Edit::Changed;
        },
        [](XmlNode) { return true; });
    EXPECT_EQ(result, StoreRewrite::Result::Written) << rewrite.errorString().toStdString();
    EXPECT_EQ(readAll(path("s.xml")), byTree(stored, true, false, key)) << key.toStdString();
  }

  // A record to be written as bytes made ahead when none were would be lost:
  // the rewrite fails and the store stays as it was.
  writeAll(path("s.xml"), stored);
  StoreRewrite rewrite(path("s.xml"), "root", "R");
  EXPECT_EQ(rewrite.runHoldingLock(
                false, numberAhead,
                [](XmlNode r, const QByteArray&) {
                  return r.child(0).text() == "2500" ? StoreRewrite::Edit::AsAhead : StoreRewrite::Edit::Kept;
                },
                [](XmlNode) { return true; }),
            StoreRewrite::Result::Failed);
  EXPECT_EQ(readAll(path("s.xml")), stored);
  EXPECT_EQ(QDir(dir_.path()).entryList({"*s.xml*"}, QDir::Files | QDir::Hidden), QStringList{"s.xml"});
}

// Passes in two threads at once share the parsing threads: each reads its
// own store whole and in order, and one that ends early (a visit that throws)
// takes back its chunks without disturbing the other.
TEST_F(XmlStreamTest, PassesInTwoThreadsAtOnceEachReadTheirStoreWhole) {
  const QByteArray stored = byTree(largeStore(), false, false);
  writeAll(path("a.xml"), stored);
  writeAll(path("b.xml"), stored);
  const auto numbers = [&](const QString& file, int throwAt, QString& error) {
    QStringList got;
    try {
      ScanStore(path(file), "root", "R",
                [&](const XmlNode& r) {
                  if (got.size() == throwAt) throw std::runtime_error("no");
                  got << r.child(0).text();
                  return true;
                },
                error);
    } catch (const std::runtime_error&) {
      got << "thrown";
    }
    return got;
  };
  QStringList expected;
  for (int n = 1; n <= 6000; ++n) expected << QString::number(n);
  for (int round = 0; round < 3; ++round) {
    QString errorA, errorB;
    QStringList a, b;
    std::thread other([&] { b = numbers("b.xml", round == 1 ? 2500 : -1, errorB); });
    a = numbers("a.xml", round == 2 ? 100 : -1, errorA);
    other.join();
    EXPECT_EQ(a, round == 2 ? expected.mid(0, 100) << "thrown" : expected) << round << errorA.toStdString();
    EXPECT_EQ(b, round == 1 ? expected.mid(0, 2500) << "thrown" : expected) << round << errorB.toStdString();
  }
}

// The disk refuses the new file part way through a large store (a file size
// limit: write gives EFBIG) while later chunks are still being parsed: the
// failure is reported and the store stays as it was, with no temporary file.
TEST_F(XmlStreamTest, AWriteTheDiskRefusesHalfwayLeavesTheStoreAsItWas) {
  const QByteArray stored = byTree(largeStore(), false, false);
  writeAll(path("s.xml"), stored);
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 512 << 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  StoreRewrite rewrite(path("s.xml"), "root", "R");
  const StoreRewrite::Result result =
      rewrite.run(false, [](XmlNode r) { return r.child(0).text() == "5999"; }, [](XmlNode) { return true; });
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(result, StoreRewrite::Result::Failed);
  EXPECT_TRUE(rewrite.errorString().contains(QStringLiteral("не може да бъде записан"))) << rewrite.errorString().toStdString();
  EXPECT_EQ(readAll(path("s.xml")), stored);
  EXPECT_EQ(QDir(dir_.path()).entryList({"*s.xml*"}, QDir::Files | QDir::Hidden), QStringList{"s.xml"});
}

TEST_F(XmlStreamTest, DamageFarIntoALargeStoreIsReportedAsTheWholeFileReportsIt) {
  // With a text between records (after which every chunk is parsed) and without.
  for (const bool textBetween : {true, false})
    expectDamageReported(byTree(largeStore(textBetween), false, false));
}

void XmlStreamTest::expectDamageReported(const QByteArray& stored) {
  const auto at = [&](const QByteArray& mark) {
    const qsizetype i = stored.indexOf(mark);
    EXPECT_GE(i, 0) << mark.toStdString();
    return i;
  };
  QByteArray deep;
  for (int i = 0; i < 70; ++i) deep += "<a>";
  const auto replaced = [&](const QByteArray& mark, const QByteArray& with) {
    QByteArray b = stored;
    return b.replace(at(mark), mark.size(), with);
  };
  const std::vector<std::pair<const char*, QByteArray>> files = {
      {"a mismatched tag", replaced("<N>2500</N>", "<N>2500</M>")},
      {"an indented record cut", replaced("<N>3100</N>", "<N>3100</N")},
      {"cut short", stored.left(stored.size() * 7 / 10)},
      {"another record", replaced("<R><N>4500</N>", "<X><N>4500</N>")},
      {"too deep", replaced("<N>5000</N>", "<N>5000</N>" + deep)},
      {"a document type", replaced("<R><N>4200</N>", "<!DOCTYPE x><R><N>4200</N>")},
      {"a second document", stored + "<root/>"},
      {"a bare <", replaced("<N>3900</N>", "<N>39 < 00</N>")},
      {"a bad reference", replaced("<N>5500</N>", "<N>&#0;</N>")},
  };
  for (const auto& [name, bytes] : files) {
    writeAll(path("s.xml"), bytes);
    XmlDoc doc;
    ASSERT_EQ(doc.loadStore(path("s.xml"), "root", "R"), XmlDoc::Load::Damaged) << name;
    QString error;
    EXPECT_EQ(ScanStore(path("s.xml"), "root", "R", [](const XmlNode&) { return true; }, error),
              XmlDoc::Load::Damaged)
        << name;
    EXPECT_EQ(error, doc.errorString()) << name;
    StoreRewrite rewrite(path("s.xml"), "root", "R");
    EXPECT_EQ(rewrite.run(false, [](XmlNode) { return true; }, [](XmlNode) { return true; }),
              StoreRewrite::Result::Failed)
        << name;
    EXPECT_EQ(rewrite.errorString(), doc.errorString()) << name;
    // Passed over unread, records are checked all the same.
    rewrite.setGlance([](QByteArrayView) { return false; });
    EXPECT_EQ(rewrite.run(false, [](XmlNode) { return true; }, [](XmlNode) { return true; }),
              StoreRewrite::Result::Failed)
        << name;
    EXPECT_EQ(rewrite.errorString(), doc.errorString()) << name;
    EXPECT_EQ(readAll(path("s.xml")), bytes) << name;
  }
}

}  // namespace

namespace {

// A store of many plain records: short texts in Cyrillic, references, empty
// and nested elements; the ones whose number is in odd take what a plain
// record never has.
QByteArray plainRecords(int count, const std::function<QByteArray(int)>& odd = {}) {
  QByteArray b;
  for (int n = 1; n <= count; ++n) {
    const QByteArray extra = odd ? odd(n) : QByteArray();
    b += "<R><N>" + QByteArray::number(n) + "</N><T>" + cp("Иван Петров &amp; ") + QByteArray::number(n) +
         "</T><G><A>" + cp("Ш &#1117;") + "</A><B/></G>" + extra + "</R>";
  }
  return b;
}

}  // namespace

// A writer that asks to see only some records is shown those (the others
// are passed over unread where their chunk is plain), and the file comes out
// byte for byte as when it sees them all: records kept as they were, the
// blanks between them dropped or kept alike.
TEST_F(XmlStreamTest, RecordsAGlancePassesOverAreWrittenAsWhenAllAreSeen) {
  const QByteArray indented = [] {
    QByteArray b = kDecl + "\n<root>";
    for (int n = 1; n <= 20000; ++n)
      b += "\n  <R>\n    <N>" + QByteArray::number(n) + "</N>\n    <T>" + cp("ред ") + "</T>\n  </R>";
    return b + "\n</root>\n";
  }();
  const std::vector<std::pair<const char*, QByteArray>> stores = {
      {"plain", kDecl + "\n<root>" + plainRecords(20000) + "</root>\n"},
      {"every shape", largeStore(false)},
      {"a text between records", largeStore(true)},
      {"indented", indented},
      {"blanks kept by the document element",
       QByteArray(indented).replace("<root>\n  <R>", "<root xml:space=\"preserve\"><R>")},
      {"a record named by a reference",
       kDecl + "<root>" + plainRecords(20000).replace("<N>4000</N>", "<N>&#52;000</N>") + "</root>"},
      // What closes the file: the document element's end tag alone (with
      // blanks about it), or with more after it, or written another way.
      {"closed after blanks", kDecl + "\n<root>" + plainRecords(20000) + "\n \t</root>\r\n\n"},
      {"a comment after the document element", kDecl + "<root>" + plainRecords(20000) + "</root>\n<!--" + cp(" край ") + "-->\n"},
      {"an instruction after the document element", kDecl + "<root>" + plainRecords(20000) + "</root><?done yes?>"},
      {"a blank in the end tag", kDecl + "<root>" + plainRecords(20000) + "</root >\n"},
  };
  for (const auto& [name, bytes] : stores) {
    ASSERT_GT(bytes.size(), 800 << 10) << name;
    const int records = int(bytes.count("</R>"));
    for (const QString key : {"2", "1500", "3100", "4000", "5999", "19990", "none"}) {
      int all = 0, seen = 0;
      const QByteArray expected = byStream(bytes, true, key == "none", key, false, &all);
      EXPECT_EQ(byStream(bytes, true, key == "none", key, true, &seen), expected) << name << " " << key.toStdString();
      EXPECT_EQ(all, records) << name;
      if (std::string(name) == "plain" || std::string(name) == "closed after blanks") {
        EXPECT_LT(seen, records / 4) << key.toStdString();
      }
    }
  }
  // A glance that throws leaves the record to the edit.
  const QByteArray plain = kDecl + "<root>" + plainRecords(6000) + "</root>";
  writeAll(path("s.xml"), plain);
  StoreRewrite rewrite(path("s.xml"), "root", "R");
  rewrite.setGlance([](QByteArrayView) -> bool { throw std::runtime_error("no"); });
  int seen = 0;
  EXPECT_EQ(rewrite.run(false, [&](XmlNode) { return ++seen, false; }, [](XmlNode) { return true; }),
            StoreRewrite::Result::Unchanged);
  EXPECT_EQ(seen, 6000);
}

// A node written with texts given for some of its elements, and a text
// written alone, come out as the store's writer writes the node once
// XmlNode::setText gave those elements the texts: every character, with the
// ones the code page lacks as references; bytes that are no UTF-8 are refused.
TEST(RenderPlainTest, GivenTextsAreWrittenAsTheStoresWriterWritesThem) {
  QString all = QStringLiteral("a<b>&c\"d' \r\n\t");
  for (char32_t u = 0x80; u <= 0xFFFD; ++u)
    if (u < 0xD800 || u > 0xDFFF) all += QString::fromUcs4(&u, 1);
  for (const char32_t u : {U'\U00010000', U'\U0001F600', U'\U000E0041', U'\U0010FFFD'}) all += QString::fromUcs4(&u, 1);
  QTemporaryDir dir;
  const QString file = dir.filePath("s.xml");
  for (const QString& text : {QString(), QStringLiteral("12"), QStringLiteral("Иван & <Петров> ѝ"), all}) {
    XmlDoc doc;
    doc.create();
    doc.root().appendElement("A", QStringLiteral("ред"));
    XmlNode b = doc.root().appendElement("B", QStringLiteral("стар"));
    b.appendElement("C", "x");
    doc.root().appendElement("D");
    QByteArray given = "kept";
    ASSERT_TRUE(RenderPlain(doc.root(), given, {{b, text.toUtf8()}, {XmlNode(), "null"}}));
    b.setText(text);
    ASSERT_TRUE(doc.save(file));
    const QByteArray saved = readAll(file);
    const QByteArray expected = saved.mid(saved.indexOf('\n') + 1).trimmed();
    EXPECT_EQ(given, "kept" + expected) << text.size();
    QByteArray plain;
    ASSERT_TRUE(RenderPlain(doc.root(), plain));
    EXPECT_EQ(plain, expected);
    // The text alone, as it stands in the element.
    QByteArray alone;
    ASSERT_TRUE(RenderPlainText(text.toUtf8(), alone));
    const qsizetype at = expected.indexOf("<B>");
    EXPECT_EQ(alone, at < 0 ? QByteArray() : expected.mid(at + 3, expected.indexOf("</B>") - at - 3)) << text.size();
  }
  QByteArray out = "x";
  for (const QByteArray& bad : {QByteArray("a\xC3"), QByteArray("a\xC3(b"), QByteArray("a\0b", 3), QByteArray("\xF8\x80")})
    EXPECT_FALSE(RenderPlainText(bad, out)) << bad.toHex().toStdString();
  EXPECT_EQ(out, "x");
}

// Work ahead done on the bytes of the records that allow it: those come to
// the edit without a tree and are written as made (or kept); the chunks of a
// record it leaves are read as trees, the work ahead done there on the tree.
// The file comes out as when every record has its tree.
TEST_F(XmlStreamTest, WorkAheadOnTheBytesIsWrittenAsOnTheTrees) {
  const QByteArray store = kDecl + "\n<root>" + plainRecords(20000, [](int n) -> QByteArray {
                             return n == 9000 ? "<X>" + cp("ж") + "</X>" : QByteArray();
                           }) + "</root>\n";
  // Records with an even number are written with a new T; record 9000 needs its tree.
  const auto onTree = [](const XmlNode& r, QByteArray& made) {
    if (r.child(0).text().toInt() % 2 != 0) return;
    XmlDoc scratch;
    XmlNode copy = scratch.takeCopy(r);
    copy.child(1).setText(QStringLiteral("нов"));
    if (!RenderPlain(copy, made)) made.clear();
  };
  const auto run = [&](bool onBytes, const std::function<StoreRewrite::Edit(XmlNode, const QByteArray&)>& edit) {
    writeAll(path("s.xml"), store);
    StoreRewrite rewrite(path("s.xml"), "root", "R");
    int visitedBare = 0;
    if (onBytes)
      rewrite.setRawAhead([](QByteArrayView record, QByteArray& made) {
        const PlainRecord r(record);
        if (!r.written() || r.child(0, 3) >= 0) return false;
        const std::optional<QByteArrayView> number = r.asciiText(r.child(0, 0));
        if (!number || number->toInt() % 2 != 0) return true;
        const QByteArrayView t = r[r.child(0, 1)].bytes;
        made = record.first(t.data() - record.data()).toByteArray() + "<T>" + cp("нов") + "</T>" +
               record.sliced(t.data() + t.size() - record.data()).toByteArray();
        return true;
      });
    const auto result = rewrite.runHoldingLock(
        false, onTree,
        [&](XmlNode r, const QByteArray& made) {
          visitedBare += r.isNull() ? 1 : 0;
          return edit(r, made);
        },
        [](XmlNode) { return true; });
    return std::make_tuple(result, readAll(path("s.xml")), visitedBare);
  };
  const auto asMade = [](XmlNode, const QByteArray& made) {
    return made.isEmpty() ? StoreRewrite::Edit::Kept : StoreRewrite::Edit::AsAhead;
  };
  const auto [treeResult, onTrees, none] = run(false, asMade);
  ASSERT_EQ(treeResult, StoreRewrite::Result::Written);
  EXPECT_EQ(none, 0);
  EXPECT_TRUE(onTrees.contains("<R><N>2</N><T>" + cp("нов") + "</T>"));
  const auto [bytesResult, onBytes, bare] = run(true, asMade);
  EXPECT_EQ(bytesResult, StoreRewrite::Result::Written);
  EXPECT_EQ(onBytes, onTrees);
  EXPECT_GT(bare, 10000);
  EXPECT_LT(bare, 20000);  // the chunks about record 9000, and the first, have trees
  // A record without its tree cannot be changed: the store stays as it was.
  const auto [changed, left, seen] =
      run(true, [](XmlNode r, const QByteArray&) { return r.isNull() ? StoreRewrite::Edit::Changed : StoreRewrite::Edit::Kept; });
  EXPECT_EQ(changed, StoreRewrite::Result::Failed);
  EXPECT_EQ(left, store);
}

TEST(RawChildrenTest, NamesAndTextsAsTheFileHoldsThem) {
  struct Case {
    QByteArray record;
    QStringList children;  // name=text, name? for one whose text is not plain ASCII
  };
  const std::vector<Case> cases = {
      {"<R><N>12</N><E/><T> a b </T></R>", {"N=12", "E=", "T= a b "}},
      {"<R/>", {}},
      {"<R></R>", {}},
      {"<R>x<N>1</N>y<G><A>2</A><B/><C><D/></C></G><Z>3</Z></R>", {"N=1", "G?", "Z=3"}},
      {"<R><N>&#49;</N><T>" + cp("Ш") + "</T><U>a\rb</U><V>a&gt;</V><W>1 > 0</W></R>",
       {"N?", "T?", "U?", "V?", "W=1 > 0"}},
  };
  for (const Case& c : cases) {
    QStringList got;
    for (RawChildren leaf(c.record); leaf.next();)
      got << QString::fromLatin1(leaf.name()) +
                 (leaf.asciiLeaf() ? "=" + QString::fromLatin1(leaf.text()) : QStringLiteral("?"));
    EXPECT_EQ(got, c.children) << c.record.toStdString();
    // The first child alone, when its text is plain ASCII.
    const std::optional<QByteArrayView> first = FirstAsciiLeaf(c.record);
    const QString expected = c.children.isEmpty() || !c.children[0].contains('=')
                                 ? QStringLiteral("none")
                                 : c.children[0].section('=', 1);
    EXPECT_EQ(first ? QString::fromLatin1(*first) : QStringLiteral("none"), expected) << c.record.toStdString();
  }
}

// What is taken for plain, libxml2 reads as the same records; whatever it
// refuses goes to libxml2. Cases by hand, then a few thousand mutations of a
// plain run.
constexpr int kMutations = 4000;

// Mutations of base (bytes of put put in, bytes taken out, runs doubled),
// each given to verdict: how many it took.
int mutationsTaken(const QByteArray& base, const QByteArray& put, unsigned seed,
                   const std::function<bool(const QByteArray&)>& verdict) {
  std::mt19937 random(seed);
  int taken = 0;
  for (int i = 0; i < kMutations; ++i) {
    QByteArray bytes = base;
    for (int m = 0, edits = 1 + int(random() % 3); m < edits; ++m) {
      const qsizetype at = qsizetype(random() % quint32(bytes.size() + 1));
      switch (random() % 3) {
        case 0:
          bytes.insert(at, put[qsizetype(random() % quint32(put.size()))]);
          break;
        case 1:
          if (at < bytes.size()) bytes.remove(at, 1);
          break;
        default:
          bytes.insert(at, bytes.mid(at, qsizetype(random() % 12)));
          break;
      }
    }
    taken += verdict(bytes) ? 1 : 0;
  }
  return taken;
}

TEST(PlainRunTest, WhatItTakesLibxml2ReadsAsTheSameRecords) {
  const auto spansOf = [](const QByteArray& doc, bool& refused) {
    xmlinternal::MarkupGuard guard;
    guard.noteSpans(true);
    refused = !guard.feed(doc, true);
    return std::vector<xmlinternal::MarkupGuard::Span>(guard.records().begin(), guard.records().end());
  };
  const QByteArray head = kDecl + "\n<root>";
  // Whether the run is taken, and (when it is) that libxml2 reads it whole.
  const auto verdict = [&](const QByteArray& content) {
    const QByteArray doc = head + content + "</root>";
    bool refused = false;
    const auto spans = spansOf(doc, refused);
    if (refused) return false;
    const bool plain = xmlinternal::IsPlainRun(content, head.size(), "R", spans);
    if (plain) {
      QString error;
      xmlDocPtr read = xmlinternal::readBytes(doc, nullptr, error);
      EXPECT_NE(read, nullptr) << error.toStdString() << ": " << content.toStdString();
      if (read == nullptr) return plain;
      size_t records = 0;
      for (xmlNodePtr n = xmlDocGetRootElement(read)->children; n != nullptr; n = n->next)
        if (n->type == XML_ELEMENT_NODE) {
          ++records;
          EXPECT_STREQ(reinterpret_cast<const char*>(n->name), "R") << content.toStdString();
        }
      EXPECT_EQ(records, spans.size()) << content.toStdString();
      xmlFreeDoc(read);
    }
    return plain;
  };
  const QByteArray base = plainRecords(3) + "\n <R/> <R><N>4</N><W>a ] ]> &lt;&gt;&quot;&apos;&#x41;&#9;\r\n</W></R>";
  EXPECT_TRUE(verdict(base));
  EXPECT_TRUE(verdict(""));
  const std::vector<std::pair<const char*, QByteArray>> refused = {
      {"an attribute", "<R a=\"1\"><N>1</N></R>"},
      {"a blank in a tag", "<R ><N>1</N></R>"},
      {"another record", "<R><N>1</N></R><S/>"},
      {"a text between records", "<R/>x<R/>"},
      {"a comment", "<R><!-- c --></R>"},
      {"CDATA", "<R><![CDATA[x]]></R>"},
      {"an instruction", "<R><?p x?></R>"},
      {"a namespace prefix", "<R><a:N>1</a:N></R>"},
      {"a name outside ASCII", "<R><" + cp("Н") + ">1</" + cp("Н") + "></R>"},
      {"]]> in a text", "<R><N>a]]>b</N></R>"},
      {"a control character", QByteArray("<R><N>a\x01</N></R>")},
      {"a zero byte", QByteArray("<R><N>a\0</N></R>", 17)},
      {"the byte the code page lacks", "<R><N>a\x98</N></R>"},
      {"an unknown entity", "<R><N>&nbsp;</N></R>"},
      {"a reference to no character", "<R><N>&#0;</N></R>"},
      {"a reference to a surrogate", "<R><N>&#xD800;</N></R>"},
      {"a reference beyond Unicode", "<R><N>&#1114112;</N></R>"},
      {"an unclosed reference", "<R><N>&amp</N></R>"},
      {"a capital X reference", "<R><N>&#X41;</N></R>"},
      {"a mismatched end tag", "<R><N>1</M></R>"},
      {"an end tag of a longer name", "<R><N>1</NN></R>"},
      {"a bare <", "<R><N>1 < 2</N></R>"},
      {"a record cut short", "<R><N>1</N>"},
  };
  for (const auto& [name, content] : refused) EXPECT_FALSE(verdict(content)) << name;
  // The mutations that keep a run plain are tried too.
  EXPECT_GT(mutationsTaken(base, QByteArray("<>&;#x]/\"'= \r\n\x01\x98!?-:a1R", 24) + QByteArray(1, '\0'),
                           20261217, verdict),
            kMutations / 20);
}

// What PlainRecord takes for written the plain way, libxml2 reads and the
// store's writer writes again as the same bytes; its elements stand where
// the tree has them. Cases by hand, then mutations of a record.
TEST(PlainRecordTest, WhatItTakesIsWrittenAgainAsTheSameBytes) {
  // Whether the record is taken, and (when it is) that it reads and is written as it stands.
  const auto verdict = [](const QByteArray& record) {
    const PlainRecord plain(record);
    if (!plain.written()) return false;
    QString error;
    xmlDocPtr read = xmlinternal::readBytes(kDecl + "\n<root>" + record + "</root>", nullptr, error);
    EXPECT_NE(read, nullptr) << error.toStdString() << ": " << record.toStdString();
    if (read == nullptr) return true;
    QByteArray again;
    const xmlNodePtr r = xmlDocGetRootElement(read)->children;
    EXPECT_TRUE(r != nullptr && RenderPlain(XmlNode(r), again)) << record.toStdString();
    EXPECT_EQ(again, record);
    // Element by element, in the file's order, as the tree has them.
    int e = 0;
    for (xmlNodePtr n = r; n != nullptr;) {
      const QByteArrayView name = plain[e].name;
      EXPECT_EQ(name, QByteArrayView(reinterpret_cast<const char*>(n->name))) << record.toStdString();
      QByteArray bytes;
      EXPECT_TRUE(RenderPlain(XmlNode(n), bytes));
      EXPECT_EQ(plain[e].bytes, bytes) << record.toStdString();
      ++e;
      // The next element in document order.
      xmlNodePtr next = n->children != nullptr && n->children->type == XML_ELEMENT_NODE ? n->children : nullptr;
      for (xmlNodePtr up = n; next == nullptr && up != r; up = up->parent) next = up->next;
      n = next;
    }
    xmlFreeDoc(read);
    return true;
  };
  const QByteArray base = "<R><N>1</N><T>" + cp("Иван &amp; &lt;Петров&gt; ") +
                          "&#1117;a&#13;\nb\t\"'</T><G><A>" + cp("Ш") + "</A><B/><H><I>&#128512;</I></H></G><E/></R>";
  EXPECT_TRUE(verdict(base));
  EXPECT_TRUE(verdict("<R/>"));
  const PlainRecord plain(base);
  EXPECT_EQ(plain.child(0, 2), 3);  // G, after N and T
  EXPECT_EQ(plain[plain.child(plain.child(0, 2), 2)].name, "H");
  EXPECT_EQ(plain.child(0, 4), -1);
  EXPECT_EQ(plain.asciiText(plain.child(0, 0)), std::optional<QByteArrayView>("1"));
  EXPECT_EQ(plain.asciiText(plain.child(0, 1)), std::nullopt);  // references and Cyrillic
  EXPECT_EQ(plain.asciiText(plain.child(0, 2)), std::nullopt);  // elements
  EXPECT_EQ(plain.asciiText(plain.child(0, 3)), std::optional<QByteArrayView>(""));
  const std::vector<std::pair<const char*, QByteArray>> refused = {
      {"an empty element with an end tag", "<R><N></N></R>"},
      {"blanks alone", "<R><N> </N></R>"},
      {"blanks between elements", "<R>\n <N>1</N></R>"},
      {"a text beside elements", "<R><G>x<A/></G></R>"},
      {"a text after elements", "<R><G><A/>x</G></R>"},
      {"a quote by reference", "<R><N>&quot;</N></R>"},
      {"a letter of the code page by reference", "<R><N>&#1073;</N></R>"},
      {"ASCII by reference", "<R><N>&#65;</N></R>"},
      {"a line feed by reference", "<R><N>&#10;</N></R>"},
      {"a hexadecimal reference", "<R><N>&#x45D;</N></R>"},
      {"a leading zero", "<R><N>&#01117;</N></R>"},
      {"a tag character the writer drops", "<R><N>a&#917569;</N></R>"},
      {"a bare >", "<R><N>a>b</N></R>"},
      {"a carriage return", "<R><N>a\rb</N></R>"},
      {"an attribute", "<R a=\"1\"><N>1</N></R>"},
      {"a blank in a tag", "<R><N >1</N></R>"},
      {"bytes after the record", "<R><N>1</N></R> "},
      {"a second record", "<R/><R/>"},
      {"a record cut short", "<R><N>1</N>"},
      {"a comment", "<R><!-- c --></R>"},
  };
  for (const auto& [name, record] : refused) EXPECT_FALSE(verdict(record)) << name;
  EXPECT_GT(mutationsTaken(base, QByteArray("<>&;#x]/\"'= \r\n\t\x01\x98!-:a1R0") + QByteArray(1, '\0'),
                           20261218, verdict),
            kMutations / 20);
}

// The tags read 64 bytes at a time and the ones read one by one (chunks of
// 40 bytes never hold 64) give the same records, refusals and ends.
TEST(MarkupGuardTest, TagsReadAtOnceAreReadAsOneByOne) {
  const auto check = guardResult;
  const QByteArray large = largeStore();
  EXPECT_EQ(check(large, large.size()), check(large, 40));
  const QByteArray base = kDecl + "<root x='>' y=\"<\">" + plainRecords(40, [](int n) -> QByteArray {
                            switch (n % 8) {
                              case 1: return "<C a='>' b=\"=\"/>";
                              case 2: return "<!-- <R> -->";
                              case 3: return "<![CDATA[<R>]]>";
                              case 4: return "<?p <R>?>";
                              case 5: return "<a><b><c><d></d></c></b></a>";
                              default: return {};
                            }
                          }) + "</root>";
  const QByteArray put = "<>/!?='\"-[] x";
  std::mt19937 random(1217);
  for (int i = 0; i < 1500; ++i) {
    QByteArray bytes = base;
    for (int m = 0, edits = 1 + int(random() % 4); m < edits; ++m) {
      const qsizetype at = qsizetype(random() % quint32(bytes.size()));
      if (random() % 2 == 0) bytes.insert(at, put[qsizetype(random() % quint32(put.size()))]);
      else bytes.remove(at, 1);
    }
    ASSERT_EQ(check(bytes, bytes.size()), check(bytes, 40)) << bytes.toStdString();
  }
}

// The markup of a large file's second half is checked beside the reading of
// the first, from the first record's start tag past the middle. Where that
// tag is no record's (in a comment, in CDATA), the reading checks the rest
// itself: either way every record is read and written as the tree does.
TEST_F(XmlStreamTest, TheSecondHalfCheckedAheadOrAgainReadsAsTheTree) {
  const QByteArray mark = QByteArray(2000, ' ').replace(' ', "<R><N>1</N></R>");
  const std::vector<std::pair<const char*, QByteArray>> stores = {
      {"records only", kDecl + "\n<root>" + plainRecords(16000) + "</root>\n"},
      {"a start tag in a comment at the middle",
       kDecl + "\n<root>" + plainRecords(8000) + "<!-- " + mark + " -->" + plainRecords(8000) + "</root>\n"},
      {"a start tag in CDATA at the middle",
       kDecl + "\n<root>" + plainRecords(8000).chopped(4) + "<C><![CDATA[" + mark + "]]></C></R>" +
           plainRecords(8000) + "</root>\n"},
  };
  for (const auto& [name, bytes] : stores) {
    const QByteArray stored = byTree(bytes, false, false);
    ASSERT_GT(stored.size(), 1 << 20) << name;
    writeAll(path("s.xml"), stored);
    XmlDoc doc;
    ASSERT_EQ(doc.loadStore(path("s.xml"), "root", "R"), XmlDoc::Load::Ok) << name;
    QStringList expected, got;
    for (const XmlNode& r : doc.root().children()) expected << r.child(0).text();
    QString error;
    ASSERT_EQ(ScanStore(path("s.xml"), "root", "R",
                        [&](const XmlNode& r) {
                          got << r.child(0).text();
                          return true;
                        },
                        error),
              XmlDoc::Load::Ok)
        << name << error.toStdString();
    EXPECT_EQ(got, expected) << name;
    for (const QString key : {"3", "7999", "8000", "12000"})
      EXPECT_EQ(byStream(stored, true, true, key), byTree(stored, true, true, key)) << name << key.toStdString();
  }
}

namespace {

// The process ends while a pass over a large store runs on another thread:
// returning from main, or by exit() from within a record's visit. The
// threads that read and parse the store end with the process, and nothing a
// pass still uses is freed under it: every run ends at once and well.
TEST(StoreStreamExitTest, TheProcessEndsWellWhileAPassRuns) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString store = dir.filePath("s.xml");
  QByteArray bytes = R"(<?xml version="1.0" encoding="windows-1251"?>)" + QByteArray("\n<root>");
  for (int n = 1; bytes.size() < (3 << 20); ++n)
    bytes += "<R><N>" + QByteArray::number(n) + "</N><T>" + QByteArray(60, 'a' + n % 26) + "</T></R>";
  writeAll(store, bytes + "</root>\n");
  for (const char* how : {"returning", "inVisit"})
    for (int run = 0; run < 20; ++run) {
      SCOPED_TRACE(testing::Message() << how << ", run " << run);
      QProcess worker;
      // What the pass still holds when the process ends is not freed, by
      // design: under the leak checker that is no leak to report.
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
      worker.setProcessEnvironment(environment);
      worker.start(QStringLiteral(YOVRA_STORETOOL), {store, "exit", how});
      ASSERT_TRUE(worker.waitForFinished(30000)) << "ended within half a minute";
      EXPECT_EQ(worker.exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(worker.exitCode(), 0) << worker.readAllStandardError().toStdString();
    }
}

}  // namespace
