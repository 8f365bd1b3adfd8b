#pragma once
// The table a list of TfrmQueryWorkshopList_QX is made from: its title, columns, conditions and
// server call.
#include "repair/queries/uBaseSimpleQueryForm_QX.h"

#include <QtCore/QChar>

#include <cstddef>
#include <utility>
#include <vector>

// A column: caption, field and its note (0 text, 'i' integer, 'q' quantity, 'p' price,
// 'a' amount, 'c' check).
struct TWorkshopColumn {
    const char* caption;
    const char* field;
    char note;
};

// A value of the server call: a condition read by its caption as text ('t') or as an integer
// ('i'), or a fixed empty text ('e') or 0 ('z').
struct TWorkshopArg {
    char kind;
    const char* caption;
};

struct TWorkshopListSpec {
    char mode;
    const char* title;
    std::vector<TWorkshopColumn> columns;
    bool links;
    std::vector<std::pair<const char*, const char*>> conditions;
    int dispId;
    std::vector<TWorkshopArg> args;
};

namespace workshoplists {

// The table of `mode` among a form's tables; null for a mode the form does not serve.
template <size_t N>
const TWorkshopListSpec* byMode(const TWorkshopListSpec (&specs)[N], QChar mode)
{
    for (const TWorkshopListSpec& s : specs)
        if (QLatin1Char(s.mode) == mode)
            return &s;
    return nullptr;
}

// A form of several menu items shown in the mode its item gave.
template <class Form>
Form* showMode(QChar mode, int rightNo)
{
    auto* form = new Form;
    form->Mode = mode;
    return ShowSimpleQueryForm(form, rightNo);
}

} // namespace workshoplists
