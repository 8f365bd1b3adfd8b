// Salary: the items and their formulas (1284, 1285, 1287, 1288, 1291 to 1294, 1296, 1297), the
// monthly rows (1289, 1290, 1242), the base salaries (1295) and the staff by education (1286). A formula is stored as the user typed it and translated here
// into the expression the sheet evaluates; the sheet's rows keep one value per item in the item's
// own column, named by its OtherSalary, and the totals the server works out of them.
#include "server/methods/admin/Salary.h"

#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"
#include "server/store/Sql.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <optional>
#include <sqlite3.h>

namespace server::salary {

// ---- formulas

namespace {

enum class Tok { Num, Ref, Op, Word, End };

struct Token {
    Tok kind = Tok::End;
    QString text;
};

bool isBlank(QChar ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == QChar(0x3000);
}

// The formula language's words and what they become in the expression.
const QHash<QString, QString>& words()
{
    static const QHash<QString, QString> w{{QStringLiteral("开始"), QStringLiteral("CASE")},
                                           {QStringLiteral("如果"), QStringLiteral("WHEN")},
                                           {QStringLiteral("则"), QStringLiteral("THEN")},
                                           {QStringLiteral("否则"), QStringLiteral("ELSE")},
                                           {QStringLiteral("结束"), QStringLiteral("END")},
                                           {QStringLiteral("并且"), QStringLiteral("AND")},
                                           {QStringLiteral("或者"), QStringLiteral("OR")}};
    return w;
}

bool tokenize(const QString& s, QList<Token>* out, QString* error)
{
    const int n = int(s.size());
    for (int i = 0; i < n;) {
        const QChar ch = s[i];
        if (isBlank(ch)) {
            ++i;
            continue;
        }
        if (ch == u'[') {
            const int close = int(s.indexOf(u']', i + 1));
            if (close < 0) {
                *error = QStringLiteral("an item name is not closed");
                return false;
            }
            out->append({Tok::Ref, s.mid(i + 1, close - i - 1).trimmed()});
            i = close + 1;
            continue;
        }
        if (ch.isDigit() || (ch == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            int j = i;
            bool point = false;
            while (j < n && (s[j].isDigit() || (s[j] == u'.' && !point))) {
                point = point || s[j] == u'.';
                ++j;
            }
            out->append({Tok::Num, s.mid(i, j - i)});
            i = j;
            continue;
        }
        const QString two = s.mid(i, 2);
        if (two == QLatin1String(">=") || two == QLatin1String("<=") || two == QLatin1String("<>")) {
            out->append({Tok::Op, two});
            i += 2;
            continue;
        }
        if (QStringLiteral("+-*/()<>=").contains(ch)) {
            out->append({Tok::Op, QString(ch)});
            ++i;
            continue;
        }
        bool word = false;
        for (auto it = words().cbegin(); it != words().cend(); ++it)
            if (s.mid(i, it.key().size()) == it.key()) {
                out->append({Tok::Word, it.key()});
                i += int(it.key().size());
                word = true;
                break;
            }
        if (!word) {
            *error = QStringLiteral("unexpected \"%1\"").arg(ch);
            return false;
        }
    }
    out->append({Tok::End, {}});
    return true;
}

// A translated part: its SQL, whether it is a condition, and its value when it is a constant.
struct Part {
    QString sql;
    bool condition = false;
    std::optional<double> constant;
};

class Parser {
public:
    Parser(const QList<Token>& tokens, const std::function<QString(const QString&)>& field)
        : m_tokens(tokens), m_field(field)
    {
    }

    bool formula(QString* sql, QStringList* refs, QString* error)
    {
        const std::optional<Part> p = expression();
        if (p && peek().kind != Tok::End)
            fail(QStringLiteral("\"%1\" after the end of the formula").arg(peek().text));
        if (p && p->condition)
            fail(QStringLiteral("a condition is not a value"));
        if (!m_error.isEmpty()) {
            *error = m_error;
            return false;
        }
        *sql = p->sql;
        *refs = m_refs;
        return true;
    }

private:
    const Token& peek() const { return m_tokens[qMin(m_pos, int(m_tokens.size()) - 1)]; }
    bool at(Tok kind, const char* text) const { return peek().kind == kind && peek().text == QString::fromUtf8(text); }
    Token take() { return m_tokens[qMin(m_pos++, int(m_tokens.size()) - 1)]; }
    std::optional<Part> fail(const QString& why)
    {
        if (m_error.isEmpty())
            m_error = why;
        return std::nullopt;
    }
    bool expect(Tok kind, const char* text)
    {
        if (at(kind, text)) {
            take();
            return true;
        }
        fail(QStringLiteral("\"%1\" expected").arg(QString::fromUtf8(text)));
        return false;
    }
    std::optional<Part> value(const std::optional<Part>& p)
    {
        if (p && p->condition)
            return fail(QStringLiteral("a condition where a value is needed"));
        return p;
    }
    std::optional<Part> condition(const std::optional<Part>& p)
    {
        if (p && !p->condition)
            return fail(QStringLiteral("a value where a condition is needed"));
        return p;
    }

    std::optional<Part> expression() { return logical("或者", &Parser::conjunction); }
    std::optional<Part> conjunction() { return logical("并且", &Parser::comparison); }
    std::optional<Part> logical(const char* word, std::optional<Part> (Parser::*next)())
    {
        std::optional<Part> left = (this->*next)();
        while (left && at(Tok::Word, word)) {
            take();
            const std::optional<Part> right = condition((this->*next)());
            if (!condition(left) || !right)
                return std::nullopt;
            left = Part{QStringLiteral("(%1 %2 %3)").arg(left->sql, words().value(QString::fromUtf8(word)), right->sql), true, {}};
        }
        return left;
    }
    std::optional<Part> comparison()
    {
        std::optional<Part> left = additive();
        static const QStringList ops{QStringLiteral(">"),  QStringLiteral("<"),  QStringLiteral(">="),
                                     QStringLiteral("<="), QStringLiteral("<>"), QStringLiteral("=")};
        if (left && peek().kind == Tok::Op && ops.contains(peek().text)) {
            const QString op = take().text;
            const std::optional<Part> right = value(additive());
            if (!value(left) || !right)
                return std::nullopt;
            return Part{left->sql + op + right->sql, true, {}};
        }
        return left;
    }
    std::optional<Part> additive() { return arithmetic("+", "-", &Parser::multiplicative); }
    std::optional<Part> multiplicative() { return arithmetic("*", "/", &Parser::unary); }
    std::optional<Part> arithmetic(const char* a, const char* b, std::optional<Part> (Parser::*next)())
    {
        std::optional<Part> left = (this->*next)();
        while (left && (at(Tok::Op, a) || at(Tok::Op, b))) {
            const QString op = take().text;
            const std::optional<Part> right = value((this->*next)());
            if (!value(left) || !right)
                return std::nullopt;
            if (op == QLatin1String("/") && right->constant && *right->constant == 0)
                return fail(QStringLiteral("division by zero"));
            std::optional<double> k;
            if (left->constant && right->constant) {
                const double x = *left->constant, y = *right->constant;
                k = op == QLatin1String("+") ? x + y : op == QLatin1String("-") ? x - y : op == QLatin1String("*") ? x * y : x / y;
            }
            // No blanks: the sheet puts a negative number in parentheses, and a unary minus is
            // written "0.0-", so no "--" (a comment) can come of it.
            left = Part{u'(' + left->sql + op + right->sql + u')', false, k};
        }
        return left;
    }
    std::optional<Part> unary()
    {
        if (at(Tok::Op, "-") || at(Tok::Op, "+")) {
            const bool minus = take().text == QLatin1String("-");
            std::optional<Part> p = value(unary());
            if (!p || !minus)
                return p;
            // "0.0-x", never "-x": a substituted negative number must not make "--", a comment.
            return Part{QStringLiteral("(0.0-%1)").arg(p->sql), false,
                        p->constant ? std::optional<double>(-*p->constant) : std::nullopt};
        }
        return primary();
    }
    std::optional<Part> primary()
    {
        const Token t = peek();
        if (t.kind == Tok::Num) {
            take();
            // Written as a decimal, so that whole numbers do not divide as integers.
            QString n = t.text.startsWith(u'.') ? u'0' + t.text : t.text;
            if (!n.contains(u'.'))
                n += QLatin1String(".0");
            else if (n.endsWith(u'.'))
                n += u'0';
            return Part{n, false, n.toDouble()};
        }
        if (t.kind == Tok::Ref) {
            take();
            const QString f = m_field(t.text);
            if (f.isEmpty())
                return fail(QStringLiteral("no item [%1]").arg(t.text));
            m_refs << t.text;
            return Part{f, false, {}};
        }
        if (at(Tok::Op, "(")) {
            take();
            std::optional<Part> p = expression();
            if (!p || !expect(Tok::Op, ")"))
                return std::nullopt;
            p->sql = u'(' + p->sql + u')';
            return p;
        }
        if (at(Tok::Word, "开始")) {
            take();
            QString sql = QStringLiteral("CASE");
            int branches = 0;
            while (at(Tok::Word, "如果")) {
                take();
                const std::optional<Part> when = condition(expression());
                if (!when || !expect(Tok::Word, "则"))
                    return std::nullopt;
                const std::optional<Part> then = value(expression());
                if (!then)
                    return std::nullopt;
                sql += QStringLiteral(" WHEN %1 THEN %2").arg(when->sql, then->sql);
                ++branches;
            }
            if (branches == 0)
                return fail(QStringLiteral("\"如果\" expected"));
            QString otherwise = QStringLiteral("0.0");
            if (at(Tok::Word, "否则")) {
                take();
                const std::optional<Part> e = value(expression());
                if (!e)
                    return std::nullopt;
                otherwise = e->sql;
            }
            if (!expect(Tok::Word, "结束"))
                return std::nullopt;
            return Part{sql + QStringLiteral(" ELSE %1 END").arg(otherwise), false, {}};
        }
        if (t.kind == Tok::End)
            return fail(QStringLiteral("the formula ends too early"));
        return fail(QStringLiteral("unexpected \"%1\"").arg(t.text));
    }

    const QList<Token>& m_tokens;
    std::function<QString(const QString&)> m_field;
    int m_pos = 0;
    QStringList m_refs;
    QString m_error;
};

} // namespace

bool translateFormula(const QString& text, const std::function<QString(const QString&)>& field, QString* expression,
                      QStringList* refs, QString* error)
{
    QList<Token> tokens;
    QString why;
    QStringList names;
    QString sql;
    const bool ok = tokenize(text, &tokens, &why) && Parser(tokens, field).formula(&sql, &names, &why);
    if (expression)
        *expression = ok ? sql : QString();
    if (refs)
        *refs = names;
    if (error)
        *error = why;
    return ok;
}

// ---- the items

namespace {

using md::requireArgs;

constexpr int kItemsRight = 554;
constexpr int kSheetRight = 555;
constexpr int kBaseSalaryRight = 559;
constexpr int kPrintRight = 468;
constexpr int kMaxItems = 30;
constexpr int kMaxNameLength = 50;
constexpr int kMaxFormulaLength = 4000;
constexpr double kMaxAmount = 99999999.9999;

struct Item {
    QString name;
    int computeFlag = 0;
    int canModify = 0;
    int used = 0;
    QString field;
};

QList<Item> liveItems(sqlite3* h)
{
    QList<Item> out;
    store::Stmt q(h, QStringLiteral("SELECT rtrim(ItemName), ComputeFlag, CanModify, UsedFlag, trim(IFNULL(OtherSalary, '')) FROM AAAAADP "
                                    "WHERE DeleteFlag = 0 ORDER BY LabelID, IndexID"));
    while (q.step())
        out.append({q.text(0), int(q.integer(1)), int(q.integer(2)), int(q.integer(3)), q.text(4)});
    return out;
}

std::optional<Item> liveItem(sqlite3* h, const QString& name)
{
    for (const Item& i : liveItems(h))
        if (i.name == name.trimmed())
            return i;
    return std::nullopt;
}

bool ownsColumn(const Item& i)
{
    return (i.computeFlag == 0 || i.computeFlag == 1) && i.canModify != 0;
}

} // namespace

// The sheet's item columns: the add items, then the deduct items, each in list order, 30 at most.
QList<ColumnItem> sheetColumns(sqlite3* h)
{
    QList<ColumnItem> out;
    const QList<Item> items = liveItems(h);
    for (const int flag : {1, 0})
        for (const Item& i : items)
            if (ownsColumn(i) && i.computeFlag == flag && out.size() < kMaxItems)
                out.append({i.name, i.field, flag == 1});
    return out;
}

namespace {

// Only a stored item's slot column, never a text from the call, is named in SQL.
bool isSlotField(const QString& f)
{
    bool ok = false;
    const int k = f.startsWith(QLatin1String("Salary")) ? f.mid(6).toInt(&ok) : 0;
    return ok && k >= 1 && k <= kMaxItems && f == QStringLiteral("Salary%1").arg(k);
}

// The value-field name of an item that a formula may name; empty for none.
QString referenceField(const QList<Item>& items, const QString& name)
{
    for (const Item& i : items)
        if (i.name == name && i.computeFlag != 3 && (ownsColumn(i) || i.canModify == 0) && !i.field.isEmpty())
            return i.field;
    return {};
}

QHash<QString, QString> liveFormulas(sqlite3* h)
{
    QHash<QString, QString> out;
    store::Stmt q(h, QStringLiteral("SELECT rtrim(ItemName), IFNULL(Formula, '') FROM AAAAADO WHERE DeleteFlag = 0"));
    while (q.step())
        out.insert(q.text(0), q.text(1));
    return out;
}

// 0 correct; -1 the formula reaches its own item, itself or through other formulas; -2 it does
// not parse, divides by a constant 0 or gives no single number; -3 it names no item of the set.
int checkFormula(sqlite3* h, const QString& item, const QString& text, QString* expression = nullptr)
{
    const QList<Item> items = liveItems(h);
    QStringList refs;
    QString error;
    bool unknown = false;
    const auto field = [&](const QString& name) {
        const QString f = referenceField(items, name);
        unknown = unknown || f.isEmpty();
        return f.isEmpty() ? QStringLiteral("0") : f;
    };
    if (!translateFormula(text, field, expression, &refs, &error))
        return -2;
    if (unknown)
        return -3;
    QHash<QString, QString> formulas = liveFormulas(h);
    formulas.insert(item.trimmed(), text);
    // Depth-first from the item through the formulas its references have.
    QSet<QString> seen;
    QStringList todo = refs;
    while (!todo.isEmpty()) {
        const QString name = todo.takeLast();
        if (name == item.trimmed())
            return -1;
        if (seen.contains(name) || !formulas.contains(name))
            continue;
        seen.insert(name);
        QStringList more;
        translateFormula(formulas.value(name), [](const QString&) { return QStringLiteral("0"); }, nullptr, &more, nullptr);
        todo += more;
    }
    return 0;
}

// An item is in use while a formula of another item names it or a stored month holds a value
// for it; the server's own items always are.
void refreshUsedFlags(sqlite3* h)
{
    const QList<Item> items = liveItems(h);
    QSet<QString> named;
    const QHash<QString, QString> formulas = liveFormulas(h);
    for (auto it = formulas.cbegin(); it != formulas.cend(); ++it) {
        QStringList refs;
        translateFormula(it.value(), [](const QString&) { return QStringLiteral("0"); }, nullptr, &refs, nullptr);
        for (const QString& r : std::as_const(refs))
            if (r != it.key())
                named.insert(r);
    }
    for (const Item& i : items) {
        if (!ownsColumn(i))
            continue;
        bool used = named.contains(i.name);
        if (!used && isSlotField(i.field))
            used = store::scalar(h, QStringLiteral("SELECT EXISTS (SELECT 1 FROM AAAAADQ WHERE IFNULL(%1, 0) <> 0)").arg(i.field)).toInt() != 0;
        md::runQuiet(h, QStringLiteral("UPDATE AAAAADP SET UsedFlag = ? WHERE DeleteFlag = 0 AND rtrim(ItemName) = ?"), {used ? 1 : 0, i.name});
    }
}

bool validName(const QString& name)
{
    return !name.trimmed().isEmpty() && name.trimmed().size() <= kMaxNameLength && !name.contains(u'[') && !name.contains(u']');
}

// Reading the items and formulas is for whoever works on salaries.
using md::requireSalaryReader;

// 1287: user, company, list kind (1 all live items; 0 the add and deduct items without a
// formula item yet, for the formula-item picker), var result.
void listSalaryItems(Call& c)
{
    requireArgs(c, 4, "SrvListSalaryItems");
    c.requireOwnUser(0);
    requireSalaryReader(c);
    const bool picker = c.integer(2) == 0;
    const QString where = picker ? QStringLiteral(" AND ComputeFlag IN (0, 1) AND CanModify <> 0 AND rtrim(ItemName) NOT IN "
                                                  "(SELECT rtrim(ItemName) FROM AAAAADO WHERE DeleteFlag = 0)")
                                 : QString();
    const int n = md::prepareRows(c, md::kQueryProvider, c.handle(),
                                  QStringLiteral("SELECT ItemName, ComputeFlag, LabelID, CanModify, UsedFlag, CAST(OtherSalary AS TEXT) AS OtherSalary, "
                                                 "HaveFormula FROM AAAAADP WHERE DeleteFlag = 0%1 ORDER BY LabelID, IndexID")
                                      .arg(where),
                                  {}, "salary items");
    c.setResult(n < 0 ? -1 : 0);
}

// 1284: user, company, name, 1 add / 0 deduct, 0, user, date, 1, var result. -1 when 30 items
// exist, -2 a live item has the name, -3 a bad name or kind.
void addSalaryItem(Call& c)
{
    requireArgs(c, 9, "SrvAddSalaryItem");
    const QString user = c.requireOwnUser(0);
    md::requireClientRight(c, kItemsRight, 1);
    sqlite3* h = c.handle();
    const QString name = c.text(2).trimmed();
    const qint64 kind = c.integer(3);
    if (!validName(c.text(2)) || (kind != 0 && kind != 1))
        return c.setResult(-3);
    const QList<Item> items = liveItems(h);
    QSet<QString> taken;
    int owned = 0;
    for (const Item& i : items) {
        if (i.name == name)
            return c.setResult(-2);
        taken.insert(i.field);
        owned += ownsColumn(i) ? 1 : 0;
    }
    if (owned >= kMaxItems)
        return c.setResult(-1);
    QString field;
    for (int k = 1; k <= kMaxItems && field.isEmpty(); ++k)
        if (!taken.contains(QStringLiteral("Salary%1").arg(k)))
            field = QStringLiteral("Salary%1").arg(k);
    if (field.isEmpty())
        return c.setResult(-1);
    const qint64 label = store::scalar(h, QStringLiteral("SELECT IFNULL(MAX(LabelID), 0) + 1 FROM AAAAADP WHERE DeleteFlag = 0")).toLongLong();
    const bool ok = md::runQuiet(h,
                                 QStringLiteral("INSERT INTO AAAAADP(ItemName, DeleteFlag, ComputeFlag, LabelID, CanModify, UsedFlag, OtherSalary, "
                                                "HaveFormula, UserID, InputDate) VALUES (?, 0, ?, ?, 1, 0, ?, 0, ?, ?)"),
                                 {name, kind, label, field, user, c.text(6).left(10)});
    c.setResult(ok ? 0 : -4);
}

// 1285: user, company, old name, new name, kind, date, position, var result. Renames, changes
// the kind or moves an item; -1 a fixed or missing item, -2 the new name is taken, -3 an item in
// use keeps its name and kind, -4 a bad name, kind or position.
void updateSalaryItem(Call& c)
{
    requireArgs(c, 8, "SrvUpdateSalaryItem");
    c.requireOwnUser(0);
    md::requireClientRight(c, kItemsRight, 1);
    sqlite3* h = c.handle();
    const QString oldName = c.text(2).trimmed(), newName = c.text(3).trimmed();
    const qint64 kind = c.integer(4), position = c.integer(6);
    if (!validName(c.text(3)) || (kind != 0 && kind != 1) || position < 1 || position > 100000)
        return c.setResult(-4);
    const std::optional<Item> item = liveItem(h, oldName);
    if (!item || !ownsColumn(*item))
        return c.setResult(-1);
    if (newName != oldName && liveItem(h, newName))
        return c.setResult(-2);
    if (item->used && (newName != oldName || kind != item->computeFlag))
        return c.setResult(-3);
    bool ok = md::runQuiet(h, QStringLiteral("UPDATE AAAAADP SET ItemName = ?, ComputeFlag = ?, LabelID = ? WHERE DeleteFlag = 0 AND rtrim(ItemName) = ?"),
                           {newName, kind, position, oldName});
    ok = ok && md::runQuiet(h, QStringLiteral("UPDATE AAAAADO SET ItemName = ? WHERE DeleteFlag = 0 AND rtrim(ItemName) = ?"), {newName, oldName});
    c.setResult(ok ? 0 : -5);
}

// 1293: user, company, name, var result. -1 a fixed, missing or used item.
void deleteSalaryItem(Call& c)
{
    requireArgs(c, 4, "SrvDeleteSalaryItem");
    c.requireOwnUser(0);
    md::requireClientRight(c, kItemsRight, 1);
    sqlite3* h = c.handle();
    const std::optional<Item> item = liveItem(h, c.text(2));
    if (!item || !ownsColumn(*item) || item->used)
        return c.setResult(-1);
    bool ok = md::runQuiet(h, QStringLiteral("UPDATE AAAAADP SET DeleteFlag = 1 WHERE DeleteFlag = 0 AND rtrim(ItemName) = ?"), {item->name});
    ok = ok && md::runQuiet(h, QStringLiteral("UPDATE AAAAADO SET DeleteFlag = 1 WHERE DeleteFlag = 0 AND rtrim(ItemName) = ?"), {item->name});
    // The slot is free for the next item: nothing of this one may show under it.
    if (ok && isSlotField(item->field))
        ok = md::runQuiet(h, QStringLiteral("UPDATE AAAAADQ SET %1 = NULL").arg(item->field));
    c.setResult(ok ? 0 : -2);
}

// 1292: user, company, "0" or one item name, var result. Rows ItemName, CanModify, Formula.
void listFormulaItems(Call& c)
{
    requireArgs(c, 4, "SrvListFormulaItems");
    c.requireOwnUser(0);
    requireSalaryReader(c);
    const QString name = c.text(2).trimmed();
    const bool all = name == QLatin1String("0");
    const int n = md::prepareRows(c, md::kQueryProvider, c.handle(),
                                  QStringLiteral("SELECT ItemName, CanModify, Formula FROM AAAAADO WHERE DeleteFlag = 0%1 ORDER BY IndexID")
                                      .arg(all ? QString() : QStringLiteral(" AND rtrim(ItemName) = ?")),
                                  all ? QVariantList{} : QVariantList{name}, "formula items");
    c.setResult(n < 0 ? -1 : all || n > 0 ? 0 : -2);
}

// 1288: user, company, item name, formula text, can-modify flag, var result. -1 no add or
// deduct item of that name, -2 it has a formula item already.
void addFormulaItem(Call& c)
{
    requireArgs(c, 6, "SrvAddFormulaItem");
    c.requireOwnUser(0);
    md::requireClientRight(c, kItemsRight, 1);
    sqlite3* h = c.handle();
    const std::optional<Item> item = liveItem(h, c.text(2));
    if (!item || !ownsColumn(*item))
        return c.setResult(-1);
    if (liveFormulas(h).contains(item->name))
        return c.setResult(-2);
    const bool ok = md::runQuiet(h, QStringLiteral("INSERT INTO AAAAADO(ItemName, DeleteFlag, CanModify, Formula) VALUES (?, 0, 1, '')"), {item->name});
    c.setResult(ok ? 0 : -2);
}

// 1294: user, company, name, var result. -1 a fixed or missing formula item.
void deleteFormulaItem(Call& c)
{
    requireArgs(c, 4, "SrvDeleteFormulaItem");
    c.requireOwnUser(0);
    md::requireClientRight(c, kItemsRight, 1);
    sqlite3* h = c.handle();
    const QString name = c.text(2).trimmed();
    if (store::scalar(h, QStringLiteral("SELECT CanModify FROM AAAAADO WHERE DeleteFlag = 0 AND rtrim(ItemName) = ?"), {name}).toInt() == 0)
        return c.setResult(-1);
    bool ok = md::runQuiet(h, QStringLiteral("UPDATE AAAAADO SET DeleteFlag = 1 WHERE DeleteFlag = 0 AND rtrim(ItemName) = ?"), {name});
    ok = ok && md::runQuiet(h, QStringLiteral("UPDATE AAAAADP SET HaveFormula = 0 WHERE DeleteFlag = 0 AND rtrim(ItemName) = ?"), {name});
    if (ok)
        refreshUsedFlags(h);
    c.setResult(ok ? 0 : -2);
}

// 1297: user, company, formula text, item name, var result: 0 correct, -1 the formulas include
// each other, -2 a wrong formula, -3 an unknown item, -4 no formula item of that name.
void checkFormulaMethod(Call& c)
{
    requireArgs(c, 5, "SrvCheckFormula");
    c.requireOwnUser(0);
    requireSalaryReader(c);
    sqlite3* h = c.handle();
    const QString item = c.text(3).trimmed();
    if (!liveFormulas(h).contains(item))
        return c.setResult(-4);
    if (c.text(2).size() > kMaxFormulaLength)
        return c.setResult(-2);
    c.setResult(checkFormula(h, item, c.text(2)));
}

// 1296: user, company, item name, formula text, var result. A blank text stores the empty
// formula; any other must pass the check (its code is the result).
void saveFormula(Call& c)
{
    requireArgs(c, 5, "SrvSaveFormula");
    c.requireOwnUser(0);
    md::requireClientRight(c, kItemsRight, 1);
    sqlite3* h = c.handle();
    const QString item = c.text(2).trimmed(), text = c.text(3);
    if (store::scalar(h, QStringLiteral("SELECT CanModify FROM AAAAADO WHERE DeleteFlag = 0 AND rtrim(ItemName) = ?"), {item}).toInt() == 0)
        return c.setResult(-4);
    if (text.size() > kMaxFormulaLength)
        return c.setResult(-2);
    const bool blank = text.trimmed().isEmpty();
    if (!blank) {
        const int check = checkFormula(h, item, text);
        if (check != 0)
            return c.setResult(check);
    }
    bool ok = md::runQuiet(h, QStringLiteral("UPDATE AAAAADO SET Formula = ? WHERE DeleteFlag = 0 AND rtrim(ItemName) = ?"), {text, item});
    ok = ok && md::runQuiet(h, QStringLiteral("UPDATE AAAAADP SET HaveFormula = ? WHERE DeleteFlag = 0 AND rtrim(ItemName) = ?"),
                            {blank ? 0 : 1, item});
    if (ok)
        refreshUsedFlags(h);
    c.setResult(ok ? 0 : -5);
}

// 1291: user, company, value-field name, var result. One row: the item's formula as the
// expression the sheet evaluates (empty for a blank formula); -1 no formula item has the field.
void getItemExpression(Call& c)
{
    requireArgs(c, 4, "SrvGetItemExpression");
    c.requireOwnUser(0);
    requireSalaryReader(c);
    sqlite3* h = c.handle();
    const QString field = c.text(2).trimmed();
    QString name;
    for (const Item& i : liveItems(h))
        if (i.field == field && ownsColumn(i))
            name = i.name;
    const QHash<QString, QString> formulas = liveFormulas(h);
    if (name.isEmpty() || !formulas.contains(name)) {
        c.clearPrepared(md::kQueryProvider2);
        return c.setResult(-1);
    }
    QString expression;
    if (!formulas.value(name).trimmed().isEmpty() && checkFormula(h, name, formulas.value(name), &expression) != 0)
        expression.clear();
    wire::Packet p;
    p.fields = {{"Expression", wire::FieldType::Text, 4000}};
    p.rows.append({expression});
    c.prepare(md::kQueryProvider2, std::move(p));
    c.setResult(0);
}

// ---- the monthly rows

bool validMonth(qint64 year, qint64 month)
{
    return year >= 1900 && year <= 9999 && month >= 1 && month <= 12;
}

bool finiteAmount(const QVariant& v, double* out)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) > kMaxAmount)
        return false;
    *out = d;
    return true;
}

// The item values in sheet order with the totals where the sheet has them, each month-row
// column through `column` (plain for the rows, summed for the summary).
QStringList itemValues(sqlite3* h, const std::function<QString(const QString&)>& column)
{
    QStringList values;
    const QList<ColumnItem> columns = sheetColumns(h);
    const auto slot = [&](const ColumnItem& i) {
        return isSlotField(i.field) ? QStringLiteral("%1 AS %2").arg(column(i.field), i.field)
                                    : QStringLiteral("NULL AS \"%1\"").arg(QString(i.field).remove(u'"'));
    };
    for (const ColumnItem& i : columns)
        if (i.add)
            values << slot(i);
    values << column(QStringLiteral("ShouldSalary")) + QStringLiteral(" AS ShouldSalary");
    for (const ColumnItem& i : columns)
        if (!i.add)
            values << slot(i);
    values << column(QStringLiteral("ShouldDeduct")) + QStringLiteral(" AS ShouldDeduct")
           << column(QStringLiteral("ActualSalary")) + QStringLiteral(" AS ActualSalary");
    return values;
}

// 1290: user, company, year, month, range-end year, range-end month, kind, "All", var result.
// Kind 1, the sheet: one row per employee (no class) with IndexID, BasicWage, seven fields of
// the employee and the month, the item values in sheet order with the totals where the sheet
// has them, and the day the row was saved. Kind 2, the month's strips: the stored rows of the
// month, six fields after IndexID and BasicWage, the values, the day saved. Kind 3, the payment
// sheet: the stored rows of the range month by month, eight fields after IndexID and BasicWage,
// then the values. Kind 4, the summary: per department the base salary and the values summed
// over the range.
void loadSalaryData(Call& c)
{
    requireArgs(c, 9, "SrvLoadSalaryData");
    c.requireOwnUser(0);
    sqlite3* h = c.handle();
    const qint64 year = c.integer(2), month = c.integer(3), kind = c.integer(6);
    const qint64 endYear = kind == 1 || kind == 2 ? year : c.integer(4), endMonth = kind == 1 || kind == 2 ? month : c.integer(5);
    if (kind == 1)
        requireSalaryReader(c);
    else
        md::requireClientRight(c, kPrintRight, 1);
    if (!validMonth(year, month) || !validMonth(endYear, endMonth) || year * 100 + month > endYear * 100 + endMonth || kind < 1 || kind > 4) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    const auto plain = [](const QString& f) { return QStringLiteral("q.") + f; };
    const QString values = itemValues(h, kind == 4 ? [](const QString& f) { return QStringLiteral("SUM(q.%1)").arg(f); }
                                                   : std::function<QString(const QString&)>(plain))
                               .join(QStringLiteral(", "));
    const store::Sql inRange(QStringLiteral("q.SalaryYear * 100 + q.SalaryMonth BETWEEN ? AND ?"), year * 100 + month,
                             endYear * 100 + endMonth);
    store::Sql sql;
    switch (kind) {
    case 1:
        sql = store::Sql(QStringLiteral(
                  "SELECT g.IndexID AS IndexID, CASE WHEN q.IndexID IS NULL THEN IFNULL(g.BasicWage, 0) ELSE q.BasicWage END AS BasicWage, "
                  "g.SelfID AS EemployeeID, g.CodeName AS CodeName, g.LongName AS LongName, ? AS SalaryYear, ? AS SalaryMonth, "
                  "g.BranchName AS BranchName, g.WageAccount AS WageAccount, %1, IFNULL(q.SaveDate, '') AS SaveDate "
                  "FROM AAAAADG g LEFT JOIN AAAAADQ q ON q.EemployeeID = g.SelfID AND q.SalaryYear = ? AND q.SalaryMonth = ? "
                  "WHERE IFNULL(g.NodeSum, 0) = 0 AND IFNULL(g.deleted, 0) = 0 AND g.SelfID <> '00000' ORDER BY g.SelfID")
                             .arg(values),
                         year, month, year, month);
        break;
    case 2:
        sql = QStringLiteral("SELECT g.IndexID AS IndexID, q.BasicWage AS BasicWage, g.SelfID AS EemployeeID, g.CodeName AS CodeName, "
                             "g.LongName AS LongName, q.SalaryYear AS SalaryYear, q.SalaryMonth AS SalaryMonth, g.BranchName AS BranchName, "
                             "%1, IFNULL(q.SaveDate, '') AS SaveDate FROM AAAAADQ q JOIN AAAAADG g ON g.SelfID = q.EemployeeID "
                             "WHERE ")
                  .arg(values) +
              inRange + QStringLiteral(" ORDER BY g.SelfID");
        break;
    case 3:
        sql = QStringLiteral("SELECT g.IndexID AS IndexID, q.BasicWage AS BasicWage, g.SelfID AS EemployeeID, g.CodeName AS CodeName, "
                             "g.LongName AS LongName, g.BranchName AS BranchName, g.WageAccount AS WageAccount, q.SalaryYear AS SalaryYear, "
                             "q.SalaryMonth AS SalaryMonth, IFNULL(q.SaveDate, '') AS SaveDate, %1 "
                             "FROM AAAAADQ q JOIN AAAAADG g ON g.SelfID = q.EemployeeID WHERE ")
                  .arg(values) +
              inRange + QStringLiteral(" ORDER BY q.SalaryYear, q.SalaryMonth, g.SelfID");
        break;
    default:
        sql = QStringLiteral("SELECT IFNULL(g.BranchName, '') AS BranchName, SUM(q.BasicWage) AS BasicWage, %1 "
                             "FROM AAAAADQ q LEFT JOIN AAAAADG g ON g.SelfID = q.EemployeeID WHERE ")
                  .arg(values) +
              inRange + QStringLiteral(" GROUP BY IFNULL(g.BranchName, '') ORDER BY 1");
    }
    const int n = md::prepareRows(c, md::kQueryProvider, h, sql, "salary rows");
    c.setResult(n < 0 ? -1 : 0);
}

// 1295: user, company, employee SelfID, base salary, var result. -1 not a number or out of
// range, -2 no such employee on the books.
void saveBaseSalary(Call& c)
{
    requireArgs(c, 5, "SrvSaveBaseSalary");
    c.requireOwnUser(0);
    md::requireClientRight(c, kBaseSalaryRight, 1);
    const QString employee = c.text(2).trimmed();
    double amount = 0;
    if (!finiteAmount(c.arg(3), &amount) || amount < 0)
        return c.setResult(-1);
    sqlite3* h = c.handle();
    if (employee.isEmpty() || employee == QLatin1String("00000"))
        return c.setResult(-2);
    const int decimals = bills::Decimals::read(h).sum;
    if (!md::runQuiet(h, QStringLiteral("UPDATE AAAAADG SET BasicWage = ? WHERE SelfID = ? AND IFNULL(NodeSum, 0) = 0 AND IFNULL(deleted, 0) = 0"),
                      {bills::roundTo(amount, decimals), employee}))
        return c.setResult(-3);
    c.setResult(sqlite3_changes(h) == 1 ? 0 : -2);
}

// 1286: user, company, var result. The employees on duty per education level (a blank level
// as it stands), with each level's share of them in per cent.
void staffByEducation(Call& c)
{
    requireArgs(c, 3, "SrvStaffByEducation");
    c.requireOwnUser(0);
    md::requireClientRight(c, kPrintRight, 1);
    const QString staff = QStringLiteral("FROM AAAAADG WHERE IFNULL(NodeSum, 0) = 0 AND IFNULL(deleted, 0) = 0 AND IFNULL(Abdicate, 0) = 0 "
                                         "AND SelfID <> '00000'");
    const int n = md::prepareRows(c, md::kQueryProvider, c.handle(),
                                  QStringLiteral("SELECT trim(IFNULL(Learning, '')) AS Learning, COUNT(*) AS PersonCount, "
                                                 "ROUND(COUNT(*) * 100.0 / (SELECT COUNT(*) %1), 2) AS PersonScale %1 "
                                                 "GROUP BY trim(IFNULL(Learning, '')) ORDER BY PersonCount DESC, Learning")
                                      .arg(staff),
                                  {}, "staff structure");
    c.setResult(n < 0 ? -1 : 0);
}

// 1242: user, company, year, month, employee SelfID, gross pay, deductions, net pay, 30 slot
// values, var result. The slots are the sheet's item columns in order; the totals stored are the
// server's own of the base salary and those values (the sheet's are checked as numbers only), so
// that what a salary payment reads adds up. -1 a bad month or number (an item below 0 too), -2 no
// such employee.
void saveSalaryRow(Call& c)
{
    requireArgs(c, 38, "SrvSaveSalaryRow");
    c.requireOwnUser(0);
    md::requireClientRight(c, kSheetRight, 1);
    sqlite3* h = c.handle();
    const qint64 year = c.integer(2), month = c.integer(3);
    const QString employee = c.text(4).trimmed();
    double ignored = 0;
    if (!validMonth(year, month) || !finiteAmount(c.arg(5), &ignored) || !finiteAmount(c.arg(6), &ignored) || !finiteAmount(c.arg(7), &ignored))
        return c.setResult(-1);
    store::Stmt e(h, QStringLiteral("SELECT IFNULL(BasicWage, 0) FROM AAAAADG WHERE SelfID = ? AND IFNULL(NodeSum, 0) = 0 AND IFNULL(deleted, 0) = 0"));
    e.bind(1, employee);
    if (employee.isEmpty() || employee == QLatin1String("00000") || !e.step())
        return c.setResult(-2);
    const int decimals = bills::Decimals::read(h).sum;
    const double base = e.real(0);
    double gross = base, deduct = 0;
    const QList<ColumnItem> columns = sheetColumns(h);
    QStringList sets;
    QVariantList binds{employee, year, month, base};
    QStringList used;
    for (int k = 0; k < kMaxItems; ++k) {
        const QVariant v = c.arg(8 + k);
        const bool blank = v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty();
        double d = 0;
        // An item adds to the pay or deducts from it by its kind, never by its sign.
        if (!blank && (!finiteAmount(v, &d) || d < 0))
            return c.setResult(-1);
        if (k >= columns.size() || !isSlotField(columns[k].field))
            continue;
        sets << columns[k].field;
        binds << (blank ? QVariant() : QVariant(d));
        (columns[k].add ? gross : deduct) += d;
        if (!blank && d != 0)
            used << columns[k].name;
    }
    gross = bills::roundTo(gross, decimals);
    deduct = bills::roundTo(deduct, decimals);
    const double net = bills::roundTo(gross - deduct, decimals);
    binds << gross << deduct << net;
    QStringList names{QStringLiteral("EemployeeID"), QStringLiteral("SalaryYear"), QStringLiteral("SalaryMonth"), QStringLiteral("BasicWage")};
    names += sets;
    names << QStringLiteral("ShouldSalary") << QStringLiteral("ShouldDeduct") << QStringLiteral("ActualSalary") << QStringLiteral("SaveDate");
    binds << QDate::currentDate().toString(Qt::ISODate);
    QStringList marks, updates;
    for (const QString& n : std::as_const(names)) {
        marks << QStringLiteral("?");
        updates << QStringLiteral("%1 = excluded.%1").arg(n);
    }
    // A slot no column has now keeps nothing.
    for (int k = 1; k <= kMaxItems; ++k)
        if (!sets.contains(QStringLiteral("Salary%1").arg(k)))
            updates << QStringLiteral("Salary%1 = NULL").arg(k);
    const bool ok = md::runQuiet(h, QStringLiteral("INSERT INTO AAAAADQ(%1) VALUES (%2) ON CONFLICT(SalaryYear, SalaryMonth, EemployeeID) DO UPDATE SET %3")
                                        .arg(names.join(u','), marks.join(u','), updates.join(u',')),
                                 binds);
    if (!ok)
        return c.setResult(-3);
    for (const QString& name : std::as_const(used))
        md::runQuiet(h, QStringLiteral("UPDATE AAAAADP SET UsedFlag = 1 WHERE DeleteFlag = 0 AND UsedFlag = 0 AND rtrim(ItemName) = ?"), {name});
    c.setResult(0);
}

// 1289: user, company, year, month, var result: the rows of the month before copied into the
// month for the employees it has no row for; the number copied, 0 when there was nothing to copy.
void copyLastMonthSalary(Call& c)
{
    requireArgs(c, 5, "SrvCopyLastMonthSalary");
    c.requireOwnUser(0);
    md::requireClientRight(c, kSheetRight, 1);
    sqlite3* h = c.handle();
    const qint64 year = c.integer(2), month = c.integer(3);
    if (!validMonth(year, month))
        return c.setResult(-1);
    const qint64 fromYear = month == 1 ? year - 1 : year, fromMonth = month == 1 ? 12 : month - 1;
    QStringList columns{QStringLiteral("BasicWage"), QStringLiteral("ShouldSalary"), QStringLiteral("ShouldDeduct"), QStringLiteral("ActualSalary")};
    for (int k = 1; k <= kMaxItems; ++k)
        columns << QStringLiteral("Salary%1").arg(k);
    const QString list = columns.join(QStringLiteral(", "));
    const bool ok = md::runQuiet(h, QStringLiteral("INSERT INTO AAAAADQ(EemployeeID, SalaryYear, SalaryMonth, SaveDate, %1) "
                                                   "SELECT p.EemployeeID, ?, ?, ?, %2 FROM AAAAADQ p WHERE p.SalaryYear = ? AND p.SalaryMonth = ? "
                                                   "AND NOT EXISTS (SELECT 1 FROM AAAAADQ t WHERE t.EemployeeID = p.EemployeeID "
                                                   "AND t.SalaryYear = ? AND t.SalaryMonth = ?)")
                                        .arg(list, QStringLiteral("p.") + columns.join(QStringLiteral(", p."))),
                                 {year, month, QDate::currentDate().toString(Qt::ISODate), fromYear, fromMonth, year, month});
    c.setResult(ok ? sqlite3_changes(h) : -2);
}

void registerAll()
{
    Registry& r = Registry::instance();
    r.add({1284, QStringLiteral("SrvAddSalaryItem"), Access::Operator, Tx::Write, addSalaryItem});
    r.add({1285, QStringLiteral("SrvUpdateSalaryItem"), Access::Operator, Tx::Write, updateSalaryItem});
    r.add({1287, QStringLiteral("SrvListSalaryItems"), Access::Operator, Tx::None, listSalaryItems});
    r.add({1288, QStringLiteral("SrvAddFormulaItem"), Access::Operator, Tx::Write, addFormulaItem});
    r.add({1289, QStringLiteral("SrvCopyLastMonthSalary"), Access::Operator, Tx::Write, copyLastMonthSalary});
    r.add({1290, QStringLiteral("SrvLoadSalaryData"), Access::Operator, Tx::None, loadSalaryData});
    r.add({1295, QStringLiteral("SrvSaveBaseSalary"), Access::Operator, Tx::Write, saveBaseSalary});
    r.add({1286, QStringLiteral("SrvStaffByEducation"), Access::Operator, Tx::None, staffByEducation});
    r.add({1291, QStringLiteral("SrvGetItemExpression"), Access::Operator, Tx::None, getItemExpression});
    r.add({1292, QStringLiteral("SrvListFormulaItems"), Access::Operator, Tx::None, listFormulaItems});
    r.add({1293, QStringLiteral("SrvDeleteSalaryItem"), Access::Operator, Tx::Write, deleteSalaryItem});
    r.add({1294, QStringLiteral("SrvDeleteFormulaItem"), Access::Operator, Tx::Write, deleteFormulaItem});
    r.add({1296, QStringLiteral("SrvSaveFormula"), Access::Operator, Tx::Write, saveFormula});
    r.add({1297, QStringLiteral("SrvCheckFormula"), Access::Operator, Tx::None, checkFormulaMethod});
    r.add({1242, QStringLiteral("SrvSaveSalaryRow"), Access::Operator, Tx::Write, saveSalaryRow});
}

} // namespace

} // namespace server::salary

namespace server {
void registerSalaryMethods()
{
    salary::registerAll();
}
} // namespace server
