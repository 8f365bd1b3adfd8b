#pragma once
// The auto-repair master-data list of one kind: its records in a grid, added, changed or shown
// in the kind's dialog through OpenBasicInfoEdit_QX. Adding goes on while the dialog saves.
#include "core/forms/BaseForm.h"
#include "core/server/ClientDataSet.h"

#include <vector>

class QAction;
class QToolBar;
class TClientDataSet;
class TStringExGrid;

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
    QAction *tbAdd, *tbEdit, *tbRefresh, *tbTaxExport, *tbExit;
    TStringExGrid* MainGrid;
    TClientDataSet BasicDataSet;

    // Loads the records; false after a failure it has reported.
    bool LoadList();
    void tbAddClick();
    void tbEditClick();
    // 上传档案: every marked row holding a record to the car-repair record platform; the results
    // are not examined.
    void tbTaxExportClick();
    int RecordCount() const;
    // The list column `field` of grid row `row` (1 = the first record).
    QString Cell(const QString& field, int row) const;
    QChar Kind() const { return m_kind; }

private:
    int m_module;
    QChar m_kind;
    QString m_rootId;
    QStringList m_fields;
};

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
