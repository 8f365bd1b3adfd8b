#pragma once
// The numbers the books take: what kind each field is, how large it may be, which signs a bill
// kind allows, and the one check every method that takes a quantity, price, amount, rate or
// points runs before it stages or writes anything.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <initializer_list>
#include <vector>

struct sqlite3;

namespace server::bills {
struct Decimals;
struct Line;
}

namespace server::numbers {

enum class Kind { Quantity, Price, Amount, Points, Rate };
enum class Sign { Any, NotNegative, Positive, Negative };

// Bounds. Amounts are REAL (double): integers are exact up to 2^53 (about 9.007e15), so at four
// decimals a value is exact below 900,719,925,474.0992. SQL Server's money range
// (±922,337,203,685,477.5807) is a thousand times wider, so the double is the tighter bound, and
// a value must stay well below it for a report's sums of many values to stay exact as well: an
// amount or points below 1e9 leaves room for sums of nine hundred of the largest ones (and of far
// more real ones); quantities, prices and rates below 1e9 likewise, prices at up to six decimals.
inline constexpr double kLargestAmount = 999999999.9999;
inline constexpr double kLargestQuantity = 999999999.9999;
inline constexpr double kLargestPrice = 999999999.9999;
inline constexpr double kLargestPoints = 999999999.9999;
inline constexpr double kLargestRate = 999999999.9999;

// The kind of a numeric field by its column name (line, row and master columns share names);
// Amount for a name the table does not list.
Kind kindOf(const QString& field);

// Why `value` cannot go into the books as a number of `kind` with `sign` (empty when it can: a
// finite number, or a text holding one, within the kind's bound, of an allowed sign; blank counts
// as 0). The number goes to `out`.
QString whyRefused(const QVariant& value, Kind kind, Sign sign, double* out = nullptr);
// `value` rounded to the decimals of its kind (rates keep theirs); blanks and nulls unchanged.
QVariant rounded(const QVariant& value, Kind kind, const bills::Decimals& dec);

// The message of a refusal: the line (when > 0), the field and why.
QString refusal(int line, const QString& field, const QString& why);

// Why a goods line's unit rate cannot go into the books, which take quantity × rate as the base
// quantity (empty when it can). The line names its unit by `unitNo`: 0 the base unit, whose rate is
// 1 (a blank or 0 stands for it, as every statement reads the column, and becomes 1); n the goods'
// unit of row n in the unit table (AAAAADK), whose stored rate it must carry. A goods without that
// unit takes only the base rate. The message names `line` (when > 0).
QString checkUnitRate(sqlite3* h, int line, const QString& ware, const QVariant& unitNo, QVariant& rate);
// The unit row (1-3) of `ware` that a line naming its unit by ID (`unitId`, when not empty) or only
// by its rate carries; 0 for the base unit or none.
int unitRowOf(sqlite3* h, const QString& ware, const QString& unitId, double rate);

// The numbers of one bill line (values aligned with bills::lineColumns()), for a bill of
// `billType`; `cardBill` for a member card's money bill (top-up, withdrawal). Rounds them in place
// to the account set's decimals; the message when one cannot go into the books. Goods lines take
// no negative quantity, price or amount (a return is its own bill type and a reversal the
// server's) except on the bills that adjust values; a card's top-up or withdrawal takes none below
// 0; a goods line's unit rate is its unit's (checkUnitRate, with the goods' units read from `h`).
QString checkBillLine(sqlite3* h, int billType, bool cardBill, int line, QVariantList& values, const bills::Decimals& dec);

// A member card's top-up or withdrawal moves something: its amount and gift together are above 0
// (a card issued with a gift alone tops up 0 and gives the gift).
QString checkCardMoney(const std::vector<bills::Line>& lines);

// The totals of a bill master (1006): invoice amount, total, service counts, exchange margin,
// coupon total.
QString checkBillMaster(QVariantList& args, const bills::Decimals& dec);

// The numbers of a whole bill, the one check of every path into the books that brings a bill at
// once (uploads of offline bills, and the post itself): its lines by checkBillLine and, when
// given, its master's totals by their column names. Rounds in place; the first refusal.
QString checkBill(sqlite3* h, int billType, bool cardBill, std::vector<bills::Line>& lines, const bills::Decimals& dec,
                  const QStringList& masterNames = {}, QVariantList* masterValues = nullptr);

// A method's numeric arguments by 0-based position: each checked by its field's kind and the sign
// given, then rounded in place. The message names `line` (when > 0) and the field.
struct Arg {
    int index;
    const char* field;
    Sign sign;
};
QString checkArgs(QVariantList& args, std::initializer_list<Arg> list, const bills::Decimals& dec, int line = 0);

} // namespace server::numbers
