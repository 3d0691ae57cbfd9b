#pragma once
// The error report file of the ЛКК formal control, Yovra/ErrFiles.
#include <QDateTime>
#include <QString>

// "LKK_" + the decision number as typed + "_" + the appealed sick-leave
// number's label. The parts are typed by the user: a character that a file
// name cannot hold (a path separator, ":", "*", "?", quotes, "<", ">", "|"
// or a control code) becomes "_", so the file always lands in ErrFiles.
QString LKKReportName(const QString& decisionNumber, const QString& appealedLabel);

// Writes "Открити са следните грешки:", CR LF, the messages, the character 26
// and CR LF in windows-1251 to ErrFiles/<name>_ErrResults_<dd-mm-yyyy hh_mm_ss>.err,
// replacing a file of that name. path receives the full path. "0", or "1" + reason.
QString WriteLKKReport(const QString& reportName, const QString& messages, const QDateTime& now, QString& path);
