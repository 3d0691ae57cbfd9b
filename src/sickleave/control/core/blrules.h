#pragma once
// The rules of the formal control of a sick leave, on the sheet read from the
// forms. No windows: the caller shows the message boxes and writes the report.
#include <QString>
#include <QStringList>

#include "sickleave/control/core/blsheet.h"

struct FirstStageResult {
  // The message boxes of the run in the order they are shown: the warning on
  // the regime days, then a blocking message when the run was stopped.
  QStringList boxes;
  bool blocked = false;
  // The accumulated messages, each after CR LF.
  QString collected;
};

// The correction-header rules (correction mode only), the first and the
// second group and the closing rule on the institution's number. Sets
// lkkTypeCode from the ЛКК kind options of a sick leave issued by ЛКК members.
FirstStageResult RunFirstStage(const BLSheet& s, double blMode, QString& lkkTypeCode);

// The second stage: "" when no rule failed, otherwise its messages (the note
// rule's opens the text, every other stands after CR LF).
QString RunSecondStage(const BLSheet& s, double blMode);

// The list of three-character ICD codes that stand without a subdivision, and
// the psychiatric codes whose sick leave may be issued up to ten days late.
bool IsStandAloneMKB(const QString& upperCode);
bool IsPsychiatricMKB(const QString& upperStem);
