#pragma once
// The windows that the menus of the registration stage open but that belong to
// other parts of the program. Those parts install their openers here at start-up,
// so the menus need not know their windows. A button whose opener is not
// installed does nothing.
#include <QString>
#include <functional>

namespace MenuHooks {

// "Издаване на БЛ": called with the main menu already hidden, MenuAction 1 and
// BLMode 1 set and the free numbers counted. nextNum carries the series letter
// ("E" and 11 digits); diapNum is the range it comes from. The opener hands both
// to the entry form and shows it.
inline std::function<void(const QString& nextNum, int diapNum)> openIssue;

// "Корекция на БЛ": called with BLMode 2 and MenuAction 2 set, the hourglass on
// and the number taken as for the issue. The opener shows the correction form
// and the entry form below it and disables their "Нов БЛ" items; the main menu
// stays visible and sets the frame's caption afterwards. A thrown
// std::exception is reported as "Възникна грешка: " and its text.
inline std::function<void(const QString& nextNum, int diapNum)> openCorrection;

// "Анулиране на БЛ": called with BLMode 3 set. The opener clears the entry
// form, unloads the work windows and the frame and shows the annulment form modal.
inline std::function<void()> openAnnulment;

// "Експорт на БЛ": called with BLMode 4 set; the export reports its own outcome.
inline std::function<void()> openExport;

// "Повторен експорт на БЛ", "Подаване на файл към ЗКФ", "Справки": modal windows.
inline std::function<void()> openRepeatExport;
inline std::function<void()> openUpload;
inline std::function<void()> openReports;

// "Отпечатване на БЛ": shows the print view modeless; the main menu hides
// itself and names the frame afterwards.
inline std::function<void()> openPrint;

// The operation choice's "Решение на ЛКК": shows the ЛКК main menu modeless.
inline std::function<void()> openLKKMenu;

// The registration window's menu item: shows the version-check window modal.
inline std::function<void()> openVersionCheck;

}  // namespace MenuHooks
