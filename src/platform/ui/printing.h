#pragma once
#include <QImage>
#include <QString>
#include <functional>

class QPdfWriter;
class QWidget;

// Prints a window's picture on the default printer. Without a printer the
// picture goes into a PDF file in Yovra/Print and a message says where.
// The PDF file appears only whole; a print that failed leaves no file.
// Returns false with a message text on a failure.
bool PrintWindowPicture(QWidget* window, QString* error = nullptr);

// Makes the folder where prints go as PDF files (PdfPrintFolder); false with a
// message text.
bool MakePrintFolder(const QString& folder, QString* error);

// Writes a PDF file: draw paints its pages on the writer and says whether
// they are whole. The file appears at path only when draw succeeded and every
// byte is on the disk (WholeFile); otherwise nothing is left of it and false
// comes with why, the reason in Bulgarian, or empty when there is none from
// the disk (draw gave up).
bool WritePdfFile(const QString& path, const std::function<bool(QPdfWriter& pdf)>& draw, QString& why);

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
