#pragma once
// The formal control of the sick leave in the forms.
#include <QString>

// Runs the control: 1 with the portal pre-check, any other mode the local
// rules alone. Reports to the user itself (message boxes, the report file and
// the offer to open it) and leaves BLCheckOK true only when the control passed.
void CheckBL(double mode);

// The second stage alone: "" when it found nothing, its messages otherwise
// (BLCheckOK then false), "1" and a description when it could not run.
QString CheckBL2();

// Installs both into the entry and correction forms' hooks (at start-up).
void InstallFormalControl();
