/*
 * Lays out the sick-leave report as bands of labels, fields and rules, and shows it in a window
 * with a preview, printing and saving to PDF. BigReportLayout builds the bands in the constructor,
 * which binds them to the window's own table. Each setter changes the table or the layout and then
 * lays the preview out again through refresh. Printing and saving set up the device first and then
 * draw through RenderBusy, which tells a cancelled run from a failed one.
 */
#include "reports/rptBigReport.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/apppath.h"
#include "platform/core/clock.h"
#include "platform/core/msgbox.h"
#include "platform/ui/busywork.h"
#include "platform/ui/printing.h"
#include "platform/ui/reportpreview.h"

namespace {

// Times New Roman on the institution's Windows machines; a metric-compatible
// face (Liberation Serif) stands in for it elsewhere.
QFont TimesFont(double points, bool bold, bool underline = false) {
  QFont f(QStringLiteral("Times New Roman"));
  f.setStyleHint(QFont::Serif);
  f.setPointSizeF(points);
  f.setBold(bold);
  f.setUnderline(underline);
  return f;
}

// One column of the report. Its place in kColumns gives the printed number, and line picks one of
// the three rows a record takes. The field text has to be the name of a field in the report table.
struct Column {
  const char* heading;
  const char* field;
  int line;  // 1 to 3
  int left, width;
};

const Column kColumns[18] = {
    {"№ по ред", "Num", 1, 30, 855},
    {"Дата на издава- не/ анулиране", "data_izdaden", 1, 900, 1365},
    {"Издаване/ Анулиране", "flag_izd_anul", 1, 2310, 1050},
    {"№ на болнич- ния лист", "KelvNum", 1, 3405, 1200},
    {"Първичен/ продължение", "KelvType", 1, 4635, 1215},
    {"Име, презиме, фамилия на лицето", "Names", 1, 5895, 4980},
    {"ЕГН/ ЛНЧ на лицето", "egn", 1, 10890, 1125},
    {"Месторабота ", "work", 1, 12015, 3540},
    {"Диагноза", "diagnoza", 2, 45, 4620},
    {"Причина за неработоспособността", "reason", 2, 4695, 2700},
    {"Режим/и на лечение", "rejim", 2, 7425, 1770},
    {"Временна нерабо- тоспособност от", "data1", 2, 9210, 1590},
    {"Временна нерабо- тоспособност до", "data2", 2, 10815, 1590},
    {"Всичко отпуск в календарни дни", "dni", 2, 12405, 1485},
    {"№ и дата на амбулаторния лист", "amb_list", 2, 13920, 1620},
    {"Име на лекаря/ЛКК, издали болничния лист", "izdal", 3, 45, 5070},
    {"Дата на представяне  на данните в ЗКФ", "data_zkf", 3, 5145, 1770},
    {"Забележка ", "zab", 3, 6945, 8610},
};

// Callers choose only the horizontal alignment; the vertical one is added here.
ReportItem TextLabel(const QString& name, const QString& text, int l, int t, int w, int h, const QFont& f,
                 Qt::Alignment a = Qt::AlignLeft) {
  ReportItem i;
  i.type = ReportItem::Label;
  i.name = name;
  i.text = text;
  i.left = l;
  i.top = t;
  i.width = w;
  i.height = h;
  i.font = f;
  i.align = a | Qt::AlignTop;
  return i;
}

ReportItem Rule(int top, int width) {
  ReportItem i;
  i.type = ReportItem::Rule;
  i.top = top;
  i.width = width;
  return i;
}

}  // namespace

// The layout comes back without data: the window points it at its table afterwards.
BandedReport BigReportLayout() {
  BandedReport r;
  r.width = 15555;
  r.marginLeft = r.marginTop = r.marginRight = r.marginBottom = 400;
  r.orientation = QPageLayout::Landscape;

  // Tops of the three lines, indexed by Column::line - 1. On the first line the heading runs from
  // 600 to 1095, its number from 1110 to 1335, and the rule follows at 1350, so changing one
  // height means moving what stands below it.
  const int headingTop[3] = {600, 1410, 2235};
  const int numberTop[3] = {1110, 1920, 2745};
  const int valueTop[3] = {240, 900, 1560};
  const int detailNumberTop[3] = {30, 675, 1335};

  r.reportHeader.name = QStringLiteral("Section4");
  r.reportHeader.height = 3060;
  // The title takes two lines: the report's name and the criterion line under it.
  r.reportHeader.items << TextLabel(QStringLiteral("Label25"),
                                QStringLiteral("Справка за издадени/анулирани болнични листове за временна "
                                               "неработоспособност"),
                                15, 15, 15540, 585, TimesFont(12, true, true), Qt::AlignHCenter);
  r.detail.name = QStringLiteral("Section1");
  r.detail.height = 2025;
  // Each column adds four items: a heading and its number in the report header, and a number and
  // the value in the detail band.
  for (int n = 0; n < 18; ++n) {
    const Column& c = kColumns[n];
    const int line = c.line - 1;
    const QString number = QString::number(n + 1);
    r.reportHeader.items << TextLabel(QStringLiteral("Heading%1").arg(n + 1), QString::fromUtf8(c.heading), c.left,
                                  headingTop[line], c.width, 495, TimesFont(9, true), Qt::AlignHCenter);
    r.reportHeader.items << TextLabel(QStringLiteral("HeadingNumber%1").arg(n + 1), number, c.left, numberTop[line],
                                  c.width, 225, TimesFont(9, true), Qt::AlignHCenter);
    r.detail.items << TextLabel(QStringLiteral("Number%1").arg(n + 1), number, c.left, detailNumberTop[line], c.width,
                            210, TimesFont(8.25, true), Qt::AlignHCenter);
    ReportItem value;
    value.type = ReportItem::Field;
    value.name = QLatin1String(c.field);
    value.left = c.left;
    value.top = valueTop[line];
    value.width = c.width;
    value.height = 240;
    value.font = TimesFont(8.25, false);
    // Columns 2 to 8 are centred, the others start at the left.
    value.align = (n >= 1 && n <= 7 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
    r.detail.items << value;
  }
  // The rules close the three lines. In the detail band those at 0 and 1995 frame a record within
  // the band's height of 2025.
  for (int top : {1350, 2205, 3030}) r.reportHeader.items << Rule(top, r.width);
  for (int top : {0, 675, 1335, 1995}) r.detail.items << Rule(top, r.width);

  r.pageHeader.name = QStringLiteral("Section2");
  r.pageFooter.name = QStringLiteral("Section3");
  r.pageFooter.height = 300;
  const QFont footer = TimesFont(8.25, false);
  r.pageFooter.items << TextLabel(QStringLiteral("lblDate"), QStringLiteral("Дата: %d %t"), 30, 30, 4000, 240, footer);
  r.pageFooter.items << TextLabel(QStringLiteral("lblPage"), QStringLiteral("Страница %p от общо %P"), 5500, 30, 4500,
                              240, footer, Qt::AlignHCenter);
  r.pageFooter.items << TextLabel(QStringLiteral("lblUser"), QStringLiteral("Потребител: User"), 11500, 30, 4000, 240,
                              footer, Qt::AlignRight);
  r.reportFooter.name = QStringLiteral("Section5");
  r.reportFooter.height = 75;
  return r;
}

rptBigReport::rptBigReport() : FormBase(QStringLiteral("rptBigReport")), report_(BigReportLayout()) {
  setCaption(QStringLiteral("Справка за издадени/анулирани болнични листове"));
  setClosesOnEscape(true);
  // The report keeps a pointer to the member table. setDataSource copies into that same object, so
  // the binding stays good.
  report_.data = &table_;

  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* bar = new QHBoxLayout;
  auto* print = new QPushButton(QStringLiteral("Печат"));
  auto* pdf = new QPushButton(QStringLiteral("Запис в PDF"));
  auto* exit = new QPushButton(QStringLiteral("Изход"));
  print->setObjectName(QStringLiteral("cmdPrint"));
  pdf->setObjectName(QStringLiteral("cmdPdf"));
  exit->setObjectName(QStringLiteral("cmdExit"));
  bar->addWidget(print);
  bar->addWidget(pdf);
  bar->addStretch(1);
  bar->addWidget(exit);
  layout->addLayout(bar);
  preview_ = new ReportPreview;
  preview_->setObjectName(QStringLiteral("preview"));
  layout->addWidget(preview_, 1);
  setClientWidget(body);
  // The keys page through the report from the start; Enter presses nothing by surprise.
  preview_->setFocus();
  connect(print, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
  connect(pdf, &QPushButton::clicked, this, [this] { cmdPdf_Click(); });
  connect(exit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
  resize(1100, 760);
}

// Deleting a child widget by hand takes it out of its parent, so Qt does not delete it a second
// time.
rptBigReport::~rptBigReport() {
  // The preview draws from the report: it goes first.
  delete preview_;
  preview_ = nullptr;
}

void rptBigReport::setDataSource(const RecordTable& table) {
  table_ = table;
  refresh();
}

void rptBigReport::setOrientation(QPageLayout::Orientation o) {
  report_.orientation = o;
  refresh();
}

// The label is looked up by the name BigReportLayout gave it and used directly, so the name has to
// stay the same in both places. The cast serves a read only.
QString rptBigReport::Label25Caption() const {
  return const_cast<BandedReport&>(report_).item(QStringLiteral("Label25"))->text;
}

void rptBigReport::setLabel25Caption(const QString& caption) {
  report_.item(QStringLiteral("Label25"))->text = caption;
  refresh();
}

int rptBigReport::pageCount() const { return preview_->pageCount(); }

// Needs preview_, so it can run only after the constructor has made it. The width is fitted again
// each time because a new orientation changes the width of the page.
void rptBigReport::refresh() {
  // Laid out only: the pages are drawn as they come into view.
  preview_->setReport(report_, BandedReportRender::Paper(report_), Clock::now());
  preview_->fitToWidth();
}

namespace {

// Cancelled is kept apart from Failed because a run the user stopped gets no error message.
enum class Drawn { Whole, Cancelled, Failed };

// Draws the report onto the device page by page with the busy pointer and a
// progress window.
Drawn RenderBusy(const BandedReport& report, QPagedPaintDevice& device, const QString& title, QWidget* window) {
  // The page total is counted for this very device, so the caller must have run SetupPrinter on it
  // before.
  BusyWork busy(title, QStringLiteral("Страница %1 от %2"), BandedReportRender::PageCount(report, device), window);
  if (BandedReportRender::Render(report, device, Clock::now(), [&busy](int done, int) { return busy.stepDone(done); }))
    return Drawn::Whole;
  // A false from Render does not say why it stopped; the progress window knows whether the user
  // cancelled.
  return busy.cancelled() ? Drawn::Cancelled : Drawn::Failed;
}

}  // namespace

bool rptBigReport::SavePdf(const QString& path, QString* error) {
  if (error) error->clear();
  // A cancelled or failed writing leaves no part of a report under the name.
  Drawn drawn = Drawn::Failed;
  QString why;
  // The lambda's answer tells WritePdfFile whether the pages are whole. If the lambda is never
  // reached, drawn keeps Failed, and the outcome is not mistaken for a cancelled one.
  const bool written = WritePdfFile(
      path,
      [&](QPdfWriter& pdf) {
        BandedReportRender::SetupPrinter(report_, pdf);
        drawn = RenderBusy(report_, pdf, QStringLiteral("Запис в PDF"), this);
        return drawn == Drawn::Whole;
      },
      why);
  // After a cancelled run the error is still empty from the clearing above, which is how the
  // callers know to stay silent.
  if (written || drawn == Drawn::Cancelled) return written;
  if (error) {
    const QString shown = QDir::toNativeSeparators(path);
    *error = why.isEmpty() ? QStringLiteral("Файлът „%1“ не може да бъде записан.").arg(shown)
                           : QStringLiteral("Файлът „%1“ не може да бъде записан: %2").arg(shown, why);
  }
  return false;
}

// Prints on the default printer, or writes a PDF when PdfPrintFolder names a folder. A run the
// user cancels ends without a message either way.
void rptBigReport::cmdPrint_Click() {
  const QString folder = PdfPrintFolder();
  if (!folder.isEmpty()) {
    // Without a printer the report goes into a PDF file, as the printed forms do.
    const QString file = folder + QStringLiteral("/Spravka_") +
                         Clock::now().toString(QStringLiteral("dd-MM-yyyy HH_mm_ss")) + QStringLiteral(".pdf");
    // Both steps report through the same text, and the && skips the saving when the folder could
    // not be made.
    QString error;
    if (MakePrintFolder(folder, &error) && SavePdf(file, &error))
      MsgBox(QStringLiteral("Няма инсталиран принтер. Справката е записана във файл:\n") +
             QDir::toNativeSeparators(file));
    else if (!error.isEmpty())
      MsgBox(QStringLiteral("Грешка: ") + error);
    return;
  }
  QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
  BandedReportRender::SetupPrinter(report_, printer);
  if (RenderBusy(report_, printer, QStringLiteral("Печат"), this) == Drawn::Failed)
    MsgBox(QStringLiteral("Грешка: Принтерът не може да започне печат."));
}

void rptBigReport::cmdPdf_Click() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Запис на справката"),
                                                    AppPath() + QStringLiteral("/Spravka.pdf"),
                                                    QStringLiteral("PDF (*.pdf)"));
  // An empty path means that the dialog was cancelled.
  if (path.isEmpty()) return;
  QString error;
  if (!SavePdf(path, &error) && !error.isEmpty()) MsgBox(QStringLiteral("Грешка: ") + error);
}

void rptBigReport::cmdExit_Click() {
  Hide();
  Unload();
}
