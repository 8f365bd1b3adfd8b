#pragma once
// TfrmSelectGetOperator: picks another operator of the company ("选择操作员"), to whom drafts are
// handed.
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class QListWidget;
class QPushButton;

class TfrmSelectGetOperator : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectGetOperator(QWidget* parent = nullptr);
    ~TfrmSelectGetOperator() override;

    QListWidget* lbOperator = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;
    QStringList PersonIDs; // parallel to lbOperator

    // The company's operators but the user; false when there is none.
    bool LoadOperators();
};

// The chosen operator's PersonID in `personId` when confirmed; emptied otherwise.
bool SelectOperator(QString& personId);
