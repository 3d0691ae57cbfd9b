#pragma once
// The formal control of an ЛКК decision: fifty-two rules on what the forms
// hold, their messages, the report file and the outcome.
#include <QString>
#include <functional>

#include "lkk/store/core/lkkform.h"

// The messages of the failed rules, in the order in which they failed, each
// after a line end except the first rule's (so the text begins with a line
// end when rule 1 passed).
QString LKKRuleMessages(const LKKFormValues& form);

// What the portal said of the decision.
struct LKKPortalAnswer {
  QString text;         // goes into the report as it is
  bool failed = false;  // the portal refused the decision or the certificate, or did not answer
};

// The whole control: the rules, in mode 1 the portal's check, LKKCheckOK, the
// pass message, the report file in Yovra/ErrFiles and the offer to open it.
// "0" when the control ran to its end (the outcome is LKKCheckOK), otherwise
// "1Грешка при проверка на реш. на ЛКК: " and the reason.
QString RunCheckLKK(const LKKFormValues& form, double mode, const std::function<LKKPortalAnswer()>& portalCheck,
                    const std::function<void(const QString& path)>& openReport);

// True when the text holds the words with which the portal reports errors of
// its own formal control.
bool PortalFoundErrors(const QString& answer);
