#pragma once
// The embedded browser engine (Qt WebEngine) behind the browser control.
#include <QString>
#include <functional>

class QWidget;

namespace WebBrowser {

// Makes every browser control of the program a WebEngine view. The client
// certificate comes from the user's NSS database and from the file that
// BrowserSeam::certificateFile names, whose password is asked when it is
// first needed. The engine knows no settings of its own.
void Install();

// Asks the password of the certificate file (a dialog; tests replace it).
// Returns false when the user cancels.
using PasswordPrompt = std::function<bool(const QString& file, QString& password)>;
void setPasswordPrompt(PasswordPrompt p);

// What main and the browser tests must do before the QApplication exists.
void PrepareBeforeApplication();

}  // namespace WebBrowser
