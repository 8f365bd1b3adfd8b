// The CRM customer dialog "分类客户编辑" and the carrier dialog "基本信息--运输单位录入框": both keep
// a contact record with an area, and the customer two off-book amounts.
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/Pinyin.h"
#include "core/server/ClientDataSet.h"
#include "core/util/CodeUtils.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/EditDialogBase.h"
#include "masterdata/MasterCalls.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// A field of the page: control, caption, column, argument position of the save (1-based), the
// list column GetRowValue answers it for (0: none) and its length.
struct ContactField {
    const char* control;
    const char* caption;
    const char* column;
    int arg;
    int listColumn;
    // A positive value is the text limit; a negative one is a Special and selects another control
    // or another way of saving.
    int maxLength;
};

// Kept in maxLength, where negative values cannot be mistaken for a length. kArea shows a name but
// saves an ID, kMemo uses the multi-line control, and kAmount is a number field saved as a double.
enum Special { kArea = -1, kMemo = -2, kAmount = -3 };

struct ContactKind {
    QChar kind;
    const char* caption;
    const char* table;
    const char* reservedName; // the tree's root name, never a record's
    int method;
    int argCount;             // before the var new SelfID and the result
    // Counted from 1 like ContactField::arg, so 25 means args[24].
    int rowNoArg;
    int ownerArg;             // 0: none
    QList<ContactField> fields;
};

// The argument positions must fill the list without gaps: 1 to 5 are set in SaveRecord, the 19
// fields take 6 to 24, RowNo 25 and the owner 26, which makes argCount 26. A new field means
// moving these numbers together. The static object lives until the program ends, so the dialog can
// hold a reference to it.
const ContactKind& crmKind()
{
    static const ContactKind k{
        'C', "分类客户编辑", "AAAAACG", "往来单位", 1241, 26, 25, 26,
        {{"CodeNameEdit", "单位编号", "CodeName", 8, 1, 50},
         {"LongNameEdit", "单位全名", "LongName", 6, 2, 100},
         {"NameEdit", "单位简名", "ShortName", 7, 4, 38},
         {"EditBopomofo", "拼音编码", "Bopomofo", 22, 0, 30},
         {"AreaEdit", "地　　区", "AreaName", 23, 13, kArea},
         {"AddressEdit", "单位地址", "Address", 11, 12, 200},
         {"TelEdit", "单位电话", "Telephone", 9, 5, 50},
         {"MovePhoneEdit", "移动电话", "MovePhone", 10, 6, 50},
         {"FaxEdit", "传 真 号", "Faxes", 24, 7, 50},
         {"PostCodeEdit", "单位邮编", "PostalCode", 12, 9, 50},
         {"PersonEdit", "联 系 人", "Linkman", 13, 8, 50},
         {"TaxEdit", "税　　号", "TAXNUMBER", 14, 10, 50},
         {"BankEdit", "开户行及账号", "BankAcount", 15, 11, 100},
         {"edtQQNumber", "联系人QQ", "QQNumber", 16, 0, 50},
         {"edtEMail", "电子邮件", "EMail", 17, 0, 50},
         {"edtHttp", "主　　页", "HTTP", 18, 0, 50},
         {"ArSumToEdit", "账外应收款(元)", "ReceiveSumTo", 19, 14, kAmount},
         {"ApSumToEdit", "账外应付款(元)", "PayableSumTo", 20, 15, kAmount},
         {"CommentMemo", "备　　注", "Memo", 21, 16, kMemo}}};
    return k;
}

// Here 5 fixed arguments, 16 fields at 6 to 21 and RowNo at 22 make up argCount. There are no
// kAmount fields, so hasAmounts() is false and every step about amounts is skipped; ownerArg 0
// leaves the owner out.
const ContactKind& freightKind()
{
    static const ContactKind k{
        'F', "基本信息--运输单位录入框", "AAAAACL", "运输单位", 1239, 22, 22, 0,
        {{"CodeNameEdit", "单位编号", "CodeName", 8, 1, 50},
         {"LongNameEdit", "单位全名", "LongName", 6, 2, 100},
         {"NameEdit", "单位简名", "ShortName", 7, 4, 38},
         {"EditBopomofo", "拼音编码", "Bopomofo", 20, 0, 30},
         {"edtBaseType", "单位类型", "BaseType", 9, 5, 30},
         {"AreaEdit", "地　　区", "AreaName", 18, 13, kArea},
         {"AddressEdit", "单位地址", "Address", 12, 6, 200},
         {"TelEdit", "单位电话", "Telephone", 10, 7, 50},
         {"MovePhoneEdit", "移动电话", "MovePhone", 11, 8, 50},
         {"FaxEdit", "传 真 号", "Faxes", 19, 9, 50},
         {"PostCodeEdit", "单位邮编", "PostalCode", 13, 11, 50},
         {"PersonEdit", "联 系 人", "Linkman", 14, 10, 50},
         {"BankEdit", "开户行及账号", "BankAcount", 15, 12, 100},
         {"edtEMail", "电子邮件", "EMail", 16, 0, 50},
         {"edtHttp", "主　　页", "HTTP", 17, 0, 50},
         {"CommentMemo", "备　　注", "Memo", 21, 14, kMemo}}};
    return k;
}

// One dialog for both kinds, driven by its ContactKind: the constructor builds the controls from
// the field list, and LoadRecord, GetRowValue and SaveRecord go by the same descriptions.
// SetOpening must come before Open, which reads the operation and copy flag to decide on loading
// and locking. The area is held twice, as the name in AreaEdit and as the ID in m_areaId, and only
// the ID is saved.
class TfrmBasicInfoContact : public TfrmMasterEditDialog {
public:
    explicit TfrmBasicInfoContact(const ContactKind& spec)
        : TfrmMasterEditDialog(spec.kind, QString::fromUtf8(spec.caption)), m_spec(spec)
    {
        for (const ContactField& f : spec.fields) {
            const QString name = QLatin1String(f.control), caption = QString::fromUtf8(f.caption);
            if (f.maxLength == kMemo) {
                CommentMemo = new QPlainTextEdit(this);
                CommentMemo->setObjectName(name);
                CommentMemo->setMaximumHeight(60);
                AddField(caption, CommentMemo, 2);
                // The memo never enters m_edits, which holds line edits only, so loading, saving
                // and view mode each treat it separately.
                continue;
            }
            QLineEdit* e = f.maxLength == kAmount ? AddNumberEdit(name, caption, 14, true)
                                                  : AddEdit(name, caption, f.maxLength == kArea ? 100 : f.maxLength);
            if (f.maxLength == kAmount)
                e->setText(QStringLiteral("0"));
            m_edits.insert(QLatin1String(f.column), e);
        }
        AreaEdit = edit("AreaName");
        QAction* pick = AreaEdit->addAction(QIcon(), QLineEdit::TrailingPosition);
        pick->setObjectName(QStringLiteral("AreaEditButton"));
        connect(pick, &QAction::triggered, this, [this] { pickArea('0'); });
        AreaEdit->installEventFilter(this);
        // Emptying the name must drop the ID as well, or the save would still send the area picked
        // before.
        connect(AreaEdit, &QLineEdit::editingFinished, this, [this] {
            if (AreaEdit->text().isEmpty())
                m_areaId.clear();
        });
        // Typing into the full name marks it; leaving it then proposes pinyin and short name.
        QLineEdit* longName = edit("LongName");
        // textEdited reports typing but not setText, so filling the field in LoadRecord does not
        // mark it.
        connect(longName, &QLineEdit::textEdited, this, [this] { m_typedName = true; });
        connect(longName, &QLineEdit::editingFinished, this, [this, longName] {
            // Passing through the field without typing keeps a short name or pinyin code that was
            // loaded or corrected by hand.
            if (!m_typedName)
                return;
            m_typedName = false;
            edit("Bopomofo")->setText(ycb::GetPinYinCode(longName->text()));
            edit("ShortName")->setText(ShortNameOf(longName->text()));
        });
    }

    // A first entry skips locking and loading altogether. Otherwise the amounts are locked unless
    // the opening is pending, and the record is loaded except for a plain add, whose code
    // therefore stays blank. False means that the record could not be loaded.
    bool Open()
    {
        if (Operation != 'F') {
            if (hasAmounts() && !IsOpeningPending())
                setAmountsEditable(false);
            if (!(Operation == 'A' && CopyFlag == 0) && !LoadRecord())
                return false;
            if (Operation == 'R')
                SetViewOnly();
            if (Operation == 'M')
                ModifyFlag = 1;
        }
        edit("LongName")->setFocus();
        return true;
    }

    // Answers a list column with the text now in the dialog, so a list row can be filled without
    // reading the record again. For the customer, column 4 gives the short name, while column 3
    // belongs to no field and returns false. Hidden values are left to LinkValue.
    bool GetRowValue(bool hidden, int column, QString& text) const
    {
        if (hidden)
            return LinkValue(column, text);
        for (const ContactField& f : m_spec.fields) {
            // 0 marks a field without a list column; without the second test, asking for column 0
            // would return the pinyin code, the first field so marked.
            if (f.listColumn != column || column == 0)
                continue;
            text = f.maxLength == kMemo ? CommentMemo->toPlainText() : edit(f.column)->text();
            return true;
        }
        return false;
    }

protected:
    // Opens the area selection from AreaEdit, unless it is read-only. The double-click is consumed
    // here, while Enter goes on to the base filter after the selection closes.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == AreaEdit && !AreaEdit->isReadOnly()) {
            if (event->type() == QEvent::MouseButtonDblClick) {
                pickArea('0');
                return true;
            }
            if (event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter)
                    pickArea('2');
            }
        }
        return TfrmMasterEditDialog::eventFilter(watched, event);
    }

    // Checks names and amounts before anything is sent, then places each value by its argument
    // number. The first failed check returns false without calling the server.
    bool SaveRecord() override
    {
        QLineEdit* longName = edit("LongName");
        QLineEdit* shortName = edit("ShortName");
        if (!CheckNames(longName, shortName, QString::fromUtf8(m_spec.reservedName), QStringLiteral("全名不能为空！")))
            return false;
        if (hasAmounts()) {
            const double ar = ParseFloat(edit("ReceiveSumTo")->text()), ap = ParseFloat(edit("PayableSumTo")->text());
            // Amounts within the tolerance count as zero in the test for two balances: with a
            // tolerance of 0.005, 100 and 0.004 pass together, but 100 and 0.01 are refused. The
            // negative test does not use it.
            const double tol = SessionSettings().ZeroTolerance;
            if (ar < 0 || ap < 0) {
                Warn(QStringLiteral("错误"), QStringLiteral("[应收款]和[应付款]不能为负数！"), QStringLiteral("stop"));
                return false;
            }
            if (std::fabs(ar) > tol && std::fabs(ap) > tol) {
                Warn(QStringLiteral("错误"), QStringLiteral("[应收款]和[应付款]不能同时为非零值！"), QStringLiteral("stop"));
                return false;
            }
        }
        QVariantList args(m_spec.argCount);
        args[0] = GetUserID();
        args[1] = GetCompanyID();
        args[2] = ModifyFlag;
        // An add names the parent to file the record under; every other operation, a first entry
        // included, sends SelfID.
        args[3] = Operation == 'A' ? ParentID : SelfID;
        args[4] = QLatin1String(m_spec.table);
        for (const ContactField& f : m_spec.fields) {
            QVariant v;
            if (f.maxLength == kMemo)
                v = CommentMemo->toPlainText();
            else if (f.maxLength == kArea)
                v = m_areaId;
            else if (f.maxLength == kAmount)
                v = ParseFloat(edit(f.column)->text());
            else
                v = edit(f.column)->text();
            // Argument numbers count from 1 and the list from 0: CodeName with arg 8 lands in
            // args[7].
            args[f.arg - 1] = v;
        }
        args[m_spec.rowNoArg - 1] = RowNo;
        // The test keeps an ownerArg of 0 from addressing args[-1].
        if (m_spec.ownerArg > 0)
            args[m_spec.ownerArg - 1] = GetUserID();
        const int code = SrvSaveBasicRecord(m_spec.method, args, NewID);
        static const QHash<int, QString> messages{
            {-1, QStringLiteral("数据库操作失败！")},
            {-2, QStringLiteral("此记录还有应付款或草稿中有数据,不能再分类！")},
            {-3, QStringLiteral("父亲ID号不存在！")},
            {-4, QStringLiteral("编号不能为空或相同或全名不能相同！")},
            {-5, QStringLiteral("已经完成开账，不能修改应收应付！")},
            {-8, QStringLiteral("此记录已经过账，不能再分类！")}};
        return FinishSave(code, messages, [this](bool h, int c, QString& t) { return GetRowValue(h, c, t); });
    }

private:
    // True for the customer only, whose field list has the two amount columns.
    bool hasAmounts() const { return m_edits.contains(QStringLiteral("ReceiveSumTo")); }
    QLineEdit* edit(const char* column) const { return m_edits.value(QLatin1String(column)); }

    // Reads the record by SelfID, for a copy as well: the source is SelfID, while the new record
    // goes under ParentID.
    bool LoadRecord()
    {
        if (!LoadBasicInfoRecord(m_spec.kind, SelfID, m_data))
            return false;
        auto field = [this](const QString& name) {
            TField* f = m_data.FindField(name);
            return f ? f->AsString() : QString();
        };
        for (auto it = m_edits.begin(); it != m_edits.end(); ++it) {
            // The pinyin code is not copied; it is proposed once the user types a full name.
            if (Operation == 'A' && it.key() == QLatin1String("Bopomofo"))
                continue;
            QString v = field(it.key());
            // Fields with a validator are treated as numbers, so a missing value shows as 0
            // instead of blank.
            if (it.value()->validator() && v.isEmpty())
                v = QStringLiteral("0");
            it.value()->setText(v);
        }
        // The loop above restores only the area's name. Without its ID, saving an otherwise
        // unchanged record would send a blank area.
        m_areaId = field(QStringLiteral("AreaID"));
        CommentMemo->setPlainText(field(QStringLiteral("Memo")));
        // After the loop, so that the next free code under the parent replaces the one copied from
        // the source.
        if (Operation == 'A')
            edit("CodeName")->setText(IncrementCode(GetMaxChildCode(QLatin1String(m_spec.table), ParentID)));
        // A second lock besides the one in Open: the amounts are closed when Iniover is "1", and a
        // missing parameter counts as "0".
        if (hasAmounts() && GetSysParam(QStringLiteral("Iniover"), QStringLiteral("0")) == QLatin1String("1"))
            setAmountsEditable(false);
        return true;
    }

    void SetViewOnly()
    {
        for (QLineEdit* e : m_edits)
            e->setReadOnly(true);
        CommentMemo->setReadOnly(true);
        Ok_Button->setEnabled(false);
    }

    // Call it only when hasAmounts() is true; for the carrier edit() finds neither column and
    // returns nullptr.
    void setAmountsEditable(bool on)
    {
        for (const char* c : {"ReceiveSumTo", "PayableSumTo"}) {
            edit(c)->setEnabled(on);
            edit(c)->setReadOnly(!on);
        }
    }

    void pickArea(char mode)
    {
        QString id, name;
        // ID and name change together, and only when a record was chosen, so a cancelled selection
        // leaves the earlier area in place.
        if (SelectBasicRecord('Z', QLatin1Char(mode), AreaEdit->text(), 0, id, name)) {
            m_areaId = id;
            AreaEdit->setText(name);
        }
    }

    const ContactKind& m_spec;
    QHash<QString, QLineEdit*> m_edits;
    QLineEdit* AreaEdit = nullptr;
    QPlainTextEdit* CommentMemo = nullptr;
    QString m_areaId;
    TClientDataSet m_data;
    bool m_typedName = false;
};

class TfrmBasicInfoCRMClient : public TfrmBasicInfoContact {
public:
    TfrmBasicInfoCRMClient() : TfrmBasicInfoContact(crmKind()) { setObjectName(QStringLiteral("TfrmBasicInfoCRMClient")); }
};

class TfrmBasicInfoFreight : public TfrmBasicInfoContact {
public:
    TfrmBasicInfoFreight() : TfrmBasicInfoContact(freightKind()) { setObjectName(QStringLiteral("TfrmBasicInfoFreight")); }
};

// Shared by both kinds, which differ only in the dialog type. newId is written after the dialog
// has run, to the new ID or to empty when nothing was saved; if Open fails it keeps the caller's
// value.
template <class Dialog>
bool runContactDialog(const QString& selfId, int copyFlag, QChar op, const TRecordSavedEvent& onSaved, int rowNo,
                      QString& newId)
{
    Dialog dialog;
    dialog.SetOpening(selfId, copyFlag, op, rowNo, onSaved);
    if (!dialog.Open())
        return false;
    const bool saved = dialog.Run();
    newId = saved ? dialog.NewID : QString();
    return saved;
}

} // namespace

bool EditCRMClientInfo(const QString& selfId, int copyFlag, QChar op, const TRecordSavedEvent& onSaved, int rowNo,
                       QString& newId)
{
    return runContactDialog<TfrmBasicInfoCRMClient>(selfId, copyFlag, op, onSaved, rowNo, newId);
}

bool EditFreightInfo(const QString& selfId, int copyFlag, QChar op, const TRecordSavedEvent& onSaved, int rowNo,
                     QString& newId)
{
    return runContactDialog<TfrmBasicInfoFreight>(selfId, copyFlag, op, onSaved, rowNo, newId);
}
