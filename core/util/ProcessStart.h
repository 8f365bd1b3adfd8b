#pragma once

// Settings of the C library a program makes before anything else runs, since the library
// reads them once. Call first thing in main; with `argv` it may restart the program in place,
// without (a test running a program's main in its own process) it never does.
void PrepareProcess(char** argv);
