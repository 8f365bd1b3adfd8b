// The branch-company dialog "基本信息－分公司录入框", opened by the simple kinds' loader with the
// company it found.
#include "core/login/LoginContext.h"
#include "core/lookup/Pinyin.h"
#include "core/server/ClientDataSet.h"
#include "core/util/CodeUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/EditDialogBase.h"
#include "masterdata/MasterCalls.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The company's text fields: control, label, column, limit (0: none).
const TextField kCompanyFields[] = {
    {"EditLongName", "分公司全名", "LongName", 100}, {"EditCodeName", "分公司编号", "CodeName", 50},
    {"EditName", "分公司简名", "ShortName", 38},     {"EditBopomofo", "拼音编码", "Bopomofo", 30},
    {"EditLinkMan", "联 系 人", "Linkman", 0},       {"EditPhone", "联系电话 ", "Telephone", 0},
    {"EditMovePhone", "移动电话", "MovePhone", 0},   {"EditPostCode", "邮    编 ", "PostalCode", 0},
    {"EditEmail", "邮    箱 ", "EMail", 0},          {"EditHttp", "主    页 ", "HTTP", 0},
    {"EditFax", "传    真 ", "Faxes", 0},            {"EditTax", "税　　号", "TAXNUMBER", 50},
    {"BankEdit", "开户行及账号", "BankAcount", 50},  {"EditAddress", "分公司地址 ", "Address", 200},
};

// Edits one branch company, from the record found in the caller's data set to the save call.
// EditBasicInfoCompany sets Operation, CopyFlag and RowNo first, because Open decides by them
// which ID to work on and whether to load the record. Operation is 'F' for a first entry, 'A' for
// an add, 'M' for a change and 'R' for viewing. The text controls live in m_edits under their
// column names, which loading, saving and the name proposals all use. SaveRecord checks the names
// and sends the fields, and the new ID goes back through NewID.
class TfrmBasicInfoCompany : public TfrmMasterEditDialog {
public:
    TfrmBasicInfoCompany() : TfrmMasterEditDialog('G', QStringLiteral("基本信息－分公司录入框"))
    {
        for (const TextField& f : kCompanyFields)
            m_edits.insert(QLatin1String(f.column),
                           AddEdit(QLatin1String(f.control), QString::fromUtf8(f.caption), f.maxLength));
        EditMemo = new QPlainTextEdit(this);
        EditMemo->setObjectName(QStringLiteral("EditMemo"));
        AddField(QStringLiteral("备    注 "), EditMemo, 2);
        QLineEdit* name = edit("LongName");
        // Fires on Enter and on leaving the field, and replaces both texts whatever they held. A
        // short name or code typed by hand therefore has to be entered after the full name.
        connect(name, &QLineEdit::editingFinished, this, [this, name] {
            edit("Bopomofo")->setText(ycb::GetPinYinCode(name->text()));
            edit("ShortName")->setText(ShortNameOf(name->text()));
        });
    }

    // Gives nullptr for a column that is not in kCompanyFields, and the callers use the result
    // unchecked, so the spelling must match that table exactly.
    QLineEdit* edit(const char* column) const { return m_edits.value(QLatin1String(column)); }

    // The working ID is the record's ParentID for an add, its SelfID otherwise, "00000" for a
    // first entry; false when there is no record to open on.
    bool Open(TClientDataSet& ds, int recNo)
    {
        // Comes before the data set check because a first entry has no record to stand on.
        if (Operation == 'F') {
            WorkingID = QStringLiteral("00000");
            return true;
        }
        // Record numbers count from 1: with three records, 1 to 3 are accepted, while 0 and 4 make
        // the dialog fail to open.
        if (!ds.Active() || recNo < 1 || recNo > ds.RecordCount())
            return false;
        ds.SetRecNo(recNo);
        WorkingID = ds.FieldByName(Operation == 'A' ? QStringLiteral("ParentID") : QStringLiteral("SelfID")).AsString();
        // A plain add needs only the parent's ID and leaves the fields blank. An add with another
        // CopyFlag goes on and takes its values from the record.
        if (Operation == 'A' && CopyFlag == 0)
            return true;
        LoadCompanyRecord(ds);
        if (Operation == 'R') {
            for (QLineEdit* e : m_edits)
                e->setReadOnly(e != edit("Bopomofo"));
            EditMemo->setReadOnly(true);
            Ok_Button->setEnabled(false);
        }
        // Goes to the server as the third argument of the save; the other operations leave the
        // flag as the base class set it.
        if (Operation == 'M')
            ModifyFlag = 1;
        return true;
    }

    QString WorkingID;

protected:
    bool SaveRecord() override
    {
        QLineEdit* name = edit("LongName");
        // Trimmed first, so the reserved name is also caught with spaces before or after it.
        if (name->text().trimmed() == QStringLiteral("总公司")) {
            Warn(QStringLiteral("警告！"), QStringLiteral("全名不能为总公司!"));
            name->setFocus();
            return false;
        }
        // A short name made up only of spaces counts as missing and is derived from the full name,
        // which also covers the one LoadCompanyRecord cleared for a copy.
        if (RemoveSpaces(edit("ShortName")->text()).isEmpty())
            edit("ShortName")->setText(ShortNameOf(name->text()));
        if (IsBlank(name->text())) {
            Warn(QStringLiteral("警告！"), QStringLiteral("全名不能为空!"));
            name->setFocus();
            return false;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        auto t = [this](const char* column) { return edit(column)->text(); };
        // The 22 arguments go by position, in an order that differs from kCompanyFields. The blank
        // text after TAXNUMBER holds the 16th place; without it BankAcount and all that follows
        // would move up by one.
        const int code = SrvSaveBasicRecord(
            1276,
            {GetUserID(), GetCompanyID(), ModifyFlag, WorkingID, QStringLiteral("AAAAACD"), t("LongName"), t("ShortName"),
             t("CodeName"), t("Linkman"), t("Telephone"), t("MovePhone"), t("PostalCode"), t("EMail"), t("Faxes"),
             t("TAXNUMBER"), QString(), t("BankAcount"), t("HTTP"), t("Address"), EditMemo->toPlainText(), t("Bopomofo"),
             RowNo},
            NewID);
        // Restored before the result is reported, so that the wait cursor covers only the server
        // call.
        QApplication::restoreOverrideCursor();
        static const QHash<int, QString> messages{
            {-8, QStringLiteral("此记录已经过账，不能再分类！")},
            {-4, QStringLiteral("编号不能为空或相同或全名不能相同！")},
            {-3, QStringLiteral("父亲ID号不存在！")},
            {-2, QStringLiteral("此记录还有库存商品或草稿中有数据,不能再分类！")},
            {-1, QStringLiteral("数据库操作失败！")}};
        return ReportSaveResult(code, messages);
    }

private:
    // Fills each control from the column that is its key in m_edits; a column the data set lacks
    // gives an empty text instead of an error.
    void LoadCompanyRecord(TClientDataSet& ds)
    {
        auto field = [&ds](const QString& column) {
            TField* f = ds.FindField(column);
            return f ? f->AsString() : QString();
        };
        for (auto it = m_edits.begin(); it != m_edits.end(); ++it)
            it.value()->setText(field(it.key()));
        // Must follow the loop above, which has just put the copied record's own code, pinyin and
        // short name into the fields.
        if (Operation == 'A') {
            // The next code is taken from the children of "00000", whatever the WorkingID is.
            edit("CodeName")->setText(IncrementCode(GetMaxChildCode(QStringLiteral("AAAAACD"), QStringLiteral("00000"))));
            edit("Bopomofo")->clear();
            if (CopyFlag == 1)
                edit("ShortName")->clear();
        }
        EditMemo->setPlainText(field(QStringLiteral("Memo")));
    }

    QHash<QString, QLineEdit*> m_edits;
    QPlainTextEdit* EditMemo;
};

} // namespace

// Returns false both when there is no record to open on and when the dialog ends without a save;
// newId is empty in either case, since it is cleared before Open.
bool EditBasicInfoCompany(int found, int copyFlag, QChar op, TClientDataSet& dataSet, int rowNo, QString& newId)
{
    TfrmBasicInfoCompany dialog;
    dialog.Operation = op;
    dialog.CopyFlag = copyFlag;
    dialog.RowNo = rowNo;
    newId.clear();
    if (!dialog.Open(dataSet, found))
        return false;
    const bool saved = dialog.Run();
    newId = saved ? dialog.NewID : QString();
    return saved;
}
