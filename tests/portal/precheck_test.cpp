// The pre-check at the portal: the stand-in portal's answers read in the real browser.
#include <gtest/gtest.h>

#include "portal/core/request.h"
#include "portal/exchange.h"
#include "portal/paramquerybl.h"
#include "portaltest.h"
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
      // The text between "описание:" and the marker, as a failed control.
      {"check_refused_description.html", "Грешки при формалния контрол: Липсва диагноза.", true},
      // No "описание:": the innermost element holding the marker, without it.
      {"check_refused_plain.html", "Грешки при формалния контрол: Отказ ", true},
      {"check_discrepancies.html", "Открити са следните несъответствия: Поле 45 празно", false},
      {"check_nothing.html", "", false},
      {"check_capitals.html", "Грешки при формалния контрол: Няма дата", true},
      // The control knows its words only as written: the refusal still fails it.
      {"check_refused_capital_words.html",
       "Грешки при формалния контрол: ГРЕШКИ ПРИ ФОРМАЛНИЯ КОНТРОЛ - липсва дата", true},
      {"check_forbidden_capitals.html", "1Липсва сертификат!", false},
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
  moveClockWhenHeld(portal);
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
  EXPECT_EQ(frmTarvelist2014::instance().CheckBL_ZKF(), QStringLiteral("1Липсва сертификат!"));
  EXPECT_EQ(portal.queries().size(), 1);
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
