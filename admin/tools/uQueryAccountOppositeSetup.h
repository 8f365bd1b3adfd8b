#pragma once
// 设置进销存科目表: the system accounts that posting books each kind of amount to, one row per
// internal constant, each set to an account of the chart; 另存为 keeps the whole mapping as the
// template of an accounting standard.
#include "forms/BaseQueryForm.h"

class QButtonGroup;
class QPushButton;

class TfrmuQueryAccountOppositeSetup : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmuQueryAccountOppositeSetup(QWidget* parent = nullptr);

    void SetupQueryGrid() override;
    bool LoadData() override;
    bool ShowQueryData() override;
    void RefreshMessage() override;
    // 设置: the subject of the current row.
    void tbEditClick();
    // 另存为: the mapping as a standard's template.
    void tbCommitClick();

private:
    QString RowConstant(int row) const;
};

// 延期设定: the accounting-standard chooser.
class TfrmEditAccountOppositeSetup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditAccountOppositeSetup(QWidget* parent = nullptr);
    QButtonGroup* rgAccountMode;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};
