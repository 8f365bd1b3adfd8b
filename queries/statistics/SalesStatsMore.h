#pragma once
// What the department and area sales statistics share: the pull of a named report method and
// the area and partner grids (eleven columns: row number, code, name, seven sums, profit share).
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include <array>
#include <vector>

class TClientDataSet;
class TfrmBaseQueryForm;

// Calls the named method with `args` (the var result last) and, when ShowResultCodeMessage accepts
// the result, pulls the prepared rows of `provider` into `dataSet`; a refusal of the server is
// told and leaves the dataset closed.
bool SalesStatPull(const QString& method, const QVariantList& args, TClientDataSet& dataSet, const QString& provider);

// One partner's sales as the area statistics read them: quantity, reference quantity, amount,
// tax, amount with tax, cost, profit (the order of grid columns 3 to 9, tax before its total).
struct TAreaSaleRow {
    QString AreaID, CodeName, LongName;
    std::array<double, 7> Sums{};
};
// The rows of the pulled dataset, copied: the partner window keeps them beyond the area window.
std::vector<TAreaSaleRow> ReadAreaSaleRows(TClientDataSet& dataSet);

// The eleven columns with `captions` (two-level when they hold "|"), the saved layout, and the
// reference quantity hidden as a system column without option 24.
void SetupAreaSaleGrid(TfrmBaseQueryForm& form, const QStringList& captions);
// Row `row`: its number, code, name and the seven sums rounded as their kinds.
void WriteAreaSaleRow(TfrmBaseQueryForm& form, int row, const QString& code, const QString& name, const std::array<double, 7>& sums);
// The profit share of rows 1..`rows` whose number is not blank (empty when the total is 0), and
// "..." in cost, profit and share without the cost right.
void FinishAreaSaleGrid(TfrmBaseQueryForm& form, int rows);
