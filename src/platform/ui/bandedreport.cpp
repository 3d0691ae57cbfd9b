#include "platform/ui/bandedreport.h"

#include <QLocale>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

ReportItem* BandedReport::item(const QString& name) {
  for (ReportSection* s : {&reportHeader, &pageHeader, &detail, &pageFooter, &reportFooter})
    for (ReportItem& i : s->items)
      if (i.name == name) return &i;
  return nullptr;
}

namespace BandedReportRender {

namespace {

constexpr double kTwipsPerInch = 1440.0;

// The height in twips that the page offers between its margins.
int PageHeightTw(const QPrinter& printer) {
  const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Inch);
  return int(paint.height() * kTwipsPerInch);
}

// The pages: which rows each one holds, and where the report header and footer go.
struct Page {
  bool reportHeader = false;
  int firstRow = 0, rowCount = 0;
  bool reportFooter = false;
};

QList<Page> Paginate(const BandedReport& r, const QPrinter& printer) {
  const int usable = PageHeightTw(printer) - r.pageHeader.height - r.pageFooter.height;
  const int rows = r.data ? r.data->rowCount() : 0;
  QList<Page> pages;
  Page page;
  page.reportHeader = true;
  int used = r.reportHeader.height;
  for (int row = 0; row < rows; ++row) {
    if (used + r.detail.height > usable && (page.rowCount > 0 || page.reportHeader)) {
      pages.append(page);
      page = Page();
      page.firstRow = row;
      used = 0;
    }
    if (page.rowCount == 0) page.firstRow = row;
    ++page.rowCount;
    used += r.detail.height;
  }
  if (used + r.reportFooter.height > usable && page.rowCount > 0) {
    pages.append(page);
    page = Page();
    page.firstRow = rows;
  }
  page.reportFooter = true;
  pages.append(page);
  return pages;
}

class Painter {
 public:
  Painter(QPainter& p, const QPrinter& printer, const BandedReport& r, const QDateTime& now, int pages)
      : p_(p), scale_(printer.resolution() / kTwipsPerInch), r_(r), now_(now), pages_(pages) {}

  // Draws a section with its top at y (twips); row -1 for sections without data.
  void section(const ReportSection& s, int y, int row, int page) {
    for (const ReportItem& i : s.items) {
      const QRectF box(px(i.left), px(y + i.top), px(i.width), px(i.height));
      if (i.type == ReportItem::Rule) {
        p_.setPen(QPen(Qt::black, std::max(1.0, px(15))));
        p_.drawLine(QPointF(box.left(), box.top()), QPointF(box.left() + px(i.width), box.top()));
        continue;
      }
      QString text = i.type == ReportItem::Field ? (row >= 0 && r_.data ? r_.data->value(row, i.name) : QString())
                                                 : expand(i.text, page);
      text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      p_.setFont(i.font);
      p_.setPen(Qt::black);
      p_.save();
      p_.setClipRect(box.adjusted(0, 0, 0, px(40)));
      p_.drawText(box, int(i.align) | Qt::TextWordWrap, text);
      p_.restore();
    }
  }

 private:
  double px(int tw) const { return tw * scale_; }

  QString expand(QString text, int page) const {
    const QLocale bg(QLocale::Bulgarian, QLocale::Bulgaria);
    text.replace(QStringLiteral("%p"), QString::number(page));
    text.replace(QStringLiteral("%P"), QString::number(pages_));
    text.replace(QStringLiteral("%d"), now_.date().toString(QStringLiteral("dd.MM.yyyy")));
    text.replace(QStringLiteral("%t"), now_.time().toString(QStringLiteral("HH:mm:ss")));
    return text;
  }

  QPainter& p_;
  double scale_;
  const BandedReport& r_;
  QDateTime now_;
  int pages_;
};

}  // namespace

void SetupPrinter(const BandedReport& report, QPrinter& printer) {
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(report.orientation);
  printer.setPageMargins(QMarginsF(report.marginLeft / kTwipsPerInch, report.marginTop / kTwipsPerInch,
                                   report.marginRight / kTwipsPerInch, report.marginBottom / kTwipsPerInch),
                         QPageLayout::Inch);
}

int PageCount(const BandedReport& report, const QPrinter& printer) { return int(Paginate(report, printer).size()); }

void Render(const BandedReport& report, QPrinter& printer, const QDateTime& now) {
  const QList<Page> pages = Paginate(report, printer);
  QPainter p;
  if (!p.begin(&printer)) return;
  Painter draw(p, printer, report, now, int(pages.size()));
  const int footerTop = PageHeightTw(printer) - report.pageFooter.height;
  for (int n = 0; n < pages.size(); ++n) {
    if (n > 0) printer.newPage();
    const Page& page = pages[n];
    int y = 0;
    if (page.reportHeader) {
      draw.section(report.reportHeader, y, -1, n + 1);
      y += report.reportHeader.height;
    }
    draw.section(report.pageHeader, y, -1, n + 1);
    y += report.pageHeader.height;
    for (int row = page.firstRow; row < page.firstRow + page.rowCount; ++row) {
      draw.section(report.detail, y, row, n + 1);
      y += report.detail.height;
    }
    if (page.reportFooter) draw.section(report.reportFooter, y, -1, n + 1);
    draw.section(report.pageFooter, footerTop, -1, n + 1);
  }
  p.end();
}

}  // namespace BandedReportRender
