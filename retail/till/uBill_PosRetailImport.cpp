// Goods from other bills: 调处方单 takes the lines of source bills chosen in the source-bill
// picker into the empty rows of the till; 调零售单 takes a posted retail sale as the source of
// the bill on the till.
#include "retail/till/uBill_PosRetail.h"

#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/framework/BillColorSize.h"
#include "bills/framework/BillFrameCalls.h"
#include "bills/framework/BillRowMerge.h"
#include "bills/framework/BillTypeFamilies.h"
#include "core/lookup/BillTypes.h"
#include "bills/source/SourceBillCalls.h"
#include "bills/source/uQueryCommBuyAndSals.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/lookup/LookupCalls.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "retail/till/uQueryLoadRetailBill.h"

namespace tillimport {

// The picker's hand-over grid, by column.
enum : int {
    // Plain int enumerators, so they go straight into lines.Cells. They must match the columns the
    // picker fills; a number missing from the list is a column this import does not read.
    hoWare = 1, hoStock = 2, hoQty = 3, hoDiscount = 4, hoPrice = 6, hoBlock = 9, hoProduce = 10, hoTaxRate = 16, hoMemo = 17,
    hoBillId = 18, hoBillType = 19, hoDetailId = 20, hoPosition = 21, hoReferRate = 22, hoReferQty = 23, hoCostingMode = 24,
    hoUnitNo = 32, hoUnitId = 33, hoUnitName = 34, hoUnitRate = 35
};

// tag is what the menu command passes and kind is the code handed to the picker. order marks
// sources whose serials are read under state "O" and which are read back from the server at the
// end.
struct SourceKind {
    int tag;
    const char* kind;
    bool order;
};

// Tags have to stay unique, because the search in tbInputOrderBillClick runs through the whole
// table and a later match would replace an earlier one. Kinds may repeat: 103 and 106 both ask the
// picker for "JHD".
constexpr SourceKind kSourceKinds[] = {{101, "JHX", true},    {102, "JHJ", true},    {103, "JHD", true},   {104, "SHB", true},
                                       {105, "SHD", true},    {106, "JHD", true},    {107, "PSJH", true},  {201, "STOCK", false},
                                       {202, "SELL", false},  {203, "PSRK", false},  {204, "PSCK", false}, {301, "CON", false},
                                       {302, "SON", false},   {303, "BORROW", false}, {304, "LEND", false}, {500, "XCD", false}};

void say(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer);
}

// Each imported row takes the serials of its source line; a source that cannot be read leaves
// its rows without.
void carrySerials(TfrmBillPosRetail& f, const std::vector<int>& imported, const QString& state)
{
    // Filled in a first pass over the rows and read in a second, so ten rows from one source bill
    // cost one load instead of ten.
    QHash<int, QHash<int, QString>> bySource; // source bill -> source line -> serial text
    for (int row : imported) {
        const ycb::bills::BillRow& r = f.Rows[size_t(row)];
        if (r.SourceMasterID <= 0 || bySource.contains(r.SourceMasterID))
            continue;
        // The entry is made before the load, so a bill that fails stays in the hash with no
        // serials and is not tried again for its other rows.
        QHash<int, QString>& serials = bySource[r.SourceMasterID];
        TClientDataSet lines;
        try {
            // The order of the tests matters: the field is looked up only on an open data set, and
            // the loop below relies on SerialList being there.
            if (ycb::bills::frame::LoadBillLines(ycb::GetBillTableTag(state, r.SourceBillType), r.SourceMasterID, lines) < 0 || !lines.Active()
                || !lines.FindField(QStringLiteral("SerialList")))
                continue;
        } catch (const std::exception&) {
            continue;
        }
        for (lines.First(); !lines.Eof(); lines.Next())
            serials.insert(int(lines.FieldByName(QStringLiteral("BillDetailID")).AsInteger()),
                           lines.FieldByName(QStringLiteral("SerialList")).AsString());
    }
    for (int row : imported) {
        ycb::bills::BillRow& r = f.Rows[size_t(row)];
        // value() gives an empty text for an unknown bill or line, so such a row has its serial
        // text emptied, not left as it was. The record keeps the raw text, cut to the limit;
        // column 59 gets the formatted one.
        r.SerialText = bySource.value(r.SourceMasterID).value(r.SourceDetailID).left(ycb::bills::kSerialTextLimit);
        if (f.hasColumn(59))
            f.setCell(59, row, ycb::entry::FormatSerialNoText(r.SerialText));
    }
}

} // namespace tillimport

// Loads the goods record and writes its master data into the row. On false the user has had a
// message and the row is untouched, so the caller can try its next source line in the same row.
bool TfrmBillPosRetail::FillImportedRow(const QString& wareId, int row)
{
    TClientDataSet ware;
    int found = -1;
    try {
        found = ycb::SrvLoadBasicRow(GetUserID(), GetCompanyID(), QLatin1Char('P'), wareId, ware);
    } catch (const std::exception&) {
        tillimport::say(QStringLiteral("数据库打开失败！"));
        return false;
    }
    if (found < 0 || !ware.Active() || ware.IsEmpty()) {
        tillimport::say(QStringLiteral("数据库中没有符合条件的记录！"));
        return false;
    }
    ware.First();
    const auto wf = [&ware](const char* name) { return FieldText(ware, name); };
    ycb::bills::BillRow& r = Rows[size_t(row)];
    // Cleared only once the goods are known to exist. The caller's source fields (unit, batch,
    // stock, source ids) must be set after this call, or they would be wiped here.
    r.clear();
    setCell(1, row, wf("CodeName"));
    setCell(2, row, wf("LongName"));
    setCell(6, row, wf("BarCode"));
    setCell(7, row, wf("Standard"));
    setCell(8, row, wf("WareType"));
    setCell(9, row, wf("BrandName"));
    setCell(10, row, wf("ProducingArea"));
    setCell(50, row, wf("UsefulLifeDay") == QLatin1String("0") ? QString() : wf("UsefulLifeDay"));
    // The goods' own retail price goes to column 35; the price of the source line is written to
    // column 20 by the caller.
    setCell(35, row, RoundByKindText(2, ParseFloat(wf("PriceRetail"))));
    r.SelfID = wareId;
    r.ParentID = wf("ParentID");
    r.IndexID = wf("IndexID").toInt();
    r.StrictSerial = wf("StrictSerial").toInt();
    r.MaxColorCount = wf("MaxColorCount").toInt();
    r.MaxSizeCount = wf("MaxSizeCount").toInt();
    return true;
}

// Finds the source kind for the tag, lets the user pick bills, fills empty rows from the hand-over
// grid, then loads colour sizes and serials for those rows and recalculates the totals.
void TfrmBillPosRetail::tbInputOrderBillClick(int tag)
{
    using namespace tillimport;
    if (EditMode == QLatin1Char('I') || MainGrid->ReadOnly())
        return;
    const SourceKind* source = nullptr;
    for (const SourceKind& k : kSourceKinds)
        if (k.tag == tag)
            source = &k;
    if (!source)
        return;
    MainGrid->setFocus();
    // A hidden grid that lives only for this call. The picker writes into it through
    // pick.handOver, so whatever the till needs has to be copied out before the method returns.
    TStringExGrid lines;
    lines.hide();
    TSourceBillPick pick;
    pick.rightNumber = 405;
    pick.mode = 1;
    pick.kind = QString::fromLatin1(source->kind);
    pick.companyId = GetCompanyID();
    pick.handOver = &lines;
    pick.clientId = ClientID;
    pick.personId = PersonID;
    pick.stockId = StockID;
    // Leaving the picker without a choice ends here, before any field of the bill has been
    // changed.
    if (!SelectSourceBills(pick))
        return;
    SourceKeyText = pick.billIds;
    // The source's buyer and employee come over; a box the cashier filled keeps its text.
    if (!pick.clientId.isEmpty())
        ClientID = pick.clientId;
    if (!pick.personId.isEmpty())
        PersonID = pick.personId;
    const QPair<TExEdit*, QString> header[] = {
        {Client_Edit, pick.clientName}, {person_edit, pick.personName}, {stock_edit, pick.stockName}, {comment_edit, pick.summary}};
    for (const auto& h : header)
        if (h.first->text().trimmed().isEmpty())
            h.first->setText(h.second);
    int s = 1;
    const int count = lines.RowCount();
    std::vector<int> imported;
    for (int row = 1; row < MainGrid->RowCount() && size_t(row) < Rows.size() && s < count; ++row) {
        // A row counts as free only if it has neither a goods id nor a name. Occupied rows are
        // stepped over without using up a source line.
        if (!Rows[size_t(row)].SelfID.isEmpty() || !cell(2, row).isEmpty())
            continue;
        bool filled = false;
        while (!filled && s < count) {
            const int line = s++;
            const auto src = [&lines, line](int col) { return lines.Cells(col, line); };
            const QString wareId = src(hoWare).trimmed();
            if (wareId.isEmpty() || !FillImportedRow(wareId, row))
                continue;
            filled = true;
            ycb::bills::BillRow& r = Rows[size_t(row)];
            MainGrid->SetRow(row);
            setCell(0, row, QString::number(row));
            setCell(17, row, src(hoQty));
            setCell(18, row, src(hoReferRate));
            setCell(19, row, src(hoReferQty));
            setCell(20, row, src(hoPrice));
            if (hasColumn(25))
                setCell(25, row, src(hoTaxRate));
            if (hasColumn(22))
                setCell(22, row, src(hoDiscount));
            if (hasColumn(11)) {
                setCell(11, row, src(hoUnitName));
                r.UnitNo = src(hoUnitNo).toInt();
                r.UnitID = src(hoUnitId);
                r.UnitRate = ParseFloat(src(hoUnitRate));
                // An empty or unreadable rate parses to 0 and becomes 1, which also keeps the
                // division below from dividing by zero.
                if (r.UnitRate == 0)
                    r.UnitRate = 1;
                // Column 16 holds the quantity in the larger unit: 24 pieces at a rate of 12 show
                // as 2. At a rate of 1 it is not written.
                if (hasColumn(16) && r.UnitRate > 1)
                    setCell(16, row, RoundByKindText(1, ParseFloat(src(hoQty)) / r.UnitRate));
            }
            r.CostingMode = src(hoCostingMode).toInt();
            r.ProduceDate = src(hoProduce);
            r.BlockNumber = src(hoBlock);
            setCell(12, row, r.ProduceDate);
            setCell(13, row, r.BlockNumber);
            r.SourceMasterID = src(hoBillId).toInt();
            r.SourceBillType = src(hoBillType).toInt();
            r.SourceDetailID = src(hoDetailId).toInt();
            r.BillDetailID = r.SourceDetailID; // the source line the colour and size loading looks for
            r.StockID = src(hoStock);
            setCell(3, row, r.StockID.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAAEO"), r.StockID));
            r.PositionID = src(hoPosition);
            setCell(45, row, src(hoMemo));
            // Runs after the cells and unit fields of the row are set, since it works on the
            // finished row. The bill totals wait until all rows are in.
            RecalcRetailRow(row, false);
            imported.push_back(row);
        }
    }
    if (!imported.empty()) {
        const ycb::bills::BillRow& last = Rows[size_t(imported.back())];
        ycb::bills::LoadBillColorSizes(ColorSizeGridMode, last.SourceMasterID, ycb::GetBillTableTag(QStringLiteral("D"), last.SourceBillType), 1,
                                       1001, imported.front(), Rows, MainGrid);
        tillimport::carrySerials(*this, imported, source->order ? QStringLiteral("O") : QStringLiteral("D"));
    }
    // An order source the server cannot read back was not taken as it should have been.
    if (source->order) {
        TClientDataSet check;
        // This only reports: rows already imported stay on the bill. The message takes its wording
        // from the menu item's caption, so renaming the item changes the text too.
        if (ycb::source::SrvLoadSourceBill(GetTextItem(SourceKeyText, 1, QLatin1Char(',')).toLongLong(), check) < 0 || check.IsEmpty()) {
            const QString caption = tbInputOrderBill->text();
            QString answer;
            ShowMessageForm(QStringLiteral("错误"), QStringLiteral("调") + caption + QStringLiteral("出错，请检查该") + caption + QStringLiteral("是否录入正确！"),
                            QStringLiteral("myok"), answer, QStringLiteral("stop"));
        }
    }
    RecalcRetailTotals();
}

// Loads the chosen sale into the till through InitBill. An id of zero or less means nothing was
// chosen and leaves the current bill alone.
void TfrmBillPosRetail::tbInputBillClick()
{
    // The right is tested last, so it is not asked for when the bill cannot be changed anyway.
    if (EditMode == QLatin1Char('I') || MainGrid->ReadOnly() || !CheckRight(414, 1, true))
        return;
    const qint64 id = ShowSuspendedRetailBills(QStringLiteral("D"), BillType);
    if (id <= 0)
        return;
    // The link is off while InitBill fills the grid and then goes back to its former value, which
    // may itself have been off. A return added between these lines would have to restore it as
    // well.
    const bool link = m_gridLink;
    m_gridLink = false;
    InitBill(BillType, int(id), StateLetter, true);
    m_gridLink = link;
    Live = true;
    RecalcRetailTotals();
    if (EditName->isEnabled())
        EditName->setFocus();
}
