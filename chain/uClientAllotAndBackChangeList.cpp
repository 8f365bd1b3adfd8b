/*
 * Shows a franchise shop's stock movements over a date range and works out the closing quantity,
 * amount and average cost of each row. Opening runs in a fixed order: build the grid, pick a shop,
 * show the window, ask for the dates, then load. The shop and the two dates are kept as members,
 * which the toolbar handlers change before asking for a refresh. LoadData sends them to the server
 * query and fills the main grid, while a link grid holds the ids of each row under the same row
 * number.
 */
#include "chain/uClientAllotAndBackChangeList.h"

#include "chain/ChainCalls.h"
#include "chain/ChainDialogs.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/lookup/RecordLookups.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

// Columns run from 0 to 18. The caption list in SetupQueryGrid needs an entry for each, because
// the loop there indexes it up to this count.
constexpr int kStockColCount = 19;
const QString kTitle = QStringLiteral("加盟店库存状况表");
// The movement columns 8 to 15 and the sign each carries into the closing values.
const struct {
    const char* field;
    int sign;
} kMoves[] = {{"LastQuantity", 1}, {"LastSumTo", 1}, {"AQuantity", 1}, {"BQuantity", -1}, {"CQuantity", -1},
              {"DQuantity", 1},    {"EQuantity", -1}, {"FQuantity", 1}};
// These signed amounts have no columns of their own; they only feed the closing amount in column
// 18.
const struct {
    const char* field;
    int sign;
} kAmounts[] = {{"ASumTo", 1}, {"BSumTo", -1}, {"CSumTo", -1}, {"DSumTo", 1}, {"ESumTo", -1}, {"FSumTo", 1}};

} // namespace

TfrmClientAllotAndBackChangeList::TfrmClientAllotAndBackChangeList(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    QHBoxLayout* row = ycb::chain::SetUpChainWindow(*this, "frmClientAllotAndBackChangeList", kTitle);
    FilterDataSet = nullptr;
    row->addWidget(new QLabel(QStringLiteral("加盟店："), pnlTitle));
    lblShop = new QLabel(QStringLiteral("全部加盟店"), pnlTitle);
    lblShop->setObjectName(QStringLiteral("lblShop"));
    row->addWidget(lblShop);
    UseToolItems(*this, {{"tbDate", "日期", [this] { tbDateClick(); }}, {"tbClient", "加盟店", [this] { tbClientClick(); }}});
    LoadCompanySelector(QString());
}

void TfrmClientAllotAndBackChangeList::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    const QStringList captions{QStringLiteral("行号"),          QStringLiteral("加盟店名称"),    QStringLiteral("商品编号"),
                               QStringLiteral("商品名称"),      QStringLiteral("规格"),          QStringLiteral("型号"),
                               QStringLiteral("产地"),          QStringLiteral("条码"),          QStringLiteral("期初|期初数量"),
                               QStringLiteral("期初|期初金额"), QStringLiteral("配送|配送数量"), QStringLiteral("配送|退回数量"),
                               QStringLiteral("销售|销售数量"), QStringLiteral("销售|退回数量"), QStringLiteral("损益|报损数量"),
                               QStringLiteral("损益|报益数量"), QStringLiteral("本期|本期数量"), QStringLiteral("本期|成品均价"),
                               QStringLiteral("本期|本期金额")};
    QStringList names;
    for (int i = 0; i < kStockColCount; ++i)
        names << QStringLiteral("Col%1").arg(i);
    MainGrid->SetupGridCols(kStockColCount, names, captions, {}, {}, {}, {}, {});
    for (int c = 0; c < kStockColCount; ++c) {
        // The caption wording decides the cell type, so renaming a caption can change its format.
        // Column 17, the average price, contains neither word and keeps the default.
        if (captions[c].contains(QStringLiteral("数量")))
            MainGrid->GridCol(c)->SetDataTypePro(dpQuantity);
        else if (captions[c].contains(QStringLiteral("金额")))
            MainGrid->GridCol(c)->SetControlType(ctCurrency);
    }
    MainGrid->SetCreateLinkGrid(true);
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(3);
    MainGrid->SetRowCount(28);
}

bool TfrmClientAllotAndBackChangeList::LoadData()
{
    if (TfrmBaseQueryForm::LoadData()) {
        ApplyGridFilter();
        QueryDataSet.Close();
        QueryDataSet.SetFilter(QString());
    }
    // Starting at -1 and resetting to -1 on an exception sends a thrown error down the same path
    // as a failed result code.
    int r = -1;
    {
        // The inner block ends this cursor's lifetime before any result message can appear.
        TStockWaitCursor cursor;
        try {
            r = ycb::chain::SrvFranchiseStockStatus(GetSelectedCompanyID(), CSGridMode, ShopID, FromDate, ToDate, QueryDataSet);
        } catch (const std::exception&) {
            r = -1;
        }
    }
    // A failure leaves before the grid is cleared, so the rows of the previous load stay on
    // screen.
    if (!ShowResultCodeMessage(r))
        return false;
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    int row = 0;
    if (QueryDataSet.Active() && link) {
        const auto text = [this](const char* name) { return QueryDataSet.FieldByName(QLatin1String(name)).AsString(); };
        const auto number = [this](const char* name) { return QueryDataSet.FieldByName(QLatin1String(name)).AsFloat(); };
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            ++row;
            // Data starts at row 1, and row + 2 leaves one blank row after the last. With 26
            // records the count is still 28; with 27 it becomes 29.
            MainGrid->SetRowCount(qMax(28, row + 2));
            MainGrid->SetGridCell(0, row, QString::number(row));
            // The counter runs through columns 1 to 7 for the goods details and goes on through 8
            // to 15 for the movements, so the order of both lists must match the captions.
            int c = 1;
            for (const char* name : {"ClientName", "CodeName", "WareName", "Standard", "WareType", "ProducingArea", "BarCode"})
                MainGrid->SetGridCell(c++, row, text(name));
            double qty = 0, amount = 0;
            for (const auto& m : kMoves) {
                MainGrid->SetGridCell(c++, row, text(m.field));
                // The opening amount is shown among the movements but is money, so it stays out of
                // the quantity. Opening 10, delivered 5, returned 2, sold 4, sales return 1, lost
                // 1 and found 0 give 10 + 5 - 2 - 4 + 1 - 1 + 0 = 9.
                if (QByteArray(m.field) != "LastSumTo")
                    qty += m.sign * number(m.field);
            }
            // The amount starts from the opening amount and applies the same signs: 100 + 50 - 20
            // - 40 + 10 - 10 + 0 = 90.
            amount = number("LastSumTo");
            for (const auto& m : kAmounts)
                amount += m.sign * number(m.field);
            const QString qtyText = RoundByKindText(1, qty), amountText = RoundByKindText(3, amount);
            MainGrid->SetGridCell(16, row, qtyText);
            MainGrid->SetGridCell(18, row, amountText);
            // The average is divided from the rounded texts, so it agrees with the two figures
            // shown: 90 / 9 = 10. A blank text or a zero quantity leaves the cell empty and avoids
            // dividing by zero.
            const double q = ParseFloat(qtyText);
            MainGrid->SetGridCell(17, row, !IsBlank(qtyText) && !IsBlank(amountText) && q != 0 ? RoundByKindText(2, ParseFloat(amountText) / q)
                                                                                                : QString());
            link->SetCells(1, row, text("ClientID"));
            link->SetCells(2, row, text("SelfID"));
        }
    }
    // Repeated after the loop for an empty result, where the loop never sets the count and row is
    // still 0, giving 28.
    MainGrid->SetRowCount(qMax(28, row + 2));
    return true;
}

void TfrmClientAllotAndBackChangeList::RefreshMessage() { LoadData(); }

// Both the opening sequence and the shop button come through here, so cancelling from the button
// closes the window as well. A pick with a blank id counts as no pick, and the shop members change
// only after a valid one.
bool TfrmClientAllotAndBackChangeList::PickShop()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 281, picks, 5, QString(), QString(),
                     QString(), GetCompanyID())
        || picks.isEmpty() || IsBlank(picks.front().SelfID)) {
        close();
        return false;
    }
    ShopID = picks.front().SelfID.trimmed();
    ShopName = ycb::GetLongNameByID(QStringLiteral("AAAAABY"), ShopID);
    lblShop->setText(ShopName);
    return true;
}

void TfrmClientAllotAndBackChangeList::OpenFranchiseStockList()
{
    setWindowTitle(kTitle);
    lblCaption->setText(kTitle);
    MainGrid->setUpdatesEnabled(false);
    SetupQueryGrid();
    MainGrid->setUpdatesEnabled(true);
    MainGrid->LoadColCustom(QString());
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // PickShop may close the window, and a close can destroy it. The guarded pointer is tested
    // before any member is touched again.
    QPointer<TfrmClientAllotAndBackChangeList> self(this);
    if (!PickShop() || !self)
        return;
    ShowForm();
    // The dialog edits local copies, so cancelling leaves the stored range as it was. Here that
    // also means the window stays open with nothing loaded.
    QString from = FromDate, to = ToDate;
    if (!SelectDateRange(QStringLiteral("确定时间段"), from, to, false))
        return;
    FromDate = StartDateText = from;
    ToDate = EndDateText = to;
    LoadData();
    setWindowTitle(kTitle + QStringLiteral("【日期:") + from + QStringLiteral("至") + to + QStringLiteral("】"));
}

void TfrmClientAllotAndBackChangeList::tbClientClick()
{
    if (PickShop())
        PostRefresh();
}

void TfrmClientAllotAndBackChangeList::tbDateClick()
{
    QString from = FromDate, to = ToDate;
    if (!SelectDateRange(QStringLiteral("确定时间段"), from, to, false))
        return;
    FromDate = StartDateText = from;
    ToDate = EndDateText = to;
    setWindowTitle(kTitle + QStringLiteral("【日期:") + from + QStringLiteral("至") + to + QStringLiteral("】"));
    PostRefresh();
}

void ShowClientAllotAndBackChange(int rightNo, const QString& parentClass)
{
    // The right number and filter are set before opening, because OpenFranchiseStockList can load
    // data before it returns. The window may already be closed by then, so the pointer is not used
    // afterwards.
    auto* w = new TfrmClientAllotAndBackChangeList;
    w->RightNo = rightNo;
    w->FilterField = QStringLiteral("SelfID");
    w->FilterValue = parentClass;
    w->OpenFranchiseStockList();
}
