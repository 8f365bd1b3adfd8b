/*
 * Asks the server for the timed promotion of a goods or a bill and stores or copies promotion
 * schemes. The three lookups send one argument list whose trailing placeholders come back filled;
 * each checks the result code and the length of the reply before it reads a position. The gift
 * lookup passes the rule it receives to TimePromotionGiftQuantity, which does the arithmetic
 * without the server. Saving packs header texts, numbers and lines into three lists whose order is
 * part of the call, and saving and copying turn a refused call into -1.
 */
#include "bills/framework/TimePromotions.h"

#include "core/login/LoginContext.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QVariantList>
#include <cmath>

namespace ycb::promotions {

namespace {
// Quotients like 3 / 0.3 land a hair below the whole number they stand for.
constexpr double kWhole = 1e-9;
}

bool GetTimePromotionPrice(const QString& stockId, const QString& wareId, const QString& clientId,
                           TimePromotionPrice& price)
{
    // Without a goods there is nothing to look up, so the server is not asked and `price` keeps
    // its values.
    if (wareId.isEmpty())
        return false;
    const QVariantList a = CallServerByName(QStringLiteral("SrvTimePromotionPrice"),
                                            {GetUserID(), GetCompanyID(), stockId, wareId, clientId,
                                             GetBusinessDateText(), 0, 0.0, 0.0, 0.0, QString(), QString(), 0, 0.0, 0});
    // Positions 6 to 13 are read below; a reply shorter than the 15 values sent counts as a
    // failure and leaves `price` untouched.
    if (ResultCode(a) < 0 || a.size() < 15)
        return false;
    price.Index = a[6].toInt();
    price.SalePrice = a[7].toDouble();
    price.RetailPrice = a[8].toDouble();
    price.DisCount = a[9].toDouble();
    price.UnitID = a[10].toString();
    price.UnitName = a[11].toString();
    price.UnitNo = a[12].toInt();
    price.UnitRate = a[13].toDouble();
    return true;
}

double TimePromotionGiftQuantity(double buyQuantity, double giveQuantity, bool giveOnce, double unitRate,
                                 double quantity)
{
    // Brings the rule into the unit of `quantity`: buy 24 give 12 at a rate of 12 becomes buy 2
    // give 1, so 5 units earn trunc(5 / 2 * 1) = 2.
    const double r = unitRate == 0 ? 1.0 : unitRate;
    const double buy = buyQuantity / r;
    const double give = giveQuantity / r;
    // A rule without a buy quantity gives nothing, which also keeps the division below away from
    // zero. The tolerance lets a quantity a hair under the threshold pass.
    if (buy <= 0 || quantity < buy - kWhole)
        return 0;
    if (giveOnce)
        return give;
    // In this order: buying 3 under "buy 2 get 3" gives 4.
    return std::trunc(quantity / buy * give + kWhole);
}

bool GetTimePromotionGift(const QString& stockId, const QString& wareId, const QString& clientId, double unitRate,
                          double quantity, double& gift)
{
    gift = 0;
    const QVariantList a = CallServerByName(QStringLiteral("SrvTimePromotionGift"),
                                            {GetUserID(), GetCompanyID(), stockId, wareId, clientId, 0.0, 0.0, 0, 0});
    if (ResultCode(a) < 0 || a.size() < 9)
        return false;
    gift = TimePromotionGiftQuantity(a[5].toDouble(), a[6].toDouble(), a[7].toInt() == 1, unitRate, quantity);
    return true;
}

bool GetTimePromotionAmountOff(const QString& stockId, const QString& clientId, const QList<PromotionBillRow>& rows,
                               double& amount)
{
    amount = 0;
    QVariantList wares, sums;
    for (const PromotionBillRow& r : rows) {
        if (r.WareID.isEmpty())
            continue;
        // `wares` and `sums` are parallel lists, so both are appended together and a row without
        // goods enters neither.
        wares << r.WareID;
        sums << RoundByKind(dkAmount, r.TaxSumTo);
    }
    const QVariantList a = CallServerByName(QStringLiteral("SrvTimePromotionAmountOff"),
                                            {GetUserID(), GetCompanyID(), stockId, clientId, wares, sums, 0.0, 0});
    if (ResultCode(a) < 0 || a.size() < 8)
        return false;
    amount = a[6].toDouble();
    return amount > 0;
}

int SaveTimePromotion(const TimePromotionScheme& s)
{
    // The server gets these by position: a new text or number has to be placed to match what it
    // reads.
    const QVariantList texts{s.LongName, s.RecordDate, s.ClientID, s.StockID, s.HandID,
                             s.BeginDate, s.EndDate,    s.BeginTime, s.EndTime, s.Memo};
    QVariantList numbers{s.ConsumeSumTo, s.LargessSumTo, s.DefDiscount};
    // Sends five flags whatever the list holds; a missing entry reads as false and goes out as 0.
    for (int i = 0; i < 5; ++i)
        numbers << (s.Flags.value(i) ? 1 : 0);
    numbers << s.OrderNo;
    QVariantList lines;
    for (const TimePromotionLine& l : s.Lines)
        lines << QVariant(QVariantList{l.WareID, l.SalePrice, l.RetailPrice, l.Discount, l.BuyQuantity, l.GiveQuantity,
                                       l.IsGiveOne, l.FinityQuantity, l.UnitID, l.UnitRate});
    // A refusal (a right the server tests) stores nothing and reads as a failed save.
    try {
        return ResultCode(CallServerByName(QStringLiteral("SrvSaveTimePromotion"),
                                           {GetUserID(), GetCompanyID(), s.Index, s.Kind, texts, numbers, lines, 0}));
    } catch (const ServerCallError&) {
        return -1;
    }
}

int CopyTimePromotion(int index, const QString& partnerId, int kind)
{
    try {
        return ResultCode(CallServer(1268, {GetUserID(), GetCompanyID(), index, partnerId, kind, 0}));
    } catch (const ServerCallError&) {
        return -1;
    }
}

} // namespace ycb::promotions
