#pragma once
// The error report file of the formal control of a sick leave.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace ErrReport {

// "dd-mm-yyyy hh_mm_ss": the time of the run as it goes into a file name.
QString FileStamp(const QDateTime& at);
// The file's name in the ErrFiles folder: the number as typed, "_ErrResults_", the stamp, ".err".
QString FileName(const QString& numberText, const QDateTime& at);
// The file's bytes in windows-1251: the heading, CR LF, the collected messages,
// the end-of-file character 26 and a last CR LF.
QByteArray Contents(const QString& collected);
// Writes the bytes to path (created or replaced). False with error set when it fails.
bool Write(const QString& path, const QByteArray& bytes, QString& error);

}  // namespace ErrReport
