// Posting of the money bills (receipts, payments, expenses, income, bank moves, staff loans,
// fixed assets, prepaid expenses, account adjustments, salaries, invoices). The client's lines
// go into the account journal as they are, each amount in its account's natural sign; the one
// counter account of the bill type (the partner's receivable or payable, an advance, the
// prepaid-expense or depreciation account) takes what makes the bill balance, so that
// Σ sign × amount = 0 holds for every posted bill. A type without a counter must balance by
// its own lines, else the post is refused with -8.
#include "server/posting/Ledger.h"
#include "server/posting/Posting.h"

#include "server/store/Db.h"

#include <QDateTime>
#include <cmath>
#include <sqlite3.h>

namespace server::bills {

namespace moneypost {
namespace {

bool inSet(int t, std::initializer_list<int> set)
{
    for (int v : set)
        if (v == t)
            return true;
    return false;
}

struct MoneyHead {
    qint64 billId = 0;
    int type = 0;
    bool staged = false;
    bool prepare = false;
    qint64 cardId = 0;  // a member card's top-up or withdrawal
    bool cardIssue = false; // the stored-value flag: the first value of a card just issued
    QString date, company, client, payee, person;
};

bool readMoneyHead(sqlite3* h, qint64 billId, MoneyHead* m)
{
    // Account sets older than the advance flag have no column for it.
    const bool flagged = sqlite3_table_column_metadata(h, "main", "AAAAABG", "IsPrepareBill", nullptr, nullptr, nullptr, nullptr,
                                                       nullptr) == SQLITE_OK;
    store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT BillType, StageID IS NOT NULL, Date, CompanyID, ClientID, PayeeID, PersonID, "
                                                  "%1, IFNULL(VipCardID, 0), IFNULL(VipSaveFlag, '') FROM AAAAABG WHERE BillID = ?")
                                       .arg(flagged ? QStringLiteral("IFNULL(IsPrepareBill, 0)") : QStringLiteral("0")));
    q.bind(1, billId);
    if (!q.step())
        return false;
    m->billId = billId;
    m->type = int(q.integer(0));
    m->staged = q.integer(1) != 0;
    m->date = q.text(2);
    m->company = q.text(3);
    m->client = q.text(4);
    m->payee = q.text(5);
    m->person = q.text(6);
    m->prepare = q.integer(7) != 0;
    m->cardId = q.integer(8);
    const QString issue = q.text(9).trimmed();
    m->cardIssue = issue == QLatin1String("1") || issue.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 ||
                   issue.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    q.reset();
    return true;
}

// Where the rest of a bill goes: the partner, or a fixed account, or nowhere.
enum class Counter { None, Receivable, Payable, Account };

struct MoneyRule {
    int rowDir = 1; // +1 the detail accounts increase, -1 they decrease
    int payDir = 0; // the header account's line: +1 money comes in, -1 it goes out
    Counter counter = Counter::None;
    const char* counterRole = nullptr; // for Counter::Account
};

MoneyRule ruleOf(int t)
{
    MoneyRule r;
    if (inSet(t, {171, 180, 229, 175, 183, 187, 188, 177, 178}))
        r.counter = Counter::Receivable;
    else if (inSet(t, {172, 228, 174, 182, 189, 190}))
        r.counter = Counter::Payable;
    if (inSet(t, {172, 228, 183, 184, 185, 177, 193}))
        r.rowDir = -1;
    if (inSet(t, {175, 183, 191}))
        r.payDir = 1;
    else if (inSet(t, {173, 174, 182, 176, 192, 193}))
        r.payDir = -1;
    else if (t == 194)
        r.payDir = 1; // the wages payable grows by what the expenses allocate
    if (t == 184) {
        r.counter = Counter::Account; // the depreciation goes to the default expense item
    } else if (t == 185 || t == 186) {
        r.counter = Counter::Account;
        r.counterRole = "ACCOUNT_WAIT_EXPENSE_ID";
    }
    return r;
}

} // namespace
} // namespace moneypost


Outcome postMoneyStaged(store::Db& db, const Stage& stage, const QString& userId)
{
    using namespace moneypost;
    sqlite3* h = db.handle();
    StatementScope scope(db);
    MoneyHead m;
    if (!readMoneyHead(h, stage.billId, &m) || !m.staged || m.type != stage.billType || !isMoneyPostType(m.type))
        return Outcome::fail(-102);
    if (const int period = checkPostingPeriod(h, m.date); period < 0)
        return Outcome::fail(period);
    const MoneyRule rule = ruleOf(m.type);
    const QString partner = m.client;
    const bool needsPartner = rule.counter == Counter::Receivable || rule.counter == Counter::Payable;
    if (!partner.isEmpty() && !leafExists(h, QStringLiteral("AAAAABY"), partner))
        return Outcome::fail(-133, {}, partner);
    if (needsPartner && partner.isEmpty() && m.type != 174)
        return Outcome::fail(-133, {}, partner);
    if (!m.person.isEmpty() && !leafExists(h, QStringLiteral("AAAAADG"), m.person))
        return Outcome::fail(-134, {}, {}, m.person);

    const Decimals dec = Decimals::read(h);
    Ledger ledger(h, dec);
    const LineCols& lc = lineCols();
    const QString accPref = systemAccount(h, QStringLiteral("ACCOUNT_PREFERENTIAL_ID"));
    std::vector<Ledger::Row> rows;
    std::vector<std::pair<qint64, QString>> memos;
    auto add = [&](qint64 detailId, const QString& account, double amount, int orientation) {
        Ledger::Row r;
        r.billId = m.billId;
        r.detailId = detailId;
        r.billType = m.type;
        r.date = m.date;
        r.company = m.company;
        r.account = account;
        r.client = ledger.partnerColumn(account).isEmpty() ? QString() : partner;
        r.person = m.person;
        r.sumTo = roundTo(amount, dec.sum);
        r.orientation = orientation;
        rows.push_back(r);
    };

    // Invoices move no money: their post only makes the invoicing links count.
    const bool invoice = m.type == 196 || m.type == 197;
    for (const Line& l : stage.lines) {
        if (invoice)
            break;
        const int orientation = int(l.num(lc.orientation));
        const QString acc = l.text(lc.account);
        const double a = roundTo(l.num(lc.sumTo), dec.sum);
        if (acc.isEmpty())
            return Outcome::fail(-1, {}, {}, acc);
        if (orientation == 1001) {
            add(l.detailId, acc, rule.rowDir * a, 1001);
            const QString memo = l.text(QStringLiteral("Memo"));
            if (!memo.isEmpty())
                memos.emplace_back(l.detailId, memo);
        } else if (orientation == 1010) {
            // The header account: paid out or taken in; a receipt's own rows are its accounts.
            const int dir = rule.payDir != 0 ? rule.payDir : rule.rowDir;
            add(l.detailId, acc, dir * std::fabs(a), 1010);
        } else if (orientation == 1011) {
            // A discount given on a receipt is an expense; one received on a payment lowers it.
            add(l.detailId, accPref.isEmpty() ? acc : accPref, rule.rowDir * a, 1011);
        }
    }

    double side = 0;
    for (const Ledger::Row& r : rows)
        side += Ledger::sign(r.account) * r.sumTo;
    side = roundTo(side, dec.sum);
    // A receipt or payment of a member card moves the holder's stored value, which lives on
    // his advance receipt; the card moves by what that account does (applyCardMoney below).
    const bool cardBill = m.cardId > 0 && (m.type == 171 || m.type == 172);
    const QString accAdvance = cardBill ? systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID")) : QString();
    double cardValue = 0, cardGift = 0;
    if (cardBill)
        for (const Ledger::Row& r : rows)
            if (r.orientation == 1011)
                cardGift += r.sumTo;
    if (std::fabs(side) > kEps) {
        QString counter;
        switch (cardBill ? Counter::None : rule.counter) {
        case Counter::Receivable:
            counter = m.prepare && inSet(m.type, {171, 180, 229}) ? systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"))
                                                                   : ledger.receive();
            break;
        case Counter::Payable:
            counter = m.prepare && inSet(m.type, {172, 228}) ? systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_PAYOUT_ID"))
                                                              : ledger.payable();
            break;
        case Counter::Account:
            counter = rule.counterRole ? systemAccount(h, QString::fromLatin1(rule.counterRole)) : otherExpenseAccount(h);
            break;
        case Counter::None:
            if (cardBill)
                counter = accAdvance;
            break;
        }
        // Without a partner (a 174 paid in full) or a counter the lines must balance themselves.
        if (counter.isEmpty() || (needsPartner && partner.isEmpty()))
            return Outcome::fail(-8);
        add(0, counter, -side / Ledger::sign(counter), 0);
        if (cardBill)
            cardValue = roundTo(rows.back().sumTo, dec.sum);
    }

    QString err;
    if (!ledger.writeAll(rows, &err))
        return ledger.failure(m.billId);
    for (const auto& [detailId, memo] : memos)
        if (!Ledger::run(h, QStringLiteral("UPDATE AAAAAAN SET Memo = ? WHERE BillID = ? AND BillDetailID = ?"), {memo, m.billId, detailId}))
            return Outcome::fail(-2);
    if (cardBill) {
        const int kind = m.type == 172 ? 4 : m.cardIssue ? 2 : 3;
        if (const Outcome card = applyCardMoney(db, m.billId, m.cardId, m.client, kind, cardValue, roundTo(cardGift, dec.sum), userId);
            card.code < 0)
            return card;
    }
    if (!Ledger::run(h, QStringLiteral("UPDATE AAAAABG SET Draft = 2, StageID = NULL, AuditingMan = ?, SaveTimes = ? WHERE BillID = ?"),
                     {userId, QDateTime::currentSecsSinceEpoch(), m.billId}))
        return Outcome::fail(-2);
    return {};
}


// The voucher's lines come in their subjects' natural signs already (a debit on an asset or
// expense, a credit on a liability, income or equity positive): each goes to its subject as it
// is, and the voucher must balance by itself.
Outcome postVoucherStaged(store::Db& db, const Stage& stage, const QString& userId)
{
    using namespace moneypost;
    sqlite3* h = db.handle();
    StatementScope scope(db);
    MoneyHead m;
    if (!readMoneyHead(h, stage.billId, &m) || !m.staged || m.type != stage.billType || !isVoucherType(m.type))
        return Outcome::fail(-102);
    if (const int period = checkPostingPeriod(h, m.date); period < 0)
        return Outcome::fail(period);
    if (!m.person.isEmpty() && !leafExists(h, QStringLiteral("AAAAADG"), m.person))
        return Outcome::fail(-134, {}, {}, m.person);
    const Decimals dec = Decimals::read(h);
    Ledger ledger(h, dec);
    const LineCols& lc = lineCols();
    const int clientCol = lineColumnIndex(QStringLiteral("ClientID"));
    static const QStringList barred{QStringLiteral("0000100001"), QStringLiteral("0000100006"), QStringLiteral("0000200002"),
                                    QStringLiteral("0000500002")};
    std::vector<Ledger::Row> rows;
    std::vector<std::pair<qint64, QString>> memos;
    double side = 0;
    for (const Line& l : stage.lines) {
        if (int(l.num(lc.orientation)) != 1001)
            continue;
        const QString acc = l.text(lc.account);
        const QString partner = l.text(clientCol);
        const double a = roundTo(l.num(lc.sumTo), dec.sum);
        const QString root = acc.left(5);
        static const QStringList classes{QStringLiteral("00001"), QStringLiteral("00002"), QStringLiteral("00003"),
                                         QStringLiteral("00004"), QStringLiteral("00005")};
        const bool classed = classes.contains(root);
        if (acc.isEmpty() || barred.contains(acc) || !classed)
            return Outcome::fail(-5002, {}, partner, acc);
        if (std::fabs(a) < kEps)
            return Outcome::fail(-161, {}, partner, acc);
        const bool linked = !ledger.partnerColumn(acc).isEmpty();
        if (linked && (partner.isEmpty() || !leafExists(h, QStringLiteral("AAAAABY"), partner)))
            return Outcome::fail(-182, {}, partner, acc);
        Ledger::Row r;
        r.billId = m.billId;
        r.detailId = l.detailId;
        r.billType = m.type;
        r.date = m.date;
        r.company = m.company;
        r.account = acc;
        r.client = linked ? partner : QString();
        r.person = m.person;
        r.sumTo = a;
        r.orientation = 1001;
        rows.push_back(r);
        side += Ledger::sign(acc) * a;
        const QString memo = l.text(QStringLiteral("Memo"));
        if (!memo.isEmpty())
            memos.emplace_back(l.detailId, memo);
    }
    if (rows.empty())
        return Outcome::fail(-161);
    if (std::fabs(roundTo(side, dec.sum)) > kEps)
        return Outcome::fail(-137);
    QString err;
    if (!ledger.writeAll(rows, &err))
        return ledger.failure(m.billId);
    for (const auto& [detailId, memo] : memos)
        if (!Ledger::run(h, QStringLiteral("UPDATE AAAAAAN SET Memo = ? WHERE BillID = ? AND BillDetailID = ?"), {memo, m.billId, detailId}))
            return Outcome::fail(-2);
    // A voucher of a member card's spending moves the card by what it takes off the holder's
    // advance receipt.
    if (m.cardId > 0) {
        const QString advance = systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"));
        double spent = 0;
        for (const Ledger::Row& r : rows)
            if (r.account == advance && r.client == m.client)
                spent += r.sumTo;
        if (std::fabs(spent) > kEps)
            if (const Outcome card = applyCardMoney(db, m.billId, m.cardId, m.client, spent < 0 ? 0 : 1, roundTo(spent, dec.sum), 0, userId);
                card.code < 0)
                return card;
    }
    if (!Ledger::run(h, QStringLiteral("UPDATE AAAAABG SET Draft = 2, StageID = NULL, AuditingMan = ?, SaveTimes = ? WHERE BillID = ?"),
                     {userId, QDateTime::currentSecsSinceEpoch(), m.billId}))
        return Outcome::fail(-2);
    return {};
}

} // namespace server::bills
