#include "sickleave/store/core/blstorefile.h"

#include <stdexcept>

#include "common/core/paths.h"
#include "platform/core/xmldoc.h"

namespace BLStore {

void MakeStoreFolder() { MakeFolders(QStringLiteral("Yovra"), QStringLiteral("DB")); }

bool LoadForReading(XmlDoc& doc, const QString& path, const QString& recordName) {
  switch (doc.loadStore(path, QStringLiteral("root"), recordName)) {
    case XmlDoc::Load::Ok:
      return true;
    case XmlDoc::Load::Missing:
      return false;
    case XmlDoc::Load::Damaged:
      break;
  }
  throw std::runtime_error(doc.errorString().toStdString());
}

XmlNode ChildAt(const XmlNode& record, std::initializer_list<int> positions) {
  XmlNode node = record;
  for (int p : positions) {
    node = node.child(p);
    if (node.isNull()) {
      const QString number = record.child(0).text();
      throw std::runtime_error(
          QStringLiteral("Записът „%1“ в хранилището е непълен и не може да бъде прочетен.").arg(number).toStdString());
    }
  }
  return node;
}

}  // namespace BLStore
