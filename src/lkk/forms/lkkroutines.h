#pragma once
// The shared routines that fill, clear, lock and print the ЛКК decision forms
// (the decision form, its insured-person dialog and the print view). A form
// that is not loaded is loaded by the first touch, without being shown.
#include <QString>

// The fixed lists of the decision form.
void LoadVidLKK();    // cboVidLKK
void LoadAlinea();    // Combo2
void LoadReshenie();  // cboReshenie
void LoadVidJalba();  // cboVidJalba

// Empties the decision form and its insured-person dialog for a new decision.
void ClearFormReshLKK();
// Locks the decision form (Frame1) / unlocks it with every input enabled.
void DisableFormReshLKK();
void EnableFormReshLKK();
// Print the decision form / the print view as a picture in its print look and
// restore the screen look; false (after telling the user) when the print failed.
bool PrintFormReshLKK();
bool PrintFormPrintReshLKK();

class frmReshLKK;
class frmPrintReshLKK;
// The screen looks of the two windows.
void ApplyReshScreenLook(frmReshLKK& f);
void ApplyPrintReshScreenLook(frmPrintReshLKK& f);

// Tells the user that the part of the program behind a command is not there yet.
void PartNotAvailable(const QString& command);
