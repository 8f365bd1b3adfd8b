#pragma once
// TfrmBillAnnexDocFile (单据附件管理): the documents attached to one bill, kept as files in the
// bill's folder under "Annex" on the server and moved as bytes. A memo travels inside the stored
// name: base + "{" + memo + "}" + extension.
#include "forms/BaseForm.h"

#include <QtCore/QByteArray>
#include <QtCore/QVariant>

#include <functional>

class QPushButton;
class TStringExGrid;

// The shown name of a stored one (its brace part taken out) and the memo between the braces.
QString StripAnnexMemo(const QString& storedName);
QString ExtractAnnexMemo(const QString& storedName);
// The stored name of a shown name with a memo (the shown name itself for an empty memo).
QString AnnexStoredName(const QString& shownName, const QString& memo);
// A memo may not hold the characters a file name cannot.
bool IsValidAnnexMemo(const QString& memo);

// Server calls: 1082 lists a folder (empty value: no files; -201 another edition; else the
// lines "stored name|date"); 30043 runs a command on a file or folder below the server's base.
QVariant SrvListServerFolder(const QString& absoluteFolder);
int SrvSaveBillAnnex(const QString& command, const QString& path1, const QString& path2, QByteArray& bytes);

class TfrmBillAnnexDocFile : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmBillAnnexDocFile(const QString& folderName, QWidget* parent = nullptr);

    TStringExGrid* MainGrid = nullptr;
    QPushButton *btnAdd = nullptr, *btnOpen = nullptr, *btnSaveAs = nullptr, *btnMemo = nullptr, *btnDelete = nullptr,
                *btnExit = nullptr;
    QString FolderPath;  // "Annex\" + the bill's folder name
    int LastResult = 0;

    // Lists the folder; false (after its message) when the server is of another edition.
    bool LoadFileList();
    // 新增附件 with a chosen file (the file dialog when empty).
    bool AddFile(const QString& fileName = QString());
    // 打开附件: the current row's file into the workstation's Temp folder, opened there.
    bool OpenFile();
    // 另存附件 to a chosen file (the save dialog when empty).
    bool SaveFileAs(const QString& target = QString());
    // 修改备注 (the input box) and 删除附件 for the current row.
    bool EditMemo();
    bool DeleteFile();
    QString StoredName(int row) const;

    // How a fetched file is opened on the workstation (the desktop's program by default).
    static std::function<bool(const QString& file)>& FileOpener();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_mouseCol = -1;
    QString filePath(const QString& storedName) const;
    void tell(const QString& text);
};

// Shows the attachments of a bill folder ("#" + workstation tag + random number for a bill not
// saved yet, "@" + bill type name + "_" + bill ID once saved); nothing when the listing fails.
void ShowBillAnnexFiles(const QString& folderName);
