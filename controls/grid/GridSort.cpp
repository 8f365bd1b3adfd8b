// Sorting the rows of a string grid by a column.
#include "controls/grid/CellStore.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/NumberText.h"
#include "controls/grid/StringExGrid.h"

#include <QStringEncoder>
#include <algorithm>

namespace {

// Sorts the rows of a grid in place by rearranging its cell store, and a linked grid's store along
// with it. The general sort runs one stable pass per key, from the least important to the clicked
// column; each pass turns the key's cells into entries holding a number or bytes, sorts row
// numbers by them and moves the rows before the next pass reads them. The sort for bill grids
// swaps neighbouring rows instead and reports each swap to a callback. Both stop at the first row
// they take for empty and leave the rows from there on where they are.
struct Entry {
    int index;         // row copy, from 0 for row 1
    QByteArray bytes;  // text in the program's code page, for the byte-wise order
    double number;
    bool isNumber;
};

// Byte order of the double-byte code page, which puts Chinese texts in pinyin order.
QByteArray codePageBytes(QStringView s, QStringEncoder& enc)
{
    // Pure ASCII text has the same bytes in both encodings, so it skips the encoder. Latin-1 is
    // also the way out when Qt offers no GBK codec.
    bool ascii = true;
    for (QChar c : s)
        if (c.unicode() > 127) {
            ascii = false;
            break;
        }
    if (ascii || !enc.isValid())
        return s.toLatin1();
    return enc.encode(s);
}

// Tells only whether lowering is worth a string copy: anything beyond ASCII counts as well, since
// it may have a lower-case form.
bool hasUpper(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() > 127 || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            return true;
    return false;
}

// Gives milliseconds since midnight, so "8:30" becomes 30600000. On failure v is left as it was.
bool readTime(const QString& t, double& v)
{
    const QTime tm = QTime::fromString(t.trimmed(), QStringLiteral("H:m:s"));
    const QTime tm2 = tm.isValid() ? tm : QTime::fromString(t.trimmed(), QStringLiteral("H:m"));
    if (!tm2.isValid())
        return false;
    v = tm2.msecsSinceStartOfDay();
    return true;
}

bool readDateTime(const QString& t, double& v)
{
    QDateTime dt;
    if (!TCustomExGrid::ParseDateTimeText(t, dt))
        return false;
    v = double(dt.toMSecsSinceEpoch());
    return true;
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Natural order: equal non-digit characters at both ends are dropped, integer rests compare
// as integers, other rests byte-wise.
int naturalCompare(const QString& a, const QString& b)
{
    // An empty text goes before a filled one.
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty() ? 0 : (a.isEmpty() ? -1 : 1);
    QString ra, rb;
    const int n = int(qMin(a.size(), b.size()));
    for (int i = 0; i < n; ++i) {
        if (a[i] == b[i] && !isDigit(a[i]))
            continue;
        // At the last shared position the whole rest of both texts is taken, so the longer one
        // keeps its tail. "A9x" against "A10x" gives "9x" and "10x"; the loop below drops the "x",
        // and 9 < 10 puts "A9x" first, where a plain text compare would put "A10x" first.
        if (i == n - 1) {
            ra += a.mid(i);
            rb += b.mid(i);
        } else {
            ra += a[i];
            rb += b[i];
        }
    }
    while (!ra.isEmpty() && !rb.isEmpty() && ra.back() == rb.back() && !isDigit(ra.back())) {
        ra.chop(1);
        rb.chop(1);
    }
    if (ra == rb)
        return 0;
    bool oka = false, okb = false;
    const qlonglong ia = ra.toLongLong(&oka), ib = rb.toLongLong(&okb);
    if (oka && okb)
        return ia < ib ? -1 : (ia > ib ? 1 : 0);
    return ra.compare(rb);
}

// The range test relies on dpInteger to dpTaxRate standing together in TDataTypePro; a type
// inserted between them becomes numeric here. dpDateTime and dpDateMonth fall through to ssNormal
// and sort as text.
TSortStyle styleForType(TDataTypePro t)
{
    if ((t >= dpInteger && t <= dpTaxRate) || t == dpOrderNo)
        return ssNumeric;
    if (t == dpDate)
        return ssDateTime;
    return ssNormal;
}

} // namespace

void TStringExGrid::SortByCol(int col)
{
    if (col < 0 || col >= ColCount())
        return;
    BeginUpdate();
    SortedCol = col;
    SortOptions.SortCol = col;
    // A custom style without a compare function has nothing to order by, so the column's data type
    // picks the style.
    if (SortOptions.SortStyle == ssCustom && !SortOptions.Compare && col < GridCols().Count())
        SortOptions.SortStyle = styleForType(GridCol(col)->DataTypePro());
    CellStore& st = Store();
    int end = RowCount();
    // The data ends at the first row where both column 0 and the sorted column are empty.
    for (int r = 1; r < RowCount(); ++r)
        if (st.View(0, r).isEmpty() && st.View(col, r).isEmpty()) {
            end = r;
            break;
        }
    const int r0 = Row();
    // The clicked column leads and is left out if SecondaryIndex names it again. Sorting by 2 with
    // "3,2,5" gives the keys 2,3,5, which are run as 5, 3, 2.
    std::vector<int> keys{col};
    for (const QString& part : SortOptions.SecondaryIndex.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int k = part.trimmed().toInt(&ok);
        if (ok && k != col && k >= 0 && k < ColCount())
            keys.push_back(k);
    }
    const int n = qMax(0, end - 1);
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        order[size_t(i)] = i;
    QStringEncoder enc("GBK");
    const bool desc = SortOptions.SortDirection == sdDescending;
    std::vector<Entry> entries(static_cast<size_t>(n));
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
        const int key = *k;
        // Entries by row copy; order maps the current arrangement to row copies.
        if (SortOptions.SortStyle == ssAutomatic) {
            // One text that cannot be read rules its kind out. Of the kinds left, number goes
            // before date and date before time; with none left the column sorts as text.
            bool allNum = true, allDate = true, allTime = true;
            for (int i = 0; i < n; ++i) {
                const QString t = st.Text(key, 1 + i);
                double v;
                allNum = allNum && gridnum::textToFloat(t, v);
                allDate = allDate && readDateTime(t, v);
                allTime = allTime && readTime(t, v);
            }
            SortOptions.SortStyle = allNum ? ssNumeric : allDate ? ssDateTime : allTime ? ssTime : ssNormal;
        }
        const TSortStyle style = SortOptions.SortStyle;
        for (int i = 0; i < n; ++i) {
            Entry& e = entries[size_t(i)];
            e.index = i;
            QStringView view = st.View(key, 1 + i);
            // Declared outside the if because view may point into it until the entry is finished.
            QString lowered;
            if (!SortOptions.SortCaseSensitive && hasUpper(view)) {
                lowered = view.toString().toLower();
                view = lowered;
            }
            e.isNumber = false;
            __int128 scaled = 0;
            // parseScaled is tried first; textToFloat takes the texts it does not accept.
            if (style == ssNumeric && gridnum::parseScaled(view, scaled)) {
                e.isNumber = true;
                e.number = double((long double)scaled / gridnum::kScaledUnit);
            } else if (style == ssNumeric)
                e.isNumber = gridnum::textToFloat(view, e.number);
            else if (style == ssDateTime)
                e.isNumber = readDateTime(view.toString(), e.number);
            else if (style == ssTime)
                e.isNumber = readTime(view.toString(), e.number);
            // Numbers compare as numbers; only the others need their bytes.
            if (e.isNumber)
                e.bytes.clear();
            else
                e.bytes = style == ssCustom || style == ssNumericExtended ? view.toUtf8() : codePageBytes(view, enc);
        }
        // A number's text is plain ASCII, so its bytes are its Latin-1 form.
        auto bytesOf = [&](int i) {
            const Entry& e = entries[size_t(i)];
            return e.isNumber ? st.View(key, 1 + i).toLatin1().toLower() : e.bytes;
        };
        // Takes row copy numbers, not sorted positions. Values are compared as numbers only when
        // both sides were read as such; a mixed pair falls back to bytes, which bytesOf reads from
        // the store. That works because the rows do not move until the sort is over.
        auto cmp = [&](int ia, int ib) {
            const Entry& a = entries[size_t(ia)];
            const Entry& b = entries[size_t(ib)];
            int r = 0;
            if (style == ssCustom && SortOptions.Compare)
                r = SortOptions.Compare(QString::fromUtf8(a.bytes), QString::fromUtf8(b.bytes));
            else if (style == ssNumericExtended)
                r = naturalCompare(QString::fromUtf8(a.bytes), QString::fromUtf8(b.bytes));
            else if ((style == ssNumeric || style == ssDateTime || style == ssTime) && a.isNumber && b.isNumber)
                r = a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
            else
                r = bytesOf(ia).compare(bytesOf(ib));
            // Equal rows give false in either direction, so a descending sort also leaves ties in
            // their former order. Reversing an ascending result would not.
            return desc ? r > 0 : r < 0;
        };
        // Each key pass keeps the order of the rows it finds equal: the earlier passes decide them.
        std::vector<int> arranged = order;
        std::stable_sort(arranged.begin(), arranged.end(), cmp);
        // Apply this pass: the rows are rearranged now, so the next pass reads them in place.
        std::vector<int> perm(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            perm[size_t(i)] = arranged[size_t(i)];
        // Entry i of perm is the old place, counted from row 1, of the row that now goes to place
        // i.
        st.PermuteRows(1, perm);
        // Rows 1 to end - 1 must all exist in the linked grid; a shorter one is left as it is.
        if (LinkGrid() && LinkGrid()->Store().RowCount() >= end)
            LinkGrid()->Store().PermuteRows(1, perm);
        permuteRowAttributes(1, perm);
        // The rows now lie in sorted order, so the next pass starts again from 0, 1, 2 and so on.
        for (int i = 0; i < n; ++i)
            order[size_t(i)] = i;
    }
    // A compare function serves one sort only; the next caller must set it again.
    SortOptions.Compare = nullptr;
    EndUpdate();
    // The cursor returns to its row number, which may now hold another record.
    MoveCurrent(Col(), qMin(r0, RowCount() - 1), true, true);
    viewport()->update();
}

void TStringExGrid::SortBillGridByCol(int col)
{
    if (col < 0 || col >= ColCount())
        return;
    SortOptions.SortCol = col;
    CellStore& st = Store();
    int end = RowCount();
    // A row counts as empty when the sorted column and columns 1 to 3 are all empty.
    for (int r = 1; r < RowCount(); ++r) {
        bool empty = st.View(col, r).isEmpty();
        for (int c = 1; c <= 3 && c < ColCount(); ++c)
            empty = empty && st.View(c, r).isEmpty();
        if (empty) {
            end = r;
            break;
        }
    }
    const TDataTypePro t = col < GridCols().Count() ? GridCol(col)->DataTypePro() : dpString;
    const TSortStyle kind = styleForType(t);
    const bool desc = SortOptions.SortDirection == sdDescending;
    // Text that is no number counts as -999999, and an unreadable date as 0, the start of 1970, so
    // such rows still get a fixed place.
    auto value = [&](int r) {
        const QString s = st.Text(col, r);
        double v = 0;
        if (kind == ssNumeric)
            return gridnum::textToFloat(s, v) ? v : -999999.0;
        return readDateTime(s, v) ? v : 0.0;
    };
    // With end = 5 the data is rows 1 to 4: q runs from 1 to 3, comparing each row with the next,
    // in 4 passes. Only a strict difference swaps, so equal rows keep their order.
    for (int pass = 0; pass < end - 1; ++pass) {
        for (int q = 1; q <= end - 2; ++q) {
            bool swap = false;
            if (kind == ssNormal) {
                const int c = st.View(col, q).compare(st.View(col, q + 1), Qt::CaseSensitive);
                swap = desc ? c < 0 : c > 0;
            } else {
                const double a = value(q), b = value(q + 1);
                swap = desc ? b > a : b < a;
            }
            if (!swap)
                continue;
            st.PermuteRows(q, {1, 0});
            if (LinkGrid() && LinkGrid()->Store().RowCount() > q + 1)
                LinkGrid()->Store().PermuteRows(q, {1, 0});
            // Called after the swap, with the two row numbers, once both stores have changed.
            if (OnCustomSort)
                OnCustomSort(this, col, q, q + 1);
        }
    }
    viewport()->update();
}
