#pragma once
// TfrmQueryClientReceivePay (应收应付查询): the partners with their contact data and four amounts
// (receivable, payable, advance received, advance paid), cumulative or, in the opening mode,
// the account set's openings, which may then be typed in or imported from a workbook. The
// server prepares one record per partner and per class; the window walks the class tree level
// by level, filters on the client and opens the ledgers, the reconciliation statement and the
// flat list of a row.
#include "forms/BaseQueryForm.h"

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QToolButton;

class TfrmQueryClientReceivePay : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryClientReceivePay(QWidget* parent = nullptr);

    QChar Mode = QLatin1Char('B'); // B, I opening, R receivables only, P payables only
    int Level = 1;
    QString PartnerFilter, AreaFilter;
    QLabel* lblFilter;
    QComboBox* ComboBox1; // the balance filter
    QToolButton* sbDataFind;

    void SetupQueryGrid() override;
    bool LoadData() override;
    bool ShowQueryData() override;
    void OpenRow() override;
    void ClassUp() override;
    void RefreshMessage() override;

    // The list filter of a load or a confirmed filter dialog; of opening class `c`; of the tree's
    // node `c`.
    void FilterTop();
    void FilterChildren(const QString& parent);
    void FilterTreeNode(const QString& node);
    void BalanceFilterChanged();
    void TreeNodeChosen();
    void RowDoubleClicked();

    void tbEditClick();
    void tbAddClick();
    void tbDetailClick();
    void tbBalanceClick();
    void tbCheckClick();
    void tbMemoClick();
    void tbClientClick();

    // The row's cells: its SelfID and NodeSum kept in the link grid.
    QString RowSelfID(int row) const;
    bool RowIsClass(int row) const;

protected:
    // The list filter the fill applies, as the class walk and the filters set it.
    QString m_listFilter;
    // The filtered partner and class rows: the number (a class marked " ↓"), the text fields
    // from column 1, the amounts from `firstAmountCol` rounded as amounts (after `adjust` of the
    // amount's position and value, when given), SelfID and NodeSum in the link grid. True when a
    // row was written.
    bool FillPartnerRows(const std::vector<const char*>& texts, const std::vector<const char*>& amounts, int firstAmountCol,
                         const std::function<double(size_t, double)>& adjust = {});

private:
    void applyBalanceCondition();
    void resetBalanceFilter();
    void selectTreeNodeQuietly(const QString& id);
    void reloadAfterOpening();
};

// Opens the window of the mode for the caller's right, focused on one partner when given.
TfrmQueryClientReceivePay* ShowClientReceivePay(int rightNo, QChar mode, const QString& focusPartner);

// EditOpeningBalance, kind 'B' (期初应收应付录入): the four opening amounts of a partner; true on
// 确定 with the edited amounts written back.
bool EditOpeningBalance(QChar kind, double& receivable, double& payable, double& preReceived, double& prePaid);

// Connects the receivables windows with one another.
void InstallReceivableWindows();
