/*
 * Lists the orders of one bill type standing at one workflow step, either as a window that stays
 * open or as a modal chooser returning a bill id. The base form supplies the query frame; the
 * overrides give it columns and data, and two callbacks finish each row by naming the step and
 * storing the bill's type and id in the link grid. In pick mode that stored id is what
 * ShowRepairBillsByStep reads once the modal window has closed.
 */
#include "repair/queries/uQueryBillStepCar_QX.h"

#include "controls/grid/StringExGrid.h"
#include "core/util/NumberUtils.h"
#include "repair/RepairResult_QX.h"
#include "repair/SysPublic_QX.h"
#include "repair/queries/RepairQueryCalls.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>

namespace steplist {
// A QPointer turns null by itself when its window is destroyed, so a closed and deleted list
// leaves no dangling pointer here.
QPointer<TfrmQueryBillStepCar_QX>& last()
{
    static QPointer<TfrmQueryBillStepCar_QX> w;
    return w;
}
} // namespace steplist

TfrmQueryBillStepCar_QX::TfrmQueryBillStepCar_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryBillStepCar_QX"));
    ToolItem(QStringLiteral("tbEdit"))->setVisible(true);
    ToolItem(QStringLiteral("tbQuery"))->setVisible(false);
    QAction* refresh = ToolItem(QStringLiteral("tbRefresh"));
    refresh->setVisible(true);
    // Removes the connection from this button to the base form's own handler; otherwise one click
    // would run both refreshes.
    disconnect(refresh, &QAction::triggered, this, nullptr);
    connect(refresh, &QAction::triggered, this, &TfrmQueryBillStepCar_QX::tbRefreshClick);
    OnFormatSimpleCell = [this](int col, int row, const TField* field) { return FormatSimpleCell(col, row, field); };
    OnAfterFillSimpleRow = [this](int row) { AfterFillSimpleRow(row); };
    MainGrid->OnDblClick = [this](QObject*) { MainGridDblClick(); };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        // Enter chooses a row only in pick mode; otherwise the key passes through unchanged.
        // Setting it to 0 keeps the grid from handling it too.
        if (PickMode && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            key = 0;
            PickCurrentRow();
        }
    };
}

// Reads ListStep for the title, so the step must be set before the query is shown. Steps other
// than 1, 3, 5 and 7 keep the plain title.
void TfrmQueryBillStepCar_QX::DefineColumns()
{
    Title = QStringLiteral("单据查询");
    switch (ListStep) {
    case 1: Title += QStringLiteral("--预约报价"); break;
    case 3: Title += QStringLiteral("--完工结算"); break;
    case 5: Title += QStringLiteral("--维修收银"); break;
    case 7: Title += QStringLiteral("--车辆出厂"); break;
    default: break;
    }
    ColumnCount = 30;
    // Each pair is a heading and a field name. Column i takes entry i - 1, so column 1 shows
    // Number and column 29 PClientName; column 0 gets none.
    static const char* const cols[][2] = {
        {"工作单号", "Number"},        {"工单状态", "BillStep"},       {"车牌号码", "LicensePlate"},
        {"识别号码", "VINNumber"},     {"厂牌", "FactoryName"},         {"车型", "CarTypeName"},
        {"自编号", "OwnNumber"},       {"接车员", "AuditingMan"},       {"车辆进程", "RepairStep"},
        {"计划完工时间", "PlanOverDate"}, {"总检完工时间", "CheckOverDate"}, {"结算时间", "CheckOutDate"},
        {"合计总金额", "SumTo"},       {"合计物料费", "MaterialSumTo"}, {"合计工时金额", "RepairSumTo"},
        {"合计外加工费", "EntrustSumTo"}, {"合计零件费", "PartSumTo"},   {"进厂里程", "InMileage"},
        {"入厂时间", "CheckInDate"},   {"客账杂费", "IncSumTo"},        {"客户代码", "CodeName"},
        {"客账折让金额", "DeductionSumTo"}, {"客账管理费", "ManageSumTo"}, {"业务分类", "ServiceType"},
        {"维修类别", "RepairType"},    {"客户名", "ClientName"},        {"联系人", "Linkman"},
        {"联系电话", "Telephone"},     {"保险公司", "PClientName"},
    };
    for (int i = 1; i < 30; ++i) {
        // These numbers are tied to the table's order: 13 to 17 are the totals from SumTo to
        // PartSumTo, 20 is IncSumTo, 22 DeductionSumTo and 23 ManageSumTo, while 18 is InMileage,
        // the one integer. Inserting a heading in the table shifts them.
        const bool money = (i >= 13 && i <= 17) || i == 20 || i == 22 || i == 23;
        SetColumn(i, QString::fromUtf8(cols[i - 1][0]), QString::fromLatin1(cols[i - 1][1]), i == 18 ? dpInteger : dpString,
                  money ? ctCurrency : ctDefault);
    }
    // The base form is given no link columns to fill; AfterFillSimpleRow writes them itself. Three
    // columns are needed so that 1 and 2 exist.
    LinkColumnCount = 0;
    MainGrid->LinkGrid()->SetColCount(3);
}

// Needs ListBillType and ListStep set. The result code goes only to the message function, and the
// return value is true whatever the code.
bool TfrmQueryBillStepCar_QX::LoadData()
{
    const int code = CallRepairQuery(10168, {ListBillType, ListStep}, QueryDataSet);
    // A failed list still fills from whatever rows came.
    ShowBillResultMessageQX(code);
    return true;
}

// True says the cell has been written here; false leaves it to the normal fill. Only column 2,
// BillStep, is replaced, its number giving way to the step's name for this bill type. A null field
// is read as empty text.
bool TfrmQueryBillStepCar_QX::FormatSimpleCell(int col, int row, const TField* field)
{
    if (col != 2)
        return false;
    MainGrid->SetGridCell(2, row, GetBillStepName_QX(ListBillType, ParseInt(field ? field->AsString() : QString())));
    return true;
}

// Relies on QueryDataSet standing on the record the row was filled from. Column 2 takes the bill
// id and column 1 the type.
void TfrmQueryBillStepCar_QX::AfterFillSimpleRow(int row)
{
    MainGrid->LinkGrid()->SetGridCell(2, row, QueryDataSet.FieldByName(QStringLiteral("BillID")).AsString());
    MainGrid->LinkGrid()->SetGridCell(1, row, QueryDataSet.FieldByName(QStringLiteral("BillType")).AsString());
}

void TfrmQueryBillStepCar_QX::MainGridDblClick()
{
    if (PickMode)
        PickCurrentRow();
    else
        tbEditClick();
}

// A row without a positive bill id does not close the list. Picked is set before accept() so that
// the caller can tell a choice from a window closed in another way.
void TfrmQueryBillStepCar_QX::PickCurrentRow()
{
    if (ParseInt(MainGrid->LinkGrid()->GetGridCell(2, MainGrid->Row())) <= 0)
        return;
    Picked = true;
    accept();
}

// Runs the same query again with the unchanged type and step, then refills the grid in the open
// window.
void TfrmQueryBillStepCar_QX::tbRefreshClick()
{
    if (LoadData())
        FillGrid();
    else
        MainGrid->ClearAllRows();
}

// A plain list stays open after the return and yields 0. In pick mode the sqoModal option makes
// ShowQuery last until the list is closed, and the window is then deleted here.
int ShowRepairBillsByStep(int rightNo, int billType, int step, bool pick)
{
    auto* w = new TfrmQueryBillStepCar_QX;
    steplist::last() = w;
    // These fields are set before ShowQuery, since the columns, the title and the query read them.
    w->ListStep = step;
    w->ListBillType = billType;
    w->PickMode = pick;
    w->SimpleOptions |= sqoNoDialog;
    if (pick)
        w->SimpleOptions |= sqoModal;
    w->ShowQuery(rightNo);
    if (!pick)
        return 0;
    int id = 0;
    // Read while the window still exists; the grid goes with it at the delete below.
    const QString cell = w->MainGrid->LinkGrid()->GetGridCell(2, w->MainGrid->Row());
    // A chosen row whose link cell holds "1208" returns 1208. Closing the list without a choice
    // returns 0, even though the cursor stands on a row.
    if (w->Picked && !cell.trimmed().isEmpty())
        id = ParseInt(cell);
    delete w;
    return id;
}

// Null before the first list, and again after a pick, because the chooser has been deleted by
// then.
TfrmQueryBillStepCar_QX* LastRepairStepList() { return steplist::last(); }
