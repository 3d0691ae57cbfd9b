#pragma once
// Where the portal and the maker's site are, and the user's certificate file:
// Yovra/ServiceFolder/YovraPortal.ini beside the program. A missing file or
// key gives the program's default. No password is ever kept here.
#include <QString>

struct PortalSettings {
  QString portalHost;         // [Portal] Host: check and submission pages (https)
  QString uploadHost;         // [Portal] UploadHost: the upload page (https)
  QString eRegisterSite;      // [Site] ERegister: the maker's site with the e-register (http)
  QString clientCertificate;  // [Certificate] Pkcs12File: optional; else the user's NSS database

  static PortalSettings load();
  static QString path();

  // Page addresses.
  QString checkPage() const;       // https://host/InsideAppForParamService/WebForm2.aspx
  QString submissionPage() const;  // https://host/InsideAppForParamService/webform1.aspx
  QString uploadPage() const;      // https://uploadhost/yovralkkuploaddata
  QString eRegisterPage() const;   // http://site/eservicesbg/eregister
};

namespace PortalDefaults {
inline const char* kHost = "portal.zkf.bg";
inline const char* kUploadHost = "portal.zkf.bg";
inline const char* kERegisterSite = "www.zkf.bg";
}  // namespace PortalDefaults
