#pragma once
// TfrmQueryInvoice (委托代销统计 / 受托代销统计): what was consigned out to customers (mode 1) or
// received from suppliers (mode 2) in a period per goods and goods class: delivered, returned,
// settled, still held, unsettled and its cost; the user walks the class levels and opens the bill
// lines or a flat list.
#include "forms/BaseQueryForm.h"
#include "queries/statistics/uQueryaddtionLine.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

class QComboBox;
class QLabel;

class TfrmQueryInvoice : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryInvoice(QWidget* parent = nullptr);

    int Mode = 1;
    QString BeginDate, EndDate, PartnerID, EmployeeID, Code;
    QString CurrentClass = QStringLiteral("00000");
    bool SeesCost = false;
    // Every row of the last load, each class holding its members' sums.
    QList<TConsignRow> GridTemp;
    QLabel *lblDateStart, *lblDateEnd, *lblCName, *lblEName;
    QComboBox* cbFilter;

    void SetMode(int mode);
    bool AskAndLoad(const QString& presetPartner, const QString& presetEmployee);
    // False (after its message) when the server refused; the rows shown stay.
    bool Load();
    void ShowLevel(const QString& classId);
    void RefreshMessage() override;
    void tbSelectClick();
    void ClassLevelUp();
    void tbDetailClick();
    void tbListClick();
    void tbDateClick();

private:
    QStringList m_classStack;
    QList<int> m_rowStack;
};

bool ShowConsignmentSettleStat(int rightNo, int mode, const QString& presetPartner, const QString& presetEmployee, const QString& focusId);
