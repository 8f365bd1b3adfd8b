// The till's pay grid (one row per account usable at the till, the default row taking what is
// still due), the cash drawer command and the checks a bill passes before it is saved.
#include "retail/till/uBill_PosRetail.h"

#include "bills/framework/BillFrameCalls.h"
#include "bills/trade/TradeCalls.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/lookup/BillLookups.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/lookup/Pinyin.h"
#include "core/lookup/WareUtils.h"
#include "core/util/DateUtils.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "core/lookup/OutsideLibraries.h"
#include "masterdata/cards/MemberCardData.h"
#include "online/pay/uEditAliBaPay.h"
#include "online/pay/uEditKanLinPay.h"
#include "online/pay/uEditQingKaPay.h"
#include "online/pay/uEditWeiXinPay.h"
#include "devices/PosDriver.h"
#include "retail/till/TillCalls.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QMessageBox>
#include <cmath>

using namespace ycb;
using ycb::bills::BillRow;

namespace tillpay {

// These ids are compared as whole text with the SelfID values kept in PayAccounts, so the leading
// zeros and the length count. The five online accounts share the first ten characters 0000100004;
// LoadRetailPayLines filters stored payments on a ten-character prefix of this kind.
const QString kCash = QStringLiteral("0000100003");
const QString kAdvanceReceipt = QStringLiteral("0000200007");
const QString kBstPay = QStringLiteral("000010000400503");
const QString kKanLinPay = QStringLiteral("000010000400506");
const QString kQingKaPay = QStringLiteral("000010000400507");
const QString kAliPay = QStringLiteral("000010000400501");
const QString kWeiXinPay = QStringLiteral("000010000400502");

// A plain notice with one button, so the answer the form hands back is dropped.
void tell(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer);
}

// Error style, optionally after a beep.
void refuse(const QString& text, bool beep)
{
    // The beep comes before the form, which holds the cashier until it is answered.
    if (beep)
        QApplication::beep();
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer, QStringLiteral("stop"));
}

// The free items a card has left of a goods: its own count once used, else its type's.
double cardFreeCount(int cardId, const QString& wareId)
{
    // A card id of 0 or less skips the query, and a failed query or a goods the card's type does
    // not list gives 0, which ValidateRetailBill takes as nothing left. Example: the type grants
    // 10 and the card has its own row with 4, so the result is 4; without that row it is 10.
    TClientDataSet ds;
    if (cardId <= 0
        || !ycb::members::OpenMemberDataSet(ds, QStringLiteral("SELECT (CASE WHEN D.FreeCount IS NULL THEN A.FreeCount ELSE D.FreeCount END) AS FreeCount "
                                                               "FROM AAAAACW C INNER JOIN AAAACFF A ON C.CardID = %1 AND C.MemberTypeID = A.CardTypeID "
                                                               "LEFT JOIN AAAACFG D ON C.CardID = D.VipCardID AND A.WareID = D.WareID WHERE A.WareID = %2")
                                                    .arg(cardId)
                                                    .arg(ycb::members::CardSqlText(wareId)))
        || ds.RecordCount() == 0)
        return 0;
    return ds.FieldByName(QStringLiteral("FreeCount")).AsFloat();
}

// Puts the row number in place of %d by text replacement, so the pattern must hold %d literally:
// row 3 turns "第 %d 行" into "第 3 行".
QString rowText(const QString& pattern, int row) { return QString(pattern).replace(QStringLiteral("%d"), QString::number(row)); }

} // namespace tillpay

// Lists the accounts the operator may use at the till and keeps PayAccounts in step with the grid:
// entry r is the account of grid row r. Every method that reads or writes a pay cell relies on
// that match, so rows must not be sorted, inserted or removed on one side alone.
void TfrmBillPosRetail::BuildPayGrid()
{
    MultiPayGrid->ClearAllRows();
    // Entry 0 is an empty placeholder for the heading row; it makes the index in PayAccounts equal
    // to the grid row.
    PayAccounts.assign(1, QString());
    DefaultPayRow = StoredValuePayRow = -1;
    TClientDataSet ds;
    const QString sql = QStringLiteral("Select SelfID, CodeName, LongName FROM AAAACEW(%1) WHERE ForRetail <> 0 And NodeSum = 0 and Deleted = 0 Order By SelfID")
                            .arg(QuotedSql(GetUserID()));
    // The accounts are gathered first because the grid needs its row count before cells are
    // written. If the query fails the list stays empty, both special rows end as -1 and
    // ValidateRetailBill refuses the bill.
    QList<QPair<QString, QString>> accounts;
    if (PrepareSQLInto(ds, sql) >= 0)
        for (ds.First(); !ds.Eof(); ds.Next())
            accounts.append({FieldText(ds, "SelfID"), FieldText(ds, "LongName")});
    MultiPayGrid->SetRowCount(int(accounts.size()) + 1);
    MultiPayGrid->SetCells(0, 0, QStringLiteral("账户名称"));
    MultiPayGrid->SetCells(1, 0, QStringLiteral("支付金额"));
    for (int i = 0; i < accounts.size(); ++i) {
        const int row = i + 1;
        // The advance receipt account appears to the cashier as the stored-value card instead of
        // under its own account name.
        const bool stored = accounts[i].first == tillpay::kAdvanceReceipt;
        const QString name = stored ? QStringLiteral("储值卡") : accounts[i].second;
        MultiPayGrid->SetCells(0, row, name + QLatin1Char('(') + GetPinYinCode(name).left(1).toUpper() + QLatin1Char(')'));
        MultiPayGrid->SetCells(1, row, QString());
        PayAccounts.push_back(accounts[i].first);
    }
    // Both lookups search PayAccounts and so must follow the loop. An own CashAccountID goes
    // before the general cash account; -1 means the account is not among those usable at the till,
    // and callers test for it.
    DefaultPayRow = FindPayRowByAccount(CashAccountID.isEmpty() ? tillpay::kCash : CashAccountID);
    StoredValuePayRow = FindPayRowByAccount(tillpay::kAdvanceReceipt);
}

// A stored bill's pay grid: every till account with what the bill paid into it.
void TfrmBillPosRetail::LoadRetailPayLines(qint64 billId)
{
    // The rebuild empties the amounts and sets up PayAccounts, which the row lookup below needs.
    // The left join returns accounts the bill did not use too, with 0, and amounts come back
    // without their sign.
    BuildPayGrid();
    const ycb::bills::SystemAccounts& sys = ycb::bills::TradeSystemAccounts();
    TClientDataSet ds;
    const QString sql = QStringLiteral("Select a.SelfID, a.LongName, Abs(IsNull(da.SumTo,0)) As SumTo From AAAACEW(%1) a Left Join AAAAAAZ da "
                                       "On da.AccountID = a.SelfID And Left(Da.AccountID, 10) in (%2, %3, %4, %5) "
                                       "And da.SumTo <> 0.00 And da.BillID = %6 And da.Orientation = 1010 "
                                       "WHERE a.ForRetail <> 0 And a.NodeSum = 0 and a.Deleted = 0 Order By a.SelfID ")
                            .arg(QuotedSql(GetUserID()), QuotedSql(sys.cashMoney), QuotedSql(sys.cashBank), QuotedSql(sys.preparePayout),
                                 QuotedSql(sys.prepareReceive))
                            .arg(billId);
    // A failed read leaves the accounts listed with empty amounts.
    if (PrepareSQLInto(ds, sql) < 0)
        return;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        // The row is found by account id, not by position in the result, so an account missing
        // from the grid gives -1 and is passed over. Zero amounts stay as empty cells.
        const int row = FindPayRowByAccount(FieldText(ds, "SelfID"));
        const double amount = ParseFloat(FieldText(ds, "SumTo"));
        if (row > 0 && std::abs(amount) > 0.00001)
            MultiPayGrid->SetCells(1, row, RoundByKindText(3, amount));
    }
    money_edit->setText(QStringLiteral("0"));
}

// The search starts at 1 so that an empty id cannot hit the placeholder of the heading row.
// Returns -1 if the account has no row; callers must check before using the result as a grid row.
int TfrmBillPosRetail::FindPayRowByAccount(const QString& accountId) const
{
    for (size_t r = 1; r < PayAccounts.size(); ++r)
        if (PayAccounts[r] == accountId)
            return int(r);
    return -1;
}

// Adds the amounts as they stand in the cells, default row included and unrounded;
// ValidateRetailBill rounds the sum before comparing it.
double TfrmBillPosRetail::SumPayGrid() const
{
    double sum = 0;
    for (size_t r = 1; r < PayAccounts.size(); ++r)
        sum += ParseFloat(MultiPayGrid->Cells(1, int(r)));
    return sum;
}

// What the default row must take: the amount received less the rounding and the other rows.
double TfrmBillPosRetail::FillDefaultPayRow(bool write)
{
    if (EditMode == QLatin1Char('I'))
        return 0;
    // Example: 100 received, 0.50 rounding and 60 in another row leave 39.50. The default row's
    // own cell is left out of the sum, so repeated calls give the same result. If the other rows
    // exceed the amount, the result is negative.
    double due = ParseFloat(lblRealSumTo->text()) - ParseFloat(edtRasureChiao->text());
    for (size_t r = 1; r < PayAccounts.size(); ++r)
        if (int(r) != DefaultPayRow)
            due -= ParseFloat(MultiPayGrid->Cells(1, int(r)));
    // With option 120 on, the default row is left as it is, though the remainder is still
    // returned. The cell gets the rounded figure, the caller the unrounded one.
    if (write && DefaultPayRow > 0 && !SysOption(120))
        MultiPayGrid->SetCells(1, DefaultPayRow, RoundByKindText(3, due));
    return due;
}

// An amount typed into a row: the default row takes what is left.
void TfrmBillPosRetail::MultiPayGridSetEditText(int row)
{
    // Typing into the default row itself must not trigger the recalculation, as that would
    // overwrite the cashier's figure with the remainder.
    if (row != DefaultPayRow)
        PayRowsChanged();
}

double TfrmBillPosRetail::CashDue()
{
    if (EditMode == QLatin1Char('I'))
        return RoundByKind(3, ParseFloat(lblRealSumTo->text()) - ParseFloat(edtRasureChiao->text()));
    return RoundByKind(3, FillDefaultPayRow(false));
}

// The common follow-up to a change in a pay row: it is reached from typing, from the card's
// automatic amount and from the online payments. The default row is settled first, then the amount
// box, then the received and change figures.
void TfrmBillPosRetail::PayRowsChanged()
{
    FillDefaultPayRow(true);
    if (EditMode == QLatin1Char('I'))
        return;
    // The box shows what falls to the default row, not the whole bill: with 100 due and 60 on a
    // card it shows 40. ValidateRetailBill later replaces it with the sum of all rows.
    money_edit->setText(RoundByKindText(3, CashDue()));
    UpdateReceivedAndChange();
}

// Runs when the cashier moves to a pay row. Rows outside PayAccounts, the heading included, are
// ignored.
void TfrmBillPosRetail::MultiPayGridSelectCell(int row)
{
    if (row <= 0 || size_t(row) >= PayAccounts.size())
        return;
    // Entering the default row leaves its amount alone so the cashier can edit it; entering
    // another row writes the remainder into it again.
    FillDefaultPayRow(row != DefaultPayRow);
    UpdateReceivedAndChange();
    LockGoodsAfterPayment();
    // LockGoodsAfterPayment has just set the read-only state for the grid's current row; this call
    // sets it for the row passed in and therefore comes last.
    setPayCellReadOnly(row);
}

// The read-only flag belongs to the whole amount column, not to a cell, so it has to be set again
// for each row the cashier enters and whenever a payment is made or refunded.
void TfrmBillPosRetail::setPayCellReadOnly(int row)
{
    // The column count is tested because column 1 is addressed below.
    if (row <= 0 || size_t(row) >= PayAccounts.size() || MultiPayGrid->GridCols().Count() < 2)
        return;
    const QString& account = PayAccounts[size_t(row)];
    // The card's row is closed while no stored-value card is on the bill. The union, KanLin and
    // QingKa rows close once they hold a payment number, so that the amount cannot drift from what
    // was charged. Example: with NetPayNumber set, the union row is closed; after tbBstRefundClick
    // clears it, the row opens again.
    const bool readOnly = (row == StoredValuePayRow && !StoredValueCard) || account == QLatin1String("000010000400504")
                          || (account == tillpay::kBstPay && !NetPayNumber.isEmpty())
                          || (account == tillpay::kKanLinPay && !MemoOne.isEmpty())
                          || (account == tillpay::kQingKaPay && !MemoTwo.isEmpty());
    MultiPayGrid->GridCol(1)->SetReadOnly(readOnly);
    // The cell in hand follows at once, not only when the cashier moves on.
    if (row == MultiPayGrid->Row() && MultiPayGrid->Col() == 1)
        MultiPayGrid->SetOptions(readOnly ? MultiPayGrid->Options() - goEditing : MultiPayGrid->Options() + goEditing);
}

void TfrmBillPosRetail::sbMultiPayClickClick()
{
    // Works in mode E alone. Both the cash row and the advance receipt row must exist before the
    // grid is handed to the cashier.
    if (EditMode != QLatin1Char('E'))
        return;
    if (DefaultPayRow < 0) {
        tillpay::tell(QStringLiteral("现金科目已分类或者未设置成零售可用，请检查科目表中的现金项！"));
        return;
    }
    if (StoredValuePayRow < 0) {
        tillpay::tell(QStringLiteral("预收账款科目已分类或者未设置成零售可用，请检查科目表中的预收账款！"));
        return;
    }
    // The card's amount and the default row are brought up to date before the cursor moves. With
    // the empty card number passed here, a bill of type 118 gets 0 in the card's row.
    AutoFillStoredValuePayment(QString());
    // The accounts besides cash take what the cashier types there: the grid gets the keys on the
    // first of them (the card's row only with a card on the bill), cash keeps the rest.
    int row = -1;
    // The loop stops at the first hit because it tests row < 0. Example: cash in row 1 and the
    // card's row in 2 with no card on the bill give row 3.
    for (size_t r = 1; r < PayAccounts.size() && row < 0; ++r)
        if (int(r) != DefaultPayRow && (int(r) != StoredValuePayRow || StoredValueCard))
            row = int(r);
    if (row < 0) {
        tillpay::tell(QStringLiteral("除现金外没有零售可用的收款账户：请在“基本信息-银行账户”中增加账户并勾选“零售可用”，"
                                     "或先刷储值卡(F5)。"));
        return;
    }
    // Row and column are set before setPayCellReadOnly, which changes the editing option only if
    // the grid already stands on that row in column 1.
    MultiPayGrid->setFocus();
    MultiPayGrid->SetRow(row);
    MultiPayGrid->SetCol(1);
    setPayCellReadOnly(row);
}

// Fills the stored-value row according to bill type, card and mode, then lets the default row take
// the rest. Nothing happens for action D or when the till has no stored-value row.
void TfrmBillPosRetail::AutoFillStoredValuePayment(const QString& cardNo)
{
    if (ActionLetter == QLatin1Char('D') || StoredValuePayRow < 0)
        return;
    const double due = ParseFloat(lblFactSumTo->text());
    QString amount;
    // For type 118 the whole amount goes to the card only if a card number is passed and a
    // stored-value card is on the bill; otherwise the row is set to 0.
    if (BillType == 118) {
        amount = !cardNo.isEmpty() && StoredValueCard ? RoundByKindText(3, due) : QStringLiteral("0");
    } else if (StoredValueCard && EditMode == QLatin1Char('E')) {
        // The card first gets the whole amount due. With option 113 and the cashier's consent it
        // is capped at the balance: due 100 and balance 30 give 30, and the default row is worked
        // out anew. Cancelling keeps 100 in the card's row.
        amount = RoundByKindText(3, due);
        if (SysOption(113)) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示"), QStringLiteral("系统配置为储值卡不足时自动取余额，剩余部分自动分配现金，点确定自动分配！"),
                            QStringLiteral("myokcancel"), answer);
            if (answer == QLatin1String("myok"))
                amount = RoundByKindText(3, std::min(AvailableStoredValue, due));
        }
    } else {
        // With a card but outside mode E the row gets the card's available balance; without a card
        // it is emptied.
        amount = StoredValueCard ? RoundByKindText(3, AvailableStoredValue) : QString();
    }
    MultiPayGrid->SetCells(1, StoredValuePayRow, amount);
    // Must follow the write above, since the default row is derived from the other cells.
    PayRowsChanged();
}

// Opening the drawer by hand depends on option 108. Without a cash drawer device the click does
// nothing.
void TfrmBillPosRetail::tbCashBoxClick()
{
    if (!SysOption(108)) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("系统提示"), QStringLiteral("你没有手动开钱箱的权限"), QMessageBox::Ok, this);
        ExecModal(box);
        return;
    }
    if (PosCashBox)
        PosCashBox->OpenDrawer();
}

// Builds one money record for each pay row with an amount and returns the list; the grid and the
// bill are not changed and nothing is sent from here.
QList<QVariantList> TfrmBillPosRetail::SaveRetailPayLines(qint64 billId, int billType, int state, const QString& date) const
{
    QList<QVariantList> out;
    for (size_t r = 1; r < PayAccounts.size(); ++r) {
        // The amount is rounded before the zero test, so a remainder that rounds away yields no
        // record. Rows without an account are skipped as well.
        const double amount = RoundByKind(3, ParseFloat(MultiPayGrid->Cells(1, int(r))));
        if (PayAccounts[r].trimmed().isEmpty() || std::abs(amount) < 0.00001)
            continue;
        // 1010 is the same value LoadRetailPayLines selects as Orientation when it reads the
        // payments back. Positions 34 and 37 are set afterwards and replace whatever moneyLine put
        // there.
        QVariantList a = moneyLine(billId, PayAccounts[r], amount, 1010, state, date);
        a[34] = 0;
        a[37] = billType;
        out << a;
    }
    return out;
}

// Returns true when the bill is refused, after telling the cashier why, and false when it may go
// on; tbHangUpClick stops on true. Kind A runs the full checks on header and lines, kind P is
// content with one goods row. The payment checks come first and apply to both kinds. It also
// changes state: the amount box is rewritten and VIPDiscount may be replaced.
bool TfrmBillPosRetail::ValidateRetailBill(QChar kind)
{
    using tillpay::refuse;
    using tillpay::tell;
    if (DefaultPayRow < 0 || StoredValuePayRow < 0) {
        tell(QStringLiteral("零售单据必须先配置\"现金和预收账款\"科目为 \"零售可用\"！"));
        return true;
    }
    if (PersonID == QLatin1String("00000")) {
        tell(QStringLiteral("管理员不能做经手人，请选择其他人！"));
        return true;
    }
    // The entries refer to the constants and to this bill's own fields without copying them, so
    // the struct must not outlive the function.
    struct OnlinePay {
        const QString& account;
        const QString& number;
        const char* name;
    };
    const OnlinePay online[] = {{tillpay::kBstPay, NetPayNumber, "联盟支付"}, {tillpay::kKanLinPay, MemoOne, "康邻支付"},
                                {tillpay::kQingKaPay, MemoTwo, "青卡支付"}};
    for (const OnlinePay& p : online) {
        // An amount without a payment number means the figure was typed but the payment command
        // did not run, so the bill is held back. An account with no row at this till is passed
        // over.
        const int row = FindPayRowByAccount(p.account);
        if (p.number.isEmpty() && row > 0 && ParseFloat(MultiPayGrid->Cells(1, row)) > 0) {
            tell(QString::fromUtf8(p.name) + (BillType == 118 ? QStringLiteral("有金额，但未进行退款操作，本单不能保存！请双击金额进去做退款操作！")
                                                              : QStringLiteral("有金额，但未进行支付操作，本单不能保存！请双击金额进去做退款操作！")));
            return true;
        }
    }
    // Accounts other than cash may not exceed the amount due, as change is given in cash only. One
    // hundredth is tolerated: with 100 due, 100.01 passes and 100.02 is refused.
    const double due = ParseFloat(lblFactSumTo->text());
    double nonCash = 0;
    bool negative = false;
    for (size_t r = 1; r < PayAccounts.size(); ++r) {
        const double amount = ParseFloat(MultiPayGrid->Cells(1, int(r)));
        // Remembered here and reported after the loop, so the excess over the amount due is
        // reported first if both apply.
        negative = negative || amount < 0;
        if (PayAccounts[r] != tillpay::kCash)
            nonCash += amount;
    }
    if (due + 0.01 < nonCash - 0.0000001) {
        tell(QStringLiteral("现金之外的账户总额不能大于应收总额!"));
        return true;
    }
    if (negative) {
        tell(QStringLiteral("输入金额不能为负数!"));
        return true;
    }
    // The amount box now shows the sum of all rows. Paying too little is refused: 99 against 100
    // due. Paying 120 passes here, the excess being change, unless option 119 asks for equality
    // below.
    const double paid = SumPayGrid();
    money_edit->setText(RoundByKindText(3, paid));
    if (due > RoundByKind(3, paid) + 0.00001) {
        tell(QStringLiteral("收款不足,请收款!"));
        return true;
    }
    // The holder check stands last in the condition, so it runs only for a type 117 bill of kind A
    // with option 72 on or a stored-value card present. Its true result stops the save like the
    // others.
    if (kind == QLatin1Char('A') && BillType == 117 && (SysOption(72) || StoredValueCard) && CheckStoredValueHolder())
        return true;
    if (IsInvalidDateText(edtBillDate->text())) {
        refuse(QStringLiteral("输入日期错误！"), true);
        return true;
    }
    if (kind == QLatin1Char('A')) {
        if (ClientID.isEmpty()) {
            refuse(QStringLiteral("必须输入往来单位!"), true);
            return true;
        }
        // The handling person is required if option 7 is on or SaveOption is 0; otherwise it may
        // stay empty.
        if (PersonID.isEmpty() && (SysOption(7) || SaveOption == 0)) {
            refuse(QStringLiteral("必须输入经手人!"), true);
            return true;
        }
        if (StockID.isEmpty()) {
            refuse(QStringLiteral("必须输入仓库!"), true);
            return true;
        }
    }
    if (paid < -0.00001) {
        refuse(QStringLiteral("收付款金额不允许为负数!"), true);
        return true;
    }
    // Option 119 rules out change: with 100 to receive and 0.50 rounding, the rows must add up to
    // 99.50. Both sides are rounded first so that fractions left by the arithmetic do not count.
    if (SysOption(119) && std::abs(RoundByKind(3, paid) - RoundByKind(3, ParseFloat(lblRealSumTo->text()) - ParseFloat(edtRasureChiao->text()))) > 0.00001) {
        refuse(QStringLiteral("收款金额必须等于零售金额!"), true);
        return true;
    }
    // A sale with a card and a discount amount is put to the server, which may answer with another
    // card discount. That value is kept in VIPDiscount even if the bill is then refused.
    if (kind == QLatin1Char('A') && BillType == 117 && HasCardOnBill() && ParseFloat(lblPreferential->text()) > 0.00001) {
        const QVariantList r = CallServer(1072, {GetUserID(), GetCompanyID(), VIPCardID, NetTotal, ParseFloat(lblPreferential->text()),
                                                 VIPDiscount, 0.0, 0});
        const int code = ResultCode(r);
        if (r.size() > 5 && r.value(5).toInt() > 0)
            VIPDiscount = r.value(5).toInt();
        // Only codes below -40 stop the bill here.
        if (code < -40) {
            QApplication::beep();
            ycb::members::ShowMemberCardCheckError(code, QStringLiteral(",请手工修改折扣或点击重算优惠!"), r.value(6).toDouble());
            return true;
        }
    }
    // A row closes the list when its quantity is zero and its column 1 is empty.
    const auto ended = [this](int row) { return std::abs(num(17, row)) < 0.00001 && cell(1, row).isEmpty(); };
    // Kind P passes on the first goods row found before the end of the list; none of the line
    // checks below run for it.
    if (kind == QLatin1Char('P')) {
        for (int row = 1; row < MainGrid->RowCount() && !ended(row); ++row)
            if (size_t(row) < Rows.size() && !Rows[size_t(row)].SelfID.isEmpty())
                return false;
        refuse(QStringLiteral("表格无有效数据!"), true);
        return true;
    }
    const QString& profile = AppInfo().IndustryCode;
    const bool pharmacy = profile == QLatin1String("YY") || profile == QLatin1String("YX");
    int counted = 0;
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        // MainGrid may have more rows than Rows has entries, so the index is tested before the
        // entry is read.
        const bool goods = size_t(row) < Rows.size() && !Rows[size_t(row)].SelfID.isEmpty();
        // The first wholly blank row ends the check. A row with text in column 2 but no goods does
        // not, so the lines after a note are still examined.
        if (!goods && cell(2, row).isEmpty() && ended(row))
            break;
        // The date, discount and tax checks apply only if the grid has the column concerned.
        if (hasColumn(12) && !cell(12, row).trimmed().isEmpty() && IsInvalidDateText(cell(12, row))) {
            refuse(tillpay::rowText(QStringLiteral("第 %d 行生产日期录入错误!"), row), false);
            return true;
        }
        // The small margin lets a discount of 1 pass when floating-point arithmetic has pushed it
        // slightly higher.
        if (hasColumn(22) && SysOption(156) && num(22, row) > 1 + 0.0000001) {
            refuse(tillpay::rowText(QStringLiteral("第 %d 行录入错误,折扣必须小于等于1!"), row), false);
            return true;
        }
        // The rate is cut to a whole number before the test: 99.9 passes, 100 is refused.
        if (hasColumn(25) && int(num(25, row)) >= 100) {
            refuse(tillpay::rowText(QStringLiteral("第 %d 行录入错误,税率必须小于100!"), row), false);
            return true;
        }
        if (goods && (Rows[size_t(row)].Tax < -0.00001 || Rows[size_t(row)].Discount < -0.00001)) {
            refuse(tillpay::rowText(QStringLiteral("第 %d 行录入错误!"), row), true);
            return true;
        }
        // A price of zero or less is refused unless option 6 allows it or the row is marked as a
        // gift.
        if (goods && !SysOption(6) && num(20, row) <= 0 && Rows[size_t(row)].GiftFlag != 1) {
            refuse(tillpay::rowText(QStringLiteral("第 %d 行单价录入错误,系统配置为不允许零单价!"), row), true);
            return true;
        }
        // A prescription medicine of the pharmacy profiles is sold only from its prescription.
        if (goods && BillType == 117 && Rows[size_t(row)].SourceMasterID == 0 && ycb::IsRecipeSaleWare(Rows[size_t(row)].SelfID)) {
            refuse(tillpay::rowText(QStringLiteral("第 %d 行录入错误,该商品配置为必须从处方单选入!"), row), false);
            return true;
        }
        // A real-name medicine of the pharmacy profiles is sold only with its buyer registered.
        if (goods && BillType == 117 && pharmacy && SysOption(206)
            && (Rows[size_t(row)].LineFields[0].trimmed().isEmpty() || Rows[size_t(row)].LineFields[1].trimmed().isEmpty())
            && ycb::retail::SrvCheckRealNameWare(StockID, Rows[size_t(row)].SelfID, GetBusinessDate().toString(QStringLiteral("yyyy-MM-dd"))) > 0) {
            refuse(tillpay::rowText(QStringLiteral("第 %d 行录入错误,该商品配置为必须录入实名登记，购药人和证件号不能为空!"), row), false);
            return true;
        }
        // The limit applies to the goods, not to the row, so quantities of the same goods are
        // added up over the grid first. Two rows with 2 and 3 are each checked with 5.
        if (goods && BillType == 117 && SysOption(63)) {
            const BillRow& r = Rows[size_t(row)];
            double total = 0;
            for (int other = 1; other < MainGrid->RowCount() && size_t(other) < Rows.size(); ++other)
                if (Rows[size_t(other)].SelfID == r.SelfID)
                    total += num(17, other);
            const int code = ResultCode(CallServer(30045, {GetUserID(), GetCompanyID(), 0, r.SelfID, ClientID, r.SpecialPrice, total,
                                                           r.LineFields[1], 0}));
            // The texts are ordered by result code: -1 takes the first (per bill), -2 the second
            // (per day), -3 the third (per registered buyer). The index is -code - 1, so a new
            // text has to keep this order.
            static const char* const limits[] = {"每单限量!", "每日限量!", "实名限购数量!"};
            if (code < 0) {
                if (code >= -3)
                    refuse(QStringLiteral("第 %1 行错误,该商品使用了销售限量控制, 超过了").arg(row) + QString::fromUtf8(limits[-code - 1]), false);
                else if (code == -4)
                    refuse(QStringLiteral("第 %1 行错误,该商品使用了销售限量控制, 超过特价商品限量!").arg(row), false);
                return true;
            }
        }
        // A row with neither goods, quantity nor price, such as a line of text, is passed over and
        // not counted. Whatever gets past this must have goods and a positive quantity.
        if (!goods && std::abs(num(17, row)) < 0.00001 && std::abs(num(20, row)) < 0.00001)
            continue;
        if (!goods || num(17, row) <= 0) {
            refuse(tillpay::rowText(QStringLiteral("第 %d 行录入错误!"), row), true);
            return true;
        }
        // The quantity may not exceed the card's remaining free items. With 3 left, 3 passes and 4
        // is refused; the margin absorbs floating-point error.
        if (Rows[size_t(row)].Extra.IsCardFreeWare > 0 && tillpay::cardFreeCount(VIPCardID, Rows[size_t(row)].SelfID) < num(17, row) - 0.00001) {
            refuse(tillpay::rowText(QStringLiteral("第 %d 行录入错误,该商品为会员卡计次商品并超过计次设置数量!"), row), true);
            return true;
        }
        // Goods with CostingMode 3 need a batch; a WareNumber of -1 marks that none was chosen.
        if (Rows[size_t(row)].CostingMode == 3 && Rows[size_t(row)].WareNumber == -1) {
            refuse(tillpay::rowText(QStringLiteral("第 %d 行录入错误,所选商品没有指定批次!"), row), true);
            return true;
        }
        ++counted;
    }
    // Rows that were passed over are not counted, so a bill holding text lines alone is refused
    // here.
    if (counted == 0) {
        refuse(QStringLiteral("没有有效数据!"), true);
        return true;
    }
    return false;
}

// The bill date against the login date (option 37), the gap since the last posting (option 32)
// and a number that a kept bill already has; false stops the save.
bool TfrmBillPosRetail::CheckRetailBillNumber()
{
    // The dates are compared as day numbers, not as text, so a different spelling of the same day
    // does not matter. If the cashier cancels, the bill date is set back to the login date and
    // this save stops; a new attempt then meets a matching date.
    if (SysOption(37) && DateTextToDay(edtBillDate->text(), true) != DateTextToDay(GetBusinessDate().toString(QStringLiteral("yyyy-MM-dd")), true)) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("提示"), QStringLiteral("本张单据的日期与登录日期不同，是否还要继续过账？"),
                        QMessageBox::Ok | QMessageBox::Cancel, this);
        if (ExecModal(box) != QMessageBox::Ok) {
            edtBillDate->setText(GetBusinessDate().toString(QStringLiteral("yyyy-MM-dd")));
            return false;
        }
    }
    if (SysOption(32)) {
        const QString last = ycb::bills::frame::SrvBillNumber(BillNumberPrefix, 3, 0, QString(), QString()).toString().trimmed();
        // A gap of exactly 7 days already asks: last posting on the 1st, bill on the 8th. A bill
        // dated before the last posting gives a negative gap and is not questioned. Without an
        // earlier posting date there is nothing to compare.
        if (!last.isEmpty() && DateTextToDay(edtBillDate->text(), true) - DateTextToDay(last, true) >= 7) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("这张单据的日期比上次的过账日期超过7天，是否还要继续过账？"),
                            QStringLiteral("myokcancel"), answer, QString(), QStringLiteral("initiatcancel"));
            if (answer != QLatin1String("myok"))
                return false;
        }
    }
    const QString number = edtBillNumber->text();
    // A bill without a number cannot clash, so the server is not asked.
    if (number.isEmpty())
        return true;
    const QString taken = ycb::bills::frame::SrvBillNumber(BillNumberPrefix, 1, BillType, QString(), number).toString();
    if (taken.toLower() != QLatin1String("yes"))
        return true;
    // Answer 2 goes on with the number as it is. Answer 1 fetches a new number but still returns
    // false, so the cashier sees it and has to start the save again. Any other answer just stops.
    const int answer = AskYesNoCancel(this, QStringLiteral("系统提示"), QStringLiteral("在已过账的单据中已经有此单据编号，是否重新产生新编号？"));
    if (answer == 2)
        return true;
    if (answer == 1)
        takeNextBillNumber();
    return false;
}

// Prices of a sale against the goods' minimum price, the employee's price level and the purchase
// price; with option 87 a price below the minimum or the employee price refuses the save.
bool TfrmBillPosRetail::CheckRetailPrices()
{
    // Returns true if the sale may go on. Under option 87 the message box offers OK alone and the
    // helper below returns false whatever is pressed; otherwise OK means go on and Cancel stops.
    const bool strict = SysOption(87);
    const auto box = [this, strict](const QString& text) {
        QMessageBox m(strict ? QMessageBox::Warning : QMessageBox::Information, QStringLiteral("系统提示"), text,
                      strict ? QMessageBox::Ok : QMessageBox::Ok | QMessageBox::Cancel, this);
        return ExecModal(m) == QMessageBox::Ok && !strict;
    };
    for (int row = 1; row < MainGrid->RowCount() && size_t(row) < Rows.size(); ++row) {
        // The first empty row ends the list, and the rows before it have passed.
        if (std::abs(num(17, row)) < 0.00001 && cell(1, row).isEmpty())
            return true;
        BillRow& r = Rows[size_t(row)];
        if (r.SelfID.isEmpty())
            continue;
        // Column 23 supplies the price if the grid has it, else column 20.
        const double price = hasColumn(23) ? num(23, row) : num(20, row);
        TClientDataSet ds;
        // The limits are read anew for each row, so prices changed since the goods was entered
        // take effect. If the goods is no longer found, the save is refused rather than going on
        // unchecked.
        if (PrepareSQLInto(ds, QStringLiteral("select minPrice, %1 as PersonPrice from AAAAAFT where SelfID = %2")
                                   .arg(GetRetailPriceField(), QuotedSql(r.SelfID)))
                < 0
            || ds.IsEmpty()) {
            tillpay::tell(QStringLiteral("商品已经删除、移动或者分类，读取最低售价失败！"));
            return false;
        }
        const double rate = r.UnitNo > 0 ? r.UnitRate : 1;
        double minPrice = ParseFloat(FieldText(ds, "minPrice"));
        // A minimum price of 0 means that none is set.
        if (minPrice > 0 && minPrice > price) {
            minPrice *= rate;
            if (!box(QStringLiteral("商品售价低于设定的最低售价，是继续执行该操作？\r行号：") + cell(0, row) + QStringLiteral("\r商品全名：") + cell(2, row)
                     + QStringLiteral("\r本次售价：") + RoundByKindText(2, price) + QStringLiteral("\r最低售价：") + RoundByKindText(2, minPrice)))
                return false;
        }
        const double personPrice = ParseFloat(FieldText(ds, "PersonPrice"));
        // Applies under option 87 only, and right 584 exempts the operator. The result of the box
        // is not needed, as it is false in this mode. The rate scales just the displayed figures:
        // prices 2 and 3 at rate 12 are compared as they are and shown as 24 and 36.
        if (strict && !CheckRight(584, 1, false) && personPrice > 0 && personPrice > price) {
            box(QStringLiteral("商品售价低于职员资料中设定的预设售价，不能过账！\r\r商品编号：") + cell(1, row) + QStringLiteral("\r商品全名：") + cell(2, row)
                + QStringLiteral("\r本次售价：") + RoundByKindText(2, price * rate) + QStringLiteral("\r职员售价：") + RoundByKindText(2, personPrice * rate));
            return false;
        }
        if (BillType != 117)
            continue;
        // A missing purchase price is looked up once and kept in the row, so a later check finds
        // it there. If the goods has none, the average stock cost is used: stock worth 50 for 10
        // pieces gives 5. The CASE in the query avoids a division by zero when the quantity is 0.
        if (std::abs(r.IntoPrice) < 0.00001) {
            TClientDataSet cost;
            if (PrepareSQLInto(cost, QStringLiteral("SELECT P.IntoPrice, SUM(ISNULL(K.SumTo, 0)) / (CASE SUM(ISNULL(K.Quantity, 0)) WHEN 0 THEN 1 ELSE "
                                                    "SUM(ISNULL(K.Quantity, 0)) END) CostPrice FROM AAAAAFT P LEFT JOIN AAAAAEY K ON P.SelfID = K.WareID "
                                                    "WHERE (P.Deleted = 0) AND (P.SelfID <> '00000') And (P.SelfID = %1) GROUP BY P.IntoPrice ")
                                         .arg(QuotedSql(r.SelfID)))
                    >= 0
                && !cost.IsEmpty()) {
                const double into = ParseFloat(FieldText(cost, "IntoPrice"));
                r.IntoPrice = std::abs(into) > 0.00001 ? into : ParseFloat(FieldText(cost, "CostPrice"));
            }
        }
        // A zero price is not treated as a loss when option 6 permits zero prices.
        if (r.IntoPrice > price && (!SysOption(6) || std::abs(price) > 0.00001)) {
            const QString what = QStringLiteral("商品编号：") + cell(1, row) + QStringLiteral("；商品全名：") + cell(2, row) + QStringLiteral("\r");
            // Option 16 forbids the sale outright and is tested before option 61, which only asks.
            // With both off, a price below purchase price passes without a message.
            if (SysOption(16)) {
                QApplication::beep();
                QString answer;
                ShowMessageForm(QStringLiteral("提示"), what + QStringLiteral("售价低于进价，不允许过账！"), QStringLiteral("myok"), answer, QStringLiteral("stop"));
                return false;
            }
            // Operators without right 529 get dots instead of the purchase price.
            if (SysOption(61)) {
                QApplication::beep();
                QString answer;
                ShowMessageForm(QStringLiteral("提示"),
                                what + QStringLiteral("售价低于进价，是否继续过账?\r最近进价：")
                                    + (CheckRight(529, 1, false) ? RoundByKindText(2, r.IntoPrice) : QStringLiteral("..."))
                                    + QStringLiteral("\r本次售价：") + RoundByKindText(2, price),
                                QStringLiteral("myyesno"), answer, QStringLiteral("stop"));
                if (answer != QLatin1String("myok"))
                    return false;
            }
        }
    }
    return true;
}

// An online payment or a stored-value card on the bill fixes its goods; the last one refunded
// frees them again.
bool TfrmBillPosRetail::LockGoodsAfterPayment()
{
    // Derived from the payment fields on every call, so callers must set or clear those fields
    // before calling. With two payments on the bill, refunding one keeps the goods locked.
    const bool locked = !NetPayNumber.isEmpty() || !MemoOne.isEmpty() || !MemoTwo.isEmpty() || StoredValueCard;
    // Read before the new state is written, because the change from locked to open is needed
    // below.
    const bool wasLocked = MainGrid->ReadOnly();
    MainGrid->SetReadOnly(locked);
    setPayCellReadOnly(MultiPayGrid->Row());
    // The input boxes are enabled only on the step from locked to open in mode E. A call on a bill
    // that was not locked leaves them alone, so boxes disabled for another reason stay disabled.
    if (locked || (wasLocked && EditMode == QLatin1Char('E')))
        for (TExEdit* box : {EditName, EditQuantity, EditPrice, EditDisPrice, EditDiscount, pnlSumTo})
            box->setEnabled(!locked);
    if (tbInputBill)
        tbInputBill->setEnabled(!locked);
    return locked;
}

// The common gate for the online payments and refunds: the bill must be in mode E and the pay grid
// open for input.
bool TfrmBillPosRetail::onlinePayOpen() const
{
    return EditMode == QLatin1Char('E') && MultiPayGrid->isEnabled() && !MultiPayGrid->ReadOnly();
}

// What is still due, less the rounding.
double TfrmBillPosRetail::onlineAmountDue() const
{
    return RoundByKind(3, ParseFloat(lblRealSumTo->text()) - ParseFloat(edtRasureChiao->text()));
}

// Without a row of its own the amount is not written, but the default row and the totals are still
// recalculated.
void TfrmBillPosRetail::setOnlineRow(int row, double amount)
{
    if (row > 0)
        MultiPayGrid->SetCells(1, row, RoundByKindText(3, amount));
    PayRowsChanged();
}

// Action 4 moves the server's counter on first; the counter read afterwards is then formatted with
// the login date and the current time. In the other order the old number would come out.
void TfrmBillPosRetail::takeNextBillNumber()
{
    ycb::bills::frame::SrvBillNumber(BillNumberPrefix, 4, BillType, QString(), QString());
    const int counter = ycb::bills::frame::LastBillCounter(BillNumberPrefix, BillType);
    edtBillNumber->setText(FormatBillNumber(counter, BillNumberFormat, QDateTime(GetBusinessDate(), QTime::currentTime())));
}

// 支付宝支付 and 微信支付 take the amount due through the gateway; the union, KanLin and QingKa
// rows run their own commands. A payment that fails leaves the grid as it was.
void TfrmBillPosRetail::OnlinePayClick(const QString& accountId)
{
    // These accounts go to commands of their own and leave before the gate below; the union,
    // KanLin and QingKa commands test that gate themselves.
    if (accountId == tillpay::kBstPay)
        return tbBstPayClick();
    if (accountId == tillpay::kKanLinPay)
        return tbKanLinPayClick();
    if (accountId == tillpay::kQingKaPay)
        return tbQingKaPayClick();
    if (accountId == tillpay::kAdvanceReceipt)
        return tbDiscountCardClick(true);
    if (!onlinePayOpen())
        return;
    const int row = FindPayRowByAccount(accountId);
    // Checked before the gateway is called, so that nothing is charged for an account without a
    // row to hold the amount.
    if (row < 0)
        return;
    double amount = onlineAmountDue();
    bool paid = false;
    if (accountId == tillpay::kAliPay) {
        paid = ShowAliBaPay(edtBillNumber->text(), amount);
    } else if (accountId == tillpay::kWeiXinPay) {
        double charged = 0;
        paid = ShowWeiXinPay(edtBillNumber->text(), charged, amount);
        // The row takes the amount the payment dialog reports as charged, not the amount asked
        // for.
        amount = charged;
    }
    if (!paid)
        return;
    setOnlineRow(row, amount);
    LockGoodsAfterPayment();
}

// 联盟支付: an amount already typed into the union row is what is charged, else what is due.
void TfrmBillPosRetail::tbBstPayClick()
{
    // Charges the union payment and records it. The payment number goes into a local variable
    // first, so a failed or cancelled payment leaves NetPayNumber as it was.
    if (!onlinePayOpen())
        return;
    const int row = FindPayRowByAccount(tillpay::kBstPay);
    double amount = row > 0 ? ParseFloat(MultiPayGrid->Cells(1, row)) : 0;
    if (amount == 0)
        amount = onlineAmountDue();
    QString payNumber;
    if (!ycb::PayByBarCode(edtBillNumber->text(), payNumber, amount))
        return;
    // The number is set before the lock is worked out, as LockGoodsAfterPayment reads it.
    NetPayNumber = payNumber;
    setOnlineRow(row, amount);
    comment_edit->setText(QStringLiteral("支付单号：") + NetPayNumber);
    LockGoodsAfterPayment();
}

// 联盟退款: the union row's amount goes back to the payer and over to the default row.
void TfrmBillPosRetail::tbBstRefundClick()
{
    if (!onlinePayOpen() || NetPayNumber.isEmpty())
        return;
    const int row = FindPayRowByAccount(tillpay::kBstPay);
    const double paid = row > 0 ? ParseFloat(MultiPayGrid->Cells(1, row)) : 0;
    if (paid <= 0) {
        tillpay::tell(QStringLiteral("已支付金额为0，请检查后重试!"));
        return;
    }
    // Nothing on the bill changes until the refund has gone through.
    if (!ycb::RefundBarCodePay(NetPayNumber, paid))
        return;
    comment_edit->setText(comment_edit->text() + QStringLiteral(" 已退款"));
    NetPayNumber.clear();
    // A parked bill would otherwise bring the refunded pay number back when it is opened again.
    if (BillID > 0)
        ycb::retail::ClearTillPayNumber(BillID, BillType, QStringLiteral("零售业务：") + comment_edit->text());
    // The refunded amount is moved by hand: with 40 in the default row and 60 in the union row,
    // the default row becomes 100 and the union row is emptied.
    if (DefaultPayRow > 0)
        MultiPayGrid->SetCells(1, DefaultPayRow, RoundByKindText(3, ParseFloat(MultiPayGrid->Cells(1, DefaultPayRow)) + paid));
    // The row is known to exist here, since without it the paid amount would be 0 and the method
    // would have left above.
    MultiPayGrid->SetCells(1, row, QString());
    LockGoodsAfterPayment();
}

// 康邻支付: a return opens the dialog for refunds only; a sale refunded there owes KanLin nothing.
void TfrmBillPosRetail::tbKanLinPayClick()
{
    if (!onlinePayOpen())
        return;
    // A bill with a SourceNumber passes the payment number of its source bill to the dialog,
    // otherwise its own.
    QString payNumber = SourceNumber.isEmpty() ? MemoOne : SourceMemoOne;
    QString message = InvoiceNo;
    int mode = MethodPay;
    double amount = 0;
    // A result below 1 leaves the bill untouched. The dialog works on local copies, which are
    // taken over only afterwards.
    const int result = ShowKanLinPay(edtBillNumber->text(), BillType == 118, amount, onlineAmountDue(), payNumber, message, mode);
    if (result < 1)
        return;
    MemoOne = payNumber;
    InvoiceNo = message;
    MethodPay = mode;
    // For a sale, result 2 means the payment was refunded: the number is cleared and the row set
    // to 0, which also lets LockGoodsAfterPayment open the goods again if no other payment
    // remains.
    if (BillType != 118 && result == 2) {
        MemoOne.clear();
        amount = 0;
    }
    setOnlineRow(FindPayRowByAccount(tillpay::kKanLinPay), amount);
    comment_edit->setText(QStringLiteral("支付单号：") + MemoOne + QStringLiteral(" 青卡卡号：") + MemoTwo);
    LockGoodsAfterPayment();
}

// 青卡支付: a sale refunded there takes a new bill number, as its order number is spent.
void TfrmBillPosRetail::tbQingKaPayClick()
{
    if (!onlinePayOpen())
        return;
    // A bill copied from another one sends the source's bill number and card to the dialog, so
    // that it refers to the original payment.
    const bool copied = !SourceNumber.isEmpty();
    QString card = copied ? SourceMemoTwo : MemoTwo;
    double amount = 0;
    const int result = ShowQingKaPay(copied ? SourceNumber : edtBillNumber->text(), BillType == 118, amount, onlineAmountDue(), card);
    if (result < 1)
        return;
    MemoTwo = card;
    if (BillType != 118 && result == 2) {
        MemoTwo.clear();
        amount = 0;
        // A new number is taken only under the same two settings, option 13 and BillNumberNewBill
        // 0, that SaveRetailHangUp requires before it moves the counter on.
        if (SysOption(13) && BillNumberNewBill == 0)
            takeNextBillNumber();
    }
    // Runs after MemoTwo is settled, as the remark and the lock are both derived from it.
    setOnlineRow(FindPayRowByAccount(tillpay::kQingKaPay), amount);
    comment_edit->setText(QStringLiteral("支付单号：") + MemoOne + QStringLiteral(" 青卡卡号：") + MemoTwo);
    LockGoodsAfterPayment();
}
