#pragma once
// The collection and employee receivable trees: the master records (partners or employees) and
// the server's amount per record are built into a hidden tree grid in which every class holds
// the sum of its members; the visible grid shows one class level at a time (Enter or a
// double-click opens a class, Esc or a right click goes up, and closes the window at the top).
// TfrmQueryComeClientReceiveAnalyse (往来单位回款分析 / 职员回款分析) shows the money collected per
// partner ('B') or employee ('E'), TfrmQueryPersonnelPanAndReceive (职员应收应付) the partners'
// receivables each employee carries.
#include "forms/BaseQueryForm.h"

class TStringExGrid;

class TfrmQueryTreeTotals : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryTreeTotals(QWidget* parent = nullptr);

    TClientDataSet BasicDataSet;
    TStringExGrid* GridTemp;
    QChar Kind = QLatin1Char('E');
    QString DateFrom, DateTo;
    QString CurrentClass = QStringLiteral("00000");
    bool ListMode = false;

    // The four columns with the amount captioned `amountCaption`.
    void SetupColumns(const QString& codeCaption, const QString& nameCaption, const QString& amountCaption);
    // The records of `table` and the amounts of `valueCall` (its rows pulled into QueryDataSet)
    // into the tree grid; false after the message when the records cannot be read.
    bool LoadTree(const QString& table, const std::function<int()>& valueCall);
    void ShowLevel(const QString& classId);
    void ShowList();
    QString RowSelfID(int row) const;

    void OpenRow() override;
    void ClassUp() override;
    void RefreshMessage() override;
    // 明细账 of the current row (not a class).
    virtual void RowDetail() = 0;
};

class TfrmQueryComeClientReceiveAnalyse : public TfrmQueryTreeTotals {
    Q_OBJECT
public:
    explicit TfrmQueryComeClientReceiveAnalyse(QWidget* parent = nullptr);
    void SetupQueryGrid() override;
    bool LoadData() override;
    void RowDetail() override;
    void tbListClick();
};

class TfrmQueryPersonnelPanAndReceive : public TfrmQueryTreeTotals {
    Q_OBJECT
public:
    explicit TfrmQueryPersonnelPanAndReceive(QWidget* parent = nullptr);
    void SetupQueryGrid() override;
    bool LoadData() override;
    void RowDetail() override;
};

TfrmQueryComeClientReceiveAnalyse* ShowClientReceiveAnalyse(int rightNo, QChar kind, const QString& focusId);
TfrmQueryPersonnelPanAndReceive* ShowPersonnelReceivePay(int rightNo, const QString& focusEmployeeId);
