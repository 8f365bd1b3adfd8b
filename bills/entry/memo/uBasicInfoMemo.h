#pragma once
// TfrmBasicInfoMemo (基本信息--备忘录录入框): the memo book's one dialog in two uses. As the edit
// dialog of kind M it shows only its edit page and saves the memo; as the memo picker it lists
// the memos of a partner or goods, opens one on the edit page to change it, and hands the chosen
// memo back in a TMemoReturn.
#include "forms/BaseEditForm.h"
#include "core/server/ClientDataSet.h"
#include "masterdata/RecordEdit.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TExEdit;
class TStringExGrid;

struct TMemoReturn {
    QString ClientID, ClientName, WareID, WareName, Content;
};

class TfrmBasicInfoMemo : public TfrmBaseEditForm {
    Q_OBJECT
public:
    explicit TfrmBasicInfoMemo(QWidget* parent = nullptr);

    QTabWidget* PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr;
    TStringExGrid* MainGrid = nullptr;
    QCheckBox* cbxShowExec = nullptr;
    QPlainTextEdit* Edit_Content = nullptr;
    QDateEdit* date_MemoDate = nullptr;
    TExEdit *Edit_Client = nullptr, *Edit_Ware = nullptr;
    QLabel* Edit_Person = nullptr;
    QCheckBox *cbx_Private = nullptr, *cbx_Execute = nullptr;
    QPushButton *bbYes = nullptr, *bbCancel = nullptr;
    TClientDataSet QueryDataSet;

    QChar Operation = 'A';
    int CopyFlag = 0;
    int RowNo = 0;
    QString SelfID, ParentID;
    int ModifyFlag = 0;
    bool Saved = false; // saved (edit dialog) or chosen (picker)
    QString NewID;
    QString ClientID, WareID; // the picked partner and goods
    QString FilterClient, FilterWare, FilterText;
    TRecordSavedEvent OnSaved;

    void SetupGrid();
    void LoadMemoList();
    bool LoadMemo(const QString& selfId);
    void PageControl1Change();
    // Leaving the list page: false when the current row holds no memo.
    bool PageControl1Changing();
    void bbYesClick();
    bool SaveMemo();
    // The list row's values after a save (design indices of the master-data list).
    bool GetRowValue(bool hidden, int column, QString& text) const;
    bool OnListPage() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pick(TExEdit* edit, QChar kind, QChar mode);
    void resetEditPage();
    void setViewOnly();
    int m_page = 0;
    bool m_pageSwitch = false;
};

// The edit dialog of kind M: operation 'A', 'M', 'R', 'S' or 'F' on `selfId`; true when saved.
bool EditBasicInfoMemo(const QString& selfId, int copyFlag, QChar op, int rowNo, const TRecordSavedEvent& onSaved,
                       QString& newId);
// The memo picker filtered by partner, goods and text; true when a memo was chosen, which then
// fills `memo` (emptied first).
bool SelectBasicInfoMemo(const QString& clientId, const QString& wareId, const QString& text, TMemoReturn& memo);
// Makes the dispatcher open EditBasicInfoMemo for kind M.
void InstallMemoEditor();
