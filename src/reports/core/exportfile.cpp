#include "reports/core/exportfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

#include "common/core/dates.h"
#include "common/core/paths.h"
#include "platform/core/storelock.h"
#include "platform/core/submittedmarks.h"
#include "platform/core/xmlarena.h"
#include "platform/core/xmlleaf.h"
#include "platform/core/diskio.h"
#include "platform/core/xmlstream.h"
#include "reports/core/blinfo.h"
#include "reports/core/blrecord.h"

namespace ExportFile {

namespace {

constexpr int kMaxCount = 32767;  // the count is a 16-bit number

// Whether a name is the one given, in any letter case (as XmlNode::nameIs).
bool NameIs(QByteArrayView name, const char* wanted) {
  return name.compare(QByteArrayView(wanted), Qt::CaseInsensitive) == 0;
}

// The print marks, which the export's copy of a record leaves out.
bool IsPrintName(QByteArrayView name) {
  return NameIs(name, "Printed") || NameIs(name, "DateLastPrinted") || NameIs(name, "TimeLastPrinted");
}

// The part of the date of export an element of this name holds (0 day,
// 1 month, 2 year), or -1; and that part of the date, as the copy holds it.
int ExportDatePart(QByteArrayView name) {
  if (NameIs(name, "DateExportDay")) return 0;
  if (NameIs(name, "DateExportMonth")) return 1;
  return NameIs(name, "DateExportYear") ? 2 : -1;
}
QByteArray DatePartText(int part, const QDate& today) {
  return QByteArray::number(part == 0 ? today.day() : part == 1 ? today.month() : today.year());
}

std::runtime_error Incomplete(const XmlNode& record) {
  return std::runtime_error(
      QStringLiteral("Запис № %1 в хранилището е непълен.").arg(record.child(0).text()).toStdString());
}

std::function<void(Step)> g_stepHook;

void Reached(Step step) {
  if (g_stepHook) g_stepHook(step);
}

// Whether anything stands at the name: a file, a folder, or a link (also one
// that points nowhere, which QFileInfo::exists does not see).
bool Occupied(const QString& path) {
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

// Gives a file its new name in the same folder, never over anything that
// stands at that name and never through a link there.
bool MoveIntoPlace(const QString& from, const QString& to) {
#ifdef Q_OS_UNIX
  if (diskio::renameNoReplace(from, to) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  const QByteArray f = QFile::encodeName(from), t = QFile::encodeName(to);
  // A folder whose file system cannot rename without replacing: a hard link
  // fails as well when the name is taken.
  if (diskio::link(f, t) == 0) {
    ::unlink(f.constData());
    return true;
  }
  if (errno == EEXIST || errno == ENOENT) return false;
  // Nor has it links (FAT or exFAT on a stick): the name is looked at first.
  // Every export and settling of the store holds its lock, so no other copy
  // puts a file of this store's exports there meanwhile.
  return !Occupied(to) && ::rename(f.constData(), t.constData()) == 0;
#else
  return !Occupied(to) && QFile::rename(from, to);
#endif
}

// The names an export's file has before it is in place: ".export-<name>.part"
// while it is written, ".export-<name>.pending" once it is complete and until
// its records are marked in the store.
const QString kTempPrefix = QStringLiteral(".export-");
const QString kPart = QStringLiteral(".part");
const QString kPending = QStringLiteral(".pending");

QString TempPath(const QString& folder, const QString& fileName, const QString& suffix) {
  return folder + QLatin1Char('/') + kTempPrefix + fileName + suffix;
}

// The date an export file's row carries in its DateExport group.
QDate ExportDateOf(const XmlNode& row) {
  const XmlNode group = BLRecord::Named(row, QStringLiteral("DateExport"));
  if (group.childCount() < 3) return {};
  return QDate(group.child(2).text().toInt(), group.child(1).text().toInt(), group.child(0).text().toInt());
}

bool MarkedOn(const XmlNode& record, const Plan& plan, const QDate& date) {
  if (record.child(plan.dateExportPos).isNull() || LeadingNumber(record.child(plan.exportedPos).text()) != 1)
    return false;
  const XmlNode group = record.child(plan.dateExportPos);
  return group.childCount() >= 3 && LeadingNumber(group.child(0).text()) == date.day() &&
         LeadingNumber(group.child(1).text()) == date.month() && LeadingNumber(group.child(2).text()) == date.year();
}

enum class Marks { All, NotAll, Unknown };

// Whether every row of a complete export file stands in the store as a record
// marked exported on the file's date, in the store's order: then the marks of
// the export that wrote it were saved. Unknown: the store cannot be read.
Marks AllMarked(const XmlDoc& file, const Plan& plan) {
  const QList<XmlNode> rows = file.isEmpty() ? QList<XmlNode>() : file.root().children();
  if (rows.isEmpty()) return Marks::NotAll;
  const QDate date = ExportDateOf(rows.first());
  if (!date.isValid()) return Marks::NotAll;
  qsizetype k = 0;
  QString error;
  const XmlDoc::Load load = ScanStore(
      plan.storePath, QStringLiteral("root"), QStringLiteral("RowNumber"),
      [&](const XmlNode& record) {
        if (!MarkedOn(record, plan, date)) return true;
        XmlDoc copy;
        copy.create();
        AppendCopy(copy.root(), record, int(k + 1), date);
        if (copy.root().child(0).xml() == rows[k].xml()) ++k;
        return k < rows.size();
      },
      error);
  if (load == XmlDoc::Load::Damaged) return Marks::Unknown;
  return k == rows.size() ? Marks::All : Marks::NotAll;
}

// Where a store's export files lie (folders under Yovra) and how their names begin.
struct ExportFiles {
  QStringList folders;
  QString prefix;
};

ExportFiles FilesOf(const Plan& plan) {
  if (plan.storePath == PathLKKStore()) return {{QStringLiteral("Export")}, QStringLiteral("eLKK_")};
  return {{QStringLiteral("Export"), QStringLiteral("Export2")}, QStringLiteral("Yovra_")};
}

// What an export killed midway left in the folders of this store's export
// files, settled with the store's lock held and the store as it stands: a
// part file is removed; a complete file whose records are all marked is put
// in its place; one whose records are not marked is removed, since its marks
// were never saved and its records wait for the next export. While the store
// cannot be read a complete file stays as it is.
void SettleKilledExports(const Plan& plan) {
  const ExportFiles files = FilesOf(plan);
  for (const QString& sub : files.folders) {
    QDir folder(AppPath() + QStringLiteral("/Yovra/") + sub);
    if (!folder.exists()) continue;
    const QStringList names =
        folder.entryList({kTempPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
      const bool part = name.endsWith(kPart), pending = name.endsWith(kPending);
      const QString target = name.mid(kTempPrefix.size(), name.size() - kTempPrefix.size() -
                                                               (part ? kPart.size() : kPending.size()));
      // ".export-XXXXXX.part": what exports of earlier versions left.
      const bool earlier = part && target.size() == 6 && !target.contains(QLatin1Char('.'));
      if (!earlier && (!(part || pending) || !target.startsWith(files.prefix))) continue;
      const QString path = folder.filePath(name);
      if (pending) {
        XmlDoc file;
        const Marks marks = file.load(path) == XmlDoc::Load::Ok ? AllMarked(file, plan) : Marks::NotAll;
        if (marks == Marks::Unknown) continue;
        if (marks == Marks::All && MoveIntoPlace(path, folder.filePath(target))) continue;
        // Marked but its name taken meanwhile: kept, and tried again next time.
        if (marks == Marks::All && Occupied(folder.filePath(target))) continue;
      }
      folder.remove(name);
    }
  }
}

using Edit = StoreRewrite::Edit;

// Saves the kept submitted marks into the store, with the store's lock held.
StoreRewrite::Result SaveSubmittedMarks(const Plan& plan, const SubmittedMarks::Kept& kept, QString& error) {
  QSet<int> left = kept.numbers;
  StoreRewrite rewrite(plan.storePath, QStringLiteral("root"), QStringLiteral("RowNumber"));
  const StoreRewrite::Result result = rewrite.runHoldingLock(
      false, [&](XmlNode record) { return SubmittedMarks::Apply(record, left, plan.exportedPos); },
      [](XmlNode) { return true; });
  error = rewrite.errorString();
  return result;
}

// Builds in a scratch document in an arena of its own, let go of whole after.
void InScratch(const std::function<void(XmlDoc& scratch)>& build) {
  struct Give {
    xmlarena::Arena* arena = xmlarena::take();
    ~Give() { xmlarena::give(arena); }
  } give;
  XmlDoc scratch;  // gone before its arena
  const xmlarena::Use use(give.arena);
  build(scratch);
}

// Whether an export picks the record; the picked record lacking a part of its
// date of export is refused.
bool Picked(const Plan& plan, const XmlNode& record) {
  if (!plan.select(record)) return false;
  if (record.child(plan.dateExportPos).child(2).isNull()) throw Incomplete(record);
  return true;
}

bool IsAscii(QByteArrayView bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; });
}

// An element of the name given holding the text given (UTF-8), as the
// export file's writer writes it; false for a name outside ASCII or a text
// that is no UTF-8.
bool PutWithText(QByteArray& out, QByteArrayView name, QByteArrayView text) {
  out += '<';
  out += name;
  if (text.isEmpty()) {
    out += "/>";
  } else {
    out += '>';
    if (!RenderPlainText(text, out)) return false;
    out += "</";
    out += name;
    out += '>';
  }
  return IsAscii(name);
}

// A record seen as its tree: a leaf is copied as its text alone.
struct TreeView {
  using Element = XmlNode;
  static XmlNode first(const XmlNode& e) { return XmlLeaf::First(e); }
  static XmlNode next(const XmlNode& e) { return XmlLeaf::Next(e); }
  static bool none(const XmlNode& e) { return e.isNull(); }
  static QByteArrayView name(const XmlNode& e) { return XmlLeaf::Name(e); }
  static bool putLeaf(const XmlNode& e, QByteArray& out) {
    return PutWithText(out, name(e), XmlLeaf::Text(e).bytes());
  }
};

// A record seen in its bytes (PlainRecord): a leaf is its bytes as they
// stand; one holding elements, copied as its text alone, is left to the tree.
struct BytesView {
  const PlainRecord& record;
  using Element = int;
  int first(int e) const { return record.child(e, 0); }
  int next(int e) const { return record[e].next; }
  static bool none(int e) { return e < 0; }
  QByteArrayView name(int e) const { return record[e].name; }
  bool putLeaf(int e, QByteArray& out) const {
    if (record.holdsElements(e)) return false;
    out += record[e].bytes;
    return true;
  }
};

// The row AppendCopy makes of a record, as the export file's writer writes
// it, with a NUL where the count goes: the record's elements but the print
// marks, groups to the third level, the date of export, "1" as Exported.
// False where the view cannot write an element.
template <class View>
bool RenderRow(const View& view, typename View::Element record, const QDate& today, QByteArray& row) {
  const auto holdsElements = [&](const auto& e) { return !view.none(view.first(e)); };
  const auto open = [&](const auto& e) {
    row += '<';
    row += view.name(e);
    row += '>';
    return IsAscii(view.name(e));
  };
  const auto close = [&](const auto& e) {
    row += "</";
    row += view.name(e);
    row += '>';
  };
  row += "<RowNumber>";
  for (auto c = view.first(record); !view.none(c); c = view.next(c)) {
    const QByteArrayView name = view.name(c);
    if (IsPrintName(name)) continue;
    bool ok = true;
    if (holdsElements(c)) {
      ok = open(c);
      for (auto g = view.first(c); ok && !view.none(g); g = view.next(g)) {
        const int part = ExportDatePart(view.name(g));
        if (holdsElements(g)) {
          ok = open(g);
          for (auto l = view.first(g); ok && !view.none(l); l = view.next(l)) ok = view.putLeaf(l, row);
          close(g);
        } else {
          ok = part >= 0 ? PutWithText(row, view.name(g), DatePartText(part, today)) : view.putLeaf(g, row);
        }
      }
      close(c);
    } else if (NameIs(name, "Exported")) {
      ok = PutWithText(row, name, "1");
    } else if (NameIs(name, "Number")) {
      ok = open(c);
      row += '\0';
      close(c);
    } else {
      ok = view.putLeaf(c, row);
    }
    if (!ok) return false;
  }
  row += "</RowNumber>";
  return true;
}

// The work on each record ahead of the export's pass, by the parsing threads:
// for a record it picks, the record marked as the store's writer writes it,
// a NUL, the text of its Number, a NUL, and its row in the export file (the
// copy AppendCopy makes, as the file's writer writes it) with a NUL wherever
// the row's count goes. They are rendered from the record itself, as Mark
// and AppendCopy would leave it.
// Nothing for a record it does not pick or that is not written the plain way:
// the pass then makes both itself.
void MakeMarkedAndRow(const Plan& plan, const QDate& today, const XmlNode& record, QByteArray& made) {
  if (!Picked(plan, record)) return;
  const XmlNode date = record.child(plan.dateExportPos);
  const QByteArray day = DatePartText(0, today), month = DatePartText(1, today), year = DatePartText(2, today);
  if (!RenderPlain(record, made,
                   {{record.child(plan.exportedPos), "1"}, {date.child(0), day}, {date.child(1), month},
                    {date.child(2), year}}))
    return;
  made += '\0';
  made += XmlLeaf::Text(record.child(0)).bytes();
  made += '\0';
  if (!RenderRow(TreeView(), record, today, made)) made.clear();
}

// MakeMarkedAndRow on the record's bytes, where they are written the plain
// way and the plan can select from them; false when the record needs its
// tree (also for one the tree would refuse: the export then fails there, as
// it does for any record). The bytes of an element are written as they stand.
bool MakeMarkedAndRowFromBytes(const Plan& plan, const QDate& today, QByteArrayView bytes, QByteArray& made) {
  const PlainRecord record(bytes);
  if (!record.written()) return false;
  const std::optional<bool> selected = plan.selectBytes(record);
  if (!selected) return false;
  if (!*selected) return true;  // kept as it stands
  const int exported = record.child(0, plan.exportedPos), date = record.child(0, plan.dateExportPos);
  const std::optional<QByteArrayView> number = record.asciiText(record.child(0, 0));
  if (exported < 0 || record.child(date, 2) < 0 || !number) return false;
  // The record marked: its bytes with those of the marks put in.
  const std::pair<int, QByteArray> marks[] = {{exported, "1"},
                                              {record.child(date, 0), DatePartText(0, today)},
                                              {record.child(date, 1), DatePartText(1, today)},
                                              {record.child(date, 2), DatePartText(2, today)}};
  const char* at = bytes.data();
  for (const auto& [element, text] : marks) {
    const QByteArrayView was = record[element].bytes;
    if (was.data() < at) return false;  // not in the file's order
    made += QByteArrayView(at, was.data() - at);
    PutWithText(made, record[element].name, text);
    at = was.data() + was.size();
  }
  made += QByteArrayView(at, bytes.data() + bytes.size() - at);
  // The Number and the row, after NULs.
  made += '\0';
  made += *number;
  made += '\0';
  if (!RenderRow(BytesView{record}, 0, today, made)) return made.clear(), false;
  return true;
}

// The row made ahead, its count put in.
bool WriteRow(NewFileStream& out, QByteArrayView made, int count) {
  const QByteArray number = QByteArray::number(count);
  for (;;) {
    const void* nul = std::memchr(made.data(), 0, size_t(made.size()));
    if (nul == nullptr) return out.append(made);
    const qsizetype at = static_cast<const char*>(nul) - made.data();
    if (!out.append(made.first(at)) || !out.append(number)) return false;
    made = made.sliced(at + 1);
  }
}

// Writes the export file's copy of a record, built in a scratch document
// and let go of whole once it is written (also when building it fails).
bool WriteCopy(NewFileStream& out, const XmlNode& record, int count, const QDate& today) {
  bool written = false;
  InScratch([&](XmlDoc& scratch) {
    scratch.create();
    AppendCopy(scratch.root(), record, count, today);
    written = out.append(scratch.root().child(0));
  });
  return written;
}

ExportResult Failure(const QString& error) {
  ExportResult result;
  result.outcome = ExportResult::Failed;
  result.error = error;
  return result;
}

}  // namespace

QString Stamp(const QDateTime& at) {
  return at.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")).replace(QLatin1Char(':'), QLatin1Char('_'));
}

void AppendCopy(XmlNode root, const XmlNode& record, int count, const QDate& today) {
  XmlNode row = root.appendElement(QStringLiteral("RowNumber"));
  using XmlLeaf::First;
  using XmlLeaf::Next;
  for (XmlNode c = First(record); !c.isNull(); c = Next(c)) {
    if (IsPrintName(XmlLeaf::Name(c))) continue;
    if (!First(c).isNull()) {
      XmlNode copyC = XmlLeaf::AppendEmptyLike(row, c);
      for (XmlNode g = First(c); !g.isNull(); g = Next(g)) {
        const int part = ExportDatePart(XmlLeaf::Name(g));
        if (!First(g).isNull()) {
          XmlNode copyG = XmlLeaf::AppendEmptyLike(copyC, g);
          for (XmlNode l = First(g); !l.isNull(); l = Next(l)) XmlLeaf::AppendCopyOfLeaf(copyG, l);
        } else if (part >= 0) {
          XmlLeaf::AppendEmptyLike(copyC, g).setText(QString::fromLatin1(DatePartText(part, today)));
        } else {
          XmlLeaf::AppendCopyOfLeaf(copyC, g);
        }
      }
    } else if (NameIs(XmlLeaf::Name(c), "Exported")) {
      XmlLeaf::AppendEmptyLike(row, c).setText(QStringLiteral("1"));
    } else if (NameIs(XmlLeaf::Name(c), "Number")) {
      XmlLeaf::AppendEmptyLike(row, c).setText(QString::number(count));
    } else {
      XmlLeaf::AppendCopyOfLeaf(row, c);
    }
  }
}

void Mark(XmlNode record, int exportedPos, int dateExportPos, const QDate& today) {
  record.child(exportedPos).setText(QStringLiteral("1"));
  XmlNode date = record.child(dateExportPos);
  date.child(0).setText(QString::number(today.day()));
  date.child(1).setText(QString::number(today.month()));
  date.child(2).setText(QString::number(today.year()));
}

void Settle(const Plan& plan) {
  if (!QFileInfo(QFileInfo(plan.storePath).absolutePath()).isDir()) return;
  StoreLock lock(plan.storePath);
  if (!lock.acquire()) return;  // another copy works on the store: its next export settles
  SettleKilledExports(plan);
  const SubmittedMarks::Kept kept = SubmittedMarks::Find(plan.storePath);
  if (kept.files.isEmpty()) return;
  QString error;
  if (SaveSubmittedMarks(plan, kept, error) != StoreRewrite::Result::Failed)
    SubmittedMarks::Discard(kept.files);
}

namespace {

enum class PassEnd { Done, Again };

// One pass of an export over its store (see Run), with the store's lock held.
// Again: a mark kept by another copy while the pass ran names a record of its
// file; nothing was put in place, and the pass is to be run again.
PassEnd ExportPass(const Plan& plan, const QDate& today, const QString& folder, const QString& path,
                   ExportResult& result) {
  // Records the portal confirmed whose mark could not be saved then get it
  // as the pass meets them (and it is saved with the export's marks), so
  // they are never exported.
  const SubmittedMarks::Kept kept = SubmittedMarks::Find(plan.storePath);
  QSet<int> left = kept.numbers;
  bool submittedChanged = false;

  // One pass over the store picks the records, writes their rows into the
  // file and marks them in the store's new file. The file is complete under
  // a name of its own before the store's new file replaces the store, and it
  // comes into place only after that: killed at any point, the export leaves
  // either no file and no mark, or a complete file whose records are marked,
  // which the next export or start puts in place. The parsing threads make
  // each picked record's marked bytes, Number and row ahead; a record a kept
  // mark changes, or one they made nothing of, is marked and copied here.
  const QString part = TempPath(folder, plan.fileName, kPart);
  const QString pending = TempPath(folder, plan.fileName, kPending);
  NewFileStream out(part);
  // A failure of the file is told by the name it will have: the part name is
  // hidden from the user.
  const auto outFailed = [&] {
    return std::runtime_error(
        out.errorString().replace(QDir::toNativeSeparators(part), QDir::toNativeSeparators(path)).toStdString());
  };
  int count = 0;
  std::vector<int> numbers;  // of the records in the file
  bool pendingMade = false, again = false, gateBusy = false;
  std::optional<SubmittedMarks::Gate> gate;  // held until the store stands in its place
  StoreRewrite::Result saved = StoreRewrite::Result::Failed;
  QString saveError;
  try {
    StoreRewrite rewrite(plan.storePath, QStringLiteral("root"), QStringLiteral("RowNumber"));
    // Kept submitted marks are set on the records' trees.
    if (plan.selectBytes && left.isEmpty())
      rewrite.setRawAhead([&](QByteArrayView record, QByteArray& made) {
        return MakeMarkedAndRowFromBytes(plan, today, record, made);
      });
    // The last look at the kept marks, in the turn that keeping a mark waits
    // for: a record whose mark was kept while the pass ran stays out of the
    // file, and a mark kept after the look finds its record exported.
    rewrite.setBeforeReplace([&] {
      if (count == 0) return true;
      gate.emplace(plan.storePath, SubmittedMarks::Gate::Exclusive);
      if (!gate->held()) {
        gateBusy = true;
        return false;
      }
      const QSet<int> added = SubmittedMarks::Find(plan.storePath).numbers - kept.numbers;
      again = !added.isEmpty() &&
              std::any_of(numbers.begin(), numbers.end(), [&added](int n) { return added.contains(n); });
      if (!again) Reached(Step::Looked);
      return !again;
    });
    saved = rewrite.runHoldingLock(
        false, [&](const XmlNode& record, QByteArray& made) { MakeMarkedAndRow(plan, today, record, made); },
        [&](XmlNode record, const QByteArray& made) {
          // A record seen in its bytes only: as made ahead, or kept.
          if (record.isNull() && made.isEmpty()) return Edit::Kept;
          const bool submitted = !record.isNull() && SubmittedMarks::Apply(record, left, plan.exportedPos);
          if (submitted) submittedChanged = true;
          const bool ahead = !submitted && !made.isEmpty();
          if (!ahead && !Picked(plan, record)) return submitted ? Edit::Changed : Edit::Kept;
          if (++count > kMaxCount) throw std::runtime_error("Повече от 32767 записа за един файл.");
          if (count == 1) {
            if (Occupied(path))
              throw std::runtime_error(
                  QStringLiteral("Файлът „%1“ вече съществува.").arg(QDir::toNativeSeparators(path)).toStdString());
            if (!out.open(QStringLiteral("root"))) throw outFailed();
          }
          if (ahead) {
            // The marked record is written as made; its Number and its row follow NULs.
            const qsizetype marked = made.indexOf('\0'), numbered = made.indexOf('\0', marked + 1);
            numbers.push_back(SubmittedMarks::NumberIn(QByteArrayView(made).sliced(marked + 1, numbered - marked - 1)));
            if (!WriteRow(out, QByteArrayView(made).sliced(numbered + 1), count)) throw outFailed();
            return Edit::AsAhead;
          }
          numbers.push_back(SubmittedMarks::NumberIn(XmlLeaf::Text(record.child(0)).bytes()));
          if (!WriteCopy(out, record, count, today)) throw outFailed();
          Mark(record, plan.exportedPos, plan.dateExportPos, today);
          return Edit::Changed;
        },
        [&](XmlNode) {
          // Nothing to export: no file, the store as it was but for the submitted marks.
          if (count == 0) return submittedChanged;
          if (!out.finish()) throw outFailed();
          Reached(Step::PartWritten);
          if (!MoveIntoPlace(part, pending)) {
            QFile::remove(part);
            throw std::runtime_error(QStringLiteral("Файлът „%1“ не може да бъде създаден.")
                                         .arg(QDir::toNativeSeparators(path))
                                         .toStdString());
          }
          // The pending name on the disk before the store is replaced: after a
          // power cut a file under its part name is thrown away, and with it
          // records marked exported would never be filed.
          if (QString why; !diskio::syncFolder(folder, why)) {
            QFile::remove(pending);
            throw std::runtime_error(QStringLiteral("Файлът „%1“ не може да бъде записан: %2")
                                         .arg(QDir::toNativeSeparators(path), why)
                                         .toStdString());
          }
          pendingMade = true;
          Reached(Step::Pending);
          return true;
        });
    saveError = rewrite.errorString();
  } catch (const std::exception& e) {
    saveError = QString::fromStdString(e.what());
    saved = StoreRewrite::Result::Failed;
  }
  gate.reset();
  result.count = count;
  if (again) {
    QFile::remove(pending);
    return PassEnd::Again;
  }
  if (gateBusy) saveError = QStringLiteral("Друго копие на програмата записва отметка за подаден документ.");
  if (saved == StoreRewrite::Result::Failed || (count > 0 && saved != StoreRewrite::Result::Written)) {
    // Without its marks the file would be filed again by the next export.
    if (pendingMade) QFile::remove(pending);
    // A store that cannot be read is reported, never taken for an empty one.
    result = Failure(saveError.isEmpty() ? QStringLiteral("Хранилището не може да бъде записано.") : saveError);
    return PassEnd::Done;
  }
  if (count == 0) {
    SubmittedMarks::Discard(kept.files);
    return PassEnd::Done;
  }
  Reached(Step::MarksSaved);
  SubmittedMarks::Discard(kept.files);
  if (!MoveIntoPlace(pending, path)) {
    result = Failure(QStringLiteral("Файлът „%1“ не може да бъде създаден; записите в него са отбелязани като "
                                    "експортирани и той ще бъде поставен на мястото си при следващия експорт.")
                         .arg(QDir::toNativeSeparators(path)));
    return PassEnd::Done;
  }
  Reached(Step::Placed);
  result.outcome = ExportResult::Written;
  result.path = path;
  return PassEnd::Done;
}

}  // namespace

ExportResult Run(const Plan& plan, const QDateTime& now) {
  MakeFolders(QStringLiteral("Yovra"), plan.subFolder);
  const QString folder = AppPath() + QStringLiteral("/Yovra/") + plan.subFolder;
  const QString path = folder + QLatin1Char('/') + plan.fileName;

  // No folder, no store: nothing to export and nowhere to lock.
  if (!QFileInfo(QFileInfo(plan.storePath).absolutePath()).isDir()) return {};
  // From the read of the store to the save of its marks no other copy changes
  // the store: a record stored meanwhile would be lost with that save, and
  // two exports at once would file the same records twice.
  StoreLock lock(plan.storePath);
  if (!lock.acquire()) return Failure(lock.errorString());
  Reached(Step::Locked);

  SettleKilledExports(plan);
  // Each pass again takes in a mark kept meanwhile; each mark at most once.
  for (;;) {
    ExportResult result;
    if (ExportPass(plan, now.date(), folder, path, result) == PassEnd::Done) return result;
  }
}

namespace StepSeam {
void set(std::function<void(Step)> hook) { g_stepHook = std::move(hook); }
}  // namespace StepSeam

}  // namespace ExportFile


namespace {

// Positions in the ЛКК decision store.
constexpr int kLKKInstitution = 34, kLKKExported = 37, kLKKDateExport = 38;

void RequireChildren(const XmlNode& record, int count) {
  if (record.child(count - 1).isNull())
    throw std::runtime_error(
        QStringLiteral("Запис № %1 в хранилището е непълен.").arg(record.child(0).text()).toStdString());
}

bool NotExported(const XmlNode& exported) { return LeadingNumberUtf8(XmlLeaf::Text(exported).bytes()) == 0; }

// BLRecord::IsESeries of the leaf's text, read from its bytes: the first
// character E or Cyrillic Е, either case.
bool IsESeries(const XmlNode& number) {
  const XmlLeaf::Text text(number);
  const QByteArrayView b = text.bytes();
  return b.startsWith("E") || b.startsWith("e") || b.startsWith("\xD0\x95") || b.startsWith("\xD0\xB5");
}

}  // namespace

ExportResult ExportBLRecords(const QString& institution, const QDateTime& now) {
  ExportFile::Plan plan;
  plan.storePath = PathBLStore();
  plan.subFolder = QStringLiteral("Export");
  plan.fileName = QStringLiteral("Yovra_Exported_") + ExportFile::Stamp(now) + QStringLiteral(".xml");
  plan.exportedPos = BLRecord::kExported;
  plan.dateExportPos = BLRecord::kDateExport;
  plan.select = [byInstitution = XmlLeaf::Key(institution)](const XmlNode& r) {
    RequireChildren(r, BLRecord::kDateExport + 1);
    return byInstitution.trimmedEquals(XmlLeaf::Text(r.child(BLRecord::kClientMedInsRegNumber)).bytes()) &&
           NotExported(r.child(BLRecord::kExported)) && IsESeries(r.child(BLRecord::kKelvatchNumber));
  };
  // The same from the bytes, where the texts it reads are plain ASCII.
  plan.selectBytes = [byInstitution = XmlLeaf::Key(institution)](const PlainRecord& r) -> std::optional<bool> {
    const std::optional<QByteArrayView> client = r.asciiText(r.child(0, BLRecord::kClientMedInsRegNumber)),
                                        exported = r.asciiText(r.child(0, BLRecord::kExported));
    const int number = r.child(0, BLRecord::kKelvatchNumber);
    if (r.child(0, BLRecord::kDateExport) < 0 || !client || !exported || number < 0 || r.holdsElements(number))
      return std::nullopt;
    // Its first character as it stands (no reference stands for a letter):
    // E or the Cyrillic Е (0xC5 in windows-1251), either case.
    const QByteArrayView series = r[number].text.first(qMin<qsizetype>(1, r[number].text.size()));
    return byInstitution.trimmedEquals(*client) && LeadingNumberUtf8(*exported) == 0 &&
           (series == "E" || series == "e" || series == "\xC5" || series == "\xE5");
  };
  return ExportFile::Run(plan, now);
}

void SettleExportsAtStart() {
  ExportFile::Plan bl;
  bl.storePath = PathBLStore();
  bl.exportedPos = BLRecord::kExported;
  bl.dateExportPos = BLRecord::kDateExport;
  ExportFile::Settle(bl);
  ExportFile::Plan lkk;
  lkk.storePath = PathLKKStore();
  lkk.exportedPos = kLKKExported;
  lkk.dateExportPos = kLKKDateExport;
  ExportFile::Settle(lkk);
}

ExportResult ExportLKKRecords(const QString& institution, const QDateTime& now) {
  ExportFile::Plan plan;
  plan.storePath = PathLKKStore();
  plan.subFolder = QStringLiteral("Export");
  plan.fileName = QStringLiteral("eLKK_Exported_") + ExportFile::Stamp(now) + QStringLiteral(".xml");
  plan.exportedPos = kLKKExported;
  plan.dateExportPos = kLKKDateExport;
  plan.select = [byInstitution = XmlLeaf::Key(institution)](const XmlNode& r) {
    RequireChildren(r, kLKKDateExport + 1);
    return NotExported(r.child(kLKKExported)) &&
           byInstitution.trimmedEquals(XmlLeaf::Text(r.child(kLKKInstitution)).bytes());
  };
  return ExportFile::Run(plan, now);
}

ExportResult ExportBLRecordAgain(const QString& number, int recordNumber, int state, const QString& institution,
                                 const QDateTime& now) {
  ExportFile::Plan plan;
  plan.storePath = PathBLStore();
  plan.subFolder = QStringLiteral("Export2");
  plan.fileName =
      QStringLiteral("Yovra_") + number + QStringLiteral("_Exported_") + ExportFile::Stamp(now) + QStringLiteral(".xml");
  plan.exportedPos = BLRecord::kExported;
  plan.dateExportPos = BLRecord::kDateExport;
  plan.select = [=, keys = StateKeys(number.toUpper(), institution)](const XmlNode& r) {
    RequireChildren(r, BLRecord::kDateExport + 1);
    return IsESeries(r.child(BLRecord::kKelvatchNumber)) &&
           LeadingNumberUtf8(XmlLeaf::Text(r.child(BLRecord::kNumber)).bytes()) == recordNumber &&
           FitsState(r, keys, state);
  };
  return ExportFile::Run(plan, now);
}
