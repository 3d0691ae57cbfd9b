#pragma once
// Reading the portal's answer pages. A page is given as the texts of its
// elements in document order (element 0, the document's root, is never read):
// the pre-check reads their inner text, the submission their inner HTML.
#include <QString>
#include <QStringList>

namespace PortalTexts {
// The portal's words for a sick leave it refuses.
inline const QString kRefusalMarker =
    QStringLiteral("**********Болничният лист не може да бъде записан!**********");
inline const QString kDescription = QStringLiteral("описание:");
inline const QString kDiscrepancySeparator = QStringLiteral(", описание:");
inline const QString kDiscrepancyHeading = QStringLiteral("Открити са следните несъответствия: ");
inline const QString kForbidden = QStringLiteral("Forbidden.");
inline const QString kNoCertificate = QStringLiteral("Липсва сертификат!");
// The control's own words that fail it.
inline const QString kFormalControlErrors = QStringLiteral("Грешки при формалния контрол");
// What the user is told when no page of this request arrived in time.
inline const QString kNoAnswer = QStringLiteral("Няма отговор от портала на ЗКФ!");
// Said after a missing answer; holds the control's words, so the control fails.
inline const QString kNotChecked = QStringLiteral("Грешки при формалния контрол в ЗКФ не са проверени.");
// The portal's server certificate was not trusted: the connection was refused.
inline const QString kBadServerCertificate =
    QStringLiteral("Сертификатът на сървъра на ЗКФ не е надежден - връзката е отказана!");
}  // namespace PortalTexts

// The walk over a pre-check answer page. Returns true when an element holds
// the refusal marker; answer is then the portal's description (the text between
// "описание:" and the marker, or the marker element's text without the
// marker). certMsg gets "Липсва сертификат!" when an element holds
// "Forbidden." and the walk stops there; discrepancies gets the heading and
// the last element's discrepancy lines. Comparisons ignore letter case.
bool ParseAnswerTexts(const QStringList& innerTexts, const QString& marker, QString& answer, QString& certMsg,
                      QString& discrepancies);

// The control fails on its own words in the answer (as written, letter case
// and all); a refusal must fail it whatever the portal wrote, so they are put
// in front of a refusal's text that lacks them.
QString FailingControl(const QString& text);

// The portal turned the request away for want of the user's certificate
// (no refusal marker, a certificate message): nothing was checked.
bool CertificateRefused(bool refused, const QString& certMsg);

// The pre-check's result from the walk: the answer when refused, else "1" and
// the certificate message (if any) followed by the discrepancy text. After a
// certificate refusal the words that nothing was checked follow, which fail
// the control as a missing answer does.
QString PreCheckResult(bool refused, const QString& answer, const QString& certMsg, const QString& discrepancies);

// The submission's confirmation: true when an element's inner HTML holds the
// sentence (ignoring case); certMsg becomes "1Липсва сертификат!" when an
// element holds "Forbidden".
bool FindConfirmation(const QStringList& innerHtmls, const QString& sentence, QString& certMsg);

// "Болничен лист с номер … за ЕГН … е записан в системата на ЗКФ и може да бъде отпечатан!"
QString ConfirmationSentence(const QString& number, const QString& egn);
