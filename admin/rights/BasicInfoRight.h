#pragma once
// Per-record master-data rights: the employee list TfrmBasicInfoRight ("基本信息权限设置") and
// the dialog TfrmBasicInfoRightSet with the record tree of one table and the five boxes, each of
// which stores at once through the server.
#include "forms/BaseQueryForm.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

struct TRecordRightTable {
    QString Caption;
    QString Table;
};
// The tables that can be limited, in the order of the selector; 维修车辆资料 only in "QX".
const QList<TRecordRightTable>& RecordRightTables();

class TfrmBasicInfoRight : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmBasicInfoRight(QWidget* parent = nullptr);

    void DefineColumns() override;
    bool LoadData() override;
    void AfterFillGrid() override;
    void OpenRowDetail() override;

    enum { colCode = 1, colName = 2 };
    enum { linkRecNo = 0, linkSelfID, linkNodeSum, linkParentID };

    QComboBox* cbxTable;
    QLabel* lblHint;
    QAction* tbRight;
    QAction* tbRestore;

    void tbRestoreClick();
    void tbCopyClick();
    QString CurrentEmployeeID() const;
    // The current employee dropped onto a class node of the tree moves into that class.
    bool TreeViewDragDrop(QTreeWidgetItem* target);
    // In list mode the selected employee's class path goes to the status line.
    void ShowRowPath();
    bool Loaded() const { return m_loadedOnce; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint m_dragStart{-1, -1};
    bool m_loadedOnce = false;
};

class TfrmBasicInfoRightSet : public QDialog {
    Q_OBJECT
public:
    TfrmBasicInfoRightSet(const QString& employeeID, QWidget* parent = nullptr);

    QComboBox* cbxTable;
    QLabel* lblName;
    QLabel* lblHint;
    QLineEdit* edtSearch;
    QTreeWidget* Tree;
    // 查看, 增加, 修改, 删除, 查看库存.
    std::array<QCheckBox*, 5> Boxes{};
    QPushButton* btnReturn;

    // Whether the employee's name could be read; the dialog is shown only then.
    bool NameRead() const { return m_nameRead; }
    void SelectTable(int index);
    void SelectNode(QTreeWidgetItem* node);
    // A click on box `i`: 查看 takes the other four with it, then the change is stored.
    void BoxClick(int i);
    void Search();
    // The node of a SelfID, or null.
    QTreeWidgetItem* FindNode(const QString& selfId) const;

private:
    void showRight(QTreeWidgetItem* node);
    QString m_employee;
    QString m_table;
    bool m_nameRead = false;
};

TfrmBasicInfoRight* ShowBasicInfoRights();
void ShowBasicInfoRightSet(const QString& employeeID, int tableIndex);
