#pragma once
// Plugs the ЛКК windows into the operation choice and their ICD list into the
// sick-leave routines that fill it (called at start-up).
void InstallLKKMenuHooks();
