#include "lkk/store/lkkstore.h"

#include "lkk/forms/frmReshLKK.h"
#include "lkk/forms/lkkhooks.h"
#include "lkk/store/core/lkkchecks.h"
#include "lkk/store/core/lkkfind.h"
#include "lkk/store/core/lkkrecord.h"
#include "lkk/store/lkkformread.h"
#include "platform/ui/textviewer.h"

namespace {

// The portal's answer through the decision form's pre-check. Without the
// portal part nothing was checked there, which is never a pass.
LKKPortalAnswer portalCheck() {
  if (!LKKHooks::CheckLKK_ZKF)
    return {QStringLiteral("Проверката в ЗКФ не е достъпна: тази част от програмата все още не е инсталирана."),
            true};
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
  LKKHooks::SaveLKKToDB = SaveLKKToDB;
  LKKHooks::FindLKKInDB = FindLKKInDB;
  LKKHooks::CheckLKK = CheckLKK;
}
