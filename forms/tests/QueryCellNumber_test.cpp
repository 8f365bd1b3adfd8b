// Number cells of the query fill round from the field's value; the texts must stay those of the
// trip through the cell's text (AsString, then ParseFloat / ParseInt).
#include "forms/QueryCellNumber.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "wire/Packet.h"

#include <QtCore/QDateTime>
#include <cmath>
#include <limits>
#include <cstring>
#include <random>
#include <gtest/gtest.h>

namespace querycellnumbertest {

// One Float column holding `values`, one per row, as the dataset keeps what the wire gives.
void fillCellDataSet(TClientDataSet& ds, const QVariantList& values)
{
    wire::Packet p;
    p.fields.append({QStringLiteral("V"), wire::FieldType::Float, 0});
    for (const QVariant& v : values)
        p.rows.append(QVariantList{v});
    ds.SetData(p);
}

// For every row and every count of decimals the kinds allow, the new text equals the old one.
void expectOldTexts(const QVariantList& values)
{
    TClientDataSet ds;
    fillCellDataSet(ds, values);
    TField* f = ds.FindField(QStringLiteral("V"));
    ASSERT_NE(f, nullptr);
    int row = 0;
    for (ds.First(); !ds.Eof(); ds.Next(), ++row) {
        const QString text = f->IsNull() ? QString() : f->AsString();
        const TField* numberField = f->IsNull() ? nullptr : f;
        EXPECT_EQ(QString::number(QueryCellInteger(numberField, text)), QString::number(ParseInt(text)))
            << "row " << row << " text " << text.toStdString();
        for (int decimals = 0; decimals <= 8; ++decimals) {
            SetKindDecimals(dkQuantity, decimals);
            EXPECT_EQ(RoundByKindText(dkQuantity, QueryCellNumber(numberField, text)),
                      RoundByKindText(dkQuantity, ParseFloat(text)))
                << "row " << row << " text " << text.toStdString() << " decimals " << decimals;
        }
    }
    EXPECT_EQ(row, values.size());
    ResetKindDecimals();
}

} // namespace querycellnumbertest

TEST(QueryCellNumber, EdgeCellsKeepTheTextsOfTheTripThroughText)
{
    const double inf = std::numeric_limits<double>::infinity();
    const QVariantList values = {
        QVariant(), // null
        0.0, -0.0, -0.001, -0.004, -0.005,
        // halves at each count of decimals, and doubles just below or above them
        0.5, -0.5, 2.5, 0.125, -0.125, 1.005, 2.675, 1.0049999999999999, 2.4999999999999996,
        1.0000000000000002, 0.30000000000000004, 1.0 / 3.0, -2.0 / 3.0, 123456789.125, 99999999.999999995,
        // 16 and 17 significant digits, large and small magnitudes
        1234567890123456.7, 9007199254740993.0, 1e15 + 0.5, 1e20, -1e20, 1e300, 1e-5, -1e-9, 5e-9,
        // subnormal and non-finite numbers read as their texts do
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min() / 4,
        std::numeric_limits<double>::min(), inf, -inf, std::numeric_limits<double>::quiet_NaN(),
        // whole numbers held as integers, within and beyond int
        qint64(0), qint64(-1), qint64(42), qint64(2147483647), qint64(2147483648LL), qint64(-2147483648LL),
        qint64(-2147483649LL), qint64(9007199254740993LL), std::numeric_limits<qint64>::max(), int(-7),
        // other kinds in a number column
        QStringLiteral(" 12.345"), QStringLiteral("12.5abc"), QStringLiteral("abc"), QStringLiteral("-0"),
        QStringLiteral("1e+3"), QString(), true, false, QDateTime(QDate(2026, 3, 1), QTime(12, 30)),
        QByteArray("7.25"),
    };
    querycellnumbertest::expectOldTexts(values);
}

TEST(QueryCellNumber, ASweepOfDoublesKeepsTheTextsOfTheTripThroughText)
{
    // Amounts of up to four decimals with the error sums and products leave, and raw bit patterns.
    std::mt19937_64 gen(20261216);
    std::uniform_int_distribution<int> cents(-2000000, 2000000);
    std::uniform_int_distribution<quint64> bits;
    QVariantList values;
    for (int i = 0; i < 3000; ++i) {
        const double amount = cents(gen) / 10000.0;
        values.append(amount);
        values.append(amount * 1.13);
        values.append(amount + 0.1 + 0.2);
        values.append(std::nextafter(amount, 1e9));
        values.append(std::nextafter(amount, -1e9));
        double raw = 0;
        const quint64 b = bits(gen);
        std::memcpy(&raw, &b, sizeof raw);
        values.append(raw);
    }
    querycellnumbertest::expectOldTexts(values);
}
