/*
 * Reads the texts of a portal page as a verdict on an ЛКК decision. LKKCheckAnswer looks for the
 * refusal marker through ParseAnswerPageLKK, has PreCheckResult word the outcome and marks it
 * failed on a refusal or a missing certificate, while LKKNotChecked supplies the failed answer
 * when there is no page to read. For a submitted decision, CheckSaveZKFLKK searches the page for
 * the sentence that LKKConfirmationSentence builds from the form.
 */
#include "lkk/store/core/lkkanswer.h"

#include "portal/core/answerpage.h"

namespace {

using PortalTexts::kDescription;

QString withoutAsterisks(QString marker) { return marker.remove(QLatin1Char('*')); }

// The portal's description: what stands between the first "описание:" and
// the marker that follows it, as the portal wrote it (the blank after the colon too).
QString description(const QString& text, const QString& marker) {
  // The caller has already found the word in this text; without it indexOf gives -1 and the cut
  // would start at a meaningless place.
  const int from = int(text.indexOf(kDescription, 0, Qt::CaseInsensitive)) + kDescription.size();
  int to = int(text.indexOf(marker, from, Qt::CaseInsensitive));
  if (to < 0) to = int(text.indexOf(withoutAsterisks(marker), from, Qt::CaseInsensitive));
  // When no marker follows the description, everything up to the end of the element is taken.
  QString answer = to < 0 ? text.mid(from) : text.mid(from, to - from);
  return answer.remove(marker);
}

}  // namespace

bool ParseAnswerPageLKK(const QStringList& elements, const QString& marker, QString& answer, QString& certMsg,
                        QString& discrepancies) {
  // Only answer is cleared here; certMsg and discrepancies keep what the caller passed in, so they
  // must arrive empty.
  answer.clear();
  for (int i = 1; i < elements.size(); ++i) {
    const QString& t = elements[i];
    if (t.contains(marker, Qt::CaseInsensitive) || t.contains(withoutAsterisks(marker), Qt::CaseInsensitive)) {
      if (t.contains(kDescription, Qt::CaseInsensitive))
        answer = description(t, marker);
      else
        answer = QString(t).remove(marker);
      return true;
    }
    if (t.contains(kDescription, Qt::CaseInsensitive))
      discrepancies = PortalTexts::kDiscrepancyHeading + QString(t).remove(PortalTexts::kDiscrepancySeparator);
    if (t.contains(PortalTexts::kForbidden, Qt::CaseInsensitive)) {
      // The result is false, as for a page without the marker; certMsg is what tells the two
      // apart.
      certMsg = PortalTexts::kNoCertificate;
      return false;
    }
  }
  return false;
}

LKKPortalAnswer LKKCheckAnswer(const QStringList& elements) {
  QString answer, certMsg, discrepancies;
  const bool refused = ParseAnswerPageLKK(elements, kLKKRefusalMarker, answer, certMsg, discrepancies);
  QString text = PreCheckResult(refused, answer, certMsg, discrepancies);
  // The refusal fails the control whatever words the portal used.
  if (refused) text = FailingControl(text);
  // A page refused for want of the certificate checked nothing: it fails too.
  return {text, refused || CertificateRefused(refused, certMsg)};
}

LKKPortalAnswer LKKNotChecked(const QString& why) {
  return {QStringLiteral("1") + why + QLatin1Char(' ') + PortalTexts::kNotChecked, true};
}

QString LKKConfirmationSentence(const LKKFormValues& f) {
  // Date boxes 0 5 0 3 2 0 2 4 read as 05-03-2024.
  return QStringLiteral("Решение на ЛКК с номер ") + f.txtReshNom + QStringLiteral(" от дата ") +
         JoinedAsTyped(f.txtPer1, 0, 2) + QLatin1Char('-') + JoinedAsTyped(f.txtPer1, 2, 2) + QLatin1Char('-') +
         JoinedAsTyped(f.txtPer1, 4, 4) + QStringLiteral(" г. ") +
         QStringLiteral("е записано в системата на ЗКФ и може да бъде отпечатан") + QLatin1Char('o') +
         QLatin1Char('!');
}

bool CheckSaveZKFLKK(const QStringList& elements, const QString& sentence) {
  for (int i = 1; i < elements.size(); ++i)
    if (elements[i].contains(sentence, Qt::CaseInsensitive)) return true;
  return false;
}
