/*
 * Turns a print run's lookups into named calls on the application server and copies the rows that
 * come back into a print table. Both row lookups share one helper, which makes the call, then
 * pulls the packet, then fills the table; the system value is read straight from the call's
 * returned arguments. A refused call is caught on either path and kept as a line of text until the
 * caller takes the collected lines, which empties the list.
 */
#include "controls/print/SocketPrintServer.h"

#include "core/server/Connection.h"
#include "wire/Packet.h"

namespace {
// Types without a case of their own become Text, so a new wire type prints as text until it is
// added here.
TPrintFieldType typeOf(wire::FieldType t)
{
    switch (t) {
    case wire::FieldType::Integer:
    case wire::FieldType::Float: return TPrintFieldType::Float;
    case wire::FieldType::Blob: return TPrintFieldType::Picture;
    default: return TPrintFieldType::Text;
    }
}
}

int TSocketPrintServer::callForRows(const QString& method, const QVariantList& args, TPrintTable& rows)
{
    rows = TPrintTable();
    int result = -1;
    try {
        const QVariantList back = connection_->AppServer().CallByName(method, args);
        // The last returned argument is the result code. An empty answer counts as -1, and a
        // negative code returns before the pull with the table empty.
        result = back.isEmpty() ? -1 : back.last().toInt();
        if (result < 0)
            return result;
        // Without a packet the result is still non-negative, so a caller must look at the rows as
        // well as the code.
        const std::optional<wire::Packet> packet = connection_->Pull(QStringLiteral("BasicProvider"));
        if (!packet)
            return result;
        for (const wire::Field& f : packet->fields)
            rows.AddField(f.name, typeOf(f.type), f.size);
        for (const QVariantList& r : packet->rows) {
            const int i = rows.AppendRecord();
            // Stops at the shorter of row and field list: surplus values are dropped, missing ones
            // stay unset.
            for (int k = 0; k < r.size() && k < rows.FieldCount(); ++k)
                rows.SetValue(i, k, r[k]);
        }
    } catch (const ServerCallError& e) {
        // A method the server refuses reads as a failed lookup; a broken link goes to the caller.
        noteRefusal(method, e);
        rows = TPrintTable();
        return -1;
    }
    return result;
}

void TSocketPrintServer::noteRefusal(const QString& method, const std::exception& e)
{
    const QString line = method + QStringLiteral("：") + QString::fromUtf8(e.what());
    if (!refusals_.contains(line))
        refusals_ << line;
}

QString TSocketPrintServer::TakeRefusals()
{
    const QString text = refusals_.join(QLatin1Char('\n'));
    refusals_.clear();
    return text;
}

int TSocketPrintServer::PrintQueryBasicInfo(const QString& wareIDs, TPrintTable& rows)
{
    return callForRows(QStringLiteral("PrintQueryBasicInfo"),
                       {QStringLiteral("00000"), QStringLiteral("00000"), QStringLiteral("P"), wareIDs, 0}, rows);
}

int TSocketPrintServer::QuerySingleBasicInfo(const QString& kind, const QString& id, TPrintTable& rows)
{
    if (connection_->Tag == 1)
        return callForRows(QStringLiteral("AccQuerySingleBasicInfo"), {kind, id, 0}, rows);
    return callForRows(QStringLiteral("QuerySingleBasicInfo"),
                       {QStringLiteral("00000"), QString(), kind, id, 0}, rows);
}

bool TSocketPrintServer::GetSystemValue(const QString& name, QString& value)
{
    const QString method = connection_->Tag == 1 ? QStringLiteral("AccGetSystemValue")
                                                 : QStringLiteral("GetSystemValue5000");
    try {
        const QVariantList back = connection_->AppServer().CallByName(method, {name, QString()});
        // The value is the second returned argument; on false the caller's string is left as it
        // was.
        if (back.size() < 2)
            return false;
        value = back[1].toString();
        return true;
    } catch (const ServerCallError& e) {
        noteRefusal(method, e);
        return false;
    }
}
