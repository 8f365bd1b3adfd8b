#pragma once
// Grid cells made when first read from the rows a fill saw (the dataset's rows, shared, so they
// stay as they were when the dataset closes or reloads).
#include "controls/grid/CellStore.h"
#include "wire/Packet.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TRowsCellSource : public TGridCellSource {
public:
    // A list that came in two parts: `rows` holds the first, and the first read of a record
    // beyond it takes the whole list's rows (the same fields in the same order) from
    // `fetchWhole`, once.
    mutable std::shared_ptr<const wire::RowSet> rows;
    mutable std::function<std::shared_ptr<const wire::RowSet>()> fetchWhole;

    QString CellText(int sourceCol, int record) const final
    {
        if (rows && record >= rows->size() && fetchWhole)
            if (std::shared_ptr<const wire::RowSet> whole = std::exchange(fetchWhole, {})())
                rows = std::move(whole);
        if (!rows || record < 0 || record >= rows->size() || sourceCol < 0)
            return QString();
        return RecordText(record, sourceCol);
    }

protected:
    // The whole row decoded; a source that reads a field or two reads them alone instead.
    virtual QString RecordText(int record, int sourceCol) const { return RowText(rows->row(record), sourceCol); }
    virtual QString RowText(const QVariantList&, int) const { return QString(); }
    // Field `field` (-1: none) of a record as TField::AsFloat and TField::AsString read it.
    double FieldNumber(int record, int field) const;
    QString FieldText(int record, int field) const;
};

// Each source column is a field of the rows, shown as its own text (a null as empty).
class TFieldTextCellSource final : public TRowsCellSource {
public:
    // The source column of field `field`.
    int AddField(int field)
    {
        fields_.push_back(field);
        return int(fields_.size()) - 1;
    }

protected:
    QString RecordText(int record, int sourceCol) const override;

private:
    std::vector<int> fields_;
};
