#pragma once
// The program-wide services of the window layer: keystrokes sent to the focused
// control, the hourglass, waits that keep the windows alive, and the end of the program.
#include <QString>
#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

// "{Tab}" moves the focus to the next control once the key being handled has
// been delivered; "{Home}+{End}" selects the focused box's content.
void SendKeys(const QString& keys);

// Processes pending window events.
void DoEvents();

// The hourglass pointer on or off.
void SetHourglass(bool on);

// Waits the given seconds by the program's clock, processing window events;
// returns at once when the program is ending.
void Wait(double seconds);

// Waits until done() holds or the seconds have passed on the monotonic clock,
// processing window events; true when done() held. With the test clock, time
// passes here only when the test moves it (whileWaiting runs on every turn),
// so an awaited page is never beaten by a clock that runs by itself.
bool WaitUntil(double seconds, const std::function<bool()>& done);
namespace WaitSeam {
inline std::function<void()> whileWaiting;
}

// Ends the program at once: every window is unloaded without its handlers and
// the event loop stops. Running waits and modal windows return.
void EndProgram();
bool ProgramEnding();
void ResetProgramEnding();  // tests

// Qt's own dialogs (files, printing, standard buttons) in Bulgarian: loads Qt's
// translations before the first window opens. False when they are not installed.
bool InstallQtTranslations();

// Installs the real message box presenter (main) or leaves the scripted one (tests).
void InstallWidgetMessageBoxes();

// The message box the program shows for MsgBox (text, buttons by style, icon),
// wide enough that its title is never cut off.
std::unique_ptr<QMessageBox> MakeMessageBox(const QString& prompt, int style, const QString& title,
                                            QWidget* parent = nullptr);
