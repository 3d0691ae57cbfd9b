// Generated variants of the registration and ranges stores through every
// reader and writer of both: nothing crashes, a file that is no store stays
// byte for byte as it was, a file that loads keeps every record and every
// other node after each write, and reading takes work in proportion to the
// file. Seeded: YOVRA_FUZZ_SEED replays a run, YOVRA_FUZZ_VARIANTS sets how
// many variants each store gets.
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <iostream>
#include <memory>
#include <random>

#include "common/core/shared.h"
#include "platform/core/apppath.h"
#include "platform/core/msgbox.h"
#include "platform/core/xmldoc.h"
#include "registration/frmNomera.h"
#include "registration/numbersstore.h"
#include "registration/registrstore.h"
#include "registration/textvalue.h"
#include "regtest.h"

namespace {

using Rng = std::mt19937;

// Built with AddressSanitizer every variant costs several times as much; the
// memory checks need fewer of them.
#ifdef __SANITIZE_ADDRESS__
constexpr int kDefaultVariants = 600;
#else
constexpr int kDefaultVariants = 2000;
#endif

int envInt(const char* name, int fallback) {
  bool ok = false;
  const int value = qEnvironmentVariableIntValue(name, &ok);
  return ok ? value : fallback;
}

size_t pick(Rng& rng, size_t count) { return count == 0 ? 0 : rng() % count; }

// Every position where `what` starts.
QList<qsizetype> positions(const QByteArray& b, const QByteArray& what) {
  QList<qsizetype> found;
  for (qsizetype at = b.indexOf(what); at >= 0; at = b.indexOf(what, at + 1)) found.append(at);
  return found;
}

// The span of one element "<name>...</name>" (or "<name/>") starting at a random occurrence.
bool elementSpan(const QByteArray& b, const QByteArray& name, Rng& rng, qsizetype& from, qsizetype& to) {
  const QList<qsizetype> opens = positions(b, "<" + name + ">") + positions(b, "<" + name + "/>");
  if (opens.isEmpty()) return false;
  from = opens[qsizetype(pick(rng, size_t(opens.size())))];
  if (b.mid(from, name.size() + 3) == "<" + name + "/>") {
    to = from + name.size() + 3;
    return true;
  }
  const qsizetype close = b.indexOf("</" + name + ">", from);
  if (close < 0) return false;
  to = close + name.size() + 3;
  return true;
}

struct StoreShape {
  QByteArray record;
  QList<QByteArray> leaves;
  QList<QByteArray> numberLeaves;
};

// One to three mutations of a store file; `what` says which, for the failure message.
QByteArray mutate(QByteArray b, const StoreShape& shape, Rng& rng, QString& what, bool& mustBeRefused) {
  static const QList<QByteArray> inserts = {"<",   ">",       "&",       "\"",     "</",      "<a>",
                                            "]]>", "\xff",    "&#0;",    "&#1117;", "<!---->", QByteArray(1, '\0'),
                                            "<?x", "<![CDATA[", "&amp;", "\xEF\xBB\xBF"};
  static const QList<QByteArray> encodings = {"UTF-8", "ISO-8859-1", "UTF-16", "KOI8-R", "cp1251", "x-unknown",
                                              "ISO-8859-5"};
  static const QList<QByteArray> numbers = {"99999999999999999999999", "9223372036854775807", "9223372036854775808",
                                            "-9223372036854775808",    "1e20",                "inf",
                                            "2147483648",              "100000",              "-1",
                                            QByteArray(400, '9'),      "",                    " 2 "};
  const int count = 1 + int(pick(rng, 3));
  for (int m = 0; m < count && !b.isEmpty(); ++m) {
    const qsizetype at = qsizetype(pick(rng, size_t(b.size())));
    qsizetype from = 0, to = 0;
    const QByteArray leaf = shape.leaves[qsizetype(pick(rng, size_t(shape.leaves.size())))];
    switch (pick(rng, 16)) {
      case 0:
        b.truncate(at);
        what += QStringLiteral(" truncate@%1").arg(at);
        break;
      case 1:
        b[at] = char(b[at] ^ (1 << pick(rng, 8)));
        what += QStringLiteral(" flip@%1").arg(at);
        break;
      case 2:
        b.insert(at, inserts[qsizetype(pick(rng, size_t(inserts.size())))]);
        what += QStringLiteral(" insert@%1").arg(at);
        break;
      case 3: {  // one tag renamed
        const QList<QByteArray> names = QList<QByteArray>{shape.record, "root"} + shape.leaves;
        const QByteArray name = names[qsizetype(pick(rng, size_t(names.size())))];
        const QByteArray other = names[qsizetype(pick(rng, size_t(names.size())))] + "X";
        const QList<qsizetype> tags = positions(b, "<" + name + ">") + positions(b, "</" + name + ">");
        if (tags.isEmpty()) break;
        const qsizetype tag = tags[qsizetype(pick(rng, size_t(tags.size())))];
        const qsizetype nameAt = b.indexOf(name, tag);
        b.replace(nameAt, name.size(), other);
        what += " rename " + QString::fromLatin1(name);
        break;
      }
      case 4: {  // every tag of one name renamed: well-formed, but not the store
        const QByteArray name = pick(rng, 2) ? shape.record : QByteArray("root");
        b.replace("<" + name + ">", "<Other>").replace("</" + name + ">", "</Other>");
        what += " rename all " + QString::fromLatin1(name);
        break;
      }
      case 5:  // a record moved into a group
        if (elementSpan(b, shape.record, rng, from, to)) {
          b.insert(to, "</Group>");
          b.insert(from, "<Group>");
          what += " group a record";
        }
        break;
      case 6:  // a leaf moved out of its record to the end of the root
        if (elementSpan(b, leaf, rng, from, to) && b.lastIndexOf("</root>") > to) {
          const QByteArray moved = b.mid(from, to - from);
          b.remove(from, to - from);
          b.insert(b.lastIndexOf("</root>"), moved);
          what += " move out " + QString::fromLatin1(leaf);
        }
        break;
      case 7:
        b.replace("windows-1251", encodings[qsizetype(pick(rng, size_t(encodings.size())))]);
        what += " encoding";
        break;
      case 8: {  // a document type whose entities multiply, used in a leaf
        const qsizetype decl = b.indexOf("?>");
        if (decl < 0) break;
        b.insert(decl + 2,
                 "<!DOCTYPE root [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                 "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>");
        if (elementSpan(b, leaf, rng, from, to) && b.mid(from, to - from).endsWith("</" + leaf + ">"))
          b.insert(from + leaf.size() + 2, QByteArray("&c;").repeated(int(1 + pick(rng, 2000))));
        mustBeRefused = true;
        what += " doctype";
        break;
      }
      case 9: {  // deep nesting inside a leaf
        static const int depths[] = {10, 60, 65, 300, 1000};
        const int depth = depths[pick(rng, 5)];
        if (!elementSpan(b, leaf, rng, from, to) || !b.mid(from, to - from).endsWith("</" + leaf + ">")) break;
        b.insert(from + leaf.size() + 2, QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth));
        mustBeRefused = mustBeRefused || depth > 62;  // root, record and leaf are three more levels
        what += QStringLiteral(" nest %1").arg(depth);
        break;
      }
      case 10: {  // attributes on a record
        static const int counts[] = {1, 8, 9, 100, 3000};
        const int n = counts[pick(rng, 5)];
        const QList<qsizetype> opens = positions(b, "<" + shape.record + ">");
        if (opens.isEmpty()) break;
        QByteArray attributes;
        for (int i = 0; i < n; ++i) attributes += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
        b.insert(opens[qsizetype(pick(rng, size_t(opens.size())))] + shape.record.size() + 1, attributes);
        mustBeRefused = mustBeRefused || n > 8;
        what += QStringLiteral(" attributes %1").arg(n);
        break;
      }
      case 11: {  // a huge text (rarely, it is slow to write back)
        if (pick(rng, 8) != 0 || !elementSpan(b, leaf, rng, from, to)) break;
        const QByteArray text = QByteArray(int(1000 + pick(rng, 60000)), '\xDF');
        b.replace(from, to - from, "<" + leaf + ">" + text + "</" + leaf + ">");
        what += " huge text";
        break;
      }
      case 12: {  // a number too large (or otherwise odd) for its leaf
        const QByteArray name = shape.numberLeaves[qsizetype(pick(rng, size_t(shape.numberLeaves.size())))];
        if (!elementSpan(b, name, rng, from, to)) break;
        const QByteArray number = numbers[qsizetype(pick(rng, size_t(numbers.size())))];
        b.replace(from, to - from, "<" + name + ">" + number + "</" + name + ">");
        what += " number " + QString::fromLatin1(name) + "=" + QString::fromLatin1(number.left(25));
        break;
      }
      case 13:  // a leaf dropped: a short record
        if (elementSpan(b, leaf, rng, from, to)) {
          b.remove(from, to - from);
          what += " drop " + QString::fromLatin1(leaf);
        }
        break;
      case 14: {  // a comment or an instruction between records
        const QList<qsizetype> opens = positions(b, "<" + shape.record + ">");
        if (opens.isEmpty()) break;
        b.insert(opens[qsizetype(pick(rng, size_t(opens.size())))],
                 pick(rng, 2) ? QByteArray("<!-- \xE1\xE5\xEB\xE5\xE6\xEA\xE0 -->") : QByteArray("<?note x?>"));
        what += " comment";
        break;
      }
      default:  // a record written twice
        if (elementSpan(b, shape.record, rng, from, to)) {
          b.insert(to, b.mid(from, to - from));
          what += " duplicate record";
        }
        break;
    }
  }
  return b;
}

// The top-level nodes of a store as their XML text, and the number each
// record carries first (-1 when none can be read).
struct Snapshot {
  QByteArray bytes;
  bool loaded = false;
  QStringList nodes;
  QList<qint64> numbers;
};

Snapshot snapshot(const QString& file, const QByteArray& record) {
  Snapshot s;
  QFile f(file);
  if (f.open(QIODevice::ReadOnly)) s.bytes = f.readAll();
  XmlDoc doc;
  s.loaded = doc.loadStore(file, "root", QString::fromLatin1(record)) == XmlDoc::Load::Ok;
  if (!s.loaded) return s;
  for (xmlNodePtr c = doc.root().raw()->children; c != nullptr; c = c->next) {
    const XmlNode node(c);
    s.nodes << node.xml();
    qint64 number = -1;
    try {
      if (c->type == XML_ELEMENT_NODE) number = LeadingValue(node.child(0).text());
    } catch (const DamagedValue&) {
    }
    s.numbers << number;
  }
  return s;
}

enum class Write { Append, Change };

// What is wrong with the file after a write, or an empty text.
QString checkWrite(const Snapshot& before, const QString& file, const QByteArray& record, Write kind, qint64 target) {
  const Snapshot after = snapshot(file, record);
  if (after.bytes == before.bytes) return {};
  if (!before.loaded) return QStringLiteral("a file that is no store was written");
  if (!after.loaded) return QStringLiteral("the written file does not read back as the store");
  const qsizetype expected = before.nodes.size() + (kind == Write::Append ? 1 : 0);
  if (after.nodes.size() != expected)
    return QStringLiteral("%1 nodes before, %2 after").arg(before.nodes.size()).arg(after.nodes.size());
  for (qsizetype i = 0; i < before.nodes.size(); ++i)
    if (after.nodes[i] != before.nodes[i] && (kind == Write::Append || before.numbers[i] != target))
      return QStringLiteral("node %1 changed: %2 -> %3").arg(i).arg(before.nodes[i].left(200), after.nodes[i].left(200));
  return {};
}

class StoreFuzzTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Thousands of saves each flush to the disk: on a memory file system that is free.
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
      shm_ = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/yovra-fuzz-XXXXXX"));
      if (shm_->isValid()) SetAppPathOverride(shm_->path());
    }
    QDir().mkpath(AppPath() + "/Yovra/ServiceFolder");
    seed_ = unsigned(envInt("YOVRA_FUZZ_SEED", 20261217));
    variants_ = envInt("YOVRA_FUZZ_VARIANTS", kDefaultVariants);
  }

  // Runs every variant through `body`, which returns the first problem or an
  // empty text; reports at most a few problems, each with how to replay it.
  void run(const QString& fixture, const QString& target, const StoreShape& shape,
           const std::function<QString(const QByteArray&, bool)>& body) {
    const QByteArray original = readFixture(fixture);
    Rng rng(seed_);
    int failures = 0, refused = 0;
    for (int i = 0; i < variants_ && failures < 5; ++i) {
      QString what;
      bool mustBeRefused = false;
      const QByteArray variant = i == 0 ? original : mutate(original, shape, rng, what, mustBeRefused);
      writeStore(target, variant);
      MsgBoxSeam::clearShown();
      const Snapshot before = snapshot(storePath(target), shape.record);
      if (!before.loaded) ++refused;
      if (i == 0 && !before.loaded) {
        XmlDoc doc;
        doc.loadStore(storePath(target), "root", QString::fromLatin1(shape.record));
        ADD_FAILURE() << "the fixture itself is refused: " << doc.errorString().toStdString();
      }
      QString problem;
      if (mustBeRefused && before.loaded) problem = QStringLiteral("loaded although it must be refused unread");
      if (problem.isEmpty()) problem = body(variant, before.loaded);
      if (!problem.isEmpty()) {
        ++failures;
        ADD_FAILURE() << "seed " << seed_ << ", variant " << i << " (" << what.toStdString()
                      << "): " << problem.toStdString();
      }
    }
    std::cout << "[ fuzz     ] " << variants_ << " variants of " << fixture.toStdString() << ", " << refused
              << " refused as no store\n";
    // Both kinds must be well represented, or the run tests little.
    EXPECT_GT(refused, variants_ / 10);
    EXPECT_LT(refused, variants_ * 9 / 10);
  }

  QByteArray readFixture(const QString& fixture) {
    QFile f(testDataPath(fixture));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  void writeStore(const QString& target, const QByteArray& bytes) {
    QFile f(AppPath() + "/" + target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  QString storePath(const QString& target) const { return AppPath() + "/" + target; }
  QByteArray readStore(const QString& target) const {
    QFile f(storePath(target));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Reading may cost a bounded amount of work per byte of the file.
  static QString checkWork(const QByteArray& variant, const char* reader) {
    const qint64 steps = XmlWorkSeam::steps();
    XmlWorkSeam::reset();
    if (steps <= 64 * variant.size() + 4096) return {};
    return QStringLiteral("%1 stepped over %2 nodes for %3 bytes").arg(reader).arg(steps).arg(variant.size());
  }

  std::unique_ptr<QTemporaryDir> shm_;
  unsigned seed_ = 0;
  int variants_ = 0;
};

TEST_F(StoreFuzzTest, RegistrationStore) {
  const StoreShape shape{"Registration",
                         {"RegistrationNumber", "HospNames", "ClientEGN", "ClientNames_Name", "FlagLekarLKK", "LKKName",
                          "HospOblast", "UserActive", "LKKTypeCode", "DateCreated"},
                         {"RegistrationNumber", "FlagLekarLKK", "LKKTypeCode"}};
  frmRegistr& f = frmRegistr::instance();
  const QString file = storePath(kRegStore);
  auto reset = [&](const QByteArray& variant) { writeStore(kRegStore, variant); };
  run("registration/users.xml", kRegStore, shape, [&](const QByteArray& variant, bool) -> QString {
    const Snapshot before = snapshot(file, shape.record);
    // The readers: the user list, then each listed user into the form.
    XmlWorkSeam::reset();
    LoadRegNames(f);
    QString problem = checkWork(variant, "LoadRegNames");
    for (int i = 0; problem.isEmpty() && i + 1 < f.cboRegNames->ListCount(); ++i) {
      try {
        LoadRegistr(f, f.cboRegNames->ItemData(i), f.cboRegNames->List(i));
      } catch (const std::exception&) {
      }
      problem = checkWork(variant, "LoadRegistr");
    }
    if (problem.isEmpty() && readStore(kRegStore) != variant) problem = QStringLiteral("a reader wrote the file");
    if (!problem.isEmpty()) return problem;

    // The writers, each on the file as it was.
    pickNewUser(f);
    fillDoctor(f);
    FlagLekarLKK = 1;
    SaveRegistr(f);
    problem = checkWrite(before, file, shape.record, Write::Append, -1);
    if (!problem.isEmpty()) return QStringLiteral("SaveRegistr: ") + problem;
    for (const qint64 target : {1, 2}) {
      reset(variant);
      try {
        UpdateRegistr(double(target));
      } catch (const std::exception&) {
      }
      problem = checkWrite(before, file, shape.record, Write::Change, target);
      if (!problem.isEmpty()) return QStringLiteral("UpdateRegistr: ") + problem;
      reset(variant);
      try {
        DeactivateRegistr(double(target));
      } catch (const std::exception&) {
      }
      problem = checkWrite(before, file, shape.record, Write::Change, target);
      if (!problem.isEmpty()) return QStringLiteral("DeactivateRegistr: ") + problem;
    }
    return {};
  });
}

TEST_F(StoreFuzzTest, RangesStore) {
  const StoreShape shape{
      "YovraNumbers",
      {"DiapNum", "FromNum", "ToNum", "Letter", "RegMedInsNumber", "DateSaved", "LastUsedNum"},
      {"DiapNum", "FromNum", "ToNum", "LastUsedNum"}};
  ClientMedInsRegNumber = QStringLiteral("0101222222");
  const QString file = storePath(kNumStore);
  int variant_ = 0;
  run("registration/ranges.xml", kNumStore, shape, [&](const QByteArray& variant, bool) -> QString {
    const Snapshot before = snapshot(file, shape.record);
    XmlWorkSeam::reset();
    int diap = 0, freeCount = 0;
    try {
      GetNextNum(diap);
    } catch (const std::exception&) {
    }
    QString problem = checkWork(variant, "GetNextNum");
    CountFreeNums(freeCount);
    if (problem.isEmpty()) problem = checkWork(variant, "CountFreeNums");
    if (problem.isEmpty() && freeCount < 0) problem = QStringLiteral("a negative free count");
    CheckDiapOverlap(QStringLiteral("20150000050"), QStringLiteral("20150000250"));
    if (problem.isEmpty()) problem = checkWork(variant, "CheckDiapOverlap");
    // The window's list every few variants: building the window costs more than the rest.
    if (problem.isEmpty() && variant_++ % 8 == 0) {
      frmNomera::instance();
      frmNomera::unload();
      problem = checkWork(variant, "LoadDiapList");
    }
    if (problem.isEmpty() && readStore(kNumStore) != variant) problem = QStringLiteral("a reader wrote the file");
    if (!problem.isEmpty()) return problem;

    SaveDiapNum(QStringLiteral("20170000001"), QStringLiteral("20170000100"));
    problem = checkWrite(before, file, shape.record, Write::Append, -1);
    if (!problem.isEmpty()) return QStringLiteral("SaveDiapNum: ") + problem;
    for (const qint64 target : {1, 4}) {
      writeStore(kNumStore, variant);
      SaveLastUsedNum(QStringLiteral("E20160000005"), int(target));
      problem = checkWrite(before, file, shape.record, Write::Change, target);
      if (!problem.isEmpty()) return QStringLiteral("SaveLastUsedNum: ") + problem;
    }
    return {};
  });
}

}  // namespace
