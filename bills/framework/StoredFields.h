#pragma once
// Fields of a stored bill's data sets as the loaders read them: empty or 0 when the set lacks
// the field.
#include "core/server/ClientDataSet.h"

namespace ycb::bills {

inline int FieldInt(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f ? int(f->AsInteger()) : 0;
}

inline double FieldFloat(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f ? f->AsFloat() : 0.0;
}

} // namespace ycb::bills
