#pragma once
// The print data's server calls over the client's server connection, by name, with the rows
// pulled from "BasicProvider". A connection whose Tag is 1 is the accounting server, which
// answers under the Acc names. A refused call reads as a failed lookup and is kept as a refusal
// for the run to report.
#include "controls/print/FormPrint.h"

#include <QStringList>
#include <exception>

class TSocketConnection;

class TSocketPrintServer : public TPrintServer {
public:
    explicit TSocketPrintServer(TSocketConnection* connection) : connection_(connection) {}
    int PrintQueryBasicInfo(const QString& wareIDs, TPrintTable& rows) override;
    int QuerySingleBasicInfo(const QString& kind, const QString& id, TPrintTable& rows) override;
    bool GetSystemValue(const QString& name, QString& value) override;
    QString TakeRefusals() override;

private:
    int callForRows(const QString& method, const QVariantList& args, TPrintTable& rows);
    void noteRefusal(const QString& method, const std::exception& e);
    TSocketConnection* connection_;
    QStringList refusals_;
};
