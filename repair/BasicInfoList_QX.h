#pragma once
// The auto-repair master-data list of one kind: its records in pages of the server's size, added,
// changed, shown or deleted in the kind's dialog through OpenBasicInfoEdit_QX, searched by code,
// name and memo. Adding goes on while the dialog saves.
#include "forms/BaseForm.h"
#include "core/server/ClientDataSet.h"

#include <QList>
#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QToolBar;
class TGridHelper;
class TClientDataSet;
class TStringExGrid;
class TPrintPopupMenu;

// Opens the edit dialog of the kind letter; false for a kind without one here.
bool OpenBasicInfoEdit_QX(int recNo, int copyFlag, QChar kind, QChar mode, TClientDataSet* dataSet);
// Whether OpenBasicInfoEdit_QX has a dialog for the kind.
bool HasBasicInfoEdit_QX(QChar kind);
// The rights number of the kind's table (0 for a letter without one).
int GetBasicInfoRightNo_QX(QChar kind);
// The record of the kind with that IndexID, loaded from the server and opened from a bill: to
// modify where option 140 and the modify right allow it outside a store, else to view. True when
// the user saved it.
bool OpenBasicInfoFromBill_QX(QChar kind, qint64 indexId);

class TfrmBasicInfo_QX : public TfrmBaseForm {
    Q_OBJECT
public:
    TfrmBasicInfo_QX(int rightsModule, QChar kind, const QString& rootId, QWidget* parent = nullptr);
    ~TfrmBasicInfo_QX() override;

    QToolBar* ToolBar;
    QAction *tbAdd, *tbEdit, *tbDel, *tbLast, *tbNext, *tbQuery, *tbOpen, *tbClient, *tbTaxExport, *tbConversion, *tbExit;
    // The grid's tools: 查找, 过滤, 列设置, 导出, 打印.
    QAction *tbFind, *tbFiltrate, *tbSetup, *tbExport, *tbPrint;
    TPrintPopupMenu* PrintPopupMenu;
    // Insurance records: the client's and the insurer's settlement and their reversals.
    QAction *tbAnalyse, *tbLog, *tbGraph, *tbDate;
    // Maintenance plans: which of them are listed.
    QComboBox* cbxFiltrate;
    QAction* cbxFiltrateAction;
    TStringExGrid* MainGrid;
    TGridHelper* MainHelper;
    TClientDataSet BasicDataSet;

    // Loads the page from the first row shown (direction 1); false after a failure it has
    // reported.
    bool LoadList();
    // Direction 0 the page before the first row shown, 1 from the first row, 2 after the last;
    // the last search instead while one is in force.
    bool LoadPage(int direction);
    // At opening: the first page, or the kind's first entry when it cannot load; false when the
    // window is to close.
    bool LoadFirstPage();
    void tbAddClick();
    void tbEditClick();
    void tbDelClick();
    // 搜索: the search box (code, name, memo), then the matching records until the next
    // LoadFirstPage.
    void tbQueryClick();
    // 上传档案: every marked row holding a record to the car-repair record platform; the results
    // are not examined.
    void tbTaxExportClick();
    // 导入: vehicles from Sheet1 of a workbook, each with its owner, contact and service data.
    void tbConversionClick();
    // 过户: the owner change of the current vehicle, then the first page again.
    void tbClientClick();
    // 计划生成: maintenance plans for many cars, then the list again.
    void tbOpenClick();
    // The maintenance plans the filter combo's item lets through.
    void cbxFiltrateChange();
    // "C" the client's and "P" the insurer's settlement of the marked records, dated today;
    // "CF" and "PF" clear it.
    void SettleInsurance(const QString& stamp);
    // The IndexIDs of the marked rows that hold a record, top to bottom.
    QList<qint64> MarkedIndexIDs() const;
    int RecordCount() const;
    // The list column `field` of grid row `row` (1 = the first record).
    QString Cell(const QString& field, int row) const;
    // Link column 0 (the row number), 1 (the IndexID) or 2 (the kind's code) of the row.
    QString LinkCell(int col, int row) const;
    QChar Kind() const { return m_kind; }

private:
    void MainGridKeyDown(int& key);
    int m_module;
    QChar m_kind;
    QString m_rootId;
    QStringList m_fields;
    qint64 m_firstId = 0, m_lastId = 0;
    bool m_search = false;
    QString m_allText, m_codeText, m_nameText, m_barcode, m_standard, m_model, m_supplier, m_memoText;
};

// The keys of a list window's grid: Enter `open`s the current row, Esc closes the window, Insert
// and Delete run 增加 and 删除 when they are enabled. False for any other key.
bool RunListGridKey_QX(int key, QWidget* window, QAction* add, QAction* del, const std::function<void()>& open);

class QMdiArea;
// Opens the list of the kind in `area` (a window of its own without one); null when the kind has
// no list here or its load failed.
TfrmBasicInfo_QX* ShowBasicInfoList_QX(int rightsModule, QChar kind, const QString& rootId, QMdiArea* area);
// The menu items of the auto-repair master data whose lists are built: item name, rights
// module, kind letter.
struct TRepairMenuItem {
    const char* item;
    int module;
    char kind;
};
const std::vector<TRepairMenuItem>& RepairMenuItems();
// Puts the parts goods dialog in place of the goods dialog where the auto-parts goods list opens
// it.
void InstallPartsWareEditor_QX();
// The filter of the maintenance-plan list for the item of "过滤条件：" (0 未实施 ... 4 全部).
QString MaintPlanFilterText(int item);
