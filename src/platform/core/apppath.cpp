#include "platform/core/apppath.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString g_override;
}

QString AppPath() {
  if (!g_override.isEmpty()) return g_override;
  // Asked anew every time; the folder is given without a trailing separator
  // (a program at the file-system root gives an empty text, so "/Yovra" follows).
  QString dir = QCoreApplication::applicationDirPath();
  while (dir.endsWith(QLatin1Char('/'))) dir.chop(1);
  return dir;
}

void SetAppPathOverride(const QString& folder) {
  g_override = folder;
  while (g_override.size() > 1 && g_override.endsWith(QLatin1Char('/'))) g_override.chop(1);
}
