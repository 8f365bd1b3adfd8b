#pragma once
// The alarm book (报警簿) of the 32 alarm kinds with their delays and cancellations, the list of
// cancelled and delayed alarms (未报警列表) and the overdue receivables and payables by bill.
#include "forms/BaseQueryForm.h"

class QCheckBox;
class QComboBox;
class QLabel;

// The rows of alarm kind `kind` prepared on the server (list flag 0: active alarms, 1: the
// cancelled and delayed ones); the server's result, above 0 when there are alarms.
int PrepareAlarmKind(int kind, int balanceMode, int listFlag = 0, const QString& companyId = QString());
// The kinds the tree offers the user, in order.
QList<int> VisibleAlarmKinds();
QString AlarmKindCaption(int kind);

class TfrmQueryWarningBookList : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryWarningBookList(QWidget* parent = nullptr);

    QComboBox* cbxBalanceMode;
    QLabel* lblBalanceMode;
    QCheckBox* cbxConfigOption;
    int CurrentKind = 0;
    bool Loading = false;

    // Every kind prepared in turn; the first with alarms is pulled and shown. False when none.
    bool LoadAllKinds();
    void FillAlarmGrid();
    void ChangeKind(int kind);
    void UpdateButtons();
    void tbEditClick();
    void tbDelClick();
    void tbRefreshClick();
    void OpenRow() override;

private:
    QString link(int col, int row) const;
    void removeGridRow(int row);
    int selectedKind() const;
};
// 1 when the window opened, 0 when there is nothing to show (the message only with `showEmpty`).
int ShowAlarmBook(int rightNo, bool showEmpty, const QString& filterValue);

class TfrmQueryUnWarnDetail : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryUnWarnDetail(QWidget* parent = nullptr);
    int Kind = 5;
    QString CompanyID;
    QComboBox* cbxBalanceMode;

    void LoadRows();
    void UpdateButtons();
    void tbAddClick();
    void tbEditClick();
    void tbDelClick();
    void OpenRow() override;

private:
    int delayIdOf(int row) const;
    void removeGridRow(int row);
    bool confirmAll() const;
};
TfrmQueryUnWarnDetail* ShowCancelledAlarms(int kind, const QString& caption, const QString& companyId);

class TfrmQuerySelBillOverDateReceive : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQuerySelBillOverDateReceive(QWidget* parent = nullptr);
    QString Side = QStringLiteral("S"), PartnerID;
    QComboBox* cbxBalanceMode;
    class QLineEdit* edtClientInfo;
    QLabel* Label2;

    void DefineColumns() override;
    bool LoadData() override;
    int FillGrid() override;
    void RefreshMessage() override;
    void tbEditClick();
    void tbDelClick();
    void tbCommitClick();
    void tbAddClick();
    void PickPartner();
    int AlarmKind() const { return Side == QLatin1String("S") ? 5 : 6; }

private:
    bool companyCheck();
};
TfrmQuerySelBillOverDateReceive* ShowOverdueReceivePay(int rightNo, const QString& side, const QString& filterValue);
