#pragma once
// A browser control for tests without the browser engine: it notes every
// address and answers with the page the test set (or with none).
#include <QLabel>
#include <functional>

#include "platform/ui/browser.h"

class FakeBrowser : public QLabel, public Browser {
 public:
  explicit FakeBrowser(QWidget* parent) : QLabel(parent) {}

  static inline QStringList navigated;
  // The page every navigation brings: its elements' inner texts and HTML
  // (element 0 the root). arrives false: no page ever comes.
  static inline QStringList texts, htmls;
  static inline bool arrives = true;
  // Runs inside Navigate (the exchange is under way then).
  static inline std::function<void()> onNavigate;

  static void install() {
    navigated.clear();
    texts.clear();
    htmls.clear();
    arrives = true;
    onNavigate = nullptr;
    BrowserSeam::setFactory([](QWidget* parent) -> Browser* { return new FakeBrowser(parent); });
  }
  static void uninstall() { BrowserSeam::setFactory(nullptr); }

  QWidget* widget() override { return this; }
  void Navigate(const QString& address) override {
    navigated << address;
    arrived_ = arrives;
    if (onNavigate) onNavigate();
  }
  bool pageArrived() const override { return arrived_; }
  bool navigationFailed() const override { return false; }
  bool certificateRefused() const override { return false; }
  QStringList elementTexts() override { return arrived_ ? texts : QStringList(); }
  QStringList elementHtmls() override { return arrived_ ? htmls : QStringList(); }

 private:
  bool arrived_ = false;
};
