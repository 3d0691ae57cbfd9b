#pragma once
// The shared routines that fill, clear, lock and print the sick-leave forms
// (the entry form, its insured-person dialog and, in correction mode, the
// correction form). A form that is not loaded is loaded by the first touch.

void LoadRodstvo();   // kinship list of the entry form's cboMama
void LoadReasons();   // reason list of the entry form's cboReasonE
// The ICD list into the cboMKBE of the entry form (target 0) or of the ЛКК
// decision form (any other target).
void LoadMKB(double target);
void SetToday();      // today's date into the issue-date boxes
void ClearFormBL();
void DisableFormBL();
void EnableFormBL();
// Prints the entry form as a picture in its print look and restores the
// screen look; false (after telling the user) when the print failed.
bool PrintFormBL();

class frmTarvelist2014;
// The entry form's screen look: light orange with white boxes and lists.
void ApplyEntryScreenLook(frmTarvelist2014& f);
