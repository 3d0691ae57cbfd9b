#pragma once
// A sick leave that passes every rule of the formal control, typed into the
// forms through their controls: issued by a doctor or by ЛКК members, new or a
// correction. The cases change one thing and run the control.
#include <QDir>
#include <QStringList>
#include <functional>

#include "entryfixture.h"
#include "sickleave/forms/frmBLNull.h"
#include "sickleave/forms/frmBList2014Osiguren.h"
#include "sickleave/forms/frmNotes.h"

enum class Issuer { Doctor, Commission, Correction };

class ControlTest : public EntryFormTest {
 public:
  void SetUp() override;

  // Opens the forms and fills them with the valid sick leave.
  frmTarvelist2014& fillValid(Issuer who);

  // A valid ЕГН from its first six digits (month coded as in the ЕГН) and three serial digits.
  static QString egn(const QString& yymmdd, const QString& serial);

  // Changes used by the cases.
  static frmTarvelist2014& f() { return frmTarvelist2014::instance(); }
  static frmBList2014Osiguren& insured() { return frmBList2014Osiguren::instance(); }
  static void reason(const QString& code);                    // boxes and text
  static void period(const QString& start, const QString& end, int days);  // ddmmyy, home regime days
  static void hospitalOnly(int days);                         // the days all in hospital
  static void patient(const QString& id, bool female, const QString& age);
  static void woman();                                        // a woman of 35 (ЕГН and sex)
  static void takeNotes(std::initializer_list<int> rows);     // ticked and taken with "Приеми"
  static void familyMember(const QString& reasonCode, const QString& id);  // kinship, name, ЕГН

  // Runs the control (local unless told) and collects what it showed.
  struct Outcome {
    QStringList boxes;     // every message box, in order
    QStringList messages;  // the report file's messages (empty lines and the end mark left out)
    QString reportPath;    // empty when no file was written
    bool passed = false;
  };
  Outcome check(double mode = 0);

  static const QString kPass;
};
