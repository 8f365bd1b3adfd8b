/*
 * Lets the operator choose a warehouse and a partial or full count, then has the server make the
 * loss and overflow bills from the differences. CreateProfitLossBillsDialog presets the warehouse
 * and date, runs the form modally and returns its Succeeded flag. The button handler fetches a
 * next number for each bill type and passes both in a single server call, whose result decides
 * between closing the form and leaving it open.
 */
#include "bills/stocktake/uCreateProfitLossOption.h"

#include "bills/framework/BillFrameCalls.h"
#include "bills/stocktake/StocktakeCalls.h"
#include "bills/stocktake/StocktakePick.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

#include <QtCore/QDate>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

TfrmCreateProfitLossOption::TfrmCreateProfitLossOption(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmCreateProfitLossOption"));
    setWindowTitle(QStringLiteral("生成报损报溢单"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("生成报损报溢单"), this));
    auto* grid = new QGridLayout;
    dtpCheckDate = new QDateEdit(this);
    dtpCheckDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // For display only: the server receives CheckDateText, so enabling this field alone would not
    // change the date of the bills.
    dtpCheckDate->setEnabled(false);
    stock_edit = new TStockPickEdit(this);
    grid->addWidget(new QLabel(QStringLiteral("盘点日期："), this), 0, 0);
    grid->addWidget(dtpCheckDate, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("盘点仓库："), this), 1, 0);
    grid->addWidget(stock_edit, 1, 1);
    grid->addWidget(stock_edit->Button, 1, 2);
    root->addLayout(grid);
    rgpCheckType = new QGroupBox(this);
    auto* items = new QHBoxLayout(rgpCheckType);
    rgpCheckTypeItems = new QButtonGroup(this);
    // The button ids follow the order of the texts, 0 for 部分盘点 and 1 for 全部盘点, and checkedId
    // passes them to the server; reordering the texts would swap their meaning.
    int i = 0;
    for (const char* text : {"部分盘点", "全部盘点"}) {
        auto* b = new QRadioButton(QString::fromUtf8(text), rgpCheckType);
        rgpCheckTypeItems->addButton(b, i++);
        items->addWidget(b);
    }
    rgpCheckTypeItems->button(0)->setChecked(true);
    root->addWidget(rgpCheckType);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bbCreateBill = new QPushButton(QStringLiteral("生成单据"), this);
    bbCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    buttons->addWidget(bbCreateBill);
    buttons->addWidget(bbCancel);
    root->addLayout(buttons);
    connect(bbCreateBill, &QPushButton::clicked, this, &TfrmCreateProfitLossOption::bbCreateBillClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
    const QString profile = AppInfo().IndustryCode;
    GridMode = profile == QLatin1String("FZ") || profile == QLatin1String("MY") ? 2 : 1;
}

void TfrmCreateProfitLossOption::bbCreateBillClick()
{
    QString answer;
    // Both are tested because the text can be blank while an ID is still set.
    if (stock_edit->StockID.isEmpty() || stock_edit->text().trimmed().isEmpty()) {
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("盘点仓库不能为空！"), QStringLiteral("myok"), answer);
        return;
    }
    // Type 134 is the overflow bill and 133 the loss bill. The server call takes the loss number
    // first; both are plain integers, so a swap would compile unnoticed.
    const int gainTag = GetNextBillTag(134);
    const int lossTag = GetNextBillTag(133);
    const int rc = ycb::stocktake::SrvCreateProfitLossBills(ycb::bills::frame::BillNumberPrefix(), GridMode, stock_edit->StockID,
                                                           CheckDateText, rgpCheckTypeItems->checkedId(), lossTag, gainTag);
    // Only a result of zero or more sets Succeeded and closes the form. After a refusal it stays
    // open, so the operator can change the warehouse or switch to 全部盘点 and try again.
    if (rc >= 0) {
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("恭喜，盘点单生成报损报溢单成功，并清空了旧的盘点准备库存！"), QStringLiteral("myok"), answer);
        Succeeded = true;
        accept();
    } else if (rc == -1) {
        ShowMessageForm(QStringLiteral("提示"),
                        QStringLiteral("仓库：[") + stock_edit->text() +
                            QStringLiteral("]没有做盘点准备(库存备份)，不能生成报损报溢单，请先做盘点准备！"),
                        QStringLiteral("myok"), answer);
    } else {
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("盘点数和库存数相同，没有生成报损报溢单，可选择全部盘点重新生成！"), QStringLiteral("myok"),
                        answer);
    }
}

// Returns the highest AdjunctCount of the bill type plus one: 42 after 41, and 1 when there are no
// bills, since the null maximum becomes 0. A failed or empty query gives 0, which the successful
// path does not produce for non-negative counts.
int GetNextBillTag(int billType)
{
    TClientDataSet rows;
    if (PrepareSQLInto(rows, QStringLiteral("SELECT IsNUll(Max(AdjunctCount),0)+1 as MaxBillTag FROM AAAAABG Where BillType = %1").arg(billType)) < 0 ||
        !rows.Active() || rows.RecordCount() == 0)
        return 0;
    rows.First();
    return rows.FieldByName(QStringLiteral("MaxBillTag")).AsInteger();
}

bool CreateProfitLossBillsDialog(const QString& stockId, const QString& checkDate)
{
    TfrmCreateProfitLossOption dlg;
    // Without a warehouse ID the name lookup is skipped and the field starts blank.
    dlg.stock_edit->SetStock(stockId, stockId.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAAEO"), stockId));
    dlg.CheckDateText = checkDate;
    // Only the first ten characters are parsed, so a time after the day does no harm. An
    // unreadable date shows today in the field, while CheckDateText keeps the text as it was
    // passed.
    const QDate d = QDate::fromString(checkDate.left(10), QStringLiteral("yyyy-MM-dd"));
    dlg.dtpCheckDate->setDate(d.isValid() ? d : QDate::currentDate());
    ExecModal(dlg);
    return dlg.Succeeded;
}
