#pragma once
// "基础信息搜索框": the criteria of a master-data search, edited in place. It searches nothing
// itself; the caller applies the criteria to its next load.
#include <QtCore/QString>

// Shows the criteria of `kind` (barcode, standard and model for goods; the supplier row
// for goods when `showSupplier`). True when confirmed: the seven texts are written back and
// `supplierId` receives the supplier picked in this showing (empty when none was).
bool ShowBasicInfoSearch(QChar kind, QString& allField, QString& codeName, QString& longName, QString& barCode,
                         QString& standard, QString& wareType, QString& supplierId, QString& memo, bool showSupplier);
