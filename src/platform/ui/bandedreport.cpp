/*
 * Splits a report's rows into pages and draws those pages, measuring in twips until the moment of
 * drawing. Paginate decides the split from the section heights alone and ReportPages keeps the
 * result; paint then adds up the same heights to place the sections, so a change to one must be
 * matched in the other. A Painter made for a single page turns twips into device dots and draws
 * the items. Render and PageCount take the paper from the device's current layout, so SetupPrinter
 * has to run first for the report's own paper to count.
 */
#include "platform/ui/bandedreport.h"

#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

// Searches from the report header down to the report footer and returns the first match of
// whatever type, so a text box is found by its bound field too. The pointer leads into the
// section's list and may go stale once items are added or removed there.
ReportItem* BandedReport::item(const QString& name) {
  for (ReportSection* s : {&reportHeader, &pageHeader, &detail, &pageFooter, &reportFooter})
    for (ReportItem& i : s->items)
      if (i.name == name) return &i;
  return nullptr;
}

namespace {

constexpr double kTwipsPerInch = 1440.0;
int g_pagesPainted = 0;

// The height in twips that the page offers between its margins.
int PageHeightTw(const QPageLayout& paper) {
  const QRectF paint = paper.paintRect(QPageLayout::Inch);
  return int(paint.height() * kTwipsPerInch);
}

QList<ReportPage> Paginate(const BandedReport& r, const QPageLayout& paper) {
  const int usable = PageHeightTw(paper) - r.pageHeader.height - r.pageFooter.height;
  const int rows = r.data ? r.data->rowCount() : 0;
  QList<ReportPage> pages;
  ReportPage page;
  page.reportHeader = true;
  int used = r.reportHeader.height;
  for (int row = 0; row < rows; ++row) {
    // A row that does not fit starts a new page, unless the page is still empty: a detail block
    // taller than the paper is placed there anyway, with no blank page before it. With 1000
    // usable, a report header of 300 and rows of 250, the sums run 550, 800, 1050, so the first
    // page takes two rows and a later one four.
    if (used + r.detail.height > usable && (page.rowCount > 0 || page.reportHeader)) {
      pages.append(page);
      page = ReportPage();
      page.firstRow = row;
      used = 0;
    }
    if (page.rowCount == 0) page.firstRow = row;
    ++page.rowCount;
    used += r.detail.height;
  }
  // A report footer that does not fit moves to a page without rows, whose firstRow is the row
  // count. If the current page has no rows it stays there, so a report without data still gives
  // one page.
  if (used + r.reportFooter.height > usable && page.rowCount > 0) {
    pages.append(page);
    page = ReportPage();
    page.firstRow = rows;
  }
  page.reportFooter = true;
  pages.append(page);
  return pages;
}

class Painter {
 public:
  Painter(QPainter& p, double dpi, const BandedReport& r, const QDateTime& now, int pages)
      : p_(p), scale_(dpi / kTwipsPerInch), r_(r), now_(now), pages_(pages) {}

  // Draws a section with its top at y (twips); row -1 for sections without data.
  void section(const ReportSection& s, int y, int row, int page) {
    for (const ReportItem& i : s.items) {
      const QRectF box(px(i.left), px(y + i.top), px(i.width), px(i.height));
      if (i.type == ReportItem::Rule) {
        // 15 twips make one dot at 96 dpi and 6.25 at 600; the lower bound keeps the line at least
        // one dot thick.
        p_.setPen(QPen(Qt::black, std::max(1.0, px(15))));
        p_.drawLine(QPointF(box.left(), box.top()), QPointF(box.left() + px(i.width), box.top()));
        continue;
      }
      // Field values skip expand, so a "%d" in the data is printed as it stands. With row -1 a
      // field stays blank.
      QString text = i.type == ReportItem::Field ? (row >= 0 && r_.data ? r_.data->value(row, i.name) : QString())
                                                 : expand(i.text, page);
      text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      if (text.isEmpty()) continue;
      p_.setFont(i.font);
      p_.setPen(Qt::black);
      // A text taller than its box is cut off a little below it. A line that
      // fits needs no cut: drawn without one, it takes half the bytes in a PDF.
      const QRectF clip = box.adjusted(0, 0, 0, px(40));
      const int flags = int(i.align) | Qt::TextWordWrap;
      if (fitsOneLine(i.font, text, clip)) {
        p_.drawText(box, flags, text);
        continue;
      }
      p_.save();
      p_.setClipRect(clip);
      p_.drawText(box, flags, text);
      p_.restore();
    }
  }

 private:
  double px(int tw) const { return tw * scale_; }

  // Whether the text takes one line that stays within the box (with room
  // to spare, so that the line is never broken where it would be measured whole).
  bool fitsOneLine(const QFont& font, const QString& text, const QRectF& box) {
    if (text.contains(QLatin1Char('\n'))) return false;
    // Keyed by the font's address, which holds because a Painter lives for one paint call and the
    // report must not change meanwhile.
    auto known = std::find_if(metrics_.begin(), metrics_.end(), [&font](const auto& m) { return m.first == &font; });
    if (known == metrics_.end()) known = metrics_.insert(metrics_.end(), {&font, QFontMetricsF(font, p_.device())});
    const QFontMetricsF& m = known->second;
    return m.height() < box.height() && m.horizontalAdvance(text) + m.averageCharWidth() < box.width();
  }

  // The replacements are case-sensitive, which keeps "%p" and "%P" apart: "%p/%P" on the third of
  // five pages becomes "3/5".
  QString expand(QString text, int page) const {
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
  std::vector<std::pair<const QFont*, QFontMetricsF>> metrics_;
};

}  // namespace

// The split is computed once, here: after a change to the section heights or the row count, build
// a new object. The report must outlive this one.
ReportPages::ReportPages(const BandedReport& report, const QPageLayout& paper)
    : report_(&report), paper_(paper), pages_(Paginate(report, paper)) {}

void ReportPages::paint(QPainter& painter, int index, double dpi, const QDateTime& now) const {
  if (report_ == nullptr || index < 0 || index >= count()) return;
  ++g_pagesPainted;
  const BandedReport& report = *report_;
  Painter draw(painter, dpi, report, now, count());
  const ReportPage& page = pages_[index];
  const int number = index + 1;
  int y = 0;
  if (page.reportHeader) {
    draw.section(report.reportHeader, y, -1, number);
    y += report.reportHeader.height;
  }
  draw.section(report.pageHeader, y, -1, number);
  y += report.pageHeader.height;
  for (int row = page.firstRow; row < page.firstRow + page.rowCount; ++row) {
    draw.section(report.detail, y, row, number);
    y += report.detail.height;
  }
  if (page.reportFooter) draw.section(report.reportFooter, y, -1, number);
  // Placed from the bottom of the paper, however few rows the page holds; Paginate has already
  // kept this height free.
  draw.section(report.pageFooter, PageHeightTw(paper_) - report.pageFooter.height, -1, number);
}

namespace BandedReportRender {

QPageLayout Paper(const BandedReport& report) {
  return QPageLayout(QPageSize(QPageSize::A4), report.orientation,
                     QMarginsF(report.marginLeft / kTwipsPerInch, report.marginTop / kTwipsPerInch,
                               report.marginRight / kTwipsPerInch, report.marginBottom / kTwipsPerInch),
                     QPageLayout::Inch);
}

void SetupPrinter(const BandedReport& report, QPagedPaintDevice& device) { device.setPageLayout(Paper(report)); }

int PageCount(const BandedReport& report, const QPagedPaintDevice& device) {
  return int(Paginate(report, device.pageLayout()).size());
}

bool Render(const BandedReport& report, QPagedPaintDevice& device, const QDateTime& now, const PageDone& pageDone) {
  const ReportPages pages(report, device.pageLayout());
  QPainter p;
  if (!p.begin(&device)) return false;
  const double dpi = device.logicalDpiY();
  for (int n = 0; n < pages.count(); ++n) {
    // Beginning the painter has opened the first page already.
    if (n > 0) device.newPage();
    pages.paint(p, n, dpi, now);
    if (pageDone && !pageDone(n + 1, pages.count())) {
      // A print job stopped is not sent to the printer.
      if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->abort();
      p.end();
      return false;
    }
  }
  return p.end();
}

}  // namespace BandedReportRender

namespace BandedReportSeam {
int pagesPainted() { return g_pagesPainted; }
void resetPagesPainted() { g_pagesPainted = 0; }
}  // namespace BandedReportSeam
