/*
 * Composes and shows the warning for a record that the portal accepted but the local store could
 * not mark. The first part states what happened and why; SubmittedMarks::Keep then tries to
 * preserve the mark, and its result decides the closing advice. The message box comes last, so the
 * user reads the final state.
 */
#include "portal/submissiondialog.h"

#include <QDir>
#include <QFileInfo>

#include "platform/core/msgbox.h"
#include "platform/core/submittedmarks.h"

namespace SubmissionDialog {

void ReportUnsavedMark(const QString& storePath, int number, int exportedPos, bool decision, const QString& reason) {
  // Picks the wording by record type, because the two Bulgarian nouns differ in gender and the
  // words agreeing with them change too.
  const auto word = [decision](const char* sickLeave, const char* lkk) {
    return QString::fromUtf8(decision ? lkk : sickLeave);
  };
  QString text = word("Болничният лист е приет", "Решението на ЛКК е прието") +
                 QStringLiteral(" от портала на ЗКФ, но отбелязването, че е ") + word("подаден", "подадено") +
                 QStringLiteral(", не можа да бъде записано в локалната БД:\r\n") + reason.trimmed() +
                 QStringLiteral("\r\n");
  QString error;
  // The attempt is made here, while the text is being built; error is used only in the Failed
  // case.
  switch (SubmittedMarks::Keep(storePath, number, exportedPos, error)) {
    case SubmittedMarks::Keeping::Kept:
      text += QStringLiteral("Отбелязването ще бъде записано при следващото стартиране на програмата или преди "
                             "следващия експорт, така че ") +
              word("болничният лист няма да бъде експортиран", "решението няма да бъде експортирано") +
              QStringLiteral(" повторно.");
      break;
    case SubmittedMarks::Keeping::Exported:
      text += QStringLiteral("Междувременно друго копие на програмата е експортирало ") +
              word("болничния лист", "решението") +
              QStringLiteral(" във файл за ЗКФ; при подаването на този файл не го подавайте в ЗКФ втори път.");
      break;
    case SubmittedMarks::Keeping::Failed:
      text += error + QStringLiteral("\r\nАко ") + word("болничният лист", "решението") +
              QStringLiteral(" попадне в следващия експорт, не го подавайте в ЗКФ втори път.");
      break;
  }
  MsgBox(text, vbExclamation);
}

}  // namespace SubmissionDialog
