// The newcomer's week after the first day, one stage a file, run in this order in one program
// and one account set: each may use what the ones before made at the screen.
#pragma once

namespace newcomer {
class NewcomerDriver;

// The workshop: a car received, its order opened, dispatched, completed, settled and cashed.
void WeekRepair(NewcomerDriver& d);
// The shop: a new operator sells at the till for cash with change.
void WeekTill(NewcomerDriver& d);
// Member cards: a card type, a card issued, topped up and paying part of a sale.
void WeekCards(NewcomerDriver& d);
// Paper and files: a report and a bill printed to PDF, a list exported to .xlsx and read back.
void WeekPrints(NewcomerDriver& d);
} // namespace newcomer
