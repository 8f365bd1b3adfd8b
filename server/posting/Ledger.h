#pragma once
// The account journal of a post or a reversal with its caches (accounts, per-company accounts,
// partners); shared by the trade and the stock-bill posting.
#include "server/posting/Posting.h"

#include "server/store/Db.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <vector>

namespace server::bills {

// Writes journal rows and keeps the account, per-company and partner caches in step.
class Ledger {
public:
    Ledger(sqlite3* h, const Decimals& d) : m_h(h), m_d(d)
    {
        m_receive = systemAccount(h, QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"));
        m_payable = systemAccount(h, QStringLiteral("ACCOUNT_PAYOUT_ARREAR_ID"));
        m_preReceive = systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"));
        m_prePayable = systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_PAYOUT_ID"));
    }

    const QString& receive() const { return m_receive; }
    const QString& payable() const { return m_payable; }

    // The natural sign of an account: assets, expenses and costs +1, the others -1.
    static int sign(const QString& account)
    {
        const QString root = account.left(5);
        return root == QLatin1String("00001") || root == QLatin1String("00004") || root == QLatin1String("00006") ? 1 : -1;
    }

    QString partnerColumn(const QString& account) const
    {
        if (account == m_receive)
            return QStringLiteral("ReceiveSumTo");
        if (account == m_payable)
            return QStringLiteral("PayableSumTo");
        if (account == m_preReceive)
            return QStringLiteral("PreReceiveSumTo");
        if (account == m_prePayable)
            return QStringLiteral("PrePayableSumTo");
        return {};
    }

    struct Row {
        qint64 billId = 0;
        qint64 detailId = 0;
        int billType = 0;
        QString date, company, account, client, person, stock, ware;
        // The department; a row without one takes its bill's (the header's projectid).
        QString branch;
        double quantity = 0;
        double sumTo = 0;
        int orientation = 0;
        QString oldAbolish = QStringLiteral("F");
    };

    // Writes the journal rows, many to a statement, then moves the caches by their sums. Rows go
    // only to leaves of the chart: the first account that is a class, deleted or missing stops
    // the write (refusedAccount()) before anything is written.
    bool writeAll(const std::vector<Row>& rows, QString* err)
    {
        for (const Row& r : rows) {
            if (m_leaves.contains(r.account))
                continue;
            if (!leafExists(m_h, QStringLiteral("AAAAAAC"), r.account)) {
                m_refused = r.account;
                if (err)
                    *err = QStringLiteral("account %1 is no leaf of the chart").arg(r.account);
                return false;
            }
            m_leaves.insert(r.account);
        }
        std::vector<QVariantList> values;
        values.reserve(rows.size());
        qint64 headBill = 0;
        QString headBranch;
        for (const Row& r : rows) {
            QString branch = r.branch;
            if (branch.isEmpty()) {
                if (r.billId != headBill) {
                    headBill = r.billId;
                    headBranch = billBranch(r.billId);
                }
                branch = headBranch;
            }
            values.push_back({r.detailId, r.billId, r.billType, r.date, r.company, r.account, r.client, r.person, r.stock,
                              r.ware, r.quantity, r.sumTo, r.orientation, r.oldAbolish, branch});
            add(r);
        }
        static const QString head = QStringLiteral(
            "INSERT INTO AAAAAAN(BillDetailID, BillID, BillType, Date, CompanyID, AccountID, ClientID, PersonID, StockID, "
            "WareID, Quantity, SumTo, Orientation, OldAbolish, BranchID) VALUES");
        return insertRows(m_h, head, 15, values, 32, err) && flush(err);
    }

    // The account a refused writeAll() named, empty when it failed otherwise.
    const QString& refusedAccount() const { return m_refused; }

    // What a post answers when writeAll() failed: the account that is no leaf, named with the
    // bill, else a database failure.
    Outcome failure(qint64 billId) const
    {
        if (m_refused.isEmpty())
            return Outcome::fail(-2);
        store::Stmt& b = cachedStmt(m_h, QStringLiteral("SELECT IFNULL(NULLIF(TRIM(Number), ''), BillID) FROM AAAAABG WHERE BillID = ?"));
        b.bind(1, billId);
        const QString bill = b.step() ? b.text(0) : QString::number(billId);
        b.reset();
        store::Stmt& a = cachedStmt(m_h, QStringLiteral("SELECT TRIM(IFNULL(CodeName, '') || ' ' || IFNULL(LongName, '')) FROM AAAAAAC WHERE SelfID = ?"));
        a.bind(1, m_refused);
        const QString account = a.step() ? a.text(0) : m_refused;
        a.reset();
        return Outcome::fail(-1099, {}, {}, QStringLiteral("单据[%1]的科目[%2]已经删除或分类，不能过账！").arg(bill, account.isEmpty() ? m_refused : account));
    }

    // Runs a kept statement; false (and the error) when it failed.
    static bool run(sqlite3* h, const QString& sql, const QVariantList& binds, QString* err = nullptr)
    {
        store::Stmt& s = cachedStmt(h, sql);
        s.bindAll(binds);
        s.step();
        if (!s.error().isEmpty()) {
            if (err)
                *err = s.error();
            return false;
        }
        return true;
    }

private:
    QString billBranch(qint64 billId) const
    {
        store::Stmt& q = cachedStmt(m_h, QStringLiteral("SELECT COALESCE(NULLIF(TRIM(projectid), ''), IFNULL(BranchID, '')) FROM AAAAABG WHERE BillID = ?"));
        q.bind(1, billId);
        const QString branch = q.step() ? q.text(0).trimmed() : QString();
        q.reset();
        return branch;
    }

    void add(const Row& r)
    {
        const QString client = partnerColumn(r.account).isEmpty() ? QString() : r.client;
        const Key key{r.company, r.account, client};
        auto it = m_pending.find(key);
        if (it == m_pending.end()) {
            m_order.push_back(key);
            m_pending.insert(key, r.sumTo);
        } else {
            *it += r.sumTo;
        }
    }

    // Moves the caches by the sums of the rows written, one update per account and partner
    // rather than one per row: a bill of many lines touches few accounts.
    bool flush(QString* err)
    {
        for (const Key& k : m_order)
            if (!apply(k.company, k.account, k.client, m_pending.value(k), err))
                return false;
        m_order.clear();
        m_pending.clear();
        return true;
    }

    struct Key {
        QString company, account, client;
        bool operator==(const Key& o) const { return company == o.company && account == o.account && client == o.client; }
    };
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.company, k.account, k.client); }

    // Cache deltas, each rounded to the amount decimals so that a balance stays the exact sum
    // of its journal rows.
    bool apply(const QString& company, const QString& account, const QString& client, double amount, QString* err)
    {
        const int dec = m_d.sum;
        amount = roundTo(amount, dec);
        if (!run(m_h, QStringLiteral("UPDATE AAAAAAC SET SumTo = ROUND(IFNULL(SumTo, 0) + ?, %1) WHERE SelfID = ?").arg(dec),
                  {amount, account}, err))
            return false;
        if (!run(m_h,
                  QStringLiteral("INSERT INTO AAAAAAA(CompanyID, AccountID, SumTo) VALUES(?, ?, ROUND(?, %1)) "
                                 "ON CONFLICT(CompanyID, AccountID) DO UPDATE SET SumTo = ROUND(IFNULL(SumTo, 0) + excluded.SumTo, %1)")
                      .arg(dec),
                  {company, account, amount}, err))
            return false;
        const QString col = partnerColumn(account);
        if (col.isEmpty() || client.isEmpty())
            return true;
        if (!run(m_h,
                  QStringLiteral("INSERT INTO AAAAABW(ClientID, CompanyID, %1) VALUES(?, ?, ROUND(?, %2)) "
                                 "ON CONFLICT(ClientID, CompanyID) DO UPDATE SET %1 = ROUND(IFNULL(%1, 0) + excluded.%1, %2)")
                      .arg(col)
                      .arg(dec),
                  {client, company, amount}, err))
            return false;
        return run(m_h, QStringLiteral("UPDATE AAAAABY SET %1 = ROUND(IFNULL(%1, 0) + ?, %2) WHERE SelfID = ?").arg(col).arg(dec),
                    {amount, client}, err);
    }

    sqlite3* m_h;
    Decimals m_d;
    QString m_receive, m_payable, m_preReceive, m_prePayable;
    std::vector<Key> m_order;
    QHash<Key, double> m_pending;
    QSet<QString> m_leaves;
    QString m_refused;
};

} // namespace server::bills
