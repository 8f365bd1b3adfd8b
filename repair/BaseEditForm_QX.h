#pragma once
// TfrmBaseEditForm_QX: the base of the modal dialogs that add, change or show one auto-repair
// master record. It fixes the dialog's life (modes, loading, OK, Cancel, the keys) and the
// messages of the save result codes; the dialogs fill in the hooks.
#include "forms/BaseEditForm.h"
#include "core/server/ClientDataSet.h"
#include "repair/SysPublic_QX.h"

#include <QPointer>

class QAction;
class QPushButton;
class TGridHelper;
class TStringExGrid;

class TfrmBaseEditForm_QX : public TfrmBaseEditForm {
    Q_OBJECT
public:
    explicit TfrmBaseEditForm_QX(QWidget* parent = nullptr);
    ~TfrmBaseEditForm_QX() override;

    TClientDataSet* ListDataSet = nullptr; // the caller's list; its current record is edited
    bool Saved = false;
    QChar EditMode = QLatin1Char('A');     // 'A' add, 'F' add into an empty list, 'M' modify, 'R' view
    int RecordID = 0;
    int ListRecNo = 0;
    int CopyCurrent = 0;
    int LastCol = 0;
    int LastRow = 0;
    TBaseArray_QX PickedRecords;
    // Esc asks whether to save first; the form dialogs of standards and plans just close.
    bool EscapeAsks = true;

    QWidget* pnlBottom;
    QPushButton* Ok_Button;
    QPushButton* Cancel_Button;
    TClientDataSet QueryDataSet;
    QAction* ShowAction;
    QAction* OkAction;
    QAction* CloseAction;
    TGridHelper* MainHelper;

    virtual void SetupGridColumns() {}
    virtual bool LoadRecord() { return true; }
    virtual bool SaveRecord() { return true; }
    virtual void SetViewOnly() {}

    // Sets up, loads by the mode and shows the dialog modally: its result, or 0 when the load
    // failed and the dialog was not shown.
    int ShowEdit();
    // A further blank row when `row` is the grid's last; the last row's index otherwise.
    int NextEditRow(int row, TStringExGrid* grid);
    void ShowSaveError(int code);

    void OkActionExecute();
    void CloseActionExecute();

protected:
    // The key preview: Enter to the next control, Esc, Ctrl+Delete and Ctrl+S.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The layout the descendants put their controls in, above the bottom panel.
    QWidget* ClientArea() const { return m_client; }

private:
    // `focus`: the control the key went to.
    bool previewKey(QWidget* focus, QKeyEvent* key);
    const QEvent* m_previewed = nullptr;
    QPointer<QWidget> m_previewedAt;
    void escapeKey();
    // The grids that belong to this form, not to its drop-down windows or twin grids.
    QList<TStringExGrid*> formGrids() const;
    QWidget* m_client;
    bool m_columnsFitted = false;
};

// The open function every dialog of the kind has: creates, opens and frees the dialog; whether
// it saved.
template <class Dialog>
bool OpenEditDialog_QX(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet)
{
    Dialog dialog;
    dialog.EditMode = mode;
    dialog.ListRecNo = recNo;
    dialog.CopyCurrent = copyFlag;
    dialog.ListDataSet = dataSet;
    dialog.ShowEdit();
    return dialog.Saved;
}
