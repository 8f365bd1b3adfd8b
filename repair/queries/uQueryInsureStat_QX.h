#pragma once
// The workshop's insurance work and repair items: the agency insurance records narrowed on the
// screen by who has settled (代办保险查询), the accidents per car (出险次数统计), the closing state
// of the insurance claims opening either bill (结案查询), the loss assessments per insurer
// (定损统计) and the repairs per repair item of one item type (维修项目统计).
#include "repair/queries/uBaseSimpleQueryForm_QX.h"

class QComboBox;
class QLabel;
class QMenu;

class TfrmQueryInsureStat_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryInsureStat_QX(QWidget* parent = nullptr);
    QLabel* Label1;
    QComboBox* CboCCheckOut;
    QLabel* Label2;
    QComboBox* CboPCheckOut;
    void DefineColumns() override;
    void ResetFilter() override;
    bool LoadData() override;
    // The dataset filter of the two settlement lists, empty for both 全部.
    QString SettlementFilter() const;
    void CboCCheckOutChange();
};

class TfrmQueryPCount_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryPCount_QX(QWidget* parent = nullptr);
    void DefineColumns() override;
    void ResetFilter() override;
    bool LoadData() override;
};

class TfrmQueryPInfo_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryPInfo_QX(QWidget* parent = nullptr);
    QAction* ToRepairBill;
    QAction* ToInsureBill;
    QMenu* ToBillMemu;
    QAction* N1;
    QAction* N2;
    void DefineColumns() override;
    void ResetFilter() override;
    bool LoadData() override;
    void ToRepairBillClick();
    void ToInsureBillClick();

private:
    void openLinked(int typeLink, int idLink);
};

class TfrmQueryInsureConfirmStat_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryInsureConfirmStat_QX(QWidget* parent = nullptr);
    void DefineColumns() override;
    void BuildGrid() override;
    void ResetFilter() override;
    bool LoadData() override;
};

class TfrmQueryRepairStatRepairCount_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryRepairStatRepairCount_QX(QWidget* parent = nullptr);
    QLabel* Label1;
    QComboBox* cbxQueryType;
    void DefineColumns() override;
    void ResetFilter() override;
    bool LoadData() override;
    void cbxQueryTypeChange();
};

TfrmQueryInsureStat_QX* ShowInsureStat_QX(int rightNo);
TfrmQueryPCount_QX* ShowInsureCount_QX(int rightNo);
TfrmQueryPInfo_QX* ShowInsureInfo_QX(int rightNo);
TfrmQueryInsureConfirmStat_QX* ShowInsureConfirmStat_QX(int rightNo);
TfrmQueryRepairStatRepairCount_QX* ShowRepairStatRepairCount_QX(int rightNo);
