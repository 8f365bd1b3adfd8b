#pragma once
// Puts the line-entry dialogs into the entries that other areas open them through (the stock
// reports' serial and batch buttons). Called once at start-up.
void InstallBillEntryLinks();
