#pragma once
// Cell texts of the string grid, column by column. Each column keeps its texts in one UTF-16
// pool with an (offset, length) slot per physical row; a row map turns row positions into
// physical rows, so that moving, inserting and sorting rows touch only the map. A column
// scan (footer totals, sort keys) then reads one contiguous slot array.
// A column may also take its texts from a cell source: such cells are made the first time they
// are read and kept; a write replaces them. A made text is never moved, so a read leaves every
// view taken before it valid.
// A row given a record while the store has a source waits in each sourced column without its
// slots being written: a slot never written reads as waiting there. The slot arrays come zeroed
// from the allocator, so the slots of a long list that is never shown take no memory.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

// Makes the texts of cells on demand: `sourceCol` is what the store's column was given,
// `record` what its row was given.
class TGridCellSource {
public:
    virtual ~TGridCellSource() = default;
    virtual QString CellText(int sourceCol, int record) const = 0;
};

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

    // --- texts made on demand
    // A new source first makes every cell still waiting for the old one.
    void SetSource(std::shared_ptr<const TGridCellSource> source);
    const TGridCellSource* Source() const { return source_.get(); }
    // The column reads its cells from `sourceCol` of the source (-1: it holds only written texts).
    void SetColumnSource(int col, int sourceCol);
    // The row's cells come from `record`: each cell of a sourced column is replaced by one that
    // waits to be made.
    void SetRowRecord(int row, int record);
    // The same for the rows from `firstRow` on, one record each, a column at a time.
    void SetRowRecords(int firstRow, const std::vector<int>& records);
    // Cells still waiting to be made (a scan over the slots).
    int PendingCells() const;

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
            if (p == skip)
                continue;
            if (s.off >= kMadeBit || (s.untouched() && c.sourceCol >= 0 && sourced_[p])) {
                // A scan makes no texts to keep: a total needs each once.
                if (s.off == kPending || s.untouched()) {
                    const QString t = source_->CellText(c.sourceCol, record_[p]);
                    if (!t.isEmpty())
                        f(QStringView(t));
                } else {
                    f(QStringView(c.madeText(s.off), qsizetype(s.len)));
                }
                continue;
            }
            if (s.len == 0)
                continue;
            f(QStringView(pool + s.off, qsizetype(s.len)));
        }
    }

private:
    // An offset from kMadeBit on names a made text (kMadeBit + its place in the made chunks);
    // kPending a cell waiting to be made from the source.
    static constexpr uint32_t kMadeBit = 0x80000000u;
    static constexpr uint32_t kPending = 0xFFFFFFFFu;
    // An offset of kWritten with no length: a cell written or made empty, which never waits.
    static constexpr uint32_t kWritten = 1;
    struct Slot {
        uint32_t off = 0;
        uint32_t len = 0;
        bool untouched() const { return off == 0 && len == 0; }
    };
    // Zeroed memory for the slot arrays, whose elements start as zero bytes: growing an array
    // leaves its new slots as the allocator gave them. The arrays only ever grow.
    template <class T>
    struct ZeroedAllocator {
        using value_type = T;
        ZeroedAllocator() = default;
        template <class U>
        ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
        T* allocate(size_t n)
        {
            if (void* p = std::calloc(n, sizeof(T)))
                return static_cast<T*>(p);
            throw std::bad_alloc();
        }
        void deallocate(T* p, size_t) noexcept { std::free(p); }
        template <class U>
        void construct(U*) noexcept {}
        template <class U, class... A>
        void construct(U* p, A&&... a)
        {
            ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
        }
        bool operator==(const ZeroedAllocator&) const noexcept { return true; }
    };
    struct Column {
        std::vector<Slot, ZeroedAllocator<Slot>> cells; // by physical row
        std::vector<char16_t> pool;    // texts
        size_t garbage = 0;            // characters no slot refers to any more
        std::unordered_map<uint32_t, void*> objects;
        // Texts made from the source, packed into chunks that never move (a view of one stays
        // valid): a made cell costs its characters, not a string object of its own.
        std::vector<std::unique_ptr<char16_t[]>> made;
        size_t madeUsed = 0;           // characters used in the last chunk
        static constexpr uint32_t kChunk = 4096;
        const char16_t* madeText(uint32_t off) const
        {
            const uint32_t at = off - kMadeBit;
            return made[at / kChunk].get() + at % kChunk;
        }
        uint32_t addMade(QStringView t);
        int sourceCol = -1;
    };
    void compact(Column& c);
    // The cell waits to be made: marked so, or never written in a sourced column of a row
    // given its record with a source.
    bool waiting(const Column& c, uint32_t p) const
    {
        const Slot s = c.cells[p];
        return s.off == kPending || (s.untouched() && c.sourceCol >= 0 && sourced_[p]);
    }
    void make(Column& c, uint32_t p) const;
    void makeAll();
    void clearPhysicalRow(uint32_t p);

    std::shared_ptr<const TGridCellSource> source_;
    std::vector<int32_t> record_;     // by physical row; -1 without one

    std::vector<std::unique_ptr<Column>> cols_;
    std::vector<uint32_t> rowMap_;    // position -> physical row
    std::vector<uint8_t> written_;    // by physical row; 0: every slot of the row untouched
    std::vector<uint8_t> sourced_;    // by physical row: its record was given with a source
    std::vector<uint32_t> free_;      // physical rows no position uses
    size_t physRows_ = 0;
};
