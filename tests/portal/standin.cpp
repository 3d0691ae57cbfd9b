/*
 * Builds throwaway certificates with the openssl and NSS command line tools and runs a Python
 * portal as a child process that uses them. Prepare has to succeed before a StandInPortal is
 * constructed, because the constructor takes its certificate paths from the home folder Prepare
 * creates. From then on a test and its portal exchange files in the portal's own folder: pages and
 * the hold marker go in, the query log comes out. Only the port number travels differently, over
 * the child's standard output.
 */
#include "standin.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>

#include "support/fixture.h"

namespace {

// Null until Prepare runs. pki and folder dereference it unchecked, so neither may be called
// earlier.
QTemporaryDir* g_home = nullptr;

// True only when the tool started, ended normally within 60 seconds and returned 0. Merging the
// channels puts the tool's error output into the text printed on failure.
bool run(const QString& program, const QStringList& args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    fprintf(stderr, "%s %s failed: %s\n", qPrintable(program), qPrintable(args.join(' ')),
            p.readAll().constData());
    return false;
  }
  return true;
}

QString pki(const QString& name) { return g_home->path() + QStringLiteral("/pki/") + name; }

bool makeKey(const QString& name) {
  return run(QStringLiteral("openssl"), {"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256",
                                         "-out", pki(name + ".key")});
}

// Self-signed with its own key. The two critical extensions are what allow it to sign the leaf
// certificates.
bool makeCA(const QString& name, const QString& cn) {
  return makeKey(name) && run(QStringLiteral("openssl"), {"req", "-x509", "-new", "-key", pki(name + ".key"),
                                                           "-out", pki(name + ".pem"), "-days", "3", "-subj",
                                                           "/CN=" + cn, "-addext", "basicConstraints=critical,CA:TRUE",
                                                           "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
}

// The CA's key and certificate must already be in the pki folder. The extensions go through a file
// because openssl x509 takes them from -extfile here, not from the request.
bool makeLeaf(const QString& name, const QString& ca, const QString& cn, const QString& ext) {
  QFile extFile(pki(name + ".ext"));
  if (!extFile.open(QIODevice::WriteOnly)) return false;
  extFile.write(ext.toUtf8());
  // Flushes the text to disk before openssl, a separate process, opens the file by name.
  extFile.close();
  return makeKey(name) &&
         run(QStringLiteral("openssl"),
             {"req", "-new", "-key", pki(name + ".key"), "-out", pki(name + ".csr"), "-subj", "/CN=" + cn}) &&
         run(QStringLiteral("openssl"), {"x509", "-req", "-in", pki(name + ".csr"), "-CA", pki(ca + ".pem"), "-CAkey",
                                         pki(ca + ".key"), "-CAcreateserial", "-out", pki(name + ".pem"), "-days",
                                         "3", "-extfile", pki(name + ".ext")});
}

}  // namespace

namespace TestPki {

QString folder() { return g_home->path() + QStringLiteral("/pki"); }

bool Prepare() {
  g_home = new QTemporaryDir();  // lives as long as the test program
  const QString home = g_home->path();
  // Changes this process's environment, which the tools started below inherit.
  qputenv("HOME", home.toUtf8());
  for (const char* v : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
    const QString d = home + "/" + QString::fromLatin1(v).toLower();
    QDir().mkpath(d);
    qputenv(v, d.toUtf8());
  }
  QDir().mkpath(home + "/pki");
  // The address stands in subjectAltName as an IP entry because host() gives a numeric address,
  // and browsers match that against this entry, not against the CN.
  const QString server = QStringLiteral("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                                        "extendedKeyUsage=serverAuth\nkeyUsage=digitalSignature\n");
  const QString client = QStringLiteral("basicConstraints=CA:FALSE\nextendedKeyUsage=clientAuth\n"
                                        "keyUsage=digitalSignature\n");
  // Both CAs come before the leaves they sign. The two server certificates share address and
  // extensions, so they differ in their issuer alone.
  if (!(makeCA("ca", "Yovra Test CA") && makeCA("rogue", "Untrusted Test CA") &&
        makeLeaf("server", "ca", "127.0.0.1", server) && makeLeaf("rogueserver", "rogue", "127.0.0.1", server) &&
        makeLeaf("client", "ca", "Test Doctor", client)))
    return false;
  // pk12util imports key and certificate as one PKCS#12 file; the password set here must equal the
  // one passed to it below.
  if (!run(QStringLiteral("openssl"), {"pkcs12", "-export", "-inkey", pki("client.key"), "-in", pki("client.pem"),
                                       "-out", pki("client.p12"), "-passout", "pass:test", "-name", "Test Doctor"}))
    return false;
  // The user's NSS database: the test CA trusted for servers, the doctor's certificate.
  const QString db = QStringLiteral("sql:") + home + "/.pki/nssdb";
  QDir().mkpath(home + "/.pki/nssdb");
  // "C,," trusts the CA for TLS servers only. The rogue CA is not imported, which is what makes
  // its server untrusted.
  return run(QStringLiteral("certutil"), {"-N", "-d", db, "--empty-password"}) &&
         run(QStringLiteral("certutil"), {"-A", "-d", db, "-n", "Yovra Test CA", "-t", "C,,", "-i", pki("ca.pem")}) &&
         run(QStringLiteral("pk12util"), {"-i", pki("client.p12"), "-d", db, "-W", "test"});
}

}  // namespace TestPki

StandInPortal::StandInPortal(Kind kind) {
  const QString cert = kind == UntrustedServer ? pki("rogueserver.pem") : pki("server.pem");
  const QString key = kind == UntrustedServer ? pki("rogueserver.key") : pki("server.key");
  QStringList args{QStringLiteral(YOVRA_SOURCE_DIR) + "/tests/portal/standin_portal.py", "--folder", dir_.path(),
                   "--cert", cert, "--key", key};
  if (kind != NoClientCertificate) args << "--client-ca" << pki("ca.pem");
  // Standard error goes straight to the test's output, while standard output stays readable here
  // for the port line.
  proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  proc_.start(QStringLiteral("/usr/bin/python3"), args);
  // The server says its port once it listens (an event, not a timed wait).
  while (proc_.waitForReadyRead(30000)) {
    const QByteArray line = proc_.readLine().trimmed();
    if (line.startsWith("PORT ")) {
      port_ = line.mid(5).toInt();
      break;
    }
  }
}

// Waits for the killed process so that it no longer uses dir_, which is removed after proc_ is
// destroyed.
StandInPortal::~StandInPortal() {
  hold(false);
  proc_.kill();
  proc_.waitForFinished(10000);
}

QString StandInPortal::host() const { return QStringLiteral("127.0.0.1:") + QString::number(port_); }

void StandInPortal::answer(const QString& page, const QString& fixture) {
  // QFile::copy does not overwrite, so without this a second answer for the same page would be
  // ignored.
  QFile::remove(dir_.path() + "/" + page + ".html");
  QFile::copy(testDataPath(QStringLiteral("portal/pages/") + fixture), dir_.path() + "/" + page + ".html");
}

void StandInPortal::answerText(const QString& page, const QString& html) {
  QFile f(dir_.path() + "/" + page + ".html");
  if (f.open(QIODevice::WriteOnly)) f.write(html.toUtf8());
}

void StandInPortal::hold(bool on) {
  const QString path = dir_.path() + "/hold";
  if (on) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write("1");
  } else {
    QFile::remove(path);
  }
}

// Reads the whole log at each call, so earlier queries stay in the list. Without a log the list is
// empty, and the newline at the end adds no entry.
QStringList StandInPortal::queries() const {
  QFile f(dir_.path() + "/queries.log");
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
