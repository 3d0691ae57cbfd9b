#include "common/core/paths.h"

#include <QDir>
#include <QFileInfo>

#include "platform/core/diskio.h"
#include "platform/core/msgbox.h"

namespace {

// The program folder joined with a relative path; a folder reported with a
// trailing separator (a drive or file-system root) does not get a second one.
QString UnderApp(const QString& relative) {
  QString base = AppPath();
  if (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base + QLatin1Char('/') + relative;
}

// A plain file of the same name counts as present: the folder is then taken
// to exist and whatever is created below it fails, which is reported there.
// A new folder is flushed into its parent at once: a store saved in it
// later must not vanish with it in a power cut.
bool CreateIfMissing(const QString& path, QString& error) {
  if (QFileInfo::exists(path)) return true;
  QString why;
  if (diskio::makeFolder(path, why)) return true;
  error = QStringLiteral("папката \"%1\" не може да бъде създадена (%2)").arg(QDir::toNativeSeparators(path), why);
  return false;
}

}  // namespace

void MakeFolders(const QString& folder, const QString& subFolder) {
  QString error;
  const QString top = UnderApp(folder);
  if (!CreateIfMissing(top, error) ||
      (!subFolder.isEmpty() && !CreateIfMissing(top + QLatin1Char('/') + subFolder, error))) {
    MsgBox(QStringLiteral("Грешка: ") + error, vbOKOnly);
  }
}

QString PathBLStore() { return UnderApp(QStringLiteral("Yovra/DB/Yovra_DB.xml")); }
QString PathPersonStore() { return UnderApp(QStringLiteral("Yovra/DB/Yovra_Person_DB.xml")); }
QString PathLKKStore() { return UnderApp(QStringLiteral("Yovra/DB/eLKK_DB.xml")); }
QString PathRegistrStore() { return UnderApp(QStringLiteral("Yovra/ServiceFolder/YovraIniFile.xml")); }
QString PathNumbersStore() { return UnderApp(QStringLiteral("Yovra/ServiceFolder/YovraNumbers.xml")); }
QString PathMKB() { return UnderApp(QStringLiteral("Yovra/Nomen/Nomen_MKB.txt")); }
QString PathExport() { return UnderApp(QStringLiteral("Yovra/Export")); }
QString PathExport2() { return UnderApp(QStringLiteral("Yovra/Export2")); }
QString PathErrFiles() { return UnderApp(QStringLiteral("Yovra/ErrFiles")); }
