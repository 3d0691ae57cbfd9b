#include "portal/frmSaveZKF.h"

#include <exception>

#include "common/core/paths.h"
#include "common/core/shared.h"
#include "common/ui/boxrows.h"
#include "platform/core/msgbox.h"
#include "platform/ui/app.h"
#include "portal/core/answerpage.h"
#include "portal/core/portalsettings.h"
#include "portal/exchange.h"
#include "portal/submissiondialog.h"
#include "portal/formsnapshot.h"
#include "portal/paramquerybl.h"
#include "registration/numbersstore.h"
#include "sickleave/forms/blroutines.h"
#include "sickleave/forms/blstorehooks.h"
#include "sickleave/forms/frmBLNull.h"
#include "sickleave/forms/frmTarvelist2014.h"
#include "sickleave/store/core/blstorefile.h"

namespace {

using SubmissionDialog::kValidating;

QString numberAsTyped() {
  QString s;
  const auto& row = frmTarvelist2014::instance().txtKelv;
  for (int i = 0; i < 12; ++i) s += row[i]->Text();
  return s;
}

// A status text's message: from its second character on.
QString message(const QString& status) { return status.mid(1); }

void setCorrectionMenus(bool printEnabled) {
  if (BLMode != 2) return;
  frmBLNull& c = frmBLNull::instance();
  c.mnuPrint->setEnabled(printEnabled);
  c.mnuCheck->setEnabled(false);
  c.mnuCheckZKF->setEnabled(false);
  c.mnuGo->setEnabled(false);
}

}  // namespace

frmSaveZKF::frmSaveZKF() : FormBase(QStringLiteral("frmSaveZKF")) {
  setCaption(QStringLiteral("Онлайн издаване на БЛ - 2.0"));
  SubmissionDialog::Build(*this, "БЛ ще бъде издаден, но електронно представен в ЗКФ по-късно",
                          "БЛ ще бъде издаден и електронно представен в ЗКФ");
  optSaveBLLate->Click = [this] { optSaveBLLate_Click(); };
  optSaveBLZKF->Click = [this] { optSaveBLZKF_Click(); };
  cmdGoOn->Click = [this] { cmdGoOn_Click(); };
  Command1->Click = [this] { Command1_Click(); };
}

void frmSaveZKF::Pause(double nSecond) { Wait(nSecond); }

void frmSaveZKF::Form_Load() {
  wbSaveZKF->widget()->hide();
  Frame1->setHeight(1455);
  cmdGoOn->setEnabled(false);
  Label1->setVisible(false);
  BLSaved = 0;
  // A failed submission of an earlier sick leave must not count for this one.
  OnlineSent = false;
}

void frmSaveZKF::Form_Unload(int& cancel) {
  // Closing by the frame while the portal is awaited would leave the exchange half done.
  if (PortalExchange::running()) {
    PortalExchange::refuseWhileRunning();
    cancel = 1;
  }
}

QString frmSaveZKF::CheckBLExists() {
  const QString number = numberAsTyped();
  if (!BLHooks::LoadBLFromDB) return QStringLiteral("0");
  int annulled = 0;
  QString res;
  {
    // Only a look-up: the sick leave typed in the forms stays as typed.
    SickLeaveFormsSnapshot keep;
    res = BLHooks::LoadBLFromDB(QStringLiteral("KelvatchNumber"), number, annulled, QString(), QString());
  }
  if (res == QLatin1String("2")) return QStringLiteral("0");
  if (res == QLatin1String("0")) {
    bool named = annulled != 0;
    if (!named && BLHooks::CheckBLNull) {
      int found = 0;
      BLHooks::CheckBLNull(number, found, QString());
      named = found != 0;
    }
    MsgBox(named ? QStringLiteral("БЛ с номер ") + number + QStringLiteral(" е вече анулиран.")
                 : QStringLiteral("Болничен лист с номер ") + number + QStringLiteral(" вече е издаден."));
    return QStringLiteral("1");
  }
  MsgBox(message(res));
  return QStringLiteral("1");
}

void frmSaveZKF::Refuse() {
  frmTarvelist2014& e = frmTarvelist2014::instance();
  e.mnuCheck->setEnabled(true);
  e.mnuCheckZKF->setEnabled(true);
  e.mnuGo->setEnabled(false);
  e.mnuPrint->setEnabled(false);
  EnableFormBL();
}

bool frmSaveZKF::StoreLocally(bool lateChoice, int& newNumber) {
  frmTarvelist2014& e = frmTarvelist2014::instance();
  if (!BLHooks::SaveBLToDB || !BLHooks::SaveOsigurenDB) {
    MsgBox(QStringLiteral("Възникна грешка при попълване на локалната БД!"));
    return false;
  }
  // A number taken from the ranges is held, under the ranges store's lock,
  // from the check that it is still free until it is recorded as used: two
  // copies of the program never store two sick leaves under one number.
  const bool fromRange = e.YovraNum == e.txtKelv.joined();
  NumberClaim claim;
  QString why;
  // A ranges store that cannot be had is reported when the number is recorded.
  if (fromRange && claim.claim(e.YovraNum, e.DiapNum, why) == NumberClaim::Result::Taken) {
    OfferNextNumber(why);
    return false;
  }
  const QString res = BLHooks::SaveBLToDB(BLMode, newNumber);
  if (!res.startsWith(QLatin1Char('0'))) {
    if (lateChoice) {
      MsgBox(message(res));
      Hide();
    } else {
      MsgBox(QStringLiteral("Възникна грешка при попълване на локалната БД!"));
    }
    return false;
  }
  e.row_num_print = newNumber;
  // The number is used from the moment its record is stored: recorded before
  // anything else can fail, so it is never handed out again.
  if (fromRange && !claim.record(e.YovraNum, e.DiapNum).startsWith(QLatin1Char('0'))) {
    MsgBox(QStringLiteral("Грешка при запазване на номера на последния БЛ!"));
    return false;
  }
  if (!BLHooks::SaveOsigurenDB().startsWith(QLatin1Char('0'))) {
    MsgBox(QStringLiteral("Грешка при попълване на локалната БД!"));
    return false;
  }
  return true;
}

void frmSaveZKF::OfferNextNumber(const QString& why) {
  frmTarvelist2014& e = frmTarvelist2014::instance();
  int diap = e.DiapNum;
  QString next;
  try {
    next = GetNextNum(diap);
  } catch (const std::exception& ex) {
    MsgBox(why + QStringLiteral("\r\nБолничният лист не е записан. ") + QString::fromUtf8(ex.what()));
    Refuse();
    return;
  }
  if (next.isEmpty()) {
    MsgBox(why + QStringLiteral("\r\nБолничният лист не е записан. Не е въведен диапазон със свободни номера на БЛ!"));
    Refuse();
    return;
  }
  // The sick leave takes the next free number in its boxes, as "Нов БЛ"
  // would give it, and keeps everything else that was typed.
  e.YovraNum = QStringLiteral("E") + next;
  e.DiapNum = diap;
  SpreadOverRow(e.txtKelv, e.YovraNum);
  MsgBox(why + QStringLiteral("\r\nБолничният лист не е записан. Той получи следващия свободен номер %1; "
                              "проверете го и го издайте отново.")
                   .arg(e.YovraNum));
  Refuse();
}

void frmSaveZKF::optSaveBLLate_Click() {
  if (PortalExchange::running()) {
    PortalExchange::refuseWhileRunning();
    return;
  }
  if (CheckBLExists() != QLatin1String("0")) {
    Refuse();
    return;
  }
  if (!optSaveBLLate->Value()) return;
  int newNumber = 0;
  if (!StoreLocally(true, newNumber)) return;
  Hide();
  Unload();
  frmTarvelist2014& e = frmTarvelist2014::instance();
  e.mnuPrint->setEnabled(true);
  e.mnuCheck->setEnabled(false);
  e.mnuCheckZKF->setEnabled(false);
  e.mnuGo->setEnabled(false);
  MsgBox(QStringLiteral("Можете да отпечатате болничния лист!"));
  setCorrectionMenus(true);
  BLSaved = 1;
}

void frmSaveZKF::optSaveBLZKF_Click() {
  if (PortalExchange::running()) {
    PortalExchange::refuseWhileRunning();
    return;
  }
  try {
    if (optSaveBLZKF->Value()) optSaveBLLate->setEnabled(false);
    OnlineSent = true;
    if (CheckBLExists() != QLatin1String("0")) {
      Refuse();
      return;
    }
    if (!optSaveBLZKF->Value()) return;
    SubmitNow();
  } catch (const std::exception& ex) {
    MsgBox(QStringLiteral("_Възникна грешка 2 - ") + QString::fromUtf8(ex.what()));
  }
}

void frmSaveZKF::Blink(int pass) { SubmissionDialog::Blink(Label1, pass); }

void frmSaveZKF::SubmitNow() {
  PortalExchange::Guard guard;
  int newNumber = 0;
  if (!StoreLocally(false, newNumber)) return;
  frmTarvelist2014& e = frmTarvelist2014::instance();
  wbSaveZKF->widget()->show();
  const QString address = PortalSettings::load().submissionPage() + ParamQueryBL();
  const QString sentence = ConfirmationSentence(e.txtKelv.joined(), e.txtEGN.joined());
  cmdGoOn->setVisible(false);
  Label1->setCaption(QString());
  Label1->setVisible(true);
  for (int pass = 0; pass <= 10; ++pass) {
    Pause(1);
    if (ProgramEnding()) return;
    Blink(pass);
  }
  Label1->setCaption(kValidating);
  // A second after the request the label turns red; the page is awaited 9 seconds in all.
  const auto loaded = [] { return frmSaveZKF::isLoaded(); };
  PortalExchange::Outcome got = PortalExchange::OpenAndWait(*wbSaveZKF, address, 1, loaded);
  if (got == PortalExchange::Outcome::BrowserGone) return;
  Label1->setStyleSheet(QStringLiteral("color: rgb(255,0,0)"));
  Label1->setCaption(kValidating);
  if (got == PortalExchange::Outcome::NoAnswer) got = PortalExchange::WaitForPage(*wbSaveZKF, 8, loaded);
  if (got == PortalExchange::Outcome::BrowserGone) return;
  Frame1->setHeight(2655);

  QString certMsg;
  const bool arrived = got == PortalExchange::Outcome::PageArrived;
  if (arrived && CheckSaveZKF(sentence, certMsg)) {
    // Marked at once: a confirmed sick leave must never go into an export again.
    BLSaved = 2;
    const QString res = BLHooks::SetBLExported ? BLHooks::SetBLExported(2, newNumber) : QStringLiteral("1");
    if (!res.startsWith(QLatin1Char('0'))) SubmissionDialog::ReportUnsavedMark(PathBLStore(), newNumber, BLStore::kExportedPosition, false, message(res));
    Label1->setCaption(QStringLiteral("Печат след 5 секунди"));
    Label1->setVisible(true);
    Pause(5);
    if (ProgramEnding()) return;
    cmdGoOn->setCaption(QStringLiteral("Печат"));
    cmdGoOn->setVisible(true);
    Label1->setVisible(false);
    cmdGoOn->setEnabled(true);
    return;
  }
  if (!certMsg.trimmed().isEmpty()) MsgBox(certMsg);
  QString why;
  if (!arrived)
    why = (got == PortalExchange::Outcome::UntrustedServer ? PortalTexts::kBadServerCertificate
                                                           : PortalTexts::kNoAnswer) +
          QStringLiteral("\r\n");
  MsgBox(why + QStringLiteral("Болничният лист не е потвърден от портала на ЗКФ. Той е записан в локалната БД "
                              "и ще бъде включен в следващия експорт."));
  cmdGoOn->setVisible(true);
  cmdGoOn->setEnabled(false);
  Label1->setVisible(false);
  OnlineSent = false;
}

bool frmSaveZKF::CheckSaveZKF(const QString& sentence, QString& certMsg) {
  return FindConfirmation(wbSaveZKF->elementHtmls(), sentence, certMsg);
}

void frmSaveZKF::cmdGoOn_Click() {
  PrintFormBL();
  Hide();
  Unload();
}

void frmSaveZKF::Command1_Click() {
  if (PortalExchange::running()) {
    PortalExchange::refuseWhileRunning();
    return;
  }
  Hide();
  Unload();
}
