/*
 * Sends a message box to the installed presenter, or records it and answers from a queue. A
 * running script wins over a presenter; with neither, the prompt also goes to stderr.
 */
#include "platform/core/msgbox.h"

#include <QQueue>
#include <cstdio>

namespace {
MsgBoxSeam::Presenter g_presenter;
bool g_script = false;
QQueue<int> g_answers;
QList<MsgBoxSeam::Shown> g_shown;

int firstButton(int style) {
  // The low three bits hold the buttons: 36 (vbYesNo + vbQuestion) leaves 4, so vbYes.
  switch (style & 7) {
    case vbOKCancel:
      return vbOK;
    case vbYesNo:
      return vbYes;
    default:
      return vbOK;
  }
}
}  // namespace

int MsgBox(const QString& prompt, int style, const QString& title) {
  if (g_script || !g_presenter) {
    g_shown.append({prompt, style, title});
    if (!g_script) std::fprintf(stderr, "%s\n", prompt.toLocal8Bit().constData());
    return g_answers.isEmpty() ? firstButton(style) : g_answers.dequeue();
  }
  return g_presenter(prompt, style, title);
}

namespace MsgBoxSeam {

void setPresenter(Presenter p) { g_presenter = std::move(p); }
void startScript() {
  g_script = true;
  // Answers queued before the script starts are dropped; boxes already recorded stay.
  g_answers.clear();
}
void stopScript() { g_script = false; }
void answerNext(int answer) { g_answers.enqueue(answer); }
QList<Shown> shown() { return g_shown; }
QStringList texts() {
  QStringList out;
  for (const Shown& s : g_shown) out << s.prompt;
  return out;
}
void clearShown() { g_shown.clear(); }

}  // namespace MsgBoxSeam
