#pragma once
// Bill types (integers 105..300): names, families, serial-number handling, the table
// placeholders of client-built SQL, and bill-number formatting.
#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace ycb {

// Chinese name, blanks inside included; empty for an unknown type.
QString GetBillTypeName(int billType);
// Types a store client may open (and the only ones bill-type pickers offer to stores).
bool IsShopBillType(int billType);
// Purchase-side types.
bool IsBuyBillType(int billType);

enum SerialNoMode : int {
    snmEnterNew = 1,   // serial numbers come in as new ones
    snmPickStock = 2,  // picked from those in stock (every type not listed elsewhere)
    snmPickStock3 = 3, // picked from stock, as mode 2
    snmNone = 4,       // the type takes no serial numbers
};
int GetSerialNoMode(int billType);

// "<BILL_RETAIL>", "<BILL_ORDER>", "<BILL_DRAFT>", "<BILL_SALE>", "<BILL_BUY>", "<BILL_STOCK>",
// "<BILL_ACC>" or "<BILL_ALL>": the placeholder the server replaces with the table of the
// family. State "D" means posted bills; any other letter drafts.
QString GetBillTableTag(const QString& state, int billType);

// The workstation's bill-number prefix from the parameter BillNumberFrontNum: 1 the machine
// number, 2 the last IP octet as three digits, otherwise empty.
QString MakeBillNumberPrefix(int billNumberFrontNum, const QString& machineNumber,
                             int lastIpOctet);

// The pattern is a date-time pattern (literal text in quotes) with one bracketed number
// pattern for the counter: the date of `date` with the current time of day is formatted, then
// "[...]" is replaced by lastCounter + 1 (as an unsigned 32-bit number) in that number pattern.
QString FormatBillNumber(int lastCounter, const QString& pattern, const QDateTime& date);
// The same at a given time of day (FormatBillNumber passes the current one).
QString FormatBillNumberAt(int lastCounter, const QString& pattern, const QDateTime& moment);

} // namespace ycb
