#include "FakeServer.h"

#include "core/server/Calls.h"
#include "core/server/DataModule.h"

#include <gtest/gtest.h>

namespace {

wire::Packet goodsPacket(int rows)
{
    wire::Packet p;
    p.fields = {{QStringLiteral("SelfID"), wire::FieldType::Text, 25},
                {QStringLiteral("Quantity"), wire::FieldType::Float, 0}};
    for (int i = 0; i < rows; ++i)
        p.rows.append({QStringLiteral("%1").arg(rows - i, 5, 10, QLatin1Char('0')), double(i)});
    return p;
}

// Serves the opening calls, SrvPrepareSQL ("select N" prepares N rows; "fail" gives -1) and pulls.
class Calls : public ::testing::Test {
protected:
    void SetUp() override
    {
        state = std::make_shared<FakeServerState>();
        state->handler = [this](const wire::Request& r) {
            wire::Reply reply = openingCallsSucceed(r);
            if (r.kind == wire::Request::Kind::Call && r.disp == 1223) {
                const QString sql = r.args.value(0).toString();
                if (sql == QLatin1String("fail")) {
                    reply.args.last() = -1;
                } else {
                    prepared = goodsPacket(sql.section(u' ', 1).toInt());
                    reply.args.last() = 0;
                }
            } else if (r.kind == wire::Request::Kind::Call && r.disp == 4242) {
                reply.error = QStringLiteral("not logged in");
            } else if (r.kind == wire::Request::Kind::Call && r.disp == 4243) {
                reply.args = {r.args.value(0), QStringLiteral("out"), 7};
            } else if (r.kind == wire::Request::Kind::Pull) {
                reply.hasPacket = true;
                if (r.provider == QLatin1String("QueryProvider2"))
                    reply.packet = prepared;
            }
            return reply;
        };
        SetEmbeddedServerFactory([s = state] { return std::make_unique<FakeEndpoint>(s); });
        dm = std::make_unique<TDataModule1>();
        dm->ServerHost = QStringLiteral("本地计算机");
        dm->ComConnect.Port = freeLoopbackPort();
        ASSERT_TRUE(dm->Reconnect(false));
    }
    void TearDown() override
    {
        dm.reset();
        SetEmbeddedServerFactory({});
    }
    int pulls() const
    {
        int n = 0;
        for (const auto& r : state->requests)
            n += r.kind == wire::Request::Kind::Pull;
        return n;
    }

    std::shared_ptr<FakeServerState> state;
    std::optional<wire::Packet> prepared;
    std::unique_ptr<TDataModule1> dm;
};

} // namespace

TEST_F(Calls, NumberedCallReturnsTheArgumentsAfterTheCall)
{
    const QVariantList out = CallServer(4243, {QStringLiteral("in"), QString(), 0});
    EXPECT_EQ(out, (QVariantList{QStringLiteral("in"), QStringLiteral("out"), 7}));
    EXPECT_EQ(ResultCode(out), 7);
    EXPECT_EQ(state->requests.last().kind, wire::Request::Kind::Call);
    // Every call is preceded by the probe.
    EXPECT_EQ(state->requests[state->requests.size() - 2].name, QLatin1String("TestConnState"));
}

TEST_F(Calls, AnErrorReplyRaisesAndKeepsTheConnection)
{
    EXPECT_THROW(CallServer(4242, {0}), ServerCallError);
    EXPECT_TRUE(dm->ComConnect.Connected());
    EXPECT_THROW(ResultCode({}), ServerCallError);
}

TEST_F(Calls, SrvPrepareSQLSendsTheTextAndAVarResult)
{
    EXPECT_EQ(SrvPrepareSQL(QStringLiteral("select 3")), 0);
    EXPECT_EQ(state->requests.last().disp, 1223);
    EXPECT_EQ(state->requests.last().args, (QVariantList{QStringLiteral("select 3"), 0}));
    EXPECT_EQ(SrvPrepareSQL(QStringLiteral("fail")), -1);
}

TEST_F(Calls, NegativeResultLeavesTheDatasetClosedAndEmptyWithoutAPull)
{
    TClientDataSet& ds = dm->QueryDataSet2;
    ASSERT_EQ(PrepareSQLInto(ds, QStringLiteral("select 4")), 0);
    ASSERT_EQ(ds.RecordCount(), 4); // a caller that forgot to close
    const int pullsBefore = pulls();
    EXPECT_EQ(PrepareSQLInto(ds, QStringLiteral("fail")), -1);
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_EQ(ds.FindField(QStringLiteral("SelfID")), nullptr);
    EXPECT_EQ(pulls(), pullsBefore);
}

TEST_F(Calls, ConsecutivePullsThroughTheSharedDatasetStartClean)
{
    TClientDataSet& ds = dm->QueryDataSet2;
    ASSERT_EQ(PrepareSQLInto(ds, QStringLiteral("select 5")), 0);
    ds.Params.CreateParam(QStringLiteral("UserID"), QStringLiteral("00001"));
    ds.SetFilter(QStringLiteral("Quantity >= 3"));
    ds.SetFiltered(true);
    ds.SetIndexFieldNames(QStringLiteral("SelfID"));
    ASSERT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SelfID")).AsString(), QLatin1String("00001"));
    ds.Close();

    ASSERT_EQ(PrepareSQLInto(ds, QStringLiteral("select 5")), 0);
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.Params.Count(), 0);
    EXPECT_FALSE(ds.Filtered());
    EXPECT_TRUE(ds.Filter().isEmpty());
    EXPECT_TRUE(ds.IndexFieldNames().isEmpty());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SelfID")).AsString(), QLatin1String("00005"));
}

TEST_F(Calls, EverySharedDatasetButVchDataSetResetsWhenClosed)
{
    const struct {
        TClientDataSet* ds;
        bool resets;
    } cases[] = {
        {&dm->QueryDataSet, true}, {&dm->QueryDataSet2, true}, {&dm->MemoDataSet, true},
        {&dm->BasicDataSet, true}, {&dm->SubDataSet, true},    {&dm->LocalDataSet, true},
        {&dm->AppSQLDataSet, true}, {&dm->VchDataSet, false},
    };
    for (const auto& c : cases) {
        c.ds->SetData(goodsPacket(2));
        c.ds->Params.CreateParam(QStringLiteral("P"), 1);
        c.ds->SetFilter(QStringLiteral("Quantity = 1"));
        c.ds->SetFiltered(true);
        c.ds->SetIndexFieldNames(QStringLiteral("SelfID"));
        c.ds->Close();
        EXPECT_EQ(c.ds->Params.Count() == 0, c.resets) << c.ds->Name.toStdString();
        EXPECT_EQ(c.ds->Filter().isEmpty() && !c.ds->Filtered(), c.resets) << c.ds->Name.toStdString();
        EXPECT_EQ(c.ds->IndexFieldNames().isEmpty(), c.resets) << c.ds->Name.toStdString();
    }
}

TEST_F(Calls, QueryDataSetSendsItsOwnerDataWithEveryRequest)
{
    TQueryDataSet ds;
    ds.RemoteServer = &dm->ComConnect;
    ds.ProviderName = QStringLiteral("DataSetProvider");
    EXPECT_FALSE(ds.DataRequest().has_value());
    EXPECT_EQ(state->requests.last().owner, QVariant(QVariantList{QStringLiteral("TQueryDataSet"), QString()}));

    ds.ProcedureName = QStringLiteral("P_Stock");
    ds.CommandText = QStringLiteral("run");
    ds.Execute();
    EXPECT_EQ(state->requests.last().kind, wire::Request::Kind::Execute);
    EXPECT_EQ(state->requests.last().owner,
              QVariant(QVariantList{QStringLiteral("TQueryDataSet"), QStringLiteral("P_Stock")}));

    TClientDataSet plain;
    plain.RemoteServer = &dm->ComConnect;
    plain.pullFrom(QStringLiteral("QueryProvider2"));
    EXPECT_FALSE(state->requests.last().owner.isValid());
}

TEST_F(Calls, PullOfManyRowsKeepsEveryValue)
{
    TClientDataSet& ds = dm->AppSQLDataSet;
    ASSERT_EQ(PrepareSQLInto(ds, QStringLiteral("select 100000")), 0);
    ASSERT_EQ(ds.RecordCount(), 100000);
    ds.Last();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("quantity")).AsFloat(), 99999.0);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("selfid")).AsString(), QLatin1String("00001"));
}

TEST_F(Calls, BatchSendsEveryCallAfterOneProbeAndReturnsTheirArgumentsInOrder)
{
    const int before = int(state->requests.size());
    const QList<QVariantList> out = CallServerBatch({
        {4243, {QStringLiteral("a"), QString(), 0}},
        {1223, {QStringLiteral("select 2"), 9}},
        {4243, {QStringLiteral("b"), QString(), 0}},
        {1223, {QStringLiteral("fail"), 9}},
    });
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(out[0], (QVariantList{QStringLiteral("a"), QStringLiteral("out"), 7}));
    EXPECT_EQ(ResultCode(out[1]), 0);
    EXPECT_EQ(out[2], (QVariantList{QStringLiteral("b"), QStringLiteral("out"), 7}));
    EXPECT_EQ(ResultCode(out[3]), -1);
    ASSERT_EQ(state->requests.size(), before + 5);
    EXPECT_EQ(state->requests[before].name, QLatin1String("TestConnState"));
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(state->requests[before + i].kind, wire::Request::Kind::Call);
    EXPECT_TRUE(CallServerBatch({}).isEmpty());
}

TEST_F(Calls, BatchErrorReplyRaisesAfterEveryCallWasCarriedOut)
{
    const int before = int(state->requests.size());
    try {
        CallServerBatch({{4243, {QStringLiteral("a"), QString(), 0}},
                         {4242, {0}},
                         {1223, {QStringLiteral("select 3"), 0}}});
        ADD_FAILURE() << "no error raised";
    } catch (const ServerCallError& e) {
        EXPECT_STREQ(e.what(), "not logged in");
    }
    // The call after the error reached the server, and the connection is still in step.
    EXPECT_EQ(state->requests.size(), before + 4);
    EXPECT_EQ(state->requests.last().args.value(0), QStringLiteral("select 3"));
    EXPECT_TRUE(dm->ComConnect.Connected());
    EXPECT_EQ(CallServer(4243, {QStringLiteral("next"), QString(), 0}),
              (QVariantList{QStringLiteral("next"), QStringLiteral("out"), 7}));

    // The connection's own batch hands error replies back in their places.
    QList<wire::Request> requests;
    for (int disp : {4243, 4242, 4243}) {
        wire::Request r;
        r.disp = disp;
        r.args = {QStringLiteral("x"), QString(), 0};
        requests.append(r);
    }
    const QList<wire::Reply> replies = dm->ComConnect.SendBatch(requests);
    ASSERT_EQ(replies.size(), 3);
    EXPECT_TRUE(replies[0].error.isEmpty());
    EXPECT_EQ(replies[1].error, QLatin1String("not logged in"));
    EXPECT_EQ(replies[2].args.value(1), QStringLiteral("out"));
}

TEST_F(Calls, BatchFailsAsAWholeWhenTheConnectionDrops)
{
    state->dropAtDisp = 4244;
    EXPECT_THROW(CallServerBatch({{4243, {QStringLiteral("a"), QString(), 0}},
                                  {4244, {0}},
                                  {4243, {QStringLiteral("c"), QString(), 0}}}),
                 ServerConnectionError);
    EXPECT_FALSE(dm->ComConnect.Connected());
    // The call after the drop never reached the server.
    EXPECT_EQ(state->requests.last().disp, 4244);
    EXPECT_THROW(dm->ComConnect.SendBatch({}), ServerConnectionError);
}
