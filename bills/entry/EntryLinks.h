#pragma once
#include <QString>
#include <functional>

// Puts the line-entry dialogs into the entries that other areas open them through (the stock
// reports' serial and batch buttons, the lists' 图片). Called once at start-up.
void InstallBillEntryLinks();

// The menu items that open the draft list: the plain list (草稿单据, Ctrl+D), the audit alarm and
// the extraction items of the delivery bills, each handed to `add` with its opener.
using TEntryMenuRegistrar = std::function<void(const QString& item, std::function<void()> open)>;
void RegisterBillEntryMenus(const TEntryMenuRegistrar& add);
