#pragma once
// The entry form opened as the main menu opens it, for a registered doctor,
// and keys typed as a person types them: each key goes to the widget that has
// the focus, and its release to the widget that has the focus then.
#include <QApplication>
#include <QString>
#include <QTest>

#include "common/core/shared.h"
#include "platform/core/cp1251.h"
#include "platform/core/msgbox.h"
#include "sickleave/forms/blhooks.h"
#include "sickleave/forms/frmTarvelist2014.h"
#include "support/fixture.h"

class EntryFormTest : public AppTest {
 public:
  void SetUp() override;
  void TearDown() override;

  // Registration of a doctor (FlagLekarLKK 1) or of a commission (2).
  static void registerDoctor();
  static void registerCommission(const QString& typeCode);
  // Opens the form with a number as "Издаване на БЛ" does.
  frmTarvelist2014& open(const QString& number = QStringLiteral("E20260000123"));
  // Writes a small ICD list into the data folder.
  void writeMKB();
  // Writes the number ranges of the institution: from..to with the last used number.
  void writeRanges(const QString& from, const QString& to, const QString& lastUsed = QString());

  static QWidget* focused() { return QApplication::focusWidget(); }
  // One key: press to the focused widget, release to the widget focused afterwards.
  static void key(Qt::Key k, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier);
  // Types each character of the text as its key.
  static void type(const QString& text);
  static void focusOn(QWidget* w);
  static QString row(const ControlArray<TextBox>& r);  // the boxes' texts joined with "|"
  static void fillRow(const ControlArray<TextBox>& r, const QString& text);
  // Both commands enabled, as after a passed check and a storing for later.
  static void allowIssueAndPrint(frmTarvelist2014& f);
};
