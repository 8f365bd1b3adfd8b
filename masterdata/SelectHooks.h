#pragma once
// The pickers the master-data dialogs reach through the program: the selection dialog with its
// root class and option flags (several picks, class picks) and a goods item's unit picker. The
// selection library and the bills install them; until then the simple handler (one pick from
// the root) stands in for the selection dialog and no unit can be picked.
#include "core/lookup/BaseRecord.h"

#include <QtCore/QString>
#include <functional>

class TStringExGrid;

using TSelectBasicRecordsFunc = std::function<bool(QChar kind, QChar mode, const QString& text, const QString& root,
                                                   quint16 flags, int filter, ycb::TBaseArray& picks)>;
void SetSelectBasicRecordsHandler(TSelectBasicRecordsFunc handler);
// True with at least one pick in `picks` (SelfID, LongName, CodeName, and the unit of goods).
bool SelectBasicRecords(QChar kind, QChar mode, const QString& text, const QString& root, quint16 flags, int filter,
                        ycb::TBaseArray& picks);

using TWareUnitPicker = std::function<bool(const QString& wareId, QString& unitId, QString& unitName)>;
void SetWareUnitPicker(TWareUnitPicker picker);
bool PickWareUnit(const QString& wareId, QString& unitId, QString& unitName);

// The stock of one goods per position, a window of the stock queries: they install it.
using TWareStockByPositionViewer =
    std::function<void(const QString& stockId, const QString& goodsId, const QString& goodsName, const QString& companyId)>;
void SetWareStockByPositionViewer(TWareStockByPositionViewer viewer);
// False when no viewer is installed.
bool ViewWareStockByPosition(const QString& stockId, const QString& goodsId, const QString& goodsName, const QString& companyId);

// The stock of one goods per warehouse written into a grid of the caller (the goods dialog's
// stock page): goods, goods name, mode ("I": opening stock), parent class, grid, company. The
// stock queries install it.
using TWareStockByWarehouseLoader = std::function<void(const QString& goodsId, const QString& goodsName, const QString& modeText,
                                                       const QString& classId, TStringExGrid* grid, const QString& companyId)>;
void SetWareStockByWarehouseLoader(TWareStockByWarehouseLoader loader);
// False when no loader is installed.
bool LoadWareStockIntoGrid(const QString& goodsId, const QString& goodsName, const QString& modeText, const QString& classId,
                           TStringExGrid* grid, const QString& companyId);
