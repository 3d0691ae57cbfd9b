#pragma once
// Filling combo boxes with the fixed lists. Each empties the combo first and
// inserts the entries at positions 0, 1, 2 ... with their codes as item data.
// A failure shows "Грешка: " and its description; what was added stays.
class ComboBox;

void LoadOblasti(ComboBox* combo);
void FillKinship(ComboBox* combo);
void FillReasons(ComboBox* combo);
void FillVidLKK(ComboBox* combo);
void FillAlinea(ComboBox* combo);
void FillReshenie(ComboBox* combo);
void FillVidJalba(ComboBox* combo);
void LoadLekariLKK(ComboBox* combo);
// The ICD list from Yovra/Nomen/Nomen_MKB.txt; a missing file shows the message and leaves it empty.
void FillMKB(ComboBox* combo);
