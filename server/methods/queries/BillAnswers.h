#pragma once
// A yes or no per bill, asked once per bill of the lines a report reads.
#include "server/core/Method.h"
#include "server/store/Db.h"

#include <sqlite3.h>

#include <unordered_map>
#include <utility>

namespace server {

// Whether the bill in a column of a line's row meets a statement that takes the bill as its one
// bound value and gives a row for yes. A subquery per line sought the bill again for each of its
// lines; here each bill is asked once, and a bill's lines mostly come one after another. Raises
// MethodError with the database's message.
class BillAnswers {
public:
    BillAnswers(sqlite3* h, const QString& sql) : m_ask(h, sql)
    {
        if (!m_ask.ok())
            throw MethodError(m_ask.error().toStdString());
    }

    bool of(sqlite3_stmt* s, int col)
    {
        switch (sqlite3_column_type(s, col)) {
        case SQLITE_NULL: // equal to no bill
            return false;
        case SQLITE_INTEGER: {
            const qint64 bill = sqlite3_column_int64(s, col);
            if (!m_last || m_last->first != bill) {
                auto it = m_bills.find(bill);
                if (it == m_bills.end())
                    it = m_bills.emplace(bill, ask(sqlite3_column_value(s, col))).first;
                m_last = &*it;
            }
            return m_last->second;
        }
        default: // a key that is no integer matches as it stands
            return ask(sqlite3_column_value(s, col));
        }
    }

private:
    bool ask(sqlite3_value* bill)
    {
        m_ask.reset();
        sqlite3_bind_value(m_ask.handle(), 1, bill);
        const bool yes = m_ask.step();
        if (!m_ask.error().isEmpty())
            throw MethodError(m_ask.error().toStdString());
        return yes;
    }

    store::Stmt m_ask;
    std::unordered_map<qint64, bool> m_bills;
    const std::pair<const qint64, bool>* m_last = nullptr;
};

} // namespace server
