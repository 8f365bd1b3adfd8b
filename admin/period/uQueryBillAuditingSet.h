#pragma once
// Bill auditing set-up (单据审核设置): per bill type the number of audit levels, their names and
// the employees who may audit at levels 2 to 5 (level 1 is the bill's maker). Stored by the
// server (1151); the multi-level audit of the bill windows reads it from there.
#include "forms/BaseQueryForm.h"

#include <QtWidgets/QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QToolButton;

class TfrmQueryBillAuditingSet : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryBillAuditingSet(QWidget* parent = nullptr);

    QGroupBox* gbFlow;
    QLabel* lblHint;
    QToolButton* sbSelC; // 选择单据: saves the chosen bill type and lets go of it
    std::array<QLabel*, 5> Labels{};          // Label1..Label5: the level names
    std::array<QPlainTextEdit*, 5> Names{};   // Memo1..Memo5: the auditors' names
    std::array<QPlainTextEdit*, 5> Ids{};     // Memo11..Memo15 (hidden): their SelfIDs
    std::array<QToolButton*, 5> Setup{};      // sbSetup1..sbSetup5

    int BillType = 0;
    QString BillName;
    int AuditLevelCount = 0;
    bool Modified = false;

    // The tree's selection: a bill type (level 2) loads its set-up.
    void ChooseTreeNode();
    void tbEditClick();
    void SetupClick(int level);
    // Writes the set-up of the chosen bill type; true when the levels were written.
    bool SaveSetup();
    void tbSaveClick();
    void sbSelCClick();
    // Levels, memos, buttons and toolbar as the chosen bill type (or none) allows.
    void ApplyState();

private:
    int call1151(int level, const QStringList& texts, const QString& op);
    void readSetup();
    void readAuditors();
};

// 审查级数设置: the number of levels and their names.
class TfrmEditSetCheckLevel : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditSetCheckLevel(QWidget* parent = nullptr);

    QComboBox* ComboBox1;
    std::array<QLineEdit*, 5> Edits{};
    QPushButton* bbOk;
    QPushButton* bbCancel;

    void setLevels(int count);
    void bbOkClick();
    void bbCancelClick();

protected:
    void reject() override { bbCancelClick(); }
};

// 选择审核职员: the employees of one level, names shown, SelfIDs kept beside them.
class TfrmSelectCheckMan : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectCheckMan(QWidget* parent = nullptr);

    QTableWidget* MainGrid;
    QPushButton* bbAdd;
    QPushButton* bbDelete;
    QPushButton* bbOk;
    QPushButton* bbExit;

    void setLists(const QString& names, const QString& ids);
    // The employees at or under `selfId` that the operator may see, each added once.
    void addEmployees(const QString& selfId);
    void bbAddClick();
    void bbDeleteClick();
    QString names() const;
    QString ids() const;

private:
    void updateButtons();
};

bool EditAuditLevels(int& count, std::array<QString, 5>& names);
bool SelectAuditors(QString& names, QString& ids);
TfrmQueryBillAuditingSet* ShowBillAuditingSetup();
