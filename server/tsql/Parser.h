#pragma once
// Tokenizer and parser of the SQL Server dialect the client sends.
#include "server/tsql/Ast.h"

#include <QString>
#include <vector>

namespace tsql {

enum class Tok { End, Ident, QIdent, String, Number, Var, Placeholder, Op };

struct Token {
    Tok kind = Tok::End;
    QString text; // strings and quoted names unescaped; operators and words as written
    int pos = 0;
};

// Splits a text into tokens; "GO" alone on a line becomes ";". False and a message on a
// character that starts no token or an unterminated string, name or comment.
bool tokenize(const QString& text, std::vector<Token>* out, QString* error);

// Parses a batch: statements one after another, with or without ";" between them.
bool parseBatch(const QString& text, ast::Arena& arena, std::vector<ast::Stmt*>* out, QString* error);

// Parses one search condition (a WHERE fragment) that must take the whole text.
bool parseCondition(const QString& text, ast::Arena& arena, ast::Expr** out, QString* error);

} // namespace tsql
