#pragma once
// The sick-leave and insured-person stores with the forms that feed them: a
// sick leave put into the forms as the program puts values there, and what the
// store files then hold.
#include <QString>

#include "entryfixture.h"
#include "platform/core/xmldoc.h"

class StoreTest : public EntryFormTest {
 public:
  void SetUp() override;
  void TearDown() override;

  static const QString kStore;   // relative to the program folder
  static const QString kPersons;

  // A complete sick leave in the entry form and its dialogs (issue mode).
  frmTarvelist2014& fillSickLeave(const QString& number = QStringLiteral("E20260000123"));
  // The annulment form holding a sick leave to annul.
  static void fillAnnulment(const QString& number, const QString& institution, const QString& egn, int kind,
                            const QString& reason);
  // The correction form naming the sick leave to replace.
  static void fillCorrection(const QString& number, const QString& institution, const QString& egn, int kind,
                             const QString& reason);

  // The text at a path of child positions of record i ({8, 1}: EGN).
  QString leaf(int record, std::initializer_list<int> positions) const;
  int recordCount() const;

  // A store of records written from plain values (every other leaf empty; the
  // replaced sick leave's institution is the record's own unless given).
  struct Row {
    QString number, kelv, egn, flag, institution, deleted, code = QStringLiteral("0"), deletedInstitution;
  };
  void writeStore(const QList<Row>& rows);
};
