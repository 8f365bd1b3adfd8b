/*
 * Turns untrusted request data into database work for records addressed by a one-letter kind: the
 * letter gives a table and a right, positional arguments become a checked column map, and that map
 * is written as one INSERT or UPDATE. Filter texts take a separate path: parseFilter hands them to
 * a small recursive-descent reader that rebuilds the condition from recognised tokens, checks
 * column names and binds the literals. Failures come back as false, -1 or an empty table name. The
 * argument and filter readers fill their output only on success, so a caller has to test the
 * result before using it.
 */
#include "server/methods/repair/repair_common.h"

#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"
#include "server/store/Sql.h"

#include <QHash>
#include <QSet>

namespace server::repairsrv {

// Letters are matched as capitals only. An unknown one gives an empty name, which the filter
// reader's column() takes as a refusal.
QString tableOfKind(QChar kind)
{
    switch (kind.unicode()) {
    case '3': return QStringLiteral("AAAABZO");
    case '4': return QStringLiteral("AAAABZW");
    case 'J': return QStringLiteral("AAAACAI");
    case 'N': return QStringLiteral("AAAABZQ");
    case 'Q': return QStringLiteral("AAAACAR");
    case 'V': return QStringLiteral("AAAABXD");
    case 'X': return QStringLiteral("AAAACAE");
    case 'Y': return QStringLiteral("AAAABZI");
    case 'I': return QStringLiteral("AAAABZM");
    case 'B': return QStringLiteral("AAAABXG");
    // The repair items of one order, the repair orders, and the job allotments.
    case 'D': return QStringLiteral("AAAABXQ");
    case '5': return QStringLiteral("AAAAABG");
    case 'A': return QStringLiteral("AAAACAG");
    case 'F': return QStringLiteral("AAAABZS");
    default: return {};
    }
}

// Not every kind with a table has a right here: 'D', '5' and 'F' fall through to 0, as unknown
// letters do, so 0 must not be read as a right number.
int rightOfKind(QChar kind)
{
    switch (kind.unicode()) {
    case '3': return kRightStandard;
    case '4': return kRightPackage;
    case 'J': return kRightRepairItem;
    case 'N': return kRightPlan;
    case 'Q': return kRightFault;
    case 'V': return 806;
    case 'X': return kRightPlusItem;
    case 'Y': return kRightCar;
    case 'A': return 823;
    case 'I': return 817;
    case 'B': return 821;
    default: return 0;
    }
}

namespace {

// Null and blank text both count as 0. Numeric and boolean variants convert directly, and anything
// else is parsed from its trimmed text, so "12.5" gives 12.5 while "12,5" returns false.
bool repairNumberArg(const QVariant& v, double* out)
{
    if (v.isNull()) {
        *out = 0;
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        *out = v.toDouble();
        return true;
    default: break;
    }
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) {
        *out = 0;
        return true;
    }
    bool ok = false;
    *out = t.toDouble(&ok);
    return ok;
}

// Accepts a JPEG or a bitmap by its leading bytes, not by any declared type. Null or an empty
// string means no picture, but an empty byte array is refused because it has no signature.
bool repairPictureArg(const QVariant& v, QVariant* out)
{
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty())) {
        *out = QVariant(); // no picture: NULL, not an empty blob
        return true;
    }
    if (v.typeId() != QMetaType::QByteArray)
        return false;
    const QByteArray b = v.toByteArray();
    constexpr qsizetype kMaxPicture = 16 * 1024 * 1024;
    // The size test comes first in each condition so that the bytes are not indexed in a shorter
    // array.
    const bool jpeg = b.size() > 2 && uchar(b[0]) == 0xFF && uchar(b[1]) == 0xD8;
    const bool bitmap = b.size() > 2 && b.startsWith("BM");
    if (b.size() > kMaxPicture || !(jpeg || bitmap))
        return false;
    *out = b;
    return true;
}

} // namespace

// Values are collected in a local map and handed over only after the last field passes, so one bad
// argument leaves the caller's map as it was. If two fields name the same column, the later one
// wins.
bool readArgs(const Call& c, const ArgSpec& spec, QVariantMap* values)
{
    QVariantMap read;
    for (const ArgField& f : spec) {
        const QVariant v = c.arg(f.pos);
        QVariant stored;
        switch (f.type) {
        case Arg::Text: {
            const QString t = v.isNull() ? QString() : v.toString();
            // A maxLength of zero or less means the default of 200. Longer text is refused rather
            // than cut, so nothing is shortened silently.
            if (t.size() > (f.maxLength > 0 ? f.maxLength : 200))
                return false;
            stored = t;
            break;
        }
        case Arg::Int:
        case Arg::Real: {
            double d = 0;
            if (!repairNumberArg(v, &d))
                return false;
            // An Int field drops the fraction toward zero: 2.9 is stored as 2 and -2.9 as -2.
            stored = f.type == Arg::Int ? QVariant(qint64(d)) : QVariant(d);
            break;
        }
        case Arg::Bytes:
            if (!repairPictureArg(v, &stored))
                return false;
            break;
        }
        read.insert(f.column, stored);
    }
    *values = read;
    return true;
}

// An id of 0 inserts and returns the new row id; any other id updates that row and returns the
// same id, with -1 for failure. The table name goes into the SQL as it stands, so it must come
// from code such as tableOfKind, and values must hold at least one column.
qint64 upsert(store::Db& db, const QString& table, qint64 id, const QVariantMap& values)
{
    QStringList cols;
    QVariantList binds;
    // Columns and binds are filled in the same pass, which keeps each placeholder in step with its
    // value. For id 7 with Code and Name, the update sets Code = ?, Name = ? and binds the code,
    // the name, then 7.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        cols << md::quoteIdent(it.key());
        binds << it.value();
    }
    QString sql;
    if (id == 0) {
        QStringList marks;
        for (qsizetype i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(table, cols.join(QStringLiteral(", ")),
                                                                 marks.join(QStringLiteral(", ")));
    } else {
        QStringList sets;
        for (const QString& col : cols)
            sets << col + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE IndexID = ?").arg(table, sets.join(QStringLiteral(", ")));
        // The id goes last because its placeholder stands in the WHERE clause, after those of the
        // SET list.
        binds << id;
    }
    if (!md::run("repair", db, sql, binds))
        return -1;
    // SQLite counts a matched row even when its values stay the same, so zero changes means that
    // no row has this id.
    if (id != 0)
        return db.changes() > 0 ? id : -1;
    return db.lastInsertRowId();
}

// A row marked as deleted counts as absent, but only tables that have a deleted column get that
// condition. Zero and negative ids are false without querying the row.
bool rowExists(store::Db& db, const QString& table, qint64 id)
{
    const QString deleted = md::hasColumnCached(db, table, QStringLiteral("deleted"))
                                ? QStringLiteral(" AND IFNULL(deleted, 0) = 0")
                                : QString();
    return id > 0
           && md::value(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IndexID = ?%2").arg(table, deleted), {id})
                      .toLongLong()
                  > 0;
}

// Follows the same convention as upsert: id 0 is a new row and asks for operation 2, any other id
// is a change and asks for operation 3. Call it before writing.
void requireSaveRight(Call& c, int right, qint64 id)
{
    md::requireRight(c, right, id == 0 ? 2 : 3);
}

// ---- filter texts -------------------------------------------------------------------------------

namespace {

// A Word has no dot and a Name has one. AND, OR and LIKE arrive as plain Words, and the reader's
// rules decide whether a word is a keyword or a column.
struct FilterToken {
    enum Kind { End, Word, Name, Text, Number, Op, Open, Close } kind = End;
    QString text;
};

// Looks one token ahead: m_tok holds the token not yet consumed, and each rule that succeeds
// leaves it on the first token after its own part. Position and bracket depth are not reset, so a
// reader serves one text only.
class RepairFilterReader {
public:
    RepairFilterReader(store::Db& db, QChar kind, const QString& text) : m_db(db), m_kind(kind), m_text(text) {}

    // Reads a list in which each condition, the first included, is introduced by AND, so the
    // result can be appended to an existing WHERE clause. A text that starts directly with Code =
    // 'A' is refused.
    bool read(store::Sql* filter)
    {
        next();
        store::Sql out;
        while (m_tok.kind != FilterToken::End) {
            if (!isWord("AND"))
                return false;
            next();
            store::Sql cond;
            if (!condition(&cond))
                return false;
            // In brackets: an OR inside one condition must not reach the caller's conditions.
            out += QStringLiteral(" AND (") + cond + QStringLiteral(")");
        }
        *filter = out;
        return true;
    }

private:
    bool isWord(const char* w) const
    {
        return m_tok.kind == FilterToken::Word && m_tok.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }

    // Joins comparisons in the order written and adds no brackets of its own, so inside brackets a
    // mix of AND and OR follows SQL precedence.
    bool condition(store::Sql* out)
    {
        store::Sql left;
        if (!primary(&left))
            return false;
        // Outside brackets the split at AND changes the grouping: AND x = 1 OR y = 2 AND z = 3
        // becomes (x = 1 OR y = 2) AND (z = 3), whereas plain SQL would bind y = 2 AND z = 3
        // first.
        while (isWord("AND") || isWord("OR")) {
            // A top-level AND starts the next condition of the list.
            if (m_depth == 0 && isWord("AND"))
                break;
            const QString op = m_tok.text.toUpper();
            next();
            store::Sql right;
            if (!primary(&right))
                return false;
            left += QLatin1Char(' ') + op + QLatin1Char(' ') + right;
        }
        *out = left;
        return true;
    }

    // Reads either a bracketed condition or a column, an operator and a literal. The column must
    // be on the left, and a comparison of two columns, IN or IS NULL has no rule here.
    bool primary(store::Sql* out)
    {
        if (m_tok.kind == FilterToken::Open) {
            next();
            // Raised before the inner condition is read, so that an AND within the brackets joins
            // its comparisons instead of ending the condition.
            ++m_depth;
            store::Sql inner;
            if (!condition(&inner) || m_tok.kind != FilterToken::Close)
                return false;
            --m_depth;
            next();
            *out = QStringLiteral("(") + inner + QStringLiteral(")");
            return true;
        }
        QString col;
        if (!column(&col))
            return false;
        QString op;
        if (isWord("LIKE")) {
            op = QStringLiteral("LIKE");
        } else if (m_tok.kind == FilterToken::Op) {
            op = m_tok.text == QLatin1String("!=") ? QStringLiteral("<>") : m_tok.text;
        } else {
            return false;
        }
        next();
        QVariant value;
        if (m_tok.kind == FilterToken::Text) {
            // The literal travels as a bound value and is never written into the SQL text. LIKE
            // takes only quoted text; for the other operators 5 binds as an integer and 5.0 as a
            // double.
            value = m_tok.text;
        } else if (m_tok.kind == FilterToken::Number && op != QLatin1String("LIKE")) {
            value = m_tok.text.contains(QLatin1Char('.')) ? QVariant(m_tok.text.toDouble()) : QVariant(m_tok.text.toLongLong());
        } else {
            return false;
        }
        next();
        *out = store::Sql(col + QLatin1Char(' ') + op + QStringLiteral(" ?"), QVariantList{value});
        return true;
    }

    // Resolves a column to alias and quoted name, with A as the alias when none is written. Apart
    // from the listed view columns, a name must exist in the table behind its alias, and an alias
    // that does not fit the kind is refused.
    bool column(QString* out)
    {
        if (m_tok.kind != FilterToken::Name && m_tok.kind != FilterToken::Word)
            return false;
        QString alias = QStringLiteral("A");
        QString name = m_tok.text;
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            alias = name.left(dot).toUpper();
            name = name.mid(dot + 1);
        }
        // The repair-bill picker's view adds the order's step and what was extracted from it.
        static const QStringList billView{QStringLiteral("BillStep"), QStringLiteral("ServiceType"),
                                          QStringLiteral("OwnNumber"), QStringLiteral("ExtractedW"),
                                          QStringLiteral("ExtractedP"), QStringLiteral("ExtractedN")};
        // These names are accepted from the list, without the column lookup, since the view
        // supplies them and the kind's table need not have them.
        if (m_kind == QLatin1Char('5') && alias == QLatin1String("A") && billView.contains(name, Qt::CaseInsensitive)) {
            next();
            *out = alias + QLatin1Char('.') + md::quoteIdent(name);
            return true;
        }
        QString table;
        if (alias == QLatin1String("A"))
            table = tableOfKind(m_kind);
        else if (alias == QLatin1String("C") && m_kind == QLatin1Char('Y'))
            table = QStringLiteral("AAAAABY");
        else if (alias == QLatin1String("M") && m_kind == QLatin1Char('F'))
            table = QStringLiteral("AAAAACW"); // the member card, whose columns the free items' view carries
        if (table.isEmpty() || !md::hasColumnCached(m_db, table, name))
            return false;
        next();
        // M is an alias of the filter text only: the name is checked against the card's table,
        // then written under A.
        if (alias == QLatin1String("M"))
            alias = QStringLiteral("A");
        *out = alias + QLatin1Char('.') + md::quoteIdent(name);
        return true;
    }

    // Replaces m_tok with the next token. The reset makes it End, which is what remains once only
    // white space is left.
    void next()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
        m_tok = {};
        if (m_pos >= m_text.size())
            return;
        const QChar ch = m_text[m_pos];
        if (ch == QLatin1Char('(') || ch == QLatin1Char(')')) {
            m_tok.kind = ch == QLatin1Char('(') ? FilterToken::Open : FilterToken::Close;
            ++m_pos;
            return;
        }
        // Steps over the N of a literal such as N'abc', so that the quote test below sees the
        // quote. An N without a quote after it starts an ordinary word.
        if ((ch == QLatin1Char('N') || ch == QLatin1Char('n')) && m_pos + 1 < m_text.size()
            && m_text[m_pos + 1] == QLatin1Char('\''))
            ++m_pos;
        if (m_text[m_pos] == QLatin1Char('\'')) {
            ++m_pos;
            QString lit;
            while (m_pos < m_text.size()) {
                if (m_text[m_pos] == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote inside the literal: 'it''s' yields
                    // it's.
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == QLatin1Char('\'')) {
                        lit += QLatin1Char('\'');
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    m_tok = {FilterToken::Text, lit};
                    return;
                }
                lit += m_text[m_pos++];
            }
            m_tok = {FilterToken::Close, QStringLiteral("'")}; // an open literal: refused
            m_pos = m_text.size() + 1;
            return;
        }
        // A minus belongs to the number only when a digit follows directly. There is no
        // arithmetic, so 5-3 reads as the two numbers 5 and -3.
        if (ch.isDigit() || (ch == QLatin1Char('-') && m_pos + 1 < m_text.size() && m_text[m_pos + 1].isDigit())) {
            const qsizetype start = m_pos++;
            while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == QLatin1Char('.')))
                ++m_pos;
            m_tok = {FilterToken::Number, m_text.mid(start, m_pos - start)};
            bool ok = false;
            // The scan takes any run of digits and points, so 1.2.3 arrives whole and it is this
            // conversion that rejects it as a number.
            m_tok.text.toDouble(&ok);
            if (!ok)
                m_tok.kind = FilterToken::Close;
            return;
        }
        if (ch.isLetter() || ch == QLatin1Char('_')) {
            const qsizetype start = m_pos;
            // Only one point is taken into a name, enough for alias and column; a second one ends
            // the token.
            bool dotted = false;
            while (m_pos < m_text.size()
                   && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == QLatin1Char('_')
                       || (m_text[m_pos] == QLatin1Char('.') && !dotted))) {
                dotted = dotted || m_text[m_pos] == QLatin1Char('.');
                ++m_pos;
            }
            const QString w = m_text.mid(start, m_pos - start);
            m_tok = {dotted ? FilterToken::Name : FilterToken::Word, w};
            return;
        }
        // Two-character operators come before their one-character beginnings; otherwise <= would
        // be read as < followed by =.
        static const QStringList ops{QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="),
                                     QStringLiteral(">="), QStringLiteral("="),  QStringLiteral("<"),
                                     QStringLiteral(">")};
        for (const QString& op : ops)
            if (m_text.mid(m_pos, op.size()) == op) {
                m_pos += op.size();
                m_tok = {FilterToken::Op, op};
                return;
            }
        // Anything else (a semicolon, a comment, a stray quote) ends the reading unsuccessfully.
        m_tok = {FilterToken::Close, QString(ch)};
        m_pos = m_text.size() + 1;
    }

    store::Db& m_db;
    QChar m_kind;
    QString m_text;
    qsizetype m_pos = 0;
    int m_depth = 0;
    FilterToken m_tok;
};

} // namespace

// Blank text is a valid filter without conditions. Otherwise the result begins with AND and uses
// the aliases A and, for kind 'Y', C, which the caller's query must define. On false the filter is
// left untouched.
bool parseFilter(store::Db& db, QChar kind, const QString& text, store::Sql* filter)
{
    if (text.trimmed().isEmpty()) {
        *filter = {};
        return true;
    }
    RepairFilterReader reader(db, kind, text);
    return reader.read(filter);
}

} // namespace server::repairsrv
