/*
 * Works out what a member card changes on a bill: goods prices and discounts, repair discounts,
 * earned points and the card's print figures. The card leads to its member type, and the type's
 * row names the goods columns or the discount table that apply. GetMemberWarePrice and
 * GetMemberRepairDiscount therefore query in steps with one dataset and copy what they need before
 * reusing it. SrvVipDayState supplies the member-day state to both prices and points, and
 * GetMemberCardPrintData builds on CalcBillPoints. CheckCardMoneyAccounts and SetCardLogMemo stand
 * apart from this chain.
 */
#include "masterdata/cards/MemberPrices.h"

#include "masterdata/cards/MemberCardData.h"

#include "core/login/LoginContext.h"
#include "core/lookup/RecordLookups.h"
#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <cmath>

namespace ycb::members {

namespace {

// Goods column names come from the card type's row; only a plain column name may go into SQL.
bool isColumnName(const QString& name)
{
    if (name.isEmpty() || name.size() > 64)
        return false;
    // Letters are meant in the Unicode sense, so Chinese column names pass, while blanks, dots,
    // brackets and quotes are refused.
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return true;
}

// Fixed notation for numbers that go into SQL text: 1234567.5 becomes "1234567.500000", where the
// default format would give "1.23457e+06".
QString number(double v)
{
    return QString::number(v, 'f', 6);
}

} // namespace

TVipDayState SrvVipDayState(qint64 cardId)
{
    TVipDayState s;
    // The last four arguments are start values, and the answers are read back from the same
    // positions, 4 to 7. The argument order and the indexes below must change together.
    const QVariantList r = CallServer(30040, {GetUserID(), GetCompanyID(), cardId, 0, 1.0, 0, 0, 0});
    s.factor = r.value(4).toDouble();
    s.discountRestricted = r.value(5).toInt();
    s.priceRestricted = r.value(6).toInt();
    s.dayCode = r.value(7).toInt();
    return s;
}

// Goes from the card to its type, from the type to a goods column, and from there to the value of
// the unit or of the goods. result is assigned only after the last query of a path, so an
// exception from a server call leaves defaultValue in place.
double GetMemberWarePrice(qint64 cardId, const QString& wareId, const QString& unitId, int mode, double defaultValue)
{
    double result = defaultValue;
    if (cardId == 0 || wareId.trimmed().isEmpty())
        return result;
    try {
        const TVipDayState day = SrvVipDayState(cardId);
        // Day code 10 lifts both restrictions: a type restricted to member days keeps its discount
        // on such a day and loses it on others.
        const bool discountOff = day.discountRestricted == 1 && day.dayCode != 10;
        const bool priceOff = day.priceRestricted == 1 && day.dayCode != 10;
        TClientDataSet q;
        if (!OpenMemberDataSet(q, QStringLiteral("SELECT T.PriceFieldName, T.DiscountFieldName, T.Discount FROM AAAAACZ T "
                                                 "WHERE T.MemberTypeID = (SELECT W.MemberTypeID FROM AAAAACW W WHERE W.CardID = %1)")
                                      .arg(cardId)) ||
            q.RecordCount() == 0)
            return result;
        // Column name and type discount are copied now because the next query reuses q.
        const QString field =
            q.FieldByName(mode == 0 ? QStringLiteral("PriceFieldName") : QStringLiteral("DiscountFieldName")).AsString().trimmed();
        const double typeDiscount = q.FieldByName(QStringLiteral("Discount")).AsFloat();
        // A type without a goods column has no member price, so mode 0 keeps the default; in mode
        // 1 the type's own discount still counts.
        if (field.isEmpty()) {
            if (mode == 1)
                result = discountOff ? defaultValue : typeDiscount;
            return result;
        }
        if (!isColumnName(field))
            return result;
        // Stays empty for discounts and for a missing unit, which sends both straight to the goods
        // row. Filling all placeholders in one arg call keeps a "%2" inside a value from being
        // replaced.
        QString sql;
        if (mode == 0 && !unitId.isEmpty())
            sql = QStringLiteral("SELECT ISNULL(U.%1, 0) AS V, U.UnitRowNumber FROM AAAAAFX U WHERE U.WareID = %2 AND U.UnitID = %3")
                      .arg(field, CardSqlText(wareId), CardSqlText(unitId));
        double value = 0;
        bool fromUnit = false;
        // Only a unit row numbered above 0 supplies the price; for row 0, no row or a failed query
        // the goods row below is read.
        if (!sql.isEmpty() && OpenMemberDataSet(q, sql) && q.RecordCount() > 0 &&
            q.FieldByName(QStringLiteral("UnitRowNumber")).AsInteger() > 0) {
            value = q.FieldByName(QStringLiteral("V")).AsFloat();
            fromUnit = true;
        }
        if (!fromUnit) {
            if (!OpenMemberDataSet(q, QStringLiteral("SELECT ISNULL(%1, 0) AS V FROM AAAAAFT WHERE SelfID = %2")
                                          .arg(field, CardSqlText(wareId))) ||
                q.RecordCount() == 0)
                return result;
            value = q.FieldByName(QStringLiteral("V")).AsFloat();
        }
        if (mode == 0) {
            // A price of 0 means none was entered, so the bill's own price stays instead of the
            // goods becoming free.
            result = (std::fabs(value) < 1e-9 || priceOff) ? defaultValue : value;
        } else {
            // 0 and 100 both count as no discount of the goods' own. With a type discount of 90, a
            // goods value of 100 gives 90 and a value of 80 gives 80.
            result = (std::fabs(value) < 1e-9 || std::fabs(value - 100) < 1e-9) ? typeDiscount : value;
            if (discountOff)
                result = defaultValue;
        }
    } catch (...) {
        // The value reached so far stands: a member price is never worse than none.
    }
    return result;
}

// The query itself demands IsWareIntegral = 1, so goods that earn nothing look like unknown goods:
// no row, false and 0.
bool GetWarePoints(const QString& wareId, double& pointsValue)
{
    pointsValue = 0;
    TClientDataSet q;
    if (!OpenMemberDataSet(q, QStringLiteral("SELECT IsWareIntegral, WareIntegralValue FROM AAAAAFT WHERE SelfID = %1 "
                                             "AND IsWareIntegral = 1")
                                  .arg(CardSqlText(wareId))) ||
        q.RecordCount() == 0)
        return false;
    pointsValue = q.FieldByName(QStringLiteral("WareIntegralValue")).AsFloat();
    return true;
}

// Mode 0 adds up quantity times points per unit; other modes turn the money spent into points by
// the type's rule. The member-day factor is applied last in both cases. With 300 spent, PerMoney
// 100, Integral 2 and a factor of 1.5, the result is 300 / 100 * 2 = 6, then 9.
double CalcBillPoints(qint64 cardId, const TCardPointLines& lines)
{
    const int mode = GetSysParam(QStringLiteral("MemberIntegralMode"), QStringLiteral("0")).trimmed().toInt();
    const double factor = SrvVipDayState(cardId).factor;
    double amountSum = 0, goodsPoints = 0;
    for (const TCardPointLine& l : lines) {
        double value = 0;
        // Goods that earn no points are left out of the money total too, so they don't help to
        // reach BaseMoney.
        if (l.wareId.isEmpty() || !GetWarePoints(l.wareId, value))
            continue;
        amountSum += l.taxSumTo;
        goodsPoints += l.quantity * value;
    }
    double points = 0;
    if (mode == 0) {
        points = goodsPoints;
    } else {
        double perMoney = 0, integral = 0, baseMoney = 0;
        TClientDataSet q;
        if (OpenMemberDataSet(q, QStringLiteral("SELECT S.PerMoney, S.Integral, S.BaseMoney FROM AAAAACS S WHERE S.MemberTypeID = "
                                                "(SELECT W.MemberTypeID FROM AAAAACW W WHERE W.CardID = %1)")
                                     .arg(cardId)) &&
            q.RecordCount() > 0) {
            perMoney = q.FieldByName(QStringLiteral("PerMoney")).AsFloat();
            integral = q.FieldByName(QStringLiteral("Integral")).AsFloat();
            baseMoney = q.FieldByName(QStringLiteral("BaseMoney")).AsFloat();
        }
        // The first test avoids a division by zero and also covers a type without a rule, whose
        // values stay 0. The absolute amount lets a negative total pass: -300 with the rule above
        // gives -6 before the factor.
        if (std::fabs(perMoney) > 1e-9 && std::fabs(amountSum) >= baseMoney)
            points = TruncFloat(amountSum / perMoney * integral);
    }
    return points * factor;
}

std::unique_ptr<TClientDataSet> GetMemberCardPrintData(bool alreadyCounted, int count, qint64 cardId,
                                                       const TCardPointLines& lines, double amount)
{
    if (cardId == 0)
        return nullptr;
    const double billPoints = CalcBillPoints(cardId, lines);
    // Decides which figure has to be computed. With 120 points on the card and 20 on this bill, a
    // counted bill prints 100 as the rest and 120 as the total; one not yet counted prints 120 and
    // 140.
    const bool counted = alreadyCounted || count > 0;
    const QString sumValue = QStringLiteral("ABS(IntegralSumValue)");
    // The blank after the minus matters: negative bill points would otherwise form "--", which
    // starts a comment in SQL.
    const QString rest = counted ? sumValue + QStringLiteral(" - ") + number(billPoints) : sumValue;
    const QString total = counted ? sumValue : sumValue + QStringLiteral(" + ") + number(billPoints);
    const QString sql =
        QStringLiteral("SELECT CardNO AS [会员卡号], HolderName AS [会员名称], MemberTypeName AS [会员类型], HolderTel AS [联系电话], "
                       "LongName AS [会员单位], HandOutDate AS [发卡日期], HolderID AS [证件号码], ValidDate AS [有效日期], "
                       "HolderBirth AS [会员生日], HolderAdd AS [联系地址], LastSumTo AS [消费总额], LastDate AS [上次消费日期], "
                       "BaseMoney AS [处理基数], ABS(IntegralFirst) AS [初始积分], ABS(IntegralFirstMoney) AS [初始价值], "
                       "ABS(IntegralIncSumTo) AS [增加积分], ABS(IntegralIncSumToMoney) AS [增加价值], "
                       "ABS(IntegralDecSumTo) AS [已用积分], ABS(IntegralDecSumToMoney) AS [已用价值], "
                       "ABS(IntegralSumValueMoney) AS [剩余价值], ABS(IntegralSumTo) AS [当前积分], "
                       "ABS(IntegralSumToMoney) AS [当前价值], ABS(IntegralLastSumTo) AS [上次积分], "
                       "ABS(IntegralLastSumToMoney) AS [上次价值], %1 AS [本单积分], %2 AS [储值消费金额], "
                       "%3 AS [剩余积分], %4 AS [累计积分] FROM AAAACBE WHERE CardID = %5")
            .arg(number(RoundByKind(3, billPoints)), number(RoundByKind(3, amount)), rest, total)
            .arg(cardId);
    auto ds = std::make_unique<TClientDataSet>();
    // Any result other than 0 gives null, including kNoRowsResult for a card the view doesn't
    // return.
    if (PrepareSQLInto(*ds, sql) != 0)
        return nullptr;
    return ds;
}

// Sets discount to the type's rate first and then lets a row for the item or work type replace it:
// with a type rate of 90, a row of 80 gives 80, and no row leaves 90. When the card isn't found,
// discount is not touched.
bool GetMemberRepairDiscount(qint64 cardId, qint64 repairId, const QString& workTypeName, double& discount)
{
    TClientDataSet q;
    if (!OpenMemberDataSet(q, QStringLiteral("SELECT T.MemberPreferentialType, W.MemberTypeID, T.RepairDiscount FROM AAAAACW W "
                                             "JOIN AAAAACZ T ON T.MemberTypeID = W.MemberTypeID WHERE W.CardID = %1")
                                  .arg(cardId)) ||
        q.RecordCount() == 0)
        return false;
    discount = q.FieldByName(QStringLiteral("RepairDiscount")).AsFloat();
    const QString preference = q.FieldByName(QStringLiteral("MemberPreferentialType")).AsString().trimmed();
    // Preference and type must be read before PrepareSQLInto refills q.
    const qint64 type = q.FieldByName(QStringLiteral("MemberTypeID")).AsInteger();
    QString sql;
    if (preference == QLatin1String("0"))
        sql = QStringLiteral("SELECT Discount FROM AAAABZU WHERE RepairID = %1 AND MemberTypeID = %2").arg(repairId).arg(type);
    else if (preference == QLatin1String("1"))
        sql = QStringLiteral("SELECT Discount FROM AAAACAT WHERE WorkTypeName = %1 AND MemberTypeID = %2")
                  .arg(CardSqlText(workTypeName))
                  .arg(type);
    else
        return true;
    const int r = PrepareSQLInto(q, sql);
    // kNoRowsResult is negative as well but only means there is no special rate, so it must not
    // count as a failure.
    if (r < 0 && r != kNoRowsResult)
        return false;
    // Without a row of its own the item would otherwise come out free (a rate of 0).
    if (r >= 0 && q.RecordCount() > 0)
        discount = q.FieldByName(QStringLiteral("Discount")).AsFloat();
    return true;
}

// Fetches the leaves below both roots in one query and then sorts them by prefix. The pattern also
// matches a root that is itself a leaf. ds belongs to the caller and is left closed.
bool CheckCardMoneyAccounts(TClientDataSet& ds)
{
    const QString money = SystemAccountID(QStringLiteral("ACCOUNT_CASH_MONEY_ID"));
    const QString receive = SystemAccountID(QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"));
    auto under = [](const QString& id) {
        return QStringLiteral("SelfID LIKE %1").arg(CardSqlText(id + QLatin1Char('%')));
    };
    // Accounts are removed, not flagged, here: a leaf that exists is one in use.
    const bool ran = OpenMemberDataSet(ds, QStringLiteral("SELECT SelfID FROM AAAAAMF() WHERE NodeSum = 0 AND (%1 OR %2)")
                                               .arg(under(money), under(receive)));
    bool cash = false, advance = false;
    // The loop head tests ran twice, so a failed query neither moves the closed dataset nor asks
    // it for Eof.
    for (ran ? ds.First() : void(); ran && !ds.Eof(); ds.Next()) {
        const QString id = ds.FieldByName(QStringLiteral("SelfID")).AsString();
        cash = cash || id.startsWith(money);
        advance = advance || id.startsWith(receive);
    }
    ds.Close();
    return cash && advance;
}

bool SetCardLogMemo(const QString& memo, qint64 indexId)
{
    // Only a negative code counts as refused; 0 is a success.
    return ResultCode(CallServerByName(QStringLiteral("SrvSetCardLogMemo"), {indexId, memo, 0})) >= 0;
}

} // namespace ycb::members
