#pragma once
// Reading the ЛКК forms into the plain values that the store, the formal
// control and the portal request are made from.
#include "lkk/store/core/lkkform.h"

// frmReshLKK and its insured-person dialog (made with its empty contents when
// the user never opened it), LKKMode and the registration of the user.
LKKFormValues ReadLKKForms();
// frmReshenieLKKNullEnd: the decision to annul.
LKKAnnulValues ReadLKKAnnulForm();
