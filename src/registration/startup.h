#pragma once
// Opens the program's first window.
void StartProgram();
