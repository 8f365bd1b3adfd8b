#pragma once

// Settings of the C library a program makes before anything else runs, since the library
// reads them once. Call first thing in main; it may restart the program in place.
void PrepareProcess(char** argv);
