/*
 * Judges the portal's answers from plain lists of element texts, without a browser. For the
 * pre-check, ParseAnswerTexts collects the refusal, the certificate message and the discrepancies,
 * and PreCheckResult joins them into one string; FindConfirmation looks for the submission's
 * success sentence instead.
 */
#include "portal/core/answerpage.h"

namespace {

bool holds(const QString& text, const QString& what) { return text.contains(what, Qt::CaseInsensitive); }

QString withoutMarker(QString text, const QString& marker) {
  return text.remove(marker);  // exact, as the portal writes it
}

// The portal's description: what stands between "описание:" and the marker,
// as the portal wrote it (the blank after the colon too).
QString describedRefusal(const QString& text, const QString& marker) {
  // The caller has already found "описание:" in the text, so d is not -1. Without a marker after
  // it, everything up to the end is taken.
  const int d = text.indexOf(PortalTexts::kDescription, 0, Qt::CaseInsensitive);
  const int from = d + PortalTexts::kDescription.size();
  const int m = text.indexOf(marker, from, Qt::CaseInsensitive);
  const QString between = m >= 0 ? text.mid(from, m - from) : text.mid(from);
  return withoutMarker(between, marker);
}

}  // namespace

bool ParseAnswerTexts(const QStringList& innerTexts, const QString& marker, QString& answer, QString& certMsg,
                      QString& discrepancies) {
  answer.clear();
  bool found = false;
  for (int i = 1; i < innerTexts.size(); ++i) {
    const QString& t = innerTexts[i];
    if (holds(t, marker)) {
      found = true;
      if (holds(t, PortalTexts::kDescription)) {
        answer = describedRefusal(t, marker);
        return true;
      }
      // The walk goes on: outer elements come before those inside them, so a later, narrower match
      // may replace this text or bring the description.
      answer = withoutMarker(t, marker);
    } else if (holds(t, PortalTexts::kDescription)) {
      QString lines = t;
      lines.remove(PortalTexts::kDiscrepancySeparator);
      discrepancies = PortalTexts::kDiscrepancyHeading + lines;
    }
    if (holds(t, PortalTexts::kForbidden)) {
      certMsg = PortalTexts::kNoCertificate;
      break;
    }
  }
  return found;
}

// Exactly one blank follows the colon for both "ЕГН" and " ЕГН": each gives "Грешки при формалния
// контрол: ЕГН".
QString FailingControl(const QString& text) {
  if (text.contains(PortalTexts::kFormalControlErrors)) return text;
  // The portal's description keeps the blank it begins with.
  return PortalTexts::kFormalControlErrors + (text.startsWith(QLatin1Char(' ')) ? QStringLiteral(":") : QStringLiteral(": ")) +
         text;
}

bool CertificateRefused(bool refused, const QString& certMsg) { return !refused && !certMsg.trimmed().isEmpty(); }

QString PreCheckResult(bool refused, const QString& answer, const QString& certMsg, const QString& discrepancies) {
  // A refusal outweighs the other findings. Otherwise a page with neither certificate message nor
  // discrepancies gives an empty string, and discrepancies alone carry no leading "1".
  if (refused) return answer;
  QString result;
  if (!certMsg.trimmed().isEmpty()) result = QStringLiteral("1") + certMsg;
  if (!discrepancies.trimmed().isEmpty()) result += discrepancies;
  if (CertificateRefused(refused, certMsg)) result += QLatin1Char(' ') + PortalTexts::kNotChecked;
  return result;
}

bool FindConfirmation(const QStringList& innerHtmls, const QString& sentence, QString& certMsg) {
  for (int i = 1; i < innerHtmls.size(); ++i) {
    if (holds(innerHtmls[i], sentence)) return true;
    // No stop here: a later element may still hold the sentence, and then true is returned with
    // certMsg already set.
    if (holds(innerHtmls[i], QStringLiteral("Forbidden"))) certMsg = QStringLiteral("1") + PortalTexts::kNoCertificate;
  }
  return false;
}

QString ConfirmationSentence(const QString& number, const QString& egn) {
  return QStringLiteral("Болничен лист с номер ") + number + QStringLiteral(" за ЕГН ") + egn +
         QStringLiteral(" е записан в системата на ЗКФ и може да бъде отпечатан!");
}
