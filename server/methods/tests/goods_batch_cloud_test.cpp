// Batch changes of goods over classes and checked records, the banner and detail picture lists
// and the shared barcode library, over an in-process connection.
#include "MethodsFixture.h"
#include "online/pay/tests/FakeGateway.h"
#include "server/store/Password.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QSettings>

namespace {

const QString kGoods2Set = QStringLiteral("g2");
const QString kGoods2Admin = QStringLiteral("00000");
// The SQL in the tests also names this person as the literal '00001', so a new value has to be
// changed there as well. The class 00001 of the goods tree has the same text but is a different
// record in a different table.
const QString kGoods2Clerk = QStringLiteral("00001");

using methodtest::rightsText;

// Each test gets a small goods tree whose prices and discounts all start at 1, so a changed record
// stands out in prices(). The helpers either write to the database directly, to set up rights and
// records, or go through the channel, to exercise the server. Methods that return rows leave them
// on the channel for pulled(), which must follow on the same channel.
class Goods2 : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        // Without this wrapper a failed start would end startServer but let SetUp run on to the
        // login.
        ASSERT_NO_FATAL_FAILURE(startServer(kGoods2Set));
        admin = login(kGoods2Admin, QString());
        // 00001 a class with goods and a sub-class with goods; 00002 and 00003 goods beside it;
        // 00004 a deleted record.
        exec(QStringLiteral(
            "INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum, PriceRetail, BuyDiscount, deleted) VALUES "
            "('00001', '00000', 'C1', '配件', 2, 1, 1, 0), ('0000100001', '00001', 'A', '机油', 0, 1, 1, 0), "
            "('0000100002', '00001', 'C2', '滤芯', 1, 1, 1, 0), "
            "('000010000200001', '0000100002', 'B', '空滤', 0, 1, 1, 0), "
            "('00002', '00000', 'C', '轮胎', 0, 1, 1, 0), ('00003', '00000', 'D', '雨刮', 0, 1, 1, 0), "
            "('00004', '00000', 'E', '旧货', 0, 1, 1, 1)"));
        // Index 7 is the one UDI rule added here: the tests expect 7 to be accepted and 8 to be
        // refused as unknown.
        exec(QStringLiteral("INSERT INTO AAAACIL(IndexID, Name, Memo) VALUES (7, 'GS1', '国际')"));
    }

    // A failed statement is recorded with its SQL error, but the assertion leaves only this
    // helper, so the calling test runs on.
    void exec(const QString& sql)
    {
        QString err;
        ASSERT_TRUE(db->exec(sql, &err)) << err.toStdString();
    }

    // Creates the clerk with the given rights and logs in. It inserts a new row, so a test that
    // needs other rights later updates the "Limit" column and logs in again, as BatchChangeRights
    // does. The checks are EXPECTs because a fatal assertion cannot be used in a function that
    // returns a value.
    std::unique_ptr<wire::Channel> clerk(const QList<QPair<int, int>>& grants)
    {
        // "Limit" is quoted because LIMIT is an SQL keyword.
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({kGoods2Clerk, store::hashPassword(QStringLiteral("pw")), rightsText(grants)});
        ins.step();
        EXPECT_TRUE(ins.error().isEmpty());
        return login(kGoods2Clerk, QStringLiteral("pw"));
    }

    // Checked records are sent to the batch change by IndexID, while classes are sent by SelfID;
    // this turns the one into the other.
    QString indexOf(const QString& selfId)
    {
        return scalar(QStringLiteral("SELECT IndexID FROM AAAAAFT WHERE SelfID = ?"), {selfId}).toString();
    }

    // SelfID:PriceRetail/BuyDiscount of every record, in SelfID order.
    QStringList prices()
    {
        // Deleted records are included so that a test can see they were left alone; the root is
        // not. The numbers pass through QString::arg, so a price of 1 reads "1" here, whereas a
        // value joined in SQL reads "1.0".
        QStringList out;
        store::Stmt s(db->handle(), QStringLiteral("SELECT SelfID, PriceRetail, BuyDiscount FROM AAAAAFT "
                                                   "WHERE SelfID <> '00000' ORDER BY SelfID"));
        while (s.step())
            out << QStringLiteral("%1:%2/%3").arg(s.text(0)).arg(s.real(1)).arg(s.real(2));
        return out;
    }

    // Sends one batch change. `classes` holds SelfIDs and `ids` holds IndexIDs; the result code is
    // the number of records changed, or -1 for a refusal.
    wire::Reply batch(wire::Channel& ch, const QString& classes, const QString& ids, const QVariantList& pairs)
    {
        QVariantList a{QString(), QStringLiteral("00001"), classes, ids};
        // Appending a list to a list adds its elements, so the pairs travel flat as name, value,
        // name, value. For BuyDiscount 0.5 the call has seven arguments: the four leading ones,
        // "BuyDiscount", 0.5 and the closing 0.
        a << pairs << 0;
        return call(ch, 30561, a);
    }

    // The waiting rows, each with its cells joined by "|". A reply without a packet gives an empty
    // list, the same as a packet without rows, so tests look at the result code first where the
    // two differ.
    static QStringList pulled(wire::Channel& ch)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = QStringLiteral("QueryProvider");
        const wire::Reply r = ch.call(q);
        QStringList out;
        if (r.packet)
            for (const QVariantList& row : r.packet->rows) {
                QStringList cells;
                for (const QVariant& v : row)
                    cells << v.toString();
                out << cells.join(QLatin1Char('|'));
            }
        return out;
    }

    // Points the server at a barcode library. Just the Endpoint key is set, so a Token written to
    // the same file remains. The sync puts the file on disk before the next call; the tests switch
    // libraries in mid-session without a new login.
    void configureLibrary(const QString& endpoint)
    {
        QSettings ini(tmp.filePath(QStringLiteral("data/barcode-library.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Endpoint"), endpoint);
        ini.sync();
    }
};

TEST_F(Goods2, BatchChangeTakesTheClassWithItsSubClassesAndTheCheckedRecords)
{
    // The class is given by SelfID and 00003 by its index, in the same call. VipMemberDis1 takes
    // the value -5, although a negative price or SaleDiscount is refused.
    const wire::Reply r = batch(*admin, QStringLiteral("00001"), indexOf(QStringLiteral("00003")),
                                {QStringLiteral("PriceRetail"), 12.35, QStringLiteral("BuyDiscount"), 0.95,
                                 QStringLiteral("VipMemberDis1"), -5, QStringLiteral("UDIBarCodeID"), 7});
    EXPECT_EQ(code(r), 5); // the class, its goods, the sub-class, its goods and the checked record
    // 00002 lies beside the class and was not checked, and 00004 is deleted: both keep 1/1.
    EXPECT_EQ(prices(), QStringList({QStringLiteral("00001:12.35/0.95"), QStringLiteral("0000100001:12.35/0.95"),
                                     QStringLiteral("0000100002:12.35/0.95"),
                                     QStringLiteral("000010000200001:12.35/0.95"), QStringLiteral("00002:1/1"),
                                     QStringLiteral("00003:12.35/0.95"), QStringLiteral("00004:1/1")}));
    // SQLite joins a real number with its decimals and an integer without, hence -5.0 beside 7.
    EXPECT_EQ(scalar(QStringLiteral("SELECT VipMemberDis1 || '/' || UDIBarCodeID FROM AAAAAFT WHERE SelfID = '00003'"))
                  .toString(),
              QStringLiteral("-5.0/7"));

    // A sub-class alone leaves its parent class and the siblings; a deleted record is never
    // changed, even when checked.
    EXPECT_EQ(code(batch(*admin, QStringLiteral("0000100002"), indexOf(QStringLiteral("00004")),
                         {QStringLiteral("BuyDiscount"), 0.5})),
              2);
    // The count of 2 is the sub-class and its one goods; the deleted 00004 was checked but is not
    // counted. The inner query sorts the IDs before they are joined.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(SelfID) FROM (SELECT SelfID FROM AAAAAFT WHERE BuyDiscount = 0.5 "
                                    "ORDER BY SelfID)"))
                  .toString(),
              QStringLiteral("0000100002,000010000200001"));

    // Nothing chosen or nothing to set changes nothing.
    EXPECT_EQ(code(batch(*admin, QString(), QString(), {QStringLiteral("PriceRetail"), 3})), 0);
    // Without pairs the call carries a class and no column; it is answered with 0, not with a
    // refusal.
    EXPECT_EQ(code(batch(*admin, QStringLiteral("00001"), QString(), {})), 0);
}

TEST_F(Goods2, BatchChangeRefusalsStoreNothing)
{
    // Each refusal below is compared with this snapshot of price and discount.
    const QStringList before = prices();
    // Many cases put a valid PriceRetail of 9 in front of the bad value. If the pairs were stored
    // one by one, the 9 would be in the table when the bad value is met, and the comparison with
    // `before` would fail.
    const struct {
        const char* name;
        QString classes, ids;
        QVariantList pairs;
    } cases[] = {
        {"negative price", QStringLiteral("00001"), QString(), {QStringLiteral("PriceRetail"), 9, QStringLiteral("PrepPrice1"), -2}},
        {"negative discount", QStringLiteral("00001"), QString(), {QStringLiteral("PriceRetail"), 9, QStringLiteral("SaleDiscount"), -0.05}},
        {"not a number", QStringLiteral("00001"), QString(), {QStringLiteral("PriceRetail"), QStringLiteral("abc")}},
        {"commission type 3", QStringLiteral("00001"), QString(), {QStringLiteral("PriceRetail"), 9, QStringLiteral("PercentAgeType"), 3}},
        {"points switch 2", QStringLiteral("00001"), QString(), {QStringLiteral("IsWareIntegral"), 2}},
        {"unknown UDI rule", QStringLiteral("00001"), QString(), {QStringLiteral("UDIBarCodeID"), 8}},
        {"registration number too long", QStringLiteral("00001"), QString(), {QStringLiteral("RegNum"), QString(101, QLatin1Char('x'))}},
        {"column twice", QStringLiteral("00001"), QString(), {QStringLiteral("PriceRetail"), 9, QStringLiteral("priceretail"), 8}},
        {"malformed class", QStringLiteral("0001%"), QString(), {QStringLiteral("PriceRetail"), 9}},
        {"the root as class", QStringLiteral("00000"), QString(), {QStringLiteral("PriceRetail"), 9}},
        {"a missing class", QStringLiteral("00009"), QString(), {QStringLiteral("PriceRetail"), 9}},
        {"malformed ID", QString(), QStringLiteral("1,2 OR 1=1"), {QStringLiteral("PriceRetail"), 9}},
    };
    for (const auto& t : cases) {
        // A bad value, class or ID list gives the code -1 with the same meaning throughout:
        // nothing was changed.
        EXPECT_EQ(code(batch(*admin, t.classes, t.ids, t.pairs)), -1) << t.name;
        EXPECT_EQ(prices(), before) << t.name;
    }
    // A column name is no SQL: anything but the listed columns is an error.
    EXPECT_FALSE(batch(*admin, QStringLiteral("00001"), QString(), {QStringLiteral("PriceRetail = 0, LongName"), 1})
                     .error.isEmpty());
    // LongName is a real column of the table but not one that a batch may change. It is answered
    // with an error, unlike the bad values above, which give -1.
    EXPECT_FALSE(batch(*admin, QStringLiteral("00001"), QString(), {QStringLiteral("LongName"), QStringLiteral("x")})
                     .error.isEmpty());
    EXPECT_EQ(prices(), before);
}

TEST_F(Goods2, BatchChangeRights)
{
    // Discounts with the goods right; prices need both price rights.
    auto ch = clerk({{308, 3}});
    // The four are the class 00001, its goods, the sub-class and the goods in that.
    EXPECT_EQ(code(batch(*ch, QStringLiteral("00001"), QString(), {QStringLiteral("BuyDiscount"), 0.8})), 4);
    EXPECT_FALSE(batch(*ch, QStringLiteral("00001"), QString(), {QStringLiteral("BuyDiscount"), 0.7,
                                                                 QStringLiteral("PriceRetail"), 5})
                     .error.isEmpty());
    // The discount alone would have been allowed, as the call before shows. Sent together with a
    // price the operator may not set, it is not stored either.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE BuyDiscount = 0.7 OR PriceRetail = 5")).toInt(), 0);

    // A record the operator may not modify refuses the whole change.
    exec(QStringLiteral("INSERT INTO AAAAAAM(PersonID, TableName, SelfID, CanQuery, CanAdd, CanModify, CanDelete) "
                        "VALUES ('00001', 'AAAAAFT', '0000100002', 1, 1, 0, 1)"));
    // The barred record 0000100002 is not named in the call; it is reached through its parent
    // class 00001.
    EXPECT_FALSE(batch(*ch, QStringLiteral("00001"), QString(), {QStringLiteral("BuyDiscount"), 0.6}).error.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE BuyDiscount = 0.6")).toInt(), 0);
    // 00002 lies outside the barred branch, so the same discount goes through for it and changes
    // one record.
    EXPECT_EQ(code(batch(*ch, QStringLiteral("00002"), QString(), {QStringLiteral("BuyDiscount"), 0.6})), 1);

    // Viewing goods is not enough.
    ch.reset();
    // The old session is closed first, and the login comes after the update, so the new session
    // starts with the reduced rights.
    exec(QStringLiteral("UPDATE AAAAACV SET \"Limit\" = '%1' WHERE PersonID = '00001'").arg(rightsText({{308, 1}})));
    const auto reader = login(kGoods2Clerk, QStringLiteral("pw"));
    EXPECT_FALSE(batch(*reader, QStringLiteral("00003"), QString(), {QStringLiteral("BuyDiscount"), 0.6}).error.isEmpty());
}

// The operations read as follows: "M" moves one picture from the list `mode` to the other list,
// "A" moves the whole list, and "X" deletes one picture. Mode 0 is the banner list and mode 1 the
// detail list.
TEST_F(Goods2, PictureListsSaveLoadMoveAndDelete)
{
    const QString goods = QStringLiteral("0000100001");
    // Each list is one text with a URL per line.
    auto save = [&](const QString& banner, const QString& detail) {
        return code(call(*admin, 30564, {kGoods2Admin, QString(), goods, banner, detail, 0}));
    };
    // Gives the URLs of one list, or the single entry "-2" for an empty list. Each row carries two
    // cells before the URL; section() drops them and keeps the rest, even if the URL itself
    // contains a "|".
    auto load = [&](int mode) {
        const qint64 r = code(call(*admin, 30562, {kGoods2Admin, QString(), goods, mode, 0}));
        QStringList urls;
        for (const QString& row : pulled(*admin))
            urls << row.section(QLatin1Char('|'), 2);
        return r == -2 ? QStringList({QStringLiteral("-2")}) : urls;
    };
    auto change = [&](const char* op, int mode, const QString& index) {
        return code(call(*admin, 30563, {kGoods2Admin, QString(), QLatin1String(op), goods, mode, index, 0}));
    };
    // The line break at the end of the banner text adds no third, empty picture, as the next load
    // shows.
    ASSERT_EQ(save(QStringLiteral("http://o/b1.jpg\nhttp://o/b2.jpg\n"), QStringLiteral("http://o/d1.jpg")), 0);
    EXPECT_EQ(load(0), QStringList({QStringLiteral("http://o/b1.jpg"), QStringLiteral("http://o/b2.jpg")}));
    EXPECT_EQ(load(1), QStringList({QStringLiteral("http://o/d1.jpg")}));

    // A moved picture keeps its IndexID: this one value addresses b1 in the detail list, and again
    // when it is back in the banner list.
    const QString b1 = scalar(QStringLiteral("SELECT IndexID FROM AAAACGY WHERE ImgUrl = 'http://o/b1.jpg'")).toString();
    EXPECT_EQ(change("M", 0, b1), 0);
    EXPECT_EQ(load(0), QStringList({QStringLiteral("http://o/b2.jpg")}));
    // b1 stands before d1 although it joined this list later, so a move does not simply append.
    EXPECT_EQ(load(1), QStringList({QStringLiteral("http://o/b1.jpg"), QStringLiteral("http://o/d1.jpg")}));
    EXPECT_EQ(change("M", 0, b1), -2); // no longer in the banner list
    // Moving the whole detail list leaves it empty and gives the banner list three pictures: b1,
    // b2 and d1. The index is 0 here because no single picture is meant.
    EXPECT_EQ(change("A", 1, QStringLiteral("0")), 0);
    EXPECT_EQ(load(1), QStringList({QStringLiteral("-2")}));
    EXPECT_EQ(load(0).size(), 3);
    EXPECT_EQ(change("X", 0, b1), 0);
    EXPECT_EQ(load(0), QStringList({QStringLiteral("http://o/b2.jpg"), QStringLiteral("http://o/d1.jpg")}));

    // A save replaces every row; refused lists store nothing.
    QStringList full;
    // 21 pictures are one too many for a list; after the last is removed below, 20 are accepted.
    for (int i = 0; i < 21; ++i)
        full << QStringLiteral("http://o/%1.jpg").arg(i);
    EXPECT_EQ(save(full.join(QLatin1Char('\n')), QString()), -1);
    // This URL has 509 characters, 9 for the beginning and 500 for the x's, and is too long.
    EXPECT_EQ(save(QStringLiteral("http://o/") + QString(500, QLatin1Char('x')), QString()), -1);
    // b2 and d1 are still there, so the two refused saves did not clear the old lists.
    EXPECT_EQ(load(0).size(), 2);
    // A full list takes no moved picture.
    full.removeLast();
    ASSERT_EQ(save(QString(), full.join(QLatin1Char('\n'))), 0);
    // The banner list now has one picture and the detail list its full 20, so moving the banner
    // would make 21.
    ASSERT_EQ(save(QStringLiteral("http://o/b.jpg"), full.join(QLatin1Char('\n'))), 0);
    const QString b = scalar(QStringLiteral("SELECT IndexID FROM AAAACGY WHERE ImgUrl = 'http://o/b.jpg'")).toString();
    EXPECT_EQ(change("M", 0, b), -1);
    // Moving the whole list meets the same limit as moving one picture, and the picture stays
    // where it was.
    EXPECT_EQ(change("A", 0, QStringLiteral("0")), -1);
    EXPECT_EQ(load(0), QStringList({QStringLiteral("http://o/b.jpg")}));
    // An unknown operation is an error, while an unknown list number gives the code -1.
    EXPECT_FALSE(call(*admin, 30563, {kGoods2Admin, QString(), QStringLiteral("Z"), goods, 0, b, 0}).error.isEmpty());
    EXPECT_EQ(change("M", 2, b), -1);

    // Without the goods right nothing changes.
    auto ch = clerk({{308, 1}});
    // Both lists in this call are empty, so had it been carried out, the banner loaded next would
    // be gone.
    EXPECT_FALSE(call(*ch, 30564, {QString(), QString(), goods, QString(), QString(), 0}).error.isEmpty());
    EXPECT_EQ(load(0), QStringList({QStringLiteral("http://o/b.jpg")}));
}

TEST_F(Goods2, BarcodeLibraryLookupAndUpload)
{
    // Gives the rows found, or a list with just the result code as text, so one comparison covers
    // both outcomes.
    auto lookup = [&](const QString& barcode) {
        const qint64 r = code(call(*admin, 30565, {kGoods2Admin, QString(), barcode, 0}));
        return r == 0 ? pulled(*admin) : QStringList({QString::number(r)});
    };
    // The apostrophe in the address would break the SQL if the text were pasted into a statement.
    // The lookup after the upload expects it back unchanged.
    auto upload = [&](wire::Channel& ch, const QString& barcode, const QString& name) {
        return code(call(ch, 30566, {QString(), QString(), barcode, name, QStringLiteral("5W-30"), QStringLiteral("桶"),
                                     QStringLiteral("上海'浦东"), 0}));
    };
    EXPECT_EQ(lookup(QStringLiteral("6901234567892")), QStringList({QStringLiteral("-1")})); // none configured

    const QString library = tmp.filePath(QStringLiteral("library/shared.db"));
    // Only the folder is made here, not the database file. The first lookup gives -2, barcode not
    // found, and not the -1 of a library that is not configured.
    QDir().mkpath(tmp.filePath(QStringLiteral("library")));
    configureLibrary(library);
    EXPECT_EQ(lookup(QStringLiteral("6901234567892")), QStringList({QStringLiteral("-2")}));
    EXPECT_EQ(upload(*admin, QStringLiteral("6901234567892"), QStringLiteral("机油 4L")), 0);
    EXPECT_EQ(lookup(QStringLiteral("6901234567892")),
              QStringList({QStringLiteral("机油 4L|5W-30|桶|上海'浦东")}));
    // A known barcode is refused with -2 and, as the query below shows, keeps its first name. A
    // missing name or a barcode of 51 characters gives -1.
    EXPECT_EQ(upload(*admin, QStringLiteral("6901234567892"), QStringLiteral("别的")), -2);
    EXPECT_EQ(upload(*admin, QStringLiteral("6901234567893"), QString()), -1);
    EXPECT_EQ(upload(*admin, QString(51, QLatin1Char('6')), QStringLiteral("x")), -1);
    // Opening the file directly shows what the server stored, including two columns that no lookup
    // returns.
    auto lib = store::Db::open(library, nullptr);
    ASSERT_TRUE(lib);
    // A single entry proves that the three refused uploads added nothing. IsUserUpload and DBName
    // are not among the values sent; the server fills them in.
    EXPECT_EQ(store::scalar(lib->handle(), QStringLiteral("SELECT group_concat(BarCode || '/' || IsUserUpload || '/' || DBName) "
                                                          "FROM BarCodeLibrary"))
                  .toString(),
              QStringLiteral("6901234567892/1/测试"));

    // Adding needs the goods right; looking up does not.
    auto ch = clerk({{308, 1}});
    EXPECT_FALSE(call(*ch, 30566, {QString(), QString(), QStringLiteral("6901234567894"), QStringLiteral("x"), QString(),
                                   QString(), QString(), 0})
                     .error.isEmpty());
    // The same read-only clerk finds the barcode, with an empty operator ID in the call.
    EXPECT_EQ(code(call(*ch, 30565, {QString(), QString(), QStringLiteral("6901234567892"), 0})), 0);

    // A relative endpoint lies in the data folder.
    configureLibrary(QStringLiteral("barcodes.db"));
    // The barcode is already in the first library. It is accepted here because the new endpoint
    // leads to a different, still empty one.
    EXPECT_EQ(upload(*admin, QStringLiteral("6901234567892"), QStringLiteral("机油")), 0);
    EXPECT_TRUE(QFile::exists(tmp.filePath(QStringLiteral("data/barcodes.db"))));
}

// The library is a local HTTP service here. The handler below plays the service from the hash
// `rows`, and the test checks both what the server sends and how it turns each HTTP status into a
// result code.
TEST_F(Goods2, BarcodeLibraryServiceOverHttp)
{
    paytest::FakeGateway service;
    // What the service knows, by barcode. The handler reads and extends it, so a later lookup
    // finds an uploaded row.
    QHash<QString, QJsonObject> rows{{QStringLiteral("6901234567892"),
                                      QJsonObject{{QStringLiteral("LongName"), QStringLiteral("机油 4L")},
                                                  {QStringLiteral("Standard"), QStringLiteral("5W-30")},
                                                  {QStringLiteral("UnitName"), QStringLiteral("桶")},
                                                  {QStringLiteral("Address"), QStringLiteral("上海")}}}};
    // Any value but 0 is given as the status of each request, before the method or the barcode is
    // looked at.
    int failWith = 0;
    service.handler = [&](const paytest::FakeRequest& r) -> std::optional<paytest::FakeAnswer> {
        if (failWith)
            return paytest::FakeAnswer{failWith, "busy", "text/plain"};
        if (r.method == "GET") {
            // The path holds the query as it was sent. FullyDecoded turns escapes such as %26 back
            // into the characters of the barcode.
            const QString code = QUrlQuery(QUrl(QString::fromUtf8(r.path)).query())
                                     .queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
            if (!rows.contains(code))
                return paytest::FakeAnswer{404, "{}"};
            return paytest::FakeAnswer{200, QJsonDocument(rows.value(code)).toJson()};
        }
        // Whatever is not a GET counts as an upload, with the row as a JSON object in the body. A
        // known barcode gives 409 and leaves the row as it is.
        const QJsonObject row = QJsonDocument::fromJson(r.body).object();
        const QString code = row.value(QStringLiteral("BarCode")).toString();
        if (rows.contains(code))
            return paytest::FakeAnswer{409, "{}"};
        rows.insert(code, row);
        return paytest::FakeAnswer{201, "{}"};
    };
    // The endpoint ends in a slash; the path checked below has exactly one between it and
    // "barcodes".
    configureLibrary(service.url(QStringLiteral("/lib/")));
    // The temporary QSettings writes the file when it is destroyed at the end of this statement,
    // so the token is there for the first lookup.
    QSettings(tmp.filePath(QStringLiteral("data/barcode-library.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("Token"), QStringLiteral("t0ken"));

    auto lookup = [&](const QString& barcode) {
        const qint64 r = code(call(*admin, 30565, {kGoods2Admin, QString(), barcode, 0}));
        return r == 0 ? pulled(*admin) : QStringList({QString::number(r)});
    };
    auto upload = [&](const QString& barcode) {
        return code(call(*admin, 30566, {QString(), QString(), barcode, QStringLiteral("滤芯"), QStringLiteral("A1"),
                                         QStringLiteral("个"), QStringLiteral("广州"), 0}));
    };
    EXPECT_EQ(lookup(QStringLiteral("6901234567892")), QStringList({QStringLiteral("机油 4L|5W-30|桶|上海")}));
    // last() must not be called on an empty list, so the test stops here if no request came.
    ASSERT_FALSE(service.requests.isEmpty());
    // The 14 characters cover the path and the question mark; the query itself is checked through
    // the rows found.
    EXPECT_EQ(service.requests.last().path.left(14), QByteArray("/lib/barcodes?"));
    EXPECT_EQ(service.requests.last().headers.value("authorization"), QByteArray("Bearer t0ken"));
    // The service answers 404 for this barcode, which becomes the -2 that a library file gives
    // too.
    EXPECT_EQ(lookup(QStringLiteral("6900000000000")), QStringList({QStringLiteral("-2")}));

    // A barcode with the query's own delimiters stays one value.
    const QString odd = QStringLiteral("69&code=1+2 #3");
    // Unescaped, the & would begin a second parameter, the + could be read as a space and the #
    // would cut off the rest.
    EXPECT_EQ(upload(odd), 0);
    EXPECT_EQ(lookup(odd), QStringList({QStringLiteral("滤芯|A1|个|广州")}));
    // The handler files a row under the BarCode of the JSON body, so finding it under `odd` shows
    // that the upload kept the text unchanged as well.
    const QJsonObject added = rows.value(odd);
    EXPECT_EQ(added.value(QStringLiteral("IsUserUpload")).toInt(), 1);
    EXPECT_EQ(added.value(QStringLiteral("DBName")).toString(), QStringLiteral("测试"));
    // The 409 of the service becomes -2, as for a duplicate in a library file.
    EXPECT_EQ(upload(odd), -2);

    // A service that fails or does not run makes the library unavailable.
    failWith = 500;
    // This barcode is known to the service, so the -1 comes from the status 500 and not from a
    // failed search.
    EXPECT_EQ(lookup(QStringLiteral("6901234567892")), QStringList({QStringLiteral("-1")}));
    EXPECT_EQ(upload(QStringLiteral("6901234567899")), -1);
    // The service works again from here, which leaves the unreachable address as the one cause of
    // the last -1.
    failWith = 0;
    configureLibrary(QStringLiteral("http://127.0.0.1:1/"));
    EXPECT_EQ(lookup(QStringLiteral("6901234567892")), QStringList({QStringLiteral("-1")}));
}

} // namespace
