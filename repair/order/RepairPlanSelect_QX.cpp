/*
 * Lists the plan lines of an order's car that are due and copies the chosen ones into the order's
 * repair-item grid. ShowMainPlanSelect builds the dialog, LoadData queries into BasicDataSet and
 * fills MainGrid, and tbSelectClick hands the eligible rows to takeLine. MainGrid shows the texts,
 * while its link grid holds the ids and the applied state at the same row index, so both must be
 * resized and cleared together.
 */
#include "repair/order/RepairPlanSelect_QX.h"

#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "repair/RepairPicker_QX.h"
#include "repair/RepairResult_QX.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/RepairBillMenus_QX.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairMaster_QX.h"
#include "repair/order/RepairRowFill_QX.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Counts the heading row 0, so 20 lines fit before LoadData has to enlarge the grids.
constexpr int kMinRows = 21;

// The plan type 0 to 4 is the index into the parameter names; another type gives 0, which LoadData
// takes as no date limit.
int remindDays(int planType)
{
    static const char* params[] = {"PlanMaintain_RemindDay", "PlanRepair_RemindDay", "PlanFirst_RemindDay",
                                   "PlanYear_RemindDay", "PlanOther_RemindDay"};
    if (planType < 0 || planType > 4)
        return 0;
    return ParseInt(GetSysParam(QLatin1String(params[planType]), QString()));
}

// A missing field and a null value both come back as an empty string, so callers need no check of
// their own.
QString fieldText(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

} // namespace

// `master` is kept by reference and read again on each load and take, so the caller's record must
// outlive the window. In automatic mode the filter is hidden and stays on its first entry, 未提取.
TfrmMainPlanSelect_QX::TfrmMainPlanSelect_QX(TStringExGrid* target, int, int billType, const TBillMasterRecord& master,
                                             bool automatic, QWidget* parent)
    : TfrmBaseForm(parent), m_target(target), m_billType(billType), m_master(master), m_automatic(automatic)
{
    setObjectName(QStringLiteral("TfrmMainPlanSelect_QX"));
    setWindowTitle(QStringLiteral("保养计划项目"));
    auto* root = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    tbSelect = bar->addAction(QStringLiteral("选择"));
    tbSelect->setObjectName(QStringLiteral("tbSelect"));
    tbExit = bar->addAction(QStringLiteral("退出"));
    tbExit->setObjectName(QStringLiteral("tbExit"));
    root->addWidget(bar);
    auto* filterRow = new QHBoxLayout;
    lblFiltrate = new QLabel(QStringLiteral("过滤条件："), this);
    cbxFiltrate = new QComboBox(this);
    cbxFiltrate->setObjectName(QStringLiteral("cbxFiltrate"));
    cbxFiltrate->addItems({QStringLiteral("未提取"), QStringLiteral("已提取"), QStringLiteral("全部")});
    filterRow->addWidget(lblFiltrate);
    filterRow->addWidget(cbxFiltrate);
    filterRow->addStretch();
    root->addLayout(filterRow);
    lblFiltrate->setVisible(!automatic);
    cbxFiltrate->setVisible(!automatic);
    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->SetCreateLinkGrid(true);
    MainGrid->SetupGridCols(10,
                            {QStringLiteral("No"), QStringLiteral("VinNumber"), QStringLiteral("cLongName"),
                             QStringLiteral("mLongName"), QStringLiteral("rCodeName"), QStringLiteral("rLongName"),
                             QStringLiteral("PlanDate"), QStringLiteral("PlanMileage"), QStringLiteral("PlanType"),
                             QStringLiteral("IsAppoint")},
                            {QStringLiteral("行号"), QStringLiteral("识别号"), QStringLiteral("车牌号码"), QStringLiteral("车主"),
                             QStringLiteral("项目代码"), QStringLiteral("项目名称"), QStringLiteral("计划日期"),
                             QStringLiteral("计划里程"), QStringLiteral("计划类型"), QStringLiteral("是否预约")},
                            {40, 120, 80, 80, 70, 120, 120, 70, 60, 60}, {}, {}, {}, {});
    MainGrid->SetOptions({goFixedHorzLine, goFixedVertLine, goHorzLine, goVertLine, goRowSelect, goMoreRowSelect});
    // Link columns by number: 0 IndexID, 1 RepairID, 2 Quantity, 3 ApplyBillID. LoadData writes
    // them in this order, and takeLine and tbSelectClick read them by number.
    MainGrid->LinkGrid()->SetColCount(4);
    root->addWidget(MainGrid, 1);
    connect(tbSelect, &QAction::triggered, this, &TfrmMainPlanSelect_QX::tbSelectClick);
    connect(tbExit, &QAction::triggered, this, [this] {
        Result = false;
        reject();
    });
    MainGrid->OnDblClick = [this](QObject*) {
        if (tbSelect->isVisible())
            tbSelectClick();
    };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && tbSelect->isVisible()) {
            key = 0;
            tbSelectClick();
        }
    };
    // Connected only after the entries were added: the first addItems moves the index from -1 to
    // 0, which would otherwise already run LoadData, before MainGrid exists.
    connect(cbxFiltrate, &QComboBox::currentIndexChanged, this, [this] { LoadData(); });
    resize(820, 420);
    FormCreate();
}

bool TfrmMainPlanSelect_QX::LoadData()
{
    MainGrid->SetRowCount(kMinRows);
    MainGrid->ClearAllRows();
    MainGrid->LinkGrid()->SetRowCount(kMinRows);
    MainGrid->LinkGrid()->ClearAllRows();
    static const char* extras[] = {" AND ApplyBillID = 0 ", " AND ApplyBillID <> 0 ", ""};
    // qBound turns the index -1 of an empty choice into 0. Index 1, for example, asks for the
    // lines with ApplyBillID <> 0.
    const QString filter = QStringLiteral(" AND A.CarID = %1").arg(m_master.CarID) +
                           QLatin1String(extras[qBound(0, cbxFiltrate->currentIndex(), 2)]);
    int code = 0;
    PullPrepared(AttachToServer(BasicDataSet), QStringLiteral("BasicProvider"), [&] {
        code = SrvRepairRecords(QLatin1Char('N'), 0, 4, filter);
        return code;
    });
    // These two cases end without a message from here; other codes go through
    // ShowBillResultMessageQX.
    if (code == -109 || (code >= 0 && !BasicDataSet.Active()))
        return false;
    if (!ShowBillResultMessageQX(code))
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    int n = 0;
    for (BasicDataSet.First(); !BasicDataSet.Eof(); BasicDataSet.Next()) {
        const int type = ParseInt(fieldText(BasicDataSet, "PlanType"));
        const int days = remindDays(type);
        // With 7 reminder days a line planned for 20 June is left out on 10 June and appears from
        // 13 June. With 0 days the date is not looked at and the line is listed.
        if (days != 0 && StrToDateTimeOrNow(fieldText(BasicDataSet, "PlanDate")).addDays(-days) > now)
            continue;
        // Counts only the lines kept, so skipped ones leave no gaps in the rows or in the line
        // numbers.
        const int r = ++n;
        // Row 21 needs 22 rows: the grids go from 21 to 23, which also has room for row 22.
        if (r + 1 > MainGrid->RowCount()) {
            MainGrid->SetRowCount(r + 2);
            MainGrid->LinkGrid()->SetRowCount(r + 2);
        }
        const char* fields[] = {"VinNumber", "cLongName", "mLongName", "rCodeName", "rLongName", "PlanDate", "PlanMileage"};
        MainGrid->SetGridCell(0, r, QString::number(r));
        for (int c = 0; c < 7; ++c)
            MainGrid->SetGridCell(c + 1, r, fieldText(BasicDataSet, fields[c]));
        MainGrid->SetGridCell(8, r, GetMaintainPlanTypeName(type));
        MainGrid->SetGridCell(9, r, ParseInt(fieldText(BasicDataSet, "IsAppoint")) != 0 ? QStringLiteral("1") : QStringLiteral("0"));
        const char* links[] = {"IndexID", "RepairID", "Quantity", "ApplyBillID"};
        for (int c = 0; c < 4; ++c)
            MainGrid->LinkGrid()->SetGridCell(c, r, fieldText(BasicDataSet, links[c]));
    }
    // No line is due. ShowMainPlanSelect will not open the dialog in automatic mode, so the data
    // set is closed at once.
    if (n == 0) {
        if (m_automatic)
            BasicDataSet.Close();
        return false;
    }
    MainGrid->SetRow(1);
    return true;
}

// Fills the first target row that has no id yet with one plan line. Without such a row, or without
// a link grid on the target, the line is not taken.
void TfrmMainPlanSelect_QX::takeLine(int row)
{
    TStringExGrid* link = MainGrid->LinkGrid();
    TStringExGrid* targetLink = m_target->LinkGrid();
    if (!targetLink)
        return;
    int free = 0;
    for (int r = 1; r < m_target->RowCount(); ++r)
        if (!RepairRowHasId_QX(m_target, r)) {
            free = r;
            break;
        }
    if (free == 0)
        return;
    int classId = 0;
    QString code, name;
    // The new row is charged to account type C; when that type isn't found, the account cells keep
    // what they hold.
    if (GetAccountTypeByCode_QX(QStringLiteral("C"), classId, code, name)) {
        m_target->SetGridCell(3, free, code);
        m_target->SetGridCell(4, free, name);
        targetLink->SetGridCell(4, free, QString::number(classId));
        targetLink->SetGridCell(5, free, QStringLiteral("C"));
    }
    m_target->SetGridCell(6, free, link->GetGridCell(2, row));
    TBaseArray_QX picks;
    // The plan line's RepairID narrows the selection to that one repair item, of which the first
    // pick is used.
    const QString filter = GetSelectBasicFilter_QX(m_billType, QLatin1Char('J')) +
                           QStringLiteral(" AND A.IndexID = %1").arg(ParseInt(link->GetGridCell(1, row)));
    if (!SelectBasic_QX(QLatin1Char('J'), nullptr, 4097, picks, filter) || picks.isEmpty())
        return;
    FillRowFromSelection_QX(m_target, m_billType, m_target->PositionTag, free, 2, picks.front(), QString(), &m_master);
    // Written after the fill, so nothing it puts into these two cells can remain. Link column 8
    // ties the new row to its plan line.
    targetLink->SetGridCell(8, free, link->GetGridCell(0, row));
    targetLink->SetGridCell(0, free, QStringLiteral("0"));
}

void TfrmMainPlanSelect_QX::tbSelectClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        // The current row counts as selected even when it isn't marked, so a double-click or Enter
        // takes it.
        const bool selected = MainGrid->GetRowSelected(r) || r == MainGrid->Row();
        // Empty grid rows have no IndexID, and only an ApplyBillID of exactly 0 is taken, so lines
        // already applied to an order are passed over even when selected.
        if (!selected || link->GetGridCell(0, r).trimmed().isEmpty() || link->GetGridCell(3, r).trimmed() != QLatin1String("0"))
            continue;
        takeLine(r);
    }
    // Set even if no line was eligible: it tells that 选择 was used, not that a row was added.
    Result = true;
    accept();
}

bool ShowMainPlanSelect(TStringExGrid* grid, int billId, int billType, const TBillMasterRecord& master, bool automatic)
{
    if (!grid)
        return false;
    TfrmMainPlanSelect_QX w(grid, billId, billType, master, automatic);
    // Opened by hand, the dialog also appears empty, so the user can switch the filter.
    if (!w.LoadData() && automatic)
        return false;
    ExecModal(w);
    return w.Result;
}
