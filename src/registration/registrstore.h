#pragma once
// The store of the installation's users (Yovra/ServiceFolder/YovraIniFile.xml):
// one Registration record of 29 leaves per doctor or ЛКК, appended, changed in
// place or deactivated, never removed.
#include <QString>
#include <array>

#include "platform/ui/controls.h"

class frmRegistr;

// Item data of "Нов потребител ..." in the user list: outside the range of
// registration numbers (1 to 32767), so that every stored user can be picked.
constexpr int kNewUserItemData = 100000;

// The 25 registration variables in the order the confirmation compares them.
std::array<QString*, 25> RegistrationVariables();

// A row of ЕГН/ЛНЧ boxes joined and followed by its kind digit: "0" when the
// ЕГН box is ticked, "2" otherwise. With onlyWhenNotEmpty an empty row stays empty.
QString JoinedWithKind(const ControlArray<TextBox>& row, const CheckBox* egnBox, bool onlyWhenNotEmpty);

// Appends the registration typed into the form as a new user and, once it is
// stored, sets the registration variables from it. Reports a failure itself
// ("Грешка при регистрация: ...") and returns false; nothing changes then.
bool SaveRegistr(frmRegistr& form);

// Fills the user list with the active registrations and "Нов потребител ...",
// sets RegUsersExist and takes the institution of the first active registration.
// Records that cannot be read are left out and reported.
void LoadRegNames(frmRegistr& form);

// Fills the form from the stored user regNumber shown as shownName and sets
// FlagLekarLKK. Throws std::runtime_error when the store cannot be read.
void LoadRegistr(frmRegistr& form, double regNumber, const QString& shownName);

// Rewrites registration regNumber from the registration variables. Throws
// std::runtime_error when the store cannot be read or written.
void UpdateRegistr(double regNumber);

// Marks registration regNumber as no longer active. Throws as UpdateRegistr.
void DeactivateRegistr(double regNumber);
