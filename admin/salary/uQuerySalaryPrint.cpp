// The salary strips, the payment sheet and the summary: their columns from the salary items,
// the saved rows (1290 kinds 2 to 4) and the class sums of the pool.
#include "admin/salary/uQuerySalaryPrint.h"

#include "admin/salary/SalaryCalls.h"
#include "admin/salary/uEditSalaryProjectDefine.h"
#include "admin/salary/uQueryPersonalSalaryInput.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTreeWidget>
#include <exception>

namespace {
// The fixed columns of kinds 1 and 2 end with 基本工资 at 4; the strips read grid column c from
// pool column c + 21, the payment sheet from c + 23.
constexpr int kFirstValueCol = 5;
// These number columns of PoolGrid, not of MainGrid: FillShownRow puts ppBranch into grid column
// 1, ppCode into 2, ppName into 3 and ppWage into 4.
enum PrintPoolCol { ppCode = 1, ppName = 2, ppWage = 7, ppBranch = 9 };
} // namespace

// Kind is const and fixed here. Kinds 1 and 2 page through the class tree, while kind 3 is a flat
// list, so its tree, its tree buttons and the employee filter are hidden below.
TfrmQuerySalaryPrint::TfrmQuerySalaryPrint(int kind, QWidget* parent) : TfrmSalaryTreeQuery(parent), Kind(kind)
{
    setObjectName(QStringLiteral("frmQuerySalaryPrint"));
    // Qt deletes the form once it is closed, so code that lets events run while holding a pointer
    // to it must check that pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    QueryOptions = Kind == 3 ? 0 : qoClassTree;
    QueryTitle = Kind == 1 ? QStringLiteral("打印工资条") : Kind == 2 ? QStringLiteral("工资发放表") : QStringLiteral("工资汇总表");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    lblShowType = new QLabel(QStringLiteral("显示类型"), pnlTitle);
    lblShowType->setObjectName(QStringLiteral("lblShowType"));
    cbxShowType = new QComboBox(pnlTitle);
    cbxShowType->setObjectName(QStringLiteral("cbxShowType"));
    cbxShowType->addItems({QStringLiteral("显示所有员工"), QStringLiteral("显示在职员工"), QStringLiteral("显示离职员工")});
    cbxShowType->setCurrentIndex(0);
    if (QLayout* l = pnlTitle->layout()) {
        l->addWidget(lblShowType);
        l->addWidget(cbxShowType);
    }
    // Connected only after the first selection is made; otherwise filling the box would start
    // LoadSalaries before the period and the columns are set.
    connect(cbxShowType, &QComboBox::currentIndexChanged, this, [this] { LoadSalaries(); });
    for (const char* name : {"tbList", "tbTree", "tbExit", "tbPrint", "tbExport"})
        if (QAction* a = ToolItem(QLatin1String(name)))
            a->setVisible(true);
    if (Kind == 3) {
        for (const char* name : {"tbList", "tbTree"})
            if (QAction* a = ToolItem(QLatin1String(name)))
                a->setVisible(false);
        TreeView->hide();
        lblShowType->hide();
        cbxShowType->hide();
    }
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect);
    MainGrid->OnDblClick = [this](QObject*) {
        if (Kind != 3)
            openClass(MainGrid->Row());
    };
}

// Must run before LoadSalaries, because m_columns bounds the loops that fill the cells. For kind 1
// with three items of ComputeFlag 1 and two of flag 0, columns 0 to 4 are fixed, 5 to 7 hold the
// first group, 8 is 应发合计, 9 and 10 the second group, 11 应扣合计 and 12 实发合计, so m_columns is 13.
void TfrmQuerySalaryPrint::BuildColumns()
{
    QStringList captions{QStringLiteral("序号"), QStringLiteral("部门名称")};
    if (Kind != 3)
        captions << QStringLiteral("职员编号") << QStringLiteral("职员姓名");
    captions << QStringLiteral("基本工资");
    QList<int> totals;
    TClientDataSet items;
    if (SrvListSalaryItems(1, items) >= 0 && items.Active()) {
        // The count runs on through both groups, so 30 is the limit for the two together and the
        // flag 1 items take their places first.
        int n = 0;
        const auto addGroup = [&](int flag) {
            for (items.First(); !items.Eof(); items.Next())
                if (items.FieldByName(QStringLiteral("ComputeFlag")).AsInteger() == flag
                    && items.FieldByName(QStringLiteral("CanModify")).AsInteger() != 0 && n < 30) {
                    captions << items.FieldByName(QStringLiteral("ItemName")).AsString().trimmed();
                    ++n;
                }
        };
        addGroup(1);
        totals << int(captions.size());
        captions << QStringLiteral("应发合计");
        addGroup(0);
    }
    // Both indexes are taken before the captions are appended: the current size is where 应扣合计 will
    // land, and one more is 实发合计.
    totals << int(captions.size()) << int(captions.size()) + 1;
    captions << QStringLiteral("应扣合计") << QStringLiteral("实发合计");
    QStringList names;
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("Col%1").arg(i);
    MainGrid->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    for (int c : totals)
        if (TGridCol* col = MainGrid->GridCol(MainGrid->GetColByColIndex(c)))
            col->SetControlType(ctCurrency);
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(4);
    m_columns = int(captions.size());
    MainGrid->AutoFitColWidths();
}

// Both grids are emptied first, so a load that fails leaves no rows of an earlier period or filter
// on show.
void TfrmQuerySalaryPrint::LoadSalaries()
{
    MainGrid->ClearAllRows();
    PoolGrid->ClearAllRows();
    TClientDataSet tree, rows;
    if (SrvLoadEmployeeTree(tree) != 0 || !tree.Active()) {
        SalarySay(QStringLiteral("系统提取数据失败，可能是服务器连接上的问题！"), QStringLiteral("错误"));
        return;
    }
    if (SrvLoadSalaryData(Year.toInt(), Month.toInt(), EndYear.toInt(), EndMonth.toInt(), Kind + 1, rows) < 0 || !rows.Active())
        return;
    if (Kind == 3) {
        // One row is added for the header, and the grid keeps at least 18 rows: 5 records give 18,
        // 20 records give 21.
        MainGrid->SetRowCount(qMax(18, rows.RecordCount() + 1));
        int r = 0;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            ++r;
            MainGrid->SetCells(0, r, QString::number(r));
            // Column 0 holds the running number, so grid column c takes field c - 1; columns past
            // the last field are left blank.
            for (int c = 1; c < m_columns; ++c)
                MainGrid->SetCells(c, r, c - 1 < rows.FieldCount() ? rows.Fields(c - 1).AsString() : QString());
        }
        return;
    }
    // The pool gets its columns from this list, and FillShownRow reads them by number rather than
    // by name, so the field order of the result matters.
    QStringList fields;
    for (int i = 0; i < rows.FieldCount(); ++i)
        fields << rows.Fields(i).FieldName();
    ycb::FillBasicTreeGrid(QLatin1Char('E'), tree, rows, *PoolGrid, int(fields.size()), fields, cbxShowType->currentIndex(), false);
    // Each reload, including one caused by a change of 显示类型, goes back to the root class.
    Level = 0;
    ShowClassRows(QStringLiteral("00000"), false);
    if (QAction* list = ToolItem(QStringLiteral("tbList")))
        list->setText(QStringLiteral("列表"));
}

void TfrmQuerySalaryPrint::FillShownRow(int n, int r)
{
    MainGrid->SetGridCell(1, n, PoolGrid->Cells(ppBranch, r));
    MainGrid->SetGridCell(2, n, PoolGrid->Cells(ppCode, r));
    MainGrid->SetGridCell(3, n, PoolGrid->Cells(ppName, r));
    MainGrid->SetGridCell(4, n, PoolGrid->Cells(ppWage, r));
    // For the first item column, 5, kind 1 reads pool column 26 and kind 2 reads 28.
    const int offset = Kind == 1 ? 21 : 23;
    for (int c = kFirstValueCol; c < m_columns; ++c)
        MainGrid->SetGridCell(c, n, RoundByKindText(3, ParseFloat(PoolGrid->Cells(c + offset, r))));
}

// Returns false for a kind outside 1 to 3 or when a std::exception is caught; a cancelled dialog
// counts as true.
bool ShowSalaryPrint(int rightNo, int kind)
{
    if (kind < 1 || kind > 3)
        return false;
    try {
        QString year, month, endYear, endMonth;
        if (SelectSalaryMonth(kind, year, month, endYear, endMonth) != QDialog::Accepted)
            return true;
        QPointer<TfrmQuerySalaryPrint> w = new TfrmQuerySalaryPrint(kind);
        w->RightNo = rightNo;
        w->Year = year;
        w->Month = month;
        // A strip covers a single month, so the range ends where it starts, whatever the dialog
        // returned for the end.
        w->EndYear = kind == 1 ? year : endYear;
        w->EndMonth = kind == 1 ? month : endMonth;
        w->StartDateText = year + QStringLiteral("年") + month + QStringLiteral("月");
        w->EndDateText = w->EndYear + QStringLiteral("年") + w->EndMonth + QStringLiteral("月");
        if (kind != 3) {
            w->LoadClassTree(QStringLiteral("00000"), QLatin1Char('E'), QString());
            w->TreeReady = true;
        }
        w->BuildColumns();
        // Pending events may close and so delete the form; the QPointer then turns null and the
        // load is skipped.
        QApplication::processEvents();
        if (!w)
            return true;
        w->LoadSalaries();
        w->ShowForm();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
