#pragma once
// 查询调试器: the super user types or loads SQL text, runs it on the account set through the
// server and looks at the rows it gives.
#include "forms/BaseForm.h"
#include "core/server/ClientDataSet.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QSplitter;
class QTableWidget;

class TfrmQueryExeSQLDebug : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmQueryExeSQLDebug(QWidget* parent = nullptr);

    QMenuBar* MainMenu;
    QPlainTextEdit* Memo1;
    QSplitter* Splitter1;
    QTableWidget* DBGrid1;
    QLineEdit* Edit1;
    QLabel* sbFoot0; // caret position
    QLabel* sbFoot1; // outcome of the last command
    QAction *acNew, *acOpen, *acSave, *acSaveAs, *acClose, *acRun, *Action1, *acFind, *acReFind, *acReplace,
        *acGotoLine, *acAbout, *acHelp;
    TClientDataSet cdsQuery;
    QString OpenFileName; // OpenDlg's and SaveDlg's remembered name
    QString SaveFileName;
    QString LastFind;

    void acRunExecute();
    void acNewExecute();
    bool OpenFile(const QString& fileName);
    bool SaveToFile(const QString& fileName);
    void acSaveExecute();
    void acSaveAsExecute();
    void acOpenExecute();
    // The next case-sensitive match after the selection; false when there is none.
    bool FindNext(const QString& text);
    void acReFindExecute();
    void acFindExecute();
    void acReplaceExecute();
    // The replace dialog's buttons: find the next match (with the not-found message), or find and
    // replace one match.
    bool ReplaceFindNext(const QString& text);
    bool ReplaceOne(const QString& text, const QString& with);
    void SortByColumn(int column);

private:
    void fillGrid();
    void showCaret();
    void notFound();
};
