#pragma once
// Long work done step by step on the windows' own thread (a report written
// page by page): the busy pointer at once, and when it goes on for more than
// a moment a progress window with the count and "Отказ". Between the steps
// the windows are painted and timers run; the keyboard and the mouse reach
// only the progress window, so nothing else starts meanwhile.
#include <QPointer>
#include <QString>
#include <functional>

class QProgressDialog;
class QWidget;

class BusyWork {
 public:
  // label: the progress window's text, "%1" the steps done and "%2" their count.
  BusyWork(const QString& title, const QString& label, int steps, QWidget* parent);
  ~BusyWork();
  BusyWork(const BusyWork&) = delete;
  BusyWork& operator=(const BusyWork&) = delete;

  // After a step: the windows are brought up to date; false once the user
  // has cancelled the work.
  bool stepDone(int done);
  bool cancelled() const;

 private:
  QString label_;
  int steps_;
  int shown_ = 0;  // the steps done that the progress window shows
  QPointer<QProgressDialog> dialog_;
};

// Work that touches no window (a pass over a large store), done on a thread
// of its own while the windows stay painted under the busy pointer; the keys
// and clicks wait until it is done. An exception it throws comes out here.
void RunBusy(const std::function<void()>& work);
