// The money bill window's grids: the detail rows (accounts and amounts) with their totals, and
// the settlement grid of the partner's open bills with its loading, editing and automatic
// assignment.
#include "bills/money/uBillMoneyExes.h"

#include "bills/framework/BillOpener.h"
#include "bills/money/MoneyCalls.h"
#include "bills/money/MoneyFormCommon.h"
#include "bills/money/MoneySettle.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareUtils.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

#include <cmath>

using namespace ycb::bills;
using ycb::GetBillTypeName;
using ycb::IsInputOutOfRange;

namespace moneygrid {

// Keeps the detail rows, the settlement rows and the bill's totals in step. Detail edits are
// tracked through one remembered cell: leaving it runs RecalcBillRow, which checks the entry and
// calls SumBillTotals, and that refreshes BillAmountTotal and the distributable label. The
// settlement grid has a layout by bill and one by goods, chosen by BalanceMode(), so the columns
// must be set up before LoadSettleRows fills them. Its link grid keeps the ids belonging to each
// row under the same row number. Automatic assignment copies the rows into a vector, distributes
// the amount there and writes the result back.
bool amountsMayBeNonPositive(int billType) { return AllowsNonPositiveMoneyAmount(billType); }

void setupColumns(TStringExGrid* grid, const QStringList& captions, const QList<int>& readOnly, const QList<int>& kinds)
{
    grid->BeginUpdate();
    // The link grid is emptied along with the visible one, so that no bill id of the former list
    // stays behind a new row.
    grid->ClearAllRows();
    if (TStringExGrid* link = grid->LinkGrid())
        link->ClearAllRows();
    grid->ResetCols();
    grid->SetColCount(captions.size());
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    for (int i = 0; i < captions.size(); ++i) {
        TGridCol* c = grid->GridCol(i);
        // ColIndex is the design position. GetGridCell, SetGridCell and GetColByColIndex work with
        // it, whereas SetCells and GetCells take the position in the grid.
        c->ColIndex = i;
        c->SetCaption(captions[i]);
        c->SetReadOnly(i == 0 || readOnly.contains(i));
        // A kind of 0 leaves the column's default type, and value(i) also yields 0 beyond the end
        // of the list.
        if (kinds.value(i) != 0)
            c->SetDataTypePro(TDataTypePro(kinds.value(i)));
        if (kinds.value(i) == dpCurrency)
            c->Alignment = taRightJustify;
    }
    if (grid->RowCount() < 10)
        grid->SetRowCount(10);
    grid->EndUpdate();
}

} // namespace moneygrid

void TfrmBillMoneyExes::buildDetailGrid()
{
    MainGrid->BeginUpdate();
    MainGrid->ResetCols();
    MainGrid->SetColCount(5);
    MainGrid->SetFixedCols(1);
    MainGrid->SetFixedRows(1);
    const QStringList captions{QString(), QStringLiteral("账户编号"), QStringLiteral("账户名称"), QStringLiteral("金额"),
                               QStringLiteral("备注")};
    for (int i = 0; i < 5; ++i) {
        TGridCol* c = MainGrid->GridCol(i);
        c->ColIndex = i;
        c->ColName = QStringLiteral("MoneyCol%1").arg(i);
        c->SetCaption(captions[i]);
        c->IsFixedVisible = i >= 1 && i <= 3;
    }
    MainGrid->GridCol(mncol::Code)->SetControlType(ctButton);
    MainGrid->GridCol(mncol::Name)->SetControlType(ctButton);
    MainGrid->GridCol(mncol::Amount)->SetControlType(ctCurrency);
    MainGrid->GridCol(mncol::Amount)->SetDataTypePro(dpCurrency);
    MainGrid->GridCol(mncol::Amount)->Alignment = taRightJustify;
    // Row 0 holds the captions, which leaves 50 rows for entries.
    MainGrid->SetRowCount(51);
    MainGrid->EndUpdate();
    MainGrid->installEventFilter(this);
    money::ConnectDetailGrid(*this, {[this](int& key, Qt::KeyboardModifiers shift) { MainGridKeyDown(key, shift); },
                                     [this] { MainGridDblClick(); }, [this] { MainGridExit(); },
                                     [this](int col, int row) { MainGridSelectCell(col, row); }});
}

// Gives the highest used row, gaps included: with rows 1 and 4 in use the result is 4, and 0 means
// there are none.
int TfrmBillMoneyExes::lastDetailRow() const
{
    int last = 0;
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < BillRows.size(); ++r)
        if (BillRows[size_t(r)].isUsed())
            last = r;
    return last;
}

void TfrmBillMoneyExes::SetBillReadOnly(bool readOnly)
{
    TfrmBaseBillForm::SetBillReadOnly(readOnly);
    // Only 'I' is turned into 'E' when the lock is lifted; any other editing letter is kept.
    if (readOnly)
        OpenMode = QLatin1Char('I');
    else if (OpenMode == QLatin1Char('I'))
        OpenMode = QLatin1Char('E');
    // ArAPSumTo shows a balance worked out by LoadPartnerSettlement, so its own read-only setting
    // is left alone.
    for (TExEdit* e : findChildren<TExEdit*>())
        if (e != ArAPSumTo)
            e->setReadOnly(readOnly);
    for (QWidget* w : std::initializer_list<QWidget*>{cbxIsPrepare, rgBalanceBWMode, cbxInvoiceType, cbxInvoiceMode, SpinEditYear,
                                                      SpinEditMonth})
        w->setEnabled(!readOnly);
    MainGrid->SetReadOnly(readOnly);
    // In state 'D' the settlement stays locked even if the rest of the bill is editable.
    // tbRecastClick is the step that opens it again.
    JieSuanGrid->SetReadOnly(readOnly || BillState == QLatin1Char('D'));
    tbAutoAssign->setEnabled(!readOnly && BillState != QLatin1Char('D'));
}

// ---------------------------------------------------------------------------------------------
// Detail rows

void TfrmBillMoneyExes::FillRowFromWare(TStringExGrid* grid, int row, const ycb::TBaseRecord& ware)
{
    TfrmBaseBillForm::FillRowFromWare(grid, row, ware);
    // The picked record is an account, so its id belongs in AccountID. SelfID is emptied after the
    // base call, so that nothing set there remains.
    BillRows[size_t(row)].SelfID.clear();
    BillRows[size_t(row)].AccountID = ware.SelfID;
    SetCell(mncol::Code, row, ware.CodeName);
    SetCell(mncol::Name, row, ware.LongName);
    BillChanged = true;
    // The remembered cell has to follow the new text. RecalcBillRow puts m_cellText back into the
    // code and name cells, and an outdated text would undo the pick.
    m_cellRow = row;
    m_cellText = Cell(m_cellCol, row);
}

void TfrmBillMoneyExes::pickRowAccount(int row, QChar searchMode, const QString& text, int filter)
{
    ycb::TBaseArray picks;
    // A cancelled or empty selection leaves the row untouched. When several accounts come back,
    // only the first is used.
    if (!SelectBasic(QLatin1Char('A'), searchMode, text, RowClass, QString(), BillType, quint16(PickerOptions | 0x0001), picks, filter) ||
        picks.isEmpty())
        return;
    BillChanged = true;
    FillRowFromWare(MainGrid, row, picks.first());
    MainGrid->SetRow(row);
    // Entry continues at the amount. The remembered cell is set by hand as well, so it matches the
    // cursor whatever events the move raised.
    MainGrid->SetColByColIndex(mncol::Amount);
    m_cellCol = mncol::Amount;
    m_cellText = Cell(mncol::Amount, row);
}

void TfrmBillMoneyExes::MainGridDblClick()
{
    const int col = MainGrid->GetCurColIndex();
    const int row = MainGrid->Row();
    if (OpenMode == QLatin1Char('I') || (col != mncol::Code && col != mncol::Name) || row < 1 || row > RowCapacity)
        return;
    // PrepareFlag counts only while its check box belongs to the form's visible layout.
    // isVisibleTo also answers correctly before the window itself is shown, which isVisible would
    // not.
    pickRowAccount(row, QLatin1Char('0'), QString(), MoneyAccountFilter(BillType, cbxIsPrepare->isVisibleTo(this) && PrepareFlag));
}

void TfrmBillMoneyExes::MainGridKeyDown(int& key, Qt::KeyboardModifiers)
{
    if (!money::GridEntryKey(*this, key))
        return;
    const int col = MainGrid->GetCurColIndex();
    const int row = MainGrid->Row();
    const QString text = Cell(col, row);
    const int filter = MoneyAccountFilter(BillType, cbxIsPrepare->isVisibleTo(this) && PrepareFlag);
    // An empty code opens the full list and a typed one searches by code. Setting the key to 0
    // marks it as used up, so the grid does not act on it again.
    if (col == mncol::Code) {
        if (text.trimmed().isEmpty())
            MainGridDblClick();
        else
            pickRowAccount(row, QLatin1Char('1'), text, filter);
        key = 0;
    } else if (col == mncol::Name) {
        // An unchanged name opens the full list too: searching for the account already in the row
        // would only find it again.
        if (text.trimmed().isEmpty() || text == m_cellText)
            MainGridDblClick();
        else
            pickRowAccount(row, QLatin1Char('2'), text, 0);
        key = 0;
    }
}

void TfrmBillMoneyExes::MainGridSelectCell(int col, int row)
{
    // Selecting the cell that is already current leaves nothing.
    if (MainGrid->ReadOnly() || (col == m_cellCol && row == m_cellRow))
        return;
    // Only a real difference from the text noted on entry marks the bill as changed; moving
    // through cells does not.
    if (Cell(m_cellCol, m_cellRow) != m_cellText)
        BillChanged = true;
    // Must run before the remembered cell moves on, because RecalcBillRow takes its row from
    // m_cellRow and its fallback text from m_cellText.
    RecalcBillRow(MainGrid, BillRows, m_cellCol, false);
    m_cellRow = row;
    m_cellCol = col;
    m_cellText = Cell(col, row);
}

// Leaving the grid does not select another cell, so the last edit is checked and summed here.
void TfrmBillMoneyExes::MainGridExit() { RecalcBillRow(MainGrid, BillRows, m_cellCol, false); }

// Works on the remembered row, not on the grid's current one, and ignores the grid passed in.
// Bills opened with 'I' are never recalculated.
void TfrmBillMoneyExes::RecalcBillRow(TStringExGrid*, ycb::bills::BillRows& rows, int col, bool)
{
    if (OpenMode == QLatin1Char('I'))
        return;
    const int row = m_cellRow;
    if (row < 1 || size_t(row) >= rows.size())
        return;
    const bool hasAccount = rows[size_t(row)].isUsed();
    // Emptying the name is how a line is removed. A row with an account is deleted and the totals
    // are summed again; a row without one is only cleared. Both end with the rows being
    // renumbered.
    if (col == mncol::Name && Cell(mncol::Name, row).trimmed().isEmpty()) {
        if (hasAccount) {
            DeleteBillRow(rows, RowGrid(), row);
            SumBillTotals(MainGrid, rows);
        } else {
            ClearBillRow(rows, RowGrid(), row);
        }
        NumberGridRows(MainGrid);
        return;
    }
    // Codes and names change only through the account picker, so typed text is set back to the
    // remembered one. In a row without an account every column is set back, which keeps an amount
    // from standing without its account.
    if (col == mncol::Code || col == mncol::Name || !hasAccount) {
        SetCell(col, row, m_cellText);
        if (col != mncol::Amount || !hasAccount)
            return;
    }
    if (col != mncol::Amount)
        return;
    bool ok = true;
    const double v = RoundByKind(3, CalcExpression(Cell(mncol::Amount, row), &ok));
    // An out-of-range figure is emptied before the sum below, and the focus returns to the grid
    // for a new entry.
    if (IsInputOutOfRange(v, 0)) {
        SetCell(mncol::Amount, row, QString());
        MainGrid->setFocus();
    } else if (v >= 0.00001 || moneygrid::amountsMayBeNonPositive(BillType)) {
        // Where the bill type permits zero and negative amounts, an entry of -5 stays, while an
        // empty cell remains empty instead of turning into a zero. For other types -5 is cleared
        // by the last branch.
        SetCell(mncol::Amount, row, Cell(mncol::Amount, row).trimmed().isEmpty() ? QString() : RoundByKindText(3, v));
    } else {
        SetCell(mncol::Amount, row, QString());
    }
    SumBillTotals(MainGrid, rows);
}

void TfrmBillMoneyExes::SumBillTotals(TStringExGrid*, ycb::bills::BillRows&)
{
    double sum = 0;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        sum += ParseFloat(Cell(mncol::Amount, r));
    // BillAmountTotal includes the preferential amount while that field is shown; AmountTotal
    // below does not. Rows of 100 and 50 with 10 in the field give 160 and 150. It must be set
    // before ShowDistributable, which reads it.
    BillAmountTotal = sum + (Preferential_Edit->isVisibleTo(this) ? ParseFloat(Preferential_Edit->text()) : 0.0);
    ShowDistributable();
    AmountTotal = sum;
    // The sum is proposed as the money paid only on a new bill with an account chosen, and only
    // while the field is still zero, so a figure already entered is not overwritten.
    if (SysOption(71) && account_edit->isVisibleTo(this) && !account_edit->text().isEmpty() && BillID == 0 &&
        std::fabs(ParseFloat(money_edit->text())) < 0.00001)
        money_edit->setText(RoundByKindText(3, sum));
}

// ---------------------------------------------------------------------------------------------
// Settlement grid

void TfrmBillMoneyExes::SetupSettleGridColumns(int mode, int billType, TStringExGrid* grid)
{
    // The two invoice types share both layouts and differ only in some captions. A caption without
    // an invoice wording falls back to the plain one.
    const bool inv = billType == 196 || billType == 197;
    auto t = [inv](const char* plain, const char* invoice) { return QString::fromUtf8(inv && invoice ? invoice : plain); };
    if (mode == 1) {
        const QStringList caps{QString(), t("单据类型", nullptr), t("单据编号", nullptr), t("日期", nullptr), t("摘要", nullptr),
                               t("商品编号", nullptr), t("商品名称", nullptr), t("规格", nullptr), t("型号", nullptr), t("单位", nullptr),
                               t("明细备注", nullptr), t("批号", nullptr), t("生产日期", nullptr), t("保质期", nullptr),
                               t("库存数量", nullptr), t("数量", nullptr), t("单价", "含税单价"), t("金额", "价税合计"),
                               t("已结数量", "已开票数量"), t("已结金额", "已开票金额"), t("未结数量", "未开票数量"),
                               t("未结金额", "未开票金额"), t("结算数量", "本次开票数量"), t("结算单价", "本次开票单价"),
                               t("结算金额", "本次开票金额"), t("本次余数", nullptr), t("本次余额", nullptr), t("附加说明", nullptr),
                               t("单据备注", nullptr)};
        // The user may edit the settled quantity, price and amount (22 to 24) and the row memo
        // (28). The rest describes the bill or is calculated.
        QList<int> readOnly;
        for (int i = 0; i < 29; ++i)
            if (i != 22 && i != 23 && i != 24 && i != 28)
                readOnly << i;
        QList<int> kinds(29, 0);
        for (int i : {15, 20, 22})
            kinds[i] = dpQuantity;
        kinds[16] = dpPrice;
        for (int i : {17, 21, 24})
            kinds[i] = dpCurrency;
        moneygrid::setupColumns(grid, caps, readOnly, kinds);
    } else {
        const QStringList caps{QString(), t("单据类型", nullptr), t("单据编号", nullptr), t("日期", nullptr), t("经手人", nullptr),
                               t("运输单位", nullptr), t("摘要", nullptr), t("金额", "价税合计"),
                               billType == 180 ? QStringLiteral("代垫运费") : QStringLiteral("运费"), t("余额", "未开票金额"),
                               t("结算金额", "本次开票金额"), t("本次余额", nullptr), t("附加说明", nullptr), t("单据备注", nullptr)};
        // By bill, only the settled amount and the row memo can be edited.
        QList<int> readOnly;
        for (int i = 0; i < 14; ++i)
            if (i != stlcol::Settled && i != stlcol::RowMemo)
                readOnly << i;
        QList<int> kinds(14, 0);
        for (int i : {7, 8, 9, 10})
            kinds[i] = dpCurrency;
        moneygrid::setupColumns(grid, caps, readOnly, kinds);
        // The freight column is hidden rather than left out, so the design positions in stlcol
        // hold for every bill type.
        if (billType != 180) {
            grid->GridCol(stlcol::Convey)->IsSystemID = true;
            grid->HideCol(grid->GetColByColIndex(stlcol::Convey));
        }
    }
    // Saved column settings are kept per mode, as the two layouts have different columns.
    // metaObject() is virtual and names the actual class, so the derived window named here skips
    // this load.
    if (metaObject()->className() != QByteArray("TfrmBill_QP_MoneyExes"))
        grid->LoadColCustom(QString::number(mode));
}

// Does nothing here. It runs once for each listed row, after the standard cells are filled and
// while `data` still stands on that record, so a derived window can add its own cells.
void TfrmBillMoneyExes::LoadSettleRowExtras(const QString&, TStringExGrid*, TClientDataSet&, int) {}

bool TfrmBillMoneyExes::LoadSettleRows(const QString& partnerId, const QString& source, int billId)
{
    // This source lists the partner's open bills; any other one loads the settlement stored for
    // billId. The result tells whether the server returned any records, even if all of them were
    // then skipped as fully settled.
    const bool open = source == QLatin1String("AAAAABY");
    QString from, to;
    // The dates are asked for before anything is cleared, so cancelling keeps the present list.
    if (open && !SelectDateRange(QStringLiteral("请选择查询日期范围"), from, to, false))
        return false;
    const int kind = BillType == 180 ? 2 : 1;
    const bool prepare = cbxIsPrepare->isVisibleTo(this) && PrepareFlag;
    TClientDataSet data;
    int code = 0;
    const bool byGoods = BalanceMode() == 1;
    if (byGoods) {
        if (open && partnerId.isEmpty())
            return false;
        code = money::SrvLoadGoodsSettlement(BillType, open ? partnerId : QString(), open ? 0 : billId, prepare, from, to, SettleLetter, data);
    } else if (open) {
        if (partnerId.isEmpty())
            return false;
        code = money::SrvLoadOpenBills(partnerId, from, to, BillType, prepare, kind, SettleLetter, data);
    } else {
        code = money::SrvLoadBillSettlement(billId, kind, SettleLetter, data);
    }
    // The grid is emptied only after this check, so a failed load also leaves the old rows in
    // place.
    if (code < 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("装入按单结算明细失败！"), QStringLiteral("myok"), answer);
        return false;
    }
    const bool any = data.Active() && !data.IsEmpty();
    TStringExGrid* g = JieSuanGrid;
    TStringExGrid* link = g->LinkGrid();
    g->BeginUpdate();
    g->ClearAllRows();
    if (link)
        link->ClearAllRows();
    // An absent field reads as empty text, or as 0 in `ff`, which lets the open and the stored
    // result share one filling routine although their fields may differ.
    auto fs = [&](const char* name) {
        const TField* f = data.FindField(QString::fromLatin1(name));
        return f ? f->AsString() : QString();
    };
    auto ff = [&](const char* name) {
        const TField* f = data.FindField(QString::fromLatin1(name));
        return f ? f->AsFloat() : 0.0;
    };
    auto money = [](double v) { return RoundByKindText(3, v); };
    int row = 0;
    // Stored settlement figures are turned to the sign the grid shows. For type 171 a stored -80
    // appears as 80, while for type 172 a stored 80 stays 80. Open balances do not pass through
    // this factor.
    const double factor = (BillType == 172 || BillType == 196 || BillType == 228) ? 1.0 : -1.0;
    for (data.First(); data.Active() && !data.Eof(); data.Next()) {
        if (byGoods) {
            if (open && std::fabs(ff("NoSumTo")) <= 0.00001)
                continue;
            ++row;
            if (row >= g->RowCount())
                g->SetRowCount(row + 1);
            if (link && row >= link->RowCount())
                link->SetRowCount(row + 1);
            fillGoodsSettleRow(row, open, data);
            LoadSettleRowExtras(source, g, data, row);
            continue;
        }
        // Open bills with nothing left are skipped before `row` advances, so the list has no gaps.
        // Stored lines are kept even at zero.
        if (open && std::fabs(ff("BalanceSumTo")) <= 0.00001)
            continue;
        ++row;
        if (row >= g->RowCount())
            g->SetRowCount(row + 1);
        if (link && row >= link->RowCount())
            link->SetRowCount(row + 1);
        g->SetCells(stlcol::No, row, QString::number(row));
        g->SetGridCell(stlcol::Date, row, fs("Date").left(10));
        g->SetGridCell(stlcol::Type, row, GetBillTypeName(int(ff("BillType"))));
        g->SetGridCell(stlcol::Number, row, fs("Number"));
        g->SetGridCell(stlcol::Person, row, fs("PersonName"));
        g->SetGridCell(stlcol::Freight, row, fs("fLongName"));
        g->SetGridCell(stlcol::Summary, row, fs("Summary"));
        g->SetGridCell(stlcol::Memo, row, fs("Memo"));
        g->SetGridCell(stlcol::RowMemo, row, fs("MoenyMemo"));
        g->SetGridCell(stlcol::Amount, row, money(ff("VchSumTo")));
        g->SetGridCell(stlcol::Convey, row, money(ff("ConveySumTo")));
        if (open) {
            g->SetGridCell(stlcol::Balance, row, money(ff("BalanceSumTo")));
            // With this letter each open bill starts out settled in full: a balance of 250 also
            // puts 250 into the settled column.
            if (SettleLetter == QLatin1String("I"))
                g->SetGridCell(stlcol::Settled, row, g->GetGridCell(stlcol::Balance, row));
        } else {
            const double settled = factor * ff("JieSumTo");
            const double balance = factor * ff("NoSumTo");
            g->SetGridCell(stlcol::Settled, row, money(settled));
            g->SetGridCell(stlcol::Balance, row, money(balance));
            // The rest is written only when something remains: 100 open and 80 settled show 20,
            // while a fully settled bill leaves the cell blank.
            if (std::fabs(balance) > 0 && std::fabs(balance - settled) > 0)
                g->SetGridCell(stlcol::Rest, row, money(balance - settled));
        }
        if (link) {
            // Link column 1 holds the bill id and column 2 its type. A filled column 1 is also how
            // the other methods tell a listed bill from a padding row.
            link->SetCells(1, row, fs("BillID"));
            link->SetCells(2, row, QString::number(int(ff("BillType"))));
        }
        LoadSettleRowExtras(source, g, data, row);
    }
    // Drops rows left from a longer list but keeps at least ten. The extra one counts the caption
    // row, and the link grid must reach as far as the visible one.
    g->SetRowCount(std::max(10, row + 1));
    if (link && link->RowCount() < g->RowCount())
        link->SetRowCount(g->RowCount());
    g->EndUpdate();
    ShowDistributable();
    return any;
}

void TfrmBillMoneyExes::fillGoodsSettleRow(int row, bool open, TClientDataSet& data)
{
    TStringExGrid* g = JieSuanGrid;
    TStringExGrid* link = g->LinkGrid();
    auto fs = [&](const char* name) {
        const TField* f = data.FindField(QString::fromLatin1(name));
        return f ? f->AsString() : QString();
    };
    auto ff = [&](const char* name) {
        const TField* f = data.FindField(QString::fromLatin1(name));
        return f ? f->AsFloat() : 0.0;
    };
    auto money = [](double v) { return RoundByKindText(3, v); };
    const int type = int(ff("BillType"));
    g->SetCells(0, row, QString::number(row));
    g->SetGridCell(1, row, GetBillTypeName(type));
    g->SetGridCell(2, row, fs("Number"));
    g->SetGridCell(3, row, fs("Date").left(10));
    g->SetGridCell(4, row, fs("Summary"));
    const char* texts[] = {"WareCode", "WareName", "Standard", "WareType", "UnitName0", "DetailMemo", "BlockNumber", "ProduceDate", "OverdueDate",
                           "StockQuantity"};
    // The ten names fill design columns 5 to 14 in this order, so the array and the captions of
    // the goods layout have to change together.
    for (int i = 0; i < 10; ++i)
        g->SetGridCell(5 + i, row, fs(texts[i]));
    g->SetGridCell(27, row, fs("Memo"));
    g->SetGridCell(28, row, fs("MoenyMemo"));
    // Types 113 and 116 show the bill's own figures with the sign reversed. Open figures are
    // reversed too when listing open goods, but stored settlement figures are shown as they come.
    // A type 113 line with quantity 5 and 2 still open shows -5 and -2, and -3 as already settled.
    const double x = (type == 113 || type == 116) ? -1.0 : 1.0;
    const double c = open ? x : 1.0;
    g->SetGridCell(15, row, money(x * ff("VchQuantity")));
    g->SetGridCell(16, row, money(ff("VchPrice")));
    g->SetGridCell(17, row, money(x * ff("VchSumTo")));
    if (!open) {
        g->SetGridCell(22, row, money(c * ff("JieQuantity")));
        g->SetGridCell(24, row, money(c * ff("JieSumTo")));
        // The price is the amount divided by the quantity, where a shared sign would cancel out. A
        // quantity of zero leaves it blank.
        if (ff("JieQuantity") != 0)
            g->SetGridCell(23, row, money(ff("JieSumTo") / ff("JieQuantity")));
    } else if (SettleLetter == QLatin1String("I")) {
        g->SetGridCell(22, row, money(c * ff("NoQuantity")));
        g->SetGridCell(24, row, money(c * ff("NoSumTo")));
        if (ff("NoQuantity") != 0)
            g->SetGridCell(23, row, money(ff("NoSumTo") / ff("NoQuantity")));
    }
    g->SetGridCell(20, row, money(c * ff("NoQuantity")));
    g->SetGridCell(21, row, money(c * ff("NoSumTo")));
    // What was settled before is not read from the data but derived as the bill's figure less the
    // open one: 10 sold with 4 open gives 6.
    g->SetGridCell(18, row, money(x * ff("VchQuantity") - c * ff("NoQuantity")));
    g->SetGridCell(19, row, money(x * ff("VchSumTo") - c * ff("NoSumTo")));
    if (!open) {
        // The remainders come from the cells just written, so they agree with the rounded figures
        // on screen. A remainder of zero stays blank.
        const double q20 = ParseFloat(g->GetGridCell(20, row)), q22 = ParseFloat(g->GetGridCell(22, row));
        if (q20 != 0 && q20 - q22 != 0)
            g->SetGridCell(25, row, RoundByKindText(1, q20 - q22));
        const double a21 = ParseFloat(g->GetGridCell(21, row)), a24 = ParseFloat(g->GetGridCell(24, row));
        if (a21 != 0 && a21 - a24 != 0)
            g->SetGridCell(26, row, money(a21 - a24));
    }
    if (link) {
        link->SetCells(1, row, fs("BillID"));
        // Goods lines need more than the bill id and type: column 3 holds the goods id, 4 the
        // detail line and 5 the goods number.
        link->SetCells(4, row, fs("BillDetailID"));
        link->SetCells(2, row, QString::number(type));
        link->SetCells(3, row, fs("WareID"));
        link->SetCells(5, row, fs("WareNumber"));
    }
}

// Reads the grid itself, so figures typed or assigned but not yet saved are counted. The column
// depends on the mode, because the settled amount is design column 24 by goods and 10 by bill.
double TfrmBillMoneyExes::SettledTotal() const
{
    const int col = BalanceMode() == 1 ? 24 : stlcol::Settled;
    double sum = 0;
    for (int r = 1; r < JieSuanGrid->RowCount(); ++r)
        sum += ParseFloat(JieSuanGrid->GetGridCell(col, r));
    return sum;
}

// Same walk as SettledTotal over the open amounts, design column 21 by goods and 9 by bill. It
// supplies the proposed invoice total.
double TfrmBillMoneyExes::OpenTotal() const
{
    const int col = BalanceMode() == 1 ? 21 : stlcol::Balance;
    double sum = 0;
    for (int r = 1; r < JieSuanGrid->RowCount(); ++r)
        sum += ParseFloat(JieSuanGrid->GetGridCell(col, r));
    return sum;
}

bool TfrmBillMoneyExes::ShowDistributable()
{
    const double settled = SettledTotal();
    // A total of 160 with 100 settled shows 60. The label goes negative once more is settled than
    // the bill holds.
    Labelno->setText(QStringLiteral("可分配金额:") + RoundByKindText(3, BillAmountTotal - settled));
    return SettlementFits(BillAmountTotal, settled);
}

void TfrmBillMoneyExes::JieSuanGridSelectCell(int col, int row)
{
    // Row 0 holds captions and has nothing to calculate.
    if (row < 1)
        return;
    TStringExGrid* g = JieSuanGrid;
    if (BalanceMode() == 1) {
        auto v = [&](int c) { return ParseFloat(g->GetGridCell(c, row)); };
        auto put = [&](int c, double value) { g->SetGridCell(c, row, RoundByKindText(3, value)); };
        if (col == 22) {
            // The amount is written first because the remainder and the price read it back from
            // the grid. At a price of 5 with 10 open for 50, a quantity of 4 gives an amount of
            // 20, remainders of 6 and 30, and a settled price of 5.
            put(24, v(22) * v(16));
            if (v(20) > 0)
                put(25, v(20) - v(22));
            if (v(21) > 0)
                put(26, v(21) - v(24));
            if (v(22) != 0)
                put(23, v(24) / v(22));
        } else if (col == 23) {
            put(24, v(22) * v(16));
            if (v(21) > 0)
                put(26, v(21) - v(24));
        } else if (col == 24) {
            // An edited amount changes the price and leaves the quantity alone: 18 for 4 units
            // makes the price 4.5, and of 50 open 32 remain.
            if (v(22) != 0)
                put(23, v(24) / v(22));
            if (v(21) > 0)
                put(26, v(21) - v(24));
        }
        ShowDistributable();
        return;
    }
    if (col == stlcol::Settled) {
        // A balance of 100 with 30 settled leaves a rest of 70.
        const double balance = ParseFloat(g->GetGridCell(stlcol::Balance, row));
        if (balance > 0)
            g->SetGridCell(stlcol::Rest, row, RoundByKindText(3, balance - ParseFloat(g->GetGridCell(stlcol::Settled, row))));
    }
    ShowDistributable();
}

void TfrmBillMoneyExes::JieSuanGridDblClick()
{
    // Only the bill number in the layout by bill opens a bill.
    if (BalanceMode() != 0 || JieSuanGrid->GetCurColIndex() != stlcol::Number)
        return;
    const int row = JieSuanGrid->Row();
    TStringExGrid* link = JieSuanGrid->LinkGrid();
    if (!link || row < 1)
        return;
    const int billId = link->GetCells(1, row).toInt();
    const int billType = link->GetCells(2, row).toInt();
    // Padding rows have no id in the link grid, so toInt gives 0 and nothing opens. The bill is
    // opened with 'I', for viewing.
    if (billId > 0 && OpenBillProc)
        OpenBillProc(this, billType, billId, QLatin1Char(' '), QLatin1Char('I'), 0, {});
}

void TfrmBillMoneyExes::autoAssignByBill(double amount)
{
    TStringExGrid* g = JieSuanGrid;
    TStringExGrid* link = g->LinkGrid();
    std::vector<SettleRow> rows;
    for (int r = 1; r < g->RowCount(); ++r) {
        SettleRow s;
        // Rows without a bill are passed along unlisted, so that vector index r - 1 always belongs
        // to grid row r.
        s.listed = link && !link->GetCells(1, r).trimmed().isEmpty();
        s.balance = ParseFloat(g->GetGridCell(stlcol::Balance, r));
        s.settled = ParseFloat(g->GetGridCell(stlcol::Settled, r));
        rows.push_back(s);
    }
    std::vector<SettleRow> before = rows;
    AutoAssignByBill(rows, amount, GetKindDecimals(3));
    for (int r = 1; r < g->RowCount(); ++r) {
        const SettleRow& s = rows[size_t(r - 1)];
        // Padding rows stay blank instead of receiving zeros.
        if (!link || link->GetCells(1, r).trimmed().isEmpty())
            continue;
        if (s.settled != before[size_t(r - 1)].settled || s.listed)
            g->SetGridCell(stlcol::Settled, r, RoundByKindText(3, s.settled));
        // Calculated from the settled cell as written, so that balance, settled and rest add up in
        // their rounded form.
        g->SetGridCell(stlcol::Rest, r, RoundByKindText(3, s.balance - ParseFloat(g->GetGridCell(stlcol::Settled, r))));
    }
    ShowDistributable();
}

void TfrmBillMoneyExes::autoAssignByGoods(double amount)
{
    TStringExGrid* g = JieSuanGrid;
    std::vector<GoodsSettleRow> rows;
    for (int r = 1; r < g->RowCount(); ++r) {
        GoodsSettleRow s;
        // Here the date column decides whether a row is listed, not the link grid.
        s.listed = !g->GetGridCell(3, r).trimmed().isEmpty();
        s.openQty = ParseFloat(g->GetGridCell(20, r));
        s.open = ParseFloat(g->GetGridCell(21, r));
        rows.push_back(s);
    }
    AutoAssignByGoods(rows, amount, GetKindDecimals(3), GetKindDecimals(1));
    for (int r = 1; r < g->RowCount(); ++r) {
        const GoodsSettleRow& s = rows[size_t(r - 1)];
        // Rows the distribution did not touch keep what they showed, including figures typed by
        // hand.
        if (!s.touched)
            continue;
        g->SetGridCell(22, r, RoundByKindText(1, s.qty));
        g->SetGridCell(24, r, RoundByKindText(3, s.amount));
        // The price cell is left alone when no quantity was assigned.
        if (s.qty != 0)
            g->SetGridCell(23, r, RoundByKindText(3, s.price));
    }
    ShowDistributable();
}

void TfrmBillMoneyExes::tbAutoAssignClick()
{
    // Asked to settle by bill or by goods before the partner's open bills are listed (the set
    // does not list them on the partner's pick): they are listed first.
    TStringExGrid* link = JieSuanGrid->LinkGrid();
    // Listed bills start at row 1, so an empty id there means that nothing has been listed yet.
    if (HasSettlementGrid(BillType) && !ClientID.isEmpty() && link && link->GetCells(1, 1).isEmpty()) {
        SetupSettleGridColumns(BalanceMode(), BillType, JieSuanGrid);
        LoadSettleRows(ClientID, QStringLiteral("AAAAABY"), 0);
    }
    double amount = 0;
    if (MainGrid->isVisibleTo(this)) {
        // Summed afresh so the distribution starts from the amounts now in the cells. Without
        // visible detail rows the invoice total is distributed, and with neither shown the amount
        // is 0.
        SumBillTotals(MainGrid, BillRows);
        amount = BillAmountTotal;
    } else if (pnlInvoicePlus->isVisibleTo(this)) {
        amount = ParseFloat(edtInvoiceSumTo->text());
    }
    if (BalanceMode() == 0)
        autoAssignByBill(amount);
    else
        autoAssignByGoods(amount);
    JieSuanGrid->update();
}

void TfrmBillMoneyExes::LoadPartnerSettlement()
{
    // Set to zero first, so that an early return or a failed query does not leave the former
    // partner's balance on screen.
    ArAPSumTo->setText(QStringLiteral("0"));
    // Listing the open bills as part of the partner's pick depends on this option; otherwise the
    // mode choice or the automatic assignment lists them.
    if (HasSettlementGrid(BillType) && SysOption(136)) {
        SetupSettleGridColumns(BalanceMode(), BillType, JieSuanGrid);
        LoadSettleRows(ClientID, QStringLiteral("AAAAABY"), 0);
        // An invoice is proposed for everything still open in the list.
        if (pnlInvoicePlus->isVisibleTo(this))
            edtInvoiceSumTo->setText(RoundByKindText(3, OpenTotal()));
    }
    const bool receiving = BillType == 171 || BillType == 180 || BillType == 197 || BillType == 229;
    const bool paying = BillType == 172 || BillType == 196 || BillType == 228;
    if (!receiving && !paying)
        return;
    double a1 = 0, a2 = 0, a3 = 0;
    const QString cls = MoneyAccount(receiving ? QStringLiteral("ACCOUNT_PAYOUT_ARREAR_ID") : QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"));
    if (money::SrvAccountBalance(cls, ClientID, a1, a2, a3) < 0)
        return;
    // The prepare flag selects which of the returned balances is shown. Paying types reverse the
    // sign, so -300 appears as 300.
    double shown = PrepareFlag ? a2 : a3;
    if (paying)
        shown = -shown;
    ArAPSumTo->setText(RoundByKindText(3, shown));
}

void TfrmBillMoneyExes::rgBalanceBWModeClick()
{
    // While the window is not ready or the choice is disabled, a change of mode must not replace
    // the rows already loaded.
    if (!Ready || !rgBalanceBWMode->isEnabled())
        return;
    // Setting up the columns empties the grid, settled figures included, so the list has to be
    // loaded again afterwards.
    SetupSettleGridColumns(BalanceMode(), BillType, JieSuanGrid);
    // The mode chosen asks for the open bills, whether or not the partner's pick lists them.
    if (HasSettlementGrid(BillType) && !ClientID.isEmpty())
        LoadSettleRows(ClientID, QStringLiteral("AAAAABY"), 0);
    // The invoice total follows the list just loaded and replaces the figure that was there.
    if (pnlInvoicePlus->isVisibleTo(this))
        edtInvoiceSumTo->setText(RoundByKindText(3, OpenTotal()));
}

void TfrmBillMoneyExes::cbxInvoiceModeChange()
{
    if (!Ready || !cbxInvoiceMode->isEnabled())
        return;
    // The position in the list is the balance mode itself: 0 by bill, 1 by goods.
    SetBalanceMode(cbxInvoiceMode->currentIndex());
}

void TfrmBillMoneyExes::tbRecastClick()
{
    // Reopens the settlement of a bill for a new distribution; tbBalanceClick is the closing step
    // and swaps the two commands back.
    tbBalance->setVisible(true);
    tbRecast->setVisible(false);
    edtInvoiceSumTo->setReadOnly(false);
    cbxInvoiceMode->setEnabled(true);
    tbAutoAssign->setEnabled(true);
    rgBalanceBWMode->setEnabled(true);
    JieSuanGrid->SetReadOnly(false);
    // The stored settlement is removed before the open bills are listed, so the new list is read
    // without it.
    SaveSettleRows(QStringLiteral("DEL"), 2, BillID);
    LoadPartnerSettlement();
    // Stays set until tbBalanceClick has sent the new settlement.
    SettleChanged = true;
}

void TfrmBillMoneyExes::tbBalanceClick()
{
    // Sends the rows as they stand in the grid before the grid and the automatic assignment are
    // locked again.
    SaveSettleRows(QStringLiteral("MODE"), 2, BillID);
    tbBalance->setVisible(false);
    tbRecast->setVisible(true);
    tbAutoAssign->setEnabled(false);
    JieSuanGrid->SetReadOnly(true);
    SettleChanged = false;
}
