#include "portal/submissiondialog.h"

#include <QDir>
#include <QFileInfo>

#include "platform/core/msgbox.h"
#include "platform/core/submittedmarks.h"

namespace SubmissionDialog {

void ReportUnsavedMark(const QString& storePath, int number, bool decision, const QString& reason) {
  const auto word = [decision](const char* sickLeave, const char* lkk) {
    return QString::fromUtf8(decision ? lkk : sickLeave);
  };
  QString text = word("Болничният лист е приет", "Решението на ЛКК е прието") +
                 QStringLiteral(" от портала на ЗКФ, но отбелязването, че е ") + word("подаден", "подадено") +
                 QStringLiteral(", не можа да бъде записано в локалната БД:\r\n") + reason.trimmed() +
                 QStringLiteral("\r\n");
  QString error;
  if (SubmittedMarks::Keep(storePath, number, error))
    text += QStringLiteral("Отбелязването ще бъде записано при следващото стартиране на програмата или преди "
                           "следващия експорт, така че ") +
            word("болничният лист няма да бъде експортиран", "решението няма да бъде експортирано") +
            QStringLiteral(" повторно.");
  else
    text += error + QStringLiteral("\r\nАко ") + word("болничният лист", "решението") +
            QStringLiteral(" попадне в следващия експорт, не го подавайте в ЗКФ втори път.");
  MsgBox(text, vbExclamation);
}

}  // namespace SubmissionDialog
