/*
 * Turns T-SQL text into syntax trees in two passes: tokenize() cuts the text into a flat token
 * vector closed by an End token, then a recursive-descent Parser walks the vector with one index
 * and builds nodes in the caller's Arena. parseBatch() yields a list of statements,
 * parseCondition() a single expression that must use up the whole text. Many constructs outside
 * the accepted subset are refused by name with a message of their own. Failure travels up through
 * the callers as false or a null pointer, while the parser keeps the first message. Keywords are
 * matched without regard to case, and a quoted name never counts as one.
 */
#include "server/tsql/Parser.h"

#include <QSet>

namespace tsql {

using namespace ast;

namespace {

// '#' is accepted so that a temporary table name such as #t reads as one word. '@' is left out
// because it opens a Var token, which tokenize() handles in its own branch.
bool isIdentStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'#';
}

bool isIdentPart(QChar c)
{
    // Var tokens use this test too, so '@' here makes @@ROWCOUNT a single token, which primary()
    // can then refuse by its full name.
    return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$' || c == u'@';
}

// Words that end an expression or a name: an alias is never one of them.
const QSet<QString>& reservedWords()
{
    // Entries must be in upper case, since isReserved() folds the word before the lookup. A clause
    // keyword left out of this set would be taken as an alias: without WHERE here, "FROM t WHERE"
    // would name the table "WHERE". A word added here can no longer be an unquoted column, an
    // alias without AS or a procedure called by its bare name.
    static const QSet<QString> words = {
        "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "BEGIN", "BETWEEN", "BREAK", "BY",
        "CASE", "CHECK", "CLOSE", "COLLATE", "COLUMN", "COMMIT", "COMPUTE", "CONSTRAINT",
        "CONTINUE", "CREATE", "CROSS", "CURRENT", "CURSOR", "DATABASE", "DBCC", "DEALLOCATE",
        "DECLARE", "DEFAULT", "DELETE", "DENY", "DESC", "DISTINCT", "DROP", "ELSE", "END",
        "ESCAPE", "EXCEPT", "EXEC", "EXECUTE", "EXISTS", "EXIT", "FETCH", "FOR", "FOREIGN",
        "FROM", "FULL", "FUNCTION", "GO", "GOTO", "GRANT", "GROUP", "HAVING", "IDENTITY",
        "IDENTITY_INSERT", "IF", "IN", "INDEX", "INNER", "INSERT", "INTERSECT", "INTO", "IS",
        "JOIN", "KEY", "KILL", "LEFT", "LIKE", "MERGE", "NOT", "NULL", "OF", "OFF", "ON", "OPEN",
        "OPENDATASOURCE", "OPENQUERY", "OPENROWSET", "OPTION", "OR", "ORDER", "OUTER", "OVER",
        "PERCENT", "PIVOT", "PRIMARY", "PRINT", "PROC", "PROCEDURE", "RAISERROR", "RETURN",
        "REVOKE", "RIGHT", "ROLLBACK", "SAVE", "SELECT", "SET", "SOME", "TABLE", "THEN", "TO",
        "TOP", "TRAN", "TRANSACTION", "TRIGGER", "TRUNCATE", "UNION", "UNIQUE", "UNPIVOT",
        "UPDATE", "USE", "VALUES", "VIEW", "WHEN", "WHERE", "WHILE", "WITH",
    };
    return words;
}

// Meant for unquoted words: callers check the token kind first, so that [ORDER] stays an ordinary
// name.
bool isReserved(const QString& word)
{
    return reservedWords().contains(word.toUpper());
}

} // namespace

// Scans once from left to right. Most branches find the end of their token in j and move i there
// when the token is complete. On failure *out holds the tokens read so far without the closing End
// token, so it must not be handed to the Parser.
bool tokenize(const QString& text, std::vector<Token>* out, QString* error)
{
    out->clear();
    // A guess of one token for four characters, to save regrowth; a wrong guess costs nothing but
    // memory or time.
    out->reserve(text.size() / 4 + 8);
    const int n = int(text.size());
    const QChar* s = text.constData();
    int i = 0;
    // True while no token has been seen on the current line. It decides whether GO is a batch
    // separator or a word.
    bool lineStart = true;
    // The offset is i, which still stands at the start of the token in the string, quoted-name and
    // placeholder branches, so those errors point to where the token opens. The comment loop moves
    // i itself, so an unterminated comment is reported at the end of the text.
    auto fail = [&](const QString& msg) {
        if (error)
            *error = msg + QStringLiteral(" at offset %1").arg(i);
        return false;
    };
    while (i < n) {
        const QChar c = s[i];
        if (c == u'\n') {
            lineStart = true;
            ++i;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // Stops in front of the newline so that the main loop sees it and sets lineStart;
        // otherwise a GO on the next line would be read as a word.
        if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            int depth = 1;
            i += 2;
            while (i < n && depth > 0) {
                if (s[i] == u'/' && i + 1 < n && s[i + 1] == u'*') {
                    ++depth;
                    i += 2;
                } else if (s[i] == u'*' && i + 1 < n && s[i + 1] == u'/') {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
            if (depth > 0)
                return fail(QStringLiteral("unterminated comment"));
            continue;
        }
        // Kept before the flag is cleared, because the GO test further down needs the state from
        // before this token.
        const bool atLineStart = lineStart;
        lineStart = false;
        Token t;
        t.pos = i;
        // The N prefix has to be tested before identifiers, or N'abc' would become the name N
        // followed by a string. The prefix is dropped, so both forms give the same token.
        if (c == u'\'' || ((c == u'N' || c == u'n') && i + 1 < n && s[i + 1] == u'\'')) {
            int j = i + (c == u'\'' ? 1 : 2);
            QString v;
            for (;;) {
                if (j >= n)
                    return fail(QStringLiteral("unterminated string"));
                if (s[j] == u'\'') {
                    // A doubled quote stands for one quote and does not end the string: 'it''s'
                    // gives the text it's.
                    if (j + 1 < n && s[j + 1] == u'\'') {
                        v += u'\'';
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                v += s[j++];
            }
            t.kind = Tok::String;
            t.text = v;
            i = j;
        } else if (c == u'[' || c == u'"') {
            // Double quotes enclose a name here and not a string, whatever SET QUOTED_IDENTIFIER
            // says later. The closing character is doubled to stand for itself: [a]]b] gives a]b.
            const QChar close = c == u'[' ? u']' : u'"';
            int j = i + 1;
            QString v;
            for (;;) {
                if (j >= n)
                    return fail(QStringLiteral("unterminated quoted name"));
                if (s[j] == close) {
                    if (j + 1 < n && s[j + 1] == close) {
                        v += close;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                v += s[j++];
            }
            t.kind = Tok::QIdent;
            t.text = v;
            i = j;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            // The text is kept as written, without conversion. A sign is not part of the number;
            // it comes as an operator token, which unary() or the IDENTITY branch of selectItem()
            // joins to it.
            int j = i;
            // Hexadecimal is read as one token so that 0x1F does not fall apart into 0 and the
            // name x1F; primary() then refuses it with a clear message.
            if (c == u'0' && j + 1 < n && (s[j + 1] == u'x' || s[j + 1] == u'X')) {
                j += 2;
                while (j < n && (s[j].isDigit() || (s[j].toLower() >= u'a' && s[j].toLower() <= u'f')))
                    ++j;
            } else {
                while (j < n && s[j].isDigit())
                    ++j;
                if (j < n && s[j] == u'.') {
                    ++j;
                    while (j < n && s[j].isDigit())
                        ++j;
                }
                // The exponent is taken when at least one digit follows: 2.5E-3 is one number,
                // while in "1e" the number ends after 1 and e starts the next token.
                if (j < n && (s[j] == u'e' || s[j] == u'E')) {
                    int k = j + 1;
                    if (k < n && (s[k] == u'+' || s[k] == u'-'))
                        ++k;
                    if (k < n && s[k].isDigit()) {
                        j = k;
                        while (j < n && s[j].isDigit())
                            ++j;
                    }
                }
            }
            t.kind = Tok::Number;
            t.text = text.mid(i, j - i);
            i = j;
        } else if (c == u'@') {
            int j = i + 1;
            while (j < n && isIdentPart(s[j]))
                ++j;
            // A lone '@' has no name after it; nothing further on expects a Var token without one.
            if (j == i + 1)
                return fail(QStringLiteral("empty variable name"));
            t.kind = Tok::Var;
            t.text = text.mid(i, j - i);
            i = j;
        } else if (isIdentStart(c)) {
            int j = i + 1;
            while (j < n && isIdentPart(s[j]))
                ++j;
            t.kind = Tok::Ident;
            t.text = text.mid(i, j - i);
            i = j;
            // GO alone on its line becomes a ";" operator, so the parser sees an ordinary
            // statement separator. Nothing but blanks may follow on the line: "GO 5" leaves GO a
            // word, and since that word is reserved, statement() refuses it.
            if (atLineStart && t.text.compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0) {
                int k = i;
                while (k < n && s[k] != u'\n' && s[k].isSpace())
                    ++k;
                if (k >= n || s[k] == u'\n') {
                    t.kind = Tok::Op;
                    t.text = QStringLiteral(";");
                }
            }
        } else if (c == u'<' && QStringView(text).mid(i).startsWith(u"<BILL_")) {
            // Starts just after the six characters of "<BILL_". The token text keeps the angle
            // brackets. As this branch comes before the operators, a comparison with a name that
            // begins with BILL_ needs a space after "<".
            int j = i + 6;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_'))
                ++j;
            if (j >= n || s[j] != u'>')
                return fail(QStringLiteral("unterminated table placeholder"));
            t.kind = Tok::Placeholder;
            t.text = text.mid(i, j + 1 - i);
            i = j + 1;
        } else {
            // Pairs are tried before single characters, or "<=" would come out as "<" and "=". '!'
            // and ':' are missing from the single characters below, so they are valid in these
            // pairs alone.
            static const char* const two[] = {"<=", ">=", "<>", "!=", "!<", "!>", "::"};
            t.kind = Tok::Op;
            bool found = false;
            if (i + 1 < n) {
                for (const char* op : two) {
                    if (s[i] == QLatin1Char(op[0]) && s[i + 1] == QLatin1Char(op[1])) {
                        t.text = QString::fromLatin1(op, 2);
                        i += 2;
                        found = true;
                        break;
                    }
                }
            }
            if (!found) {
                if (!QStringLiteral("(),.;*/%+-=<>~&|^").contains(c))
                    return fail(QStringLiteral("unexpected character '%1'").arg(c));
                t.text = QString(c);
                ++i;
            }
        }
        out->push_back(std::move(t));
    }
    // The parser relies on this last token: cur() has something to read at the end of the text,
    // and atEnd() looks for its kind.
    Token end;
    end.pos = n;
    out->push_back(end);
    return true;
}

namespace {

// One method for each grammar rule; a method consumes its tokens and returns a node, or calls
// fail() and returns null or false. The index never moves back, so a choice between two readings
// has to be made from cur() and peek() before anything is consumed.
class Parser {
public:
    Parser(std::vector<Token>& toks, Arena& arena) : m_t(toks), m_a(arena) {}

    // Semicolons between statements are optional, since a statement ends where its grammar does:
    // "SELECT 1 SELECT 2" gives two. When a later statement fails, the earlier ones stay in *out.
    bool batch(std::vector<Stmt*>* out)
    {
        while (!atEnd()) {
            if (acceptOp(";"))
                continue;
            Stmt* s = statement();
            if (!s)
                return false;
            out->push_back(s);
        }
        return true;
    }

    // The expression must reach the End token, so "a = 1 b" is refused, and so is "a = 1;". *out
    // is written on success only.
    bool condition(Expr** out)
    {
        Expr* e = expr();
        if (!e)
            return false;
        if (!atEnd())
            return fail(QStringLiteral("unexpected '%1' after the condition").arg(cur().text));
        *out = e;
        return true;
    }

    // Empty until the first fail(); read by parseBatch() and parseCondition() once parsing has
    // failed.
    QString error;

private:
    // A reference, so the token vector must outlive the parser. Its elements are not added or
    // removed while parsing, which is why a const Token& stays valid across next().
    std::vector<Token>& m_t;
    Arena& m_a;
    size_t m_i = 0;

    const Token& cur() const { return m_t[m_i]; }
    // Clamped to the End token, so looking ahead at the end of the text gives End again.
    const Token& peek(int k = 1) const { return m_t[std::min(m_i + k, m_t.size() - 1)]; }
    bool atEnd() const { return cur().kind == Tok::End; }
    // Stays put on the End token. A loop that skips tokens must therefore test atEnd() itself, or
    // it would not finish on unclosed text.
    void next() { if (m_i + 1 < m_t.size()) ++m_i; }

    // Only the first message is kept: it comes from the deepest point, and callers may report a
    // vaguer one on the way out. Returns false so that callers can write "return fail(...)".
    bool fail(const QString& msg)
    {
        if (error.isEmpty())
            error = msg + QStringLiteral(" (offset %1)").arg(cur().pos);
        return false;
    }
    // Checks the token kind as well as the text, so [select] or "select" is not taken for the
    // keyword.
    static bool isKwTok(const Token& t, const char* kw)
    {
        return t.kind == Tok::Ident && t.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    bool isKw(const char* kw) const { return isKwTok(cur(), kw); }
    // The accept functions consume a token on a match and leave everything as it was otherwise, so
    // they suit optional parts. The expect functions below record an error on a mismatch, so the
    // caller has to give up.
    bool acceptKw(const char* kw)
    {
        if (!isKw(kw))
            return false;
        next();
        return true;
    }
    bool expectKw(const char* kw)
    {
        if (acceptKw(kw))
            return true;
        return fail(QStringLiteral("expected %1 but found '%2'").arg(QLatin1String(kw), cur().text));
    }
    bool isOp(const char* op) const { return cur().kind == Tok::Op && cur().text == QLatin1String(op); }
    bool acceptOp(const char* op)
    {
        if (!isOp(op))
            return false;
        next();
        return true;
    }
    bool expectOp(const char* op)
    {
        if (acceptOp(op))
            return true;
        // The End token has an empty text, so it is named in words here; the message would
        // otherwise show an empty pair of quotes.
        return fail(QStringLiteral("expected '%1' but found '%2'").arg(QLatin1String(op), atEnd() ? QStringLiteral("end of text") : cur().text));
    }
    // A name that may serve as an alias or a column: a quoted name or a word that is not reserved.
    bool isName(const Token& t) const
    {
        return t.kind == Tok::QIdent || (t.kind == Tok::Ident && !isReserved(t.text));
    }
    // Accepts keywords too. Use it where the grammar leaves no doubt that a name follows, such as
    // after AS or a dot; elsewhere isName() keeps a clause keyword from being swallowed.
    bool isAnyName(const Token& t) const { return t.kind == Tok::QIdent || t.kind == Tok::Ident; }

    // ---- statements ----

    Stmt* statement()
    {
        // Chooses the rule from the first word. Blocks and IF bodies come back through here, so
        // the depth is checked first and counted for as long as this call lasts.
        if (tooDeep())
            return nullptr;
        Depth d(*this);
        if (isKw("SELECT") || isOp("("))
            return selectStatement();
        if (isKw("INSERT"))
            return insertStatement();
        if (isKw("UPDATE"))
            return updateStatement();
        if (isKw("DELETE"))
            return deleteStatement();
        if (acceptKw("TRUNCATE")) {
            if (!expectKw("TABLE"))
                return nullptr;
            Stmt* s = m_a.stmt(Stmt::Truncate);
            if (!objectName(&s->target.parts))
                return nullptr;
            return s;
        }
        if (acceptKw("DROP")) {
            if (acceptKw("DATABASE")) {
                Stmt* s = m_a.stmt(Stmt::DropDatabase);
                if (!isAnyName(cur()))
                    return failNull(QStringLiteral("expected a database name"));
                s->name = cur().text;
                next();
                return s;
            }
            if (!expectKw("TABLE"))
                return nullptr;
            Stmt* s = m_a.stmt(Stmt::DropTable);
            // Has to be tested before objectName(), which takes keywords as names and would read
            // IF as the table. Both words are required, so a table that is itself called IF can
            // still be dropped.
            if (isKw("IF") && isKwTok(peek(), "EXISTS")) {
                next();
                next();
                s->ifExists = true;
            }
            if (!objectName(&s->target.parts))
                return nullptr;
            return s;
        }
        if (acceptKw("IF")) {
            // Each branch holds one statement; several need BEGIN ... END, which gives a single
            // Block. In nested IFs an ELSE goes to the innermost one, because the inner call is
            // the first to look for it.
            Stmt* s = m_a.stmt(Stmt::If);
            s->cond = expr();
            if (!s->cond)
                return nullptr;
            Stmt* body = statementSkippingSemicolons();
            if (!body)
                return nullptr;
            s->thenBody.push_back(body);
            // Lets ELSE follow a semicolon, as in "IF @a = 1 SELECT 1; ELSE SELECT 2". Without an
            // ELSE nothing is lost, since batch() and the block loop skip semicolons anyway.
            while (acceptOp(";")) {}
            if (acceptKw("ELSE")) {
                Stmt* e = statementSkippingSemicolons();
                if (!e)
                    return nullptr;
                s->elseBody.push_back(e);
            }
            return s;
        }
        if (isKw("BEGIN")) {
            // Tested before BEGIN is consumed, so that the start of a transaction is not read as
            // the start of a block.
            if (isKwTok(peek(), "TRAN") || isKwTok(peek(), "TRANSACTION"))
                return failNull(QStringLiteral("transactions are managed by the server"));
            next();
            Stmt* s = m_a.stmt(Stmt::Block);
            // Statements are gathered up to the matching END; nested blocks consume their own END
            // inside statement(). "BEGIN END" gives an empty block.
            while (!isKw("END")) {
                if (atEnd())
                    return failNull(QStringLiteral("BEGIN without END"));
                if (acceptOp(";"))
                    continue;
                Stmt* b = statement();
                if (!b)
                    return nullptr;
                s->thenBody.push_back(b);
            }
            next();
            return s;
        }
        if (acceptKw("SET"))
            return setStatement();
        if (acceptKw("EXEC") || acceptKw("EXECUTE"))
            return execStatement();
        if (acceptKw("DECLARE"))
            return declareStatement();
        if (acceptKw("USE")) {
            Stmt* s = m_a.stmt(Stmt::Use);
            if (!isAnyName(cur()))
                return failNull(QStringLiteral("expected a database name after USE"));
            s->name = cur().text;
            next();
            return s;
        }
        if (acceptKw("ALTER")) {
            if (!acceptKw("DATABASE"))
                return failNull(QStringLiteral("only ALTER DATABASE ... SET RECOVERY is understood"));
            Stmt* s = m_a.stmt(Stmt::AlterDatabase);
            if (!isAnyName(cur()))
                return failNull(QStringLiteral("expected a database name"));
            s->name = cur().text;
            next();
            // The recovery model and the option after WITH are checked for form and not stored;
            // the node carries the database name alone.
            if (!expectKw("SET") || !expectKw("RECOVERY"))
                return nullptr;
            if (!acceptKw("SIMPLE") && !acceptKw("FULL") && !acceptKw("BULK_LOGGED"))
                return failNull(QStringLiteral("expected a recovery model"));
            if (acceptKw("WITH")) {
                if (!acceptKw("NO_WAIT") && !acceptKw("ROLLBACK"))
                    return failNull(QStringLiteral("unexpected ALTER DATABASE option"));
            }
            return s;
        }
        if (acceptKw("DBCC")) {
            Stmt* s = m_a.stmt(Stmt::Dbcc);
            if (!isAnyName(cur()))
                return failNull(QStringLiteral("expected a DBCC command"));
            // Folded to upper case so that later comparisons need a single spelling.
            s->name = cur().text.toUpper();
            next();
            // The parentheses may be left out, but when they are there exprList() needs at least
            // one argument.
            if (acceptOp("(")) {
                if (!exprList(&s->args) || !expectOp(")"))
                    return nullptr;
            }
            // One option word is accepted and dropped.
            if (acceptKw("WITH")) {
                if (!isAnyName(cur()))
                    return failNull(QStringLiteral("expected a DBCC option"));
                next();
            }
            return s;
        }
        // A procedure called by name alone: "AAAAAWF '00001', ..."
        if (cur().kind == Tok::Ident && !isReserved(cur().text))
            return execStatement();
        return failNull(QStringLiteral("unexpected '%1' at the start of a statement").arg(cur().text));
    }

    // Reads the body of IF or ELSE. Reaching the end of the text here is an error, because a
    // condition without a statement has no meaning.
    Stmt* statementSkippingSemicolons()
    {
        while (acceptOp(";")) {}
        if (atEnd())
            return failNull(QStringLiteral("missing statement"));
        return statement();
    }

    // fail() for methods that return a Stmt*; failSel() does the same for those that return a
    // Select*.
    Stmt* failNull(const QString& msg)
    {
        fail(msg);
        return nullptr;
    }

    Stmt* selectStatement()
    {
        Select* sel = select();
        if (!sel)
            return nullptr;
        Stmt* s = m_a.stmt(Stmt::Select);
        s->select = sel;
        return s;
    }

    Stmt* insertStatement()
    {
        next(); // INSERT
        acceptKw("INTO");
        Stmt* s = m_a.stmt(Stmt::Insert);
        if (!objectName(&s->target.parts))
            return nullptr;
        // A parenthesis after the table opens either a column list or a query. "INSERT t (SELECT
        // ..." is left for the branch below, which hands the whole parenthesis to select().
        if (isOp("(") && !isKwTok(peek(), "SELECT")) {
            next();
            for (;;) {
                if (!isAnyName(cur()))
                    return failNull(QStringLiteral("expected a column name"));
                QString col = cur().text;
                next();
                while (acceptOp(".")) { // qualified column names: keep the last part
                    if (!isAnyName(cur()))
                        return failNull(QStringLiteral("expected a column name"));
                    col = cur().text;
                    next();
                }
                s->columns << col;
                if (acceptOp(","))
                    continue;
                if (!expectOp(")"))
                    return nullptr;
                break;
            }
        }
        if (acceptKw("VALUES")) {
            // Takes several rows, "VALUES (1, 2), (3, 4)" giving two. The number of values in a
            // row is not compared with the column list here.
            do {
                if (!expectOp("("))
                    return nullptr;
                std::vector<Expr*> row;
                if (!exprList(&row) || !expectOp(")"))
                    return nullptr;
                s->rows.push_back(std::move(row));
            } while (acceptOp(","));
            return s;
        }
        if (isKw("SELECT") || isOp("(")) {
            s->select = select();
            return s->select ? s : nullptr;
        }
        // Leaves rows empty and adds no query; that is how INSERT ... DEFAULT VALUES shows in the
        // node.
        if (isKw("DEFAULT") && isKwTok(peek(), "VALUES")) {
            next();
            next();
            return s;
        }
        if (isKw("EXEC") || isKw("EXECUTE"))
            return failNull(QStringLiteral("INSERT ... EXEC is not supported"));
        return failNull(QStringLiteral("expected VALUES or SELECT after INSERT"));
    }

    Stmt* updateStatement()
    {
        next(); // UPDATE
        Stmt* s = m_a.stmt(Stmt::Update);
        // Must come before objectName(), which would accept TOP as the name of the table.
        if (acceptKw("TOP"))
            return failNull(QStringLiteral("UPDATE TOP is not supported"));
        if (!objectName(&s->target.parts))
            return nullptr;
        if (!expectKw("SET"))
            return nullptr;
        do {
            SetItem item;
            if (cur().kind == Tok::Var)
                return failNull(QStringLiteral("assigning variables in UPDATE is not supported"));
            if (!isAnyName(cur()))
                return failNull(QStringLiteral("expected a column to set"));
            // The parts of the column stay separate, so "a.price = 1" gives {a, price}, unlike the
            // INSERT column list, which keeps the last part.
            item.column << cur().text;
            next();
            while (acceptOp(".")) {
                if (!isAnyName(cur()))
                    return failNull(QStringLiteral("expected a column to set"));
                item.column << cur().text;
                next();
            }
            if (!expectOp("="))
                return nullptr;
            // "=" has already been consumed as the assignment, so a further "=" in the value is a
            // comparison.
            item.value = expr();
            if (!item.value)
                return nullptr;
            s->sets.push_back(std::move(item));
        } while (acceptOp(","));
        // The T-SQL form with joined tables: in "UPDATE a SET x = b.x FROM t a JOIN ..." the
        // target may be an alias that is defined in this list.
        if (acceptKw("FROM")) {
            if (!fromList(&s->from))
                return nullptr;
        }
        if (acceptKw("WHERE")) {
            s->where = expr();
            if (!s->where)
                return nullptr;
        }
        return s;
    }

    Stmt* deleteStatement()
    {
        next(); // DELETE
        Stmt* s = m_a.stmt(Stmt::Delete);
        if (acceptKw("TOP"))
            return failNull(QStringLiteral("DELETE TOP is not supported"));
        // The first FROM is optional and belongs to the target; a second one brings the joined
        // tables. "DELETE a FROM t a" has no first FROM, so its target is a and its list holds t.
        acceptKw("FROM");
        if (!objectName(&s->target.parts))
            return nullptr;
        if (acceptKw("FROM")) {
            if (!fromList(&s->from))
                return nullptr;
        }
        if (acceptKw("WHERE")) {
            s->where = expr();
            if (!s->where)
                return nullptr;
        }
        return s;
    }

    Stmt* setStatement()
    {
        if (cur().kind == Tok::Var) {
            Stmt* s = m_a.stmt(Stmt::SetVar);
            // Upper case, as in declareStatement(), selectItem() and primary(), so that @Id and
            // @ID are one variable.
            s->name = cur().text.toUpper();
            next();
            if (!expectOp("="))
                return nullptr;
            Expr* e = expr();
            if (!e)
                return nullptr;
            s->args.push_back(e);
            return s;
        }
        // ON sets the flag; OFF leaves it at its initial value. The same holds for the options
        // below.
        if (acceptKw("IDENTITY_INSERT")) {
            Stmt* s = m_a.stmt(Stmt::IdentityInsert);
            if (!objectName(&s->target.parts))
                return nullptr;
            if (acceptKw("ON"))
                s->on = true;
            else if (!expectKw("OFF"))
                return nullptr;
            return s;
        }
        // An option outside this list is an error and is not ignored.
        static const char* const options[] = {"NOCOUNT", "ANSI_NULLS", "QUOTED_IDENTIFIER", "ANSI_WARNINGS",
                                               "ARITHABORT", "ANSI_PADDING", "CONCAT_NULL_YIELDS_NULL", "XACT_ABORT"};
        for (const char* o : options) {
            if (acceptKw(o)) {
                Stmt* s = m_a.stmt(Stmt::SetOption);
                s->name = QString::fromLatin1(o);
                if (acceptKw("ON"))
                    s->on = true;
                else if (!expectKw("OFF"))
                    return nullptr;
                return s;
            }
        }
        return failNull(QStringLiteral("unsupported SET '%1'").arg(cur().text));
    }

    // Reached after EXEC and also for a bare procedure name, in which case the name is still the
    // current token.
    Stmt* execStatement()
    {
        Stmt* s = m_a.stmt(Stmt::Exec);
        if (cur().kind == Tok::Var)
            return failNull(QStringLiteral("EXEC of a variable is not supported"));
        if (isOp("("))
            return failNull(QStringLiteral("EXEC of a text is not supported"));
        if (!objectName(&s->nameParts))
            return nullptr;
        // objectName() leaves at least one part on success, so last() has something to return. The
        // full path stays in nameParts.
        s->name = s->nameParts.last();
        // Without a separator the next statement may follow at once: in "EXEC p SELECT 1" the
        // procedure has no arguments.
        if (atEnd() || isOp(";") || startsStatement())
            return s;
        for (;;) {
            QString argName;
            // "@name = value" is recognised by looking one token ahead; passed straight to expr(),
            // it would be read as a comparison.
            if (cur().kind == Tok::Var && peek().kind == Tok::Op && peek().text == QLatin1String("=")) {
                argName = cur().text;
                next();
                next();
            }
            Expr* e = expr();
            if (!e)
                return nullptr;
            // Checked after the value because T-SQL puts OUTPUT behind the argument.
            if (acceptKw("OUTPUT") || acceptKw("OUT"))
                return failNull(QStringLiteral("output parameters are not supported"));
            s->args.push_back(e);
            // Appended together with args, so both lists have the same length and index; a
            // positional argument has an empty name.
            s->argNames << argName;
            if (!acceptOp(","))
                break;
        }
        return s;
    }

    Stmt* declareStatement()
    {
        Stmt* s = m_a.stmt(Stmt::Declare);
        do {
            if (cur().kind != Tok::Var)
                return failNull(QStringLiteral("expected a variable name"));
            const QString name = cur().text.toUpper();
            next();
            acceptKw("AS");
            if (isKw("TABLE"))
                return failNull(QStringLiteral("table variables are not supported"));
            // The type has to be well formed but is not stored: the statement keeps the variable's
            // name and its initial value.
            TypeName tn;
            if (!typeName(&tn))
                return nullptr;
            // Stays null when the variable is declared without "=".
            Expr* init = nullptr;
            if (acceptOp("=")) {
                init = expr();
                if (!init)
                    return nullptr;
            }
            s->vars.emplace_back(name, init);
        } while (acceptOp(","));
        return s;
    }

    // Tells execStatement() that the argument list is empty. ELSE and END belong here although
    // they start no statement: in "IF @a = 1 EXEC p ELSE ..." the ELSE must not be read as an
    // argument. CREATE ends the call as well, and statement() then refuses it.
    bool startsStatement() const
    {
        static const char* const kws[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "IF", "ELSE", "SET", "EXEC",
                                          "EXECUTE", "DECLARE", "DROP", "TRUNCATE", "BEGIN", "END", "USE",
                                          "ALTER", "DBCC", "CREATE"};
        for (const char* k : kws)
            if (isKw(k))
                return true;
        return false;
    }

    // [server.][db.][schema.]name with empty parts kept ("master..sysservers").
    bool objectName(QStringList* parts)
    {
        parts->clear();
        // A placeholder stands for the whole name, so no dotted parts are read after it.
        if (cur().kind == Tok::Placeholder) {
            *parts << cur().text;
            next();
            return true;
        }
        if (!isAnyName(cur()))
            return fail(QStringLiteral("expected a table name but found '%1'").arg(cur().text));
        *parts << cur().text;
        next();
        while (isOp(".")) {
            next();
            // Two dots in a row mean an omitted part. For "master..sysservers" the second dot adds
            // an empty string, is then taken as the separator before the last name, and the result
            // is {master, "", sysservers}.
            if (isOp(".")) {
                *parts << QString();
                continue;
            }
            if (!isAnyName(cur()))
                return fail(QStringLiteral("expected a name after '.'"));
            *parts << cur().text;
            next();
        }
        // Empty parts count too, so "a...b" has four and is accepted.
        if (parts->size() > 4)
            return fail(QStringLiteral("a name has at most four parts"));
        return true;
    }

    // Reads a name with an optional length and scale: DECIMAL(10, 2) gives length 10 and scale 2,
    // while INT leaves both at their initial values.
    bool typeName(TypeName* tn)
    {
        if (!isAnyName(cur()))
            return fail(QStringLiteral("expected a type name"));
        tn->name = cur().text.toUpper();
        next();
        // The one type name of two words. It is turned into FLOAT, so later code sees a single
        // name for it.
        if (tn->name == QLatin1String("DOUBLE") && acceptKw("PRECISION"))
            tn->name = QStringLiteral("FLOAT");
        if (acceptOp("(")) {
            if (acceptKw("MAX")) {
                // -2 marks MAX, a value that cannot come from a written length because a sign is
                // not accepted here.
                tn->length = -2;
            } else if (cur().kind == Tok::Number) {
                tn->length = cur().text.toInt();
                next();
                if (acceptOp(",")) {
                    if (cur().kind != Tok::Number)
                        return fail(QStringLiteral("expected a scale"));
                    tn->scale = cur().text.toInt();
                    next();
                }
            } else {
                return fail(QStringLiteral("expected a type length"));
            }
            if (!expectOp(")"))
                return false;
        }
        return true;
    }

    // ---- SELECT ----

    Select* select()
    {
        // Queries nest through subqueries, derived tables and parentheses, so each one counts
        // towards the depth limit.
        if (tooDeep())
            return nullptr;
        Depth d(*this);
        return selectBody();
    }

    Select* selectBody()
    {
        // Reads a chain of query cores joined by set operators, then the clauses that belong to
        // the whole chain. setOps has one entry fewer than cores: "A UNION ALL B EXCEPT C" gives
        // three cores and {UNION ALL, EXCEPT}, entry i standing between cores i and i + 1.
        Select* sel = m_a.select();
        for (;;) {
            SelectCore* core = nullptr;
            if (isOp("(")) {
                // a parenthesised query as a member of the statement: take its single core
                next();
                Select* inner = select();
                if (!inner || !expectOp(")"))
                    return nullptr;
                // The chain is flat and cannot hold a group, so a compound query in parentheses is
                // refused; flattening it could change the result. An inner ORDER BY would have no
                // place in a core either.
                if (inner->cores.size() != 1 || !inner->orderBy.empty())
                    return failSel(QStringLiteral("nested compound queries are not supported"));
                core = inner->cores.front();
            } else {
                core = selectCore();
                if (!core)
                    return nullptr;
            }
            sel->cores.push_back(core);
            QString op;
            if (acceptKw("UNION"))
                op = acceptKw("ALL") ? QStringLiteral("UNION ALL") : QStringLiteral("UNION");
            else if (acceptKw("EXCEPT"))
                op = QStringLiteral("EXCEPT");
            else if (acceptKw("INTERSECT"))
                op = QStringLiteral("INTERSECT");
            if (op.isEmpty())
                break;
            sel->setOps.push_back(op);
        }
        // Read after the loop, so the order applies to the combined result and not to the last
        // core.
        if (acceptKw("ORDER")) {
            if (!expectKw("BY"))
                return nullptr;
            do {
                OrderTerm t;
                t.expr = expr();
                if (!t.expr)
                    return nullptr;
                // ASC is the default, so the word is accepted and leaves no trace.
                if (acceptKw("DESC"))
                    t.desc = true;
                else
                    acceptKw("ASC");
                sel->orderBy.push_back(t);
            } while (acceptOp(","));
        }
        if (acceptKw("FOR")) {
            if (!acceptKw("XML") || !acceptKw("PATH"))
                return failSel(QStringLiteral("only FOR XML PATH('') is supported"));
            if (!expectOp("("))
                return nullptr;
            if (cur().kind != Tok::String || !cur().text.isEmpty())
                return failSel(QStringLiteral("only FOR XML PATH('') is supported"));
            next();
            if (!expectOp(")"))
                return nullptr;
            sel->forXmlPath = true;
        }
        // OPTION is reserved and would fail anyway as the start of a statement; this test gives a
        // clearer message.
        if (isKw("OPTION"))
            return failSel(QStringLiteral("query hints are not supported"));
        return sel;
    }

    Select* failSel(const QString& msg)
    {
        fail(msg);
        return nullptr;
    }

    SelectCore* selectCore()
    {
        // Reads the clauses in their fixed order. A clause out of place is left unread, and the
        // caller then meets a word it does not expect.
        if (!expectKw("SELECT"))
            return nullptr;
        SelectCore* c = m_a.core();
        if (acceptKw("DISTINCT"))
            c->distinct = true;
        else
            acceptKw("ALL");
        if (acceptKw("TOP")) {
            if (acceptOp("(")) {
                c->top = expr();
                if (!c->top || !expectOp(")"))
                    return nullptr;
            } else {
                // Without parentheses a single number is taken and expr() is not called: in
                // "SELECT TOP 10 * FROM t" it would read the star as a multiplication.
                if (cur().kind != Tok::Number) {
                    fail(QStringLiteral("expected a number after TOP"));
                    return nullptr;
                }
                c->top = m_a.expr(ExprKind::Number);
                c->top->text = cur().text;
                next();
            }
            if (isKw("PERCENT") || isKw("WITH")) {
                fail(QStringLiteral("TOP PERCENT and WITH TIES are not supported"));
                return nullptr;
            }
        }
        do {
            SelectItem item;
            if (!selectItem(&item))
                return nullptr;
            c->items.push_back(std::move(item));
        } while (acceptOp(","));
        if (acceptKw("INTO")) {
            QStringList parts;
            if (!objectName(&parts))
                return nullptr;
            // The new table takes one name without database or schema.
            if (parts.size() != 1) {
                fail(QStringLiteral("SELECT INTO takes a plain table name"));
                return nullptr;
            }
            c->into = parts.front();
        }
        if (acceptKw("FROM")) {
            if (!fromList(&c->from))
                return nullptr;
        }
        if (acceptKw("WHERE")) {
            c->where = expr();
            if (!c->where)
                return nullptr;
        }
        if (acceptKw("GROUP")) {
            if (!expectKw("BY"))
                return nullptr;
            if (!exprList(&c->groupBy))
                return nullptr;
        }
        if (acceptKw("HAVING")) {
            c->having = expr();
            if (!c->having)
                return nullptr;
        }
        return c;
    }

    bool selectItem(SelectItem* item)
    {
        // "@x = expr" assigns the variable. It must be tested before the general case, where
        // expr() would turn it into a comparison.
        if (cur().kind == Tok::Var && peek().kind == Tok::Op && peek().text == QLatin1String("=")) {
            item->assignVar = cur().text.toUpper();
            next();
            next();
            item->expr = expr();
            return item->expr != nullptr;
        }
        // IDENTITY(type, seed, increment) makes a numbering column for SELECT INTO. The
        // parenthesis has to follow for this branch to apply. The type is read and dropped, and
        // seed and increment keep their initial values when they are left out.
        if (isKw("IDENTITY") && peek().kind == Tok::Op && peek().text == QLatin1String("(")) {
            next();
            next();
            TypeName tn;
            if (!typeName(&tn))
                return false;
            if (acceptOp(",")) {
                // The tokenizer delivers the minus as an operator, so it is applied by hand:
                // IDENTITY(int, -5, 1) gives seed -5 and increment 1.
                bool neg = acceptOp("-");
                if (cur().kind != Tok::Number)
                    return fail(QStringLiteral("expected the identity seed"));
                item->seed = cur().text.toLongLong() * (neg ? -1 : 1);
                next();
                if (!expectOp(","))
                    return false;
                neg = acceptOp("-");
                if (cur().kind != Tok::Number)
                    return fail(QStringLiteral("expected the identity increment"));
                item->increment = cur().text.toLongLong() * (neg ? -1 : 1);
                next();
            }
            if (!expectOp(")"))
                return false;
            item->identity = true;
            return itemAlias(item, true);
        }
        // alias = expression
        if ((isName(cur()) || cur().kind == Tok::String) && peek().kind == Tok::Op && peek().text == QLatin1String("=")) {
            // At the top level of a select list, "name = expr" names the column and does not
            // compare. A comparison of two columns can therefore not stand here on its own; after
            // a qualified name such as t.a the next token is a dot, so this test does not match.
            item->alias = cur().text;
            next();
            next();
            item->expr = expr();
            return item->expr != nullptr;
        }
        item->expr = expr();
        if (!item->expr)
            return false;
        return itemAlias(item, false);
    }

    bool itemAlias(SelectItem* item, bool required)
    {
        // After AS even a reserved word will do. Without AS it must be a name that is not
        // reserved, or in "SELECT a FROM t" the FROM would become the alias.
        if (acceptKw("AS")) {
            if (!isAnyName(cur()) && cur().kind != Tok::String)
                return fail(QStringLiteral("expected an alias after AS"));
            item->alias = cur().text;
            next();
        } else if (isName(cur()) || cur().kind == Tok::String) {
            item->alias = cur().text;
            next();
        } else if (required) {
            return fail(QStringLiteral("an IDENTITY column needs a name"));
        }
        return true;
    }

    bool fromList(std::vector<TableRef>* out)
    {
        // The first table is marked First, as nothing joins it to a previous one; each later entry
        // says how it joins the tables before it. The list is flat and in the written order.
        TableRef first;
        if (!tableSource(&first))
            return false;
        first.join = TableRef::First;
        out->push_back(std::move(first));
        for (;;) {
            TableRef::Join j;
            if (acceptOp(",")) {
                j = TableRef::Comma;
            } else if (acceptKw("JOIN")) {
                j = TableRef::Inner;
            } else if (isKw("INNER")) {
                next();
                if (!expectKw("JOIN"))
                    return false;
                j = TableRef::Inner;
            } else if (isKw("LEFT") || isKw("RIGHT") || isKw("FULL")) {
                // The kind is taken before next(), because isKw() looks at the current token.
                j = isKw("LEFT") ? TableRef::Left : isKw("RIGHT") ? TableRef::Right : TableRef::Full;
                next();
                acceptKw("OUTER");
                if (!expectKw("JOIN"))
                    return false;
            } else if (isKw("CROSS")) {
                next();
                if (isKw("APPLY"))
                    return fail(QStringLiteral("CROSS APPLY is not supported"));
                if (!expectKw("JOIN"))
                    return false;
                j = TableRef::Cross;
            } else if (isKw("OUTER") && isKwTok(peek(), "APPLY")) {
                return fail(QStringLiteral("OUTER APPLY is not supported"));
            } else {
                // Any other word ends the list and is left for the caller, which goes on with
                // WHERE, GROUP and the rest.
                break;
            }
            TableRef t;
            if (!tableSource(&t))
                return false;
            t.join = j;
            // These four kinds need an ON condition straight after their table. Comma and CROSS
            // JOIN have none, so t.on is left unset.
            if (j == TableRef::Inner || j == TableRef::Left || j == TableRef::Right || j == TableRef::Full) {
                if (!expectKw("ON"))
                    return false;
                t.on = expr();
                if (!t.on)
                    return false;
            }
            out->push_back(std::move(t));
        }
        return true;
    }

    bool tableSource(TableRef* t)
    {
        // Refused before objectName() sees them, since it would accept the word and the
        // parenthesis after it would turn it into a table function.
        if (isKw("OPENDATASOURCE") || isKw("OPENROWSET") || isKw("OPENQUERY") || isKw("OPENXML"))
            return fail(QStringLiteral("outside data sources are not available"));
        if (acceptOp("(")) {
            if (!isKw("SELECT") && !isOp("("))
                return fail(QStringLiteral("parenthesised joins are not supported"));
            t->kind = TableRef::Derived;
            t->sub = select();
            if (!t->sub || !expectOp(")"))
                return false;
        } else if (cur().kind == Tok::Placeholder) {
            // Handled apart from objectName(), which also accepts a placeholder, so that the kind
            // is recorded.
            t->kind = TableRef::Placeholder;
            t->parts << cur().text;
            next();
        } else {
            if (!objectName(&t->parts))
                return false;
            if (acceptOp("(")) {
                // An empty argument list is allowed, so it is ruled out before exprList(), which
                // needs at least one expression.
                t->kind = TableRef::Function;
                if (!isOp(")") && !exprList(&t->args))
                    return false;
                if (!expectOp(")"))
                    return false;
            }
        }
        if (acceptKw("AS")) {
            if (!isAnyName(cur()))
                return fail(QStringLiteral("expected an alias after AS"));
            t->alias = cur().text;
            next();
        } else if (isName(cur())) {
            // Works because the join and clause keywords are reserved: in "FROM t LEFT JOIN u" the
            // LEFT is not taken as an alias of t.
            t->alias = cur().text;
            next();
        }
        if (isKw("WITH") && peek().kind == Tok::Op && peek().text == QLatin1String("(")) {
            // table hints (NOLOCK ...) have no meaning here
            next();
            next();
            while (!isOp(")")) {
                // next() does not move past the End token, so without this test an unclosed hint
                // would loop for ever.
                if (atEnd())
                    return fail(QStringLiteral("unterminated table hint"));
                next();
            }
            next();
        }
        // The columns of a subquery in FROM can be qualified through its alias alone, and T-SQL
        // demands one.
        if (t->kind == TableRef::Derived && t->alias.isEmpty())
            return fail(QStringLiteral("a derived table needs an alias"));
        return true;
    }

    // ---- expressions ----

    bool exprList(std::vector<Expr*>* out)
    {
        // Reads one expression or more; callers that allow an empty list test for the closing
        // parenthesis first. It appends to *out without clearing it, which the IN list depends on.
        do {
            Expr* e = expr();
            if (!e)
                return false;
            out->push_back(e);
        } while (acceptOp(","));
        return true;
    }

    // Nodes are linked by plain pointers into the arena, and the parser frees none of them, not
    // even those left over after a failure.
    Expr* binary(const QString& op, Expr* a, Expr* b)
    {
        Expr* e = m_a.expr(ExprKind::Binary);
        e->text = op;
        e->args = {a, b};
        return e;
    }

    // Nesting and size are bounded so that no text can exhaust the stack of the writer.
    static constexpr int kMaxDepth = 200;
    // Depth alone is not enough: a long chain such as 1 + 1 + 1 is built in a loop and adds no
    // depth here, yet its tree grows one level deeper with each operator. The node count bounds
    // that.
    static constexpr size_t kMaxNodes = 10000;
    int m_depth = 0;

    // Counts one level for as long as the object lives, so each early return gives it back. Create
    // it after tooDeep() has passed.
    struct Depth {
        Parser& p;
        explicit Depth(Parser& parser) : p(parser) { ++p.m_depth; }
        ~Depth() { --p.m_depth; }
    };
    bool tooDeep()
    {
        // One pair of parentheses costs three levels, through expr(), notExpr() and unary(). A
        // condition can thus nest 65 pairs, using checks up to depth 197, and the 66th makes
        // unary() fail at depth 200.
        if (m_depth < kMaxDepth && m_a.exprCount() <= kMaxNodes)
            return false;
        fail(QStringLiteral("the statement is nested too deeply or too long"));
        return true;
    }

    // Entry point for a complete expression. Precedence comes from the call order, loosest first:
    // OR, AND, NOT, comparisons, addition, multiplication, sign.
    Expr* expr()
    {
        if (tooDeep())
            return nullptr;
        Depth d(*this);
        return orExpr();
    }

    // AND binds tighter because the operands are read by andExpr(): "a OR b AND c" becomes OR(a,
    // AND(b, c)).
    Expr* orExpr()
    {
        Expr* a = andExpr();
        while (a && isKw("OR")) {
            next();
            Expr* b = andExpr();
            if (!b)
                return nullptr;
            a = binary(QStringLiteral("OR"), a, b);
        }
        return a;
    }

    Expr* andExpr()
    {
        Expr* a = notExpr();
        while (a && isKw("AND")) {
            next();
            Expr* b = notExpr();
            if (!b)
                return nullptr;
            a = binary(QStringLiteral("AND"), a, b);
        }
        return a;
    }

    // NOT covers the whole predicate that follows, so "NOT a = b" is NOT(a = b). It calls itself
    // for "NOT NOT a", which is why it counts depth of its own.
    Expr* notExpr()
    {
        if (tooDeep())
            return nullptr;
        Depth d(*this);
        if (acceptKw("NOT")) {
            Expr* a = notExpr();
            if (!a)
                return nullptr;
            Expr* e = m_a.expr(ExprKind::Unary);
            e->text = QStringLiteral("NOT");
            e->args = {a};
            return e;
        }
        return predicate();
    }

    Expr* predicate()
    {
        // NOT EXISTS needs no case here: notExpr() has already taken the NOT and wraps this node.
        if (isKw("EXISTS")) {
            next();
            if (!expectOp("("))
                return nullptr;
            Expr* e = m_a.expr(ExprKind::Exists);
            e->sub = select();
            if (!e->sub || !expectOp(")"))
                return nullptr;
            return e;
        }
        Expr* a = additive();
        if (!a)
            return nullptr;
        // Each pass makes the expression read so far the left operand of the next predicate, and
        // the loop ends at a token that continues none.
        for (;;) {
            if (cur().kind == Tok::Op) {
                const QString& op = cur().text;
                if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("!=") ||
                    op == QLatin1String("<") || op == QLatin1String(">") || op == QLatin1String("<=") ||
                    op == QLatin1String(">=") || op == QLatin1String("!<") || op == QLatin1String("!>")) {
                    QString o = op;
                    next();
                    // Checked before additive(), where these reserved words would give a less
                    // helpful message.
                    if (isKw("ALL") || isKw("ANY") || isKw("SOME")) {
                        fail(QStringLiteral("ALL/ANY/SOME comparisons are not supported"));
                        return nullptr;
                    }
                    Expr* b = additive();
                    if (!b)
                        return nullptr;
                    a = binary(o, a, b);
                    continue;
                }
                return a;
            }
            bool neg = false;
            // NOT is consumed only when IN, LIKE or BETWEEN follows. Otherwise it is left for
            // whoever reads next, for example as the start of NOT NULL in another context.
            if (isKw("NOT") && (isKwTok(peek(), "IN") || isKwTok(peek(), "LIKE") || isKwTok(peek(), "BETWEEN"))) {
                next();
                neg = true;
            }
            if (acceptKw("IN")) {
                if (!expectOp("("))
                    return nullptr;
                // Both forms put the tested value first in args. The list form appends its
                // candidates, so "x IN (1, 2)" gives {x, 1, 2}; the query form keeps its query in
                // sub.
                Expr* e;
                if (isKw("SELECT")) {
                    e = m_a.expr(ExprKind::InSelect);
                    e->sub = select();
                    if (!e->sub)
                        return nullptr;
                    e->args = {a};
                } else {
                    e = m_a.expr(ExprKind::InList);
                    e->args = {a};
                    if (!exprList(&e->args))
                        return nullptr;
                }
                if (!expectOp(")"))
                    return nullptr;
                e->negated = neg;
                a = e;
                continue;
            }
            if (acceptKw("LIKE")) {
                Expr* e = m_a.expr(ExprKind::Like);
                Expr* p = additive();
                if (!p)
                    return nullptr;
                // The order is value, pattern and, when ESCAPE is written, the escape text as a
                // third entry.
                e->args = {a, p};
                if (acceptKw("ESCAPE")) {
                    Expr* esc = additive();
                    if (!esc)
                        return nullptr;
                    e->args.push_back(esc);
                }
                e->negated = neg;
                a = e;
                continue;
            }
            if (acceptKw("BETWEEN")) {
                Expr* e = m_a.expr(ExprKind::Between);
                // The bounds are read by additive(), which stops at AND. With expr() the AND of "a
                // BETWEEN 1 AND 5" would be taken as the logical operator, and the upper bound
                // would be lost.
                Expr* lo = additive();
                if (!lo || !expectKw("AND"))
                    return nullptr;
                Expr* hi = additive();
                if (!hi)
                    return nullptr;
                e->args = {a, lo, hi};
                e->negated = neg;
                a = e;
                continue;
            }
            if (acceptKw("IS")) {
                Expr* e = m_a.expr(ExprKind::IsNull);
                // IS has its NOT behind it, unlike the other predicates, so neg is not used here.
                e->negated = acceptKw("NOT");
                if (!expectKw("NULL"))
                    return nullptr;
                e->args = {a};
                a = e;
                continue;
            }
            if (neg) {
                fail(QStringLiteral("unexpected NOT"));
                return nullptr;
            }
            return a;
        }
    }

    // The bit operators &, | and ^ share one level with + and -. The loop groups from the left:
    // "10 - 3 - 2" is (10 - 3) - 2, that is 5.
    Expr* additive()
    {
        Expr* a = multiplicative();
        while (a && cur().kind == Tok::Op &&
               (cur().text == QLatin1String("+") || cur().text == QLatin1String("-") || cur().text == QLatin1String("&") ||
                cur().text == QLatin1String("|") || cur().text == QLatin1String("^"))) {
            QString op = cur().text;
            next();
            Expr* b = multiplicative();
            if (!b)
                return nullptr;
            a = binary(op, a, b);
        }
        return a;
    }

    Expr* multiplicative()
    {
        // Same scheme one level tighter, so in "1 + 2 * 3" the product is built first and becomes
        // the right operand of the sum.
        Expr* a = unary();
        while (a && cur().kind == Tok::Op &&
               (cur().text == QLatin1String("*") || cur().text == QLatin1String("/") || cur().text == QLatin1String("%"))) {
            QString op = cur().text;
            next();
            Expr* b = unary();
            if (!b)
                return nullptr;
            a = binary(op, a, b);
        }
        return a;
    }

    Expr* unary()
    {
        if (tooDeep())
            return nullptr;
        Depth d(*this);
        if (cur().kind == Tok::Op && (cur().text == QLatin1String("-") || cur().text == QLatin1String("+") || cur().text == QLatin1String("~"))) {
            QString op = cur().text;
            next();
            Expr* a = unary();
            if (!a)
                return nullptr;
            // A plus sign changes nothing, so no node is made for it.
            if (op == QLatin1String("+"))
                return a;
            // A minus in front of a literal is folded into its text: 5 becomes "-5". The last test
            // stops a second fold, as in -(-5), because "--5" would start a comment once written
            // out as SQL; that case gets a Unary node below.
            if (op == QLatin1String("-") && a->kind == ExprKind::Number && !a->text.startsWith(u'-')) {
                a->text.prepend(u'-');
                return a;
            }
            Expr* e = m_a.expr(ExprKind::Unary);
            e->text = op;
            e->args = {a};
            return e;
        }
        return primary();
    }

    Expr* primary()
    {
        // The reference still points to this token after next(), since next() moves the index and
        // leaves the vector alone.
        const Token& t = cur();
        switch (t.kind) {
        case Tok::Number: {
            Expr* e = m_a.expr(ExprKind::Number);
            e->text = t.text;
            next();
            if (e->text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
                fail(QStringLiteral("binary literals are not supported"));
                return nullptr;
            }
            return e;
        }
        case Tok::String: {
            Expr* e = m_a.expr(ExprKind::String);
            e->text = t.text;
            next();
            return e;
        }
        case Tok::Var: {
            Expr* e = m_a.expr(ExprKind::Var);
            // Upper case to match the names stored by DECLARE and SET.
            e->text = t.text.toUpper();
            next();
            if (e->text.startsWith(QLatin1String("@@"))) {
                fail(QStringLiteral("system variable %1 is not supported").arg(e->text));
                return nullptr;
            }
            return e;
        }
        case Tok::Op:
            if (t.text == QLatin1String("(")) {
                next();
                // SELECT makes it a scalar subquery; anything else is grouping, which leaves no
                // node because the shape of the tree already expresses it.
                if (isKw("SELECT")) {
                    Expr* e = m_a.expr(ExprKind::Subquery);
                    e->sub = select();
                    if (!e->sub || !expectOp(")"))
                        return nullptr;
                    return e;
                }
                Expr* e = expr();
                if (!e || !expectOp(")"))
                    return nullptr;
                return e;
            }
            // A star counts as "all columns" only where an operand is expected; after an operand
            // multiplicative() has already taken it as a multiplication.
            if (t.text == QLatin1String("*")) {
                next();
                return m_a.expr(ExprKind::Star);
            }
            break;
        case Tok::Ident:
        case Tok::QIdent:
            return nameOrCall();
        default:
            break;
        }
        fail(atEnd() ? QStringLiteral("unexpected end of text") : QStringLiteral("unexpected '%1'").arg(t.text));
        return nullptr;
    }

    Expr* nameOrCall()
    {
        const Token& t = cur();
        // Quoted names skip the keyword tests, so [NULL] or [CASE] is a column. They skip the
        // function call too: [f](1) ends in the refusal at the bottom.
        if (t.kind == Tok::Ident) {
            if (isKw("NULL")) {
                next();
                return m_a.expr(ExprKind::Null);
            }
            if (isKw("CASE"))
                return caseExpr();
            // The parenthesis decides between a function and a column, so CAST or CONVERT without
            // one is an ordinary column name.
            const bool call = peek().kind == Tok::Op && peek().text == QLatin1String("(");
            if (call && (isKw("CAST") || isKw("TRY_CAST")))
                return castExpr();
            if (call && (isKw("CONVERT") || isKw("TRY_CONVERT")))
                return convertExpr();
            // Comes before the reserved-word test on purpose: LEFT and RIGHT are reserved for
            // joins, yet LEFT('abc', 2) must work as a function.
            if (call) {
                Expr* e = m_a.expr(ExprKind::Func);
                e->text = t.text.toUpper();
                next();
                next();
                if (acceptOp(")"))
                    return afterCall(e);
                // COUNT(*) is noted as a flag and leaves args empty, which keeps it apart from a
                // call with no arguments.
                if (isOp("*")) {
                    next();
                    e->starArg = true;
                    if (!expectOp(")"))
                        return nullptr;
                    return afterCall(e);
                }
                if (acceptKw("DISTINCT"))
                    e->distinct = true;
                else
                    acceptKw("ALL");
                // date parts are bare words: DATEADD(day, ...)
                if (!exprList(&e->args) || !expectOp(")"))
                    return nullptr;
                return afterCall(e);
            }
            if (isReserved(t.text)) {
                fail(QStringLiteral("unexpected '%1'").arg(t.text));
                return nullptr;
            }
        }
        // Collects a dotted name as separate parts, with an empty string for an omitted one.
        // Whether the parts are a table, an alias or a column is not decided here.
        Expr* e = m_a.expr(ExprKind::Column);
        e->parts << t.text;
        next();
        while (isOp(".")) {
            next();
            // "t.*" is found after its qualifier has been read, so the node changes its kind and
            // keeps {t} in parts.
            if (isOp("*")) {
                next();
                e->kind = ExprKind::Star;
                return e;
            }
            if (isOp(".")) {
                e->parts << QString();
                continue;
            }
            if (!isAnyName(cur())) {
                fail(QStringLiteral("expected a name after '.'"));
                return nullptr;
            }
            e->parts << cur().text;
            next();
        }
        if (isOp("(")) {
            // dbo.f(...): a user function by schema-qualified name
            fail(QStringLiteral("user-defined function %1 is not available").arg(e->parts.join(u'.')));
            return nullptr;
        }
        return e;
    }

    Expr* afterCall(Expr* e)
    {
        // OVER is reserved and would otherwise surface later as an unexpected word.
        if (isKw("OVER")) {
            fail(QStringLiteral("window functions are not supported"));
            return nullptr;
        }
        return e;
    }

    Expr* caseExpr()
    {
        next(); // CASE
        // The arguments lie flat in args: the operand if there is one, then WHEN and THEN in
        // pairs, then ELSE if there is one. "CASE x WHEN 1 THEN 'a' ELSE 'b' END" gives {x, 1,
        // 'a', 'b'}. Four entries could also be two pairs, so caseOperand and caseElse are needed
        // to read the list back.
        Expr* e = m_a.expr(ExprKind::Case);
        if (!isKw("WHEN")) {
            Expr* operand = expr();
            if (!operand)
                return nullptr;
            e->args.push_back(operand);
            e->caseOperand = true;
        }
        // Ensures at least one WHEN, so code that reads the node can count on a first pair.
        if (!isKw("WHEN")) {
            fail(QStringLiteral("expected WHEN"));
            return nullptr;
        }
        while (acceptKw("WHEN")) {
            Expr* w = expr();
            if (!w || !expectKw("THEN"))
                return nullptr;
            Expr* th = expr();
            if (!th)
                return nullptr;
            e->args.push_back(w);
            e->args.push_back(th);
        }
        if (acceptKw("ELSE")) {
            Expr* el = expr();
            if (!el)
                return nullptr;
            e->args.push_back(el);
            e->caseElse = true;
        }
        if (!expectKw("END"))
            return nullptr;
        return e;
    }

    Expr* castExpr()
    {
        // Skips the function name and the parenthesis that nameOrCall() has already seen.
        next();
        next();
        Expr* e = m_a.expr(ExprKind::Cast);
        Expr* v = expr();
        if (!v || !expectKw("AS") || !typeName(&e->type) || !expectOp(")"))
            return nullptr;
        e->args = {v};
        return e;
    }

    Expr* convertExpr()
    {
        next();
        next();
        // CONVERT has the type in front, the reverse of CAST. args holds the value and, when a
        // third argument is written, the style as second entry.
        Expr* e = m_a.expr(ExprKind::Convert);
        if (!typeName(&e->type) || !expectOp(","))
            return nullptr;
        Expr* v = expr();
        if (!v)
            return nullptr;
        e->args = {v};
        if (acceptOp(",")) {
            Expr* style = expr();
            if (!style)
                return nullptr;
            e->args.push_back(style);
        }
        if (!expectOp(")"))
            return nullptr;
        return e;
    }
};

} // namespace

// Expects *out to be empty: it is not cleared here, and the test for an empty batch looks at it.
// After a failure it may hold the statements read before the error, so its content should be used
// on success alone.
bool parseBatch(const QString& text, Arena& arena, std::vector<Stmt*>* out, QString* error)
{
    // Lives as long as the parser that refers to it. The nodes carry their own strings, so the
    // tokens can go when this function returns.
    std::vector<Token> toks;
    if (!tokenize(text, &toks, error))
        return false;
    Parser p(toks, arena);
    if (!p.batch(out)) {
        // tokenize() writes its message to *error directly, while the parser keeps its own until
        // it is copied here. Either way error may be null.
        if (error)
            *error = p.error;
        return false;
    }
    // Text made of blanks, comments, semicolons or GO lines parses without an error but yields
    // nothing, which is reported as a failure.
    if (out->empty()) {
        if (error)
            *error = QStringLiteral("no statement");
        return false;
    }
    return true;
}

// Works like parseBatch() for a lone expression. Empty text fails inside the parser, since
// primary() finds the End token where it needs an operand.
bool parseCondition(const QString& text, Arena& arena, Expr** out, QString* error)
{
    std::vector<Token> toks;
    if (!tokenize(text, &toks, error))
        return false;
    Parser p(toks, arena);
    if (!p.condition(out)) {
        if (error)
            *error = p.error;
        return false;
    }
    return true;
}

} // namespace tsql
