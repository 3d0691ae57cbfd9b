#include "lkk/store/lkkportal.h"

#include "lkk/forms/frmReshLKK.h"
#include "lkk/store/core/lkkanswer.h"
#include "lkk/store/core/lkkrequest.h"
#include "lkk/store/lkkformread.h"
#include "platform/core/clock.h"
#include "portal/core/answerpage.h"
#include "portal/core/portalsettings.h"
#include "portal/exchange.h"

namespace {

// The portal's check page is read as soon as this request's page has arrived,
// and not later than this.
constexpr double kCheckSeconds = 5;

}  // namespace

QString LKKPortalPage(const char* page) {
  return QStringLiteral("https://") + PortalSettings::load().portalHost + QLatin1String(kLKKServicePath) +
         QLatin1String(page);
}

LKKPortalAnswer LKKPreCheck() {
  if (PortalExchange::running()) {
    PortalExchange::refuseWhileRunning();
    return LKKNotChecked(PortalTexts::kNoAnswer);
  }
  PortalExchange::Guard guard;
  frmReshLKK& form = frmReshLKK::instance();
  const QString address =
      LKKPortalPage(kLKKCheckPage) + ParamQueryLKK(ReadLKKForms(), LKKRequestKind::Check, Clock::now());
  using PortalExchange::Outcome;
  const Outcome got = PortalExchange::OpenAndWait(*form.wbSaveZKFLKK, address, kCheckSeconds,
                                                  [] { return frmReshLKK::isLoaded(); });
  // No page of this request: neither a pass nor a refusal, and never an older page.
  if (got != Outcome::PageArrived)
    return LKKNotChecked(got == Outcome::UntrustedServer ? PortalTexts::kBadServerCertificate
                                                         : PortalTexts::kNoAnswer);
  const LKKPortalAnswer answer = LKKCheckAnswer(form.wbSaveZKFLKK->elementTexts());
  if (answer.failed) form.mnuReshSave->setEnabled(false);
  return answer;
}
