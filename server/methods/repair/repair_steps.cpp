// The step workflow of a repair order: completion (10019), settlement (10021), the cashier's
// payment lines (10027) and record (10022), release (10023), and the quotation's conversion and
// the reversals of every step (10020). The stored step is only ever moved here. Settlement books
// each payer's charges on its receivable; the cashier books the payment lines against the
// customer's receivable and takes the stored-value part from the member card; each reversal
// writes a red copy of what its step booked and puts the card back, so a full cycle and all its
// reversals leave receivables, money accounts and card balances as they were.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/repair/repair_common.h"
#include "server/methods/repair/repair_steps.h"
#include "server/posting/Ledger.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"

#include <QDateTime>
#include <cmath>

namespace server::repairsteps {

constexpr int kLongestText = 40;

StepOrder loadStepOrder(sqlite3* h, qint64 billId)
{
    StepOrder o;
    store::Stmt q(h, QStringLiteral("SELECT B.BillType, IFNULL(Y.BillStep, 0), B.Date, IFNULL(B.ClientID, ''), "
                                    "IFNULL(Y.CClientID, ''), IFNULL(Y.IClientID, ''), IFNULL(Y.WClientID, ''), "
                                    "IFNULL(Y.PClientID, ''), IFNULL(B.VipCardID, 0), IFNULL(Y.CVipPaySumTo, 0) "
                                    "FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID WHERE B.BillID = ? AND "
                                    "B.BillType BETWEEN 251 AND 255 AND B.StageID IS NULL AND IFNULL(B.OldAbolish, 'F') "
                                    "NOT IN ('T', '1') AND IFNULL(B.Abolish, 'F') NOT IN ('T', '1')"));
    q.bind(1, billId);
    if (!q.step())
        return o;
    o.found = true;
    o.billType = int(q.integer(0));
    o.step = int(q.integer(1));
    o.date = q.text(2);
    o.client = q.text(3);
    o.cClient = q.text(4).isEmpty() ? o.client : q.text(4);
    o.iClient = q.text(5);
    o.wClient = q.text(6);
    o.pClient = q.text(7);
    o.card = q.integer(8);
    o.cardPaid = q.real(9);
    return o;
}

QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool setOrder(sqlite3* h, qint64 billId, const QString& assignments, QVariantList binds)
{
    binds << billId;
    return md::runQuiet(h, QStringLiteral("UPDATE AAAABYW SET %1 WHERE STBillID = ?").arg(assignments), binds);
}

bool setStep(sqlite3* h, qint64 billId, int step, const QString& name)
{
    return setOrder(h, billId, QStringLiteral("BillStep = ?, RepairStep = ?"), {step, name});
}

// Texts of the given positions no longer than the dialogs allow.
bool textsFit(const Call& c, std::initializer_list<int> positions)
{
    for (int p : positions)
        if (c.text(p).size() > kLongestText)
            return false;
    return true;
}

bool isNumber(const Call& c, int pos)
{
    const QVariant v = c.arg(pos);
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return std::isfinite(v.toDouble());
    bool ok = false;
    const double d = v.toString().trimmed().isEmpty() ? 0 : v.toString().toDouble(&ok);
    return v.toString().trimmed().isEmpty() || (ok && std::isfinite(d));
}

bool figuresFit(Call& c, std::initializer_list<int> positions, const char* const* fields)
{
    const bills::Decimals dec = bills::Decimals::read(c.handle());
    int i = 0;
    for (int p : positions) {
        const char* field = fields[i++];
        if (const QString refused = numbers::checkArgs(c.args(), {{p, field, numbers::Sign::NotNegative}}, dec); !refused.isEmpty()) {
            c.refuse(kBadInput, refused);
            return false;
        }
    }
    return true;
}

// The payer letter of an account class: the first letter of its account code, C when none.
QChar payerOfClass(sqlite3* h, qint64 accountType)
{
    store::Stmt q(h, QStringLiteral("SELECT UPPER(SUBSTR(IFNULL(AccountCode, ''), 1, 1)) FROM AAAABXD WHERE IndexID = ?"));
    q.bind(1, accountType);
    const QString letter = q.step() ? q.text(0) : QString();
    return letter.size() == 1 && QStringLiteral("CIWP").contains(letter.at(0)) ? letter.at(0) : QLatin1Char('C');
}

int payerIndex(QChar letter)
{
    return int(QStringLiteral("CIWP").indexOf(letter));
}

Charges chargesOf(sqlite3* h, qint64 billId, int sumDecimals)
{
    Charges ch;
    const struct {
        const char* sql;
        double (Charges::*bucket)[4];
    } sources[] = {
        {"SELECT IFNULL(AccountTypeID, 0), IFNULL(DiscountSumTo, SumTo) FROM AAAABXQ WHERE BillID = ?", &Charges::repair},
        {"SELECT IFNULL(AccountTypeID, 0), IFNULL(DiscountSumTo, SumTo) FROM AAAABYC WHERE BillID = ?", &Charges::part},
        {"SELECT IFNULL(AccountTypeID, 0), IFNULL(SumTo, 0) FROM AAAABYG WHERE BillID = ?", &Charges::other},
    };
    for (const auto& s : sources) {
        store::Stmt q(h, QString::fromLatin1(s.sql));
        q.bind(1, billId);
        while (q.step()) {
            double* bucket = ch.*s.bucket;
            bucket[payerIndex(payerOfClass(h, q.integer(0)))] += q.real(1);
        }
    }
    for (int i = 0; i < 4; ++i) {
        ch.repair[i] = bills::roundTo(ch.repair[i], sumDecimals);
        ch.part[i] = bills::roundTo(ch.part[i], sumDecimals);
        ch.other[i] = bills::roundTo(ch.other[i], sumDecimals);
    }
    return ch;
}

bills::Ledger::Row journalRow(const StepOrder& o, qint64 billId, const QString& company, const QString& account,
                              const QString& client, double sum, int orientation)
{
    bills::Ledger::Row r;
    r.billId = billId;
    r.billType = o.billType;
    r.date = o.date;
    r.company = company;
    r.account = account;
    r.client = client;
    r.sumTo = sum;
    r.orientation = orientation;
    return r;
}

qint64 bookCharges(const StepOrder& o, qint64 billId, const QString& company, const bills::Ledger& ledger, const QString& income,
                   const double due[4], std::vector<bills::Ledger::Row>& rows)
{
    const QString clients[4] = {o.cClient, o.iClient, o.wClient, o.pClient};
    for (int i = 0; i < 4; ++i) {
        if (std::abs(due[i]) < 0.00001)
            continue;
        // A charge nobody is named to pay cannot be booked.
        if (clients[i].isEmpty())
            return i == 3 ? -302 : i == 2 ? -303 : kBadInput;
        rows.push_back(journalRow(o, billId, company, ledger.receive(), clients[i], due[i], kSettleRows));
        rows.push_back(journalRow(o, billId, company, income, QString(), due[i], kSettleRows));
    }
    return 0;
}

// The red copy of the live journal rows of one step: negated rows beside them, both then marked.
bool redCopyRows(sqlite3* h, const StepOrder& o, qint64 billId, int orientation)
{
    const bills::Decimals dec = bills::Decimals::read(h);
    bills::Ledger ledger(h, dec);
    std::vector<bills::Ledger::Row> rows;
    store::Stmt q(h, QStringLiteral("SELECT CompanyID, AccountID, IFNULL(ClientID, ''), SumTo FROM AAAAAAN WHERE BillID = ? "
                                    "AND Orientation = ? AND IFNULL(OldAbolish, 'F') = 'F'"));
    q.bindAll({billId, orientation});
    while (q.step())
        rows.push_back(journalRow(o, billId, q.text(0), q.text(1), q.text(2), -q.real(3), orientation));
    if (!md::runQuiet(h, QStringLiteral("UPDATE AAAAAAN SET OldAbolish = 'T' WHERE BillID = ? AND Orientation = ? AND "
                                        "IFNULL(OldAbolish, 'F') = 'F'"),
                      {billId, orientation}))
        return false;
    for (bills::Ledger::Row& r : rows)
        r.oldAbolish = QStringLiteral("T");
    QString err;
    return ledger.writeAll(rows, &err);
}

bool monthClosedFor(sqlite3* h, const StepOrder& o)
{
    const QString start = bills::monthStart(h);
    return !start.isEmpty() && o.date.left(10) < start;
}

// Takes the amount off a stored-value card that can pay it; 0, or the refusal's code.
qint64 takeFromCard(sqlite3* h, qint64 card, double amount)
{
    store::Stmt q(h, QStringLiteral("SELECT W.BalanceMoney + IFNULL(W.LimitOverdrawMoney, 0), IFNULL(Z.IsSaveCard, 0) "
                                    "FROM AAAAACW W LEFT JOIN AAAAACZ Z ON Z.MemberTypeID = W.MemberTypeID "
                                    "WHERE W.CardID = ?"));
    q.bind(1, card);
    if (!q.step() || q.integer(1) != 1 || q.real(0) + 0.00001 < amount)
        return kCardShort;
    return md::runQuiet(h, QStringLiteral("UPDATE AAAAACW SET BalanceMoney = BalanceMoney - ? WHERE CardID = ?"), {amount, card})
        ? 0
        : kNoOrder;
}

void bookWaitingPayLines(sqlite3* h, const StepOrder& o, qint64 billId, const QString& company, const QString& receive,
                         const QString& advance, std::vector<bills::Ledger::Row>& rows, double* paidC, double* paidI)
{
    store::Stmt q(h, QStringLiteral("SELECT AccountID, IFNULL(ClientID, ''), SumTo, Memo FROM AAAABXI WHERE BillID = ? "
                                    "AND Orientation = ? AND LineState = 0 AND IFNULL(OldAbolish, 'F') = 'F'"));
    q.bindAll({billId, kPayLineOrientation});
    while (q.step()) {
        const bool customer = q.text(3) == QLatin1String("C");
        const double sum = q.real(2);
        *(customer ? paidC : paidI) += sum;
        const bool fromAdvance = customer && !advance.isEmpty() && q.text(0) == advance;
        rows.push_back(journalRow(o, billId, company, q.text(0), customer ? o.cClient : QString(), fromAdvance ? -sum : sum,
                                  kCashierRows));
        // The internal account's expense takes the amount off its own receivable.
        rows.push_back(journalRow(o, billId, company, receive, customer ? o.cClient : o.iClient, -sum, kCashierRows));
    }
}

// The opening of every step call: the argument count, the caller's own user, the step's right,
// and the order named at `billPos`; null (with the result -1) when there is no such order.
sqlite3* openStepCall(Call& c, int args, const char* method, int right, int billPos, StepOrder* o)
{
    md::requireArgs(c, args, method);
    c.requireOwnUser(0);
    md::requireRight(c, right, 1);
    sqlite3* h = md::requireDb(c).handle();
    *o = loadStepOrder(h, c.integer(billPos));
    if (!o->found) {
        c.setResult(kNoOrder);
        return nullptr;
    }
    return h;
}

// ---- forward steps ------------------------------------------------------------------------------

// (10019) user, company, bill id, inspection time, chief inspector, test driver, all-done flag,
// var result: a quotation or checked-in order becomes completed with its charges per payer.
void repairComplete(Call& c)
{
    StepOrder o;
    sqlite3* h = openStepCall(c, 8, "SrvRepairComplete", kRightComplete, 2, &o);
    if (!h)
        return;
    const qint64 billId = c.integer(2);
    if (!textsFit(c, {3, 4, 5}) || c.text(4).trimmed().isEmpty()) {
        c.setResult(kBadInput);
        return;
    }
    if (o.step != 1 && o.step != 2) {
        c.setResult(kWrongStep);
        return;
    }
    const bills::Decimals dec = bills::Decimals::read(h);
    const Charges ch = chargesOf(h, billId, dec.sum);
    QStringList sets = {QStringLiteral("BillStep = 3"), QStringLiteral("RepairStep = '完工'"),
                        QStringLiteral("CheckOverDate = ?"), QStringLiteral("CheckOverID = ?"),
                        QStringLiteral("TesterID = ?"), QStringLiteral("OverDate = ?")};
    QVariantList binds = {c.text(3), c.text(4), c.text(5), c.text(3)};
    const QString letters = QStringLiteral("CIWP");
    for (int i = 0; i < 4; ++i) {
        const QString l = letters.at(i);
        sets << l + QStringLiteral("RepairSumTo = ?") << l + QStringLiteral("PartSumTo = ?")
             << l + QStringLiteral("OtherSumTo = ?") << l + QStringLiteral("SumTo = ?");
        binds << ch.repair[i] << ch.part[i] << ch.other[i] << bills::roundTo(ch.repair[i] + ch.part[i] + ch.other[i], dec.sum);
    }
    c.setResult(setOrder(h, billId, sets.join(QStringLiteral(", ")), binds) ? 0 : kNoOrder);
}

// (10021) user, company, bill id, four unused values, customer share %, customer amount of the
// insurance account, sundry, management, deduction, settler, time, invoice type, invoice number,
// memo, var result: the completed order is settled; each payer's due goes on its receivable.
void repairSettle(Call& c)
{
    StepOrder o;
    sqlite3* h = openStepCall(c, 18, "SrvRepairSettle", kRightSettle, 2, &o);
    if (!h)
        return;
    const qint64 billId = c.integer(2);
    for (int p = 7; p <= 11; ++p)
        if (!isNumber(c, p)) {
            c.setResult(kBadInput);
            return;
        }
    static const char* const kSettleFields[] = {"CPayPPer", "CPayPSumTo", "IncSumTo", "ManageSumTo", "DeductionSumTo"};
    if (!figuresFit(c, {7, 8, 9, 10, 11}, kSettleFields))
        return;
    if (!textsFit(c, {12, 13, 14, 15, 16}) || c.text(12).trimmed().isEmpty()) {
        c.setResult(kBadInput);
        return;
    }
    if (o.step != 3) {
        c.setResult(kWrongStep);
        return;
    }
    const double share = c.real(7);
    if (share < 0 || share > 100) {
        c.setResult(kBadInput);
        return;
    }
    const bills::Decimals dec = bills::Decimals::read(h);
    double due[4] = {};
    store::Stmt q(h, QStringLiteral("SELECT CSumTo, ISumTo, WSumTo, PSumTo FROM AAAABYW WHERE STBillID = ?"));
    q.bind(1, billId);
    if (!q.step()) {
        c.setResult(kNoOrder);
        return;
    }
    for (int i = 0; i < 4; ++i)
        due[i] = q.real(i);
    // The customer takes his share of the insurance account; the insurer owes the rest.
    const double customerOfInsurance = bills::roundTo(share * due[3] / 100, dec.sum);
    const double inc = c.real(9), manage = c.real(10), deduction = c.real(11);
    due[0] = bills::roundTo(due[0] + customerOfInsurance + inc + manage - deduction, dec.sum);
    due[3] = bills::roundTo(due[3] - customerOfInsurance, dec.sum);

    const QString income = bills::systemAccount(h, QStringLiteral("ACCOUNT_MAINTAIN_INCOME_ID"));
    bills::Ledger ledger(h, dec);
    std::vector<bills::Ledger::Row> rows;
    if (const qint64 refused = bookCharges(o, billId, c.text(1), ledger, income, due, rows); refused < 0) {
        c.setResult(refused);
        return;
    }
    // The customer's deposit settles that much of what he owes.
    const double deposit = repairquick::applyDeposit(h, o, billId, c.text(1), ledger, rows);
    if (deposit < 0) {
        c.setResult(kBadInput);
        return;
    }
    QString err;
    if (!ledger.writeAll(rows, &err) ||
        !setOrder(h, billId, QStringLiteral("CSumTo = ROUND(IFNULL(CSumTo, 0) - ?, %1)").arg(dec.sum), {deposit}) ||
        !setOrder(h, billId,
                  QStringLiteral("BillStep = 5, RepairStep = '已结算', CPayPPer = ?, CPayPSumTo = ?, IncSumTo = ?, "
                                 "ManageSumTo = ?, DeductionSumTo = ?, ShouldSumTo = ?, CheckOuterID = ?, CheckOutDate = ?, "
                                 "CheckOutFlag = 1, CInvoiceNo = ?, CheckOutMemo = ?"),
                  {share, customerOfInsurance, inc, manage, deduction, due[0], c.text(12), c.text(13), c.text(15),
                   c.text(16)}) ||
        !md::runQuiet(h, QStringLiteral("UPDATE AAAAABG SET InvoiceType = ?, InvoiceNo = ? WHERE BillID = ?"),
                      {c.text(14), c.text(15), billId})) {
        c.setResult(kNoOrder);
        return;
    }
    c.setResult(0);
}

// A live account without sub-accounts. Read with a statement of its own, so no read stays open
// on the session's connection after the call.
bool accountTakesLines(sqlite3* h, const QString& account)
{
    if (account.trimmed().isEmpty())
        return false;
    store::Stmt q(h, QStringLiteral("SELECT IFNULL(NodeSum, 0), IFNULL(deleted, 0) FROM AAAAAAC WHERE SelfID = ?"));
    q.bind(1, account);
    return q.step() && q.integer(0) == 0 && q.integer(1) == 0;
}

// (10027) user, company, 0, bill id, first-line flag, 0, payer letter, date, account, client,
// cashier, amount, bill type, orientation, var result: one waiting payment line of a settled order.
void repairPayLine(Call& c)
{
    StepOrder o;
    sqlite3* h = openStepCall(c, 15, "SrvRepairPayLine", kRightCashier, 3, &o);
    if (!h)
        return;
    const qint64 billId = c.integer(3);
    const QString letter = c.text(6);
    if ((letter != QLatin1String("C") && letter != QLatin1String("I")) || !isNumber(c, 11) ||
        !accountTakesLines(h, c.text(8))) {
        c.setResult(kNoOrder);
        return;
    }
    static const char* const kPayFields[] = {"SumTo"};
    if (!figuresFit(c, {11}, kPayFields))
        return;
    // A quick order is paid in the same call that settles it, from check-in on.
    const bool settlesToo = o.billType == 255 && o.step >= 1 && o.step <= 3;
    if (c.integer(13) == kPayLineOrientation && o.step != 5 && !settlesToo) {
        c.setResult(kWrongStep);
        return;
    }
    // The first line of a cashier run (flag 1) replaces the lines an earlier run left waiting
    // when its record was refused, so that a second attempt does not book them twice.
    // The deposit's lines (orientation 0) are replaced the same way.
    if (c.integer(4) == 1 && (c.integer(13) == kPayLineOrientation || c.integer(13) == 0) &&
        !md::runQuiet(h, QStringLiteral("DELETE FROM AAAABXI WHERE BillID = ? AND Orientation = ? AND LineState = 0 "
                                        "AND IFNULL(OldAbolish, 'F') = 'F'"),
                      {billId, c.integer(13)})) {
        c.setResult(kNoOrder);
        return;
    }
    const bool ok = md::runQuiet(
        h, QStringLiteral("INSERT INTO AAAABXI(BillID, BillType, Date, CompanyID, AccountID, ClientID, PersonID, SumTo, "
                          "Orientation, LineState, Memo) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
        {billId, o.billType, c.text(7), c.text(1), c.text(8), letter == QLatin1String("C") ? c.text(9) : QString(),
         c.text(10), c.real(11), c.integer(13), letter});
    c.setResult(ok ? 0 : kNoOrder);
}

// (10022) user, company, bill id, '', currency, converted amount, cashier, time, '', client, '',
// '', '', customer total, 0, 0, internal total, card amount, invoice type, invoice number, card
// id, discount flag, stored-value flag, card discount, var result: the waiting payment lines are
// booked (pay accounts +, receivable -) and the stored-value part leaves the card.
void repairCashier(Call& c)
{
    StepOrder o;
    sqlite3* h = openStepCall(c, 25, "SrvRepairCashier", kRightCashier, 2, &o);
    if (!h)
        return;
    const qint64 billId = c.integer(2);
    for (int p : {5, 13, 16, 17})
        if (!isNumber(c, p)) {
            c.setResult(kBadInput);
            return;
        }
    static const char* const kCashierFields[] = {"ConvertSumTo", "CPaySumTo", "IPaySumTo", "CardSumTo"};
    if (!figuresFit(c, {5, 13, 16, 17}, kCashierFields))
        return;
    if (!textsFit(c, {4, 6, 7, 18, 19}) || c.text(6).trimmed().isEmpty()) {
        c.setResult(kBadInput);
        return;
    }
    if (o.step != 5) {
        c.setResult(kWrongStep);
        return;
    }
    const bills::Decimals dec = bills::Decimals::read(h);
    bills::Ledger ledger(h, dec);
    std::vector<bills::Ledger::Row> rows;
    double paidC = 0, paidI = 0;
    // A stored-value line takes the money off the customer's advance receipt, where the card's
    // money lives, rather than adding to it.
    bookWaitingPayLines(h, o, billId, c.text(1), ledger.receive(),
                        bills::systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID")), rows, &paidC, &paidI);
    const double cardAmount = bills::roundTo(c.real(17), dec.sum);
    const qint64 card = c.integer(20);
    const bool storedValue = c.integer(22) != 0 && card > 0 && std::abs(cardAmount) > 0.00001;
    if (storedValue) {
        if (const qint64 refused = takeFromCard(h, card, cardAmount)) {
            c.setResult(refused);
            return;
        }
    }
    QString err;
    if (!ledger.writeAll(rows, &err) ||
        !md::runQuiet(h, QStringLiteral("UPDATE AAAABXI SET LineState = 1 WHERE BillID = ? AND Orientation = ? AND "
                                        "LineState = 0 AND IFNULL(OldAbolish, 'F') = 'F'"),
                      {billId, kPayLineOrientation}) ||
        !setOrder(h, billId,
                  QStringLiteral("BillStep = 7, RepairStep = '已收银', CurrencyName = ?, CurrencySumTo = ?, AccounterID = ?, "
                                 "AccountDate = ?, CPaySumTo = ?, IPaySumTo = ?, CVipPaySumTo = ?"),
                  {c.text(4), c.real(5), c.text(6), c.text(7), bills::roundTo(paidC, dec.sum),
                   bills::roundTo(paidI, dec.sum), storedValue ? cardAmount : 0.0}) ||
        !md::runQuiet(h, QStringLiteral("UPDATE AAAAABG SET InvoiceType = ?, InvoiceNo = ?, VipCardID = ?, VipSaveFlag = ? "
                                        "WHERE BillID = ?"),
                      {c.text(18), c.text(19), storedValue ? card : o.card, storedValue ? 1 : 0, billId})) {
        c.setResult(kNoOrder);
        return;
    }
    c.setResult(0);
}

// (10023) user, company, bill id, bill type, release date, mileage, operator, test driver,
// remark, var result: a settled or paid order leaves the workshop.
void repairRelease(Call& c)
{
    StepOrder o;
    sqlite3* h = openStepCall(c, 10, "SrvRepairRelease", kRightRelease, 2, &o);
    if (!h)
        return;
    const qint64 billId = c.integer(2);
    if (o.billType != c.integer(3)) {
        c.setResult(kNoOrder);
        return;
    }
    if (!isNumber(c, 5) || !textsFit(c, {4, 6, 7, 8}) || c.text(6).trimmed().isEmpty()) {
        c.setResult(kBadInput);
        return;
    }
    if (o.step != 5 && o.step != 7) {
        c.setResult(kWrongStep);
        return;
    }
    const QString date = c.text(4).trimmed().isEmpty() ? nowText() : c.text(4);
    c.setResult(setOrder(h, billId,
                         QStringLiteral("BillStep = 9, RepairStep = '已出厂', OutDate = ?, OutMileage = ?, OuterID = ?, "
                                        "AccountMemo = ?"),
                         {date, c.real(5), c.text(6), c.text(8)})
                    ? 0
                    : kNoOrder);
}

// ---- conversion and reversals (10020) -------------------------------------------------------------

qint64 undoCompletion(sqlite3* h, const StepOrder& o, qint64 billId)
{
    if (o.step != 3)
        return kWrongStep;
    QStringList sets = {QStringLiteral("BillStep = 2"), QStringLiteral("RepairStep = '接车'"),
                        QStringLiteral("CheckOverDate = ''"), QStringLiteral("CheckOverID = ''"),
                        QStringLiteral("TesterID = ''")};
    for (const QChar l : QStringLiteral("CIWP"))
        sets << QString(l) + QStringLiteral("RepairSumTo = 0") << QString(l) + QStringLiteral("PartSumTo = 0")
             << QString(l) + QStringLiteral("OtherSumTo = 0") << QString(l) + QStringLiteral("SumTo = 0");
    return setOrder(h, billId, sets.join(QStringLiteral(", ")), {}) ? 0 : kNoOrder;
}

qint64 undoSettlement(sqlite3* h, const StepOrder& o, qint64 billId)
{
    if (o.step != 5)
        return kWrongStep;
    if (monthClosedFor(h, o))
        return kClosedMonth;
    return redCopyRows(h, o, billId, kSettleRows) &&
                   setOrder(h, billId, QStringLiteral("CSumTo = IFNULL(CSumTo, 0) + IFNULL(BookSumTo, 0)"), {}) &&
                   setOrder(h, billId,
                            QStringLiteral("BillStep = 3, RepairStep = '完工', ShouldSumTo = 0, CheckOuterID = '', "
                                           "CheckOutDate = '', CheckOutFlag = 0, UnCheckOutDate = ?"),
                            {nowText()})
               ? 0
               : kNoOrder;
}

qint64 undoCashier(sqlite3* h, const StepOrder& o, qint64 billId)
{
    if (o.step != 7)
        return kWrongStep;
    if (monthClosedFor(h, o))
        return kClosedMonth;
    if (o.card > 0 && std::abs(o.cardPaid) > 0.00001 &&
        !md::runQuiet(h, QStringLiteral("UPDATE AAAAACW SET BalanceMoney = BalanceMoney + ? WHERE CardID = ?"),
                      {o.cardPaid, o.card}))
        return kNoOrder;
    return redCopyRows(h, o, billId, kCashierRows) &&
                   md::runQuiet(h, QStringLiteral("UPDATE AAAABXI SET OldAbolish = 'T' WHERE BillID = ? AND Orientation = ? "
                                                  "AND IFNULL(OldAbolish, 'F') = 'F'"),
                                {billId, kPayLineOrientation}) &&
                   setOrder(h, billId,
                            QStringLiteral("BillStep = 5, RepairStep = '已结算', AccounterID = '', AccountDate = '', "
                                           "CPaySumTo = 0, IPaySumTo = 0, CVipPaySumTo = 0"),
                            {})
               ? 0
               : kNoOrder;
}

qint64 undoRelease(sqlite3* h, const StepOrder& o, qint64 billId)
{
    if (o.step != 9)
        return kWrongStep;
    if (o.billType == 253 || o.billType == 254)
        return repairquick::undoClaimConfirm(h, o, billId);
    if (o.billType == 255 && repairquick::settledAndCashed(h, billId))
        return repairquick::undoSettleCash(h, o, billId);
    // Back to the step before release: paid when the cashier booked the order, else settled.
    store::Stmt q(h, QStringLiteral("SELECT IFNULL(AccounterID, '') <> '' FROM AAAABYW WHERE STBillID = ?"));
    q.bind(1, billId);
    const bool paid = q.step() && q.integer(0) != 0;
    return setOrder(h, billId, QStringLiteral("BillStep = ?, RepairStep = ?, OutDate = '', OuterID = ''"),
                    {paid ? 7 : 5, paid ? QStringLiteral("已收银") : QStringLiteral("已结算")})
               ? 0
               : kNoOrder;
}

// (10020) user, company, bill id, operation, var result. Operations: 0 the quotation becomes a
// work order, 1-4 the reversals of completion, settlement, cashier and release, 5 and 6 the
// check-in and completion findings into repair items, 7 the accessory list onto the order, 8 the
// completion findings as the car's next reminders.
void repairStep(Call& c)
{
    md::requireArgs(c, 5, "SrvRepairStep");
    c.requireOwnUser(0);
    const qint64 op = c.integer(3);
    // 5 and 6 take the check-in or completion findings into the repair items.
    // 8 adds maintenance plans, which needs the right to add them.
    static const int rights[] = {kRightCheckIn, kRightUndoComplete, kRightUndoSettle, kRightUndoCashier, kRightUndoRelease,
                                 kRightCheckIn, kRightCheckIn,      kRightCheckIn,    repairsrv::kRightPlan};
    if (op < 0 || op > 8) {
        c.setResult(kNoOrder);
        return;
    }
    md::requireRight(c, rights[op], op == 8 ? 2 : 1);
    sqlite3* h = md::requireDb(c).handle();
    const qint64 billId = c.integer(2);
    const StepOrder o = loadStepOrder(h, billId);
    if (!o.found) {
        c.setResult(kNoOrder);
        return;
    }
    qint64 result = kNoOrder;
    switch (op) {
    case 0:
        result = o.step != 1 ? kWrongStep : setStep(h, billId, 2, QStringLiteral("接车")) ? 0 : kNoOrder;
        break;
    case 1: result = undoCompletion(h, o, billId); break;
    case 2: result = undoSettlement(h, o, billId); break;
    case 3: result = undoCashier(h, o, billId); break;
    case 4: result = undoRelease(h, o, billId); break;
    case 5:
    case 6: result = repairquick::findingsToItems(h, o, billId, op == 6); break;
    case 7: result = repairquick::accessoriesFromList(h, o, billId); break;
    case 8: result = repairquick::findingsToReminders(h, billId); break;
    }
    c.setResult(result);
}

} // namespace server::repairsteps

namespace server {

void registerRepairStepMethods()
{
    using namespace repairsteps;
    Registry& r = Registry::instance();
    r.add({10019, QStringLiteral("SrvRepairComplete"), Access::Operator, Tx::Write, repairComplete});
    r.add({10020, QStringLiteral("SrvRepairStep"), Access::Operator, Tx::Write, repairStep});
    r.add({10021, QStringLiteral("SrvRepairSettle"), Access::Operator, Tx::Write, repairSettle});
    r.add({10022, QStringLiteral("SrvRepairCashier"), Access::Operator, Tx::Write, repairCashier});
    r.add({10023, QStringLiteral("SrvRepairRelease"), Access::Operator, Tx::Write, repairRelease});
    r.add({10027, QStringLiteral("SrvRepairPayLine"), Access::Operator, Tx::Write, repairPayLine});
}

} // namespace server
