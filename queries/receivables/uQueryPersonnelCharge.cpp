/*
 * Lists expenses in one window that works in two ways: Kind "EMP" gives the amounts per employee
 * between two dates, and otherwise the amounts per expense account for chosen employees. Text1 and
 * Text2 carry the dates in the first case, and in the second a list of employee ids and an empty
 * text. The buttons and the tree check box change a field and then call LoadData, which rebuilds
 * the grid from those fields. ParentClass, Level and History hold the place in the tree for
 * OpenRow and ClassUp. The two functions at the end need Setup to run before the first load, since
 * it creates the columns.
 */
#include "queries/receivables/uQueryPersonnelCharge.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "core/login/LoginContext.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/receivables/ReceivableLinks.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {
constexpr int kSrvPersonnelCharges = 1178;
// Root of the outlay accounts. It is the first ExpenseAccount, the top of the tree when expenses
// are listed by account, and the measure of a valid choice in tbStockClick.
QString outlayRoot() { return ycb::SystemAccountID(QStringLiteral("ACCOUNT_ROOT_OUTLAY_ID")); }
} // namespace

// Does what both kinds share; whatever depends on Kind waits for Setup.
TfrmQueryPersonnelCharge::TfrmQueryPersonnelCharge(const QString& kind, QWidget* parent) : TfrmBaseQueryForm(parent), Kind(kind)
{
    setObjectName(QStringLiteral("frmQueryPersonnelCharge"));
    // Closing the window also frees it, which is why the functions at the end hold it in a
    // QPointer and call close rather than delete.
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    setWindowTitle(QStringLiteral("职员费用查询"));
    cbxType = new QCheckBox(QStringLiteral("树状显示"), pnlTitle);
    cbxType->setObjectName(QStringLiteral("cbxType"));
    cbxType->setChecked(true);
    auto* accountCaption = new QLabel(QStringLiteral("支出类科目："), pnlTitle);
    Account_edit = new QLineEdit(pnlTitle);
    Account_edit->setObjectName(QStringLiteral("Account_edit"));
    Account_edit->setReadOnly(true);
    Account_edit->setText(QStringLiteral("【支出类】"));
    Account_edit->installEventFilter(this);
    if (auto* row = qobject_cast<QBoxLayout*>(pnlTitle->layout())) {
        row->addWidget(cbxType);
        row->addWidget(accountCaption);
        row->addWidget(Account_edit);
    }
    UseToolItems(*this, {{"tbStock", "费用科目", [this] { tbStockClick(); }},
                         {"tbDetail", "明细账", [this] { tbDetailClick(); }},
                         {"tbDate", "日期", [this] { tbDateClick(); }},
                         {"tbRefresh", nullptr, {}},
                         {"tbExit", "退出", [this] { close(); }}});
    // clicked comes from the user and not from setChecked, so the setChecked in Setup starts no
    // load before the parameters are set.
    connect(cbxType, &QCheckBox::clicked, this, [this] {
        DisplayMode = cbxType->isChecked() ? QStringLiteral("TREE") : QStringLiteral("FLAT");
        LoadData();
    });
    LoadCompanySelector(QString());
    connect(cbxCompany, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
    ExpenseAccount = outlayRoot();
}

bool TfrmQueryPersonnelCharge::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click in the account edit chooses the account, as 费用科目 does.
    if (watched == Account_edit && event->type() == QEvent::MouseButtonDblClick) {
        tbStockClick();
        return true;
    }
    return TfrmBaseQueryForm::eventFilter(watched, event);
}

// Fits buttons, title and columns to Kind: five columns for employees, four for expense accounts,
// with the amount last in both. The tbDate button is captioned 职员 in the second case because it
// then chooses employees.
void TfrmQueryPersonnelCharge::Setup()
{
    const bool emp = Kind == QLatin1String("EMP");
    cbxType->setChecked(true);
    ToolItem(QStringLiteral("tbDate"))->setText(emp ? QStringLiteral("日期") : QStringLiteral("职员"));
    ToolItem(QStringLiteral("tbStock"))->setVisible(emp);
    ToolItem(QStringLiteral("tbDetail"))->setVisible(emp);
    Account_edit->setVisible(emp);
    QueryTitle = emp ? QStringLiteral("职员费用统计") : QStringLiteral("职员费用明细");
    lblCaption->setText(QueryTitle);
    const QStringList captions = emp ? QStringList{QStringLiteral("行号"), QStringLiteral("职员编号"), QStringLiteral("职员全名"),
                                                   QStringLiteral("所属部门"), QStringLiteral("金额")}
                                     : QStringList{QStringLiteral("行号"), QStringLiteral("费用编号"), QStringLiteral("费用全名"), QStringLiteral("金额")};
    QStringList names;
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("C%1").arg(i);
    MainGrid->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    TGridCol* amount = MainGrid->GridCol(int(captions.size()) - 1);
    amount->SetDataTypePro(dpCurrency);
    amount->SetControlType(ctCurrency);
    // Link columns 1 to 4 are filled by LoadData, so five are needed; a wider link grid is left as
    // it is.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        if (link->ColCount() < 5)
            link->SetColCount(5);
    MainGrid->LoadColCustom();
}

// Pulls the list for the current fields and rewrites the grid. Invalid dates return false with the
// old rows still shown; a failed call returns false with the grid emptied; an empty result counts
// as success.
bool TfrmQueryPersonnelCharge::LoadData()
{
    const bool emp = Kind == QLatin1String("EMP");
    if (emp && (IsInvalidDateText(Text1) || IsInvalidDateText(Text2)))
        return false;
    TStockWaitCursor wait;
    MainGrid->ClearAllRows();
    QueryDataSet.Close();
    int r = -1;
    try {
        const QVariantList args{GetUserID(), GetSelectedCompanyID(), Kind, ParentClass, Text1, Text2, ExpenseAccount, DisplayMode, 0};
        r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] { return ResultCode(CallServer(kSrvPersonnelCharges, args)); });
    } catch (const std::exception&) {
        r = -1;
    }
    int n = 0;
    if (r >= 0 && QueryDataSet.Active()) {
        // The caller's employee keeps its row alone.
        if (!IsBlank(FilterValue)) {
            QueryDataSet.SetFilter(QStringLiteral("SelfID=") + QuotedSql(FilterValue));
            QueryDataSet.SetFiltered(true);
        }
        TStringExGrid* link = MainGrid->LinkGrid();
        MainGrid->SetRowCount(qMax(28, QueryDataSet.RecordCount() + 2));
        TCachedFields f(QueryDataSet);
        const bool tree = DisplayMode == QLatin1String("TREE");
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            ++n;
            // NodeSum above 0 marks a row with rows beneath it; OpenRow goes down by the same test
            // on link column 4. The arrow appears only in tree display.
            const bool isClass = f.real("NodeSum") > 0;
            MainGrid->SetCells(0, n, QString::number(n) + (tree && isClass ? QStringLiteral(" ↓") : QString()));
            // c counts the columns along, since the department exists only for employees: the
            // amount lands in column 4 for them and in column 3 otherwise.
            int c = 1;
            MainGrid->SetCells(c++, n, f.text("CodeName").trimmed());
            MainGrid->SetCells(c++, n, f.text("LongName").trimmed());
            if (emp)
                MainGrid->SetCells(c++, n, f.text("BranchName").trimmed());
            MainGrid->SetCells(c, n, f.text("FYSumTo").trimmed());
            if (link) {
                link->SetCells(1, n, f.text("SelfID").trimmed());
                link->SetCells(2, n, f.text("ParentID").trimmed());
                link->SetCells(3, n, f.text("NodeIndex").trimmed());
                link->SetCells(4, n, f.text("NodeSum").trimmed());
            }
            // Notes the parent of the level on show, so that ClassUp can come back to it.
            if (tree && isClass && Level >= 1 && Level < History.size())
                History[Level] = ParentClass;
        }
        // The cells were written as texts, so the grid no longer needs the data set.
        QueryDataSet.Close();
    }
    // Counts the rows actually written, plus the header and one blank row, with 28 as the minimum.
    MainGrid->SetRowCount(qMax(28, n + 2));
    MainGrid->SetRow(1);
    MainGrid->InvalidateTotals();
    return r >= 0;
}

void TfrmQueryPersonnelCharge::RefreshMessage() { LoadData(); }

// Goes one level down. From level 1 under "00000", opening the row with SelfID "00003" stores
// "00000" in History[1], makes "00003" the parent and sets the level to 2. Rows without children
// do nothing, and the level stops at 6.
void TfrmQueryPersonnelCharge::OpenRow()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    if (!link || row < 1 || ParseInt(link->Cells(4, row)) <= 0)
        return;
    if (Level >= 1 && Level < History.size())
        History[Level] = ParentClass;
    ParentClass = link->Cells(1, row).trimmed();
    if (Level < 6)
        ++Level;
    LoadData();
}

// Reverses OpenRow: from level 2 it returns to level 1 and takes the parent from History[1]. In
// flat display or at the top level it does nothing.
void TfrmQueryPersonnelCharge::ClassUp()
{
    if (DisplayMode != QLatin1String("TREE") || Level <= 1)
        return;
    --Level;
    if (Level >= 1 && Level <= 5)
        ParentClass = History[Level];
    LoadData();
}

void TfrmQueryPersonnelCharge::tbStockClick()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('A'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, quint16(280), picks) || picks.isEmpty())
        return;
    const ycb::TBaseRecord& a = picks.first();
    const QString root = outlayRoot();
    // A choice must share the root's first five characters: with a root of "00004", "0000400002"
    // passes and "0000300001" is refused. An empty root is tested first, because every text starts
    // with an empty one.
    if (root.isEmpty() || !a.SelfID.startsWith(root.left(5))) {
        MoneyMessage("提示信息", QStringLiteral("请正确选择费用科目"));
        return;
    }
    // The same account is kept twice: ExpenseAccount narrows this list, LedgerAccount goes to the
    // ledger opened by tbDetailClick.
    ExpenseAccount = a.SelfID;
    Account_edit->setText(a.LongName);
    LedgerAccount = a.SelfID;
    LoadData();
}

// Turns the chosen employees into Text1: IndexID 3 and 7 give "3,7", while "00000" as the first
// pick gives an empty text. A cancelled choice returns false and leaves both texts as they were.
bool TfrmQueryPersonnelCharge::ChooseEmployees()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('E'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, quint16(297), picks) || picks.isEmpty())
        return false;
    if (picks.first().SelfID == QLatin1String("00000")) {
        Text1.clear();
    } else {
        QStringList ids;
        for (const ycb::TBaseRecord& p : picks)
            ids << QString::number(p.IndexID);
        Text1 = ids.join(QLatin1Char(','));
    }
    Text2.clear();
    return true;
}

void TfrmQueryPersonnelCharge::tbDateClick()
{
    if (Kind == QLatin1String("EMP")) {
        // The dialog works on copies, so cancelling keeps the period in use.
        QString from = Text1, to = Text2;
        if (!SelectDateRange(QStringLiteral("请输入统计时间段"), from, to, false))
            return;
        Text1 = from;
        Text2 = to;
        StartDateText = from;
        EndDateText = to;
    } else if (!ChooseEmployees()) {
        return;
    }
    LoadData();
}

// Opens the ledger of the current row's employee for LedgerAccount and the selected company. Link
// column 1 is the employee's SelfID only for Kind "EMP", the one kind for which Setup shows this
// button; blank rows have no SelfID and are passed over.
void TfrmQueryPersonnelCharge::tbDetailClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    if (!link || row < 1 || link->Cells(1, row).trimmed().isEmpty())
        return;
    TLedgerRequest q;
    q.RightNo = RightNo;
    q.Kind = QLatin1Char('g');
    q.AccountID = LedgerAccount;
    q.EmployeeID = link->Cells(1, row).trimmed();
    q.Selector1.clear();
    q.Selector2.clear();
    q.CompanyID = GetSelectedCompanyID();
    ShowDetailAccountBook(q);
}

// Opens the list by employee, narrowed to focusEmployeeId unless that is blank. Returns null if
// the dates are cancelled or the window was closed meanwhile.
TfrmQueryPersonnelCharge* ShowPersonnelChargeStat(int rightNo, const QString& focusEmployeeId)
{
    QPointer<TfrmQueryPersonnelCharge> w = new TfrmQueryPersonnelCharge(QStringLiteral("EMP"));
    w->RightNo = rightNo;
    w->FilterField = QStringLiteral("SelfID");
    w->FilterValue = focusEmployeeId;
    w->Setup();
    QString from = w->StartDateText, to = w->EndDateText;
    if (!SelectDateRange(QStringLiteral("请输入统计时间段"), from, to, false)) {
        if (w)
            w->close();
        return nullptr;
    }
    // The window can be closed while the date dialog is open, so it is tested again before its
    // fields are set.
    if (!w)
        return nullptr;
    w->Text1 = from;
    w->Text2 = to;
    w->StartDateText = from;
    w->EndDateText = to;
    w->setWindowTitle(w->QueryTitle + QStringLiteral("【") + from + QStringLiteral("】 至 【") + to + QStringLiteral("】"));
    w->DisplayMode = QStringLiteral("TREE");
    // The employee tree starts at "00000", and level 1 is where ClassUp stops.
    w->ParentClass = QStringLiteral("00000");
    w->Level = 1;
    w->LoadData();
    w->ShowForm();
    return w;
}

// Opens the list by expense account. Employees are asked for first, and without a choice the
// window closes and null is returned.
TfrmQueryPersonnelCharge* ShowPersonnelChargeDetail(int rightNo, const QString& focusId)
{
    Q_UNUSED(focusId);
    QPointer<TfrmQueryPersonnelCharge> w = new TfrmQueryPersonnelCharge(QStringLiteral("FEE"));
    w->RightNo = rightNo;
    w->Setup();
    w->setWindowTitle(w->QueryTitle);
    const bool chosen = w->ChooseEmployees();
    if (!w)
        return nullptr;
    if (!chosen) {
        w->close();
        return nullptr;
    }
    w->DisplayMode = QStringLiteral("TREE");
    // Here the rows are accounts, so the tree starts at the outlay root instead of "00000".
    w->ParentClass = outlayRoot();
    w->Level = 1;
    w->LoadData();
    w->ShowForm();
    return w;
}
