#pragma once
// Registers the trading bill window with the bill opener, so that menus and lists open the 22
// trading bill types.
void InstallSellBuyBills();
