#pragma once
// The menu "Болничен лист" that the entry form and the correction form share.
#include <QString>

#include "platform/ui/form.h"

struct BLMenu {
  MenuItem* mnuKelv = nullptr;
  MenuItem* mnuCheck = nullptr;     // "Проверка"
  MenuItem* mnuCheckZKF = nullptr;  // "Проверка в ЗКФ" / "Предварителен контрол"
  MenuItem* mnuGo = nullptr;        // "Издаване"
  MenuItem* mnuPrint = nullptr;     // "Печат"
  MenuItem* mnuNewKelv = nullptr;   // "Нов БЛ"
  MenuItem* mnuMenu = nullptr;      // "Назад"
  MenuItem* mnuExit = nullptr;      // "Изход"
};

// Builds the menu on window f (which derives from BLMenu and has the handlers
// mnuCheck_Click … mnuExit_Click). "Печат" starts hidden and disabled.
template <class F>
void BuildBLMenu(F& f, const QString& checkZkfCaption) {
  f.mnuKelv = f.addMenu(QStringLiteral("mnuKelv"), QStringLiteral("Болничен лист"));
  f.mnuCheck = f.addMenu(QStringLiteral("mnuCheck"), QStringLiteral("Проверка"), f.mnuKelv);
  f.mnuCheckZKF = f.addMenu(QStringLiteral("mnuCheckZKF"), checkZkfCaption, f.mnuKelv);
  f.mnuGo = f.addMenu(QStringLiteral("mnuGo"), QStringLiteral("Издаване"), f.mnuKelv);
  f.mnuPrint = f.addMenu(QStringLiteral("mnuPrint"), QStringLiteral("Печат"), f.mnuKelv);
  f.mnuNewKelv = f.addMenu(QStringLiteral("mnuNewKelv"), QStringLiteral("Нов БЛ"), f.mnuKelv);
  f.mnuMenu = f.addMenu(QStringLiteral("mnuMenu"), QStringLiteral("Назад"), f.mnuKelv);
  f.mnuExit = f.addMenu(QStringLiteral("mnuExit"), QStringLiteral("Изход"), f.mnuKelv);
  f.mnuPrint->setVisible(false);
  f.mnuPrint->setEnabled(false);
  f.mnuCheck->Click = [&f] { f.mnuCheck_Click(); };
  f.mnuCheckZKF->Click = [&f] { f.mnuCheckZKF_Click(); };
  f.mnuGo->Click = [&f] { f.mnuGo_Click(); };
  f.mnuPrint->Click = [&f] { f.mnuPrint_Click(); };
  f.mnuNewKelv->Click = [&f] { f.mnuNewKelv_Click(); };
  f.mnuMenu->Click = [&f] { f.mnuMenu_Click(); };
  f.mnuExit->Click = [&f] { f.mnuExit_Click(); };
}
