#pragma once
// TfrmBasicInfoCar_QX: the vehicle dialog. Every value of a vehicle (technical data, owner,
// contact, service, sale, transfers, member data) sits on two-column property grids, ids in the
// twin grids; one picture. A save sends the six groups in one server call, so that a refused
// group leaves nothing of the vehicle stored.
#include "repair/BaseEditForm_QX.h"

#include <QHash>
#include <QVariantList>
#include <vector>

class QLabel;
class QTabWidget;
class QWidget;

// One row of a vehicle grid: caption, the list column that fills it (and is sent under that
// name), an id column kept in the twin grid, the editor and how the value is sent.
struct TCarRowDef {
    const char* caption;
    const char* column;
    const char* idColumn = nullptr;
    const char* idCaption = nullptr;
    char editor = ' '; // ' ' typing, 'L' lookup list, 'S' sex, 'D' date, 'C' check, 'B'/'E' partner/employee picker, 'X' no typing
    char sent = 't';   // 't' text, 'i' integer, 'n' number, 'd' the id, '-' not sent
    const char* list = nullptr;    // lookup list name
    const char* listCol = nullptr; // its column whose text the cell takes
};

// Owner contact data read from the partner record.
struct TClientInfoRecord {
    QString CodeName, LongName, Telephone, MovePhone, Address, EMail, HTTP, Postalcode, Linkman, Faxes;
};

class TfrmBasicInfoCar_QX : public TfrmBaseEditForm_QX {
    Q_OBJECT
public:
    explicit TfrmBasicInfoCar_QX(QWidget* parent = nullptr);
    ~TfrmBasicInfoCar_QX() override;

    QTabWidget* PageControl1;
    QWidget *TabSheetBasic, *TabSheetClient, *TabSheetLinkMan, *TabSheetServe, *TabSheetSell, *TabSheetSale,
        *TabSheetMember, *TabSheetPhoto;
    TStringExGrid *BasicGrid1, *BasicGrid2, *MasterManGrid1, *MasterManGrid2, *LinkManGrid1, *LinkManGrid2,
        *ServiceGrid1, *ServiceGrid2, *ServiceGrid3, *SellGrid1, *SellGrid2, *SaleGrid1, *SaleGrid2, *SaleGrid3,
        *MemberGrid;
    QLabel* imgCar;
    TClientDataSet SQLDataSet;
    QString DefaultPlate;

    void SetupGridColumns() override;
    bool LoadRecord() override;
    bool SaveRecord() override;
    void SetViewOnly() override;
    void FormShow() override;

    // The value of a row (column 1) and of its twin, by grid and row.
    static QString Cell(TStringExGrid* grid, int row);
    static QString TwinCell(TStringExGrid* grid, int row);
    static void SetCell(TStringExGrid* grid, int row, const QString& text);
    static void SetTwinCell(TStringExGrid* grid, int row, const QString& text);

    // The six argument arrays of a save, in the order of the calls.
    std::vector<QVariantList> SaveArguments() const;

    void AllHelperLoadData(QObject* sender, TStringExGrid* grid, TExComboBox* combo);
    void PickerButtonClick(TStringExGrid* grid);
    void GridKeyDown(TStringExGrid* grid, int& key);
    void GridKeyPress(TStringExGrid* grid, QChar& key);
    void GridSelectCell(TStringExGrid* grid, int col, int row);
    void ClampDiscountRate(TStringExGrid* grid);
    bool LoadPartnerContact(const QString& selfId, TClientInfoRecord& record);
    void imgCarClick();
    void imgCarMouseDown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct GridSpec {
        TStringExGrid* grid;
        TGridHelper* helper;
        const std::vector<TCarRowDef>* rows;
    };
    std::vector<GridSpec> m_grids;
    const GridSpec* specOf(const QObject* grid) const;
    TStringExGrid* makeGrid(const char* name, QWidget* parent, const std::vector<TCarRowDef>& rows, int width);
    QVariant argValue(const QString& column, char type) const;
    QByteArray pictureBytes() const;
    QHash<QString, QPair<TStringExGrid*, int>> m_cellOf;  // column -> row; ids lie in the twin
    QHash<QString, bool> m_isId;
    TRepairDropDataSet m_lookup;
};

bool ShowCarEdit(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet);
// The partner's contact data by its SelfID; false when the server could not read it.
bool LoadPartnerContact_QX(const QString& selfId, TClientInfoRecord& record);
