#pragma once
// The save path of a repair order: the row checks of every grid, the header in its three server
// calls, one call per deleted and per used line of each grid, and the closing call that stores it
// all at once; the save-type choice; the reversal and the walk over the stored orders. The
// windows' hooks call in here.
#include <QString>
#include <QStringList>

class TStringExGrid;
class TfrmBaseBillForm_QX;
struct TBillMasterRecord;

// True when every used row of the grid passes its kind's checks; false after the message of the
// first failing row.
bool CheckGridRows_QX(TStringExGrid* grid, int billId, int billType, int gridKind, const TBillMasterRecord* master);
// The bill summary of option 33: the type's prefix, the client's name, the plate and the employee.
QString BuildBillSummaryText_QX(const QString& clientId, const QString& employeeId, const QString& plate, int billType);
// The header in its three calls; the id the lines are saved under, 0 when the first call failed.
// An empty repair state becomes "在修" in the record too.
int SaveBillMaster_QX(int billType, TBillMasterRecord& master);
// The deleted lines of the grid, then every used line, one call each; false after the message of
// the first refused call.
bool SaveGridRows_QX(TStringExGrid* grid, int billId, int billType, int gridKind, const QStringList& deleted,
                     const TBillMasterRecord* master);
// The save-type dialog of types 251 and 255 ("工单" step 2, "预约/报价单" step 1, right 1002);
// other types take step 2 at once. False when cancelled.
bool ShowBillSaveChoice(int billType, int& step);

// The client's last price and discount of the repair item (10202): option 8 takes a price above
// 0.00001 in size, option 47 a discount of at least that; false at once without a client.
bool GetTrackedItemPrice_QX(int repairItemId, const QString& clientId, double& discount, double& price);

namespace repairordersave {

// The bodies of the window's hooks.
bool SaveBill(TfrmBaseBillForm_QX& form);
bool SaveGridRows(TfrmBaseBillForm_QX& form, int newBillId, int kind);
bool SaveCommand(TfrmBaseBillForm_QX& form);
bool CancelCommand(TfrmBaseBillForm_QX& form);
bool DeleteCommand(TfrmBaseBillForm_QX& form);
// A new number from the bill-number service into the record and the number field.
void DrawBillNumber(TfrmBaseBillForm_QX& form);
// direction 0 the previous, 2 the next stored order of the type.
bool NavigateCommand(TfrmBaseBillForm_QX& form, int direction);

} // namespace repairordersave
