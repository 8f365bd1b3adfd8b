#pragma once
// The typed server calls of the opening forms. Each answers the method's result code and, where
// rows are prepared, leaves them in `into`; none shows a message.
#include <QtCore/QString>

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

} // namespace ycb::openings
