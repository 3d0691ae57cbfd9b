#pragma once
// The program's composition root: installs every part's hooks into the parts
// below it and opens the first window. Only main and the tests that start the
// whole program include it; no part of the program does.
void StartProgram();
