// Import of source bills into a bill: the items of 调单据, the line import through the
// source-bill picker (open lines of orders, plans, quotations and posted bills into the free rows,
// each row keeping the id, type and line id of its source so that posting it raises the source's
// delivered quantity), the whole-bill import of one order chosen in the order picker (shop
// requests and distribution plans: header, open goods lines and payment), and 查看原始订单 on a
// row.
#include "bills/framework/BaseBillForm.h"
#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/framework/BillColorSize.h"
#include "bills/framework/BillFrameCalls.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillGridModeConvert.h"
#include "bills/framework/BillOpener.h"
#include "bills/framework/BillTypeFamilies.h"
#include "bills/source/SourceBillCalls.h"
#include "bills/source/uQueryCommBuyAndSals.h"
#include "bills/source/uQueryOrderBillSelect.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/LookupCalls.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/Connection.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <cmath>

#include <QHash>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

namespace {

// One item of the import menu. The tag ties the menu action to its entry, the prefix tells the
// picker which kind of source bill to offer, and wholeBillType is 0 for items that have no order
// type.
struct SourceItem {
    const char* name;
    const char16_t* caption;
    int tag;
    const char* prefix;
    int wholeBillType; // the order type when the item imports a whole bill
};

// The menu shows its items in this order. Tags 101 to 107 count as orders in tbInputBuyInClick,
// which then reads the "O" tables and fetches payment lines; the other tags read the "D" tables.
// Look entries up by tag and not by prefix, because JHD stands in two of them (103 and 106).
const SourceItem kSourceItems[] = {
    {"tbInputBuyConsult", u"进货询价单", 101, "JHX", 105},
    {"tbInputBuyForeplan", u"进货计划单", 102, "JHJ", 106},
    {"tbInputBuyOrder", u"进货订货单", 103, "JHD", 111},
    {"tbInputSalQuotation", u"销售报价单", 104, "SHB", 107},
    {"tbInputSalOrder", u"销售订货单", 105, "SHD", 114},
    {"tbInputShopAsk", u"门店请货单", 106, "JHD", 221},
    {"tbInputAllotForeplan", u"配送计划单", 107, "PSJH", 220},
    {"tbInputBuyIn", u"进货入库单", 201, "STOCK", 0},
    {"tbInputSalOut", u"销售出库单", 202, "SELL", 0},
    {"tbInputAllotIn", u"配送入库单", 203, "PSRK", 0},
    {"tbInputAllotOut", u"配送出库单", 204, "PSCK", 0},
    {"tbInputStockEntrust", u"委托发货单", 301, "CON", 0},
    {"tbInputRestockEntrust", u"受托收货单", 302, "SON", 0},
    {"tbInputBorrowIn", u"借　进　单", 303, "BORROW", 0},
    {"tbInputLendOut", u"借　出　单", 304, "LEND", 0},
    {"tbInputMaintainIn", u"维修入库单", 305, "WEIXIUIN", 0},
    {"tbInputMaintainOut", u"维修出库单", 306, "WEIXIUOUT", 0},
};

// Shop requests and distribution plans come in whole through the order picker; every other
// item imports open lines through the source-bill picker.
bool importsWholeBill(int tag) { return tag == 106 || tag == 107; }

// An action without this property reads as tag 0, which no entry of kSourceItems uses.
const char* kTagProperty = "tag";

QString tellAnswer(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
    return answer;
}

// Hand-over columns of the picker (the source-line grid).
enum : int {
    // The numbers are column positions in the picker's grid and have to match what the picker
    // writes there. hoFigures is the first of six neighbouring columns, 26 to 31. Columns without
    // a name here are still passed on to ImportSourceRow with the rest of the line.
    hoWare = 1, hoStock = 2, hoQty = 3, hoDiscount = 4, hoCostPrice = 5, hoPrice = 6, hoDiscPrice = 7, hoTaxPrice = 8,
    hoBlock = 9, hoProduce = 10, hoOverdue = 11, hoGerm = 12, hoInspect = 13, hoTaxRate = 16, hoMemo = 17,
    hoBillId = 18, hoBillType = 19, hoDetailId = 20, hoPosition = 21, hoReferRate = 22, hoReferQty = 23,
    hoCostingMode = 24, hoWareNumber = 25, hoFigures = 26, hoUnitNo = 32, hoUnitId = 33, hoUnitName = 34,
    hoUnitRate = 35, hoCouponNo = 36, hoCouponSum = 37, hoTicketQty = 38, hoTicketPrice = 39, hoTicketSum = 40,
    hoTicketDiff = 41, hoRetail = 43
};

// Each imported row takes the serials of the source line it came from (1093 gives every line's
// serial text). Only the imported rows are touched: rows already in the bill keep theirs. A source
// that cannot be read leaves its rows without serials.
void carrySourceSerials(TStringExGrid* grid, std::vector<ycb::bills::BillRow>& rows, const std::vector<int>& imported,
                        const QString& stateLetter)
{
    QHash<int, QHash<int, QString>> bySource; // source bill -> source line -> serial text
    for (int row : imported) {
        const ycb::bills::BillRow& r = rows[size_t(row)];
        // Rows without a source bill are passed over, and each source bill is loaded once however
        // many rows came from it.
        if (r.SourceMasterID <= 0 || bySource.contains(r.SourceMasterID))
            continue;
        // The entry is made before the load, so a bill that fails is not tried again for its other
        // rows; its empty map then gives them empty serials.
        QHash<int, QString>& serials = bySource[r.SourceMasterID];
        TClientDataSet lines;
        try {
            if (ycb::bills::frame::LoadBillLines(ycb::GetBillTableTag(stateLetter, r.SourceBillType), r.SourceMasterID, lines) < 0
                || !lines.Active())
                continue;
        } catch (const ServerError&) {
            continue;
        }
        if (!lines.FindField(QStringLiteral("SerialList")))
            continue;
        for (lines.First(); !lines.Eof(); lines.Next()) {
            const QString text = lines.FieldByName(QStringLiteral("SerialList")).AsString();
            // Empty texts need no entry, since the lookup below returns an empty text for a
            // missing line anyway.
            if (!text.isEmpty())
                serials.insert(int(lines.FieldByName(QStringLiteral("BillDetailID")).AsInteger()), text);
        }
    }
    // The column is looked up once for all rows. When the layout lacks it, the serials still go
    // into the records and only the cells are left alone.
    const int serialColumn = ycb::bills::BillColumn(59);
    const bool shown = grid->GetColByColIndex(serialColumn) >= 0;
    for (int row : imported) {
        ycb::bills::BillRow& r = rows[size_t(row)];
        // A source bill or line that was not found yields an empty text, which replaces whatever
        // the row held. The record keeps at most 10000 characters of the raw text, while the cell
        // gets the formatted form.
        r.SerialText = bySource.value(r.SourceMasterID).value(r.SourceDetailID).left(10000);
        if (shown)
            grid->SetGridCell(serialColumn, row, ycb::entry::FormatSerialNoText(r.SerialText));
    }
}

} // namespace

// An unknown tag gives an empty prefix, which tbInputBuyInClick takes as the sign to stop.
QString TfrmBaseBillForm::SourceBillPrefix(int tag)
{
    for (const SourceItem& i : kSourceItems)
        if (i.tag == tag)
            return QString::fromLatin1(i.prefix);
    return QString();
}

// Gives null for an unknown tag and also as long as ShowSourceBillItems has not built the menu, so
// callers test the result before they read its caption.
QAction* TfrmBaseBillForm::SourceBillItem(int tag) const
{
    for (QAction* a : tbInputBillMenu->actions())
        if (a->property(kTagProperty).toInt() == tag)
            return a;
    return nullptr;
}

// The first call builds every item of the table, and later calls only change which ones are
// visible. A form can therefore call this again with other tags without connecting an item twice.
void TfrmBaseBillForm::ShowSourceBillItems(const QList<int>& tags)
{
    if (tbInputBillMenu->actions().isEmpty()) {
        for (const SourceItem& i : kSourceItems) {
            QAction* a = tbInputBillMenu->addAction(QString::fromUtf16(i.caption));
            a->setObjectName(QString::fromLatin1(i.name));
            a->setProperty(kTagProperty, i.tag);
            // The lambdas hold the number by value because they run long after this loop has
            // ended.
            const int tag = i.tag;
            if (importsWholeBill(tag))
                connect(a, &QAction::triggered, this, [this, tag] { tbInputBuyConsultClick(tag); });
            else
                connect(a, &QAction::triggered, this, [this, tag] { tbInputBuyInClick(tag); });
        }
        // This stands inside the block that runs while the import menu is empty, so GridPopupMenu
        // has to exist by the first call for the item to be added.
        if (GridPopupMenu && !nMenuSourceBill) {
            nMenuSourceBill = GridPopupMenu->addAction(QStringLiteral("查看原始订单"));
            nMenuSourceBill->setObjectName(QStringLiteral("nMenuSourceBill"));
            connect(nMenuSourceBill, &QAction::triggered, this, [this] { nMenuSourceBillClick(); });
        }
    }
    // The button follows its items: with an empty tag list, or with tags the table does not have,
    // nothing is visible and the button is hidden too.
    bool any = false;
    for (QAction* a : tbInputBillMenu->actions()) {
        const int tag = a->property(kTagProperty).toInt();
        const bool shown = tags.contains(tag);
        a->setVisible(shown);
        any = any || shown;
    }
    tbInputBill->setVisible(any);
}

// Expects the caller to have put the prefix and the receiving grid into SourceRowsPick. The source
// lines arrive in that grid, the header values in the other fields of SourceRowsPick. A cancelled
// pick returns false before any of those fields or the grid mode are changed.
bool TfrmBaseBillForm::SelectSourceRows()
{
    TSourceBillPick p;
    p.rightNumber = 405;
    p.mode = 1;
    p.kind = SourceRowsPick.prefix;
    p.companyId = GetCompanyID();
    p.handOver = SourceRowsPick.grid;
    // Partner, person and stock travel both ways: the form's present ids go in here, and the same
    // fields are read back below as the result of the pick.
    p.clientId = ClientID;
    p.personId = PersonID;
    p.stockId = StockID;
    if (!SelectSourceBills(p))
        return false;
    TSourceRowsPick& r = SourceRowsPick;
    r.billIds = p.billIds;
    r.billNumbers = p.billNumbers;
    r.clientId = p.clientId;
    r.clientName = p.clientName;
    r.payeeId = p.payeeId;
    r.payeeName = p.payeeName;
    r.personId = p.personId;
    r.personName = p.personName;
    r.freightId = p.freightId;
    r.freightName = p.freightName;
    r.stockId = p.stockId;
    r.stockName = p.stockName;
    r.branchId = p.branchId;
    r.branchName = p.branchName;
    r.summary = p.summary;
    r.memo = p.memo;
    r.additionalNote = p.additionalNote;
    r.couponNumber = p.couponNumber;
    r.couponTotal = p.couponTotal;
    r.shopState = p.shopState;
    r.gridMode = p.gridMode;
    r.sourceBillType = p.sourceBillType;
    // The colour/size profiles take the lines in the grid mode they were stored in.
    const QString industry = AppInfo().IndustryCode;
    // Only modes 1 to 4 are accepted, and an equal mode needs no conversion: lines stored in mode
    // 2 convert a window in mode 4, but leave one in mode 2 alone. This has to happen before the
    // caller works out its column numbers and fills rows, as both depend on the layout.
    if ((industry == QLatin1String("FZ") || industry == QLatin1String("MY")) && p.gridMode >= 1 && p.gridMode <= 4
        && p.gridMode != GridMode)
        ycb::bills::ConvertBillGridMode(*this, BillType, p.gridMode, GridMode);
    return true;
}

// Runs the line import from pick to totals. The picked header values fill empty fields, the source
// lines go into free rows and are recalculated one by one, then colour/size quantities, serials
// and totals follow for the bill as a whole. For orders the payment, discount and carriage come
// last. A bill opened for viewing, an unknown tag or a cancelled pick ends it before the bill's
// header or rows are touched.
void TfrmBaseBillForm::tbInputBuyInClick(int tag)
{
    if (OpenMode == QLatin1Char('I'))
        return;
    const QString prefix = SourceBillPrefix(tag);
    if (prefix.isEmpty())
        return;
    MainGrid->setFocus();
    // The picker fills this hidden grid through the pointer in SourceRowsPick. The grid lives on
    // the stack, so that pointer may be used only while this method runs.
    TStringExGrid sourceGrid;
    sourceGrid.hide();
    // Starts from an empty record so that nothing of an earlier pick is carried into this one.
    SourceRowsPick = TSourceRowsPick();
    SourceRowsPick.prefix = prefix;
    SourceRowsPick.grid = &sourceGrid;
    if (!SelectSourceRows())
        return;
    const TSourceRowsPick pick = SourceRowsPick;
    // Replaces the ids of an earlier import. Empty parts are dropped, so "12,,15" gives 12 and 15.
    SourceBillIDs = pick.billIds.split(u',', Qt::SkipEmptyParts);

    // Header: a value already there stays; the id goes with the name it shows.
    struct HeaderValue {
        // The id is a pointer to the form's own member, written when the field is filled; it is
        // null for fields that are text only.
        const char* edit;
        QString* id;
        QString pickedId, text;
    };
    const HeaderValue header[] = {
        {"Client_Edit", &ClientID, pick.clientId, pick.clientName},
        {"Payee_edit", &PayeeID, pick.payeeId, pick.payeeName},
        {"person_edit", &PersonID, pick.personId, pick.personName},
        {"Freight_Edit", &FreightID, pick.freightId, pick.freightName},
        {"stock_edit", &StockID, pick.stockId, pick.stockName},
        {"project_edit", &projectid, pick.branchId, pick.branchName},
        {"comment_edit", nullptr, QString(), pick.additionalNote},
        {"edt_MemoOne", nullptr, QString(), pick.memo},
    };
    // The edits are collected once and then found by object name, case ignored. A form may lack
    // some of them, so every use of editNamed has to allow for null.
    const QList<TExEdit*> edits = findChildren<TExEdit*>();
    auto editNamed = [&](const char* name) -> TExEdit* {
        for (TExEdit* e : edits)
            if (e->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return e;
        return nullptr;
    };
    for (const HeaderValue& h : header) {
        TExEdit* e = editNamed(h.edit);
        // The visible text decides whether a field is free. Where the form has no such edit, its
        // id is not taken over either, so an id is not set here without the name that goes with
        // it.
        if (!e || !e->text().isEmpty() || h.text.isEmpty())
            continue;
        e->setText(h.text);
        if (h.id)
            *h.id = h.pickedId;
        const bool partner = qstrcmp(h.edit, "Client_Edit") == 0 || qstrcmp(h.edit, "Payee_edit") == 0;
        // A newly filled partner also needs its balances shown. The payee comes after the client
        // in the table, so when both are filled, the payee's figures are the ones that remain.
        if (partner && !h.pickedId.isEmpty() && edtReceive && edtPreReceive) {
            TClientDataSet ds;
            const int code = PrepareSQLInto(
                ds, QStringLiteral("SELECT ReceiveSumTo - PayableSumTo AS Receive, PreReceiveSumTo - PrePayableSumTo AS PreReceive "
                                   "FROM AAAAABW WHERE ClientID = %1 AND CompanyID = %2")
                        .arg(QuotedSql(h.pickedId), QuotedSql(GetCompanyID())));
            // A failed query or a partner without a balance row shows as zero and does not stop
            // the import.
            double receive = 0, preReceive = 0;
            if (code >= 0 && ds.Active() && !ds.IsEmpty()) {
                ds.First();
                receive = ds.FieldByName(QStringLiteral("Receive")).AsFloat();
                preReceive = ds.FieldByName(QStringLiteral("PreReceive")).AsFloat();
            }
            // The query gives receivable less payable, so a debt to the partner is negative. With
            // receivable 0 and payable 500 it returns -500; under a label that says 应付 the sign is
            // turned and 500 is shown.
            const bool payable = lblReceive && lblReceive->text().contains(QStringLiteral("应付"));
            edtReceive->setText(RoundByKindText(dkAmount, payable ? -receive : receive));
            edtPreReceive->setText(RoundByKindText(dkAmount, payable ? -preReceive : preReceive));
        }
    }
    // Unlike the fields above, the summary is extended even when it already has text. A picked
    // summary "A", a present text "B" and bill number "N1" give "A |B 选:N1", and each further
    // import adds to that.
    if (TExEdit* summary = editNamed("base_edit"))
        summary->setText(pick.summary + QStringLiteral(" |") + summary->text() + QStringLiteral(" 选:") + pick.billNumbers);

    // Option 168: lines taken from an order keep the quantity the order gave them.
    if ((prefix == QLatin1String("JHD") || prefix == QLatin1String("SHD")) && SysOption(168)) {
        // JHD can only mean the purchase order item (103) at this point, since 106, which shares
        // the prefix, runs through tbInputBuyConsultClick. The flags are set before
        // SetBillReadOnly is called, which gets true only for a bill in state D.
        CanEditGrid = false;
        CanEditQty = true;
        CanEditPrice = true;
        CanEditPosition = true;
        SetBillReadOnly(BillState == QLatin1Char('D'));
    }

    // Columns are logical: a colour/size layout moves those after column 15.
    const int qtyColumn = ycb::bills::BillColumn(17);
    auto has = [this](int col) { return MainGrid->GetColByColIndex(ycb::bills::BillColumn(col)) >= 0; };
    // put reads this variable by reference, so it has to hold the target row before the first cell
    // of a line is written.
    int curRow = 0;
    auto put = [&](int col, const QString& text) {
        // Layouts differ in their columns, and a value whose column is absent is dropped from the
        // grid without notice. Values the bill needs regardless are therefore stored in the
        // BillRow too.
        if (has(col))
            MainGrid->SetGridCell(ycb::bills::BillColumn(col), curRow, text);
    };
    // A column of width 0 is still in the grid but counts as hidden, so has alone would not be
    // enough here.
    const bool auxShown = [&] {
        const int pos = MainGrid->GetColByColIndex(ycb::bills::BillColumn(16));
        return pos >= 0 && MainGrid->GetColWidths(pos) > 0;
    }();
    // Bill rows start at 1, so 0 means that no line has been imported yet.
    int firstRow = 0;
    std::vector<int> imported;
    int j = 1;
    const int sourceRows = sourceGrid.RowCount();
    // Two positions advance side by side: row over the bill's rows, j over the source lines. With
    // rows 1 and 3 in use, two source lines go into rows 2 and 4. The loop ends when either side
    // runs out, so lines for which no free row is left are not taken.
    for (int row = 1; row < MainGrid->RowCount() && row < int(BillRows.size()) && j < sourceRows; ++row) {
        // A row counts as taken if its record is in use or if something stands in its first
        // column, so text typed but not yet resolved to a ware is not overwritten.
        if (BillRows[size_t(row)].isUsed() || !MainGrid->GetGridCell(1, row).trimmed().isEmpty())
            continue;
        // The next source line that still names goods fills this row; a ware that is gone is
        // reported and its line skipped.
        bool filled = false;
        while (!filled && j < sourceRows) {
            // The line is used up before it is checked. Each continue below thus moves on to the
            // next source line while the bill row stays free for it, and no gap is left in the
            // bill.
            const int s = j++;
            auto src = [&](int col) { return sourceGrid.Cells(col, s); };
            const QString wareId = src(hoWare).trimmed();
            if (wareId.isEmpty())
                continue;
            // Stays on while the cells of the row are written, and goes off only for the single
            // recalculation at the end of the row.
            SuspendRecalc = true;
            CurCol = qtyColumn;
            curRow = row;
            MainGrid->SetRow(row);
            TClientDataSet ware;
            int found = -1;
            // Both failures are reported separately: a server error here, an unknown ware by the
            // test after it. In either case the import goes on with the next line.
            try {
                found = ycb::SrvLoadBasicRow(GetUserID(), GetCompanyID(), QLatin1Char('P'), wareId, ware);
            } catch (const ServerError&) {
                tellAnswer(QStringLiteral("提示信息"), QStringLiteral("数据库打开失败！"));
                continue;
            }
            if (found < 0 || !ware.Active() || ware.IsEmpty()) {
                tellAnswer(QStringLiteral("提示信息"), QStringLiteral("数据库中没有符合条件的记录！"));
                continue;
            }
            ware.First();
            auto wf = [&](const char* name) {
                TField* f = ware.FindField(QString::fromLatin1(name));
                return f ? f->AsString() : QString();
            };
            // The record is cleared before anything is assigned, so values left from an earlier
            // use of the row cannot mix with the new line.
            ycb::bills::BillRow& r = BillRows[size_t(row)];
            r.clear();
            put(1, wf("CodeName"));
            put(2, wf("LongName"));
            put(6, wf("BarCode"));
            put(7, wf("Standard"));
            put(8, wf("WareType"));
            put(9, wf("BrandName"));
            put(10, wf("ProducingArea"));
            // A shelf life of 0 days is shown as an empty cell.
            put(50, wf("UsefulLifeDay") == QLatin1String("0") ? QString() : wf("UsefulLifeDay"));
            r.SelfID = wareId;
            r.ParentID = wf("ParentID");
            r.IndexID = wf("IndexID").toInt();
            r.BarCode = wf("BarCode").left(30);
            r.StrictSerial = wf("StrictSerial").toInt();
            r.MaxColorCount = wf("MaxColorCount").toInt();
            r.MaxSizeCount = wf("MaxSizeCount").toInt();

            r.StockID = src(hoStock);
            // The record keeps the id and the grid shows the name. An empty id skips the lookup
            // and empties the cell.
            put(3, r.StockID.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAAEO"), r.StockID));
            const QString quantity = src(hoQty);
            put(17, quantity);
            put(22, src(hoDiscount));
            put(20, src(hoPrice));
            put(23, src(hoDiscPrice));
            put(27, src(hoTaxPrice));
            r.BlockNumber = src(hoBlock);
            put(13, r.BlockNumber);
            r.ProduceDate = src(hoProduce);
            put(12, r.ProduceDate);
            r.OverdueDate = src(hoOverdue);
            put(51, r.OverdueDate);
            r.GermNumber = src(hoGerm);
            put(52, r.GermNumber);
            r.InspectNO = src(hoInspect);
            put(53, r.InspectNO);
            put(25, src(hoTaxRate));
            put(45, src(hoMemo));
            r.SourceMasterID = src(hoBillId).toInt();
            r.SourceBillType = src(hoBillType).toInt();
            r.SourceDetailID = src(hoDetailId).toInt();
            r.BillDetailID = r.SourceDetailID;
            r.PositionID = src(hoPosition);
            put(4, r.PositionID.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAADI"), r.PositionID));
            put(18, src(hoReferRate));
            put(19, src(hoReferQty));
            r.CostingMode = src(hoCostingMode).toInt();
            // Source columns 26 to 31 go to bill columns 39 to 44 in the same order.
            for (int i = 0; i < 6; ++i)
                put(39 + i, src(hoFigures + i));
            // Without a unit column the unit fields are not taken from the source, and the record
            // keeps what clear() left there.
            if (has(11)) {
                r.UnitNo = src(hoUnitNo).toInt();
                r.UnitID = src(hoUnitId);
                put(11, src(hoUnitName));
                r.UnitRate = ParseFloat(src(hoUnitRate));
                // An empty or unreadable rate parses to 0, which would make the row's quantity
                // conversion meaningless, so it becomes 1.
                if (r.UnitRate == 0)
                    r.UnitRate = 1.0;
            }
            put(60, src(hoCouponNo));
            put(61, src(hoCouponSum));
            put(31, src(hoTicketQty));
            put(32, src(hoTicketPrice));
            put(33, src(hoTicketSum));
            put(34, src(hoTicketDiff));
            // Column 42 of the picker's rows holds the line's PromoteID, not a discount mark: the
            // row keeps its own mark.
            put(35, src(hoRetail));
            // Column 16 gets the quantity in the larger unit: 24 at a rate of 12 gives 2. At a
            // rate of 1 it would only repeat the quantity and is left out.
            if (auxShown && r.UnitRate > 1)
                put(16, RoundByKindText(dkQuantity, ParseFloat(quantity) / r.UnitRate));
            // Outgoing bills of batch-costed goods keep the batch the source took.
            r.WareNumber = ycb::bills::IsBillTypeInGroup(BillType, 1) && r.CostingMode == 3
                               ? src(hoWareNumber).toInt()
                               : -9999;
            // Lines from BORROW bills in costing mode 1 or 2 come in at cost 0; all others keep
            // the cost of the source line.
            r.CostPrice = prefix == QLatin1String("BORROW") && (r.CostingMode == 1 || r.CostingMode == 2)
                              ? 0.0
                              : ParseFloat(src(hoCostPrice));
            r.Quantity = ParseFloat(quantity);
            // The complete source line is passed on, with list index equal to picker column.
            // ImportSourceRow runs after the common cells are filled and before the recalculation,
            // so what it changes is included in the row's figures.
            QVariantList values;
            for (int c = 0; c < sourceGrid.ColCount(); ++c)
                values << sourceGrid.Cells(c, s);
            ImportSourceRow(MainGrid, BillRows, values, row);
            MainGrid->SetColByColIndex(qtyColumn);
            // The form's own idea of the current cell is set to the quantity cell of this row, and
            // the text of the previously edited cell is dropped so that it cannot be taken for
            // this one.
            CurRow = row;
            CurCol = qtyColumn;
            CellText.clear();
            SuspendRecalc = false;
            RecalcBillRow(MainGrid, BillRows, qtyColumn, true);
            filled = true;
            imported.push_back(row);
            if (firstRow == 0)
                firstRow = row;
        }
    }
    // Recalculation is off again for the closing steps; every way out from here on has to switch
    // it back on.
    SuspendRecalc = true;
    CurCol = 1;
    // Set even if no row was filled, since the header may have changed all the same.
    BillChanged = true;
    const bool fromOrder = tag >= 101 && tag <= 107;
    const QString industry = AppInfo().IndustryCode;
    if (firstRow > 0 && (industry == QLatin1String("FZ") || industry == QLatin1String("MY"))) {
        const int lastSource = SourceBillIDs.isEmpty() ? 0 : SourceBillIDs.last().toInt();
        const QString tableTag = ycb::GetBillTableTag(fromOrder ? QStringLiteral("O") : QStringLiteral("D"), pick.sourceBillType);
        // Has to wait until the rows are in place, because it works on the filled records from the
        // first imported row on.
        ycb::bills::LoadBillColorSizes(GridMode, lastSource, tableTag, 1, 1001, firstRow, BillRows, MainGrid);
        // Only modes 2 and 3 spread sizes or colours over columns of their own. CurRow is the last
        // row filled, so the columns are set up for that one.
        if (GridMode == 2 || GridMode == 3)
            ycb::bills::RefreshColorSizeColumns(MainGrid, BillRows, GridMode, CurRow, 0);
    }
    carrySourceSerials(MainGrid, BillRows, imported, fromOrder ? QStringLiteral("O") : QStringLiteral("D"));
    // The totals are summed before the order's payment lines are read, because the discount rate
    // below divides by TotalWithTax.
    SumBillTotals(MainGrid, BillRows);

    // An order's payment, discount and carriage come along with its lines.
    if (fromOrder && !SourceBillIDs.isEmpty()) {
        TClientDataSet source;
        const int found = ycb::source::SrvLoadSourceBill(GetTextItem(pick.billIds, 1, QLatin1Char(',')).toLongLong(), source);
        if (found < 0 || !source.Active() || source.IsEmpty()) {
            const QAction* item = SourceBillItem(tag);
            const QString caption = item ? item->text() : QString();
            QString answer;
            ShowMessageForm(QStringLiteral("错误"),
                            QStringLiteral("调") + caption + QStringLiteral("出错，请检查该") + caption
                                + QStringLiteral("是否录入正确！"),
                            QStringLiteral("myok"), answer, QStringLiteral("stop"));
            // The imported lines stay in the bill. Only the payment part is given up, and
            // recalculation is switched on again before leaving.
            SuspendRecalc = false;
            TakeGridCell();
            return;
        }
        // The payment data are lines of the same bill, told apart by Orientation: 1010 is the
        // account and the amount paid, 1014 the carriage, 1011 the discount. If a kind occurs more
        // than once, the last line wins.
        for (source.First(); !source.Eof(); source.Next()) {
            const int orientation = int(source.FieldByName(QStringLiteral("Orientation")).AsInteger());
            const double sum = source.FieldByName(QStringLiteral("SumTo")).AsFloat();
            if (orientation == 1010) {
                AccountID = source.FieldByName(QStringLiteral("AccountID")).AsString();
                if (TExEdit* e = editNamed("Account_edit"))
                    e->setText(ycb::GetLongNameByID(QStringLiteral("AAAAAMF()"), AccountID));
                if (TExEdit* e = editNamed("Money_edit"))
                    e->setText(RoundByKindText(dkAmount, sum));
                MultiPay = false;
            } else if (orientation == 1014) {
                if (TExEdit* e = editNamed("edtCarriage"))
                    e->setText(RoundByKindText(dkAmount, sum));
            } else if (orientation == 1011) {
                if (TExEdit* e = editNamed("Preferential_Edit"))
                    e->setText(RoundByKindText(dkAmount, sum));
                // The rate is the discount's share of the total: 50 on 1000 gives 0.05. A total of
                // practically zero gives 0 and avoids the division.
                if (TExEdit* e = editNamed("edtPreferentialRate"))
                    e->setText(RoundByKindText(dkTaxRate, std::abs(TotalWithTax) > 1e-9 ? sum / TotalWithTax : 0.0));
            }
        }
    }
    SuspendRecalc = false;
    TakeGridCell();
}

// Gives 0 both for an unknown tag and for an item without an order type; the caller stops on
// either.
int TfrmBaseBillForm::WholeBillSourceType(int tag)
{
    for (const SourceItem& i : kSourceItems)
        if (i.tag == tag)
            return i.wholeBillType;
    return 0;
}

// Unlike the line import, this one reads a single order and takes everything from its dataset:
// header, ware details, goods and payment. No ware is looked up on its own, and the new lines are
// appended below the last used row instead of filling gaps.
void TfrmBaseBillForm::tbInputBuyConsultClick(int tag)
{
    // A bill shown for viewing takes no rows.
    if (OpenMode == QLatin1Char('I'))
        return;
    const int sourceType = WholeBillSourceType(tag);
    if (sourceType == 0)
        return;
    // The partner kinds the distribution bills serve.
    const int partnerKind = BillType == 222 || BillType == 223 ? 4 : BillType == 224 ? 3 : BillType == 226 ? 5 : 0;
    // Both are filled in by the order picker. The type is kept as well as the id, since every row
    // has to name the two of them as its source.
    int orderId = 0, orderType = 0;
    if (!SelectOrderBill(QLatin1Char('E'), sourceType, ClientID, partnerKind, orderId, orderType))
        return;
    MainGrid->setFocus();
    // Searches upwards from the end. With rows 1 and 4 in use the result is 4, so the import
    // starts at row 5 and rows 2 and 3 stay empty; in an empty bill it is 0 and row 1 comes first.
    int lastUsed = 0;
    for (int row = qMin(MainGrid->RowCount(), int(BillRows.size())) - 1; row >= 1; --row)
        if (BillRows[size_t(row)].isUsed() || !MainGrid->GetGridCell(1, row).trimmed().isEmpty()) {
            lastUsed = row;
            break;
        }

    TClientDataSet source;
    // The order is loaded before any field of the bill is written, so a failure here leaves header
    // and rows as they were.
    const int found = ycb::source::SrvLoadSourceBill(orderId, source);
    if (found < 0 || !source.Active() || source.IsEmpty()) {
        const QAction* item = SourceBillItem(tag);
        const QString caption = item ? item->text() : QString();
        QString answer;
        ShowMessageForm(QStringLiteral("错误"),
                        QStringLiteral("调") + caption + QStringLiteral("出错，请检查该") + caption
                            + QStringLiteral("是否录入正确！"),
                        QStringLiteral("myok"), answer, QStringLiteral("stop"));
        return;
    }
    // A missing or null field reads as empty text, and number below gives 0 for a missing field,
    // so an order without some of the columns can still be imported.
    auto text = [&](const char* name) {
        TField* f = source.FindField(QString::fromLatin1(name));
        return f && !f->IsNull() ? f->AsString() : QString();
    };
    auto number = [&](const char* name) {
        TField* f = source.FindField(QString::fromLatin1(name));
        return f ? f->AsFloat() : 0.0;
    };
    const QList<TExEdit*> edits = findChildren<TExEdit*>();
    auto editNamed = [&](const char* name) -> TExEdit* {
        for (TExEdit* e : edits)
            if (e->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return e;
        return nullptr;
    };

    // Header: only what the bill does not have yet.
    source.First();
    struct HeaderValue {
        const char* edit;
        QString* id;
        const char *idField, *nameField;
    };
    const HeaderValue header[] = {
        {"Client_Edit", &ClientID, "MasterClientID", "BLongName"},
        {"stock_edit", &StockID, "MasterStockID", "MasterStockName"},
        {"person_edit", &PersonID, "PersonID", "ELongName"},
    };
    // Here the id decides, not the visible text: a value is taken only if the bill has no id yet
    // and the order has one. The id is stored even when the form has no edit to show the name in.
    for (const HeaderValue& h : header) {
        const QString id = text(h.idField);
        if (!h.id->isEmpty() || id.isEmpty())
            continue;
        *h.id = id;
        if (TExEdit* e = editNamed(h.edit))
            e->setText(text(h.nameField));
    }
    if (TExEdit* e = editNamed("base_edit"); e && e->text().isEmpty())
        e->setText(QStringLiteral("订:") + text("Summary"));
    if (TExEdit* e = editNamed("comment_edit"); e && e->text().isEmpty())
        e->setText(text("MasterMemo"));

    // Gets the whole dataset once, before the first row. The loop below starts over with First(),
    // so it does not matter where the cursor is left.
    BeginImportSourceRows(source);

    // Columns are logical: a colour/size layout moves those after column 15.
    const int qtyColumn = ycb::bills::BillColumn(17);
    auto has = [this](int col) { return MainGrid->GetColByColIndex(ycb::bills::BillColumn(col)) >= 0; };
    // Stricter than has: a column of width 0 exists and can be written, but is not shown.
    auto shown = [this](int col) {
        const int pos = MainGrid->GetColByColIndex(ycb::bills::BillColumn(col));
        return pos >= 0 && MainGrid->GetColWidths(pos) > 0;
    };
    // The loop raises this before each line, and put follows it by reference.
    int row = lastUsed;
    auto put = [&](int col, const QString& value) {
        if (has(col))
            MainGrid->SetGridCell(ycb::bills::BillColumn(col), row, value);
    };
    // Ten characters are the length of a yyyy-mm-dd date, so a time standing after it is cut off.
    auto dateText = [&](const char* name) { return text(name).left(10); };
    const int rowLimit = qMin(MainGrid->RowCount(), int(BillRows.size()));
    int firstRow = 0;
    std::vector<int> imported;
    for (source.First(); !source.Eof(); source.Next()) {
        const int orientation = int(number("Orientation"));
        // Payment lines may stand before, between or after the goods, so they are handled inside
        // the same loop and use up no row.
        if (orientation == 1010) {
            AccountID = text("AccountID");
            if (TExEdit* e = editNamed("Account_edit"))
                e->setText(ycb::GetLongNameByID(QStringLiteral("AAAAAMF()"), AccountID));
            if (TExEdit* e = editNamed("Money_edit"))
                e->setText(RoundByKindText(dkAmount, number("SumTo")));
            MultiPay = false;
            continue;
        }
        // Lines that are not goods, or name no ware, are skipped. So are goods that no longer fit:
        // with a limit of 6 and row 3 as the last used, rows 4 and 5 are filled. The loop still
        // runs to the end, which lets a later payment line be read.
        if (orientation != 1001 || text("SelfID").isEmpty() || row + 1 >= rowLimit)
            continue;
        ++row;
        if (firstRow == 0)
            firstRow = row;
        imported.push_back(row);
        SuspendRecalc = true;
        MainGrid->SetRow(row);
        ycb::bills::BillRow& r = BillRows[size_t(row)];
        r.clear();
        r.SelfID = text("SelfID");
        r.ParentID = text("ParentID");
        r.IndexID = int(number("IndexID"));
        r.BarCode = text("BarCode").left(30);
        r.IntoPrice = 0;
        r.SourceBillType = orderType;
        r.SourceMasterID = orderId;
        // The line id lets carrySourceSerials find the serial text of exactly this source line
        // later on.
        r.SourceDetailID = int(number("BillDetailID"));
        r.BillDetailID = r.SourceDetailID;
        r.UnitNo = int(number("UnitNo"));
        r.UnitID = text("UnitID");
        r.UnitRate = number("UnitRate");
        if (r.UnitRate == 0)
            r.UnitRate = 1.0;
        r.ProduceDate = dateText("ProduceDate");
        r.BlockNumber = text("BlockNumber");
        r.OverdueDate = dateText("OverdueDate");
        r.GermNumber = text("GermNumber");
        r.InspectNO = text("InspectNO");
        r.CostingMode = int(number("CostingMode"));
        // An order names no stock batch unless it took one; outgoing batch-costed goods keep it.
        const int batch = int(number("WareNumber"));
        // All three conditions must hold for the batch to be kept; otherwise the row gets -9999,
        // the same mark the line import uses for a row without a batch of its own.
        r.WareNumber = ycb::bills::IsBillTypeInGroup(BillType, 1) && r.CostingMode == 3 && batch > 0 ? batch : -9999;
        r.CostPrice = number("CostPrice");
        r.StrictSerial = int(number("StrictSerial"));
        r.MaxColorCount = int(number("MaxColorCount"));
        r.MaxSizeCount = int(number("MaxSizeCount"));
        r.StockID = text("StockID");
        r.PositionID = text("PositionID");

        // Only what is still outstanding comes in: Quantity 10 with TOQuantity 4 gives 6. Column
        // 57 further down keeps the full 10.
        const double open = number("Quantity") - number("TOQuantity");
        r.Quantity = open;
        put(17, RoundByKindText(dkQuantity, open));
        put(18, text("ReferUnitRate"));
        put(19, text("ReferQuantity"));
        if (shown(16) && r.UnitRate > 1)
            put(16, RoundByKindText(dkQuantity, open / r.UnitRate));
        put(20, RoundByKindText(dkPrice, number("PRICE")));
        // The order holds the tax rate as a fraction and the grid shows percent, so 0.13 becomes
        // 13.
        put(25, RoundByKindText(dkTaxRate, number("TAX") * 100));
        put(22, RoundByKindText(dkDiscount, number("DISCOUNT")));
        put(11, text("uLongName"));
        put(1, text("CodeName"));
        put(2, text("LongName"));
        put(6, text("BarCode"));
        put(7, text("STANDARD"));
        put(8, text("WareType"));
        put(9, text("BrandName"));
        put(10, text("ProducingArea"));
        put(45, text("Memo"));
        put(12, r.ProduceDate);
        put(13, r.BlockNumber);
        put(50, text("UsefulLifeDay") == QLatin1String("0") ? QString() : text("UsefulLifeDay"));
        put(51, r.OverdueDate);
        put(52, r.GermNumber);
        put(53, r.InspectNO);
        put(57, RoundByKindText(dkQuantity, number("Quantity")));
        // Kept in a variable because it is written a second time after the row has been
        // recalculated from its quantity.
        const QString ticketQty = RoundByKindText(dkQuantity, number("TicketQuantity"));
        put(31, ticketQty);
        put(32, RoundByKindText(dkPrice, number("TicketPrice")));
        put(33, RoundByKindText(dkAmount, number("TicketSumTo")));
        // Both sums are compared without their signs, so bills with negative amounts give the same
        // result: -90 and -100 lead to 90 - 100, which is -10.
        put(34, RoundByKindText(dkAmount, std::abs(number("TicketSumTo")) - std::abs(number("TaxSumTo"))));
        put(35, RoundByKindText(dkPrice, number("RetailPrice")));
        put(3, r.StockID.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAAEO"), r.StockID));
        put(4, r.PositionID.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAADI"), r.PositionID));

        // Here the list follows the field order of the order's dataset, while the line import
        // passes the picker's columns. Code in ImportSourceRow has to know which of the two it was
        // given before it reads by index.
        QVariantList values;
        for (int i = 0; i < source.FieldCount(); ++i)
            values << source.Fields(i).Value();
        ImportSourceRow(MainGrid, BillRows, values, row);
        MainGrid->SetColByColIndex(qtyColumn);
        CurRow = row;
        CurCol = qtyColumn;
        CellText.clear();
        SuspendRecalc = false;
        RecalcBillRow(MainGrid, BillRows, qtyColumn, false);
        // The order matters: the recalculation from the quantity comes first, then the order's own
        // ticket quantity is put back and the row is worked out once more from column 31.
        if (shown(31)) {
            put(31, ticketQty);
            RecalcBillRow(MainGrid, BillRows, ycb::bills::BillColumn(31), false);
        }
    }
    BillChanged = true;
    const QString industry = AppInfo().IndustryCode;
    if (firstRow > 0 && (industry == QLatin1String("FZ") || industry == QLatin1String("MY"))) {
        // Suspended again while the colour/size quantities are written into rows that are already
        // calculated.
        SuspendRecalc = true;
        ycb::bills::LoadBillColorSizes(GridMode, orderId, ycb::GetBillTableTag(QStringLiteral("D"), orderType), 1, 1001,
                                       firstRow, BillRows, MainGrid);
        if (GridMode == 2 || GridMode == 3)
            ycb::bills::RefreshColorSizeColumns(MainGrid, BillRows, GridMode, CurRow, 0);
        SuspendRecalc = false;
    }
    carrySourceSerials(MainGrid, BillRows, imported, QStringLiteral("D"));
    // Replaces the list, so after a whole-bill import it names just this one order.
    SourceBillIDs = QStringList{QString::number(orderId)};
    SumBillTotals(MainGrid, BillRows);
    TakeGridCell();
}

// Opens the bill a row came from, for viewing. The direct source is preferred and the order
// recorded on the row is the fallback; a row with neither gets a message.
void TfrmBaseBillForm::nMenuSourceBillClick()
{
    const int row = MainGrid->Row();
    // Row 0 holds the captions, and the grid may have more rows than there are records.
    if (row <= 0 || size_t(row) >= BillRows.size())
        return;
    const ycb::bills::BillRow& r = BillRows[size_t(row)];
    if (r.SourceMasterID >= 1)
        ycb::bills::OpenBillByType(this, r.SourceBillType, r.SourceMasterID, QChar(), QLatin1Char('I'), 0, {});
    else if (r.OrderMasterID >= 1)
        ycb::bills::OpenBillByType(this, r.OrderBillType, r.OrderMasterID, QChar(), QLatin1Char('I'), 0, {});
    else
        tellAnswer(QStringLiteral("提示信息"), QStringLiteral("此行商品没有可追查的原始订货单据！"));
}
