/*
 * Asks for a year and a date and has the server open the books or return to the opening state. The
 * constructor asks IsOpeningPending which of the two is possible and enables that button. Both
 * handlers check the year with checkedYear, send the request through openBooks and turn its result
 * code into a message; opening first settles an unbalanced opening capital. After a change of
 * state the system parameters are reloaded before the dialog closes, so that the client works with
 * the new state.
 */
#include "admin/period/uEditInitOver.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kRefusal = QStringLiteral("提示信息");

QString askInfo(const QString& caption, const QString& text, const QString& buttons = QStringLiteral("myok"))
{
    QString answer;
    ShowMessageForm(caption, text, buttons, answer, QStringLiteral("info"));
    return answer;
}

int callResult(int dispId, QVariantList args)
{
    return ResultCode(CallServer(dispId, args));
}

} // namespace

TfrmEditInitOver::TfrmEditInitOver(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditInitOver"));
    setWindowTitle(QStringLiteral("期初建账..开账"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("　　在您完成了期初建账以后，必须要先进行“开账”\n"
                                       "处理，然后才能进行业务录入，\n"
                                       "\n"
                                       "开账之后还可以进行“反开账”回到期初状态，但是已\n"
                                       "经有过账单据之后就不能再“反开账”。"));
    edtFiscalYear = new QLineEdit(this);
    edtFiscalYear->setObjectName(QStringLiteral("edtFiscalYear"));
    edtFiscalYear->setInputMask(QStringLiteral("9999"));
    edtFiscalYear->setMaximumWidth(60);
    dtpOpenDate = new QDateEdit(this);
    dtpOpenDate->setObjectName(QStringLiteral("dtpOpenDate"));
    dtpOpenDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpOpenDate->setCalendarPopup(true);
    bbOpen = new QPushButton(QStringLiteral("开账"), this);
    bbUnOpen = new QPushButton(QStringLiteral("反开账"), this);
    BitBtn2 = new QPushButton(QStringLiteral("退出"), this);
    bbOpen->setObjectName(QStringLiteral("bbOpen"));
    bbUnOpen->setObjectName(QStringLiteral("bbUnOpen"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    bbOpen->setEnabled(false);
    bbUnOpen->setEnabled(false);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("请录入开账年度："), this), 0, 0);
    auto* year = new QHBoxLayout;
    year->addWidget(edtFiscalYear);
    year->addWidget(new QLabel(QStringLiteral("年"), this));
    year->addStretch();
    fields->addLayout(year, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("开账日期："), this), 1, 0);
    fields->addWidget(dtpOpenDate, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbOpen);
    buttons->addWidget(bbUnOpen);
    buttons->addWidget(BitBtn2);
    auto* top = new QVBoxLayout(this);
    top->addWidget(Memo1, 1);
    top->addLayout(fields);
    top->addLayout(buttons);
    resize(420, 300);

    connect(bbOpen, &QPushButton::clicked, this, &TfrmEditInitOver::bbOpenClick);
    connect(bbUnOpen, &QPushButton::clicked, this, &TfrmEditInitOver::bbUnOpenClick);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    const QDate business = GetBusinessDate();
    edtFiscalYear->setText(QString::number(business.year()));
    // Opening and going back exclude each other, so one of the two buttons is enabled at a time.
    // The year and date can be edited only while the opening is pending.
    const bool pending = IsOpeningPending();
    bbOpen->setEnabled(pending);
    bbUnOpen->setEnabled(!pending);
    edtFiscalYear->setEnabled(pending);
    dtpOpenDate->setEnabled(pending);
    // Only the date part is parsed: "2024-01-01 00:00:00" is cut to "2024-01-01". A missing or
    // unreadable StartDate gives an invalid QDate, and the business date is shown instead.
    const QDate started = QDate::fromString(GetSysParam(QStringLiteral("StartDate"), QString()).left(10), Qt::ISODate);
    dtpOpenDate->setDate(pending || !started.isValid() ? business : started);
}

int TfrmEditInitOver::checkedYear()
{
    bool ok = false;
    const int year = edtFiscalYear->text().trimmed().toInt(&ok);
    // The input mask admits digits but not necessarily four of them, so "20" gets this far and is
    // refused by the range.
    if (ok && year >= 1900 && year <= 2100)
        return year;
    askInfo(kRefusal, QStringLiteral("请输入正确的年度！"));
    return 0;
}

// Mode 1 opens the books, mode 0 returns to the opening period. A ServerError becomes -1, which
// both callers report as a failed database operation.
int TfrmEditInitOver::openBooks(int year, const QDate& date, int mode)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Since one of the buttons is normally disabled, the former states are kept and put back;
    // enabling all three afterwards would offer an action that does not apply.
    const bool enabled[] = {bbOpen->isEnabled(), bbUnOpen->isEnabled(), BitBtn2->isEnabled()};
    for (QPushButton* b : {bbOpen, bbUnOpen, BitBtn2})
        b->setEnabled(false);
    int code = -1;
    // Catching here also lets the lines below run after a ServerError; otherwise the wait cursor
    // and the disabled buttons would remain.
    try {
        code = callResult(1035, {GetUserID(), GetCompanyID(), year, date.toString(Qt::ISODate), mode, 0});
    } catch (const ServerError&) {
        code = -1;
    }
    bbOpen->setEnabled(enabled[0]);
    bbUnOpen->setEnabled(enabled[1]);
    BitBtn2->setEnabled(enabled[2]);
    QGuiApplication::restoreOverrideCursor();
    return code;
}

void TfrmEditInitOver::bbOpenClick()
{
    const int year = checkedYear();
    if (!year)
        return;
    try {
        // A negative code means that the opening capital does not balance. The user must agree to
        // treat it as paid-in capital, which 3065 does, before the books are opened; a refusal or
        // a ServerError in either call ends the attempt with nothing sent to openBooks.
        if (callResult(3064, {GetUserID(), GetCompanyID(), 0}) < 0) {
            if (askInfo(QStringLiteral("提示"), QStringLiteral("您的期初资本不平，是否把它作为实收资本处理！"),
                        QStringLiteral("myokcancel"))
                != QLatin1String("myok"))
                return;
            callResult(3065, {GetUserID(), GetCompanyID(), 0});
        }
    } catch (const ServerError&) {
        askInfo(kRefusal, QStringLiteral("操作数据库失败，请稍后重试！"));
        return;
    }
    switch (openBooks(year, dtpOpenDate->date(), 1)) {
    case 0:
        LoadSysParams();
        askInfo(kRefusal, QStringLiteral("系统期初建账已经结束，可以开始过账了！"));
        accept();
        return;
    case -1:
        askInfo(kRefusal, QStringLiteral("操作数据库失败，请稍后重试！"));
        return;
    case -2:
        askInfo(kRefusal, QStringLiteral("系统已经开账，可以作账了，不能再开账！"));
        return;
    case -10:
        // The repair is the server's: opening stock changes only through its methods.
        if (askInfo(kRefusal,
                    QStringLiteral("期初库存商品中存在[数量*单价<>金额]的情况，\r确定自动修复，取消请在期初库存中手工修复！"),
                    QStringLiteral("myokcancel"))
            != QLatin1String("myok"))
            return;
        // A try block of its own, as the one above ended before openBooks. A successful repair
        // does not open the books: the dialog stays up and the user has to click 开账 again, which
        // runs the checks anew.
        try {
            if (ResultCode(CallServerByName(QStringLiteral("SrvRepairOpeningStockPrices"), {GetUserID(), GetCompanyID(), 0})) == 0)
                askInfo(kRefusal, QStringLiteral("修复完整。请重新点击开账！"));
        } catch (const ServerError&) {
            askInfo(kRefusal, QStringLiteral("操作数据库失败，请稍后重试！"));
        }
        return;
    case -11:
        askInfo(kRefusal, QStringLiteral("期初库存商品中存在[无仓库ID]的数据，请在期初库存中检查修复！"));
        return;
    case -12:
        askInfo(kRefusal, QStringLiteral("期初库存商品中存在单价负数或过大的数据，请在期初库存中检查修复！"));
        return;
    default:
        return;
    }
}

void TfrmEditInitOver::bbUnOpenClick()
{
    const int year = checkedYear();
    if (!year)
        return;
    // The date field is disabled once the books are open, so the business date is sent with mode 0
    // instead of its content.
    const int code = openBooks(year, GetBusinessDate(), 0);
    if (code == -1) {
        askInfo(kRefusal, QStringLiteral("操作数据库失败，请稍后重试！"));
        return;
    }
    // With posted bills there is no way back to the opening period, so the dialog closes as
    // rejected; after -1 it stays open for another try.
    if (code == -3) {
        askInfo(kRefusal, QStringLiteral("已经有过账单据，不能回到期初！"));
        reject();
        return;
    }
    LoadSysParams();
    askInfo(kRefusal, QStringLiteral("系统回复到期初状态，可以继续修改期初！"));
    accept();
}

void ShowOpenBooks()
{
    TfrmEditInitOver dialog;
    ExecModal(dialog);
}
