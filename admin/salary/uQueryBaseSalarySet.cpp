// 基本工资录入: the pool of classes and employees on duty, the base salary column and its save.
#include "admin/salary/uQueryBaseSalarySet.h"

#include "admin/salary/SalaryCalls.h"
#include "admin/salary/uEditSalaryProjectDefine.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <exception>

namespace {

// Pool columns after the common seven; grid column c from 3 on is pool column c + 4.
constexpr int kWagePool = 18;
// Grid column 14 is the last of the 15 captions and the one column left editable; the constructor,
// FillShownRow and LeaveCell all rely on this number.
constexpr int kWageCol = 14;
constexpr int kLeftPool = 17;
// The order matters: field i goes to pool column 7 + i, so Abdicate (i = 10) lands on kLeftPool 17
// and BasicWage (i = 11) on kWagePool 18. A field put in between shifts both constants and the c +
// 4 mapping of the grid.
const char* const kPoolFields[] = {"BranchName", "Sex", "Learning", "BirthDay", "WorkDate", "TelePhone",
                                   "MovePhone", "Email", "Address", "Memo", "Abdicate", "BasicWage"};

} // namespace

TfrmQueryBaseSalarySet::TfrmQueryBaseSalarySet(QWidget* parent) : TfrmSalaryTreeQuery(parent)
{
    setObjectName(QStringLiteral("frmQueryBaseSalarySet"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    QueryOptions = qoClassTree;
    QueryTitle = QStringLiteral("基本工资录入");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    for (const char* name : {"tbList", "tbTree", "tbSave", "tbExit", "tbPrint", "tbExport"})
        if (QAction* a = ToolItem(QLatin1String(name)))
            a->setVisible(true);
    connect(ToolItem(QStringLiteral("tbSave")), &QAction::triggered, this, [this] { SaveBaseSalaries(true); });
    const QStringList captions{QStringLiteral("序号"),     QStringLiteral("职员编号"), QStringLiteral("职员全名"), QStringLiteral("所属部门"),
                               QStringLiteral("性别"),     QStringLiteral("学历"),     QStringLiteral("出生日期"), QStringLiteral("入职日期"),
                               QStringLiteral("电话"),     QStringLiteral("移动电话"), QStringLiteral("电子邮件"), QStringLiteral("地址"),
                               QStringLiteral("备注"),     QStringLiteral("离职"),     QStringLiteral("基本工资")};
    QStringList names;
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("Col%1").arg(i);
    MainGrid->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    for (int c = 0; c < captions.size(); ++c)
        if (TGridCol* col = MainGrid->GridCol(MainGrid->GetColByColIndex(c)))
            col->SetReadOnly(c != kWageCol);
    if (TGridCol* wage = MainGrid->GridCol(MainGrid->GetColByColIndex(kWageCol)))
        wage->SetDataTypePro(dpCurrency);
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(4);
    // The grid as a whole must accept input for the one open column to be typed into; the other
    // columns are closed one by one above.
    MainGrid->SetReadOnly(false);
    MainGrid->SetOptions(MainGrid->Options() - goRowSelect + goEditing);
    MainGrid->OnSelectCell = [this](QObject*, int col, int row, bool&) { LeaveCell(col, row); };
    MainGrid->OnExit = [this](QObject*) { LeaveCell(MainGrid->Col(), MainGrid->Row()); };
    // Blanks the typed character on rows that are not employees, so a class row takes no base
    // salary.
    MainGrid->OnKeyPress = [this](QObject*, QChar& key) {
        if (!IsEmployeeRow(MainGrid->Row()))
            key = QChar();
    };
    // Enter goes down the base salary column while the next row holds a record.
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && IsEmployeeRow(MainGrid->Row())) {
            const int next = MainGrid->Row() + 1;
            if (PoolRow(next) > 0) {
                // LeaveCell reads the grid's current cell, so it has to run before SetRow moves
                // on; afterwards it would look at the next employee's row.
                LeaveCell(MainGrid->Col(), next);
                MainGrid->SetRow(next);
            }
            // Enter is used up here even when there is no next record, and so never reaches
            // MainGridKeyDown from an employee's row.
            key = 0;
            return;
        }
        MainGridKeyDown(key);
    };
    MainGrid->OnDblClick = [this](QObject*) { openClass(MainGrid->Row()); };
}

// Fills the pool from the employee tree, classes and employees alike, then shows the root class.
// When the request fails, the pool and the Modified flag stay as they were.
void TfrmQueryBaseSalarySet::LoadBaseSalaries()
{
    TClientDataSet tree;
    if (SrvLoadEmployeeTree(tree) != 0 || !tree.Active()) {
        SalarySay(QStringLiteral("系统提取数据失败，可能是服务器连接上的问题！"), QStringLiteral("错误"));
        return;
    }
    PoolGrid->SetColCount(20);
    PoolGrid->ClearAllRows();
    // Sized for the largest case, a header and one row per record with one to spare; the count is
    // cut to r + 1 once the skipped records are known.
    PoolGrid->SetRowCount(tree.RecordCount() + 2);
    const char* const common[] = {"CodeName", "LongName", "SelfID", "ParentIndexID", "NodeSum", "ParentID"};
    int r = 0;
    for (tree.First(); !tree.Eof(); tree.Next()) {
        // Whoever has left is passed over without advancing r, so pool rows stay numbered without
        // gaps: of 10 records with 2 left, rows 1 to 8 are filled.
        if (ParseInt(FieldText(tree, "Abdicate")) != 0)
            continue;
        ++r;
        PoolGrid->SetCells(0, r, QString::number(r));
        for (int i = 0; i < 6; ++i)
            PoolGrid->SetCells(i + 1, r, FieldText(tree, common[i]));
        for (int i = 0; i < int(std::size(kPoolFields)); ++i)
            PoolGrid->SetCells(7 + i, r, FieldText(tree, kPoolFields[i]));
    }
    PoolGrid->SetRowCount(r + 1);
    Modified = false;
    Level = 0;
    ShowClassRows(QStringLiteral("00000"), false);
    if (QAction* list = ToolItem(QStringLiteral("tbList")))
        list->setText(QStringLiteral("列表"));
}

// Copies pool row r into grid row n. Columns 3 to 12 come straight from pool columns 7 to 16,
// while 13 and 14 are written separately because they depend on the kind of row.
void TfrmQueryBaseSalarySet::FillShownRow(int n, int r)
{
    MainGrid->SetGridCell(1, n, PoolGrid->Cells(1, r));
    MainGrid->SetGridCell(2, n, PoolGrid->Cells(2, r));
    for (int c = 3; c < kWageCol; ++c)
        MainGrid->SetGridCell(c, n, PoolGrid->Cells(c + 4, r));
    // A NodeSum above 0 marks a class: with "3" the status and base salary stay blank, with "0"
    // the row is an employee's and shows both.
    const bool isClass = ParseFloat(PoolGrid->Cells(5, r)) > 0;
    MainGrid->SetGridCell(13, n, isClass ? QString() : ParseInt(PoolGrid->Cells(kLeftPool, r)) != 0 ? QStringLiteral("离职") : QStringLiteral("在职"));
    MainGrid->SetGridCell(kWageCol, n, isClass ? QString() : PoolGrid->Cells(kWagePool, r));
}

// Takes the cell from the grid's own position and ignores both arguments, so callers may pass any
// target. Nothing is copied while m_refilling is set.
void TfrmQueryBaseSalarySet::LeaveCell(int col, int row)
{
    Q_UNUSED(col);
    Q_UNUSED(row);
    if (m_refilling)
        return;
    const int curCol = MainGrid->GetCurColIndex(), curRow = MainGrid->Row();
    if (curCol == kWageCol && IsEmployeeRow(curRow)) {
        const QString typed = MainGrid->GetGridCell(kWageCol, curRow);
        // The texts are compared, not the numbers, so "100" retyped as "100.00" counts as a
        // change; merely passing through a cell does not.
        if (typed != PoolGrid->Cells(kWagePool, PoolRow(curRow))) {
            PoolGrid->SetCells(kWagePool, PoolRow(curRow), typed);
            Modified = true;
        }
    }
}

// Sends the whole pool, not just the class on screen or the changed rows. It stops at the first
// failure: employees before it have already been sent, Modified keeps its value, and the next save
// starts again from row 1. SaveOnClose passes false for `pressed`, which drops the success message
// but not the failure one.
bool TfrmQueryBaseSalarySet::SaveBaseSalaries(bool pressed)
{
    // Brings a value still standing in the current cell into the pool, since the loop below reads
    // nothing from the grid.
    LeaveCell(MainGrid->Col(), MainGrid->Row() + 1);
    bool ok = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int r = 1; r < PoolGrid->RowCount() && ok; ++r) {
        const QString nodeSum = PoolGrid->Cells(5, r).trimmed();
        const QString self = PoolGrid->Cells(3, r).trimmed();
        // Classes and rows without an id have no salary to store.
        if (nodeSum.isEmpty() || ParseFloat(nodeSum) > 0 || self.isEmpty())
            continue;
        ok = SrvSaveBaseSalary(self, ParseFloat(PoolGrid->Cells(kWagePool, r))) >= 0;
    }
    QApplication::restoreOverrideCursor();
    if (!ok) {
        SalarySay(QStringLiteral("保存数据失败，请检查网络是否正常！"), QStringLiteral("提示"), QStringLiteral("warning"));
        return false;
    }
    Modified = false;
    if (pressed)
        SalarySay(QStringLiteral("基本工资数据保存成功，您可以在工资数据录入中输入其它工资项！"), QStringLiteral("提示"), QStringLiteral("warning"));
    return true;
}

void TfrmQueryBaseSalarySet::closeEvent(QCloseEvent* e)
{
    // Must come before the base handler, so that Modified already reflects the last typed cell
    // when closing is decided.
    LeaveCell(MainGrid->Col(), MainGrid->Row() + 1);
    TfrmSalaryTreeQuery::closeEvent(e);
}

bool ShowBaseSalarySet(int rightNo)
{
    try {
        // The window deletes itself on close and processEvents may deliver that close; the
        // QPointer then turns null and the function ends without touching the window.
        QPointer<TfrmQueryBaseSalarySet> w = new TfrmQueryBaseSalarySet;
        w->RightNo = rightNo;
        w->LoadClassTree(QStringLiteral("00000"), QLatin1Char('E'), QString());
        w->TreeReady = true;
        w->MainGrid->LoadColCustom();
        QApplication::processEvents();
        if (!w)
            return true;
        w->LoadBaseSalaries();
        w->ShowForm();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
