// The accounting subject dialog "基本信息--会计科目录入框". The code rule (a child's code is its
// parent's and two digits), the system subjects and when an opening balance may change are the
// server's; the dialog shows its refusals.
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/lookup/Pinyin.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/ClientDataSet.h"
#include "core/util/CodeUtils.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/EditDialogBase.h"
#include "masterdata/MasterCalls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kCashSubject = QStringLiteral("0000100003");

class TfrmBasicInfoAccount : public TfrmMasterEditDialog {
public:
    TfrmBasicInfoAccount() : TfrmMasterEditDialog('A', QStringLiteral("基本信息--会计科目录入框"))
    {
        EditFull = AddEdit(QStringLiteral("EditFull"), QStringLiteral("科目全名"), 100);
        EditCode = AddEdit(QStringLiteral("EditCode"), QStringLiteral("科目编号"), 50);
        EditName = AddEdit(QStringLiteral("EditName"), QStringLiteral("科目简名"), 30);
        EditBopomofo = AddEdit(QStringLiteral("EditBopomofo"), QStringLiteral("拼音编码"), 30);
        edtInitValue = AddNumberEdit(QStringLiteral("edtInitValue"), QStringLiteral("期初余额"), 26, true);
        edtInitValue->setText(QStringLiteral("0"));
        cbxForRetail = new QCheckBox(QStringLiteral("零售可用"), this);
        cbxForRetail->setObjectName(QStringLiteral("cbxForRetail"));
        AddField(QString(), cbxForRetail);
        EditMemo = new QPlainTextEdit(this);
        EditMemo->setObjectName(QStringLiteral("EditMemo"));
        AddField(QStringLiteral("备注"), EditMemo, 2);
        // Leaving the full name rewrites pinyin and short name.
        connect(EditFull, &QLineEdit::editingFinished, this, [this] {
            EditBopomofo->setText(ycb::GetPinYinCode(EditFull->text()));
            EditName->setText(ShortNameOf(EditFull->text()));
        });
    }

    bool Open()
    {
        if (Operation == 'F') {
            SelfID = QStringLiteral("00000");
            ParentID = SelfID;
        } else if (Operation != 'A' || CopyFlag != 0) {
            if (!LoadRecord() || (Operation == 'S' && !ClassifyAllowed()))
                return false;
            if (Operation == 'R') {
                for (QLineEdit* e : {EditFull, EditCode, EditName, EditBopomofo, edtInitValue})
                    e->setReadOnly(true);
                EditMemo->setReadOnly(true);
                cbxForRetail->setEnabled(false);
                Ok_Button->setEnabled(false);
            }
            if (Operation == 'M')
                ModifyFlag = 1;
        }
        PositionID = Operation == 'A' ? ParentID : SelfID;
        const QString top = PositionID.left(5);
        if (top == ycb::SystemAccountID(QStringLiteral("ACCOUNT_ROOT_INCOME_ID"))
            || top == ycb::SystemAccountID(QStringLiteral("ACCOUNT_ROOT_OUTLAY_ID")) || !IsOpeningPending())
            edtInitValue->setEnabled(false);
        bool retail = false;
        for (const char* key : {"ACCOUNT_CASH_MONEY_ID", "ACCOUNT_CASH_BANK_ID", "ACCOUNT_PREPARE_RECEIVE_ID"}) {
            const QString id = ycb::SystemAccountID(QLatin1String(key));
            retail = retail || (!id.isEmpty() && PositionID.startsWith(id));
        }
        cbxForRetail->setVisible(retail);
        if (SelfID == kCashSubject) {
            cbxForRetail->setChecked(true);
            cbxForRetail->setEnabled(false);
        }
        EditFull->setFocus();
        return true;
    }

    bool GetRowValue(bool hidden, int column, QString& text) const
    {
        if (hidden)
            return LinkValue(column, text);
        switch (column) {
        case 1: text = EditCode->text(); return true;
        case 2: text = EditFull->text(); return true;
        case 3: text = EditName->text(); return true;
        case 4: text = EditMemo->toPlainText(); return true;
        default: return false;
        }
    }

    QString PositionID;

protected:
    bool SaveRecord() override
    {
        if (RemoveSpaces(EditName->text()).isEmpty())
            EditName->setText(ShortNameOf(EditFull->text()));
        if (IsBlank(EditFull->text())) {
            Warn(QStringLiteral("警告！"), QStringLiteral("会计科目全名不能为空！"));
            EditFull->setFocus();
            return false;
        }
        const int code = SrvSaveBasicRecord(
            1003,
            {GetUserID(), GetCompanyID(), AppInfo().IndustryCode, ModifyFlag, PositionID, QStringLiteral("AAAAAAC"),
             EditFull->text(), EditName->text(), EditCode->text(), EditMemo->toPlainText(), ParseFloat(edtInitValue->text()),
             EditBopomofo->text(), cbxForRetail->isChecked() ? 1 : 0, RowNo, 0, 0},
            NewID);
        static const QHash<int, QString> messages{
            {-8, QStringLiteral("此记录已经过账，不能再分类！")},
            {-7, QStringLiteral("系统的会计科目，不能分类！")},
            {-6, QStringLiteral("请输入正确的会计科目编号！\r编号必须继承父类，并且比父类编号长两位！")},
            {-5, QStringLiteral("不能添加系统的会计科目！")},
            {-4, QStringLiteral("编号不能为空或相同或全名不能相同！")},
            {-3, QStringLiteral("父亲ID号不存在！")},
            {-2, QStringLiteral("此记录还有金额或草稿中有数据,不能再分类！")},
            {-1, QStringLiteral("数据库操作失败！")}};
        // The mobile-app push of a new subject follows the synchronisation, which this program does
        // not run yet.
        return FinishSave(code, messages, [this](bool h, int c, QString& t) { return GetRowValue(h, c, t); });
    }

private:
    bool LoadRecord()
    {
        if (!LoadBasicInfoRecord('A', SelfID, m_data))
            return false;
        auto field = [this](const char* name) {
            TField* f = m_data.FindField(QLatin1String(name));
            return f ? f->AsString() : QString();
        };
        EditFull->setText(field("LongName"));
        EditCode->setText(Operation == 'A' ? IncrementCode(GetMaxChildCode(QStringLiteral("AAAAAAC"), ParentID))
                                           : field("CodeName"));
        if (Operation != 'A')
            EditBopomofo->setText(field("Bopomofo"));
        EditName->setText(Operation == 'A' && CopyFlag == 1 ? QString() : field("ShortName"));
        edtInitValue->setText(Operation == 'A' || Operation == 'S' ? QStringLiteral("0") : field("SumTo00"));
        cbxForRetail->setChecked(field("ForRetail").toInt() == 1);
        EditMemo->setPlainText(field("Memo"));
        return true;
    }

    // A system subject, or one with an opening or current balance, stays a leaf.
    bool ClassifyAllowed()
    {
        auto number = [this](const char* name) {
            TField* f = m_data.FindField(QLatin1String(name));
            return f ? f->AsFloat() : 0.0;
        };
        if (number("SumTo00") != 0 || number("SumTo") != 0 || number("SYSROW") != 0) {
            Warn(QStringLiteral("提示信息"), QStringLiteral("科目为系统会计科目或还有余额，不能分类！"));
            return false;
        }
        return true;
    }

    QLineEdit *EditFull, *EditCode, *EditName, *EditBopomofo, *edtInitValue;
    QCheckBox* cbxForRetail;
    QPlainTextEdit* EditMemo;
    TClientDataSet m_data;
};

} // namespace

bool EditBasicInfoAccount(const QString& selfId, int copyFlag, QChar op, int rowNo, const TRecordSavedEvent& onSaved,
                          QString& newId)
{
    TfrmBasicInfoAccount dialog;
    dialog.SetOpening(selfId, copyFlag, op, rowNo, onSaved);
    newId.clear();
    if (!dialog.Open())
        return false;
    const bool saved = dialog.Run();
    newId = saved ? dialog.NewID : QString();
    return saved;
}
