/*
 * Runs a modal dialog over the ten text values of one bill line and hands them back only if the
 * operator saved. EditBillLineCustomFields creates the dialog, loads it through Prepare, runs it,
 * then tests Saved and collects the edits with Fields. Saving by button or by key ends in
 * btnSaveClick, which alone sets Saved to true. The industry code changes the captions, the
 * prescription button and the check made on saving.
 */
#include "bills/framework/BillLineFields.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/lookup/WareUtils.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Serves both as the typing limit of the edits and as the cut in Fields, so the two stay equal.
constexpr int kLineFieldWidth = 100;

bool lineFieldsPharmacy()
{
    const QString code = AppInfo().IndustryCode;
    return code == QLatin1String("YY") || code == QLatin1String("YX");
}

} // namespace

TfrmEditBillDetailMemo::TfrmEditBillDetailMemo(QWidget* parent) : TfrmBaseEditForm(parent)
{
    setObjectName(QStringLiteral("frmEditBillDetailMemo"));
    setWindowTitle(QStringLiteral("商品自定义字段值"));
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 10; ++i) {
        lblMemoField[i] = new QLabel(QStringLiteral("自定义字段"), this);
        lblMemoField[i]->setObjectName(QStringLiteral("lblMemoField%1").arg(i + 1));
        edtMemoField[i] = new QLineEdit(this);
        edtMemoField[i]->setObjectName(QStringLiteral("edtMemoField%1").arg(i + 1));
        edtMemoField[i]->setMaxLength(kLineFieldWidth);
        grid->addWidget(lblMemoField[i], i, 0);
        grid->addWidget(edtMemoField[i], i, 1);
    }
    root->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    btnReadRecipe = new QPushButton(QStringLiteral("处方单中读取"), this);
    btnReadRecipe->setObjectName(QStringLiteral("btnReadRecipe"));
    btnCopyLast = new QPushButton(QStringLiteral("复制上一条(&F)"), this);
    btnCopyLast->setObjectName(QStringLiteral("btnCopyLast"));
    btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setToolTip(QStringLiteral("回车或Ctrl+S保存退出"));
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setToolTip(QStringLiteral("Esc或Ctrl+C取消退出"));
    // Auto-default is off so that Enter does not click whichever button is focused; keyPressEvent
    // decides what Enter does.
    for (QPushButton* b : {btnReadRecipe, btnCopyLast, btnSave, btnCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, &TfrmEditBillDetailMemo::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        // The caller looks at Saved, so it is reset here as well as closing the dialog.
        Saved = false;
        reject();
    });
    connect(btnCopyLast, &QPushButton::clicked, this, &TfrmEditBillDetailMemo::btnCopyLastClick);
    connect(btnReadRecipe, &QPushButton::clicked, this, &TfrmEditBillDetailMemo::btnReadRecipeClick);

    btnReadRecipe->hide();
    if (lineFieldsPharmacy()) {
        setWindowTitle(QStringLiteral("商品销售实名登记表"));
        static const char* const kRegister[] = {"购药人", "身份证号", "电话", "地址", "备注"};
        // Relabels only indexes 0 to 4. Index 1 must stay the ID number, because btnSaveClick
        // checks that edit and btnReadRecipeClick fills it by position.
        for (int i = 0; i < 5; ++i)
            lblMemoField[i]->setText(QString::fromUtf8(kRegister[i]));
        btnReadRecipe->show();
    }
    FormCreate();
}

// Must run before the dialog is shown. Disabling btnSave in mode 'R' also blocks the keyboard,
// since keyPressEvent and btnSaveClick both look at the button's state.
void TfrmEditBillDetailMemo::Prepare(QChar mode, const QString& sourceBillIds, const TBillLineFields& previous,
                                     const TBillLineFields& fields)
{
    m_sourceBillIds = sourceBillIds;
    m_previous = previous;
    const bool viewOnly = mode == QLatin1Char('R');
    for (int i = 0; i < 10; ++i) {
        // QLineEdit cuts the text to its maximum length, so a value of 120 characters shows, and
        // is saved, as its first 100.
        edtMemoField[i]->setText(fields[size_t(i)]);
        edtMemoField[i]->setReadOnly(viewOnly);
    }
    btnSave->setEnabled(!viewOnly);
}

TBillLineFields TfrmEditBillDetailMemo::Fields() const
{
    TBillLineFields out;
    for (int i = 0; i < 10; ++i)
        out[size_t(i)] = edtMemoField[i]->text().left(kLineFieldWidth);
    return out;
}

void TfrmEditBillDetailMemo::btnSaveClick()
{
    // Ctrl+S calls this method directly, so a disabled button alone would not stop a save.
    if (!btnSave->isEnabled())
        return;
    if (lineFieldsPharmacy()) {
        // A non-empty result is the message to show; the dialog then stays open with the typed
        // values intact.
        const QString fault = ycb::CheckIDCardNumber(edtMemoField[1]->text().trimmed());
        if (!fault.isEmpty()) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示"), fault, QStringLiteral("myok"), answer);
            return;
        }
    }
    Saved = true;
    accept();
}

void TfrmEditBillDetailMemo::btnCopyLastClick()
{
    // Replaces all ten values, so an empty field in the previous line empties the one here.
    for (int i = 0; i < 10; ++i)
        edtMemoField[i]->setText(m_previous[size_t(i)]);
}

void TfrmEditBillDetailMemo::btnReadRecipeClick()
{
    // The list is the window's own bill IDs; only numbers go into the statement.
    QStringList ids;
    // For example "12, abc,0,7" leaves 12 and 7: blanks around a part are trimmed, and text, zero
    // and negatives are dropped.
    for (const QString& part : m_sourceBillIds.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (ok && id > 0)
            ids << QString::number(id);
    }
    if (ids.isEmpty())
        return;
    TClientDataSet rows;
    // A failed query or an empty result leaves the edits as they were.
    if (PrepareSQLInto(rows, QStringLiteral("SELECT * FROM AAAAABJ WHERE (PatientName<>'' Or PatientIdent<>'') And BillID in (%1)")
                                 .arg(ids.join(QLatin1Char(',')))) < 0
        || !rows.Active() || rows.RecordCount() == 0)
        return;
    rows.First();
    int i = 0;
    // The order of the names is the order of the edits, 0 to 3. A column absent from the result
    // clears its edit; the fifth and later ones are not touched.
    for (const char* field : {"PatientName", "PatientIdent", "PatientPhone", "PatientAddress"}) {
        const TField* f = rows.FindField(QLatin1String(field));
        edtMemoField[i++]->setText(f ? f->AsString() : QString());
    }
}

void TfrmEditBillDetailMemo::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && btnSave->isEnabled()) {
        btnSaveClick();
        return;
    }
    if (ctrl && event->key() == Qt::Key_S) {
        btnSaveClick();
        return;
    }
    // Goes through the button so that its handler also resets Saved.
    if (event->key() == Qt::Key_Escape || (ctrl && event->key() == Qt::Key_C)) {
        btnCancel->click();
        return;
    }
    TfrmBaseEditForm::keyPressEvent(event);
}

bool EditBillLineCustomFields(QChar mode, const QString& sourceBillIds, const TBillLineFields& previous,
                              TBillLineFields& fields)
{
    TfrmEditBillDetailMemo dlg(QApplication::activeWindow());
    dlg.Prepare(mode, sourceBillIds, previous, fields);
    ExecModal(dlg);
    // On cancel the caller's fields are left unchanged.
    if (!dlg.Saved)
        return false;
    fields = dlg.Fields();
    return true;
}
