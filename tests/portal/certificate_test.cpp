// The user's certificate from a PKCS#12 file named in the settings.
#include <gtest/gtest.h>

#include "platform/core/msgbox.h"
#include "platform/web/webbrowser.h"
#include "portaltest.h"
#include "sickleave/forms/frmTarvelist2014.h"

TEST_F(PortalTest, CertificateFileIsOpenedWithAPasswordAskedOnceAndNeverKept) {
  StandInPortal portal;
  ASSERT_TRUE(portal.running());
  const QString ini = QStringLiteral("[Portal]\nHost=%1\n[Certificate]\nPkcs12File=%2\n")
                          .arg(portal.host(), TestPki::folder() + QStringLiteral("/client.p12"));
  writeFile(QStringLiteral("Yovra/ServiceFolder/YovraPortal.ini"), ini.toUtf8());
  portal.answer(QStringLiteral("WebForm2.aspx"), QStringLiteral("check_nothing.html"));
  FillSickLeaveForPortal();
  MsgBoxSeam::clearShown();

  // A wrong password: the user is told, nothing is kept; the check still runs.
  QStringList asked;
  WebBrowser::setPasswordPrompt([&](const QString& file, QString& password) {
    asked << file;
    password = QStringLiteral("wrong");
    return true;
  });
  EXPECT_EQ(frmTarvelist2014::instance().CheckBL_ZKF(), QString());
  frmTarvelist2014::instance().CheckBL_ZKF();
  EXPECT_EQ(asked.size(), 1);  // asked when first needed, once
  EXPECT_EQ(MsgBoxSeam::texts(),
            QStringList({"Сертификатът не може да бъде прочетен (грешна парола или повреден файл)."}));
  // The right password opens it; the settings never hold it.
  Forms::unloadAll();
  WebBrowser::setPasswordPrompt([&](const QString&, QString& password) {
    password = QStringLiteral("test");
    return true;
  });
  FillSickLeaveForPortal();
  MsgBoxSeam::clearShown();
  EXPECT_EQ(frmTarvelist2014::instance().CheckBL_ZKF(), QString());
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty());
  EXPECT_EQ(readFile(QStringLiteral("Yovra/ServiceFolder/YovraPortal.ini")), ini.toUtf8());
  WebBrowser::setPasswordPrompt(nullptr);
}
