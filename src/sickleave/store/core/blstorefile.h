#pragma once
// What the sick-leave and insured-person stores share: their folder and how a
// reader loads a store.
#include <QString>
#include <functional>

class XmlDoc;
class XmlNode;

namespace BLStore {

// The position of Exported in a sick leave's record (0, 1 exported, 2 filed
// through the portal).
constexpr int kExportedPosition = 34;

// Creates Yovra/DB where it is missing (a failure is shown; the write that
// follows then fails and says why).
void MakeStoreFolder();

// Reads the records of a store in one pass (see ScanStore): false when there
// is no file (no records). A file that is there but is not that store throws
// std::runtime_error with the reason: it is never taken for an empty store.
bool ScanForReading(const QString& path, const QString& recordName, const std::function<bool(const XmlNode&)>& visit);

// The child at a position of a path of positions ({8, 1}: child 1 of child 8);
// a record that lacks it throws std::runtime_error naming the record.
XmlNode ChildAt(const XmlNode& record, std::initializer_list<int> positions);

}  // namespace BLStore
