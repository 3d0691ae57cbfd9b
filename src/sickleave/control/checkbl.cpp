/*
 * Runs the formal control of a sick leave and tells the user the outcome. CheckBL wraps RunCheck,
 * which reads the forms, runs the first stage, stops there if a rule blocked, then runs the second
 * stage and, in mode 1, the portal check. The messages gather in one text for the report file.
 * BLCheckOK is shared by these steps: it starts false, turns true only after a first stage that
 * collected nothing, and later steps can only clear it.
 */
#include "sickleave/control/checkbl.h"

#include <QDir>
#include <exception>
#include <stdexcept>

#include "common/core/paths.h"
#include "common/core/shared.h"
#include "platform/core/clock.h"
#include "platform/core/msgbox.h"
#include "platform/ui/textviewer.h"
#include "sickleave/control/blsheetreader.h"
#include "sickleave/control/core/bldates.h"
#include "sickleave/control/core/blrules.h"
#include "sickleave/control/core/errreport.h"
#include "sickleave/forms/blhooks.h"
#include "sickleave/forms/frmNotes.h"
#include "sickleave/forms/frmTarvelist2014.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kCheckFailed = QStringLiteral("Възникна грешка при проверката на БЛ!");

struct SecondStage {
  bool failed = false;
  QString text;  // the messages, or the reason of the failure
};

// An exception becomes a failed result, so the caller can tell a stage that broke off from one
// that has messages.
SecondStage RunSecond() {
  try {
    BLSheet s = ReadBLSheet(false);
    const int other = s.chkNote[NoteRow::Other];
    // Hiding the dialog leaves the ticks that were taken over; the rules after
    // the note rule read those.
    frmNotes::instance().Hide();
    // The reread replaces the whole row of ticks, Other included, so its value from before the
    // hide is put back next.
    s.chkNote = ReadNoteTicks();
    s.chkNote[NoteRow::Other] = other;
    const QString text = RunSecondStage(s, BLMode);
    if (!text.isEmpty()) BLCheckOK = false;
    return {false, text};
  } catch (const std::exception& e) {
    return {true, QString::fromUtf8(e.what())};
  }
}

// The report file with the collected text, and the offer to open it.
void WriteAndOffer(const QString& numberText, const QString& collected, bool portalOnly) {
  MakeFolders(QStringLiteral("Yovra"), QStringLiteral("ErrFiles"));
  const QString path = PathErrFiles() + QLatin1Char('/') + ErrReport::FileName(numberText, Clock::now());
  QString error;
  if (!ErrReport::Write(path, ErrReport::Contents(collected), error))
    throw std::runtime_error(("файлът с грешките не може да бъде записан: " + error).toStdString());
  const QString shown = QDir::toNativeSeparators(path);
  const QString where = portalOnly ? QStringLiteral("Файлът с установените грешки при проверката в ЗКФ се намира в ")
                                   : QStringLiteral("Файлът с установените грешки се намира в ");
  const int answer =
      MsgBox(where + shown + QStringLiteral(".") + kCrLf + QStringLiteral("Желаете ли да го отворите?"),
             vbYesNo | vbQuestion);
  if (answer != vbNo) ShowTextFile(path);
}

void RunCheck(double mode) {
  // BLMode 2 is the correction mode; the mode parameter decides only on the portal check.
  const BLSheet sheet = ReadBLSheet(BLMode == 2);
  const FirstStageResult first = RunFirstStage(sheet, BLMode, LKKTypeCode);
  for (const QString& box : first.boxes) MsgBox(box);
  // BLCheckOK is still false from CheckBL. Messages collected so far are dropped, as the boxes
  // have told the user what stopped the run.
  if (first.blocked) return;

  const QString numberText = BLRows::RowText(sheet.txtKelv);
  frmNotes::instance().Hide();
  QString collected = first.collected;
  // Tested before the second stage adds its text, since the CR LF put in front would make
  // collected non-empty even without a message.
  if (collected.isEmpty()) BLCheckOK = true;

  const SecondStage second = RunSecond();
  if (second.failed) {
    BLCheckOK = false;
    MsgBox(kCheckFailed + kCrLf + second.text);
    return;
  }
  collected += kCrLf + second.text;

  QString answer;
  if (mode == 1) {
    if (BLHooks::CheckBL_ZKF) {
      answer = frmTarvelist2014::instance().CheckBL_ZKF();
      // The portal's refusal is recognised by this phrase alone in its answer.
      if (answer.contains(QStringLiteral("Грешки при формалния контрол"))) BLCheckOK = false;
      collected += kCrLf + answer;
    } else {
      MsgBox(QStringLiteral("Проверката в ЗКФ не е достъпна: болничният лист е проверен само по локалните правила."));
    }
  }

  if (BLCheckOK) {
    MsgBox(QStringLiteral("При формалния контрол на болничния лист не са открити грешки."));
    // Once the local rules have passed, only a portal answer is left to write, and the true
    // BLCheckOK below picks the portal wording.
    if (answer.isEmpty()) return;
  }
  WriteAndOffer(numberText, collected, BLCheckOK);
}

}  // namespace

void CheckBL(double mode) {
  BLCheckOK = false;
  try {
    RunCheck(mode);
  } catch (const std::exception& e) {
    // A control that could not finish has not passed, and the user is told why.
    BLCheckOK = false;
    MsgBox(kCheckFailed + kCrLf + QString::fromUtf8(e.what()));
  }
}

QString CheckBL2() {
  const SecondStage r = RunSecond();
  return r.failed ? QStringLiteral("1") + r.text : r.text;
}

void InstallFormalControl() {
  BLHooks::CheckBL = CheckBL;
  BLHooks::CheckBL2 = CheckBL2;
}
