/*
 * Turns typed arguments into the positional lists that the server calls take, and reads the
 * results back by position. User and company come from the login, though a template call can name
 * another company. Nothing is kept between calls, so each function stands alone.
 */
#include "bills/production/ProductionCalls.h"

#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

namespace ycb::production {

namespace {
QVariantList templateArgs(const TemplateCallArgs& a)
{
    // Arguments go by position, so inserting or reordering one shifts all that follow.
    return {GetUserID(), a.companyId.isEmpty() ? GetCompanyID() : a.companyId, a.op, a.part, a.rowOrTemplate, a.wareId, a.name,
            a.number, a.templateId, a.stockId, a.stockId2, a.makeQuantity, a.length, a.width, a.height, a.color, a.custom1,
            a.custom2, a.memo, 0};
}
} // namespace

int SrvProductionTemplate(const TemplateCallArgs& a, TClientDataSet* into)
{
    if (into)
        return PullPrepared(*into, QStringLiteral("QueryProvider"), [&] { return ResultCode(CallServer(1113, templateArgs(a))); });
    return ResultCode(CallServer(1113, templateArgs(a)));
}

TemplateSaveResult SrvProductionTemplateSave(const TemplateSaveArgs& a)
{
    QVariantList rows;
    for (const TemplateRowArgs& r : a.rows)
        rows << QVariant(QVariantList{r.rowId, r.wareId, r.perSet, r.length, r.width, r.height, r.color, r.custom1, r.custom2, r.memo});
    const QVariantList reply = CallServerByName(QStringLiteral("SrvProductionTemplateSave"),
                                                {GetUserID(), GetCompanyID(), a.op, a.templateId, a.wareId, a.name, a.stockId,
                                                 a.stockId2, a.makeQuantity, rows, 0, 0, 0});
    // Slots 10 and 11 were sent as the first two trailing zeros; value() yields 0 if the reply is
    // shorter.
    return {ResultCode(reply), reply.value(10).toInt(), reply.value(11).toInt()};
}

double SrvExchangeLimit(const QString& clientId, const QString& billDate, int billType)
{
    if (clientId.trimmed().isEmpty())
        return 0;
    // The 0.0 at index 5 holds the place from which the limit is read.
    const QVariantList r = CallServer(1265, {GetUserID(), GetCompanyID(), clientId, billDate, billType, 0.0, 0});
    return ResultCode(r) >= 0 ? r.value(5).toDouble() : 0;
}

} // namespace ycb::production
