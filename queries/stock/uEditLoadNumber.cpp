/*
 * Adds or edits one hand-entered serial record in a modal dialog. ShowSerialNoEntry sets Mode and
 * RecordID first, since both loading and saving read them. In mode 2 the record is fetched into
 * the edits and pickers before the dialog runs. Saving validates the input and sends it to the
 * server, then closes the dialog in mode 2 or empties it for the next entry otherwise.
 */
#include "queries/stock/uEditLoadNumber.h"

#include "controls/edit/ExEdit.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "queries/stock/StockPickers.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Shows a one-button notice. ShowMessageForm needs a variable for its answer, which is dropped
// here because there is nothing to choose.
void entryTell(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("系统消息"), text, QStringLiteral("myok"), answer, QStringLiteral("information"));
}

} // namespace

TfrmEditLoadNumber::TfrmEditLoadNumber(QWidget* parent) : TfrmBaseEditForm(parent)
{
    setObjectName(QStringLiteral("frmEditLoadNumber"));
    // The same term goes into the title and the form rows, and bt_saveClick asks for it again, so
    // the wording stays alike throughout.
    const QString term = StockSerialTerm();
    setWindowTitle(term + QStringLiteral("录入"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const auto edit = [this](const char* name, bool button) { return NewConditionEdit(this, name, button); };
    tx_Ware = edit("tx_Ware", true);
    tx_Client = edit("tx_Client", true);
    tx_Stock = edit("tx_Stock", true);
    tx_number = edit("tx_number", false);
    tx_memo = edit("tx_memo", false);
    form->addRow(QStringLiteral("商品"), tx_Ware);
    form->addRow(QStringLiteral("往来单位"), tx_Client);
    form->addRow(QStringLiteral("仓库"), tx_Stock);
    form->addRow(term, tx_number);
    form->addRow(term + QStringLiteral("说明"), tx_memo);
    root->addLayout(form);
    Ck_IsStock = new QCheckBox(QStringLiteral("是否在库"), this);
    Ck_IsStock->setObjectName(QStringLiteral("Ck_IsStock"));
    root->addWidget(Ck_IsStock);
    const QList<QPushButton*> buttons =
        AddDialogButtons(root, this, {{"bt_save", QStringLiteral("保存(&S)")}, {"bt_exit", QStringLiteral("取消(Esc)")}});
    // The buttons are taken by position, so these indexes must follow the order of the list passed
    // above.
    bt_save = buttons[0];
    bt_exit = buttons[1];
    // Each picker is tied to an edit that must already exist. The ID it holds, not the text of the
    // edit, is what saving checks and sends.
    WarePick = new TRecordPicker(tx_Ware, QLatin1Char('P'), QLatin1Char('2'), TRecordPicker::ClearWhenEmpty);
    ClientPick = new TRecordPicker(tx_Client, QLatin1Char('B'), QLatin1Char('2'), TRecordPicker::ClearWhenEmpty);
    StockPick = new TRecordPicker(tx_Stock, QLatin1Char('K'), QLatin1Char('2'), TRecordPicker::ClearWhenEmpty);
    connect(tx_number, &QLineEdit::returnPressed, tx_memo, [this] { tx_memo->setFocus(); });
    connect(tx_memo, &QLineEdit::returnPressed, bt_save, [this] { bt_save->setFocus(); });
    connect(bt_save, &QPushButton::clicked, this, &TfrmEditLoadNumber::bt_saveClick);
    connect(bt_exit, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

bool TfrmEditLoadNumber::LoadRecord()
{
    TClientDataSet ds;
    // Starting from -1 means that only a completed call returning 0 can pass the test below.
    int r = -1;
    try {
        r = PullPrepared(ds, QStringLiteral("QueryProvider2"), [&] {
            return ResultCode(CallServerByName(QStringLiteral("SrvLoadManualSerial"), {GetUserID(), GetCompanyID(), RecordID.toLongLong(), 0}));
        });
    } catch (const std::exception&) {
        r = -1;
    }
    // A failed call, a closed data set and an empty result all end in the same message, and the
    // edits keep what they held.
    if (r != 0 || !ds.Active() || ds.RecordCount() == 0) {
        entryTell(QStringLiteral("资料不存在！"));
        return false;
    }
    ds.First();
    tx_memo->setText(ds.FieldByName(QStringLiteral("Memo")).AsString());
    tx_number->setText(ds.FieldByName(QStringLiteral("SerialNo")).AsString());
    // ID and name are set together, so a loaded record passes the ID checks of bt_saveClick
    // without a new selection.
    StockPick->Set(ds.FieldByName(QStringLiteral("StockID")).AsString(), ds.FieldByName(QStringLiteral("StockName")).AsString());
    ClientPick->Set(ds.FieldByName(QStringLiteral("ClientID")).AsString(), ds.FieldByName(QStringLiteral("ClientName")).AsString());
    WarePick->Set(ds.FieldByName(QStringLiteral("WareID")).AsString(), ds.FieldByName(QStringLiteral("WareName")).AsString());
    // Loading and saving code this differently: a Tag of 2 ticks the box, while saving sends 1 for
    // ticked and 0 for not.
    Ck_IsStock->setChecked(ds.FieldByName(QStringLiteral("Tag")).AsInteger() == 2);
    return true;
}

void TfrmEditLoadNumber::bt_saveClick()
{
    const struct {
        bool missing;
        QString text;
        QWidget* focus;
    } checks[] = {
        {WarePick->ID.isEmpty(), QStringLiteral("请选择商品！"), tx_Ware},
        {StockPick->ID.isEmpty(), QStringLiteral("请选择仓库！"), tx_Stock},
        {tx_number->text().trimmed().isEmpty(), QStringLiteral("请填写") + StockSerialTerm() + QStringLiteral("！"), tx_number},
    };
    // Only the first missing value is reported, in the order goods, warehouse, number, and the
    // focus moves to its edit. Partner and note are optional.
    for (const auto& c : checks) {
        if (c.missing) {
            entryTell(c.text);
            c.focus->setFocus();
            return;
        }
    }
    // For a new record RecordID may be empty, and toLongLong then gives 0. Results of 0 and above
    // count as saved.
    const QVariantList out = CallServerByName(QStringLiteral("SrvSaveManualSerial"),
                                              {GetUserID(), GetCompanyID(), Mode, RecordID.toLongLong(), WarePick->ID, ClientPick->ID,
                                               StockPick->ID, tx_number->text().trimmed(), tx_memo->text().trimmed(),
                                               Ck_IsStock->isChecked() ? 1 : 0, 0});
    // A refused save is silent and keeps the input.
    if (ResultCode(out) < 0)
        return;
    entryTell(QStringLiteral("数据保存成功！"));
    if (Mode == 2) {
        accept();
        return;
    }
    // After a new record the dialog stays open for the next one. Ck_IsStock is left as it was, so
    // its setting carries over.
    for (TRecordPicker* p : {WarePick, ClientPick, StockPick})
        p->Clear();
    tx_number->clear();
    tx_memo->clear();
    tx_Ware->setFocus();
}

void ShowSerialNoEntry(int mode, const QString& recordId)
{
    TfrmEditLoadNumber dlg;
    dlg.Mode = mode;
    dlg.RecordID = recordId;
    if (mode == 2)
        dlg.LoadRecord();
    ExecModal(dlg);
}
