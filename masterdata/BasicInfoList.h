#pragma once
// The master-data list window of twelve kinds: one class of the kind's tree at a time, a flat
// list or a search result, with the record and class commands. A plain QWidget for the MDI
// area; it will move onto the query base form.
#include "masterdata/KindColumns.h"

#include <QtCore/QPoint>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TClientDataSet;
class TStringExGrid;

// The goods library's batch editor behind 批量修改 (it links above this window's library).
using TBatchDiscountEditor = std::function<void(const QStringList& classIds, const QStringList& indexIds)>;
void SetBatchDiscountEditor(TBatchDiscountEditor editor);
// The areas above this library behind 群发 (the SMS window over the list's grid) and 上传档案
// (one goods record to the car-repair record platform).
using TBasicInfoGroupSms = std::function<void(TStringExGrid* grid)>;
void SetBasicInfoGroupSms(TBasicInfoGroupSms sender);
using TBasicInfoPartUpload = std::function<bool(const QString& goodsId)>;
void SetBasicInfoPartUpload(TBasicInfoPartUpload upload);

class TfrmBasicInfo : public QWidget {
    Q_OBJECT
public:
    TfrmBasicInfo(int rightsModule, QChar kind, const QString& rootId, int extra, QWidget* parent = nullptr);
    ~TfrmBasicInfo() override;

    TStringExGrid* MainGrid;
    QTreeWidget* TreeView;
    QLabel* lblStatus;
    QLabel* lblCaption;
    QToolBar* ToolBar;
    QAction *tbAdd, *tbCopyAdd, *tbEdit, *tbDel, *tbClass, *tbCut, *tbPaste, *tbBalance, *tbCommit, *tbSave,
        *tbList, *tbQuery, *tbExit;
    QAction* btnBatchCreate; // 批量生成, positions only
    QAction* tbBatchDiscount; // 批量修改, goods only
    QAction* tbSmall;         // 群发: partners, CRM customers, employees, carriers
    QAction* tbTaxExport;     // 上传档案: goods in the auto-repair editions
    QAction* tbCompare;       // 医保对码: goods in the pharmacy editions
    QAction* tbCopy;          // 复制 into the partners, CRM customers only
    QAction* tbDevolve;       // 转出 to another employee, CRM customers only
    QAction *tbBusiness, *tbApprobate, *tbAuthorize; // the partner's licences
    QAction* tbBarCode;       // 条码: labels of the selected goods
    QAction* tbPrint;         // 打印
    class TPrintPopupMenu* PrintPopupMenu;
    class TPrintPopupMenu* pmBarCode;
    QAction* tbConversion;    // 导入: partners, CRM customers, employees, positions and goods

    // The first load; false when the window has nothing to show and closed.
    bool ShowBasicInfoData();
    bool LoadBasicInfoClass();
    bool LoadAndFillClass(bool reload);
    void UpdateCommandState(int row);
    void SetupBasicInfoToolbar();
    void LoadClassTree(const QString& selectId);

    // Commands, as the toolbar runs them.
    void tbAddClick();
    void tbCopyAddClick();
    void tbEditClick();
    void tbDelClick();
    void tbClassClick();
    void tbCutClick();
    void tbPasteClick();
    void tbBalanceClick();
    void tbCommitClick();
    void tbSaveClick();
    void tbListClick();
    void btnBatchCreateClick();
    void tbCompareClick();
    // The batch change of the selected goods: class rows by SelfID, records by IndexID.
    void tbBatchDiscountClick();
    void tbSmallClick();
    // Every selected row holding a record goes to the platform; the results are not shown here.
    void tbTaxExportClick();
    // The selected CRM customers as partners under a chosen class; the count copied.
    int tbCopyClick();
    // The selected CRM customers to the chosen employee.
    void tbDevolveClick();
    // Before a print: who prints, the two design rights and the IndexIDs of every row.
    void PrintPopupMenuBeforePrint(bool& canPrint);
    // Before a label print: the copies asked, the selected goods' rows that many times each as
    // the print data "商品条码打印".
    void pmBarCodeBeforePrint(bool& canPrint);
    // The grid's rows counted as selected: its selection and the rows marked by Ctrl+click.
    QList<int> SelectedRows() const;
    // New records of the kind from Sheet1 of a workbook, under the open class.
    void tbConversionClick();
    void OpenCurrentRow();
    void GoUpOneClass();
    // Selects a class of the tree and lists it (what a tree click does after its timer).
    void SelectClass(const QString& selfId);
    // Makes `row` current, as a click on it does (runs the row change and the merge part).
    void SelectRow(int row);

    // The eight search criteria (any field, code, name, barcode, standard, model,
    // supplier, memo) and running a search with them.
    QStringList SearchCriteria;
    void RunSearch();
    // 搜索: the search box on the criteria, then the search when confirmed.
    void tbQueryClick();
    // A grid row dropped on a class of the tree moves there (the current row is the dragged one).
    bool TreeViewDragDrop(QTreeWidgetItem* target);

    QChar Kind() const { return m_kind; }
    QString CurrentClass() const { return m_currentClass; }
    int RecordCount() const { return m_recordCount; }
    // Rows that hold an entry.
    int FilledRows() const;
    QString LinkCell(int column, int row) const;
    QString Cell(int column, int row) const;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::unique_ptr<class TPrintTable> m_labels;
    void SetupBasicInfoKind();
    // The work-log line of a command: window caption, command caption, operator + caption.
    void LogCommand(const QAction* item);
    void FillKindRows();
    void UpdateListRow(QChar op, const QString& selfId, const std::function<bool(bool, int, QString&)>& values);
    void RunRecordOperation(QChar op, int copyFlag);
    bool PrepareRecordOperation(QChar& op, int& copyFlag);
    bool AddRecords(int copyFlag);
    bool ModifyRecord(QChar op);
    bool DeleteBasicInfoRows();
    bool ClassifyRecord();
    void UpdateRowInfo(int row);
    void RowChanged(int row);
    void MergeBasicInfo(int targetRow);
    QString Ask(const QString& caption, const QString& text, const QString& buttons, const QString& icon = QString());
    void Say(const QString& caption, const QString& text, const QString& icon = QString());
    bool ReadOnlyMode() const;
    bool RowHasEntry(int row) const { return !LinkCell(0, row).trimmed().isEmpty(); }
    bool IsClassRow(int row) const { return Cell(0, row).contains(QStringLiteral("↓")); }
    QTreeWidgetItem* FindTreeNode(const QString& selfId) const;
    QString ClassPath(QTreeWidgetItem* node) const;

    int m_module;
    QChar m_kind;
    int m_extra;
    QString m_table;
    QString m_rootId;
    QString m_currentClass;
    QString m_workId;
    QString m_rememberedClass;
    int m_recordCount = 0;
    bool m_classNav = true;
    bool m_search = false;
    bool m_mergePending = false;
    QString m_mergeSource, m_mergeName;
    QStringList m_cutList;
    QString m_cutSource;
    int m_curRow = 1, m_curRowNo = 1;
    int m_level = 0, m_nodeSum = 0;
    QString m_refId;
    QPoint m_dragStart{-1, -1};
    TKindLayout m_layout;
    std::unique_ptr<TClientDataSet> m_data;
};

TfrmBasicInfo* ShowBasicInfoList(int rightsModule, QChar kind, const QString& rootId, int extra, QWidget* parent = nullptr);
