/*
 * Lets the user choose seven default records for one bill type and keeps their ids in the client
 * ini. The constructor loads the stored ids into Values and shows the record names; picking and
 * clearing then touch only Values and the edits, until bbYesClick writes all ids at once.
 * TBillDefaultField is the shared index: one number selects the row of kRows, the id, the edit and
 * the label, so their orders must agree. ReadBillDefaults and the dialog build section and key
 * through the same two functions, so what is saved is found again.
 */
#include "bills/entry/checks/uEditBillDefaultConfig.h"

#include "bills/entry/EntryCalls.h"
#include "controls/edit/ExEdit.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace billdefaults {

struct Row {
    const char16_t* caption;
    const char* edit;
    const char* key;
    const char* table;
    char kind;
    const char* root;
};

// Indexed directly by TBillDefaultField, so a row out of the enum's order would show and store one
// default under another's key. The two warehouse rows share table and kind and differ only in
// caption, edit name and ini key.
const Row kRows[bdFieldCount] = {
    {u"默认往来单位", "edtClient", "BILL_CLIENTINFO_ID", "AAAAABY", 'B', "00000"},
    {u"默认运输单位", "edtFreight", "BILL_FREIGHTINFO_ID", "AAAAACL", 'F', "00000"},
    {u"默认仓库I", "edtStock1", "BILL_STOCKINFO_ID", "AAAAAEO", 'K', "00000"},
    {u"默认经手人", "edtPerson", "BILL_PERSONINFO_ID", "AAAAADG", 'E', "00000"},
    {u"默认部门", "edtBranch", "BILL_BRANCHINFO_ID", "AAAAABS", 'D', "00000"},
    {u"默认收款账户", "edtAccount", "BILL_ACCOUNTINFO_ID", "AAAAAMF()", 'A', "0000100004"},
    {u"默认仓库II", "edtStock2", "BILL_STOCK2INFO_ID", "AAAAAEO", 'K', "00000"},
};

constexpr int kPrescriptionBill = 107;
constexpr int kPhysicianOption = 201;

bool isPrescription(int billType)
{
    // The code is trimmed and upper-cased first, so " yy" counts as YY. Either industry also needs
    // bill type 107.
    const QString industry = AppInfo().IndustryCode.trimmed().toUpper();
    return (industry == QLatin1String("YY") || industry == QLatin1String("YX")) && billType == kPrescriptionBill;
}

// The employee is a licensed physician.
bool isPhysician(const QString& employeeId)
{
    TClientDataSet ds;
    // A failed query, a closed data set and an unknown employee all answer false, so PickField
    // accepts a person only when the flag was really read as non-zero.
    if (ycb::entry::PrepareEntrySQL(ds, QStringLiteral("Select IsImpleDoctor From AAAAADG where [SelfID]= %1").arg(QuotedSql(employeeId)))
            < 0
        || !ds.Active() || ds.IsEmpty())
        return false;
    ds.First();
    return ds.Fields(0).AsInteger() != 0;
}

} // namespace billdefaults

// With an account database named Demo, type 107 gives Demo_BILL_107, which keeps account sets and
// bill types apart in one ini.
QString BillDefaultSection(int billType) { return GetAccountDBName() + QStringLiteral("_BILL_") + QString::number(billType); }

QString BillDefaultKey(TBillDefaultField field) { return QString::fromLatin1(billdefaults::kRows[field].key); }

TBillDefaults ReadBillDefaults(int billType)
{
    TBillDefaults d;
    const QString section = BillDefaultSection(billType);
    // A key not yet written reads as an empty id, which means no default.
    for (int f = 0; f < bdFieldCount; ++f)
        d.Ids[size_t(f)] = ReadClientIni(BillDefaultKey(TBillDefaultField(f)), QString(), section).trimmed();
    return d;
}

TfrmEditBillDefaultConfig::TfrmEditBillDefaultConfig(int billType, QWidget* parent) : QDialog(parent), billType_(billType)
{
    using namespace billdefaults;
    setObjectName(QStringLiteral("frmEditBillDefaultConfig"));
    setWindowTitle(QStringLiteral("设置单据默认值"));
    auto* v = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const bool prescription = isPrescription(billType);
    Values = ReadBillDefaults(billType);
    for (int f = 0; f < bdFieldCount; ++f) {
        const Row& row = kRows[f];
        QString caption = QString::fromUtf16(row.caption);
        if (f == bdPerson && prescription)
            caption = QStringLiteral("开单医生");
        Labels[size_t(f)] = new QLabel(caption, this);
        auto* e = new TExEdit(this);
        e->setObjectName(QLatin1String(row.edit));
        e->PlaceButton(true);
        // f is captured by value because the button is pressed after the loop variable is gone.
        e->OnButtonClick = [this, f](QObject*) { PickField(TBillDefaultField(f)); };
        e->installEventFilter(this);
        const QString& id = Values.Ids[size_t(f)];
        // The edit shows only the name while the id stays in Values; an empty id has nothing to
        // look up.
        if (!id.isEmpty())
            e->setText(ycb::GetLongNameByID(QLatin1String(row.table), id));
        Edits[size_t(f)] = e;
        grid->addWidget(Labels[size_t(f)], f, 0);
        grid->addWidget(e, f, 1);
    }
    edtClient = Edits[bdClient];
    edtFreight = Edits[bdFreight];
    edtStock1 = Edits[bdStock1];
    edtPerson = Edits[bdPerson];
    edtBranch = Edits[bdBranch];
    edtAccount = Edits[bdAccount];
    edtStock2 = Edits[bdStock2];
    v->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    bbYes = new QPushButton(QStringLiteral("保存(&S)"), this);
    bbCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    buttons->addStretch(1);
    buttons->addWidget(bbYes);
    buttons->addWidget(bbCancel);
    v->addLayout(buttons);
    connect(bbYes, &QPushButton::clicked, this, [this] { bbYesClick(); });
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmEditBillDefaultConfig::PickField(TBillDefaultField field)
{
    const billdefaults::Row& row = billdefaults::kRows[field];
    ycb::TBaseArray picks;
    // A cancelled or empty pick leaves the former id and text as they were.
    if (!SelectBasic(QLatin1Char(row.kind), QLatin1Char('0'), QString(), QLatin1String(row.root), QString(), billType_, 0, picks)
        || picks.isEmpty())
        return;
    // The employee is queried last, only for the person of a prescription bill with option 201 on.
    // A refusal returns before Values or the edit change, so the former person stays.
    if (field == bdPerson && billdefaults::isPrescription(billType_) && SysOption(billdefaults::kPhysicianOption)
        && !billdefaults::isPhysician(picks.first().SelfID.trimmed())) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("处方单经手人必须为执业医师，请重新选择！"), QStringLiteral("myok"),
                        answer);
        return;
    }
    // Only the first pick counts. Id and text must change together, since the text alone is never
    // turned back into an id.
    Values.Ids[size_t(field)] = picks.first().SelfID.trimmed();
    Edits[size_t(field)]->setText(picks.first().LongName);
}

bool TfrmEditBillDefaultConfig::eventFilter(QObject* watched, QEvent* event)
{
    for (int f = 0; f < bdFieldCount; ++f) {
        if (watched != Edits[size_t(f)])
            continue;
        // The double-click is consumed so that the edit does not handle it as well, while a focus
        // loss still travels on to the base class and the edit.
        if (event->type() == QEvent::MouseButtonDblClick) {
            PickField(TBillDefaultField(f));
            return true;
        }
        // A blank edit clears its default; a typed name keeps the picked one.
        if (event->type() == QEvent::FocusOut && Edits[size_t(f)]->text().trimmed().isEmpty())
            Values.Ids[size_t(f)].clear();
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmEditBillDefaultConfig::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    edtClient->setFocus();
}

void TfrmEditBillDefaultConfig::bbYesClick()
{
    // The edit being left has not lost its focus yet.
    for (int f = 0; f < bdFieldCount; ++f)
        if (Edits[size_t(f)]->text().trimmed().isEmpty())
            Values.Ids[size_t(f)].clear();
    const QString section = BillDefaultSection(billType_);
    // Empty ids are written too; skipping them would leave an earlier default in the ini after the
    // user cleared it.
    for (int f = 0; f < bdFieldCount; ++f)
        WriteClientIni(BillDefaultKey(TBillDefaultField(f)), Values.Ids[size_t(f)], section);
    Saved = true;
    accept();
}

bool EditBillDefaultConfig(int billType)
{
    TfrmEditBillDefaultConfig dlg(billType);
    ExecModal(dlg);
    // Saved is set only after the ini writes, so closing or cancelling the dialog returns false.
    return dlg.Saved;
}
