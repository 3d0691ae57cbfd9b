/*
 * Gives the readers of the stores a common way in: ScanForReading turns the outcome of ScanStore
 * into true, false or an exception, and ChildAt walks down a record by positions and throws where
 * one is lacking.
 */
#include "sickleave/store/core/blstorefile.h"

#include <stdexcept>

#include "common/core/paths.h"
#include "platform/core/xmldoc.h"
#include "platform/core/xmlstream.h"

namespace BLStore {

void MakeStoreFolder() { MakeFolders(QStringLiteral("Yovra"), QStringLiteral("DB")); }

bool ScanForReading(const QString& path, const QString& recordName,
                    const std::function<bool(const XmlNode&)>& visit) {
  QString error;
  switch (ScanStore(path, QStringLiteral("root"), recordName, visit, error)) {
    case XmlDoc::Load::Ok:
      return true;
    case XmlDoc::Load::Missing:
      return false;
    case XmlDoc::Load::Damaged:
      break;
  }
  // Only the Damaged case gets here, with the reason ScanStore left in error.
  throw std::runtime_error(error.toStdString());
}

XmlNode ChildAt(const XmlNode& record, std::initializer_list<int> positions) {
  XmlNode node = record;
  for (int p : positions) {
    node = node.child(p);
    if (node.isNull()) {
      // Read from the record, not from the node where the walk ended.
      const QString number = record.child(0).text();
      throw std::runtime_error(
          QStringLiteral("Записът „%1“ в хранилището е непълен и не може да бъде прочетен.").arg(number).toStdString());
    }
  }
  return node;
}

}  // namespace BLStore
