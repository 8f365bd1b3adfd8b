/*
 * Asks in a modal dialog for the card number, member type and period of a member query.
 * AskMemberQueryCondition drives it: LoadMemberTypes sets the default period and fills the type
 * list, then the dialog runs, and OKBtClick closes it as accepted only when the input passes its
 * checks. The values are read from the widgets after that, so the caller receives checked input or
 * none. The type list and MemberTypeIDs are filled side by side and must keep the same order.
 */
#include "repair/queries/uQueryConditionMember.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/server/Calls.h"

#include <QtCore/QDate>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

TfrmQueryConditionMember::TfrmQueryConditionMember(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmQueryConditionMember"));
    setWindowTitle(QStringLiteral("查询条件选择"));
    auto* grid = new QGridLayout(this);
    edtCardNo = new QLineEdit(this);
    edtCardNo->setObjectName(QStringLiteral("edtCardNo"));
    cbmCardType = new QComboBox(this);
    cbmCardType->setObjectName(QStringLiteral("cbmCardType"));
    const auto date = [this](const char* name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        // The period goes to the server ending the day after its end day.
        d->setMaximumDate(QDate(9999, 12, 30));
        return d;
    };
    dtpBegin = date("dtpBegin");
    dtpEnd = date("dtpEnd");
    grid->addWidget(new QLabel(QStringLiteral("会员卡号"), this), 0, 0);
    grid->addWidget(edtCardNo, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("卡类型"), this), 1, 0);
    grid->addWidget(cbmCardType, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("开始日期"), this), 2, 0);
    grid->addWidget(dtpBegin, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("结束日期"), this), 3, 0);
    grid->addWidget(dtpEnd, 3, 1);
    auto* buttons = new QHBoxLayout;
    OKBt = new QPushButton(QStringLiteral("确定"), this);
    OKBt->setObjectName(QStringLiteral("OKBt"));
    CloseBt = new QPushButton(QStringLiteral("关闭"), this);
    CloseBt->setObjectName(QStringLiteral("CloseBt"));
    // Without this the dialog could treat Enter in a field as a press of one of these buttons;
    // keyPressEvent uses Enter to move between the fields instead.
    OKBt->setAutoDefault(false);
    CloseBt->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(OKBt);
    buttons->addWidget(CloseBt);
    grid->addLayout(buttons, 4, 0, 1, 2);
    connect(OKBt, &QPushButton::clicked, this, &TfrmQueryConditionMember::OKBtClick);
    connect(CloseBt, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TfrmQueryConditionMember::LoadMemberTypes()
{
    // The period is set before the query runs, so the dialog has a usable default, the last 30
    // days up to today, even when the types cannot be read.
    dtpEnd->setDate(QDate::currentDate());
    dtpBegin->setDate(QDate::currentDate().addDays(-30));
    cbmCardType->clear();
    MemberTypeIDs.clear();
    SQLDataSet.Close();
    // On a failed or inactive query both lists stay empty; the dialog still works and the type is
    // then reported as 0.
    if (PrepareSQLInto(SQLDataSet, QStringLiteral("SELECT * FROM AAAAACZ")) != 0 || !SQLDataSet.Active())
        return;
    for (SQLDataSet.First(); !SQLDataSet.Eof(); SQLDataSet.Next()) {
        // The id and the name are appended in the same pass, which keeps index i of the one list
        // matching index i of the other.
        MemberTypeIDs << SQLDataSet.FieldByName(QStringLiteral("MemberTypeID")).AsInteger();
        cbmCardType->addItem(SQLDataSet.FieldByName(QStringLiteral("MemberTypeName")).AsString());
    }
    // A combo box selects its first entry by itself once items are added. Clearing the selection
    // makes "no type chosen" the default, which stands for all types.
    cbmCardType->setCurrentIndex(-1);
}

int TfrmQueryConditionMember::GetSelectedMemberType() const
{
    const int i = cbmCardType->currentIndex();
    // With ids 4, 7 and 9 and the third entry chosen, the result is 9; with no entry chosen the
    // index is -1 and the result 0.
    return i >= 0 && i < MemberTypeIDs.size() ? MemberTypeIDs[i] : 0;
}

void TfrmQueryConditionMember::OKBtClick()
{
    // Equal days pass and ask for that single day. After a refusal the dialog stays open with its
    // input kept, since accept is not reached.
    if (dtpBegin->date() > dtpEnd->date()) {
        QString answer;
        ShowMessageForm(QStringLiteral("警告！"), QStringLiteral("开始时间不能大于结束时间!"), QStringLiteral("myok"), answer);
        return;
    }
    // The server takes a card number of up to 50 characters and refuses the query otherwise.
    if (edtCardNo->text().trimmed().size() > 50) {
        QString answer;
        ShowMessageForm(QStringLiteral("警告！"), QStringLiteral("会员卡号不能超过50个字符!"), QStringLiteral("myok"), answer);
        edtCardNo->setFocus();
        return;
    }
    accept();
}

void TfrmQueryConditionMember::keyPressEvent(QKeyEvent* e)
{
    // Enter goes to the next field and Shift+Enter to the previous one. On a button the key is
    // left to the base form.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !qobject_cast<QPushButton*>(focusWidget())) {
        if (e->modifiers() & Qt::ShiftModifier)
            focusPreviousChild();
        else
            focusNextChild();
        return;
    }
    TfrmBaseForm::keyPressEvent(e);
}

bool AskMemberQueryCondition(QString& cardNo, int& memberTypeId, QString& beginDate, QString& endDate)
{
    TfrmQueryConditionMember form;
    form.LoadMemberTypes();
    // On cancel the caller's variables are left as they were.
    if (ExecModal(form) != QDialog::Accepted)
        return false;
    cardNo = form.edtCardNo->text().trimmed();
    memberTypeId = form.GetSelectedMemberType();
    beginDate = form.dtpBegin->date().toString(QStringLiteral("yyyy-MM-dd"));
    // The end goes out one day later, so a chosen 31 January is sent as 1 February. The date limit
    // set in the constructor leaves room for this: 9999-12-30 becomes 9999-12-31, still a
    // four-digit year.
    endDate = form.dtpEnd->date().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    return true;
}
