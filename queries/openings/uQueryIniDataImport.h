#pragma once
// TfrmQueryIniDataImport (期初数据录入框): the subjects of one kind (cash and bank, fixed assets,
// every subject) with their opening amounts. While the opening is pending a leaf subject's
// amount is changed here; the trial balance and the open-books check come before opening the
// books.
#include "forms/BaseQueryForm.h"

class QAction;

class TfrmQueryIniDataImport : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    TfrmQueryIniDataImport(QChar kind, QWidget* parent = nullptr);

    QAction *tbEdit = nullptr, *tbCheck = nullptr, *tbCompare = nullptr, *tbGraph = nullptr;
    QChar Kind;
    QChar ViewMode = QLatin1Char('W');

    // The view mode by the opening, then the first load.
    void Prepare();
    // 1104 into the dataset and the grid; false when the server refused (the rows stay).
    bool LoadAndFill();

    void tbEditClick();
    void tbCheckClick();
    void tbCompareClick();
    // 图形比较: the subject's twelve months, then the list again.
    void tbGraphClick();

    bool CanOpenRow() override;
    void OpenRowDetail() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool ownCompany();
    bool keptByOtherForms(const QString& selfId) const;
};

// Opens the window of kind 'C', 'G' or 'Z' as an MDI child (the caller tested right `rightNo`).
TfrmQueryIniDataImport* ShowOpeningAccounts(int rightNo, QChar kind);
