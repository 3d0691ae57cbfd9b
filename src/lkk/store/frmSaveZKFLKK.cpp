#include "lkk/store/frmSaveZKFLKK.h"

#include <exception>

#include "common/core/paths.h"
#include "common/core/shared.h"
#include "lkk/forms/frmReshLKK.h"
#include "lkk/forms/lkkroutines.h"
#include "lkk/store/core/lkkanswer.h"
#include "lkk/store/core/lkkform.h"
#include "lkk/store/core/lkkfind.h"
#include "lkk/store/core/lkkrequest.h"
#include "lkk/store/core/lkkstorefile.h"
#include "lkk/store/lkkformread.h"
#include "lkk/store/lkkportal.h"
#include "lkk/store/lkkstore.h"
#include "platform/core/clock.h"
#include "platform/core/msgbox.h"
#include "platform/ui/app.h"
#include "portal/core/answerpage.h"
#include "portal/exchange.h"
#include "portal/submissiondialog.h"

namespace {

using SubmissionDialog::kValidating;
// From the start of the submission to the reading of its page, at most.
constexpr int kSubmissionSeconds = 16;

}  // namespace

frmSaveZKFLKK::frmSaveZKFLKK() : FormBase(QStringLiteral("frmSaveZKFLKK")) {
  setCaption(QStringLiteral("Онлайн въвеждане на решение на ЛКК - 2.0"));
  SubmissionDialog::Build(*this, "Решението ще бъде електронно представено в ЗКФ по-късно",
                          "Решението ще бъде електронно представено в ЗКФ");
  // "Отказ" has the focus when the dialog opens.
  setTabOrder(Command1, optSaveBLLate);
  optSaveBLLate->Click = [this] { optSaveBLLate_Click(); };
  optSaveBLZKF->Click = [this] { optSaveBLZKF_Click(); };
  cmdGoOn->Click = [this] { cmdGoOn_Click(); };
  Command1->Click = [this] { Command1_Click(); };
}

void frmSaveZKFLKK::Pause(double nSecond) { Wait(nSecond); }

void frmSaveZKFLKK::Form_Load() {
  wbSaveZKF->widget()->hide();
  Frame1->setHeight(1455);
  cmdGoOn->setEnabled(false);
  Label1->setVisible(false);
  LKKSaved = 0;
  // A failed submission of an earlier decision must not count for this one.
  OnlineSentLKK = false;
  optSaveBLZKF->setEnabled(true);
  Command1->setFocus();
}

void frmSaveZKFLKK::Form_Unload(int& cancel) {
  // Closing by the frame while the portal is awaited would leave the exchange half done.
  if (PortalExchange::running()) {
    PortalExchange::refuseWhileRunning();
    cancel = 1;
  }
}

void frmSaveZKFLKK::optSaveBLLate_Click() {
  if (!optSaveBLLate->Value()) return;
  if (PortalExchange::running()) {
    PortalExchange::refuseWhileRunning();
    return;
  }
  try {
    int newNumber = 0;
    const QString res = SaveLKKToDB(LKKSaved, newNumber);
    if (res != QLatin1String("0")) {
      MsgBox(res.mid(1));
      Hide();
      return;
    }
    frmReshLKK& r = frmReshLKK::instance();
    r.row_num_print = newNumber;
    Hide();
    Unload();
    r.mnuPrint->setEnabled(true);
    r.mnuReshCheck->setEnabled(false);
    r.mnuCheckZKFLKK->setEnabled(false);
    r.mnuReshSave->setEnabled(false);
    MsgBox(QStringLiteral("Решението е записано успешно!"));
    LKKSaved = 1;
  } catch (const std::exception& e) {
    MsgBox(QStringLiteral("_Възникна грешка 1! ") + QString::fromUtf8(e.what()));
  }
}

void frmSaveZKFLKK::optSaveBLZKF_Click() {
  if (!optSaveBLZKF->Value()) return;
  if (PortalExchange::running()) {
    PortalExchange::refuseWhileRunning();
    return;
  }
  try {
    optSaveBLLate->setEnabled(false);
    OnlineSentLKK = true;
    SubmitNow();
  } catch (const std::exception& e) {
    // Nothing confirmed: the decision form must not stay locked.
    OnlineSentLKK = false;
    MsgBox(QStringLiteral("_Възникна грешка 2! ") + QString::fromUtf8(e.what()));
  }
}

void frmSaveZKFLKK::Blink(int pass) { SubmissionDialog::Blink(Label1, pass); }

void frmSaveZKFLKK::SubmitNow() {
  using PortalExchange::Outcome;
  PortalExchange::Guard guard;
  int newNumber = 0;
  if (SaveLKKToDB(LKKSaved, newNumber) != QLatin1String("0")) {
    MsgBox(QStringLiteral("Възникна грешка при попълване на локалната БД!"));
    OnlineSentLKK = false;  // nothing went out: the decision form must not stay locked
    return;
  }
  const LKKFormValues form = ReadLKKForms();
  const QString sentence = LKKConfirmationSentence(form);
  wbSaveZKF->widget()->show();
  cmdGoOn->setVisible(false);
  Label1->setCaption(kValidating);
  Label1->setVisible(true);
  // Only this navigation's page counts. The label blinks while it is awaited,
  // and the page is read as soon as it has arrived (16 seconds at most).
  wbSaveZKF->Navigate(LKKPortalPage(kLKKSubmitPage) +
                      ParamQueryLKK(form, LKKRequestKind::Submission, Clock::now()));
  const auto loaded = [] { return frmSaveZKFLKK::isLoaded(); };
  Outcome got = Outcome::NoAnswer;
  for (int pass = 0; pass <= 10 && got == Outcome::NoAnswer; ++pass) {
    got = PortalExchange::WaitForPage(*wbSaveZKF, 1, loaded);
    if (got == Outcome::NoAnswer) Blink(pass);
  }
  if (got == Outcome::NoAnswer) {
    Label1->setStyleSheet(QStringLiteral("color: rgb(255,0,0)"));
    Label1->setCaption(kValidating);
    got = PortalExchange::WaitForPage(*wbSaveZKF, kSubmissionSeconds - 11, loaded);
  }
  if (got == Outcome::BrowserGone) {
    OnlineSentLKK = false;  // the dialog went away unconfirmed
    return;
  }
  Frame1->setHeight(2655);

  if (got == Outcome::PageArrived && CheckSaveZKFLKK(sentence)) {
    // Marked submitted only now that the portal has confirmed it, so that an
    // unconfirmed decision still goes into the next export.
    // Filed with the portal either way: the decision form stays locked, so
    // that the same decision is not stored and filed a second time.
    LKKSaved = 2;
    const QString res = SetLKKExported(2, newNumber);
    if (!res.startsWith(QLatin1Char('0'))) SubmissionDialog::ReportUnsavedMark(PathLKKStore(), newNumber, lkkstore::kExportedPosition, true, res.mid(1));
    Label1->setCaption(QStringLiteral("Печат след 5 секунди"));
    Label1->setVisible(true);
    Pause(5);
    if (ProgramEnding() || !isLoaded()) return;
    cmdGoOn->setCaption(QStringLiteral("Печат"));
    cmdGoOn->setVisible(true);
    Label1->setVisible(false);
    cmdGoOn->setEnabled(true);
    return;
  }
  QString why;
  if (got != Outcome::PageArrived)
    why = (got == Outcome::UntrustedServer ? PortalTexts::kBadServerCertificate : PortalTexts::kNoAnswer) +
          QStringLiteral("\r\n");
  MsgBox(why + QStringLiteral("Решението не е потвърдено от портала на ЗКФ. То е записано в локалната БД и ще "
                              "бъде включено в следващия експорт."));
  cmdGoOn->setVisible(true);
  cmdGoOn->setEnabled(false);
  Label1->setVisible(false);
  OnlineSentLKK = false;
}

bool frmSaveZKFLKK::CheckSaveZKFLKK(const QString& sentence) {
  return ::CheckSaveZKFLKK(wbSaveZKF->elementTexts(), sentence);
}

void frmSaveZKFLKK::cmdGoOn_Click() {
  PrintFormReshLKK();
  Hide();
  Unload();
}

void frmSaveZKFLKK::Command1_Click() {
  if (PortalExchange::running()) {
    PortalExchange::refuseWhileRunning();
    return;
  }
  Hide();
  Unload();
}
