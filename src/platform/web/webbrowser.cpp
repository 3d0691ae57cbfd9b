/*
 * Puts a Qt WebEngine view behind the program's Browser interface: Install gives BrowserSeam a
 * factory, and the factory returns a new WebView. Navigate clears three flags and starts a load;
 * the page's signals set them again, and callers poll them while window events run. The
 * certificate file goes into the profile's store before the first https load, so that
 * onSelectCertificate can be offered it. PrepareBeforeApplication has to run before the
 * QApplication exists.
 */
#include "platform/web/webbrowser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QSslCertificate>
#include <QSslKey>
#include <QWebEngineCertificateError>
#include <QWebEngineClientCertificateSelection>
#include <QWebEngineClientCertificateStore>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <memory>
#include <unistd.h>

#include "platform/core/msgbox.h"
#include "platform/ui/app.h"
#include "platform/ui/browser.h"

namespace {

// While this is empty, askPassword shows its own dialog.
WebBrowser::PasswordPrompt g_prompt;
bool g_pkcs12Tried = false;

bool askPassword(const QString& file, QString& password) {
  if (g_prompt) return g_prompt(file, password);
  bool ok = false;
  password = QInputDialog::getText(nullptr, QStringLiteral("Сертификат"),
                                   QStringLiteral("Парола за сертификата ") + file + QStringLiteral(":"),
                                   QLineEdit::Password, QString(), &ok);
  return ok;
}

// The certificate file the program names, offered besides the NSS database.
// Its password lives only for the import.
void addPkcs12Certificate(QWebEngineProfile* profile) {
  if (g_pkcs12Tried) return;
  // Set before any step that can fail, so a cancelled dialog, a wrong password or an unreadable
  // file is not met again on every https page. setPasswordPrompt clears it.
  g_pkcs12Tried = true;
  const QString path = BrowserSeam::certificateFile();
  if (path.isEmpty()) return;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    MsgBox(QStringLiteral("Файлът със сертификата не може да бъде отворен: ") + path);
    return;
  }
  QString password;
  if (!askPassword(path, password)) return;
  QSslKey key;
  QSslCertificate cert;
  const bool ok = QSslCertificate::importPkcs12(&f, &key, &cert, nullptr, password.toUtf8());
  password.fill(QLatin1Char(' '));
  if (!ok) {
    MsgBox(QStringLiteral("Сертификатът не може да бъде прочетен (грешна парола или повреден файл)."));
    return;
  }
  profile->clientCertificateStore()->add(cert, key);
}

class WebView : public QWebEngineView, public Browser {
 public:
  explicit WebView(QWidget* parent) : QWebEngineView(parent) {
    auto* p = page();
    connect(p, &QWebEnginePage::loadingChanged, this, &WebView::onLoading);
    connect(p, &QWebEnginePage::certificateError, this, &WebView::onCertificateError);
    connect(p, &QWebEnginePage::selectClientCertificate, this, &WebView::onSelectCertificate);
  }

  QWidget* widget() override { return this; }

  void Navigate(const QString& address) override {
    requested_ = QUrl(address, QUrl::StrictMode);
    // The certificate file is opened when a secure page is first asked for, not before.
    if (requested_.scheme() == QLatin1String("https")) addPkcs12Certificate(page()->profile());
    // requested_ already holds the new address here, so when the stop is reported for a page with
    // another address, onLoading drops the report and the fresh flags stay clear.
    arrived_ = failed_ = certRefused_ = false;
    page()->triggerAction(QWebEnginePage::Stop);
    load(requested_);
  }
  bool pageArrived() const override { return arrived_; }
  bool navigationFailed() const override { return failed_; }
  bool certificateRefused() const override { return certRefused_; }

  QStringList elementTexts() override { return read(0); }
  QStringList elementHtmls() override { return read(1); }

 private:
  void onLoading(const QWebEngineLoadingInfo& info) {
    if (info.url() != requested_) return;  // an earlier navigation
    switch (info.status()) {
      case QWebEngineLoadingInfo::LoadSucceededStatus:
        arrived_ = true;
        break;
      // The error's domain decides: a 403 page counts as arrived, while a failure in another
      // domain, such as a lost connection, counts as failed.
      case QWebEngineLoadingInfo::LoadFailedStatus:
        // A page the server sent with an error status (403 "Forbidden.") is still its answer.
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) arrived_ = true;
        else failed_ = true;
        // An untrusted certificate sets failed_ as well, so a caller that wants the reason has to
        // look at certificateRefused too.
        if (info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain) certRefused_ = true;
        break;
      case QWebEngineLoadingInfo::LoadStoppedStatus:
        failed_ = true;
        break;
      default:
        break;
    }
  }

  void onCertificateError(const QWebEngineCertificateError& error) {
    // Never accepted: a portal whose certificate the system does not trust is not the portal.
    QWebEngineCertificateError e = error;
    // Rejecting is not a const call, so it is made on a copy, which stands for the same pending
    // error.
    e.rejectCertificate();
    // A rejected picture or script from another host does not mark the page itself as refused.
    if (error.url().host() == requested_.host()) certRefused_ = true;
  }

  void onSelectCertificate(QWebEngineClientCertificateSelection selection) {
    // The load is held until the selection is answered, so both branches answer it; with several
    // certificates offered the first is taken without asking.
    const auto offered = selection.certificates();
    if (offered.isEmpty()) selection.selectNone();
    else selection.select(offered.first());
  }

  // Reads [innerText, innerHTML] of every element; waits for the page's answer
  // (the engine answers asynchronously) while processing window events.
  QStringList read(int which) {
    struct Answer {
      QStringList texts;
      bool done = false;
    };
    // Shared with the callback: if the wait below gives up, a late answer still writes into living
    // memory.
    auto answer = std::make_shared<Answer>();
    const QString script = QStringLiteral(
        "Array.from(document.all).map(function(e){return [e.innerText||'', e.innerHTML||''];})");
    page()->runJavaScript(script, [answer, which](const QVariant& v) {
      for (const QVariant& pair : v.toList()) {
        const QVariantList l = pair.toList();
        // An element without the wanted part adds an empty string, so positions in the list keep
        // matching the document order.
        answer->texts << (l.size() > which ? l[which].toString() : QString());
      }
      answer->done = true;
    });
    QElapsedTimer guard;  // the engine always answers; this only keeps a dead renderer from hanging us
    guard.start();
    // Filled and marked done in one callback, the list is complete after an answer and empty when
    // the wait ends by timeout or program end.
    while (!answer->done && !ProgramEnding() && guard.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return answer->texts;
  }

  QUrl requested_;
  bool arrived_ = false, failed_ = false, certRefused_ = false;
};

}  // namespace

namespace WebBrowser {

void Install() {
  BrowserSeam::setFactory([](QWidget* parent) -> Browser* { return new WebView(parent); });
}

void setPasswordPrompt(PasswordPrompt p) {
  g_prompt = std::move(p);
  // The next https page tries the certificate file again, now with the new prompt.
  g_pkcs12Tried = false;
}

void PrepareBeforeApplication() {
  // The engine's sandbox cannot start as root.
  if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // Qt heeds this attribute only when it is set before the application object is created.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace WebBrowser
