#pragma once
// TfrmQueryDetailAccountBook (明细账本): every posted bill line that moved one account, partner or
// employee in a period, in date order, with the running balance worked back from the closing
// balance the server gives for the period end. The ledger kind letter picks the layout; a line
// opens its bill read-only. Opened by the query windows' 明细账 buttons through
// ShowDetailAccountBook, never from a menu of its own.
#include "forms/BaseQueryForm.h"
#include "core/server/ClientDataSet.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// What a caller hands the ledger: the kind, the selector value and the object IDs.
struct TLedgerRequest {
    int RightNo = 0;
    QChar Kind;
    int Value = 0;
    QString AccountID, GoodsID, PartnerID, EmployeeID, StockID, PositionID, DepartmentID;
    QString Selector1 = QStringLiteral("00000"), Selector2 = QStringLiteral("00000");
    QString CompanyID;
};

class TfrmQueryDetailAccountBook : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryDetailAccountBook(QWidget* parent = nullptr);

    TLedgerRequest Request;
    QString PeriodFrom, PeriodTo;
    TClientDataSet MemoDataSet;

    QLabel* ClientInfo_Label;
    QLabel* Bname_Label;
    QLabel* Ktype_Label;
    QLabel* Kname_Label;
    QLabel* SumTo_Label;
    QLabel* Tname_Label;
    QLabel* Otype_Label;       // the colour legend of the settlement relations
    QLabel* WareCode_Label;    // the goods code of the goods ledgers
    QLineEdit* WareCode_Edit;
    QLabel* lblFiltrate;
    QComboBox* ComboBoxSet;   // 全部单据 / 过滤红冲
    QComboBox* cbxFiltrate;   // 预收类型
    QCheckBox* chkAll;        // 显示全部 (kind B)
    QCheckBox* cbxManyUnits;  // 多单位模式 (goods ledgers)

    // 1107 into MemoDataSet; false (message shown) when the server refuses.
    bool LoadLines();
    // Rebuilds the columns and rows of the kind from MemoDataSet as it is filtered now.
    void FillLines();
    // The red-reversal and pre-receipt filters, then a refill.
    void ApplyLineFilter();
    // The bill of the current row, read-only through the installed opener.
    void OpenLineBill();

    void OpenRow() override;
    void RefreshMessage() override;

    // The closing balances of the object at the period end (1066).
    struct Closing {
        double d1 = 0, d2 = 0, d3 = 0;
    };
    Closing ClosingBalance(const QString& word, const QString& account, bool withPartner = true) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The stock at the period end that came with the stock ledger's lines, if it did.
    bool m_hasStockClosing = false;
    Closing m_stockClosing;
    // The stock ledger's amounts and red flags of every line, when they came with the lines.
    QByteArray m_stockLines;
    // A stock ledger may come its first rows alone, as the query lists do: ListRows counts the
    // whole ledger, PullWholeList pulls it and TakeWholeList(MemoDataSet) takes it in. The lines
    // then are the first rows' alone where the server sent what the fill needs of the later ones
    // instead: the stock after the first rows, the later red lines as runs of line numbers and
    // how many later lines carry each quantity; their amounts come with the whole ledger.
    QByteArray m_stockAfter, m_stockRed, m_stockCounts;
    // Pulls the whole stock ledger with every line's amounts and red flags.
    std::function<bool(TClientDataSet&, QByteArray* lines)> m_stockWhole;
    bool m_referenceRule = true;
    QString m_name1, m_name2;  // the main object's and the second object's names
};

// Checks right 496, asks the period and opens the ledger; null when refused, cancelled or the
// server gave nothing.
TfrmQueryDetailAccountBook* ShowDetailAccountBook(const TLedgerRequest& request);

// Hands the stock reports' 明细账 buttons to this window.
void InstallDetailLedgers();
