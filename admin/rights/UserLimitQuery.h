#pragma once
// TfrmUserLimitQuery ("权限配置"): the operators of the account set and the tools to keep them:
// add an employee as operator, delete, set a password, edit or copy rights, rename the
// administrator, make the accounting supervisor, and the mobile number and SMS flag. Also the
// password dialog and the rights copy dialog it uses.
#include "forms/BaseQueryForm.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

#include <initializer_list>
#include <utility>

// The title, the columns (caption, field) and the hidden link fields of an administration list.
void DefineAdminListColumns(TfrmBaseQueryForm& list, const QString& title,
                            std::initializer_list<std::pair<const char*, const char*>> columns, const QStringList& links);

class TfrmUserLimitQuery : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmUserLimitQuery(QWidget* parent = nullptr);

    void DefineColumns() override;
    bool LoadData() override;
    void AfterFillGrid() override;
    void OpenRowDetail() override;

    // Design columns and hidden link columns of the grid.
    enum { colUserShort = 1, colUserCode, colUserName, colMobile, colShortMessage };
    enum { linkPersonID = 0, linkPassword, linkLimit };

    QAction* tbChange;
    QAction* tbPassword;

    void tbAddClick();
    void tbDelClick();
    void tbPasswordClick();
    void tbEditClick();
    void tbCopyClick();
    void tbChangeClick();
    void tbClientClick();
    void tbCommitClick();
    void tbCompareClick();
    // 增加, 更名, 权限, 删除 and 复制权限 by the current row and the connection.
    void SetButtons();
    // The current row's operator ID; empty for an empty row.
    QString CurrentPersonID() const;
    bool Reload();
};

class TfrmUserPassWord : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUserPassWord(QWidget* parent = nullptr);
    QLineEdit* edtName;
    QLineEdit* edtPassword;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The password dialog: true with the new password on 确定. Stored passwords are never sent to
// the client, so the field starts with what the caller passes (empty from the users list).
bool EditUserPassword(const QString& operatorName, QString& password);

class TfrmSelectUserRightCopy : public QDialog {
    Q_OBJECT
public:
    TfrmSelectUserRightCopy(int mode, const QString& tableName, const QString& tableCaption, const QString& targetUserID,
                            QWidget* parent = nullptr);
    QTableWidget* Grid; // 序号, 用户编号, 用户全名; the operator ID as item data
    QPushButton* btnOK;
    QPushButton* btnExit;
    // Copies from the operator of `row`; closes on success.
    void CopyFrom(int row);

private:
    int m_mode;
    QString m_table;
    QString m_target;
};

// Mode 1 copies another operator's rights text to the target, mode 2 his record rights of one
// master-data table.
void ShowUserRightCopy(int mode, const QString& tableName, const QString& tableCaption, const QString& targetUserID);
TfrmUserLimitQuery* ShowUserRightsList();
