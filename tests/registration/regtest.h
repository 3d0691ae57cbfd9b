#pragma once
// Shared chunks of the registration tests: the store paths, typing like a
// person, and a registration form filled with a valid doctor.
#include <QApplication>
#include <QString>
#include <QTest>

#include "registration/digitrow.h"
#include "registration/frmRegistr.h"
#include "support/fixture.h"

inline const QString kRegStore = QStringLiteral("Yovra/ServiceFolder/YovraIniFile.xml");
inline const QString kNumStore = QStringLiteral("Yovra/ServiceFolder/YovraNumbers.xml");

// Types text into whatever has the focus, one key at a time.
inline void typeText(const QString& text) {
  for (QChar c : text) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr) << "nothing has the focus";
    const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : c.toUpper().unicode();
    QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key(key), QString(c), Qt::NoModifier);
  }
}

inline void typeKey(Qt::Key key) {
  QWidget* w = QApplication::focusWidget();
  ASSERT_NE(w, nullptr);
  QTest::sendKeyEvent(QTest::KeyAction::Click, w, key, QString(), Qt::NoModifier);
}

// Index of a list item by its text (-1 when absent).
inline int itemIndex(const ComboBox* combo, const QString& text) {
  for (int i = 0; i < combo->ListCount(); ++i)
    if (combo->List(i) == text) return i;
  return -1;
}

inline void pickNewUser(frmRegistr& f) { f.cboRegNames->setListIndex(f.cboRegNames->ListCount() - 1); }

// A valid doctor's registration typed into a new-user form.
inline void fillDoctor(frmRegistr& f) {
  FillDigitRow(f.txtBul, QStringLiteral("123456786"));
  FillDigitRow(f.txtBolnicaNom, QStringLiteral("0101222222"));
  f.txtLZIme->setText(QStringLiteral(" мбал Св. Никола "));
  f.cboBolOblast->setListIndex(0);  // Благоевград
  f.txtBolNasMiasto->setText(QStringLiteral("Благоевград"));
  f.txtBolAddress->setText(QStringLiteral("ул. Яне Сандански 1"));
  f.optLekar->setValue(true);
  f.txtImena->setText(QStringLiteral("Георги "));
  f.txtImena_prezime->setText(QStringLiteral("Иванов"));
  f.txtImena_fam->setText(QStringLiteral("Петров"));
  FillDigitRow(f.txtEGN, QStringLiteral("7501010010"));
  f.chkEGN->setValue(1);
  FillDigitRow(f.txtUIN, QStringLiteral("2300001234"));
}

// The commission on top of a doctor's data: a general ЛКК with two complete members.
inline void fillGeneralLKK(frmRegistr& f) {
  fillDoctor(f);
  f.optLKK->setValue(true);
  f.txtLKKName->setText(QStringLiteral("ЛКК обща"));
  f.cboVidLKK->setListIndex(0);  // обща: the description follows
  f.txtOtdelenie->setText(QStringLiteral("Поликлиника"));
  f.txtImena1->setText(QStringLiteral("Иван"));
  FillDigitRow(f.txtEGN1, QStringLiteral("6803030457"));
  f.chkEGN1->setValue(1);
  FillDigitRow(f.txtUIN1, QStringLiteral("2300009999"));
  f.txtImena2->setText(QStringLiteral("Мария"));
  FillDigitRow(f.txtEGN2, QStringLiteral("9107112342"));
  f.chkEGN2->setValue(1);
  FillDigitRow(f.txtUIN2, QStringLiteral("2300008888"));
}
