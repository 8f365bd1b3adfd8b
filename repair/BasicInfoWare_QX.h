#pragma once
// "基本信息--汽修汽配商品资料": the goods dialog of the auto-repair and auto-parts editions, a part
// with its make, the car types it fits, its kind (maker's, second-source, supplied, used), main
// or auxiliary material and an interchangeable number with its car type.
#include "masterdata/goods/GoodsEditForm.h"
#include "repair/SysPublic_QX.h"

class QComboBox;
class QPlainTextEdit;
class TExComboBox;

class TfrmBasicInfoWare_QX : public TfrmBasicInfoWare {
    Q_OBJECT
public:
    TfrmBasicInfoWare_QX();

    TExComboBox *cbFactoryName, *cbCarTypeName, *cbCurrencyCarType;
    QPlainTextEdit* mCarTypeName;
    QComboBox *cbPartTypeID, *cbRepairTypeID;
    QLineEdit* EditCurrencyCode;
    // The factory code of the picked make and the codes of the car types picked, joined by ",".
    QString FactoryCode, CarTypeCodes;

    bool GetRecordValue(bool hidden, int column, QString& text) const override;
    // A car type taken from the drop-down: its code and name joined to those there.
    void cbCarTypeNameSelectedData(const QString& code, const QString& name);
    void cbFactoryNameSelectedData(const QString& factoryCode);

protected:
    bool LoadWareRecord() override;
    bool SaveRecord() override;
    void SetViewOnly() override;

private:
    void AllBeforLoadData(TExComboBox* combo, const QString& list, const QString& text, const QString& value);
    TRepairDropDataSet m_lookup;
};
