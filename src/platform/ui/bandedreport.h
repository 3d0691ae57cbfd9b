#pragma once
// A banded report bound to an in-memory table: a report header printed once,
// a page header and a page footer on every page, one detail block per row and
// a report footer after the last row. Positions are in twips within the
// page's margins. Label captions may hold the codes "%p" (page number), "%P"
// (page count), "%d" (date) and "%t" (time).
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <functional>

#include "platform/core/recordtable.h"

class QPagedPaintDevice;
class QPainter;

struct ReportItem {
  enum Type { Label, Field, Rule };
  Type type = Label;
  QString name;  // the label's name, or the bound field of a text box
  QString text;  // the label's caption
  int left = 0, top = 0, width = 0, height = 0;
  QFont font;
  Qt::Alignment align = Qt::AlignLeft;
};

struct ReportSection {
  QString name;
  int height = 0;
  QList<ReportItem> items;
};

struct BandedReport {
  ReportSection reportHeader, pageHeader, detail, pageFooter, reportFooter;
  int width = 0;  // twips
  int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  const RecordTable* data = nullptr;

  ReportItem* item(const QString& name);  // a label of any section; nullptr when none
};

// One page of a report on paper: the rows it holds, and whether the report
// header and footer are on it.
struct ReportPage {
  bool reportHeader = false;
  int firstRow = 0, rowCount = 0;
  bool reportFooter = false;
  bool operator==(const ReportPage&) const = default;
};

// A report laid out on paper: which rows go on which page. Laying out draws
// nothing, so a report of any length is laid out at once; a page is drawn
// only when asked for, so that a preview draws the pages it shows and a
// printout draws one page after the other. Holds the report by reference.
class ReportPages {
 public:
  ReportPages() = default;
  ReportPages(const BandedReport& report, const QPageLayout& paper);

  int count() const { return int(pages_.size()); }
  const ReportPage& page(int index) const { return pages_[index]; }
  const QPageLayout& paper() const { return paper_; }

  // Draws a page (from 0) with the painter's origin at the top left corner of
  // the page's printable area, dpi dots to the inch; now gives "%d" and "%t".
  void paint(QPainter& painter, int index, double dpi, const QDateTime& now) const;

 private:
  const BandedReport* report_ = nullptr;
  QPageLayout paper_;
  QList<ReportPage> pages_;
};

namespace BandedReportRender {

// The report's paper: A4 in its orientation, within its margins.
QPageLayout Paper(const BandedReport& report);
// Sets the device's paper, orientation and margins to the report's.
void SetupPrinter(const BandedReport& report, QPagedPaintDevice& device);
// The number of pages the report takes on that paper.
int PageCount(const BandedReport& report, const QPagedPaintDevice& device);
// Draws every page onto the device, one after the other; now gives "%d" and
// "%t". After each page, pageDone (when given) is told how many pages are
// drawn of how many: false from it stops the drawing. False when stopped or
// when the device could not be drawn on.
using PageDone = std::function<bool(int done, int count)>;
bool Render(const BandedReport& report, QPagedPaintDevice& device, const QDateTime& now,
            const PageDone& pageDone = {});

}  // namespace BandedReportRender

// Tests: how many pages have been drawn, to a screen or to paper.
namespace BandedReportSeam {
int pagesPainted();
void resetPagesPainted();
}  // namespace BandedReportSeam
