#pragma once
// Readable Qt texts in test failures.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

// Bytes as text (a store's windows-1251 shows its ASCII markup plainly).
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '{';
  for (int i = 0; i < l.size(); ++i) {
    if (i) *os << ' ';
    PrintTo(l[i], os);
  }
  *os << '}';
}
