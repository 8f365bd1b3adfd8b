#pragma once
// TfrmQueryClientReceivePayCheck (应收应付查询列表): the partners of one class, at any depth, or
// one partner, with their four amounts, taken from the calling window's loaded records; and the
// partner and area filter dialog TfrmFilterQueryDefine (查询条件定义) of the receivables windows.
#include "forms/BaseForm.h"
#include "forms/BaseQueryForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TClientDataSet;

class TfrmQueryClientReceivePayCheck : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryClientReceivePayCheck(QWidget* parent = nullptr);

    QString ClassID = QStringLiteral("00000");
    QString CompanyID;
    TClientDataSet* Source = nullptr; // the caller's records, not a copy
    QLabel* Label1;
    QComboBox* cbOption; // 全部显示 / 不显示为零 / 只显示为零

    // The rows of the class under the chosen filter; their number.
    int FillClientReceivePayList();
    void tbDetailClick();
    void OpenRow() override;
};

// Opens the list for a class ("00000" all partners) or one partner of `source`; closes at once,
// returning null, when no partner is listed.
TfrmQueryClientReceivePayCheck* ShowClientReceivePayCheck(int rightNo, const QString& classId, TClientDataSet& source,
                                                          const QString& companyId);

class TfrmFilterQueryDefine : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFilterQueryDefine(QWidget* parent = nullptr);

    QLineEdit* edtPickEdit1; // 单位名称
    QLineEdit* edtPickEdit2; // 地区名称
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QString PartnerID, AreaID;
    bool OkFlag = false;

    void PickPartner();
    void PickArea();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

// True when confirmed; only then the picked partner and area (empty when none) are written.
bool AskFilterQueryDefine(QString& partnerId, QString& areaId);
