/*
 * Two small modal dialogs handle a partner's own codes for goods: one takes a new code for one
 * goods, the other copies the codes of one partner to another. The Show functions build a dialog
 * on the stack, run it and read its result flag, which is set just before accept(), so closing it
 * in another way reports false. The first dialog stores nothing itself and hands the text back to
 * its caller, whereas the second calls the server before it closes. Both share the same helpers
 * for fields, buttons and the Enter key.
 */
#include "queries/prices/uEditWareNumbers.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The code window uses the same call number to list and change codes. The text in the sixth
// argument, COPY here, selects the operation.
constexpr int kSrvCopyWareCodes = 1157;

// Returns the name of the pressed button. The answer starts empty, so callers compare with myok
// and treat whatever else comes back as a refusal.
QString numberSay(const QString& text, const QString& buttons = QStringLiteral("myok"))
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, buttons, answer);
    return answer;
}

// A disabled edit serves as a plain display: it takes no focus, so Enter moves past it. The parent
// widget owns the edit.
QLineEdit* numberEdit(QWidget* parent, const char* name, bool enabled)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setEnabled(enabled);
    return e;
}

// QDialog gives push buttons auto-default behaviour, which would let Enter in a text field press
// one of them. Switching it off leaves the key to numberEnter.
QPushButton* numberButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// The row has no parent yet; it gets one when the caller adds it to the dialog's main layout.
QHBoxLayout* buttonRow(QPushButton* yes, QPushButton* exit)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(yes);
    row->addWidget(exit);
    return row;
}

// Enter on a button presses it; true when the key was Enter (the caller then moves the focus on).
bool numberEnter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // Qt reports the main key as Key_Return and the one on the keypad as Key_Enter, so both are
    // tested.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (auto* button = qobject_cast<QPushButton*>(watched))
        button->click();
    return true;
}

} // namespace

// ---- 修改商品编号 ------------------------------------------------------------------------------

TfrmEditModifyWareNumber::TfrmEditModifyWareNumber(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditModifyWareNumber"));
    setWindowTitle(QStringLiteral("修改商品编号"));
    editClientInfo = numberEdit(this, "editClientInfo", false);
    edtWareInfo = numberEdit(this, "edtWareInfo", false);
    edtPCode = numberEdit(this, "edtPCode", false);
    editNewCode = numberEdit(this, "editNewCode", true);
    editNewCode->setMaxLength(50);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("单位名称："), editClientInfo);
    form->addRow(QStringLiteral("商品名称："), edtWareInfo);
    form->addRow(QStringLiteral("原商品编号："), edtPCode);
    form->addRow(QStringLiteral("新商品编号："), editNewCode);
    bbYes = numberButton(this, "bbYes", QStringLiteral("确   定"));
    bbExit = numberButton(this, "bbExit", QStringLiteral("退   出"));
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttonRow(bbYes, bbExit));
    // The three disabled edits are left out, since they can't have the focus and so get no key
    // presses.
    for (QWidget* w : {static_cast<QWidget*>(editNewCode), static_cast<QWidget*>(bbYes), static_cast<QWidget*>(bbExit)})
        w->installEventFilter(this);
    connect(bbYes, &QPushButton::clicked, this, [this] { bbYesClick(); });
    connect(bbExit, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

// Enter in the code field moves to the next widget, and Enter on a button presses it. After a
// press the focus stays put, because the click may already have closed the dialog.
bool TfrmEditModifyWareNumber::eventFilter(QObject* watched, QEvent* event)
{
    if (numberEnter(watched, event)) {
        if (!qobject_cast<QPushButton*>(watched))
            focusNextChild();
        // Reporting the event as handled keeps Enter from the widget and the dialog, which could
        // otherwise react to the same key again.
        return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

// An unchanged code is allowed but has to be confirmed. Both texts are trimmed for the comparison,
// so "A1 " counts as the same as "A1"; when they differ, the short-circuit skips the question.
void TfrmEditModifyWareNumber::bbYesClick()
{
    if (edtPCode->text().trimmed() == editNewCode->text().trimmed()
        && numberSay(QStringLiteral("新商品编号和原商品编号相同，你没有必要修改，你确定要保存修改吗？"), QStringLiteral("myokcancel"))
               != QLatin1String("myok"))
        return;
    Accepted = true;
    accept();
}

bool ShowModifyWareNumber(QString& wareName, QString& clientName, QString& wareId, QString& clientId, QString& code,
                          QString& newCodeDefault, QString& spare)
{
    Q_UNUSED(wareId);
    Q_UNUSED(clientId);
    Q_UNUSED(spare);
    TfrmEditModifyWareNumber dlg;
    dlg.editClientInfo->setText(clientName);
    dlg.edtWareInfo->setText(wareName);
    dlg.edtPCode->setText(code);
    dlg.editNewCode->setText(newCodeDefault);
    dlg.editNewCode->setFocus();
    ExecModal(dlg);
    // The text is passed back untrimmed and also after a cancel, so the old code is gone from the
    // caller's variable and the result has to be checked before it is used.
    code = dlg.editNewCode->text();
    return dlg.Accepted;
}

// ---- 复制商品编号 ------------------------------------------------------------------------------

TfrmEditWareMultiNumberCopy::TfrmEditWareMultiNumberCopy(const QString& sourceId, QWidget* parent)
    : TfrmBaseForm(parent), SourceID(sourceId)
{
    setObjectName(QStringLiteral("frmEditWareMultiNumberCopy"));
    setWindowTitle(QStringLiteral("复制商品编号"));
    memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setReadOnly(true);
    memo->setPlainText(QStringLiteral("复制商品编号把当前客户的所有自定义商品编号复\n制到以下选中的客户中。"));
    memo->setMaximumHeight(60);
    edtClient = numberEdit(this, "edtClient", true);
    // Read-only rather than disabled, because the field must still receive the double-click that
    // opens the selection.
    edtClient->setReadOnly(true);
    btnClient = new QToolButton(this);
    btnClient->setObjectName(QStringLiteral("btnClient"));
    btnClient->setText(QStringLiteral("..."));
    auto* pick = new QHBoxLayout;
    pick->addWidget(edtClient);
    pick->addWidget(btnClient);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("复制到客户："), pick);
    bbYes = numberButton(this, "bbYes", QStringLiteral("确   定"));
    bbExit = numberButton(this, "bbExit", QStringLiteral("退   出"));
    auto* top = new QVBoxLayout(this);
    top->addWidget(memo);
    top->addLayout(form);
    top->addLayout(buttonRow(bbYes, bbExit));
    for (QWidget* w : {static_cast<QWidget*>(edtClient), static_cast<QWidget*>(bbYes), static_cast<QWidget*>(bbExit)})
        w->installEventFilter(this);
    connect(btnClient, &QToolButton::clicked, this, [this] { PickClient(); });
    connect(bbYes, &QPushButton::clicked, this, [this] { bbYesClick(); });
    connect(bbExit, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

bool TfrmEditWareMultiNumberCopy::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtClient && event->type() == QEvent::MouseButtonDblClick) {
        PickClient();
        return true;
    }
    if (numberEnter(watched, event)) {
        if (!qobject_cast<QPushButton*>(watched))
            focusNextChild();
        return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

// The ID and the visible name are set together, since the check on 确   定 needs both. A cancelled
// selection returns early and keeps the partner chosen before.
void TfrmEditWareMultiNumberCopy::PickClient()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QString(), QString(), 0, 0, picks) || picks.isEmpty())
        return;
    TargetID = picks.first().SelfID.trimmed();
    edtClient->setText(picks.first().LongName);
}

void TfrmEditWareMultiNumberCopy::bbYesClick()
{
    if (TargetID.isEmpty() || edtClient->text().trimmed().isEmpty()) {
        numberSay(QStringLiteral("请选取择客户"));
        return;
    }
    // The target's codes are replaced by the copy, so source and target must differ. The dialog
    // stays open for another choice.
    if (TargetID.trimmed() == SourceID.trimmed()) {
        numberSay(QStringLiteral("复制客户和被复制单位相同，请重新选择客户。"));
        return;
    }
    // The server replaces the target's codes by the source's in one step, so a failure leaves
    // the target's codes as they were.
    int code = -1;
    try {
        code = ResultCode(CallServer(kSrvCopyWareCodes, {GetUserID(), GetCompanyID(), SourceID.trimmed(), TargetID,
                                                           QString(), QStringLiteral("COPY"), 0}));
    } catch (const std::exception&) {
        code = -1;
    }
    // A failed connection ends up here as well, because the exception was turned into -1. Zero
    // counts as success, and after a failure the dialog stays open for another try.
    if (code < 0) {
        numberSay(QStringLiteral("商品编号复制失败！"));
        return;
    }
    numberSay(QStringLiteral("商品编号复制成功"));
    Copied = true;
    accept();
}

bool ShowCopyWareMultiNumber(const QString& sourceId)
{
    TfrmEditWareMultiNumberCopy dlg(sourceId);
    ExecModal(dlg);
    return dlg.Copied;
}
