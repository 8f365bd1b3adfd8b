// Rows of the till that are not scanned: a card's free items and the gifts of the promotion
// command, added from a goods record.
#include "retail/till/uBill_PosRetail.h"

#include "bills/entry/lines/uEditWareJobPrice.h"
#include "bills/entry/lines/uQuerySerialNo.h"
#include "core/lookup/WareLookups.h"
#include "bills/entry/lines/uSelectPrePrice.h"
#include "bills/framework/BillTypeFamilies.h"
#include "bills/framework/BillWareLookup.h"
#include "bills/framework/BillColorSize.h"
#include "bills/framework/BillLineFields.h"
#include "core/login/AppInfo.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillLookups.h"
#include "retail/till/TillCalls.h"
#include "bills/framework/BillRowMerge.h"
#include "masterdata/select/uSelectBasic.h"
#include "forms/EditInputBox.h"
#include "forms/MessageForm.h"
#include "core/login/Rights.h"
#include "masterdata/RecordEdit.h"
#include "bills/framework/TimePromotions.h"
#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "core/login/SysParams.h"
#include "core/util/NumberUtils.h"

#include <QMessageBox>
#include <cmath>

namespace tillrows {

// Added to the free count of a card gift, so a count of 3 is stored as 10000003. Even a count of 0
// leaves a value other than zero, and that is how ApplyTimePromotionGifts tells card gifts from
// its own.
constexpr int kMemberGiftMark = 10000000;

// The goods grid as the framework's row operations see it.
class TillRowGrid final : public ycb::bills::BillRowGrid {
public:
    // The adapter borrows the grid and does not delete it; the grid has to outlive it. Single
    // cells are addressed by design column, while whole rows are passed as the list of texts the
    // grid returns.
    explicit TillRowGrid(TStringExGrid* grid) : m_grid(grid) {}
    int rowCount() const override { return m_grid->RowCount(); }
    QStringList rowTexts(int row) const override { return m_grid->GetRows(row); }
    void setRowTexts(int row, const QStringList& texts) override { m_grid->SetRows(row, texts); }
    void clearRow(int row) override { m_grid->ClearRow(row); }
    QString cell(int designColumn, int row) const override { return m_grid->GetGridCell(designColumn, row); }
    void setCell(int designColumn, int row, const QString& text) override { m_grid->SetGridCell(designColumn, row, text); }
    // A column that the grid does not show has a negative position, and that counts as absent.
    bool hasColumn(int designColumn) const override { return m_grid->GetColByColIndex(designColumn) >= 0; }
    int columnPosition(int designColumn) const override { return m_grid->GetColByColIndex(designColumn); }

private:
    TStringExGrid* m_grid;
};

} // namespace tillrows

// Adds goods to the bill, either onto a matching row or into the first free one. The answer is
// false when the record has no name or key or the grid is full, and true otherwise, also when the
// cashier leaves one of the dialogs opened on the way.
bool TfrmBillPosRetail::AddWareRow(const ycb::TBaseRecord& w, bool noMerge, const QString& serialText, int freeCount, bool memberGift,
                                   bool zeroPrice, double quantity)
{
    if (w.LongName.isEmpty() || w.SelfID.isEmpty())
        return false;
    const QString serial = ycb::entry::ParseSerialNoText(serialText.trimmed());
    // The till's grid keeps its quantity in 数量 in every grid mode it runs (1, or 4 with the
    // colour and size in their own columns), so a merge adds to that cell.
    if (!noMerge && SysOption(147)) {
        for (int r = 1; r < MainGrid->RowCount() && size_t(r) < Rows.size(); ++r) {
            ycb::bills::BillRow& b = Rows[size_t(r)];
            // Same goods, same unit and same batch text make a match, so 2 on the row and 1 added
            // give 3. The method returns from here, before the zero price and gift marks below are
            // set; a gift that must stand on its own row therefore has to pass noMerge.
            if (b.SelfID == w.SelfID && b.UnitID == w.UnitID && cell(13, r) == w.BlockNumber) {
                setCell(17, r, RoundByKindText(1, num(17, r) + quantity));
                // Serial texts end with two carriage returns, so further ones can simply be
                // appended.
                if (!serial.isEmpty())
                    b.SerialText += serial + QStringLiteral("\r\r");
                RecalcRetailRow(r, false);
                return true;
            }
        }
    }
    int row = 0;
    // A row is free when it has neither a goods key nor a name, so the first gap is used before
    // the end of the list.
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < Rows.size(); ++r)
        if (Rows[size_t(r)].SelfID.isEmpty() && cell(2, r).isEmpty()) {
            row = r;
            break;
        }
    // Row 0 is the heading and can never be free, which lets it stand for "none found".
    if (row == 0) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("提示"), QStringLiteral("录入的商品数目超出允许的最大数目！可到系统配置中增加。"),
                        QMessageBox::Ok, this);
        ExecModal(box);
        return false;
    }
    // The new row must become the current one here: the serial and memo dialogs called below take
    // their row from the grid and not from a parameter.
    MainGrid->SetRow(row);
    ycb::bills::BillRow& b = Rows[size_t(row)];
    b.SelfID = w.SelfID;
    b.ParentID = w.ParentID;
    b.IndexID = w.IndexID;
    b.CostingMode = w.CostingMode;
    FillRowFromWare(row, w);
    setCell(0, row, QString::number(row));
    // The quantity is written after FillRowFromWare, so that the value asked for is the one that
    // stays in the row.
    setCell(17, row, RoundByKindText(1, quantity));
    if (zeroPrice) {
        // The zero goes only into those of these columns the grid really has. The two flags
        // together mark a row given by the program; nSetGiveWareClick sets just the first.
        for (int c : {20, 21, 27, 28, 26, 23, 24})
            if (hasColumn(c))
                setCell(c, row, QStringLiteral("0"));
        b.GiftFlag = 1;
        b.GiftFlag2 = 1;
    }
    if (!serial.isEmpty())
        b.SerialText = serial + QStringLiteral("\r\r");
    if (memberGift) {
        // The mark keeps the row out of the cleaning of promotion gifts, which takes only rows
        // where this value is 0.
        b.Extra.IsCardFreeWare = tillrows::kMemberGiftMark + freeCount;
        setCell(56, row, QString::number(freeCount));
        setCell(45, row, QStringLiteral("会员赠送"));
    }
    if (b.CostingMode == 3 && ycb::bills::IsBillTypeInGroup(BillType, 1))
        PickRowBatch(row);
    AskNewRowSerialsAndBuyer(row);
    PickRowColorSize(row);
    // The recalculation waits until batch, serials and colour have been asked, because these steps
    // can change the row, such as the quantity from a count of serials.
    RecalcRetailRow(row, false);
    // Goods of costing mode 3 get a second chance to merge, because their batch may have been
    // picked only after the first search. Other rows of the same goods are then recalculated, as
    // the quantity can have moved into one of them.
    if (SysOption(147) && Rows[size_t(row)].CostingMode == 3) {
        tillrows::TillRowGrid grid(MainGrid);
        ycb::bills::MergeIntoSameBillRow(grid, Rows, row);
        for (int r = 1; r < MainGrid->RowCount() && size_t(r) < Rows.size(); ++r)
            if (r != row && Rows[size_t(r)].SelfID == w.SelfID)
                RecalcRetailRow(r, false);
    }
    return true;
}

// In the apparel profiles a row takes the goods' only colour and size, or the ones the cashier
// picks from the goods' own.
void TfrmBillPosRetail::PickRowColorSize(int row)
{
    // Outside the apparel profiles, or on a row without goods, nothing is asked.
    if (!ycb::bills::IsColorSizeProfile() || row <= 0 || size_t(row) >= Rows.size() || Rows[size_t(row)].SelfID.isEmpty())
        return;
    ycb::bills::BillRow& b = Rows[size_t(row)];
    const auto pick = [&](QChar kind, QString& id, int logical) {
        QString name;
        // Goods with exactly one colour or size take it without a dialog. Leaving the dialog ends
        // only this step: the cell stays as it was and the size is still asked after the colour.
        const bool single = kind == QLatin1Char('L') ? ycb::GetSingleWareColor(b.SelfID, id, name) : ycb::GetSingleWareSize(b.SelfID, id, name);
        if (!single) {
            ycb::TBaseArray picks;
            // The row's own stock wins; the bill's stock is used when the row has none.
            if (!SelectBasic(kind, QLatin1Char('1'), QString(), QString(), b.StockID.isEmpty() ? StockID : b.StockID, BillType, 0x0025, picks, 0,
                             b.SelfID)
                || picks.isEmpty())
                return;
            id = picks.front().SelfID;
            name = picks.front().LongName;
        }
        setCell(logical, row, name);
    };
    pick(QLatin1Char('L'), b.ColorID, 14);
    pick(QLatin1Char('S'), b.SizeID, 15);
    // The column numbers depend on the keys just picked, so they are looked up last; 0 stands for
    // no colour or no size.
    b.ColorColumn = b.ColorID.isEmpty() ? 0 : ycb::GetColorColumn(b.SelfID, b.ColorID);
    b.SizeColumn = b.SizeID.isEmpty() ? 0 : ycb::GetSizeColumn(b.SelfID, b.SizeID);
}

namespace tillrows {

bool ask(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myokcancel"), answer);
    // Only the OK button counts as yes; any other way out of the form is a no.
    return answer == QLatin1String("myok");
}

} // namespace tillrows

// The totals, the received amount and the default pay row after rows changed.
void TfrmBillPosRetail::afterRowChange()
{
    RecalcRetailTotals();
    UpdateReceivedAndChange();
    FillDefaultPayRow(true);
}

// Serves two commands: starting a new bill, which drops the present one after a question, and
// deleting the current row, which needs a right and a question. Both work only while the bill is
// being edited.
void TfrmBillPosRetail::ClearBillOrDeleteRow(bool newBill)
{
    if (EditMode != QLatin1Char('E'))
        return;
    if (newBill) {
        if (!tillrows::ask(QStringLiteral("新建一单,本单数据将被删除，请确认删除！")))
            return;
        InitBill(BillType, 0, QLatin1Char('B'), false);
        Live = true;
        afterRowChange();
        return;
    }
    if (!CheckRight(585, 1, true))
        return;
    const int row = MainGrid->Row();
    // The heading row gives an empty text, so it is refused together with rows that have no
    // quantity.
    const QString quantity = row > 0 ? cell(17, row).trimmed() : QString();
    if (quantity.isEmpty() || quantity == QLatin1String("0"))
        return;
    // A locked grid means here that a phone payment was already taken; the goods may change only
    // after it is refunded, so the cashier is told instead of asked.
    if (MainGrid->ReadOnly()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("已经使用手机支付，不能再删除商品，可退款后再修改！"), QStringLiteral("myok"), answer);
        return;
    }
    if (!tillrows::ask(QStringLiteral("本条商品将被删除，请确认删除！")))
        return;
    deleteGoodsRow(row);
    // The received amount is set back to what is now due, replacing anything typed before, and
    // only then are the change and the pay row worked out again.
    money_edit->setText(RoundByKindText(3, RoundToDigits(1, CashDue())));
    afterRowChange();
}

// Deletes the current row without a question. A row with a name but no goods key can go as well;
// only a row with neither is left alone.
void TfrmBillPosRetail::mDeleteRowClick()
{
    if (EditMode != QLatin1Char('E') || MainGrid->ReadOnly() || !CheckRight(585, 1, true))
        return;
    const int row = MainGrid->Row();
    if (row <= 0 || size_t(row) >= Rows.size() || (Rows[size_t(row)].SelfID.isEmpty() && cell(2, row).isEmpty()))
        return;
    deleteGoodsRow(row);
    afterRowChange();
}

// The rows below move up one; the row above becomes current when the last one went.
void TfrmBillPosRetail::deleteGoodsRow(int row)
{
    // Grid and Rows must move together, up to the last index both have. With rows 1 to 5, deleting
    // 3 moves 4 to 3 and 5 to 4 and then clears 5. Totals are left to the caller, so several rows
    // can go before one recalculation.
    const int last = std::min(MainGrid->RowCount(), int(Rows.size())) - 1;
    for (int r = row; r < last; ++r) {
        MainGrid->SetRows(r, MainGrid->GetRows(r + 1));
        Rows[size_t(r)] = Rows[size_t(r + 1)];
        // The row number travelled up with the texts and has to be written again; empty rows get
        // none.
        if (!Rows[size_t(r)].SelfID.isEmpty() || !cell(2, r).isEmpty())
            setCell(0, r, QString::number(r));
    }
    MainGrid->ClearRow(last);
    Rows[size_t(last)].clear();
    int current = row;
    // An empty row at this place means that the last goods row was deleted. Row 1 stays current
    // even when empty, since row 0 is the heading.
    if (current > 1 && Rows[size_t(current)].SelfID.isEmpty())
        --current;
    MainGrid->SetRow(current);
    LoadRowIntoEntryBoxes(current);
}

void TfrmBillPosRetail::GridPopupMenuPopup()
{
    const int row = MainGrid->Row();
    mEditRowData->setVisible(BillType == 118 && row > 0 && size_t(row) < Rows.size() && Rows[size_t(row)].CostingMode == 3);
}

void TfrmBillPosRetail::mEditRowDataClick()
{
    const int row = MainGrid->Row();
    // The menu item is hidden in most of these cases, but the conditions are checked again here,
    // with the locked grid and the empty row added.
    if (BillType != 118 || MainGrid->ReadOnly() || row <= 0 || size_t(row) >= Rows.size() || Rows[size_t(row)].SelfID.isEmpty()
        || Rows[size_t(row)].CostingMode != 3)
        return;
    ycb::bills::BillRow& b = Rows[size_t(row)];
    // The dialog works on this copy, so leaving it without confirming changes nothing in the bill.
    TWareJobValues v;
    v.Quantity = num(17, row);
    v.Price = num(20, row);
    v.Amount = num(21, row);
    v.ProduceDate = cell(12, row);
    v.JobNumber = cell(13, row);
    v.OverdueDate = b.OverdueDate;
    v.GermNumber = b.GermNumber;
    v.InspectNO = b.InspectNO;
    if (!EditWareJobPrice(b.SelfID, b.StockID.isEmpty() ? StockID : b.StockID, ycb::GetWareUsefulLifeDays(b.SelfID), v, QStringLiteral("MOD"),
                          b.StrictSerial == 1))
        return;
    // Quantity and amount are kept without a sign: a -2 from the dialog is stored as 2.
    setCell(17, row, RoundByKindText(1, std::abs(v.Quantity)));
    setCell(20, row, RoundByKindText(2, v.Price));
    setCell(21, row, RoundByKindText(3, std::abs(v.Amount)));
    // The batch data lives twice, in the row record and in the visible cells. Both are written,
    // because the merge search compares the cell while other code reads the record.
    b.ProduceDate = v.ProduceDate;
    b.BlockNumber = v.JobNumber;
    b.OverdueDate = v.OverdueDate;
    b.GermNumber = v.GermNumber;
    b.InspectNO = v.InspectNO;
    setCell(12, row, v.ProduceDate);
    setCell(13, row, v.JobNumber);
    RecalcRetailRow(row, false);
}

void TfrmBillPosRetail::mEditRowMemoClick()
{
    const int row = MainGrid->Row();
    if (EditMode != QLatin1Char('E') || row <= 0 || size_t(row) >= Rows.size() || Rows[size_t(row)].SelfID.isEmpty())
        return;
    // Column 45 is also where AddWareRow writes the card gift note, so this edit can replace that
    // text.
    QString text = cell(45, row);
    if (InputTextBox(2, QStringLiteral("提示"), QStringLiteral("请输入新的备注内容："), text) == 1)
        setCell(45, row, text);
}

// Turns a row the cashier chose into a gift. GiftFlag2 is not touched, so a row that was entered
// as a sale is not removed with the promotion gifts, but with GiftFlag set it no longer earns
// gifts itself.
void TfrmBillPosRetail::nSetGiveWareClick()
{
    const int row = MainGrid->Row();
    if (EditMode != QLatin1Char('E') || MainGrid->ReadOnly() || row <= 0 || size_t(row) >= Rows.size() || Rows[size_t(row)].SelfID.isEmpty())
        return;
    setCell(20, row, QStringLiteral("0"));
    Rows[size_t(row)].GiftFlag = 1;
    RecalcRetailRow(row, false);
    UpdateReceivedAndChange();
    FillDefaultPayRow(true);
}

// Works on the grid's current row, so a caller that means another row must make it current first,
// as AddWareRow does. With SaveOption 0 serials are refused for every row.
void TfrmBillPosRetail::mnOrderNoClick()
{
    if (SaveOption == 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("使用强制序列号商品必须设置零售配置为过帐或草稿模式！"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
        return;
    }
    const int row = MainGrid->Row();
    if (row <= 0 || size_t(row) >= Rows.size() || Rows[size_t(row)].SelfID.isEmpty())
        return;
    ycb::bills::BillRow& b = Rows[size_t(row)];
    // Outside editing the dialog is opened with mode 3 and its result is dropped, so the row keeps
    // its serials.
    const bool edit = EditMode == QLatin1Char('E');
    const int serialMode = GetSysParam(QStringLiteral("SerialNoMode"), QStringLiteral("0")).toInt();
    QString serial = b.SerialText;
    double count = 0;
    if (!InputBillSerialNo(QStringLiteral("StockWare"), BillType, BillID, serial, count, b.SelfID, b.StockID.isEmpty() ? StockID : b.StockID,
                           ClientID, 0, 0, serialMode == 2 || serialMode == 3, edit ? 0 : 3)
        || !edit)
        return;
    b.SerialText = serial;
    if (hasColumn(59))
        setCell(59, row, ycb::entry::FormatSerialNoText(serial));
    // For goods sold strictly by serial the quantity is the number of serials: three serials make
    // a quantity of 3, whatever stood there before, and the entry box follows.
    if (b.StrictSerial == 1) {
        setCell(17, row, RoundByKindText(1, count));
        EditQuantity->setText(RoundByKindText(1, count));
    }
    RecalcRetailRow(row, false);
}

// A goods sold by serial only counts its serials: the quantity box takes them by a double-click.
void TfrmBillPosRetail::EditQuantityDblClick()
{
    const int row = MainGrid->Row();
    if (row > 0 && size_t(row) < Rows.size() && !Rows[size_t(row)].SelfID.isEmpty() && Rows[size_t(row)].StrictSerial == 1)
        mnOrderNoClick();
}

bool TfrmBillPosRetail::nBillMemoFieldClick()
{
    const int row = MainGrid->Row();
    if (row <= 0 || size_t(row) >= Rows.size() || Rows[size_t(row)].SelfID.isEmpty())
        return false;
    // The fields of the row above are handed over as the previous values; row 5 gets those of row
    // 4, and row 1 its own. It is a copy, so editing the row does not alter it.
    const TBillLineFields previous = Rows[size_t(row <= 2 ? 1 : row - 1)].LineFields;
    return EditBillLineCustomFields(EditMode == QLatin1Char('I') ? QLatin1Char('R') : QLatin1Char('E'), SourceKeyText, previous,
                                    Rows[size_t(row)].LineFields);
}

// Serials come first, as they can set the quantity. Then real-name goods on a bill of type 117
// open the memo fields of the current row; everything else goes on to the register check, which
// decides for itself whether to ask.
void TfrmBillPosRetail::AskNewRowSerialsAndBuyer(int row)
{
    if (Rows[size_t(row)].StrictSerial == 1)
        mnOrderNoClick();
    if (BillType == 117 && ycb::IsRealNameWare(Rows[size_t(row)].SelfID))
        nBillMemoFieldClick();
    else
        AskRowRealNameRegister(row);
}

bool TfrmBillPosRetail::AskRowRealNameRegister(int row)
{
    const QString industry = AppInfo().IndustryCode;
    // The local conditions stand before the call that follows, so the server is asked only for the
    // two industry codes, with option 206 on and goods in the row.
    if ((industry != QLatin1String("YY") && industry != QLatin1String("YX")) || !SysOption(206) || row <= 0 || size_t(row) >= Rows.size()
        || Rows[size_t(row)].SelfID.isEmpty())
        return false;
    if (ycb::retail::SrvCheckRealNameWare(StockID, Rows[size_t(row)].SelfID, GetBusinessDate().toString(QStringLiteral("yyyy-MM-dd"))) <= 0)
        return false;
    // As in the memo command, the row above supplies the previous values and row 1 falls back to
    // itself, so the heading's index 0 is not used.
    const TBillLineFields previous = Rows[size_t(row == 1 ? 1 : row - 1)].LineFields;
    return EditBillLineCustomFields(QLatin1Char('E'), SourceKeyText, previous, Rows[size_t(row)].LineFields);
}

void TfrmBillPosRetail::nMenuWareInfoClick()
{
    const int row = MainGrid->Row();
    if (row > 0 && size_t(row) < Rows.size() && !Rows[size_t(row)].SelfID.isEmpty())
        OpenBasicInfoFromBill(this, QLatin1Char('P'), Rows[size_t(row)].SelfID);
}

void TfrmBillPosRetail::tbBillQtyDoubleClick()
{
    if (EditMode != QLatin1Char('E') || MainGrid->ReadOnly())
        return;
    QString text = QStringLiteral("2");
    if (InputNumberBox(2, QStringLiteral("提示"), QStringLiteral("请输入增加倍数(负数为减少倍数)："), text) != 1)
        return;
    // The fraction is cut off: 2.5 counts as 2, and 0.5 becomes 0 and changes nothing.
    const int factor = int(ParseFloat(text));
    if (factor == 0)
        return;
    // The promotion flag is off while the rows are recalculated and gets its former value back
    // afterwards.
    const bool promotion = PromotionRunning;
    PromotionRunning = false;
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < Rows.size(); ++r) {
        if (Rows[size_t(r)].SelfID.isEmpty())
            continue;
        const double q = num(17, r);
        // A negative factor divides: with 3 a quantity of 2 becomes 6, with -2 a quantity of 6
        // becomes 3. Gift rows are changed like the others.
        setCell(17, r, RoundByKindText(1, factor > 0 ? q * factor : q / -factor));
        RecalcRetailRow(r, false);
    }
    PromotionRunning = promotion;
    RecalcRetailTotals();
}

// Neighbouring goods rows in goods order, so that a class stands together; empty rows stay.
void TfrmBillPosRetail::ClassGroupSortClick()
{
    // A bubble sort over neighbours; one pass fewer than there are rows is enough to bring the
    // farthest row home.
    const int last = std::min(MainGrid->RowCount(), int(Rows.size())) - 1;
    for (int pass = 1; pass < last; ++pass)
        for (int a = 1; a < last; ++a) {
            // Equal keys are not swapped, so lines of the same goods keep their order. An empty
            // row is never swapped either and acts as a wall: the goods above and below it are
            // sorted separately.
            if (Rows[size_t(a)].SelfID.isEmpty() || Rows[size_t(a + 1)].SelfID.isEmpty() || Rows[size_t(a)].SelfID <= Rows[size_t(a + 1)].SelfID)
                continue;
            const QStringList upper = MainGrid->GetRows(a);
            MainGrid->SetRows(a, MainGrid->GetRows(a + 1));
            MainGrid->SetRows(a + 1, upper);
            std::swap(Rows[size_t(a)], Rows[size_t(a + 1)]);
            // The numbers moved with the texts, so both rows are numbered again.
            setCell(0, a, QString::number(a));
            setCell(0, a + 1, QString::number(a + 1));
        }
}

// Runs in a fixed order: the amount off, removal of the former gifts, then new gifts for the rows
// sold. Running it twice therefore replaces the gifts and does not add to them.
void TfrmBillPosRetail::ApplyTimePromotionGifts()
{
    if (EditMode != QLatin1Char('E') || MainGrid->ReadOnly())
        return;
    PromotionRunning = true;
    QList<ycb::promotions::PromotionBillRow> promoted;
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < Rows.size(); ++r)
        if (!Rows[size_t(r)].SelfID.isEmpty())
            promoted.append({Rows[size_t(r)].SelfID, Rows[size_t(r)].TaxSumTo});
    double off = 0;
    if (ycb::promotions::GetTimePromotionAmountOff(StockID, ClientID, promoted, off)) {
        edtRasureChiao->setText(RoundByKindText(3, off));
        money_edit->setText(RoundByKindText(3, CashDue()));
        UpdateReceivedAndChange();
        FillDefaultPayRow(true);
    }
    // The last run's gifts go before new ones come.
    for (int r = std::min(MainGrid->RowCount(), int(Rows.size())) - 1; r >= 1; --r) {
        const ycb::bills::BillRow& b = Rows[size_t(r)];
        if (!b.SelfID.isEmpty() && b.GiftFlag == 1 && b.GiftFlag2 == 1 && b.Extra.IsCardFreeWare == 0)
            deleteGoodsRow(r);
    }
    // New gifts land in free rows of the same range and may be reached later in this loop. Their
    // GiftFlag makes the loop pass over them, so a gift does not bring a further gift.
    const int last = std::min(MainGrid->RowCount(), int(Rows.size()));
    for (int r = 1; r < last; ++r) {
        // A copy, since AddWareRow writes into Rows while these values are still needed.
        const ycb::bills::BillRow b = Rows[size_t(r)];
        if (b.SelfID.isEmpty() || b.GiftFlag == 1 || b.SpecialPrice == 1)
            continue;
        double gift = 0;
        if (!ycb::promotions::GetTimePromotionGift(StockID, b.SelfID, ClientID, b.UnitRate, num(17, r), gift) || gift <= 0)
            continue;
        QList<ycb::TBaseRecord> found;
        if (!ycb::bills::LoadWareIntoRow(BillType, b.SelfID, QString(), StockID, ycb::bills::kWareById, found) || found.isEmpty())
            continue;
        ycb::TBaseRecord w = found.front();
        // The gift is given in the unit of the row that earned it, not in the default one of the
        // goods record.
        w.UnitID = b.UnitID;
        w.UnitRate = b.UnitRate;
        w.UnitName = cell(11, r);
        w.UnitRowNumber = b.UnitNo;
        // Added without the first merge search, at price zero and without the card mark, which is
        // what the cleaning loop above looks for. A full grid ends the run, as later gifts would
        // find no room either.
        if (!AddWareRow(w, true, QString(), 0, false, true, gift))
            break;
    }
    // The flag goes off before the gift rows are recalculated once more, so this last pass runs
    // outside the promotion.
    PromotionRunning = false;
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < Rows.size(); ++r)
        if (Rows[size_t(r)].GiftFlag2 == 1 && Rows[size_t(r)].Extra.IsCardFreeWare == 0)
            RecalcRetailRow(r, false);
    afterRowChange();
}

void TfrmBillPosRetail::SelectRowUnit()
{
    const int row = MainGrid->Row();
    if (!SysOption(29) || EditMode != QLatin1Char('E') || row <= 0 || size_t(row) >= Rows.size() || Rows[size_t(row)].SelfID.isEmpty())
        return;
    ycb::bills::BillRow& b = Rows[size_t(row)];
    // The dialog starts from the row's present unit, rate and price and writes its choice into
    // these locals; the row is touched only after it was confirmed.
    int unitNo = b.UnitNo;
    QString unitId = b.UnitID, unitName, barcode;
    double rate = b.UnitRate, price = num(20, row), retail = 0, cost = 0;
    if (!SelectWareUnit(BillType, b.SelfID, ClientID, unitNo, unitId, unitName, rate, price, retail, cost, barcode))
        return;
    b.UnitID = unitId;
    // A rate of 0 is stored as 1, so the row always has a usable factor to its base unit.
    b.UnitRate = rate == 0 ? 1 : rate;
    b.UnitNo = unitNo;
    b.BarCode = barcode;
    setCell(11, row, unitName);
    setCell(6, row, barcode);
    setCell(20, row, RoundByKindText(2, price));
    setCell(35, row, RoundByKindText(2, retail));
    RecalcRetailRow(row, false);
}
