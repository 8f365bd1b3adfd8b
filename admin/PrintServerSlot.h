#pragma once
// The automatic print server's set-up as the main window's status bar reaches it: the print
// server's library installs it at start-up; empty, the status-bar item stays disabled.
// flag 0 opens the set-up, 1 asks for the state; see admin/printserver/PrintServerSet.h.
#include <functional>

std::function<int(int flag)>& PrintServerSetupSlot();
