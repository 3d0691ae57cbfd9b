#include "platform/ui/reportpreview.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

namespace {

constexpr int kGap = 12;  // pixels around and between the pages
constexpr double kZoomStep = 1.25, kZoomMin = 0.1, kZoomMax = 6.0;
constexpr double kMetresPerInch = 0.0254;
// The pages kept drawn: a few at the width of a screen (a page draws again
// in milliseconds).
constexpr int kKeptKB = 24 * 1024;

// The dots to the inch the pages are drawn at: whole dots, so that the
// fonts (set in points) and the boxes (in twips) meet as on paper.
int Dpi(const QWidget* w, double zoom) { return std::max(8, int(std::lround(w->logicalDpiY() * zoom))); }

}  // namespace

ReportPreview::ReportPreview(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewport()->setAutoFillBackground(false);
  drawn_.setMaxCost(kKeptKB);
}

void ReportPreview::setReport(const BandedReport& report, const QPageLayout& paper, const QDateTime& now) {
  report_ = &report;
  pages_ = ReportPages(report, paper);
  now_ = now;
  drawn_.clear();
  zoomTo(zoom_, fit_);
  verticalScrollBar()->setValue(0);
  viewport()->update();
}

QSizeF ReportPreview::paperInches() const {
  return report_ ? pages_.paper().fullRect(QPageLayout::Inch).size() : QSizeF(8.27, 11.69);
}

QSize ReportPreview::pageSize() const {
  const int dpi = Dpi(this, zoom_);
  const QSizeF inches = paperInches();
  return QSize(int(std::lround(inches.width() * dpi)), int(std::lround(inches.height() * dpi)));
}

int ReportPreview::pageStep() const { return pageSize().height() + kGap; }

int ReportPreview::currentPage() const {
  if (pageCount() == 0) return 0;
  const int step = pageStep();
  return std::clamp((verticalScrollBar()->value() + step / 2) / step + 1, 1, pageCount());
}

void ReportPreview::setCurrentPage(int page) {
  if (pageCount() == 0) return;
  verticalScrollBar()->setValue((std::clamp(page, 1, pageCount()) - 1) * pageStep());
}

void ReportPreview::setZoomFactor(double zoom) { zoomTo(zoom, Fit::None); }
void ReportPreview::zoomIn() { zoomTo(zoom_ * kZoomStep, Fit::None); }
void ReportPreview::zoomOut() { zoomTo(zoom_ / kZoomStep, Fit::None); }
void ReportPreview::fitToWidth() { zoomTo(zoom_, Fit::Width); }
void ReportPreview::fitInView() { zoomTo(zoom_, Fit::Page); }

void ReportPreview::zoomTo(double zoom, Fit fit) {
  fit_ = fit;
  const QSizeF inches = paperInches();
  const double dpi = logicalDpiY();
  const QSize room = viewport()->size() - QSize(2 * kGap, 2 * kGap);
  // Whole dots to the inch that leave the page within the room.
  const double toWidth = std::floor(room.width() / inches.width()) / dpi;
  if (fit == Fit::Width) zoom = toWidth;
  if (fit == Fit::Page) zoom = std::min(toWidth, std::floor(room.height() / inches.height()) / dpi);
  zoom = std::clamp(zoom, kZoomMin, kZoomMax);
  // The same place of the report stays at the top of the view.
  const double oldStep = pageStep();
  const double at = verticalScrollBar()->value() / oldStep;
  const bool changed = Dpi(this, zoom) != Dpi(this, zoom_);
  zoom_ = zoom;
  if (changed) drawn_.clear();
  updateScrollBars();
  verticalScrollBar()->setValue(int(std::lround(at * pageStep())));
  viewport()->update();
}

void ReportPreview::updateScrollBars() {
  const QSize page = pageSize();
  const QSize view = viewport()->size();
  const qint64 height = qint64(pageCount()) * pageStep() + kGap;
  verticalScrollBar()->setRange(0, int(std::clamp<qint64>(height - view.height(), 0, INT_MAX)));
  verticalScrollBar()->setPageStep(view.height());
  verticalScrollBar()->setSingleStep(std::max(1, page.height() / 20));
  horizontalScrollBar()->setRange(0, std::max(0, page.width() + 2 * kGap - view.width()));
  horizontalScrollBar()->setPageStep(view.width());
  horizontalScrollBar()->setSingleStep(std::max(1, page.width() / 20));
}

QImage ReportPreview::drawPage(int index, const QRect& part) const {
  const int dpi = Dpi(this, zoom_);
  const qreal ratio = devicePixelRatioF();
  QImage image(part.size() * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  // The fonts are sized for the image's resolution, as on a printer's.
  image.setDotsPerMeterX(int(std::lround(dpi / kMetresPerInch)));
  image.setDotsPerMeterY(int(std::lround(dpi / kMetresPerInch)));
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.translate(-QPointF(part.topLeft()) + pages_.paper().paintRect(QPageLayout::Inch).topLeft() * dpi);
  pages_.paint(p, index, dpi, now_);
  return image;
}

void ReportPreview::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
  if (pageCount() == 0) return;
  const QSize page = pageSize();
  const int step = pageStep();
  const int top = verticalScrollBar()->value();
  const int x = std::max(kGap, (viewport()->width() - page.width()) / 2) - horizontalScrollBar()->value();
  // A page up to a quarter of the pages kept is kept whole; a larger one
  // (zoomed far in) is drawn only where it is seen.
  const bool whole = qint64(page.width()) * page.height() * 4 * devicePixelRatioF() * devicePixelRatioF() <=
                     qint64(kKeptKB) * 1024 / 4;
  for (int index = std::max(0, (top - kGap) / step); index < pageCount(); ++index) {
    const int y = kGap + index * step - top;
    if (y >= viewport()->height()) break;
    const QRect paper(QPoint(x, y), page);
    p.fillRect(paper.translated(3, 3), palette().color(QPalette::Shadow));
    if (!whole) {
      const QRect seen = paper.intersected(viewport()->rect());
      p.drawImage(seen.topLeft(), drawPage(index, seen.translated(-paper.topLeft())));
      continue;
    }
    const QImage* kept = drawn_.object(index);
    if (kept == nullptr) {
      auto* image = new QImage(drawPage(index, QRect(QPoint(0, 0), page)));
      drawn_.insert(index, image, std::max<qsizetype>(1, image->sizeInBytes() / 1024));
      kept = drawn_.object(index);
    }
    if (kept) p.drawImage(paper.topLeft(), *kept);
  }
}

void ReportPreview::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  zoomTo(zoom_, fit_);
}

void ReportPreview::keyPressEvent(QKeyEvent* e) {
  // "+" takes Shift on many keyboards; Ctrl with a key does as the key alone.
  const Qt::KeyboardModifiers mods = e->modifiers() & ~(Qt::KeypadModifier | Qt::ControlModifier | Qt::ShiftModifier);
  if (mods == Qt::NoModifier) {
    switch (e->key()) {
      case Qt::Key_PageDown:
        setCurrentPage(currentPage() + 1);
        return;
      case Qt::Key_PageUp:
        setCurrentPage(currentPage() - 1);
        return;
      case Qt::Key_Home:
        verticalScrollBar()->setValue(0);
        return;
      case Qt::Key_End:
        // The end of the report: the last page's foot in view.
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        return;
      case Qt::Key_Plus:
      case Qt::Key_Equal:
        zoomIn();
        return;
      case Qt::Key_Minus:
        zoomOut();
        return;
      default:
        break;
    }
  }
  QAbstractScrollArea::keyPressEvent(e);
}

void ReportPreview::wheelEvent(QWheelEvent* e) {
  if (e->modifiers() & Qt::ControlModifier) {
    if (e->angleDelta().y() > 0) zoomIn();
    if (e->angleDelta().y() < 0) zoomOut();
    return;
  }
  QAbstractScrollArea::wheelEvent(e);
}

void ReportPreview::scrollContentsBy(int, int) { viewport()->update(); }
