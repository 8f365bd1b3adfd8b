/*
 * Edits one repair package on three tabs: a property sheet for the header and two row grids for
 * its repair items and its parts. The constructor moves the inherited sheet onto a tab and routes
 * the grids' events to shared handlers. Names in column 1 of the row grids come from pickers, and
 * the picked id is kept beside the name as a twin value, without which RowGridSelectCell empties
 * the row. LoadRecord fills the header from the list record and both grids from the server;
 * SaveRecord checks the header and sends header, items and parts in one call.
 */
#include "repair/BasicInfoPackage_QX.h"

#include "controls/edit/ExComboBox.h"
#include "controls/edit/ExEdit.h"
#include "controls/edit/GridHelper.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/InplaceEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "repair/RepairFilters.h"
#include "repair/RepairGridCells.h"
#include "repair/RepairPicker_QX.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace packageqx {

// Rows each of the two row grids is set up with. Data starts at row 1, as row 0 holds the
// captions.
constexpr int kRows = 50;
// Sheet row of CIW代码, the ninth entry of the constructor's row table; the two must move together.
constexpr int kCiwRow = 9;

// Gives empty text for a column that is absent as well as for a null value, so LoadRecord can fill
// cells without checks of its own.
QString field(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Builds a "starts with" condition to append to a picker's query. Quotes are doubled so that typed
// text cannot end the literal early: LongName with O'Ring gives " And LongName like 'O''Ring%'".
QString likeStart(const char* column, const QString& text)
{
    QString t = text;
    return QStringLiteral(" And %1 like '").arg(QLatin1String(column)) + t.replace(QLatin1Char('\''), QStringLiteral("''"))
           + QStringLiteral("%'");
}

// QChar(8) is Backspace, which arrives as a key press too; without it a wrong digit could not be
// rubbed out.
bool digitsOnly(QChar key)
{
    return key.isDigit() || key == QLatin1Char('.') || key == QChar(8);
}

} // namespace packageqx

using namespace packageqx;
using namespace repairgrid;

// The order of the row table is the numbering: its first entry is sheet row 1. The key filter, the
// defaults, the check boxes and the value order sent by SaveRecord all go by these numbers, so a
// row inserted in the middle shifts every later one and those places must follow.
TfrmBasicInfoPackage_QX::TfrmBasicInfoPackage_QX(QWidget* parent)
    : TfrmBasicInfoSheet_QX(QStringLiteral("套餐信息维护"),
                            {{"套餐代码", "CodeName"},
                             {"套餐名称", "LongName"},
                             {"类别代码", "CarClassCode", nullptr, nullptr, 'L', 't', "CarClassInfo", "车系代码"},
                             {"类别名称", "CarClassName", nullptr, nullptr, 'L', 't', "CarClassInfo", "车系名称"},
                             {"单价", "Price", nullptr, nullptr, ' ', 'n'},
                             {"配件折扣", "PartDiscount"},
                             {"维修折扣", "RepairDiscount", nullptr, nullptr, ' ', 'n'},
                             {"附加折扣", "PlusDiscount", nullptr, nullptr, ' ', 'n'},
                             {"CIW代码", "CIWCode", nullptr, nullptr, 'A'},
                             {"配件合计", "PartSumTo", nullptr, nullptr, ' ', 'n'},
                             {"维修合计", "RepairSumTo", nullptr, nullptr, ' ', 'n'},
                             {"附加合计", "PlusSumTo", nullptr, nullptr, ' ', 'n'},
                             {"按工时套餐价计算", "IsUseSetPrice", nullptr, nullptr, 'C', 'n'},
                             {"都适用", "AllFit", nullptr, nullptr, 'C', 'i'},
                             {"备注", "Memo"}},
                            {1, 2, 9}, parent)
{
    setObjectName(QStringLiteral("frmBasicInfoPackage_QX"));
    resize(720, 520);
    pagegrid = new QTabWidget(ClientArea());
    pagegrid->setObjectName(QStringLiteral("pagegrid"));
    // The cast relies on the base class giving the client area a box layout. The grid leaves that
    // layout before the tab widget takes it over.
    auto* layout = static_cast<QBoxLayout*>(ClientArea()->layout());
    layout->removeWidget(MainGrid);
    layout->addWidget(pagegrid);
    MainGrid->setParent(nullptr);
    pagegrid->addTab(MainGrid, QStringLiteral("套餐信息"));
    GridRepair = new TStringExGrid;
    GridRepair->setObjectName(QStringLiteral("GridRepair"));
    pagegrid->addTab(GridRepair, QStringLiteral("维修项目"));
    GridPart = new TStringExGrid;
    GridPart->setObjectName(QStringLiteral("GridPart"));
    pagegrid->addTab(GridPart, QStringLiteral("维修配件"));

    // Digits only in the price, discount and total rows, the quantities and the prices.
    MainGrid->OnKeyPress = [this](QObject*, QChar& key) {
        const int row = MainGrid->Row();
        if (((row >= 5 && row <= 8) || (row >= 10 && row <= 12)) && !digitsOnly(key))
            key = QChar(0);
    };
    MainHelper->OnSelectedData = [this](QObject*, TStringExGrid*, TExComboBox* combo) {
        // A series chosen by code fills its name, and by name its code.
        const int row = MainGrid->Row();
        if (combo && (row == 3 || row == 4))
            SetValue(row == 3 ? 4 : 3, combo->GetSelectedValue());
    };
    for (TStringExGrid* g : {GridRepair, GridPart}) {
        g->OnKeyPress = [g, this](QObject*, QChar& key) {
            const int c = g->GetCurColIndex();
            const bool number = g == GridRepair ? c == 4 : (c == 2 || c == 3);
            if (number && !digitsOnly(key))
                key = QChar(0);
        };
        g->OnSelectCell = [this, g](QObject*, int col, int row, bool&) { RowGridSelectCell(g, col, row); };
        g->OnButtonClick = [this, g](QObject*) { RowGridButtonClick(g, false); };
        g->OnDblClick = [this, g](QObject*) { RowGridButtonClick(g, false); };
        // Enter searches with the text typed in the cell, while the button and a double click open
        // the picker without a filter.
        g->OnKeyDown = [this, g](QObject*, int& key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                RowGridButtonClick(g, true);
        };
    }
    GridCarClass2Repair = new TGridHelper(this);
    GridCarClass2Repair->setObjectName(QStringLiteral("GridCarClass2Repair"));
    GridCarClass2Repair->OnLoadData = [this](QObject*, TStringExGrid*, TExComboBox* c) {
        // The list is asked for on each load and shown through the member m_rowLookup. When none
        // is returned the combo gets no data set at all.
        TClientDataSet* data = LoadBasicInfo_QX(QStringLiteral("WorkTypeInfo"));
        m_rowLookup.SetData(data);
        c->SetDataSet(data ? &m_rowLookup : nullptr);
        // Column 2 holds the work type's code and column 3 its name. The combo shows the one
        // belonging to the current column and carries the other as its value.
        const bool code = GridRepair->GetCurColIndex() == 2;
        c->ColText = code ? QStringLiteral("工种代码") : QStringLiteral("工种名称");
        c->ColValue = code ? QStringLiteral("工种名称") : QStringLiteral("工种代码");
    };
    GridCarClass2Repair->OnSelectedData = [this](QObject*, TStringExGrid*, TExComboBox* c) {
        // Writes that other half into the neighbouring column, so code and name stay a pair: a
        // code chosen in column 2 puts its name in column 3, and the reverse.
        const int col = GridRepair->GetCurColIndex();
        if (c && (col == 2 || col == 3))
            setCell(GridRepair, col == 2 ? 3 : 2, GridRepair->Row(), c->GetSelectedValue());
    };
    GridCarClass2Repair->SetGrid(GridRepair);
    GridCarClass2Part = new TGridHelper(this);
    GridCarClass2Part->setObjectName(QStringLiteral("GridCarClass2Part"));
    GridCarClass2Part->SetGrid(GridPart);
}

void TfrmBasicInfoPackage_QX::SetupGridColumns()
{
    TfrmBasicInfoSheet_QX::SetupGridColumns();
    // Rows 13 (按工时套餐价计算) and 14 (都适用) are yes/no values, edited as check boxes.
    MainHelper->AddCellEditor(1, 13, TGridHelper::ekCheck, false, etString);
    MainHelper->AddCellEditor(1, 14, TGridHelper::ekCheck, false, etString);
    // The price and the three totals start at 0 and the three discounts at 1, a factor that takes
    // nothing off. LoadRecord overwrites them where the list has the column.
    for (int r : {5, 10, 11, 12})
        SetValue(r, QStringLiteral("0"));
    for (int r : {6, 7, 8})
        SetValue(r, QStringLiteral("1"));
    // The two link columns are reached as twin 1, the row's IndexID, and twin 2, the id of the
    // picked item or part. The loading, picking and saving code uses these numbers.
    setupRowGrid(GridRepair, kRows, {"行号", "维修项目", "工种代码", "工种名称", "数量", "单价", "金额", "备注"},
                 {"IndexID", "项目编号"}, 1);
    setupRowGrid(GridPart, kRows, {"行号", "配件名称", "数量", "单价", "金额", "备注"}, {"IndexID", "维修项目编号"}, 1);
    GridCarClass2Repair->AddCellEditor(1, -1, TGridHelper::ekDetail, true, etString);
    GridCarClass2Repair->AddCellEditor(2, -1, TGridHelper::ekGrid, true, etString);
    GridCarClass2Repair->AddCellEditor(3, -1, TGridHelper::ekGrid, true, etString);
    GridCarClass2Part->AddCellEditor(1, -1, TGridHelper::ekDetail, true, etString);
}

void TfrmBasicInfoPackage_QX::SetViewOnly()
{
    TfrmBasicInfoSheet_QX::SetViewOnly();
    // The row grids belong to this class, so they are locked here. RowGridButtonClick tests the
    // same flag, which keeps the pickers shut as well.
    GridRepair->SetReadOnly(true);
    GridPart->SetReadOnly(true);
}

void TfrmBasicInfoPackage_QX::MainGridSelectCell(int col, int row)
{
    // Leaving a discount row puts its value in order: blank or unreadable text becomes 1, and
    // anything above 1 is cut to 1. So "0.85" stays, while "1.2" and "" both end as "1".
    if (LastRow >= 6 && LastRow <= 8) {
        const QString t = Value(LastRow).trimmed();
        bool ok = false;
        double v = t.toDouble(&ok);
        if (t.isEmpty() || !ok)
            v = 1;
        SetValue(LastRow, QString::number(qMin(v, 1.0), 'g', 15));
    }
    // Updated last, because the check above needs the row being left and not the one being
    // entered.
    LastCol = col;
    LastRow = row;
}

void TfrmBasicInfoPackage_QX::MainGridButtonClick(bool byEnter)
{
    if (MainGrid->ReadOnly() || MainGrid->Row() != kCiwRow || MainGrid->GetCurColIndex() != 1)
        return;
    // Text typed before Enter narrows the picker to codes that start with it. A cancelled or empty
    // choice leaves the row untouched.
    const QString typed = Value(kCiwRow);
    TBaseArray_QX picks;
    if (!SelectBasic_QX(QLatin1Char('V'), nullptr, 1, picks, byEnter && !IsBlank(typed) ? likeStart("CodeName", typed) : QString())
        || picks.isEmpty())
        return;
    // The code goes into the link grid as well as the visible cell; LoadRecord fills the same
    // pair.
    MainGrid->LinkGrid()->SetGridCell(0, kCiwRow, picks.front().CodeName);
    SetValue(kCiwRow, picks.front().CodeName);
}

void TfrmBasicInfoPackage_QX::RowGridButtonClick(TStringExGrid* grid, bool byEnter)
{
    if (grid->ReadOnly() || grid->GetCurColIndex() != 1)
        return;
    const int row = grid->Row();
    const QString typed = grid->GetGridCell(1, row);
    const QString extra = byEnter && !IsBlank(typed) ? likeStart("LongName", typed) : QString();
    TBaseArray_QX picks;
    if (grid == GridRepair) {
        if (!SelectBasic_QX(QLatin1Char('J'), nullptr, 1, picks, extra) || picks.isEmpty())
            return;
    } else {
        // Parts pass their search through the filter object as well: '2' with the typed text after
        // Enter, '0' with none after a click.
        TPartFilter filter(byEnter ? QLatin1Char('2') : QLatin1Char('0'), byEnter ? typed : QString(), QString(), 1);
        if (!SelectBasic_QX(QLatin1Char('W'), &filter, 1, picks, extra) || picks.isEmpty())
            return;
    }
    setCell(grid, 1, row, picks.front().LongName);
    // The id makes the row count as filled. A name typed without picking has no id, and its row is
    // emptied when the user leaves it.
    setTwin(grid, 2, row, QString::number(picks.front().IndexID));
}

void TfrmBasicInfoPackage_QX::RowGridSelectCell(TStringExGrid* grid, int col, int row)
{
    Q_UNUSED(col);
    // The grid still reports the old row while the new cell is being selected, so this is the row
    // being left, or the same row when only the column changes.
    const int left = grid->Row();
    if (left >= 1) {
        if (IsBlank(twin(grid, 2, left))) {
            clearRow(grid, left);
            return;
        }
        // Once the last row is filled the grid gets another one, so there is room to go on typing.
        if (left == grid->RowCount() - 1)
            grid->InsertRow(0);
        // Quantity, price and amount stand side by side in both grids: columns 4, 5, 6 for repair
        // items and 2, 3, 4 for parts.
        const int qty = grid == GridRepair ? 4 : 2;
        const int cur = grid->GetCurColIndex();
        // The amount is worked out only on leaving the quantity or the price, so passing through
        // other columns does not replace an amount typed by hand. A quantity of 2.5 at 80 gives
        // "200.00".
        if (cur == qty || cur == qty + 1) {
            const double amount = ParseFloat(grid->GetGridCell(qty, left)) * ParseFloat(grid->GetGridCell(qty + 1, left));
            setCell(grid, qty + 2, left, FormatFloat(QStringLiteral("0.00"), amount));
        }
    }
    NextEditRow(row, grid);
}

bool TfrmBasicInfoPackage_QX::LoadRecord()
{
    ListDataSet->SetRecNo(ListRecNo);
    for (int r = 1; r <= int(m_rows.size()); ++r) {
        // A column the list lacks leaves its row as it is.
        const TField* f = ListDataSet->FindField(QString::fromUtf8(m_rows[size_t(r - 1)].column));
        if (f)
            SetValue(r, f->IsNull() ? QString() : f->AsString());
    }
    MainGrid->LinkGrid()->SetGridCell(0, kCiwRow, Value(kCiwRow));
    const QString id = QString::number(RecordID);
    // One entry per row grid: the server call, the field that goes to twin 2, and the fields for
    // the visible columns in order. The field at place c lands in column c + 1, so Quantity,
    // fourth for repair items, fills column 4.
    const struct {
        int dispId;
        TStringExGrid* grid;
        const char* idField;
        QList<const char*> columns;
    } loads[] = {
        {10066, GridRepair, "RepairID", {"LongName", "WorkTypeCode", "WorkTypeName", "Quantity", "Price", "SumTo", "Memo"}},
        {10067, GridPart, "PartID", {"LongName", "Quantity", "Price", "SumTo", "Memo"}},
    };
    for (const auto& l : loads) {
        const int code = PullPrepared(AttachToServer(QueryDataSet), QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(l.dispId, {GetUserID(), GetCompanyID(), id, 0}));
        });
        if (!ShowResultCodeMessage(code))
            return false;
        // Shows the rows in the order of their IndexID.
        QueryDataSet.SetIndexFieldNames(QStringLiteral("IndexID"));
        l.grid->ClearAllRows();
        int r = 1;
        for (QueryDataSet.First(); !QueryDataSet.Eof() && r < l.grid->RowCount(); QueryDataSet.Next(), ++r) {
            l.grid->SetCells(0, r, QString::number(r));
            setTwin(l.grid, 1, r, field(QueryDataSet, "IndexID"));
            setTwin(l.grid, 2, r, field(QueryDataSet, l.idField));
            for (int c = 0; c < l.columns.size(); ++c)
                setCell(l.grid, c + 1, r, field(QueryDataSet, l.columns[c]));
        }
        // Brings the cell editor in line with the new cell text, so that it does not write its old
        // text back.
        syncEditor(l.grid);
    }
    return true;
}

bool TfrmBasicInfoPackage_QX::SaveRecord()
{
    const struct {
        int row;
        const char* text;
    } checks[] = {{1, "请输入套餐代码！"}, {2, "请输入套餐名称！"}, {5, "请输入价格！"}, {kCiwRow, "请输入CIW代码！"}};
    for (const auto& c : checks)
        if (IsBlank(Value(c.row))) {
            // The sheet is on the first tab; it must be in front before the refused row can be
            // shown to the user.
            pagegrid->setCurrentIndex(0);
            return RefuseRow(c.row, QString::fromUtf8(c.text));
        }
    const QString user = GetUserID(), company = GetCompanyID();
    // The server reads these by position: four leading values, the fifteen sheet rows in table
    // order, then two zeros.
    QVariantList package{user, company, RecordID, QStringLiteral("00000")};
    for (int r = 1; r <= 15; ++r)
        package << SentValue(r);
    package << 0 << 0;
    QVariantList items, parts;
    // Rows without a name are passed over, so gaps between filled rows do no harm.
    for (int r = 1; r < GridRepair->RowCount(); ++r) {
        if (GridRepair->GetGridCell(1, r).isEmpty())
            continue;
        auto n = [&](int c) { return ParseFloat(GridRepair->GetGridCell(c, r)); };
        // The row's own IndexID is not sent: a 0 goes in the third place, and RecordID ties the
        // row to its package.
        items << QVariant(QVariantList{user, company, 0, RecordID, ParseInt(twin(GridRepair, 2, r)),
                                       GridRepair->GetGridCell(2, r), GridRepair->GetGridCell(3, r), n(4), n(5), n(6),
                                       GridRepair->GetGridCell(7, r), 0});
    }
    for (int r = 1; r < GridPart->RowCount(); ++r) {
        if (GridPart->GetGridCell(1, r).isEmpty())
            continue;
        auto n = [&](int c) { return ParseFloat(GridPart->GetGridCell(c, r)); };
        parts << QVariant(QVariantList{user, company, 0, RecordID, twin(GridPart, 2, r), n(2), n(3), n(4),
                                       GridPart->GetGridCell(5, r), 0});
    }
    // One call, one transaction on the server: a refused row leaves the package as it was.
    const QVariantList reply =
        CallServerByName(QStringLiteral("SrvSavePackageWhole"), {user, company, package, items, parts, 0, 0, 0});
    const int code = ResultCode(reply);
    // After a refusal RecordID stays as it was and the false result tells the caller that nothing
    // was saved.
    if (code < 0) {
        ShowSaveError(code);
        return false;
    }
    // The id of the saved package comes back in the reply, so that RecordID names the stored
    // record from here on.
    RecordID = reply.value(6).toInt();
    return true;
}

bool ShowPackageEdit(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet)
{
    return OpenEditDialog_QX<TfrmBasicInfoPackage_QX>(recNo, copyFlag, mode, dataSet);
}
