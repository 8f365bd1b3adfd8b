#pragma once
// A logged-in in-process server with a small seeded account set for the lookup tests: rows go
// straight into the account-set file, the lookups read them back through the client.
#include "server/core/Method.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"
#include "tests/support/InProcessLogin.h"

#include <gtest/gtest.h>

namespace lookuptest {

// Counts the calls of one server method while it lives (the method keeps working).
class CallCounter {
public:
    explicit CallCounter(int disp)
    {
        const server::MethodInfo* info = server::Registry::instance().byDisp(disp);
        EXPECT_TRUE(info);
        if (!info)
            return;
        m_original = *info;
        server::MethodInfo counted = m_original;
        counted.handler = [this, h = m_original.handler](server::Call& c) {
            ++m_count;
            m_lastArgs = c.args();
            h(c);
        };
        server::Registry::instance().add(counted);
    }
    ~CallCounter()
    {
        if (m_original.handler)
            server::Registry::instance().add(m_original);
    }
    CallCounter(const CallCounter&) = delete;
    CallCounter& operator=(const CallCounter&) = delete;
    int count() const { return m_count; }
    // The arguments of the last call as they arrived.
    const QVariantList& lastArgs() const { return m_lastArgs; }

private:
    server::MethodInfo m_original;
    int m_count = 0;
    QVariantList m_lastArgs;
};

class LookupTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0031"), QStringLiteral("查找"))); }
    void TearDown() override { stopClient(); }

    // A record under `parent` ("00000" the root); returns its SelfID.
    QString treeRow(const QString& table, const QString& parent, const QVariantMap& values)
    {
        QString id, error;
        EXPECT_GT(schema::insertTreeRow(*db, table, parent, values, &id, &error), 0) << error.toStdString();
        return id;
    }

    void exec(const QString& sql, const QVariantList& binds = {})
    {
        store::Stmt st(db->handle(), sql);
        st.bindAll(binds);
        st.step();
        ASSERT_TRUE(st.error().isEmpty()) << st.error().toStdString() << " in " << sql.toStdString();
    }
};

} // namespace lookuptest
