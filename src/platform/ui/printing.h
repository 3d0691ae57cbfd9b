#pragma once
#include <QImage>
#include <QString>

class QWidget;

// Prints a window's picture on the default printer. Without a printer the
// picture goes into a PDF file in Yovra/Print and a message says where.
// Returns false with a message text on a failure.
bool PrintWindowPicture(QWidget* window, QString* error = nullptr);

// The folder where a print goes as a PDF file: Yovra/Print when there is no
// printer (the tests' folder under PrintSeam); empty when the default printer takes it.
QString PdfPrintFolder();

namespace PrintSeam {
// Tests: every print becomes a PDF file in this folder (and the picture is kept).
void printIntoFolder(const QString& folder);
void useRealPrinter();
QImage lastPicture();
QString lastFile();
int printCount();
}  // namespace PrintSeam
