#pragma once
// TfrmQueryWareStockBlock: the stock batches of one goods in one warehouse (and position), with
// expired and nearly expired batches coloured. A bill line chooses the batch it takes out of
// stock; the stock queries only look; the opening stock edits the opening batches (mode 'W').
// Choosing a batch while another expires earlier asks first.
#include "forms/BaseForm.h"
#include "bills/entry/EntryCalls.h"
#include "core/server/ClientDataSet.h"

class QAction;
class QLabel;
class QToolBar;
class TStringExGrid;
struct TWareJobValues;

// The batch chosen in the list. WareOrder -1: nothing chosen; -9999: a batch without order
// number (entered by hand, or of the collected-on-behalf kind).
struct TStockBlockRecord {
    int WareOrder = -1;
    QString BlockNumber, ProduceDate, OverdueDate, GermNumber, InspectNO;
    double Price = 0, Quantity = 0;
    QString StockID, PositionID, SupplierID;
    double FigureLength = 0, FigureWidth = 0, FigureHeight = 0;
    QString FigureColor;
};

class TfrmQueryWareStockBlock : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmQueryWareStockBlock(QWidget* parent = nullptr);

    QLabel *PName_Label = nullptr, *WareInfo_Label = nullptr, *KName_Label = nullptr, *Ktype_Label = nullptr,
           *Label1 = nullptr, *Pos_Label = nullptr, *lblProducingArea = nullptr, *ProducingArea_Label = nullptr;
    QToolBar* Toolbar = nullptr;
    QAction *tbSelect = nullptr, *tbAdd = nullptr, *tbEdit = nullptr, *tbDel = nullptr, *tbGraph = nullptr,
            *tbExit = nullptr;
    TStringExGrid* MainGrid = nullptr;
    TClientDataSet QueryDataSet;

    QString WareID, StockID, PositionID, Partner, CompanyID, BlockTable, WareName;
    int CostingMode = 0;
    QChar Mode = QLatin1Char('S'), Kind = QLatin1Char('G');
    TStockBlockRecord Result;
    bool Chosen = false;

    // Header, columns and toolbar for the stored arguments.
    void SetupWindow();
    // Fills the grid from the server; a failing call raises to the caller.
    bool LoadBlocks();
    // 确定, a double click or Enter in the choosing modes.
    void tbSelectClick();
    // 增加 (Insert) in mode 'A': a new batch entered in the batch line dialog goes into the
    // current row and is chosen at once. In mode 'W' it goes into the first free row, and the
    // opening batches are saved and listed again.
    void tbAddClick();
    // Mode 'W': 修改 (also a double click or Enter) changes the current batch in the batch line
    // dialog, 删除 (Delete) removes it after asking; both save the opening batches.
    void tbEditClick();
    void tbDelClick();
    // Mode 'W': the marked rows become the goods' opening batches (false when the server refused
    // one, which is then told); the list is loaded again unless the refusal says otherwise.
    bool SaveBlocks();

private:
    void setupColumns();
    bool editsOpening() const { return Mode == QLatin1Char('W') && batchKind(); }
    bool ownCompany();
    // The batch line dialog's values into a row.
    void putJobValues(int row, const TWareJobValues& v);
    TWareJobValues rowJobValues(int row) const;
    ycb::entry::TOpeningLine openingLine(int row) const;
    bool batchKind() const { return Kind != QLatin1Char('D'); }
};

// The batch list of a goods (kind 'G' stock, 'I' opening stock, 'D' collected or paid on
// behalf of a partner) in mode 'S' choose, 'A' choose or enter, 'R' view, 'W' edit the opening
// batches. Costing method 0
// (weighted average) shows nothing. True when a batch was chosen; the record holds it.
bool SelectWareStockBlock(const QString& wareId, const QString& stockId, const QString& positionId,
                          const QString& partner, int costingMode, QChar mode, QChar kind, const QString& companyId,
                          TStockBlockRecord& block);
