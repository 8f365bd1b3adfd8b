#include "shell/uCheckLoginUser.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/OfflineLogin.h"
#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "shell/ShellCalls.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace {

const QString kSection = QStringLiteral("ClientConfig");
const QString kNoSuchCode = QStringLiteral("没用此编号,请重新输入！");

void warn(const QString& caption, const QString& text, const QString& icon)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

// The password of another operator than the session's is checked without logging him in.
bool passwordAccepted(const QString& personId, const QString& password, bool bindToSession)
{
    try {
        if (bindToSession)
            return LoginOperator(personId, password) == 0;
        return ResultCode(CallServerByName(QStringLiteral("CheckOperatorPassword"), {personId, password, -1})) == 0;
    } catch (const ServerError&) {
        return false;
    }
}

} // namespace

TfrmEditCheckLoginUser::TfrmEditCheckLoginUser(TUse use, QWidget* parent)
    : TfrmBaseForm(parent), m_use(use), m_rows(std::make_unique<TClientDataSet>())
{
    setObjectName(QStringLiteral("frmEditCheckLoginUser"));
    setWindowTitle(QStringLiteral("用户密码输入"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_rows->Name = QStringLiteral("QueryDataSet");
    m_rows->ProviderName = QStringLiteral("QueryProvider");

    auto* grid = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("名称："), this);
    cbxUser = new QComboBox(this);
    edtPersonID = new QLineEdit(this);
    edtPersonName = new QLineEdit(this);
    edtPersonName->setReadOnly(true);
    edtPersonID->hide();
    edtPersonName->hide();
    sbModeChange = new QToolButton(this);
    sbModeChange->setToolTip(QStringLiteral("改变登陆模式(F1)"));
    edtPassword = new QLineEdit(this);
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setMaxLength(25);
    lblJobTitle = new QLabel(this);
    bbYes = new QPushButton(QStringLiteral("确定(&S)"), this);
    bbCancel = new QPushButton(QStringLiteral("取消"), this);
    auto* who = new QHBoxLayout;
    who->addWidget(cbxUser, 1);
    who->addWidget(edtPersonID);
    who->addWidget(edtPersonName, 1);
    who->addWidget(sbModeChange);
    grid->addWidget(Label1, 0, 0);
    grid->addLayout(who, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("密码："), this), 1, 0);
    grid->addWidget(edtPassword, 1, 1);
    grid->addWidget(lblJobTitle, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbYes);
    buttons->addWidget(bbCancel);
    grid->addLayout(buttons, 3, 0, 1, 2);

    connect(sbModeChange, &QToolButton::clicked, this, &TfrmEditCheckLoginUser::sbModeChangeClick);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, [this] {
        if (sbModeChange->isVisible())
            sbModeChangeClick();
    });
    connect(bbYes, &QPushButton::clicked, this, &TfrmEditCheckLoginUser::bbYesClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbxUser, &QComboBox::currentIndexChanged, this, [this](int i) { showJobTitle(i); });
    connect(edtPersonID, &QLineEdit::editingFinished, this, [this] {
        if (!nameMode() && QApplication::focusWidget() != bbCancel && edtPersonID->isModified() && !findTypedCode())
            edtPersonID->setFocus();
    });
    if (m_use == ConfirmCurrent)
        sbModeChange->hide();
    FormCreate();
}

TfrmEditCheckLoginUser::~TfrmEditCheckLoginUser() = default;

bool TfrmEditCheckLoginUser::nameMode() const { return !cbxUser->isHidden(); }

bool TfrmEditCheckLoginUser::Prepare()
{
    m_rows->SetFilter(QString());
    m_rows->Close();
    try {
        if (SrvLoadOperators(*m_rows) < 0 || !m_rows->Active())
            return false;
    } catch (const ServerError&) {
        return false;
    }
    cbxUser->blockSignals(true);
    cbxUser->clear();
    for (m_rows->First(); !m_rows->Eof(); m_rows->Next())
        if (m_use != ConfirmCurrent || FieldText(*m_rows, "PersonID") == PersonID)
            cbxUser->addItem(FieldText(*m_rows, "eLongName"));
    cbxUser->blockSignals(false);
    edtPassword->clear();
    cbxUser->setCurrentIndex(cbxUser->count() > 0 ? 0 : -1);
    if (m_use != ConfirmCurrent)
        showJobTitle(0);
    return true;
}

void TfrmEditCheckLoginUser::showJobTitle(int position)
{
    if (m_use == ConfirmCurrent || position < 0 || position >= m_rows->RecordCount())
        return;
    m_rows->SetRecNo(position + 1);
    lblJobTitle->setText(FieldText(*m_rows, "JobTitle"));
}

void TfrmEditCheckLoginUser::showEvent(QShowEvent* event)
{
    TfrmBaseForm::showEvent(event);
    if (m_shownOnce || m_use == ConfirmCurrent)
        return;
    m_shownOnce = true;
    // The remembered mode: the button is pressed once from the other mode.
    const bool remembered = ReadClientIni(QStringLiteral("LoginUserMode"), QStringLiteral("True"), kSection) == QLatin1String("True");
    cbxUser->setVisible(!remembered);
    edtPersonID->setVisible(remembered);
    edtPersonName->setVisible(remembered);
    sbModeChangeClick();
}

void TfrmEditCheckLoginUser::sbModeChangeClick()
{
    const bool toCode = nameMode();
    cbxUser->setVisible(!toCode);
    edtPersonID->setVisible(toCode);
    edtPersonName->setVisible(toCode);
    Label1->setText(toCode ? QStringLiteral("编号") : QStringLiteral("名称"));
    (toCode ? static_cast<QWidget*>(edtPersonID) : cbxUser)->setFocus();
}

bool TfrmEditCheckLoginUser::findTypedCode()
{
    const QString code = edtPersonID->text().trimmed();
    if (m_rows->Active() && !code.isEmpty() && m_rows->Locate(QStringLiteral("eCodeName"), code, loCaseInsensitive)) {
        edtPersonName->setText(FieldText(*m_rows, "eLongName"));
        lblJobTitle->setText(FieldText(*m_rows, "JobTitle"));
        return true;
    }
    warn(QStringLiteral("警告"), kNoSuchCode, QStringLiteral("j"));
    edtPersonName->clear();
    return false;
}

void TfrmEditCheckLoginUser::bbYesClick()
{
    const QString wrong = QStringLiteral("密码输入错误,请重输一次!");
    bool found = false;
    if (m_use == ConfirmCurrent) {
        found = m_rows->Active() && m_rows->Locate(QStringLiteral("PersonID"), PersonID);
    } else if (!nameMode()) {
        if (!findTypedCode()) {
            edtPersonID->setFocus();
            return;
        }
        found = true;
    } else {
        const int position = cbxUser->currentIndex();
        found = position >= 0 && position < m_rows->RecordCount();
        if (found)
            m_rows->SetRecNo(position + 1);
    }
    const QString personId = found ? FieldText(*m_rows, "PersonID") : QString();
    if (!found || !passwordAccepted(personId, edtPassword->text(), m_use == SwitchUser)) {
        warn(QStringLiteral("提示信息"), wrong, QString());
        edtPassword->selectAll();
        edtPassword->setFocus();
        return;
    }
    if (m_use == Signature) {
        PersonID = personId;
    } else if (m_use == SwitchUser) {
        SetLoginOperatorFromRow(*m_rows);
        LoadUserCompany();
        // The operator switched to may fill the offline copy and log in there later.
        if (DataModule1 && !DataModule1->WorkingOffline)
            RememberOfflinePassword(DataModule1->OfflineDBName, personId, edtPassword->text());
    }
    m_rows->Close();
    accept();
}

void TfrmEditCheckLoginUser::done(int result)
{
    WriteClientIni(QStringLiteral("LoginUserMode"), nameMode() ? QStringLiteral("True") : QStringLiteral("False"), kSection);
    TfrmBaseForm::done(result);
}

namespace {

bool runDialog(TfrmEditCheckLoginUser::TUse use, QString* personId)
{
    TfrmEditCheckLoginUser dialog(use, QApplication::activeWindow());
    if (personId)
        dialog.PersonID = *personId;
    if (!dialog.Prepare())
        return false;
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    if (personId)
        *personId = dialog.PersonID;
    return true;
}

} // namespace

bool SwitchLoginUser()
{
    // The server keeps its login when a switch fails, and so does the workstation.
    const TLoginContext before = LoginContext();
    if (runDialog(TfrmEditCheckLoginUser::SwitchUser, nullptr))
        return true;
    LoginContext() = before;
    return false;
}

bool AskOperatorSignature(QString& personId) { return runDialog(TfrmEditCheckLoginUser::Signature, &personId); }

bool ConfirmUserPassword()
{
    QString current = GetUserID();
    return runDialog(TfrmEditCheckLoginUser::ConfirmCurrent, &current);
}
