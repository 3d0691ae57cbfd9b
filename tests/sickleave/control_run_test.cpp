// One run of the formal control: the outcome, the report file with its name
// and bytes, the offer to open it, the portal mode, failures, and the check
// commands of the entry and the correction form driven through the windows.
#include <QFile>
#include <stdexcept>

#include "control_fixture.h"
#include "platform/core/cp1251.h"
#include "platform/ui/textviewer.h"
#include "sickleave/control/blsheetreader.h"
#include "sickleave/control/checkbl.h"
#include "sickleave/control/core/blrules.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }
// Both texts are compared with raw report bytes and with message boxes, so a reworded rule in the
// control breaks these tests until it is changed here too.
const QString kAmbList = S("Не е въведен № на амбулаторен лист.");
const QString kAddress = S("Не е попълнен адрес на издалия болничния лист.");
// The name joins the sick leave number, "_ErrResults_" and the date and time of the run. The
// comparisons hold only while the control sees 16-03-2026 10:00:00 as the current time.
const QString kReportName = QStringLiteral("E20260000123_ErrResults_16-03-2026 10_00_00.err");

// reportPath builds the full path the control should return, while report reads the same file
// through a path relative to the application folder. Both repeat "Yovra/ErrFiles/", so a move of
// the folder has to be made in both.
class ControlRun : public ControlTest {
 protected:
  QString reportPath(const QString& name = kReportName) const {
    return appPath() + QStringLiteral("/Yovra/ErrFiles/") + name;
  }
  QByteArray report(const QString& name = kReportName) const {
    return readFile(QStringLiteral("Yovra/ErrFiles/") + name);
  }
  static QString offer(const QString& path) {
    return S("Файлът с установените грешки се намира в ") + path + S(".\r\nЖелаете ли да го отворите?");
  }
};

TEST_F(ControlRun, FailedControlWritesTheReportByteForByteAndOpensItOnYes) {
  fillValid(Issuer::Doctor);
  f().txtNomAmbList->setText("");
  f().txtBolNasMiasto->setText("");
  // The answer is queued before check(), because the question appears and is answered inside that
  // call.
  MsgBoxSeam::answerNext(vbYes);
  const Outcome out = check();

  EXPECT_FALSE(out.passed);
  EXPECT_EQ(out.reportPath, reportPath());
  // The heading, an empty line, one line per message, a last line with the end mark alone.
  const QByteArray expected =
      cp1251::encode(S("Открити са следните грешки:\r\n\r\n") + kAmbList + "\r\n" + kAddress + "\r\n") +
      QByteArray("\x1a\r\n");
  EXPECT_EQ(report(), expected);
  // Stops the test when no box was shown, since the next lines index the first entry.
  ASSERT_EQ(MsgBoxSeam::shown().size(), 1);
  EXPECT_EQ(MsgBoxSeam::shown()[0].prompt, offer(reportPath()));
  EXPECT_EQ(MsgBoxSeam::shown()[0].style, vbYesNo | vbQuestion);
  EXPECT_EQ(TextViewerSeam::opened(), QStringList{reportPath()});
  // A new sick leave does not touch the correction form.
  EXPECT_FALSE(frmBLNull::isLoaded());
}

TEST_F(ControlRun, NoLeavesTheReportClosed) {
  fillValid(Issuer::Doctor);
  f().txtNomAmbList->setText("");
  MsgBoxSeam::answerNext(vbNo);
  const Outcome out = check();
  // The path is returned even after No: the answer decides only whether the viewer opens, not
  // whether the report is written.
  EXPECT_FALSE(out.reportPath.isEmpty());
  EXPECT_TRUE(TextViewerSeam::opened().isEmpty());
}

// The empty outpatient record number is a first stage message; the notice and the issue date
// belong to the second stage. A first stage message that does not block lets the second stage run,
// and its messages are appended in rule order.
TEST_F(ControlRun, SecondStageMessagesFollowTheFirstStageInTheReport) {
  fillValid(Issuer::Doctor);
  f().txtNomAmbList->setText("");
  f().txtNotice->setText(S("по желание"));
  fillRow(f().txtDataIzdaden, QStringLiteral("180326"));
  check();
  // With second stage text present, the end mark follows the last message directly. When only the
  // first stage has messages, a line break stands between them and the mark.
  const QByteArray expected =
      cp1251::encode(S("Открити са следните грешки:\r\n\r\n") + kAmbList + S("\r\nНе е избрана подходяща бележка.") +
                     S("\r\nНекоректна дата на издаване спрямо началото на неработоспособността.")) +
      QByteArray("\x1a\r\n");
  EXPECT_EQ(report(), expected);
}

TEST_F(ControlRun, ReportNameKeepsTheSeriesLetterAsTyped) {
  fillValid(Issuer::Doctor);
  f().txtKelv[0]->setText(S("е"));  // Cyrillic, lower case
  f().txtNomAmbList->setText("");
  const Outcome out = check();
  // The letter goes into the file name without a change of case or alphabet, so the expected name
  // starts with the same Cyrillic "е".
  EXPECT_EQ(out.reportPath, reportPath(S("е20260000123_ErrResults_16-03-2026 10_00_00.err")));
}

TEST_F(ControlRun, BlockingRuleAfterCollectedMessagesShowsOnlyItself) {
  fillValid(Issuer::Doctor);
  f().txtNomAmbList->setText("");
  // With no issuer ticked the run is blocked. The message already collected for the outpatient
  // record is dropped, no report is written and no offer follows, so a single box remains.
  f().chkLekar->setValue(0);
  const Outcome out = check();
  EXPECT_EQ(out.boxes, QStringList{S("Не е избран вид на издателя на болничния лист.")});
  EXPECT_TRUE(out.reportPath.isEmpty());
  EXPECT_FALSE(out.passed);
}

TEST_F(ControlRun, PortalFindingsWithoutErrorsPassAndAreOfferedAsTheCheckAtTheFund) {
  fillValid(Issuer::Doctor);
  BLHooks::CheckBL_ZKF = [] { return S("Несъответствие в адреса на работодателя."); };
  const Outcome out = check(1);
  EXPECT_TRUE(out.passed);
  // The order matters: the pass is announced first, then the file with the findings is offered.
  ASSERT_EQ(out.boxes.size(), 2);
  EXPECT_EQ(out.boxes[0], kPass);
  EXPECT_EQ(out.boxes[1], S("Файлът с установените грешки при проверката в ЗКФ се намира в ") + reportPath() +
                              S(".\r\nЖелаете ли да го отворите?"));
  // Three line breaks follow the heading because the local part is empty: the usual two, then the
  // one that separates the local messages from the portal text.
  EXPECT_EQ(report(), cp1251::encode(S("Открити са следните грешки:\r\n\r\n\r\n") +
                                     S("Несъответствие в адреса на работодателя.")) +
                          QByteArray("\x1a\r\n"));
}

// Unlike the findings in the previous test, this portal text reports errors of the formal control,
// so it turns a local pass into a failure. The offer then uses the ordinary wording, not the one
// for the check at the fund.
TEST_F(ControlRun, PortalFormalErrorsFailACleanSickLeave) {
  fillValid(Issuer::Doctor);
  BLHooks::CheckBL_ZKF = [] { return S("Грешки при формалния контрол: липсва ЕКАТТЕ."); };
  const Outcome out = check(1);
  EXPECT_FALSE(out.passed);
  EXPECT_EQ(out.boxes, QStringList{offer(reportPath())});
  EXPECT_EQ(out.messages, QStringList{S("Грешки при формалния контрол: липсва ЕКАТТЕ.")});
}

TEST_F(ControlRun, PortalModeWithoutThePortalRunsTheLocalRulesAndSaysSo) {
  fillValid(Issuer::Doctor);
  // No hook is set here, so the test needs CheckBL_ZKF to be empty again after the tests that
  // assign it.
  const Outcome out = check(1);
  EXPECT_TRUE(out.passed);
  ASSERT_EQ(out.boxes.size(), 2);
  EXPECT_TRUE(out.boxes[0].startsWith(S("Проверката в ЗКФ не е достъпна")));
  EXPECT_EQ(out.boxes[1], kPass);
  EXPECT_TRUE(out.reportPath.isEmpty());
}

TEST_F(ControlRun, AnErrorDuringTheRunIsReportedAndTheControlHasNotPassed) {
  fillValid(Issuer::Doctor);
  // The return type is spelled out because a body that only throws would be deduced as void and
  // would not fit a hook that returns QString.
  BLHooks::CheckBL_ZKF = []() -> QString { throw std::runtime_error("връзката прекъсна"); };
  const Outcome out = check(1);
  EXPECT_FALSE(out.passed);
  EXPECT_EQ(out.boxes.last(), S("Възникна грешка при проверката на БЛ!\r\nвръзката прекъсна"));
  EXPECT_TRUE(out.reportPath.isEmpty());
}

TEST_F(ControlRun, AReportThatCannotBeWrittenIsReportedAndTheControlHasNotPassed) {
  fillValid(Issuer::Doctor);
  f().txtNomAmbList->setText("");
  // A plain file takes the place of the report folder, so the report cannot be created inside it.
  writeFile(QStringLiteral("Yovra/ErrFiles"), QByteArray("not a folder"));
  const Outcome out = check();
  EXPECT_FALSE(out.passed);
  ASSERT_FALSE(out.boxes.isEmpty());
  EXPECT_TRUE(out.boxes.last().startsWith(S("Възникна грешка при проверката на БЛ!\r\n")))
      << out.boxes.last().toStdString();
}

TEST_F(ControlRun, CommissionKindChosenOnTheFormIsKept) {
  registerCommission(QStringLiteral("0"));
  fillValid(Issuer::Commission);
  f().optLkkVid[1]->setValue(true);
  check();
  // The commission is registered with "0", yet the option picked on the form, "1", must survive
  // the run.
  EXPECT_EQ(LKKTypeCode, "1");
}

TEST_F(ControlRun, BothIssuerKindsRunTheRulesOfBoth) {
  // The form keeps the two tick boxes exclusive; a sheet with both ticked still
  // gets the first signer's rules of both kinds.
  fillValid(Issuer::Commission);
  // The sheet is changed as a copy after reading, because ticking the second box on the form would
  // untick the first.
  BLSheet s = ReadBLSheet(false);
  s.chkLekar = 1;
  s.txtLekarIme3 = QStringLiteral("ИВАНОВ");
  s.txtLekar1[3].clear();
  QString kind = QStringLiteral("0");
  const FirstStageResult r = RunFirstStage(s, 1, kind);
  EXPECT_FALSE(r.blocked);
  // Each collected message brings its own leading line break, so the text starts with one. The
  // doctor's rules come before those of the commission.
  EXPECT_EQ(r.collected, S("\r\nНе е попълнен или некоректен УИН на лекар, издал болничния лист.") +
                             S("\r\nНе е попълнен или некоректен УИН на лекар1 - член на ЛКК."));
}

// ---------------------------------------------------------------------------
// Through the windows.

TEST_F(ControlRun, EntryFormCheckEnablesIssueOnlyAfterAPassAndAChangeWithdrawsIt) {
  frmTarvelist2014& e = fillValid(Issuer::Doctor);
  e.txtNomAmbList->setText("");
  MsgBoxSeam::answerNext(vbNo);
  e.mnuCheck->trigger();
  EXPECT_FALSE(e.mnuGo->enabled());

  // The user types the number of the outpatient record and checks again.
  focusOn(e.txtNomAmbList);
  type(QStringLiteral("154"));
  // Forgets the box of the failed check, so the next comparison sees only the second run.
  MsgBoxSeam::clearShown();
  e.mnuCheck->trigger();
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{kPass});
  EXPECT_TRUE(e.mnuGo->enabled());

  // A later change of the sick leave withdraws "Издаване".
  focusOn(e.txtNomAmbList);
  // Even a changed value that might pass is enough: the permission to issue belongs to the checked
  // content and returns only with a new check.
  type(QStringLiteral("9"));
  EXPECT_FALSE(e.mnuGo->enabled());
}

TEST_F(ControlRun, EntryFormCheckAtTheFundWithoutThePortal) {
  frmTarvelist2014& e = fillValid(Issuer::Doctor);
  e.mnuCheckZKF->trigger();
  EXPECT_TRUE(e.mnuGo->enabled());
  EXPECT_TRUE(MsgBoxSeam::texts().first().startsWith(S("Проверката в ЗКФ не е достъпна")));
}

TEST_F(ControlRun, CorrectionFormChecksEnableIssueOnBothForms) {
  frmTarvelist2014& e = fillValid(Issuer::Correction);
  frmBLNull& c = frmBLNull::instance();
  c.txtReasonDel->setText("");
  c.mnuCheck->trigger();
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{S("Не е въведена причина за анулиране на БЛ.")});
  EXPECT_FALSE(c.mnuGo->enabled());
  EXPECT_FALSE(e.mnuGo->enabled());

  c.txtReasonDel->setText(S("Грешна диагноза"));
  MsgBoxSeam::clearShown();
  c.mnuCheckZKF->trigger();  // "Предварителен контрол" runs the local control as well
  // The pass is the only box. The entry form's check at the fund would first say that the portal
  // is not available, so this command does not ask the portal.
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{kPass});
  EXPECT_TRUE(c.mnuGo->enabled());
  EXPECT_TRUE(e.mnuGo->enabled());

  // A change in the entry form withdraws "Издаване" on both forms.
  e.activateWindow();
  focusOn(e.txtNomAmbList);
  type(QStringLiteral("7"));
  EXPECT_FALSE(e.mnuGo->enabled());
  EXPECT_FALSE(c.mnuGo->enabled());
}

TEST_F(ControlRun, SecondStageAloneReturnsItsMessagesAndClearsThePass) {
  fillValid(Issuer::Doctor);
  // The flag is set by hand because the second stage only clears it on a message; without messages
  // it leaves the value as it was.
  BLCheckOK = true;
  EXPECT_EQ(CheckBL2(), QString());
  EXPECT_TRUE(BLCheckOK);
  f().txtNotice->setText(S("по желание"));
  // The first message comes without a leading line break, unlike the text collected by the first
  // stage.
  EXPECT_EQ(CheckBL2(), S("Не е избрана подходяща бележка."));
  EXPECT_FALSE(BLCheckOK);
}

}  // namespace
