#pragma once
// TfrmSelectPrePrice: the two pickers of a bill line on one window, the preset price of the
// line's unit (kind 1, SelectWarePrePrice) and the unit itself with all its prices (kind 2,
// SelectWareUnit). Kind 1 also edits the names of its price kinds, kept in the client ini.
#include "forms/BaseForm.h"
#include "core/server/ClientDataSet.h"

class QAction;
class QMenu;
class QPushButton;
class TStringExGrid;

class TfrmSelectPrePrice : public TfrmBaseForm {
    Q_OBJECT
public:
    // kind 1 price kinds, 2 units; names mode: the price-kind names are edited in the grid.
    explicit TfrmSelectPrePrice(int kind, bool namesMode = false, QWidget* parent = nullptr);

    TStringExGrid* MainGrid = nullptr;
    QPushButton *Btn_OK = nullptr, *Btn_Cancel = nullptr, *bbCalcPrice = nullptr;
    QMenu* GridMenu = nullptr;
    QAction *mnEditPriceName = nullptr, *mnDefPriceName = nullptr;
    TClientDataSet QueryDataSet;

    int Kind = 1;
    bool NamesMode = false;
    bool PriceComputed = false;
    int BillType = 0;
    QString WareID, ClientID, StockID, UnitID, UnitName, BarCode;
    double Rate = 1;
    int UnitNo = 0;
    int InitRow = 0;
    double InPrice = 0; // the line's price per base unit (unit picker)
    double Price = 0, RetailPrice = 0, CostPrice = 0;

    // Kind 1: the 23 price kinds with the prices of one unit.
    void BuildPriceList();
    void LoadPriceList();
    void ReadPriceNames();
    // Kind 2: one row per unit.
    void BuildUnitList();
    void LoadUnitList();
    void FocusInitRow();

    // OK on the current row; "计算单价" of the unit picker.
    void Btn_OKClick();
    void bbCalcPriceClick();
    void mnEditPriceNameClick();
    void mnDefPriceNameClick();

private:
    void keyOnGrid(int& key);
};

// The price of a price kind chosen for the line's goods and unit; false when none was chosen
// or the goods ID is empty.
bool SelectWarePrePrice(const QString& wareId, const QString& stockId, const QString& unitId, int initRow,
                        double& price);
// The unit chosen for a line's goods with its price by bill type and price levels (and, with
// price tracking, the partner's last price); false when none was chosen.
bool SelectWareUnit(int billType, const QString& wareId, const QString& clientId, int& unitNo, QString& unitId,
                    QString& unitName, double& rate, double& price, double& retailPrice, double& costPrice,
                    QString& barcode);
