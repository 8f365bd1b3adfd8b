#pragma once
// TfrmQueryVIPBaseInfo: the member card management list, one of six views fixed at opening:
// cards (C), birthday reminder (B), spending statistics (S), stored-value summary (O), card
// types (T) and automatic discount bands (R). It asks the server for the view's rows, fills the
// grid itself, changes card states, reissues lost cards, clears spending, deletes and opens the
// editors of its rows.
#include "forms/BaseQueryForm.h"

#include <functional>

class QComboBox;
class QLabel;
class TClientDataSet;

namespace ycb::members {

// Windows of other areas the list opens; an unset opener leaves its item disabled.
struct TCardListOpeners {
    // The card editor: card number, record number, mode 'A', 'M' or 'B', the list's rows.
    std::function<bool(const QString& cardNo, int recNo, QChar mode, TClientDataSet& rows)> cardEditor;
    // The stored-value log of a card (right number, card number).
    std::function<void(int rightNo, const QString& cardNo)> storedValueLog;
    // The points initialisation of a card.
    std::function<void(const QString& cardNo)> spendingInit;
    // The group SMS over the list's grid.
    std::function<void(TStringExGrid* grid)> groupSms;
};
TCardListOpeners& CardListOpeners();

class TfrmQueryVIPBaseInfo : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    TfrmQueryVIPBaseInfo(int rightNo, QChar view, QWidget* parent = nullptr);
    ~TfrmQueryVIPBaseInfo() override;

    QChar View;
    TClientDataSet* BasicDataSet;
    QComboBox* cbxFiltrate;
    QComboBox* cbxHolderBirth;
    QComboBox* cbxQueryMode;
    QLabel* lblDate;

    // Controls, columns, rights, saved layout, rows; false when the window closed instead.
    bool ShowView();
    bool LoadView();
    void ApplyGridFilter() override;
    void RefreshMessage() override;

    void tbAddClick();
    void tbEditClick();
    void tbDelClick();
    void tbStartClick();
    void tbStopClick();
    void tbLossClick();
    void tbRenewCardClick();
    void tbClearClick();
    void btSetMemberClick();
    void tbListClick();
    void tbSmallAllClick();
    void tbDateClick();

    // The card number of the selected row (design column 1).
    QString SelectedCardNo() const;
    QString LinkCell(int col, int row) const;
    // A toolbar item of the base or of this window ("tbStart", "btSetMember" ...).
    QAction* item(const QString& name) const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void setupViewControls();
    void defineViewColumns();
    void applyActionRights();
    bool fetchViewData();
    int fillView();
    void runRowAction(QChar action);
    bool editSelectedRow(QChar action);
    bool deleteSelectedRows();
    void setSelectedState(int state);
    QHash<QString, QAction*> m_ownItems;
    bool m_closing = false;
    QString m_periodStart, m_periodEnd;
};

// Opens the list of `view` for right `rightNo` (after right kind 1 of it, with its message).
TfrmQueryVIPBaseInfo* ShowMemberCardList(int rightNo, QChar view);

} // namespace ycb::members
