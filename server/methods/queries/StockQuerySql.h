#pragma once
// SQL pieces the stock query handlers share: a LIKE pattern of a search text and the goods
// search condition of the eight search texts (all fields, code, name, barcode, 规格,
// model, supplier, memo) on goods `g`.
#include "server/store/Sql.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace server {

// The stock status right (商品库存状况) and the right to see costs.
inline constexpr int kStockRight = 421;
inline constexpr int kCostRight = 529;

QString stockLikePattern(const QString& text);
store::Where goodsSearchCondition(const QStringList& texts);

} // namespace server
