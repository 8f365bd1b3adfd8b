#pragma once
// The filter language of the client dataset, compiled once per filter text and evaluated per row.
#include "wire/Packet.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class FilterExpr {
public:
    // Throws DataSetError for a malformed text or an unknown field.
    static std::unique_ptr<FilterExpr> parse(const QString& text, const QList<wire::Field>& fields);
    bool matches(const QVariantList& row) const;
    // Record `i` of `rows`, reading only the cells the filter names.
    bool matches(const wire::RowSet& rows, qsizetype i) const;

    struct Node;
    ~FilterExpr();

private:
    FilterExpr();
    // The cells of the record being tested: a decoded row, or one record of a row set.
    struct Cells {
        const QVariantList* row = nullptr;
        const wire::RowSet* set = nullptr;
        qsizetype record = 0;
        QVariant value(int field) const { return row ? row->value(field) : set->cell(record, field); }
    };
    QVariant eval(int id, const Cells& row) const;
    std::vector<Node> m_nodes;
    int m_root = -1;
    friend class FilterParser;
};

// Compares two values as the filter compares them: numbers as numbers, date-times as date-times,
// texts as texts; a null equals an empty text or 0 and is below anything else.
int compareFieldValues(const QVariant& a, const QVariant& b);
// The order of an index: as above, except that a null is below every value, so that the order
// is consistent.
int compareForIndex(const QVariant& a, const QVariant& b);
