#pragma once
#include <QString>
#include <QStringList>

// Shows a windows-1251 text file in a read-only viewer window (where the
// program once started Notepad).
void ShowTextFile(const QString& path);

namespace TextViewerSeam {
// Tests: files are noted instead of opening a window.
void setTestMode(bool on);
QStringList opened();
}  // namespace TextViewerSeam
