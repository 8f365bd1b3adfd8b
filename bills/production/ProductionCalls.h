#pragma once
// Typed calls of the production windows: the partner's exchange limit and the production
// templates the server keeps.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

class TClientDataSet;

namespace ycb::production {

// 1113: one template call. Reads pull their rows into `into`; the other operations leave it
// alone. The result code.
struct TemplateCallArgs {
    QString companyId; // empty: the login company
    QString op, part;
    QVariant rowOrTemplate = 0;
    QString wareId, name;
    QVariant number = 0;
    QVariant templateId = 0;
    QString stockId, stockId2;
    double makeQuantity = 0;
    double length = 0, width = 0, height = 0;
    QString color, custom1, custom2, memo;
};
int SrvProductionTemplate(const TemplateCallArgs& a, TClientDataSet* into = nullptr);

// SrvProductionTemplateSave: a template's header with all its component rows in one call, which
// the server keeps whole or not at all. `refusedRow` is the position (from 1) of the row the
// server refused, 0 when the header was refused.
struct TemplateRowArgs {
    int rowId = 0; // the stored row's ID, 0 for a new row
    QString wareId;
    double perSet = 0;
    double length = 0, width = 0, height = 0;
    QString color, custom1, custom2, memo;
};
struct TemplateSaveArgs {
    QString op; // "A" a new template, "W" the template `templateId`
    int templateId = 0;
    QString wareId, name, stockId, stockId2;
    double makeQuantity = 0;
    QList<TemplateRowArgs> rows;
};
struct TemplateSaveResult {
    int code = 0;
    int templateId = 0;
    int refusedRow = 0;
};
TemplateSaveResult SrvProductionTemplateSave(const TemplateSaveArgs& a);


// 1265: the partner's exchange limit on the bill date; 0 without a partner (no call) or when
// the call fails.
double SrvExchangeLimit(const QString& clientId, const QString& billDate, int billType);

} // namespace ycb::production
