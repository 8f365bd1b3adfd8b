#pragma once
// 查询条件选择: the card number, member type and period of the free-item use detail.
#include "forms/BaseForm.h"

#include "core/server/ClientDataSet.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

class TfrmQueryConditionMember : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmQueryConditionMember(QWidget* parent = nullptr);

    QLineEdit* edtCardNo;
    QComboBox* cbmCardType;
    QDateEdit* dtpBegin;
    QDateEdit* dtpEnd;
    QPushButton* OKBt;
    QPushButton* CloseBt;
    TClientDataSet SQLDataSet; // QueryProvider2
    QList<int> MemberTypeIDs;  // parallel to cbmCardType

    void LoadMemberTypes();
    void OKBtClick();
    int GetSelectedMemberType() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// True when confirmed: the trimmed card number, the member type (0 all) and the period as
// "YYYY-MM-DD", the end the day after the chosen end day.
bool AskMemberQueryCondition(QString& cardNo, int& memberTypeId, QString& beginDate, QString& endDate);
