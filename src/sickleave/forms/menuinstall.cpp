#include "sickleave/forms/menuinstall.h"

#include "common/core/shared.h"
#include "registration/frmBigForm.h"
#include "registration/menuhooks.h"
#include "sickleave/forms/blroutines.h"
#include "sickleave/forms/frmBLNull.h"
#include "sickleave/forms/frmBLNullEnd.h"
#include "sickleave/forms/frmBList2014Osiguren.h"
#include "sickleave/forms/frmTarvelist2014.h"

namespace {

void openIssue(const QString& nextNum, int diapNum) { frmTarvelist2014::Open(nextNum, diapNum); }

// The correction screen: the correction form at the frame's top left, the
// entry form with the new number right below it; a new sick leave is started
// only through the main menu while the correction is open.
void openCorrection(const QString& nextNum, int diapNum) {
  frmBLNull& corr = frmBLNull::instance();
  corr.Show();
  corr.setTop(0);
  corr.setLeft(0);
  frmTarvelist2014::Open(nextNum, diapNum);
  frmTarvelist2014& entry = frmTarvelist2014::instance();
  entry.setTop(corr.Top() + corr.Height() + 20);
  entry.setLeft(0);
  entry.mnuNewKelv->setEnabled(false);
  corr.mnuNewKelv->setEnabled(false);
  // The user starts with the sick leave to be replaced.
  corr.Show();
}

void openAnnulment() {
  ClearFormBL();
  frmTarvelist2014::unload();
  if (frmBigForm::isLoaded()) frmBigForm::instance().Unload();
  frmBLNull::unload();
  frmBList2014Osiguren::unload();
  BLMode = 3;
  frmBLNullEnd::instance().Show(vbModal);
}

}  // namespace

void InstallSickLeaveMenuHooks() {
  MenuHooks::openIssue = openIssue;
  MenuHooks::openCorrection = openCorrection;
  MenuHooks::openAnnulment = openAnnulment;
}
