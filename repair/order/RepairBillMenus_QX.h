#pragma once
// The repair orders' pop-up menus: mnHeader on the header labels (the car, the owner, the insurer
// and the claim unit of the order) and mnDetail on the detail grids (row commands in edit state,
// the records and queries of the row's item or part). Items are made once, named after the menu
// with their number, and shown per right-click; the caller hides them all beforehand.
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QObject;
class QWidget;
class TStringExGrid;
struct TBillMasterRecord;

// A cell of the grid's link grid (blank outside it), and whether the row has an id there.
QString RepairLinkCell_QX(TStringExGrid* grid, int col, int row);
bool RepairRowHasId_QX(TStringExGrid* grid, int row);

QAction* NewMenuItem_QX(QMenu* menu, int number, const QString& caption);
QAction* FindMenuItemByTag_QX(QMenu* menu, int tag);

void BuildHeaderMenu_QX(QWidget* form, QMenu* menu, int billType);
void BuildDetailMenu_QX(QWidget* form, QMenu* menu, int billType);

void ShowHeaderMenuItems_QX(QObject* sender, QMenu* menu, int billType, int billId, const TBillMasterRecord& master,
                            int editState);
void ShowDetailMenuItems_QX(TStringExGrid* grid, QMenu* menu, int billType, int billId, const TBillMasterRecord& master,
                            int editState);

void RunHeaderMenuItem_QX(QWidget* form, QObject* sender, QAction* item, int billType, int billId,
                          const TBillMasterRecord& master, int editState);
// True when the grid's rows changed (a row deleted, a part issued, serials entered).
bool RunDetailMenuItem_QX(QWidget* form, TStringExGrid* grid, QAction* item, int billType, int billId,
                          const TBillMasterRecord& master, int editState, QStringList& rowList);

// The windows of other areas the menus open; the installing area sets them. Items whose window
// is not installed stay hidden.
struct TRepairMenuLinks {
    std::function<void(const QString& partnerId)> receivePay;
    std::function<void(const QString& goodsId)> priceManage, customerPrice;
    // 经营历程查询 of the goods (blank: every goods) in bills of the type.
    std::function<void(const QString& goodsId, int billType)> fareCourse;
};
TRepairMenuLinks& RepairMenuLinks();
