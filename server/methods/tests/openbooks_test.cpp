// Opening the books over an in-process connection: the openings become the live stock (lots with
// their journal rows, colour/size cells, serials), the account and partner balances; the refusals
// of faulty opening stock with the repair; reopening while nothing is posted; the capital check;
// the right.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"
#include "server/posting/tests/Ledger.h"
#include "server/store/Password.h"

namespace {

const QString kBooksSet = posttest::kSet;
// The administrator logs in with an empty password. Most calls repeat this id as their first
// argument, and it has to be the operator of the session: call 1035 refuses a session that names
// somebody else.
const QString kBooksAdmin = QStringLiteral("00000");
const QString kBooksCompany = QStringLiteral("00001");
const QString kDate = QStringLiteral("2026-03-01");

// The tests act on the server through wire calls on `admin`, and use SQL on `db` to prepare rows
// and to read what the calls left. The SQL goes round the server's own checks, which is how faulty
// openings and ready-posted bills get into the tables.
class OpenBooks : public methodtest::SessionTest {
protected:
    // A fatal failure in startServer ends SetUp here, so no login is tried on a server that did
    // not come up.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(kBooksSet));
        admin = login(kBooksAdmin, QString());
    }

    // Runs one statement with a single step, which is enough for an INSERT, UPDATE or DELETE.
    // Success is judged by the error text. The ASSERT leaves only this helper: the calling test
    // runs on with the failure recorded.
    void exec(const QString& sql, const QVariantList& binds = {})
    {
        store::Stmt s(db->handle(), sql);
        s.bindAll(binds);
        s.step();
        ASSERT_TRUE(s.error().isEmpty()) << s.error().toStdString() << " in " << sql.toStdString();
    }
    // An opening stock row; its IndexID.
    qint64 openingRow(const QString& ware, const QString& stock, double qty, double price, double sum)
    {
        // WareID is the goods and StockID the warehouse. Quantity, price and amount are stored as
        // given, even when they do not agree.
        exec(QStringLiteral("INSERT INTO AAAAAFB(WareID, StockID, CompanyID, Quantity, Price, SumTo) VALUES(?, ?, ?, ?, ?, ?)"),
             {ware, stock, kBooksCompany, qty, price, sum});
        // Read straight after the insert, since the next insert on this connection replaces the
        // value.
        return db->lastInsertRowId();
    }
    // Call 1035: mode 1 opens the books, mode 0 takes them back to the opening period. The result
    // is 0 when done, -2 when already open, -3 when posted bills forbid reopening, and -10 to -12
    // for faulty opening stock. A call refused outright comes back as a wire error instead, so
    // tests of the right look at the reply itself.
    qint64 openBooks(wire::Channel& ch, int mode, int year = 2026)
    {
        return code(call(ch, 1035, {kBooksAdmin, kBooksCompany, year, kDate, mode, 0}));
    }
    // Settings are compared as text, so a flag is "0" or "1" and not a number.
    QString param(const char* name)
    {
        return scalar(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = ?"), {QLatin1String(name)}).toString();
    }
    // A missing row or a NULL also reads as 0 here, so a check against 0 does not prove that the
    // row exists; count rows where that matters.
    double num(const QString& sql) { return scalar(sql).toDouble(); }
};

TEST_F(OpenBooks, OpeningMakesTheOpeningsLiveAndReopeningTakesThemBack)
{
    // The id is kept because the colour/size cells below hang on their opening row by IndexID.
    const qint64 row = openingRow(QStringLiteral("W1"), QStringLiteral("S1"), 10, 2.5, 25);
    openingRow(QStringLiteral("W2"), QStringLiteral("S1"), 4, 3, 12);
    exec(QStringLiteral("INSERT INTO AAAAAFC(IndexID, ColorID, SizeID, Quantity) VALUES(?, 'red', 'L', 10)"), {row});
    exec(QStringLiteral("INSERT INTO AAAAAEX(SerialNo, WareID, StockID, CompanyID) VALUES('SN1', 'W1', 'S1', ?)"), {kBooksCompany});
    // 37 is the stock's total, 25 + 12, so this account opens with the same amount as the lots.
    exec(QStringLiteral("UPDATE AAAAAAC SET SumTo00 = 37 WHERE SelfID = '0000100001'"));
    exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, NodeSum, InitReceiveSumTo, InitPayableSumTo) "
                        "VALUES('0000100099', '00001', 'C9', '客户', 0, 80, 5)"));
    // The partner already has a row for this company, holding only a credit limit. Opening has to
    // fill in the payable on that row and not add a second one, and reopening has to clear the
    // payable without losing the 500.
    exec(QStringLiteral("INSERT INTO AAAAABW(ClientID, CompanyID, ReceiveLimit) VALUES('0000100099', ?, 500)"), {kBooksCompany});
    EXPECT_EQ(param("INIOVER"), QStringLiteral("0"));

    ASSERT_EQ(openBooks(*admin, 1), 0);
    EXPECT_EQ(param("INIOVER"), QStringLiteral("1"));
    EXPECT_EQ(param("FiscalYear"), QStringLiteral("2026"));
    EXPECT_EQ(param("StartDate"), kDate);
    EXPECT_EQ(param("PERIOD"), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY WHERE WareID = 'W1' AND StockID = 'S1'")), 10);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT SUM(SumTo) FROM AAAAAEY")), 37);
    // InBillType 0 marks a lot that came from an opening and not from a bill.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAEY WHERE InBillType = 0 AND CompanyID = ?"), {kBooksCompany}).toInt(), 2);
    // Each lot has its opening journal row, dated the opening date: the journal explains the stock.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_StockMove M JOIN AAAAAEY L ON L.IndexID = M.LotID "
                                    "WHERE M.BillType = 0 AND M.Quantity = L.Quantity AND M.SumTo = L.SumTo "
                                    "AND M.Date = ? AND M.WareID = L.WareID"),
                     {kDate})
                  .toInt(),
              2);
    // The cell is found through the live lot's IndexID, so it must have been tied to the new lot
    // and not merely copied.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT C.Quantity FROM AAAAAFA C JOIN AAAAAEY L ON L.IndexID = C.IndexID "
                                        "WHERE L.WareID = 'W1' AND C.ColorID = 'red'")),
                     10);
    EXPECT_EQ(scalar(QStringLiteral("SELECT StockID FROM AAAAAEW WHERE SerialNo = 'SN1'")).toString(), QStringLiteral("S1"));
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT SumTo FROM AAAAAAC WHERE SelfID = '0000100001'")), 37);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT ReceiveSumTo FROM AAAAABY WHERE SelfID = '0000100099'")), 80);
    // The receivable is read from the partner's own row, the payable from the partner's row for
    // the company.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT PayableSumTo FROM AAAAABW WHERE ClientID = '0000100099' AND CompanyID = '00001'")), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABW WHERE ClientID = '0000100099'")).toInt(), 1);

    EXPECT_EQ(openBooks(*admin, 1), -2) << "already open";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAEY")).toInt(), 2) << "a refused second opening adds nothing";

    ASSERT_EQ(openBooks(*admin, 0), 0);
    EXPECT_EQ(param("INIOVER"), QStringLiteral("0"));
    for (const char* live : {"AAAAAEY", "AAAAAFA", "AAAAAEW", "SRV_StockMove"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(live))).toInt(), 0) << live;
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT PayableSumTo FROM AAAAABW WHERE ClientID = '0000100099'")), 0);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT ReceiveLimit FROM AAAAABW WHERE ClientID = '0000100099'")), 500)
        << "the credit limit stays";
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT SumTo FROM AAAAAAC WHERE SelfID = '0000100001'")), 0);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT SumTo00 FROM AAAAAAC WHERE SelfID = '0000100001'")), 37)
        << "the openings stay to be changed and opened again";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFB")).toInt(), 2);

    ASSERT_EQ(openBooks(*admin, 1), 0) << "opened again from the kept openings";
    // 10 + 4 = 14: the stock was built afresh. Lots left over from the first opening would give
    // 28.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY")), 14);
}

// Each round opens the books, plants one bill row, expects the refusal, then removes the row and
// reopens. A round must end with the books shut, or the next opening would answer -2.
TEST_F(OpenBooks, ReopeningIsRefusedOnceABillIsPostedOrATillBillCompleted)
{
    const struct {
        const char* what;
        // The Draft value decides: 2 in AAAAABG counts as posted, 3 in AAAAABK as completed.
        const char* sql;
    } cases[] = {
        {"posted bill", "INSERT INTO AAAAABG(BillType, Draft, Date) VALUES(112, 2, '2026-03-02')"},
        {"completed till bill", "INSERT INTO AAAAABK(BillType, Draft) VALUES(117, 3)"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(openBooks(*admin, 1), 0) << c.what;
        exec(QString::fromLatin1(c.sql));
        EXPECT_EQ(openBooks(*admin, 0), -3) << c.what;
        EXPECT_EQ(param("INIOVER"), QStringLiteral("1")) << c.what;
        exec(QStringLiteral("DELETE FROM AAAAABG"));
        exec(QStringLiteral("DELETE FROM AAAAABK"));
        ASSERT_EQ(openBooks(*admin, 0), 0) << c.what << ": a draft or nothing leaves the way back open";
    }
    // Draft 1 is planted before the opening, so it is shown to hinder neither the opening nor the
    // way back.
    exec(QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Date) VALUES(112, 1, '2026-03-02')"));
    ASSERT_EQ(openBooks(*admin, 1), 0);
    EXPECT_EQ(openBooks(*admin, 0), 0) << "a draft is not a posted bill";
}

TEST_F(OpenBooks, FaultyOpeningStockIsRefusedUntilRepaired)
{
    // In the refused rows after the first, the amount equals quantity x price (2 x 5 = 10, 2 x -5
    // = -10, 1 x 2e9 = 2e9), so the refusal can only come from the fault being tested. 3 x 0.333 =
    // 0.999 passes because it rounds to 1.00, while 10 x 2 = 20 against 25 does not.
    const struct {
        double qty, price, sum;
        const char* stock;
        qint64 code;
    } cases[] = {
        {10, 2, 25, "S1", -10},     // quantity x price <> amount
        {3, 0.333, 1, "S1", 0},     // within the amount's rounding
        {0, 0, 12, "S1", 0},        // an amount without a quantity
        {2, 5, 10, "", -11},        // no warehouse
        {2, -5, -10, "S1", -12},    // negative price
        {1, 2e9, 2e9, "S1", -12},   // a code typed as a price
    };
    for (const auto& c : cases) {
        // Reopening keeps the opening rows, so they are cleared by hand; otherwise an earlier
        // faulty row would decide the result of this case.
        exec(QStringLiteral("DELETE FROM AAAAAFB"));
        openingRow(QStringLiteral("W1"), QLatin1String(c.stock), c.qty, c.price, c.sum);
        EXPECT_EQ(openBooks(*admin, 1), c.code) << c.qty << " x " << c.price << " = " << c.sum << " in '" << c.stock << "'";
        if (c.code == 0) {
            ASSERT_EQ(openBooks(*admin, 0), 0);
        } else {
            // A refusal changes nothing: the flag stays at 0 and no lot is written.
            EXPECT_EQ(param("INIOVER"), QStringLiteral("0"));
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAEY")).toInt(), 0);
        }
    }

    exec(QStringLiteral("DELETE FROM AAAAAFB"));
    // 4 x 2 = 8 is not 10. The repair keeps the amount and derives the price from it: 10 / 4 =
    // 2.5.
    openingRow(QStringLiteral("W1"), QStringLiteral("S1"), 4, 2, 10);
    // With no quantity there is nothing to divide by, so the repair sets the price to 0. That is
    // the form accepted above, an amount without a quantity.
    openingRow(QStringLiteral("W2"), QStringLiteral("S1"), 0, 3, 6);
    ASSERT_EQ(openBooks(*admin, 1), -10);
    ASSERT_EQ(code(named(*admin, QStringLiteral("SrvRepairOpeningStockPrices"), {kBooksAdmin, kBooksCompany, 0})), 0);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT Price FROM AAAAAFB WHERE WareID = 'W1'")), 2.5);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT Price FROM AAAAAFB WHERE WareID = 'W2'")), 0);
    EXPECT_EQ(param("INIOVER"), QStringLiteral("0")) << "the repair does not open the books";
    ASSERT_EQ(openBooks(*admin, 1), 0);
    EXPECT_EQ(code(named(*admin, QStringLiteral("SrvRepairOpeningStockPrices"), {kBooksAdmin, kBooksCompany, 0})), -100)
        << "opened books keep their openings";
}

TEST_F(OpenBooks, UnbalancedOpeningsAreBookedToThePaidInCapital)
{
    // 3064 only checks the balance, 3065 books the difference. Here the openings of 100 and 30
    // stand on opposite sides, which leaves 100 - 30 = 70 for the capital account.
    EXPECT_EQ(code(call(*admin, 3064, {kBooksAdmin, kBooksCompany, 0})), 0) << "a new set balances";
    exec(QStringLiteral("UPDATE AAAAAAC SET SumTo00 = 100 WHERE SelfID = '0000100001'"));
    exec(QStringLiteral("UPDATE AAAAAAC SET SumTo00 = 30 WHERE SelfID = '0000200001'"));
    EXPECT_EQ(code(call(*admin, 3064, {kBooksAdmin, kBooksCompany, 0})), -1);
    ASSERT_EQ(code(call(*admin, 3065, {kBooksAdmin, kBooksCompany, 0})), 0);
    EXPECT_EQ(code(call(*admin, 3064, {kBooksAdmin, kBooksCompany, 0})), 0);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT SumTo00 FROM AAAAAAC WHERE LongName = '实收资本'")), 70);
    // The same 70 must also stand in the company's own row for the account, not just in the
    // account's total.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT SumTo00 FROM AAAAAAA WHERE AccountID = "
                                        "(SELECT SelfID FROM AAAAAAC WHERE LongName = '实收资本') AND CompanyID = '00001'")),
                     70);
}

TEST_F(OpenBooks, OnlyAnOperatorWithTheRightOpensOrReopens)
{
    const struct {
        const char* id;
        // Pairs handed to rightsText. 533 set to 1 lets the operator open and reopen; 407 set to 1
        // does not.
        QList<QPair<int, int>> grants;
        bool allowed;
    } operators[] = {{"00001", {{407, 1}}, false}, {"00002", {{533, 1}}, true}};
    for (const auto& o : operators) {
        const QString id = QLatin1String(o.id);
        exec(QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"),
             {id, store::hashPassword(QStringLiteral("pw")), methodtest::rightsText(o.grants)});
        auto ch = login(id, QStringLiteral("pw"));
        // Opening comes before reopening, so the allowed operator also leaves the books shut and
        // the flag check below holds for both.
        for (int mode : {1, 0}) {
            const wire::Reply r = call(*ch, 1035, {id, kBooksCompany, 2026, kDate, mode, 0});
            // A missing right is answered with a wire error and not a negative code, so the result
            // is read only for the allowed operator.
            EXPECT_EQ(r.error.isEmpty(), o.allowed) << o.id << " mode " << mode;
            if (o.allowed)
                EXPECT_EQ(r.args.last().toInt(), 0) << o.id << " mode " << mode;
        }
        EXPECT_EQ(param("INIOVER"), QStringLiteral("0")) << o.id;
        // The session belongs to `id` but the call names the administrator: this fails even for
        // the operator who holds the right.
        const wire::Reply other = call(*ch, 1035, {kBooksAdmin, kBooksCompany, 2026, kDate, 1, 0});
        EXPECT_FALSE(other.error.isEmpty()) << o.id << ": only for its own operator";
    }
    EXPECT_FALSE(call(*admin, 1035, {kBooksAdmin, kBooksCompany, 1899, kDate, 1, 0}).error.isEmpty()) << "a year out of range";
    EXPECT_EQ(param("INIOVER"), QStringLiteral("0"));
}

// One rule for business bills: they post only while the books are open, before the opening and
// again after a reopening they are refused; once one is posted the way back is closed.
TEST_F(OpenBooks, BusinessBillsPostOnlyWhileTheBooksAreOpen)
{
    const posttest::MasterData md = posttest::seedAccountSet(*db, 1);
    ASSERT_EQ(openBooks(*admin, 0), 0) << "back to the opening period";
    // The bills go through a second session, logged in before the books are opened, so each change
    // made by `admin` has to take effect in a session that is already running.
    posttest::BillClient client(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
    ASSERT_TRUE(client.login());
    const QList<posttest::GoodsLine> line{{md.goods[0], 2, 5, 10}};
    // This -11 is the bill's refusal while the books are shut; openBooks uses the same number for
    // an opening row without a warehouse.
    EXPECT_EQ(client.sendBill(112, md.supplier, md.warehouse, line).code, -11) << "before the opening";
    ASSERT_EQ(openBooks(*admin, 1), 0);
    EXPECT_EQ(openBooks(*admin, 0), 0);
    EXPECT_EQ(client.sendBill(112, md.supplier, md.warehouse, line).code, -11) << "after a reopening";
    ASSERT_EQ(openBooks(*admin, 1), 0);
    ASSERT_EQ(client.sendBill(112, md.supplier, md.warehouse, line).code, 0) << "with the books open";
    // The 2 comes from the one accepted bill: the two refused ones left no stock.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY")), 2);
    EXPECT_EQ(openBooks(*admin, 0), -3);
}

// Every kind of opening stock becomes its live stock, with its colour/size cells, and goes again
// when the books are reopened.
TEST_F(OpenBooks, EachKindOfOpeningStockBecomesItsLiveStock)
{
    const struct {
        // A null cell table means the kind has no colour/size cells, and the steps for cells are
        // skipped.
        const char *opening, *live, *openingCells, *liveCells;
    } kinds[] = {
        {"AAAAAEF", "AAAAAED", "AAAAAEG", "AAAAAEE"}, // lent, borrowed and repair goods
        {"AAAAAEM", "AAAAAEK", "AAAAAEN", "AAAAAEL"}, // consignment
        {"AAAAAEU", "AAAAAEQ", "AAAAAEV", "AAAAAET"}, // off-book stock
        {"AAAACDU", "AAAACDT", nullptr, nullptr},     // serials of lent and borrowed goods
        {"AAAACDW", "AAAACDV", nullptr, nullptr},     // serials of consignment
    };
    for (const auto& k : kinds) {
        exec(QStringLiteral("INSERT INTO %1(WareID, ClientID) VALUES('W1', 'C1')").arg(QLatin1String(k.opening)));
        // lastInsertRowId is evaluated before exec runs, so it is still the id of the opening row
        // and not that of the cell.
        if (k.openingCells)
            exec(QStringLiteral("INSERT INTO %1(IndexID, ColorID, SizeID, Quantity) VALUES(?, 'red', 'L', 3)")
                     .arg(QLatin1String(k.openingCells)),
                 {db->lastInsertRowId()});
    }
    ASSERT_EQ(openBooks(*admin, 1), 0);
    for (const auto& k : kinds) {
        EXPECT_EQ(scalar(QStringLiteral("SELECT ClientID FROM %1 WHERE WareID = 'W1'").arg(QLatin1String(k.live))).toString(),
                  QStringLiteral("C1"))
            << k.live;
        if (k.liveCells)
            EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT C.Quantity FROM %1 C JOIN %2 L ON L.IndexID = C.IndexID")
                                     .arg(QLatin1String(k.liveCells), QLatin1String(k.live))),
                             3)
                << k.liveCells;
    }
    ASSERT_EQ(openBooks(*admin, 0), 0);
    for (const auto& k : kinds)
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(k.live))).toInt(), 0) << k.live;
}

// A consignment opening carries the goods at their cost, as the entrust accounts open with it:
// settling all of it after the opening leaves both the entrust account and the consignment stock
// at 0, for our goods at an agent and for a principal's goods with us.
TEST_F(OpenBooks, ConsignmentOpeningsSettledWholeLeaveNothingBehind)
{
    const posttest::MasterData md = posttest::seedAccountSet(*db, 1);
    ASSERT_EQ(openBooks(*admin, 0), 0) << "back to the opening period";
    const struct {
        int kind;
        // A reference into `md`, which therefore has to outlive this table.
        const QString& partner;
        const char *pseudo, *entrust;
        // Net, cost and gross differ in each row, so a mix-up shows: the stock and the entrust
        // account must open with 80 and 60, not 100 and 90.
        double qty, net, cost, gross;
        int settlement;
    } openings[] = {
        {1, md.customer, "9999900002", "0000100008", 2, 100, 80, 100, 152},
        {5, md.supplier, "9999900003", "0000200003", 3, 90, 60, 99, 156},
    };
    // 1048 answers a stored opening with a positive number, so 0 would be a failure here, unlike
    // in most calls of this file.
    for (const auto& o : openings)
        ASSERT_GT(code(call(*admin, 1048, {kBooksAdmin, kBooksCompany, md.goods[0], o.partner, o.qty, 0.0, o.net, QString(), QString(),
                                           QString(), QString(), QString(), o.cost, o.kind, 0.0, o.gross, QString(), 0})),
                  0);
    ASSERT_EQ(openBooks(*admin, 1), 0);
    // SUM over no rows is NULL, so IFNULL gives 0 whether settling removes the row or leaves it at
    // 0. The column name is spliced in because SQL cannot bind one.
    const auto held = [&](const char* pseudo, const char* column) {
        return num(QStringLiteral("SELECT IFNULL(SUM(%1), 0) FROM AAAAAEK WHERE StockID = '%2'").arg(QLatin1String(column), QLatin1String(pseudo)));
    };
    const auto balance = [&](const char* account) {
        return num(QStringLiteral("SELECT IFNULL(SumTo, 0) FROM AAAAAAC WHERE SelfID = '%1'").arg(QLatin1String(account)));
    };
    for (const auto& o : openings) {
        SCOPED_TRACE(o.kind);
        EXPECT_DOUBLE_EQ(held(o.pseudo, "SumTo"), o.cost);
        EXPECT_DOUBLE_EQ(balance(o.entrust), o.cost);
    }
    posttest::BillClient client(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
    ASSERT_TRUE(client.login());
    for (const auto& o : openings) {
        SCOPED_TRACE(o.kind);
        // The whole opening quantity is settled at 40 each. For kind 5 that is 3 x 40 = 120
        // against a cost of 60, so ending at 0 shows that the goods leave at cost and not at the
        // settlement price.
        const posttest::PostResult r = client.sendBill(o.settlement, o.partner, QString(), {{md.goods[0], o.qty, 40, 40 * o.qty}});
        ASSERT_EQ(r.code, 0) << r.goods.toStdString() << " " << r.partner.toStdString();
        EXPECT_DOUBLE_EQ(held(o.pseudo, "Quantity"), 0);
        // Amounts are compared to the cent, since working with a unit cost can leave a tiny
        // floating-point remainder; the quantity has to be 0 as it stands.
        EXPECT_DOUBLE_EQ(posttest::cents(held(o.pseudo, "SumTo")), 0);
        EXPECT_DOUBLE_EQ(posttest::cents(balance(o.entrust)), 0);
    }
}

} // namespace
