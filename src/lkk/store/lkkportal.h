#pragma once
// The decision's exchange with the portal's ЛКК service.
#include <QString>

#include "lkk/store/core/lkkchecks.h"

// "https://<portal host>/InsideAppForParamServiceLKK/<page>" from the portal settings.
QString LKKPortalPage(const char* page);

// The portal's check of the decision in the forms, in the decision form's
// hidden browser: this navigation's page, read when it has arrived (at most
// five seconds). A refusal withdraws "Запис".
LKKPortalAnswer LKKPreCheck();
