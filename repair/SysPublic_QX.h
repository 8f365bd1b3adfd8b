#pragma once
// What every auto-repair form shares: the picked-entry and car records, the repair-bill step
// names and operations, account classes, the lookup lists behind the drop-downs, the tables of
// the kinds, plan and free-count type names, date helpers and a grid copied for printing.
#include "controls/edit/ExComboBox.h"

#include <QDateTime>
#include <QString>
#include <QVector>
#include <memory>

class TClientDataSet;
class TStringExGrid;

struct TBaseRecord_QX {
    int IndexID = 0;
    QString CodeName, LongName, ExtraCode, SelfID, Barcode, Standard, WareType, UnitID, UnitName, ProducingArea;
    int CostingMode = 0;
    double IntoPrice = 0, PrepPrice1 = 0, PrepPrice2 = 0, PrepPrice3 = 0, PriceRetail = 0, ShopPrice = 0,
           AllotPrice = 0, BuyDiscount = 0, SaleDiscount = 0;
    int StrictSerial = 0;
    QString ColorID;
    int SizeOrder = 0;
    int FreeType = 0;
    int RepairID = 0;
    double AlreadyQuantity = 0, CardQuantity = 0;
    QString LastDate;
    QString Work1ID, Work2ID, Work3ID, Work4ID;
    QString Work1Name, Work2Name, Work3Name, Work4Name;
    double Work1Per = 0, Work2Per = 0, Work3Per = 0, Work4Per = 0;
    QString ServiceType;
};
using TBaseArray_QX = QVector<TBaseRecord_QX>;

struct TCarInfoRecord {
    int IndexID = 0;
    QString VinNumber, LongName, OwnNumber, ClientID, cCodeName, cLongName;
    QString LinkMan, LinkManSex, LinkManTelephone, LinkManMovephone, LinkManAddress;
    QString Address, PostalCode, Telephone, Movephone;
    int ApplyPriceMode = 0;
    double PreReceiveSumTo = 0, ReceiveSumTo = 0;
    QString CarTypeName, FactoryName, BrandName, CarClassName, CarColorName, CarYearName;
    QString EngineType, EngineNo, CarcaseCode, SaleDate;
    double MileageOnSale = 0;
    QString BoxNo, LastInDate;
    double LastInMileage = 0;
    QString ShouldMaintDate;
    double ShouldMaintMileage = 0;
    QString SaleCompany, InsureID, iLongName, InsureNo, LinkManCertNo, EconomyManID, EconomyMan, ReceiveManID,
        ReceiveManName, DriverName, DriverMovephone, InsurePersonID, InsurePersonName, InsurePersonphone;
};

// The partner ID of the default car owner (system parameter QX_Default_CarMaster_ID).
QString& DefaultCarMasterID();

// Server calls (user and company first, the result code last).
int SrvRepairRecords(QChar kind, qint64 anchor, int mode, const QString& filter);
int SrvRepairLookupLists(QChar kind, const QString& listName);
int SrvRepairStep(int billId, int op);

bool ExecBillOperation_QX(int billId, int op);
QString GetBillStepName_QX(int billType, int step);
void FillBillStepCombo_QX(TExComboBox& combo, int billType);
QString GetBillAccountCode_QX(int billType);
bool GetAccountTypeByCode_QX(const QString& code, int& indexId, QString& codeName, QString& name);
bool LoadCarInfoRecord(int carId, TCarInfoRecord& car);
// The lookup list in the data module's basic dataset; null after a failure it has reported.
TClientDataSet* LoadBasicInfo_QX(const QString& listName, QChar kind = QLatin1Char('C'));
QString GetBasicTableName_QX(QChar kind);
QString GetMaintainPlanTypeName(int type);
QString GetFreeCountTypeName_QX(int type);
bool IsRepairBillType_QX(int billType);
double HoursBetween_QX(const QDateTime& later, const QDateTime& earlier);
QDateTime StrToDateTimeOrNow(const QString& text);
QString FormatDateTimeStr(const QString& format, const QDateTime& value);
QString ReformatDateTimeText(const QString& text, const QString& format);
// A new dataset of the grid's columns 1.. (string fields named by caption) and its rows up to
// the first whose link column 0 is blank.
std::unique_ptr<TClientDataSet> CopyGridToDataSet_QX(const TStringExGrid& grid);

// A client dataset shown in a drop-down grid, without its IndexID, SysRow and "_VALUE" columns.
class TRepairDropDataSet : public TDropDataSet {
public:
    explicit TRepairDropDataSet(TClientDataSet* data = nullptr) : m_data(data) {}
    void SetData(TClientDataSet* data) { m_data = data; }
    TClientDataSet* Data() const { return m_data; }
    bool Active() const override;
    int FieldIndex(const QString& fieldName) const override;
    void First() override;
    bool Eof() const override;
    void Next() override;
    QVariant FieldValue(int field) const override;
    int RecordCount() const override;
    int FieldCount() const override;
    QString FieldName(int field) const override;
    bool FieldVisible(int field) const override;

private:
    TClientDataSet* m_data;
};
