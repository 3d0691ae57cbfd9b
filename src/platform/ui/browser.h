#pragma once
// The web-browser control: a page opened by address and read back as the
// texts of its elements. The embedded browser engine is installed by the
// program's main (and by the tests that need it); without it a browser control
// shows an empty area and never loads a page.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class Browser {
 public:
  virtual ~Browser() = default;
  virtual QWidget* widget() = 0;

  // Starts opening the address and forgets every earlier navigation: from now
  // on only this navigation's page counts.
  virtual void Navigate(const QString& address) = 0;
  // This navigation has brought a page from the server (also an error page
  // the server sent, such as 403).
  virtual bool pageArrived() const = 0;
  // This navigation has ended without a page (no connection, refused certificate, ...).
  virtual bool navigationFailed() const = 0;
  // The server's certificate was not trusted; the connection was refused.
  virtual bool certificateRefused() const = 0;

  // The loaded document's elements in document order (element 0 the root):
  // their inner text, or their inner HTML.
  virtual QStringList elementTexts() = 0;
  virtual QStringList elementHtmls() = 0;
};

namespace BrowserSeam {
using Factory = std::function<Browser*(QWidget* parent)>;
void setFactory(Factory f);
bool hasEngine();
// A new browser control inside parent (owned by the parent's widget tree).
Browser* create(QWidget* parent);

// The client certificate file the engine offers besides the user's NSS
// database: asked for when a secure page is first opened, so that a setting
// changed before then still counts. The part that talks to the portal names it;
// unnamed or empty, only the NSS database is offered.
using CertificateFile = std::function<QString()>;
void setCertificateFile(CertificateFile f);
QString certificateFile();
}  // namespace BrowserSeam
