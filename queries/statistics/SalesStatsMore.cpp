/*
 * Pulls the rows of a sales report from the server and lays them out in a grid of eleven columns.
 * SalesStatPull fills a dataset and ReadAreaSaleRows copies its records into plain structs. The
 * grid helpers work on form.MainGrid in a fixed order: SetupAreaSaleGrid, then WriteAreaSaleRow
 * for the rows, then FinishAreaSaleGrid, which reads back the cells already written. Throughout,
 * index i of the sums belongs to column 3 + i.
 */
#include "queries/statistics/SalesStatsMore.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/BaseQueryForm.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/ResultCode.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/stock/StockReportCommon.h"

bool SalesStatPull(const QString& method, const QVariantList& args, TClientDataSet& dataSet, const QString& provider)
{
    dataSet.Close();
    dataSet.Params.Clear();
    int r = -1;
    try {
        // Call and pull share the try, so a std::exception from either one ends as a warning and a
        // closed dataset.
        r = PullPrepared(dataSet, provider, [&] { return ResultCode(CallServerByName(method, args)); });
    } catch (const std::exception& e) {
        StockReportMessage(QStringLiteral("提示"), QString::fromUtf8(e.what()), QStringLiteral("warning"));
        dataSet.Close();
        return false;
    }
    if (!ShowResultCodeMessage(r)) {
        dataSet.Close();
        return false;
    }
    return dataSet.Active();
}

std::vector<TAreaSaleRow> ReadAreaSaleRows(TClientDataSet& dataSet)
{
    std::vector<TAreaSaleRow> rows;
    if (!dataSet.Active())
        return rows;
    const auto field = [&](const char* name) { return &dataSet.FieldByName(QLatin1String(name)); };
    TField* const fArea = field("AreaID");
    TField* const fCode = field("CodeName");
    TField* const fName = field("LongName");
    // This order fixes the meaning of each index in Sums; it must match kinds in WriteAreaSaleRow,
    // so profit at index 6 lands in column 9.
    TField* const sums[7] = {field("Quantity"), field("ReferQuantity"), field("SumTo"), field("TaxAtion"),
                             field("TaxSumTo"), field("COSTSumTo"), field("PROFITSumTo")};
    rows.reserve(size_t(dataSet.RecordCount()));
    // The fields are looked up once and read the current record, so the loop moves the dataset's
    // own cursor and leaves it at the end.
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        TAreaSaleRow r{fArea->AsString().trimmed(), fCode->AsString(), fName->AsString(), {}};
        for (int i = 0; i < 7; ++i)
            r.Sums[size_t(i)] = sums[i]->AsFloat();
        rows.push_back(std::move(r));
    }
    return rows;
}

void SetupAreaSaleGrid(TfrmBaseQueryForm& form, const QStringList& captions)
{
    TStringExGrid& g = *form.MainGrid;
    QStringList names;
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("C%1").arg(i);
    g.SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    if (captions.value(3).contains(QLatin1Char('|')))
        g.SetHeaderHeight(36);
    for (int c : {3, 4})
        g.GridCol(c)->SetDataTypePro(dpQuantity);
    g.GridCol(6)->SetDataTypePro(dpPrice);
    for (int c : {5, 7, 8, 9})
        g.GridCol(c)->SetControlType(ctCurrency);
    g.GridCol(10)->Alignment = taRightJustify;
    if (TStringExGrid* link = g.LinkGrid())
        link->SetColCount(2);
    g.LoadColCustom(QString());
    // Reference quantities stay hidden without their option, whatever layout was saved.
    if (!SysOption(24)) {
        // The saved layout may have moved the column, so its position is looked up after
        // LoadColCustom.
        const int pos = g.GetColByColIndex(4);
        g.GridCol(pos)->IsSystemID = true;
        g.HideCol(pos);
    }
}

void WriteAreaSaleRow(TfrmBaseQueryForm& form, int row, const QString& code, const QString& name, const std::array<double, 7>& sums)
{
    TStringExGrid& g = *form.MainGrid;
    static const int kinds[7] = {dkQuantity, dkQuantity, dkAmount, dkAmount, dkAmount, dkAmount, dkAmount};
    // A number in column 0 also marks the row as filled: FinishAreaSaleGrid skips rows where it is
    // blank.
    g.SetCells(g.GetColByColIndex(0), row, QString::number(row));
    g.SetCells(g.GetColByColIndex(1), row, code);
    g.SetCells(g.GetColByColIndex(2), row, name);
    for (int i = 0; i < 7; ++i)
        g.SetCells(g.GetColByColIndex(3 + i), row, RoundByKindText(kinds[i], sums[size_t(i)]));
}

void FinishAreaSaleGrid(TfrmBaseQueryForm& form, int rows)
{
    TStringExGrid& g = *form.MainGrid;
    // The total comes from the profit cells as displayed, so shares follow the rounded figures:
    // profits of 30 and 10 total 40 and give 75.00% and 25.00%.
    double total = 0;
    for (int r = 1; r <= rows; ++r)
        if (!IsBlank(g.GetGridCell(0, r)))
            total += ParseFloat(g.GetGridCell(9, r));
    if (total != 0)
        for (int r = 1; r <= rows; ++r)
            if (!IsBlank(g.GetGridCell(0, r)))
                g.SetCells(g.GetColByColIndex(10), r, QString::number(ParseFloat(g.GetGridCell(9, r)) / total * 100.0, 'f', 2) + QLatin1Char('%'));
    // Masking comes last because the shares above are computed from the profit cells it covers.
    if (!CheckRight(529, 1, false))
        for (int c : {8, 9, 10})
            ycb::MaskGridColumn(g, c, 1);
}
