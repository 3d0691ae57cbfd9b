#pragma once
#include <QImage>
#include <QString>

class QWidget;

// Prints a window's picture on the default printer. Without a printer the
// picture goes into a PDF file in Yovra/Print and a message says where.
// Returns false with a message text on a failure.
bool PrintWindowPicture(QWidget* window, QString* error = nullptr);

namespace PrintSeam {
// Tests: every print becomes a PDF file in this folder (and the picture is kept).
void printIntoFolder(const QString& folder);
void useRealPrinter();
QImage lastPicture();
QString lastFile();
int printCount();
}  // namespace PrintSeam
