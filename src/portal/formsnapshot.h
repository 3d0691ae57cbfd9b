#pragma once
// Keeps what the user typed in the sick-leave forms across a store look-up
// that lays a found record into them: the values and label captions of the
// entry form, the insured-person dialog, the notes dialog and the correction
// form, and the entry form's public members, are taken when the snapshot is
// made and put back when it ends, so the store writer and the print see the
// sick leave as it was. A dialog that the
// look-up loaded is unloaded again.
#include <QString>
#include <QVariant>
#include <vector>

class Form;

class SickLeaveFormsSnapshot {
 public:
  SickLeaveFormsSnapshot();
  ~SickLeaveFormsSnapshot();
  SickLeaveFormsSnapshot(const SickLeaveFormsSnapshot&) = delete;
  SickLeaveFormsSnapshot& operator=(const SickLeaveFormsSnapshot&) = delete;

 private:
  struct Value {
    QString form;
    QString name;
    int index;
    QVariant value;
    QString text;
  };
  void take(const QString& formName);
  std::vector<Value> values_;
  bool osigurenLoaded_, notesLoaded_;
  int rowNumPrint_ = 0;
  QString yovraNum_;
  int diapNum_ = 0;
  double maxNote_ = 99;
  QString strNotes_, bigStrNotes_;
};
