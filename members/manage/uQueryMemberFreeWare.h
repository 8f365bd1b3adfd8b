#pragma once
// 会员免费项目查询: the counted goods of every card with what was used of them (view 'L',
// 计次商品消费统计), and the free goods taken on the bills of a period (view 'C', 计次商品消费明细),
// whose conditions 查询条件选择 asks.
#include "forms/BaseQueryForm.h"

#include <QtWidgets/QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace ycb::members {

class TfrmFilterMemberFreeWare : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFilterMemberFreeWare(QWidget* parent = nullptr);

    QDateEdit *BeginDate = nullptr, *EndDate = nullptr;
    QLineEdit* edtCardNo = nullptr;
    QComboBox* cbmCardType = nullptr;
    QStringList CardTypeIDs; // beside cbmCardType, in its order
    QPushButton *OKBt = nullptr, *CancleBt = nullptr;

    void OKBtClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The filter's values on OK: the trimmed card number, the chosen type's ID (0 none), the first
// day at 0:00 and the day after the last at 0:00 as date-and-time texts.
bool AskFreeItemFilter(QString& cardNo, int& cardTypeId, QString& beginDate, QString& endDate);

class TfrmQueryMemberFreeWare : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    TfrmQueryMemberFreeWare(int rightNo, QChar view, QWidget* parent = nullptr);

    QChar View;

    void SetupQueryGrid() override;
    bool LoadData() override;
    bool ShowQueryData() override;
    void ApplyGridFilter() override {}
    void RefreshMessage() override;
    // Sets up the grid, loads and shows; false when the filter was cancelled or the server refused.
    bool RunQuery();
};

TfrmQueryMemberFreeWare* ShowMemberFreeItemQuery(int rightNo, QChar view);

} // namespace ycb::members
