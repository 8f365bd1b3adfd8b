/*
 * Stores grid cells by column under fixed physical row numbers and reaches them through a map from
 * row position to physical row. A write goes to the column's text pool; a cell waiting for the
 * source is made on its first read and kept in chunks that do not move. The offset in a slot tells
 * these cases apart, so it is checked before characters are counted as pool garbage. Cells wait
 * only if their row got its record while a source was set. Removed rows go to a free list for
 * reuse.
 */
#include "controls/grid/CellStore.h"

#include <algorithm>
#include <cstring>
#include <utility>

void CellStore::SetColCount(int n)
{
    n = std::max(n, 0);
    while (int(cols_.size()) > n)
        cols_.pop_back();
    while (int(cols_.size()) < n) {
        auto c = std::make_unique<Column>();
        c->cells.resize(physRows_);
        cols_.push_back(std::move(c));
    }
}

void CellStore::ReserveRows(int n)
{
    for (auto& c : cols_)
        c->cells.reserve(size_t(n));
    rowMap_.reserve(size_t(n));
    written_.reserve(size_t(n));
    sourced_.reserve(size_t(n));
    record_.reserve(size_t(n));
}

void CellStore::clearPhysicalRow(uint32_t p)
{
    // A cleared cell of a row with a record stays empty: untouched, it would wait again.
    const Slot cleared = sourced_[p] ? Slot{kWritten, 0} : Slot();
    for (auto& c : cols_) {
        Slot& s = c->cells[p];
        if (s.off < kMadeBit)
            c->garbage += s.len;
        s = cleared;
        c->objects.erase(p);
    }
}

void CellStore::SetRowCount(int n)
{
    n = std::max(n, 0);
    while (int(rowMap_.size()) > n) {
        const uint32_t p = rowMap_.back();
        rowMap_.pop_back();
        // The flag goes first: clearPhysicalRow would otherwise leave kWritten slots. A reused row
        // counts as never written, so SetRowRecord would not mark its slots, and with kWritten in
        // them they would not wait.
        sourced_[p] = 0;
        clearPhysicalRow(p);
        record_[p] = -1;
        written_[p] = 0;
        free_.push_back(p);
    }
    // The row freed last comes back first. With an unmoved map, cutting 5 rows to 3 frees physical
    // rows 4 and then 3; growing again gives position 3 row 3 and position 4 row 4.
    while (int(rowMap_.size()) < n && !free_.empty()) {
        rowMap_.push_back(free_.back());
        free_.pop_back();
    }
    if (int(rowMap_.size()) < n) {
        // Every physical array grown once to its new size: row by row, a list of a hundred
        // thousand rows moved each column's slots a dozen times into fresh memory.
        const size_t first = physRows_, target = physRows_ + (size_t(n) - rowMap_.size());
        for (auto& c : cols_)
            c->cells.resize(target);
        written_.resize(target, 0);
        sourced_.resize(target, 0);
        record_.resize(target, -1);
        rowMap_.reserve(size_t(n));
        for (size_t p = first; p < target; ++p)
            rowMap_.push_back(uint32_t(p));
        physRows_ = target;
    }
}

QStringView CellStore::View(int col, int row) const
{
    if (col < 0 || col >= int(cols_.size()) || row < 0 || row >= int(rowMap_.size()))
        return QStringView();
    Column& c = *cols_[size_t(col)];
    const uint32_t p = rowMap_[size_t(row)];
    if (waiting(c, p))
        make(c, p);
    // Read after make, which fills in the slot. A view into the pool is good only until the next
    // write to the column, which may overwrite, grow or compact the pool.
    const Slot s = c.cells[p];
    if (s.len == 0)
        return QStringView();
    if (s.off >= kMadeBit)
        return QStringView(c.madeText(s.off), qsizetype(s.len));
    return QStringView(c.pool.data() + s.off, qsizetype(s.len));
}

void CellStore::make(Column& c, uint32_t p) const
{
    Slot& s = c.cells[p];
    const QString t = source_ ? source_->CellText(c.sourceCol, record_[p]) : QString();
    // An empty answer is stored as kWritten, so the source is not asked for the cell again.
    if (t.isEmpty()) {
        s = Slot{kWritten, 0};
        return;
    }
    s.off = c.addMade(t);
    s.len = uint32_t(t.size());
}

uint32_t CellStore::Column::addMade(QStringView t)
{
    // A text longer than a chunk has a chunk of its own, which the next text does not share.
    const size_t n = size_t(t.size());
    if (made.empty() || madeUsed + n > kChunk) {
        made.emplace_back(new char16_t[std::max<size_t>(n, kChunk)]);
        madeUsed = 0;
    }
    // Each chunk takes 4096 places in the numbering: with two chunks before it and 100 characters
    // used, a text gets kMadeBit + 8292, which madeText splits back into chunk 2, character 100. A
    // long text starts its chunk at 0, so the split still finds it.
    const uint32_t off = kMadeBit + uint32_t((made.size() - 1) * kChunk + madeUsed);
    std::copy_n(reinterpret_cast<const char16_t*>(t.utf16()), n, made.back().get() + madeUsed);
    madeUsed += n;
    return off;
}

void CellStore::makeAll()
{
    for (auto& c : cols_)
        for (uint32_t p = 0; p < uint32_t(c->cells.size()); ++p)
            if (waiting(*c, p))
                make(*c, p);
}

void CellStore::SetSource(std::shared_ptr<const TGridCellSource> source)
{
    // The old source has to answer first, since waiting slots do not remember which source they
    // belong to. Rows already given records keep these texts and do not read the new source until
    // they get a record again.
    if (source_)
        makeAll();
    source_ = std::move(source);
}

void CellStore::SetColumnSource(int col, int sourceCol)
{
    if (col < 0 || col >= int(cols_.size()))
        return;
    Column& c = *cols_[size_t(col)];
    // Untouched slots of rows with records wait only while the column has a source: what they
    // were when the records came is written out before that changes.
    // A list being filled names its columns' sources before any row has a record: nothing waits
    // then, and one quick look over the flags spares a walk through every slot of the column.
    if ((c.sourceCol >= 0) != (sourceCol >= 0) && !sourced_.empty()
        && std::memchr(sourced_.data(), 1, sourced_.size())) {
        const Slot was = c.sourceCol >= 0 ? Slot{kPending, 0} : Slot{kWritten, 0};
        for (size_t p = 0; p < sourced_.size(); ++p)
            if (sourced_[p] && c.cells[p].untouched())
                c.cells[p] = was;
    }
    // Going from one source column to another marks no slot: cells still waiting read the new
    // column, and those already made keep their text.
    c.sourceCol = sourceCol;
}

void CellStore::SetRowRecord(int row, int record)
{
    if (row < 0 || row >= int(rowMap_.size()))
        return;
    const uint32_t p = rowMap_[size_t(row)];
    record_[p] = record;
    if (!source_ || record < 0)
        return;
    sourced_[p] = 1;
    // A row never written has every slot untouched: it waits in the sourced columns as it is.
    if (!std::exchange(written_[p], uint8_t(1)))
        return;
    // A second record for the same row comes here even if no text was written in between, because
    // the first call set the flag. Objects are left alone.
    for (auto& c : cols_) {
        if (c->sourceCol < 0)
            continue;
        Slot& s = c->cells[p];
        if (s.off < kMadeBit)
            c->garbage += s.len;
        s.off = kPending;
        s.len = 0;
    }
}

void CellStore::SetRowRecords(int firstRow, const std::vector<int>& records)
{
    if (firstRow < 0 || firstRow >= int(rowMap_.size()))
        return;
    const size_t n = std::min(records.size(), rowMap_.size() - size_t(firstRow));
    const uint32_t* rows = rowMap_.data() + firstRow;
    // Rows written before are marked waiting slot by slot; the others wait untouched, as a
    // fill's fresh rows do.
    std::vector<uint32_t> rewritten;
    for (size_t k = 0; k < n; ++k) {
        const uint32_t p = rows[k];
        record_[p] = records[k];
        if (!source_ || records[k] < 0)
            continue;
        sourced_[p] = 1;
        if (std::exchange(written_[p], uint8_t(1)))
            rewritten.push_back(p);
    }
    if (rewritten.empty())
        return;
    // Column by column: a hundred thousand rows by row touched every column's slots in turn.
    for (auto& c : cols_) {
        if (c->sourceCol < 0)
            continue;
        Slot* cells = c->cells.data();
        for (const uint32_t p : rewritten) {
            Slot& s = cells[p];
            if (s.off < kMadeBit)
                c->garbage += s.len;
            s.off = kPending;
            s.len = 0;
        }
    }
}

int CellStore::PendingCells() const
{
    int n = 0;
    for (const auto& c : cols_)
        for (uint32_t p = 0; p < uint32_t(c->cells.size()); ++p)
            n += waiting(*c, p);
    return n;
}

void CellStore::SetText(int col, int row, QStringView text)
{
    if (col < 0 || col >= int(cols_.size()) || row < 0 || row >= int(rowMap_.size()))
        return;
    Column& c = *cols_[size_t(col)];
    const uint32_t p = rowMap_[size_t(row)];
    written_[p] = 1;
    Slot& s = c.cells[p];
    if (s.off >= kMadeBit)
        s = Slot();  // a made or waiting cell is replaced, never written into
    const uint32_t len = uint32_t(text.size());
    // Turning "hello" into "hi" overwrites 2 characters and adds 3 to the garbage. A later text of
    // 4 characters goes to the end of the pool, since the length kept is 2.
    if (len <= s.len) {
        // Rewrites in place; a shorter text leaves its tail unused.
        if (len)
            std::memcpy(c.pool.data() + s.off, text.utf16(), len * sizeof(char16_t));
        c.garbage += s.len - len;
        s.len = len;
        // Offset 0 with length 0 would read as untouched, and in a sourced column the emptied cell
        // could wait again.
        if (len == 0)
            s.off = kWritten;
        return;
    }
    c.garbage += s.len;
    s.off = uint32_t(c.pool.size());
    s.len = len;
    c.pool.insert(c.pool.end(), reinterpret_cast<const char16_t*>(text.utf16()),
                  reinterpret_cast<const char16_t*>(text.utf16()) + len);
    // A pool of 10000 characters is packed at 5001 of garbage, not at 5000. The fixed limit spares
    // small pools a copy that would gain little.
    if (c.garbage > 4096 && c.garbage > c.pool.size() / 2)
        compact(c);
}

void CellStore::compact(Column& c)
{
    std::vector<char16_t> pool;
    pool.reserve(c.pool.size() - c.garbage + 16);
    for (Slot& s : c.cells) {
        if (s.len == 0 || s.off >= kMadeBit)
            continue;
        const uint32_t off = uint32_t(pool.size());
        pool.insert(pool.end(), c.pool.begin() + s.off, c.pool.begin() + s.off + s.len);
        s.off = off;
    }
    c.pool.swap(pool);
    c.garbage = 0;
}

void* CellStore::Object(int col, int row) const
{
    if (col < 0 || col >= int(cols_.size()) || row < 0 || row >= int(rowMap_.size()))
        return nullptr;
    const auto& objs = cols_[size_t(col)]->objects;
    const auto it = objs.find(rowMap_[size_t(row)]);
    return it == objs.end() ? nullptr : it->second;
}

void CellStore::SetObject(int col, int row, void* obj)
{
    if (col < 0 || col >= int(cols_.size()) || row < 0 || row >= int(rowMap_.size()))
        return;
    const uint32_t p = rowMap_[size_t(row)];
    // The slot is not touched, so a waiting cell goes on waiting. A null object removes the entry
    // but marks the row as written too.
    written_[p] = 1;
    if (obj)
        cols_[size_t(col)]->objects[p] = obj;
    else
        cols_[size_t(col)]->objects.erase(p);
}

bool CellStore::RowWritten(int row) const
{
    return row >= 0 && row < int(rowMap_.size()) && written_[rowMap_[size_t(row)]];
}

void CellStore::ClearRow(int row)
{
    if (row < 0 || row >= int(rowMap_.size()))
        return;
    clearPhysicalRow(rowMap_[size_t(row)]);
}

void CellStore::ClearAll()
{
    for (auto& c : cols_) {
        // Untouched slots do not wait afterwards because the sourced flags are cleared as well.
        // Row order, counts, written flags and the source stay.
        std::fill(c->cells.begin(), c->cells.end(), Slot());
        c->pool.clear();
        c->garbage = 0;
        c->objects.clear();
        c->made.clear();
        c->madeUsed = 0;
    }
    std::fill(record_.begin(), record_.end(), -1);
    std::fill(sourced_.begin(), sourced_.end(), uint8_t(0));
}

void CellStore::ClearRowsFrom(int first)
{
    first = std::max(first, 0);
    for (auto& c : cols_) {
        // Kept texts are gathered in row order, made ones included: they have to move to the pool
        // because the chunks are dropped below. Views taken earlier from this column end here.
        std::vector<char16_t> keep;
        for (int r = 0; r < first && r < int(rowMap_.size()); ++r) {
            Slot& s = c->cells[rowMap_[size_t(r)]];
            if (s.len == 0)
                continue;  // an empty or a waiting cell
            const uint32_t off = uint32_t(keep.size());
            if (s.off >= kMadeBit) {
                const char16_t* t = c->madeText(s.off);
                keep.insert(keep.end(), t, t + s.len);
            } else {
                keep.insert(keep.end(), c->pool.begin() + s.off, c->pool.begin() + s.off + s.len);
            }
            s.off = off;
        }
        for (size_t r = size_t(first); r < rowMap_.size(); ++r) {
            c->cells[rowMap_[r]] = Slot();
            c->objects.erase(rowMap_[r]);
        }
        // Clearing and inserting reuses the allocation, where a swap with keep would give it up.
        c->pool.clear();
        c->pool.insert(c->pool.end(), keep.begin(), keep.end());
        c->garbage = 0;
        c->made.clear();
        c->madeUsed = 0;
    }
    for (size_t r = size_t(first); r < rowMap_.size(); ++r) {
        record_[rowMap_[r]] = -1;
        sourced_[rowMap_[r]] = 0;
    }
}

void CellStore::MoveRow(int from, int to)
{
    const int n = int(rowMap_.size());
    if (from == to || from < 0 || to < 0 || from >= n || to >= n)
        return;
    // Moving 1 to 3 turns a b c d e into a c d b e; the rows between shift by one. The slots stay
    // where they are.
    if (from < to)
        std::rotate(rowMap_.begin() + from, rowMap_.begin() + from + 1, rowMap_.begin() + to + 1);
    else
        std::rotate(rowMap_.begin() + to, rowMap_.begin() + from, rowMap_.begin() + from + 1);
}

void CellStore::MoveCol(int from, int to)
{
    const int n = int(cols_.size());
    if (from == to || from < 0 || to < 0 || from >= n || to >= n)
        return;
    // The pointers rotate, not the columns, so texts, objects and the source column travel along
    // and views stay valid.
    if (from < to)
        std::rotate(cols_.begin() + from, cols_.begin() + from + 1, cols_.begin() + to + 1);
    else
        std::rotate(cols_.begin() + to, cols_.begin() + from, cols_.begin() + from + 1);
}

// The caller must pass indexes that stay within the rows. With first = 1, map 9 4 7 5 and order 2
// 0 1 the result is 9 5 4 7. It is built apart because writing straight into the map would
// overwrite rows still to be read.
void CellStore::PermuteRows(int first, const std::vector<int>& order)
{
    std::vector<uint32_t> part(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        part[i] = rowMap_[size_t(first + order[i])];
    std::copy(part.begin(), part.end(), rowMap_.begin() + first);
}

size_t CellStore::MemoryBytes() const
{
    size_t b = rowMap_.capacity() * 4 + written_.capacity() + sourced_.capacity() + record_.capacity() * 4;
    for (const auto& c : cols_) {
        b += c->cells.capacity() * sizeof(Slot) + c->pool.capacity() * 2;
        // Each chunk is counted at the standard 4096 characters, 8192 bytes, plus its pointer.
        b += c->made.size() * (sizeof(void*) + size_t(Column::kChunk) * 2);
    }
    return b;
}
