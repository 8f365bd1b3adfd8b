#pragma once
// TfrmQueryComeAndGoClientCollate (往来单位对账): every posted bill line that moved one partner's
// account in a period, with the receivable raised or lowered by each line, the running balance
// worked back from the server's closing one, and what is kept per line for reconciling: a group
// with its balance, the mark, the invoiced and not-invoiced amounts and a memo, edited here and
// saved through the server. TfrmQueryNoMakeInvoice (未开票单据) lists the lines not yet invoiced.
#include "forms/BaseQueryForm.h"
#include "core/server/ClientDataSet.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

class TfrmQueryComeAndGoClientCollate : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryComeAndGoClientCollate(QWidget* parent = nullptr);

    TClientDataSet SubDataSet;
    QString PartnerID;
    QString PeriodFrom, PeriodTo;
    int LineCount = 0;
    bool Ready = false;
    bool Modified = false;
    bool GroupsChanged = false;

    QLabel* Label1;
    QLineEdit* edtClientName;
    QToolButton* btnClientName;
    QLabel* Label2;
    QLabel* lblPreSumTo;
    QComboBox* cmbCompareLimit; // 全部显示 / 显示无对账标志单据 / 显示有对账标志单据
    QComboBox* cbxFiltrateRed;  // 全部单据 / 过滤红冲

    // The statement's lines (reloaded from the server or the ones kept), laid out with their
    // signs and balances; the number of lines.
    int LoadCollateStatement(const QString& partner, bool reload, bool includeRed);
    void RecalcCollateBalances(const QString& partner, int lineCount);
    double SumCollateGroup(int group) const;
    void RecolorCollateRows(const QColor& color, int row);

    // Editing: the rule of a cell, leaving a row, the mark, groups, invoiced amounts, saving.
    void UpdateCollateCellEditing(int col, int row);
    void CellSelected(int col, int row);
    void ToggleCollateMark(int col, int row);
    void tbAddClick();
    bool SaveCollateGroups();
    void InvoicedCellDoubleClick();
    void tbAllClick();
    void tbConversionClick();
    bool SaveInvoiceMarks();
    void tbSaveClick();
    void tbEditClick();
    void tbListClick();
    void tbDateClick();
    void tbAnalyseClick();
    void PickPartner();
    void FilterChanged(bool red);
    void CompanyChanged();
    // The unsaved-changes prompt: 1 yes (saved), 0 no, -1 cancel; 0 when nothing changed.
    int AskSaveChanges();

    void RefreshMessage() override;
    bool IsGoodsLine(int row) const;
    bool IsInvoiceable(int row) const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void gridKey(int& key);
    void reloadFromFilters();
    int m_lastRow = 0;
};

// Asks the partner when none is given and the period, then opens the statement; null when
// cancelled.
TfrmQueryComeAndGoClientCollate* ShowComeAndGoClientCollate(int rightNo, const QString& partnerId, const QString& companyId,
                                                            const QString& filterValue);

class TfrmQueryNoMakeInvoice : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryNoMakeInvoice(QWidget* parent = nullptr);
    TClientDataSet SubDataSet;
    QString PartnerID, CompanyID, PeriodFrom, PeriodTo;
    QLabel* Label1;
    QLabel* lblEName;
    int LoadNoMakeInvoice();
    void OpenRow() override;
};

// The summary text of a not-invoiced line from its bill type and orientation.
QString BuildNoMakeInvoiceSummary(int billType, int orientation, const QString& goodsName, double quantity, double price,
                                  const QString& accountName);

TfrmQueryNoMakeInvoice* ShowNoMakeInvoice(const QString& partnerId, const QString& companyId);
