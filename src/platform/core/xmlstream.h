#pragma once
// A store read and written as a stream: one pass over the file, parsed in
// chunks of whole records (a large store by a few threads at once) with trees
// for the few chunks at hand only, so that time follows the size of the file
// and memory stays that of a few chunks. Every store look-up, mark and writer goes
// through these two, and they hold the files to the rules of XmlDoc::loadStore
// and XmlDoc::save: the same refusals with the same texts, a store that is not
// recognised or damaged is never written, every record kept.
#include <QString>
#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/stream/glances.h"
#include "platform/core/xmldoc.h"

// Reads the records of a store (document element rootName, element children
// recordName) in order. visit gets each record in a tree that lives while
// visit runs (the record's neighbours in it are not visit's to use); it
// returns false when it needs no more records. The rest of
// the file is read through all the same, so that a store damaged further on is
// reported as damaged: on Damaged (error set, naming the path, as loadStore
// says it) whatever visit gathered is to be thrown away. Missing: no file,
// nothing visited.
XmlDoc::Load ScanStore(const QString& path, const QString& rootName, const QString& recordName,
                       const std::function<bool(const XmlNode& record)>& visit, QString& error);

// Work on each record that the parsing threads do ahead of its edit in a
// StoreRewrite, right after its chunk is parsed: on several records at once
// and in no set order, so it only reads the record (and what it shares with
// the other threads) and never changes it. What it leaves in `ahead` comes to
// the record's edit; if it throws, the edit gets an empty one.
using AheadOfVisit = std::function<void(const XmlNode& record, QByteArray& ahead)>;

// Which records of a StoreRewrite its edit needs to see, told from their
// bytes in the file by the parsing threads: on several records at once and in
// no set order, and only for records written the plain way (elements without
// attributes and texts; see RawChildren). A record it says false of may be
// kept as it was without coming to the edit; it may come all the same (a
// neighbour in the file needs reading), so what a glance gathers, the edit
// gathers too.
using RecordGlance = std::function<bool(QByteArrayView record)>;

// Work on a record's bytes in the file that the parsing threads do ahead of
// its edit in a StoreRewrite, in place of its tree: on several records at
// once and in no set order, and only for records written the plain way (see
// RecordGlance). True when it has done the work (what it left in `ahead`
// comes to the edit, with a null record); false, or a throw, when the record
// needs its tree: the records about it are then read as a tree (AheadOfVisit
// runs on them) and come to the edit with their trees.
using RawAheadOfVisit = std::function<bool(QByteArrayView record, QByteArray& ahead)>;

// Readies, in the background, the threads that read large stores and their
// memory: called once at the program's start, so that the first large store
// it reads goes as fast as the next ones.
void PrepareStoreStreams();

// Appends to out a node's bytes as a store's new file gets them
// (windows-1251, as XmlDoc::save writes them). False, with out as it was,
// for a node that is not written that plain way (attributes, namespaces,
// names outside ASCII, other kinds of node, a very long text): the writers
// write such a node themselves. The elements in texts are written as if
// XmlNode::setText had given them those texts (UTF-8, of characters XML
// carries).
bool RenderPlain(const XmlNode& node, QByteArray& out,
                 std::initializer_list<std::pair<XmlNode, QByteArrayView>> texts = {});

// Appends to out a text (UTF-8, as a text node holds it) as RenderPlain
// writes the texts of a node. False, with out as it was, for bytes that are
// no UTF-8 or hold a NUL, or a very long text.
bool RenderPlainText(QByteArrayView utf8, QByteArray& out);

// One read-modify-write of a store under its lock, as a stream: the new file
// is written into a temporary file beside the store while the old one is read,
// each record its edit did not change copied as it was (byte for byte when the
// store is in windows-1251), the changed ones and the appended ones written as
// XmlDoc::save writes them; then the file is flushed to the disk and renamed
// over the store, and the folder flushed. Comments and texts between the
// records stay. A failure anywhere leaves the old file whole.
class StoreRewrite {
 public:
  enum class Result { Written, Unchanged, Missing, Failed };

  StoreRewrite(const QString& path, const QString& rootName, const QString& recordName);

  // edit gets each record in order (in a tree, as ScanStore gives it) and says
  // whether it changed it. finish comes after the last record with the
  // document element of a scratch document: the records it appends there go
  // at the end of the store. It says whether the change is to be written at
  // all. Written: the store was replaced. Unchanged: no record changed or
  // appended, or finish said no; the file is as it was. Missing: no file and
  // createWhenMissing is false (nothing called). Failed: errorString() says
  // why (the lock, a store not recognised or damaged, a write that failed).
  // edit and finish may throw; the store then stays as it was.
  Result run(bool createWhenMissing, const std::function<bool(XmlNode record)>& edit,
             const std::function<bool(XmlNode appendTo)>& finish);
  // run for a caller that holds the store's lock already (StoreLock) and
  // keeps it over more than the rewrite; the lock is not taken again.
  Result runHoldingLock(bool createWhenMissing, const std::function<bool(XmlNode record)>& edit,
                        const std::function<bool(XmlNode appendTo)>& finish);
  // The runs that follow show their edits only the records glance asks for
  // (a run with work ahead of its edits shows them all).
  void setGlance(RecordGlance glance) { glance_ = std::move(glance); }
  // The runs with work ahead that follow do it on the records' bytes where
  // rawAhead can (RawAheadOfVisit); an edit then gets a null record, which it
  // may keep or write as made ahead (Kept or AsAhead), never change.
  void setRawAhead(RawAheadOfVisit rawAhead) { rawAhead_ = std::move(rawAhead); }
  // The runs that follow call beforeReplace once the new store is whole on
  // the disk, just before it takes the store's place; when it says no, the
  // store stays as it was and the run is Unchanged.
  void setBeforeReplace(std::function<bool()> beforeReplace) { beforeReplace_ = std::move(beforeReplace); }

  // What an edit made of a record: Kept and Changed as the edit above says
  // them; AsAhead: the record is written as the bytes made ahead of its
  // visit, up to a NUL when they hold one (what follows is the caller's own),
  // which are RenderPlain's of the record as the edit would leave it (the
  // tree itself is left as it was).
  enum class Edit { Kept, Changed, AsAhead };
  // runHoldingLock with work done ahead of each edit (AheadOfVisit).
  Result runHoldingLock(bool createWhenMissing, const AheadOfVisit& ahead,
                        const std::function<Edit(XmlNode record, const QByteArray& ahead)>& edit,
                        const std::function<bool(XmlNode appendTo)>& finish);
  QString errorString() const { return error_; }

 private:
  QString path_, rootName_, recordName_;
  QString error_;
  RecordGlance glance_;
  RawAheadOfVisit rawAhead_;
  std::function<bool()> beforeReplace_;
};

// A new file written as a stream, as XmlDoc::saveNew writes it: created here
// or not at all (never over or through what stands at the name), the document
// element rootName with the elements appended one by one. finish flushes it
// to the disk; until it has, the file goes with the object. Its name is the
// caller's to flush (syncFolder), where it takes the name it keeps.
class NewFileStream {
 public:
  explicit NewFileStream(const QString& path);
  ~NewFileStream();
  NewFileStream(const NewFileStream&) = delete;
  NewFileStream& operator=(const NewFileStream&) = delete;

  bool open(const QString& rootName);    // false with errorString()
  bool append(const XmlNode& element);   // a copy of it; false with errorString()
  bool append(QByteArrayView rendered);  // bytes of RenderPlain; false with errorString()
  bool finish();                         // false with errorString(); the file then goes
  QString errorString() const;

 private:
  struct Out;
  QString path_;
  QByteArray root_;
  std::unique_ptr<Out> out_;
};
