#pragma once
// The server calls of the repair queries and statistics: user and company first, the result code
// last. A call the server refuses (a missing right above all) shows the server's text once and
// answers kRepairQueryRefused, which the result-code message passes over silently.
#include <QString>
#include <QVariantList>

class TClientDataSet;

inline constexpr int kRepairQueryRefused = -109;

// Runs the numbered method with GetUserID, `company` and `values`, then pulls the rows prepared
// on QueryProvider into `dataSet` when the result is 0 or more; the result code.
int CallRepairQuery(int dispId, const QVariantList& values, TClientDataSet& dataSet,
                    const QString& company = QString());
// The same without pulling rows (the caller pulls them itself).
int CallRepairQueryOnly(int dispId, const QVariantList& values, const QString& company = QString());
