/*
 * Reads the correction form's boxes and passes their texts to CorrectionInputProblem, which holds
 * the rules and the messages.
 */
#include "sickleave/forms/blnullchecks.h"

#include "sickleave/core/blnullrules.h"
#include "sickleave/forms/blnullrows.h"
#include "sickleave/forms/frmBLNull.h"

QString CorrectionFormProblem() {
  frmBLNull& f = frmBLNull::instance();
  return CorrectionInputProblem(BLNullRows::Texts(f.txtKelv), BLNullRows::Texts(f.txtBolnicaNom),
                                f.txtReasonDel->Text());
}
