// Checks before saving, the records a stock adjustment bill is sent as, posting, drafts and the
// save decision of the toolbar and of leaving the window.
#include "bills/stock/uBill_StockChange.h"
#include "core/server/Connection.h"

#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillSummary.h"
#include "bills/framework/BillTypeFamilies.h"
#include "bills/framework/NegativeStock.h"
#include "bills/trade/SellBuyPayload.h"
#include "bills/trade/TradeCalls.h"
#include "controls/edit/ExEdit.h"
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
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"

#include <QtWidgets/QLabel>

#include <cmath>
#include <initializer_list>

using namespace ycb::bills;

namespace {

// Carries a bill from the grid to the server. SaveBill brings the last edited cell and the row
// records up to date, then runs PostBill or SaveDraft as chosen. Both store the header first,
// because its id is needed for the lines that sendLines builds and sends, and a post then asks the
// server to book what was stored. The row records are shared by all steps, and BuildLines reads
// them from the grid anew on each attempt. CheckBillBeforeSave answers true for a refusal, whereas
// the save methods answer true for success.
bool in(int t, std::initializer_list<int> set)
{
    for (int v : set)
        if (v == t)
            return true;
    return false;
}

} // namespace

// Always answers true, so that a check can show its message and report the refusal in one return
// statement.
bool TfrmBillStockChange::refuse(const QString& text, bool beep, QWidget* focus)
{
    if (beep)
        Beep();
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer, QStringLiteral("stop"));
    if (focus)
        focus->setFocus();
    return true;
}

// The grid's cells into the row records.
void TfrmBillStockChange::readRows()
{
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (!RowHasWare(row))
            continue;
        BillRow& r = BillRows[size_t(row)];
        auto num = [&](int col) { return ParseFloat(Cell(col, row)); };
        r.Quantity = num(stcol::Qty);
        r.ReferUnitRate = num(stcol::Relation);
        r.ReferQuantity = num(stcol::ReferQty);
        r.Price = num(stcol::Price);
        r.SumTo = num(stcol::Amount);
        // This bill has neither discount nor tax, so the discounted and taxed figures repeat the
        // plain ones: price 4 and amount 20 stand in all three pairs.
        r.Discount = 1.0;
        r.DiscountPrice = r.TaxPrice = r.Price;
        r.DiscountSumTo = r.TaxSumTo = r.SumTo;
        r.Tax = r.TaxAtion = 0;
        // In a batch change these are the new batch values; the old ones travel in the figure texts.
        r.ProduceDate = Cell(stcol::ProduceDate, row).left(12);
        r.BlockNumber = Cell(stcol::Block, row).left(40);
        r.OverdueDate = Cell(stcol::ValidDate, row).left(12);
        r.GermNumber = Cell(stcol::Germ, row);
        r.InspectNO = Cell(stcol::Inspect, row);
        // Only CostingMode 3 keeps the cost of its batch in the row. For other modes an older cost
        // must not go out with the line.
        if (r.CostingMode != 3) {
            r.CostPrice = 0;
            r.CostSumTo = 0;
        }
    }
}

// Checks the header, then the rows, and stops at the first refusal, with true. A draft may still
// lack partner, person, department and warehouse; it needs a readable date, an account that can be
// chosen if one is set, and at least one filled row.
bool TfrmBillStockChange::CheckBillBeforeSave(QChar saveKind)
{
    if (TfrmBaseBillForm::CheckBillBeforeSave(saveKind))
        return true;
    const bool posting = saveKind == QLatin1Char('A');
    const int t = BillType;
    if (IsInvalidDateText(edtBillDate->text()))
        return refuse(QStringLiteral("输入日期错误！"), true, edtBillDate);
    if (posting) {
        if (FHeaderLayout == shPartner && ClientID.isEmpty())
            return refuse(QStringLiteral("必须输入往来单位!"), true, Client_Edit);
        if (SysOption(7) && PersonID.isEmpty())
            return refuse(QStringLiteral("必须输入经手人!"), true, person_edit);
        if (SysOption(89) && projectid.isEmpty() && !in(t, {139, 140, 231, 232}))
            return refuse(QStringLiteral("必须输入部门!"), true, project_edit);
        // The type decides whether a warehouse is needed at all. Types 139, 140, 231 and 232 use
        // the same field for another choice, hence the second wording.
        if (StockID.isEmpty() && !HasNoWarehouse(t))
            return refuse(in(t, {139, 140, 231, 232}) ? QStringLiteral("必须输入代收代付类型!") : QStringLiteral("必须输入仓库!"), true,
                          stock_edit);
        if (FHeaderLayout == shTwoStocks && StockID2.isEmpty())
            return refuse(QStringLiteral("必须输入仓库!"), true, begin_stock_edit);
        if ((t == 136 || t == 222) && StockID2 == StockID)
            return refuse(QStringLiteral("出入的仓库相同，请重新选择!"), true, stock_edit);
    }
    if (!ifcheck.isEmpty() && !ycb::IsSelectableAccount(ifcheck))
        return refuse(QStringLiteral("不能选此科目!"), true);
    if (!posting) {
        if (!HasBillRows(RowGrid(), BillRows))
            return refuse(QStringLiteral("表格无有效数据!"), true);
        return false;
    }
    const QString industry = AppInfo().IndustryCode;
    const bool colourSize = industry == QLatin1String("FZ") || industry == QLatin1String("MY");
    const QString serialWord = BillGridSettings::FromSession().serialWord;
    int valid = 0;
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (!RowHasWare(row))
            continue;
        BillRow& r = BillRows[size_t(row)];
        const QString at = QStringLiteral("第 ") + QString::number(row);
        auto rowRefusal = [&](const QString& text, bool beep) { return refuse(at + text, beep); };
        if (SysOption(186) && t == 161 && r.CostingMode == 3) {
            const bool noProduce = Cell(stcol::ProduceDate, row).trimmed().isEmpty();
            const bool noValid = Cell(stcol::ValidDate, row).trimmed().isEmpty();
            if (noProduce && noValid)
                return rowRefusal(QStringLiteral(" 行录入错误,手工指定法商品生产日期和有效期至少录入一项!"), false);
            if (noValid)
                return rowRefusal(QStringLiteral(" 行录入错误,手工指定法商品必须录入有效日期!"), false);
            if (Cell(stcol::Block, row).trimmed().isEmpty())
                return rowRefusal(QStringLiteral(" 行录入错误,手工指定法商品必须录入批号!"), false);
        }
        if (GetSysParam(QStringLiteral("UsePos"), QString()) == QLatin1String("True") && SessionSettings().PosSimpleMode == 2 && r.PositionID.isEmpty())
            return rowRefusal(QStringLiteral(" 行录入错误,使用强制货位模式必须录入货位!"), false);
        if (colourSize && GridMode == 2 && r.ColorID.isEmpty())
            return rowRefusal(QStringLiteral(" 行录入错误,必须录入颜色!"), false);
        if (colourSize && GridMode == 3 && r.SizeID.isEmpty())
            return rowRefusal(QStringLiteral(" 行录入错误,必须录入尺码!"), false);
        // Types 154 and 158 are judged by amount alone: -5 passes, and anything nearer to zero
        // than 0.000001 is refused. All others need a quantity above 0.
        if (t == 154 || t == 158) {
            if (std::fabs(ParseFloat(Cell(stcol::Amount, row))) < 0.000001)
                return rowRefusal(QStringLiteral(" 行录入错误!"), true);
        } else {
            if (ParseFloat(Cell(stcol::Qty, row)) <= 0)
                return rowRefusal(QStringLiteral(" 行数量录入错误!"), true);
            if (r.StrictReferQty == 1 && ParseFloat(Cell(stcol::ReferQty, row)) <= 0)
                return rowRefusal(QStringLiteral(" 行录入错误,该商品必须录入参考数量!"), true);
        }
        // The number of serials is compared with the rounded quantity, so a parsed 2.9999999 still
        // matches three serials.
        if (!in(t, {139, 140, 154, 158}) && r.StrictSerial == 1
            && GetSerialNoCount(r.SerialText) != int(std::lround(ParseFloat(Cell(stcol::Qty, row)))))
            return rowRefusal(QStringLiteral(" 行录入错误,该商品是强制") + serialWord + QStringLiteral("商品,") + serialWord
                                  + QStringLiteral("和数量不等,不能过账!"),
                              true);
        // The check also fills the gap: a row without a warehouse takes over the header's, and
        // this stays in the record for the lines sent later.
        if (r.StockID.isEmpty() && !HasNoWarehouse(t)) {
            r.StockID = StockID;
            if (r.StockID.isEmpty())
                return rowRefusal(QStringLiteral(" 行录入错误,必须录入仓库!"), false);
        }
        if (IsBillTypeInGroup(t, 1) && r.CostingMode == 3 && r.WareNumber == -1 && CanEditGrid)
            return rowRefusal(QStringLiteral(" 行录入错误,所选商品没有指定批次!"), true);
        // The limit is checked per goods and not per row, which is why the quantity passed is
        // summed by SelfID. The server's verdict is the ninth value of its answer, and anything
        // below 0 refuses the post.
        if (t == 222 && SysOption(63)) {
            const QVariantList res = CallServer(30045, {GetUserID(), GetCompanyID(), 2, r.SelfID, ClientID, r.SpecialPrice,
                                                        SumBillWareColumn(RowGrid(), BillRows, r.SelfID, BillColumn(stcol::Qty)),
                                                        r.LineFields[1], 0});
            const int code = res.value(8).toInt();
            if (code < 0) {
                switch (code) {
                case -4: return rowRefusal(QStringLiteral(" 行错误,该商品使用了销售限量控制, 超过特价商品限量!"), false);
                case -3: return rowRefusal(QStringLiteral(" 行错误,该商品使用了销售限量控制, 超过了实名限购数量!"), false);
                case -2: return rowRefusal(QStringLiteral(" 行错误,该商品使用了销售限量控制, 超过了每日限量!"), false);
                case -1: return rowRefusal(QStringLiteral(" 行错误,该商品使用了销售限量控制, 超过了每单限量!"), false);
                default: return true;
                }
            }
        }
        // Counts the rows that passed, so a bill in which no row holds goods is refused after the
        // loop.
        ++valid;
    }
    if (valid == 0)
        return refuse(QStringLiteral("没有有效数据!"), true);
    return false;
}

QVariantList TfrmBillStockChange::BuildMaster(bool post)
{
    // The partner is also the payee here, so PayeeID is set again each time before the header is
    // built.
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
    // Under option 33 a blank summary is composed from the goods of row 1, the partner, warehouse
    // and person. It goes into the header being sent; the edit field is not written.
    if (h.summary.trimmed().isEmpty() && SysOption(33))
        BuildBillSummary(QStringLiteral("00000"), RowHasWare(1) ? BillRows[1].SelfID : QString(), ClientID, h.summary, 0,
                         BillType, StockID, PersonID);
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
    return BuildMasterValues(h, post);
}

// Makes one value list per filled row, from top to bottom. sendLines counts filled rows in the
// same order to match the server's answers to rows, so both loops must skip the same ones.
QList<QVariantList> TfrmBillStockChange::BuildLines(qint64 billId, bool post)
{
    readRows();
    LineContext c;
    c.userId = GetUserID();
    c.companyId = GetCompanyID();
    c.billId = billId;
    c.date = edtBillDate->text();
    c.billType = BillType;
    c.projectId = projectid;
    c.personId = PersonID;
    c.stockId = StockID;
    c.stockId2 = StockID2;
    c.post = post;
    c.stockGoodsAccount = TradeSystemAccounts().stockGoods;
    const bool retail = SendsRetailPrice(BillType);
    QList<QVariantList> out;
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (!RowHasWare(row))
            continue;
        // This is a copy: what is changed in it below goes out with the line but does not reach
        // BillRows.
        BillRow r = BillRows[size_t(row)];
        // Found goods of a batch are sent with that batch's supplier.
        c.clientId = (BillType == 134 || BillType == 142) && !r.ClientID.isEmpty() ? r.ClientID : ClientID;
        // The context is reused for every row, so partner and payee are set each time, or a batch
        // supplier would carry over to the next line.
        c.payeeId = c.clientId;
        // For a batch change the old batch values move from Brand, Area and Unit into the figure
        // cells. This has to come before the figure texts are read below.
        if (BillType == 195) {
            if (r.CostingMode != 3)
                r.WareNumber = -9999;
            SetCell(stcol::FigureColor, row, Cell(stcol::Brand, row));
            SetCell(stcol::Custom1, row, Cell(stcol::Area, row));
            SetCell(stcol::Custom2, row, Cell(stcol::Unit, row));
        }
        GoodsLineCells g;
        g.memo = Cell(stcol::Memo, row);
        g.ticketQuantity = ParseFloat(Cell(31, row));
        g.ticketPrice = ParseFloat(Cell(32, row));
        g.ticketSumTo = ParseFloat(Cell(33, row));
        g.figureLength = ParseFloat(Cell(stcol::FigureLength, row));
        g.figureWidth = ParseFloat(Cell(stcol::FigureLength + 1, row));
        g.figureHeight = ParseFloat(Cell(stcol::FigureLength + 2, row));
        g.figureColor = Cell(stcol::FigureColor, row);
        g.figureCustom1 = Cell(stcol::Custom1, row);
        g.figureCustom2 = Cell(stcol::Custom2, row);
        // Types that do not send a retail price get 0, even if the column shows one.
        g.retailPrice = retail ? ParseFloat(Cell(stcol::Retail, row)) : 0;
        g.promotionIndex = r.Extra.PromotionIndex;
        g.zeroCostConfirmed = r.Extra.ZeroCostConfirmed;
        g.wxCouponNumber = Cell(stcol::Coupon, row);
        g.wxCouponTotal = ParseFloat(Cell(stcol::CouponSum, row));
        g.samplingDate = Cell(stcol::Sampling, row);
        g.issuingDate = Cell(stcol::Issuing, row);
        r.GiftFlag = 0;
        r.EligibleProve = 0;
        out << BuildGoodsLine(c, r, g, r.PositionID);
    }
    return out;
}

// Sends all lines in one call and then saves what hangs on each line. The order matters, since
// colour and size details and attachments need the line ids that only exist after the server has
// stored the lines.
bool TfrmBillStockChange::sendLines(qint64 billId, bool post)
{
    QList<QVariantList> lines = BuildLines(billId, post);
    int failed = -1;
    const int code = SrvSaveBillLines(lines, &failed);
    if (code < 0) {
        // The server names the failed line by its place in the list, from 0. With goods in rows 1,
        // 3 and 4, a failed value of 2 means row 4, whose name goes into the message.
        int k = 0;
        QString name;
        for (int row = 1; row < MainGrid->RowCount(); ++row)
            if (RowHasWare(row) && k++ == failed)
                name = Cell(stcol::Name, row);
        ShowSaveRowError(QLatin1Char('B'), BillType, int(billId), code, name);
        return false;
    }
    int k = 0;
    for (int row = 1; row < MainGrid->RowCount() && k < lines.size(); ++row) {
        if (!RowHasWare(row))
            continue;
        // SrvSaveBillLines has put the new ids into the same lists, so the k-th list belongs to
        // the k-th filled row.
        const int lineId = lines[k++].value(kLineIdIndex).toInt();
        BillRows[size_t(row)].BillDetailID = lineId;
        int c = SaveBillRowColorSize(QLatin1Char('D'), GridMode, int(billId), lineId, row, MainGrid, BillRows, 0);
        RekeyRowAttachments(int(billId), lineId, row, 1, BillRows);
        if (c < 0) {
            ShowSaveRowError(QLatin1Char('B'), BillType, int(billId), c, Cell(stcol::Name, row));
            return false;
        }
    }
    AfterSaveBill(int(billId));
    return true;
}

// True means that the post may go on, either because the type takes nothing out of stock or
// because AskNegativeStock agreed.
bool TfrmBillStockChange::CheckNegativeStock()
{
    // The types that take goods out of own stock: a transfer out of its second warehouse, the
    // rest out of the line's.
    const bool transfer = BillType == 136 || BillType == 222;
    if (!transfer && !in(BillType, {132, 133, 141, 143, 145, 146, 149, 162, 164, 195}))
        return true;
    QList<ycb::bills::TStockOutLine> out;
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (!RowHasWare(row))
            continue;
        const BillRow& r = BillRows[size_t(row)];
        // A service has no stock that could fall below zero.
        if (r.IsServiceWare == 1)
            continue;
        const QString stock = transfer ? StockID2 : r.StockID.isEmpty() ? StockID : r.StockID;
        out << ycb::bills::StockOutLineOf(r, Cell(stcol::Code, row), Cell(stcol::Name, row), stock);
    }
    return ycb::bills::AskNegativeStock(out);
}

// Runs the checks, stores header and lines, and books them. The loop is there for one case only, a
// missing cost that the user supplies; every other way through leaves it in the first round.
bool TfrmBillStockChange::PostBill()
{
    for (;;) {
        if (!CheckRight(BillType, 3, true) || !CheckRight(404, 1, true))
            return false;
        if (SysOption(83) && !CheckNegativeStock())
            return false;
        if (SysOption(37) && edtBillDate->text().left(10) != GetBusinessDateText()) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示"), QStringLiteral("本张单据的日期与登录日期不同，是否还要继续过账？"),
                            QStringLiteral("myokcancel"), answer, QStringLiteral("warning"));
            if (answer != QLatin1String("myok")) {
                // If the user declines, the date is set to the business date and the post stops,
                // so the next attempt passes this check.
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
        // The header comes first because the lines and extras are stored under the id it returns.
        // A negative id means that it was refused.
        const int newId = SrvSaveBillMaster(BuildMaster(true));
        if (newId >= 0)
            SaveBillExtras(newId);
        if (newId < 0) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), WithServerRefusal(QStringLiteral("过账失败，请稍候重试！")), QStringLiteral("myok"), answer);
            return false;
        }
        if (!sendLines(newId, true))
            return false;
        LastPostedBillID() = newId;
        if (BillState == QLatin1Char('D'))
            return false;
        QStringList values;
        const int result = SrvPostBill(newId, BillType, CheckRight(590, 1, false), IsMobileBill, values);
        if (result == 0) {
            AfterPostBill(newId);
            break;
        }
        // The header and lines are already stored at this point, so a failed booking has clean-up
        // of its own to run before the reason is looked at.
        OnPostFailed(newId);
        if (result == -5) {
            // The stated value follows the price typed.
            if (!AskAndApplyWareCost(values.value(0), [this](int row, double cost) {
                    SetCell(stcol::Price, row, RoundByKindText(dkPrice, cost));
                    SetCell(stcol::Amount, row, RoundByKindText(dkAmount, cost * BillRows[size_t(row)].Quantity));
                }))
                return false;
            readRows();
            // The next round repeats the checks and stores header and lines again, since the
            // changed prices must reach the server before it books.
            continue; // the whole post once more
        }
        ShowBillPostError(result, values.value(0), values.value(1), values.value(3), values.value(2));
        return false;
    }
    // A new bill under effect 2 counts whatever BillNumberNewBill says.
    if (PostedBillNumberCounts(true))
        SrvBillNumber(BillNumberPrefix, 4, BillType);
    return true;
}

// Stores the bill without booking it. The loop repeats only when the answer to an overwrite
// question is to try again.
bool TfrmBillStockChange::SaveDraft()
{
    for (;;) {
        if (!CheckRight(BillType, 4, true) || !CheckRight(401, 1, true))
            return false;
        if (!IsUnaudited()) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("这张单据已经审核过，不能修改！"), QStringLiteral("myok"), answer);
            return false;
        }
        // A draft goes through this check only if it is new and numbered under effect 2, where
        // saving the draft already uses up a number.
        if (BillNumberEffect == 2 && OpenedBillID == 0 && !CheckBeforePost(QStringLiteral("B")))
            return false;
        // An older refusal is wiped first, so the message below can only give the reason for this
        // attempt.
        ClearServerRefusal();
        const int result = SrvSaveBillMaster(BuildMaster(false));
        if (result >= 0)
            SaveBillExtras(result);
        // Inside the switch, continue starts the next round of the outer loop, while break leaves
        // just the switch and goes on with the save.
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
        // A draft stored before still has its old lines on the server. They must go before the new
        // ones are sent, or the bill would hold both; a new draft has BillID 0 and nothing to
        // delete.
        if (BillID > 0 && !StoredDraftLinesCleared(SrvDeleteBillLines(QStringLiteral("AAAAAAR"), BillID)))
            return false;
        if (!sendLines(result, false))
            return false;
        if (SysOption(13) && BillNumberNewBill == 0 && BillNumberEffect == 2 && OpenedBillID == 0)
            SrvBillNumber(BillNumberPrefix, 4, BillType);
        // The id is taken over only once the lines are stored as well. From then on a further save
        // updates this draft and does not make another.
        BillID = result;
        return true;
    }
}

// For states D, G and P and for OpenMode P it answers true without storing, so true means that the
// caller may go on, not that something was written.
bool TfrmBillStockChange::SaveBill(int choice)
{
    if (BillState == QLatin1Char('D') || BillState == QLatin1Char('G') || BillState == QLatin1Char('P')
        || OpenMode == QLatin1Char('P'))
        return true;
    // The cell under the cursor may have been changed without being left, so its row is
    // recalculated before the records are read.
    if (CurRow > 0 && CurCol > 0)
        RecalcBillRow(MainGrid, BillRows, CurCol, false);
    readRows();
    if (OpenMode == QLatin1Char('I') && AuditLock != 999)
        return true;
    // A negative choice means that the user backed out, and the bill stays open unsaved.
    const int chosen = ChooseSaveAction(choice, QLatin1Char('A'));
    if (chosen < 0)
        return false;
    SaveAction = chosen;
    const auto backToEdit = [this] { FocusAfterSaveError(); };
    const auto stored = [this](int action) {
        NotifyBillChanged(action);
        // The listener is told only for action 1 and gets the id under which the bill was opened.
        if (action == 1 && FOnBillSaved)
            FOnBillSaved(this, BillType, OpenedBillID, 1);
    };
    // The same return to editing is handed to both helpers, so it serves a save that is refused
    // and one that breaks off.
    return RunGuardedSave([&] {
        return RunChosenSave(chosen, [this] { return PostBill(); }, [this] { return SaveDraft(); }, stored, backToEdit);
    }, backToEdit);
}

void TfrmBillStockChange::tbDraftClick(int tag)
{
    if (!SaveAndBeginNewBill([&] { return SaveBill(tag == 1 ? 0 : 1); }))
        return;
    // The rows are cleared only after the save and the new bill have succeeded; a refused save
    // keeps the entry on screen.
    MainGrid->ClearAllRows();
    FocusFirstEdit();
}
