#pragma once
// Plugs the exports, the repeated export, the reports and the print view into
// the main menu's buttons, and the ЛКК decisions' export into the ЛКК main menu.
void InstallReportsHooks();
