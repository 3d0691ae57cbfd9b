#pragma once
// One pass over a store: the room that knows all the others. It reads the
// file in blocks, has the markup guard check them and cut them into chunks,
// hands the chunks to the parsing threads, visits the records in the file's
// order and writes the new file through a sink on the way. Its steps, in
// order: open the file and check its head, read the chunks, visit them in
// order, finish the new file.
#include <QByteArray>
#include <QString>
#include <functional>

#include "platform/core/xmldoc.h"
#include "platform/core/xmlstream.h"

struct _xmlNode;

namespace xmlinternal {

class Sink;

// Records go to onRecord (with what the work ahead made of them) while
// visiting is set; it says what it made of the record, as
// StoreRewrite::Edit. With a sink the new file is written on the way. Missing
// and Damaged as XmlDoc::loadStore; a sink's own failure is Damaged too, with
// its text in error (writeFailed set).
class Pass {
 public:
  Pass(const QString& path, const QString& rootName, const QString& recordName);

  // atRootEnd runs where the document element closes, with the sink and
  // what writes the element's start tag when it is not out yet; false: the
  // new file is given up (discarded is then set at the end).
  using RootEnd = std::function<bool(Sink& sink, const std::function<void()>& openRoot)>;
  using Edit = StoreRewrite::Edit;
  using OnRecord = std::function<Edit(_xmlNode* record, const QByteArray& ahead)>;
  XmlDoc::Load run(const OnRecord& onRecord, bool& visiting, Sink* sink, const RootEnd& atRootEnd, QString& error,
                   bool& writeFailed);
  bool discarded = false;
  const AheadOfVisit* ahead = nullptr;        // done by the parsing threads
  const RecordGlance* glance = nullptr;       // which records the visits need (all when null)
  const RawAheadOfVisit* rawAhead = nullptr;  // the work ahead on the bytes, where it can be done so

 private:
  class Run;
  QString path_, shown_;
  QByteArray root_, record_;
};

}  // namespace xmlinternal
