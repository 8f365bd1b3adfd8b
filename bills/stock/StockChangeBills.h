#pragma once
// Registers the stock adjustment bill window with the bill opener, so that the menus open the
// 30 stock adjustment bill types.
void InstallStockChangeBills();
