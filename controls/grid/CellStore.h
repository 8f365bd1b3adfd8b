#pragma once
// Cell texts of the string grid, column by column. Each column keeps its texts in one UTF-16
// pool with an (offset, length) slot per physical row; a row map turns row positions into
// physical rows, so that moving, inserting and sorting rows touch only the map. A column
// scan (footer totals, sort keys) then reads one contiguous slot array.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CellStore {
public:
    int ColCount() const { return int(cols_.size()); }
    int RowCount() const { return int(rowMap_.size()); }
    void SetColCount(int n);
    void SetRowCount(int n);

    QStringView View(int col, int row) const;
    QString Text(int col, int row) const { return View(col, row).toString(); }
    void SetText(int col, int row, QStringView text);
    void* Object(int col, int row) const;
    void SetObject(int col, int row, void* obj);
    // True once any cell of the row was written (clearing does not undo it).
    bool RowWritten(int row) const;
    void ClearRow(int row);
    void ClearAll();
    // Clears every row from first on; the text pools keep their capacity for a reload.
    void ClearRowsFrom(int first);

    void MoveRow(int from, int to);
    void MoveCol(int from, int to);
    // Rows first..first+order.size()-1 take the rows at first+order[i] (a permutation).
    void PermuteRows(int first, const std::vector<int>& order);
    void ReserveRows(int n);

    size_t MemoryBytes() const;

    // Calls f with the text of every non-empty cell of the column in the rows from 1 on, in
    // storage order: a total does not depend on the row order, and the scan stays sequential.
    template <class F>
    void ScanFromRow1(int col, F&& f) const
    {
        if (col < 0 || col >= int(cols_.size()) || rowMap_.empty())
            return;
        const Column& c = *cols_[size_t(col)];
        const uint32_t skip = rowMap_[0];
        const char16_t* pool = c.pool.data();
        for (size_t p = 0; p < c.cells.size(); ++p) {
            const Slot s = c.cells[p];
            if (s.len == 0 || p == skip)
                continue;
            f(QStringView(pool + s.off, qsizetype(s.len)));
        }
    }

private:
    struct Slot {
        uint32_t off = 0;
        uint32_t len = 0;
    };
    struct Column {
        std::vector<Slot> cells;       // by physical row
        std::vector<char16_t> pool;    // texts
        size_t garbage = 0;            // characters no slot refers to any more
        std::unordered_map<uint32_t, void*> objects;
    };
    void compact(Column& c);
    uint32_t newPhysicalRow();

    std::vector<std::unique_ptr<Column>> cols_;
    std::vector<uint32_t> rowMap_;    // position -> physical row
    std::vector<uint8_t> written_;    // by physical row
    std::vector<uint32_t> free_;      // physical rows no position uses
    size_t physRows_ = 0;
};
