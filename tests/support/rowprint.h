#pragma once
// A parameterised test's row as the test list and a failure show it: its
// fields by name, texts in quotes as UTF-8. Without a PrintTo of its own a row
// shows as its bytes ("48-byte object <2B-E0 ...>").
//
//   void PrintTo(const Case& c, std::ostream* os) { PrintRow(os, "number", c.number, "kind", c.kind); }
//
// The test list is one line per row: a field holds no line break.
#include <QString>
#include <QStringList>
#include <ostream>
#include <vector>

#include "support/qtprint.h"

namespace RowPrint {

inline void value(std::ostream* os, const char* s) { *os << '"' << (s ? s : "") << '"'; }
inline void value(std::ostream* os, const QString& s) { PrintTo(s, os); }
inline void value(std::ostream* os, const QStringList& l) { PrintTo(l, os); }
inline void value(std::ostream* os, bool b) { *os << (b ? "true" : "false"); }
inline void value(std::ostream* os, int n) { *os << n; }
inline void value(std::ostream* os, const std::vector<int>& l) {
  *os << '{';
  for (size_t i = 0; i < l.size(); ++i) *os << (i ? " " : "") << l[i];
  *os << '}';
}

template <typename T, typename... Rest>
void fields(std::ostream* os, const char* name, const T& v, const Rest&... rest) {
  *os << name << '=';
  value(os, v);
  if constexpr (sizeof...(rest) > 0) {
    *os << ", ";
    fields(os, rest...);
  }
}

}  // namespace RowPrint

// PrintRow(os, "name", value, "name", value, ...)
template <typename... Fields>
void PrintRow(std::ostream* os, const Fields&... fields) {
  *os << '{';
  RowPrint::fields(os, fields...);
  *os << '}';
}
