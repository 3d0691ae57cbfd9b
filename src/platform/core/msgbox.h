#pragma once
// Message boxes as the program asks for them. The widget layer installs the
// presenter that shows real boxes; tests script the answers and read what was shown.
#include <QList>
#include <QString>
#include <functional>

enum MsgBoxStyle {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbYesNo = 4,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
};

enum MsgBoxResult { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

// Shows a message box and returns the button that closed it.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());

namespace MsgBoxSeam {

using Presenter = std::function<int(const QString& prompt, int style, const QString& title)>;
void setPresenter(Presenter p);

struct Shown {
  QString prompt;
  int style = 0;
  QString title;
};

// Test mode: nothing is shown; answers come from the queue (or the box's first
// button when the queue is empty) and every box is recorded.
void startScript();
void stopScript();
void answerNext(int answer);
QList<Shown> shown();
QStringList texts();
void clearShown();

}  // namespace MsgBoxSeam
