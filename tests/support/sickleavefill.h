#pragma once
// A sick leave laid into the forms by the program (not typed): the data a
// portal request, a store or a control reads. Texts hold Cyrillic, Latin and
// the characters that mean something in an address ("&", "=", "#", "%", "?").
#include <QString>

// The registration of a doctor and the number E20260000123 taken from range 1.
void FillRegistrationForPortal();
// Fills the entry form, its insured-person dialog and its notes (rows 0 and 3
// accepted: codes 2 and 7); in modes 2 and 3 also the correction form.
void FillSickLeaveForPortal();
