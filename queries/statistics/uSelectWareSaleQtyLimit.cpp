/*
 * Asks for a goods and a customer and hands back their ids and names. SelectWareSaleQtyLimit seeds
 * the dialog, runs it modally and copies the results out. A button click, a double-click or Enter
 * in an edit all end in the same two click methods, which pass the edit and its id to
 * PickIntoEdit. Name and id are held separately, and a blank name outweighs a stored id both when
 * confirming and when copying back.
 */
#include "queries/statistics/uSelectWareSaleQtyLimit.h"

#include "controls/edit/ExEdit.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/statistics/ConditionDialogs.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>


TfrmSelectWareSaleQtyLimit::TfrmSelectWareSaleQtyLimit(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmSelectWareSaleQtyLimit"));
    setWindowTitle(QStringLiteral("选择客户和对应商品"));
    GroupBox1 = new QGroupBox(QStringLiteral("请输入查询条件(默认为全部商品和客户)"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Label1 = new QLabel(QStringLiteral("商品全名："), GroupBox1);
    Label2 = new QLabel(QStringLiteral("客户全名："), GroupBox1);
    Edit1 = new TExEdit(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new TExEdit(GroupBox1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    auto* form = new QFormLayout(GroupBox1);
    form->addRow(Label1, Edit1);
    form->addRow(Label2, Edit2);
    for (TExEdit* e : {Edit1, Edit2}) {
        e->Button().SetVisible(true);
        e->setMinimumWidth(240);
        // The filter on both edits is what brings double-clicks and Enter to eventFilter.
        e->installEventFilter(this);
    }
    Edit1->OnButtonClick = [this](QObject*) { Edit1ButtonClick(); };
    Edit2->OnButtonClick = [this](QObject*) { Edit2ButtonClick(); };
    Ok_Button = new QPushButton(QStringLiteral("确定"), this);
    Ok_Button->setObjectName(QStringLiteral("Ok_Button"));
    Cancel_Button = new QPushButton(QStringLiteral("退出"), this);
    Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    for (QPushButton* b : {Ok_Button, Cancel_Button})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok_Button);
    buttons->addWidget(Cancel_Button);
    auto* top = new QVBoxLayout(this);
    top->addWidget(GroupBox1);
    top->addLayout(buttons);
    connect(Ok_Button, &QPushButton::clicked, this, [this] { OkActionExecute(); });
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

// Starts at the first value still to be chosen: the customer if a goods is already set and the
// customer can be edited, otherwise the goods. With bill kind 0 the customer edit is disabled, so
// the goods edit gets the focus even when its id is known.
void TfrmSelectWareSaleQtyLimit::FormShow()
{
    TfrmBaseForm::FormShow();
    (!WareID.isEmpty() && Edit2->isEnabled() ? Edit2 : Edit1)->setFocus();
}

void TfrmSelectWareSaleQtyLimit::Edit1ButtonClick()
{
    PickIntoEdit(Edit1, WareID, QLatin1Char('P'), QLatin1Char('2'), 9);
}

void TfrmSelectWareSaleQtyLimit::Edit2ButtonClick()
{
    // For bill kind 0 the edit is disabled and ClientID must stay empty, so the picker isn't
    // opened.
    if (Edit2->isEnabled())
        PickIntoEdit(Edit2, ClientID, QLatin1Char('B'), QLatin1Char('2'), 9);
}

bool TfrmSelectWareSaleQtyLimit::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = watched == Edit1 ? Edit1 : watched == Edit2 ? Edit2 : nullptr;
    if (edit && event->type() == QEvent::MouseButtonDblClick) {
        edit == Edit1 ? Edit1ButtonClick() : Edit2ButtonClick();
        return true;
    }
    if (edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            edit == Edit1 ? Edit1ButtonClick() : Edit2ButtonClick();
            // Focus moves on whether or not a record was picked. Returning true then consumes the
            // key, so neither the edit nor the dialog sees it.
            focusNextChild();
            return true;
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

// Unless AllAllowed is set, a goods needs both a visible name and an id, so a name typed without a
// pick is refused while WareID is empty. The customer is not checked, and a refusal leaves the
// dialog open.
void TfrmSelectWareSaleQtyLimit::OkActionExecute()
{
    // A blank name means no goods, whatever was picked before.
    if (!AllAllowed && (Edit1->text().trimmed().isEmpty() || WareID.isEmpty())) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("商品不能为空，必须选择商品！"), QStringLiteral("myok"), answer);
        return;
    }
    // This flag, not the result of ExecModal, is what the caller is told; the cancel button leaves
    // it false.
    Confirmed = true;
    accept();
}

bool SelectWareSaleQtyLimit(int billKind, QString& wareId, QString& clientId, QString& wareName, QString& clientName, bool allAllowed)
{
    TfrmSelectWareSaleQtyLimit dlg;
    dlg.AllAllowed = allAllowed;
    dlg.WareID = wareId;
    dlg.ClientID = clientId;
    dlg.Edit1->setText(wareName);
    dlg.Edit2->setText(clientName);
    if (!allAllowed)
        dlg.GroupBox1->setTitle(QStringLiteral("请输入查询条件(可以选择分类)"));
    // Comes after the names are filled in, so it replaces whatever customer the caller passed.
    if (billKind == 0) {
        dlg.Edit2->setText(QStringLiteral("所有客户"));
        dlg.Edit2->setEnabled(false);
        dlg.ClientID.clear();
    }
    ExecModal(dlg);
    wareName = dlg.Edit1->text();
    clientName = dlg.Edit2->text();
    // The ids depend on the names read just above. A goods name of two spaces gives an empty
    // wareId even if WareID is still set. For bill kind 0 clientId is empty although clientName
    // comes back as "所有客户".
    wareId = wareName.trimmed().isEmpty() ? QString() : dlg.WareID;
    clientId = billKind == 0 || clientName.trimmed().isEmpty() ? QString() : dlg.ClientID;
    return dlg.Confirmed;
}
