/*
 * Takes or clears the stock snapshot of a warehouse through one server call, whose first argument
 * is "A" when bbYesClick takes it and "D" when bbClearClick clears it. Both handlers go the same
 * way: a warehouse must be set, the user confirms, the call runs with the business date, and its
 * return code picks the message. A snapshot taken closes the dialog, while clearing leaves it open
 * so that a new one can follow at once.
 */
#include "bills/stocktake/uFilterStockCheckPrepare.h"

#include "bills/stocktake/StocktakeCalls.h"
#include "bills/stocktake/StocktakePick.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/WorkLog.h"
#include "core/server/Connection.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// With the default buttons this is a notice whose answer callers ignore. With "myyesno" they
// compare the returned text with "myok".
QString prepareAsk(const QString& text, const QString& buttons = QStringLiteral("myok"), const QString& icon = QString())
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, buttons, answer, icon);
    return answer;
}

} // namespace

TfrmFilterStockCheckPrepare::TfrmFilterStockCheckPrepare(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmFilterStockCheckPrepare"));
    setWindowTitle(QStringLiteral("开始盘点准备"));
    auto* root = new QVBoxLayout(this);
    for (const char* text : {"本模块将对当前库存数据进行备份，以备后期盘点使用。", "系统将自动使用当前日期作为此仓库的备份日期。",
                             "盘点期间，最好不要录入任何涉及库存变化的物流单据，", "避免盘点结束，导致库存不准！"})
        root->addWidget(new QLabel(QString::fromUtf8(text), this));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("盘点仓库"), this));
    stock_edit = new TStockPickEdit(this);
    row->addWidget(stock_edit, 1);
    row->addWidget(stock_edit->Button);
    root->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bbYes = new QPushButton(QStringLiteral("确定(&Y)"), this);
    bbClear = new QPushButton(QStringLiteral("清空"), this);
    bbCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    for (QPushButton* b : {bbYes, bbClear, bbCancel})
        buttons->addWidget(b);
    root->addLayout(buttons);
    connect(bbYes, &QPushButton::clicked, this, &TfrmFilterStockCheckPrepare::bbYesClick);
    connect(bbClear, &QPushButton::clicked, this, &TfrmFilterStockCheckPrepare::bbClearClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TfrmFilterStockCheckPrepare::bbYesClick()
{
    if (stock_edit->StockID.isEmpty()) {
        prepareAsk(QStringLiteral("盘点仓库必须录入！"));
        return;
    }
    // Whatever differs from "myok" leaves before the server is called, so the present snapshot
    // stays as it is.
    if (prepareAsk(QStringLiteral("确定从今天开始做盘点数据备份吗？"), QStringLiteral("myyesno"), QStringLiteral("question")) !=
        QLatin1String("myok"))
        return;
    const int rc = ycb::stocktake::SrvStockCheckPrepare(QStringLiteral("A"), GetBusinessDateText(), stock_edit->StockID);
    // Success alone closes the dialog. After -1 or -2 it stays open with the warehouse still
    // picked, so the user can try again.
    if (rc == 0) {
        prepareAsk(QStringLiteral("盘点数据备份成功，可以开始录入盘点单据了！"));
        accept();
    } else if (rc == -1) {
        prepareAsk(QStringLiteral("盘点数据备份失败，请断开所有客户端再重试！"));
    } else if (rc == -2) {
        prepareAsk(QStringLiteral("此仓库已录入盘点单据，录入盘点单后不允许再重新准备！"));
    }
}

void TfrmFilterStockCheckPrepare::bbClearClick()
{
    // Checked before the question, since a clearing without a warehouse would have no target.
    if (stock_edit->StockID.isEmpty()) {
        prepareAsk(QStringLiteral("盘点仓库必须录入！"));
        return;
    }
    if (prepareAsk(QStringLiteral("确定清空当前仓库的盘点数据准备吗？"), QStringLiteral("myyesno"), QStringLiteral("question")) !=
        QLatin1String("myok"))
        return;
    const int rc = ycb::stocktake::SrvStockCheckPrepare(QStringLiteral("D"), GetBusinessDateText(), stock_edit->StockID);
    // Here -2 has the same meaning as when taking a snapshot: stock-taking bills already entered
    // for the warehouse hold its snapshot in place.
    if (rc == 0)
        prepareAsk(QStringLiteral("清空盘点数据准备成功，可以重新启用盘点准备了！"));
    else if (rc == -2)
        prepareAsk(QStringLiteral("此仓库已录入盘点单据，录入盘点单后不允许再重新准备！"));
}

// The outcome is told to the user alone; the caller gets no result back.
void ShowStockCheckPrepare()
{
    TfrmFilterStockCheckPrepare dlg;
    ExecModal(dlg);
}
