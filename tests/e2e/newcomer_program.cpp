// The client program's own main(), built a second time under another name, so that the newcomer
// test starts the program exactly as ./run does: the embedded server on the workstation folder,
// the windows the program installs, the splash, the main window and its message loop.
#define main yichebao_main
#define YCB_PROGRAM_IN_TEST
#include "app/yichebao.cpp"
