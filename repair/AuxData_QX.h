#pragma once
// 辅助资料: the small lookup lists (car series, work types, plate prefixes ...) whose columns the
// server describes. The list window shows the pages, the lists of the chosen page and the records
// of the chosen list; a record is kept in a form of one row per field, its editor chosen by the
// field's type (text, number, yes/no, fixed choice, master-data or auto-repair pick, a value from
// another lookup list).
#include "forms/BaseQueryForm.h"
#include "core/server/ClientDataSet.h"
#include "repair/BaseEditForm_QX.h"

class QButtonGroup;
class QGroupBox;

class TfrmSimpleBasicInfo : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmSimpleBasicInfo(int rightsModule, QWidget* parent = nullptr);
    ~TfrmSimpleBasicInfo() override;

    QGroupBox* rgClass;
    QButtonGroup* PageButtons;
    TStringExGrid* ClassGrid;
    QAction *tbAdd, *tbEdit, *tbDel, *tbExit;
    TClientDataSet BasicDataSet; // the records of the list shown
    TClientDataSet FieldDataSet; // its field definitions

    // The table list and the pages; false when the server refused the tables.
    bool Open();
    void rgClassClick();
    // The fields and records of the list chosen in ClassGrid.
    void LoadSelectedTable();
    QString CurrentTable() const;
    void tbAddClick() { RunAuxCommand(QLatin1Char('A')); }
    void tbEditClick() { RunAuxCommand(QLatin1Char('M')); }
    void tbDelClick() { RunAuxCommand(QLatin1Char('D')); }
    int RecordCount() const { return BasicDataSet.Active() ? BasicDataSet.RecordCount() : 0; }

    void OpenRow() override;
    void ClassUp() override { close(); }

private:
    bool LoadAuxFields(const QString& table);
    bool LoadAuxRows(const QString& table);
    void RunAuxCommand(QChar op);
    bool DeleteRecord(int row);
    void PostLoad();
    bool m_readOnly = false;
};

class TfrmBasicInfoSimple_QX : public TfrmBaseEditForm_QX {
    Q_OBJECT
public:
    explicit TfrmBasicInfoSimple_QX(QWidget* parent = nullptr);

    TStringExGrid* MainGrid;
    QString TableName;
    TClientDataSet* FieldDataSet = nullptr;

    void SetupGridColumns() override;
    bool LoadRecord() override;
    bool SaveRecord() override;
    void SetViewOnly() override;
    void FormShow() override;

    QString Value(int row) const;
    void SetValue(int row, const QString& text);
    int FieldType(int row) const;

private:
    void PickLinkedValue();
    void MainHelperLoadData(TExComboBox* combo);
    QString Twin(int col, int row) const;
    TRepairDropDataSet m_lookup;
    TClientDataSet m_linkFields;
};

// Opens the form over record `recNo` of `records` (0: none) by the operation letter; whether it
// saved.
bool EditAuxRecord(int recNo, int copyFlag, QChar op, const QString& table, TClientDataSet* fields,
                   TClientDataSet* records);
// The menu's 辅助资料 (module 336), as an MDI child.
TfrmSimpleBasicInfo* ShowSimpleBasicInfo(int rightsModule);
