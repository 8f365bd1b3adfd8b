#pragma once
// TfrmQueryRetailAfterMergeInvoice, "零售业务数据结存": the retail bills of a period and their
// settlement into sales bills, which the window then numbers. Opened in mode 'Q' it is the
// retail bill query "零售单据查询" without the settlement commands.
#include "forms/BaseQueryForm.h"

#include <functional>

class QCheckBox;

class TfrmQueryRetailAfterMergeInvoice : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryRetailAfterMergeInvoice(QWidget* parent = nullptr);

    QChar Mode = QLatin1Char('J');
    QCheckBox* cbIncludeOld = nullptr;
    QAction *tbEdit = nullptr, *tbQuery = nullptr, *tbCommit = nullptr;

    void DefineColumns() override;
    bool LoadData() override;
    void FormatCell(int col, int row, bool& handled, const QString& text, double rate, const QString& unitName);
    void AfterFillGrid() override;
    void RefreshMessage() override;
    void OpenRowDetail() override;

    void Reload();
    // 查看单据: the current row's bill, read-only.
    void tbEditClick();
    // 预结存: the statistics before settlement over this window's period.
    void tbQueryClick();
    // 零售结存.
    void tbCommitClick();
    // Numbers the settled sales bills that have none; false when a step failed.
    bool NumberSettledBills();
    QString Link(int col, int row) const;
    // The company of the selector, the login company where it offers none.
    QString SelectedCompany() const;
};

// ShowRetailSettlement(mode 'J' settlement or 'Q' query): after the period is asked; null when
// it was cancelled.
TfrmQueryRetailAfterMergeInvoice* ShowRetailSettlement(QChar mode);
