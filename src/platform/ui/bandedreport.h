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

#include "platform/core/recordtable.h"

class QPrinter;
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

namespace BandedReportRender {

// Sets the printer's paper (A4), orientation and margins from the report.
void SetupPrinter(const BandedReport& report, QPrinter& printer);
// The number of pages the report takes on that printer.
int PageCount(const BandedReport& report, const QPrinter& printer);
// Draws every page; now gives "%d" and "%t".
void Render(const BandedReport& report, QPrinter& printer, const QDateTime& now);

}  // namespace BandedReportRender
