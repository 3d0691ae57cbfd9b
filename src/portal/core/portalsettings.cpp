#include "portal/core/portalsettings.h"

#include <QSettings>

#include "common/core/paths.h"

QString PortalSettings::path() { return AppPath() + QStringLiteral("/Yovra/ServiceFolder/YovraPortal.ini"); }

PortalSettings PortalSettings::load() {
  QSettings ini(path(), QSettings::IniFormat);
  const auto text = [&ini](const char* key, const char* def) {
    const QString v = ini.value(QLatin1String(key), QLatin1String(def)).toString().trimmed();
    // A key that is present but blank, such as "Host=", counts as missing and gives the default.
    return v.isEmpty() ? QString::fromLatin1(def) : v;
  };
  PortalSettings s;
  s.portalHost = text("Portal/Host", PortalDefaults::kHost);
  s.uploadHost = text("Portal/UploadHost", PortalDefaults::kUploadHost);
  s.eRegisterSite = text("Site/ERegister", PortalDefaults::kERegisterSite);
  // No default here: empty means that no certificate file is named.
  s.clientCertificate = ini.value(QStringLiteral("Certificate/Pkcs12File")).toString().trimmed();
  return s;
}

QString PortalSettings::checkPage() const {
  return QStringLiteral("https://") + portalHost + QStringLiteral("/InsideAppForParamService/WebForm2.aspx");
}
QString PortalSettings::submissionPage() const {
  return QStringLiteral("https://") + portalHost + QStringLiteral("/InsideAppForParamService/webform1.aspx");
}
QString PortalSettings::uploadPage() const {
  return QStringLiteral("https://") + uploadHost + QStringLiteral("/yovralkkuploaddata");
}
QString PortalSettings::eRegisterPage() const {
  return QStringLiteral("http://") + eRegisterSite + QStringLiteral("/eservicesbg/eregister");
}
