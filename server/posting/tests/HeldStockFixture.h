#pragma once
// Bills that move goods between the own warehouse and the stock a partner holds (lent, borrowed,
// consigned): two goods, 10 x 5.00 of each bought into the warehouse, the second costed first in,
// first out; `held` reads the partner-held table the derived fixture names.
#include "Ledger.h"
#include "PostingFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace posttest {

class HeldStockFixture : public PostingFixture {
protected:
    explicit HeldStockFixture(QString heldTable) : m_heldTable(std::move(heldTable)) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(2, {0, 1}));
        db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0 WHERE \"Order\" = 83"));
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 10, 5, 50}, {md.goods[1], 10, 5, 50}}).code, 0);
    }

    // What partner `partner` holds of goods `g` in pseudo stock `pseudo`.
    StockState held(const QString& pseudo, const QString& partner, int g)
    {
        return heldStockOf(*db, m_heldTable, pseudo, partner, md.goods[g]);
    }
    // Every balance posting keeps, for comparing states (counts of bills and rows aside).
    QString figures() { return balanceFigures(*db, m_heldTable); }
    QString everything() { return postedFigures(*db, m_heldTable); }

    // The red copies of `posted` (bill, figures before it), last first: each gives back the
    // figures from before its bill, and the books stay whole (`follows` checks the held stock).
    void expectRedCopiesRestore(const std::vector<std::pair<qint64, QString>>& posted, const std::function<void()>& follows)
    {
        for (auto it = posted.rbegin(); it != posted.rend(); ++it) {
            SCOPED_TRACE(it->first);
            ASSERT_EQ(client->reverse(it->first).code, 0);
            EXPECT_EQ(figures(), it->second);
            expectInvariants(*db);
            follows();
        }
    }

    const QString m_heldTable;
};

} // namespace posttest
