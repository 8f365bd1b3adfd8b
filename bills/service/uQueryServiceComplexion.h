#pragma once
// TfrmQueryServiceComplexion: the free and charged on-site services of the posted sales bills,
// per client (mode 1), per sales bill of one client (mode 2) and as the service bills of one
// client or sales bill (mode 3); each level opens the next, the last the service bill itself.
#include "forms/BaseQueryForm.h"

class QComboBox;
class QLabel;

class TfrmQueryServiceComplexion : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryServiceComplexion(QWidget* parent = nullptr);

    int Mode = 1;
    QString Condition; // the sales bills' condition: built from CB_Condition in mode 1, given below
    QString ClientID;
    QString SellBillID;
    QLabel* lblCondition = nullptr;
    QComboBox* CB_Condition = nullptr; // 全部, 还有免费服务, 只达到免费期限, 只达到免费次数, 期限次数都达到

    void DefineColumns() override;
    bool LoadData() override;
    int FillGrid() override;
    void OpenRow() override;
    // The statement of the mode (mode 1 takes the filter item's condition first).
    QString Statement();
    void tbDetailClick();
    void tbListClick();
    void tbLogClick();
    // The link value of the current row (hidden column 0); empty for an empty row.
    QString CurrentLink() const;
};

TfrmQueryServiceComplexion* ShowServiceComplexion(int mode, const QString& condition, const QString& clientId,
                                                  const QString& sellBillId = QString());
