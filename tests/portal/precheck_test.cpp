// The pre-check at the portal: the stand-in portal's answers read in the real browser.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/core/cp1251.h"
#include "platform/core/msgbox.h"
#include "portal/core/request.h"
#include "portal/exchange.h"
#include "portal/paramquerybl.h"
#include "portaltest.h"
#include "common/ui/boxrows.h"
#include "sickleave/control/checkbl.h"
#include "sickleave/forms/frmBList2014Osiguren.h"
#include "sickleave/forms/frmNotes.h"
#include "sickleave/forms/frmTarvelist2014.h"

namespace {

// The query the portal received, decoded as the portal decodes it.
QMap<int, QString> received(const QString& line) {
  const int q = line.indexOf(QLatin1Char('?'));
  return DecodeRequestQuery(line.mid(q));
}

}  // namespace

TEST_F(PortalTest, PreCheckReadsTheAnswerPagesOfThePortal) {
  StandInPortal portal;
  ASSERT_TRUE(portal.running());
  usePortal(portal);
  FillSickLeaveForPortal();
  frmTarvelist2014& f = frmTarvelist2014::instance();

  const struct {
    const char* fixture;
    const char* result;
    bool issueWithdrawn;
  } rows[] = {
      // The text between "описание:" and the marker (as written, blanks and
      // all), as a failed control.
      {"check_refused_description.html", "Грешки при формалния контрол: Липсва диагноза. ", true},
      // No "описание:": the innermost element holding the marker, without it.
      {"check_refused_plain.html", "Грешки при формалния контрол: Отказ ", true},
      {"check_discrepancies.html", "Открити са следните несъответствия: Поле 45 празно", false},
      {"check_nothing.html", "", false},
      {"check_capitals.html", "Грешки при формалния контрол: Няма дата ", true},
      // The control knows its words only as written: the refusal still fails it.
      {"check_refused_capital_words.html",
       "Грешки при формалния контрол: ГРЕШКИ ПРИ ФОРМАЛНИЯ КОНТРОЛ - липсва дата ", true},
      // The certificate turned away: nothing was checked, and that fails the control.
      {"check_forbidden_capitals.html",
       "1Липсва сертификат! Грешки при формалния контрол в ЗКФ не са проверени.", true},
  };
  int asked = 0;
  for (const auto& r : rows) {
    portal.answer(QStringLiteral("WebForm2.aspx"), QString::fromLatin1(r.fixture));
    f.mnuGo->setEnabled(true);
    EXPECT_EQ(f.CheckBL_ZKF(), QString::fromUtf8(r.result)) << r.fixture;
    EXPECT_EQ(f.mnuGo->enabled(), !r.issueWithdrawn) << r.fixture;
    EXPECT_EQ(LastPreCheckFailed(), r.issueWithdrawn) << r.fixture;
    ASSERT_EQ(portal.queries().size(), ++asked);
  }

  // Every query carried exactly the values of the request, path and all.
  const QString line = portal.queries().last();
  EXPECT_TRUE(line.startsWith(QStringLiteral("/InsideAppForParamService/WebForm2.aspx?1=")));
  const QMap<int, QString> got = received(line);
  const QStringList want = ParamValuesBL();
  ASSERT_EQ(got.size(), 99);
  for (int i = 1; i <= 99; ++i) EXPECT_EQ(got[i], want[i - 1]) << "parameter " << i;

  // A refusal is on the page; then the portal keeps the next request
  // unanswered: the check reports no answer, not the earlier refusal.
  portal.answer(QStringLiteral("WebForm2.aspx"), QStringLiteral("check_refused_description.html"));
  f.CheckBL_ZKF();
  portal.hold(true);
  const auto clockRuns = moveClockWhenHeld(portal);
  const qint64 before = Clock::monotonicMs();
  f.mnuGo->setEnabled(true);
  EXPECT_EQ(f.CheckBL_ZKF(),
            QStringLiteral("1Няма отговор от портала на ЗКФ! Грешки при формалния контрол в ЗКФ не са проверени."));
  EXPECT_GE(Clock::monotonicMs() - before, 15000);
  EXPECT_TRUE(LastPreCheckFailed());
  portal.hold(false);
}

TEST_F(PortalTest, PreCheckWithoutClientCertificateIsRefusedByThePortal) {
  // No client certificate reaches the portal: it answers 403 "Forbidden.".
  StandInPortal portal(StandInPortal::NoClientCertificate);
  ASSERT_TRUE(portal.running());
  usePortal(portal);
  FillSickLeaveForPortal();
  frmTarvelist2014::instance().mnuGo->setEnabled(true);
  EXPECT_EQ(frmTarvelist2014::instance().CheckBL_ZKF(),
            QStringLiteral("1Липсва сертификат! Грешки при формалния контрол в ЗКФ не са проверени."));
  EXPECT_EQ(portal.queries().size(), 1);
  EXPECT_TRUE(LastPreCheckFailed());
  EXPECT_FALSE(frmTarvelist2014::instance().mnuGo->enabled());
}

TEST_F(PortalTest, PreCheckRefusesAnUntrustedServer) {
  StandInPortal portal(StandInPortal::UntrustedServer);
  ASSERT_TRUE(portal.running());
  usePortal(portal);
  portal.answer(QStringLiteral("WebForm2.aspx"), QStringLiteral("check_nothing.html"));
  FillSickLeaveForPortal();
  EXPECT_EQ(frmTarvelist2014::instance().CheckBL_ZKF(),
            QStringLiteral("1Сертификатът на сървъра на ЗКФ не е надежден - връзката е отказана! "
                           "Грешки при формалния контрол в ЗКФ не са проверени."));
  // The certificate was refused before anything was sent.
  EXPECT_TRUE(portal.queries().isEmpty());
  EXPECT_TRUE(LastPreCheckFailed());
}

// "Проверка в ЗКФ" on the entry form, at a portal that turns the doctor's
// certificate away: the control has not passed and "Издаване" stays off.
TEST_F(PortalTest, CheckAtTheFundWithoutAClientCertificateFailsTheControl) {
  InstallFormalControl();
  FillSickLeaveForPortal();
  // The sick leave made to pass the local rules: from the day of issue, home
  // treatment, a man's valid ЕГН, the employer's address and the position, no
  // notes, no commission.
  frmTarvelist2014& f = frmTarvelist2014::instance();
  SpreadOverRow(f.txtStartSick, QStringLiteral("160326"));
  SpreadOverRow(f.txtStartWork1, QStringLiteral("200326"));
  f.chkF->setValue(0);
  f.chkM->setValue(1);
  f.chkSickMode[0]->setValue(0);
  f.chkSickMode[4]->setValue(0);
  f.chkSickMode[2]->setValue(1);
  SpreadOverRow(f.txtSickModeDaysB, QString());
  SpreadOverRow(f.txtSickModeDaysSK, QString());
  SpreadOverRow(f.txtSickModeDaysD, QStringLiteral("005"));
  SpreadOverRow(f.txtEGN, QStringLiteral("8001010008"));
  SpreadOverRow(f.txtDataPregled, QString());
  SpreadOverRow(f.txtDataLKK, QString());
  f.txtLKKNom->setText(QString());
  f.txtNotice->setText(QString());
  frmBList2014Osiguren& o = frmBList2014Osiguren::instance();
  SpreadOverRow(o.txtAge, QStringLiteral("46"));
  o.txtFirmNasMiasto->setText(QStringLiteral("Пловдив"));
  o.txtActivity->setText(QStringLiteral("счетоводител"));
  frmNotes& n = frmNotes::instance();
  n.chkNote[0]->setValue(0);
  n.chkNote[3]->setValue(0);
  n.Command1_Click();
  // The newest report of the control.
  const auto lastReport = [this] {
    const QDir reports(appPath() + QStringLiteral("/Yovra/ErrFiles"));
    const QStringList files = reports.entryList({QStringLiteral("*.err")}, QDir::Files, QDir::Time);
    QFile report(files.isEmpty() ? QString() : reports.filePath(files.first()));
    return report.open(QIODevice::ReadOnly) ? cp1251::decode(report.readAll()) : QStringLiteral("(no report)");
  };
  {
    // With the certificate the portal has nothing to say: the control passes.
    StandInPortal portal;
    ASSERT_TRUE(portal.running());
    usePortal(portal);
    portal.answer(QStringLiteral("WebForm2.aspx"), QStringLiteral("check_nothing.html"));
    MsgBoxSeam::clearShown();
    ASSERT_TRUE(f.mnuCheckZKF->enabled());
    f.mnuCheckZKF->trigger();
    ASSERT_TRUE(BLCheckOK) << lastReport().toStdString();
    EXPECT_TRUE(f.mnuGo->enabled());
  }
  StandInPortal portal(StandInPortal::NoClientCertificate);
  ASSERT_TRUE(portal.running());
  usePortal(portal);
  MsgBoxSeam::clearShown();
  MsgBoxSeam::answerNext(vbNo);
  f.mnuCheckZKF->trigger();
  EXPECT_EQ(portal.queries().size(), 1);
  EXPECT_FALSE(BLCheckOK);
  EXPECT_FALSE(f.mnuGo->enabled());
  // The report names the refusal; the user is offered it, not told of a pass.
  ASSERT_EQ(MsgBoxSeam::texts().size(), 1);
  EXPECT_TRUE(MsgBoxSeam::texts()[0].startsWith(QStringLiteral("Файлът с установените грешки")))
      << MsgBoxSeam::texts()[0].toStdString();
  EXPECT_TRUE(lastReport()
                  .contains(QStringLiteral("1Липсва сертификат! Грешки при формалния контрол в ЗКФ не са проверени.")));
}
