#pragma once
// The test environment of the browser tests: a private HOME with an NSS
// database that trusts only a test CA and holds a test doctor's client
// certificate (all made with the openssl CLI when the test program starts),
// and stand-in portals on 127.0.0.1 that serve answers from fixture files.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace TestPki {
// Before the QApplication: HOME and XDG folders, certificates, NSS database.
// False (with the reason on stderr) when a tool is missing.
bool Prepare();
QString folder();  // where the certificates are
}  // namespace TestPki

class StandInPortal {
 public:
  enum Kind {
    Trusted,          // server certificate of the trusted test CA; asks for the doctor's certificate
    NoClientCertificate,  // asks for no client certificate: none arrives
    UntrustedServer,  // server certificate of a CA nobody trusts
  };
  explicit StandInPortal(Kind kind = Trusted);
  ~StandInPortal();

  bool running() const { return port_ > 0; }
  QString host() const;  // 127.0.0.1:port
  // The page (last path segment, e.g. "WebForm2.aspx") answers with this fixture of tests/data/portal/pages.
  void answer(const QString& page, const QString& fixture);
  void answerText(const QString& page, const QString& html);
  // Requests are held unanswered while on.
  void hold(bool on);
  // The queries received so far ("/path?query"), in order.
  QStringList queries() const;

 private:
  QTemporaryDir dir_;
  QProcess proc_;
  int port_ = 0;
};
