#pragma once
// The print data of a reception repair order: the eight named tables the print templates read
// beside the order's own header and grids, built at each print from what the window shows.
#include <memory>
#include <vector>

class QByteArray;
class TPrintTable;
class TStringExGrid;
struct TBillMasterRecord;
struct TPrintDataSet;

// 其它信息, 收银信息, 费用信息, 客账信息, 内部信息, 明细数据_配件整合信息,
// 明细数据_维修项目整合信息 and 车辆信息, in that order; `tables` owns them. The labour of a
// repair item linked to a parts row is folded into the first such parts row and the item left
// out of the repair-item table. `carPicture` is 车辆图片 (PNG of the car with its marks).
void BuildRepairPrintSets_QX(int billId, const TBillMasterRecord& master, const TStringExGrid* repairGrid,
                             const TStringExGrid* partsGrid, std::vector<std::unique_ptr<TPrintTable>>& tables,
                             std::vector<TPrintDataSet>& sets, const QByteArray& carPicture = QByteArray());
// The grid as a table: one text field per column named by its caption, one record per filled row
// (a row with its detail id); the labour of linked repair items folded in when `repairGrid` is given.
std::unique_ptr<TPrintTable> RepairGridPrintTable_QX(const TStringExGrid& grid);
void FoldLabourIntoParts_QX(const TStringExGrid& repairGrid, const TStringExGrid& partsGrid, TPrintTable& repairs,
                            TPrintTable& parts);
