#pragma once
// The typed server calls of the opening forms. Each answers the method's result code and, where
// rows are prepared, leaves them in `into`; none shows a message.
#include <QtCore/QString>
#include <QtCore/QVariant>

class TClientDataSet;

namespace ycb::openings {

// (1032) one opening balance: a stock line of a goods in a warehouse (and position), or the
// amount of a subject (only `Amount` then, every other value empty or 0).
struct TOpeningBalance {
    QString CompanyID;
    int Mode = 0;        // 0 the entry forms, -1 the import
    int CostingMode = 0; // 0 from the forms and for subjects
    QString AccountID, WareID, ClientID, EmployeeID, StockID, PositionID;
    double Quantity = 0, ReferQuantity = 0, Price = 0, Amount = 0;
    QString BlockNumber, ProduceDate, OverdueDate, GermNumber, InspectNO;
    QString SupplierID, SerialText;
    bool AccountAmount = false; // a subject: quantity, reference quantity and price travel as integer 0
};
int SaveOpeningBalance(const TOpeningBalance& b);
// (1089) the stored quantity, reference quantity and amount of one opening balance.
struct TOpeningFigures {
    double Quantity = 0, ReferQuantity = 0, Amount = 0;
};
TOpeningFigures GetOpeningBalance(const QString& companyId, const QString& accountId, const QString& wareId,
                                  const QString& clientId, const QString& stockId, const QString& positionId);

// (1183) the opening stock list.
struct TOpeningStockQuery {
    QString CompanyID;
    int GridMode = 1;
    QString ClassID, StockID, PositionID;
    bool List = false;
    QString All, Code, Name, Barcode, Standard, Model, Supplier, Memo;
};
int SrvPrepareOpeningStock(TClientDataSet& into, const TOpeningStockQuery& q);

// (1104) the subjects of a kind ('C', 'G', 'Z') with their openings.
int SrvPrepareOpeningAccounts(TClientDataSet& into, const QString& companyId, QChar kind);
// (1142) the trial balance of the openings; (3064) the capital check and (3065) the booking of
// the difference to the paid-in capital, both for the login company.
int SrvOpeningTrialBalance(const QString& companyId);
int SrvCheckOpeningCapital();
int SrvPostCapitalDifference();

// (1188) the consignment openings of kind 1 (consigned out) or 5 (consigned in) of a partner
// ("%" all) in a class.
int SrvPrepareOpeningConsignment(TClientDataSet& into, const QString& companyId, const QString& clientId, int kind,
                                 const QString& classId);
// (1048) one partner's consignment opening of a goods.
struct TConsignmentLine {
    QString CompanyID, WareID, ClientID;
    int Kind = 1;
    double Quantity = 0, ReferQuantity = 0, Amount = 0, CostSumTo = 0, TaxRate = 0, TaxSumTo = 0;
    QString SerialText;
};
int SrvSaveOpeningConsignment(const TConsignmentLine& l);

// Lent, borrowed and repair goods under their pseudo partner IDs. (1130) the rows of the opening
// view ("B") or the stock now ("E"); (1132) one partner's opening lines; (1061) one line goes;
// (1012) one line, under the pseudo partner ID or a save's tag; (1038) the lines of a tag become
// the partner's.
int SrvPrepareLendBorrowStock(TClientDataSet& into, const QString& companyId, int gridMode, const QString& pseudoId, QChar view);
int SrvPrepareLendBorrowLines(TClientDataSet& into, const QString& companyId, const QString& clientId, const QString& pseudoId);
int SrvDeleteLendBorrowLine(const QString& companyId, const QString& clientId, const QString& wareId, const QString& pseudoId);
struct TLendBorrowLine {
    QString CompanyID, ClientID, WareID;
    double Quantity = 0, ReferQuantity = 0;
    QVariant Amount = 0.0, Price = 0.0; // the entry window sends its cell texts
    QString Place;                      // pseudo partner ID or save tag
    QString SerialText;
};
int SrvSaveLendBorrowLine(const TLendBorrowLine& l);
int SrvFinishLendBorrowBill(const QString& companyId, const QString& clientId, const QString& pseudoId, const QString& tag);

// Off-book stock. (1505) the lines of a partner (empty: all); (1506) one line goes; (1507) one
// line, for a partner or under a save's tag; (1508) the lines of a tag become the partner's.
int SrvPrepareOffBookStock(TClientDataSet& into, const QString& companyId, const QString& clientId);
struct TOffBookKey {
    QString ClientID, WareID, StockTypeID, ProduceDate, BlockNumber;
};
int SrvDeleteOffBookLine(const QString& companyId, const TOffBookKey& key);
int SrvSaveOffBookLine(const QString& companyId, const TOffBookKey& key, const QString& place, double quantity, double referQuantity);
int SrvCommitOffBookLines(const QString& companyId, const QString& clientId, const QString& tag);
// A save's tag, unique to the save: at most 25 characters, never a partner's SelfID.
QString NewSaveTag();

} // namespace ycb::openings
