/*
 * Runs a modal search dialog for a caller that holds eight search texts. The constructor creates a
 * box for each text whatever its arguments are, and hides the boxes that do not apply.
 * ShowStockSearchBox loads the caller's strings into the boxes, waits for the dialog, and copies
 * the texts back only after confirmation.
 */
#include "queries/stock/uBasicInfoSearch.h"

#include "forms/ModalHook.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfrmBasicInfoSearch::TfrmBasicInfoSearch(QChar kind, bool showSupplier, QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmBasicInfoSearch"));
    setWindowTitle(QStringLiteral("基础信息搜索框"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // A box that is not offered is hidden, because as a child of the dialog it would otherwise
    // appear outside the form layout. It still exists, so ShowStockSearchBox can use all eight
    // pointers without a null test.
    auto edit = [&](const QString& label, const char* name, bool shown) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        if (shown)
            form->addRow(label, e);
        else
            e->hide();
        return e;
    };
    const bool goods = kind == QLatin1Char('P');
    edtAll = edit(QStringLiteral("全部字段"), "edtAll", true);
    edtCode = edit(QStringLiteral("编号"), "edtCode", true);
    edtName = edit(QStringLiteral("名称"), "edtName", true);
    edtBarcode = edit(QStringLiteral("条码"), "edtBarcode", goods);
    edtStandard = edit(QStringLiteral("规格"), "edtStandard", goods);
    edtModel = edit(QStringLiteral("型号"), "edtModel", goods);
    edtSupplier = edit(QStringLiteral("供应商"), "edtSupplier", showSupplier);
    edtMemo = edit(QStringLiteral("备注"), "edtMemo", true);
    root->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

bool ShowStockSearchBox(QChar kind, QString& all, QString& code, QString& name, QString& barcode, QString& standard,
                        QString& model, QString& supplier, QString& memo, bool showSupplier)
{
    TfrmBasicInfoSearch dlg(kind, showSupplier);
    const std::pair<QLineEdit*, QString*> fields[] = {
        {dlg.edtAll, &all},         {dlg.edtCode, &code},   {dlg.edtName, &name},         {dlg.edtBarcode, &barcode},
        {dlg.edtStandard, &standard}, {dlg.edtModel, &model}, {dlg.edtSupplier, &supplier}, {dlg.edtMemo, &memo}};
    for (const auto& f : fields)
        f.first->setText(*f.second);
    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    // isHidden tells which boxes were hidden on purpose; isVisible would be false for all of them
    // once the dialog has closed. A box that was not offered yields an empty text, so a preset
    // barcode "123" is cleared on 确定 when kind is not 'P'.
    for (const auto& f : fields)
        *f.second = f.first->isHidden() ? QString() : f.first->text().trimmed();
    return true;
}
