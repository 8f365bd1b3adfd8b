#pragma once
// TfrmQueryTimePromotion: the timed promotion schemes ("商品促销方案管理") or the templates
// ("促销方案模板管理") entered in a period, with add, edit, delete, copy and, for templates,
// making a scheme from a template. TfrmQueryCondition asks the list's filter.
#include "forms/BaseQueryForm.h"

class QAction;
class QDateEdit;
class TExEdit;

class TfrmQueryCondition : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmQueryCondition(QWidget* parent = nullptr);

    QDateEdit *StartDate = nullptr, *EndDate = nullptr;
    TExEdit *StockEdit = nullptr, *WareEdit = nullptr, *PersonEdit = nullptr;
    QString StockID, StockName, WareID, WareName, PersonID, PersonName;

    void Pick(TExEdit* edit, bool byEnter);
    // The filter text of the choices.
    QString Condition() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The filter of the list; empty when the user cancels.
QString AskPromotionCondition();

class TfrmQueryTimePromotion : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryTimePromotion(QWidget* parent = nullptr);

    int Mode = 0; // 0 schemes, 1 templates
    QString Condition;
    QAction *tbAdd = nullptr, *tbEdit = nullptr, *tbDel = nullptr, *tbCopy = nullptr, *tbMake = nullptr, *tbQuery = nullptr;

    void DefineColumns() override;
    bool LoadData() override;
    void FormatCell(int col, int row, bool& handled, const QString& text, double rate, const QString& unitName);
    void AfterFillGrid() override;
    void OpenRowDetail() override;

    // The scheme Index of the current row, 0 for none.
    int CurrentIndex() const;
    void tbQueryClick();
    void tbAddClick();
    void tbEditClick();
    void tbDelClick();
    // 复制 (the list's kind) and 生成单据 (a scheme from a template).
    void tbCopyClick(bool makeScheme);
    void Reload();
};

// ShowTimePromotionList(right number, mode 0 schemes or 1 templates): the list in the main
// window's MDI area, after asking its filter.
TfrmQueryTimePromotion* ShowTimePromotionList(int rightNo, int mode);
