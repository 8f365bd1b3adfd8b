#pragma once
// Small shared functions of the bill, goods, card and query forms: the price column an operator
// sees, a master-data record by code, a member card's free count, shelf-life and UDI barcode
// dates, the resident ID card check, numeric range guards and a few user-interface tests.
#include "core/lookup/BaseRecord.h"

#include <QtCore/QChar>
#include <QtCore/QString>

class QObject;

namespace ycb {

// The price of the goods record in the column the operator's retail (sale) price level picks.
double GetRetailPrice(const TBaseRecord& ware);
double GetSalePrice(const TBaseRecord& ware);
QString GetRetailPriceField();
QString GetSalePriceField();
// The column names for a given level (2..7; any other level the defaults).
QString RetailPriceFieldOfLevel(int level);
QString SalePriceFieldOfLevel(int level);

// True with the record's SelfID when exactly one record of the table has that code. A code of
// blanks is not looked up.
bool FindSelfIDByCode(const QString& table, const QString& code, QChar kind, QString& selfId);
// The card's own free count of the goods when it has one, else its card type's; 0 on failure.
int GetCardFreeItemCount(qint64 cardId, const QString& wareId);

// The validity date from a production date and a shelf life in days ("YYYY-MM" stays a month);
// empty for an empty date or 0 days. With system option 151 the business date is the production
// date.
QString CalcValidDate(const QString& produceDate, int days);
// The production date from a validity date ("YYYY-MM" counts back from the month's last day).
QString CalcProduceDate(const QString& validDate, int days);

// The elements of a scanned UDI code by a rule of AAAACIL; texts cut to their capacities.
struct TUdiCodeInfo {
    QString WareCode;     // 120, the device identifier
    QString BatchNumber;  // 30
    QString ProduceDate;  // 12, "YYYY-MM-DD"
    QString ValidityDate; // 12
    QString SerialNumber; // 30
    QString DisinfectSN;  // 30, the sterilisation batch
};
// False for a rule ID of 0 or less; otherwise true with the elements the rule gives.
bool ParseUdiCode(int ruleId, const QString& code, TUdiCodeInfo& info);
// Fills the record's code, batch, serial and date fields from its scanned UDI code.
bool ApplyUdiBarcode(TBaseRecord& ware);

// Empty when the resident ID card number is valid, else the message naming the fault.
QString CheckIDCardNumber(const QString& number);
// The check character (ISO 7064 MOD 11-2) of the first 17 digits; empty when they are not digits.
QString IDCardCheckChar(const QString& first17);

// True, after the message, when a number is outside what the system stores.
bool IsInputOutOfRange(double a, double b);
bool IsResultOutOfRange(double value);

// True for a text with exactly three dots.
bool IsIPAddress(const QString& text);
// True when the sender is the toolbar item, its bottom-bar button or its pop-up menu item.
bool IsToolItemSender(const QObject* sender, const QObject* item);
// Removes one element; an index outside the array changes nothing.
void DeleteBaseArrayItem(TBaseArray& items, int index);
// Asked before master data is moved, deleted or re-classed.
bool CanReorganizeBasicInfo();
// The hook by which a bill shows its accounting voucher; this build has none.
bool ShowBillVoucher(const QObject* bill);

} // namespace ycb
