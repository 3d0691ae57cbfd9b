#include "sickleave/store/core/personstore.h"

#include <stdexcept>

#include "platform/core/storelock.h"
#include "platform/core/xmldoc.h"
#include "sickleave/store/core/blstorefile.h"

namespace PersonStore {

namespace {

const char* const kNames[FieldCount] = {
    "EGN",           "FlagEGN",           "FirstName",          "SurName",        "FamilyName",
    "Sex",           "PatientsAddressObl", "PatientsAddressCity", "PatientsAddress", "InsurerName",
    "InsurerAddressObl", "InsurerAddressCity", "InsurerAddress",   "Profession",     "Position"};

const QString kRecord = QStringLiteral("Insured");

QString failure(const std::exception& e) { return QStringLiteral("1") + QString::fromUtf8(e.what()); }

// A stored person too short to read or update is a damaged record.
void RequireWhole(const XmlNode& rec) {
  if (rec.childCount() < FieldCount)
    throw std::runtime_error(QStringLiteral("Записът на осигурения с идентификатор „%1“ е непълен и не може да бъде "
                                            "прочетен.")
                                 .arg(rec.child(EGN).text())
                                 .toStdString());
}

}  // namespace

QString FieldName(Field f) { return QString::fromLatin1(kNames[f]); }

QString Save(const QString& path, const Person& person) {
  try {
    BLStore::MakeStoreFolder();
    StoreChange change(path, QStringLiteral("root"), kRecord);
    if (change.open(true) != StoreChange::Open::Ok) return QStringLiteral("1") + change.errorString();
    XmlNode root = change.doc().root();
    XmlNode same, withoutKind;
    for (const XmlNode& rec : root.children()) {
      if (rec.child(EGN).text() != person[EGN]) continue;
      const QString kind = rec.child(FlagEGN).text();
      if (kind == person[FlagEGN]) {
        same = rec;
        break;
      }
      if (kind.isEmpty() && withoutKind.isNull()) withoutKind = rec;
    }
    XmlNode rec = same.isNull() ? withoutKind : same;
    if (rec.isNull()) {
      rec = root.appendElement(kRecord);
      for (int f = 0; f < FieldCount; ++f) rec.appendElement(FieldName(Field(f)), person[f]);
    } else {
      RequireWhole(rec);
      const QList<XmlNode> leaves = rec.children();
      for (int f = FlagEGN; f < FieldCount; ++f) XmlNode(leaves[f]).setText(person[f]);
    }
    if (!change.save()) return QStringLiteral("1") + change.errorString();
    return QStringLiteral("0");
  } catch (const std::exception& e) {
    return failure(e);
  }
}

QString Find(const QString& path, const QString& key, Person& person, bool& found) {
  found = false;
  try {
    XmlDoc doc;
    if (!BLStore::LoadForReading(doc, path, kRecord)) return QStringLiteral("0");
    if (key.isEmpty()) return QStringLiteral("0");
    const QString egn = key.left(key.size() - 1), kind = key.right(1);
    for (const XmlNode& rec : doc.root().children()) {
      if (rec.child(EGN).text() != egn || rec.child(FlagEGN).text() != kind) continue;
      RequireWhole(rec);
      const QList<XmlNode> leaves = rec.children();
      for (int f = 0; f < FieldCount; ++f) person[f] = leaves[f].text();
      found = true;
      break;
    }
    return QStringLiteral("0");
  } catch (const std::exception& e) {
    return failure(e);
  }
}

}  // namespace PersonStore
