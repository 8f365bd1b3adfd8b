/*
 * Compiles a filter text into a tree of nodes and evaluates that tree against rows. FilterParser
 * descends from parseOr to parsePrimary, one precedence level per method; each node is appended to
 * the expression's list and referred to by its index. FilterExpr::parse stores the root index, and
 * eval walks down from it for every row tested. Field names become column numbers during parsing,
 * so an expression fits only rows laid out like the field list it was parsed with. Bad syntax and
 * unknown fields raise DataSetError before any row is looked at. Comparisons and IN lists share
 * compareFieldValues, whose treatment of null is looser than that of IS NULL.
 */
#include "core/server/FilterExpr.h"

#include "core/server/ClientDataSet.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// A variant can be null and still carry a type; that and a variant with no value at all both count
// as null.
bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Bool counts as a number, so a field holding 1 equals TRUE in a filter.
bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isText(const QVariant& v) { return v.typeId() == QMetaType::QString; }
bool isDateTime(const QVariant& v)
{
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
}

// A plain date becomes the start of its day, which lets it compare with date-times. Text that fits
// no format gives an invalid result, so callers have to check isValid().
QDateTime toDateTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString t = v.toString().trimmed();
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "yyyy/MM/dd"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    return QDateTime::fromString(t, Qt::ISODate);
}

template <typename T> int cmp3(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

} // namespace

// Three-way comparison: negative, 0 or positive. The kinds are tried in the order null, number,
// date, text, and a pair that cannot be read as one kind falls through to the next.
int compareFieldValues(const QVariant& a, const QVariant& b)
{
    const bool an = isNull(a), bn = isNull(b);
    if (an && bn)
        return 0;
    // Null against 0 or "" gives 0, and null against 5 gives -1. Null against -5 also gives -1, so
    // null sorts before negative numbers too.
    if (an || bn) {
        // A null equals the empty value of the other side's kind and sorts before the rest.
        const QVariant& other = an ? b : a;
        const int sign = an ? -1 : 1;
        if (isText(other))
            return other.toString().isEmpty() ? 0 : sign;
        if (isNumeric(other))
            return other.toDouble() == 0.0 ? 0 : sign;
        return sign;
    }
    // One numeric side is enough: the text "10" against the number 9 compares as 10 > 9. Two texts
    // skip this step, so "10" sorts before "9". Text such as "abc" fails the conversion and is
    // compared further down.
    if (isNumeric(a) || isNumeric(b)) {
        bool okA = true, okB = true;
        const double x = isText(a) ? a.toString().trimmed().toDouble(&okA) : a.toDouble();
        const double y = isText(b) ? b.toString().trimmed().toDouble(&okB) : b.toDouble();
        if (okA && okB)
            return cmp3(x, y);
    }
    if (isDateTime(a) || isDateTime(b)) {
        const QDateTime x = toDateTime(a), y = toDateTime(b);
        if (x.isValid() && y.isValid())
            return cmp3(x, y);
    }
    // This last resort compares QStrings directly, so upper and lower case differ.
    return cmp3(a.toString(), b.toString());
}

// Sorting needs null kept apart from empty values: null against 0 is -1 here but 0 in
// compareFieldValues. Two nulls are equal, and values without a null compare as in a filter.
int compareForIndex(const QVariant& a, const QVariant& b)
{
    const bool an = isNull(a), bn = isNull(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    return compareFieldValues(a, b);
}

// One operation or operand of the tree. Operands are indices into m_nodes, with -1 for none,
// because the list reallocates as it grows and pointers into it would break.
struct FilterExpr::Node {
    enum Kind { Const, Field, Neg, Add, Sub, Mul, Div, Eq, Ne, Lt, Le, Gt, Ge, Like, IsNull, In,
                And, Or, Not };
    Kind kind;
    int a = -1, b = -1;       // operand nodes
    bool negated = false;     // NOT LIKE, IS NOT NULL, NOT IN
    bool partial = false;     // = 'abc*': prefix comparison
    int field = -1;
    QVariant value;           // Const; the LIKE pattern as a regular expression
    // Node indices of the list items, which are evaluated for each row like any other operand.
    std::vector<int> list;    // In
    QRegularExpression re;
};

// Looks one token ahead: m_tok is the current, unconsumed token and m_i the position just behind
// it. Each parse method starts with m_tok on the first token of its construct and leaves it on the
// first token after. Text, fields and output are held by reference and must outlive the parser.
class FilterParser {
public:
    FilterParser(const QString& text, const QList<wire::Field>& fields, FilterExpr& out)
        : m_text(text), m_fields(fields), m_out(out)
    {
    }

    int parseAll()
    {
        next();
        const int root = parseOr();
        // Tokens left over after a complete expression are an error: "a = 1 b" stops at "b".
        if (m_tok.kind != Tok::End)
            fail(QStringLiteral("unexpected '%1'").arg(m_tok.text));
        return root;
    }

private:
    struct Tok {
        enum Kind { End, Number, String, Ident, Op } kind = End;
        QString text;
        QVariant value;
    };

    // Being [[noreturn]], it lets parsePrimary end in a call to fail without a return value.
    [[noreturn]] void fail(const QString& why) const
    {
        throw DataSetError(QStringLiteral("Filter expression \"%1\": %2").arg(m_text, why).toStdString());
    }

    // The dot is a name character, so "t.Name" is read as one name and not as two.
    static bool identChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$'; }

    void next()
    {
        const int n = int(m_text.size());
        while (m_i < n && m_text[m_i].isSpace())
            ++m_i;
        // The fresh token has kind End, which is what remains when the text is used up.
        m_tok = Tok();
        if (m_i >= n)
            return;
        const QChar c = m_text[m_i];
        // Either quote may delimit a text, and doubling it inside stands for one: 'it''s' yields
        // it's. The other kind of quote needs no doubling.
        if (c == u'\'' || c == u'"') {
            QString s;
            ++m_i;
            for (;;) {
                if (m_i >= n)
                    fail(QStringLiteral("unterminated text"));
                if (m_text[m_i] == c) {
                    if (m_i + 1 < n && m_text[m_i + 1] == c) {
                        s += c;
                        m_i += 2;
                        continue;
                    }
                    ++m_i;
                    break;
                }
                s += m_text[m_i++];
            }
            m_tok = {Tok::String, s, s};
            return;
        }
        // Brackets admit names with spaces or operator characters, such as [Unit Price];
        // everything up to the first "]" belongs to the name.
        if (c == u'[') {
            const int end = int(m_text.indexOf(u']', m_i));
            if (end < 0)
                fail(QStringLiteral("unterminated field name"));
            m_tok = {Tok::Ident, m_text.mid(m_i + 1, end - m_i - 1), {}};
            m_i = end + 1;
            return;
        }
        // Tested before the plain name case, because identChar also accepts digits and dots and
        // would take "12" or ".5" for a name.
        if (c.isDigit() || (c == u'.' && m_i + 1 < n && m_text[m_i + 1].isDigit())) {
            const int start = m_i;
            while (m_i < n && (m_text[m_i].isDigit() || m_text[m_i] == u'.'))
                ++m_i;
            const QString num = m_text.mid(start, m_i - start);
            // "2ndUnit" is read again from its first digit as a name. With a dot in the digits
            // this does not apply, so "1.5x" gives the number 1.5 and then the name "x".
            if (m_i < n && identChar(m_text[m_i]) && !num.contains(u'.')) {
                // A name that starts with digits.
                while (m_i < n && identChar(m_text[m_i]))
                    ++m_i;
                m_tok = {Tok::Ident, m_text.mid(start, m_i - start), {}};
                return;
            }
            bool ok = false;
            // Whole numbers stay 64-bit integers, so that arithmetic on them can stay in integers;
            // "12.0" becomes a double. "1.2.3" is collected as one number and then rejected.
            QVariant v;
            if (num.contains(u'.'))
                v = num.toDouble(&ok);
            else
                v = num.toLongLong(&ok);
            if (!ok)
                fail(QStringLiteral("bad number %1").arg(num));
            m_tok = {Tok::Number, num, v};
            return;
        }
        if (identChar(c)) {
            const int start = m_i;
            while (m_i < n && identChar(m_text[m_i]))
                ++m_i;
            m_tok = {Tok::Ident, m_text.mid(start, m_i - start), {}};
            return;
        }
        // Two-character operators go first, or "<=" would be split into "<" and "=".
        static const char* const twoChar[] = {"<>", "<=", ">=", "!="};
        for (const char* op : twoChar)
            if (m_text.mid(m_i, 2) == QLatin1String(op)) {
                m_tok = {Tok::Op, QLatin1String(op), {}};
                m_i += 2;
                return;
            }
        if (QStringLiteral("=<>+-*/(),").contains(c)) {
            m_tok = {Tok::Op, QString(c), {}};
            ++m_i;
            return;
        }
        fail(QStringLiteral("unexpected character '%1'").arg(c));
    }

    // Only unquoted words can be keywords; the quoted text 'and' is a String token and never
    // matches.
    bool isKeyword(const char* kw) const
    {
        return m_tok.kind == Tok::Ident && m_tok.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const char* op) const { return m_tok.kind == Tok::Op && m_tok.text == QLatin1String(op); }

    // The index returned stays valid as more nodes are added, whereas a reference to a node may
    // not.
    int add(FilterExpr::Node n)
    {
        m_out.m_nodes.push_back(std::move(n));
        return int(m_out.m_nodes.size()) - 1;
    }
    int binary(FilterExpr::Node::Kind k, int a, int b)
    {
        FilterExpr::Node n{k};
        n.a = a;
        n.b = b;
        return add(std::move(n));
    }

    // OR binds loosest: "a or b and c" becomes Or(a, And(b, c)), since each operand is a whole AND
    // chain.
    int parseOr()
    {
        int left = parseAnd();
        while (isKeyword("or")) {
            next();
            left = binary(FilterExpr::Node::Or, left, parseAnd());
        }
        return left;
    }

    int parseAnd()
    {
        int left = parseNot();
        while (isKeyword("and")) {
            next();
            left = binary(FilterExpr::Node::And, left, parseNot());
        }
        return left;
    }

    // NOT covers the whole comparison after it, so "not a = 1" means not (a = 1). The recursion
    // permits repeated NOTs.
    int parseNot()
    {
        if (isKeyword("not")) {
            next();
            return binary(FilterExpr::Node::Not, parseNot(), -1);
        }
        return parseComparison();
    }

    // Takes at most one comparison, so "a = b = c" is rejected at the second "=". With no operator
    // the left operand is returned as it is, which lets a lone field serve as a condition.
    int parseComparison()
    {
        using N = FilterExpr::Node;
        const int left = parseAdditive();
        bool negated = false;
        if (isKeyword("is")) {
            next();
            if (isKeyword("not")) {
                negated = true;
                next();
            }
            if (!isKeyword("null"))
                fail(QStringLiteral("IS must be followed by NULL or NOT NULL"));
            next();
            N n{N::IsNull};
            n.a = left;
            n.negated = negated;
            return add(std::move(n));
        }
        // This NOT follows an operand, as in "a not in (1, 2)"; a leading one was consumed by
        // parseNot.
        if (isKeyword("not")) {
            negated = true;
            next();
            if (!isKeyword("like") && !isKeyword("in"))
                fail(QStringLiteral("NOT must be followed by LIKE or IN here"));
        }
        if (isKeyword("like")) {
            next();
            if (m_tok.kind != Tok::String)
                fail(QStringLiteral("LIKE needs a quoted pattern"));
            N n{N::Like};
            n.a = left;
            n.negated = negated;
            QString pattern;
            // Everything but the two wildcards is escaped: 'A.%' becomes "A\..*", which matches
            // "A.1" but not "AB1". The pattern is anchored, so the whole text has to match, and %
            // also spans line breaks. Case matters, as no option turns it off.
            for (const QChar ch : m_tok.text) {
                if (ch == u'%')
                    pattern += QLatin1String(".*");
                else if (ch == u'_')
                    pattern += u'.';
                else
                    pattern += QRegularExpression::escape(QString(ch));
            }
            n.re = QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                      QRegularExpression::DotMatchesEverythingOption);
            next();
            return add(std::move(n));
        }
        if (isKeyword("in")) {
            next();
            if (!isOp("("))
                fail(QStringLiteral("IN needs a parenthesised list"));
            next();
            N n{N::In};
            n.a = left;
            n.negated = negated;
            for (;;) {
                // Items may be full expressions, such as "a in (b, c + 1)". At least one is
                // required: "in ()" fails here on the ")".
                n.list.push_back(parseAdditive());
                if (isOp(",")) {
                    next();
                    continue;
                }
                if (!isOp(")"))
                    fail(QStringLiteral("IN list must end with ')'"));
                next();
                break;
            }
            return add(std::move(n));
        }
        static const struct { const char* op; N::Kind kind; } ops[] = {
            {"=", N::Eq}, {"<>", N::Ne}, {"!=", N::Ne}, {"<", N::Lt},
            {"<=", N::Le}, {">", N::Gt}, {">=", N::Ge},
        };
        for (const auto& o : ops)
            if (isOp(o.op)) {
                next();
                const int right = parseAdditive();
                const int id = binary(o.kind, left, right);
                // Both references are taken after the last add for this comparison; an earlier one
                // could dangle once the list grew.
                N& n = m_out.m_nodes[size_t(id)];
                const N& r = m_out.m_nodes[size_t(right)];
                // "Name = 'abc*'" compares only the part before the asterisk.
                if ((o.kind == N::Eq || o.kind == N::Ne) && r.kind == N::Const && r.value.typeId() == QMetaType::QString
                    && r.value.toString().endsWith(u'*'))
                    n.partial = true;
                return id;
            }
        return left;
    }

    // Looping instead of recursing groups from the left: "10 - 3 - 2" is (10 - 3) - 2 = 5.
    int parseAdditive()
    {
        int left = parseMultiplicative();
        for (;;) {
            if (isOp("+")) {
                next();
                left = binary(FilterExpr::Node::Add, left, parseMultiplicative());
            } else if (isOp("-")) {
                next();
                left = binary(FilterExpr::Node::Sub, left, parseMultiplicative());
            } else {
                return left;
            }
        }
    }

    int parseMultiplicative()
    {
        int left = parseUnary();
        for (;;) {
            if (isOp("*")) {
                next();
                left = binary(FilterExpr::Node::Mul, left, parseUnary());
            } else if (isOp("/")) {
                next();
                left = binary(FilterExpr::Node::Div, left, parseUnary());
            } else {
                return left;
            }
        }
    }

    // The minus binds tighter than "*", and because it recurses, "- -5" gives 5.
    int parseUnary()
    {
        if (isOp("-")) {
            next();
            return binary(FilterExpr::Node::Neg, parseUnary(), -1);
        }
        return parsePrimary();
    }

    int parsePrimary()
    {
        using N = FilterExpr::Node;
        if (isOp("(")) {
            next();
            const int inner = parseOr();
            if (!isOp(")"))
                fail(QStringLiteral("missing ')'"));
            next();
            return inner;
        }
        if (m_tok.kind == Tok::Number || m_tok.kind == Tok::String) {
            N n{N::Const};
            n.value = m_tok.value;
            next();
            return add(std::move(n));
        }
        if (m_tok.kind == Tok::Ident) {
            // These words are tested before the field names. For NULL the constant keeps its empty
            // variant, which eval treats as null.
            if (isKeyword("null") || isKeyword("true") || isKeyword("false")) {
                N n{N::Const};
                if (!isKeyword("null"))
                    n.value = isKeyword("true");
                next();
                return add(std::move(n));
            }
            int field = -1;
            // Case is ignored, and the first of several equal names wins. The position in the list
            // becomes the column number used by eval.
            for (int i = 0; i < m_fields.size(); ++i)
                if (m_fields[i].name.compare(m_tok.text, Qt::CaseInsensitive) == 0) {
                    field = i;
                    break;
                }
            if (field < 0)
                throw DataSetError(QStringLiteral("Field '%1' not found").arg(m_tok.text).toStdString());
            N n{N::Field};
            n.field = field;
            next();
            return add(std::move(n));
        }
        if (m_tok.kind == Tok::End)
            fail(QStringLiteral("unexpected end"));
        fail(QStringLiteral("unexpected '%1'").arg(m_tok.text));
    }

    const QString& m_text;
    const QList<wire::Field>& m_fields;
    FilterExpr& m_out;
    int m_i = 0;
    Tok m_tok;
};

// The destructor has to be defined after Node, because destroying the node list needs the complete
// type.
FilterExpr::FilterExpr() = default;
FilterExpr::~FilterExpr() = default;

std::unique_ptr<FilterExpr> FilterExpr::parse(const QString& text, const QList<wire::Field>& fields)
{
    std::unique_ptr<FilterExpr> e(new FilterExpr);
    FilterParser p(text, fields, *e);
    // If parsing throws, the unique_ptr frees the half-built expression and the caller gets
    // nothing.
    e->m_root = p.parseAll();
    return e;
}

namespace {

// Decides whether a value counts as true. Null is false, and any non-empty text is true, even "0".
bool truthy(const QVariant& v)
{
    if (isNull(v))
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isNumeric(v))
        return v.toDouble() != 0.0;
    return !v.toString().isEmpty();
}

QVariant arithmetic(FilterExpr::Node::Kind k, const QVariant& a, const QVariant& b)
{
    using N = FilterExpr::Node;
    // Text joins only when both sides are text: '2' + '3' is "23", while '2' + 3 is 5, computed as
    // numbers.
    if (k == N::Add && isText(a) && isText(b))
        return a.toString() + b.toString();
    const double x = a.toDouble(), y = b.toDouble();
    // A null does not force the result to double: it counts as integer 0, so null + 5 is the
    // integer 5.
    const bool ints = (a.typeId() == QMetaType::LongLong || a.typeId() == QMetaType::Int || isNull(a))
        && (b.typeId() == QMetaType::LongLong || b.typeId() == QMetaType::Int || isNull(b));
    switch (k) {
    case N::Add: return ints ? QVariant(a.toLongLong() + b.toLongLong()) : QVariant(x + y);
    case N::Sub: return ints ? QVariant(a.toLongLong() - b.toLongLong()) : QVariant(x - y);
    case N::Mul: return ints ? QVariant(a.toLongLong() * b.toLongLong()) : QVariant(x * y);
    // Division works in doubles, so 5 / 2 is 2.5. Dividing by zero gives null, which a later
    // comparison treats as equal to 0.
    case N::Div: return y == 0.0 ? QVariant() : QVariant(x / y);
    default: return {};
    }
}

// Reduces a value to a 64-bit integer or a double, the types the integer test in arithmetic tells
// apart. Text always becomes a double, 0 if it is not a number.
QVariant number(const QVariant& v)
{
    if (isNumeric(v))
        return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float ? QVariant(v.toDouble()) : QVariant(v.toLongLong());
    return v.toString().toDouble();
}

} // namespace

bool FilterExpr::matches(const QVariantList& row) const
{
    // Cells names either a row list or a row set with an index, so eval reads both forms through
    // the same value() call.
    return truthy(eval(m_root, Cells{&row, nullptr, 0}));
}

bool FilterExpr::matches(const wire::RowSet& rows, qsizetype i) const
{
    return truthy(eval(m_root, Cells{nullptr, &rows, i}));
}

// Recursion depth follows the nesting of the filter text, which is small.
QVariant FilterExpr::eval(int id, const Cells& row) const
{
    {
        const Node& n = m_nodes[size_t(id)];
        switch (n.kind) {
        case Node::Const:
            return n.value;
        case Node::Field:
            return row.value(n.field);
        case Node::Neg: {
            const QVariant v = number(eval(n.a, row));
            return v.typeId() == QMetaType::Double ? QVariant(-v.toDouble()) : QVariant(-v.toLongLong());
        }
        case Node::Add: case Node::Sub: case Node::Mul: case Node::Div: {
            QVariant a = eval(n.a, row), b = eval(n.b, row);
            if (!(n.kind == Node::Add && isText(a) && isText(b))) {
                // Nulls bypass number(), which would turn an untyped one into the double 0.0 and
                // push an integer sum into doubles.
                a = isNull(a) ? QVariant() : number(a);
                b = isNull(b) ? QVariant() : number(b);
            }
            return arithmetic(n.kind, a, b);
        }
        case Node::Eq: case Node::Ne: case Node::Lt: case Node::Le: case Node::Gt: case Node::Ge: {
            const QVariant a = eval(n.a, row), b = eval(n.b, row);
            int c;
            // For 'abc*' the last character is cut off and the field has to start with "abc", case
            // included. A lone '*' leaves an empty prefix, which every value starts with. Only =
            // and <> set partial, so 0 or 1 is enough for c.
            if (n.partial) {
                const QString prefix = b.toString().chopped(1);
                c = a.toString().startsWith(prefix) ? 0 : 1;
            } else {
                c = compareFieldValues(a, b);
            }
            switch (n.kind) {
            case Node::Eq: return c == 0;
            case Node::Ne: return c != 0;
            case Node::Lt: return c < 0;
            case Node::Le: return c <= 0;
            case Node::Gt: return c > 0;
            default: return c >= 0;
            }
        }
        case Node::Like: {
            // The value is matched as text, so a null field reads as "" and matches '%'.
            const bool m = n.re.match(eval(n.a, row).toString()).hasMatch();
            // Comparing with the flag inverts the result for the NOT form; IS NOT NULL and NOT IN
            // work the same way.
            return m != n.negated;
        }
        case Node::IsNull:
            // This is the strict test: 0 and "" are not null here, although "a = null" accepts
            // both through compareFieldValues.
            return isNull(eval(n.a, row)) != n.negated;
        case Node::In: {
            const QVariant a = eval(n.a, row);
            bool found = false;
            for (int item : n.list)
                if (compareFieldValues(a, eval(item, row)) == 0) {
                    found = true;
                    break;
                }
            return found != n.negated;
        }
        case Node::And:
            // The right side is evaluated only when the left one leaves the result open.
            return truthy(eval(n.a, row)) && truthy(eval(n.b, row));
        case Node::Or:
            return truthy(eval(n.a, row)) || truthy(eval(n.b, row));
        case Node::Not:
            // There is no third "unknown" state as in SQL: a null operand is false, so NOT turns
            // it into true.
            return !truthy(eval(n.a, row));
        }
        return {};
    }
}
