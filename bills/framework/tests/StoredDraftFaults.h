#pragma once
// The two ways the server cannot finish the save of a bill stored before once the save's new
// header is taken: a line it refuses (the line's goods removed at another workstation meanwhile),
// and old lines it will not clear while the new header stands. Either way the server puts the
// stored version back as it was; the window tests say what the user is told.
#include "forms/MessageForm.h"
#include "server/posting/tests/Ledger.h"
#include "server/store/Db.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace billtest {

enum class StoredSaveFault { RefusedLine, LinesStay };

inline const char* faultName(StoredSaveFault f) { return f == StoredSaveFault::RefusedLine ? "refused line" : "old lines stay"; }

// Sets the fault up for the save of bill `billId`, whose lines name `goods`, and removes it when
// it goes. A draft (AAAAABG / AAAAAAR) keeps its old lines while its header is not the stored one
// (told by its save time, set to a fixed value first); an order's (AAAAABJ / AAAAAAX) are not set
// aside. Set up before the snapshot a test compares against: it changes the goods or the
// draft's save time.
class StoredSaveFaultScope {
public:
    StoredSaveFaultScope(store::Db& db, StoredSaveFault fault, int billId, const QString& goods, bool order = false)
        : m_db(db), m_fault(fault), m_goods(goods)
    {
        if (fault == StoredSaveFault::RefusedLine) {
            exec(QStringLiteral("UPDATE AAAAAFT SET deleted = 1 WHERE SelfID = '%1'").arg(goods));
        } else if (order) {
            exec(QStringLiteral("CREATE TRIGGER keep_lines BEFORE UPDATE OF BillID ON AAAAAAX WHEN NEW.BillID < 0 "
                                "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
        } else {
            exec(QStringLiteral("UPDATE AAAAABG SET DateTimes = '2001-01-01T00:00:00' WHERE BillID = %1").arg(billId));
            exec(QStringLiteral("CREATE TRIGGER keep_lines BEFORE DELETE ON AAAAAAR WHEN (SELECT DateTimes FROM AAAAABG "
                                "WHERE BillID = OLD.BillID) <> '2001-01-01T00:00:00' BEGIN SELECT RAISE(ABORT, 'kept'); END"));
        }
    }
    ~StoredSaveFaultScope()
    {
        if (m_fault == StoredSaveFault::RefusedLine)
            exec(QStringLiteral("UPDATE AAAAAFT SET deleted = 0 WHERE SelfID = '%1'").arg(m_goods));
        else
            exec(QStringLiteral("DROP TRIGGER keep_lines"));
    }
    StoredSaveFaultScope(const StoredSaveFaultScope&) = delete;
    StoredSaveFaultScope& operator=(const StoredSaveFaultScope&) = delete;

private:
    void exec(const QString& sql) { EXPECT_TRUE(m_db.exec(sql)) << sql.toStdString(); }

    store::Db& m_db;
    StoredSaveFault m_fault;
    QString m_goods;
};

// The window's `save` of the stored bill `billId` under `fault`: it fails, changes no table, and
// what the window said is returned.
inline QStringList failedStoredSave(store::Db& db, StoredSaveFault fault, int billId, const QString& goods,
                                    const std::function<bool()>& save, bool order = false)
{
    const StoredSaveFaultScope scope(db, fault, billId, goods, order);
    const auto before = posttest::everyTable(db);
    ScopedMessageAnswers answers;
    EXPECT_FALSE(save());
    EXPECT_EQ(posttest::changedTables(before, posttest::everyTable(db)), QStringList());
    return answers.texts();
}

// What the window says, once: the save failed and why, and the stored bill (`kept` names it) is
// unchanged.
inline void expectSaysTheStoredBillStands(StoredSaveFault fault, const QStringList& said,
                                          const QString& kept = QStringLiteral("已存的草稿没有改变"))
{
    ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('|')).toStdString();
    if (fault == StoredSaveFault::RefusedLine) {
        EXPECT_TRUE(said[0].startsWith(QStringLiteral("在保存单据时发生下列错误，不能保存。"))) << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(kept)) << said[0].toStdString();
    } else {
        EXPECT_EQ(said[0], QStringLiteral("数据保存失败！\n原来的明细没有清除，") + kept);
    }
}

} // namespace billtest
