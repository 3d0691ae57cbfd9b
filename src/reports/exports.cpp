#include "reports/exports.h"

#include <QDir>

#include "common/core/shared.h"
#include "platform/core/clock.h"
#include "platform/core/diskio.h"
#include "platform/core/msgbox.h"
#include "reports/core/exportfile.h"

namespace {

void Report(const ExportResult& r, const QString& what, const QString& failure) {
  switch (r.outcome) {
    case ExportResult::Written:
      MsgBox(QStringLiteral("Екоспортирани са ") + QString::number(r.count) + what +
                 QDir::toNativeSeparators(r.path),
             vbOKOnly);
      break;
    case ExportResult::Nothing: MsgBox(QStringLiteral("Липсват данни за експорт!"), vbOKOnly); break;
    // The message alone: the cause would name files the user never sees. A
    // full disk is the one cause the user can mend, and is told with the file.
    case ExportResult::Failed:
      MsgBox(diskio::saysDiskFull(r.error) ? failure + QStringLiteral("\r\n") + r.error : failure, vbOKOnly);
      break;
  }
}

}  // namespace

void ExportBL() {
  Report(ExportBLRecords(ClientMedInsRegNumber, Clock::now()), QStringLiteral(" БЛ във файл "),
         QStringLiteral("Възникна грешка. Данните не са експортирани."));
}

void ExportLKK() {
  Report(ExportLKKRecords(ClientMedInsRegNumber, Clock::now()), QStringLiteral(" Тамбри във файл "),
         QStringLiteral("Възникна грешка. Данните не са експортирани."));
}

void ExportBL2(const QString& number, int recordNumber, int state) {
  Report(ExportBLRecordAgain(number, recordNumber, state, ClientMedInsRegNumber, Clock::now()),
         QStringLiteral(" БЛ във файл "), QStringLiteral("Възникна грешка. Данните не са експортирани 2."));
}
