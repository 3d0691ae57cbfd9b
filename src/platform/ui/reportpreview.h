#pragma once
// The print preview of a banded report: its pages one under the other, as
// they go on paper. The report is laid out once; a page is drawn only when it
// comes into view, and only the few pages seen last are kept, so a report of
// thousands of pages opens at once and takes no more memory than a short one.
// Keys: Page Down/Page Up the next/previous page, Home/End the start/end of
// the report, "+"/"-" zoom, the arrows scroll.
#include <QAbstractScrollArea>
#include <QCache>
#include <QDateTime>
#include <QImage>

#include "platform/ui/bandedreport.h"

class ReportPreview : public QAbstractScrollArea {
 public:
  explicit ReportPreview(QWidget* parent = nullptr);

  // Shows the report on paper of that layout; now gives the date and time on
  // its pages. The report stays the caller's, and must outlive the showing.
  void setReport(const BandedReport& report, const QPageLayout& paper, const QDateTime& now);
  const ReportPages& pages() const { return pages_; }
  int pageCount() const { return pages_.count(); }

  // The page (from 1) at the top of the view; setting it scrolls its top there.
  int currentPage() const;
  void setCurrentPage(int page);

  // 1 shows the paper at its real size on the screen.
  double zoomFactor() const { return zoom_; }
  void setZoomFactor(double zoom);
  void zoomIn();
  void zoomOut();
  // The page's width fills the view (as the preview opens), or the whole page fits in it.
  void fitToWidth();
  void fitInView();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  enum class Fit { None, Width, Page };
  QSizeF paperInches() const;
  QSize pageSize() const;  // in the view's pixels at the zoom
  int pageStep() const;    // a page and the gap under it
  void zoomTo(double zoom, Fit fit);
  void updateScrollBars();
  // A part of a page (in its pixels at the zoom) drawn into an image of that size.
  QImage drawPage(int index, const QRect& part) const;

  const BandedReport* report_ = nullptr;
  ReportPages pages_;
  QDateTime now_;
  double zoom_ = 1.0;
  Fit fit_ = Fit::Width;
  // The pages drawn last, whole, at the zoom of the view; dropped when it changes.
  QCache<int, QImage> drawn_;
};
