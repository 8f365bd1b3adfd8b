// 会员消费初始化设置. The card's initial points change only through the card transaction, which
// logs the change; a refused transaction is told and the dialog stays open.
#include "members/manage/uEditVIPCardNowSumto.h"

#include "members/cards/CardMoneyBills.h"
#include "masterdata/cards/MemberCardData.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ycb::members {

namespace {

// Reads a card by its number, takes a points figure from the user and posts it as a card
// transaction. LoadCardForInit fills the fields and keeps the card's id; IntegralLeft uses that id
// to work out the money value shown beside the points; Ok reads the card again from its number
// before posting. The money value is for display and is not part of the transaction.
// ShowSpendingInit loads the card before the dialog appears, so a card id is at hand from the
// first edit on.
void initWarn(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("系统提示"), text, QStringLiteral("myok"), answer, QStringLiteral("Warning"));
}

QString initField(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

} // namespace

TfrmEditVIPCardNowSumto::TfrmEditVIPCardNowSumto(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditVIPCardNowSumto"));
    setWindowTitle(QStringLiteral("会员消费初始化设置"));
    auto* form = new QFormLayout;
    // Each call appends one row to the form, so the order of the calls below is the order on
    // screen.
    const auto edit = [this, form](const char* name, const char* label, bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(readOnly);
        form->addRow(QString::fromUtf8(label), e);
        return e;
    };
    edtCardNo = edit("edtCardNo", "卡号", false);
    edtCardClass = edit("edtCardClass", "类型", true);
    edtHolderName = edit("edtHolderName", "姓名", true);
    edtTele = edit("edtTele", "电话", true);
    edtSumto = edit("edtSumto", "价值", true);
    edtIntegral = edit("edtIntegral", "积分", false);
    spbQuery = new QPushButton(QStringLiteral("搜索"), this);
    btnOK = new QPushButton(QStringLiteral("确定(&A)"), this);
    btnCancel = new QPushButton(QStringLiteral("取消(&E)"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(spbQuery);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
    connect(spbQuery, &QPushButton::clicked, this, [this] { LoadCardForInit(false); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (Ok())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // editingFinished comes on Enter and when the focus leaves the field, so the points are
    // normally rounded before a click on 确定 reaches Ok.
    connect(edtIntegral, &QLineEdit::editingFinished, this, [this] { IntegralLeft(); });
    edtCardNo->installEventFilter(this);
    FormCreate();
}

// Enter in the card number works like 搜索 and then moves on to the points. The key is swallowed,
// since otherwise it would go on to the dialog and could press its default button.
bool TfrmEditVIPCardNowSumto::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtCardNo && event->type() == QEvent::KeyPress
        && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter)) {
        LoadCardForInit(false);
        edtIntegral->setFocus();
        return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

bool TfrmEditVIPCardNowSumto::LoadCardForInit(bool full)
{
    const QString cardNo = edtCardNo->text().trimmed();
    // An empty number ends quietly; the message further down is for a number that was typed but
    // brings no card.
    if (cardNo.isEmpty())
        return false;
    TClientDataSet ds;
    if (PrepareSQLInto(ds, QStringLiteral("SELECT B.MemberTypeName, A.ClientID, A.CardID, A.CardNo, A.HolderName, A.HolderTel, "
                                          "A.IntegralLastSumTo, A.NowSumTo, A.IntegralFirst AS Integral FROM AAAAACW A "
                                          "LEFT JOIN AAAAACZ B ON A.MemberTypeID = B.MemberTypeID WHERE A.CardNo = %1")
                                   .arg(CardSqlText(cardNo)))
            < 0
        || !ds.Active() || ds.RecordCount() == 0) {
        initWarn(QStringLiteral("会员卡号不正确,请录入正确的会员卡号！"));
        return false;
    }
    ds.First();
    CardID = initField(ds, "CardID").toInt();
    ClientID = initField(ds, "ClientID");
    // setText does not emit editingFinished, so filling the points here does not run IntegralLeft
    // and the value field keeps what it shows.
    edtIntegral->setText(RoundByKindText(3, initField(ds, "Integral").toDouble()));
    if (full) {
        edtCardClass->setText(initField(ds, "MemberTypeName"));
        edtHolderName->setText(initField(ds, "HolderName"));
        edtTele->setText(initField(ds, "HolderTel"));
        edtSumto->setText(RoundByKindText(3, initField(ds, "NowSumTo").toDouble()));
    }
    return true;
}

// Turns the points into money by the rate of the card's type: points * PerMoney / Integral, cut to
// a whole number. With PerMoney 10 and Integral 100, 255 points give 25.5 and show 25. Zero points
// leave the shown value as it is.
void TfrmEditVIPCardNowSumto::IntegralLeft()
{
    const double points = ParseFloat(edtIntegral->text());
    edtIntegral->setText(RoundByKindText(1, points));
    if (points == 0)
        return;
    TClientDataSet ds;
    // The CASE turns a null or zero Integral into 1, which keeps the division below from dividing
    // by zero.
    const int r = PrepareSQLInto(ds, QStringLiteral("SELECT IsNull(S.PerMoney, 0) AS PerMoney, CASE WHEN IsNull(S.Integral, 0) = 0 THEN 1 "
                                                    "ELSE S.Integral END AS Integral FROM AAAAACS S JOIN AAAAACW W ON W.MemberTypeID = "
                                                    "S.MemberTypeID WHERE W.CardID = %1")
                                         .arg(CardID));
    // Code -2 goes on like a success, and without rows the value then shows 0. Other negative
    // codes leave the old value standing.
    if (r < 0 && r != -2)
        return;
    double value = 0;
    if (ds.Active() && ds.RecordCount() > 0) {
        ds.First();
        value = std::trunc(points * initField(ds, "PerMoney").toDouble() / initField(ds, "Integral").toDouble());
    }
    edtSumto->setText(QString::number(qint64(value)));
}

bool TfrmEditVIPCardNowSumto::Ok()
{
    // Written as "not greater than zero" so that NaN is refused as well.
    if (!(ParseFloat(edtIntegral->text()) > 0)) {
        initWarn(QStringLiteral("积分只能输入大于零的数字,请正确输入数据！"));
        return false;
    }
    TClientDataSet card;
    // The card is looked up by the number now in the field, not by the CardID of the last load, so
    // the transaction goes to the card the user sees typed.
    if (edtCardNo->text().trimmed().isEmpty() || !LoadMemberCard(card, edtCardNo->text().trimmed()) || !card.Active()
        || card.RecordCount() == 0) {
        initWarn(QStringLiteral("会员卡号不正确,请录入正确的会员卡号！"));
        return false;
    }
    card.First();
    CardTransaction t;
    t.kind = 10;
    t.cardId = initField(card, "CardID").toInt();
    t.partnerId = initField(card, "ClientID");
    t.employeeId = GetUserID();
    t.points = edtIntegral->text().trimmed();
    const qint64 result = SrvMemberCardTransaction(t);
    if (result < 0) {
        ShowResultCodeMessage(int(result));
        return false;
    }
    // The result is not looked at: the points are posted by now, and a failed re-read must not
    // turn that into a refusal.
    LoadCardForInit(false);
    return true;
}

bool ShowSpendingInit(const QString& cardNo)
{
    if (cardNo.trimmed().isEmpty())
        return false;
    TfrmEditVIPCardNowSumto dialog;
    dialog.edtCardNo->setText(cardNo.trimmed());
    // LoadCardForInit has already told the user about an unknown card, so the dialog is simply not
    // shown.
    if (!dialog.LoadCardForInit(true))
        return false;
    return ExecModal(dialog) == QDialog::Accepted;
}

} // namespace ycb::members
