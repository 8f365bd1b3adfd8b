#pragma once
// The data sets of a bill window's next print, built anew each time: the window keeps the tables
// the sets point into.
#include "controls/print/PrintTypes.h"

#include <memory>
#include <vector>

namespace ycb::bills {

class PrintSetsBuilder {
public:
    PrintSetsBuilder(std::vector<std::shared_ptr<TPrintTable>>& tables, std::vector<TPrintDataSet>& sets)
        : m_tables(tables), m_sets(sets)
    {
        m_tables.clear();
        m_sets.clear();
    }
    // A null table (nothing to print for it) adds no set.
    void operator()(std::unique_ptr<TPrintTable> table, const QString& name)
    {
        if (!table)
            return;
        m_tables.emplace_back(std::move(table));
        m_sets.push_back({m_tables.back().get(), name});
    }

private:
    std::vector<std::shared_ptr<TPrintTable>>& m_tables;
    std::vector<TPrintDataSet>& m_sets;
};

} // namespace ycb::bills
