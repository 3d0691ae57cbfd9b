#include "sickleave/store/core/personstore.h"

#include <stdexcept>

#include "platform/core/xmldoc.h"
#include "platform/core/xmlleaf.h"
#include "platform/core/xmlstream.h"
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
  if (rec.child(FieldCount - 1).isNull())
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
    // The person's own record (same identifier and kind) is updated; failing
    // that, the first with the identifier and no kind; failing that, one is
    // appended.
    const auto update = [&](XmlNode rec) {
      RequireWhole(rec);
      const QList<XmlNode> leaves = rec.children();
      for (int f = FlagEGN; f < FieldCount; ++f) XmlNode(leaves[f]).setText(person[f]);
    };
    const XmlLeaf::Key egn(person[EGN]);
    const auto hasEgn = [&](const XmlNode& rec) { return egn.equals(XmlLeaf::Text(rec.child(EGN)).bytes()); };
    const auto appendTo = [&](XmlNode root) {
      XmlNode rec = root.appendElement(kRecord);
      for (int f = 0; f < FieldCount; ++f) rec.appendElement(FieldName(Field(f)), person[f]);
    };
    bool done = false, withoutKind = false;
    StoreRewrite rewrite(path, QStringLiteral("root"), kRecord);
    // Records of other identifiers are passed over from their bytes.
    rewrite.setGlance([&](QByteArrayView raw) {
      const std::optional<QByteArrayView> first = FirstAsciiLeaf(raw);
      return !first || egn.equals(*first);
    });
    StoreRewrite::Result result = rewrite.run(
        true,
        [&](XmlNode rec) {
          if (done || !hasEgn(rec)) return false;
          const QString kind = rec.child(FlagEGN).text();
          if (kind == person[FlagEGN]) {
            update(rec);
            done = true;
            return true;
          }
          withoutKind = withoutKind || kind.isEmpty();
          return false;
        },
        [&](XmlNode root) {
          if (done) return true;
          // Only the end of the store tells that the person has no record of
          // its own: the first one without a kind is then updated in a second pass.
          if (withoutKind) return false;
          appendTo(root);
          return true;
        });
    if (result == StoreRewrite::Result::Unchanged && withoutKind) {
      done = false;
      result = rewrite.run(
          true,
          [&](XmlNode rec) {
            if (done || !hasEgn(rec) || !rec.child(FlagEGN).text().isEmpty()) return false;
            update(rec);
            done = true;
            return true;
          },
          [&](XmlNode root) {
            // Gone since (another copy of the program): the person is added.
            if (!done) appendTo(root);
            return true;
          });
    }
    if (result == StoreRewrite::Result::Failed) return QStringLiteral("1") + rewrite.errorString();
    return QStringLiteral("0");
  } catch (const std::exception& e) {
    return failure(e);
  }
}

QString Find(const QString& path, const QString& key, Person& person, bool& found) {
  found = false;
  try {
    const XmlLeaf::Key egn(key.left(key.size() - 1)), kind(key.right(1));
    BLStore::ScanForReading(path, kRecord, [&](const XmlNode& rec) {
      if (key.isEmpty()) return false;
      if (!egn.equals(XmlLeaf::Text(rec.child(EGN)).bytes()) || !kind.equals(XmlLeaf::Text(rec.child(FlagEGN)).bytes()))
        return true;
      RequireWhole(rec);
      const QList<XmlNode> leaves = rec.children();
      for (int f = 0; f < FieldCount; ++f) person[f] = leaves[f].text();
      found = true;
      return false;
    });
    return QStringLiteral("0");
  } catch (const std::exception& e) {
    found = false;
    return failure(e);
  }
}

}  // namespace PersonStore
