#pragma once
// A small in-memory table of text fields, as a report is bound to: fields
// with a name and a defined size, rows whose values start null (printed
// empty). Rows keep the order in which they were added.
#include <QList>
#include <QString>
#include <optional>

class RecordTable {
 public:
  struct Field {
    QString name;
    int size = 0;
  };

  void addField(const QString& name, int size);
  const QList<Field>& fields() const { return fields_; }
  int fieldIndex(const QString& name) const;  // -1 when there is no such field

  int addRow();  // every value null; returns the new row's index
  void removeRow(int row);
  int rowCount() const { return int(rows_.size()); }

  // A name that is no field of the table is a programming error: it throws std::out_of_range.
  void set(int row, const QString& field, const QString& value);
  void setAt(int row, int field, const QString& value);  // by the field's position
  QString value(int row, const QString& field) const;  // null prints as the empty text
  bool isNull(int row, const QString& field) const;

 private:
  int checkedField(const QString& name) const;

  QList<Field> fields_;
  QList<QList<std::optional<QString>>> rows_;
};
