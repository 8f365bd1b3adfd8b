// Checks before saving, the records a production or exchange bill is sent as, posting, drafts,
// the save decision of the toolbar and of leaving the window, and the commands of the bill:
// the material cost onto the products, the payment, the stock check and the account lines.
#include "bills/production/uBill_Produce.h"
#include "core/server/Connection.h"

#include "bills/entry/checks/uBillCheckScarcityWare.h"
#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillRowRecalc.h"
#include "bills/framework/BillSummary.h"
#include "bills/framework/BillTypeFamilies.h"
#include "bills/framework/NegativeStock.h"
#include "bills/framework/BillWareLookup.h"
#include "bills/framework/BillFrameCalls.h"
#include "bills/production/ProductionCalls.h"
#include "bills/production/ProductionCosts.h"
#include "bills/trade/SellBuyPayload.h"
#include "bills/trade/TradeCalls.h"
#include "bills/trade/uBillMultiPayMode.h"
#include "bills/entry/lines/uSelectPrePrice.h"
#include "bills/entry/memo/uBasicInfoMemo.h"
#include "masterdata/RecordEdit.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/BillMessageBox.h"
#include "forms/DateRangeDialog.h"
#include "forms/EditInputBox.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareLookups.h"
#include "core/lookup/WareUtils.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/SelectRules.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include <cmath>

using namespace ycb::bills;

namespace {

// Account that BuildLines puts on the lkPreferential money line, whatever the bill type.
const QString kPreferentialAccount = QStringLiteral("000040000300006");

} // namespace

// Returns true in every case, so a check can end with "return refuse(...)". In the checks of this
// class true means the save is refused and false means go on. A null focus leaves the input focus
// where it is.
bool TfrmBillProduce::refuse(const QString& text, bool beep, QWidget* focus)
{
    if (beep)
        Beep();
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer, QStringLiteral("stop"));
    if (focus)
        focus->setFocus();
    return true;
}

// The cells of one grid into its row records.
void TfrmBillProduce::readRows(int gridNo)
{
    // ActivateGrid makes MainGrid, BillRows and Cell() stand for the given grid. The choice
    // outlasts this method, so a caller that goes on with the first grid has to activate it again,
    // as SaveBill and BuildLines do.
    ActivateGrid(gridNo);
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (!RowHasWare(row))
            continue;
        BillRow& r = BillRows[size_t(row)];
        auto num = [&](int col) { return ParseFloat(Cell(col, row)); };
        r.Quantity = num(prdcol::Qty);
        r.ReferUnitRate = num(prdcol::Relation);
        r.ReferQuantity = num(prdcol::ReferQty);
        // Hidden material costs ("..." or emptied) are the server's to find.
        r.Price = num(prdcol::Price);
        r.SumTo = num(prdcol::Amount);
        const double discount = num(prdcol::Discount);
        // A discount of 0 is stored as 1.0, meaning no discount, so a row cannot carry a factor of
        // 0. A cell with 0.9 stays 0.9.
        r.Discount = discount == 0 ? 1.0 : discount;
        // Each missing value falls back on the one before it, so the order of these assignments
        // matters: Price, then DiscountPrice, then TaxPrice, and likewise SumTo, DiscountSumTo,
        // TaxSumTo. A row with price 10, amount 50 and no discount or tax cells ends with 10 in
        // all three prices and 50 in all three sums. The discount price column may also be absent
        // from the grid, which counts as empty.
        r.DiscountPrice = MainGrid->GetColByColIndex(prdcol::DiscountPrice) >= 0 && !Cell(prdcol::DiscountPrice, row).isEmpty()
                              ? num(prdcol::DiscountPrice)
                              : r.Price;
        r.DiscountSumTo = !Cell(prdcol::DiscountAmount, row).isEmpty() ? num(prdcol::DiscountAmount) : r.SumTo;
        // The cell holds a percentage and the record a fraction: 13 becomes 0.13.
        r.Tax = num(prdcol::Tax) / 100;
        r.TaxAtion = num(prdcol::TaxAmount);
        r.TaxPrice = !Cell(prdcol::TaxPrice, row).isEmpty() ? num(prdcol::TaxPrice) : r.DiscountPrice;
        r.TaxSumTo = !Cell(prdcol::TaxSum, row).isEmpty() ? num(prdcol::TaxSum) : r.DiscountSumTo;
        // The text cells are cut to fixed lengths here, 12 characters for the two dates and 40, 20
        // and 50 for the others. What is longer does not reach the record, though the cell keeps
        // it.
        r.ProduceDate = Cell(prdcol::ProduceDate, row).left(12);
        r.BlockNumber = Cell(prdcol::Block, row).left(40);
        r.OverdueDate = Cell(prdcol::ValidDate, row).left(12);
        r.GermNumber = Cell(prdcol::Germ, row).left(20);
        r.InspectNO = Cell(prdcol::Inspect, row).left(50);
    }
}

// Checks one grid for posting and returns true at the first row refused, so the user gets one
// message at a time. It works on the cells, apart from goods properties kept in the row records,
// and may fill in a row's missing stock on the way. Rows without goods or with a blank SelfID are
// skipped and not counted as valid.
bool TfrmBillProduce::checkGridRows(int gridNo)
{
    ActivateGrid(gridNo);
    const QString grid = gridNo == 1 ? QStringLiteral("表格一") : QStringLiteral("表格二");
    const QString serialWord = BillGridSettings::FromSession().serialWord;
    // A position is demanded only when positions are in use at all and the mode is 2; either
    // setting alone does not make it compulsory.
    const bool posRequired = GetSysParam(QStringLiteral("UsePos"), QString()) == QLatin1String("True")
                             && SessionSettings().PosSimpleMode == 2;
    int valid = 0;
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (!RowHasWare(row) || BillRows[size_t(row)].SelfID.trimmed().isEmpty())
            continue;
        BillRow& r = BillRows[size_t(row)];
        const QString n = QString::number(row);
        const double qty = ParseFloat(Cell(prdcol::Qty, row));
        // A zero price is refused only in the second grid of a type 135 bill, and SysOption(6)
        // lifts even that.
        if (gridNo == 2 && BillType == 135 && !SysOption(6) && ParseFloat(Cell(prdcol::Price, row)) == 0)
            return refuse(grid + QStringLiteral("第 ") + n + QStringLiteral(" 行单价录入错误!"), true);
        if (qty <= 0)
            return refuse(grid + QStringLiteral("第 ") + n + QStringLiteral(" 行数量录入错误!"), true);
        // Goods with strict serial numbers need as many numbers as the quantity rounded to a
        // whole: 3 needs three, and 2.6 also needs three. Other goods pass with any count.
        if (r.StrictSerial == 1 && GetSerialNoCount(r.SerialText) != int(std::lround(qty)))
            return refuse(QStringLiteral("第 ") + n + QStringLiteral(" 行录入错误,该商品是强制") + serialWord + QStringLiteral("商品,")
                              + serialWord + QStringLiteral("和数量不等,不能过账!"),
                          true);
        if (r.StrictReferQty == 1 && ParseFloat(Cell(prdcol::ReferQty, row)) <= 0)
            return refuse(QStringLiteral("第 ") + n + QStringLiteral(" 行录入错误,该商品必须录入参考数量!"), true);
        // A row without its own stock takes the default of its grid, and the choice stays in the
        // record for the later steps. Only when that default is empty too is the row refused.
        if (r.StockID.isEmpty()) {
            r.StockID = gridStock(gridNo);
            if (r.StockID.isEmpty())
                return refuse(grid + QStringLiteral("第 ") + n + QStringLiteral(" 行录入错误,必须录入仓库!"), false);
        }
        if (posRequired && r.PositionID.isEmpty())
            return refuse(grid + QStringLiteral("第 ") + n + QStringLiteral(" 行录入错误,使用强制货位模式必须录入货位!"), false);
        // True for the grid whose goods leave the stock: the first for types 119 and 135, the
        // second for 120. Only there must goods of costing mode 3 name a batch; a WareNumber of -1
        // means none was chosen.
        const bool outSide = IsBillTypeInGroup(BillType, gridNo)
                             && (gridNo == 1 ? BillType == 119 || BillType == 135 : BillType == 120);
        if (outSide && r.CostingMode == 3 && r.WareNumber == -1)
            return refuse(grid + QStringLiteral("第 ") + n + QStringLiteral(" 行录入错误,所选出库商品没有指定批次!"), true);
        ++valid;
    }
    // Each grid needs at least one row that passed, since a grid with nothing but skipped rows
    // raises no error in the loop.
    if (valid == 0)
        return refuse(grid + QStringLiteral("没有有效数据!"), true);
    return false;
}

// Runs the base form's checks first and then its own; true means the save is refused. Save kind
// 'A' is posting and gets the full set, while other kinds may still lack the handler, department
// and stocks and only need some goods in each grid.
bool TfrmBillProduce::CheckBillBeforeSave(QChar saveKind)
{
    if (TfrmBaseBillForm::CheckBillBeforeSave(saveKind))
        return true;
    const bool posting = saveKind == QLatin1Char('A');
    if (IsInvalidDateText(edtBillDate->text()))
        return refuse(QStringLiteral("输入日期错误！"), true, edtBillDate);
    if (posting) {
        if (SysOption(7) && PersonID.isEmpty())
            return refuse(QStringLiteral("必须输入经手人!"), true, person_edit);
        if (SysOption(89) && projectid.isEmpty())
            return refuse(QStringLiteral("必须输入部门!"), true, project_edit);
        if (StockID.isEmpty())
            return refuse(QStringLiteral("必须输入出货仓库!"), true, stock_edit);
        if (StockID2.isEmpty())
            return refuse(QStringLiteral("必须输入入货仓库!"), true, end_stock_edit);
    }
    // Applies to drafts as well. BuildLines writes no payment line without an account, so an
    // amount typed alone would be lost from the bill without notice.
    if (PayAccountID.trimmed().isEmpty() && ParseFloat(money_edit->text()) != 0)
        return refuse(QStringLiteral("录入了收付款金额，必须选择收付款账户！"), true, account_edit);
    if (!ifcheck.isEmpty() && !ycb::IsSelectableAccount(ifcheck))
        return refuse(QStringLiteral("不能选此科目!"), true);
    if (posting && (BillType == 119 || BillType == 120)) {
        double out = 0;
        for (int row = 1; row < MainGrid1->RowCount(); ++row)
            if (GridRowUsed(1, row))
                out += ParseFloat(GridCell(1, prdcol::Amount, row));
        // Both sides are compared without sign, the total of the first grid after rounding to
        // amount precision. With a limit of 100 a total of 120 brings up the question, while
        // exactly 100 passes. The user may go on; any other answer refuses the save without a
        // second message.
        if (std::fabs(GetExchangeLimit()) < std::fabs(RoundByKind(dkAmount, out))) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("换货金额超过允许换货金额！是否继续操作？"),
                            QStringLiteral("myokcancel"), answer);
            if (answer != QLatin1String("myok"))
                return true;
        }
    }
    if (!posting) {
        // Indexed by grid number, so entry 0 stays unused. The inner loop stops at the first used
        // row of a grid.
        bool any[3] = {false, false, false};
        for (int g = 1; g <= 2; ++g)
            for (int row = 1; row < GridOf(g)->RowCount() && !any[g]; ++row)
                any[g] = GridRowUsed(g, row);
        if (!any[1] || !any[2])
            return refuse(QStringLiteral("表格无有效数据!"), true);
        return false;
    }
    // The second grid is looked at only when the first one passes, which keeps it to one message
    // per attempt.
    return checkGridRows(1) || checkGridRows(2);
}

// Collects the header for both posting and drafts. It must run before BuildLines, because it may
// set PayeeID, which the lines take over.
QVariantList TfrmBillProduce::BuildMaster(bool post)
{
    // With the payee box hidden the user cannot choose one, so the client is the payee, replacing
    // whatever PayeeID held before.
    if (!Payee_edit->isVisible())
        PayeeID = ClientID;
    SellBuyHeader h;
    h.userId = GetUserID();
    h.companyId = GetCompanyID();
    h.billType = BillType;
    h.billId = BillID;
    h.billState = BillState;
    h.date = edtBillDate->text();
    h.number = edtBillNumber->text();
    h.summary = base_edit->text();
    // An empty summary is generated only under SysOption(33). The goods named in it come from the
    // first row of the first grid; if that row is unused the name is left out, and a missing
    // account or client is passed as "00000".
    if (h.summary.trimmed().isEmpty() && SysOption(33))
        BuildBillSummary(PayAccountID.isEmpty() ? QStringLiteral("00000") : PayAccountID,
                         GridRowUsed(1, 1) ? RowsOf(1)[1].SelfID : QString(), ClientID.isEmpty() ? QStringLiteral("00000") : ClientID,
                         h.summary, 0, BillType, StockID, PersonID);
    h.memo = comment_edit->text();
    h.clientId = ClientID;
    h.payeeId = PayeeID;
    h.personId = PersonID;
    h.stockId = StockID;
    h.stockId2 = StockID2;
    h.ifcheck = ifcheck;
    h.projectId = projectid;
    h.vipDiscFlag = VIPDiscFlag;
    h.vipSaveFlag = VIPSaveFlag;
    h.vipCardOdd = ParseFloat(edtCardOdd->text());
    h.isMobileBill = IsMobileBill;
    h.defDiscount = ParseFloat(edt_DefDiscount->text());
    h.defTaxRate = ParseFloat(edt_DefTaxRate->text());
    h.memoOne = edt_MemoOne->text();
    h.memoTwo = edt_MemoTwo->text();
    h.shopId = ShopID;
    h.billNumberPrefix = BillNumberPrefix;
    h.methodPay = MethodPay;
    h.netPayNumber = NetPayNumber;
    h.wxCouponNumber = WXCouponNumber;
    h.wxCouponTotal = WXCouponTotal;
    h.invoiceTypeIndex = 0;
    h.gridMode = GridMode;
    QVariantList m = BuildMasterValues(h, post);
    // BuildMasterValues returns a list addressed by position, and these entries are overwritten
    // for this kind of bill. A change to the order of that list has to be followed here. The
    // margin is the second total less the first: 300 against 250 gives 50, the reverse gives -50.
    m[35] = 0.0;
    m[41] = RoundByKind(dkAmount, FTotal2 - FTotal1); // the exchange margin
    m[43] = 0;
    m[44] = cbxChangeType->currentIndex();
    return m;
}

// Returns the goods rows of grid 1, then those of grid 2, then the money lines. sendLines matches
// lines to rows by this order, so nothing may be put between or before the goods lines, and both
// methods must skip the same rows. It reads the cells into the records again and leaves grid 1
// active.
QList<QVariantList> TfrmBillProduce::BuildLines(qint64 billId, bool post)
{
    LineContext c;
    c.userId = GetUserID();
    c.companyId = GetCompanyID();
    c.billId = billId;
    c.date = edtBillDate->text();
    c.billType = BillType;
    c.projectId = projectid;
    c.clientId = ClientID;
    c.payeeId = PayeeID;
    c.personId = PersonID;
    c.stockId = StockID;
    c.stockId2 = StockID2;
    c.post = post;
    c.stockGoodsAccount = TradeSystemAccounts().stockGoods;
    const QString partnerPosition = ycb::GetFieldBySelfID(QStringLiteral("AAAAABY"), ClientID, QStringLiteral("PositionID"));
    QList<QVariantList> out;
    for (int g = 1; g <= 2; ++g) {
        readRows(g);
        const int stockPos = MainGrid->GetColByColIndex(prdcol::Stock);
        // The stock column counts as shown only if it is in the grid, is not a system column and
        // has a width other than -1. While it is not shown, a stock kept in a row would be
        // invisible to the user, so the grid's stock replaces it. When it is shown, the row's own
        // stock wins and the grid's fills only the gaps.
        const bool stockShown = stockPos >= 0 && !MainGrid->GridCol(stockPos)->IsSystemID && MainGrid->GetColWidths(stockPos) != -1;
        for (int row = 1; row < MainGrid->RowCount(); ++row) {
            if (!RowHasWare(row))
                continue;
            BillRow& r = BillRows[size_t(row)];
            if (!stockShown || r.StockID.isEmpty())
                r.StockID = gridStock(g);
            GoodsLineCells cells;
            cells.memo = Cell(prdcol::Memo, row);
            cells.figureLength = ParseFloat(Cell(prdcol::FigureLength, row));
            // Width and height have no column names of their own here; they are read from the two
            // columns following FigureLength, which must stay next to it in this order.
            cells.figureWidth = ParseFloat(Cell(prdcol::FigureLength + 1, row));
            cells.figureHeight = ParseFloat(Cell(prdcol::FigureLength + 2, row));
            cells.figureColor = Cell(prdcol::FigureColor, row);
            cells.figureCustom1 = Cell(prdcol::Custom1, row);
            cells.figureCustom2 = Cell(prdcol::Custom2, row);
            cells.zeroCostConfirmed = r.Extra.ZeroCostConfirmed;
            cells.wxCouponNumber = Cell(prdcol::Coupon, row);
            cells.wxCouponTotal = ParseFloat(Cell(prdcol::CouponSum, row));
            cells.samplingDate = Cell(prdcol::Sampling, row);
            cells.issuingDate = Cell(prdcol::Issuing, row);
            QString position;
            ycb::ChooseRowPosition(BillType, partnerPosition, r.PositionID, position);
            QVariantList line = BuildGoodsLine(c, r, cells, position);
            // The shared builder's values are adjusted by position. Entry 30 tells the two grids
            // apart, 1001 for the first and 1002 for the second, and entry 7 takes the stock of
            // the row and not one from the header.
            line[3] = QStringLiteral("0000100001");
            line[7] = r.StockID;
            line[30] = g == 1 ? 1001 : 1002;
            out << line;
        }
    }
    ActivateGrid(1);
    // Money lines share this adjustment: payee and both stocks from the header. Two cases differ
    // by whether the bill is posted: a posted discount line has no second stock, and a draft's
    // payment line carries 0 in entry 34.
    auto money = [&](LineKind kind, const QString& account, double amount) {
        QVariantList line = BuildMoneyLine(c, kind, account, amount);
        line[4] = PayeeID;
        line[6] = StockID;
        line[7] = kind == lkPreferential && post ? QString() : StockID2;
        if (kind == lkPayment && !post)
            line[34] = 0;
        out << line;
    };
    if (MultiPay) {
        for (int r = 1; r < MultiPayGrid->RowCount(); ++r) {
            const QString account = MultiPayGrid->Cells(1, r).trimmed();
            const double amount = ParseFloat(MultiPayGrid->Cells(2, r));
            if (!account.isEmpty() && amount != 0)
                money(lkPayment, account, amount);
        }
    } else if (!PayAccountID.isEmpty() && ParseFloat(money_edit->text()) != 0) {
        money(lkPayment, PayAccountID, ParseFloat(money_edit->text()));
    }
    // The discount counts only while its box is visible, and an amount within 0.00001 of zero
    // gives no line.
    if (Preferential_Edit->isVisible()) {
        const double v = ParseFloat(Preferential_Edit->text());
        Preferential_Edit->setText(RoundByKindText(dkAmount, v));
        if (std::fabs(v) > 0.00001)
            money(lkPreferential, kPreferentialAccount, v);
    }
    return out;
}

// Stores the lines of a bill whose header is already saved, then what hangs on each line: colours
// and sizes, and attachments. These need the line ids, which are read back from the lines after
// the server call. AfterSaveBill runs only if all of it succeeded.
bool TfrmBillProduce::sendLines(qint64 billId, bool post)
{
    QList<QVariantList> lines = BuildLines(billId, post);
    // The goods rows of both grids in line order, for the names of refused lines.
    QList<QPair<int, int>> goodsRows;
    for (int g = 1; g <= 2; ++g)
        for (int row = 1; row < GridOf(g)->RowCount(); ++row)
            if (GridRowUsed(g, row))
                goodsRows << qMakePair(g, row);
    int failed = -1;
    const int code = SrvSaveBillLines(lines, &failed);
    if (code < 0) {
        // The failed index counts through all lines, goods first. With two goods rows in grid 1
        // and one in grid 2, index 2 names the row of grid 2, while index 3 is a money line and is
        // reported without a name.
        const QString name = failed >= 0 && failed < goodsRows.size() ? GridCell(goodsRows[failed].first, prdcol::Name, goodsRows[failed].second)
                                                                       : QString();
        ShowSaveRowError(QLatin1Char('B'), BillType, int(billId), code, name);
        return false;
    }
    // The first entries of lines belong to goodsRows one to one, so the same k serves both; the
    // money lines after them have nothing to attach.
    for (int k = 0; k < goodsRows.size() && k < lines.size(); ++k) {
        const auto [g, row] = goodsRows[k];
        ActivateGrid(g);
        const int lineId = lines[k].value(kLineIdIndex).toInt();
        BillRows[size_t(row)].BillDetailID = lineId;
        const int c = SaveBillRowColorSize(QLatin1Char('D'), GridMode, int(billId), lineId, row, MainGrid, BillRows, 0);
        RekeyRowAttachments(int(billId), lineId, row, g, BillRows);
        if (c < 0) {
            ShowSaveRowError(QLatin1Char('B'), BillType, int(billId), c, Cell(prdcol::Name, row));
            ActivateGrid(1);
            return false;
        }
    }
    ActivateGrid(1);
    AfterSaveBill(int(billId));
    return true;
}

// Returns true when posting may go on, the reverse of the checks ending in refuse(). SysOption(83)
// asks about stock going negative for all bill types handled here, and SysOption(84) asks about
// odd costs for type 120 only. It relies on quantities already read into the row records.
bool TfrmBillProduce::CheckOutgoingStock()
{
    // The grid whose goods leave the stock: the materials of a production bill (120), the first
    // grid of the others.
    const int g = BillType == 120 ? 2 : 1;
    if (SysOption(83)) {
        QList<ycb::bills::TStockOutLine> out;
        for (int row = 1; row < GridOf(g)->RowCount(); ++row) {
            if (!GridRowUsed(g, row) || RowsOf(g)[size_t(row)].IsServiceWare == 1)
                continue;
            const BillRow& r = RowsOf(g)[size_t(row)];
            out << ycb::bills::StockOutLineOf(r, GridCell(g, prdcol::Code, row), GridCell(g, prdcol::Name, row), r.StockID);
        }
        if (!ycb::bills::AskNegativeStock(out))
            return false;
    }
    if (!SysOption(84) || BillType != 120)
        return true;
    for (int row = 1; row < GridOf(g)->RowCount(); ++row) {
        if (!GridRowUsed(g, row))
            continue;
        const BillRow& r = RowsOf(g)[size_t(row)];
        if (r.IsServiceWare == 1 || r.CostingMode != 0)
            continue;
        const QString code = GridCell(g, prdcol::Code, row), name = GridCell(g, prdcol::Name, row);
        double value = 0;
        // Asks the server what the quantity would cost on its way out, hence the minus sign. Only
        // the answer -2 leads to the question; other results pass without a word. Service goods
        // and rows with a costing mode other than 0 were skipped above.
        if (SrvCalcOutCost(r.SelfID, r.StockID, r.PositionID, -r.Quantity, r.WareNumber, QStringLiteral("9999999998"), r.CostingMode,
                           value)
            == -2) {
            // The server's value is per basic unit, so for a row in a larger unit it is multiplied
            // by the rate: 2.50 with a rate of 12 shows as 30. Without right 529 both prices
            // appear as "...".
            const double cost = r.UnitNo > 0 ? value * r.UnitRate : value;
            const bool sees = CheckRight(529, 1, false);
            QString answer;
            ShowMessageForm(QStringLiteral("提示"),
                            QStringLiteral("商品成本出现异常，请确定是否要继续过账？\r商品编号：") + code + QStringLiteral(";商品全名：") + name
                                + QStringLiteral("\r最近进价：") + (sees ? RoundByKindText(dkPrice, r.IntoPrice) : QStringLiteral("..."))
                                + QStringLiteral("\r本次出库成本：") + (sees ? RoundByKindText(dkPrice, cost) : QStringLiteral("...")),
                            QStringLiteral("myokcancel"), answer);
            if (answer != QLatin1String("myok"))
                return false;
        }
    }
    return true;
}

// Each pass goes through the rights, the questions, a saved header, the saved lines and the
// posting itself. It returns true only after SrvPostBill answers 0. The answer -5, a missing cost,
// is the only one that leads to another pass, which starts again from the top with a newly saved
// header.
bool TfrmBillProduce::PostBill()
{
    for (;;) {
        if (!CheckRight(BillType, 3, true) || !CheckRight(404, 1, true))
            return false;
        if ((SysOption(83) || SysOption(84)) && !CheckOutgoingStock())
            return false;
        if (SysOption(37) && edtBillDate->text().left(10) != GetBusinessDateText()) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示"), QStringLiteral("本张单据的日期与登录日期不同，是否还要继续过账？"),
                            QStringLiteral("myokcancel"), answer, QStringLiteral("warning"));
            // Declining puts the business date into the bill and stops. The user has to post
            // again, and that attempt then passes this test.
            if (answer != QLatin1String("myok")) {
                edtBillDate->setText(GetBusinessDateText());
                return false;
            }
        }
        if (!IsAuditComplete()) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"),
                            BillState == QLatin1Char('D') ? QStringLiteral("这张单据采用分级审核，且已经过账，不能修改！")
                                                          : QStringLiteral("这张单据采用分级审核，现在还没有审核完，不能过账！"),
                            QStringLiteral("myok"), answer);
            return false;
        }
        if (!CheckBeforePost(QString()))
            return false;
        const int newId = SrvSaveBillMaster(BuildMaster(true));
        SaveBillExtras(newId);
        if (newId < 0) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), WithServerRefusal(QStringLiteral("过账失败，请稍候重试！")), QStringLiteral("myok"), answer);
            return false;
        }
        // BillID is still the bill that was opened and newId the record just saved, so the audit
        // data can go from one to the other.
        if (SysOption(40))
            ycb::bills::frame::SrvBillAuditCarry(BillID, newId);
        if (!sendLines(newId, true))
            return false;
        if (BillState == QLatin1Char('D'))
            return false;
        QStringList values;
        const int result = SrvPostBill(newId, BillType, CheckRight(590, 1, false), IsMobileBill, values);
        if (result == 0) {
            AfterPostBill(newId);
            break;
        }
        OnPostFailed(newId);
        // values[0] names the goods without a cost. Closing the input box without accepting a
        // number ends the posting; the bill stays open with its data.
        if (result == -5) {
            // The cost typed goes to every row of that goods in both grids.
            const QString ware = values.value(0);
            QString text;
            if (InputNumberBox(2, QStringLiteral("请输入成本价"),
                               QStringLiteral("商品：") + ycb::GetLongNameByID(QStringLiteral("AAAAAFT"), ware), text)
                != 1)
                return false;
            const double cost = ParseFloat(text);
            for (int g = 2; g >= 1; --g) {
                ycb::bills::BillRows& rows = RowsOf(g);
                // Goods come in through the grid for which IsBillTypeInGroup is false. Only such
                // rows may have their price and amount filled from the cost below.
                const bool incoming = !IsBillTypeInGroup(BillType, g);
                for (int row = 1; row < GridOf(g)->RowCount(); ++row) {
                    if (!GridRowUsed(g, row) || rows[size_t(row)].SelfID != ware)
                        continue;
                    BillRow& r = rows[size_t(row)];
                    r.CostPrice = cost;
                    // A cost of 12.5 for a quantity of 4 gives 50. A typed 0 is marked as
                    // confirmed, and BuildLines sends that mark along with the line on the next
                    // pass, so an intended zero can be told from a missing cost.
                    r.CostSumTo = RoundByKind(dkAmount, cost * r.Quantity);
                    if (cost == 0)
                        r.Extra.ZeroCostConfirmed = 1;
                    // The server values incoming goods by their stated amount: a row without one
                    // takes the cost typed, else the prompt would come back for ever.
                    if (incoming && ParseFloat(GridCell(g, prdcol::Amount, row)) == 0 && cost != 0) {
                        ActivateGrid(g);
                        SetCell(prdcol::Price, row, RoundByKindText(dkPrice, cost));
                        SetCell(prdcol::Amount, row, RoundByKindText(dkAmount, r.CostSumTo));
                        // RecalcBillRow is given a column but no row, so CurRow has to point at
                        // the row just filled before the call.
                        CurRow = row;
                        CellText.clear();
                        RecalcBillRow(MainGrid, BillRows, prdcol::Price, false);
                        SumBillTotals(MainGrid, BillRows);
                    }
                }
            }
            // The cells changed above have to reach the records now: the next pass begins with
            // CheckOutgoingStock, which reads the records before BuildLines refreshes them.
            readRows(1);
            readRows(2);
            ActivateGrid(1);
            continue; // the whole post once more
        }
        ShowBillPostError(result, values.value(0), values.value(1), values.value(3), values.value(2));
        return false;
    }
    // Reached only through the break after a result of 0, so a refused or abandoned posting never
    // gets to this numbering call.
    if (PostedBillNumberCounts(false))
        SrvBillNumber(BillNumberPrefix, 4, BillType);
    return true;
}

// Saves header, extras and lines without posting. The loop repeats only when the overwrite answer
// is Retry. On success BillID becomes the stored id, so the next save of this window works on the
// same draft.
bool TfrmBillProduce::SaveDraft()
{
    for (;;) {
        if (!CheckRight(BillType, 4, true) || !CheckRight(401, 1, true))
            return false;
        if (!IsUnaudited()) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("这张单据已经审核过，不能修改！"), QStringLiteral("myok"), answer);
            return false;
        }
        // The check is made for a bill that was not opened from storage, and only when
        // BillNumberEffect is 2.
        if (BillNumberEffect == 2 && OpenedBillID == 0 && !CheckBeforePost(QStringLiteral("B")))
            return false;
        // A stored draft keeps its lines until its new header is taken: the server sets the
        // stored version aside with the header, and puts it back whole when the save fails.
        ClearServerRefusal();
        const int result = SrvSaveBillMaster(BuildMaster(false));
        if (result >= 0)
            SaveBillExtras(result);
        // The continue in this switch goes to the outer loop and saves again, while the break
        // leaves only the switch and lets the code below run. Proceed does not mean success: a
        // negative result is still handled after it.
        switch (AnswerDraftOverwrite(result)) {
        case DraftOverwrite::Stop: return false;
        case DraftOverwrite::Retry: continue;
        case DraftOverwrite::Proceed: break;
        }
        if (result < 0) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), WithServerRefusal(QStringLiteral("数据保存失败，请稍候重试！")),
                            QStringLiteral("myok"), answer);
            return false;
        }
        // Lines of a draft saved before must go before the new ones are sent, or the bill would
        // hold both sets. A first save, with BillID 0, has none to delete.
        if (BillID > 0 && !StoredDraftLinesCleared(SrvDeleteBillLines(QStringLiteral("AAAAAAR"), result)))
            return false;
        if (!sendLines(result, false))
            return false;
        if (SysOption(40))
            ycb::bills::frame::SrvBillAuditDraft(BillType, result);
        // BillID 0 marks the first save of this bill, so saving the same draft again does not
        // reach the numbering call.
        if (SysOption(13) && BillNumberNewBill == 0 && BillNumberEffect == 2 && BillID == 0)
            SrvBillNumber(BillNumberPrefix, 4, BillType);
        // Has to come last: the two tests above tell a first save from a repeated one by the old
        // BillID.
        BillID = result;
        return true;
    }
}

// Decides between posting, draft and no save, for the toolbar and for leaving the window. True
// means the caller may go on, which includes the cases with nothing to save; false keeps the user
// in the bill.
bool TfrmBillProduce::SaveBill(int choice)
{
    if (BillState == QLatin1Char('D') || BillState == QLatin1Char('G') || BillState == QLatin1Char('P')
        || OpenMode == QLatin1Char('P'))
        return true;
    if (OpenMode == QLatin1Char('I') && AuditLock != 999)
        return true;
    // The cell being typed counts.
    if (CurRow > 0 && CurCol > 0) {
        RecalcBillRow(MainGrid, BillRows, CurCol, false);
        SumBillTotals(MainGrid, BillRows);
    }
    // The records are read after the cell being edited was recalculated, so they hold the final
    // figures when the checks and CheckOutgoingStock use them.
    readRows(1);
    readRows(2);
    ActivateGrid(1);
    SetSysParam(QStringLiteral("difproduce"), ifcheck, QString());
    const int chosen = ChooseSaveAction(choice, QLatin1Char('A'));
    // A negative choice means the user wants to stay, so nothing is saved and SaveAction keeps its
    // former value.
    if (chosen < 0)
        return false;
    SaveAction = chosen;
    // Way back into editing, handed to both RunChosenSave and RunGuardedSave: the first grid
    // becomes active and the last control used gets the focus, if there is one.
    auto backToEdit = [this] {
        ActivateGrid(1);
        if (FLastControl)
            FLastControl->setFocus();
    };
    // Runs with the action that was carried out. Listeners are told of any action, but
    // FOnBillSaved is called only for action 1 and only if it was set.
    const auto stored = [this](int action) {
        ActivateGrid(1);
        NotifyBillChanged(action);
        if (action == 1 && FOnBillSaved)
            FOnBillSaved(this, BillType, OpenedBillID, 1);
    };
    return RunGuardedSave([&] {
        return RunChosenSave(chosen, [this] { return PostBill(); }, [this] { return SaveDraft(); }, stored, backToEdit);
    }, backToEdit);
}

// Tag 1 calls SaveBill with choice 0, any other tag with choice 1. The grids are emptied only
// after SaveAndBeginNewBill succeeds, so a refused save keeps what was entered. The rows are
// numbered again because clearing comes first.
void TfrmBillProduce::tbDraftClick(int tag)
{
    if (!SaveAndBeginNewBill([&] { return SaveBill(tag == 1 ? 0 : 1); }))
        return;
    MainGrid1->ClearAllRows();
    MainGrid2->ClearAllRows();
    for (TStringExGrid* g : {MainGrid1, MainGrid2})
        NumberGridRows(g);
    FocusFirstEdit();
}

// ---------------------------------------------------------------------------------------------
// Commands

void TfrmBillProduce::tbAutoAssignClick()
{
    double total = 0;
    for (int row = 1; row < MainGrid1->RowCount(); ++row)
        if (GridRowUsed(1, row))
            total += ParseFloat(GridCell(1, prdcol::Amount, row));
    int target = -1;
    for (int row = 1; row < MainGrid2->RowCount() && target < 0; ++row)
        if (GridRowUsed(2, row) && ParseFloat(GridCell(2, prdcol::Qty, row)) != 0)
            target = row;
    if (target < 0)
        return;
    ActivateGrid(2);
    const double qty = ParseFloat(Cell(prdcol::Qty, target));
    SetCell(prdcol::Price, target, RoundByKindText(dkPrice, total / qty));
    // RowCells gives a working copy of the row. RecalcRowAmounts changes only that copy, so the
    // new amounts appear in the grid through StoreRowCells.
    BillRowCells cells = RowCells(MainGrid, target);
    RecalcRowAmounts(cells, prdcol::Qty);
    StoreRowCells(MainGrid, target, cells);
    BillChanged = true;
    SumBillTotals(MainGrid2, BillRows);
}

// Unlike tbAutoAssignClick, hands the first grid's total to AllotMaterialAmount together with all
// used product rows, so several products can share it.
void TfrmBillProduce::tbStuffAllotClick()
{
    double total = 0;
    for (int row = 1; row < MainGrid1->RowCount(); ++row)
        if (GridRowUsed(1, row))
            total += ParseFloat(GridCell(1, prdcol::Amount, row));
    std::vector<ycb::production::ProductRow> products;
    // Grid row of each entry in products, needed because unused rows are left out. With rows 1 and
    // 3 in use, products[1] is written back to row 3.
    std::vector<int> rowsOf;
    for (int row = 1; row < MainGrid2->RowCount(); ++row) {
        if (!GridRowUsed(2, row))
            continue;
        ycb::production::ProductRow p;
        p.quantity = ParseFloat(GridCell(2, prdcol::Qty, row));
        p.price = ParseFloat(GridCell(2, prdcol::Price, row));
        p.amount = ParseFloat(GridCell(2, prdcol::Amount, row));
        products.push_back(p);
        rowsOf.push_back(row);
    }
    ycb::production::AllotMaterialAmount(total, products);
    for (size_t i = 0; i < products.size(); ++i) {
        // Rows the allotment left alone keep their cells as typed, and if none changed the bill is
        // not marked as changed.
        if (!products[i].changed)
            continue;
        SetGridCell(2, prdcol::Price, rowsOf[i], RoundByKindText(dkPrice, products[i].price));
        SetGridCell(2, prdcol::Amount, rowsOf[i], RoundByKindText(dkAmount, products[i].amount));
        BillChanged = true;
    }
    SumBillTotals(MainGrid2, RowsOf(2));
}

// Opens the list of payment accounts. A bill with a single account first puts it into row 1 so
// that the user can extend it; an existing list is opened as it is. If the dialog is not accepted,
// the header fields stay as they were.
void TfrmBillProduce::sbMultiPayClick()
{
    if (!MultiPay) {
        MultiPayGrid->SetRowCount(2);
        MultiPayGrid->SetCells(1, 1, PayAccountID);
        MultiPayGrid->SetCells(2, 1, money_edit->text());
        MultiPayGrid->SetCells(3, 1, account_edit->text());
    }
    if (!EditBillMultiPay(GetBillSelectFilter(QLatin1Char('A'), BillType, 0), OpenMode == QLatin1Char('E'), true, *MultiPayGrid))
        return;
    const int rows = MultiPayGrid->RowCount();
    // The row count includes the heading row: 3 or more means at least two accounts, 2 means one,
    // and less means none. With several accounts the header boxes are locked, because their
    // content is derived from the list.
    MultiPay = rows >= 3;
    account_edit->setEnabled(!MultiPay);
    money_edit->setEnabled(!MultiPay);
    if (rows >= 3) {
        double sum = 0;
        for (int r = 1; r < rows; ++r)
            sum += ParseFloat(MultiPayGrid->Cells(2, r));
        PayAccountID = QStringLiteral("00001Multi");
        account_edit->setText(QStringLiteral("现金银行多账户"));
        money_edit->setText(RoundByKindText(dkAmount, sum));
    } else if (rows == 2) {
        PayAccountID = MultiPayGrid->Cells(1, 1);
        money_edit->setText(MultiPayGrid->Cells(2, 1));
        account_edit->setText(MultiPayGrid->Cells(3, 1));
    } else {
        PayAccountID.clear();
        account_edit->clear();
        money_edit->clear();
    }
}

void TfrmBillProduce::Label_PayAccountDblClick()
{
    if (BillState == QLatin1Char('D') || MultiPay)
        return;
    PayAccountID = QStringLiteral("0000100003");
    account_edit->setText(QStringLiteral("现金"));
    if (FLastControl == account_edit)
        m_enterText[account_edit] = account_edit->text();
    SumBillTotals(MainGrid1, RowsOf(1));
}

void TfrmBillProduce::Preferential_EditExit()
{
    const double a = ParseFloat(Preferential_Edit->text());
    Preferential_Edit->setText(RoundByKindText(dkAmount, a));
    // An amount out of range is cleared and the focus goes back to the box; the totals are not
    // summed on this path.
    if (ycb::IsInputOutOfRange(a, 0)) {
        Preferential_Edit->clear();
        Preferential_Edit->setFocus();
        return;
    }
    // The amount due is the first of these totals that is not 0: with tax, after discount, plain.
    // With 0, 90 and 100 it is 90.
    const double due = TotalWithTax != 0 ? TotalWithTax : DiscountedTotal != 0 ? DiscountedTotal : AmountTotal;
    // A payment equal to the full amount due is dropped once a discount is given, since it no
    // longer fits: due 90, paid 90, discount 5 clears it. A part payment of 50 was typed on
    // purpose and stays.
    if (!PayAccountID.isEmpty() && a != 0 && ParseFloat(money_edit->text()) == due)
        money_edit->clear();
    SumBillTotals(MainGrid1, RowsOf(1));
}

// Account lines exist only for a posted bill, state 'D'. Right 529, which also hides costs in
// CheckOutgoingStock, is asked for only once there are lines to show.
void TfrmBillProduce::tbAccountClick()
{
    QString answer;
    if (BillState != QLatin1Char('D')) {
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("只有先保存数据后才能查看科目详情。"), QStringLiteral("myok"), answer,
                        QStringLiteral("information"));
        return;
    }
    if (AccountLines.isEmpty()) {
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("出库入库金额相等，没有科目变动。"), QStringLiteral("myok"), answer);
        return;
    }
    if (CheckRight(529, 1, true))
        ShowMessageForm(QStringLiteral("科目"), AccountLines.join(QLatin1Char('\n')), QStringLiteral("myok"), answer,
                        QStringLiteral("information"));
}

void TfrmBillProduce::tbQuantityColClick()
{
    // Both grids are tested before a single cell is written, so a stock column missing in the
    // second grid does not leave the first one half refreshed.
    for (int g = 1; g <= 2; ++g) {
        const int pos = GridOf(g)->GetColByColIndex(prdcol::StockQty);
        if (pos < 0 || GridOf(g)->GetColWidths(pos) == -1) {
            QString answer;
            ShowMessageForm(QStringLiteral("错误"),
                            (g == 1 ? QStringLiteral("表格一") : QStringLiteral("表格二"))
                                + QStringLiteral("中没有配置显示库存数量列，请先点配置按扭显示此列!"),
                            QStringLiteral("myok"), answer, QStringLiteral("stop"));
            return;
        }
    }
    for (int g = 1; g <= 2; ++g) {
        for (int row = 1; row < GridOf(g)->RowCount(); ++row) {
            if (!GridRowUsed(g, row))
                continue;
            const BillRow& r = RowsOf(g)[size_t(row)];
            double stock = 0, available = 0;
            // Uses the stock, position and batch held in the row record, and passes the row's unit
            // rate along. The two results go into the StockQty and VirtualQty columns.
            GetWareStockQuantities(r.SelfID, r.StockID, r.PositionID, r.WareNumber, 0, BillID, r.UnitRate, stock, available);
            SetGridCell(g, prdcol::StockQty, row, RoundByKindText(dkQuantity, stock));
            SetGridCell(g, prdcol::VirtualQty, row, RoundByKindText(dkQuantity, available));
        }
    }
}

// Acts only in edit mode, on a goods row, with the price column current and right 413 granted;
// otherwise it returns without a message.
void TfrmBillProduce::PickPresetPrice(int gridNo)
{
    ActivateGrid(gridNo);
    const int row = MainGrid->Row();
    if (OpenMode != QLatin1Char('E') || MainGrid->GetCurColIndex() != prdcol::Price || !RowHasWare(row) || !CheckRight(413, 1, false))
        return;
    const BillRow& r = BillRows[size_t(row)];
    // Goes in as the present price and comes back as the one picked. A cancelled choice leaves
    // both the cell and BillChanged alone.
    double price = ParseFloat(Cell(prdcol::Price, row));
    if (!SelectWarePrePrice(r.SelfID, StockID, r.UnitID, r.UnitNo, price))
        return;
    BillChanged = true;
    SetCell(prdcol::Price, row, RoundByKindText(dkPrice, price));
}

// Opens the basic record behind a header label. The result tells whether the label is one of those
// known here, so it is true even when the field is empty and nothing opens.
bool TfrmBillProduce::HeaderLabelClick(QObject* label)
{
    QChar kind;
    QString id;
    if (label == Client_Label) {
        kind = QLatin1Char('B');
        id = ClientID;
    } else if (label == Label_Person) {
        kind = QLatin1Char('E');
        id = PersonID;
    } else if (label == Label_In_Stock || label == Label_Out_Stock) {
        kind = QLatin1Char('K');
        id = label == Label_In_Stock ? StockID : StockID2;
    } else {
        return false;
    }
    if (!id.isEmpty())
        OpenBasicInfoFromBill(this, kind, id);
    return true;
}

void TfrmBillProduce::nMenuWareInfoClick()
{
    // Any last control other than the second grid counts as the first grid, so the command also
    // works from a header field. tbCheckQtyClick is stricter and asks for a grid to be chosen.
    const int g = FLastControl == MainGrid2 ? 2 : 1;
    const int row = GridOf(g)->Row();
    if (GridRowUsed(g, row))
        OpenBasicInfoFromBill(this, QLatin1Char('P'), RowsOf(g)[size_t(row)].SelfID);
}

void TfrmBillProduce::tbCheckQtyClick()
{
    if (FLastControl != MainGrid1 && FLastControl != MainGrid2) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("请先将光标定位到需要查看数量的表格中！"), QStringLiteral("myok"),
                        answer);
        return;
    }
    const int g = FLastControl == MainGrid2 ? 2 : 1;
    CheckGridLinesStock(*GridOf(g), RowsOf(g), StockID);
}

// Shows the memos of the client and of the goods in the current row of the first grid, or of the
// client alone if that row is unused. What comes back in memo is not copied into the bill.
void TfrmBillProduce::tbMemoClick()
{
    const int row = MainGrid1->Row();
    TMemoReturn memo;
    SelectBasicInfoMemo(ClientID, GridRowUsed(1, row) ? RowsOf(1)[size_t(row)].SelfID : QString(), QString(), memo);
}
