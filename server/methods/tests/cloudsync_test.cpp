// The cloud synchronisation on the server: one workstation holds the lock at a time, the company
// key is write-only and comes back only inside the login request, every cloud table's rows build
// on the real schema (posted bills with their paid, discount and freight sums), uploaded bills are
// marked, the download's links and pictures are written with bound values, and the taken record.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"
#include "server/store/Password.h"

#include <QTimeZone>

namespace cloudsynctest {

using posttest::BillClient;
using posttest::GoodsLine;

// Fetches the rows that a method called before on the same channel left at QueryProvider2, so the
// method's call must come first. Each row becomes a map by field name. A reply without a packet
// gives an empty list, so callers check the size before they index.
QList<QVariantMap> cloudPulled(wire::Channel& ch)
{
    wire::Request pull;
    pull.kind = wire::Request::Kind::Pull;
    pull.provider = QStringLiteral("QueryProvider2");
    const wire::Reply p = ch.call(pull);
    QList<QVariantMap> rows;
    if (!p.packet)
        return rows;
    for (const QVariantList& row : p.packet->rows) {
        QVariantMap m;
        // QVariantList::value gives an invalid QVariant past the end, so a row shorter than the
        // field list can't read out of bounds.
        for (int i = 0; i < p.packet->fields.size(); ++i)
            m.insert(p.packet->fields[i].name, row.value(i));
        rows << m;
    }
    return rows;
}

// Runs each test with two sessions on a seeded account set: the administrator, and a clerk whose
// only right is 115/2. The clerk may read bill and master data rows but lacks right 596, so the
// tests can show which methods belong to the synchronisation.
class CloudSyncServer : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        md = posttest::seedAccountSet(*db, 2);
        admin = login(posttest::kAdmin, QString());
        // Limit is a keyword in SQLite, so the column name has to be quoted.
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({kClerk, store::hashPassword(QStringLiteral("pw")), methodtest::rightsText({{115, 2}})});
        // An INSERT returns no row, so a false step() is no failure by itself; only the error text
        // tells.
        ASSERT_TRUE(ins.step() || ins.error().isEmpty());
        clerk = login(kClerk, QStringLiteral("pw"));
    }

    // Builds one cloud table's rows and returns the code; the rows themselves are then fetched
    // with cloudPulled() on the same channel. The date range is wide enough for any bill a test
    // posts. An empty selfId and a billId of 0 ask for everything, other values for one record or
    // one bill.
    qint64 rows(wire::Channel& ch, const QString& table, const QString& selfId = QString(), qint64 billId = 0)
    {
        return code(named(ch, QStringLiteral("SrvCloudRows"),
                          {QString(), QString(), table, selfId, billId, QStringLiteral("2000-01-01"), QStringLiteral("2999-12-31"),
                           false, false, 0}));
    }

    const QString kClerk = QStringLiteral("00021");
    posttest::MasterData md;
    std::unique_ptr<wire::Channel> clerk;
};

TEST_F(CloudSyncServer, OneWorkstationHoldsTheLockAtATime)
{
    // Op 1 takes the lock and op 0 gives it back.
    const auto lock = [this](wire::Channel& ch, int op) { return code(named(ch, QStringLiteral("SrvCloudSyncLock"), {op, 0})); };
    // The lock is the synchronisation window's (right 596): a second operator who holds it.
    store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00022', ?, ?)"));
    ins.bindAll({store::hashPassword(QStringLiteral("pw")), methodtest::rightsText({{596, 1}})});
    ASSERT_TRUE(ins.step() || ins.error().isEmpty());
    auto syncer = login(QStringLiteral("00022"), QStringLiteral("pw"));
    // A missing right is an error text, while a lock held by someone else is the code -1. The
    // syncer therefore needs right 596 of its own; without it the next check would meet the
    // refusal and not the wait.
    EXPECT_FALSE(named(*clerk, QStringLiteral("SrvCloudSyncLock"), {1, 0}).error.isEmpty()) << "the clerk lacks right 596";
    EXPECT_EQ(lock(*admin, 1), 0);
    EXPECT_EQ(lock(*syncer, 1), -1) << "the second workstation waits";
    // The held lock also shows in the settings table, where the row of AllowAutoSynchro reads
    // True.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'AllowAutoSynchro'")).toString(), QStringLiteral("True"));
    EXPECT_EQ(lock(*admin, 0), 0);
    EXPECT_EQ(lock(*syncer, 1), 0) << "once given back, the next one takes it";
    // The same check with the roles exchanged: the administrator has no precedence over a holder.
    EXPECT_EQ(lock(*admin, 1), -1);
    EXPECT_EQ(lock(*syncer, 0), 0);

    EXPECT_EQ(call(*admin, 3071, {0}).args.value(0).toInt(), 1) << "client automatic mode by default";
    ASSERT_EQ(code(call(*admin, 1214, {QStringLiteral("AppSynchroMode"), QStringLiteral("2"), QString(), 0})), 0);
    // The mode was set in the administrator's session and is read in the clerk's, so it belongs to
    // the account set and not to a session.
    EXPECT_EQ(call(*clerk, 3071, {0}).args.value(0).toInt(), 2);
}

TEST_F(CloudSyncServer, CompanyKeyIsWriteOnly)
{
    const auto setKey = [this](wire::Channel& ch, const QString& key) {
        return named(ch, QStringLiteral("SrvCloudSetCompanyKey"), {QString(), QString(), key, 0});
    };
    // Arguments 4 and 5 are the places where a built request would show up in the reply, so the
    // checks below look there. With an empty endpoint the call is only a probe that tells whether
    // a key is stored: -1 without one, 0 with one.
    const auto request = [this](wire::Channel& ch, const QString& endpoint = QString()) {
        return named(ch, QStringLiteral("SrvCloudLoginRequest"),
                     {QStringLiteral("车宝 公司"), QStringLiteral("CB"), QStringLiteral("M1"), QStringLiteral("2026-12-16 10:00:00"),
                      endpoint, QString(), 0});
    };
    EXPECT_EQ(code(request(*admin)), -1) << "no key stored: nothing to log in with";
    EXPECT_FALSE(setKey(*clerk, QStringLiteral("K")).error.isEmpty()) << "the clerk lacks right 596";
    EXPECT_EQ(code(setKey(*admin, QString(101, QLatin1Char('k')))), -103);
    EXPECT_EQ(code(setKey(*admin, QStringLiteral("a\nb"))), -103);
    // Both refused keys, the one of 101 characters and the one with a line break, must leave no
    // row behind.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_Secret WHERE Name = 'CloudCompanyKey'")).toInt(), 0);
    // The blanks, & and = make a key that would be visible if it were put into a request or reply
    // unescaped.
    ASSERT_EQ(code(setKey(*admin, QStringLiteral(" k&1= "))), 0);

    // The key stays on the server: the login request needs the synchronisation right, and the
    // server makes the cloud's requests itself, so no reply carries the key.
    EXPECT_FALSE(request(*clerk).error.isEmpty()) << "the clerk lacks right 596";
    EXPECT_FALSE(named(*clerk, QStringLiteral("SrvCloudPost"), {QStringLiteral("/business/KEY260"), QString(), QString(), QString(), 0})
                     .error.isEmpty());
    const wire::Reply probe = request(*admin);
    ASSERT_EQ(code(probe), 0);
    EXPECT_TRUE(probe.args.value(4).toByteArray().isEmpty());
    EXPECT_TRUE(probe.args.value(5).toString().isEmpty());
    // A stored key is not enough to post: without a login there is no session with the cloud, and
    // the code is -1.
    EXPECT_EQ(code(named(*admin, QStringLiteral("SrvCloudPost"), {QStringLiteral("/business/KEY260"), QString(), QString(), QString(), 0})), -1)
        << "no cloud session before the login";
    EXPECT_FALSE(request(*admin, QStringLiteral("http://elsewhere/steal")).error.isEmpty()) << "only the service's endpoints";
    // Two addresses with a scheme other than http and one with no scheme at all. Setting 1214
    // accepts each of them with 0; it is the login request that refuses with -2.
    for (const char* address : {"file:///etc/passwd", "ftp://cloud.example", "cloud.example"}) {
        ASSERT_EQ(code(call(*admin, 1214, {QStringLiteral("CloudServiceAddress"), QString::fromLatin1(address), QString(), 0})), 0);
        const wire::Reply r = request(*admin, QStringLiteral("/business/KEY268"));
        EXPECT_EQ(code(r), -2) << address;
        EXPECT_FALSE(r.args.value(4).toByteArray().contains("k&1=") || r.args.value(5).toString().contains(QStringLiteral("k&1=")));
    }
    // The refusal may come as an error text or as a negative result in the last argument; either
    // one will do.
    const wire::Reply sql = call(*clerk, 1223, {QStringLiteral("SELECT Value FROM SRV_Secret"), 0});
    EXPECT_TRUE(!sql.error.isEmpty() || sql.args.last().toLongLong() < 0) << "client SQL never reads the key";
    // An empty key deletes the stored one, and the probe answers -1 again as at the start of the
    // test.
    ASSERT_EQ(code(setKey(*admin, QString())), 0);
    EXPECT_EQ(code(request(*admin)), -1);

    // The account set's row: the name in the cloud and the automatic switch.
    const auto setRow = [this](wire::Channel& ch, const QString& name) {
        return named(ch, QStringLiteral("SrvCloudSetAccountSet"), {QString(), QString(), name, 1, 0});
    };
    EXPECT_FALSE(setRow(*clerk, QStringLiteral("车宝")).error.isEmpty());
    EXPECT_EQ(code(setRow(*admin, QString(101, QLatin1Char('n')))), -103);
    EXPECT_EQ(code(setRow(*admin, QStringLiteral("车宝"))), 0);
}

// Posts one purchase and one sale and follows their amounts through the cloud tables. The numbers
// checked below all come from these two bills, so a change to a quantity, price or payment here
// changes the expected balances, stock and cost too.
TEST_F(CloudSyncServer, EveryCloudTableBuildsOnTheSchema)
{
    BillClient bills(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
    ASSERT_TRUE(bills.login());
    // The purchase, type 112: 10 pieces at 10 make 100. No money line is saved, so the whole 100
    // stays owed to the supplier.
    const qint64 bought = bills.saveMaster(112, 3, md.supplier, md.warehouse, 100);
    ASSERT_GE(bills.saveGoodsLine(bought, 112, md.supplier, md.warehouse, GoodsLine{md.goods[0], 10, 10, 100}), 0);
    ASSERT_EQ(bills.post(bought, 112).code, 0);
    // The sale, type 115: 3 pieces at 20 make 60. The cash line of 50 leaves 10 for the customer
    // to pay.
    const qint64 sold = bills.saveMaster(115, 3, md.customer, md.warehouse, 60);
    ASSERT_GE(bills.saveGoodsLine(sold, 115, md.customer, md.warehouse, GoodsLine{md.goods[0], 3, 20, 60}), 0);
    ASSERT_GE(bills.saveMoneyLine(sold, 115, 1010, posttest::kCash, md.customer, 50), 0);
    ASSERT_EQ(bills.post(sold, 115).code, 0);
    // char(13, 10) puts a real line break into the memo; the remark checked further down must
    // still contain it.
    db->exec(QStringLiteral("UPDATE AAAAABY SET Memo = 'line one' || char(13, 10) || 'line two' WHERE SelfID = '%1'").arg(md.customer));

    for (const char* table :
         {"tb_user_info", "tb_account_info", "tb_customer_type", "tb_customer_info", "tb_supplier_type", "tb_supplier_info",
          "tb_storehouse_info", "tb_shop_info", "tb_unit_info", "tb_goods_unit_price", "tb_goods_unit_other", "tb_color_info",
          "tb_color_group", "tb_Size_info", "tb_size_group", "tb_category_info", "tb_goods_info", "tb_goods_img",
          "tb_goods_customer_price", "tb_goods_sku", "tb_goods_store_detail", "tb_purchase_info", "tb_purchase_detail",
          "tb_sale_info", "tb_sale_detail", "tb_pay_records:B", "tb_pay_records:S", "tb_pay_records:PAY", "tb_transfer_order",
          "tb_transfer_order_detail", "tb_store_order", "tb_store_order_detail"}) {
        // Called as the administrator because tb_user_info needs right 596.
        const wire::Reply r = named(*admin, QStringLiteral("SrvCloudRows"),
                                    {QString(), QString(), QString::fromLatin1(table), QString(), 0, QString(), QString(), false, false, 0});
        EXPECT_TRUE(r.error.isEmpty()) << table << ": " << r.error.toStdString();
        // 0 means rows were built and -2 that there was nothing to send, and both prove that the
        // query fits the schema. An unknown table name would give -104 and fail here.
        EXPECT_TRUE(r.args.last().toLongLong() == 0 || r.args.last().toLongLong() == -2) << table;
    }

    ASSERT_EQ(rows(*clerk, QStringLiteral("tb_sale_info")), 0);
    const QList<QVariantMap> heads = cloudPulled(*clerk);
    // ASSERT and not EXPECT: the test must stop before heads[0] is read from an empty list.
    ASSERT_EQ(heads.size(), 1);
    EXPECT_EQ(heads[0].value(QStringLiteral("BillID")).toLongLong(), sold);
    EXPECT_EQ(heads[0].value(QStringLiteral("client_name")).toString(), QStringLiteral("客户甲"));
    EXPECT_DOUBLE_EQ(heads[0].value(QStringLiteral("total_amount")).toDouble(), 60);
    EXPECT_DOUBLE_EQ(heads[0].value(QStringLiteral("already_paid")).toDouble(), 50);
    EXPECT_EQ(heads[0].value(QStringLiteral("item_type")).toInt(), 1);
    EXPECT_EQ(heads[0].value(QStringLiteral("state")).toInt(), 2);
    const qint64 created = heads[0].value(QStringLiteral("create_time")).toLongLong();
    EXPECT_GT(created, 0);
    // The time is in milliseconds since 1970 but holds whole seconds, so the last three digits are
    // 0.
    EXPECT_EQ(created % 1000, 0) << "whole seconds as milliseconds";

    // The administrator who posted them is no employee: the bills still go up.
    ASSERT_EQ(rows(*clerk, QStringLiteral("tb_purchase_info")), 0);
    const QList<QVariantMap> purchases = cloudPulled(*clerk);
    ASSERT_EQ(purchases.size(), 1);
    EXPECT_EQ(purchases[0].value(QStringLiteral("item_type")).toInt(), 1);
    EXPECT_EQ(purchases[0].value(QStringLiteral("supplier_name")).toString(), QStringLiteral("供应商乙"));
    ASSERT_EQ(rows(*clerk, QStringLiteral("tb_pay_records:S"), QString(), sold), 0);
    const QList<QVariantMap> pays = cloudPulled(*clerk);
    ASSERT_FALSE(pays.isEmpty());
    // A payment finds its bill through the number: business_sn of the payment must equal orders_sn
    // of the sale.
    EXPECT_EQ(pays[0].value(QStringLiteral("business_sn")), heads[0].value(QStringLiteral("orders_sn")));

    ASSERT_EQ(rows(*clerk, QStringLiteral("tb_sale_detail"), QString(), sold), 0);
    const QList<QVariantMap> lines = cloudPulled(*clerk);
    // Two bills with one line each are posted; the bill's id limits the result to the sale's line,
    // whose quantity is 3 and not 10.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_DOUBLE_EQ(lines[0].value(QStringLiteral("quantity")).toDouble(), 3);
    EXPECT_EQ(lines[0].value(QStringLiteral("orders_sn")), heads[0].value(QStringLiteral("orders_sn")));
    EXPECT_EQ(lines[0].value(QStringLiteral("WareID")).toString(), md.goods[0]);

    // One record by its SelfID; a customer's balance is its receivables less its payables.
    ASSERT_EQ(rows(*clerk, QStringLiteral("tb_customer_info"), md.customer), 0);
    const QList<QVariantMap> customer = cloudPulled(*clerk);
    ASSERT_EQ(customer.size(), 1);
    // 60 sold less 50 paid leaves 10.
    EXPECT_DOUBLE_EQ(customer[0].value(QStringLiteral("balance")).toDouble(), 10);
    EXPECT_EQ(customer[0].value(QStringLiteral("remark")).toString(), QStringLiteral("line one\r\nline two"));
    ASSERT_EQ(rows(*clerk, QStringLiteral("tb_supplier_info"), md.supplier), 0);
    // value(0) gives an empty map when nothing was pulled, so a missing row fails the comparison
    // with 100 instead of reading past the list.
    EXPECT_DOUBLE_EQ(cloudPulled(*clerk).value(0).value(QStringLiteral("balance")).toDouble(), 100);
    ASSERT_EQ(rows(*clerk, QStringLiteral("tb_goods_info"), md.goods[0]), 0);
    const QVariantMap goods = cloudPulled(*clerk).value(0);
    // 10 bought less 3 sold leaves 7. The cost is 100 / 10 = 10 a piece, not the sales price of
    // 20.
    EXPECT_DOUBLE_EQ(goods.value(QStringLiteral("number")).toDouble(), 7);
    EXPECT_DOUBLE_EQ(goods.value(QStringLiteral("Cost_Price")).toDouble(), 10);
    ASSERT_EQ(rows(*clerk, QStringLiteral("tb_goods_info"), md.goods[1]), 0);
    EXPECT_DOUBLE_EQ(cloudPulled(*clerk).value(0).value(QStringLiteral("Cost_Price")).toDouble(), 0) << "no stock: cost 0";

    // Refusals.
    EXPECT_FALSE(named(*clerk, QStringLiteral("SrvCloudRows"), {QString(), QString(), QStringLiteral("tb_user_info"), QString(), 0,
                                                               QString(), QString(), false, false, 0})
                     .error.isEmpty())
        << "the operators' rights go up only with right 596";
    EXPECT_FALSE(named(*clerk, QStringLiteral("SrvCloudMarkUploaded"), {QString(), QString(), 0, 0, 0}).error.isEmpty());
    // The quotes are refused with -103 because of the id's form, before any record is looked for;
    // an id of proper form that doesn't exist gives -2.
    EXPECT_EQ(rows(*clerk, QStringLiteral("tb_customer_info"), QStringLiteral("1' OR '1'='1")), -103);
    EXPECT_EQ(rows(*clerk, QStringLiteral("tb_nothing")), -104);
    EXPECT_EQ(rows(*clerk, QStringLiteral("tb_customer_info"), QStringLiteral("99999")), -2);

    // The sweep's list, the marking of one bill and of every bill.
    ASSERT_EQ(code(named(*clerk, QStringLiteral("SrvCloudPendingBills"), {0})), 2);
    // The code of SrvCloudPendingBills is the number of bills still to upload, here the purchase
    // and the sale, and the rows are pulled as for the tables.
    EXPECT_EQ(cloudPulled(*clerk).size(), 2);
    // Marking is the synchronisation's, of right 596.
    EXPECT_FALSE(named(*clerk, QStringLiteral("SrvCloudMarkUploaded"), {QString(), QString(), sold, 115, 0}).error.isEmpty());
    // The bill is a 115, so asking for 116 matches nothing. The call still answers 0, which is why
    // the flag itself is read next.
    ASSERT_EQ(code(named(*admin, QStringLiteral("SrvCloudMarkUploaded"), {QString(), QString(), sold, 116, 0})), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT IsUpAppData FROM AAAAABG WHERE BillID = ?"), {sold}).toInt(), 0) << "type must match";
    ASSERT_EQ(code(named(*admin, QStringLiteral("SrvCloudMarkUploaded"), {QString(), QString(), sold, 115, 0})), 0);
    ASSERT_EQ(code(named(*clerk, QStringLiteral("SrvCloudPendingBills"), {0})), 1);
    EXPECT_EQ(cloudPulled(*clerk).value(0).value(QStringLiteral("BillID")).toLongLong(), bought);
    // Bill 0 with type 0 marks every bill still pending.
    ASSERT_EQ(code(named(*admin, QStringLiteral("SrvCloudMarkUploaded"), {QString(), QString(), 0, 0, 0})), 0);
    EXPECT_EQ(code(named(*clerk, QStringLiteral("SrvCloudPendingBills"), {0})), 0);
}

TEST_F(CloudSyncServer, GoodsRowsByTheirSettings)
{
    // The first goods is stopped and has a barcode and one picture; the second is on sale and has
    // no barcode. The checks below rest on these differences.
    db->exec(QStringLiteral("UPDATE AAAAAFT SET isStop = 1, BarCode = '6901' WHERE SelfID = '%1';"
                            "UPDATE AAAAAFT SET BarCode = '' WHERE SelfID = '%2';"
                            "INSERT INTO AAAACGY(WareID, Type, ImgName, ImgUrl, State, UpdateTimes) "
                            "VALUES('%1', 1, 'front', 'http://img/1.png', 1, '2026-12-01 08:00:00')")
                 .arg(md.goods[0], md.goods[1]));
    ASSERT_EQ(rows(*clerk, QStringLiteral("tb_goods_info"), md.goods[0]), 0);
    // is_on_sale is 2 for a stopped goods and 1 for one on sale, not 0 and 1.
    EXPECT_EQ(cloudPulled(*clerk).value(0).value(QStringLiteral("is_on_sale")).toInt(), 2) << "a stopped goods";
    ASSERT_EQ(rows(*clerk, QStringLiteral("tb_goods_info"), md.goods[1]), 0);
    EXPECT_EQ(cloudPulled(*clerk).value(0).value(QStringLiteral("is_on_sale")).toInt(), 1);

    // Standard edition: one SKU per goods with a barcode, without colour and size.
    ASSERT_EQ(rows(*clerk, QStringLiteral("tb_goods_sku")), 0);
    const QList<QVariantMap> sku = cloudPulled(*clerk);
    // The goods whose barcode was cleared gets no SKU, which leaves one row.
    ASSERT_EQ(sku.size(), 1);
    EXPECT_EQ(sku[0].value(QStringLiteral("WareID")).toString(), md.goods[0]);
    EXPECT_EQ(sku[0].value(QStringLiteral("sku_bar_code")).toString(), QStringLiteral("6901"));
    EXPECT_EQ(sku[0].value(QStringLiteral("ColorID")).toString(), QString());

    // A picture of 08:00 local time is midnight UTC of that day.
    ASSERT_EQ(rows(*clerk, QStringLiteral("tb_goods_img")), 0);
    // The stored text has no time zone. It is read as eight hours ahead of UTC, so 08:00 on 1
    // December becomes 00:00 UTC of the same day, in milliseconds.
    EXPECT_EQ(cloudPulled(*clerk).value(0).value(QStringLiteral("update_time")).toLongLong(),
              QDateTime(QDate(2026, 12, 1), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch());
}

TEST_F(CloudSyncServer, DownloadLinksPicturesAndTakenRows)
{
    // What a download writes is the synchronisation's, of right 596.
    EXPECT_FALSE(named(*clerk, QStringLiteral("SrvCloudSaveLink"), {QString(), QString(), 1, md.goods[0], QStringLiteral("C1"), QString(), 1, 2, QString(), 0})
                     .error.isEmpty());
    // The kind decides the table and what other holds: 1 a goods' colour (AAAACIA), 2 a size
    // (AAAACHZ), 3 the name of a picture (AAAACGY), whose address is in url.
    const auto link = [this](int kind, const QString& ware, const QString& other, const QString& url = QString()) {
        return code(named(*admin, QStringLiteral("SrvCloudSaveLink"),
                          {QString(), QString(), kind, ware, other, url, 1, 2, QStringLiteral("http://img/main.png"), 0}));
    };
    // The apostrophe would end the text early if the value were pasted into the SQL. The check
    // below finds it stored unchanged; 'C''1' is only SQL's way to write C'1.
    EXPECT_EQ(link(1, md.goods[0], QStringLiteral("C'1")), 0);
    EXPECT_EQ(link(2, QString(), QStringLiteral("S1")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACIA WHERE WareID = ? AND ColorID = 'C''1'"), {md.goods[0]}).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACHZ WHERE WareID = '' AND SizeID = 'S1'")).toInt(), 1);
    EXPECT_EQ(link(3, md.goods[0], QStringLiteral("front"), QStringLiteral("http://img/1.png")), 0);
    EXPECT_EQ(link(3, md.goods[0], QStringLiteral("front"), QStringLiteral("http://img/2.png")), 0);
    // GROUP_CONCAT joins the addresses of all the goods' pictures, so a first picture left behind
    // would show up as a second address in the text.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(ImgUrl) FROM AAAACGY WHERE WareID = ?"), {md.goods[0]}).toString(),
              QStringLiteral("http://img/2.png"))
        << "a picture of the same name replaces the first";
    // The main picture sent with each link goes to the goods' own row, not to the table of
    // pictures.
    EXPECT_EQ(scalar(QStringLiteral("SELECT AppImgUrl FROM AAAAAFT WHERE SelfID = ?"), {md.goods[0]}).toString(),
              QStringLiteral("http://img/main.png"));
    EXPECT_EQ(link(9, md.goods[0], QString()), -103);

    // The clerk may ask whether a cloud row was already taken; only noting one needs right 596.
    const auto taken = [this](const QString& id) {
        return named(*clerk, QStringLiteral("SrvCloudTaken"), {QStringLiteral("tb_unit_info"), id, QString(), 0});
    };
    // -2 means not taken yet. After the note the same question gives 0 and the local id in
    // argument 2.
    EXPECT_EQ(code(taken(QStringLiteral("7"))), -2);
    EXPECT_FALSE(named(*clerk, QStringLiteral("SrvCloudNoteTaken"), {QStringLiteral("TB_UNIT_INFO"), QStringLiteral("7"),
                                                                    QStringLiteral("00012"), 0})
                     .error.isEmpty())
        << "noting a taken row needs the synchronisation right 596";
    // Noted as TB_UNIT_INFO but asked for as tb_unit_info, so the table's name is matched without
    // regard to case.
    EXPECT_EQ(code(named(*admin, QStringLiteral("SrvCloudNoteTaken"), {QStringLiteral("TB_UNIT_INFO"), QStringLiteral("7"),
                                                                     QStringLiteral("00012"), 0})),
              0);
    const wire::Reply r = taken(QStringLiteral("7"));
    EXPECT_EQ(code(r), 0);
    EXPECT_EQ(r.args.value(2).toString(), QStringLiteral("00012"));
    EXPECT_EQ(code(named(*admin, QStringLiteral("SrvCloudNoteTaken"), {QString(), QStringLiteral("7"), QString(), 0})), -103);
}

} // namespace cloudsynctest
