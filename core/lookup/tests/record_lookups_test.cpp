// Master-data record lookups against a seeded account set: found, not found (the empty, -1,
// -9999 or false answer without a message), quotes inside values, and the calls that are never
// sent for an empty argument.
#include "LookupFixture.h"

#include "core/login/LoginContext.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/DataModule.h"
#include "core/server/Prompt.h"

using namespace ycb;

namespace {

// Seeds a small account set before each test: a partner class with four partners, one goods, one
// employee tied to a partner, and two stocks of which one is for retail. Tests may add rows
// freely, as the next one starts from its own SetUp.
class RecordLookups : public lookuptest::LookupTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be up before rows can be written, and a fatal failure in it must
        // end the seeding here as well.
        ASSERT_NO_FATAL_FAILURE(LookupTest::SetUp());
        // treeRow returns the new record's ID, which the partners below need as their parent, so
        // the class comes first.
        partnerClass = treeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"),
                               {{QStringLiteral("CodeName"), QStringLiteral("01")},
                                {QStringLiteral("LongName"), QStringLiteral("华东客户")}});
        // The apostrophe in the name is deliberate: it would end an SQL literal early if a lookup
        // did not double it.
        partner = treeRow(QStringLiteral("AAAAABY"), partnerClass,
                          {{QStringLiteral("CodeName"), QStringLiteral("0101")},
                           {QStringLiteral("LongName"), QStringLiteral("O'Neil 商行")},
                           {QStringLiteral("Telephone"), QStringLiteral("021-555")}});
        // The codes of the four partners differ in length, 0101 and 0199 against 01100 and 01050,
        // so a maximum taken as plain text (0199) differs from the one by length first (01100).
        treeRow(QStringLiteral("AAAAABY"), partnerClass,
                {{QStringLiteral("CodeName"), QStringLiteral("0199")}, {QStringLiteral("LongName"), QStringLiteral("乙")}});
        treeRow(QStringLiteral("AAAAABY"), partnerClass,
                {{QStringLiteral("CodeName"), QStringLiteral("01100")}, {QStringLiteral("LongName"), QStringLiteral("丙")}});
        treeRow(QStringLiteral("AAAAABY"), partnerClass,
                {{QStringLiteral("CodeName"), QStringLiteral("01050")}, {QStringLiteral("LongName"), QStringLiteral("丁")}});
        // Row number 2 is neither zero nor the 7 used for the unchanged output later, so a value
        // that was really read can be recognised.
        ware = treeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                       {{QStringLiteral("CodeName"), QStringLiteral("P1")},
                        {QStringLiteral("LongName"), QStringLiteral("机油")},
                        {QStringLiteral("UnitRowNumber"), 2},
                        {QStringLiteral("UnitID"), QStringLiteral("U01")},
                        {QStringLiteral("UnitName0"), QStringLiteral("瓶")}});
        // Refers to the partner, which must therefore exist already.
        employee = treeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"),
                           {{QStringLiteral("CodeName"), QStringLiteral("E1")},
                            {QStringLiteral("LongName"), QStringLiteral("张三")},
                            {QStringLiteral("ClientID"), partner}});
        retailStock = treeRow(QStringLiteral("AAAAAEO"), QStringLiteral("00000"),
                              {{QStringLiteral("CodeName"), QStringLiteral("K1")},
                               {QStringLiteral("LongName"), QStringLiteral("门市库")},
                               {QStringLiteral("ForRetail"), 1}});
        // ForRetail is left out here, so IsRetailStock has to answer false for a stock that
        // exists.
        plainStock = treeRow(QStringLiteral("AAAAAEO"), QStringLiteral("00000"),
                             {{QStringLiteral("CodeName"), QStringLiteral("K2")},
                              {QStringLiteral("LongName"), QStringLiteral("总库")}});
    }

    QString partnerClass, partner, ware, employee, retailStock, plainStock;
};

TEST(RecordLookupTables, KindLetters)
{
    // Some letters share a table: P and V both lead to the goods table, B and X to the partner
    // table. Letters are matched by case, so 'p' has no table, and an unknown letter gives an
    // empty name, not an error.
    const struct {
        QChar kind;
        const char* table;
    } cases[] = {
        {u'1', "AAAAACB"}, {u'2', "AAAAAEB"}, {u'3', "AAAAAFN"}, {u'4', "AAAACDX"}, {u'7', "AAAACIK"},
        {u'8', "AAAACIM"}, {u'A', "AAAAAAC"}, {u'B', "AAAAABY"}, {u'C', "AAAAACG"}, {u'D', "AAAAABS"},
        {u'E', "AAAAADG"}, {u'F', "AAAAACL"}, {u'G', "AAAAACD"}, {u'H', "AAAACHI"}, {u'I', "AAAAABQ"},
        {u'K', "AAAAAEO"}, {u'L', "AAAAACC"}, {u'M', "AAAAADA"}, {u'N', "AAAACHG"}, {u'O', "AAAAADI"},
        {u'P', "AAAAAFT"}, {u'Q', "AAAAAEW"}, {u'R', "AAAAADR"}, {u'S', "AAAAAEC"}, {u'T', "AAAAADM"},
        {u'U', "AAAAAFF"}, {u'V', "AAAAAFT"}, {u'X', "AAAAABY"}, {u'Y', "AAAACCC"}, {u'Z', "AAAAAAJ"},
        {u'5', ""}, {u'6', ""}, {u'9', ""}, {u'J', ""}, {u'W', ""}, {u'p', ""}, {u' ', ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetBasicInfoTable(c.kind), QLatin1String(c.table)) << QString(c.kind).toStdString();
}

TEST_F(RecordLookups, IdToColumnAndBack)
{
    const QString t = QStringLiteral("AAAAABY");
    EXPECT_EQ(GetLongNameByID(t, partner), QStringLiteral("O'Neil 商行"));
    EXPECT_EQ(GetCodeNameByID(t, partner), QStringLiteral("0101"));
    EXPECT_EQ(GetFieldBySelfID(t, partner, QStringLiteral("Telephone")), QStringLiteral("021-555"));
    // ParentID of the partner leads back to the class it was seeded under, so this also confirms
    // the tree.
    EXPECT_EQ(GetFieldByID(t, partner, QStringLiteral("ParentID")), partnerClass);
    EXPECT_EQ(GetWareField(ware, QStringLiteral("UnitName0")), QStringLiteral("瓶"));
    EXPECT_EQ(GetEmployeeClientID(employee), partner);
    // A name with a quote in it finds its row: the quote is doubled in the literal.
    EXPECT_EQ(GetIDByLongName(t, QStringLiteral("O'Neil 商行")), partner);
    EXPECT_EQ(GetIDByCodeName(t, QStringLiteral("0101")), partner);
    EXPECT_EQ(GetIDByField(t, QStringLiteral("Telephone"), QStringLiteral("021-555")), partner);
    // Since -1 means not found, a positive number is required before the value is compared with
    // the one read directly.
    EXPECT_GT(GetIndexIDByID(t, partner), 0);
    EXPECT_EQ(GetIndexIDByID(t, partner), scalar(QStringLiteral("SELECT IndexID FROM AAAAABY WHERE SelfID = '%1'").arg(partner)).toInt());
    // A numeric column comes back as its text.
    EXPECT_EQ(GetFieldBySelfID(QStringLiteral("AAAAAEO"), retailStock, QStringLiteral("ForRetail")), QStringLiteral("1"));
}

TEST_F(RecordLookups, NotFoundAnswersWithoutMessage)
{
    // Counts the message boxes over the whole test; the handler answers at once, so a box opened
    // by mistake fails the final check and does not block the run.
    int prompts = 0;
    ScopedMessagePrompt prompt([&](auto&&...) {
        ++prompts;
        return QStringLiteral("myok");
    });
    const QString t = QStringLiteral("AAAAABY");
    // If the quotes in this value were not doubled, the condition would hold for all rows and a
    // lookup would return some record instead of nothing.
    const QString unknown = QStringLiteral("x' OR '1'='1");
    EXPECT_EQ(GetLongNameByID(t, unknown), QString());
    EXPECT_EQ(GetCodeNameByID(t, QStringLiteral("9999999999")), QString());
    EXPECT_EQ(GetFieldBySelfID(t, unknown, QStringLiteral("Telephone")), QString());
    // The text is only the beginning of a stored name, so a lookup by name must compare it whole.
    EXPECT_EQ(GetIDByLongName(t, QStringLiteral("O'Neil")), QString());
    EXPECT_EQ(GetIndexIDByID(t, unknown), -1);
    EXPECT_EQ(GetMaxChildCode(t, partner), QString()); // a leaf has no children
    EXPECT_FALSE(IsClassRecord(t, partner));
    EXPECT_FALSE(IsRetailStock(plainStock));
    EXPECT_FALSE(IsRetailStock(unknown));
    // The output starts with a known text: a bill that is not found must leave the caller's number
    // unchanged. The same is checked below with row 7.
    QString number = QStringLiteral("kept");
    EXPECT_FALSE(GetBillNumber(987654, number));
    EXPECT_EQ(number, QStringLiteral("kept"));
    int row = 7;
    QString unitId, unitName;
    double rate = 0;
    EXPECT_FALSE(GetWareBaseUnit(unknown, row, unitId, unitName, rate));
    EXPECT_EQ(row, 7);
    EXPECT_EQ(prompts, 0);
}

TEST_F(RecordLookups, EmptyArgumentsAreNotSent)
{
    // Created before the lookups, because it can only count calls made while it exists.
    lookuptest::CallCounter sql(1223);
    EXPECT_EQ(GetIndexIDByID(QStringLiteral("AAAAABY"), QString()), -1);
    EXPECT_EQ(GetFieldByID(QStringLiteral("AAAAABY"), QString(), QStringLiteral("LongName")), QString());
    EXPECT_EQ(GetEmployeeClientID(QString()), QString());
    EXPECT_EQ(GetIDByField(QStringLiteral("AAAAABY"), QString(), QStringLiteral("x")), QString());
    // A table name of nothing but blanks is treated like an empty one.
    EXPECT_EQ(GetMaxChildCode(QStringLiteral("  "), QStringLiteral("00000")), QString());
    EXPECT_FALSE(IsRetailStock(QString()));
    EXPECT_FALSE(IsWareUnitUsed(ware, QString()));
    EXPECT_FALSE(IsWareUnitUsed(QString(), QStringLiteral("U01")));
    // This person ID is not empty, yet the answer is false without a call to the server.
    EXPECT_FALSE(UserHasRecordRights(QStringLiteral("00000"), u'B'));
    EXPECT_EQ(sql.count(), 0);
    EXPECT_EQ(GetFieldBySelfID(QStringLiteral("AAAAABY"), QString(), QStringLiteral("LongName")), QString());
    // The count rising to 1 also proves that the counter sees these lookups, so the zero before it
    // means something.
    EXPECT_EQ(sql.count(), 1); // the one lookup that asks for an empty ID too
}

TEST_F(RecordLookups, ClassesCodesAndCounts)
{
    const QString t = QStringLiteral("AAAAABY");
    // The longest codes under the class are 01100 and 01050; the larger of them wins over 0199.
    EXPECT_EQ(GetMaxChildCode(t, partnerClass), QStringLiteral("01100"));
    EXPECT_TRUE(IsClassRecord(t, partnerClass));
    // Blanks around the ID do not keep the record from being found.
    EXPECT_TRUE(IsClassRecord(t, QStringLiteral(" ") + partnerClass + QStringLiteral(" ")));
    // Compared with a direct count because the account set may hold partners of its own; the lower
    // bound of four only makes sure that the seeded ones are included.
    EXPECT_EQ(CountLeafRecords(t), scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABY WHERE NodeSum = 0")).toInt());
    EXPECT_GE(CountLeafRecords(t), 4);
    EXPECT_TRUE(IsRetailStock(retailStock));
}

TEST_F(RecordLookups, WareUnitsAndBills)
{
    int row = 0;
    QString unitId, unitName;
    double rate = 0;
    ASSERT_TRUE(GetWareBaseUnit(ware, row, unitId, unitName, rate));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(unitId, QStringLiteral("U01"));
    EXPECT_EQ(unitName, QStringLiteral("瓶"));
    // The seed sets no rate for the goods, and the base unit still comes back with a rate of 1.
    EXPECT_EQ(rate, 1.0);

    // Being the unit of the goods does not make U01 used. That takes a bill line naming both the
    // goods and the unit, which the two inserts provide, and U02 therefore stays unused.
    EXPECT_FALSE(IsWareUnitUsed(ware, QStringLiteral("U01")));
    exec(QStringLiteral("INSERT INTO AAAAABG(BillID, BillType, Number, Draft) VALUES(501, 112, 'JH-2026-0001', 2)"));
    exec(QStringLiteral("INSERT INTO AAAAAAT(BillDetailID, BillID, BillType, WareID, UnitID) VALUES(9001, 501, 112, ?, 'U01')"),
         {ware});
    EXPECT_TRUE(IsWareUnitUsed(ware, QStringLiteral("U01")));
    EXPECT_FALSE(IsWareUnitUsed(ware, QStringLiteral("U02")));

    QString number;
    ASSERT_TRUE(GetBillNumber(501, number));
    EXPECT_EQ(number, QStringLiteral("JH-2026-0001"));
}

TEST_F(RecordLookups, StockBatchOrder)
{
    // The dates are stored with a time of midnight, while the lookup is given only the day and
    // must still find the batch. `B''1` in the statement is stored as B'1.
    exec(QStringLiteral("INSERT INTO AAAAAEY(WareOrder, WareID, StockID, PositionID, CompanyID, ProduceDate, OverdueDate, "
                        "BlockNumber) VALUES(7, ?, ?, '', '00001', '2026-01-05 00:00:00', '2027-01-04 00:00:00', 'B''1')"),
         {ware, plainStock});
    // The date columns are omitted, so they are NULL in this row, and a lookup with empty dates
    // has to match them.
    exec(QStringLiteral("INSERT INTO AAAAAEY(WareOrder, WareID, StockID, PositionID, CompanyID, BlockNumber) "
                        "VALUES(8, ?, ?, '', '00001', 'B2')"),
         {ware, plainStock});
    // One part changed is enough to miss: a produce date one day later, or the block number
    // without its quote, gives -9999 although the other parts fit.
    const struct {
        const char* produce;
        const char* overdue;
        const char* block;
        int order;
    } cases[] = {
        {"2026-01-05", "2027-01-04", "B'1", 7},
        {"", "", "B2", 8},               // a batch without dates
        {"2026-01-06", "2027-01-04", "B'1", -9999},
        {"2026-01-05", "2027-01-04", "B1", -9999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetStockBatchOrder(ware, plainStock, QString(), QStringLiteral("00001"), QLatin1String(c.produce),
                                     QLatin1String(c.overdue), QString::fromUtf8(c.block)),
                  c.order)
            << c.block << " " << c.produce;
    // Batch B2 exists, but in the other stock, so the stock is part of the key.
    EXPECT_EQ(GetStockBatchOrder(ware, retailStock, QString(), QStringLiteral("00001"), QString(), QString(),
                                 QStringLiteral("B2")),
              -9999);
}

TEST_F(RecordLookups, AccountsAndRecordRights)
{
    // Unlike the bill number and the base unit, these outputs are emptied when the account is not
    // found, which the starting texts make visible.
    QString code = QStringLiteral("x"), name = QStringLiteral("y");
    EXPECT_FALSE(GetAccountCodeName(QStringLiteral("9999999999"), code, name));
    EXPECT_EQ(code, QString());
    EXPECT_EQ(name, QString());
    // The ID is read from the database and not written out here, so the test does not depend on
    // how the accounts are numbered.
    const QString cash = scalar(QStringLiteral("SELECT AccountID FROM AAAAAAF WHERE LongName = 'ACCOUNT_CASH_MONEY_ID'")).toString();
    ASSERT_FALSE(cash.isEmpty());
    ASSERT_TRUE(GetAccountCodeName(cash, code, name));
    EXPECT_EQ(name, scalar(QStringLiteral("SELECT LongName FROM AAAAAAC WHERE SelfID = '%1'").arg(cash)).toString());

    EXPECT_FALSE(UserHasRecordRights(QStringLiteral("00007"), u'B'));
    // The grant is stored by table name, so kind B has to be turned into AAAAABY before it is
    // found. One permitted record is enough for the answer to be true, and kind P, which means
    // another table, still has none.
    exec(QStringLiteral("INSERT INTO AAAAAAM(PersonID, TableName, SelfID) VALUES('00007', 'AAAAABY', ?)"), {partner});
    EXPECT_TRUE(UserHasRecordRights(QStringLiteral("00007"), u'B'));
    EXPECT_FALSE(UserHasRecordRights(QStringLiteral("00007"), u'P'));
}

TEST_F(RecordLookups, BasicNameByKind)
{
    // The letter selects the table and the ID the row. An unknown ID and a letter without a table
    // both give an empty name, even when the ID exists elsewhere, as with '5' and the partner.
    const struct {
        QChar kind;
        QString id;
        QString name;
    } cases[] = {
        {u'B', partner, QStringLiteral("O'Neil 商行")},
        {u'X', partnerClass, QStringLiteral("华东客户")},
        {u'P', ware, QStringLiteral("机油")},
        {u'E', employee, QStringLiteral("张三")},
        {u'K', retailStock, QStringLiteral("门市库")},
        {u'B', QStringLiteral("nobody"), QString()},
        {u'5', partner, QString()}, // a letter without a table
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetBasicNameByKind(c.kind, c.id), c.name) << QString(c.kind).toStdString() << c.id.toStdString();
}

TEST_F(RecordLookups, FilterNames)
{
    // The arguments carry IDs in and results out, so copies are passed and not the fixture's own
    // members, which later calls still need.
    QString a, p = ware, b = partnerClass, e, d, k = retailStock;
    GetFilterNames(a, p, b, e, d, k, u'N');
    EXPECT_EQ(p, QStringLiteral("机油"));
    EXPECT_EQ(b, QStringLiteral("华东客户"));
    EXPECT_EQ(k, QStringLiteral("门市库"));
    EXPECT_EQ(a, QString()); // a blank ID names nothing
    EXPECT_TRUE(dm->SubDataSet.Active()); // left open on its row

    // The previous call has overwritten the arguments, so all six are set again before the next
    // one; leftover names would be taken for IDs.
    a.clear(), p = ware, b = partnerClass, e.clear(), d.clear(), k.clear();
    // In this mode the results are child counts in text form: 0 for a leaf, 4 for the class with
    // its four partners, and 0 for a blank ID.
    GetFilterNames(a, p, b, e, d, k, u'S');
    EXPECT_EQ(p, QStringLiteral("0")); // a leaf goods
    EXPECT_EQ(b, QStringLiteral("4")); // a class with four partners
    EXPECT_EQ(e, QStringLiteral("0"));

    // Any other mode leaves the "%%" of blank IDs.
    a.clear(), p = ware, b.clear(), e.clear(), d.clear(), k.clear();
    GetFilterNames(a, p, b, e, d, k, u'X');
    EXPECT_EQ(a, QStringLiteral("%%"));
    EXPECT_EQ(p, ware);

    lookuptest::CallCounter names(1095);
    // Two blanks must count as no ID, in the same way as an empty text.
    a.clear(), p = QStringLiteral("  "), b.clear(), e.clear(), d.clear(), k.clear();
    GetFilterNames(a, p, b, e, d, k, u'N');
    ASSERT_EQ(names.count(), 1);
    // The six filters are the third to eighth arguments of the call. All were blank, so all must
    // be sent as "%%".
    EXPECT_EQ(names.lastArgs().mid(2, 6), QVariantList(6, QStringLiteral("%%")));

    QString code;
    a.clear(), p = ware, b.clear(), e.clear(), d.clear(), k.clear();
    // Gives the names as before and, in addition, the code of the goods, here P1.
    GetFilterNamesWithCode(a, p, b, e, d, k, code, u'N');
    EXPECT_EQ(p, QStringLiteral("机油"));
    EXPECT_EQ(code, QStringLiteral("P1"));
}

TEST_F(RecordLookups, FilterNamesSwallowFailures)
{
    // With the client stopped the names cannot be fetched. The results show how far the call gets:
    // the blank ID has already become "%%" and the given ID is unchanged.
    stopClient();
    QString a, p = QStringLiteral("0000100001"), b, e, d, k;
    GetFilterNames(a, p, b, e, d, k, u'N'); // no data module: nothing raised
    EXPECT_EQ(a, QStringLiteral("%%"));
    EXPECT_EQ(p, QStringLiteral("0000100001"));
}

TEST(AccountTests, SelectableAndPayAccounts)
{
    // The account IDs are shared by the whole process, so the test starts from the defaults
    // whatever ran before it.
    ResetSystemAccountIDs();
    // Bank and prepayment accounts count for payment together with what lies below them,
    // recognised by the leading digits: 000010000400002 begins with 0000100004. Cash counts only
    // by its exact ID. Accounts that cannot be selected are not pay accounts either, and an empty
    // ID is selectable but pays nothing.
    const struct {
        const char* id;
        bool selectable;
        bool pay;
    } cases[] = {
        {"0000100001", false, false}, // stock goods
        {"0000300001", false, false}, // sales income
        {"0000400001", false, false}, // sales cost
        {"0000100005", false, false}, // receivables
        {"0000200001", false, false}, // payables
        {"000010000500002", false, false},
        {"000020000100002", false, false},
        {"000010001499999", false, false},
        {"000020001199999", false, false},
        {"0000100003", true, true},        // cash
        {"000010000300001", true, false},  // a child of cash is not cash itself
        {"0000100004", true, true},        // bank
        {"000010000400002", true, true},   // a bank account under it
        {"000010001100001", true, true},   // prepayments' child
        {"0000200007", true, true},        // advance receipts
        {"0000500001", true, false},
        {"", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSelectableAccount(QLatin1String(c.id)), c.selectable) << c.id;
        EXPECT_EQ(IsPayAccount(QLatin1String(c.id)), c.pay) << c.id;
    }
    // Loaded IDs replace the defaults.
    SetSystemAccountID(QStringLiteral("ACCOUNT_CASH_MONEY_ID"), QStringLiteral("0000100009"));
    // The new ID takes the place of the old one and is not added to it, so the former cash account
    // stops being a pay account.
    EXPECT_TRUE(IsPayAccount(QStringLiteral("0000100009")));
    EXPECT_FALSE(IsPayAccount(QStringLiteral("0000100003")));
    // Puts the defaults back for later tests, and the check after it shows that the replaced ID is
    // really gone.
    ResetSystemAccountIDs();
    EXPECT_EQ(SystemAccountID(QStringLiteral("ACCOUNT_CASH_MONEY_ID")), QStringLiteral("0000100003"));
}

} // namespace
