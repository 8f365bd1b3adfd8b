#pragma once
// The price editors of the goods lists: "售价编辑" (the nineteen prices of one goods row),
// "物价生成器" (one price formula per target price, remembered in the system parameter
// PriceCreatorConfig) and "批量编辑价格折扣" (discounts and prices of checked classes and goods,
// changed by the server in one transaction), with the small helpers the price forms share.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>

class QComboBox;
class TStringExGrid;

// The nineteen prices in their order: retail, preset 1-6, latest purchase, latest purchase 1-3,
// minimum, own-shop distribution, franchise distribution, member 1-4, market.
constexpr int kSalePriceCount = 19;
using TWareSalePrices = std::array<double, kSalePriceCount>;

// Shows the prices with the price decimals; true and the edited values when confirmed, false
// and `prices` untouched when cancelled.
bool EditWareSalePrices(TWareSalePrices& prices);

// Fifteen formula rows: retail, preset 1-6, minimum, own-shop and franchise distribution,
// member 1-4, market. Base codes: 0 no formula, 1 latest purchase, 2 cost, 3 retail, 4-9 preset
// 1-6, 10-14 member 1-5; operators 0 add, 1 subtract, 2 multiply, 3 divide.
constexpr int kPriceFormulaRows = 15;
struct TPriceCreatorRecord {
    std::array<quint8, kPriceFormulaRows> Bases{};
    std::array<quint8, kPriceFormulaRows> Operators{};
    std::array<QString, kPriceFormulaRows> Values;
};

// Loads the last confirmed formulas, shows them; true with the dialog's formulas (values as
// typed) when confirmed and stored, false and `record` untouched otherwise.
bool EditPriceCreator(TPriceCreatorRecord& record);

// The batch change of the goods of the checked classes (each with all its sub-classes) and of
// the checked goods records (their IndexIDs).
void EditBatchDiscount(const QStringList& classIds, const QStringList& indexIds);

// Shared by the price forms.
void SetComboEnabled(QComboBox* combo, bool enabled);
// head = the text before the first separator, rest = the text after it; without a separator
// head is empty and rest the whole text.
void SplitAtSeparator(const QString& text, const QString& separator, QString& head, QString& rest);
// True without a grid, or when no cell of the row (by design column) holds text.
bool IsGridRowEmpty(const TStringExGrid* grid, int row);
