/*
 * Builds a table of accounts by departments in memory and copies it into the grid. pullDeptRows
 * fetches accounts, departments and amounts with one server call; FillTable lays out the headers,
 * places the amounts, adds each class's subtree, then the row totals, then the profit row, and
 * each of these steps reads the cells written by the one before. The flag Operations, fixed at
 * construction, chooses between the expense form and the operating form. The open functions ask
 * the dates and set the filter, roots and company before FillTable, which sends or applies them.
 */
#include "queries/receivables/uQueryDeptManageList.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/receivables/ReceivableLinks.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

namespace depttable {
namespace {

QString deptFormat(bool operations, double v)
{
    // The cells are text, and the sums further down parse that text again, so totals add the
    // rounded figures: in the expense table 1.004 is stored and counted as 1.00, in the operating
    // table as 1.0040.
    return QString::asprintf(operations ? "%10.4f" : "%10.2f", v).trimmed();
}

double deptCell(const QString& text) { return ParseFloat(text.trimmed()); }

// The server prepares the three row sets of a fill in one call.
int pullDeptRows(TfrmQueryDeptTable& w, const QString& kind, const QString& from, const QString& to)
{
    // All three sets are closed before the call, so after a negative result they are inactive;
    // FillTable then counts no rows and shows its message without looking at the code returned
    // here.
    for (TClientDataSet* ds : {&w.Accounts, &w.Departments, &w.Amounts})
        AttachToServer(*ds).Close();
    const int r = ResultCode(CallServerByName(QStringLiteral("SrvDepartmentTable"),
                                              {GetUserID(), kind, w.RootA, w.RootB, from, to, w.CompanyID, 0}));
    if (r < 0)
        return r;
    w.Accounts.pullFrom(QStringLiteral("QueryProvider2"));
    w.Departments.pullFrom(QStringLiteral("BasicProvider"));
    w.Amounts.pullFrom(QStringLiteral("SubProvider"));
    return r;
}

} // namespace
} // namespace depttable

using namespace depttable;

TfrmQueryDeptTable::TfrmQueryDeptTable(bool operations, QWidget* parent) : TfrmBaseQueryForm(parent), Operations(operations)
{
    QueryOptions = 0;
    QAction* date = ToolItem(QStringLiteral("tbDate"));
    date->setText(QStringLiteral("日期"));
    date->setVisible(true);
    connect(date, &QAction::triggered, this, [this] {
        // Cancelling the dates leaves the range and the table on screen as they were.
        if (AskRange())
            FillTable();
    });
    ToolItem(QStringLiteral("tbRefresh"))->setVisible(true);
    ToolItem(QStringLiteral("tbExit"))->setVisible(true);
    CloseOnEscape(this);
}

bool TfrmQueryDeptTable::AskRange()
{
    // Works on copies, so the stored range changes only when the dialog is accepted. The accepted
    // range is what the next dialog starts from and what a refresh sends again.
    QString from = StartDateText, to = EndDateText;
    if (!SelectDateRange(QStringLiteral("日期范围选择"), from, to, false))
        return false;
    StartDateText = from;
    EndDateText = to;
    return true;
}

void TfrmQueryDeptTable::RefreshMessage() { FillTable(); }

bool TfrmQueryDeptTable::FillTable()
{
    // The expense table reads the company selector on each fill; the operating table keeps the
    // company its caller gave.
    if (!Operations)
        CompanyID = GetSelectedCompanyID();
    MainGrid->ClearAllRows();
    Table.clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pullDeptRows(*this, Operations ? QStringLiteral("O") : QStringLiteral("E"), StartDateText, EndDateText);
    QApplication::restoreOverrideCursor();
    // A department given by the caller keeps its column alone.
    if (!Operations && !IsBlank(FilterValue) && Departments.Active()) {
        // Must come before the departments are counted: the count sizes the table, and the header
        // loop then writes one caption for each department it walks.
        Departments.SetFilter(QStringLiteral("SelfID=") + QuotedSql(FilterValue));
        Departments.SetFiltered(true);
    }
    const int a = Accounts.Active() ? Accounts.RecordCount() : 0;
    const int d = Departments.Active() ? Departments.RecordCount() : 0;
    // The product is below 1 when either count is 0. The grid and Table have been emptied by then,
    // so no figures of an earlier period remain.
    if (a * d < 1) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("提示"), QStringLiteral("没有任何部门，或者所有部门无任何费用项目发生！"),
                        QMessageBox::Ok, this);
        ExecModal(box);
        return false;
    }
    // Column 0 is the number, 1 the account, 2 the total, 3 to d+2 the departments, d+3 the other
    // departments and d+4 the account id. Row 0 is the header, 1 to a the accounts and a+1 the
    // profit. With 4 departments and 10 accounts the departments take columns 3 to 6, the others
    // column 7 and the id column 8.
    const int cols = d + 6, rows = a + 3;
    const int other = d + 3, hidden = d + 4;
    for (int r = 0; r < rows; ++r)
        Table << QStringList(QVector<QString>(cols));
    const QString deptPrefix = Operations ? QStringLiteral("所有部门|") : QString();
    Table[0][0] = Operations ? QStringLiteral("序号") : QStringLiteral("行号");
    Table[0][1] = Operations ? QStringLiteral("会计科目") : QStringLiteral("费用科目");
    Table[0][2] = Operations ? QStringLiteral("合计") : QStringLiteral("所有部门");
    int c = 3;
    for (Departments.First(); !Departments.Eof(); Departments.Next())
        Table[0][c++] = deptPrefix + Departments.FieldByName(QStringLiteral("LongName")).AsString().trimmed();
    Table[0][other] = deptPrefix + QStringLiteral("其它部门");
    int r = 1;
    for (Accounts.First(); !Accounts.Eof(); Accounts.Next(), ++r) {
        const QString id = Accounts.FieldByName(QStringLiteral("SelfID")).AsString().trimmed();
        Table[r][0] = QString::number(r);
        // Three spaces of indent for each level below the first, at five id characters a level: an
        // id of 10 characters gets 3 spaces, one of 15 gets 6. The qMax keeps a shorter id from
        // giving a negative count.
        Table[r][1] = QString(3 * qMax(0, int(id.size() / 5) - 1), QLatin1Char(' ')) +
                      Accounts.FieldByName(QStringLiteral("LongName")).AsString().trimmed();
        // The id is kept in the row because the amounts, the subtree sums and the profit all find
        // their accounts by it; the visible name is indented and cannot serve.
        Table[r][hidden] = id;
    }
    const auto accountRow = [&](const QString& id) {
        for (int k = 1; k <= a; ++k)
            if (Table[k][hidden] == id)
                return k;
        return -1;
    };
    if (Amounts.Active()) {
        TField& acc = Amounts.FieldByName(QStringLiteral("AccountID"));
        TField& branch = Amounts.FieldByName(QStringLiteral("BranchID"));
        TField& name = Amounts.FieldByName(QStringLiteral("LongName"));
        TField& sum = Amounts.FieldByName(QStringLiteral("feeSumTo"));
        for (Amounts.First(); !Amounts.Eof(); Amounts.Next()) {
            const QString text = deptFormat(Operations, sum.AsFloat());
            // An amount without a department belongs in the column for other departments, on the
            // row of its account; when no row has that account it is dropped.
            if (branch.AsString().isEmpty()) {
                for (int k = 1; k <= a; ++k)
                    if (Table[k][hidden] == acc.AsString())
                        Table[k][other] = text;
                continue;
            }
            // Money of a department gone from the chart is left out, as the list of departments is.
            if (name.AsString().isEmpty())
                continue;
            int row = accountRow(acc.AsString());
            if (row < 0)
                row = a + 1;
            int col = other;
            // Columns are found by caption, so the prefix and the trimming here must stay the same
            // as when row 0 was written.
            for (int k = 3; k < other; ++k)
                if (Table[0][k] == deptPrefix + name.AsString().trimmed()) {
                    col = k;
                    break;
                }
            Table[row][col] = text;
        }
    }
    // Each class carries its subtree; a zero sum keeps the cell as it was.
    for (int col = 3; col <= other; ++col)
        for (int k = 1; k <= a; ++k) {
            // The sum takes the row itself and later rows whose id starts with its id, so a class
            // must be listed before its members. Going from the top down matters, as the members
            // still hold their own amounts: with 0 on 00001, 10 on 0000100001 and 5 on
            // 000010000100001 the results are 15, 15 and 5. From the bottom up the second row
            // would already be 15 and the first would become 20.
            double s = 0;
            for (int j = k; j <= a; ++j)
                if (Table[j][hidden].startsWith(Table[k][hidden]))
                    s += deptCell(Table[j][col]);
            if (s != 0)
                Table[k][col] = deptFormat(Operations, s);
        }
    for (int k = 1; k <= a; ++k) {
        // Done after the subtree sums, so the total of a class covers its members too, and before
        // the profit, which reads column 2 as well.
        double s = 0;
        for (int col = 3; col <= other; ++col)
            s += deptCell(Table[k][col]);
        Table[k][2] = deptFormat(Operations, s);
    }
    if (Operations && !RootA.isEmpty() && !RootB.isEmpty()) {
        const int p = a + 1;
        Table[p][0] = QString::number(p);
        Table[p][1] = QStringLiteral("【利润】");
        Table[p][hidden] = ycb::SystemAccountID(QStringLiteral("ACCOUNT_GAIN_MARGIN_ID"));
        for (int col = 2; col <= other; ++col) {
            // The root rows already hold their whole subtrees, so one row from each side is
            // enough: 500 under RootA and 320 under RootB give 180.0000. A root that is not among
            // the accounts counts as 0. Column 2 is included, which gives the profit of all
            // departments.
            double plus = 0, minus = 0;
            for (int k = 1; k <= a; ++k) {
                if (Table[k][hidden] == RootA)
                    plus += deptCell(Table[k][col]);
                if (Table[k][hidden] == RootB)
                    minus += deptCell(Table[k][col]);
            }
            Table[p][col] = QString::asprintf("%10.4f", plus - minus).trimmed();
        }
    }
    QStringList names;
    for (int k = 0; k < d + 4; ++k)
        names << QStringLiteral("Col%1").arg(k);
    // The grid's columns depend on the number of departments, so they are set up again on each
    // fill. The first d+4 columns are passed, which leaves the account id out of sight.
    MainGrid->SetupGridCols(d + 4, names, Table[0].mid(0, d + 4), {}, {}, {}, {}, {});
    // The operating table needs one row more than the expense table, for the profit; both show at
    // least 28.
    MainGrid->SetRowCount(qMax(28, Operations ? a + 2 : a + 1));
    TStringExGrid* link = MainGrid->LinkGrid();
    if (link && link->ColCount() < 2)
        link->SetColCount(2);
    for (int row = 1; row <= a + 1 && row < MainGrid->RowCount(); ++row) {
        for (int col = 0; col < d + 4; ++col)
            MainGrid->SetCells(col, row, Table[row][col]);
        // Keeps the account id beside the visible row, the profit row included, without showing
        // it.
        if (Operations && link)
            link->SetCells(1, row, Table[row][hidden]);
    }
    for (int col = 2; col <= other; ++col) {
        if (Operations) {
            MainGrid->GridCol(col)->SetDataTypePro(dpCurrency);
            MainGrid->GridCol(col)->SetControlType(ctCurrency);
        } else if (col > 2) {
            MainGrid->SetColWidths(col, 60);
        }
    }
    MainGrid->InvalidateTotals();
    return true;
}

TfrmQueryDepartmentFareDetail::TfrmQueryDepartmentFareDetail(QWidget* parent) : TfrmQueryDeptTable(false, parent)
{
    setObjectName(QStringLiteral("frmQueryDepartmentFareDetail"));
    QueryTitle = QStringLiteral("部门费用明细表");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    LoadCompanySelector(QString());
    connect(cbxCompany, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
}

TfrmQueryDeptManageList::TfrmQueryDeptManageList(QWidget* parent) : TfrmQueryDeptTable(true, parent)
{
    setObjectName(QStringLiteral("frmQueryDeptManageList"));
    QueryTitle = QStringLiteral("部门经营情况表");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
}

TfrmQueryDepartmentFareDetail* ShowDepartmentFareDetail(int rightNo, const QString& focusDepartment)
{
    QPointer<TfrmQueryDepartmentFareDetail> w = new TfrmQueryDepartmentFareDetail;
    w->RightNo = rightNo;
    w->FilterField = QStringLiteral("SelfID");
    w->FilterValue = focusDepartment;
    if (!w->AskRange()) {
        // The window has not been shown, so it is deleted directly. Past this point it opens even
        // if the fill finds nothing, after the message.
        delete w;
        return nullptr;
    }
    w->FillTable();
    w->ShowForm();
    return w;
}

TfrmQueryDeptManageList* ShowDeptManageList(const QString& rootA, const QString& rootB, const QString& title, const QString& companyId)
{
    QPointer<TfrmQueryDeptManageList> w = new TfrmQueryDeptManageList;
    w->setWindowTitle(title);
    w->lblCaption->setText(title);
    if (!w->AskRange()) {
        delete w;
        return nullptr;
    }
    // The roots and the company are sent with the server call, so they have to be set before the
    // fill.
    w->RootA = rootA;
    w->RootB = rootB;
    w->CompanyID = companyId;
    w->FillTable();
    // Has to follow the fill, because the columns are created there. The events processed next can
    // close the window, hence the test of the guarded pointer.
    w->MainGrid->LoadColCustom();
    QApplication::processEvents();
    if (!w)
        return nullptr;
    w->ShowForm();
    return w;
}
