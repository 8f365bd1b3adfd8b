// 订金录入: the customer's deposit on a repair order, into one cash or bank account or split over
// several. The whole deposit is sent again each time: its lines replace what was recorded, so the
// order's deposit is always what the dialog showed at OK.
#include "repair/order/RepairStepDialogs_QX.h"
#include "repair/order/RepairEditDialog_QX.h"

#include "bills/trade/uBillMultiPayMode.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/RepairResult_QX.h"
#include "repair/order/RepairMaster_QX.h"

#include <QDateTime>
#include <QToolButton>

namespace repairbillbook {

bool bookIsZero(double v)
{
    return std::abs(v) < 0.00001;
}

class BookDialog : public TRepairEditDialog {
public:
    BookDialog(int billId, int billType, const TBillMasterRecord& m)
        : TRepairEditDialog(QStringLiteral("订金录入")), m_billId(billId), m_billType(billType), m(m)
    {
        setObjectName(QStringLiteral("TfrmBillBook_QX"));
        auto* accountRow = new QHBoxLayout;
        edtBook = new QLineEdit(this);
        edtBook->setObjectName(QStringLiteral("edtBook"));
        auto* pick = new QToolButton(this);
        pick->setObjectName(QStringLiteral("btnPickBook"));
        pick->setText(QStringLiteral("…"));
        accountRow->addWidget(edtBook);
        accountRow->addWidget(pick);
        form->addRow(QStringLiteral("收款账户"), accountRow);
        edtBookSumTo = edit("edtBookSumTo", QStringLiteral("收款金额"), QString());
        btnBook = new QPushButton(QStringLiteral("多账户录入"), this);
        btnBook->setObjectName(QStringLiteral("btnBook"));
        btnBook->setAutoDefault(false);
        form->addRow(QString(), btnBook);
        m_pick = pick;
        rows.SetColCount(4);
        rows.SetCreateLinkGrid(true);
        rows.SetRowCount(2);
        loadRecorded();
        summary();
        connect(pick, &QToolButton::clicked, this, [this] { pickAccount(QString()); });
        connect(edtBook, &QLineEdit::returnPressed, this, [this] { pickAccount(edtBook->text().trimmed()); });
        connect(edtBookSumTo, &QLineEdit::editingFinished, this, [this] {
            if (edtBookSumTo->isEnabled())
                rows.SetCells(2, 1, edtBookSumTo->text().trimmed());
        });
        connect(btnBook, &QPushButton::clicked, this, [this] {
            if (EditBillMultiPay(0, true, true, rows))
                summary();
        });
        connect(ok, &QPushButton::clicked, this, [this] { save(); });
    }

    bool done = false;

private:
    // What is recorded: the booked deposit lines of the order with their accounts' names.
    void loadRecorded()
    {
        TClientDataSet ds;
        if (m_billId == 0 ||
            PrepareSQLInto(ds, QStringLiteral("SELECT X.AccountID, X.SumTo, A.LongName AS aLongName FROM AAAABXI X LEFT JOIN "
                                              "AAAAAAC A ON A.SelfID = X.AccountID WHERE X.BillID = %1 AND X.Orientation = 0 "
                                              "AND X.LineState = 1 AND ISNULL(X.OldAbolish, 'F') = 'F' ORDER BY X.BillDetailID")
                                   .arg(m_billId)) < 0 ||
            !ds.Active() || ds.RecordCount() == 0)
            return;
        rows.SetRowCount(ds.RecordCount() + 1);
        int r = 1;
        for (ds.First(); !ds.Eof(); ds.Next(), ++r) {
            rows.SetCells(1, r, ds.Fields(0).AsString());
            rows.LinkGrid()->SetCells(1, r, ds.Fields(0).AsString());
            rows.SetCells(2, r, RoundByKindText(3, ParseFloat(ds.Fields(1).AsString())));
            rows.SetCells(3, r, ds.Fields(2).AsString());
        }
    }

    void summary()
    {
        edtBook->clear();
        edtBookSumTo->clear();
        for (QWidget* w : std::initializer_list<QWidget*>{edtBook, edtBookSumTo, m_pick})
            w->setEnabled(true);
        double sum = 0;
        int used = 0;
        for (int r = 1; r < rows.RowCount(); ++r) {
            const double v = ParseFloat(rows.Cells(2, r));
            if (bookIsZero(v))
                continue;
            sum += v;
            if (++used == 1) {
                edtBook->setText(rows.Cells(3, r));
            } else {
                edtBook->setText(QStringLiteral("现金银行多账户"));
                for (QWidget* w : std::initializer_list<QWidget*>{edtBook, edtBookSumTo, m_pick})
                    w->setEnabled(false);
            }
        }
        edtBookSumTo->setText(RoundByKindText(3, sum));
        if (edtBook->text().isEmpty())
            edtBook->setText(rows.Cells(3, 1));
    }

    void pickAccount(const QString& search)
    {
        QString root = ycb::SystemAccountID(QStringLiteral("ACCOUNT_CASH_BANK_ID"));
        if (root.isEmpty())
            root = QStringLiteral("0000100004");
        ycb::TBaseArray picks;
        if (!SelectBasic(QLatin1Char('A'), QLatin1Char('0'), search, root, QString(), 0, 32, picks) || picks.isEmpty())
            return;
        rows.SetCells(1, 1, picks.first().SelfID);
        rows.LinkGrid()->SetCells(1, 1, picks.first().SelfID);
        rows.SetCells(3, 1, picks.first().LongName);
        rows.SetCells(2, 1, QString());
        summary();
    }

    void tell(const QString& text)
    {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer);
    }

    void save()
    {
        if (edtBookSumTo->isEnabled())
            rows.SetCells(2, 1, edtBookSumTo->text().trimmed());
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A lost connection is reported like any failure; the dialog stays open.
        try {
            bool first = true;
            for (int r = 1; r < rows.RowCount(); ++r) {
                const QString account = rows.Cells(1, r).trimmed();
                const double sum = RoundByKind(3, ParseFloat(rows.Cells(2, r)));
                if (account.isEmpty() || bookIsZero(sum))
                    continue;
                // The first line replaces what an earlier, refused attempt left waiting.
                const int code = ResultCode(CallServer(10027, {GetUserID(), GetCompanyID(), 0, m_billId, first ? 1 : 0, 0,
                                                               QStringLiteral("C"), now, account, m.ClientID, GetUserID(),
                                                               sum, m_billType, 0, 0}));
                if (code == -1)
                    return tell(QStringLiteral("数据库操作失败！"));
                first = false;
            }
            if (!ShowBillResultMessageQX(ResultCode(CallServer(10028, {GetUserID(), GetCompanyID(), m_billId, m_billType, 0}))))
                return;
        } catch (const std::exception& e) {
            return tell(QStringLiteral("订金录入失败：") + QString::fromUtf8(e.what()));
        }
        done = true;
        accept();
    }

    int m_billId, m_billType;
    const TBillMasterRecord& m;
    TStringExGrid rows;
    QLineEdit *edtBook, *edtBookSumTo;
    QPushButton* btnBook;
    QToolButton* m_pick;
};

} // namespace repairbillbook

bool ShowBillBook(int billId, int billType, const TBillMasterRecord& master)
{
    repairbillbook::BookDialog d(billId, billType, master);
    ExecModal(d);
    return d.done;
}
