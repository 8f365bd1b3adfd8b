#pragma once
// Registers the money bill window with the bill opener, so that the menus open the money bill
// types (receipts, payments, expenses and the others)
// and the accounting voucher.
void InstallMoneyBills();
