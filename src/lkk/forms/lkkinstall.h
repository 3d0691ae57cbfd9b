#pragma once
// Plugs the ЛКК windows into the operation choice (called at start-up).
void InstallLKKMenuHooks();
