// The newcomer's week after the first day, one stage a file, run in this order in one program
// and one account set: each may use what the ones before made at the screen.
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace newcomer {
class NewcomerDriver;

// The rows of a query on an account set's file (the trial set unless `set` names another), opened
// read-only: each row its columns joined by '|'.
QStringList readSet(NewcomerDriver& d, const QString& sql, const QString& set = QStringLiteral("trialdb"));

// The workshop: a car received, its order opened, dispatched, completed, settled and cashed.
void WeekRepair(NewcomerDriver& d);
// The shop: a new operator sells at the till for cash with change.
void WeekTill(NewcomerDriver& d);
// Member cards: a card type, a card issued, topped up and paying part of a sale.
void WeekCards(NewcomerDriver& d);
// Paper and files: a report and a bill printed to PDF, a list exported to .xlsx and read back.
void WeekPrints(NewcomerDriver& d);
// Salaries: items and a formula defined, the month's sheet typed and saved, the month paid.
void WeekSalary(NewcomerDriver& d);
// Stock queries: a goods' batch tracking, and the off-book stock before any collection type.
void WeekStock(NewcomerDriver& d);
// A stock count of the whole warehouse with one goods counted and one left uncounted, its loss
// draft posted: the uncounted goods keeps its stock.
void WeekStockCount(NewcomerDriver& d);
// The after-sale service switched on in 系统配置; its menu items come with the next start.
void WeekServiceSwitchOn(NewcomerDriver& d);
// After-sale service, after the program started again: a sale with free services, the on-site
// service bill posted, the service status showing one free service fewer, a complaint recorded.
void WeekService(NewcomerDriver& d);
// Shelves, in a new set: positions switched on, a warehouse's shelf grid, a position on a cell,
// goods found there, and the position graph showing them.
void WeekShelves(NewcomerDriver& d);
// Trading: a sales order issued in part through 调单据 with its quantity typed over, a payment
// that settles the supplier's purchase with 自动分配, and an order in boxes sold in fewer boxes.
void WeekTrading(NewcomerDriver& d);
// The month's close at the end of the week: refused while the till's card sale is unsettled,
// done once 零售业务结存 has taken it into a sales bill.
void WeekMonthClose(NewcomerDriver& d);
// Chain operation: a shop's request typed, analysed and delivered; the shop registered.
void WeekChain(NewcomerDriver& d);
// Chain settings: the shop's prices copied and edited, the delivery's transfer task forbidden
// and allowed, the franchise stock report offering franchise shops only.
void WeekChainSettings(NewcomerDriver& d);
} // namespace newcomer
