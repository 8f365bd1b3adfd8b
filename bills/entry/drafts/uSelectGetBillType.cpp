/*
 * Runs a modal picker for a bill type and, where the user has several companies, a company.
 * SelectBillType drives it: it sets the category, loads companies and then bill types from the
 * server, has FillTypes build the list, and reads the choice back once the dialog closes.
 * FillTypes filters the Types rows by Category, so both must be set before it runs; it runs again
 * when the user picks another category. CompanyIDs and the company box share one row order, which
 * is how a box index turns back into an ID.
 */
#include "bills/entry/drafts/uSelectGetBillType.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/CoreCalls.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

// The number is looked up only for 'G': ('G', 112) is true and ('G', 114) false, while 'A' accepts
// a number that is in no list.
bool IsBillTypeInCategory(QChar category, int billType)
{
    static const QList<int> logistics{112, 113, 115, 116, 119, 120, 121, 122, 133, 134, 136, 137, 138, 141, 142,
                                      143, 148, 149, 151, 153, 155, 157, 195, 222, 223, 224, 225, 226, 227};
    if (category == QLatin1Char('A'))
        return true;
    return category == QLatin1Char('G') && logistics.contains(billType);
}

TfrmSelectGetBillType::TfrmSelectGetBillType(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectGetBillType"));
    setWindowTitle(QStringLiteral("选择单据类型"));
    auto* top = new QVBoxLayout(this);
    cbVchCategory = new QComboBox(this);
    cbVchCategory->setObjectName(QStringLiteral("cbVchCategory"));
    for (const auto& [text, letter] : {std::pair{u"[所有单据]", 'A'}, {u"[物流单据]", 'G'}, {u"[其他单据]", 'O'},
                                        {u"[钱流单据]", 'M'}, {u"[会计凭证]", 'V'}})
        cbVchCategory->addItem(QString::fromUtf16(text), QChar(QLatin1Char(letter)));
    // activated fires for a user's choice but not for setCurrentIndex, so SetCategory can move the
    // box without filling the list before Types is loaded.
    connect(cbVchCategory, qOverload<int>(&QComboBox::activated), this, [this] {
        Category = cbVchCategory->currentData().toChar();
        FillTypes();
    });
    lblCompany = new QLabel(QStringLiteral("选择公司"), this);
    cbxCompany = new QComboBox(this);
    cbxCompany->setObjectName(QStringLiteral("cbxCompany"));
    lblCompany->hide();
    cbxCompany->hide();
    lbBillType = new QListWidget(this);
    lbBillType->setObjectName(QStringLiteral("lbBillType"));
    connect(lbBillType, &QListWidget::itemDoubleClicked, this, [this] { btnOKClick(); });
    btnOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* head = new QHBoxLayout;
    head->addWidget(cbVchCategory);
    head->addWidget(lblCompany);
    head->addWidget(cbxCompany);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    top->addLayout(head);
    top->addWidget(lbBillType);
    top->addLayout(buttons);
}

TfrmSelectGetBillType::~TfrmSelectGetBillType() = default;

void TfrmSelectGetBillType::SetCategory(QChar letter)
{
    Category = letter;
    // findData gives -1 for a letter the box lacks; max turns that into the first entry instead of
    // a blank box.
    cbVchCategory->setCurrentIndex(std::max(0, cbVchCategory->findData(letter)));
    // Only 'A' lets the user change the category; another letter fixes it to what the caller asked
    // for.
    cbVchCategory->setEnabled(letter == QLatin1Char('A'));
}

void TfrmSelectGetBillType::FillTypes()
{
    lbBillType->clear();
    for (const TypeRow& t : Types)
        if (IsBillTypeInCategory(Category, t.billType)) {
            auto* item = new QListWidgetItem(t.shortName, lbBillType);
            // The number travels with the item because list rows and Types indexes differ after
            // filtering: with types 100, 112, 113 under 'G', row 0 is 112.
            item->setData(Qt::UserRole, t.billType);
        }
    // A preselected row lets OK or Enter confirm at once.
    if (lbBillType->count() > 0)
        lbBillType->setCurrentRow(0);
}

void TfrmSelectGetBillType::btnOKClick()
{
    // The list can be empty here although SelectBillType checked it, since the user may have
    // switched to a category without types.
    if (!lbBillType->currentItem()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("请选择一种单据类型！"), QStringLiteral("myok"), answer, QStringLiteral("info"));
        return;
    }
    accept();
}

void TfrmSelectGetBillType::keyPressEvent(QKeyEvent* e)
{
    // Up and Down move in the bill-type list wherever the focus is.
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        const int row = lbBillType->currentRow() + (e->key() == Qt::Key_Up ? -1 : 1);
        // Movement stops at both ends: Up on row 0 gives -1 and is dropped. With no current row
        // (-1), Down goes to row 0.
        if (row >= 0 && row < lbBillType->count())
            lbBillType->setCurrentRow(row);
        return;
    }
    QDialog::keyPressEvent(e);
}

bool SelectBillType(QChar category, int& billType, QString& companyId)
{
    TfrmSelectGetBillType dlg;
    dlg.SetCategory(category);
    TClientDataSet companies;
    AttachToServer(companies);
    const QString user = GetUserID();
    // Quotes in the user ID are doubled so that it stays one SQL literal: a'b is sent as a''b. A
    // failed company query is not reported; CompanyIDs then stays empty and the login company is
    // used below.
    if (SrvQueryBasicTable(user, GetCompanyID(),
                           QStringLiteral(" AAAAAMT('%1') Where (SelfID <> '00000') And (Deleted = 0)").arg(QString(user).replace(QStringLiteral("'"), QStringLiteral("''"))),
                           companies)
            >= 0
        && companies.Active()) {
        for (companies.First(); !companies.Eof(); companies.Next()) {
            dlg.CompanyIDs << FieldText(companies, "SelfID");
            dlg.cbxCompany->addItem(FieldText(companies, "LongName"));
        }
        if (dlg.CompanyIDs.size() > 1) {
            dlg.lblCompany->show();
            dlg.cbxCompany->show();
        }
        dlg.cbxCompany->setCurrentIndex(companyId.isEmpty() ? 0 : int(dlg.CompanyIDs.indexOf(companyId)));
    }
    TClientDataSet types;
    if (PrepareSQLInto(types, QStringLiteral("Select BillType, ShortName, LongName From AAAAABQ")) == 0 && types.Active())
        for (types.First(); !types.Eof(); types.Next())
            dlg.Types.append({FieldText(types, "BillType").toInt(), FieldText(types, "ShortName")});
    dlg.FillTypes();
    // Covers a failed type query as well as a category without types. It returns before the
    // outputs are written, so billType and companyId keep the caller's values.
    if (dlg.lbBillType->count() == 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("装入单据类型失败！"), QStringLiteral("myok"), answer, QStringLiteral("question"));
        return false;
    }
    const bool ok = ExecModal(dlg) == QDialog::Accepted;
    // Written after a cancel too, so the caller must go by the returned bool and not by a changed
    // companyId.
    companyId = dlg.CompanyIDs.isEmpty() ? GetCompanyID() : dlg.CompanyIDs.value(dlg.cbxCompany->currentIndex());
    billType = ok && dlg.lbBillType->currentItem() ? dlg.lbBillType->currentItem()->data(Qt::UserRole).toInt() : 0;
    return ok;
}
