// Goods utilities that ask the server: a record by its code, a member card's free count, and
// UDI codes parsed by a stored rule into a bill row's batch, serial and dates.
#include "LookupFixture.h"

#include "core/lookup/WareUtils.h"

using namespace ycb;

namespace {

class WareUtilsServer : public lookuptest::LookupTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LookupTest::SetUp());
        ware = treeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                       {{QStringLiteral("CodeName"), QStringLiteral("W'01")}, {QStringLiteral("LongName"), QStringLiteral("洗车")}});
        other = treeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                        {{QStringLiteral("CodeName"), QStringLiteral("W02")}, {QStringLiteral("LongName"), QStringLiteral("打蜡")}});
    }
    QString ware, other;
};

TEST_F(WareUtilsServer, FindSelfIdByCode)
{
    lookuptest::CallCounter find(1081);
    QString id = QStringLiteral("kept");
    EXPECT_FALSE(FindSelfIDByCode(QStringLiteral("AAAAAFT"), QStringLiteral("   "), u'1', id));
    EXPECT_EQ(find.count(), 0); // blanks are not looked up
    EXPECT_TRUE(FindSelfIDByCode(QStringLiteral("AAAAAFT"), QStringLiteral("W'01"), u'1', id));
    EXPECT_EQ(id, ware);
    id = QStringLiteral("kept");
    EXPECT_FALSE(FindSelfIDByCode(QStringLiteral("AAAAAFT"), QStringLiteral("W99"), u'1', id));
    EXPECT_EQ(id, QStringLiteral("kept"));
}

TEST_F(WareUtilsServer, CardFreeCount)
{
    exec(QStringLiteral("INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo) VALUES(11, 3, 'V11')"));
    exec(QStringLiteral("INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo) VALUES(12, 3, 'V12')"));
    exec(QStringLiteral("INSERT INTO AAAACFF(CardTypeID, WareID, FreeCount) VALUES(3, ?, 5)"), {ware});
    exec(QStringLiteral("INSERT INTO AAAACFG(VipCardID, FreeCount, WareID) VALUES(12, 2, ?)"), {ware});
    EXPECT_EQ(GetCardFreeItemCount(11, ware), 5);  // the card type's count
    EXPECT_EQ(GetCardFreeItemCount(12, ware), 2);  // the card's own count
    EXPECT_EQ(GetCardFreeItemCount(11, other), 0); // not a free item of the type
    EXPECT_EQ(GetCardFreeItemCount(99, ware), 0);
}

TEST_F(WareUtilsServer, UdiRulesAndBillRows)
{
    // Device identifier at 1..6, production date 7..12, validity 13..18, batch 19..22, serial 23..25.
    exec(QStringLiteral("INSERT INTO AAAACIL(IndexID, WareCodeB, WareCodeE, ProduceDateB, ProduceDateE, ValidityDateB, "
                        "ValidityDateE, BatchNumberB, BatchNumberE, SerialNumberB, SerialNumberE, DisinfectSNB, DisinfectSNE) "
                        "VALUES(1, '1', '6', '7', '6', '13', '6', '19', '4', '23', '3', '0', '0')"));
    // Only a production date, and no batch.
    exec(QStringLiteral("INSERT INTO AAAACIL(IndexID, WareCodeB, WareCodeE, ProduceDateB, ProduceDateE, BatchNumberB, "
                        "BatchNumberE) VALUES(2, '1', '6', '7', '6', '13', '0')"));
    const QString code = QStringLiteral("ABC123260105270104B001S09");
    TUdiCodeInfo info;
    info.WareCode = QStringLiteral("stale");
    EXPECT_FALSE(ParseUdiCode(0, code, info));
    EXPECT_EQ(info.WareCode, QString());
    EXPECT_FALSE(ParseUdiCode(9, code, info));
    ASSERT_TRUE(ParseUdiCode(1, code, info));
    EXPECT_EQ(info.WareCode, QStringLiteral("ABC123"));
    EXPECT_EQ(info.ProduceDate, QStringLiteral("2026-01-05"));
    EXPECT_EQ(info.ValidityDate, QStringLiteral("2027-01-04"));
    EXPECT_EQ(info.BatchNumber, QStringLiteral("B001"));
    EXPECT_EQ(info.SerialNumber, QStringLiteral("S09"));
    EXPECT_EQ(info.DisinfectSN, QString());
    ASSERT_TRUE(ParseUdiCode(2, code, info));
    EXPECT_EQ(info.BatchNumber, QString()); // a count of 0 leaves the batch empty
    EXPECT_EQ(info.ValidityDate, QString());

    TBaseRecord row;
    row.UdiCode = code;
    row.UDIBarCodeID = 2;
    row.UsefulLifeDay = 30;
    EXPECT_FALSE(ApplyUdiBarcode(row)); // no code was scanned for it
    row.HasUdiCode = true;
    ASSERT_TRUE(ApplyUdiBarcode(row));
    EXPECT_EQ(row.UdiWareCode, QStringLiteral("ABC123"));
    EXPECT_EQ(row.ProduceDate, QStringLiteral("2026-01-05"));
    EXPECT_EQ(row.OverdueDate, QStringLiteral("2026-02-04")); // from the shelf life
    EXPECT_EQ(row.BlockNumber, QString());
    row.UDIBarCodeID = 1;
    ASSERT_TRUE(ApplyUdiBarcode(row));
    EXPECT_EQ(row.OverdueDate, QStringLiteral("2027-01-04"));
    EXPECT_EQ(row.BlockNumber, QStringLiteral("B001"));
    EXPECT_EQ(row.SerialNo, QStringLiteral("S09"));
}

} // namespace
