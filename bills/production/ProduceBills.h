#pragma once
// Registers the production and exchange bill window with the bill opener, so that menus and
// lists open bill types 135, 119 and 120.
void InstallProduceBills();
