// The pre-check at the portal and the exchange guard.
#include <QPointer>

#include "common/core/shared.h"
#include "platform/core/msgbox.h"
#include "platform/ui/app.h"
#include "platform/ui/browser.h"
#include "portal/core/answerpage.h"
#include "portal/core/portalsettings.h"
#include "portal/exchange.h"
#include "portal/paramquerybl.h"
#include "sickleave/forms/frmBLNull.h"
#include "sickleave/forms/frmTarvelist2014.h"

namespace {
// A counter rather than a flag: if guards nest, the count goes 1, 2, 1 and running() stays true
// until the outermost one is gone.
int g_running = 0;
bool g_lastPreCheckFailed = false;
}  // namespace

namespace PortalExchange {

bool running() { return g_running > 0; }

void refuseWhileRunning() {
  MsgBox(QStringLiteral("Изчаква се отговор от портала на ЗКФ. Опитайте отново след малко."));
}

// The count is tied to the guard's lifetime, so every return path of the holder releases it.
Guard::Guard() { ++g_running; }
Guard::~Guard() { --g_running; }

Outcome OpenAndWait(Browser& b, const QString& address, double seconds, const std::function<bool()>& holderLoaded) {
  b.Navigate(address);
  return WaitForPage(b, seconds, holderLoaded);
}

Outcome WaitForPage(Browser& b, double seconds, const std::function<bool()>& holderLoaded) {
  // Events are handled during the wait, so the window can be closed and the browser destroyed
  // under this call. The QPointer then turns null, and gone() must be tested before each use of b.
  const QPointer<QWidget> alive(b.widget());
  const auto gone = [&] { return !alive || !holderLoaded(); };
  WaitUntil(seconds, [&] { return gone() || b.pageArrived() || b.navigationFailed(); });
  // Tested again before b is read, because the wait may have ended for this very reason.
  if (gone() || ProgramEnding()) return Outcome::BrowserGone;
  if (b.pageArrived()) return Outcome::PageArrived;
  // A timeout and a failed navigation both end here; only a refused certificate is told apart.
  return b.certificateRefused() ? Outcome::UntrustedServer : Outcome::NoAnswer;
}

}  // namespace PortalExchange

bool ParseAnswerPage(frmTarvelist2014& f, const QString& marker, QString& answer, QString& certMsg,
                     QString& discrepancies) {
  return ParseAnswerTexts(f.wbSaveZKF->elementTexts(), marker, answer, certMsg, discrepancies);
}

bool LastPreCheckFailed() { return g_lastPreCheckFailed; }

namespace {
// A failed pre-check takes "Издаване" back, here and on the correction form.
void withdrawIssue() {
  // Each form is touched only while loaded, since either may have been closed during the wait. The
  // correction form takes part in mode 2 only.
  if (frmTarvelist2014::isLoaded()) frmTarvelist2014::instance().mnuGo->setEnabled(false);
  if (BLMode == 2 && frmBLNull::isLoaded()) frmBLNull::instance().mnuGo->setEnabled(false);
}
}  // namespace

QString RunCheckBL_ZKF() {
  frmTarvelist2014& f = frmTarvelist2014::instance();
  // Must come before the guard below, which would itself make running() true. A nested call gets a
  // failing answer at once and starts no navigation, leaving the outer request's page alone.
  if (PortalExchange::running()) {
    PortalExchange::refuseWhileRunning();
    g_lastPreCheckFailed = true;
    return QStringLiteral("1") + PortalTexts::kNoAnswer + QLatin1Char(' ') + PortalTexts::kNotChecked;
  }
  PortalExchange::Guard guard;
  g_lastPreCheckFailed = true;  // until the portal's page says otherwise
  // The query is built from the forms as they stand now; the answer is awaited for up to 15
  // seconds.
  const QString address = PortalSettings::load().checkPage() + ParamQueryBL();
  const PortalExchange::Outcome got = PortalExchange::OpenAndWait(*f.wbSaveZKF, address, 15, [] { return frmTarvelist2014::isLoaded(); });
  if (got != PortalExchange::Outcome::PageArrived) {
    // No page of this request: neither a pass nor a refusal, and never an older page.
    withdrawIssue();
    // The leading 1 marks the failure, followed by the reason and the note that nothing was
    // checked.
    return QStringLiteral("1") +
           (got == PortalExchange::Outcome::UntrustedServer ? PortalTexts::kBadServerCertificate
                                                            : PortalTexts::kNoAnswer) +
           QLatin1Char(' ') + PortalTexts::kNotChecked;
  }
  QString answer, certMsg, discrepancies;
  const bool refused = ParseAnswerPage(f, PortalTexts::kRefusalMarker, answer, certMsg, discrepancies);
  // A page refused for want of the certificate checked nothing either.
  g_lastPreCheckFailed = refused || CertificateRefused(refused, certMsg);
  // The flag also covers a certificate problem, so issuing can be withdrawn even when refused is
  // false.
  if (g_lastPreCheckFailed) withdrawIssue();
  const QString result = PreCheckResult(refused, answer, certMsg, discrepancies);
  // Only a refusal goes through FailingControl; any other result, discrepancies included, is
  // returned as PreCheckResult composed it.
  return refused ? FailingControl(result) : result;
}
