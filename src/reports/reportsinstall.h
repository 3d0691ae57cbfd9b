#pragma once
// Plugs the exports, the repeated export, the reports and the print view into
// the main menu's buttons.
void InstallReportsHooks();
