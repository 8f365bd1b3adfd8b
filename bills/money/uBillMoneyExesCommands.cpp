// The money bill window's online payments (Alipay, WeChat, the union bar-code payment and its
// refund) and its print job.
#include "bills/money/uBillMoneyExes.h"

#include "bills/framework/BillPayNumber.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintMenu.h"
#include "forms/MessageForm.h"
#include "forms/gridutil/PrintDataSets.h"
#include "core/login/Settings.h"
#include "core/lookup/OutsideLibraries.h"
#include "core/lookup/RecordLookups.h"
#include "core/util/NumberUtils.h"
#include "online/pay/uEditAliBaPay.h"
#include "online/pay/uEditWeiXinPay.h"

#include <QtWidgets/QMenu>

#include <algorithm>
#include <cmath>

using namespace ycb::bills;

// Carries online payments into the detail rows and builds print data from the settlement grid. A
// payment command takes the sum of the Amount column, runs the payment and, on success, writes a
// figure into a row found by account; the refund command empties the rows of its account. BillRows
// holds each row's account while MainGrid shows its text under the same row number, so the two are
// changed together and the totals are summed afterwards. Before printing, an editable bill is
// saved first, and PrintTables owns the tables to which the print menu's data sets point.
double TfrmBillMoneyExes::OnlinePayAmount() const
{
    double sum = 0;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        sum += ParseFloat(Cell(mncol::Amount, r));
    return sum;
}

// Row numbers start at 1, so -1 tells the caller that no row fits. With accounts X, none, Y in
// rows 1 to 3, a search for Y gives row 2.
int TfrmBillMoneyExes::OnlinePayRow(const QString& accountId) const
{
    // The first row of the channel's account, else the first free row: the scan ends there.
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < BillRows.size(); ++r) {
        const QString& acc = BillRows[size_t(r)].AccountID;
        if (acc == accountId || acc.isEmpty())
            return r;
    }
    return -1;
}

void TfrmBillMoneyExes::SetOnlinePayRow(const QString& accountId, double amount)
{
    const int row = OnlinePayRow(accountId);
    if (row < 1)
        return;
    // The amount replaces what the row held, so a second payment through the same account does not
    // add to the first. The id in BillRows is what later searches and the refund compare; the code
    // and name cells are only its display.
    BillRows[size_t(row)].AccountID = accountId;
    SetCell(mncol::Code, row, ycb::GetCodeNameByID(QStringLiteral("AAAAAMF()"), accountId));
    SetCell(mncol::Name, row, ycb::GetLongNameByID(QStringLiteral("AAAAAMF()"), accountId));
    SetCell(mncol::Amount, row, RoundByKindText(3, amount));
    BillChanged = true;
    // Brings BillAmountTotal, AmountTotal and the distributable label in line with the new row.
    SumBillTotals(MainGrid, BillRows);
}

void TfrmBillMoneyExes::tbALiBaPayClick()
{
    double amount = OnlinePayAmount();
    if (ShowAliBaPay(edtBillNumber->text(), amount))
        SetOnlinePayRow(MoneyAccount(QStringLiteral("ACCOUNT_ALIBA_ID")), amount);
}

void TfrmBillMoneyExes::tbWeiXinPayClick()
{
    double paid = 0;
    // The row receives `paid`, not the sum of the detail rows, which is passed only as the amount
    // asked for.
    if (ShowWeiXinPay(edtBillNumber->text(), paid, OnlinePayAmount()))
        SetOnlinePayRow(MoneyAccount(QStringLiteral("ACCOUNT_WEIXIN_ID")), paid);
}

void TfrmBillMoneyExes::tbBstPayClick()
{
    // Read once before the payment, so the row later gets the same figure that was charged.
    const double amount = OnlinePayAmount();
    if (!ycb::PayByBarCode(edtBillNumber->text(), NetPayNumber, amount))
        return;
    SetOnlinePayRow(MoneyAccount(QStringLiteral("ACCOUNT_BSTPAY_ID")), amount);
    // This replaces any comment already typed. The refund depends on NetPayNumber itself, not on
    // this text.
    comment_edit->setText(QStringLiteral("支付单号：") + NetPayNumber);
}

void TfrmBillMoneyExes::tbBstRefundClick()
{
    // A bill passes when it is abolished, not yet saved (BillID 0 or less) or in state 'B'.
    // Abolished comes first, so a posted bill can be refunded once it has been reversed, as the
    // message asks.
    if (!(Abolished || BillID <= 0 || BillState == QLatin1Char('B'))) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("只有新开单据和草稿才能退款，过账单据请红冲后再退款！"), QStringLiteral("myok"), answer);
        return;
    }
    // The union payment sits in the detail rows of its account: those rows are what is refunded.
    const QString account = MoneyAccount(QStringLiteral("ACCOUNT_BSTPAY_ID"));
    double refund = 0;
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < BillRows.size(); ++r)
        if (BillRows[size_t(r)].AccountID == account)
            refund += ParseFloat(Cell(mncol::Amount, r));
    // Two rows of 60 and 40 on the account refund 100 in one call. A missing number, a sum of zero
    // or less, or a failed refund leaves rows and number as they were.
    if (NetPayNumber.isEmpty() || refund <= 0 || !ycb::RefundBarCodePay(NetPayNumber, refund))
        return;
    // Going upwards keeps the numbers of the rows still to be visited valid, whatever happens to
    // the rows below them.
    for (int r = MainGrid->RowCount() - 1; r >= 1; --r)
        if (size_t(r) < BillRows.size() && BillRows[size_t(r)].AccountID == account)
            ClearBillRow(BillRows, RowGrid(), r);
    comment_edit->setText(QStringLiteral("支付已退款，单号:") + NetPayNumber);
    // The comment had to be built before the number is dropped. With the number empty, a second
    // click on the refund stops at the check above.
    NetPayNumber.clear();
    ClearBillPayNumber(BillID, BillType, comment_edit->text());
    SumBillTotals(MainGrid, BillRows);
}

namespace moneyprint {

// The caption a column shows: its column caption, else the text of its row 0.
QString columnTitle(const TStringExGrid& grid, int col)
{
    // A position outside the grid's columns skips the GridCol lookup and falls back to the text of
    // row 0.
    const TGridCol* c = col >= 0 && col < grid.ColCount() ? grid.GridCol(col) : nullptr;
    return c && !c->Caption().isEmpty() ? c->Caption() : grid.GetCells(col, 0);
}

} // namespace moneyprint

int FindGridColByTitle(const TStringExGrid& grid, const QString& title)
{
    // The number column has an empty caption, so an empty title would otherwise match it and
    // return 0.
    if (title.trimmed().isEmpty())
        return -1;
    for (int c = 0; c < grid.ColCount(); ++c)
        if (moneyprint::columnTitle(grid, c).compare(title, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

std::unique_ptr<TPrintTable> TfrmBillMoneyExes::BuildMergedSettlePrint(const TStringExGrid& grid, const QString& keyCaption) const
{
    // Row 0 of the grid holds the captions as shown; the columns are found by them, the open
    // and settled figures by their design columns.
    const int key = FindGridColByTitle(grid, keyCaption);
    if (key < 0)
        return nullptr;
    // These columns are optional: the layout by bill has no 规格, for example, and a position of -1
    // makes `at` return an empty text. The amount is looked up through design column 17 because
    // its caption changes to 价税合计 on invoices.
    const int spec = FindGridColByTitle(grid, QStringLiteral("规格")), model = FindGridColByTitle(grid, QStringLiteral("型号")),
              unit = FindGridColByTitle(grid, QStringLiteral("单位")), qty = FindGridColByTitle(grid, QStringLiteral("数量")),
              amount = FindGridColByTitle(grid, moneyprint::columnTitle(grid, grid.GetColByColIndex(17)));
    auto at = [&grid](int col, int row) { return col < 0 ? QString() : grid.GetCells(col, row); };
    auto designed = [&grid](int design, int row) { return ParseFloat(grid.GetGridCell(design, row)); };
    std::vector<int> rows;
    for (int r = 1; r < grid.RowCount(); ++r)
        rows.push_back(r);
    // Equal keys become neighbours, which the single pass below needs. The stable sort keeps their
    // grid order, so a key's first grid row supplies the group's specification, model and unit.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return at(key, a) < at(key, b); });
    auto table = std::make_unique<TPrintTable>();
    // Field order matters: the key is field 0, the three texts are 1 to 3 and the six sums are 4
    // to 9, the positions `flush` writes to.
    table->AddField(keyCaption, TPrintFieldType::Text, 100);
    for (const char* name : {"规格", "型号", "单位"})
        table->AddField(QString::fromUtf8(name), TPrintFieldType::Text, 50);
    const QStringList sums{QStringLiteral("数量"), QStringLiteral("金额"), QStringLiteral("未结数量"), QStringLiteral("未结金额"),
                           QStringLiteral("结算数量"), QStringLiteral("结算金额")};
    for (const QString& name : sums)
        table->AddField(name, TPrintFieldType::Float);
    struct Group {
        bool open = false;
        QString key, spec, model, unit;
        double v[6] = {0, 0, 0, 0, 0, 0};
    } g;
    auto flush = [&] {
        if (!g.open)
            return;
        const int rec = table->AppendRecord();
        table->SetValue(rec, 0, g.key);
        table->SetValue(rec, 1, g.spec);
        table->SetValue(rec, 2, g.model);
        table->SetValue(rec, 3, g.unit);
        // Rounding to four decimals removes binary residue, so 0.1 + 0.2 prints as 0.3.
        for (int i = 0; i < 6; ++i)
            table->SetValue(rec, 4 + i, std::round(g.v[i] * 10000.0) / 10000.0);
    };
    for (int r : rows) {
        const QString k = at(key, r);
        // The grid is padded with blank rows to at least ten, and those must not form a group of
        // their own.
        if (k.isEmpty())
            continue;
        // Same order as the names in `sums`. Design column 23 is left out because it is a price,
        // and prices do not add up.
        const double values[6] = {ParseFloat(at(qty, r)), ParseFloat(at(amount, r)), designed(20, r),
                                  designed(21, r), designed(22, r), designed(24, r)};
        if (!g.open || k != g.key) {
            flush();
            g = Group{};
            g.open = true;
            g.key = k;
            g.spec = at(spec, r);
            g.model = at(model, r);
            g.unit = at(unit, r);
        } else if (at(unit, r) != g.unit) {
            continue; // another unit of the same key is not summed with the group
        }
        for (int i = 0; i < 6; ++i)
            g.v[i] += values[i];
    }
    // No change of key follows the last group, so it has to be written here.
    flush();
    return table;
}

bool TfrmBillMoneyExes::PrintPopupMenuBeforePrint()
{
    if (!TfrmBaseBillForm::PrintPopupMenuBeforePrint())
        return false;
    // A bill opened with 'I' prints as it stands. Otherwise the callback maps posting to request 0
    // and a draft to request 1, and the save counts only if the bill then has an id.
    if (OpenMode != QLatin1Char('I') &&
        !SaveBeforePrint([this](bool post) { return SaveBill(post ? 0 : 1) && BillID > 0; }, QLatin1Char('D'), QLatin1Char('B')))
        return false;
    // The data sets hold plain pointers into these tables, so both lists are emptied together
    // before being refilled.
    PrintTables.clear();
    std::vector<TPrintDataSet>& sets = PrintPopupMenu->PrintDataSets;
    sets.clear();
    if (auto shop = ycb::CreateClientPrintSet(ShopID)) {
        PrintTables.emplace_back(std::move(shop));
        sets.push_back({PrintTables.back().get(), QStringLiteral("门店信息")});
    }
    const QString sumField = GetSysParam(QStringLiteral("PrintSumField"), QString()).trimmed();
    if (!sumField.isEmpty()) {
        std::shared_ptr<TPrintTable> merged = BuildMergedSettlePrint(*JieSuanGrid, sumField);
        if (merged)
            PrintTables.push_back(merged);
        sets.push_back({merged.get(), QStringLiteral("合并结算明细")});
    }
    return true;
}

void TfrmBillMoneyExes::PrintPopupMenuAfterPrint(bool succeeded)
{
    // A bill that was only viewed stays open; a new one is considered only after printing an
    // editable bill.
    if (OpenMode == QLatin1Char('I'))
        return;
    NewBillAfterSavedPrint(succeeded);
}
