// The methods behind the bill row helpers over in-process connections: a goods found by id, code,
// barcode, extra code, serial and batch number; its unit list and a quantity spelt in its units;
// the audit levels and signers of a bill; the print count, summary and supplier writes.
#include "MethodsFixture.h"
#include "server/store/Password.h"

namespace {

const QString kRowsSet = QStringLiteral("br");

// gtest builds a new fixture object for each test, so the rows planted in SetUp are laid down
// again each time and a test may change them freely. Tests act on the server through the admin
// channel and plant or check table rows directly through db.
class BillRows : public methodtest::SessionTest {
protected:
    // ASSERT_NO_FATAL_FAILURE is needed because a fatal assertion inside a helper leaves just that
    // helper. Without it SetUp would go on to log in and insert rows although the server had not
    // started.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(kRowsSet));
        admin = login(QStringLiteral("00000"), QString());
        // Goods W1 counts in 瓶, with 盒 worth 10 and 箱 worth 100. The unit row for 箱 has a blank
        // name on purpose, so that its name has to come from the unit table. Goods W2 has no unit
        // id at all, just the typed name 个. The last three inserts give W2 an extra code, W1 a
        // serial number and W2 a stock batch, one for each way of finding goods in the lookup
        // test.
        for (const char* sql : {
                 "INSERT INTO AAAAAFN(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'P', '瓶'), "
                 "('00002', '00000', 'H', '盒'), ('00003', '00000', 'X', '箱')",
                 "INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, BarCode, UnitID, PriceRetail, prepPrice1) "
                 "VALUES('0000100001', '00001', 'W1', '矿泉水', '6901', '00001', 2, 1.5), "
                 "('0000100002', '00001', 'W2', '螺丝', '6902', '', 1, 0)",
                 "UPDATE AAAAAFT SET UnitName0 = '个' WHERE SelfID = '0000100002'",
                 "INSERT INTO AAAAADK(WareID, UnitID, UnitName, UnitRate, UnitRowNumber, BillDefault) VALUES"
                 "('0000100001', '00002', '盒', 10, 1, 2), ('0000100001', '00003', '', 100, 2, 3)",
                 "INSERT INTO AAAAAFV(MultiMode, WareID, UnitID, CodeName, BarCode) VALUES(2, '0000100002', '', 'ALT2', '')",
                 "INSERT INTO AAAAAEW(SerialNo, WareID, StockID) VALUES('SN-77', '0000100001', '00001')",
                 "INSERT INTO AAAAAEY(WareID, StockID, BlockNumber, Quantity) VALUES('0000100002', '00001', 'LOT-5', 3)",
             })
            exec(QString::fromUtf8(sql));
    }

    // The assertion ends exec alone: a failing statement is reported, but the calling test carries
    // on with its next line. Values go in through binds, so texts with quotes need no escaping;
    // with no binds the statement runs as written.
    void exec(const QString& sql, const QVariantList& binds = {})
    {
        store::Stmt s(db->handle(), sql);
        s.bindAll(binds);
        s.step();
        ASSERT_TRUE(s.error().isEmpty()) << s.error().toStdString();
    }

    // Fetches the rows that the preceding method call left on the provider, so it has to follow
    // that call at once and the call must have gone through admin. A reply without a packet turns
    // into an empty one, which callers see as no rows.
    wire::Packet pull(const QString& provider)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = provider;
        return admin->call(q).packet.value_or(wire::Packet{});
    }
    // Reads the first row only. An absent column or an empty packet gives the text "<missing>", so
    // a check for an empty string fails when the column is not there. Read as a number that text
    // is 0, which is why the numeric checks expect values other than 0.
    static QVariant field(const wire::Packet& p, const QString& name)
    {
        const int i = p.fieldIndex(name);
        return i < 0 || p.rows.isEmpty() ? QVariant(QStringLiteral("<missing>")) : p.rows[0][i];
    }
};

// The result code tells how the goods were found: 1 for an id, code, barcode or extra code, a
// large number of its own for a serial number and another for a batch number, and -2 when nothing
// matched.
TEST_F(BillRows, LookupWareFindsByEachKindOfCodeAndSaysHow)
{
    struct Case {
        int mode;
        const char* id;
        const char* code;
        qint64 result;
        const char* ware;
    };
    // Mode 5 looks at the id argument, modes 1 and 2 at the code argument; the unused one stays
    // blank. Mode 1 alone covers code, barcode, serial and batch, so "6901" and "SN-77" both lead
    // to W1 but with different results.
    const Case cases[] = {
        {5, "0000100001", "", 1, "0000100001"},          // by id
        {1, "", "W2", 1, "0000100002"},                  // code
        {1, "", "6901", 1, "0000100001"},                // barcode
        {2, "", "ALT2", 1, "0000100002"},                // extra code
        {1, "", "SN-77", 999999979, "0000100001"},       // a serial number of the goods
        {1, "", "LOT-5", 999999956, "0000100002"},       // a stock batch number
        {1, "", "nothing", -2, nullptr},
        {5, "00001", "", -2, nullptr},                   // a class is no goods
    };
    for (const Case& c : cases) {
        const wire::Reply r = call(*admin, 1327, {QString(), QString(), QStringLiteral("QX"), c.mode,
                                                  QLatin1String(c.id), QLatin1String(c.code), 0});
        ASSERT_EQ(code(r), c.result) << c.code;
        // The rows are pulled after a miss too. The case "nothing" follows "LOT-5", which had left
        // one row on the provider, so an empty packet here shows that a failed lookup does not
        // leave the previous goods behind.
        const wire::Packet p = pull(QStringLiteral("QueryProvider"));
        if (!c.ware) {
            EXPECT_TRUE(p.rows.isEmpty()) << c.code;
            continue;
        }
        ASSERT_EQ(p.rows.size(), 1) << c.code;
        EXPECT_EQ(field(p, QStringLiteral("SelfID")).toString(), QLatin1String(c.ware)) << c.code;
    }
    // The lookup by id is repeated because the last case of the table was a miss and left no row
    // to read. The goods come back in their base unit, hence the rate 1, and the price 1.5 is the
    // one planted in SetUp.
    call(*admin, 1327, {QString(), QString(), QStringLiteral("QX"), 5, QStringLiteral("0000100001"), QString(), 0});
    const wire::Packet p = pull(QStringLiteral("QueryProvider"));
    EXPECT_EQ(field(p, QStringLiteral("UnitName")).toString(), QStringLiteral("瓶"));
    EXPECT_DOUBLE_EQ(field(p, QStringLiteral("UnitRate")).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(field(p, QStringLiteral("PrepPrice1")).toDouble(), 1.5);
}

// In the apparel profiles a colour/size barcode finds its goods with the colour, the size and
// their column orders.
TEST_F(BillRows, ColorSizeBarcodeFindsTheGoodsWithItsColourAndSize)
{
    // The column order belongs to the pair of goods and colour or size, not to the colour or size
    // itself. Colour C2 is second for W1 but first for W2, so the same colour must give C_ColOrder
    // 2 for "6901BM" and 1 for "6902SB". BarCodeMode 1 on W2 turns round the order of the two
    // codes after the barcode.
    for (const char* sql : {
             "INSERT INTO AAAAACC(SelfID, ParentID, CodeName, LongName) VALUES('C1', '00000', 'R', '红'), ('C2', '00000', 'B', '蓝')",
             "INSERT INTO AAAAAEC(SelfID, ParentID, CodeName, LongName) VALUES('S1', '00000', 'S', 'S'), ('S2', '00000', 'M', 'M')",
             "INSERT INTO AAAACIA(WareID, ColorID, ColOrder) VALUES('0000100001', 'C1', 1), ('0000100001', 'C2', 2)",
             "INSERT INTO AAAACHZ(WareID, SizeID, ColOrder) VALUES('0000100001', 'S1', 1), ('0000100001', 'S2', 2)",
             "UPDATE AAAAAFT SET BarCodeMode = 1 WHERE SelfID = '0000100002'",
             "INSERT INTO AAAACIA(WareID, ColorID, ColOrder) VALUES('0000100002', 'C2', 1)",
             "INSERT INTO AAAACHZ(WareID, SizeID, ColOrder) VALUES('0000100002', 'S1', 1)",
         })
        exec(QString::fromUtf8(sql));
    // A null ware means the lookup is expected to miss; a null color with a ware means the goods
    // are found without colour and size, and the two orders are then not looked at.
    struct Case {
        const char* industry;
        const char* code;
        qint64 result;
        const char *ware, *color, *size;
        int sizeOrder, colorOrder;
    };
    // The scanned text is the goods' barcode followed by the code names of colour and size:
    // "6901BM" splits into 6901, B for C2 and M for S2. W2 reads size first, so "6902SB" is S1
    // with C2 while "6902BS" finds nothing. Under QX the text is not split, and the "6901BM" that
    // works under FZ misses.
    const Case cases[] = {
        {"FZ", "6901BM", 1, "0000100001", "C2", "S2", 2, 2},
        {"MY", "6901RS", 1, "0000100001", "C1", "S1", 1, 1},
        {"FZ", "6902SB", 1, "0000100002", "C2", "S1", 1, 1}, // size code first
        {"FZ", "6902BS", -2, nullptr, nullptr, nullptr, 0, 0},
        {"FZ", "6901", 1, "0000100001", nullptr, nullptr, 0, 0}, // the goods' own barcode: no colour
        {"QX", "6901BM", -2, nullptr, nullptr, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const wire::Reply r = call(*admin, 1327, {QString(), QString(), QLatin1String(c.industry), 1, QString(),
                                                  QLatin1String(c.code), 0});
        ASSERT_EQ(code(r), c.result);
        if (!c.ware)
            continue;
        const wire::Packet p = pull(QStringLiteral("QueryProvider"));
        EXPECT_EQ(field(p, QStringLiteral("SelfID")).toString(), QLatin1String(c.ware));
        // A plain barcode must leave the colour column out of the packet altogether; a blank
        // ColorID would not pass, since fieldIndex has to be negative.
        if (!c.color) {
            EXPECT_LT(p.fieldIndex(QStringLiteral("ColorID")), 0);
            continue;
        }
        EXPECT_EQ(field(p, QStringLiteral("ColorID")).toString(), QLatin1String(c.color));
        EXPECT_EQ(field(p, QStringLiteral("SizeID")).toString(), QLatin1String(c.size));
        EXPECT_EQ(field(p, QStringLiteral("S_ColOrder")).toInt(), c.sizeOrder);
        EXPECT_EQ(field(p, QStringLiteral("C_ColOrder")).toInt(), c.colorOrder);
    }
}

// Method 30036 lays the units of one goods side by side in a single row, numbered from 0 for the
// base unit. The name 箱 in UnitName2 comes from the unit table because the goods' own unit row
// leaves it blank. UnitName3 must exist and be empty, as W1 has three units.
TEST_F(BillRows, UnitListAndQuantityTextSpellTheUnits)
{
    ASSERT_EQ(code(call(*admin, 30036, {QString(), QString(), QStringLiteral("0000100001"), 0})), 0);
    const wire::Packet p = pull(QStringLiteral("QueryProvider"));
    EXPECT_EQ(field(p, QStringLiteral("UnitName0")).toString(), QStringLiteral("瓶"));
    EXPECT_EQ(field(p, QStringLiteral("UnitName2")).toString(), QStringLiteral("箱"));
    EXPECT_DOUBLE_EQ(field(p, QStringLiteral("UnitRate1")).toDouble(), 10);
    EXPECT_EQ(field(p, QStringLiteral("UnitName3")).toString(), QString());
    EXPECT_EQ(code(call(*admin, 30036, {QString(), QString(), QStringLiteral("none"), 0})), -2);

    struct Case {
        const char* ware;
        int unitRow;
        double qty;
        const char* text;
    };
    // The quantity is counted in the unit given by unitRow, then spelt from the largest unit down,
    // leaving out units with none. 125 瓶 is 1 × 100 + 2 × 10 + 5; 1.5 箱 is 150 瓶, so 1箱5盒. Zero
    // still names the base unit, a negative quantity carries its sign in front, and goods with a
    // single unit keep the fraction, as in 2.5个.
    for (const Case& c : {Case{"0000100001", 0, 125, "1箱2盒5瓶"}, Case{"0000100001", 1, 3, "3盒"},
                          Case{"0000100001", 2, 1.5, "1箱5盒"}, Case{"0000100001", 0, 0, "0瓶"},
                          Case{"0000100001", 0, -20, "-2盒"}, Case{"0000100002", 0, 2.5, "2.5个"}}) {
        const wire::Reply r =
            call(*admin, 1356, {QString(), QString(), QLatin1String(c.ware), c.unitRow, c.qty, QString(), 0});
        ASSERT_EQ(code(r), 0);
        // The text is returned in the argument at index 5, which was sent empty; the method's own
        // result is just 0 for success.
        EXPECT_EQ(r.args[5].toString(), QString::fromUtf8(c.text)) << c.qty;
    }
}

TEST_F(BillRows, AuditLevelsAndSignersOfABill)
{
    exec(QStringLiteral("INSERT INTO AAAAAAL(BillType, Auditing) VALUES(112, 3)"));
    exec(QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName) VALUES('00005', '00000', 'E5', '王五')"));
    exec(QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Number, AuditingMan, AuditingMan2) VALUES(112, 1, 'N1', '00005', 'x')"));
    // The row id must be read before another insert runs on this connection, or it would name a
    // different row.
    const qint64 bill = db->lastInsertRowId();
    // Operation 1 asks for the audit levels of a bill type and needs no bill, so id is 0;
    // operation 2 asks who signed a given bill. The answers come back in the arguments: index 5
    // holds the number of levels, and the texts from index 6 on hold the level names or the
    // signers, level 1 first.
    auto audit = [&](int op, int type, qint64 id) {
        return call(*admin, 1067, {QString(), QString(), op, type, id, 0, QString(), QString(), QString(), QString(),
                                   QString(), 0});
    };
    wire::Reply r = audit(1, 112, 0);
    ASSERT_EQ(code(r), 0);
    EXPECT_EQ(r.args[5].toInt(), 3);
    // Type 116 has no row in AAAAAAL, and that counts as no levels, not as a failure.
    EXPECT_EQ(audit(1, 116, 0).args[5].toInt(), 0);
    r = audit(2, 112, bill);
    ASSERT_EQ(code(r), 0);
    EXPECT_EQ(r.args[6].toString(), QStringLiteral("王五"));
    EXPECT_EQ(r.args[7].toString(), QStringLiteral("x")); // no such employee: the id itself
    EXPECT_EQ(r.args[8].toString(), QString());
    // An id that belongs to no bill gives the code -2, whereas the unknown operation 6 below is
    // answered with an error text.
    EXPECT_EQ(code(audit(2, 112, bill + 100)), -2);
    EXPECT_FALSE(audit(6, 112, bill).error.isEmpty());
    // A stored set-up gives the count and the names; a blank name keeps the plain one.
    exec(QStringLiteral("INSERT INTO SRV_AuditSetup(BillType, LevelCount, Name1, Name2) VALUES(112, 2, '制单', '')"));
    r = audit(1, 112, 0);
    // The set-up's two levels win over the three that AAAAAAL still holds for type 112. Name1 is
    // taken as stored, and the blank Name2 falls back to the built-in name of level 2.
    EXPECT_EQ(r.args[5].toInt(), 2);
    EXPECT_EQ(r.args[6].toString(), QStringLiteral("制单"));
    EXPECT_EQ(r.args[7].toString(), QStringLiteral("二级审核"));
}

// The valid writes come first, so that the refused ones after them have something to spoil. One
// query at the end then proves that both the summary and the count kept their values.
TEST_F(BillRows, PrintCountAndSummaryWriteTheStoredBillOnly)
{
    exec(QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Number) VALUES(116, 2, 'S1')"));
    const qint64 bill = db->lastInsertRowId();
    // The id is sent negated and must still reach the same bill, so the sign is not part of the
    // bill's identity here.
    EXPECT_EQ(code(named(*admin, QStringLiteral("SetBillPrintCount"), {-bill, 116, 3, 0})), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PrintCount FROM AAAAABG WHERE BillID = ?"), {bill}).toInt(), 3);
    // The text holds both a single apostrophe and a quoted part, and has to come back from the
    // table character for character.
    const QString text = QStringLiteral("O'Brien 的 '单'");
    EXPECT_EQ(code(named(*admin, QStringLiteral("SetBillSummary"), {bill, 116, text, 0})), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT summary FROM AAAAABG WHERE BillID = ?"), {bill}).toString(), text);
    // The wrong type, no bill, an over-long text and a negative count store nothing.
    EXPECT_EQ(code(named(*admin, QStringLiteral("SetBillSummary"), {bill, 112, QStringLiteral("x"), 0})), -2);
    EXPECT_EQ(code(named(*admin, QStringLiteral("SetBillPrintCount"), {0, 116, 1, 0})), -2);
    EXPECT_EQ(code(named(*admin, QStringLiteral("SetBillSummary"), {bill, 116, QString(201, QLatin1Char('x')), 0})), -3);
    EXPECT_FALSE(named(*admin, QStringLiteral("SetBillPrintCount"), {bill, 116, -1, 0}).error.isEmpty());
    // Joining both columns in one query checks them together: the stored text followed by 3, the
    // count written at the start.
    EXPECT_EQ(scalar(QStringLiteral("SELECT summary || PrintCount FROM AAAAABG WHERE BillID = ?"), {bill}).toString(),
              text + QStringLiteral("3"));
}

// The writes on a stored bill and the signers of a bill need the right to open its type.
TEST_F(BillRows, BillWritesAndSignersFollowTheBillTypesRight)
{
    exec(QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Number, PrintCount) VALUES(116, 2, 'S1', 1)"));
    const qint64 bill = db->lastInsertRowId();
    const QString clerk = QStringLiteral("00031");
    // The refused round has to come first: the bill then still reads "1/", which shows that
    // nothing was written. After the allowed round it reads "5/摘要", so the print count replaces
    // the old 1 and is not added to it.
    for (const auto& [grants, allowed] :
         {std::pair{QList<QPair<int, int>>{{115, 1}}, false}, std::pair{QList<QPair<int, int>>{{116, 1}}, true}}) {
        // Both rounds use the same operator id, so the old row is removed before the new rights
        // are stored. The login comes after the insert because it needs the stored password hash,
        // and each round opens its own channel.
        exec(QStringLiteral("DELETE FROM AAAAACV WHERE PersonID = ?"), {clerk});
        exec(QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"),
             {clerk, store::hashPassword(QStringLiteral("pw")), methodtest::rightsText(grants)});
        auto ch = login(clerk, QStringLiteral("pw"));
        const wire::Reply count = named(*ch, QStringLiteral("SetBillPrintCount"), {bill, 116, 5, 0});
        const wire::Reply summary = named(*ch, QStringLiteral("SetBillSummary"), {bill, 116, QStringLiteral("摘要"), 0});
        const wire::Reply signers = call(*ch, 1067, {QString(), QString(), 2, 116, bill, 0, QString(), QString(), QString(),
                                                     QString(), QString(), 0});
        // Reading the signers is held to the same right as the two writes: all three replies carry
        // an error in the first round and none in the second.
        for (const wire::Reply* r : {&count, &summary, &signers})
            EXPECT_EQ(r->error.isEmpty(), allowed) << r->error.toStdString();
        // IFNULL is needed because the bill starts without a summary, and in SQL joining a text
        // with NULL gives NULL.
        EXPECT_EQ(scalar(QStringLiteral("SELECT PrintCount || '/' || IFNULL(summary, '') FROM AAAAABG WHERE BillID = ?"), {bill})
                      .toString(),
                  allowed ? QStringLiteral("5/摘要") : QStringLiteral("1/"));
    }
}

// The goods ids arrive as one text with a line for each id, and the result is the number of goods
// changed. W1 already sits on the supplier's position P1 and is passed over, so its ClientID stays
// blank. W2 takes over supplier and position. The third entry is compared as a plain id and
// matches no goods, which leaves the count at 1.
TEST_F(BillRows, SupplierWriteBackChangesOnlyGoodsOffItsPosition)
{
    exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, PositionID) VALUES('00007', '00000', 'S7', "
                        "'供应商', 'P1')"));
    exec(QStringLiteral("UPDATE AAAAAFT SET PositionID = 'P1' WHERE SelfID = '0000100001'"));
    const wire::Reply r = named(*admin, QStringLiteral("UpdateWareSupplier"),
                                {QStringLiteral("00007"), QStringLiteral("0000100001\n0000100002\nx' OR '1'='1"), 0});
    EXPECT_EQ(code(r), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ClientID || '/' || PositionID FROM AAAAAFT WHERE SelfID = '0000100002'")).toString(),
              QStringLiteral("00007/P1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT IFNULL(ClientID, '') FROM AAAAAFT WHERE SelfID = '0000100001'")).toString(),
              QString());
    // An unknown supplier is told apart from a list without matches: it gives -2 and not a count
    // of 0.
    EXPECT_EQ(code(named(*admin, QStringLiteral("UpdateWareSupplier"), {QStringLiteral("none"), QStringLiteral("0000100002"), 0})),
              -2);
}

} // namespace

namespace {

// Operation 4 signs level 1 for the bill's maker only and no higher level (this server keeps no
// auditors of levels 2 to 5); operation 5 carries levels 2 to 5 from a draft of the same type
// and company onto the operator's own unposted bill, refusing every other pair.
TEST_F(BillRows, AuditOperationsFourAndFiveSignLevelOneAndCarryTheSignatures)
{
    const QString clerk = QStringLiteral("00031");
    exec(QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"),
         {clerk, store::hashPassword(QStringLiteral("pw")), methodtest::rightsText({{135, 4}})});
    auto ch = login(clerk, QStringLiteral("pw"));
    // Level 1 is the maker, passed separately; signers holds levels 2 and 3 divided by a slash.
    // "00007/" therefore means that level 2 is signed and level 3 is blank.
    auto bill = [&](int type, int draft, const QString& maker, const QString& signers) {
        const QStringList s = signers.split(QLatin1Char('/'));
        exec(QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, AuditingMan, AuditingMan2, AuditingMan3, CompanyID) "
                            "VALUES(?, ?, ?, ?, ?, '')"),
             {type, draft, maker, s.value(0), s.value(1)});
        return db->lastInsertRowId();
    };
    // The bills differ from own in one respect each, so that a refusal points to one cause:
    // another maker, no maker, Draft 2 for posted, another type. The target has Draft 3, neither a
    // draft nor posted, and still may receive signatures.
    const qint64 own = bill(135, 1, clerk, QStringLiteral("00005/00006"));
    const qint64 others = bill(135, 1, QStringLiteral("00077"), QStringLiteral("00007/"));
    const qint64 unmade = bill(135, 1, QString(), QStringLiteral("/"));
    const qint64 posted = bill(135, 2, clerk, QStringLiteral("/"));
    const qint64 otherType = bill(116, 1, clerk, QStringLiteral("00008/"));
    const qint64 target = bill(135, 3, clerk, QStringLiteral("/"));
    // The fourth argument changes its meaning with the operation: the bill type for operation 4,
    // the id of the bill to copy from for operation 5. A reply with an error becomes 9999, so that
    // one result column can hold both codes and refusals.
    auto audit = [&](int op, qint64 typeOrFrom, qint64 id, const QVariant& level, const QString& user) {
        const wire::Reply r = call(*ch, 1067, {QString(), QString(), op, typeOrFrom, id, level, user, QString(), QString(),
                                               QString(), QString(), 0});
        return r.error.isEmpty() ? code(r) : 9999;
    };
    const struct {
        const char* name;
        int op;
        qint64 typeOrFrom, id;
        int level;
        QString user;
        int result;
    } cases[] = {
        {"the maker confirms level 1", 4, 135, own, 1, clerk, 0},
        {"level 1 of another maker's draft", 4, 135, others, 1, clerk, -102},
        {"level 2 has no auditors here", 4, 135, own, 2, clerk, -102},
        {"a posted bill", 4, 135, posted, 1, clerk, -102},
        {"the wrong type", 4, 116, own, 1, clerk, -2},
        {"no such level", 4, 135, own, 6, clerk, -1},
        {"signing for another operator", 4, 135, own, 1, QStringLiteral("00077"), 9999},
        {"a bill without maker takes the signer", 4, 135, unmade, 1, QString(), 0},
        {"onto a posted bill", 5, own, posted, 0, QString(), -1},
        {"onto another operator's bill", 5, own, others, 0, QString(), -1},
        {"from a draft of another type", 5, otherType, target, 0, QString(), -1},
        {"from a bill that is no draft", 5, posted, target, 0, QString(), -1},
        {"from another operator's draft without right 558", 5, others, target, 0, QString(), -102},
        {"from no draft at all", 5, 0, target, 0, QString(), 0},
    };
    // Gives levels 1 to 3 of a bill as one text, so a single comparison covers all three; blank
    // levels show as bare slashes.
    const QString signers = QStringLiteral("SELECT AuditingMan || '/' || AuditingMan2 || '/' || AuditingMan3 FROM AAAAABG WHERE BillID = ?");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The target is checked after each case, including those about other bills. It must stay
        // at the maker alone throughout; copying from bill 0 succeeds with 0 and changes nothing
        // either.
        EXPECT_EQ(audit(c.op, c.typeOrFrom, c.id, c.level, c.user), c.result);
        EXPECT_EQ(scalar(signers, {target}).toString(), clerk + QStringLiteral("//"));
    }
    // The blank user of that case stood for the operator who is logged in, so the clerk became the
    // maker.
    EXPECT_EQ(scalar(signers, {unmade}).toString(), clerk + QStringLiteral("//"));
    EXPECT_EQ(scalar(signers, {others}).toString(), QStringLiteral("00077/00007/"));
    // The copy that succeeds must stay behind the loop, which expects an unsigned target each
    // time. Levels 2 and 3 arrive from own, and level 1 keeps the target's maker.
    EXPECT_EQ(audit(5, own, target, 0, QString()), 0);
    EXPECT_EQ(scalar(signers, {target}).toString(), clerk + QStringLiteral("/00005/00006"));

    // An order numbered like a bill of the other index is signed by its own type, and the bill
    // that shares its id is left alone.
    exec(QStringLiteral("INSERT INTO AAAAABJ(BillID, BillType, Draft, AuditingMan, CompanyID) VALUES(?, 105, 1, '', '')"), {unmade + 1000});
    // The id lies 1000 above an existing bill so that it is free in both tables. The order in
    // AAAAABJ and the bill in AAAAABG now share it, and only the type 105 in the call tells which
    // one is meant.
    exec(QStringLiteral("INSERT INTO AAAAABG(BillID, BillType, Draft, AuditingMan, CompanyID) VALUES(?, 135, 1, '', '')"), {unmade + 1000});
    exec(QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00033', ?, ?)"),
         {store::hashPassword(QStringLiteral("pw")), methodtest::rightsText({{105, 4}})});
    // A separate operator is needed because the first clerk was given rights for type 135 and not
    // for 105.
    auto orderClerk = login(QStringLiteral("00033"), QStringLiteral("pw"));
    const wire::Reply r = call(*orderClerk, 1067, {QString(), QString(), 4, 105, unmade + 1000, 1, QStringLiteral("00033"), QString(),
                                                   QString(), QString(), QString(), 0});
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(code(r), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AuditingMan FROM AAAAABJ WHERE BillID = ?"), {unmade + 1000}).toString(), QStringLiteral("00033"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT AuditingMan FROM AAAAABG WHERE BillID = ?"), {unmade + 1000}).toString(), QString());
}


// Levels 2 to 5 follow the audit set-up: its auditors sign a level once the one below is signed,
// and only who signed a level takes it back; a posted bill and level 1 take no withdrawal.
TEST_F(BillRows, HigherAuditLevelsAreSignedInTurnByTheirAuditorsAndWithdrawnBySigner)
{
    const QString clerk = QStringLiteral("00032");
    exec(QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"),
         {clerk, store::hashPassword(QStringLiteral("pw")), methodtest::rightsText({{135, 4}})});
    exec(QStringLiteral("INSERT INTO SRV_AuditSetup(BillType, LevelCount) VALUES(135, 3)"));
    // The clerk may sign levels 2 and 3, and 00009 is a second auditor of level 3. Level 1 has no
    // row here, as it belongs to the maker.
    exec(QStringLiteral("INSERT INTO SRV_Auditor(BillType, Level, PersonID) VALUES(135, 2, ?), (135, 3, ?), (135, 3, '00009')"),
         {clerk, clerk});
    auto ch = login(clerk, QStringLiteral("pw"));
    // All three levels come from one text, level 1 first: "00077//" is a bill whose maker has
    // signed and nobody else.
    auto bill = [&](int draft, const QString& signers) {
        const QStringList s = signers.split(QLatin1Char('/'));
        exec(QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, AuditingMan, AuditingMan2, AuditingMan3, CompanyID) "
                            "VALUES(135, ?, ?, ?, ?, '')"),
             {draft, s.value(0), s.value(1), s.value(2)});
        return db->lastInsertRowId();
    };
    const qint64 fresh = bill(1, QStringLiteral("00077//"));
    const qint64 byOther = bill(1, QStringLiteral("00077/00009/"));
    const qint64 twoSigned = bill(1, QStringLiteral("00077/") + clerk + QLatin1Char('/'));
    const qint64 unmade = bill(1, QStringLiteral("//"));
    const qint64 posted = bill(2, QStringLiteral("00077//"));
    const struct {
        const char* name;
        int op;
        qint64 id;
        int level;
        int result;
        const char* after; // the bill's levels 1/2/3 afterwards
    } cases[] = {
        {"level 2 by its auditor", 4, fresh, 2, 0, "00077/00032/"},
        {"level 3 once level 2 is signed", 4, fresh, 3, 0, "00077/00032/00032"},
        {"level 4 beyond the set-up's three", 4, fresh, 4, -102, "00077/00032/00032"},
        {"level 3 after another auditor's level 2", 4, byOther, 3, 0, "00077/00009/00032"},
        {"level 2 signed by another auditor is not withdrawn", 3, byOther, 2, -101, "00077/00009/00032"},
        {"signing one's own level again changes nothing", 4, twoSigned, 2, 0, "00077/00032/"},
        {"withdrawn by who signed it", 3, twoSigned, 2, 0, "00077//"},
        {"level 3 while level 2 is blank", 4, twoSigned, 3, -103, "00077//"},
        {"level 2 while level 1 is blank", 4, unmade, 2, -103, "//"},
        {"a posted bill", 4, posted, 2, -102, "00077//"},
        {"level 1 is never withdrawn", 3, fresh, 1, -102, "00077/00032/00032"},
    };
    const QString levels = QStringLiteral("SELECT AuditingMan || '/' || AuditingMan2 || '/' || AuditingMan3 FROM AAAAABG WHERE BillID = ?");
    // The cases must run in the order given, as later ones build on earlier ones: fresh is signed
    // at level 2, then at level 3, and twoSigned loses its level 2 before level 3 is tried. Code
    // -101 answers the withdrawal of another's signature, -103 a level whose lower one is blank,
    // and -102 a level or bill that takes no such step.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wire::Reply r = call(*ch, 1067, {QString(), QString(), c.op, 135, c.id, c.level, clerk, QString(), QString(),
                                               QString(), QString(), 0});
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_EQ(code(r), c.result);
        EXPECT_EQ(scalar(levels, {c.id}).toString(), QString::fromLatin1(c.after));
    }
    // Someone who is no auditor of level 2 does not sign it.
    exec(QStringLiteral("DELETE FROM SRV_Auditor WHERE Level = 2"));
    // The loop left twoSigned with level 1 signed and level 2 blank, so the lower level is no
    // obstacle and -102 can only come from the missing auditor row. The clerk is still an auditor
    // of level 3, which does not help at level 2.
    const wire::Reply r = call(*ch, 1067, {QString(), QString(), 4, 135, twoSigned, 2, clerk, QString(), QString(), QString(),
                                           QString(), 0});
    EXPECT_EQ(code(r), -102);
    EXPECT_EQ(scalar(levels, {twoSigned}).toString(), QStringLiteral("00077//"));
}


// The memo rows of a bill: 'D' drops them, 'I' adds one, reading gives them in their order;
// a bill that does not exist, a text wider than a column and a missing right store nothing.
TEST_F(BillRows, MemoRowsOfABillAreDroppedAddedAndReadInOrder)
{
    exec(QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Number) VALUES(115, 1, 'M1')"));
    const qint64 bill = db->lastInsertRowId();
    // A row has ten text columns: the first is given by the test, the others are filled with c2 to
    // c10. The list is built piece by piece because the method takes them as separate arguments,
    // with the result argument last. An error reply is turned into 9999.
    auto save = [&](wire::Channel& who, const char* op, qint64 id, const QString& first) {
        QVariantList a{QString(), QString(), QLatin1String(op), id, 115, first};
        for (int i = 2; i <= 10; ++i)
            a << QStringLiteral("c%1").arg(i);
        a << 0;
        const wire::Reply r = call(who, 3080, a);
        return r.error.isEmpty() ? code(r) : 9999;
    };
    // The inner query sorts by IndexID first, so the joined text shows the rows in their stored
    // order. After two inserts it reads "甲/O'Brien".
    auto firstColumn = [&] {
        return scalar(QStringLiteral("SELECT GROUP_CONCAT(Col1, '/') FROM (SELECT Col1 FROM SRV_BillMemoRows WHERE BillID = ? "
                                     "ORDER BY IndexID)"),
                      {bill})
            .toString();
    };
    EXPECT_EQ(save(*admin, "I", bill, QStringLiteral("甲")), 0);
    EXPECT_EQ(save(*admin, "I", bill, QStringLiteral("O'Brien")), 0);
    EXPECT_EQ(firstColumn(), QStringLiteral("甲/O'Brien"));
    // A changed memo is stored as a drop followed by fresh inserts. Without the "D" the old rows
    // would stay in front of 乙.
    EXPECT_EQ(save(*admin, "D", bill, QString()), 0);
    EXPECT_EQ(save(*admin, "I", bill, QStringLiteral("乙")), 0);
    EXPECT_EQ(firstColumn(), QStringLiteral("乙"));
    // Three refusals that must leave 乙 alone: -1 for a bill that does not exist, -3 for a text of
    // 201 characters, and an error for an unknown operation.
    EXPECT_EQ(save(*admin, "I", bill + 100, QStringLiteral("x")), -1);
    EXPECT_EQ(save(*admin, "I", bill, QString(201, QLatin1Char('x'))), -3);
    EXPECT_EQ(save(*admin, "X", bill, QString()), 9999);
    const wire::Reply r = call(*admin, 3079, {QString(), QString(), bill, 115, 0});
    EXPECT_EQ(code(r), 1);
    EXPECT_EQ(firstColumn(), QStringLiteral("乙"));

    const QString clerk = QStringLiteral("00033");
    exec(QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"),
         {clerk, store::hashPassword(QStringLiteral("pw")), methodtest::rightsText({{115, 1}})});
    // This clerk holds a right on type 115 that lets him read the rows but not drop them. Asking
    // for the same bill as type 116, for which he has no right, is refused as well.
    auto ch = login(clerk, QStringLiteral("pw"));
    EXPECT_EQ(save(*ch, "D", bill, QString()), 9999) << "opening the type is not storing it";
    EXPECT_TRUE(call(*ch, 3079, {QString(), QString(), bill, 115, 0}).error.isEmpty());
    EXPECT_FALSE(call(*ch, 3079, {QString(), QString(), bill, 116, 0}).error.isEmpty());
    EXPECT_EQ(firstColumn(), QStringLiteral("乙"));
}

} // namespace
