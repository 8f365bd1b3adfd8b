#pragma once
// TfrmFilterSelectType: the query filter dialog (过滤条件) of the stock and sales statistics:
// a partner, goods, employee, warehouse and department; transfer warehouses; transfer
// positions; or a supplier, by page. It hands back the SelfID of every chosen record.
#include "forms/BaseForm.h"

#include <QtCore/QHash>

class QLabel;
class QPushButton;
class QTabWidget;
class TExEdit;

class TfrmFilterSelectType : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFilterSelectType(QWidget* parent = nullptr);

    enum Slot { sGoods, sPartner, sEmployee, sDepartment, sWarehouse, sInWarehouse, sSlotCount };

    QTabWidget* PageControl1;
    // Page 1
    TExEdit *EditB, *EditP, *EditE, *EditK, *EditD;
    // Page 2
    TExEdit *InStock_Edit, *OutStock_Edit, *PersonInfo_Edit, *BranchInfo_Edit;
    // Page 3
    TExEdit *InPosition_Edit, *OutPosition_Edit, *PersonInfo1_Edit, *BranchInfo1_Edit;
    // Page 4
    TExEdit *EditP1, *EditE1, *EditK1, *EditG, *EditD1;
    QPushButton* Ok_Button;
    QPushButton* Cancel_Button;

    bool OKFlag = false;
    QChar PartnerKind = QLatin1Char('B');
    QChar SelectMode = QLatin1Char('0');
    QString Slots[sSlotCount];

    // Sets the pages by mode and hides the edit of the hidden kind.
    void Setup(QChar hiddenKind, QChar partnerKind, int mode);
    // The edit's selection (its button, a double click, Enter in it).
    void ChooseFor(TExEdit* edit);
    // The edit's label, for tests and the hidden-kind table.
    QLabel* LabelOf(TExEdit* edit) const { return m_labels.value(edit); }
    void OkActionExecute();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct EditDef {
        QChar kind;
        Slot slot;
        bool position = false;
        int subKind = 0;
    };
    TExEdit* addEdit(QWidget* page, class QGridLayout* grid, int row, const QString& label, const char* name, EditDef def);
    QHash<TExEdit*, EditDef> m_defs;
    QHash<TExEdit*, QLabel*> m_labels;
};

// Shows the dialog; the six texts receive the chosen IDs whichever way it closed (they open
// empty); true only for 确定.
bool SelectQueryFilter(QChar hiddenKind, QChar partnerKind, QString& goodsId, QString& partnerId, QString& employeeId,
                       QString& departmentId, QString& stockId, QString& inStockId, int mode);
