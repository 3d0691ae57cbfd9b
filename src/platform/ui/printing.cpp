#include "platform/ui/printing.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include "platform/core/apppath.h"
#include "platform/core/clock.h"
#include "platform/core/msgbox.h"

namespace {
QString g_folder;
QImage g_last;
QString g_lastFile;
int g_count = 0;

bool paint(QPrinter& printer, const QImage& picture, QString* error) {
  QPainter p;
  if (!p.begin(&printer)) {
    if (error) *error = QStringLiteral("Принтерът не може да започне печат.");
    return false;
  }
  // The picture fills the printable width of the page and keeps its proportions.
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  const QSizeF size = QSizeF(picture.size()).scaled(page.size(), Qt::KeepAspectRatio);
  p.drawImage(QRectF(QPointF(0, 0), size), picture);
  p.end();
  return true;
}

QString stamp() { return Clock::now().toString(QStringLiteral("dd-MM-yyyy hh_mm_ss")); }
}  // namespace

bool PrintWindowPicture(QWidget* window, QString* error) {
  QCoreApplication::processEvents();
  const QImage picture = window->grab().toImage();
  g_last = picture;
  ++g_count;

  QString pdfFolder = g_folder;
  const bool toPdf = !g_folder.isEmpty() || QPrinterInfo::defaultPrinter().isNull();
  if (!toPdf) {
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    return paint(printer, picture, error);
  }
  if (pdfFolder.isEmpty()) pdfFolder = AppPath() + QStringLiteral("/Yovra/Print");
  if (!QDir().mkpath(pdfFolder)) {
    if (error) *error = QStringLiteral("Не може да бъде създадена папката ") + pdfFolder;
    return false;
  }
  const QString file =
      pdfFolder + QStringLiteral("/") + window->objectName() + QStringLiteral("_") + stamp() + QStringLiteral(".pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  printer.setPageOrientation(picture.width() > picture.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (!paint(printer, picture, error)) return false;
  g_lastFile = file;
  if (g_folder.isEmpty())
    MsgBox(QStringLiteral("Няма инсталиран принтер. Документът е записан във файл:\n") + QDir::toNativeSeparators(file));
  return true;
}

namespace PrintSeam {
void printIntoFolder(const QString& folder) { g_folder = folder; }
void useRealPrinter() { g_folder.clear(); }
QImage lastPicture() { return g_last; }
QString lastFile() { return g_lastFile; }
int printCount() { return g_count; }
}  // namespace PrintSeam
