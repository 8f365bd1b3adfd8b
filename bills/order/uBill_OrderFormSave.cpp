// Checks before storing, the records an order or a template is sent as, storing both, the save
// decision of the toolbar and of leaving the window.
#include "bills/order/uBill_OrderForm.h"
#include "core/lookup/BillLookups.h"

#include "bills/framework/BillFrameCalls.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillSummary.h"
#include "bills/framework/BillTypeFamilies.h"
#include "bills/framework/BillWareLookup.h"
#include "bills/framework/PostErrors.h"
#include "bills/trade/SellBuyPayload.h"
#include "bills/trade/TradeCalls.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/BillMessageBox.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareLookups.h"
#include "core/server/Calls.h"
#include "core/util/DateUtils.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>

#include <cmath>
#include <utility>

using namespace ycb::bills;

namespace {

// Master positions (1-based) the order and the template set beyond the trading bill's record.
constexpr int kMasterReplaceId = 3, kMasterDoneFlag = 15, kMasterDraft = 20, kMasterMark = 21, kMasterAuditor = 32;
// Line positions.
constexpr int kLinePosted = 32, kLineState = 37, kLineDiscountSum = 35;
// Line states: a stored order's lines, a template's goods and money lines.
constexpr int kOrderLine = 7, kTemplateGoods = 8, kTemplateMoney = 5;

// Positions are 1-based and the list is 0-based, so kMasterDraft = 20 writes index 19. The list
// must already be at least pos long, because this overwrites a value and doesn't append one.
void setAt(QVariantList& a, int pos, const QVariant& v) { a[pos - 1] = v; }

} // namespace

// Always returns true, which in CheckBillBeforeSave means "refused", so a check can show its
// message and leave in one return statement. A null focus leaves the keyboard focus alone.
bool TfrmBillOrderForm::refuse(const QString& text, bool beep, QWidget* focus)
{
    if (beep)
        Beep();
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer, QStringLiteral("stop"));
    if (focus)
        focus->setFocus();
    return true;
}


// Returns true when the bill must not be stored and false when it may be, the opposite of the
// store methods below. Kind 'A' runs the full set of checks; other kinds stop after the dates, the
// stocktake warehouse, the amount sign and a test that the grid holds rows.
bool TfrmBillOrderForm::CheckBillBeforeSave(QChar saveKind)
{
    if (TfrmBaseBillForm::CheckBillBeforeSave(saveKind))
        return true;
    const bool posting = saveKind == QLatin1Char('A');
    const int t = BillType;
    // Both dates are checked for templates as well as orders. The focus goes to the bill date
    // whichever of the two is wrong.
    if (IsInvalidDateText(edtBillDate->text()) || IsInvalidDateText(Edit_ToDate->text()))
        return refuse(QStringLiteral("输入日期错误！"), true, edtBillDate);
    if (posting && ClientID.isEmpty() && (HeaderLayout == ohPartnerAndStock || HeaderLayout == ohShop))
        return refuse(QStringLiteral("必须输入往来单位!"), true, Client_Edit);
    // The payee is demanded only while its edit is on screen. When that edit is hidden,
    // BuildOrderMaster fills PayeeID from ClientID instead.
    if (posting && Payee_edit->isVisible() && PayeeID.isEmpty())
        return refuse(QStringLiteral("必须输入结算单位!"), true, Payee_edit);
    if (t == 300 && StockID.isEmpty())
        return refuse(QStringLiteral("必须输入盘点仓库!"), true, stock_edit);
    if (ParseFloat(money_edit->text()) < 0)
        return refuse(QStringLiteral("收付款金额不允许为负数!"), true);
    if (posting && projectid.isEmpty() && SysOption(89))
        return refuse(QStringLiteral("必须输入部门!"), true, project_edit);
    // A template may be incomplete, so it needs rows in the grid but none of the line checks
    // below.
    if (!posting) {
        if (!HasBillRows(RowGrid(), BillRows))
            return refuse(QStringLiteral("表格无有效数据!"), true);
        return false;
    }
    const QString industry = AppInfo().IndustryCode;
    const bool colourSize = industry == QLatin1String("FZ") || industry == QLatin1String("MY");
    const QString serialWord = BillGridSettings::FromSession().serialWord;
    // A negative position from GetColByColIndex means the grid doesn't have that column.
    auto shown = [this](int col) { return MainGrid->GetColByColIndex(col) >= 0; };
    int valid = 0;
    // Row 0 is skipped. Grid rows and BillRows share the same index, so row 3 of the grid is
    // BillRows[3], and the row number shown to the user is that index too.
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (!RowHasWare(row))
            continue;
        const BillRow& r = BillRows[size_t(row)];
        const QString at = QStringLiteral("第 ") + QString::number(row);
        auto rowRefusal = [&](const QString& text, bool beep) { return refuse(at + text, beep); };
        const QString produced = Cell(ordcol::ProduceDate, row).trimmed();
        if (!produced.isEmpty() && IsInvalidDateText(produced))
            return rowRefusal(QStringLiteral(" 生产日期录入错误!"), false);
        // The expiry check needs option 160, type 114, a shown column and a filled cell. The limit
        // is yesterday's date, not today's.
        if (SysOption(160) && t == 114 && shown(ordcol::ValidDate) && !Cell(ordcol::ValidDate, row).trimmed().isEmpty()
            && DateTextToDay(Cell(ordcol::ValidDate, row), false) < DateTextToDay(DateToText(QDate::currentDate().addDays(-1)), true))
            return rowRefusal(QStringLiteral(" 行商品保质期已过期!"), false);
        if (GetSysParam(QStringLiteral("UsePos"), QString()) == QLatin1String("True") && SessionSettings().PosSimpleMode == 2
            && r.PositionID.isEmpty())
            return rowRefusal(QStringLiteral(" 行录入错误,使用强制货位模式必须录入货位!"), false);
        if (colourSize && GridMode == 2 && r.ColorID.isEmpty())
            return rowRefusal(QStringLiteral(" 行录入错误,必须录入颜色!"), false);
        if (colourSize && GridMode == 3 && r.SizeID.isEmpty())
            return rowRefusal(QStringLiteral(" 行录入错误,必须录入尺码!"), false);
        // Discount is a factor, not a percentage: with option 156 on, 0.9 and 1 pass and 1.2 is
        // refused.
        if (SysOption(156) && ParseFloat(Cell(ordcol::Discount, row)) > 1)
            return rowRefusal(QStringLiteral(" 行录入错误,折扣必须小于等于1!"), false);
        // The rate is cut to a whole number before comparing, so 99.5 becomes 99 and passes, while
        // 100 is refused.
        if (int(ParseFloat(Cell(ordcol::TaxRate, row))) > 99)
            return rowRefusal(QStringLiteral(" 行录入错误,税率必须小于100!"), false);
        // The small tolerance keeps rounding noise such as -0.000001 from being taken for a
        // negative amount.
        if (r.Tax < -0.00001 || r.Discount < -0.00001)
            return rowRefusal(QStringLiteral(" 行录入错误!"), true);
        if (t == 105 || t == 106 || t == 111) {
            // The two approval tests have opposite senses: the first is true when the supplier's
            // approval for this ware is missing, the second is true when the ware's own approval
            // exists.
            if (ycb::IsClientFirstCheckMissing(ClientID, r.SelfID))
                return refuse(QStringLiteral("该供应商没有通过首营审批, 不能采购第 %1 行GSP属性为药品的商品!").arg(row), false);
            if (!ycb::IsWareFirstChecked(r.SelfID))
                return refuse(QStringLiteral("该商品没有通过首营审批, 不能采购第 %1 行GSP属性为药品的商品!").arg(row), false);
        }
        // Type 300 is exempt, so a stocktake line may carry a quantity of zero.
        if (t != 300 && ParseFloat(Cell(ordcol::Qty, row)) <= 0)
            return rowRefusal(QStringLiteral(" 行录入错误!"), true);
        if (r.StrictReferQty == 1 && ParseFloat(Cell(ordcol::ReferQty, row)) <= 0)
            return rowRefusal(QStringLiteral(" 行录入错误,该商品必须录入参考数量!"), true);
        if (t == 114 && SysOption(175)) {
            // A blank cell means the available quantity hasn't been read for this row yet. The
            // user is asked, and on yes the cell is filled here so that the comparison below has a
            // figure to read.
            if (Cell(ordcol::VirtualQty, row).trimmed().isEmpty()) {
                QString answer;
                ShowMessageForm(QStringLiteral("提示"),
                                QStringLiteral("系统启动了检查虚拟库存数量，请先读取表格中的虚拟库存状况？\r是：读取 否：取消"),
                                QStringLiteral("myyesno"), answer, QStringLiteral("Question"));
                // Declining ends the whole check as refused, with no further message; the
                // remaining rows aren't looked at.
                if (answer != QLatin1String("myok"))
                    return true;
                double stock = 0, available = 0;
                // The row's own warehouse wins; the header's warehouse is used when the row has
                // none.
                ycb::bills::GetWareStockQuantities(r.SelfID, r.StockID.isEmpty() ? StockID : r.StockID, r.PositionID, 0, 0, 0,
                                                   r.UnitRate, stock, available);
                SetCell(ordcol::StockQty, row, RoundByKindText(dkQuantity, stock));
                SetCell(ordcol::VirtualQty, row, RoundByKindText(dkQuantity, available));
            }
            // Both sides are read from the grid, including a figure just written above. With 10
            // available, an order for 12 is refused and one for 10 passes.
            if (ParseFloat(Cell(ordcol::VirtualQty, row)) < ParseFloat(Cell(ordcol::Qty, row)))
                return rowRefusal(QStringLiteral(" 行录入错误,销售数量大于虚拟库存数量!"), false);
        }
        // A WareNumber of -1 means no batch has been chosen. This test is limited to costing mode
        // 3 and an editable grid; the stocktake test that follows covers modes 1 to 3 and ignores
        // whether the grid can be edited.
        if (IsBillTypeInGroup(t, 1) && r.CostingMode == 3 && r.WareNumber == -1 && CanEditGrid)
            return rowRefusal(QStringLiteral(" 行录入错误,所选商品没有指定批次!"), true);
        if (t == 300 && r.CostingMode >= 1 && r.CostingMode <= 3 && r.WareNumber == -1)
            return rowRefusal(QStringLiteral(" 行录入错误,所选商品没有指定批次!"), true);
        if (t == 300 && r.StrictSerial == 1)
            return rowRefusal(QStringLiteral(" 行录入错误,强制") + serialWord + QStringLiteral("商品,不能使用新盘点单!"), true);
        ++valid;
    }
    // Rows without a ware are passed over in the loop, so a grid with no ware at all gets here
    // without a refusal and has to be caught by the count.
    if (valid == 0)
        return refuse(QStringLiteral("没有有效数据!"), true);
    return false;
}

// ---------------------------------------------------------------------------------------------
// The records

QVariantList TfrmBillOrderForm::BuildOrderMaster(bool asTemplate)
{
    // This changes the form's own PayeeID, not just the record, so building the master has a side
    // effect that lasts after the call.
    if (Payee_edit->isHidden())
        PayeeID = ClientID;
    SellBuyHeader h;
    h.userId = GetUserID();
    h.companyId = GetCompanyID();
    h.billType = BillType;
    h.date = edtBillDate->text();
    h.number = edtBillNumber->text();
    h.summary = base_edit->text();
    const QString industry = AppInfo().IndustryCode;
    const bool prescription = (industry == QLatin1String("YY") || industry == QLatin1String("YX")) && BillType == 107;
    // A summary is generated when the user left it blank and option 33 is on, but not for the
    // prescription case. BillRows[1] is read only after RowHasWare(1) has confirmed it; otherwise
    // an empty ware id is passed.
    if (!prescription && h.summary.trimmed().isEmpty() && SysOption(33))
        BuildBillSummary(AccountID, RowHasWare(1) ? BillRows[1].SelfID : QString(), ClientID, h.summary, 0, BillType, StockID,
                         PersonID);
    h.memo = comment_edit->text();
    h.clientId = ClientID;
    h.payeeId = PayeeID;
    h.personId = PersonID;
    h.stockId = StockID;
    h.stockId2 = StockID2;
    h.gatheringDate = Edit_ToDate->text();
    h.projectId = projectid;
    h.vipDiscFlag = VIPDiscFlag;
    h.vipSaveFlag = VIPSaveFlag;
    h.vipCardOdd = ParseFloat(edtCardOdd->text());
    h.invoiceType = asTemplate ? QString() : AuditingMan1;
    h.totalWithTax = TotalWithTax;
    h.incomeTotal = 0;
    h.freightId = FreightID;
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
    // The common trading record is built first and then adjusted. The positions set below would be
    // overwritten if they were filled before this call.
    QVariantList a = BuildMasterValues(h, true);
    if (asTemplate) {
        // A template replaces a stored bill only when BillState is 'B'. In other states 0 is sent,
        // so BillID 500 opened in another state isn't named as the record to replace.
        setAt(a, kMasterReplaceId, BillState == QLatin1Char('B') ? BillID : 0);
        setAt(a, kMasterDoneFlag, ifcheck);
        setAt(a, kMasterDraft, 8);
        setAt(a, kMasterMark, QStringLiteral("O"));
        setAt(a, kMasterAuditor, QString());
    } else {
        setAt(a, kMasterReplaceId, BillID);
        setAt(a, kMasterDoneFlag, cbxCheckOver->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        setAt(a, kMasterDraft, 0);
    }
    return a;
}

// What every line of one store shares; the order's lines are sent as stored ones.
LineContext TfrmBillOrderForm::orderLineContext(qint64 billId) const
{
    LineContext c;
    c.userId = GetUserID();
    c.companyId = GetCompanyID();
    c.billId = billId;
    c.date = edtBillDate->text();
    c.billType = BillType;
    c.projectId = projectid;
    c.clientId = ClientID;
    c.payeeId = ClientID;
    c.personId = PersonID;
    c.stockId = StockID;
    c.stockId2 = StockID2;
    c.vipCardId = VIPCardID.toInt();
    c.post = true;
    c.stockGoodsAccount = TradeSystemAccounts().stockGoods;
    return c;
}

QList<QVariantList> TfrmBillOrderForm::BuildOrderLines(qint64 billId, bool asTemplate)
{
    // BuildOrderLines and BuildOrderMoneyLines take the same context for a given bill id, so goods
    // and money lines agree on date, partner and warehouse.
    const LineContext c = orderLineContext(billId);
    // Looked up once before the loop because it depends on the partner alone; ChooseRowPosition
    // then weighs it against each row's own position.
    const QString partnerPosition = ClientID.isEmpty() ? QString()
                                                       : ycb::GetFieldBySelfID(QStringLiteral("AAAAABY"), ClientID, QStringLiteral("PositionID"));
    const bool retail = MainGrid->GetColByColIndex(ordcol::Retail) >= 0;
    QList<QVariantList> out;
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (!RowHasWare(row))
            continue;
        const BillRow& r = BillRows[size_t(row)];
        GoodsLineCells g;
        g.memo = Cell(ordcol::Memo, row);
        g.ticketQuantity = ParseFloat(Cell(ordcol::TicketQty, row));
        g.ticketPrice = ParseFloat(Cell(ordcol::TicketPrice, row));
        g.ticketSumTo = ParseFloat(Cell(ordcol::TicketSum, row));
        g.figureLength = ParseFloat(Cell(ordcol::FigureLength, row));
        // Width and height have no constants of their own: they are taken from the two column
        // indexes right after FigureLength, so those three must stay consecutive.
        g.figureWidth = ParseFloat(Cell(ordcol::FigureLength + 1, row));
        g.figureHeight = ParseFloat(Cell(ordcol::FigureLength + 2, row));
        g.figureColor = Cell(ordcol::FigureColor, row);
        g.figureCustom1 = Cell(ordcol::Custom1, row);
        g.figureCustom2 = Cell(ordcol::Custom2, row);
        g.retailPrice = retail ? ParseFloat(Cell(ordcol::Retail, row)) : 0;
        g.isCardFreeWare = r.Extra.IsCardFreeWare;
        g.wxCouponNumber = Cell(ordcol::Coupon, row);
        g.wxCouponTotal = ParseFloat(Cell(ordcol::CouponSum, row));
        g.samplingDate = Cell(ordcol::Sampling, row);
        g.issuingDate = Cell(ordcol::Issuing, row);
        QString position;
        ycb::ChooseRowPosition(BillType, partnerPosition, r.PositionID, position);
        QVariantList a = BuildGoodsLine(c, r, g, position);
        // These overrides replace values BuildGoodsLine has just set, so they have to follow it.
        // The last two mark the line: 1 and kOrderLine for an order, 0 and kTemplateGoods for a
        // template.
        setAt(a, 11, QString());
        setAt(a, 64, 0);
        setAt(a, 65, 0);
        setAt(a, 66, 0);
        setAt(a, kLinePosted, asTemplate ? 0 : 1);
        setAt(a, kLineState, asTemplate ? kTemplateGoods : kOrderLine);
        out << a;
    }
    return out;
}

QList<QVariantList> TfrmBillOrderForm::BuildOrderMoneyLines(qint64 billId, bool asTemplate)
{
    const LineContext c = orderLineContext(billId);
    const SystemAccounts& acc = TradeSystemAccounts();
    // Takes the record by value and returns the changed copy, so each money line can be built,
    // marked and appended in one expression.
    auto mark = [asTemplate](QVariantList a) {
        setAt(a, kLinePosted, asTemplate ? 0 : 1);
        setAt(a, kLineState, asTemplate ? kTemplateMoney : kOrderLine);
        return a;
    };
    QList<QVariantList> out;
    // For an order, a prepaid amount of 0 or below the tolerance yields no payment line. A
    // template still gets one as long as an account is chosen.
    const double prepaid = ParseFloat(money_edit->text());
    // A template keeps its prepaid account even without an amount.
    if (!AccountID.isEmpty() && (asTemplate || prepaid > 0.00001)) {
        QVariantList a = mark(BuildMoneyLine(c, lkPayment, AccountID, prepaid));
        if (asTemplate)
            setAt(a, kLineDiscountSum, 0.0);
        out << a;
    }
    // In Qt, isHidden is true only for a widget that was itself hidden, whereas isVisible also
    // turns false when a parent isn't showing. The amount therefore still counts while the window
    // as a whole is out of sight.
    if (!Preferential_Edit->isHidden()) {
        const double x = ParseFloat(Preferential_Edit->text());
        Preferential_Edit->setText(RoundByKindText(dkAmount, x));
        // The absolute value is tested, so a negative amount such as -5 is sent as a line while 0
        // is dropped.
        if (std::fabs(x) > 0.00001)
            out << mark(BuildMoneyLine(c, lkPreferential, acc.preferential, x));
    }
    if (!edtCarriage->isHidden()) {
        const double x = ParseFloat(edtCarriage->text());
        edtCarriage->setText(RoundByKindText(dkAmount, x));
        const int tag = edtCarriage->property(TagProperty).toInt();
        // The tag on the carriage edit picks the account: 1 takes the convey charge account, 2 the
        // receivable one, and other values leave it empty.
        const QString account = tag == 1 ? acc.conveyCharge : tag == 2 ? acc.shouldReceive : QString();
        if (std::fabs(x) > 0.00001)
            out << mark(BuildMoneyLine(c, lkCarriage, account, x));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Storing

namespace {

// A line refused by the server: a new order that is partly stored goes again, an order stored
// before keeps its stored state (it is not deleted for one refused line), and the reason shows.
void failOrderLine(bool newOrder, int billType, qint64 billId, int code, const QString& wareName)
{
    // Callers pass newOrder from BillID, which still holds the value from before this save;
    // deleting on that basis must never reach an order that was stored earlier.
    if (newOrder)
        frame::DeleteOrderBill(int(billId));
    ycb::bills::ShowSaveRowError(QLatin1Char('N'), billType, int(billId), wareName, code);
}

// The clearing of a stored order's lines answered `cleared`: false, after the message, when the
// server refused it (it then put the stored order back as it was).
bool storedLinesCleared(int cleared)
{
    // Zero counts as success, so an order that had no lines to clear isn't reported as refused.
    if (cleared >= 0)
        return true;
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), ycb::bills::OrderLinesNotClearedText(), QStringLiteral("myok"), answer);
    return false;
}

// The server keeps an order's store open, with the stored version set aside, until the window
// ends it after its last call (30571). A store left short of its end, by a refusal or a failed
// call, is abandoned: the server puts the stored order back (a new order goes).
class OrderStoreGuard {
public:
    OrderStoreGuard() = default;
    // Copying is barred because two guards holding one id would each send an end for the same
    // store.
    OrderStoreGuard(const OrderStoreGuard&) = delete;
    OrderStoreGuard& operator=(const OrderStoreGuard&) = delete;
    ~OrderStoreGuard()
    {
        // Nothing was opened, the master was refused with a negative id, or end() has already
        // taken the id; in these cases there is nothing to abandon.
        if (m_billId <= 0)
            return;
        // A destructor is noexcept by default, so an exception leaving it would end the program;
        // the call can throw, and this may already be running while another exception unwinds.
        try {
            send(false);
        } catch (const std::exception&) {
            // A broken connection ended the store on the server already.
        }
    }
    // Calling it again replaces the id. SaveOrderTemplate relies on this, opening with the old id
    // and then with the one the server returned.
    void open(qint64 billId) { m_billId = billId; }
    // False when the server no longer holds the store (it was put back): the save failed.
    bool end()
    {
        // The id is cleared before the call goes out. Whether the server refuses or the call
        // throws, the destructor then finds 0 and doesn't send an abandon on top.
        const qint64 id = std::exchange(m_billId, 0);
        return id > 0 && send(true, id) >= 0;
    }

private:
    int send(bool stands, qint64 id = 0) const
    {
        // end() passes the id explicitly because the member is already 0 by then; the destructor
        // passes none and falls back to the member. The 1 makes the store stand and the 0 abandons
        // it.
        return ResultCode(CallServer(30571, {GetUserID(), GetCompanyID(), id > 0 ? id : m_billId, stands ? 1 : 0, 0}));
    }

    qint64 m_billId = 0;
};

} // namespace

bool TfrmBillOrderForm::storeLines(qint64 billId, bool asTemplate)
{
    // BillID is still the value from before this save, since the callers assign the new id only
    // after the store has ended.
    const bool newOrder = BillID <= 0;
    QList<QVariantList> lines = BuildOrderLines(billId, asTemplate);
    int k = 0;
    // k counts records while row counts grid rows. BuildOrderLines skips rows without a ware by
    // the same test, which keeps them in step: with wares in rows 1 and 3, lines[0] belongs to row
    // 1 and lines[1] to row 3.
    for (int row = 1; row < MainGrid->RowCount() && k < lines.size(); ++row) {
        if (!RowHasWare(row))
            continue;
        // Lines go one at a time so that a refusal can name the ware, and so that the line id can
        // be read back from the record and tied to its row.
        QList<QVariantList> one{lines[k++]};
        int failed = -1;
        int code = SrvSaveBillLines(one, &failed);
        const int lineId = one.first().value(kLineIdIndex).toInt();
        if (code >= 0) {
            BillRows[size_t(row)].BillDetailID = lineId;
            // The colour and size result replaces code, so a failure there is handled below
            // exactly like a refused line.
            code = SaveBillRowColorSize(QLatin1Char('O'), GridMode, int(billId), lineId, row, MainGrid, BillRows, code);
        }
        RekeyRowAttachments(int(billId), lineId, row, 1, BillRows);
        if (code < 0) {
            failOrderLine(newOrder, BillType, billId, code, Cell(ordcol::Name, row));
            return false;
        }
    }
    AfterSaveBill(int(billId));
    return true;
}

bool TfrmBillOrderForm::storeMoneyLines(qint64 billId, bool asTemplate)
{
    QList<QVariantList> lines = BuildOrderMoneyLines(billId, asTemplate);
    // No money lines is a normal outcome, for example an order without prepayment, discount or
    // carriage, and counts as success.
    if (lines.isEmpty())
        return true;
    int failed = -1;
    // Unlike the goods, the money lines go in one call, and a failure is reported with an empty
    // ware name because no grid row stands behind them.
    const int code = SrvSaveBillLines(lines, &failed);
    if (code < 0) {
        failOrderLine(BillID <= 0, BillType, billId, code, QString());
        return false;
    }
    return true;
}

bool TfrmBillOrderForm::PostOrderBill()
{
    // An order that goods were delivered against is history of those bills.
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        // One delivered line is enough to block the whole order, and this runs before anything is
        // sent to the server.
        if (RowHasWare(row) && ParseFloat(Cell(ordcol::Delivered, row)) > 0.00001) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示"), QStringLiteral("已经被引用过，有到货数量，不能修改!"), QStringLiteral("myok"), answer);
            return false;
        }
    }
    if (!CheckBeforePost(QString()))
        return false;
    OrderStoreGuard store;
    const int id = SrvSaveBillMaster(BuildOrderMaster(false));
    // Opened directly after the master is sent, so every return from here until end() abandons the
    // store. A negative id leaves the guard idle.
    store.open(id);
    SaveBillExtras(id);
    if (id < 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("保存失败，请稍候重试！"), QStringLiteral("myok"), answer);
        return false;
    }
    // The old lines have to go before the new ones are stored, or a changed order would hold both
    // sets. A new order has none and skips the call.
    if (BillID >= 1 && !storedLinesCleared(SrvDeleteBillLines(QStringLiteral("AAAAAAX"), id)))
        return false;
    if (!storeLines(id, false) || !storeMoneyLines(id, false))
        return false;
    // Until this succeeds the save doesn't stand, so the bill number, the new BillID and the
    // source bills are dealt with only afterwards.
    if (!store.end()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("保存失败，请稍候重试！"), QStringLiteral("myok"), answer);
        return false;
    }
    // With BillNumberEffect 1 the call is made for any new bill; with 2 only when OpenedBillID is
    // 0. Effect 2 on a window opened from bill 500 therefore makes no call.
    if (SysOption(13) && BillNumberNewBill == 0 && (BillNumberEffect == 1 || (BillNumberEffect == 2 && OpenedBillID == 0)))
        SrvBillNumber(BillNumberPrefix, 4, BillType);
    AfterPostBill(id);
    BillID = id;
    if ((BillType == 106 || BillType == 111 || BillType == 114) && !SourceBillIDs.isEmpty()) {
        // One entry may itself hold several ids separated by commas, so the list is joined and
        // split again: "12,13" and "14" give 12, 13 and 14. Blank pieces are skipped so they
        // aren't sent as id 0.
        for (const QString& piece : SourceBillIDs.join(QLatin1Char(',')).split(QLatin1Char(','))) {
            if (piece.trimmed().isEmpty())
                continue;
            CallServer(1047, {GetUserID(), GetCompanyID(), piece.trimmed().toInt(), -1, 1, 0});
        }
    }
    return true;
}

bool TfrmBillOrderForm::SaveOrderTemplate()
{
    // A Retry answer repeats everything from the rights check on. The guard lives inside the loop
    // body, so continue destroys it and abandons the unfinished store before the next round opens
    // its own.
    for (;;) {
        if (!CheckRight(BillType, 4, true) || !CheckRight(401, 1, true))
            return false;
        // A template clears its lines first: that opens its store.
        OrderStoreGuard store;
        store.open(BillID);
        if (BillID >= 1 && !storedLinesCleared(SrvDeleteBillLines(QStringLiteral("AAAAAAR"), BillID)))
            return false;
        const int id = SrvSaveBillMaster(BuildOrderMaster(true));
        // The guard moves to the returned id only when there is one. After a refusal it keeps the
        // old BillID, so the template whose lines were just cleared is put back.
        if (id > 0)
            store.open(id);
        SaveBillExtras(id);
        switch (AnswerDraftOverwrite(id)) {
        case DraftOverwrite::Stop: return false;
        case DraftOverwrite::Retry: continue;
        // This break leaves only the switch; the continue above acts on the loop.
        case DraftOverwrite::Proceed: break;
        }
        if (id < 0) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("数据保存失败，请稍候重试！"), QStringLiteral("myok"), answer);
            return false;
        }
        if (!storeLines(id, true) || !storeMoneyLines(id, true) || !store.end())
            return false;
        BillID = id;
        return true;
    }
}

// Returns true when the caller may go on, which includes the cases where nothing was stored. False
// means the user stays in the bill.
bool TfrmBillOrderForm::SaveOrderBill(int mode)
{
    if (BillState == QLatin1Char('D') || BillState == QLatin1Char('G') || BillState == QLatin1Char('P')
        || OpenMode == QLatin1Char('P'))
        return true;
    // The current cell is recalculated before the grid is read into BillRows, so an edit the user
    // hasn't left yet reaches both the checks and the records.
    if (CurRow > 0 && CurCol > 0)
        RecalcBillRow(MainGrid, BillRows, CurCol, false);
    ReadGridIntoRows();
    const int action = ChooseSaveAction(mode, QLatin1Char('O'));
    // A negative action stops here, before SaveAction is changed.
    if (action < 0)
        return false;
    SaveAction = action;
    const auto backToEdit = [this] { FocusAfterSaveError(); };
    return RunGuardedSave([&] {
        switch (action) {
        case 1:
            if (cbxCheckOver->isChecked()) {
                QString answer;
                ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("这张订单已经完成，不能修改！"), QStringLiteral("myok"), answer);
                backToEdit();
                return false;
            }
            // True means refused here, while PostOrderBill below returns true on success; the two
            // conditions read alike but have opposite senses.
            if (CheckBillBeforeSave(QLatin1Char('A'))) {
                OpenMode = QLatin1Char('E');
                backToEdit();
                return false;
            }
            // An order signed above the first level stands as signed (option 62 lets it change);
            // an order moves nothing, so there is no post for the levels to hold back.
            if (!IsUnaudited()) {
                QString answer;
                ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("这张单据已经审核过，不能修改！"), QStringLiteral("myok"), answer);
                backToEdit();
                return false;
            }
            if (!PostOrderBill()) {
                OpenMode = QLatin1Char('E');
                backToEdit();
                return false;
            }
            if (OnBillChanged)
                OnBillChanged(this, BillType, OpenedBillID, SaveAction);
            return true;
        case 2:
            // Kind 'P' isn't 'A', so the template gets the short set of checks and may lack a
            // partner or department.
            if (CheckBillBeforeSave(QLatin1Char('P'))) {
                backToEdit();
                return false;
            }
            if (!SaveOrderTemplate()) {
                QString answer;
                ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("草稿保存失败，请重试！"), QStringLiteral("myok"), answer);
                backToEdit();
                return false;
            }
            return true;
        // Nothing is stored, yet true is returned so that the caller can carry on.
        case 3:
            return true;
        default:
            backToEdit();
            return false;
        }
    }, backToEdit);
}

// 保存 (mode 0) and 存模版 (mode 1): once stored, a fresh bill of the same type begins.
void TfrmBillOrderForm::saveAndBeginNew(int mode)
{
    // The grid is cleared only after a successful answer; on failure the entered rows stay for the
    // user to correct.
    if (!SaveAndBeginNewBill([&] { return SaveOrderBill(mode); }))
        return;
    MainGrid->ClearAllRows();
    NumberGridRows(MainGrid);
    FocusFirstHeaderEdit();
}

void TfrmBillOrderForm::tbSaveClick() { saveAndBeginNew(0); }
void TfrmBillOrderForm::tbDraftClick() { saveAndBeginNew(1); }
