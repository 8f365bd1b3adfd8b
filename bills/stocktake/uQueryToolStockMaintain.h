#pragma once
// 工具库维护: the tool lines (off-book stock of the tool stock type "00002"); a tool added, a line
// deleted, part of a line scrapped or lost, each change also written to the change record.
#include "forms/BaseForm.h"
#include "forms/BaseQueryForm.h"

#include <QtCore/QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ycb::stocktake {

// 新添加工具: partner, goods and employee picked, dates, batch, quantities and memo.
class TfrmInsertToolStockMaintain : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmInsertToolStockMaintain(const QString& negative, QWidget* parent = nullptr);

    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit9 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr,
              *edtQuantity = nullptr, *Edit7 = nullptr, *Edit8 = nullptr;
    QLabel* lblReferQuantity = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;
    QString PartnerID, WareID, EmployeeID, Negative;
    double Quantity = 0, ReferQuantity = 0;

    // 1 partner, 2 goods, 3 employee: the picker of that field, then the next field.
    void PickField(int tag);
    void btnOKClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// 工具报废 / 工具丢失: the responsible person, date, quantity and memo of a scrap (3) or loss (4).
class TfrmToolStockUselessAndLose : public TfrmBaseForm {
    Q_OBJECT
public:
    TfrmToolStockUselessAndLose(const QString& partnerName, const QString& goodsName, int kind, double lineQuantity,
                                QWidget* parent = nullptr);

    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit9 = nullptr, *Edit6 = nullptr, *Edit8 = nullptr;
    QLabel *lblDate = nullptr, *lblQuantity = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;
    QString PersonID, Word;
    double LineQuantity = 0, Quantity = 0;

    void PickPerson();
    void btnOKClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class TfrmQueryToolStockMaintain : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryToolStockMaintain(QWidget* parent = nullptr);

    // The working rows, one per tool line, in the order of the fields of 1308 (0 the row number).
    QList<QStringList> Lines;
    QAction *tbUseless = nullptr, *tbLose = nullptr;

    void SetupQueryGrid() override;
    void RefreshMessage() override;
    void ApplyGridFilter() override {}
    // Reloads the lines from the server; false (the rows kept) when the call failed.
    bool LoadLines();
    void FillLines();
    void tbAddClick();
    void tbDelClick();
    void ScrapOrLose(int kind);

private:
    bool OwnCompany(bool everyone);
    int CurrentLine() const;
};

TfrmQueryToolStockMaintain* ShowToolStockMaintain(int rightNo);

} // namespace ycb::stocktake
