#pragma once
// The print data's server calls over the client's server connection, by name, with the rows
// pulled from "BasicProvider". A connection whose Tag is 1 is the accounting server, which
// answers under the Acc names.
#include "controls/print/FormPrint.h"

class TSocketConnection;

class TSocketPrintServer : public TPrintServer {
public:
    explicit TSocketPrintServer(TSocketConnection* connection) : connection_(connection) {}
    int PrintQueryBasicInfo(const QString& wareIDs, TPrintTable& rows) override;
    int QuerySingleBasicInfo(const QString& kind, const QString& id, TPrintTable& rows) override;
    bool GetSystemValue(const QString& name, QString& value) override;

private:
    int callForRows(const QString& method, const QVariantList& args, TPrintTable& rows);
    TSocketConnection* connection_;
};
