#pragma once
// Registers the order bill window with the bill opener, so that the menus, the order inquiry and
// the other bill lists open the eight order bill types.
void InstallOrderBills();
