#pragma once
// What the department and area sales statistics share: the pull of a named report method.
#include <QtCore/QString>
#include <QtCore/QVariantList>

class TClientDataSet;

// Calls the named method with `args` (the var result last) and, when ShowResultCodeMessage accepts
// the result, pulls the prepared rows of `provider` into `dataSet`; a refusal of the server is
// told and leaves the dataset closed.
bool SalesStatPull(const QString& method, const QVariantList& args, TClientDataSet& dataSet, const QString& provider);
