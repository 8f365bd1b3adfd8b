// The workshop board's commands that open the repair queries: the repair-order filter of 查询
// (its bill step shown but fixed), the order's check-in and completion pages and the car's
// repair history.
#include "repair/queries/uFnostrum_QX.h"
#include "repair/queries/uQueryBillSingle_QX.h"
#include "repair/workshop/BillManage_QX.h"

void InstallWorkshopBoardQueries()
{
    auto& h = TfrmBillManage_QX::Hooks();
    h.askFilter = [](TWorkshopFilter& f) {
        TFilterRecord_QX r;
        r.BillType = f.BillType;
        r.CarID = f.CarID;
        r.ClientID = f.ClientID;
        r.PersonID = f.PersonID;
        r.FromDate = f.BeginDate;
        r.ToDate = f.EndDate;
        r.VINNumber = f.VIN;
        r.RegisterNo = f.PlateNo;
        r.BillNumber = f.BillNumber;
        r.OwnNumber = f.OwnNumber;
        r.RepairStep = f.CarStep;
        r.BillStep = f.BillStep;
        r.ServiceType = f.ServiceType;
        r.RepairType = f.RepairType;
        if (!ShowRepairBillFilter(r, false))
            return false;
        f.CarID = r.CarID;
        f.ClientID = r.ClientID;
        f.PersonID = r.PersonID;
        f.BeginDate = r.FromDate;
        f.EndDate = r.ToDate;
        f.VIN = r.VINNumber;
        f.PlateNo = r.RegisterNo;
        f.BillNumber = r.BillNumber;
        f.OwnNumber = r.OwnNumber;
        f.CarStep = r.RepairStep;
        f.ServiceType = r.ServiceType;
        f.RepairType = r.RepairType;
        return true;
    };
    h.showPage = [](int billId, int billType, int page, const TBillMasterRecord& master, bool readOnly) {
        ShowRepairBillPage(0, billId, billType, page, master, readOnly);
    };
    h.showCarHistory = [](int right, int carId) { ShowCarRepairHistory(right, carId); };
}
