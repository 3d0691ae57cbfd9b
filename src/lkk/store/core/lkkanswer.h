#pragma once
// Reading the portal's answer pages for an ЛКК decision. A page is the
// rendered text of each of its elements in document order; the first element
// (the whole document) is never looked at.
#include <QString>
#include <QStringList>

#include "lkk/store/core/lkkchecks.h"
#include "lkk/store/core/lkkform.h"

// The sentence with which the portal refuses a decision.
inline const QString kLKKRefusalMarker =
    QStringLiteral("**********Решението на ЛКК не може да бъде записано!**********");

// Scans the elements from the second on. True when one holds the marker (with
// or without its asterisks, any letter case): answer is then the portal's
// description (the text between "описание:" and the marker), or the element's
// text without the marker. Otherwise discrepancies takes the last element
// with "описание:", and a "Forbidden." page sets certMsg and ends the scan.
bool ParseAnswerPageLKK(const QStringList& elements, const QString& marker, QString& answer, QString& certMsg,
                        QString& discrepancies);

// The pre-check's answer from the page of this navigation. A refusal's text
// always holds the words that fail the formal control.
LKKPortalAnswer LKKCheckAnswer(const QStringList& elements);
// No page of this navigation arrived (why: no answer, an untrusted server):
// nothing was checked, which fails the control.
LKKPortalAnswer LKKNotChecked(const QString& why);

// The portal's confirmation of a submitted decision (its next-to-last letter
// is a Latin "o", as the portal writes it).
QString LKKConfirmationSentence(const LKKFormValues& form);

// True when an element from the second on holds the sentence, any letter case.
bool CheckSaveZKFLKK(const QStringList& elements, const QString& sentence);
