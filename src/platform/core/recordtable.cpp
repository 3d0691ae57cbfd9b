/*
 * Keeps each row as a list of optional texts in the order of the fields, so a field's position
 * also finds its cell. Access by name goes through a case-insensitive search.
 */
#include "platform/core/recordtable.h"

#include <stdexcept>

void RecordTable::addField(const QString& name, int size) {
  fields_.append({name, size});
  // Existing rows gain a null cell, or the new position would lie past their end.
  for (auto& row : rows_) row.append(std::nullopt);
}

int RecordTable::fieldIndex(const QString& name) const {
  for (int i = 0; i < fields_.size(); ++i)
    if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int RecordTable::checkedField(const QString& name) const {
  const int i = fieldIndex(name);
  if (i < 0) throw std::out_of_range("no field " + name.toStdString());
  return i;
}

int RecordTable::addRow() {
  rows_.append(QList<std::optional<QString>>(fields_.size()));
  return int(rows_.size()) - 1;
}

void RecordTable::removeRow(int row) {
  // Later rows move down one index.
  if (row >= 0 && row < rows_.size()) rows_.removeAt(row);
}

void RecordTable::set(int row, const QString& field, const QString& value) { setAt(row, checkedField(field), value); }

void RecordTable::setAt(int row, int field, const QString& value) {
  // A null text is stored as an empty one; either way isNull then gives false.
  rows_[row][field] = value.isNull() ? QString(QLatin1String("")) : value;
}

QString RecordTable::value(int row, const QString& field) const {
  const auto& v = rows_[row][checkedField(field)];
  return v ? *v : QString();
}

bool RecordTable::isNull(int row, const QString& field) const { return !rows_[row][checkedField(field)].has_value(); }
