/*
 * Checks that text is measured in GBK bytes and cut between whole characters, first on single
 * strings and then on the bounded fields of a goods record, whose defaults are checked as well.
 */
#include "core/lookup/BaseRecord.h"
#include "core/lookup/Gbk.h"

#include <gtest/gtest.h>

using namespace ycb;

TEST(GbkBytes, LengthAndCut)
{
    // Each row gives a text, its full length in bytes, a limit and the head that must remain. Four
    // Chinese characters take 8 bytes, so a limit of 7 leaves three of them, 6 bytes. Limits of 0
    // and below give an empty text.
    const struct {
        QString text;
        int bytes;
        int cutAt;
        QString head;
    } cases[] = {
        {QString(), 0, 5, QString()},
        {QStringLiteral("abc"), 3, 2, QStringLiteral("ab")},
        {QStringLiteral("商品名称"), 8, 8, QStringLiteral("商品名称")},
        {QStringLiteral("商品名称"), 8, 7, QStringLiteral("商品名")}, // never half a character
        {QStringLiteral("a商品"), 5, 2, QStringLiteral("a")},
        {QStringLiteral("a商品"), 5, 3, QStringLiteral("a商")},
        {QStringLiteral("（全角）"), 8, 4, QStringLiteral("（全")},
        {QStringLiteral("€"), 1, 1, QStringLiteral("€")},             // one byte in GBK's code page
        {QStringLiteral("abc"), 3, 0, QString()},
        {QStringLiteral("abc"), 3, -1, QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GbkByteLength(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(GbkLeft(c.text, c.cutAt), c.head) << c.text.toStdString() << " " << c.cutAt;
    }
}

TEST(BaseRecord, EmptyRecordIsZeroAndArrayStartsEmpty)
{
    const TBaseRecord r;
    EXPECT_EQ(r.IndexID, 0);
    EXPECT_TRUE(r.SelfID.isEmpty());
    EXPECT_EQ(r.UnitRate, 0.0);
    EXPECT_FALSE(r.HasUdiCode);
    EXPECT_TRUE(TBaseArray().isEmpty());
}

TEST(BaseRecord, CutToCapacityCutsEveryBoundedText)
{
    // Both fillings exceed the largest capacity in the table, 250, so every listed field has to be
    // cut.
    const QString han = QString(300, QChar(u'货'));   // 600 GBK bytes
    const QString ascii = QString(300, QChar(u'x'));
    const struct {
        QString TBaseRecord::*field;
        int bytes;
    } bounded[] = {
        {&TBaseRecord::SelfID, 25},        {&TBaseRecord::ParentID, 26},
        {&TBaseRecord::Barcode, 120},      {&TBaseRecord::CodeName, 50},
        {&TBaseRecord::LongName, 250},     {&TBaseRecord::Standard, 120},
        {&TBaseRecord::WareType, 120},     {&TBaseRecord::BrandName, 60},
        {&TBaseRecord::ProducingArea, 80}, {&TBaseRecord::UnitID, 25},
        {&TBaseRecord::UnitName, 50},      {&TBaseRecord::ColorID, 25},
        {&TBaseRecord::SizeID, 25},        {&TBaseRecord::UdiWareCode, 50},
        {&TBaseRecord::SerialNo, 50},      {&TBaseRecord::BlockNumber, 50},
        {&TBaseRecord::ProduceDate, 20},   {&TBaseRecord::OverdueDate, 20},
        {&TBaseRecord::FreightID, 25},     {&TBaseRecord::PayeeSetID, 25},
        {&TBaseRecord::DefaultStockID, 25}, {&TBaseRecord::PositionID, 25},
        {&TBaseRecord::UdiCode, 50},       {&TBaseRecord::CustomField1, 200},
        {&TBaseRecord::CustomField2, 200},
    };
    // A fresh record for each field keeps the results apart. A field that gets a capacity in
    // CutToCapacity needs its row in the table above to be covered.
    for (const auto& b : bounded) {
        TBaseRecord r;
        r.*b.field = ascii;
        r.ComboName = han;
        CutToCapacity(r);
        EXPECT_EQ((r.*b.field).size(), b.bytes);
        EXPECT_EQ(r.ComboName, han); // the combination's name is unbounded

        r.*b.field = han;
        CutToCapacity(r);
        // Two-byte characters can't fill an odd capacity: 25 bytes hold 12 of them, 24 bytes,
        // which is what the integer division works out.
        EXPECT_EQ(GbkByteLength(r.*b.field), b.bytes / 2 * 2);
        EXPECT_TRUE(han.startsWith(r.*b.field));
    }
    TBaseRecord shortTexts;
    shortTexts.LongName = QStringLiteral("机油 5W-30");
    shortTexts.SelfID = QStringLiteral("0000100001");
    // Texts within their limits must come through unchanged, as must every other field that the
    // record's comparison covers.
    const TBaseRecord before = shortTexts;
    CutToCapacity(shortTexts);
    EXPECT_EQ(shortTexts, before);
}
