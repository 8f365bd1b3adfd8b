// The trading bill window's commands beside entry: the profit of the bill, the expense
// allocation, the partner's own goods codes, the valuation conversion, the service count, the
// memo row, the memo picker, the views of a posted bill, the golden-tax export, the default tax-rate picker and
// printing: the save before printing and the tables the print and label menus hand over.
#include "bills/trade/uBill_SellBuy.h"

#include "bills/entry/checks/uBillCheckScarcityWare.h"
#include "bills/entry/checks/uEditBillDefaultConfig.h"
#include "bills/entry/memo/uBasicInfoMemo.h"
#include "bills/framework/BillPrintSets.h"
#include "bills/framework/BillOpener.h"
#include "bills/framework/BillPrintData.h"
#include "bills/trade/TradeCalls.h"
#include "bills/trade/uBillProgress.h"
#include "bills/trade/uTaxExport.h"
#include "controls/print/PrintMenu.h"
#include "forms/gridutil/PrintDataSets.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "masterdata/RecordEdit.h"
#include "masterdata/select/uSelectBasic.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QFocusEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

using namespace ycb::bills;

namespace {

QString amountCellText(double v) { return RoundByKindText(dkAmount, v); }

void tell(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, QStringLiteral("info"));
}

} // namespace

// Adds up the cost from the cells and the server without changing any row. It serves the profit
// view of an unposted bill and the service count.
double TfrmBillSellBuy::CalcBillCost()
{
    double total = 0;
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (!RowHasWare(row))
            continue;
        const BillRow& r = BillRows[size_t(row)];
        // Rows of this costing mode carry their own cost sum, so the server is not asked and the
        // quantity cell is not applied again.
        if (r.CostingMode == 3) {
            total += r.CostSumTo;
            continue;
        }
        const double qty = ParseFloat(Cell(sbcol::Qty, row));
        double cost = 0;
        SrvCalcOutCost(r.SelfID, r.StockID, r.PositionID, -qty, r.WareNumber, QString(), r.CostingMode, cost);
        // A zero answer falls back to the row's reference purchase price, which then goes through
        // the same unit conversion.
        if (cost == 0)
            cost = extra(row).ReferencePurchasePrice;
        // The cost is per base unit while the quantity is in the chosen unit. A cost of 2 at a
        // rate of 12 becomes 24, and 5 of that unit add 120.
        if (r.UnitNo > 0)
            cost *= r.UnitRate;
        total += cost * qty;
    }
    return total;
}

void TfrmBillSellBuy::tbBillGainClick()
{
    if (!tbBillGain->isVisible() || !CheckRight(529, 1, true))
        return;
    // The sums below come from BillRows, so the cells have to be read into the rows first.
    CollectRows(!CostHidden);
    double cost = 0, amount = 0, discounted = 0, withTax = 0;
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (!RowHasWare(row))
            continue;
        const BillRow& r = BillRows[size_t(row)];
        cost += r.CostSumTo;
        amount += r.SumTo;
        discounted += r.DiscountSumTo;
        withTax += r.TaxSumTo;
    }
    const double preferential = ParseFloat(Preferential_Edit->text());
    // A posted bill keeps the cost stored in its rows; for any other state the sum gathered above
    // is replaced by a fresh calculation.
    if (BillState != QLatin1Char('D'))
        cost = CalcBillCost();
    // The margin is taken on the amount before discount, and a zero amount gives 0 instead of a
    // division by zero. An amount of 1000 with a cost of 700 and 50 preferential gives 25.00.
    const double margin = amount == 0 ? 0 : (amount - cost - preferential) / amount * 100;
    const QStringList lines{
        QStringLiteral("成本金额：") + amountCellText(cost),
        QStringLiteral("销售金额：") + amountCellText(amount),
        QStringLiteral("折后金额：") + amountCellText(discounted),
        QStringLiteral("税后金额：") + amountCellText(withTax),
        QStringLiteral("优惠金额：") + amountCellText(preferential),
        QStringLiteral("--------"),
        QStringLiteral("销售利润：") + amountCellText(amount - cost - preferential),
        QStringLiteral("折后利润：") + amountCellText(discounted - cost - preferential),
        QStringLiteral("税后利润：") + amountCellText(withTax - cost - preferential),
        QStringLiteral("本单毛利率：") + FormatFloat(QStringLiteral("0.00"), margin) + QStringLiteral("％"),
    };
    QString answer;
    ShowMessageForm(QStringLiteral("本单销售利润信息"), lines.join(QStringLiteral("\r\n")), QStringLiteral("myok"), answer);
}

// Spreads the expense total over the filled rows and overwrites their price and amount. Tag 1
// gives each row an equal share; any other tag shares by quantity.
void TfrmBillSellBuy::tbChargeRowClick(int tag)
{
    if (OpenMode == QLatin1Char('I'))
        return;
    const double total = ParseFloat(edtCarriage->text());
    if (total == 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("请先在费用合计哪录入要分摊的总费用！"),
                        QStringLiteral("myok"), answer);
        return;
    }
    // The number of rows and the total quantity must be known before the first share is computed,
    // so the rows are collected in a pass of their own.
    QList<int> rows;
    double quantity = 0;
    for (int row = 1; row < MainGrid->RowCount(); ++row)
        if (RowHasWare(row)) {
            rows << row;
            quantity += ParseFloat(Cell(sbcol::Qty, row));
        }
    if (rows.isEmpty())
        return;
    // Each row is rounded on its own: the rounding rest is not spread.
    for (int row : rows) {
        const double qty = ParseFloat(Cell(sbcol::Qty, row));
        if (tag == 1) {
            // At two decimals, 100 over three rows gives 33.33 each and 99.99 in all.
            const double amount = RoundByKind(dkAmount, total / rows.size());
            SetCell(sbcol::Amount, row, RoundByKindText(dkAmount, amount));
            // A row with no quantity still gets its amount, but its price stays as it was because
            // there is nothing to divide by.
            if (qty != 0)
                SetCell(sbcol::Price, row, RoundByKindText(dkPrice, amount / qty));
        } else {
            // Both values are divisors below. The total can be zero even with filled rows when
            // positive and negative quantities cancel out.
            if (quantity == 0 || qty == 0)
                continue;
            // The row's quantity cancels out, so each row ends up with the same unit price. A
            // total of 60 over quantities 2 and 4 gives a price of 10 and amounts of 20 and 40.
            const double price = RoundByKind(dkPrice, total * (qty / quantity) / qty);
            SetCell(sbcol::Price, row, RoundByKindText(dkPrice, price));
            SetCell(sbcol::Amount, row, RoundByKindText(dkAmount, qty * price));
        }
        // RecalcBillRow takes no row argument, so the row is set through CurRow before each call.
        // After the loop CurRow stays on the last row handled.
        CurRow = row;
        CellText = QStringLiteral("\x01");
        RecalcBillRow(MainGrid, BillRows, sbcol::Qty, false);
    }
    // The totals are refreshed once, after the last row has its new amount.
    MainGrid->InvalidateTotals();
    SumBillTotals(MainGrid, BillRows);
}

// Asks the server once per filled row for the partner's code of that ware, so the time grows with
// the length of the bill.
void TfrmBillSellBuy::tbMultiNumberClick()
{
    if (ClientID.isEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("往来单位为空，不能使用这个功能"), QStringLiteral("myok"),
                        answer, QStringLiteral("j"));
        return;
    }
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (!RowHasWare(row))
            continue;
        const QVariantList r = CallServer(1074, {GetUserID(), GetCompanyID(), ClientID, BillRows[size_t(row)].SelfID,
                                                 QString(), 0});
        // A reply shorter than five values yields an empty text here, and an empty code leaves the
        // cell as it was.
        const QString code = r.value(4).toString();
        if (!code.trimmed().isEmpty())
            SetCell(sbcol::Code, row, code);
    }
}

// Turns a valuation bill into a purchase in two steps: the rows are saved as a new draft, then the
// server is given the draft and the valuation bill together. The window's identity is borrowed for
// the first step only.
void TfrmBillSellBuy::tbToBuyClick()
{
    if (BillType != 122)
        return;
    // The current cell is worked into its row before the rows are collected for the copy.
    if (CurRow > 0 && CurCol > 0)
        RecalcBillRow(MainGrid, BillRows, CurCol, false);
    CollectRows(!CostHidden);
    const int valuationId = BillID;
    const QChar state = BillState;
    // The draft copy is a new unposted bill of the same rows.
    BillState = QLatin1Char('B');
    // With the number at 0 the save cannot be aimed at the valuation bill; the copy gets a number
    // of its own.
    BillID = 0;
    const bool saved = SaveSellBuyDraft();
    // The save leaves the new number in BillID, so it has to be picked up before the old one is
    // put back.
    const int draftId = BillID;
    // State and number are restored before the result is looked at, so after a failed save the
    // window still stands on the valuation bill.
    BillState = state;
    BillID = valuationId;
    QString answer;
    if (!saved) {
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("估价入库单转进货入库单失败，保存进货单草搞副本失败！"),
                        QStringLiteral("myok"), answer);
        return;
    }
    const QVariantList r = CallServer(1509, {GetUserID(), GetCompanyID(), draftId, valuationId,
                                             CheckRight(590, 1, false) ? 1 : 0, 0});
    const int code = ResultCode(r);
    if (code == 0) {
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("估价入库单转进货入库单成功，系统将自动关闭本单据窗口！"),
                        QStringLiteral("myok"), answer);
        // Set before close() so that whatever the closing triggers already sees it.
        m_closing = true;
        close();
        return;
    }
    // Codes -52 and -2 have texts of their own; every other non-zero code gets the general hint
    // about the bill date and rights.
    const QString text = code == -52 ? QStringLiteral("估价入库单转进货入库单失败，强制序列号的商品不能使用此功能！")
                         : code == -2 ? QStringLiteral("估价入库单转进货入库单失败，单据已转凭证,不能再转进货！")
                                      : QStringLiteral("估价入库单转进货入库单失败，请检查您的单据日期和红冲权限！");
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myok"), answer);
}

// A client without a service gives 0 through the outer join and ISNULL. A failed query or an
// unknown client gives 0 as well, which UpdateServiceCount takes as nothing to count.
double TfrmBillSellBuy::GetClientServiceCharge(const QString& clientId)
{
    TClientDataSet ds;
    const QString sql = QStringLiteral("SELECT C.SelfID, ISNULL(S.SvrCharge, 0) AS SvrCharge FROM AAAAABY C LEFT OUTER JOIN "
                                       "AAAAADR S ON C.ServiceID = S.SelfID WHERE (C.SelfID = %1)")
                            .arg(QuotedSql(clientId));
    if (PrepareTradeSQL(ds, sql) < 0 || ds.IsEmpty())
        return 0;
    ds.First();
    return ds.FieldByName(QStringLiteral("SvrCharge")).AsFloat();
}

bool TfrmBillSellBuy::UpdateServiceCount()
{
    // isHidden() tells whether the panel itself was hidden, not whether it is on screen, so the
    // count is also worked out while the window is not yet shown.
    if (pnlCallService->isHidden())
        return true;
    try {
        const double profit = TotalWithTax - CalcBillCost();
        const double charge = GetClientServiceCharge(ClientID);
        // The count is the share of the profit divided by the charge, cut to a whole number. A
        // profit of 1130 at a rate of 20 with a charge of 50 gives 4.52, so 4. Without a profit or
        // a charge the old text stays.
        if (profit > 0 && charge != 0)
            edtServeCount->setText(QString::number(qint64(profit * (ParseFloat(edtServeRate->text()) / 100) / charge)));
        return true;
    } catch (const std::exception&) {
        // A failure in the cost or charge lookup sets the count to 0, and this is the only way to
        // a false result.
        edtServeCount->setText(QStringLiteral("0"));
        return false;
    }
}

void TfrmBillSellBuy::sbShowMemoClick()
{
    // Tag 2 shows the two memo lines in a top panel 50 pixels taller than its base height, Tag 1
    // hides them again; before the first click the lines' visibility tells the state.
    const int tag = sbShowMemo->property("ycbTag").toInt();
    const bool open = tag == 0 ? edt_MemoOne->isHidden() : tag == 1;
    sbShowMemo->setProperty("ycbTag", open ? 2 : 1);
    for (QWidget* w : {static_cast<QWidget*>(lbl_MemoOne), static_cast<QWidget*>(edt_MemoOne),
                       static_cast<QWidget*>(lbl_MemoTwo), static_cast<QWidget*>(edt_MemoTwo)})
        w->setVisible(open);
    QWidget* panel = pnlTopBottom ? static_cast<QWidget*>(pnlTopBottom) : sbShowMemo->parentWidget();
    // The height found at the first click is kept on the panel, so that repeated clicks do not add
    // up: a base of 120 goes to 170 and back to 120.
    if (!panel->property("ycbBaseHeight").isValid())
        panel->setProperty("ycbBaseHeight", panel->minimumHeight());
    const int base = panel->property("ycbBaseHeight").toInt();
    panel->setMinimumHeight(open ? base + 50 : base);
}

// Rows are counted from 1, so 0 can stand for a full grid.
int TfrmBillSellBuy::FindFirstFreeRow() const
{
    for (int row = 1; row < MainGrid->RowCount(); ++row)
        if (!RowHasWare(row))
            return row;
    return 0;
}

void TfrmBillSellBuy::tbMemoClick()
{
    TakeBillMemo(Client_Edit, base_edit, sbcol::Name, [this] { PickWaresIntoRows(QLatin1Char('S'), QLatin1Char('2'), 2); });
}

void TfrmBillSellBuy::tbProgressClick()
{
    if (BillState != QLatin1Char('D')) {
        tell(QStringLiteral("提示"), QStringLiteral("只有先保存数据后才能查看。"));
        return;
    }
    // The purchase side pays its supplier; every other type receives from its customer.
    const bool payment = BillType == 112 || BillType == 122 || BillType == 150 || BillType == 224;
    // The first argument is 1 for paying and 0 for receiving. A type missing from the list above
    // is shown as receiving.
    ShowGatheringProcess(payment ? 1 : 0, BillID, true);
}

void TfrmBillSellBuy::tbAccountClick()
{
    // An unposted bill and a posted one without account texts get the same message, before the
    // right is checked.
    if (BillState != QLatin1Char('D') || PostedAccountTexts.isEmpty()) {
        tell(QStringLiteral("提示"), QStringLiteral("只有先保存数据后才能查看科目详情。"));
        return;
    }
    if (!CheckRight(529, 1, true))
        return;
    tell(QStringLiteral("科目"), PostedAccountTexts.join(QLatin1Char('\r')));
}

// ---------------------------------------------------------------------------------------------
// Income grid of the combination sale: account rows with an amount each.

void TfrmBillSellBuy::FillIncomeRow(int row, const ycb::TBaseRecord& account)
{
    // Row 0 is the heading. The account goes into MoneyRows as well as the cells, because
    // CommitIncomeCell refuses an amount while the row has no AccountID.
    if (row <= 0 || size_t(row) >= MoneyRows.size())
        return;
    BillChanged = true;
    MoneyRows[size_t(row)].AccountID = account.SelfID;
    MoneyGrid->SetCells(0, row, QString::number(row));
    MoneyGrid->SetCells(1, row, account.CodeName);
    MoneyGrid->SetCells(2, row, account.LongName);
    // The cursor moves on to the amount, the next thing to enter.
    MoneyGrid->SetRow(row);
    MoneyGrid->SetCol(3);
}

void TfrmBillSellBuy::MoneyGridDblClick()
{
    const int row = MoneyGrid->Row(), col = MoneyGrid->Col();
    if (OpenMode == QLatin1Char('I') || row <= 0 || (col != 1 && col != 2))
        return;
    // The picker may return several accounts, but only the first is used.
    ycb::TBaseArray picks;
    if (SelectBasic(QLatin1Char('A'), QLatin1Char('0'), QString(), IncomeAccountClass, QString(), BillType,
                    quint16(PickerOptions | 0x0002), picks)
        && !picks.isEmpty())
        FillIncomeRow(row, picks.first());
}

// Enter in the code or name column searches for an account. In other columns the key is left
// untouched for the grid.
void TfrmBillSellBuy::MoneyGridKeyDown(int& key, Qt::KeyboardModifiers)
{
    if (OpenMode == QLatin1Char('I') || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return;
    const int row = MoneyGrid->Row(), col = MoneyGrid->Col();
    if (row <= 0 || (col != 1 && col != 2))
        return;
    // Text still in the cell editor is not in the cell yet, so it is moved there before it is
    // read.
    if (MoneyGrid->EditorMode())
        MoneyGrid->UpdateText();
    const QString text = MoneyGrid->Cells(col, row).trimmed();
    // Any code in column 1 starts a search, even an unchanged one. A name does so only when it
    // differs from the text the cell had on entry; otherwise the full picker opens.
    const bool byCode = col == 1 && !text.isEmpty();
    const bool byName = col == 2 && text != IncomeCellText;
    if (!byCode && !byName) {
        MoneyGridDblClick();
        key = 0;
        return;
    }
    ycb::TBaseArray picks;
    if (SelectBasic(QLatin1Char('A'), byCode ? QLatin1Char('1') : QLatin1Char('2'), text, IncomeAccountClass, QString(),
                    BillType, quint16(PickerOptions | 0x0002), picks)
        && !picks.isEmpty())
        FillIncomeRow(row, picks.first());
    // The key is used up even when nothing was picked, so the grid does not act on it as well.
    key = 0;
}

// Works on the cell being left, kept in IncomeRow and IncomeCol, not on the grid's current cell,
// which may already be another one.
void TfrmBillSellBuy::CommitIncomeCell()
{
    const int row = IncomeRow, col = IncomeCol;
    if (OpenMode == QLatin1Char('I') || row <= 0 || row >= MoneyGrid->RowCount() || size_t(row) >= MoneyRows.size())
        return;
    BillRow& r = MoneyRows[size_t(row)];
    const QString text = MoneyGrid->Cells(col, row);
    // Emptying the name removes the whole entry, account and amount included. Emptying the code
    // does not: the next branch puts it back.
    if (col == 2 && text.trimmed().isEmpty()) {
        r.AccountID.clear();
        for (int c = 1; c < MoneyGrid->ColCount(); ++c)
            MoneyGrid->SetCells(c, row, QString());
    } else if (col == 1 || col == 2 || r.AccountID.isEmpty()) {
        // Only the picker writes an account.
        MoneyGrid->SetCells(col, row, IncomeCellText);
    } else if (col == 3) {
        // Rounding comes before the limit test, so the value tested is the one that would be
        // written.
        const double v = RoundByKind(dkAmount, CalcExpression(text));
        if (std::abs(v) > 99999999.9999) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("输入的数据太大, 超出系统允许范围!"),
                            QStringLiteral("myok"), answer);
            MoneyGrid->SetCells(col, row, QString());
            MoneyGrid->setFocus();
        } else {
            // Zero and negative results leave the cell empty: -5 is not kept as an amount.
            MoneyGrid->SetCells(col, row, v >= 0.00001 ? RoundByKindText(dkAmount, v) : QString());
        }
    }
    // Summed again after each outcome above, since clearing a row or rejecting an amount changes
    // the total too.
    IncomeTotal = SumIncomeRows();
}

// Sums the cells, not MoneyRows, so an amount counts as soon as it stands in the grid.
double TfrmBillSellBuy::SumIncomeRows()
{
    QList<double> amounts;
    for (int r = 1; r < MoneyGrid->RowCount(); ++r)
        if (!MoneyGrid->Cells(3, r).isEmpty())
            amounts << ParseFloat(MoneyGrid->Cells(3, r));
    return SumByKind(dkAmount, amounts);
}

void TfrmBillSellBuy::MoneyGridSelectCell(int col, int row)
{
    if (IncomeRow > 0) {
        // Compared before the commit, because the commit may put the old text back or reformat the
        // cell and so hide the change.
        if (MoneyGrid->Cells(IncomeCol, IncomeRow) != IncomeCellText)
            BillChanged = true;
        CommitIncomeCell();
    }
    // The new position and its text are stored only after the old cell is committed. The text is
    // what CommitIncomeCell restores when an entry is refused.
    IncomeRow = row;
    IncomeCol = col;
    IncomeCellText = row > 0 && row < MoneyGrid->RowCount() ? MoneyGrid->Cells(col, row) : QString();
}

// Leaving the grid need not select another cell, so the last entry is committed here; otherwise
// IncomeTotal could miss it.
void TfrmBillSellBuy::MoneyGridExit()
{
    if (IncomeRow > 0)
        CommitIncomeCell();
}

// Deletes the current income row by moving the later ones up. With five rows, deleting row 2 moves
// 3, 4 and 5 to 2, 3 and 4 and clears row 5.
void TfrmBillSellBuy::MoneyGridMenuItem1Click()
{
    const int row = MoneyGrid->Row();
    if (row <= 0 || size_t(row) >= MoneyRows.size())
        return;
    for (int r = row; r + 1 < MoneyGrid->RowCount() && size_t(r + 1) < MoneyRows.size(); ++r) {
        // Column 0 is skipped because the row numbers stay in place. Cells and MoneyRows must move
        // together, or an amount would end up with another row's account.
        for (int c = 1; c < MoneyGrid->ColCount(); ++c)
            MoneyGrid->SetCells(c, r, MoneyGrid->Cells(c, r + 1));
        MoneyRows[size_t(r)] = MoneyRows[size_t(r + 1)];
    }
    const int last = MoneyGrid->RowCount() - 1;
    for (int c = 1; c < MoneyGrid->ColCount(); ++c)
        MoneyGrid->SetCells(c, last, QString());
    MoneyRows[size_t(last)].clear();
    IncomeTotal = SumIncomeRows();
    BillChanged = true;
}

// Carries the amounts from the grid into MoneyRows. The account is not touched here, as
// FillIncomeRow has already stored it.
void TfrmBillSellBuy::ReadIncomeRows()
{
    for (int r = 1; r < MoneyGrid->RowCount() && size_t(r) < MoneyRows.size(); ++r) {
        BillRow& m = MoneyRows[size_t(r)];
        // An income row has no quantity or price; its amount stands alone in the two sums below.
        m.Quantity = m.ReferUnitRate = m.ReferQuantity = m.Price = 0;
        m.SumTo = m.DiscountSumTo = ParseFloat(MoneyGrid->Cells(3, r));
    }
}

// ---------------------------------------------------------------------------------------------
// Golden-tax export, the default tax-rate picker, barcode labels and printing.

namespace {

// Leaving the tax-rate list (focus elsewhere) closes it without writing.
class FocusOutWatcher : public QObject {
public:
    FocusOutWatcher(QObject* parent, std::function<void()> onFocusOut)
        : QObject(parent), m_onFocusOut(std::move(onFocusOut)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The list's own popup takes the focus for a moment; that is not leaving it.
        if (event->type() == QEvent::FocusOut
            && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            m_onFocusOut();
        // The list still has to handle the event itself, so it is passed on.
        return false;
    }

private:
    std::function<void()> m_onFocusOut;
};

// A click on a label.
class ClickWatcher : public QObject {
public:
    ClickWatcher(QObject* parent, std::function<void()> onClick) : QObject(parent), m_onClick(std::move(onClick)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonRelease
            || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        m_onClick();
        // The release is used up here and does not reach the label.
        return true;
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

// Creates the controls and connections this window adds to its designed ones. The labels, panels,
// actions and the base print menu used below must exist before it runs.
void TfrmBillSellBuy::buildProcessControls()
{
    lblExpenseBillNo = new QLabel(Label_Branch->parentWidget());
    lblExpenseBillNo->setObjectName(QStringLiteral("lblExpenseBillNo"));
    lblExpenseBillNo->hide();
    const auto onClick = [this](QLabel* label, void (TfrmBillSellBuy::*handler)()) {
        // The watcher is a child of its label and is deleted with it.
        label->installEventFilter(new ClickWatcher(label, [this, handler] { (this->*handler)(); }));
    };
    for (QLabel* l : {Label_Supplier, LabelClient, LabelPayeeName})
        onClick(l, &TfrmBillSellBuy::LabelClientClick);
    onClick(Label_Person, &TfrmBillSellBuy::Label_PersonClick);
    onClick(Label_Stock, &TfrmBillSellBuy::Label_StockClick);
    onClick(Label_Branch, &TfrmBillSellBuy::Label_BranchClick);
    onClick(lblFreight, &TfrmBillSellBuy::lblFreightClick);
    onClick(lblExpenseBillNo, &TfrmBillSellBuy::lblExpenseBillNoClick);

    connect(tbTaxExport, &QAction::triggered, this, [this] { tbTaxExportClick(); });

    bbToBuy = new QPushButton(QStringLiteral("转进货"), pnlBottom);
    bbToBuy->setObjectName(QStringLiteral("bbToBuy"));
    // indexOf() gives -1 when the save button is not in the layout; the lower bound then puts the
    // new button first.
    if (auto* row = qobject_cast<QBoxLayout*>(pnlBottom->layout()))
        row->insertWidget(std::max(0, row->indexOf(bbSave)), bbToBuy);
    bbToBuy->setVisible(tbToBuy->isVisible());
    // The button is not tied to the action by Qt, so each change of the action copies its
    // visibility over.
    connect(tbToBuy, &QAction::changed, bbToBuy, [this] { bbToBuy->setVisible(tbToBuy->isVisible()); });
    connect(bbToBuy, &QPushButton::clicked, this, [this] { bbToBuyClick(); });

    cbx_DefTaxRate = new QComboBox(edt_DefTaxRate->parentWidget());
    cbx_DefTaxRate->setObjectName(QStringLiteral("cbx_DefTaxRate"));
    cbx_DefTaxRate->addItems({QString(), QStringLiteral("3%"), QStringLiteral("4%"), QStringLiteral("5%"), QStringLiteral("6%"),
                              QStringLiteral("9%"), QStringLiteral("10%"), QStringLiteral("13%")});
    cbx_DefTaxRate->hide();
    // This signal comes from a choice by the user, also when the same entry is picked again, and
    // not from a change made in code.
    connect(cbx_DefTaxRate, &QComboBox::activated, this, [this](int) { cbx_DefTaxRateChange(); });
    // Closing the list takes its focus away, which lands here again; the visibility test stops a
    // second close.
    cbx_DefTaxRate->installEventFilter(new FocusOutWatcher(cbx_DefTaxRate, [this] {
        if (cbx_DefTaxRate->isVisible())
            cbx_DefTaxRateExit();
    }));
    edt_DefTaxRate->Button().SetVisible(true);
    edt_DefTaxRate->OnButtonClick = [this](QObject*) { edt_DefTaxRateButtonClick(); };

    // The base form prepares the print (rights, identification); this window adds its tables
    // and the save that options 46 and 48 ask for.
    PrintPopupMenu->OnBeforePrint = [this](QObject*, bool& canPrint) { canPrint = PrintPopupMenuBeforePrint(); };
    PrintPopupMenu->OnAfterPrint = [this](QObject*, bool succeeded) { PrintPopupMenuAfterPrint(succeeded); };

    pmBarCode = new TPrintPopupMenu(this);
    pmBarCode->setObjectName(QStringLiteral("pmBarCode"));
    pmBarCode->SetFormMode(fmBarCode);
    pmBarCode->SetSotcketConnet(PrintServer());
    pmBarCode->OnBeforePrint = [this](QObject*, bool& canPrint) { canPrint = pmBarCodeBeforePrint(); };
    tbBarCode->setMenu(pmBarCode);
    connect(tbBarCode, &QAction::triggered, this, [this] { pmBarCode->PrintMenuClick(nullptr); });
}

namespace {

// A header value not yet chosen has no record to open.
void openRecord(QWidget* form, QChar kind, const QString& id)
{
    if (!id.isEmpty())
        OpenBasicInfoFromBill(form, kind, id, 0);
}

} // namespace

void TfrmBillSellBuy::LabelClientClick() { openRecord(this, QLatin1Char('B'), ClientID); }
void TfrmBillSellBuy::Label_PersonClick() { openRecord(this, QLatin1Char('E'), PersonID); }
void TfrmBillSellBuy::Label_StockClick() { openRecord(this, QLatin1Char('K'), StockID); }
void TfrmBillSellBuy::Label_BranchClick() { openRecord(this, QLatin1Char('D'), projectid); }
void TfrmBillSellBuy::lblFreightClick() { openRecord(this, QLatin1Char('F'), FreightID); }

void TfrmBillSellBuy::lblExpenseBillNoClick()
{
    // OpenBillProc is a hook that may be unset. The bill opens as posted, in the mode that this
    // window's own handlers treat as not editable.
    if (ExpenseBillID > 0 && ycb::bills::OpenBillProc)
        ycb::bills::OpenBillProc(this, ExpenseBillType, ExpenseBillID, QLatin1Char('D'), QLatin1Char('I'), 0, {});
}

void TfrmBillSellBuy::bbToBuyClick()
{
    // The button copies only the visibility of the action, so the enabled state is checked at the
    // click.
    if (tbToBuy->isEnabled())
        tbToBuy->trigger();
}

void TfrmBillSellBuy::tbTaxExportClick()
{
    if (!CheckRight(548, 1, true))
        return;
    ExportSpaceTaxFromBill(*this);
}

void TfrmBillSellBuy::edt_DefTaxRateButtonClick()
{
    if (!edt_DefTaxRate->isEnabled())
        return;
    // The list is laid over the edit, whose parent it shares, so the geometry fits as it is. It is
    // copied at each click because the layout may have moved the edit.
    cbx_DefTaxRate->setGeometry(edt_DefTaxRate->geometry());
    cbx_DefTaxRate->show();
    cbx_DefTaxRate->raise();
    // The list needs the focus first, as losing it later is what closes the list.
    cbx_DefTaxRate->setFocus();
    cbx_DefTaxRate->showPopup();
}

void TfrmBillSellBuy::cbx_DefTaxRateChange()
{
    // A choice of 13% is stored as 13, and the empty first entry clears the rate.
    edt_DefTaxRate->setText(cbx_DefTaxRate->currentText().remove(QLatin1Char('%')));
    cbx_DefTaxRateExit();
}

// Serves both a choice and leaving the list; the rate is not touched here, so leaving keeps the
// old one.
void TfrmBillSellBuy::cbx_DefTaxRateExit()
{
    cbx_DefTaxRate->hidePopup();
    cbx_DefTaxRate->hide();
    edt_DefTaxRate->setFocus();
}

// Runs in a fixed order: the base form's checks, the save, then the tables. A false from either of
// the first two stops the print before any table is built.
bool TfrmBillSellBuy::PrintPopupMenuBeforePrint()
{
    if (!TfrmBaseBillForm::PrintPopupMenuBeforePrint())
        return false;
    // SaveBill takes 0 to post and 1 for a draft. The number is tested too, because the tables
    // below are looked up by BillID.
    if (!SaveBeforePrint([this](bool post) { return SaveBill(post ? 0 : 1) && BillID > 0; }, QLatin1Char('D'),
                         QLatin1Char('B')))
        return false;

    // The tables describe the stored bill, so they are built after the save.
    pmBarCode->PrintDataSets.clear();
    // The builder keeps the tables in PrintTables and lists them in the menu's data sets.
    ycb::bills::PrintSetsBuilder add(PrintTables, PrintPopupMenu->PrintDataSets);
    const bool sales = BillType == 115 || BillType == 121 || BillType == 152 || BillType == 166 || BillType == 226;
    // What is still open on the bill; carriage counts only for the sales types. With 1000 after
    // tax, 50 carriage, 300 paid and 20 preferential, a sale leaves 730 and any other type 680.
    const double open = TotalWithTax + (sales ? ParseFloat(edtCarriage->text()) : 0) - ParseFloat(Money_edit->text())
                        - ParseFloat(Preferential_Edit->text());
    add(ycb::CreateReceivablePrintSet(PayeeID, BillType, BillID, RoundByKind(dkAmount, open), TotalWithTax),
        QStringLiteral("应收应付"));
    // Without a card on the bill this hands the builder a null table.
    add(CreateMemberCardPrintSet(), QStringLiteral("会员信息"));
    add(ycb::CreateClientPrintSet(ShopID), QStringLiteral("门店信息"));
    add(ycb::CreateClientContactPrintSet(FreightID), QStringLiteral("运输单位"));
    const QString industry = AppInfo().IndustryCode;
    // The partner's licences are printed only in these two industry profiles.
    if (industry == QLatin1String("YY") || industry == QLatin1String("YX"))
        add(ycb::CreateClientLicencePrintSet(ClientID), QStringLiteral("单位证照"));
    if (MultiPay && MultiPayGrid)
        add(ycb::CreateAccountPrintSet(*MultiPayGrid), QStringLiteral("账户信息"));
    // The merged detail table exists only when the system parameter names a field to sum by.
    const QString sumField = GetSysParam(QStringLiteral("PrintSumField"), QString()).trimmed();
    if (!sumField.isEmpty())
        add(BuildMergedPrintData(*MainGrid, sumField), QStringLiteral("合并明细"));
    return true;
}

void TfrmBillSellBuy::PrintPopupMenuAfterPrint(bool succeeded)
{
    // The window is reset only when the base form decides that a new bill should follow the print.
    if (!NewBillAfterSavedPrint(succeeded))
        return;
    ResetAfterSave();
}

// Prepares the label print without saving: the labels come from the grid as it stands, and BillID
// may still be 0. The identification is filled in here, and the print is never refused.
bool TfrmBillSellBuy::pmBarCodeBeforePrint()
{
    TPrintIDInfo info;
    info.PartnerID = ClientID;
    info.EmployeeID = PersonID;
    info.BillType = BillType;
    info.BillID = BillID;
    info.OperatorName = GetUserName();
    info.CanDesign = CheckRight(550, 1, false);
    info.CanRestore = CheckRight(560, 1, false);
    pmBarCode->SetPrintIDInfo(info);
    // One set of tables lives at a time: neither menu keeps pointers into the other's.
    PrintTables.clear();
    PrintPopupMenu->PrintDataSets.clear();
    pmBarCode->PrintDataSets.clear();
    const QString industry = AppInfo().IndustryCode;
    const bool apparel = industry == QLatin1String("FZ") || industry == QLatin1String("MY");
    // The apparel profiles need labels per colour and size, so that builder also gets the grid
    // mode.
    PrintTables.emplace_back(apparel ? BuildColorSizeLabelData(*MainGrid, BillRows, GridMode)
                                     : BuildBarcodeLabelData(*MainGrid, BillRows));
    // The menu gets a bare pointer while PrintTables owns the table, so the table must stay there
    // until the print is done.
    pmBarCode->PrintDataSets.push_back({PrintTables.back().get(), QStringLiteral("打印条码")});
    return true;
}

void TfrmBillSellBuy::AfterInitBill(int billType)
{
    // Only a bill without a number gets the default header, so an existing one keeps its values.
    // The defaults are set before the base form finishes its own setup.
    if (BillID == 0)
        ApplyDefaultHeader();
    TfrmBaseBillForm::AfterInitBill(billType);
}

