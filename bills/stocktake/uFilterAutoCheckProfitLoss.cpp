/*
 * Asks for a warehouse and for one or two dates and returns them as plain strings.
 * AskStockCheckFilter drives the dialog: SetDateRange shapes it before it is shown, bbYesClick
 * checks and confirms, and the widgets are read once the modal run is over.
 * TCheckConditionLabels::Ask wraps that call for a window and repeats the answer in labels, which
 * Add must have created beforehand.
 */
#include "bills/stocktake/uFilterAutoCheckProfitLoss.h"

#include "bills/stocktake/StocktakePick.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/RecordLookups.h"

#include <QtCore/QDate>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

TfrmFilterAutoCheckProfitLoss::TfrmFilterAutoCheckProfitLoss(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmFilterAutoCheckProfitLoss"));
    setWindowTitle(QStringLiteral("盘点查询条件"));
    auto* root = new QVBoxLayout(this);
    grpCondition = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* grid = new QGridLayout(grpCondition);
    lblStartDate = new QLabel(QStringLiteral("开始日期："), grpCondition);
    dtpStartDate = new QDateEdit(grpCondition);
    lblEndDate = new QLabel(QStringLiteral("结束日期："), grpCondition);
    dtpEndDate = new QDateEdit(grpCondition);
    for (QDateEdit* d : {dtpStartDate, dtpEndDate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    stock_edit = new TStockPickEdit(grpCondition);
    grid->addWidget(lblStartDate, 0, 0);
    grid->addWidget(dtpStartDate, 0, 1);
    grid->addWidget(lblEndDate, 1, 0);
    grid->addWidget(dtpEndDate, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("盘点仓库："), grpCondition), 2, 0);
    grid->addWidget(stock_edit, 2, 1);
    // The edit brings its own pick button, which still has to be placed in the host's layout.
    grid->addWidget(stock_edit->Button, 2, 2);
    root->addWidget(grpCondition);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bbYes = new QPushButton(QStringLiteral("确定(&Y)"), this);
    bbCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    buttons->addWidget(bbYes);
    buttons->addWidget(bbCancel);
    root->addLayout(buttons);
    connect(bbYes, &QPushButton::clicked, this, &TfrmFilterAutoCheckProfitLoss::bbYesClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
    // Falls back to the first of January of the current year when the parameter is empty or no
    // date. Cutting to ten characters drops a time part.
    const QDate start = QDate::fromString(GetSysParam(QStringLiteral("StartDate"), QString()).trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    dtpStartDate->setDate(start.isValid() ? start : QDate(QDate::currentDate().year(), 1, 1));
    dtpEndDate->setDate(GetBusinessDate());
}

// Meant to be called once, before the dialog is shown. A later call with true shows the start date
// again but keeps the 1900 date and the changed caption.
void TfrmFilterAutoCheckProfitLoss::SetDateRange(bool range)
{
    lblStartDate->setVisible(range);
    dtpStartDate->setVisible(range);
    if (!range) {
        // The hidden start date is still read and returned, so it is moved back to 1900 and leaves
        // the end date as the bound that matters.
        dtpStartDate->setMinimumDate(QDate(1900, 1, 1));
        dtpStartDate->setDate(QDate(1900, 1, 1));
        lblEndDate->setText(QStringLiteral("盘点日期："));
    }
}

void TfrmFilterAutoCheckProfitLoss::bbYesClick()
{
    // The warehouse is compulsory only under this option, where the count is compared with the
    // current stock. Otherwise an empty warehouse passes and is returned as empty text.
    if (SysOption(43) && stock_edit->StockID.isEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("系统配置[盘点时总是以当前库存为参照]时,盘点仓库不能为空！"), QStringLiteral("myok"), answer);
        return;
    }
    Confirmed = true;
    accept();
}

bool AskStockCheckFilter(bool dateRange, QString& stockId, QString& startDate, QString& endDate)
{
    TfrmFilterAutoCheckProfitLoss dlg;
    dlg.SetDateRange(dateRange);
    ExecModal(dlg);
    // The dialog lives on the stack and its widgets outlast the modal run, so they can be read
    // here whichever button closed it.
    stockId = dlg.stock_edit->StockID;
    startDate = dlg.dtpStartDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    endDate = dlg.dtpEndDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    return dlg.Confirmed;
}

void TCheckConditionLabels::Add(QWidget* titlePanel)
{
    auto* header = new QHBoxLayout;
    // The labels become children of the panel, which deletes them; the struct merely keeps
    // pointers and must not be used after the panel is gone.
    const auto pair = [titlePanel, header](const char* caption, QLabel*& label, QLabel*& value) {
        label = new QLabel(QString::fromUtf8(caption), titlePanel);
        value = new QLabel(titlePanel);
        header->addWidget(label);
        header->addWidget(value);
    };
    pair("仓库", lblStock, edtStock);
    pair("开始日期", lblStartDate, edtStartDate);
    pair("结束日期", lblEndDate, edtEndDate);
    header->addStretch();
    // The panel needs a box layout of its own before Add is called, as the row is placed only into
    // such a layout.
    if (auto* box = qobject_cast<QBoxLayout*>(titlePanel->layout()))
        box->addLayout(header);
}

bool TCheckConditionLabels::Ask(bool dateRange, QString& stockId, QString& startDate, QString& endDate)
{
    const bool ok = AskStockCheckFilter(dateRange, stockId, startDate, endDate);
    // The labels follow the answer after a cancel as well. A caller that keeps its old condition
    // on false has to reset them itself.
    edtStartDate->setText(startDate);
    edtEndDate->setText(endDate);
    // Without a warehouse the name lookup is skipped and the label stays blank.
    edtStock->setText(stockId.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAAEO"), stockId));
    return ok;
}

