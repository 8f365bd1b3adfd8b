// The quick order's settle-and-cash (10186): completion, settlement, the waiting payment lines and
// release in one call, with its reversal as a whole; and the customer's deposit on an order
// (10028), booked as an advance receipt and taken off the customer's due at settlement. Money
// moves here as in the step methods: each payer's due on its receivable, the payment lines into
// their accounts, the stored-value part off the card, and every reversal by a red copy. Also the
// confirmation of a warranty or insurance claim (10042) with its reversal, and the settlement data
// a reimbursement order restates (10040).
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/repair/repair_steps.h"
#include "server/store/Db.h"

#include <cmath>

namespace server::repairquick {

using namespace repairsteps;

constexpr int kQuickType = 255;
// The deposit's journal rows and its lines in AAAABXI (LineState 0 waiting, 1 booked).
constexpr int kDepositRows = 3;
constexpr int kDepositLines = 0;
// CheckOutFlag of an order settled and paid in one call.
constexpr int kSettledAndCashed = 2;

bool quickZero(double v)
{
    return std::abs(v) < 0.00001;
}

bool settledAndCashed(sqlite3* h, qint64 billId)
{
    store::Stmt q(h, QStringLiteral("SELECT IFNULL(CheckOutFlag, 0) FROM AAAABYW WHERE STBillID = ?"));
    q.bind(1, billId);
    return q.step() && q.integer(0) == kSettledAndCashed;
}

double storedDeposit(sqlite3* h, qint64 billId)
{
    store::Stmt q(h, QStringLiteral("SELECT IFNULL(BookSumTo, 0) FROM AAAABYW WHERE STBillID = ?"));
    q.bind(1, billId);
    return q.step() ? q.real(0) : 0.0;
}

double applyDeposit(sqlite3* h, const StepOrder& o, qint64 billId, const QString& company, const bills::Ledger& ledger,
                    std::vector<bills::Ledger::Row>& rows)
{
    const double deposit = bills::roundTo(storedDeposit(h, billId), bills::Decimals::read(h).sum);
    if (quickZero(deposit))
        return 0;
    if (o.cClient.isEmpty())
        return -1;
    const QString advance = bills::systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"));
    rows.push_back(journalRow(o, billId, company, ledger.receive(), o.cClient, -deposit, kSettleRows));
    rows.push_back(journalRow(o, billId, company, advance, o.cClient, -deposit, kSettleRows));
    return deposit;
}

// (10186) user, company, bill id, bill type, customer amount of the insurance account, customer
// share %, sundry, management, deduction, '', currency, converted amount, cashier, time, '',
// client, '', '', '', customer total, 0, 0, internal total, card amount, invoice type, invoice
// number, card id, discount flag, stored-value flag, card discount, in-mileage, var result: the
// checked-in quick order is completed, settled, paid by its waiting payment lines and released.
// The customer's due takes his share of the insurance account, the sundry and management charges
// and the deduction, and the deposit he paid comes off it from his advance receipt.
void repairSettleCash(Call& c)
{
    StepOrder o;
    sqlite3* h = repairsteps::openStepCall(c, 32, "SrvRepairSettleCash", kRightRelease, 2, &o);
    if (!h)
        return;
    const qint64 billId = c.integer(2);
    if (o.billType != c.integer(3) || o.billType != kQuickType) {
        c.setResult(kNoOrder);
        return;
    }
    for (int p : {4, 5, 6, 7, 8, 11, 19, 22, 23, 29, 30})
        if (!repairsteps::isNumber(c, p)) {
            c.setResult(kBadInput);
            return;
        }
    static const char* const kQuickFields[] = {"CPayPSumTo", "CPayPPer", "IncSumTo", "ManageSumTo", "DeductionSumTo",
                                               "ConvertSumTo", "CPaySumTo", "IPaySumTo", "CardSumTo", "CardDiscount",
                                               "InMileage"};
    if (!repairsteps::figuresFit(c, {4, 5, 6, 7, 8, 11, 19, 22, 23, 29, 30}, kQuickFields))
        return;
    if (!repairsteps::textsFit(c, {9, 10, 12, 13, 14, 15, 16, 17, 18, 24, 25}) || c.text(12).trimmed().isEmpty()) {
        c.setResult(kBadInput);
        return;
    }
    if (o.step < 1 || o.step > 3) {
        c.setResult(kWrongStep);
        return;
    }
    const double share = c.real(5);
    if (share < 0 || share > 100) {
        c.setResult(kBadInput);
        return;
    }
    const bills::Decimals dec = bills::Decimals::read(h);
    const repairsteps::Charges ch = repairsteps::chargesOf(h, billId, dec.sum);
    double base[4], due[4];
    for (int i = 0; i < 4; ++i)
        due[i] = base[i] = bills::roundTo(ch.repair[i] + ch.part[i] + ch.other[i], dec.sum);
    const double customerOfInsurance = bills::roundTo(share * base[3] / 100, dec.sum);
    const double inc = c.real(6), manage = c.real(7), deduction = c.real(8);
    due[0] = bills::roundTo(base[0] + customerOfInsurance + inc + manage - deduction, dec.sum);
    due[3] = bills::roundTo(base[3] - customerOfInsurance, dec.sum);

    bills::Ledger ledger(h, dec);
    const QString company = c.text(1);
    const QString income = bills::systemAccount(h, QStringLiteral("ACCOUNT_MAINTAIN_INCOME_ID"));
    const QString advance = bills::systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"));
    std::vector<bills::Ledger::Row> rows;
    if (const qint64 refused = repairsteps::bookCharges(o, billId, company, ledger, income, due, rows); refused < 0) {
        c.setResult(refused);
        return;
    }
    // The deposit held as the customer's advance settles that much of his receivable.
    const double deposit = applyDeposit(h, o, billId, company, ledger, rows);
    if (deposit < 0) {
        c.setResult(kBadInput);
        return;
    }
    const double customerDue = bills::roundTo(due[0] - deposit, dec.sum);
    double paidC = 0, paidI = 0;
    bookWaitingPayLines(h, o, billId, company, ledger.receive(), advance, rows, &paidC, &paidI);
    paidC = bills::roundTo(paidC, dec.sum);
    paidI = bills::roundTo(paidI, dec.sum);
    // The totals the dialog names are the lines it sent: a line lost on the way books nothing.
    if (std::abs(paidC - c.real(19)) > 0.005 || std::abs(paidI - c.real(22)) > 0.005) {
        c.setResult(kBadInput);
        return;
    }
    const double cardAmount = bills::roundTo(c.real(23), dec.sum);
    const qint64 card = c.integer(26);
    const bool storedValue = c.integer(28) != 0 && card > 0 && !quickZero(cardAmount);
    if (storedValue) {
        if (const qint64 refused = takeFromCard(h, card, cardAmount)) {
            c.setResult(refused);
            return;
        }
    }
    QStringList sets;
    QVariantList binds;
    const QString letters = QStringLiteral("CIWP");
    for (int i = 0; i < 4; ++i) {
        const QString l = letters.at(i);
        sets << l + QStringLiteral("RepairSumTo = ?") << l + QStringLiteral("PartSumTo = ?")
             << l + QStringLiteral("OtherSumTo = ?") << l + QStringLiteral("SumTo = ?");
        binds << ch.repair[i] << ch.part[i] << ch.other[i] << (i == 0 ? customerDue : base[i]);
    }
    const QString time = c.text(13).trimmed().isEmpty() ? repairsteps::nowText() : c.text(13);
    sets << QStringLiteral("BillStep = 9") << QStringLiteral("RepairStep = '已出厂'")
         << QStringLiteral("CheckOverDate = CASE WHEN IFNULL(CheckOverDate, '') = '' THEN ? ELSE CheckOverDate END")
         << QStringLiteral("OverDate = CASE WHEN IFNULL(OverDate, '') = '' THEN ? ELSE OverDate END")
         << QStringLiteral("CPayPPer = ?") << QStringLiteral("CPayPSumTo = ?") << QStringLiteral("IncSumTo = ?")
         << QStringLiteral("ManageSumTo = ?") << QStringLiteral("DeductionSumTo = ?") << QStringLiteral("ShouldSumTo = ?")
         << QStringLiteral("CheckOuterID = ?") << QStringLiteral("CheckOutDate = ?") << QStringLiteral("CheckOutFlag = ?")
         << QStringLiteral("CurrencyName = ?") << QStringLiteral("CurrencySumTo = ?") << QStringLiteral("AccounterID = ?")
         << QStringLiteral("AccountDate = ?") << QStringLiteral("CPaySumTo = ?") << QStringLiteral("IPaySumTo = ?")
         << QStringLiteral("CVipPaySumTo = ?") << QStringLiteral("OutDate = ?") << QStringLiteral("OuterID = ?")
         << QStringLiteral("OutMileage = ?");
    binds << time << time << share << customerOfInsurance << inc << manage << deduction << due[0] << c.text(12) << time
          << kSettledAndCashed << c.text(10) << c.real(11) << c.text(12) << time << paidC << paidI
          << (storedValue ? cardAmount : 0.0) << time << c.text(12) << c.real(30);
    QString err;
    if (!ledger.writeAll(rows, &err) ||
        !md::runQuiet(h, QStringLiteral("UPDATE AAAABXI SET LineState = 1 WHERE BillID = ? AND Orientation = ? AND "
                                        "LineState = 0 AND IFNULL(OldAbolish, 'F') = 'F'"),
                      {billId, kPayLineOrientation}) ||
        !repairsteps::setOrder(h, billId, sets.join(QStringLiteral(", ")), binds) ||
        !md::runQuiet(h, QStringLiteral("UPDATE AAAAABG SET InvoiceType = ?, InvoiceNo = ?, VipCardID = ?, VipSaveFlag = ? "
                                        "WHERE BillID = ?"),
                      {c.text(24), c.text(25), storedValue ? card : o.card, storedValue ? 1 : 0, billId})) {
        c.setResult(kNoOrder);
        return;
    }
    c.setResult(0);
}

qint64 undoSettleCash(sqlite3* h, const StepOrder& o, qint64 billId)
{
    if (repairsteps::monthClosedFor(h, o))
        return kClosedMonth;
    if (o.card > 0 && !quickZero(o.cardPaid) &&
        !md::runQuiet(h, QStringLiteral("UPDATE AAAAACW SET BalanceMoney = BalanceMoney + ? WHERE CardID = ?"),
                      {o.cardPaid, o.card}))
        return kNoOrder;
    QStringList sets = {QStringLiteral("BillStep = 2"), QStringLiteral("RepairStep = '接车'"),
                        QStringLiteral("CheckOverDate = ''"), QStringLiteral("OverDate = ''"),
                        QStringLiteral("CPayPPer = 0"), QStringLiteral("CPayPSumTo = 0"), QStringLiteral("IncSumTo = 0"),
                        QStringLiteral("ManageSumTo = 0"), QStringLiteral("DeductionSumTo = 0"),
                        QStringLiteral("ShouldSumTo = 0"), QStringLiteral("CheckOuterID = ''"),
                        QStringLiteral("CheckOutDate = ''"), QStringLiteral("CheckOutFlag = 0"),
                        QStringLiteral("UnCheckOutDate = ?"), QStringLiteral("AccounterID = ''"),
                        QStringLiteral("AccountDate = ''"), QStringLiteral("CPaySumTo = 0"), QStringLiteral("IPaySumTo = 0"),
                        QStringLiteral("CVipPaySumTo = 0"), QStringLiteral("OutDate = ''"), QStringLiteral("OuterID = ''")};
    for (const QChar l : QStringLiteral("CIWP"))
        sets << QString(l) + QStringLiteral("RepairSumTo = 0") << QString(l) + QStringLiteral("PartSumTo = 0")
             << QString(l) + QStringLiteral("OtherSumTo = 0") << QString(l) + QStringLiteral("SumTo = 0");
    return repairsteps::redCopyRows(h, o, billId, kSettleRows) && repairsteps::redCopyRows(h, o, billId, kCashierRows) &&
                   md::runQuiet(h, QStringLiteral("UPDATE AAAABXI SET OldAbolish = 'T' WHERE BillID = ? AND Orientation = ? "
                                                  "AND IFNULL(OldAbolish, 'F') = 'F'"),
                                {billId, kPayLineOrientation}) &&
                   repairsteps::setOrder(h, billId, sets.join(QStringLiteral(", ")), {repairsteps::nowText()})
               ? 0
               : kNoOrder;
}

// (10028) user, company, bill id, bill type, var result: the deposit lines just sent (10027 with
// orientation 0) become the order's whole deposit. The deposit booked before is reversed by a red
// copy, the new lines go into their accounts and onto the customer's advance receipt, and the
// order's BookSumTo is their total. Only before settlement; not in a closed month.
void finishRepairDeposit(Call& c)
{
    StepOrder o;
    sqlite3* h = repairsteps::openStepCall(c, 5, "SrvFinishRepairDeposit", kRightCashier, 2, &o);
    if (!h)
        return;
    const qint64 billId = c.integer(2);
    if (o.billType != c.integer(3)) {
        c.setResult(kNoOrder);
        return;
    }
    if (o.step < 1 || o.step > 3) {
        c.setResult(kWrongStep);
        return;
    }
    if (repairsteps::monthClosedFor(h, o)) {
        c.setResult(kClosedMonth);
        return;
    }
    if (o.cClient.isEmpty()) {
        c.setResult(kBadInput);
        return;
    }
    const bills::Decimals dec = bills::Decimals::read(h);
    bills::Ledger ledger(h, dec);
    const QString advance = bills::systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"));
    std::vector<bills::Ledger::Row> rows;
    double total = 0;
    {
        store::Stmt q(h, QStringLiteral("SELECT AccountID, SumTo FROM AAAABXI WHERE BillID = ? AND Orientation = ? AND "
                                        "LineState = 0 AND IFNULL(OldAbolish, 'F') = 'F'"));
        q.bindAll({billId, kDepositLines});
        while (q.step()) {
            const double sum = q.real(1);
            total += sum;
            rows.push_back(repairsteps::journalRow(o, billId, c.text(1), q.text(0), o.cClient, sum, kDepositRows));
            rows.push_back(repairsteps::journalRow(o, billId, c.text(1), advance, o.cClient, sum, kDepositRows));
        }
    }
    total = bills::roundTo(total, dec.sum);
    QString err;
    if (!repairsteps::redCopyRows(h, o, billId, kDepositRows) ||
        !md::runQuiet(h, QStringLiteral("UPDATE AAAABXI SET OldAbolish = 'T' WHERE BillID = ? AND Orientation = ? AND "
                                        "LineState = 1 AND IFNULL(OldAbolish, 'F') = 'F'"),
                      {billId, kDepositLines}) ||
        !ledger.writeAll(rows, &err) ||
        !md::runQuiet(h, QStringLiteral("UPDATE AAAABXI SET LineState = 1 WHERE BillID = ? AND Orientation = ? AND "
                                        "LineState = 0 AND IFNULL(OldAbolish, 'F') = 'F'"),
                      {billId, kDepositLines}) ||
        !repairsteps::setOrder(h, billId, QStringLiteral("BookSumTo = ?"), {total})) {
        c.setResult(kNoOrder);
        return;
    }
    c.setResult(0);
}

// ---- findings into repair items (10020, operations 5 and 6) -------------------------------------

qint64 findingsToItems(sqlite3* h, const StepOrder& o, qint64 billId, bool completion)
{
    if (o.step < 1 || o.step > 3)
        return kWrongStep;
    // A finding that names a repair item becomes a line of it, once: an item already on the order
    // is not added again. Completion findings carry no quantity or class: one unit, the customer's.
    const QString sql = completion
        ? QStringLiteral("INSERT INTO AAAABXQ(BillID, BillType, Date, CompanyID, RepairID, RepairName, AccountTypeID, "
                         "Quantity, Price, SumTo, Discount, DiscountPrice, DiscountSumTo, TroubleID, TroubleReason) "
                         "SELECT ?, ?, ?, '', L.RepairID, IFNULL(R.LongName, ''), IFNULL((SELECT MIN(IndexID) FROM AAAABXD "
                         "WHERE UPPER(SUBSTR(IFNULL(AccountCode, ''), 1, 1)) = 'C'), 0), 1, 0, 0, 1, 0, 0, "
                         "IFNULL(L.TroubleID, 0), IFNULL(L.TroubleReason, '') FROM AAAABYO L LEFT JOIN AAAACAI R ON "
                         "R.IndexID = L.RepairID WHERE L.BillID = ? AND IFNULL(L.RepairID, 0) <> 0 AND L.RepairID NOT IN "
                         "(SELECT IFNULL(RepairID, 0) FROM AAAABXQ WHERE BillID = ?) GROUP BY L.RepairID")
        : QStringLiteral("INSERT INTO AAAABXQ(BillID, BillType, Date, CompanyID, RepairID, RepairName, AccountTypeID, "
                         "Quantity, Price, SumTo, Discount, DiscountPrice, DiscountSumTo, TroubleID, TroubleReason) "
                         "SELECT ?, ?, ?, '', L.RepairID, IFNULL(R.LongName, ''), IFNULL(L.AccountTypeID, 0), "
                         "IFNULL(L.Quantity, 0), IFNULL(L.Price, 0), IFNULL(L.SumTo, 0), IFNULL(NULLIF(L.Discount, 0), 1), "
                         "IFNULL(L.Price, 0) * IFNULL(NULLIF(L.Discount, 0), 1), IFNULL(L.SumTo, 0) * "
                         "IFNULL(NULLIF(L.Discount, 0), 1), IFNULL(L.TroubleID, 0), IFNULL(L.TroubleReason, '') FROM "
                         "AAAABXM L LEFT JOIN AAAACAI R ON R.IndexID = L.RepairID WHERE L.BillID = ? AND "
                         "IFNULL(L.RepairID, 0) <> 0 AND L.RepairID NOT IN (SELECT IFNULL(RepairID, 0) FROM AAAABXQ WHERE "
                         "BillID = ?) GROUP BY L.RepairID");
    return md::runQuiet(h, sql, {billId, o.billType, o.date, billId, billId}) ? 0 : kNoOrder;
}

// ---- the accessory list and the next reminders (10020, operations 7 and 8) ----------------------

qint64 accessoriesFromList(sqlite3* h, const StepOrder& o, qint64 billId)
{
    if (o.step < 1 || o.step > 3)
        return kWrongStep;
    // The accessory list (随车附件) comes onto the order, each accessory once: one of them, not yet
    // ticked as brought along; one already on the order by its code or name is not added again.
    return md::runQuiet(h,
                        QStringLiteral("INSERT INTO AAAABYK(BillID, BillType, Date, CompanyID, AdjunctCode, AdjunctName, "
                                       "IsAdjunct, Quantity, Condition) SELECT ?, ?, ?, '', IFNULL(A.CodeName, ''), "
                                       "IFNULL(A.LongName, ''), '0', 1, '' FROM AAAAADX A WHERE A.TableName = 'AdjunctInfo' "
                                       "AND NOT EXISTS (SELECT 1 FROM AAAABYK L WHERE L.BillID = ? AND "
                                       "((IFNULL(A.CodeName, '') <> '' AND L.AdjunctCode = A.CodeName) OR "
                                       "(IFNULL(A.LongName, '') <> '' AND L.AdjunctName = A.LongName))) "
                                       "ORDER BY A.CodeName, A.IndexID"),
                        {billId, o.billType, o.date, billId})
               ? 0
               : kNoOrder;
}

qint64 findingsToReminders(sqlite3* h, qint64 billId)
{
    // A completion finding that names a repair item and advises a date becomes a maintenance plan
    // of the order's car for that date and the advised mileage, once: a plan of the car for the
    // same item and date that is not yet taken is not added again.
    return md::runQuiet(h,
                        QStringLiteral("INSERT INTO AAAABZQ(CarID, RepairID, PlanDate, PlanMileage, StandMileage, IsAppoint, "
                                       "ApplyBillID, Quantity, SumTo, Memo, PlanType, VinNumber, pLongName, cLongName, "
                                       "CarTypeName, Telephone, MovePhone, rCodeName, rLongName, Number) "
                                       "SELECT CAST(Y.CarID AS TEXT), L.RepairID, SUBSTR(L.AdviseDate, 1, 10), "
                                       "MAX(IFNULL(L.AdviseMileage, 0)), 0, 0, 0, 1, 0, IFNULL(L.CheckOverName, ''), 0, "
                                       "IFNULL(CAR.VINNumber, ''), IFNULL(CAR.LongName, ''), IFNULL(CAR.cLongName, ''), "
                                       "IFNULL(CAR.CarTypeName, ''), IFNULL(CAR.Telephone, ''), IFNULL(CAR.Movephone, ''), "
                                       "IFNULL(R.CodeName, ''), IFNULL(R.LongName, ''), IFNULL(B.Number, '') "
                                       "FROM AAAABYO L JOIN AAAABYW Y ON Y.STBillID = L.BillID JOIN AAAAABG B ON B.BillID = "
                                       "L.BillID JOIN AAAABZI CAR ON CAR.IndexID = Y.CarID JOIN AAAACAI R ON R.IndexID = "
                                       "L.RepairID WHERE L.BillID = ? AND DATE(SUBSTR(L.AdviseDate, 1, 10)) IS NOT NULL AND "
                                       "NOT EXISTS (SELECT 1 FROM AAAABZQ P WHERE P.CarID = CAST(Y.CarID AS TEXT) AND "
                                       "P.RepairID = L.RepairID AND SUBSTR(P.PlanDate, 1, 10) = SUBSTR(L.AdviseDate, 1, 10) "
                                       "AND IFNULL(P.ApplyBillID, 0) = 0 AND IFNULL(P.deleted, 0) = 0) "
                                       "GROUP BY L.RepairID, SUBSTR(L.AdviseDate, 1, 10)"),
                        {billId})
               ? 0
               : kNoOrder;
}

// ---- claims and reimbursements ----------------------------------------------------------------

// The payer letter a claim order collects for: W the warranty claim, P the insurance claim.
QChar claimLetter(int billType)
{
    return billType == 253 ? QLatin1Char('W') : QLatin1Char('P');
}

struct ClaimRow {
    qint64 source = 0;
    double confirmed = 0, onSource = 0;
    QString wClient, pClient;
};

ClaimRow loadClaimRow(sqlite3* h, qint64 billId, QChar letter)
{
    ClaimRow r;
    store::Stmt q(h, QStringLiteral("SELECT IFNULL(RepairBillID, 0), IFNULL(ConfirmSumTo, 0), IFNULL(%1PaySumTo, 0), "
                                    "IFNULL(WClientID, ''), IFNULL(PClientID, '') FROM AAAABYW WHERE STBillID = ?")
                         .arg(letter));
    q.bind(1, billId);
    if (q.step()) {
        r.source = q.integer(0);
        r.confirmed = q.real(1);
        r.onSource = q.real(2);
        r.wClient = q.text(3);
        r.pClient = q.text(4);
    }
    return r;
}

// (10042) user, company, bill id, bill type, confirmation time, operator, mode (0 confirm, 1
// reject, the latter for insurance claims only), var result. A confirmation acknowledges the
// claim's ConfirmSumTo as what the payer takes of the source order: it goes into the source's
// paid amount of that payer (and into the claim's own, which the reversal takes back). A
// rejection confirms nothing. Either leaves the claim at step 9.
void confirmClaim(Call& c)
{
    md::requireArgs(c, 8, "SrvConfirmClaim");
    c.requireOwnUser(0);
    const int billType = int(c.integer(3));
    if (billType != 253 && billType != 254) {
        c.setResult(kNoOrder);
        return;
    }
    md::requireBillRight(c, billType, 1);
    sqlite3* h = md::requireDb(c).handle();
    const qint64 billId = c.integer(2);
    const StepOrder o = loadStepOrder(h, billId);
    const int mode = int(c.integer(6));
    if (!o.found || o.billType != billType || (mode != 0 && mode != 1) || (mode == 1 && billType != 254)) {
        c.setResult(kNoOrder);
        return;
    }
    if (!textsFit(c, {4, 5}) || c.text(5).trimmed().isEmpty()) {
        c.setResult(kBadInput);
        return;
    }
    if (o.step == 9) {
        c.setResult(kWrongStep);
        return;
    }
    const QChar letter = claimLetter(billType);
    const ClaimRow claim = loadClaimRow(h, billId, letter);
    if ((billType == 253 ? claim.wClient : claim.pClient).isEmpty()) {
        c.setResult(billType == 253 ? -303 : -302);
        return;
    }
    const double amount = mode == 0 ? claim.confirmed : 0.0;
    if (mode == 0 && quickZero(amount)) {
        c.setResult(kBadInput);
        return;
    }
    const StepOrder source = loadStepOrder(h, claim.source);
    if (!source.found) {
        c.setResult(kNoOrder);
        return;
    }
    const QString time = c.text(4).trimmed().isEmpty() ? nowText() : c.text(4);
    const QString paid = QString(letter) + QStringLiteral("PaySumTo");
    if (!setOrder(h, claim.source, QStringLiteral("%1 = IFNULL(%1, 0) + ?").arg(paid), {amount}) ||
        !setOrder(h, billId,
                  QStringLiteral("BillStep = 9, RepairStep = '已确认', ConfirmDate = ?, ConfirmerID = ?, %1 = ?, InsureState = ?")
                      .arg(paid),
                  {time, c.text(5), amount, mode == 1 ? QStringLiteral("拒赔") : QString()})) {
        c.setResult(kNoOrder);
        return;
    }
    c.setResult(0);
}

qint64 undoClaimConfirm(sqlite3* h, const StepOrder& o, qint64 billId)
{
    if (o.step != 9)
        return kWrongStep;
    if (monthClosedFor(h, o))
        return kClosedMonth;
    // A posted receipt that settles the claim holds the money it confirmed: that receipt is
    // reversed first.
    store::Stmt receipts(h, QStringLiteral("SELECT COUNT(*) FROM (SELECT GatheringBillID FROM AAAAADD WHERE BillID = ?1 AND "
                                           "IFNULL(InvMode, '') <> 'I' UNION ALL SELECT GatheringBillID FROM AAAACDH WHERE "
                                           "BillID = ?1 AND IFNULL(InvMode, '') <> 'I') l JOIN AAAAABG g ON "
                                           "g.BillID = l.GatheringBillID WHERE g.Draft = 2 AND IFNULL(g.OldAbolish, 'F') NOT IN "
                                           "('T', '1') AND IFNULL(g.Abolish, 'F') NOT IN ('T', '1')"));
    receipts.bind(1, billId);
    if (receipts.step() && receipts.integer(0) > 0)
        return kReceiptMade;
    const QChar letter = claimLetter(o.billType);
    const ClaimRow claim = loadClaimRow(h, billId, letter);
    const QString paid = QString(letter) + QStringLiteral("PaySumTo");
    return (claim.source == 0 || setOrder(h, claim.source, QStringLiteral("%1 = IFNULL(%1, 0) - ?").arg(paid), {claim.onSource})) &&
                   setOrder(h, billId,
                            QStringLiteral("BillStep = 2, RepairStep = '未确认', ConfirmDate = '', ConfirmerID = '', %1 = 0, "
                                           "InsureState = ''")
                                .arg(paid),
                            {})
               ? 0
               : kNoOrder;
}

// (10040) user, company, bill id, settlement time, sundry, management, deduction, deposit, paid
// (floats), cashier time, invoice number, invoice type, var result: the client-account
// settlement data a reimbursement order restates; it books nothing.
void saveRepayCharges(Call& c)
{
    md::requireArgs(c, 13, "SrvSaveRepayCharges");
    c.requireOwnUser(0);
    md::requireBillRight(c, 252, 1);
    sqlite3* h = md::requireDb(c).handle();
    const qint64 billId = c.integer(2);
    const StepOrder o = loadStepOrder(h, billId);
    if (!o.found || o.billType != 252) {
        c.setResult(kNoOrder);
        return;
    }
    for (int p = 4; p <= 8; ++p)
        if (!isNumber(c, p)) {
            c.setResult(kBadInput);
            return;
        }
    if (!textsFit(c, {3, 9, 10, 11})) {
        c.setResult(kBadInput);
        return;
    }
    if (!setOrder(h, billId,
                  QStringLiteral("CheckOutDate = ?, IncSumTo = ?, ManageSumTo = ?, DeductionSumTo = ?, BookSumTo = ?, "
                                 "CPaySumTo = ?, AccountDate = ?"),
                  {c.text(3), c.real(4), c.real(5), c.real(6), c.real(7), c.real(8), c.text(9)}) ||
        !md::runQuiet(h, QStringLiteral("UPDATE AAAAABG SET InvoiceNo = ?, InvoiceType = ? WHERE BillID = ?"),
                      {c.text(10), c.text(11), billId})) {
        c.setResult(kNoOrder);
        return;
    }
    c.setResult(0);
}

} // namespace server::repairquick

namespace server {

void registerRepairQuickMethods()
{
    using namespace repairquick;
    Registry& r = Registry::instance();
    r.add({10186, QStringLiteral("SrvRepairSettleCash"), Access::Operator, Tx::Write, repairSettleCash});
    r.add({10028, QStringLiteral("SrvFinishRepairDeposit"), Access::Operator, Tx::Write, finishRepairDeposit});
    r.add({10042, QStringLiteral("SrvConfirmClaim"), Access::Operator, Tx::Write, confirmClaim});
    r.add({10040, QStringLiteral("SrvSaveRepayCharges"), Access::Operator, Tx::Write, saveRepayCharges});
}

} // namespace server
