#pragma once
// The small auto-repair records kept on one two-column property sheet: faults and additional
// items. Captions in column 0, values in column 1, ids in the twin grid.
#include "repair/BasicInfoCar_QX.h"

#include <QSet>

class QHBoxLayout;

class TfrmBasicInfoSheet_QX : public TfrmBaseEditForm_QX {
    Q_OBJECT
public:
    TfrmBasicInfoSheet_QX(const QString& caption, std::vector<TCarRowDef> rows, QSet<int> required,
                          QWidget* parent = nullptr);

    TStringExGrid* MainGrid;

    void SetupGridColumns() override;
    bool LoadRecord() override;
    void SetViewOnly() override;
    void FormShow() override;

    QString Value(int row) const { return Value(MainGrid, row); }
    void SetValue(int row, const QString& text) { SetValue(MainGrid, row, text); }
    QString TwinValue(int row) const { return TwinValue(MainGrid, row); }
    void SetTwinValue(int row, const QString& text) { SetTwinValue(MainGrid, row, text); }
    // The same on any grid of the sheet.
    static QString Value(const TStringExGrid* grid, int row);
    static void SetValue(TStringExGrid* grid, int row, const QString& text);
    static QString TwinValue(const TStringExGrid* grid, int row);
    static void SetTwinValue(TStringExGrid* grid, int row, const QString& text);

protected:
    // A further grid beside the first, `width` wide (0: the room left), with its own rows,
    // editors and red captions.
    TStringExGrid* AddSheetGrid(const char* name, std::vector<TCarRowDef> rows, QSet<int> required, int width = 0);
    // Warns with `text` and puts the cursor on the row; false for the caller to return.
    bool RefuseRow(int row, const QString& text) { return RefuseRow(MainGrid, row, text); }
    bool RefuseRow(TStringExGrid* grid, int row, const QString& text);
    QVariant SentValue(int row) const { return SentValue(MainGrid, row); }
    QVariant SentValue(const TStringExGrid* grid, int row) const;
    // The row definitions of a grid of the sheet (empty for another).
    const std::vector<TCarRowDef>& RowsOf(const TStringExGrid* grid) const;
    virtual void MainGridButtonClick(bool byEnter) { Q_UNUSED(byEnter); }
    // A picker row's button, double-click or Enter on any grid; the first grid's go to
    // MainGridButtonClick.
    virtual void GridButtonClick(TStringExGrid* grid, bool byEnter);
    // The choices of a list row ('K').
    virtual QStringList ListChoices(int row) const;
    // Before the cell (col, row) becomes current.
    virtual void MainGridSelectCell(int col, int row)
    {
        LastCol = col;
        LastRow = row;
    }
    // The same on any grid; the first grid's go to MainGridSelectCell.
    virtual void GridSelectCell(TStringExGrid* grid, int col, int row);
    // A key typed into a cell; digit rows take digits, the point and Backspace only.
    virtual void GridKeyPress(TStringExGrid* grid, QChar& key);
    std::vector<TCarRowDef> m_rows;

private:
    struct SheetGrid {
        TStringExGrid* grid;
        TGridHelper* helper;
        std::vector<TCarRowDef> rows;
        QSet<int> required;
    };
    std::vector<SheetGrid> m_grids;
    TStringExGrid* makeSheetGrid(const char* name, TGridHelper* helper, std::vector<TCarRowDef> rows, QSet<int> required,
                                 int width);
    const SheetGrid* sheetOf(const QObject* gridOrHelper) const;
    void HelperLoadData(QObject* sender, TExComboBox* combo);
    QHBoxLayout* m_layout;
    TRepairDropDataSet m_lookup;
};

class TfrmBasicInfoTrouble_QX : public TfrmBasicInfoSheet_QX {
    Q_OBJECT
public:
    explicit TfrmBasicInfoTrouble_QX(QWidget* parent = nullptr);
    bool SaveRecord() override;
};

class TfrmBasicInfoPlusInfo_QX : public TfrmBasicInfoSheet_QX {
    Q_OBJECT
public:
    explicit TfrmBasicInfoPlusInfo_QX(QWidget* parent = nullptr);
    bool LoadRecord() override;
    bool SaveRecord() override;
    // The account picker of row 3; Enter opens it in mode '2'.
    void MainGridButtonClick(bool byEnter) override;
};

// Account kinds: who pays the lines of a repair order, by payer letter.
class TfrmBasicInfoAccountType_QX : public TfrmBasicInfoSheet_QX {
    Q_OBJECT
public:
    explicit TfrmBasicInfoAccountType_QX(QWidget* parent = nullptr);
    bool SaveRecord() override;

protected:
    QStringList ListChoices(int row) const override;
};

// Job allotments: how a job's hours are shared between the main mechanic and three assistants.
class TfrmBasicInfoRepairAllot_QX : public TfrmBasicInfoSheet_QX {
    Q_OBJECT
public:
    explicit TfrmBasicInfoRepairAllot_QX(QWidget* parent = nullptr);
    bool LoadRecord() override;
    bool SaveRecord() override;
    // The repair-item picker of row 2, the employee pickers of the worker rows.
    void MainGridButtonClick(bool byEnter) override;
    // Every share above 100 becomes 100, below 0 becomes 0.
    void ClampShares();

protected:
    void MainGridSelectCell(int col, int row) override;
};

bool ShowRepairAllotEdit_QX(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet);
bool ShowAccountTypeEdit_QX(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet);
bool ShowFaultEdit(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet);
bool ShowPlusItemEdit(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet);
