/*
 * Lets the user build an arithmetic formula from named terms and operators, and checks or computes
 * formulas whose terms are already numbers. The dialog edits the text in Memo; its check swaps the
 * terms for numbers and hands the result to CheckFormula. CheckFormula and EvaluateFormula both go
 * through ComputeFormula, which filters the characters and then runs Parser. Only a formula that
 * passes the check reaches Accepted, from which ShowFormulaEditor returns it.
 */
#include "queries/stock/uEditCommExpression.h"

#include "forms/ModalHook.h"
#include "queries/stock/StockReportCommon.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {

const QString kFormulaError = QStringLiteral("你输入的公式出错，请检查后重新输入！");

// Recursive descent over + - * / and parentheses; any other character or a division by zero
// fails.
class Parser {
public:
    explicit Parser(const QString& t) : s(t) {}
    // The whole text has to be used up: "2 3" stops after the 2 and fails. A result that
    // overflowed is refused as well. After a failure v may hold a partial value, for example 5 for
    // "5)", so it counts only when true is returned.
    bool run(double& v)
    {
        if (!expr(v))
            return false;
        skip();
        return i == s.size() && std::isfinite(v);
    }

private:
    void skip()
    {
        while (i < s.size() && (s[i] == u' ' || s[i] == u'\r' || s[i] == u'\n' || s[i] == u'\t'))
            ++i;
    }
    // Handles + and - from left to right, so 8-3-2 gives 3. Each operand is a full term, which
    // makes * and / bind tighter: in 2+3*4 the second term returns 12 and the sum is 14.
    bool expr(double& v)
    {
        if (!term(v))
            return false;
        for (skip(); i < s.size() && (s[i] == u'+' || s[i] == u'-'); skip()) {
            const QChar op = s[i++];
            double r;
            if (!term(r))
                return false;
            v = op == u'+' ? v + r : v - r;
        }
        return true;
    }
    bool term(double& v)
    {
        if (!factor(v))
            return false;
        for (skip(); i < s.size() && (s[i] == u'*' || s[i] == u'/'); skip()) {
            const QChar op = s[i++];
            double r;
            if (!factor(r))
                return false;
            // Tested before dividing, because a floating-point division by zero gives infinity
            // instead of an error. In 1/(1/0) that infinity would turn into a finite 0 and pass
            // the test in run.
            if (op == u'/' && r == 0)
                return false;
            v = op == u'*' ? v * r : v / r;
        }
        return true;
    }
    bool factor(double& v)
    {
        skip();
        if (i >= s.size())
            return false;
        // A sign applies to the next factor and may be repeated: 2*-3 gives -6 and --4 gives 4.
        if (s[i] == u'-' || s[i] == u'+') {
            const bool neg = s[i++] == u'-';
            if (!factor(v))
                return false;
            v = neg ? -v : v;
            return true;
        }
        // The parenthesis starts again at expr, the lowest precedence level, and needs its own
        // closing one; "(1+2" fails here.
        if (s[i] == u'(') {
            ++i;
            if (!expr(v))
                return false;
            skip();
            if (i >= s.size() || s[i] != u')')
                return false;
            ++i;
            return true;
        }
        const qsizetype start = i;
        while (i < s.size() && (s[i].isDigit() || s[i] == u'.'))
            ++i;
        bool ok = false;
        v = s.mid(start, i - start).toDouble(&ok);
        return ok && i > start;
    }
    QString s;
    qsizetype i = 0;
};

} // namespace

bool ComputeFormula(const QString& expression, double& value)
{
    // Exponents and names are refused here. An empty text passes this loop and fails in the
    // parser, which finds no factor.
    for (QChar ch : expression)
        if (!(ch.isDigit() || QStringLiteral(". \r\n\t+-*/()").contains(ch)))
            return false;
    return Parser(expression).run(value);
}

bool CheckFormula(const QString& expression)
{
    double v;
    if (ComputeFormula(expression, v))
        return true;
    StockReportMessage(QStringLiteral("错误"), kFormulaError, QStringLiteral("error"));
    return false;
}

double EvaluateFormula(const QString& expression)
{
    // A failed computation may have left a partial value in v, so 0.0 is returned explicitly.
    double v = 0;
    return ComputeFormula(expression, v) ? v : 0.0;
}

TfrmEditCommExpression::TfrmEditCommExpression(const QStringList& terms, const QString& formula, QWidget* parent)
    : TfrmBaseForm(parent), m_terms(terms)
{
    setObjectName(QStringLiteral("frmEditCommExpression"));
    setWindowTitle(QStringLiteral("通用公式生成器"));
    auto* root = new QVBoxLayout(this);
    auto* memoBox = new QGroupBox(QStringLiteral("用户自定义公式"), this);
    auto* memoLayout = new QVBoxLayout(memoBox);
    Memo = new QPlainTextEdit(memoBox);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setPlainText(formula);
    memoLayout->addWidget(Memo);
    root->addWidget(memoBox);
    auto* middle = new QHBoxLayout;
    auto* termBox = new QGroupBox(QStringLiteral("可用项目"), this);
    auto* termLayout = new QVBoxLayout(termBox);
    TermList = new QListWidget(termBox);
    TermList->setObjectName(QStringLiteral("TermList"));
    TermList->addItems(terms);
    termLayout->addWidget(TermList);
    middle->addWidget(termBox);
    auto* opBox = new QGroupBox(QStringLiteral("运算符"), this);
    auto* opLayout = new QHBoxLayout(opBox);
    auto sign = [&](const char* name, const char* text) {
        auto* b = new QToolButton(opBox);
        b->setObjectName(QLatin1String(name));
        b->setText(QLatin1String(text));
        opLayout->addWidget(b);
        // The lambda keeps the bare pointer beyond the constructor. That works because each caller
        // passes a string literal, which lives as long as the program.
        connect(b, &QToolButton::clicked, this, [this, text] { InsertSign(QLatin1String(text)); });
        return b;
    };
    sbAdd = sign("sbAdd", "+");
    sbEec = sign("sbEec", "-");
    sbMul = sign("sbMul", "*");
    sbDiv = sign("sbDiv", "/");
    sbLeft = sign("sbLeft", "(");
    sbRight = sign("sbRight", ")");
    middle->addWidget(opBox);
    root->addLayout(middle);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        return b;
    };
    sbCheck = button("sbCheck", QStringLiteral("公式检查"));
    bbYes = button("bbYes", QStringLiteral("确　定"));
    bbClear = button("bbClear", QStringLiteral("清空公式"));
    bbExit = button("bbExit", QStringLiteral("取  消"));
    root->addLayout(buttons);
    connect(TermList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { InsertTerm(item->text()); });
    // Only success is reported here; on failure CheckFormula has already shown its message.
    connect(sbCheck, &QPushButton::clicked, this, [this] {
        if (CheckMemo())
            StockReportMessage(QStringLiteral("提示信息"), QStringLiteral("公式正确。"), QString());
    });
    connect(bbYes, &QPushButton::clicked, this, &TfrmEditCommExpression::bbYesClick);
    connect(bbClear, &QPushButton::clicked, Memo, &QPlainTextEdit::clear);
    connect(bbExit, &QPushButton::clicked, this, [this] {
        Accepted.clear();
        reject();
    });
    FormCreate();
}

void TfrmEditCommExpression::InsertTerm(const QString& term)
{
    // Counts the blank that follows the term and keeps the result below kMaxLength: with 90
    // characters in the memo a term of 8 fits (99), while one of 9 is ignored without a message.
    if (Memo->toPlainText().size() + 1 + term.size() >= kMaxLength)
        return;
    Memo->insertPlainText(term + QLatin1Char(' '));
    Memo->setFocus();
}

void TfrmEditCommExpression::InsertSign(const QString& sign)
{
    if (Memo->toPlainText().size() < kMaxLength)
        Memo->insertPlainText(sign);
}

bool TfrmEditCommExpression::CheckMemo()
{
    QString text = Memo->toPlainText();
    // The leading blank keeps an index apart from a digit before it. With the first term written
    // directly after a 2, the text becomes "2 0" and fails for lack of an operator, where "20"
    // would pass as a number.
    for (int k = 0; k < m_terms.size(); ++k)
        text.replace(m_terms[k], QLatin1Char(' ') + QString::number(k));
    return CheckFormula(text);
}

void TfrmEditCommExpression::bbYesClick()
{
    if (Memo->toPlainText().trimmed().isEmpty()) {
        StockReportMessage(QStringLiteral("错误"), QStringLiteral("请输入公式。"), QStringLiteral("error"));
        return;
    }
    if (!CheckMemo())
        return;
    // Inside this class Accepted is the formula string and hides the dialog result of the same
    // name. It keeps the text with its term names, not the numbered copy that was checked.
    Accepted = Memo->toPlainText();
    accept();
}

void ShowFormulaEditor(const QStringList& terms, QString& formula, QString& accepted)
{
    TfrmEditCommExpression dlg(terms, formula);
    // The dialog result is not needed: the memo's text goes back even after a cancel, so a draft
    // is kept, and an empty accepted tells the caller that nothing was confirmed.
    ExecModal(dlg);
    formula = dlg.Memo->toPlainText();
    accepted = dlg.Accepted;
}
