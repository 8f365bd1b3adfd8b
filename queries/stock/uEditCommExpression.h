#pragma once
// TfrmEditCommExpression: the formula builder (通用公式生成器) of the virtual stock: a memo of at
// most 100 characters built from the listed terms and the operators, checked before it is
// accepted; and the check and evaluation of such a formula once its terms are numbers.
#include "forms/BaseForm.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TfrmEditCommExpression : public TfrmBaseForm {
    Q_OBJECT
public:
    TfrmEditCommExpression(const QStringList& terms, const QString& formula, QWidget* parent = nullptr);

    static constexpr int kMaxLength = 100;
    QPlainTextEdit* Memo;
    QListWidget* TermList;
    QToolButton *sbAdd, *sbEec, *sbMul, *sbDiv, *sbLeft, *sbRight;
    QPushButton *sbCheck, *bbYes, *bbClear, *bbExit;
    QString Accepted;

    void InsertTerm(const QString& term);
    void InsertSign(const QString& sign);
    // The memo with term k replaced by " k", checked.
    bool CheckMemo();
    void bbYesClick();

private:
    QStringList m_terms;
};

// Shows the builder; `formula` receives the memo's text, `accepted` the formula that passed
// 确　定 (empty otherwise).
void ShowFormulaEditor(const QStringList& terms, QString& formula, QString& accepted);
// The expression holds only digits, points, blanks, line breaks, + - * / and parentheses and
// computes (no division by zero); else "你输入的公式出错，请检查后重新输入！".
bool CheckFormula(const QString& expression);
// Its value; 0 for an expression that does not pass the check.
double EvaluateFormula(const QString& expression);
// The value without a message; false when the text is no valid expression.
bool ComputeFormula(const QString& expression, double& value);
