#pragma once
// The server calls of the repair queries and statistics: user and company first, the result code
// last. A call the server refuses (a missing right above all) shows the server's text once and
// answers kRepairQueryRefused, which the result-code message passes over silently.
#include <QString>
#include <QVariantList>

class TClientDataSet;
class TfrmBaseSimpleQueryForm_QX;

inline constexpr int kRepairQueryRefused = -109;

// Runs the numbered method with GetUserID, `company` and `values`, then pulls the rows prepared
// on QueryProvider into `dataSet` when the result is 0 or more; the result code.
int CallRepairQuery(int dispId, const QVariantList& values, TClientDataSet& dataSet,
                    const QString& company = QString());
// The same without pulling rows (the caller pulls them itself).
int CallRepairQueryOnly(int dispId, const QVariantList& values, const QString& company = QString());
// The same for a list method that may give its first rows alone (the first rows wanted and var the
// whole list's rows before the result): where the window's fill can list rows it has not got, a
// long list comes its first rows first, with the count and the pull of the whole list given to
// `window` (its ListRows and FetchWholeList); otherwise the whole list.
int CallRepairListQuery(TfrmBaseSimpleQueryForm_QX& window, int dispId, const QVariantList& values);
// The rows of the first part: more than a screen, and the rows a window measures its columns on.
int& RepairListFirstRows();
