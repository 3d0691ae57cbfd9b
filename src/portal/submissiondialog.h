#pragma once
// The window that the sick-leave and the ЛКК submission dialogs share: two
// options in Frame1 with the browser below them (shown when a submission
// starts), "Печат" and "Отказ" at the bottom and the status label over "Печат".
#include <QFont>
#include <QString>

#include "platform/ui/browser.h"
#include "platform/ui/form.h"

namespace SubmissionDialog {

inline const QString kValidating = QStringLiteral("Валидиране на данните ...");

template <class Dialog>
void Build(Dialog& d, const char* laterCaption, const char* nowCaption) {
  const ControlSpec layout[] = {
      {Kind::Frame, "Frame1", -1, "Издаване на БЛ:", 120, 120, 7575, 2655},
      {Kind::OptionButton, "optSaveBLLate", -1, laterCaption, 120, 240, 7215, 495, "Frame1"},
      {Kind::OptionButton, "optSaveBLZKF", -1, nowCaption, 120, 720, 7215, 495, "Frame1"},
      {Kind::CommandButton, "cmdGoOn", -1, "Печат", 120, 2880, 2295, 495},
      {Kind::CommandButton, "Command1", -1, "Отказ", 5400, 2880, 2295, 495},
      {Kind::Label, "Label1", -1, "", 120, 2880, 3135, 495, "", -1, kHidden},
  };
  d.build(layout);
  d.bind(d.Frame1, "Frame1");
  d.bind(d.optSaveBLLate, "optSaveBLLate");
  d.bind(d.optSaveBLZKF, "optSaveBLZKF");
  d.bind(d.cmdGoOn, "cmdGoOn");
  d.bind(d.Command1, "Command1");
  d.bind(d.Label1, "Label1");
  d.resize(twToPx(7755), twToPx(3435));
  d.setFixedSize(d.size());
  QFont bold = d.Label1->font();
  bold.setBold(true);
  d.Label1->setFont(bold);
  d.wbSaveZKF = BrowserSeam::create(d.Frame1);
  d.wbSaveZKF->widget()->setGeometry(twToPx(120), twToPx(1320), twToPx(7335), twToPx(1215));
}

// One pass of the status label's blinking while the portal is awaited.
inline void Blink(Label* label, int pass) {
  const bool even = pass % 2 == 0;
  label->setCaption(even ? kValidating : QStringLiteral("Валидиране на данните"));
  label->setStyleSheet(even ? QStringLiteral("color: rgb(0,0,255)") : QStringLiteral("color: rgb(255,0,0)"));
}

// The portal confirmed the record with this Number of the store (a sick
// leave, or an ЛКК decision), but its "submitted" mark could not be saved
// (reason): the mark is kept beside the store for the next start or export
// to set, so no export files the record, and the user is told; also when
// another copy's export put the record into its file meanwhile. exportedPos:
// the position of Exported in the store's records.
void ReportUnsavedMark(const QString& storePath, int number, int exportedPos, bool decision, const QString& reason);

}  // namespace SubmissionDialog
