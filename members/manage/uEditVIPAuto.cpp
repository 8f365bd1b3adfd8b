// 编辑会员卡自动折扣: one discount band of a card type with automatic discount. A new band is
// proposed to start where the type's highest band ends, so that bands entered one after the
// other join up; the server refuses bands that overlap.
#include "members/manage/CardTypeEditors.h"

#include "masterdata/cards/CardSettings.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ycb::members {

namespace {

enum : int { kSrvSaveAutoDiscount = 1026, kSrvCardTypeRows = 1196 };

void bandSay(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("警告！"), text, QStringLiteral("myok"), answer);
}

bool wholeNumber(const QString& text, int& value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

QString bandField(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

} // namespace

void AddEditorButtons(TfrmBaseForm* dialog, QWidget* content, QLayout* contentLayout, QPushButton*& ok, const QString& okText,
                      QPushButton*& cancel, const QString& cancelText)
{
    ok = new QPushButton(okText, dialog);
    ok->setObjectName(QStringLiteral("btnOK"));
    cancel = new QPushButton(cancelText, dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* v = new QVBoxLayout(dialog);
    if (content)
        v->addWidget(content);
    if (contentLayout)
        v->addLayout(contentLayout);
    v->addLayout(buttons);
}

TfrmEditVIPAuto::TfrmEditVIPAuto(QChar mode, int recNo, TClientDataSet& rows, QWidget* parent)
    : TfrmBaseForm(parent), m_mode(mode), m_recNo(recNo), m_rows(rows), m_types(new TClientDataSet)
{
    setObjectName(QStringLiteral("frmEditVIPAuto"));
    setWindowTitle(QStringLiteral("编辑会员卡自动折扣"));
    auto* form = new QFormLayout;
    cbxCardType = new QComboBox(this);
    cbxCardType->setObjectName(QStringLiteral("cbxCardType"));
    const auto edit = [this](const char* name, int length) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(length);
        e->installEventFilter(this);
        return e;
    };
    edtDiscountMoneyFrom = edit("edtDiscountMoneyFrom", 8);
    edtDiscountMoneyTo = edit("edtDiscountMoneyTo", 8);
    edtAutoDiscount = edit("edtAutoDiscount", 3);
    mmSammary = new QPlainTextEdit(this);
    mmSammary->setObjectName(QStringLiteral("mmSammary"));
    form->addRow(QStringLiteral("会员卡类型"), cbxCardType);
    form->addRow(QStringLiteral("折扣下限金额"), edtDiscountMoneyFrom);
    form->addRow(QStringLiteral("折扣上限金额"), edtDiscountMoneyTo);
    auto* rate = new QHBoxLayout;
    rate->addWidget(edtAutoDiscount);
    rate->addWidget(new QLabel(QStringLiteral("%"), this));
    form->addRow(QStringLiteral("自动折扣比率"), rate);
    form->addRow(QStringLiteral("备　注"), mmSammary);
    AddEditorButtons(this, nullptr, form, btnOK, QStringLiteral("确定&O"), btnCancel, QStringLiteral("取消&X"));
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (SaveBand() && m_mode == QLatin1Char('M'))
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbxCardType, &QComboBox::currentIndexChanged, this, [this] {
        if (m_mode == QLatin1Char('A'))
            ProposeLowerBound();
    });
    FormCreate();
}

TfrmEditVIPAuto::~TfrmEditVIPAuto()
{
    delete m_types;
}

int TfrmEditVIPAuto::ChosenTypeID() const
{
    const QString text = cbxCardType->currentText();
    if (text.isEmpty() || !m_types->Active())
        return 0;
    for (m_types->First(); !m_types->Eof(); m_types->Next())
        if (bandField(*m_types, "MemberTypeName").startsWith(text))
            return bandField(*m_types, "MemberTypeID").toInt();
    return 0;
}

void TfrmEditVIPAuto::ProposeLowerBound()
{
    const int type = ChosenTypeID();
    TClientDataSet lose;
    const int r = PrepareSQLInto(lose, QStringLiteral("select isnull(max(DiscountEnd),0) DiscountEnd from AAAAACY where MemberTypeID=%1").arg(type));
    if (r == -2 || !lose.Active())
        return;
    lose.First();
    const TField* f = lose.FindField(QStringLiteral("DiscountEnd"));
    edtDiscountMoneyFrom->setText(QString::number(qint64(f && !f->IsNull() ? f->AsFloat() : 0)));
}

bool TfrmEditVIPAuto::Prepare()
{
    QString typeName;
    if (m_mode == QLatin1Char('M')) {
        m_rows.SetRecNo(m_recNo);
        m_autoId = bandField(m_rows, "AutoID").toInt();
        edtDiscountMoneyFrom->setText(RoundByKindText(3, bandField(m_rows, "DiscountBegin").toDouble()));
        edtDiscountMoneyTo->setText(RoundByKindText(3, bandField(m_rows, "DiscountEnd").toDouble()));
        edtAutoDiscount->setText(RoundByKindText(4, bandField(m_rows, "DiscountRate").toDouble()));
        QString memo = bandField(m_rows, "Memo");
        while (memo.endsWith(QLatin1Char(' ')))
            memo.chop(1);
        mmSammary->setPlainText(memo);
        typeName = bandField(m_rows, "MemberTypeName");
    }
    m_types->Close();
    try {
        PullPrepared(AttachToServer(*m_types), QStringLiteral("BasicProvider"), [] {
            return ResultCode(CallServer(kSrvCardTypeRows, {GetUserID(), GetCompanyID(), QStringLiteral("T"), 0, 0}));
        });
    } catch (const std::exception&) {
    }
    // The pull resets the filter, so it is set on the rows that arrived.
    m_types->SetFilter(QStringLiteral("AutoDiscount=1"));
    m_types->SetFiltered(true);
    const QSignalBlocker block(cbxCardType);
    cbxCardType->clear();
    if (m_types->Active())
        for (m_types->First(); !m_types->Eof(); m_types->Next())
            cbxCardType->addItem(bandField(*m_types, "MemberTypeName"));
    if (cbxCardType->count() == 0) {
        bandSay(QStringLiteral("没有录入会员卡的类型或您的会员卡类型没有使用自动折扣！"));
        return false;
    }
    cbxCardType->setCurrentIndex(qMax(0, cbxCardType->findText(typeName)));
    if (m_mode == QLatin1Char('A'))
        ProposeLowerBound();
    edtDiscountMoneyFrom->setFocus();
    return true;
}

bool TfrmEditVIPAuto::SaveBand()
{
    int from = 0, to = 0, rate = 0;
    if (!wholeNumber(edtDiscountMoneyFrom->text(), from) || !wholeNumber(edtDiscountMoneyTo->text(), to)) {
        bandSay(QStringLiteral("VIP卡折扣金额不能为空!"));
        return false;
    }
    if (from < 0 || to <= from) {
        bandSay(QStringLiteral("折扣金额不能为负数，上限应大于下限金额!"));
        return false;
    }
    if (!wholeNumber(edtAutoDiscount->text(), rate) || rate > 100 || rate < 1) {
        bandSay(QStringLiteral("自动折扣比率只能为 1..100 !"));
        return false;
    }
    int code = -1;
    try {
        code = ResultCode(CallServer(kSrvSaveAutoDiscount, {GetUserID(), GetCompanyID(), QString(m_mode), m_autoId, ChosenTypeID(),
                                                           double(from), double(to), rate, mmSammary->toPlainText(), 0}));
    } catch (const std::exception&) {
        code = -1;
    }
    if (code < 0) {
        ShowResultCodeMessage(code);
        return false;
    }
    for (QLineEdit* e : {edtDiscountMoneyFrom, edtDiscountMoneyTo, edtAutoDiscount})
        e->clear();
    mmSammary->clear();
    Saved = true;
    if (m_mode == QLatin1Char('A')) {
        ProposeLowerBound();
        edtDiscountMoneyTo->setFocus();
    }
    return true;
}

bool TfrmEditVIPAuto::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape && watched == edtDiscountMoneyFrom) {
            QString answer;
            ShowMessageForm(QStringLiteral("是否保存才编辑的基本信息？"), QStringLiteral("是：保存基本信息，继续录入。\r否：不保存基本信息，并退出。"),
                            QStringLiteral("myyesno"), answer, QStringLiteral("Question"));
            if (answer != QLatin1String("myok"))
                reject();
            else if (SaveBand())
                accept();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

bool ShowAutoDiscountEditor(int recNo, QChar mode, TClientDataSet& rows)
{
    if (!CheckOpeningClosed())
        return false;
    TfrmEditVIPAuto editor(mode, recNo, rows);
    if (!editor.Prepare())
        return false;
    ExecModal(editor);
    return editor.Saved;
}

} // namespace ycb::members
