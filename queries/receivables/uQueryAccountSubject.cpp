/*
 * Shows account statements computed by the server and keeps the table of accounting periods they
 * are dated by. One window serves all the statements: its letter picks title, columns and buttons,
 * then a reload pulls the lines, writes them to the grid and puts their account IDs into a
 * parallel link grid. Row actions read those IDs back to open a ledger, the monthly comparison or
 * the department list. A modal dialog picks periods from the month closes, and GetPeriodDates
 * turns periods into dates from one shared table. A last window lists the monthly books.
 */
#include "queries/receivables/uQueryAccountSubject.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Settings.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillLookups.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/receivables/ReceivableLinks.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <array>

using ycb::SystemAccountID;

namespace accountsubject {
namespace {

enum : int { kSrvAccountStatement = 1104, kSrvMonthCloseList = 1145, kSrvAccountPeriods = 1045, kSrvMonthBookInfo = 1115 };
// Also the mark by which the click handlers know the profit row: they compare column 2 with this
// text, so FillStatement writes it without the tree indent.
const QString kProfitLine = QStringLiteral("【利润】");

QString statementTitle(QChar letter)
{
    switch (letter.toLatin1()) {
    case 'B': return QStringLiteral("期初资产负债表（树型表）");
    case 'C': return QStringLiteral("现金及银行统计");
    case 'E': return QStringLiteral("费用支出统计");
    case 'G': return QStringLiteral("固定资产");
    case 'O': return QStringLiteral("其它收入统计");
    case 'S': return QStringLiteral("经营情况表（利润表）");
    case 'T': return QStringLiteral("资产负债表（平衡表）");
    default: return QStringLiteral("资产负债表（树型表）");
    }
}

// A system account, its default while the account keys are not loaded.
QString rootAccount(const char* role, const char* fallback)
{
    const QString id = SystemAccountID(QLatin1String(role));
    return id.isEmpty() ? QLatin1String(fallback) : id;
}

// Two spaces for each level below the first: level 1 gives none, level 3 gives four. qMax keeps
// level 0 from asking for a negative length.
QString indent(int level) { return QString(2 * qMax(0, level - 1), QLatin1Char(' ')); }

// amounts lists the zero-based columns shown as currency and may be empty. Columns are numbered by
// their place in captions, so the code that fills the grid depends on the caption order.
void setGridColumns(TStringExGrid* g, const QStringList& captions, const QList<int>& amounts)
{
    QStringList names;
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("Col%1").arg(i);
    g->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    for (int c : amounts) {
        g->GridCol(c)->SetDataTypePro(dpCurrency);
        g->GridCol(c)->SetControlType(ctCurrency);
    }
    // FillStatement keeps the right-hand account IDs of the balance sheet in link column 3, so the
    // link grid needs at least four columns; a wider one is left alone.
    if (TStringExGrid* link = g->LinkGrid())
        if (link->ColCount() < 4)
            link->SetColCount(4);
}

// The period table of the running program: start dates 1..13, end dates 1..12.
struct PeriodTable {
    // Slot 0 stays unused so that a period number is the index. start[13] is the day after period
    // 12 ends, and an empty start[1] marks the whole table as not loaded.
    std::array<QString, 14> start;
    std::array<QString, 13> end;
};
PeriodTable& periodTable()
{
    static PeriodTable t;
    return t;
}

// Blank lines are dropped and the years trimmed because callers look up the FiscalYear parameter
// by exact text; a year not found gives index -1 and leaves the combo box without a selection.
QStringList fiscalYears()
{
    QStringList out;
    for (const QString& y : ycb::GetFiscalYearList().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        out << y.trimmed();
    return out;
}

} // namespace
} // namespace accountsubject

using namespace accountsubject;

// Builds only what does not depend on Letter, which still holds its default here; columns, title
// and the buttons that vary with it wait for LayOut and Start.
TfrmQueryAccountSubject::TfrmQueryAccountSubject(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryAccountSubject"));
    QueryOptions = 0;
    setWindowTitle(QStringLiteral("会计科目"));
    lblCaption->setText(QStringLiteral("会计科目统计表"));
    cbxNodeIndex = new QComboBox(pnlTitle);
    cbxNodeIndex->setObjectName(QStringLiteral("cbxNodeIndex"));
    cbxNodeIndex->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    cbxNodeIndex->setCurrentIndex(4);
    edtFiscalYear = new QLabel(QStringLiteral("_______"), pnlTitle);
    edtPeriod = new QLabel(QStringLiteral("_______"), pnlTitle);
    edt_BillDate = new QLabel(QStringLiteral("_______"), pnlTitle);
    edtOperatorName = new QLabel(QStringLiteral("_______"), pnlTitle);
    if (auto* row = qobject_cast<QBoxLayout*>(pnlTitle->layout())) {
        const std::pair<const char*, QWidget*> items[] = {{"显示级数", cbxNodeIndex}, {"年份", edtFiscalYear}, {"月份", edtPeriod},
                                                          {"制单日期", edt_BillDate}, {"制单人", edtOperatorName}};
        for (const auto& [label, w] : items) {
            row->addWidget(new QLabel(QString::fromUtf8(label), pnlTitle));
            row->addWidget(w);
        }
    }
    // activated is emitted for a user's choice and not for setCurrentIndex, so presetting the
    // boxes starts no server call.
    connect(cbxNodeIndex, qOverload<int>(&QComboBox::activated), this, [this] { Reload(); });
    connect(cbxCompany, qOverload<int>(&QComboBox::activated), this, [this] { Reload(); });
    const struct {
        const char* name;
        const char* caption;
        std::function<void()> click;
    } items[] = {
        {"tbDetail", "明细账", [this] { tbDetailClick(QLatin1Char('A')); }},
        {"tbNoCheck", "分类明细", [this] { tbDetailClick(QLatin1Char('5')); }},
        {"tbCompare", "每月比较", [this] { tbCompareClick(); }},
        {"tbLog", "选择月", [this] { tbLogClick(); }},
        {"tbDistribution", "部门明细", [this] { tbDistributionClick(); }},
        {"tbDate", "日期", [this] { tbDateClick(); }},
    };
    for (const auto& it : items) {
        QAction* a = ToolItem(QLatin1String(it.name));
        a->setText(QString::fromUtf8(it.caption));
        a->setVisible(true);
        connect(a, &QAction::triggered, this, it.click);
    }
    ToolItem(QStringLiteral("tbRefresh"))->setVisible(true);
    ToolItem(QStringLiteral("tbExit"))->setVisible(true);
    LoadCompanySelector(QString());
    CloseOnEscape(this);
}

// Needs Letter set and must run before Start, because FillStatement writes by the column numbers
// fixed here: one amount column for 'B', two sides of three columns for 'T', the month's and the
// cumulative amount for the rest.
void TfrmQueryAccountSubject::LayOut()
{
    if (Letter == QLatin1Char('B'))
        setGridColumns(MainGrid, {QStringLiteral("行号"), QStringLiteral("科目编号"), QStringLiteral("科目全名"), QStringLiteral("累计金额;")}, {3});
    else if (Letter == QLatin1Char('T'))
        setGridColumns(MainGrid,
                       {QStringLiteral("行号"), QStringLiteral("资产类"), QStringLiteral("年初余额;"), QStringLiteral("期末余额;"),
                        QStringLiteral("负债及权益类"), QStringLiteral("　年初余额;"), QStringLiteral("　期末余额;")},
                       {2, 3, 5, 6});
    else
        setGridColumns(MainGrid,
                       {QStringLiteral("行号"), QStringLiteral("科目编号"), QStringLiteral("科目全名"), QStringLiteral("本月发生额;"),
                        QStringLiteral("累计金额;")},
                       {3, 4});
    if (Letter == QLatin1Char('T')) {
        // Single cells: a row holds an account on each side.
        TGridOptions options = MainGrid->Options();
        options -= goRowSelect;
        MainGrid->SetOptions(options);
    }
    ToolItem(QStringLiteral("tbDate"))->setVisible(Letter != QLatin1Char('T'));
    m_baseCaption = statementTitle(Letter);
    QueryTitle = m_baseCaption;
    lblCaption->setText(m_baseCaption);
    StartDateText = QStringLiteral("期初");
    EndDateText = GetBusinessDateText();
    setRangeCaption();
}

void TfrmQueryAccountSubject::setRangeCaption()
{
    setWindowTitle(m_baseCaption + QStringLiteral("【") + StartDateText + QStringLiteral("】至【") + EndDateText + QStringLiteral("】"));
}

// Must run again whenever FiscalYear, StartPeriod or EndPeriod is set. If period 1 begins in
// April, periods 1 to 3 read 4-6月 and period 2 alone reads 5月.
void TfrmQueryAccountSubject::setHeaderLabels()
{
    edtFiscalYear->setText(FiscalYear + QStringLiteral("年"));
    // A period is numbered from the books' first month: the label names its calendar month.
    const auto month = [this](int period) {
        QString start, end;
        // GetPeriodDates may swap p for the running period when the one asked for has no dates. A
        // changed p means the dates belong to another month, so the bare period number is shown
        // instead.
        int p = period;
        if (!GetPeriodDates(FiscalYear.toInt(), p, start, end) || p != period)
            return period;
        const QDate first = QDate::fromString(start, Qt::ISODate);
        return first.isValid() ? first.month() : period;
    };
    const int from = month(StartPeriod), to = month(EndPeriod);
    edtPeriod->setText(StartPeriod == EndPeriod ? QString::number(from) + QStringLiteral("月") : QStringLiteral("%1-%2月").arg(from).arg(to));
    edt_BillDate->setText(WorkLogState().LoginDateText);
    edtOperatorName->setText(GetUserName());
}

// False tells ShowAccountSubjectReport to delete the window unshown. That happens while iniover is
// not "1", except for 'B', whose opening figures can be viewed before the books are opened.
bool TfrmQueryAccountSubject::Start()
{
    QString answer;
    if (GetSysParam(QStringLiteral("iniover"), QStringLiteral("0")) != QLatin1String("1") && Letter != QLatin1Char('B')) {
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("尚在期初，开账前不能查看。"), QStringLiteral("myok"), answer);
        return false;
    }
    const bool opening = Letter == QLatin1Char('B');
    ToolItem(QStringLiteral("tbDetail"))->setVisible(!opening);
    ToolItem(QStringLiteral("tbCompare"))->setVisible(!opening);
    ToolItem(QStringLiteral("tbLog"))->setVisible(!opening);
    ToolItem(QStringLiteral("tbDistribution"))->setVisible(Letter == QLatin1Char('O') || Letter == QLatin1Char('S'));
    bool ok = false;
    const int period = GetSysParam(QStringLiteral("Period"), QString()).trimmed().toInt(&ok);
    if (!ok)
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("无法取出会计期间！"), QStringLiteral("myok"), answer);
    // An unreadable Period does not stop the report: after the message it goes on with period 0,
    // which the month label shows as a plain 0.
    StartPeriod = EndPeriod = ok ? period : 0;
    FiscalYear = GetSysParam(QStringLiteral("FiscalYear"), QString());
    setHeaderLabels();
    Reload();
    return true;
}

// Leaves QueryDataSet open on success for FillStatement, which closes it. On failure the rows
// already in the grid stay, as they are cleared only after a good answer.
bool TfrmQueryAccountSubject::LoadStatement()
{
    const QString company = GetSelectedCompanyID();
    // Periods and date texts both go along each time; RangeMode tells which of them was chosen
    // last.
    const QVariantList args{GetUserID(), company, QString(Letter), cbxNodeIndex->currentIndex() + 1, QString(), FiscalYear, RangeMode,
                            StartPeriod, EndPeriod, StartDateText, EndDateText, 0};
    int code = 0;
    const int r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
        code = ResultCode(CallServer(kSrvAccountStatement, args));
        return code;
    });
    if (r < 0) {
        ShowResultCodeMessage(code);
        return false;
    }
    MainGrid->ClearAllRows();
    return true;
}

// Writes the lines in dataset order, with an account's ID in the link grid on the same row as its
// amounts, which RowAccount relies on. Fields other than SelfID may be absent: a missing amount
// counts as 0, a missing level as 1, a missing name as empty text.
void TfrmQueryAccountSubject::FillStatement()
{
    TStringExGrid* g = MainGrid;
    TStringExGrid* link = g->LinkGrid();
    const auto f = [this](const char* n) { return QueryDataSet.FindField(QLatin1String(n)); };
    TField *self = f("SelfID"), *level = f("NodeIndex"), *code = f("CodeName"), *name = f("LongName"), *opening = f("SumTo00"),
           *now = f("NowSumTo"), *end = f("EndSumTo");
    ReleaseColSums();
    if (!self) {
        QueryDataSet.Close();
        return;
    }
    const QString income = rootAccount("ACCOUNT_ROOT_INCOME_ID", "00003"), outlay = rootAccount("ACCOUNT_ROOT_OUTLAY_ID", "00004");
    const QString capital = rootAccount("ACCOUNT_ROOT_CAPITAL_ID", "00001"), debt = rootAccount("ACCOUNT_ROOT_DEBT_ID", "00002");
    const QString equity = rootAccount("ACCOUNT_ROOT_POWER_ID", "00005");
    const auto amt = [](TField* fld) { return RoundByKindText(3, fld ? fld->AsFloat() : 0.0); };
    const int lines = QueryDataSet.RecordCount();
    // The two sides fill independently: lines under the capital root go left, all others right,
    // each side with its own next free row. With three capital lines and two others, left ends up
    // as 4 and right as 3, so the totals go to row max(4, 3) = 4.
    if (Letter == QLatin1Char('T')) {
        int left = 1, right = 1;
        std::array<double, 6> roots{}; // capital, debt, equity: opening and end
        g->SetRowCount(qMax(28, lines + 2));
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            const int row = qMax(left, right);
            if (row >= g->RowCount())
                g->SetRowCount(row + 2);
            g->SetCells(0, row, QString::number(row));
            const QString id = self->AsString();
            const QString text = indent(level ? int(level->AsFloat()) : 1) + (name ? name->AsString() : QString());
            // A subject's ID starts with the ID of its class, and the default root IDs have five
            // characters, so the first five decide the side.
            if (id.left(5) == capital) {
                g->SetCells(1, left, text);
                g->SetCells(2, left, amt(opening));
                g->SetCells(3, left, amt(end));
                link->SetCells(1, left, id);
                ++left;
            } else {
                g->SetCells(4, right, text);
                g->SetCells(5, right, amt(opening));
                g->SetCells(6, right, amt(end));
                link->SetCells(3, right, id);
                ++right;
            }
            // Only the three root lines feed the totals, since a class already includes its
            // subjects. at is the slot of the opening amount and at + 1 that of the end amount;
            // debt 300 and equity 700 give 1000 on the right.
            const int at = id == capital ? 0 : id == debt ? 2 : id == equity ? 4 : -1;
            if (at >= 0) {
                roots[size_t(at)] = opening ? opening->AsFloat() : 0;
                roots[size_t(at) + 1] = end ? end->AsFloat() : 0;
            }
        }
        const int total = qMax(left, right);
        if (total + 2 > g->RowCount())
            g->SetRowCount(total + 2);
        g->SetCells(1, total, QStringLiteral("资产总计："));
        g->SetCells(2, total, RoundByKindText(3, roots[0]));
        g->SetCells(3, total, RoundByKindText(3, roots[1]));
        g->SetCells(4, total, QStringLiteral("负债及权益总计："));
        g->SetCells(5, total, RoundByKindText(3, roots[2] + roots[4]));
        g->SetCells(6, total, RoundByKindText(3, roots[3] + roots[5]));
        g->SetRowCount(qMax(28, total + 2));
        setFooter(2, roots[0]);
        setFooter(3, roots[1]);
        setFooter(5, roots[2] + roots[4]);
        setFooter(6, roots[3] + roots[5]);
        QueryDataSet.Close();
        return;
    }
    const bool opened = Letter == QLatin1Char('B');
    const bool profit = Letter == QLatin1Char('S');
    double inNow = 0, inEnd = 0, outNow = 0, outEnd = 0;
    // The lines no earlier line holds (tree order puts a class before its subjects).
    QString top;
    std::optional<double> tops[2];
    int r = 0;
    g->SetRowCount(qMax(28, lines + 3));
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        ++r;
        g->SetCells(0, r, QString::number(r));
        g->SetCells(1, r, code ? code->AsString() : QString());
        g->SetCells(2, r, indent(level ? int(level->AsFloat()) : 1) + (name ? name->AsString() : QString()));
        if (opened) {
            g->SetCells(3, r, amt(opening));
        } else {
            g->SetCells(3, r, amt(now));
            g->SetCells(4, r, amt(end));
        }
        link->SetCells(1, r, self->AsString());
        // Of 00003, 0000300001, 0000300002 and 00004 only the first and last are added, as the two
        // between start with top. This needs tree order: a subject arriving before its class would
        // be added beside it.
        if (top.isEmpty() || !self->AsString().startsWith(top)) {
            top = self->AsString();
            TField* first = opened ? opening : now;
            tops[0] = tops[0].value_or(0) + (first ? first->AsFloat() : 0);
            tops[1] = tops[1].value_or(0) + (end ? end->AsFloat() : 0);
        }
        if (self->AsString() == income) {
            inNow = now ? now->AsFloat() : 0;
            inEnd = end ? end->AsFloat() : 0;
        } else if (self->AsString() == outlay) {
            outNow = now ? now->AsFloat() : 0;
            outEnd = end ? end->AsFloat() : 0;
        }
    }
    // The profit line is worked out here, for example income 900 less outlay 650 gives 250, and no
    // ID is written to the link grid for it. It takes one more row, hence lines + 3: the heading,
    // the lines, the profit and a spare row.
    if (profit) {
        ++r;
        g->SetCells(0, r, QString::number(r));
        g->SetCells(2, r, kProfitLine);
        g->SetCells(3, r, RoundByKindText(3, inNow - outNow));
        g->SetCells(4, r, RoundByKindText(3, inEnd - outEnd));
        g->SetRowCount(qMax(28, lines + 3));
    } else {
        g->SetRowCount(qMax(28, lines + 2));
    }
    // Both sides of the balance sheet, or income beside outlay, add up to nothing.
    const bool sides = opened || profit || Letter == QLatin1Char('A');
    setFooter(3, sides ? std::nullopt : tops[0]);
    if (!opened)
        setFooter(4, sides ? std::nullopt : tops[1]);
    QueryDataSet.Close();
}

// A footer that adds every row would count a class with its subjects and a total with its parts:
// it shows the top lines' sum, or nothing where even those do not add up.
void TfrmQueryAccountSubject::setFooter(int col, std::optional<double> sum)
{
    const int p = MainGrid->GetColByColIndex(col);
    // A column without a sum is still fixed, at 0; its text is wiped after that, so the footer
    // ends up blank and does not read 0.
    FixColSum(p, sum.value_or(0));
    if (!sum && p >= 0)
        MainGrid->GridCol(p)->ColSumValue.clear();
}

// Qt stacks override cursors, so the one set here must be restored exactly once; a return put
// between the two calls would leave the wait cursor on.
void TfrmQueryAccountSubject::Reload()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (LoadStatement())
        FillStatement();
    QApplication::restoreOverrideCursor();
}

void TfrmQueryAccountSubject::RefreshMessage() { Reload(); }

// On the two-sided sheet a row can hold two accounts and the current column decides: from column 4
// on it is the right one. This is why LayOut turns row selection off for 'T'.
QString TfrmQueryAccountSubject::RowAccount(int row) const
{
    TStringExGrid* link = MainGrid->LinkGrid();
    if (!link)
        return QString();
    if (Letter == QLatin1Char('T') && MainGrid->GetCurColIndex() >= 4)
        return link->Cells(3, row);
    return link->Cells(1, row);
}

void TfrmQueryAccountSubject::OpenRow() { tbDetailClick(QLatin1Char('A')); }

// kind goes to the ledger unchanged: 'A' from the detail button and from opening a row, '5' from
// 分类明细. Rows without a line number, the profit line, the receivable and payable accounts and cells
// without an account all stop before the request is built.
void TfrmQueryAccountSubject::tbDetailClick(QChar kind)
{
    const int row = MainGrid->Row();
    if (Letter == QLatin1Char('B') || IsBlank(MainGrid->Cells(0, row)))
        return;
    QString answer;
    if (Letter == QLatin1Char('S') && MainGrid->Cells(2, row) == kProfitLine) {
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("【利润】科目没有明细账！"), QStringLiteral("myok"), answer);
        return;
    }
    const QString account = RowAccount(row);
    if (account == SystemAccountID(QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID")) || account == SystemAccountID(QStringLiteral("ACCOUNT_PAYOUT_ARREAR_ID"))) {
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("此科目只能和单位的应收应付结合查询！"), QStringLiteral("myok"), answer);
        return;
    }
    // Reached on the balance sheet when only the other side has an account on this row.
    if (account.isEmpty())
        return;
    TLedgerRequest q;
    q.RightNo = RightNo;
    q.Kind = kind;
    q.AccountID = account;
    q.DepartmentID = QStringLiteral("00000");
    q.Selector1 = QStringLiteral("00000");
    q.Selector2 = QString::number(EndPeriod);
    q.CompanyID = GetSelectedCompanyID();
    ShowDetailAccountBook(q);
}

void TfrmQueryAccountSubject::tbCompareClick()
{
    const int row = MainGrid->Row();
    if (Letter == QLatin1Char('B') || IsBlank(MainGrid->Cells(0, row)))
        return;
    // The link grid gets no ID for the profit line, so the account is looked up by its system key
    // instead.
    const QString account = MainGrid->Cells(2, row) == kProfitLine ? SystemAccountID(QStringLiteral("ACCOUNT_GAIN_MARGIN_ID")) : RowAccount(row);
    if (!ReceivableLinks().ShowGraphCompare)
        return;
    ReceivableLinks().ShowGraphCompare(QLatin1Char('A'), account, GetSelectedCompanyID());
    Reload();
}

void TfrmQueryAccountSubject::tbDistributionClick()
{
    const int row = MainGrid->Row();
    if (IsBlank(MainGrid->Cells(0, row)))
        return;
    if (Letter == QLatin1Char('S') && MainGrid->Cells(2, row) == kProfitLine) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("【利润】科目没有明细账！"), QStringLiteral("myok"), answer);
        return;
    }
    // Link column 1 is enough, because Start shows this button for 'O' and 'S' alone, and neither
    // has a right-hand side.
    const QString account = MainGrid->LinkGrid()->Cells(1, row);
    if (ReceivableLinks().ShowDeptManageList)
        ReceivableLinks().ShowDeptManageList(account, account, QStringLiteral("部门利润分布表") + MainGrid->Cells(1, row), GetSelectedCompanyID());
}

// Works on copies until the dialog is confirmed, so cancelling leaves year, periods and date texts
// as they were. Confirming sets RangeMode back to 0, which ends an earlier date choice.
void TfrmQueryAccountSubject::tbLogClick()
{
    if (Letter == QLatin1Char('B'))
        return;
    QString year = FiscalYear;
    int from = StartPeriod, to = EndPeriod;
    if (!SelectAccountMonth(year, from, to))
        return;
    const int current = GetSysParam(QStringLiteral("Period"), QStringLiteral("0")).toInt();
    // A chosen period 13 becomes the running one, since GetPeriodDates accepts 12 at most. With
    // the running period at 6, a choice of 4 to 13 turns into 4 to 6.
    if (from == 13)
        from = current;
    if (to == 13)
        to = current;
    FiscalYear = year;
    StartPeriod = from;
    EndPeriod = to;
    RangeMode = 0;
    QString s, e, ignored;
    // A throwaway copy, since GetPeriodDates may overwrite the period passed to it and StartPeriod
    // and EndPeriod must stay as chosen. The start date comes from the first period, the end date
    // from the last.
    int p = StartPeriod;
    GetPeriodDates(FiscalYear.toInt(), p, s, ignored);
    p = EndPeriod;
    GetPeriodDates(FiscalYear.toInt(), p, ignored, e);
    StartDateText = s;
    EndDateText = e;
    setHeaderLabels();
    setRangeCaption();
    Reload();
}

// Changes the caption and the request but not the periods or the header labels; RangeMode 1 then
// holds until months are chosen again.
void TfrmQueryAccountSubject::tbDateClick()
{
    QString from = StartDateText, to = EndDateText;
    if (!SelectDateRange(QStringLiteral("确定时间段"), from, to, false))
        return;
    RangeMode = 1;
    StartDateText = from;
    EndDateText = to;
    setRangeCaption();
    Reload();
}

// The order matters: Letter before LayOut, which picks the columns by it; the columns before
// LoadColCustom, which adjusts them; and Start last, which fills them. Returns null when the
// report may not be shown or the window is gone.
TfrmQueryAccountSubject* ShowAccountSubjectReport(int rightNo, QChar letter)
{
    // processEvents can deliver an event that destroys the window; QPointer then turns null, where
    // a plain pointer would dangle.
    QPointer<TfrmQueryAccountSubject> w = new TfrmQueryAccountSubject;
    w->RightNo = rightNo;
    w->Letter = letter;
    w->LayOut();
    w->MainGrid->LoadColCustom();
    QApplication::processEvents();
    if (!w)
        return nullptr;
    if (!w->Start()) {
        delete w;
        return nullptr;
    }
    w->ShowForm();
    return w;
}

// ---- month closes and periods

TfrmSelectAccountMonth::TfrmSelectAccountMonth(QWidget* parent) : TfrmBaseForm(parent), SubDataSet(new TClientDataSet)
{
    setObjectName(QStringLiteral("frmSelectAccountMonth"));
    setWindowTitle(QStringLiteral("月结存信息选择"));
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("请先选择年度："), this));
    cbxFiscalYear = new QComboBox(this);
    cbxFiscalYear->setObjectName(QStringLiteral("cbxFiscalYear"));
    cbxFiscalYear->addItems(fiscalYears());
    cbxFiscalYear->setCurrentIndex(int(fiscalYears().indexOf(GetSysParam(QStringLiteral("FiscalYear"), QString()))));
    top->addWidget(cbxFiscalYear);
    root->addLayout(top);
    root->addWidget(new QLabel(QStringLiteral("支持多期号，如季度报表，单月只选择左边即可。"), this));
    auto* grids = new QHBoxLayout;
    MainGrid1 = new TStringExGrid(this);
    MainGrid2 = new TStringExGrid(this);
    for (auto [g, caption] : {std::pair{MainGrid1, "起始期号"}, std::pair{MainGrid2, "结束期号"}}) {
        g->setObjectName(g == MainGrid1 ? QStringLiteral("MainGrid1") : QStringLiteral("MainGrid2"));
        const QStringList captions{QStringLiteral("行号"), QString::fromUtf8(caption), QStringLiteral("开始日期"), QStringLiteral("结束日期")};
        g->SetupGridCols(4, {QStringLiteral("c0"), QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3")}, captions, {}, {}, {}, {}, {});
        g->SetRowCount(13);
        grids->addWidget(g);
    }
    root->addLayout(grids);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    tbYes = new QPushButton(QStringLiteral("确定"), this);
    tbExit = new QPushButton(QStringLiteral("退出"), this);
    buttons->addWidget(tbYes);
    buttons->addWidget(tbExit);
    root->addLayout(buttons);
    connect(tbYes, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(tbExit, &QPushButton::clicked, this, [this] {
        OkFlag = false;
        reject();
    });
    connect(cbxFiscalYear, qOverload<int>(&QComboBox::activated), this, [this] { LoadMonths(); });
    // Choosing a start month moves the end month to the same row, so a single month needs one
    // click. For a range the left grid comes first, as a later selection there resets the right
    // one.
    MainGrid1->OnSelectCell = [this](QObject*, int, int row, bool&) { MainGrid2->SetRow(row); };
    MainGrid1->OnDblClick = [this](QObject*) { Confirm(); };
    MainGrid2->OnDblClick = [this](QObject*) { Confirm(); };
    FormCreate();
    LoadMonths();
    // The saved widths, else columns fitted to the months listed: a date shown whole.
    MainGrid1->LoadColCustom();
    MainGrid2->LoadColCustom();
}

// The form owns SubDataSet, so SelectAccountMonth has to read it while the dialog object still
// exists.
TfrmSelectAccountMonth::~TfrmSelectAccountMonth() { delete SubDataSet; }

// Lists the same month closes in both grids and leaves SubDataSet open, because SelectAccountMonth
// later reads its PERIOD field, which the grids do not show. The grids are cleared before the
// result is checked, so a failure does not leave another year's months standing.
void TfrmSelectAccountMonth::LoadMonths()
{
    const QString year = cbxFiscalYear->currentIndex() >= 0 ? cbxFiscalYear->currentText() : GetSysParam(QStringLiteral("FiscalYear"), QString());
    SubDataSet->SetFilter(QString());
    const int r = PullPrepared(*SubDataSet, QStringLiteral("SubProvider"), [&] {
        return ResultCode(CallServer(kSrvMonthCloseList, {GetUserID(), GetCompanyID(), year.toInt(), 0}));
    });
    for (TStringExGrid* g : {MainGrid1, MainGrid2})
        g->ClearAllRows();
    if (r < 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("没有做过月结存，没有可选择的月！"), QStringLiteral("myok"), answer);
        return;
    }
    int n = 0;
    for (SubDataSet->First(); !SubDataSet->Eof(); SubDataSet->Next()) {
        ++n;
        for (TStringExGrid* g : {MainGrid1, MainGrid2}) {
            if (n >= g->RowCount())
                g->SetRowCount(n + 1);
            // n is both the grid row and the record number, counted from 1; column 0 carries it
            // back to SetRecNo.
            g->SetCells(0, n, QString::number(n));
            g->SetCells(1, n, SubDataSet->FieldByName(QStringLiteral("MONTHNAME")).AsString());
            g->SetCells(2, n, SubDataSet->FieldByName(QStringLiteral("StartDate")).AsString());
            g->SetCells(3, n, SubDataSet->FieldByName(QStringLiteral("EndDate")).AsString());
        }
    }
    // Drops rows left from a longer list but keeps the heading and twelve lines: n = 5 gives 13
    // rows, n = 13 gives 14.
    for (TStringExGrid* g : {MainGrid1, MainGrid2})
        g->SetRowCount(qMax(13, n + 1));
}

// SelectAccountMonth checks OkFlag and not the dialog's result; leaving the dialog any other way
// keeps the flag false.
void TfrmSelectAccountMonth::Confirm()
{
    OkFlag = true;
    accept();
}

// Returns false with the arguments untouched unless the dialog is confirmed. After confirming, a
// grid without a usable row leaves its period as passed in, so the caller must supply valid values
// first.
bool SelectAccountMonth(QString& fiscalYear, int& startPeriod, int& endPeriod)
{
    TfrmSelectAccountMonth dlg;
    ExecModal(dlg);
    if (!dlg.OkFlag)
        return false;
    fiscalYear = dlg.cbxFiscalYear->currentIndex() >= 0 ? dlg.cbxFiscalYear->currentText() : QString();
    const auto periodAt = [&dlg](TStringExGrid* g, int& period) {
        const int row = g->Row();
        if (row < 1 || IsBlank(g->Cells(0, row)) || !dlg.SubDataSet->Active())
            return;
        // Row 4 holds "4", so record 4 becomes current and its PERIOD is taken, which need not
        // equal the row number.
        dlg.SubDataSet->SetRecNo(g->Cells(0, row).toInt());
        period = dlg.SubDataSet->FieldByName(QStringLiteral("PERIOD")).AsString().toInt();
    };
    periodAt(dlg.MainGrid1, startPeriod);
    periodAt(dlg.MainGrid2, endPeriod);
    return true;
}

// An empty start[1] makes the next GetPeriodDates call ask the server again.
void ResetPeriodTable() { periodTable() = PeriodTable(); }

// period goes in and out: if 9 has no dates and the running period is 6, the caller gets 6 with
// the dates of 6, so compare it afterwards if that matters. True only means that the number passed
// was in 1..12; both date texts can still be empty, for instance when the server gave no periods.
bool GetPeriodDates(int fiscalYear, int& period, QString& startDate, QString& endDate)
{
    startDate.clear();
    endDate.clear();
    const int current = GetSysParam(QStringLiteral("period"), QStringLiteral("0")).toInt();
    if (period < 1 || period > 12)
        return false;
    PeriodTable& t = periodTable();
    // A gap anywhere in 1..12 empties slot 1, the one tested next. A full table is therefore
    // fetched once, while one with only nine periods is fetched again at the next call.
    for (int i = 1; i <= 12; ++i)
        if (t.start[size_t(i)].isEmpty())
            t.start[1].clear();
    if (t.start[1].isEmpty()) {
        TClientDataSet rows;
        const int r = PullPrepared(rows, QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(kSrvAccountPeriods, {GetUserID(), GetCompanyID(), fiscalYear, 0, QString(), QString(),
                                                              QStringLiteral("S"), 0}));
        });
        if (r > 0) {
            int j = 0;
            // Rows are numbered as they arrive, so they must come in period order; those after the
            // twelfth are ignored.
            for (rows.First(); !rows.Eof() && j < 12; rows.Next()) {
                ++j;
                t.start[size_t(j)] = rows.FieldByName(QStringLiteral("StartDate")).AsString().trimmed();
                t.end[size_t(j)] = rows.FieldByName(QStringLiteral("EndDate")).AsString().trimmed();
                if (j == 12)
                    t.start[13] = QDate::fromString(t.end[12], Qt::ISODate).addDays(1).toString(Qt::ISODate);
            }
        }
    }
    if (t.start[size_t(period)].isEmpty() || t.end[size_t(period)].isEmpty())
        period = current;
    // The running period is a system parameter and may lie outside the table; this check keeps it
    // from indexing beyond the dated slots.
    if (period >= 1 && period <= 12) {
        startDate = t.start[size_t(period)];
        endDate = t.end[size_t(period)];
    }
    return true;
}

// ---- the monthly books

TfrmQueryMonthAccountBookInfo::TfrmQueryMonthAccountBookInfo(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryMonthAccountBookInfo"));
    QueryOptions = 0;
    QueryTitle = QStringLiteral("本年每月账本信息");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    cbxFiscalYear = new QComboBox(pnlTitle);
    cbxFiscalYear->setObjectName(QStringLiteral("cbxFiscalYear"));
    if (auto* row = qobject_cast<QBoxLayout*>(pnlTitle->layout())) {
        row->addWidget(new QLabel(QStringLiteral("年　度："), pnlTitle));
        row->addWidget(cbxFiscalYear);
    }
    connect(cbxFiscalYear, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
    connect(cbxCompany, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
    ToolItem(QStringLiteral("tbRefresh"))->setVisible(true);
    ToolItem(QStringLiteral("tbExit"))->setVisible(true);
    LoadCompanySelector(QString());
    CloseOnEscape(this);
}

// The columns are set up before the request, so a failed load leaves an empty grid with its
// headings. It then returns false without a message of its own.
bool TfrmQueryMonthAccountBookInfo::LoadData()
{
    MainGrid->ClearAllRows();
    setGridColumns(MainGrid,
                   {QStringLiteral("行号"), QStringLiteral("账龄"), QStringLiteral("起始日期"), QStringLiteral("结束日期"),
                    QStringLiteral("本月单据数"), QStringLiteral("本月明细账数")},
                   {});
    // With no year selected, as when the parameter's year is not in the list, the parameter itself
    // is used.
    const QString year = cbxFiscalYear->currentIndex() >= 0 ? cbxFiscalYear->currentText() : GetSysParam(QStringLiteral("FiscalYear"), QString());
    const QString company = GetSelectedCompanyID();
    const int r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(kSrvMonthBookInfo, {GetUserID(), company, year.toInt(), 0}));
    });
    if (r < 0)
        return false;
    int n = 0;
    MainGrid->SetRowCount(qMax(28, QueryDataSet.RecordCount() + 2));
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        ++n;
        MainGrid->SetCells(0, n, QString::number(n));
        int c = 1;
        // The fields must stand in the order of the captions: c runs from 1 to 5, beside the row
        // number in column 0.
        for (const char* f : {"MONTHNAME", "StartDate", "EndDate", "MasterCount", "DetailCount"})
            MainGrid->SetCells(c++, n, QueryDataSet.FieldByName(QLatin1String(f)).AsString());
    }
    QueryDataSet.Close();
    return true;
}

void TfrmQueryMonthAccountBookInfo::RefreshMessage() { LoadData(); }

// The years are added and the current one selected before LoadData, which reads the box;
// LoadColCustom comes after it because LoadData sets up the columns.
TfrmQueryMonthAccountBookInfo* ShowMonthCloseInfo()
{
    QPointer<TfrmQueryMonthAccountBookInfo> w = new TfrmQueryMonthAccountBookInfo;
    const QStringList years = fiscalYears();
    w->cbxFiscalYear->addItems(years);
    w->cbxFiscalYear->setCurrentIndex(int(years.indexOf(GetSysParam(QStringLiteral("FiscalYear"), QString()))));
    w->LoadData();
    w->MainGrid->LoadColCustom();
    w->ShowForm();
    return w;
}
