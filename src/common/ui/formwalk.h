#pragma once
// Walks over every control of a form to empty, lock or unlock it at once.
class Form;
class ComboBox;

// Empties a form: boxes, lists and ticks, each enabled again; buttons enabled.
// A list that is kept keeps its entries; option buttons are cleared only when
// asked; labels keep what they show.
void ClearInputs(Form& form, const ComboBox* keepList = nullptr, bool clearOptions = false);
// Enables or disables every box, list, tick box and button (option buttons when asked).
void SetInputsEnabled(Form& form, bool enabled, bool withOptions);
