#include "reports/makespravka.h"

#include "common/core/shared.h"
#include "platform/ui/app.h"
#include "platform/ui/busywork.h"
#include "reports/core/spravka.h"
#include "reports/rptBigReport.h"

QString MakeSpravka(const QString& kind, const QString& value1, const QString& value2, const QString& value3) {
  // A whole store takes about a second to read: the windows stay painted meanwhile.
  Spravka s;
  const QString institution = ClientMedInsRegNumber;
  RunBusy([&] { s = BuildSpravka(kind, value1, value2, value3, institution); });
  if (s.status.startsWith(QLatin1Char('1'))) return s.status;
  // Every showing starts from the window as designed, so the title carries one criterion line.
  rptBigReport::unload();
  rptBigReport& report = rptBigReport::instance();
  report.setDataSource(s.table);
  report.setOrientation(QPageLayout::Landscape);
  if (!s.criterion.isEmpty()) report.setLabel25Caption(report.Label25Caption() + QStringLiteral("\r\n") + s.criterion);
  SetHourglass(false);
  report.Show(vbModal);
  return s.status;
}
