// The after-sale records' save (1280) and repair count (30700): what is stored, what each bad
// value gets, and the record right the server decides.
#include "MethodsFixture.h"

#include <cmath>

namespace {

using methodtest::SessionTest;

// Tests build a complete valid record and change single values in it, so a refusal can be put down
// to the value that was changed.
class AfterSaleMethods : public SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("aftersale")));
        admin = login(QStringLiteral("00000"), QString());
        // Both seeded rows share the SelfID 0000100001, the id record() puts in slots 6 and 24;
        // without them the default record would be refused.
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES('0000100001', '00000', 'C01', '客户甲', 0)")));
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES('0000100001', '00000', 'E01', '张师傅', 0)")));
    }
    // A record as the dialog sends it: mode, IndexID, then the values by argument number.
    QVariantList record(int mode, qint64 id, const QMap<int, QVariant>& values = {})
    {
        // Four leading values plus the loop's thirty-eight fill indexes 0 to 41, so an index in
        // the list is also the argument number.
        QVariantList a{QString(), QString(), mode, id};
        for (int i = 4; i < 42; ++i)
            a << QVariant(QString());
        // These slots are flags and the next four are amounts, so they start as false and 0.0 and
        // not as empty text.
        for (int i : {15, 16, 17, 18})
            a[i] = false;
        for (int i : {31, 32, 33, 41})
            a[i] = 0.0;
        a[4] = QStringLiteral("WX000001");
        a[6] = QStringLiteral("0000100001");
        a[8] = QStringLiteral("2026-12-01");
        a[14] = QStringLiteral("SN'01");
        a[24] = QStringLiteral("0000100001");
        // Overrides come after the defaults so that they win, and before the final 0 is added, so
        // their keys must stay within 0 to 41.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            a[it.key()] = it.value();
        a << 0;
        return a;
    }
    qint64 save(const QVariantList& args, wire::Channel* ch = nullptr) { return code(call(ch ? *ch : *admin, 1280, args)); }
    int stored() { return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAADL")).toInt(); }
};

TEST_F(AfterSaleMethods, RecordsAreStoredWithTheirFlagsAndCharges)
{
    ASSERT_EQ(save(record(1, 0, {{15, true}, {17, true}, {31, 12.5}, {32, 30}, {33, 42.5}, {5, QStringLiteral("检测中")}})), 0);
    ASSERT_EQ(stored(), 1);
    // Flags are stored as the words TRUE and FALSE. Slots 15 and 17 were set and 16 kept its
    // default, which gives TRUE, FALSE, TRUE.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ServiceType1 || ServiceType2 || ServiceType3 FROM AAAAADL")).toString(), QStringLiteral("TRUEFALSETRUE"));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SumTo FROM AAAAADL")).toDouble(), 42.5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MachineStatus FROM AAAAADL")).toString(), QStringLiteral("检测中"));
    // A successful save returns 0 and not the new id, so the edit has to read the id from the
    // table.
    const qint64 id = scalar(QStringLiteral("SELECT IndexID FROM AAAAADL")).toLongLong();
    ASSERT_EQ(save(record(2, id, {{5, QStringLiteral("维修完毕")}})), 0);
    EXPECT_EQ(stored(), 1) << "an edit keeps its row";
    EXPECT_EQ(scalar(QStringLiteral("SELECT MachineStatus FROM AAAAADL")).toString(), QStringLiteral("维修完毕"));
    // A second new record with the default serial number brings the repair count below to 2.
    ASSERT_EQ(save(record(1, 0)), 0);
    // The serial number is bound: its quote counts, no SQL of it is made.
    EXPECT_EQ(code(call(*admin, 30700, {QString(), QString(), QStringLiteral("SN'01"), 0})), 2);
    // The count compares the whole serial number: "SN" is only the beginning of the stored one and
    // finds nothing.
    EXPECT_EQ(code(call(*admin, 30700, {QString(), QString(), QStringLiteral("SN"), 0})), 0);
}

TEST_F(AfterSaleMethods, BadValuesStoreNothing)
{
    // Texts of 41 and 121 characters are one over their limits. NaN needs its own case because
    // comparisons such as below zero or above a maximum are false for it, so range checks alone
    // would let it pass. Malformed values give -1, references to rows that do not exist give -2.
    const struct {
        const char* what;
        QVariantList args;
        qint64 code;
    } bad[] = {
        {"a number over 40", record(1, 0, {{4, QString(41, QLatin1Char('9'))}}), -1},
        {"a fault text over 120", record(1, 0, {{19, QString(121, QLatin1Char('x'))}}), -1},
        {"no day", record(1, 0, {{8, QStringLiteral("2026-13-01")}}), -1},
        {"a charge that is no number", record(1, 0, {{31, QStringLiteral("abc")}}), -1},
        {"a charge not finite", record(1, 0, {{32, std::nan("")}}), -1},
        {"a negative charge", record(1, 0, {{41, -5}}), -1},
        {"a charge too large", record(1, 0, {{33, 1e12}}), -1},
        {"a sender who is not there", record(1, 0, {{6, QStringLiteral("0000199999")}}), -2},
        {"a receiver who is not there", record(1, 0, {{24, QStringLiteral("0000199999")}}), -2},
        {"a mode of none", record(3, 0), -1},
        {"an edit without its record", record(2, 77), -2},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.what);
        EXPECT_EQ(save(b.args), b.code);
    }
    // Checked once after the loop, since a row left by any of the cases would still be there.
    EXPECT_EQ(stored(), 0);
    // The record sent is the valid default one, so its refusal comes from the clerk's rights and
    // not from its values.
    auto clerk = loginClerk({{465, 1}});
    EXPECT_FALSE(call(*clerk, 1280, record(1, 0)).error.isEmpty());
    EXPECT_FALSE(call(*clerk, 30700, {QString(), QString(), QStringLiteral("SN"), 0}).error.isEmpty());
    EXPECT_EQ(stored(), 0);
}

} // namespace
