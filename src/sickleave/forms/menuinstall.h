#pragma once
// Installs the main menu's openers of the sick-leave windows (issue,
// correction, annulment). Called once when the program starts.
void InstallSickLeaveMenuHooks();
