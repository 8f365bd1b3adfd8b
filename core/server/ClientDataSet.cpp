/*
 * Holds a table of rows pulled from a server provider and lets callers read, walk, filter, sort
 * and search it. A pull gets a packet from RemoteServer and hands it to SetData, which builds the
 * fields and then the view, a list of row indexes used only when a filter or sort is in force. The
 * cursor is a position in that view, and rowIndexAt turns it into a loaded row. A TField keeps no
 * value of its own: it asks the dataset for the current record's cell on every read and then
 * converts it. Closing or reloading destroys the TField objects, so pointers to them must be
 * fetched again.
 */
#include "core/server/ClientDataSet.h"

#include "core/server/Connection.h"
#include "core/server/FilterExpr.h"
#include "wire/Message.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// A single static null, so that functions returning a reference have something lasting to refer to
// when there is no cell.
const QVariant& nullValue()
{
    static const QVariant v;
    return v;
}

bool isNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

// A row shorter than the column list reads as null in its missing cells. Only the upper end is
// checked, so `column` must not be negative.
const QVariant& cell(const QVariantList& row, int column)
{
    return column < row.size() ? row[column] : nullValue();
}

// QString::number(d, 'g', 15), built from the shortest round-trip digits when they are 15 or
// fewer: a normal double lies within half a unit of its shortest form, far closer than half a
// step of the fifteenth digit, so both give the same digits. Rows of numbers read as texts
// spend most of their time here.
QString floatText(double d)
{
    // Negative zero also compares equal to 0 and so reads "0", without a sign.
    if (d == 0)
        return QStringLiteral("0");
    // Below the smallest normal double the shortest form has too few digits to stand in for
    // fifteen: the smallest one is "5e-324" in shortest form but 4.94065645841247e-324 at fifteen
    // digits.
    if (!std::isfinite(d) || std::fabs(d) < std::numeric_limits<double>::min())
        return QString::number(d, 'g', 15);
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    const char* p = buf;
    const bool neg = *p == '-';
    if (neg)
        ++p;
    char dig[24];
    int n = 0;
    const char* e = p;
    // Collects the digits without the point and stops at the exponent: 1234.5 arrives as
    // "1.2345e+03" and leaves dig = 12345, n = 5.
    for (; e < res.ptr && *e != 'e'; ++e)
        if (*e != '.' && n < 24)
            dig[n++] = *e;
    // More than fifteen digits need real rounding: 0.1 + 0.2 has the shortest form
    // 0.30000000000000004 and must read "0.3".
    if (n > 15)
        return QString::number(d, 'g', 15);
    int exp = 0;
    // from_chars accepts a minus but no plus, so a plus is stepped over first.
    std::from_chars(e + 1 + (e[1] == '+'), res.ptr, exp);
    while (n > 1 && dig[n - 1] == '0')
        --n;
    char out[48];
    char* o = out;
    if (neg)
        *o++ = '-';
    // The switch to exponent form follows 'g' with precision 15: 0.0001 stays as it is, 0.00001
    // becomes "1e-05" and 1e15 becomes "1e+15".
    if (exp < -4 || exp >= 15) {
        *o++ = dig[0];
        if (n > 1) {
            *o++ = '.';
            o = std::copy(dig + 1, dig + n, o);
        }
        *o++ = 'e';
        *o++ = exp < 0 ? '-' : '+';
        const int a = exp < 0 ? -exp : exp;
        // The exponent has at least two digits, as 'g' writes it.
        if (a < 10)
            *o++ = '0';
        o = std::to_chars(o, out + sizeof out, a).ptr;
    } else if (exp < 0) {
        *o++ = '0';
        *o++ = '.';
        // For 0.0012, exp is -3 and the digits are 12: two zeros go after the point, then the
        // digits.
        o = std::fill_n(o, -exp - 1, '0');
        o = std::copy(dig, dig + n, o);
    } else if (n <= exp + 1) {
        // A whole number: 1200 has digits 12 and exp 3, so two zeros are added to reach four
        // places.
        o = std::copy(dig, dig + n, o);
        o = std::fill_n(o, exp + 1 - n, '0');
    } else {
        // The point falls inside the digits: 1234.5 has exp 3, so four digits go before it and one
        // after.
        o = std::copy(dig, dig + exp + 1, o);
        *o++ = '.';
        o = std::copy(dig + exp + 1, dig + n, o);
    }
    return QString::fromLatin1(out, qsizetype(o - out));
}

// Blank parts are dropped and names trimmed, so "a; b;;" gives a and b, and an empty text gives an
// empty list.
QStringList splitFieldNames(const QString& names)
{
    QStringList out;
    for (const QString& part : names.split(u';'))
        if (!part.trimmed().isEmpty())
            out.append(part.trimmed());
    return out;
}

} // namespace

// ---- TField ----

TField::TField(TClientDataSet* dataSet, int index, const wire::Field& def)
    : m_dataSet(dataSet), m_index(index), m_def(def)
{
}

const QVariant& TField::Value() const
{
    return m_dataSet->currentValue(m_index);
}

bool TField::IsNull() const
{
    return isNullValue(Value());
}

QString TField::AsString() const { return ValueText(Value()); }

QString TField::ValueText(const QVariant& v)
{
    if (isNullValue(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::QString:
        // Shared, not converted: fills read every text cell through here.
        return *static_cast<const QString*>(v.constData());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return floatText(v.toDouble());
    // A time of exactly midnight is left out, so a pure date reads "2024-03-05". Milliseconds are
    // not shown, but they do keep the time part in the text.
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

qint64 TField::AsInteger() const
{
    const QVariant& v = Value();
    if (isNullValue(v))
        return 0;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and
        // 3.5 gives 4.
        return qint64(std::nearbyint(v.toDouble()));
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        bool ok = false;
        // Tried as an integer first because a double cannot hold every large one exactly:
        // 9007199254740993 would lose its last digit. Text such as "2.5" falls through to the
        // rounding below, and text that is no number gives 0.
        const qint64 n = t.toLongLong(&ok);
        if (ok)
            return n;
        const double d = t.toDouble(&ok);
        return ok ? qint64(std::nearbyint(d)) : 0;
    }
    default:
        return v.toLongLong();
    }
}

double TField::AsFloat() const
{
    // A number read from a pulled reply's bytes makes no value: a fill summing every row of a
    // long list would otherwise keep one per cell.
    double d = 0.0;
    if (m_dataSet->currentNumber(m_index, &d))
        return d;
    return ValueFloat(Value());
}

double TField::ValueFloat(const QVariant& v)
{
    if (isNullValue(v))
        return 0.0;
    // Text that is not a number gives 0.0, the same as a null.
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().toDouble();
    if (v.typeId() == QMetaType::QDateTime) {
        // Days since 1899-12-30, as a date-time reads as a number elsewhere in the program.
        const QDateTime dt = v.toDateTime();
        // The base takes the value's own time spec so that both ends are measured alike. In UTC,
        // 1900-01-01 12:00 gives 2.5.
        const QDateTime base(QDate(1899, 12, 30), QTime(0, 0), dt.timeSpec());
        return double(base.msecsTo(dt)) / 86400000.0;
    }
    return v.toDouble();
}

QDateTime TField::AsDateTime() const
{
    const QVariant& v = Value();
    if (isNullValue(v))
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        // Each format must match the whole text, so "2024-03-05 14:30" fails the first two and is
        // read by the third. ISO text with a "T" is left to the fallback, and unreadable text
        // yields an invalid date-time.
        for (const char* f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
            const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
            if (dt.isValid())
                return dt;
        }
        return QDateTime::fromString(t, Qt::ISODate);
    }
    return {};
}

bool TField::AsBoolean() const
{
    const QVariant& v = Value();
    if (isNullValue(v))
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return false;
        // The first character decides: "True" and "yes" are true, and text starting with a digit
        // counts by its numeric value, so "0.00" is false and "0.5" true.
        const QChar c = t[0].toUpper();
        return c == u'T' || c == u'Y' || (c.isDigit() && t.toDouble() != 0.0);
    }
    // Compared as a double because a conversion to integer would turn 0.3 into 0 and so into
    // false.
    if (v.typeId() == QMetaType::Double)
        return v.toDouble() != 0.0;
    return v.toLongLong() != 0;
}

// ---- TParams ----

TParam* TParams::FindParam(const QString& name)
{
    // The pointer goes into the list's own storage; adding a param may move the items and leave it
    // dangling.
    for (TParam& p : m_items)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

TParam& TParams::ParamByName(const QString& name)
{
    if (TParam* p = FindParam(name))
        return *p;
    throw DataSetError(QStringLiteral("Parameter '%1' not found").arg(name).toStdString());
}

// Appends without looking for the name. With a duplicate, FindParam keeps finding the earlier one,
// while pack keeps the later value if the names are spelled alike.
TParam& TParams::CreateParam(const QString& name, const QVariant& value)
{
    m_items.append(TParam{name, value});
    return m_items.last();
}

QVariantMap TParams::pack() const
{
    QVariantMap m;
    for (const TParam& p : m_items)
        m.insert(p.Name, p.Value);
    return m;
}

// Merges rather than replaces: params absent from `map` keep their values, and unknown names are
// added.
void TParams::unpack(const QVariantMap& map)
{
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (TParam* p = FindParam(it.key()))
            p->Value = it.value();
        else
            CreateParam(it.key(), it.value());
    }
}

// ---- TClientDataSet ----

TClientDataSet::TClientDataSet() = default;
// Defined here because destroying m_filter needs the complete FilterExpr, which the header only
// declares.
TClientDataSet::~TClientDataSet() = default;

void TClientDataSet::requireActive() const
{
    if (!m_active)
        throw DataSetError(QStringLiteral("%1: Cannot perform this operation on a closed dataset")
                               .arg(Name).toStdString());
}

// Drops the rows and all that was derived from them, but keeps the filter text, the filtered flag
// and the sort fields, which apply again to the next rows. It does not run AfterClose; only Close
// does.
void TClientDataSet::clearData()
{
    m_active = false;
    m_defs.clear();
    // Gives up this dataset's share only; a caller holding the pointer from Rows() keeps the rows
    // alive.
    m_rows.reset();
    m_fields.clear();
    m_fieldIndex.clear();
    m_view.clear();
    m_useView = false;
    m_filter.reset();
    m_pos = -1;
    m_eof = m_bof = true;
}

// Replaces open rows directly, without running AfterClose. The kept filter and sort fields are
// applied to the new columns, and if they do not fit, the dataset ends up closed and the error
// goes on to the caller.
void TClientDataSet::SetData(wire::Packet packet)
{
    clearData();
    m_defs = std::move(packet.fields);
    // Both kinds of packet end up behind the same RowSet, so the rest of the class need not know
    // whether rows are decoded on demand.
    m_rows = packet.rowsOnDemand ? std::move(packet.rowsOnDemand)
                                 : std::make_shared<const wire::RowSet>(std::move(packet.rows));
    m_fields.reserve(size_t(m_defs.size()));
    for (int i = 0; i < m_defs.size(); ++i) {
        m_fields.push_back(std::make_unique<TField>(this, i, m_defs[i]));
        // With two columns of one name the later insert replaces the earlier, so the last column
        // wins.
        m_fieldIndex.insert(m_defs[i].name.toLower(), i);
    }
    // The names as the server spelled them find their field without lower-casing the lookup
    // (row loops call FieldByName for every record); they lead where the lower-case name leads.
    for (const wire::Field& def : m_defs)
        m_fieldIndex.insert(def.name, m_fieldIndex.value(def.name.toLower()));
    // Must be set before rebuildView, which ends in First, and First throws on a closed dataset.
    m_active = true;
    try {
        rebuildView();
    } catch (...) {
        clearData();
        throw;
    }
}

void TClientDataSet::Close()
{
    if (!m_active)
        return;
    // The data goes before the handler runs, so AfterClose sees a closed dataset and may open it
    // again.
    clearData();
    if (AfterClose)
        AfterClose(*this);
}

// Only fetches: the packet is returned and the dataset's own rows stay untouched until someone
// passes it to SetData.
std::optional<wire::Packet> TClientDataSet::DataRequest(const QVariant&)
{
    if (!RemoteServer)
        throw DataSetError(QStringLiteral("%1: Missing remote server").arg(Name).toStdString());
    if (ProviderName.isEmpty())
        throw DataSetError(QStringLiteral("%1: Missing data provider or data packet").arg(Name).toStdString());
    return RemoteServer->Pull(ProviderName, OwnerData());
}

// Uses the provider given here, not ProviderName. The old rows are dropped only after the reply is
// in, so an exception from Pull leaves the dataset as it was.
bool TClientDataSet::pullFrom(const QString& provider)
{
    if (!RemoteServer)
        throw DataSetError(QStringLiteral("%1: Missing remote server").arg(Name).toStdString());
    // The rows are decoded as they are read: a window seldom reads them all.
    std::optional<wire::Packet> packet = RemoteServer->Pull(provider, OwnerData(), true);
    if (!packet) {
        Close();
        return false;
    }
    SetData(std::move(*packet));
    return true;
}

bool TClientDataSet::pullFirstRows(const QString& provider, int rows, int* whole, QVariantList* sums)
{
    if (!RemoteServer)
        throw DataSetError(QStringLiteral("%1: Missing remote server").arg(Name).toStdString());
    std::optional<wire::Packet> packet = RemoteServer->PullFirstRows(provider, OwnerData(), rows, whole, sums);
    if (!packet) {
        Close();
        return false;
    }
    SetData(std::move(*packet));
    return true;
}

// Leaves the rows and the open state alone; only Params can change, and only when the reply
// carries some.
void TClientDataSet::Execute()
{
    if (!RemoteServer)
        throw DataSetError(QStringLiteral("%1: Missing remote server").arg(Name).toStdString());
    wire::Request r;
    r.kind = wire::Request::Kind::Execute;
    r.provider = ProviderName;
    r.command = CommandText;
    r.params = Params.pack();
    r.owner = OwnerData();
    const wire::Reply reply = RemoteServer->Send(std::move(r));
    if (reply.hasParams)
        Params.unpack(reply.params);
}

TField& TClientDataSet::Fields(int index) const
{
    if (index < 0 || index >= int(m_fields.size()))
        throw DataSetError("List index out of bounds");
    return *m_fields[size_t(index)];
}

TField* TClientDataSet::FindField(const QString& name) const
{
    // Row loops look fields up by name for every record; over a few fields a scan is several
    // times cheaper than hashing the name. The last field of a name wins, as in the index.
    constexpr int kScanFieldsUpTo = 24;
    if (m_defs.size() <= kScanFieldsUpTo) {
        // Runs from the end so that the last column of a name is met first.
        for (qsizetype i = m_defs.size() - 1; i >= 0; --i) {
            const QString& n = m_defs[i].name;
            if (n.size() == name.size() && n.compare(name, Qt::CaseInsensitive) == 0)
                return m_fields[size_t(i)].get();
        }
        return nullptr;
    }
    // Tries the name as given, which hits when spelled as the server did, and lower-cases it only
    // on a miss.
    auto it = m_fieldIndex.constFind(name);
    if (it == m_fieldIndex.cend())
        it = m_fieldIndex.constFind(name.toLower());
    return it == m_fieldIndex.cend() ? nullptr : m_fields[size_t(*it)].get();
}

TField& TClientDataSet::FieldByName(const QString& name) const
{
    if (TField* f = FindField(name))
        return *f;
    throw DataSetError(QStringLiteral("%1: Field '%2' not found").arg(Name, name).toStdString());
}

const QVariant& TClientDataSet::currentValue(int index) const
{
    if (!m_active || m_pos < 0 || m_pos >= RecordCount())
        return nullValue();
    return m_rows->cell(rowIndexAt(m_pos), index);
}

// False means there is no current record or the rows could not give the cell as a number; AsFloat
// then falls back to Value.
bool TClientDataSet::currentNumber(int index, double* out) const
{
    return m_active && m_pos >= 0 && m_pos < RecordCount() && m_rows->cellNumber(rowIndexAt(m_pos), index, out);
}

int TClientDataSet::CurrentRow() const
{
    if (!m_active || m_pos < 0 || m_pos >= RecordCount())
        return -1;
    return rowIndexAt(m_pos);
}

const QVariant& TClientDataSet::RowValue(const QVariantList& row, int index) { return cell(row, index); }

// Counts the visible records, so with a filter on it can be less than the number of loaded rows.
int TClientDataSet::RecordCount() const
{
    if (!m_active)
        return 0;
    return m_useView ? int(m_view.size()) : m_rows ? int(m_rows->size()) : 0;
}

int TClientDataSet::RecNo() const
{
    return m_active && m_pos >= 0 && m_pos < RecordCount() ? m_pos + 1 : -1;
}

void TClientDataSet::SetRecNo(int recNo)
{
    requireActive();
    const int n = RecordCount();
    if (n == 0)
        return;
    // Out-of-range numbers are pulled to the nearest end: with 5 records, 0 goes to the first and
    // 9 to the fifth.
    m_pos = std::clamp(recNo, 1, n) - 1;
    m_bof = m_eof = false;
}

void TClientDataSet::First()
{
    requireActive();
    const int n = RecordCount();
    m_pos = n > 0 ? 0 : -1;
    m_bof = true;
    m_eof = n == 0;
}

// Sets Eof at once, though the cursor stands on a valid record; a loop that runs until Eof would
// not visit it.
void TClientDataSet::Last()
{
    requireActive();
    const int n = RecordCount();
    m_pos = n - 1;
    m_eof = true;
    m_bof = n == 0;
}

// Stepping past the end keeps the cursor on the last record and only raises Eof. From the first of
// three records, two calls reach the third and the next one sets Eof, so a First/Next loop visits
// each record once.
void TClientDataSet::Next()
{
    requireActive();
    const int n = RecordCount();
    if (m_pos + 1 < n) {
        ++m_pos;
        m_bof = false;
        m_eof = false;
    } else {
        m_eof = true;
        if (n == 0)
            m_bof = true;
    }
}

// The mirror of Next: on the first record the cursor stays and only Bof is raised.
void TClientDataSet::Prior()
{
    requireActive();
    if (m_pos > 0) {
        --m_pos;
        m_bof = false;
        m_eof = false;
    } else {
        m_bof = true;
        if (RecordCount() == 0)
            m_eof = true;
    }
}

// Searches the visible records from the first, wherever the cursor is, and stops at the first
// match. Without a match the cursor and the Eof and Bof flags do not move.
bool TClientDataSet::Locate(const QString& keyFields, const QVariant& keyValues, int options)
{
    requireActive();
    const QStringList names = splitFieldNames(keyFields);
    if (names.isEmpty())
        return false;
    std::vector<int> columns;
    for (const QString& n : names)
        columns.push_back(FieldByName(n).Index());
    QVariantList keys;
    // A single field takes its key bare or in a one-item list; several fields need a list of the
    // same length.
    if (names.size() == 1 && keyValues.typeId() != QMetaType::QVariantList)
        keys.append(keyValues);
    else
        keys = keyValues.toList();
    if (keys.size() != names.size())
        throw DataSetError("Locate: the key values do not match the key fields");

    const bool caseless = options & loCaseInsensitive;
    const bool partial = options & loPartialKey;
    // Texts compare as texts; other kinds through the common value comparison.
    auto matches = [&](const QVariant& value, const QVariant& key) {
        // A null key finds only null cells.
        if (isNullValue(key))
            return isNullValue(value);
        if (value.typeId() == QMetaType::QString || key.typeId() == QMetaType::QString) {
            // With neither option set, a non-text cell meets a text key through the value
            // comparison; either option makes both sides plain text.
            if (value.typeId() != QMetaType::QString && !isNullValue(value) && !partial && !caseless)
                return compareFieldValues(value, key) == 0;
            // A null cell counts as empty text here, so an empty text key that is not itself null
            // finds it too.
            const QString v = isNullValue(value) ? QString() : value.toString();
            const QString k = key.toString();
            const Qt::CaseSensitivity cs = caseless ? Qt::CaseInsensitive : Qt::CaseSensitive;
            return partial ? v.startsWith(k, cs) : v.compare(k, cs) == 0;
        }
        return !isNullValue(value) && compareFieldValues(value, key) == 0;
    };
    const int n = RecordCount();
    for (int pos = 0; pos < n; ++pos) {
        const int row = rowIndexAt(pos);
        bool all = true;
        for (size_t k = 0; k < columns.size() && all; ++k)
            all = matches(m_rows->cell(row, columns[k]), keys[qsizetype(k)]);
        if (all) {
            m_pos = pos;
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

void TClientDataSet::SetFilter(const QString& text)
{
    if (text == m_filterText)
        return;
    // While filtering is off the text is only stored; it is parsed when filtering is on and the
    // dataset open, so a bad text may not raise its error until then.
    m_filterText = text;
    if (m_active && m_filtered)
        rebuildView();
}

void TClientDataSet::SetFiltered(bool on)
{
    if (on == m_filtered)
        return;
    m_filtered = on;
    if (m_active)
        rebuildView();
}

void TClientDataSet::SetIndexFieldNames(const QString& names)
{
    if (names == m_indexFieldNames)
        return;
    m_indexFieldNames = names;
    if (m_active)
        rebuildView();
}

// Works out which loaded rows are visible and in what order. The filter is parsed and the sort
// fields are looked up before m_view changes, so an error in either leaves the previous view
// standing.
void TClientDataSet::rebuildView()
{
    m_filter.reset();
    const bool filtering = m_filtered && !m_filterText.trimmed().isEmpty();
    if (filtering)
        m_filter = FilterExpr::parse(m_filterText, m_defs);
    std::vector<int> sortColumns;
    for (const QString& n : splitFieldNames(m_indexFieldNames))
        sortColumns.push_back(FieldByName(n).Index());

    m_view.clear();
    // Without a filter or sort no index list is built, and positions are the row numbers
    // themselves.
    m_useView = filtering || !sortColumns.empty();
    if (m_useView) {
        m_view.reserve(size_t(m_rows->size()));
        // The view holds row numbers, not rows. If rows 0, 2 and 4 pass and sorting puts 4 first,
        // m_view is 4, 0, 2 and position 1 means loaded row 0.
        for (int i = 0; i < int(m_rows->size()); ++i)
            if (!m_filter || m_filter->matches(*m_rows, i))
                m_view.push_back(i);
        if (!sortColumns.empty())
            std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
                // The first field that differs decides. If all are equal, false is returned both
                // ways round, and the stable sort keeps the loaded order.
                for (int c : sortColumns) {
                    const int r = compareForIndex(m_rows->cell(a, c), m_rows->cell(b, c));
                    if (r != 0)
                        return r < 0;
                }
                return false;
            });
    }
    // The old position referred to the old view, so every change of filter or sort puts the cursor
    // back on the first record.
    First();
}

// The pull and Execute requests call this virtual, so they carry the current ProcedureName; it
// must be set before the request goes out.
QVariant TQueryDataSet::OwnerData() const
{
    return QVariantList{QStringLiteral("TQueryDataSet"), ProcedureName};
}
