#pragma once
// TfrmUserMightLimit ("用户权限管理"): one operator's rights text as tick grids, one tab per page
// of the catalogue, the page's groups on the left and their rights with one column per kind on
// the right. Opened for direct editing from the users list and, in its application modes, for a
// rights application and its audit. TfrmUserMightLimit_VS adds the auto-repair rows and groups.
#include "admin/rights/RightsCatalogue.h"
#include "forms/BaseForm.h"

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

class TfrmUserMightLimit : public TfrmBaseForm {
    Q_OBJECT
public:
    static constexpr int kPageCount = 5;
    static constexpr int kRightsLength = 10500;
    // Position of the 权限管理 flag: right 574, kind 1.
    static constexpr int kAdminFlagPosition = 574 * 7 + 1;

    explicit TfrmUserMightLimit(QWidget* parent = nullptr);

    struct TPageGrids {
        QTableWidget* LeftGrid = nullptr; // group captions, the group number as item data
        QTableWidget* MainGrid = nullptr; // 行号, caption, kinds 1 to 7
        std::array<QCheckBox*, 8> Boxes{}; // over columns 1 to 8: 全选 and the kinds
        bool Locked = false;
    };

    QTabWidget* PageControl;
    std::array<TPageGrids, kPageCount> Pages{};
    QLabel* lblRedHint;
    QPushButton* OK_Button;
    QPushButton* Close_Button;
    QPushButton* bbAllSelect;
    QPushButton* bbAllCancel;
    QCheckBox* cbAdmin;
    // The application panel.
    QWidget* pnlApplyBottom;
    QLineEdit* edtApplyMemo;
    QLineEdit* edtAuditMemo;
    QLineEdit* edtAuditSign;
    QToolButton* btnAuditSign;
    QCheckBox* cbxAuditState;
    QLabel* lblAuditMemo;
    QLabel* lblAuditSign;

    // -1 direct editing; 1 new application, 2 change of an application, 3 audit.
    int Mode = -1;
    int ApplyID = 0;
    QString ApplicantID;
    QString AuditorID;
    QString ApplyTime;

    // ---- the tables
    QList<TRightItem> Items;
    QList<TRightGroup> Groups;
    QList<TRightPage> RightPages;
    void AddRightItems(const QList<TRightItem>& items);
    void AddRightBillGroup(int groupNumber, const QString& caption, const QList<int>& rights);
    void AddRightPage(int pageNumber, const QList<int>& groups);
    // Throws std::out_of_range "List index out of bounds (n)" when there is none.
    TRightItem FindRightItem(int right) const;
    TRightGroup FindRightGroup(int groupNumber) const;

    // The menu items whose captions the "m" rows take: direct editing takes the visible ones
    // (and those of Tag 88), an application every item but hidden ones of Tag 99.
    void BuildMenuLists(bool applicationMode);
    // The rights text, padded with spaces to 10500 characters; ticks 权限管理 from position 4019.
    void SetRights(const QString& rights);
    const QString& Rights() const { return m_rights; }
    // Runs the three hooks and fills the pages; then the form is ready to be shown.
    void Prepare();
    void LockGrids(int pageCount);

    // ---- what the operator does
    void SelectGroup(int page, int row);
    void FillRightRows(int page);
    void SetRightCell(int page, int col, bool value, int row);
    void KindBoxClick(int page, int col, bool checked);
    void MainGridDoubleClick(int page, int row, int col);
    void AllSelect(bool value);
    void cbAdminClick();
    virtual void OK_ButtonClick();
    // The auditor's signature: the logged-in operator confirms his password.
    void AuditSignClick();

    // The character a kind cell holds ("1", "0" or " ") and the row's right number (-1 none).
    QString KindCell(int page, int row, int kind) const;
    int RowRight(int page, int row) const;
    // The rows of a page's right grid, and the index of a row by caption (-1 none).
    int RowCount(int page) const;
    int FindRow(int page, const QString& caption) const;

protected:
    virtual void AddMenuRightRows();
    virtual void AddBillRightRows();
    virtual void SetupRightKinds();
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage(int page);
    void fillPage(int page, const QString& remembered);
    void addRow(int page, int right, const QString& caption, int extra);
    QString rememberKey() const;

    QString m_rights;
    QStringList m_menuNames;
    QStringList m_menuCaptions;
};

class TfrmUserMightLimit_VS : public TfrmUserMightLimit {
    Q_OBJECT
public:
    using TfrmUserMightLimit::TfrmUserMightLimit;

protected:
    void AddMenuRightRows() override;
    void AddBillRightRows() override;
    void SetupRightKinds() override;
};

// The users list's 权限: the edited rights text, or empty when the operator cancels.
bool EditUserRights(const QString& userName, const QString& rights, QString& result);

// A rights application (mode 1 new, 2 change) or its audit (3) in the editor; true when the
// dialog was closed with its OK button.
bool EditRightApplication(int applicationID, int mode, const QString& applyTime, const QString& applicantID,
                          const QString& applicantName, const QString& reason, const QString& auditorID,
                          const QString& auditorName, const QString& conclusion, const QString& auditState,
                          const QString& rights);
// How the auditor's signature confirms the logged-in operator (his password again); the main
// window installs it. Without one nobody signs.
void SetRightSignatureCheck(std::function<bool()> check);
