#include "bills/framework/NegativeStock.h"

#include "bills/framework/BillRow.h"

#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QHash>

#include <cmath>

namespace ycb::bills {

TStockOutLine StockOutLineOf(const BillRow& r, const QString& code, const QString& name, const QString& stockId)
{
    const double rate = r.UnitRate > 0 ? r.UnitRate : 1.0;
    return {code, name, r.SelfID, stockId, r.PositionID, std::fabs(r.Quantity) * rate, r.WareNumber, r.CostingMode};
}

bool ConfirmNegativeStock(const QList<TStockOutLine>& lines, const std::function<bool(const QString& question)>& ask)
{
    QHash<QString, double> taken;
    for (const TStockOutLine& l : lines) {
        if (l.wareId.isEmpty() || l.costingMode != 0 || l.quantity <= 0)
            continue;
        double& before = taken[l.wareId + QLatin1Char('|') + l.stockId];
        before += l.quantity;
        // 1083 with the marker answers -1 and the stock now when the issue would drive it below 0.
        const QVariantList r = CallServer(1083, {GetUserID(), GetCompanyID(), l.wareId, l.stockId, l.positionId, -before,
                                                 l.wareNumber, QString(), QStringLiteral("9999999999"), QString(), QString(),
                                                 QString(), l.costingMode, 0.0, 0});
        if (ResultCode(r) != -1)
            continue;
        const QString question = QStringLiteral("商品出现负库存，请确定是否要继续过账？\r商品编号：") + l.code
                                 + QStringLiteral("\r商品全名：") + l.name + QStringLiteral("\r当前库存：")
                                 + RoundByKindText(dkQuantity, r.value(13).toDouble());
        if (!ask(question))
            return false;
    }
    return true;
}

} // namespace ycb::bills
