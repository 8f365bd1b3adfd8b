#pragma once
// The header of one repair order while a window, step dialog or print routine works on it: the
// car and owner, the step, the four payer accounts (C customer, I internal, W warranty, P
// insurance) with their charge sums, payment, invoice, insurance and claim data, the member card
// and the table of the order's detail grids. Fields are named after the master-view columns.
#include <QString>
#include <array>

class TClientDataSet;
class TStringExGrid;

struct TBillMasterRecord {
    QString Date;
    int CarID = 0;
    QString VINNumber, cLongName, mCodeName, mLongName, CarTypeName, FactoryName;
    QString BrandName, CarClassName, CarColorName, CarYearName, EngineType, EngineNo;
    int BillStep = 0;
    QString MemberType, PersonID, AuditingMan, ActionerID;
    int CChargeID = 0;
    QString CCharge;
    int IChargeID = 0;
    QString ICharge;
    int WChargeID = 0;
    QString WCharge;
    int PChargeID = 0;
    QString PCharge, InsureNo, CheckOverDate, CheckOverID, TesterID, CClientID;
    QString IClientID, WClientID, PClientID, CInvoiceNo, IInvoiceNo, WInvoiceNo;
    QString PInvoiceNo, InvoiceType, InvoiceNo, InvoiceDate;
    double InvoiceSumTo = 0;
    QString UnCheckOutDate, CheckOutDate, CheckOuterID;
    int CheckOutFlag = 0;
    QString CheckOutMemo;
    double CRepairSumTo = 0, IRepairSumTo = 0, WRepairSumTo = 0, PRepairSumTo = 0, CPartSumTo = 0, IPartSumTo = 0;
    double WPartSumTo = 0, PPartSumTo = 0, COutBuySumTo = 0, IOutBuySumTo = 0, WOutBuySumTo = 0, POutBuySumTo = 0;
    double CMaterialSumTo = 0, IMaterialSumTo = 0, WMaterialSumTo = 0, PMaterialSumTo = 0, CEntrustSumTo = 0, IEntrustSumTo = 0;
    double WEntrustSumTo = 0, PEntrustSumTo = 0, COtherSumTo = 0, IOtherSumTo = 0, WOtherSumTo = 0, POtherSumTo = 0;
    double CSumTo = 0, ISumTo = 0, WSumTo = 0, PSumTo = 0, CPayPPer = 0, CPayPSumTo = 0;
    double IncSumTo = 0, ManageSumTo = 0, DeductionSumTo = 0, BookSumTo = 0, CurrencySumTo = 0, SumTo = 0;
    QString CurrencyCode, CurrencyName, AccounterID, AccountDate, AccountMemo;
    double CPaySumTo = 0, IPaySumTo = 0, WPaySumTo = 0, PPaySumTo = 0, CVipPaySumTo = 0, CBillPaySumTo = 0;
    QString OuterID, OutDate, Summary, CompanyID, ClientID;
    int Period = 0;
    QString Number, OwnNumber, RepairStep, ServiceType, RepairType, InDate;
    QString PlanOverDate;
    double InMileage = 0, OutMileage = 0;
    QString OilStatus, GuestMemo, Memo, CertNo, OverDate, RepairPoint;
    QString AssureDate;
    int RepairBillID = 0;
    QString RepairBillNumber, RepairAccountCode;
    double ConfirmSumTo = 0, EstimateSumTo = 0, RepairBookSumTo = 0;
    int IsRecOldPart = 0;
    QString RecOldPart, SenderName, SenderSex, SenderMovePhone, SenderTelePhone, SenderAddress;
    QString WarnNo, WarnerName, DriverName, DriverMovephone, InsurePersonID, InsurePersonMovephone;
    QString InsureAdventDate, ConfirmerID, WarnDate, InsureAdventAddress, BreakSite, ConfirmerName;
    QString InsureReceiverID, ConfirmDate;
    int ApplyPriceMode = 0;
    QString InsureOddsReason, InsureState;
    QString CarMemo; // set by the reception window from the car record; not read from the order
    int MasterCarID = 0, MasterBillID = 0;
    QString MasterInsureID;
    int VipCardID = 0;
    QString CardNo;
    int MemberTypeID = 0;
    QString MemberTypeName;
    bool AutoDiscount = false;
    double IntegralLastSumTo = 0;
    int VipDiscount = 0;
    double BalanceMoney = 0, IntegralSumValue = 0, LimitOverDrawMoney = 0;
    bool VipDiscFlag = false, VipSaveFlag = false;
    double SetPerMoney = 0, SetIntegral = 0, SetBaseMoney = 0, ShouldSumTo = 0;
    QString InsureReceiverDate, RepairState;
    // The order's detail grids by grid kind; set by the window, never read from the server.
    std::array<TStringExGrid*, 30> Grids{};

    // Every field back to empty, zero and false; the grid table too.
    void Clear() { *this = TBillMasterRecord(); }
    TStringExGrid* Grid(int kind) const { return kind >= 0 && kind < int(Grids.size()) ? Grids[size_t(kind)] : nullptr; }
};

// Copies the current row of `dataSet` into `record`; a missing column raises the dataset's error.
// The grid table is left alone. Always true.
bool ReadBillMasterRecord(TBillMasterRecord& record, const TClientDataSet& dataSet);
// A field by its column name from a text (numbers parsed, blank 0); false for an unknown name.
bool SetBillMasterField(TBillMasterRecord& record, const QString& name, const QString& text);
QString BillMasterFieldText(const TBillMasterRecord& record, const QString& name);

// Reads the order's master row from the server into the data module's VchDataSet and the record;
// false at once for bill id 0, and false for a refused call or a missing order (no message).
bool LoadBillMasterRecord_QX(TBillMasterRecord& record, int billId);
