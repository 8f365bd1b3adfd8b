#pragma once
// The drug supervision codes (电子监管码) of one bill as the supervision XML document, and its
// upload to the supervision platform through the supervision bureau service.
#include <QtCore/QList>
#include <QtCore/QString>

class TClientDataSet;

// One code row of a supervision document.
struct TSupervisionRow {
    QString BillID, BillNumber, BillDate, Person, CorpID, Status, Code;
    int BillType = 0;
    bool Retail = false;
};

// The code of a bill kind in the document ("102" a purchase receipt ...; empty for other types).
QString SupervisionBillCode(int billType, bool retail, const QString& status);
// The document of the rows: one Event per run of rows with the same bill number.
QString BuildSupervisionXml(const QList<TSupervisionRow>& rows);
// Sends a document to the platform: true when it accepted it; `message` holds what it said (or
// the service's own failure text).
bool SendSupervisionDocument(const QString& document, QString& message);
// Fetches the bill's codes into `dataSet` and builds its document; false when it has none.
bool BuildBillSupervisionXml(TClientDataSet& dataSet, int billId, int billType, QString& document);
// The bill and its codes marked uploaded.
void MarkBillSupervisionUploaded(int billType, int billId);
// Sends the bill's document: 1 when the platform accepted it, -1 otherwise; `message` always
// holds the text to show.
int UploadBillSupervisionCodes(TClientDataSet& dataSet, int billId, int billType, QString& message);
