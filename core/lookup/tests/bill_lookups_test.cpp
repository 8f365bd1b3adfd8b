// Bill, account and partner lookups against a seeded account set: vouchers with and without the
// voucher table, linked expense bills, fiscal years, system role accounts, partner licences and
// certificates against the business date, and the drug business scope of the pharmacy profiles.
#include "LookupFixture.h"

#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillLookups.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Prompt.h"

using namespace ycb;

namespace {

// A fixed date lets the expiry tests place rows a day before or after it whenever they are run.
const QDate kToday(2026, 6, 15);

// Gives each test two partners without licence or certificate data, so a test can make one of them
// fail and use the other as the counter-example.
class BillLookups : public lookuptest::LookupTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LookupTest::SetUp());
        // Set after the base class has logged in; the offsets of day() count from the same date.
        SetLoginDate(kToday);
        WorkLogState().ServerDating = false;
        partner = treeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"),
                          {{QStringLiteral("CodeName"), QStringLiteral("B1")}, {QStringLiteral("LongName"), QStringLiteral("康华医药")}});
        other = treeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"),
                        {{QStringLiteral("CodeName"), QStringLiteral("B2")}, {QStringLiteral("LongName"), QStringLiteral("仁和药房")}});
    }
    void TearDown() override
    {
        // The parameter cache, the account IDs and the login date live outside the fixture, so
        // without these resets they would carry over into the next test.
        ClearSysParamCache();
        ResetSystemAccountIDs();
        SetLoginDate(QDate());
        LookupTest::TearDown();
    }

    // The stored form of a date relative to kToday: day(-1) is "2026-06-14 00:00:00".
    static QString day(int offset) { return kToday.addDays(offset).toString(Qt::ISODate) + QStringLiteral(" 00:00:00"); }

    QString partner, other;
};

TEST_F(BillLookups, VouchersOfABill)
{
    // Both bills point to an existing voucher, 700 and 701, and differ in cwFlag. That flag
    // therefore has to decide, not the mere presence of ABillID or of a voucher row.
    exec(QStringLiteral("INSERT INTO AAAAABG(BillID, BillType, Number, Draft, cwFlag, ABillID) VALUES(601, 115, 'XS-1', 2, 1, 700)"));
    exec(QStringLiteral("INSERT INTO AAAAABG(BillID, BillType, Number, Draft, cwFlag, ABillID) VALUES(602, 115, 'XS-2', 2, 0, 701)"));
    exec(QStringLiteral("INSERT INTO AAAAAHR(BillID, VoucherNo) VALUES(700, '12')"));
    exec(QStringLiteral("INSERT INTO AAAAAHR(BillID, VoucherNo) VALUES(701, '13')"));
    EXPECT_EQ(GetBillVoucherNo(601), 12);
    EXPECT_EQ(GetBillVoucherID(601), 700);
    EXPECT_EQ(GetBillVoucherNo(602), 0); // no voucher was made from it
    EXPECT_EQ(GetBillVoucherID(602), 0);
    EXPECT_EQ(GetBillVoucherNo(999), 0);

    // The ID is still stored in the bill after this, yet both lookups must answer 0 once the
    // voucher table is gone.
    exec(QStringLiteral("DROP TABLE AAAAAHR"));
    EXPECT_EQ(GetBillVoucherNo(601), 0);
    EXPECT_EQ(GetBillVoucherID(601), 0); // guarded the same way, without an error
}

TEST_F(BillLookups, LinkedFeeBill)
{
    exec(QStringLiteral("INSERT INTO AAAAABG(BillID, BillType, Number, BackBillID) VALUES(801, 112, 'JH-1', 0)"));
    exec(QStringLiteral("INSERT INTO AAAAABG(BillID, BillType, Number, BackBillID) VALUES(802, 174, 'FY-9', 801)"));
    // A decoy: this bill also refers back to 801 but is of type 115, so the lookup must pass over
    // it and return the bill of type 174.
    exec(QStringLiteral("INSERT INTO AAAAABG(BillID, BillType, Number, BackBillID) VALUES(803, 115, 'XS-3', 801)"));
    int type = 0;
    qint64 id = 0;
    QString number;
    ASSERT_TRUE(FindLinkedFeeBill(801, type, id, number));
    EXPECT_EQ(type, 174);
    EXPECT_EQ(id, 802);
    EXPECT_EQ(number, QStringLiteral("FY-9"));
    // Nothing refers back to 803, and its own reference to 801 must not be followed the other way.
    EXPECT_FALSE(FindLinkedFeeBill(803, type, id, number));
}

TEST_F(BillLookups, FiscalYearList)
{
    // The list joins the years of the table with the FiscalYear parameter, one per line. A
    // parameter year already in the table adds nothing, a repeated table year appears once, and
    // 2025 is appended after 2024. With neither source the result is still one line break, not an
    // empty text.
    const struct {
        QList<int> years;
        const char* parameter;
        const char* list;
    } cases[] = {
        {{2023, 2024}, "2024", "2023\r\n2024\r\n"},
        {{2023, 2024, 2024}, "2025", "2023\r\n2024\r\n2025\r\n"},
        {{}, "", "\r\n"}, // the business-date year is not added then
        {{}, "2026", "2026\r\n"},
    };
    for (const auto& c : cases) {
        exec(QStringLiteral("DELETE FROM AAAAADF"));
        for (int y : c.years)
            exec(QStringLiteral("INSERT INTO AAAAADF(FiscalYear) VALUES(?)"), {y});
        // Clears what the round before left in the cache, then plants this row's value directly.
        ClearSysParamCache();
        SetSysParamEntry(0, QStringLiteral("FiscalYear"), QLatin1String(c.parameter));
        EXPECT_EQ(GetFiscalYearList(), QLatin1String(c.list)) << c.parameter;
    }
}

TEST_F(BillLookups, SystemAccounts)
{
    // Compared with the seeded row itself, so the test doesn't depend on which account the seed
    // assigns.
    EXPECT_EQ(GetAccountIDByName(QStringLiteral("ACCOUNT_CASH_MONEY_ID")),
              scalar(QStringLiteral("SELECT AccountID FROM AAAAAAF WHERE LongName = 'ACCOUNT_CASH_MONEY_ID'")).toString());
    EXPECT_EQ(GetAccountIDByName(QStringLiteral("ACCOUNT_NOT_A_ROLE")), QString());

    EXPECT_EQ(SystemAccountKeys().size(), 36);
    // Three situations for one load: a role with a new account, a role without a row and a row
    // whose name is no role.
    exec(QStringLiteral("UPDATE AAAAAAF SET AccountID = '0000100099' WHERE LongName = 'ACCOUNT_CASH_MONEY_ID'"));
    exec(QStringLiteral("DELETE FROM AAAAAAF WHERE LongName = 'ACCOUNT_SELL_COST_ID'"));
    exec(QStringLiteral("INSERT INTO AAAAAAF(LongName, AccountID) VALUES('NOT_A_ROLE', '0000900001')"));
    // A value set beforehand shows that loading leaves a role alone when the table has no row for
    // it, where clearing all roles first would lose it.
    SetSystemAccountID(QStringLiteral("ACCOUNT_SELL_COST_ID"), QStringLiteral("kept"));
    LoadSystemAccountIDs();
    EXPECT_EQ(SystemAccountID(QStringLiteral("ACCOUNT_CASH_MONEY_ID")), QStringLiteral("0000100099"));
    EXPECT_EQ(SystemAccountID(QStringLiteral("ACCOUNT_SELL_COST_ID")), QStringLiteral("kept"));
    EXPECT_EQ(SystemAccountID(QStringLiteral("NOT_A_ROLE")), QString());
    // The pay account test must follow the ID just loaded, not the seeded one.
    EXPECT_TRUE(IsPayAccount(QStringLiteral("0000100099")));
}

TEST_F(BillLookups, LicenceAndProtocolDates)
{
    // The two rows sit on either side of the limit: a licence dated June 14 has expired on June
    // 15, one dated June 15 has not. A partner without a row and an empty ID count as not expired.
    exec(QStringLiteral("INSERT INTO AAAAACK(ClientID, ValidDate) VALUES(?, ?)"), {partner, day(-1)});
    exec(QStringLiteral("INSERT INTO AAAAACK(ClientID, ValidDate) VALUES(?, ?)"), {other, day(0)});
    EXPECT_TRUE(IsClientLicenceExpired(partner));
    EXPECT_FALSE(IsClientLicenceExpired(other)); // valid through today
    EXPECT_FALSE(IsClientLicenceExpired(QStringLiteral("nobody")));
    EXPECT_FALSE(IsClientLicenceExpired(QString()));

    EXPECT_FALSE(IsClientProtocolExpired(partner)); // no protocol date
    // The protocol date is a column of the partner itself, unlike the licence. Thirty days either
    // way test the direction only, not the day of expiry.
    exec(QStringLiteral("UPDATE AAAAABY SET ProtocolDate = ? WHERE SelfID = ?"), {day(-30), partner});
    exec(QStringLiteral("UPDATE AAAAABY SET ProtocolDate = ? WHERE SelfID = ?"), {day(30), other});
    EXPECT_TRUE(IsClientProtocolExpired(partner));
    EXPECT_FALSE(IsClientProtocolExpired(other));
    EXPECT_FALSE(IsClientProtocolExpired(QString()));
}

TEST_F(BillLookups, FirstExpiredCertificateIsShown)
{
    QStringList shown;
    // Stands in for the message box while it lives: it records the texts and answers "myok", so
    // the test can count the messages and doesn't wait for an operator.
    ScopedMessagePrompt prompt([&](const QString& caption, const QString& text, const QString& buttons, auto&&...) {
        shown << caption + QLatin1Char('|') + text + QLatin1Char('|') + buttons;
        return QStringLiteral("myok");
    });
    // The licence date is long past but it has no number; the GSP certificate ran out yesterday.
    exec(QStringLiteral("UPDATE AAAAABY SET LicenceNumber = '', LicenceDate = ?, GSPBookNumber = 'GSP-7', GSPBookDate = ?, "
                        "GMPBookNumber = 'GMP-1', GMPBookDate = ?, QualityNumber = 'Q-1', QualityDate = ? WHERE SelfID = ?"),
         {day(-365), day(-1), day(-2), day(10), partner});
    // True means that an expired certificate was found, the reverse of CheckWareCertificates. GMP
    // ran out a day before GSP, yet GSP is reported: the order goes by kind of certificate, not by
    // date, and stops at the first hit.
    EXPECT_TRUE(CheckClientCertificates(partner));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("提示|康华医药的编号为[GSP证书:GSP-7]的证书已过期，请进单位基本资料中检查!|myok"));

    shown.clear();
    // A certificate dated on the business date itself still holds, so neither a result nor a
    // message may come.
    exec(QStringLiteral("UPDATE AAAAABY SET RunRecordNumber = 'R-1', RunRecordDate = ? WHERE SelfID = ?"), {day(0), other});
    EXPECT_FALSE(CheckClientCertificates(other));
    EXPECT_FALSE(CheckClientCertificates(QString()));
    EXPECT_TRUE(shown.isEmpty());
}

TEST(SaleScope, ClassesAndScopeItems)
{
    const struct {
        const char16_t* manageClass;
        const char* code;
        const char* scope;
        bool inScope;
    } cases[] = {
        {u"I类", "", "", true},
        {u"Ⅰ类", "9999", "01", true},
        {u"Ⅱ类", "0105", "01, 0203", true},
        {u"Ⅱ类", "020301", "01, 0203", true},
        {u"Ⅱ类", "02", "01, 0203", false},
        {u"Ⅱ类", "0301", "01, 0203", false},
        {u"Ⅱ类", "0105", ",, 01 ,", true},
        {u"Ⅱ类", "", "01", false},
        {u"Ⅱ类", "0105", "  ", false},
        {u"", "01", "0105", false}, // a code shorter than the item
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInSaleScope(QString::fromUtf16(c.manageClass), QLatin1String(c.code), QLatin1String(c.scope)), c.inScope)
            << c.code << " / " << c.scope;
}

TEST_F(BillLookups, DrugClassesAndBusinessScope)
{
    // The same prefix rule applies to partners: class 0102 covers itself and the narrower 010203,
    // but not the wider 01.
    exec(QStringLiteral("INSERT INTO AAAACHY(ClientID, DrugClassID) VALUES(?, '0102')"), {partner});
    exec(QStringLiteral("INSERT INTO AAAACHY(ClientID, DrugClassID) VALUES(?, '')"), {other});
    EXPECT_TRUE(HasClientDrugClass(partner, QStringLiteral("010203")));
    EXPECT_TRUE(HasClientDrugClass(partner, QStringLiteral("0102")));
    EXPECT_FALSE(HasClientDrugClass(partner, QStringLiteral("01")));
    EXPECT_FALSE(HasClientDrugClass(other, QStringLiteral("010203"))); // an empty class licenses nothing
    EXPECT_FALSE(HasClientDrugClass(QString(), QStringLiteral("010203")));

    exec(QStringLiteral("INSERT INTO AAAACHN(SUBNAME, SUBVALUE) VALUES('CO_SaleScope', '01, 0203')"));
    const auto goods = [&](const char* code, const char* drugClass) {
        return treeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                       {{QStringLiteral("LongName"), QLatin1String(code)}, {QStringLiteral("DrugClassCode"), QLatin1String(code)},
                        {QStringLiteral("ManageClass"), QStringLiteral("Ⅱ类")}, {QStringLiteral("DrugClassID"), QLatin1String(drugClass)}});
    };
    const QString inBoth = goods("0105", "010203");
    const QString outsideCompany = goods("0301", "010203");
    const QString outsidePartner = goods("0203", "0301");
    const QString noDrug = goods("", "");
    // 0 means allowed, -1 outside the company's scope and -2 outside the partner's drug classes.
    // Code 0203 is in the company scope while its class 0301 isn't under the partner's 0102, so
    // that goods isolates the second check. The goods with neither code nor class must give 0,
    // although IsInSaleScope alone refuses an empty code.
    const struct {
        QString ware;
        int billType;
        int result;
    } cases[] = {
        {inBoth, 112, 0},
        {outsideCompany, 112, -1},
        {outsideCompany, 114, 0},   // the company scope is not asked for a sales order
        {outsidePartner, 114, -2},  // but the partner's drug class is
        {outsidePartner, 222, -2},
        {outsidePartner, 117, 0},   // retail asks neither
        {noDrug, 112, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckDrugBusinessScope(partner, c.ware, c.billType), c.result) << c.ware.toStdString() << " " << c.billType;
}

} // namespace

namespace {

// The industry profile for one test, put back after it.
struct GspScopedProfile {
    explicit GspScopedProfile(const QString& code) : saved(AppInfo().IndustryCode) { AppInfo().IndustryCode = code; }
    ~GspScopedProfile()
    {
        // The profile returns to its saved code, but the two options are simply switched off. The
        // second block below relies on this to start with both off.
        AppInfo().IndustryCode = saved;
        SetSysOption(203, false);
        SetSysOption(204, false);
    }
    QString saved;
};

} // namespace

// The good-supply-practice questions: only the pharmacy profiles ask them, the options gate the
// certificate and approval checks, and the certificates are checked in their order against today.
TEST_F(BillLookups, PharmacyChecksOfGoodsEmployeesAndCustomers)
{
    QStringList shown;
    ScopedMessagePrompt prompt([&](const QString& caption, const QString& text, const QString& buttons, const QString& icon, auto&&...) {
        shown << caption + QLatin1Char('|') + text + QLatin1Char('|') + buttons + QLatin1Char('|') + icon;
        return QStringLiteral("myok");
    });
    // Taken from the machine's clock and not from kToday, because these checks compare with the
    // real current day, unlike the partner checks above.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    const auto ware = [&](const QVariantMap& values) { return treeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), values); };
    const QString expiresToday = ware({{"RegNum", "R1"}, {"RegNumDate", today}, {"GMPNumber", "G1"}, {"GMPNumberDate", today}});
    // Both certificates are expired, so the single message expected later shows that the
    // registration is checked before GMP and ends the check.
    const QString regAndGmpExpired = ware({{"RegNum", "R2"}, {"RegNumDate", yesterday}, {"GMPNumber", "G2"}, {"GMPNumberDate", yesterday}});
    const QString permitExpired = ware({{"PermitCode", "P3"}, {"PermitCodeDate", yesterday}});
    // Has a registration number without a date, which must not count as expired. It also carries
    // the flags for the prescription, real-name and approval questions.
    const QString noDate = ware({{"RegNum", "R4"}, {"IsRecipeSale", 1}, {"IsRealName", 1}, {"FirstCheck", 1}, {"GspAttribID", "00006"}});
    const QString drug = ware({{"GspAttribID", "00001"}});
    const QString doctor = treeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), {{"LongName", "李医生"}, {"IsImpleDoctor", 1}});
    exec(QStringLiteral("UPDATE AAAAABY SET FirstCheck = 1 WHERE SelfID = ?"), {other});

    {
        // Outside the pharmacy profiles the options must have no effect: even with both on,
        // expired goods pass and unapproved goods count as checked.
        GspScopedProfile profile(QStringLiteral("QX"));
        SetSysOption(203, true);
        SetSysOption(204, true);
        EXPECT_TRUE(CheckWareCertificates(regAndGmpExpired));
        EXPECT_FALSE(IsClientFirstCheckMissing(partner, drug));
        EXPECT_FALSE(IsRecipeSaleWare(noDate));
        EXPECT_FALSE(IsPhysicianEmployee(doctor));
        EXPECT_FALSE(IsRealNameWare(noDate));
        EXPECT_TRUE(IsWareFirstChecked(drug));
    }
    {
        GspScopedProfile profile(QStringLiteral("YY"));
        EXPECT_TRUE(CheckWareCertificates(regAndGmpExpired)) << "option 204 off";
        EXPECT_TRUE(IsWareFirstChecked(drug));
        EXPECT_FALSE(IsClientFirstCheckMissing(partner, drug)) << "option 203 off";
        // The prescription, physician and real-name questions depend on the profile alone, so they
        // give their answers with both options off.
        EXPECT_TRUE(IsRecipeSaleWare(noDate));
        EXPECT_FALSE(IsRecipeSaleWare(drug));
        EXPECT_TRUE(IsPhysicianEmployee(doctor));
        EXPECT_FALSE(IsPhysicianEmployee(QStringLiteral("nobody")));
        EXPECT_TRUE(IsRealNameWare(noDate));
        EXPECT_TRUE(shown.isEmpty());

        SetSysOption(203, true);
        SetSysOption(204, true);
        // True means that the goods may be used. A certificate dated today still holds, and a
        // missing date is no objection.
        EXPECT_TRUE(CheckWareCertificates(expiresToday));
        EXPECT_TRUE(CheckWareCertificates(noDate));
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_FALSE(CheckWareCertificates(regAndGmpExpired));
        EXPECT_FALSE(CheckWareCertificates(permitExpired));
        // Two refused goods give two messages, one each, in the order of the calls.
        EXPECT_EQ(shown, (QStringList{QStringLiteral("错误|该商品注册证有效期过期，请检查商品基本资料!|myok|stop"),
                                      QStringLiteral("错误|该商品批准文号效期过期，请检查商品基本资料!|myok|stop")}));
        EXPECT_FALSE(IsWareFirstChecked(drug));
        EXPECT_TRUE(IsWareFirstChecked(noDate));
        // Missing approval takes both sides: neither this partner nor the goods has FirstCheck
        // set. The next two lines each change one side, and either change is enough for false.
        EXPECT_TRUE(IsClientFirstCheckMissing(partner, drug));
        EXPECT_FALSE(IsClientFirstCheckMissing(partner, noDate)) << "attribute 00006 needs no approval";
        EXPECT_FALSE(IsClientFirstCheckMissing(other, drug)) << "an approved customer";
        // The quotes are part of the ID and must not end the SQL text. Taken as one value it
        // matches no goods, and an unknown goods answers false.
        EXPECT_FALSE(IsClientFirstCheckMissing(partner, QStringLiteral("x' OR '1'='1")));
    }
}
