#pragma once
// The list window of the small master-data kinds (departments, regions, colours, sizes, their
// groups, branch companies, units ...): one class level at a time without a tree, walked down
// with Enter and up with Esc, with the record commands, stop/enable, merge and the row order.
// The records are edited in their kind's dialog through the record-edit dispatcher.
// It is a query window: find, filter, column set-up, export and printing are the base form's.
#include "forms/BaseQueryForm.h"

#include <QtCore/QString>
#include <memory>

class QAction;
class QMenu;
class TClientDataSet;

class TfrmBasicInfoSimpleList : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    TfrmBasicInfoSimpleList(int rightsModule, QChar kind, const QString& rootId, QWidget* parent = nullptr);
    ~TfrmBasicInfoSimpleList() override;

    // The base toolbar's items this window uses.
    QAction *tbAdd, *tbEdit, *tbDel, *tbClass, *tbCommit, *tbBalance, *tbSave, *tbConversion, *tbPrint, *tbExit;
    QMenu* PopupMouseRight;
    QAction *nRightAdd, *nRightEdit, *nRightDel, *nRightClass, *nRightReturn;

    // The first load (with the first entry when the kind is empty); false when the window closed.
    bool OpenList();
    bool LoadClass();
    void RefreshCommandStates(int row);

    void tbAddClick();
    void tbEditClick();
    void tbDelClick();
    void tbClassClick();
    void tbCommitClick();
    void tbBalanceClick();
    void tbSaveClick();
    // 导入: new records of the kind from Sheet1 of a workbook, under the class shown.
    void tbConversionClick();
    void EnterCurrentRow();
    void GoUpOneLevel();
    // Makes `row` current as a click does (command states and the merge part).
    void SelectRow(int row);

    QChar Kind() const { return m_kind; }
    QString CurrentClass() const { return m_currentClass; }
    bool MergeArmed() const { return m_mergeArmed; }
    int FilledRows() const;
    QString RowSelfID(int row) const;
    QString Cell(int column, int row) const;

    // The base form's Enter and Esc on the grid, and its double-click.
    void OpenRow() override;
    void ClassUp() override;

protected:
    bool event(QEvent* e) override;

private:
    void SetupKindColumns();
    void ApplyCommandVisibility();
    bool RunRecordCommand(QChar op);
    bool RunOperation(QChar op, int copyFlag, int recNo);
    bool DeleteRows();
    void MergeMessage(int row);
    void RowChanged(int row);
    int LocateRecord(const QString& selfId) const;
    bool ReadOnlyMode() const;
    bool IsClassRow(int row) const;
    QString Ask(const QString& caption, const QString& text, const QString& buttons, const QString& icon = QString());

    int m_module;
    QChar m_kind;
    QString m_table;
    QString m_rootId;
    QString m_currentClass;
    QString m_rowId;
    QString m_workingId;
    bool m_mergeArmed = false;
    QString m_mergeSource, m_mergeName;
    std::unique_ptr<TClientDataSet> m_data;
};

// Opens the list of `kind` under `rootId` in `parent` (the MDI area's window); nullptr when it
// had nothing to show and closed.
TfrmBasicInfoSimpleList* ShowBasicInfoSimpleList(int rightsModule, QChar kind, const QString& rootId,
                                                 QWidget* parent = nullptr);
