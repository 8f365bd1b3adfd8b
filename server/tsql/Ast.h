#pragma once
// Syntax tree of the SQL Server text a client sends. Nodes live in the Arena of their parse and
// are referenced by plain pointers.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace tsql::ast {

struct Select;

enum class ExprKind {
    Null, Number, String, Column, Star, Var, Unary, Binary, Func, Case, Cast, Convert,
    Subquery, Exists, InList, InSelect, Between, Like, IsNull,
};

struct TypeName {
    QString name;      // upper case: VARCHAR, INT, DATETIME, DECIMAL ...
    int length = -1;   // varchar(n); -1 when not given, -2 for max
    int scale = -1;
};

struct Expr {
    ExprKind kind;
    QString text;               // literal text, operator, function name (as written)
    QStringList parts;          // Column/Star: qualifier parts then name (Star: qualifiers only)
    std::vector<Expr*> args;    // operands, function arguments, CASE: [operand?] when/then... [else]
    Select* sub = nullptr;      // Subquery, Exists, InSelect
    bool negated = false;       // NOT IN / NOT LIKE / NOT BETWEEN / IS NOT NULL
    bool distinct = false;      // COUNT(DISTINCT x)
    bool starArg = false;       // COUNT(*)
    bool caseOperand = false;   // CASE x WHEN ...: args[0] is the operand
    bool caseElse = false;      // the last arg is the ELSE
    TypeName type;              // Cast / Convert
    explicit Expr(ExprKind k) : kind(k) {}
};

struct TableRef {
    enum Kind { Table, Function, Derived, Placeholder } kind = Table;
    enum Join { First, Comma, Inner, Left, Right, Full, Cross } join = First;
    QStringList parts;          // [server].[database].[schema].[name], empty parts kept
    std::vector<Expr*> args;    // table function arguments
    Select* sub = nullptr;
    QString alias;
    Expr* on = nullptr;
    QString name() const { return parts.isEmpty() ? QString() : parts.last(); }
};

struct SelectItem {
    Expr* expr = nullptr;       // null for an IDENTITY() item
    QString alias;
    QString assignVar;          // SELECT @x = expr
    bool identity = false;
    qint64 seed = 1, increment = 1;
};

struct SelectCore {
    bool distinct = false;
    Expr* top = nullptr;
    std::vector<SelectItem> items;
    QString into;               // SELECT ... INTO name
    std::vector<TableRef> from;
    Expr* where = nullptr;
    std::vector<Expr*> groupBy;
    Expr* having = nullptr;
};

struct OrderTerm {
    Expr* expr = nullptr;
    bool desc = false;
};

struct Select {
    std::vector<SelectCore*> cores;
    std::vector<QString> setOps; // between cores: UNION, UNION ALL, EXCEPT, INTERSECT
    std::vector<OrderTerm> orderBy;
    bool forXmlPath = false;
};

struct SetItem {
    QStringList column;         // possibly qualified by the target or its alias
    Expr* value = nullptr;
};

struct Stmt {
    enum Kind {
        Select, Insert, Update, Delete, Truncate, DropTable, If, Block, IdentityInsert, SetOption,
        Exec, Declare, SetVar, Use, AlterDatabase, Dbcc, DropDatabase,
    } kind;
    ast::Select* select = nullptr;         // Select, Insert ... SELECT
    TableRef target;                       // Insert/Update/Delete/Truncate/DropTable/IdentityInsert
    QStringList columns;                   // Insert column list
    std::vector<std::vector<Expr*>> rows;  // Insert VALUES
    std::vector<SetItem> sets;             // Update
    std::vector<TableRef> from;            // Update/Delete ... FROM
    Expr* where = nullptr;
    Expr* cond = nullptr;                  // If
    std::vector<Stmt*> thenBody, elseBody; // If; Block uses thenBody
    QString name;                          // Exec procedure, SetVar/Declare variable, Use database, option
    QStringList nameParts;                 // Exec: the procedure's full name
    std::vector<Expr*> args;               // Exec arguments, Dbcc arguments
    QStringList argNames;                  // Exec: @name = value
    std::vector<std::pair<QString, Expr*>> vars; // Declare: name, initial value
    bool on = false;                       // IdentityInsert / SetOption
    bool ifExists = false;                 // DROP TABLE IF EXISTS
    explicit Stmt(Kind k) : kind(k) {}
};

class Arena {
public:
    Expr* expr(ExprKind k) { m_exprs.push_back(std::make_unique<Expr>(k)); return m_exprs.back().get(); }
    ast::Select* select() { m_selects.push_back(std::make_unique<ast::Select>()); return m_selects.back().get(); }
    SelectCore* core() { m_cores.push_back(std::make_unique<SelectCore>()); return m_cores.back().get(); }
    Stmt* stmt(Stmt::Kind k) { m_stmts.push_back(std::make_unique<Stmt>(k)); return m_stmts.back().get(); }
    size_t exprCount() const { return m_exprs.size(); }

private:
    std::vector<std::unique_ptr<Expr>> m_exprs;
    std::vector<std::unique_ptr<ast::Select>> m_selects;
    std::vector<std::unique_ptr<SelectCore>> m_cores;
    std::vector<std::unique_ptr<Stmt>> m_stmts;
};

} // namespace tsql::ast
