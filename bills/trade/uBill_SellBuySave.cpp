// The trading bill window: checks before saving, the records sent to the server, posting,
// saving as a draft, and leaving the bill.
#include "bills/trade/uBill_SellBuy.h"
#include "core/server/Connection.h"
#include "masterdata/cards/MemberCardData.h"

#include "bills/framework/BillFrameCalls.h"
#include "bills/framework/BillTypeFamilies.h"
#include "bills/framework/NegativeStock.h"
#include "bills/framework/PostErrors.h"
#include "bills/trade/SellBuyPayload.h"
#include "bills/trade/SellBuyTypes.h"
#include "bills/trade/TradeCalls.h"
#include "core/lookup/BillLookups.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareLookups.h"
#include "bills/trade/uEditPayAndReceiveLimit.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/BillMessageBox.h"
#include "forms/DateRangeDialog.h"
#include "forms/EditInputBox.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <cmath>

using namespace ycb::bills;

namespace {

// Money at or below this size counts as nothing, so rounding dust in an edit neither demands an
// account nor produces a payment record. The checks and the record builder share the constant,
// which keeps the two in step.
const double kZero = 0.00001;

bool in(int t, std::initializer_list<int> set)
{
    for (int v : set)
        if (v == t)
            return true;
    return false;
}

// Used for texts in messages and also for the rounded amounts written back into the header edits
// while the records are built.
QString amountText(double v) { return RoundByKindText(dkAmount, v); }
QString priceText(double v) { return RoundByKindText(dkPrice, v); }

} // namespace

// The result is true on purpose: CheckBillBeforeSave answers true for "do not save", so `return
// refuse(...)` shows the reason and stops the save in one statement. The confirmation methods
// further down work the other way round and return false to stop.
bool TfrmBillSellBuy::refuse(const QString& text, bool beep)
{
    if (beep)
        Beep();
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer, QStringLiteral("stop"));
    return true;
}

// The text has to start with " 行", since the number is put in front of it: row 3 gives "第 3 行...".
// Grid row 0 is skipped by the callers' loops, so the number matches the line as the user counts
// it.
bool TfrmBillSellBuy::refuseRow(int row, const QString& text, bool beep)
{
    return refuse(QStringLiteral("第 ") + QString::number(row) + text, beep);
}

// Callers compare the answer with "myok", also for the yes/no button set. Any other answer, an
// empty one included, therefore counts as a refusal.
QString TfrmBillSellBuy::ask(const QString& caption, const QString& text, const QString& buttons, const QString& icon)
{
    QString answer;
    ShowMessageForm(caption, text, buttons, answer, icon);
    return answer;
}

// ---------------------------------------------------------------------------------------------
// Checks

namespace {
bool sellBuyPositionModeOne()
{
    return GetSysParam(QStringLiteral("PosMode"), QStringLiteral("0")).trimmed() == QLatin1String("1");
}
} // namespace

// Returns true when the save must stop. 'A' stands for a post; other kinds run the same method but
// skip the tests guarded by `post` and leave each row early. Header tests come first, then the
// rows from top to bottom, and the first failure ends the check. The method also changes data: it
// can fill a row's warehouse, its reference price and the virtual stock column.
bool TfrmBillSellBuy::CheckBillBeforeSave(QChar saveKind)
{
    // Goods on another shelf than the supplier's: the answer is kept for the write-back after
    // the post.
    if ((BillType == 112 || BillType == 113) && sellBuyPositionModeOne()
        && !CheckWareSupplierPositions(ClientID, PositionsChecked))
        return true;
    if (TfrmBaseBillForm::CheckBillBeforeSave(saveKind))
        return true;
    const bool post = saveKind == QLatin1Char('A');
    const int t = BillType;
    if (IsInvalidDateText(edtBillDate->text()))
        return refuse(QStringLiteral("输入日期错误！"));
    if (post && ClientID.isEmpty() && in(HeaderLayout, {0, 1, 4, 6}))
        return refuse(QStringLiteral("必须输入往来单位!"));
    if (post && !Payee_edit->isHidden() && PayeeID.isEmpty())
        return refuse(QStringLiteral("必须输入结算单位!"));
    // Applies to drafts as well as posts, and only while the box is visible. CollectHeader uses
    // the same visible-and-checked test to set isConveyBill, so a bill marked that way has a
    // carrier.
    if (!cbxCarriage->isHidden() && cbxCarriage->isChecked() && FreightID.isEmpty())
        return refuse(QStringLiteral("使用代收款必须输入运输单位!"));
    if (post && SysOption(7) && PersonID.isEmpty())
        return refuse(QStringLiteral("必须输入经手人!"));
    if (post && SysOption(89) && projectid.isEmpty()) {
        refuse(QStringLiteral("必须输入部门!"));
        project_edit->setFocus();
        return true;
    }
    // Layout 1 needs no header warehouse; the row check further down makes the same exception.
    // Layout 2 is the one that needs a second warehouse as well.
    if (post && StockID.isEmpty() && HeaderLayout != 1)
        return refuse(QStringLiteral("必须输入仓库!"));
    if (post && StockID2.isEmpty() && HeaderLayout == 2)
        return refuse(QStringLiteral("必须输入仓库！"));
    const double paid = ParseFloat(Money_edit->text());
    if (paid < 0)
        return refuse(QStringLiteral("收付款金额不允许为负数！"));
    // With a single payment, BuildLineRecords writes a payment record only if an account is set.
    // Without this test an amount typed without an account would drop out of the bill unnoticed.
    if (AccountID.trimmed().isEmpty() && paid > kZero)
        return refuse(QStringLiteral("录入了收付款金额，必须选择收付款账户！"));
    if (post && StockID2 == StockID && (t == 137 || t == 223))
        return refuse(QStringLiteral("出入的仓库相同，请重新选择!"));
    if (!ycb::IsSelectableAccount(ifcheck))
        return refuse(QStringLiteral("不能选此差额对应科目!"));
    // The server is asked only when a discount was really given, that is when the total before
    // discount exceeds the discounted one. Codes from -40 upwards pass here, -41 and below stop
    // the save. Position 6 goes out as 0.0 and is read back from the reply for the message.
    if ((VIPDiscFlag || VIPSaveFlag) && in(t, {115, 120, 121}) && AmountTotal - DiscountedTotal > 0) {
        const QVariantList r = CallServer(1072, {GetUserID(), GetCompanyID(), VIPCardID.toInt(), TotalWithTax,
                                                 AmountTotal - DiscountedTotal, 0, 0.0, 0});
        const int code = ResultCode(r);
        if (code < -40) {
            Beep();
            ycb::members::ShowMemberCardCheckError(code, QStringLiteral(",请修改折扣后再审核!"), r.value(6).toDouble());
            return true;
        }
    }
    // Looked up before the row checks so that an empty draft is refused at once. An empty post
    // goes on, because the end of this method accepts a settlement without goods for some bill
    // types.
    bool anyWare = false;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        anyWare = anyWare || RowHasWare(r);
    if (!post && !anyWare)
        return refuse(QStringLiteral("表格无有效数据!"), false);

    const QString serialWord = QStringLiteral("序列号");
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (!RowHasWare(row))
            continue;
        BillRow& r = BillRows[size_t(row)];
        // Reads the grid text anew at each call, so a column refilled during the check is seen
        // with its new value. The row record r holds its own stored figures, and the tests below
        // use both sources.
        auto num = [&](int col) { return ParseFloat(Cell(col, row)); };
        const QString produce = Cell(sbcol::ProduceDate, row).trimmed();
        if (!produce.isEmpty() && IsInvalidDateText(produce))
            return refuseRow(row, QStringLiteral(" 行生产日期录入错误!"), false);
        // A shelf is compulsory only if the system parameter switches shelves on and the session
        // runs in mode 2. Either one alone leaves the position optional.
        if (GetSysParam(QStringLiteral("UsePos"), QStringLiteral("0")) == QLatin1String("1")
            && SessionSettings().PosSimpleMode == 2 && r.PositionID.isEmpty())
            return refuseRow(row, QStringLiteral(" 行录入错误,使用强制货位模式必须录入货位!"), false);
        // The discount is a factor: 0.9 and 1 pass, 1.1 is refused.
        if (SysOption(156) && num(sbcol::Discount) > 1)
            return refuseRow(row, QStringLiteral(" 行录入错误,折扣必须小于等于1!"), false);
        if (ParseInt(Cell(sbcol::TaxRate, row)) > 99)
            return refuseRow(row, QStringLiteral(" 行录入错误,税率必须小于100!"), false);
        if (r.Tax < -kZero || r.Discount < -kZero)
            return refuseRow(row, QStringLiteral(" 行录入错误!"));
        if (SysOption(160) && ColumnShown(sbcol::ValidDate) && (t == 112 || t == 115)) {
            // A text of seven characters, a year and month, is completed with day 01. Such a row
            // therefore counts as expired from the second day of that month on. Only a text that
            // parses as a date is judged.
            QString valid = Cell(sbcol::ValidDate, row).trimmed();
            if (valid.size() == 7)
                valid += QStringLiteral("-01");
            // A valid-until date of yesterday has expired, one of today has not.
            const QDate d = QDate::fromString(valid, QStringLiteral("yyyy-MM-dd"));
            if (!valid.isEmpty() && d.isValid() && d < QDate::currentDate())
                return refuseRow(row, QStringLiteral(" 行商品保质期已过期!"), false);
        }
        if (SysOption(186) && (t == 112 || t == 155) && r.CostingMode == 3) {
            // The order picks the most fitting message: both dates missing, then the valid date
            // missing, then the batch number missing. Taken together, a valid date and a batch
            // number are required, and a production date alone is not enough.
            const bool noProduce = Cell(sbcol::ProduceDate, row).trimmed().isEmpty();
            const bool noValid = Cell(sbcol::ValidDate, row).trimmed().isEmpty();
            if (noProduce && noValid)
                return refuseRow(row, QStringLiteral(" 行录入错误,手工指定法商品生产日期和有效期至少录入一项!"), false);
            if (noValid)
                return refuseRow(row, QStringLiteral(" 行录入错误,手工指定法商品必须录入有效日期!"), false);
            if (Cell(sbcol::Block, row).trimmed().isEmpty())
                return refuseRow(row, QStringLiteral(" 行录入错误,手工指定法商品必须录入批号!"), false);
        }
        // Good-supply practice of the pharmacy profiles (the lookups pass every other profile).
        if (t == 115 && r.OrderMasterID == 0 && ycb::IsRecipeSaleWare(r.SelfID))
            return refuseRow(row, QStringLiteral(" 行录入错误,该商品配置为必须从处方单选入!"), false);
        // Two approvals are tested for purchases: first the supplier together with the ware, then
        // the ware by itself. Drafts are held to this too, so an unapproved purchase cannot be
        // stored for later.
        if (t == 112 || t == 155) {
            if (ycb::IsClientFirstCheckMissing(ClientID, r.SelfID))
                return refuse(QStringLiteral("该供应商没有通过首营审批, 不能采购第 %1 行GSP属性为药品的商品!").arg(row), false);
            if (!ycb::IsWareFirstChecked(r.SelfID))
                return refuse(QStringLiteral("该商品没有通过首营审批, 不能采购第 %1 行GSP属性为药品的商品!").arg(row), false);
        }
        if (t == 115 && !ycb::CheckWareCertificates(r.SelfID))
            return true;
        // The quantity sent is the ware's sum from SumBillWareColumn, not this row's cell, because
        // a limit per bill could otherwise be passed by splitting the goods over several rows.
        // Type 223 is sent as kind 2, type 115 as kind 1.
        if ((t == 115 || t == 223) && SysOption(63)) {
            const double total = SumBillWareColumn(RowGrid(), BillRows, r.SelfID, sbcol::Qty);
            const int code = ResultCode(CallServer(30045, {GetUserID(), GetCompanyID(), t == 223 ? 2 : 1, r.SelfID, ClientID,
                                                           r.SpecialPrice, total, r.LineFields[1], 0}));
            static const char16_t* const limits[] = {u" 行错误,该商品使用了销售限量控制, 超过了每单限量!",
                                                     u" 行错误,该商品使用了销售限量控制, 超过了每日限量!",
                                                     u" 行错误,该商品使用了销售限量控制, 超过了实名限购数量!",
                                                     u" 行错误,该商品使用了销售限量控制, 超过特价商品限量!"};
            // Codes -1 to -4 select the texts by -code - 1, so -1 takes entry 0 and -4 takes entry
            // 3. A lower code has no text in the table and stops the save without one; the range
            // test keeps the index inside the array.
            if (code < 0) {
                if (code >= -4)
                    refuseRow(row, QString::fromUtf16(limits[-code - 1]), false);
                return true;
            }
        }
        // Drafts end their row check here. Everything below may still be incomplete in a draft and
        // is demanded only when posting.
        if (!post)
            continue;
        // The quantity first: a quantity of 0 or below makes the amounts wrong too, and the
        // message names what the user has to change.
        if (!(num(sbcol::Qty) > 0))
            return refuseRow(row, QStringLiteral(" 行数量录入错误!"));
        // Option 6 admits goods given away: with it an amount of 0 passes and only negative ones
        // fail. Without it all three amounts must be above 0.
        const bool amountsOk = SysOption(6)
                                   ? num(sbcol::Amount) >= 0 && num(sbcol::DiscAmount) >= 0 && num(sbcol::TaxAmount) >= 0
                                   : num(sbcol::Amount) > 0 && num(sbcol::DiscAmount) > 0 && num(sbcol::TaxAmount) > 0;
        // With CostHidden set, wrong amounts do not stop the post, as the user would be told to
        // correct figures the window keeps from him.
        if (!amountsOk && !CostHidden)
            return refuseRow(row, QStringLiteral(" 行单价或金额录入错误!"));
        // The serial text is cut at carriage returns and two parts count as one serial. Four parts
        // make 2, and five parts, the last left by a closing separator, also make 2 through the
        // integer division. An empty text gives one part and so 0 serials. Type 138 is exempt.
        if (t != 138 && r.StrictSerial == 1
            && num(sbcol::Qty) != double(r.SerialText.split(QLatin1Char('\r')).size() / 2))
            return refuseRow(row, QStringLiteral(" 行录入错误,该商品是强制") + serialWord + QStringLiteral("商品,") + serialWord
                                      + QStringLiteral("和数量不等,不能过账!"));
        // Option 6 lets zero amounts through the test above, so bills of type 138 need this one of
        // their own.
        if (t == 138 && num(sbcol::Amount) == 0)
            return refuse(QStringLiteral("调价单第 ") + QString::number(row) + QStringLiteral(" 行单价或金额录入不能为0！"));
        if (r.StrictReferQty == 1 && !(num(sbcol::ReferQty) > 0))
            return refuseRow(row, QStringLiteral(" 行录入错误,该商品必须录入参考数量!"));
        if (SysOption(27) && num(sbcol::Qty) != num(sbcol::ReferQty))
            return refuseRow(row, QStringLiteral(" 行录入错误,系统配置中配置为数量和参考数量必须相等!"));
        // A row without a warehouse takes the one from the header. The value is written into the
        // row record, so ConfirmStockAndCost and the record builder see it later in the same post.
        if (r.StockID.isEmpty() && HeaderLayout != 1) {
            r.StockID = StockID;
            if (r.StockID.isEmpty())
                return refuseRow(row, QStringLiteral(" 行录入错误,必须录入仓库!"), false);
        }
        // An empty cell means the virtual stock was not read yet, and comparing against it would
        // treat the stock as 0. The user may have it read now or give up the post. The comparison
        // below then reads the cell again and sees the new figure.
        if (t == 115 && SysOption(175)) {
            if (Cell(sbcol::VirtualQty, row).trimmed().isEmpty()) {
                if (ask(QStringLiteral("提示"),
                        QStringLiteral("系统启动了检查虚拟库存数量，请先读取表格中的虚拟库存状况？\r是：读取 否：取消"),
                        QStringLiteral("myyesno"), QStringLiteral("Question"))
                    != QLatin1String("myok"))
                    return true;
                ReadStockColumns();
            }
            if (num(sbcol::Qty) > num(sbcol::VirtualQty))
                return refuseRow(row, QStringLiteral(" 行录入错误,销售数量大于虚拟库存数量!"));
        }
        // WareNumber -1 marks a row for which no batch was chosen. With costing mode 3 the user
        // must pick one, but the demand is made only while the grid can be edited.
        if (IsBillTypeInGroup(t, 1) && r.CostingMode == 3 && r.WareNumber == -1 && CanEditGrid)
            return refuseRow(row, QStringLiteral(" 行录入错误,所选商品没有指定批次!"));
        // Prices against the last purchase price.
        const bool discShown = in(t, {112, 122, 155, 224}) || (in(t, {115, 121, 226}) && ColumnShown(sbcol::DiscPrice));
        const double price = discShown ? num(sbcol::DiscPrice) : num(sbcol::Price);
        RowExtra& x = extra(row);
        // This right does not influence whether a question is asked. It only decides whether the
        // last purchase price appears in the text or is replaced by dots.
        const bool sees529 = CheckRight(529, 1, false);
        if (in(t, {112, 122, 155, 224})) {
            const double ref = x.ReferencePurchasePrice;
            // A deviation of more than a fifth either way asks for confirmation. With a last price
            // of 10, prices from 8 to 12 pass quietly while 7.9 or 12.1 asks. A price of 0 or a
            // missing reference price is not compared.
            if (ref > 0 && SysOption(84) && price != 0 && (price > 1.2 * ref || price < 0.8 * ref)) {
                const QString text = QStringLiteral("商品编号：") + Cell(sbcol::Code, row) + QStringLiteral("；商品：")
                                     + Cell(sbcol::Name, row) + QStringLiteral("\r进价异常，是否继续过账?\r最近进价：")
                                     + (sees529 ? priceText(ref) : QStringLiteral("...")) + QStringLiteral("\r本次进价：")
                                     + priceText(price);
                if (ask(QStringLiteral("提示"), text, QStringLiteral("myyesno"), QStringLiteral("stop"))
                    != QLatin1String("myok"))
                    return true;
            }
        } else if (in(t, {115, 121, 226})) {
            // Fetched on first need and kept with the row, so a second attempt to post does not
            // ask again. Since 0 means "not known", a ware whose lookup yields 0 is looked up anew
            // each time.
            if (x.ReferencePurchasePrice == 0)
                x.ReferencePurchasePrice = LookupReferencePrice(r.SelfID);
            const double ref = x.ReferencePurchasePrice;
            // Selling at exactly the purchase price is fine. A price of 0 is left alone if option
            // 6 permits free goods.
            if (ref > price && !(SysOption(6) && price == 0)) {
                const QString head = QStringLiteral("商品编号：") + Cell(sbcol::Code, row) + QStringLiteral("；商品全名：")
                                     + Cell(sbcol::Name, row) + QStringLiteral("\r");
                // Option 16 forbids the sale outright and is tested before option 61, which merely
                // asks. If both are set the prohibition wins; if neither is set a price below
                // purchase passes without a word.
                if (SysOption(16)) {
                    ask(QStringLiteral("提示"), head + QStringLiteral("售价低于进价，不允许过账！"), QStringLiteral("myok"),
                        QStringLiteral("stop"));
                    return true;
                }
                if (SysOption(61)) {
                    const QString text = head + QStringLiteral("售价低于进价，是否继续过账?\r最近进价：")
                                         + (sees529 ? priceText(ref) : QStringLiteral("...")) + QStringLiteral("\r本次售价：")
                                         + priceText(price);
                    if (ask(QStringLiteral("提示"), text, QStringLiteral("myyesno"), QStringLiteral("stop"))
                        != QLatin1String("myok"))
                        return true;
                }
            }
        }
    }
    if (anyWare)
        return false;
    // A settlement may consist of totals alone. Only a post can get this far without goods, and
    // BuildLineRecords then writes a settlement record for the same types under the same option.
    if ((t == 152 || t == 156) && SysOption(88) && ParseFloat(jieSumTo->text()) >= kZero
        && ParseFloat(jiecostSumTo->text()) >= kZero)
        return false;
    return refuse(QStringLiteral("没有有效数据!"));
}

// Returns true when the post may go on. Two independent parts follow: option 83 concerns negative
// stock, option 84 unusual costs, and each has its own list of bill types.
bool TfrmBillSellBuy::ConfirmStockAndCost()
{
    // Every trade bill that takes goods out of a warehouse asks before it drives stock negative.
    if (SysOption(83) && in(BillType, {113, 115, 121, 137, 151, 157, 225, 226})) {
        // All rows are collected first and put to the user in one question. Service wares are left
        // out, as they take nothing from a warehouse.
        QList<ycb::bills::TStockOutLine> out;
        for (int row = 1; row < MainGrid->RowCount(); ++row) {
            if (!RowHasWare(row) || BillRows[size_t(row)].IsServiceWare == 1)
                continue;
            const BillRow& r = BillRows[size_t(row)];
            out << ycb::bills::StockOutLineOf(r, Cell(sbcol::Code, row), Cell(sbcol::Name, row), r.StockID);
        }
        if (!ycb::bills::AskNegativeStock(out))
            return false;
    }
    if (!SysOption(84) || !in(BillType, {115, 121, 137, 151, 226}))
        return true;
    const bool sees529 = CheckRight(529, 1, false);
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (!RowHasWare(row))
            continue;
        const BillRow& r = BillRows[size_t(row)];
        // The cost question concerns costing mode 0 only; rows with another mode are passed over
        // without a server call.
        if (r.IsServiceWare == 1 || r.CostingMode != 0)
            continue;
        double value = 0;
        // The quantity is negated because the goods leave the warehouse. Only the answer -2 raises
        // the question; other results, errors included, do not hold up the post at this point.
        if (SrvCalcOutCost(r.SelfID, r.StockID, r.PositionID, -r.Quantity, r.WareNumber, QStringLiteral("9999999998"),
                           r.CostingMode, value)
            == -2) {
            // Converts the cost to the unit the row is sold in: a cost of 2 at a unit rate of 12
            // is shown as 24.
            if (r.UnitNo > 0)
                value *= r.UnitRate;
            const QString text = QStringLiteral("商品成本出现异常，请确定是否要继续过账？\r商品编号：") + Cell(sbcol::Code, row)
                                 + QStringLiteral(";商品全名：") + Cell(sbcol::Name, row) + QStringLiteral("\r")
                                 + (sees529 ? QStringLiteral("最近进价：") + priceText(extra(row).ReferencePurchasePrice)
                                                  + QStringLiteral("\r本次出库成本：") + priceText(value)
                                            : QStringLiteral("最近进价：...\r本次出库成本：..."));
            if (ask(QStringLiteral("提示"), text, QStringLiteral("myokcancel"), QString()) != QLatin1String("myok"))
                return false;
        }
    }
    return true;
}

// Returns false to stop. It serves both posting and saving drafts, and runs one query for each
// goods row. Option 87 turns the question about the minimum price into a prohibition and adds the
// test against the preset staff price.
bool TfrmBillSellBuy::CheckMinimumPrices()
{
    const QString word = SysOption(87) ? QStringLiteral("不允许过账。") : QStringLiteral("是否强制过账？");
    const QString priceField = QStringLiteral("PrepPrice1");
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (!RowHasWare(row))
            continue;
        const BillRow& r = BillRows[size_t(row)];
        const bool discShown = ColumnShown(sbcol::DiscPrice);
        double price = 0;
        // The limits are compared in the base unit. When a larger unit is chosen and the auxiliary
        // quantity column is not shown, the price in the grid is per that unit and is divided by
        // its rate: 24 for a box of 12 becomes 2. A rate of 0 divides by 1 instead.
        if (r.UnitNo > 0 && !ColumnShown(sbcol::AuxQty))
            price = ParseFloat(Cell(discShown ? sbcol::DiscPrice : sbcol::Price, row)) / (r.UnitRate != 0 ? r.UnitRate : 1);
        else
            price = ParseFloat(Cell(discShown || SysOption(169) ? sbcol::DiscPrice : sbcol::Price, row));
        TClientDataSet ds;
        const QString sql = QStringLiteral("select minPrice, ") + priceField
                            + QStringLiteral("  as PersonPrice from AAAAAFT where SelfID = ") + QuotedSql(r.SelfID);
        // A failed query and an unknown ware are treated alike: without limits to compare against,
        // the save stops.
        if (PrepareTradeSQL(ds, sql) < 0 || ds.IsEmpty()) {
            QString answer;
            ShowMessageForm(QStringLiteral("系统提示"),
                            QStringLiteral("查询商品") + Cell(sbcol::Name, row)
                                + QStringLiteral("售价失败，请检查是否录入了正确的商品名称！"),
                            QStringLiteral("myok"), answer, QStringLiteral("info"));
            return false;
        }
        ds.First();
        double minPrice = ds.Fields(0).AsFloat();
        double personPrice = ds.Fields(1).AsFloat();
        // Brings prices back to the row's unit for the messages alone, so the user reads 24 for
        // the box and not 2. The comparisons below stay in the base unit.
        const double scale = r.UnitNo >= 1 ? r.UnitRate : 1.0;
        // A minimum of 0 means none is set. A price equal to the minimum passes.
        if (minPrice > 0 && price < minPrice) {
            const QString text = QStringLiteral("商品售价低于设定的最低售价，") + word + QStringLiteral("\r商品编号：")
                                 + Cell(sbcol::Code, row) + QStringLiteral("\r商品全名：") + Cell(sbcol::Name, row)
                                 + QStringLiteral("\r本次售价：") + priceText(price * scale) + QStringLiteral("\r最低售价：")
                                 + priceText(minPrice * scale);
            const QString answer = ask(QStringLiteral("系统提示"), text,
                                       SysOption(87) ? QStringLiteral("myok") : QStringLiteral("myokcancel"),
                                       QStringLiteral("info"));
            // Under option 87 the message has just an OK button, so the answer must not be taken
            // as consent.
            if (SysOption(87) || answer != QLatin1String("myok"))
                return false;
        }
        // The preset price binds only under option 87 and only users who lack right 584. A preset
        // price of 0 sets no limit.
        if (SysOption(87) && !CheckRight(584, 1, false) && personPrice > 0 && price < personPrice) {
            const QString text = QStringLiteral("商品售价低于职员资料中设定的预设售价，不能过账！\r\r商品编号：")
                                 + Cell(sbcol::Code, row) + QStringLiteral("\r商品全名：") + Cell(sbcol::Name, row)
                                 + QStringLiteral("\r本次售价：") + priceText(price * scale) + QStringLiteral("\r职员售价：")
                                 + priceText(personPrice * scale);
            ask(QStringLiteral("系统提示"), text, QStringLiteral("myok"), QStringLiteral("info"));
            return false;
        }
    }
    return true;
}

// Returns true if the sale may go on, which includes the bill types the limits do not cover. Codes
// -1 and -3 leave the decision to the user, code -2 is refused with a message, and any other
// non-zero code is refused without one.
bool TfrmBillSellBuy::CheckCardSpendLimits()
{
    if (!in(BillType, {117, 120, 121}))
        return true;
    const double discount = AmountTotal - DiscountedTotal;
    const QVariantList r = CallServer(1079, {GetUserID(), GetCompanyID(), VIPCardID.toInt(), TotalWithTax, discount,
                                             0.0, 0.0, 0.0, 0.0, 0});
    const int code = ResultCode(r);
    // Positions 5 to 8 are sent as zeros and read from the same places in the reply. A reply that
    // is too short yields 0 here instead of failing.
    const double spendLimit = r.value(5).toDouble(), spent = r.value(6).toDouble(), discountLimit = r.value(7).toDouble(),
                 discounted = r.value(8).toDouble();
    if (code == 0)
        return true;
    if (code == -1)
        return ask(QStringLiteral("提示"),
                   QStringLiteral("该会员卡已经超出其最高消费限额,确定继续！\r  最高限额：") + amountText(spendLimit)
                       + QStringLiteral("\r  累计消费：") + amountText(spent) + QStringLiteral("\r  本次消费：")
                       + amountText(TotalWithTax) + QStringLiteral("\r  超额    ：") + amountText(spent - spendLimit),
                   QStringLiteral("myokcancel"), QStringLiteral("question"))
               == QLatin1String("myok");
    if (code == -3)
        return ask(QStringLiteral("提示"),
                   QStringLiteral("该会员卡已经超出其最高优惠限额,确定继续！\r  最高优惠限额：") + amountText(discountLimit)
                       + QStringLiteral("\r  累计优惠：") + amountText(discounted) + QStringLiteral("\r  本次优惠：")
                       + amountText(discount) + QStringLiteral("\r  超额    ：") + amountText(discounted - discountLimit),
                   QStringLiteral("myokcancel"), QStringLiteral("question"))
               == QLatin1String("myok");
    if (code == -2)
        ask(QStringLiteral("系统提示"), QStringLiteral("该会员卡为非法卡！如有疑问，请与会员卡管理中心联系！"),
            QStringLiteral("myok"), QStringLiteral("info"));
    return false;
}

// ---------------------------------------------------------------------------------------------
// Records

SellBuyHeader TfrmBillSellBuy::CollectHeader(bool post)
{
    // Without a separate payee field the partner settles the bill himself. The ID has to be set
    // before it is copied below; the visible text is needed for posting only.
    if (Payee_edit->isHidden()) {
        PayeeID = ClientID;
        if (post)
            Payee_edit->setText(Client_Edit->text());
    }
    SellBuyHeader h;
    h.userId = GetUserID();
    h.companyId = GetCompanyID();
    h.billType = BillType;
    h.billId = BillID;
    h.billState = BillState;
    h.date = edtBillDate->text();
    h.number = edtBillNumber->text();
    h.summary = base_edit->text();
    h.memo = comment_edit->text();
    h.clientId = ClientID;
    h.payeeId = PayeeID;
    h.personId = PersonID;
    h.stockId = StockID;
    h.stockId2 = StockID2;
    h.ifcheck = ifcheck;
    h.gatheringDate = Edit_GatheringDate->text();
    h.projectId = projectid;
    h.vipCardId = VIPCardID.toInt();
    h.vipDiscFlag = VIPDiscFlag;
    h.vipSaveFlag = VIPSaveFlag;
    // The card discount goes out as a whole number, rounded half away from zero, so 87.5 becomes
    // 88. Without a card it is 0, whatever an earlier card may have left in the field.
    h.vipDisCount = VIPCardID.toInt() > 0 ? int(std::lround(VIPDisCount)) : 0;
    h.vipCardOdd = ParseFloat(edtCardOdd->text());
    h.invoiceType = cbxInvoiceType->currentText();
    h.invoiceNo = edtInvoiceNo->text();
    h.invoiceDate = dtpInvoiceDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    h.invoiceSumTo = ParseFloat(edtInvoiceSumTo->text());
    h.totalWithTax = TotalWithTax;
    h.incomeTotal = IncomeTotal;
    h.freightId = FreightID;
    h.serveRate = ParseFloat(edtServeRate->text());
    h.serveTerm = dtpServeTerm->date().toString(QStringLiteral("yyyy-MM-dd"));
    h.serveCount = ParseInt(edtServeCount->text());
    h.serveDone = ParseInt(edtServeDone->text());
    h.isMobileBill = IsMobileBill;
    h.defDiscount = ParseFloat(edt_DefDiscount->text());
    h.defTaxRate = ParseFloat(edt_DefTaxRate->text());
    h.memoOne = edt_MemoOne->text();
    h.memoTwo = edt_MemoTwo->text();
    h.isConveyBill = !cbxCarriage->isHidden() && cbxCarriage->isChecked() ? 1 : 0;
    h.shopId = ShopID;
    h.billNumberPrefix = BillNumberPrefix;
    h.methodPay = MethodPay;
    h.netPayNumber = NetPayNumber;
    h.wxCouponNumber = WXCouponNumber;
    h.wxCouponTotal = WXCouponTotal;
    // The number is one below the list position: the first entry gives -1 and the second 0. The
    // text of the entry travels separately in invoiceType.
    h.invoiceTypeIndex = cbxInvoiceType->currentIndex() - 1;
    h.gridMode = GridMode;
    return h;
}

// Builds the records in a fixed order: goods, settlement, payments, preferential amount, carriage,
// other income. One name is added per record, empty for anything but goods, so both lists keep the
// same positions. sendLines relies on the goods coming first when it turns a failed index into a
// ware name. Besides building, the method writes to BillRows and to two header edits.
QList<QVariantList> TfrmBillSellBuy::BuildLineRecords(qint64 billId, bool post, QString* wareNames)
{
    if (Payee_edit->isHidden())
        PayeeID = ClientID;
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
    c.vipCardId = VIPCardID.toInt();
    c.post = post;
    const SystemAccounts& acc = TradeSystemAccounts();
    c.stockGoodsAccount = acc.stockGoods;

    QList<QVariantList> out;
    QStringList names;
    const QString partnerPosition = ycb::GetFieldBySelfID(QStringLiteral("AAAAABY"), ClientID, QStringLiteral("PositionID"));
    const int stockPos = MainGrid->GetColByColIndex(sbcol::Stock);
    // The warehouse column counts as shown if it exists, is no system column and has a width other
    // than -1.
    const bool stockShown = stockPos >= 0 && !MainGrid->GridCol(stockPos)->IsSystemID
                            && MainGrid->GetColWidths(stockPos) != -1;
    const bool invoiceTypes = in(BillType, {112, 115, 121, 122, 166, 224, 226}) || (!post && BillType == 163);
    auto cellNum = [this](int col, int row) { return ParseFloat(Cell(col, row)); };
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (!RowHasWare(row))
            continue;
        BillRow& r = BillRows[size_t(row)];
        // With the column out of sight the header's warehouse replaces whatever the row held.
        // Otherwise a row could be booked to a warehouse the user cannot see. The ID is cut to 26
        // characters.
        if (!stockShown)
            r.StockID = StockID.left(26);
        GoodsLineCells g;
        g.memo = Cell(sbcol::Memo, row);
        // A column position below 0 or from 99 up counts as absent, and the record then carries 0.
        // The retail price below is guarded the same way.
        g.invoiceSumTo = invoiceTypes && MainGrid->GetColByColIndex(sbcol::InvoiceSum) >= 0
                                 && MainGrid->GetColByColIndex(sbcol::InvoiceSum) < 99
                             ? cellNum(sbcol::InvoiceSum, row)
                             : 0;
        g.ticketQuantity = cellNum(sbcol::TicketQty, row);
        g.ticketPrice = cellNum(sbcol::TicketPrice, row);
        g.ticketSumTo = cellNum(sbcol::TicketSum, row);
        g.figureLength = cellNum(39, row);
        g.figureWidth = cellNum(40, row);
        g.figureHeight = cellNum(41, row);
        g.figureColor = Cell(42, row);
        g.figureCustom1 = Cell(sbcol::Custom1, row);
        g.figureCustom2 = Cell(sbcol::Custom2, row);
        const int retailPos = MainGrid->GetColByColIndex(sbcol::Retail);
        g.retailPrice = retailPos >= 0 && retailPos < 99 ? cellNum(sbcol::Retail, row) : 0;
        g.isCardFreeWare = extra(row).IsCardFreeWare;
        g.promotionIndex = extra(row).PromotionIndex;
        g.zeroCostConfirmed = extra(row).ZeroCostConfirmed;
        g.wxCouponNumber = Cell(60, row);
        g.wxCouponTotal = cellNum(61, row);
        g.samplingDate = Cell(54, row);
        g.issuingDate = Cell(55, row);
        QString position;
        // The partner's own position was looked up once before the loop and is offered for each
        // row beside the row's position. The choice comes back in the last argument and is passed
        // on separately, not stored in the row here.
        ycb::ChooseRowPosition(BillType, partnerPosition, r.PositionID, position);
        out << BuildGoodsLine(c, r, g, position);
        names << Cell(sbcol::Name, row);
    }
    // Written for a post only; a draft does not keep the settlement totals as a record.
    if (post && (BillType == 152 || BillType == 156) && SysOption(88)) {
        out << BuildSettlementLine(c, ParseFloat(jieSumTo->text()), ParseFloat(jiecostSumTo->text()),
                                   ParseInt(jietax->text()));
        names << QString();
    }
    if (!MultiPay) {
        const double paid = ParseFloat(Money_edit->text());
        if (!AccountID.isEmpty() && paid > kZero) {
            out << BuildMoneyLine(c, lkPayment, AccountID, paid);
            names << QString();
        }
    } else if (MultiPayGrid) {
        // Split payments take one record per grid row, with the account in column 1 and the amount
        // in column 2. Row 0 is skipped, as are rows lacking an account or an amount.
        for (int r = 1; r < MultiPayGrid->RowCount(); ++r) {
            const QString account = MultiPayGrid->Cells(1, r).trimmed();
            const double amount = ParseFloat(MultiPayGrid->Cells(2, r));
            if (account.isEmpty() || amount == 0)
                continue;
            out << BuildMoneyLine(c, lkPayment, account, amount);
            names << QString();
        }
    }
    // A hidden field contributes nothing, even if it still holds a number. The absolute value is
    // tested, so a negative amount is recorded too, unlike the single payment above.
    if (!Preferential_Edit->isHidden()) {
        const double v = ParseFloat(Preferential_Edit->text());
        Preferential_Edit->setText(amountText(v));
        if (std::abs(v) > kZero) {
            out << BuildMoneyLine(c, lkPreferential, acc.preferential, v);
            names << QString();
        }
    }
    if (!edtCarriage->isHidden()) {
        const double v = ParseFloat(edtCarriage->text());
        edtCarriage->setText(amountText(v));
        // The tag on the edit decides which account the carriage goes to: 1 the conveyance charge,
        // 2 the receivables, anything else an empty account.
        const int tag = edtCarriage->property(kTagProperty).toInt();
        if (std::abs(v) > kZero) {
            out << BuildMoneyLine(c, lkCarriage, tag == 1 ? acc.conveyCharge : tag == 2 ? acc.shouldReceive : QString(), v);
            names << QString();
        }
    }
    if (BillType == 121) {
        // Has to run before the loop, which takes accounts and sums from MoneyRows and not from
        // the grid. The loop is bounded by both the grid and the vector, since their lengths may
        // differ.
        ReadIncomeRows();
        for (int r = 1; r < MoneyGrid->RowCount() && size_t(r) < MoneyRows.size(); ++r) {
            if (MoneyRows[size_t(r)].AccountID.isEmpty())
                continue;
            out << BuildMoneyLine(c, lkIncome, MoneyRows[size_t(r)].AccountID, MoneyRows[size_t(r)].SumTo,
                                  MoneyGrid->Cells(4, r));
            names << QString();
        }
    }
    if (wareNames)
        *wareNames = names.join(QLatin1Char('\n'));
    return out;
}

// Stores the records under a bill header that must already exist, because its ID goes into each
// record. Goods are sent before money so that their line IDs are available for the colour and size
// details and the attachments. The first failure is shown and ends the method with false.
bool TfrmBillSellBuy::sendLines(qint64 billId, bool post)
{
    QString joined;
    QList<QVariantList> all = BuildLineRecords(billId, post, &joined);
    const QStringList names = joined.split(QLatin1Char('\n'));
    QList<QVariantList> goods, money;
    // Position 30 of a record holds its kind. Splitting keeps the order within each group, which
    // the matching of rows and IDs below depends on.
    for (const QVariantList& l : all)
        (l.value(30).toInt() == lkGoods ? goods : money) << l;
    // Starts at -1 so that a failure without a reported row yields an empty name instead of
    // reading outside the list.
    int failed = -1;
    int code = SrvSaveBillLines(goods, &failed);
    if (code < 0) {
        ShowSaveRowError(QLatin1Char('B'), BillType, int(billId), code, names.value(failed));
        return false;
    }
    // k runs through the goods records while row runs through the grid. Both skip rows by the same
    // RowHasWare test that BuildLineRecords uses, so the k-th record belongs to the k-th row with
    // goods. If the test differed between the two places, IDs would land on the wrong rows.
    int k = 0;
    for (int row = 1; row < MainGrid->RowCount() && k < goods.size(); ++row) {
        if (!RowHasWare(row))
            continue;
        const int lineId = goods[k++].value(kLineIdIndex).toInt();
        BillRows[size_t(row)].BillDetailID = lineId;
        int c = SaveBillRowColorSize(QLatin1Char('D'), GridMode, int(billId), lineId, row, MainGrid, BillRows, 0);
        if (c >= 0)
            c = RekeyRowAttachments(int(billId), lineId, row, 1, BillRows) < 0 ? c : c;
        if (c < 0) {
            ShowSaveRowError(QLatin1Char('B'), BillType, int(billId), c, Cell(sbcol::Name, row));
            return false;
        }
    }
    AfterSaveBill(int(billId));
    // A refused money line takes the bill stored so far with it, as a refused goods line does.
    code = SrvSaveBillLines(money, &failed);
    if (code < 0) {
        ShowSaveRowError(QLatin1Char('B'), BillType, int(billId), code, QString());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Posting

int TfrmBillSellBuy::AfterPostBill(int billId)
{
    // PositionsChecked is the answer CheckBillBeforeSave obtained before the save; without it the
    // wares keep their supplier data. The base class's result is what the caller gets.
    if (in(BillType, {105, 106, 111, 112, 113, 119, 122, 155, 156, 157, 163, 224, 225}) && sellBuyPositionModeOne()
        && PositionsChecked)
        UpdateWareSupplier(ClientID);
    return TfrmBaseBillForm::AfterPostBill(billId);
}

// Returns true only after the server accepted the post. The loop exists for one case: the server
// asks for a ware's cost, the user supplies it, and everything from the rights check to the card
// charge is done again with a new header record.
bool TfrmBillSellBuy::PostSellBuyBill()
{
    for (;;) {
        if (!CheckRight(BillType, 3, true) || !CheckRight(404, 1, true))
            return false;
        // Before the books are opened the server refuses every post: its message comes first,
        // not after questions whose answers could not change that.
        if (const QVariant opened = FetchSysParam(QStringLiteral("INIOVER"));
            !opened.isNull() && opened.toString().trimmed() != QLatin1String("1")) {
            ShowBillPostError(-11, QString(), QString(), QString(), QString());
            return false;
        }
        if (in(BillType, {115, 121, 226}) && (SysOption(86) || SysOption(87)) && !CheckMinimumPrices())
            return false;
        if ((SysOption(83) || SysOption(84)) && !ConfirmStockAndCost())
            return false;
        // Declining puts the business date into the field, unless it is read-only, but still ends
        // this attempt. The user has to post again with the changed date.
        if (SysOption(37) && edtBillDate->text().left(10) != GetBusinessDateText()) {
            if (ask(QStringLiteral("提示"), QStringLiteral("本张单据的日期与登录日期不同，是否还要继续过账？"),
                    QStringLiteral("myokcancel"), QStringLiteral("j"))
                != QLatin1String("myok")) {
                if (!edtBillDate->isReadOnly())
                    edtBillDate->setText(GetBusinessDateText());
                return false;
            }
        }
        // Must come before the limit tests, which are made against the payee and not the partner.
        if (Payee_edit->isHidden()) {
            PayeeID = ClientID;
            Payee_edit->setText(Client_Edit->text());
        }
        const double carriage = ParseFloat(edtCarriage->text());
        const double paid = ParseFloat(Money_edit->text());
        const double preferential = ParseFloat(Preferential_Edit->text());
        if (in(BillType, {115, 121, 152, 166, 226})) {
            // What is tested is the part left open: a total of 1000 plus 50 carriage, less 300
            // paid and 20 preferential, makes 730.
            if (!CheckReceivePayLimit(PayeeID, Payee_edit->text(), QLatin1Char('R'),
                                      TotalWithTax + carriage - paid - preferential, GetCompanyID()))
                return false;
            const QString advance = TradeSystemAccounts().prepareReceive;
            // Split payments test only the part taken from the advance receipt.
            const double fromAdvance = MultiPay ? GetMultiPayAmount(*this, advance) : paid;
            // If no part of a split payment comes from the advance account, an empty account is
            // passed along with the amount of 0. A single payment passes the chosen account,
            // whichever it is.
            const QString account = MultiPay ? (fromAdvance > 0 ? advance : QString()) : AccountID;
            if (IsPreReceiveOverBalance(PayeeID, account, fromAdvance))
                return false;
        }
        // For purchases the carriage is left out of the open amount: 1000 less 300 paid and 20
        // preferential makes 680.
        if (in(BillType, {112, 122, 150, 156, 163, 224})
            && !CheckReceivePayLimit(PayeeID, Client_Edit->text(), QLatin1Char('P'), TotalWithTax - paid - preferential,
                                     GetCompanyID()))
            return false;

        if (!CheckBeforePost(QString()))
            return false;
        // The header is stored first because its new ID is needed for the extras, the audit
        // signatures, the lines and the post itself. A negative ID means failure, and nothing that
        // hangs on it is attempted.
        const int newId = SrvSaveBillMaster(BuildMasterValues(CollectHeader(true), true));
        if (newId < 0) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), WithServerRefusal(QStringLiteral("过账失败，请稍候重试！")), QStringLiteral("myok"),
                            answer);
            return false;
        }
        SaveBillExtras(newId);
        // The draft's audit signatures go with it to the bill posted.
        if (SysOption(40))
            ycb::bills::frame::SrvBillAuditCarry(BillID, newId);
        if (!sendLines(newId, true))
            return false;
        // The card is charged before the post; a refused post gives the amount back.
        double cardAmount = 0;
        if (!ChargeStoredValueCard(cardAmount))
            return false;
        QStringList values;
        // On refusal, values carries the details for the message or, with code -5, what the cost
        // question needs.
        const int result = SrvPostBill(newId, BillType, CheckRight(590, 1, false), IsMobileBill, values);
        if (result == 0) {
            AfterPostBill(newId);
            NotifyCardHolder();
            break;
        }
        // The refund and OnPostFailed run before the code is looked at, so they also precede a
        // retry. If -5 went straight back to the top, the card would be charged twice for one
        // bill.
        RefundStoredValueCard(cardAmount);
        OnPostFailed(newId);
        if (result == -5) {
            if (!AskAndApplyWareCost(values.value(0), {}))
                return false;
            continue; // the whole posting once more
        }
        ShowBillPostError(result, values.value(0), values.value(1), values.value(3), values.value(2));
        return false;
    }
    // Reached only through the break after a successful post, so refused attempts do not move the
    // bill number on.
    if (PostedBillNumberCounts(false))
        SrvBillNumber(BillNumberPrefix, 4, BillType);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Drafts

bool TfrmBillSellBuy::SaveSellBuyDraft()
{
    // Another turn is made when the user chooses to retry after an overwrite conflict; the rights
    // and price checks are then repeated and the header is collected afresh.
    for (;;) {
        if (!CheckRight(BillType, 4, true) || !CheckRight(401, 1, true))
            return false;
        if (in(BillType, {115, 121, 226}) && (SysOption(86) || SysOption(87)) && !CheckMinimumPrices())
            return false;
        // Made only for a bill not opened from storage, and only when BillNumberEffect is 2.
        if (BillNumberEffect == 2 && OpenedBillID == 0 && !CheckBeforePost(QStringLiteral("B")))
            return false;
        // A stored draft keeps its lines until its new header is taken: a refused header leaves
        // the draft as it was, and its message gives the server's reason.
        ClearServerRefusal();
        const int result = SrvSaveBillMaster(BuildMasterValues(CollectHeader(false), false));
        if (result >= 0)
            SaveBillExtras(result);
        // The break leaves just the switch, while continue starts the loop again. Proceed does not
        // mean success: the result may still be negative and is tested right after.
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
        // The draft's former lines go before the new ones are sent; otherwise they would stay
        // beside them and the goods would appear twice. A new draft has BillID 0 and nothing to
        // remove.
        if (BillID >= 1 && !StoredDraftLinesCleared(SrvDeleteBillLines(QStringLiteral("AAAAAAR"), result)))
            return false;
        if (!sendLines(result, false))
            return false;
        // Drafts are passed with a negated ID, so draft 25 is given as -25.
        if (SysOption(40))
            ycb::bills::frame::SrvBillAuditDraft(BillType, -result);
        // The number moves on only when a draft is first stored. BillID still being 0 is the sign
        // of that, so this test must stay ahead of the assignment below.
        if (SysOption(13) && BillNumberNewBill == 0 && BillNumberEffect == 2 && BillID == 0)
            SrvBillNumber(BillNumberPrefix, 4, BillType);
        // From here on the window stands for the stored draft, and the next save overwrites it
        // instead of adding another.
        BillID = result;
        return true;
    }
}

// ---------------------------------------------------------------------------------------------
// Leaving

bool TfrmBillSellBuy::SaveBill(int action)
{
    // True tells the caller that the bill may be left, which is not the same as saved: bills in
    // these states and modes are let go without storing anything.
    if (BillState == QLatin1Char('D') || BillState == QLatin1Char('G') || BillState == QLatin1Char('P'))
        return true;
    if (OpenMode == QLatin1Char('P'))
        return true;
    if (OpenMode == QLatin1Char('I') && AuditLock != 999)
        return true;
    // Settles the cell being edited first, then the rows, then the totals. The checks, the limits
    // and the header all read these totals, so a later recalculation would have them work with old
    // figures.
    if (CurRow > 0 && CurCol > 0)
        RecalcBillRow(MainGrid, BillRows, CurCol, false);
    CollectRows(!CostHidden);
    SumBillTotals(MainGrid, BillRows);
    // A negative choice means the user stays in the bill, and nothing has been stored yet.
    const int chosen = ChooseSaveAction(action, QLatin1Char('A'));
    if (chosen < 0)
        return false;
    SaveAction = chosen;
    const auto backToEdit = [this] { FocusAfterSaveError(); };
    return RunGuardedSave([&] { return saveChosen(chosen, backToEdit); }, backToEdit);
}

// Choice 1 posts, 2 stores a draft, 3 leaves without saving, and anything else returns to editing.
// Note the opposite senses: CheckBillBeforeSave answers true to stop, the other steps answer
// false. A refused post also puts the window into mode 'E', which a refused draft does not.
bool TfrmBillSellBuy::saveChosen(int chosen, const std::function<void()>& backToEdit)
{
    switch (chosen) {
    case 1:
        if (CheckBillBeforeSave(QLatin1Char('A'))) {
            OpenMode = QLatin1Char('E');
            backToEdit();
            return false;
        }
        if (VIPDiscFlag && !CheckCardSpendLimits())
            return false;
        // Asked after the bill's own checks and before anything is sent, so a bill still waiting
        // for signatures leaves no header record behind.
        if (!IsAuditComplete()) {
            ask(QStringLiteral("提示信息"), QStringLiteral("这张单据采用分级审核，现在还没有审核完，不能过账！"), QStringLiteral("myok"), QString());
            OpenMode = QLatin1Char('E');
            backToEdit();
            return false;
        }
        if (!PostSellBuyBill()) {
            OpenMode = QLatin1Char('E');
            backToEdit();
            return false;
        }
        NotifyBillChanged(1);
        return true;
    case 2:
        if (CheckBillBeforeSave(QLatin1Char('P'))) {
            backToEdit();
            return false;
        }
        if (VIPDiscFlag && !CheckCardSpendLimits())
            return false;
        // A draft that already carries signatures must not change under them, so storing it again
        // is refused.
        if (!IsUnaudited()) {
            ask(QStringLiteral("提示信息"), QStringLiteral("这张单据已经审核过，不能修改！"), QStringLiteral("myok"), QString());
            backToEdit();
            return false;
        }
        if (!SaveSellBuyDraft()) {
            backToEdit();
            return false;
        }
        return true;
    case 3:
        return true;
    default:
        backToEdit();
        return false;
    }
}

// Tag 1 calls SaveBill with action 0 and other tags with action 1; ChooseSaveAction turns that
// into the actual choice. The window is reset only after success, so a refused save keeps what was
// entered.
void TfrmBillSellBuy::tbDraftClick(int tag)
{
    // The header takes the focus first, so that a refused save leaves it there.
    const bool saved = SaveAndBeginNewBill([&] {
        if (!Client_Edit->isHidden() && Client_Edit->isEnabled())
            Client_Edit->setFocus();
        else if (!begin_stock_edit->isHidden())
            begin_stock_edit->setFocus();
        return SaveBill(tag == 1 ? 0 : 1);
    });
    if (saved)
        ResetAfterSave();
}

// Prepares the window for the next bill. The money grid is cleared from row 1, which leaves its
// heading row in place, and the focus goes back to the header last.
void TfrmBillSellBuy::ResetAfterSave()
{
    ClearAllBillRows();
    for (int r = 1; r < MoneyGrid->RowCount(); ++r)
        MoneyGrid->ClearRow(r);
    Preferential_Edit->setText(QStringLiteral("0"));
    FocusFirstHeaderEdit();
}
