#include "lkk/store/lkkstore.h"

#include "lkk/forms/frmReshLKK.h"
#include "lkk/forms/lkkhooks.h"
#include "lkk/store/core/lkkchecks.h"
#include "lkk/store/core/lkkfind.h"
#include "lkk/store/core/lkkrecord.h"
#include "lkk/store/frmSaveZKFLKK.h"
#include "lkk/store/lkkformread.h"
#include "lkk/store/lkkportal.h"
#include "common/core/shared.h"
#include "platform/ui/textviewer.h"
#include "portal/exchange.h"

namespace {

// The portal's answer through the decision form's pre-check: a refusal or no
// answer holds the words that fail the control.
LKKPortalAnswer portalCheck() {
  const QString answer = frmReshLKK::instance().CheckLKK_ZKF();
  return {answer, PortalFoundErrors(answer)};
}

}  // namespace

QString SaveLKKToDB(double mode, int& newNumber) {
  const LKKFormValues form = ReadLKKForms();
  return AppendLKKRecord(mode == 3 ? AnnulmentRecord(form, ReadLKKAnnulForm()) : DecisionRecord(form), newNumber);
}

QString CheckLKK(double mode) { return RunCheckLKK(ReadLKKForms(), mode, portalCheck, ShowTextFile); }

void InstallLKKStoreHooks() {
  // While the portal is awaited, a second check, a store write or a second
  // submission would run inside the first exchange: refused.
  LKKHooks::CheckLKK = [](double mode) {
    if (PortalExchange::running()) {
      PortalExchange::refuseWhileRunning();
      LKKCheckOK = false;
      return QStringLiteral("0");
    }
    return CheckLKK(mode);
  };
  LKKHooks::SaveLKKToDB = [](double mode, int& newNumber) {
    if (PortalExchange::running())
      return QStringLiteral("1Изчаква се отговор от портала на ЗКФ. Опитайте отново след малко.");
    return SaveLKKToDB(mode, newNumber);
  };
  LKKHooks::FindLKKInDB = FindLKKInDB;
  LKKHooks::CheckLKK_ZKF = [] { return LKKPreCheck().text; };
  LKKHooks::ShowSaveZKFLKK = [] {
    if (PortalExchange::running()) {
      PortalExchange::refuseWhileRunning();
      return;
    }
    frmSaveZKFLKK::instance().Show(vbModal);
  };
}
