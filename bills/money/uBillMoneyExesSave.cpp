// The money bill window's checks before saving, the save commands and the close question, the
// post and the draft through the server, and the settlement rows stored with them.
#include "bills/money/uBillMoneyExes.h"

#include "bills/framework/BillSummary.h"
#include "bills/money/MoneyCalls.h"
#include "bills/money/MoneyFormCommon.h"
#include "bills/trade/SellBuyPayload.h"
#include "bills/trade/TradeCalls.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/BillMessageBox.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareUtils.h"
#include "core/util/NumberUtils.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpinBox>

#include <algorithm>
#include <cmath>

using namespace ycb::bills;
using ycb::GetBillTypeName;
using ycb::IsInputOutOfRange;

namespace moneysave {

// Checks a money bill and sends it to the server, posted or as a draft: header values first, then
// the bill's lines, then the rows that settle it against open bills. SaveBill drives this and
// copies the grid amounts into BillRows before the checks, because the lines are later built from
// those rows. Lines and settlement rows carry the id the stored header received, so the order is
// fixed. Grids and BillRows share row numbers, with data starting at row 1. The check answers true
// for a refusal, whereas the save methods answer true for success.
constexpr double kTolerance = 0.00001;

} // namespace moneysave

bool TfrmBillMoneyExes::refuse(const QString& text, QWidget* focus)
{
    // With no widget given, the focus target is the edit entered last. CheckBillBeforeSave returns
    // this result directly as its own, so it has to be true for the save to stop.
    return money::Refuse(text, focus ? focus : LastEntered);
}

// Copies each amount cell into its BillRows entry, with the discounted and taxed sums set to the
// same figure. BuildLines later sends SumTo, not the cell, so an edit made after this call would
// not reach the server.
void TfrmBillMoneyExes::StoreRowAmounts()
{
    double sum = 0;
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < BillRows.size(); ++r) {
        BillRow& row = BillRows[size_t(r)];
        row.SumTo = ParseFloat(Cell(mncol::Amount, r));
        row.DiscountSumTo = row.SumTo;
        row.TaxSumTo = row.SumTo;
        sum += row.SumTo;
    }
    // For this type the paid amount is not the user's to choose: it is overwritten with the sum of
    // the rows, and the account comes from the cash setting. Rows of 30 and 20 put 50 into
    // money_edit before CheckBillBeforeSave reads it.
    if (BillType == 173) {
        money_edit->setText(RoundByKindText(3, sum));
        AccountID = MoneyAccount(QStringLiteral("ACCOUNT_CASH_MONEY_ID"));
    }
}

// Returns the first row settled beyond its open amount, or 0 when there is none; 0 can serve as
// "none" because data rows start at 1. It also returns 0 when the bill type does not settle or the
// grid has no link grid.
int TfrmBillMoneyExes::overSettledRow() const
{
    TStringExGrid* g = JieSuanGrid;
    TStringExGrid* link = g->LinkGrid();
    if (!TypeSetup.settle || !link)
        return 0;
    const bool byGoods = BalanceMode() == 1;
    // The two settlement modes keep the settled and open amounts in different columns, and
    // SaveSettleRows reads the same columns when it sends the rows.
    const int settledCol = byGoods ? 24 : stlcol::Settled, openCol = byGoods ? 21 : stlcol::Balance;
    for (int r = 1; r < g->RowCount() && r < link->RowCount(); ++r) {
        // A row with a blank first link cell has no bill behind it, so there is no open amount to
        // compare.
        if (link->GetCells(1, r).isEmpty())
            continue;
        const double open = ParseFloat(g->GetGridCell(openCol, r)), settled = ParseFloat(g->GetGridCell(settledCol, r));
        // The settled amount must lie between zero and the open amount, on the same side of zero.
        // With 100 open, 0 to 100 passes while 120 and -10 are refused; with -50 open, -50 to 0
        // passes while -60 and 10 are refused. The tolerance keeps floating-point residue from
        // refusing a row settled in full.
        const bool over = open >= 0 ? (settled > open + moneysave::kTolerance || settled < -moneysave::kTolerance)
                                    : (settled < open - moneysave::kTolerance || settled > moneysave::kTolerance);
        if (over)
            return r;
    }
    return 0;
}

// Returns true when the save must stop, after telling the user why, and false when it may go on.
// Save kind 'A' is a post and gets the full set of checks; a draft skips the required header
// fields and the row-by-row amounts.
bool TfrmBillMoneyExes::CheckBillBeforeSave(QChar saveKind)
{
    if (TfrmBaseBillForm::CheckBillBeforeSave(saveKind))
        return true;
    const bool post = saveKind == QLatin1Char('A');
    if (IsInvalidDateText(edtBillDate->text()))
        return refuse(QStringLiteral("输入日期错误！"), edtBillDate);
    if (post) {
        // A missing partner stops a post only for header kinds 0 and 3, and type 174 is exempt
        // even there.
        if ((HeaderKind == 0 || HeaderKind == 3) && ClientID.isEmpty() && BillType != 174)
            return refuse(QStringLiteral("必须输入往来单位!"), Client_Edit);
        if (Payee_edit->isVisibleTo(this) && PayeeID.isEmpty())
            return refuse(QStringLiteral("必须输入结算单位!"), Payee_edit);
        if (PersonID.isEmpty() && SysOption(7))
            return refuse(QStringLiteral("必须输入经手人!"), person_edit);
        if (projectid.isEmpty() && SysOption(89))
            return refuse(QStringLiteral("必须输入部门!"), project_edit);
    }
    const double paid = ParseFloat(money_edit->text());
    if (BillType == 193) {
        if (MonthSalaryTotal <= 0)
            return refuse(QStringLiteral("没有可支付的工资，请确定是否录入了当月的工资！"));
        if (AccountID.isEmpty())
            return refuse(QStringLiteral("必须选择付款账户！"), account_edit);
        // Part payment is allowed here, despite the wording of the message: with a total of 5000,
        // 3000 passes, while 0 and 5000.01 are refused. A negative amount gets past this test and
        // is caught by the general one below.
        if (std::fabs(paid) < moneysave::kTolerance || paid > BillAmountTotal + moneysave::kTolerance)
            return refuse(QStringLiteral("付款金额不能为零或付款金额必需等于表格中的合计金额！"), money_edit);
        if (AmountTotal > MonthSalaryTotal + moneysave::kTolerance)
            return refuse(QStringLiteral("表格中的合计金额不能大于当月工资总额！") + QLatin1Char('\n') + QStringLiteral("当月工资总额为：") +
                              RoundByKindText(3, MonthSalaryTotal),
                          MainGrid);
    }
    if (paid < 0)
        return refuse(QStringLiteral("收付款金额不允许为负数!"), money_edit);
    // With the detail grid hidden there are no rows to check, so the bill is accepted here and the
    // settlement checks below do not run either.
    if (!MainGrid->isVisibleTo(this))
        return false;
    double sum = 0;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        sum += ParseFloat(Cell(mncol::Amount, r));
    // Without a partner, no balance can absorb a difference, so the amount paid must match the
    // rows. Once a partner is chosen the two may differ.
    if (ClientID.isEmpty() && account_edit->isVisibleTo(this) && std::fabs(sum - paid) > moneysave::kTolerance)
        return refuse(QStringLiteral("付（收）款金额与应付（收）款总金额不等，请修正！"), money_edit);
    const double settled = SettledTotal();
    // The settled sum may exceed the bill total by less than 0.001: for a total of 100, 100.0005
    // passes and 100.01 is refused. A bill with a negative total skips this test.
    if (settled - BillAmountTotal >= 0.001 && BillAmountTotal >= 0 && std::fabs(settled) > 0)
        return refuse(QStringLiteral("按单结算合计金额不能大于科目合计金额！"), JieSuanGrid);
    // A row settled beyond what its bill has open would be refused by the server after the bill
    // is stored: it is refused here, before anything is.
    if (const int r = overSettledRow(); r > 0) {
        JieSuanGrid->SetRow(r);
        return refuse(QStringLiteral("第 %1 行的结算金额超过了该单据的未结金额！").arg(r), JieSuanGrid);
    }
    const int last = lastDetailRow();
    // A draft needs only one detail row; its amounts are not examined until the bill is posted.
    if (!post) {
        if (last > 0)
            return false;
        return refuse(QStringLiteral("表格无有效数据!"), MainGrid);
    }
    bool any = false;
    for (int r = 1; r <= last; ++r) {
        // Unused rows between filled ones are passed over, not reported as errors.
        if (!BillRows[size_t(r)].isUsed())
            continue;
        const double v = ParseFloat(Cell(mncol::Amount, r));
        // Types that allow non-positive amounts refuse only zero, so -5 passes; for the others the
        // amount must be positive, so -5 and 0 are both refused.
        const bool bad = AllowsNonPositiveMoneyAmount(BillType) ? std::fabs(v) < moneysave::kTolerance : v < moneysave::kTolerance;
        if (bad) {
            MainGrid->SetRow(r);
            return refuse(QStringLiteral("第 ") + QString::number(r) + QStringLiteral(" 行录入错误!"), MainGrid);
        }
        any = true;
    }
    if (!any)
        return refuse(QStringLiteral("没有有效数据!"), MainGrid);
    if (TypeSetup.settle && BillType != 177 && BillType != 178 && !ShowDistributable())
        return refuse(QStringLiteral("结算金额超过了可分配的总金额!"), JieSuanGrid);
    return false;
}

void TfrmBillMoneyExes::tbDraftClick(int tag)
{
    SaveAndBeginNewBill([this, tag] {
        // The header edit left last runs its rules before the save.
        if (Client_Edit->isVisibleTo(this) && Client_Edit->isEnabled())
            Client_Edit->setFocus();
        else if (person_edit->isEnabled())
            person_edit->setFocus();
        else
            base_edit->setFocus();
        // If the focus now sits in an edit other than the one entered last, the exit handler is
        // called directly for that last edit, so its rules have run before SaveBill reads the
        // header.
        if (QWidget* f = QApplication::focusWidget(); f && qobject_cast<TExEdit*>(f) && f != LastEntered)
            edtBillDateExit(LastEntered);
        // Tag 1 becomes request 0 and any other tag becomes request 1; ChooseSaveAction later
        // turns the request into the action taken.
        return SaveBill(tag == 1 ? 0 : 1);
    });
}

// Returns true when the window is done with the bill, which includes cases where nothing was
// stored, and false when the user must stay on it. A true result is therefore no proof of a save.
bool TfrmBillMoneyExes::SaveBill(int request)
{
    // Bills in these states, or opened in mode 'P', are not written again; the answer is true so
    // that the caller can carry on.
    if (BillState == QLatin1Char('D') || BillState == QLatin1Char('G') || BillState == QLatin1Char('P') ||
        OpenMode == QLatin1Char('P'))
        return true;
    // These steps keep their order: the row is recalculated, its amounts are copied into BillRows,
    // and only then are the totals summed, since the checks and BuildMaster rely on
    // BillAmountTotal.
    RecalcBillRow(MainGrid, BillRows, m_cellCol, false);
    StoreRowAmounts();
    SumBillTotals(MainGrid, BillRows);
    // In this mode the bill itself stays untouched. Only changed settlement rows can be stored,
    // and only after the user agrees; declining still returns true.
    if (OpenMode == QLatin1Char('I')) {
        if (SettleChanged) {
            QString answer;
            ShowMessageForm(QStringLiteral("系统提示"), QStringLiteral("是否保存结算单据？"), QStringLiteral("myokcancel"), answer);
            if (answer == QLatin1String("myok"))
                SaveSettleRows(QStringLiteral("MODE"), 2, BillID);
        }
        return true;
    }
    // Action 1 posts, 2 stores a draft, 3 leaves without saving, and any other value returns the
    // user to the bill.
    const int action = ChooseSaveAction(request, QLatin1Char('A'));
    SaveAction = action;
    if (action == 1) {
        if (CheckBillBeforeSave(QLatin1Char('A'))) {
            // Both a refused check and a failed post leave the window in mode 'E', so it stays
            // open for correction and another attempt. The draft branch does not touch the mode.
            OpenMode = QLatin1Char('E');
            return false;
        }
        if (!PostBill()) {
            OpenMode = QLatin1Char('E');
            if (LastEntered)
                LastEntered->setFocus();
            return false;
        }
        // The callback is optional and runs only after a successful post, not after a draft.
        if (FOnBillSaved)
            FOnBillSaved(this, BillType, OpenedBillID, 1);
        NotifyBillChanged(1);
        return true;
    }
    if (action == 2) {
        if (CheckBillBeforeSave(QLatin1Char('P')))
            return false;
        // A signed draft is refused with its own message, not as a failed save.
        if (!IsUnaudited()) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("这张单据已经审核过，不能修改！"), QStringLiteral("myok"), answer);
            return false;
        }
        // Each way the draft fails has said what happened by now.
        if (!SaveDraft()) {
            if (LastEntered)
                LastEntered->setFocus();
            return false;
        }
        NotifyBillChanged(2);
        return true;
    }
    if (action == 3)
        return true;
    if (LastEntered)
        LastEntered->setFocus();
    return false;
}

// Builds the header values for the server, starting from the common trade header and then
// replacing the positions a money bill fills differently. It is not a pure builder, since it may
// change PayeeID.
QVariantList TfrmBillMoneyExes::BuildMaster(bool post)
{
    // With no separate payee on screen, the partner is the payee. PostBill builds the header
    // before the lines, so the payment and discount lines in BuildLines already carry this
    // PayeeID.
    if (!Payee_edit->isVisibleTo(this))
        PayeeID = ClientID;
    SellBuyHeader h;
    h.userId = GetUserID();
    h.companyId = GetCompanyID();
    h.billType = BillType;
    h.billId = BillID;
    h.billState = BillState;
    h.date = edtBillDate->text();
    h.number = edtBillNumber->text();
    h.summary = base_edit->text();
    // A blank summary is generated only when option 33 is on, using the account of the first
    // detail row, or an empty account if there is no such row.
    if (h.summary.trimmed().isEmpty() && SysOption(33))
        BuildBillSummary(BillRows.size() > 1 ? BillRows[1].AccountID : QString(), QStringLiteral("00000"), ClientID, h.summary, BillAmountTotal,
                         BillType, QStringLiteral("00000"), PersonID);
    h.memo = comment_edit->text();
    h.clientId = ClientID;
    h.payeeId = PayeeID;
    h.personId = PersonID;
    h.projectId = projectid;
    h.vipDiscFlag = VIPDiscFlag;
    h.vipSaveFlag = VIPSaveFlag;
    h.vipCardOdd = ParseFloat(edtCardOdd->text());
    h.invoiceType = cbxInvoiceType->currentText();
    h.invoiceNo = edtInvoiceNo->text();
    h.invoiceDate = dtpInvoiceDate->date().toString(Qt::ISODate);
    h.invoiceSumTo = ParseFloat(edtInvoiceSumTo->text());
    h.totalWithTax = BillAmountTotal;
    h.freightId = FreightID;
    h.isMobileBill = IsMobileBill;
    h.memoOne = edt_MemoOne->text();
    h.memoTwo = edt_MemoTwo->text();
    h.shopId = ShopID;
    h.billNumberPrefix = BillNumberPrefix;
    h.methodPay = MethodPay;
    h.netPayNumber = NetPayNumber;
    h.gridMode = GridMode;
    QVariantList a = BuildMasterValues(h, post);
    // Positions count from 1, so set(6, ...) writes a[5]. The list from BuildMasterValues must
    // already reach the highest position used, 58, because set does not extend it.
    auto set = [&a](int pos, const QVariant& v) { a[pos - 1] = v; };
    // The year and month are sent only when their spin boxes are shown; other bills send 0 for
    // both.
    const bool salary = SpinEditYear->isVisibleTo(this);
    set(6, RelateBillID);
    set(13, QString());
    set(14, QString());
    set(15, QStringLiteral("1"));
    set(25, pnlInvoicePlus->isVisibleTo(this) ? cbxInvoiceMode->currentIndex() : rgBalanceBWMode->isVisibleTo(this) ? BalanceMode() : 0);
    set(27, salary ? SpinEditYear->value() : 0);
    set(30, salary ? SpinEditMonth->value() : 0);
    set(38, 0);
    set(39, QString());
    set(40, 0);
    set(41, 0);
    set(46, cbxIsPrepare->isVisibleTo(this) && PrepareFlag ? 1 : 0);
    set(47, 0);
    set(48, 0);
    set(51, 0);
    set(56, QString());
    set(57, 0.0);
    set(58, 0);
    return a;
}

// Returns the detail rows first, in grid order, then the payment line, then the discount line.
// sendLines depends on this order to match the returned line ids to rows.
QList<QVariantList> TfrmBillMoneyExes::BuildLines(qint64 billId, bool post)
{
    const QString date = edtBillDate->text();
    auto line = [&](int orientation, const QString& account, const QString& partner, double amount, const QString& memo) {
        // Each line has 72 values: zero by default, with empty text in the listed positions. That
        // list counts from 1 while the assignments after it count from 0, so position 29 in the
        // list is a[28], the memo.
        QVariantList a(72);
        for (int i = 0; i < 72; ++i)
            a[i] = 0;
        for (int pos : {7, 8, 9, 10, 11, 19, 23, 24, 25, 26, 29, 36, 41, 56, 57, 58, 67, 69, 70})
            a[pos - 1] = QString();
        a[0] = GetUserID();
        a[1] = GetCompanyID();
        a[2] = billId;
        a[3] = account;
        a[4] = partner;
        a[5] = PersonID;
        a[21] = amount;
        a[28] = memo;
        a[29] = date;
        a[30] = orientation;
        // The amount is always sent in a[21], but here only for a post; a draft sends 0 in this
        // place and a different marker in the next.
        a[34] = post ? amount : 0.0;
        a[36] = post ? 3 : 1;
        a[37] = BillType;
        a[41] = 1;
        a[58] = projectid;
        return a;
    };
    QList<QVariantList> out;
    if (MainGrid->isVisibleTo(this) || !TypeSetup.invoice) {
        for (int r = 1; r < MainGrid->RowCount() && size_t(r) < BillRows.size(); ++r) {
            const BillRow& row = BillRows[size_t(r)];
            // sendLines skips rows by this same test. Changing it in one place only would give
            // rows the ids of other lines.
            if (row.AccountID.isEmpty())
                continue;
            out << line(1001, row.AccountID, ClientID, RoundByKind(3, row.SumTo), Cell(mncol::Memo, r));
        }
    }
    const double paid = ParseFloat(money_edit->text());
    // A bill with no payment, or with no account chosen, simply has no payment line.
    if (!AccountID.isEmpty() && paid > moneysave::kTolerance)
        out << line(1010, AccountID, PayeeID, paid, QString());
    if (Preferential_Edit->isVisibleTo(this)) {
        const double discount = ParseFloat(Preferential_Edit->text());
        // A typed discount is shown back in rounded form, while a blank edit stays blank instead
        // of turning into a zero.
        if (!Preferential_Edit->text().trimmed().isEmpty())
            Preferential_Edit->setText(RoundByKindText(3, discount));
        // A discount of either sign gets a line; only one within the tolerance of zero is left
        // out.
        if (std::fabs(discount) > moneysave::kTolerance)
            out << line(1011, MoneyAccount(QStringLiteral("ACCOUNT_PREFERENTIAL_ID")), PayeeID, discount, QString());
    }
    return out;
}

// Sends the lines and then gives each detail row the line id read back from the same list. The ids
// are copied even when a line was refused, but only for the rows before it.
bool TfrmBillMoneyExes::sendLines(qint64 billId, bool post)
{
    QList<QVariantList> lines = BuildLines(billId, post);
    int failed = -1;
    const int code = SrvSaveBillLines(lines, &failed);
    int k = 0;
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < BillRows.size() && k < lines.size(); ++r) {
        if (BillRows[size_t(r)].AccountID.isEmpty())
            continue;
        if (failed >= 0 && k >= failed)
            break;
        const int lineId = lines[k++].value(kLineIdIndex).toInt();
        BillRows[size_t(r)].BillDetailID = lineId;
        RekeyRowAttachments(int(billId), lineId, r, 1, BillRows);
    }
    // A refused line takes the bill stored so far with it: a draft is kept whole or not at all.
    if (code < 0) {
        ShowSaveRowError(QLatin1Char('B'), BillType, int(billId), code, QString());
        return false;
    }
    AfterSaveBill(int(billId));
    return true;
}

// Each step runs only if the one before succeeded. The rights and posting checks come before the
// header is stored, so a refusal there leaves nothing on the server.
bool TfrmBillMoneyExes::PostBill()
{
    if (!money::MayPostBill(*this))
        return false;
    if (!CheckBeforePost(QString()))
        return false;
    const int newId = money::SavePostedMaster(*this, BuildMaster(true));
    if (newId < 0)
        return false;
    if (!sendLines(newId, true))
        return false;
    LastSavedMoneyBillID = newId;
    // A bill in state 'B' needs this further call after its lines are sent, because it posts what
    // is already stored.
    if (BillState == QLatin1Char('B') && !money::PostStoredBill(*this, newId, IsMobileBill))
        return false;
    money::CountSavedBillNumber(*this, true);
    // The result is not used: the bill is posted by now, so a failed settlement row shows its own
    // message but does not turn the post into a failure.
    SaveSettleRows(QStringLiteral("MODE"), 2, LastSavedMoneyBillID);
    return true;
}

bool TfrmBillMoneyExes::SaveDraft()
{
    // StoreDraft receives the header and the lines as callbacks, since the lines need the id it
    // passes in. Refused lines make the draft fail; refused settlement rows only show their
    // message.
    return money::StoreDraft(*this, true, [this] { return BuildMaster(false); }, [this](int billId) {
        if (!sendLines(billId, false))
            return false;
        SaveSettleRows(QStringLiteral("MODE"), 1, billId);
        return true;
    });
}

std::vector<int> TfrmBillMoneyExes::settleSendOrder(int settledCol) const
{
    // The server keeps each link's running total within the money bill's amount: the rows
    // against the total's sign (a return settled beside its purchase) go first.
    TStringExGrid* g = JieSuanGrid;
    double total = 0;
    for (int r = 1; r < g->RowCount(); ++r)
        total += ParseFloat(g->GetGridCell(settledCol, r));
    std::vector<int> rows;
    for (int r = 1; r < g->RowCount(); ++r)
        rows.push_back(r);
    // With rows of 100 and -30 the total is 70, so -30 goes first and the running sum is -30, then
    // 70; in grid order it would reach 100 and pass the total. Rows with the total's sign keep
    // their grid order, and a total of 0 moves nothing.
    std::stable_partition(rows.begin(), rows.end(), [&](int r) { return ParseFloat(g->GetGridCell(settledCol, r)) * total < 0; });
    return rows;
}

// Kind 1 stores the rows for a draft and 2 for a posted bill. Operation "MODE" writes the grid's
// rows after an initial call without partner or amounts, while any other operation stops after
// that call. Returns false at the first refusal, and also when the bill type has no settlement
// direction.
bool TfrmBillMoneyExes::SaveSettleRows(const QString& operation, int kind, int billId)
{
    const int direction = MoneySettleDirection(BillType);
    if (direction == 0)
        return false;
    const bool byGoods = BalanceMode() == 1;
    // The bill itself is stored by now: the message says so, and which links are missing.
    auto failed = [&operation, kind](int row) {
        // The helper shows the message and returns false, so assigning its result to ok also ends
        // the sending loop. Row 0 means that the initial call failed, not a particular row.
        const QString stored = kind == 1 ? QStringLiteral("草稿已保存，但") : QStringLiteral("单据已过账，但");
        const QString missing = operation == QLatin1String("DEL") ? QStringLiteral("原来的按单结算明细没有清除")
                                : row > 0                         ? QStringLiteral("按单结算明细没有全部保存（第 %1 行被拒绝）").arg(row)
                                                                  : QStringLiteral("按单结算明细没有保存");
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), stored + missing + QStringLiteral("，请重新打开单据核对结算！"), QStringLiteral("myok"), answer);
        return false;
    };
    bool ok = true;
    if (byGoods) {
        money::GoodsSettleValues none;
        if (money::SrvSaveGoodsSettlement(SettleLetter, kind, QString(), billId, none, 0) < 0) {
            ok = failed(0);
        } else if (operation == QLatin1String("MODE")) {
            TStringExGrid* g = JieSuanGrid;
            TStringExGrid* link = g->LinkGrid();
            for (const int r : settleSendOrder(24)) {
                if (!ok || !link)
                    break;
                money::GoodsSettleValues v;
                v.openBillId = link->GetCells(1, r).toInt();
                v.openLineId = link->GetCells(4, r).toInt();
                v.openBillType = link->GetCells(2, r).toInt();
                v.wareId = link->GetCells(3, r);
                v.quantity = ParseFloat(g->GetGridCell(22, r));
                v.amount = ParseFloat(g->GetGridCell(24, r));
                v.openQuantity = ParseFloat(g->GetGridCell(20, r));
                v.openAmount = ParseFloat(g->GetGridCell(21, r));
                v.memo = g->GetGridCell(28, r);
                // Rows without an open bill or with a zero amount are not sent, so untouched rows
                // in the grid leave no link behind.
                if (billId > 0 && v.openBillId > 0 && std::fabs(v.amount) > 0 &&
                    money::SrvSaveGoodsSettlement(SettleLetter, kind, ClientID, billId, v, direction) < 0)
                    ok = failed(r);
            }
        }
    } else if (money::SrvSaveSettlement(SettleLetter, kind, QString(), 0, billId, 0, 0, 0, QString()) < 0) {
        ok = failed(0);
    } else if (operation == QLatin1String("MODE")) {
        // For direction 2 the signs are turned before sending: 80 settled of 100 goes out as -80
        // of -100. The goods mode above sends its amounts as shown and passes only the direction.
        const double turn = direction == 2 ? -1.0 : 1.0;
        TStringExGrid* g = JieSuanGrid;
        TStringExGrid* link = g->LinkGrid();
        for (const int r : settleSendOrder(stlcol::Settled)) {
            if (!ok)
                break;
            const double settled = turn * ParseFloat(g->GetGridCell(stlcol::Settled, r));
            const double balance = turn * ParseFloat(g->GetGridCell(stlcol::Balance, r));
            int reference = link ? link->GetCells(1, r).toInt() : 0;
            // A row whose second link cell is 100 is sent with the fixed reference -100 in place
            // of its own id. Other rows need a positive id, or they are skipped.
            if (link && link->GetCells(2, r).toInt() == 100)
                reference = -100;
            if (billId > 0 && (reference > 0 || reference == -100) &&
                money::SrvSaveSettlement(SettleLetter, kind, ClientID, reference, billId, settled, balance, direction,
                                         g->GetGridCell(stlcol::RowMemo, r)) < 0)
                ok = failed(r);
        }
    }
    // The chosen settlement mode is kept per bill type and partner, and is written even when some
    // rows were refused.
    WriteClientIni(QStringLiteral("BillWareBalance%1%2").arg(BillType).arg(ClientID), QString::number(BalanceMode()),
                   QStringLiteral("ClientConfig"));
    return ok;
}
