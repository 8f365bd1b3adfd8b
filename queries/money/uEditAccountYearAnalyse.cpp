/*
 * Runs the modal dialog that gathers the conditions of an aging analysis: a cut-off date, picked
 * units or goods, day groups and, for kind 103, a warehouse. AskAgingOption drives it in a fixed
 * order: build, load the day groups, derive their captions, show, then read the choices back. A
 * picked unit is spread over two grids, its name in GridUnit and its ID and class condition in the
 * link grid, so code that moves or clears a row has to treat both. The day groups go to the server
 * on confirming, while the rest returns through the caller's strings.
 */
#include "queries/money/uEditAccountYearAnalyse.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QDate>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace agingoption {
namespace {

constexpr int kSrvAgingGroups = 1153;
// Row counts include row 0, the header: 15 leaves rows 1 to 14 for units, and 9 is the height at
// which deleting stops shrinking and to which clearing returns. kDefaultGroups counts groups
// alone, hence the + 1 where it is used.
constexpr int kUnitRows = 15, kUnitRowsLeft = 9, kDefaultGroups = 8;

// One request about the day groups of this operator, company and kind. The op "S" goes out before
// the rows are pulled, "D" before a save and "A" once for each group saved; only "A" is given a
// real title and day count.
int agingGroups(const QString& company, int kind, const QString& title, int days, const char* op)
{
    return ResultCode(CallServer(kSrvAgingGroups, {GetUserID(), company, kind, title, days, QLatin1String(op), 0}));
}

} // namespace
} // namespace agingoption

using namespace agingoption;

// Counts back in Julian days, so month and year ends need no special care: "2024-03-31" with 30
// days gives "2024-03-01". A date that can't be parsed is replaced by today.
QString AgingSectionFrom(const QString& toDate, int days)
{
    const QDate to = QDate::fromString(toDate, Qt::ISODate);
    // A group reaching back past the calendar's start begins with it.
    const qint64 first = QDate(1, 1, 1).toJulianDay();
    // The subtraction is done in 64 bits, so even 2147483647 days, which the caption check
    // accepts, can't overflow; the max below then raises the result to 0001-01-01.
    const qint64 from = (to.isValid() ? to.toJulianDay() : QDate::currentDate().toJulianDay()) - qint64(days);
    return QDate::fromJulianDay(std::max(first, from)).toString(QStringLiteral("yyyy-MM-dd"));
}

// Builds the controls, shapes both grids, then words everything by kind: 102 for suppliers, 103
// for goods with the warehouse row shown, and whatever else for customers. It loads no day groups,
// so the title grid stays without counts until LoadAgingGroups runs.
TfrmEditAccountAgingOption::TfrmEditAccountAgingOption(int kind, QWidget* parent) : TfrmBaseForm(parent), Kind(kind)
{
    setObjectName(QStringLiteral("frmEditAccountAgingOption"));
    setWindowTitle(QStringLiteral("账龄分析"));
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("截止日期："), this));
    Date1 = new QDateEdit(this);
    Date1->setObjectName(QStringLiteral("Date1"));
    Date1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    Date1->setCalendarPopup(true);
    top->addWidget(Date1);
    top->addStretch();
    root->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* units = new QVBoxLayout;
    lblUnit = new QLabel(this);
    units->addWidget(lblUnit);
    GridUnit = new TStringExGrid(this);
    GridUnit->setObjectName(QStringLiteral("GridUnit"));
    GridUnit->SetCreateLinkGrid(true);
    units->addWidget(GridUnit);
    auto* unitButtons = new QHBoxLayout;
    bbSelect = new QPushButton(QStringLiteral("选择单位"), this);
    bbDel = new QPushButton(QStringLiteral("删除一行"), this);
    bbClear = new QPushButton(QStringLiteral("全部清除"), this);
    for (QPushButton* b : {bbSelect, bbDel, bbClear})
        unitButtons->addWidget(b);
    units->addLayout(unitButtons);
    middle->addLayout(units, 2);

    pnlTitle = new QGroupBox(QStringLiteral("账龄日期分组"), this);
    auto* groups = new QVBoxLayout(pnlTitle);
    GridTitle = new TStringExGrid(pnlTitle);
    GridTitle->setObjectName(QStringLiteral("GridTitle"));
    groups->addWidget(GridTitle);
    auto* dayButtons = new QHBoxLayout;
    bbAddDay = new QPushButton(QStringLiteral("新增"), pnlTitle);
    bbDelDay = new QPushButton(QStringLiteral("删除"), pnlTitle);
    dayButtons->addWidget(bbAddDay);
    dayButtons->addWidget(bbDelDay);
    groups->addLayout(dayButtons);
    middle->addWidget(pnlTitle, 1);
    root->addLayout(middle);

    auto* stock = new QHBoxLayout;
    lblStock = new QLabel(QStringLiteral("仓库："), this);
    edtStockName = new QLineEdit(this);
    edtStockName->setObjectName(QStringLiteral("edtStockName"));
    btnStock = new QToolButton(this);
    btnStock->setText(QStringLiteral("..."));
    stock->addWidget(lblStock);
    stock->addWidget(edtStockName);
    stock->addWidget(btnStock);
    stock->addStretch();
    root->addLayout(stock);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bbYesClick = new QPushButton(QStringLiteral("确   定"), this);
    bbExitClick = new QPushButton(QStringLiteral("退   出"), this);
    buttons->addWidget(bbYesClick);
    buttons->addWidget(bbExitClick);
    root->addLayout(buttons);

    // The unit grid: the name shown, the IndexID and the class condition in the link grid.
    GridUnit->SetupGridCols(2, {QStringLiteral("Name"), QStringLiteral("ID")}, {QString(), QString()}, {200, 0}, {1, 0}, {}, {1, 1}, {});
    // Three columns because the ID is addressed as column 1 and the class condition as column 2;
    // column 0 of the link grid is not used here.
    if (TStringExGrid* link = GridUnit->LinkGrid())
        link->SetColCount(3);
    GridUnit->SetRowCount(kUnitRows);
    GridTitle->SetupGridCols(2, {QStringLiteral("Title"), QStringLiteral("Day")}, {QStringLiteral("标题"), QStringLiteral("天数")}, {110, 60},
                             {1, 1}, {}, {1, 0}, {});
    GridTitle->SetRowCount(kDefaultGroups + 1);
    // The options are read, extended and set back, so those the grid already has stay on.
    TGridOptions options = GridTitle->Options();
    options += goEditing;
    GridTitle->SetOptions(options);
    // Tidies the day count of the row being left, then remembers the new one. Moving within the
    // same row changes nothing, so the last edited row is still untidied when the dialog is
    // confirmed; bbYesClickClick handles that one.
    GridTitle->OnSelectCell = [this](QObject*, int, int row, bool&) {
        if (row != m_dayRow)
            normalizeDayRow(m_dayRow);
        m_dayRow = row;
    };

    switch (Kind) {
    case 102:
        setWindowTitle(QStringLiteral("应付款账龄分析"));
        lblUnit->setText(QStringLiteral("供应商"));
        bbSelect->setText(QStringLiteral("选择供应商"));
        break;
    case 103:
        setWindowTitle(QStringLiteral("商品库龄分析"));
        lblUnit->setText(QStringLiteral("商品"));
        bbSelect->setText(QStringLiteral("选择商品"));
        pnlTitle->setTitle(QStringLiteral("库龄日期分组"));
        break;
    default:
        setWindowTitle(QStringLiteral("应收款账龄分析"));
        lblUnit->setText(QStringLiteral("客户"));
        bbSelect->setText(QStringLiteral("选择客户"));
        break;
    }
    GridUnit->GridCol(0)->SetCaption(lblUnit->text());
    GridUnit->GridCol(1)->SetCaption(Kind == 103 ? QStringLiteral("商品ID") : QStringLiteral("单位ID"));
    lblStock->setVisible(Kind == 103);
    edtStockName->setVisible(Kind == 103);
    btnStock->setVisible(Kind == 103);

    connect(bbSelect, &QPushButton::clicked, this, [this] { ChooseUnit(); });
    connect(bbDel, &QPushButton::clicked, this, [this] { DeleteUnitRow(); });
    connect(bbClear, &QPushButton::clicked, this, [this] { ClearUnits(); });
    GridUnit->OnDblClick = [this](QObject*) { ChooseUnit(); };
    GridUnit->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Insert) {
            key = 0;
            ChooseUnit();
        } else if (key == Qt::Key_Delete) {
            key = 0;
            DeleteUnitRow();
        }
    };
    connect(bbAddDay, &QPushButton::clicked, this, [this] { GridTitle->SetRowCount(GridTitle->RowCount() + 1); });
    connect(bbDelDay, &QPushButton::clicked, this, [this] {
        // Row 0 is the header, and more than two rows are required, so one group is left at the
        // least.
        if (GridTitle->Row() >= 1 && GridTitle->RowCount() > 2)
            GridTitle->DeleteRow(GridTitle->Row());
    });
    connect(btnStock, &QToolButton::clicked, this, [this] { ChooseWarehouse(); });
    connect(edtStockName, &QLineEdit::returnPressed, this, [this] { ChooseWarehouse(); });
    // textEdited fires for the user's typing and not for setText, so filling in a name from code
    // leaves WarehouseID alone, while emptying the box by hand drops the warehouse.
    connect(edtStockName, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.trimmed().isEmpty())
            WarehouseID.clear();
    });
    connect(bbYesClick, &QPushButton::clicked, this, [this] { bbYesClickClick(); });
    connect(bbExitClick, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

// Rewrites a day cell as a number without its sign, so "-30" becomes "30". The range test is
// needed because m_dayRow can still point at a row that has been deleted since.
void TfrmEditAccountAgingOption::normalizeDayRow(int row)
{
    if (row < 1 || row >= GridTitle->RowCount())
        return;
    GridTitle->SetCells(1, row, QString::number(std::abs(ParseInt(GridTitle->Cells(1, row).trimmed()))));
}

// Fills in the day counts only. The titles depend on them, so RefreshAgingCaptions has to run
// afterwards.
void TfrmEditAccountAgingOption::LoadAgingGroups()
{
    TClientDataSet groups;
    const QString company = GetCompanyID();
    const int r = PullPrepared(groups, QStringLiteral("QueryProvider"),
                               [&] { return agingGroups(company, Kind, QString(), 0, "S"); });
    if (r >= 0) {
        GridTitle->ClearAllRows();
        // An answer without records still leaves one blank group row to type in; the + 1 is the
        // header.
        GridTitle->SetRowCount(qMax(1, groups.RecordCount()) + 1);
        int row = 0;
        TField* day = groups.FindField(QStringLiteral("Day"));
        for (groups.First(); !groups.Eof(); groups.Next())
            GridTitle->SetCells(1, ++row, day ? QString::number(day->AsInteger()) : QString());
        return;
    }
    // Reached when the result is negative. With the constructor's 8 groups, rows 1 to 7 get 30
    // days each and row 8 gets 99999, the open-ended last group.
    for (int row = 1; row < GridTitle->RowCount(); ++row)
        GridTitle->SetCells(1, row, row == GridTitle->RowCount() - 1 ? QStringLiteral("99999") : QStringLiteral("30"));
}

// Turns group lengths into running ranges: f is the first day of a group and d the first day of
// the next. Counts of 30, 30 and 99999 give 1至30天, 31至60天 and 61天以上; the last count never shows in
// its title.
bool TfrmEditAccountAgingOption::RefreshAgingCaptions()
{
    int d = 0;
    const int last = GridTitle->RowCount() - 1;
    for (int row = 1; row <= last; ++row) {
        const QString cell = GridTitle->Cells(1, row).trimmed();
        // A blank count keeps its old title and leaves d alone, so the next filled row carries on
        // from the same day.
        if (cell.isEmpty())
            continue;
        const int f = row == 1 ? 1 : d;
        // Digit strings of equal length sort like their numbers, so the text comparison catches a
        // count above the int limit before ParseInt sees it. More than ten characters are refused
        // outright.
        if (cell.size() > 10 || (cell.size() == 10 && cell > QLatin1String("2147483647"))) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("请输入小于2147483647的数值！"), QStringLiteral("myok"), answer);
            // The limit replaces the refused entry and the walk ends, so this row and those below
            // keep the titles they had.
            GridTitle->SetCells(1, row, QStringLiteral("2147483647"));
            return false;
        }
        const int value = ParseInt(cell);
        GridTitle->SetCells(1, row, QString::number(value));
        // An accepted 2147483647 plus f = 1 would pass the int range, so the sum is made in 64
        // bits and held at the limit.
        d = int(std::clamp<qint64>(qint64(value) + f, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        GridTitle->SetCells(0, row, row == last ? QString::number(f) + QStringLiteral("天以上")
                                                : QString::number(f) + QStringLiteral("至") + QString::number(d - 1) + QStringLiteral("天"));
    }
    return true;
}

// Adds the first record of the selection to the unit list; further picks are ignored, and a
// cancelled or empty selection changes nothing. Kinds 101 and 102 narrow the partner list by type
// 1 and 2.
void TfrmEditAccountAgingOption::ChooseUnit()
{
    ycb::TBaseArray picks;
    const QChar kind = Kind == 103 ? QLatin1Char('P') : QLatin1Char('B');
    const int type = Kind == 101 ? 1 : Kind == 102 ? 2 : 0;
    if (!SelectBasic(kind, QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), type, 0, picks) || picks.isEmpty())
        return;
    const ycb::TBaseRecord& rec = picks.constFirst();
    int row = 1;
    // Looks for the last named row from the bottom, so a new entry goes after it and gaps above
    // are not filled: names in rows 1 and 3 lead to row 4, an empty grid to row 1.
    for (int r = GridUnit->RowCount() - 1; r >= 1; --r)
        if (!IsBlank(GridUnit->Cells(0, r))) {
            row = r + 1;
            break;
        }
    if (row >= GridUnit->RowCount())
        GridUnit->SetRowCount(row + 1);
    TStringExGrid* link = GridUnit->LinkGrid();
    GridUnit->SetCells(0, row, rec.LongName);
    link->SetCells(1, row, QString::number(rec.IndexID));
    // A class gets a prefix condition that takes in its whole subtree: SelfID 00001 gives
    // A.ParentID LIKE '00001%'. Its IndexID is stored as well, so a class appears in both IdList
    // and ClassCondition. For a plain record the condition is cleared.
    const bool isClass = ycb::IsClassRecord(Kind == 103 ? QStringLiteral("AAAAAFT") : QStringLiteral("AAAAABY"), rec.SelfID);
    link->SetCells(2, row, isClass ? QStringLiteral("A.ParentID LIKE '") + rec.SelfID + QStringLiteral("%'") : QString());
    UpdateUnitButtons();
}

// Removes the current row by shifting the later ones up, name and link columns together; otherwise
// names would stand beside foreign IDs. With 15 rows and row 3 current, rows 4 to 14 move to 3 to
// 13 and row 14 is blanked.
void TfrmEditAccountAgingOption::DeleteUnitRow()
{
    const int cur = GridUnit->Row();
    TStringExGrid* link = GridUnit->LinkGrid();
    if (cur < 1)
        return;
    const int rows = GridUnit->RowCount();
    for (int r = cur; r < rows - 1; ++r) {
        GridUnit->SetCells(0, r, GridUnit->Cells(0, r + 1));
        for (int c = 1; c < 3; ++c)
            link->SetCells(c, r, link->Cells(c, r + 1));
    }
    GridUnit->SetCells(0, rows - 1, QString());
    for (int c = 1; c < 3; ++c)
        link->SetCells(c, rows - 1, QString());
    // The blanked last row is dropped only above the minimum height, so a short list keeps its
    // empty lines.
    if (rows > kUnitRowsLeft)
        GridUnit->SetRowCount(rows - 1);
    UpdateUnitButtons();
}

// The link grid has to be emptied too, because IdList and ClassCondition read from it and not from
// the visible names.
void TfrmEditAccountAgingOption::ClearUnits()
{
    GridUnit->ClearAllRows();
    if (TStringExGrid* link = GridUnit->LinkGrid())
        link->ClearAllRows();
    GridUnit->SetRowCount(kUnitRowsLeft);
    UpdateUnitButtons();
}

// Deleting and clearing are offered only while an ID is stored, so each change to the list ends
// with this call.
void TfrmEditAccountAgingOption::UpdateUnitButtons()
{
    const bool any = !IdList().isEmpty();
    bbDel->setEnabled(any);
    bbClear->setEnabled(any);
}

void TfrmEditAccountAgingOption::ChooseWarehouse()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('K'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0, picks) || picks.isEmpty())
        return;
    WarehouseID = picks.constFirst().SelfID;
    edtStockName->setText(picks.constFirst().LongName);
}

// Joins the stored IDs in row order, such as 12,57. Blank rows are skipped, duplicates stay, and
// no choice gives an empty string.
QString TfrmEditAccountAgingOption::IdList() const
{
    QStringList ids;
    TStringExGrid* link = GridUnit->LinkGrid();
    for (int r = 1; link && r < GridUnit->RowCount(); ++r)
        if (!IsBlank(link->Cells(1, r)))
            ids << link->Cells(1, r).trimmed();
    return ids.join(QLatin1Char(','));
}

// The OR terms carry no outer brackets, so a query that joins them to other conditions with AND
// has to add its own.
QString TfrmEditAccountAgingOption::ClassCondition() const
{
    QStringList conds;
    TStringExGrid* link = GridUnit->LinkGrid();
    for (int r = 1; link && r < GridUnit->RowCount(); ++r)
        if (!IsBlank(link->Cells(2, r)))
            conds << link->Cells(2, r);
    return conds.join(QStringLiteral(" OR "));
}

// Titles are refreshed before saving because they are stored along with the counts. The old groups
// are then replaced: "A" is sent for each filled row, but only after "D" has returned a positive
// result.
void TfrmEditAccountAgingOption::bbYesClickClick()
{
    normalizeDayRow(m_dayRow);
    RefreshAgingCaptions();
    const QString company = GetCompanyID();
    if (agingGroups(company, Kind, QString(), 0, "D") > 0)
        for (int row = 1; row < GridTitle->RowCount(); ++row)
            if (!GridTitle->Cells(1, row).trimmed().isEmpty())
                agingGroups(company, Kind, GridTitle->Cells(0, row), ParseInt(GridTitle->Cells(1, row)), "A");
    // AskAgingOption decides by this flag and not by the dialog's result code.
    OK = true;
    accept();
}

// The current warehouse is shown on opening, whereas earlier unit choices are not. Date and
// warehouse are written back even after a cancel, so a caller has to check the result before using
// them.
bool AskAgingOption(int kind, QString& cutOffDate, QString& idList, QString& classCondition, QString& warehouseID)
{
    TfrmEditAccountAgingOption dlg(kind);
    dlg.Date1->setDate(GetBusinessDate());
    dlg.WarehouseID = warehouseID;
    dlg.edtStockName->setText(warehouseID.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAAEO"), warehouseID));
    dlg.LoadAgingGroups();
    // Needs the day counts just loaded; run earlier, it would find blank cells and write no
    // titles.
    dlg.RefreshAgingCaptions();
    dlg.UpdateUnitButtons();
    const QString keptIds = idList, keptClasses = classCondition;
    ExecModal(dlg);
    cutOffDate = dlg.Date1->date().toString(QStringLiteral("yyyy-MM-dd"));
    // The unit grid opens empty: a confirmed choice replaces the last one, a cancelled one keeps it.
    idList = dlg.OK ? dlg.IdList() : keptIds;
    classCondition = dlg.OK ? dlg.ClassCondition() : keptClasses;
    warehouseID = dlg.WarehouseID;
    return dlg.OK;
}
