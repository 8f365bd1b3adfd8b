// The retail settlement window: the retail bills of the period from the server, their
// settlement with the post options, and the numbers of the sales bills the server left without
// one.
#include "retail/settlement/uQueryRetailAfterMergeInvoice.h"

#include "retail/settlement/RetailSettleCalls.h"
#include "retail/settlement/uFilterRetailCFG.h"
#include "retail/settlement/uQueryRetailAfterStat.h"

#include "bills/framework/BillFrameCalls.h"
#include "bills/framework/BillOpener.h"
#include "bills/framework/PostErrors.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLayout>

namespace retailmerge {

// Counts the heading row too: 10 bills still give 28 rows, 40 bills give 41.
constexpr int kMinRows = 28;
// Columns of the companion grid. DefineColumns fills LinkField by these positions and Link() reads
// by them, so both sides have to change together.
enum : int { kLinkBill = 0, kLinkPerson = 1, kLinkStock = 2, kLinkType = 3 };
// Position of ErrorMess in the Columns array set by DefineColumns; inserting a column before it
// means changing this number too.
constexpr int kErrorCol = 7;
// This user id passes the own-company check in tbCommitClick, and LoadData sends it as the filter
// for a querying user who holds right 558.
const QString kAdminUser = QStringLiteral("00000");

void inform(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myok"), answer, QStringLiteral("info"));
}

} // namespace retailmerge

using namespace retailmerge;

TfrmQueryRetailAfterMergeInvoice::TfrmQueryRetailAfterMergeInvoice(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    OnFormatCell = [this](int col, int row, bool& handled, const QString& text, double rate, const QString& unitName) {
        FormatCell(col, row, handled, text, rate, unitName);
    };
    setObjectName(QStringLiteral("frmQueryRetailAfterMergeInvoice"));
    // Closing the window deletes it, so code that keeps a pointer across a call that may close it
    // needs a guarded one, as in ShowRetailSettlement.
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    QueryOptions = 0;
    cbIncludeOld = new QCheckBox(QStringLiteral("包括已过账的单据"), pnlTitle);
    cbIncludeOld->setObjectName(QStringLiteral("cbIncludeOld"));
    if (QLayout* l = pnlTitle->layout())
        l->addWidget(cbIncludeOld);
    connect(cbIncludeOld, &QCheckBox::toggled, this, [this] { Reload(); });
    // Selection changes made while the window is hidden do not start a load; ShowRetailSettlement
    // calls Reload itself once the selector is filled.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] {
        if (isVisible())
            Reload();
    });
    // Takes over a toolbar action by name. Connections from the action to this window are dropped
    // first, so one click runs just the slot given here.
    auto item = [this](const char* name, const QString& caption, void (TfrmQueryRetailAfterMergeInvoice::*slot)()) {
        QAction* a = ToolItem(QLatin1String(name));
        a->setText(caption);
        a->setVisible(true);
        disconnect(a, &QAction::triggered, this, nullptr);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    tbEdit = item("tbEdit", QStringLiteral("查看单据"), &TfrmQueryRetailAfterMergeInvoice::tbEditClick);
    tbQuery = item("tbQuery", QStringLiteral("预结存"), &TfrmQueryRetailAfterMergeInvoice::tbQueryClick);
    tbCommit = item("tbCommit", QStringLiteral("零售结存"), &TfrmQueryRetailAfterMergeInvoice::tbCommitClick);
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            tbEditClick();
            key = 0;
        }
    };
    // Why a bill could not be settled stands out in red.
    MainGrid->OnDrawCell = [this](QObject*, QPainter& p, int col, int row, const QRect& rect, TGridDrawState) {
        // Heading cells are skipped. The column is recognised by its ColIndex and not by its
        // position in the grid, which is what kErrorCol refers to.
        if (row < 1 || col < 0 || col >= MainGrid->ColCount() || MainGrid->GridCol(col)->ColIndex != kErrorCol)
            return;
        const QString text = MainGrid->Cells(col, row);
        if (text.isEmpty())
            return;
        // The cell is filled before the text is drawn, so the red text does not land on top of
        // text already painted there. Without a brush the grid's base colour is used.
        p.fillRect(rect, p.brush().style() == Qt::NoBrush ? MainGrid->palette().base() : p.brush());
        p.setPen(Qt::red);
        p.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    };
}

// Mode decides the title and whether the two settlement actions are shown, so it has to be set
// before this runs. The column and link arrays are filled before the base method is called.
void TfrmQueryRetailAfterMergeInvoice::DefineColumns()
{
    QueryTitle = Mode == QLatin1Char('Q') ? QStringLiteral("零售单据查询") : QStringLiteral("零售业务数据结存");
    setWindowTitle(QueryTitle);
    if (lblCaption)
        lblCaption->setText(QueryTitle);
    const bool withTime = SysOption(98);
    const struct {
        const char* caption;
        QString field;
    } cols[] = {{"序号", QString()},
                {"单据类型", QStringLiteral("BillType")},
                {"日期", withTime ? QStringLiteral("DateTimes") : QStringLiteral("Date")},
                {"编号", QStringLiteral("Number")},
                {"经手人", QStringLiteral("eName")},
                {"仓库", QStringLiteral("KName")},
                {"摘要", QStringLiteral("Summary")},
                {"错误信息", QStringLiteral("ErrorMess")}};
    int i = 0;
    for (const auto& c : cols) {
        Columns[size_t(i)].ColCaption = QString::fromUtf8(c.caption);
        Columns[size_t(i)].ColField = c.field;
        ++i;
    }
    Columns[2].ColDataType = withTime ? dpDateTime : dpDate;
    DefColCount = i;
    LinkColCount = 4;
    LinkField[kLinkBill] = QStringLiteral("BillID");
    LinkField[kLinkPerson] = QStringLiteral("PersonID");
    LinkField[kLinkStock] = QStringLiteral("StockID");
    LinkField[kLinkType] = QStringLiteral("BillType");
    tbQuery->setVisible(Mode != QLatin1Char('Q'));
    tbCommit->setVisible(Mode != QLatin1Char('Q'));
    TfrmBaseQueryForm::DefineColumns();
}

// Falls back to the login's own company when the selector gives none, so both the list and the
// settlement get the same company.
QString TfrmQueryRetailAfterMergeInvoice::SelectedCompany() const
{
    const QString c = GetSelectedCompanyID();
    return c.isEmpty() ? GetCompanyID() : c;
}

// The actions are switched off first and come back only in AfterFillGrid, so a failed load leaves
// them disabled. A negative result closes the dataset; of these only -2 returns true, which makes
// Reload still run FillGrid, while the others just show an empty grid.
bool TfrmQueryRetailAfterMergeInvoice::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    for (QAction* a : {tbEdit, tbQuery, tbCommit})
        a->setEnabled(false);
    // Stays empty in settlement mode. In query mode it is the user's own id, or kAdminUser if the
    // user holds right 558.
    QString filter;
    if (Mode == QLatin1Char('Q'))
        filter = CheckRight(558, 1, false) ? kAdminUser : GetUserID();
    const int r = ycb::retailsettle::SrvListRetailBills(SelectedCompany(), StartDateText, EndDateText, filter, cbIncludeOld->isChecked(),
                                                        QueryDataSet);
    if (r < 0) {
        QueryDataSet.Close();
        return r == -2;
    }
    return true;
}

void TfrmQueryRetailAfterMergeInvoice::FormatCell(int col, int row, bool& handled, const QString& text, double rate,
                                                 const QString& unitName)
{
    if (col == 1) {
        // The raw type, from the companion grid: the fill hands over the type's name.
        MainGrid->SetGridCell(col, row, ParseInt(Link(kLinkType, row)) == 117 ? QStringLiteral("零售单") : QStringLiteral("零售退货单"));
        handled = true;
        return;
    }
}

// Sizes both grids and decides which actions may be used. With a closed dataset it returns before
// enabling anything, so the actions stay as LoadData left them.
void TfrmQueryRetailAfterMergeInvoice::AfterFillGrid()
{
    TfrmBaseQueryForm::AfterFillGrid();
    const int n = QueryDataSet.Active() ? QueryDataSet.RecordCount() : 0;
    MainGrid->SetRowCount(std::max(kMinRows, n + 1));
    // The companion grid needs the same row count, because Link() looks up a bill by the row
    // number of the main grid.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetRowCount(MainGrid->RowCount());
    if (Mode != QLatin1Char('Q'))
        setWindowTitle(QStringLiteral("零售业务数据结存【%1】至【%2】").arg(StartDateText, EndDateText));
    if (!QueryDataSet.Active())
        return;
    tbEdit->setEnabled(true);
    tbQuery->setEnabled(true);
    // Settling is offered if at least one listed bill has Draft 3; with Draft values 2, 3 and 2
    // the action is enabled. A list without such a bill can still be viewed.
    bool open = false;
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next())
        open = open || QueryDataSet.FieldByName(QStringLiteral("Draft")).AsInteger() == 3;
    tbCommit->setEnabled(open);
}

// Both grids are cleared before loading, so a failed load cannot leave old bill ids behind the
// rows for tbEditClick to open.
void TfrmQueryRetailAfterMergeInvoice::Reload()
{
    MainGrid->ClearAllRows();
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->ClearAllRows();
    if (LoadData())
        FillGrid();
    else
        MainGrid->SetRowCount(kMinRows);
}

void TfrmQueryRetailAfterMergeInvoice::RefreshMessage() { Reload(); }

// Returns an empty string for the heading row and when there is no companion grid, so callers test
// the text instead of the grid.
QString TfrmQueryRetailAfterMergeInvoice::Link(int col, int row) const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    return link && row > 0 ? link->Cells(col, row).trimmed() : QString();
}

void TfrmQueryRetailAfterMergeInvoice::tbEditClick()
{
    const int row = MainGrid->Row();
    const int billId = ParseInt(Link(kLinkBill, row));
    // The enabled state is tested here because Enter in the grid and OpenRowDetail call this
    // method directly, bypassing the toolbar action. The id test stops on the blank filler rows.
    if (billId <= 0 || !tbEdit->isEnabled())
        return;
    if (ycb::bills::OpenBillProc)
        ycb::bills::OpenBillProc(this, ParseInt(Link(kLinkType, row)), billId, QLatin1Char('D'), QLatin1Char('I'), 0, {});
}

void TfrmQueryRetailAfterMergeInvoice::OpenRowDetail() { tbEditClick(); }

void TfrmQueryRetailAfterMergeInvoice::tbQueryClick() { ShowRetailStat(543, QLatin1Char('Y'), StartDateText, QString(), EndDateText); }

// Settles the whole period of the selected company, not the current row. The order is: checks,
// options, confirmation, settlement, then numbering where the client has to do it. Leaving before
// the confirmation is given changes no bills, though the options dialog has by then saved its
// choices.
void TfrmQueryRetailAfterMergeInvoice::tbCommitClick()
{
    // Bills fill the grid from row 1, so an empty id there means the list has none.
    if (Link(kLinkBill, 1).isEmpty() || !tbCommit->isEnabled())
        return;
    const QString company = SelectedCompany();
    if (GetUserID() != kAdminUser && company != GetCompanyID()) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("不可以操作其他公司资料，请选择本公司再试！"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
        return;
    }
    ycb::retailsettle::SettleOptions o;
    {
        TfrmFilterRetailCFG cfg(this);
        if (ExecModal(cfg) != QDialog::Accepted)
            return;
        o.dateMode = cfg.DateMode();
        o.stockMode = cfg.StockMode();
        o.transMode = cfg.TransMode();
        o.mergeMode = cfg.MergeMode();
        o.saveMode = cfg.SaveMode();
        o.setDate = cfg.SetDate();
    }
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("将当前的零售单合并成销售出库单或销售退货单。") + QLatin1Char('\n') + QStringLiteral("您确实要继续吗？"),
                    QStringLiteral("myyesno"), answer, QStringLiteral("info"));
    // The yes/no form reports consent as "myok"; any other answer cancels.
    if (answer != QLatin1String("myok"))
        return;
    // The list is read again however the settlement ends.
    struct RefreshAtEnd {
        TfrmQueryRetailAfterMergeInvoice* w;
        ~RefreshAtEnd() { w->PostRefresh(); }
    } refresh{this};
    WriteWorkLog(QueryTitle, QStringLiteral("零售结存"), GetUserName() + QStringLiteral("零售结存"));
    const ycb::retailsettle::SettleOutcome out =
        ycb::retailsettle::SrvRetailSettlement(company, StartDateText, EndDateText, o, CheckRight(590, 1, false));
    // True when the client has no numbers to give: option 13 is off, or BillNumberNewBill is 1
    // together with BillNumberEffect 2. With option 13 on and the values 1 and 1 it is false, and
    // NumberSettledBills runs.
    const bool numbered = !SysOption(13)
                          || (GetSysParam(QStringLiteral("BillNumberNewBill"), QStringLiteral("0")).toInt() == 1
                              && GetSysParam(QStringLiteral("BillNumberEffect"), QStringLiteral("0")).toInt() == 2);
    if (out.code != 0) {
        // The server's message names the retail bills left open; the others are settled and
        // take their numbers all the same.
        ycb::bills::ShowPostError(out.code, out.goods, out.partner, out.warehouse, out.account);
        if (!numbered)
            NumberSettledBills();
        return;
    }
    // The short circuit runs the numbering only where it is needed, and the success message
    // appears only if that numbering went through.
    if (numbered || NumberSettledBills())
        inform(QStringLiteral("结存成功，请到草稿或者经营历程中查看！"));
}

// Picks bills by their empty Number, so those already numbered are left alone. A failed update
// returns false at once: bills before it keep their numbers, the rest stay empty and match the
// query again on the next run.
bool TfrmQueryRetailAfterMergeInvoice::NumberSettledBills()
{
    if (PrepareSQLInto(SQLDataSet, QStringLiteral("SELECT BillID, BillType FROM AAAAABG WHERE Number = '' AND BillID IN (SELECT BakBillID FROM AAAAABK)"))
        != 0)
        return false;
    namespace frame = ycb::bills::frame;
    const QString prefix = frame::BillNumberPrefix();
    const bool effect = GetSysParam(QStringLiteral("BillNumberEffect"), QStringLiteral("0")).toInt() == 1;
    struct Pending {
        qint64 id;
        int type;
    };
    // The rows are copied out first, so the loop that sends updates does not depend on the
    // dataset's cursor.
    QList<Pending> bills;
    for (SQLDataSet.First(); !SQLDataSet.Eof(); SQLDataSet.Next())
        bills << Pending{SQLDataSet.FieldByName(QStringLiteral("BillID")).AsInteger(), int(SQLDataSet.FieldByName(QStringLiteral("BillType")).AsInteger())};
    for (const Pending& b : bills) {
        // The counter is read anew for each bill, since the SrvBillNumber call for the one before
        // may come in between. An invalid QTime with a valid date gives midnight of the business
        // date.
        const QString number = ycb::FormatBillNumber(frame::LastBillCounter(prefix, b.type), frame::BillNumberFormat(b.type),
                                                     QDateTime(GetBusinessDate(), QTime()));
        // Quotes in the number are doubled to keep the SQL literal closed: A'1 is sent as A''1.
        if (SrvPrepareSQL(QStringLiteral("UPDATE AAAAABG SET Number = '%1' WHERE BillID = %2").arg(QString(number).replace(u'\'', QStringLiteral("''"))).arg(b.id))
            != 0)
            return false;
        // Reached only after the bill's update succeeded, so a number that could not be stored is
        // not reported.
        if (effect)
            frame::SrvBillNumber(prefix, 4, b.type, QString(), QString());
    }
    return true;
}

// Returns null if the date range is cancelled or the window is gone after ShowQuery. Any mode
// other than Q is treated as J, the settlement view.
TfrmQueryRetailAfterMergeInvoice* ShowRetailSettlement(QChar mode)
{
    QString start = GetBusinessDateText(), end = GetBusinessDateText();
    if (!SelectDateRange(QStringLiteral("请选择日期范围"), start, end, false))
        return nullptr;
    // The guarded pointer turns null if the window is deleted during ShowQuery, which the test
    // after that call relies on.
    QPointer<TfrmQueryRetailAfterMergeInvoice> w = new TfrmQueryRetailAfterMergeInvoice;
    // Mode and dates come before ShowQuery because DefineColumns and LoadData read them.
    w->Mode = mode == QLatin1Char('Q') ? QLatin1Char('Q') : QLatin1Char('J');
    w->StartDateText = start;
    w->EndDateText = end;
    w->ShowQuery(mode == QLatin1Char('Q') ? 414 : 543, QString(), QString(), QStringLiteral("00000"));
    if (!w)
        return nullptr;
    // The selector is filled before Reload, since LoadData asks it for the company to list.
    w->LoadCompanySelector(GetCompanyID());
    w->MainGrid->LoadColCustom(QString());
    w->Reload();
    return w;
}
