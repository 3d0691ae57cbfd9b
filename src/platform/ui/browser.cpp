/*
 * Hands out browser controls built by an installed factory, or a placeholder whose navigations
 * fail at once when there is none, and asks a callback for the client certificate's file name.
 */
#include "platform/ui/browser.h"

#include <QLabel>

namespace {

BrowserSeam::Factory g_factory;
BrowserSeam::CertificateFile g_certificateFile;

// No browser engine in this program: an empty area that never loads.
class NoBrowser : public QLabel, public Browser {
 public:
  explicit NoBrowser(QWidget* parent) : QLabel(parent) {}
  QWidget* widget() override { return this; }
  void Navigate(const QString&) override { failed_ = true; }
  bool pageArrived() const override { return false; }
  bool navigationFailed() const override { return failed_; }
  bool certificateRefused() const override { return false; }
  QStringList elementTexts() override { return {}; }
  QStringList elementHtmls() override { return {}; }

 private:
  bool failed_ = false;
};

}  // namespace

namespace BrowserSeam {
void setFactory(Factory f) { g_factory = std::move(f); }
bool hasEngine() { return bool(g_factory); }
// The factory is consulted at the time of the call, so it has to be set before the controls are
// made: a placeholder already handed out is not replaced.
Browser* create(QWidget* parent) { return g_factory ? g_factory(parent) : new NoBrowser(parent); }
void setCertificateFile(CertificateFile f) { g_certificateFile = std::move(f); }
QString certificateFile() { return g_certificateFile ? g_certificateFile() : QString(); }
}  // namespace BrowserSeam
