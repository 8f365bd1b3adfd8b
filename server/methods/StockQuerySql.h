#pragma once
// SQL pieces the stock query handlers share: a LIKE pattern of a search text and the goods
// search condition of the eight search texts (all fields, code, name, barcode, specification,
// model, supplier, memo) on goods `g`; each appends its binds.
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace server {

QString stockLikePattern(const QString& text);
QString goodsSearchCondition(const QStringList& texts, QVariantList* binds);

} // namespace server
