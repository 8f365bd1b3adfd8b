// The warehouse dialog "基本信息--仓库录入框".
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/lookup/Pinyin.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/CodeUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/EditDialogBase.h"
#include "masterdata/PickerField.h"
#include "masterdata/MasterCalls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The constructor builds the fields, Open fills them for the Operation that SetOpening stored, and
// SaveRecord sends them to the server. 'F' loads nothing, 'A' adds under ParentID (a copy when
// CopyFlag is not 0), and 'R' shows the record SelfID without letting it be saved.
class TfrmBasicInfoStock : public TfrmMasterEditDialog {
public:
    TfrmBasicInfoStock() : TfrmMasterEditDialog('K', QStringLiteral("基本信息--仓库录入框"))
    {
        EditFull = AddEdit(QStringLiteral("EditFull"), QStringLiteral("仓库全名"), 100);
        EditCode = AddEdit(QStringLiteral("EditCode"), QStringLiteral("仓库编号"), 50);
        EditName = AddEdit(QStringLiteral("EditName"), QStringLiteral("仓库简称"), 30);
        EditBopomofo = AddEdit(QStringLiteral("EditBopomofo"), QStringLiteral("拼音编码"), 30);
        cbxUnitType = new QComboBox(this);
        cbxUnitType->setObjectName(QStringLiteral("cbxUnitType"));
        cbxUnitType->addItems({QStringLiteral("总部仓库"), QStringLiteral("门店仓库")});
        AddField(QStringLiteral("仓库类型"), cbxUnitType);
        cbxForRetail = new QCheckBox(QStringLiteral("零售可用"), this);
        cbxForRetail->setObjectName(QStringLiteral("cbxForRetail"));
        AddField(QString(), cbxForRetail);
        edtLicenceNumber = AddEdit(QStringLiteral("edtLicenceNumber"), QStringLiteral("许可证号"), 30);
        edtLocationArea = AddEdit(QStringLiteral("edtLocationArea"), QStringLiteral("仓库位置"), 30);
        edtBranchName = AddEdit(QStringLiteral("edtBranchName"), QStringLiteral("所属部门"), 100);
        EditMemo = new QPlainTextEdit(this);
        EditMemo->setObjectName(QStringLiteral("EditMemo"));
        AddField(QStringLiteral("备注"), EditMemo, 2);
        QAction* pick = edtBranchName->addAction(QIcon(), QLineEdit::TrailingPosition);
        // Shared by the button and by Enter on a typed name, which differ only in the mode handed
        // to the picker. Id and name change together and only after a choice, so a cancelled
        // picker leaves the old department in place.
        const auto choose = [this](QChar mode) {
            QString id, name;
            if (SelectBasicRecord('D', mode, edtBranchName->text(), 0, id, name)) {
                m_branchId = id;
                edtBranchName->setText(name);
            }
        };
        connect(pick, &QAction::triggered, this, [choose] { choose(QLatin1Char('0')); });
        PickTypedOnEnter(edtBranchName, [choose](const QString&) { choose(kNameTyped); });
        connect(edtBranchName, &QLineEdit::editingFinished, this, [this] {
            // SaveRecord sends m_branchId and not the shown name, so emptying the field has to
            // drop the id too, or the warehouse would stay in its old department.
            if (edtBranchName->text().isEmpty())
                m_branchId.clear();
        });
        // Leaving the full name rewrites pinyin and short name.
        connect(EditFull, &QLineEdit::editingFinished, this, [this] {
            // Both are overwritten even when they were typed by hand. setText does not emit
            // editingFinished, so LoadRecord can fill the full name without losing the stored
            // short name and pinyin.
            EditBopomofo->setText(ycb::GetPinYinCode(EditFull->text()));
            EditName->setText(ShortNameOf(EditFull->text()));
        });
    }

    bool Open()
    {
        if (Operation != 'F') {
            if (!LoadRecord())
                return false;
            if (Operation == 'R') {
                for (QLineEdit* e : {EditFull, EditCode, EditName, edtBranchName})
                    e->setReadOnly(true);
                EditMemo->setReadOnly(true);
                cbxForRetail->setEnabled(false);
                Ok_Button->setEnabled(false);
            }
            if (Operation == 'M')
                ModifyFlag = 1;
        }
        if (Operation == 'F' || (Operation == 'A' && CopyFlag == 0)) {
            // Until one warehouse serves the till a new one does: a new set's till sells at once.
            TClientDataSet retail;
            // The box is ticked only when the count was read and is 0: a failed query, or a retail
            // warehouse already there, leaves it clear. A copied warehouse skips this and keeps
            // the ForRetail value of its source.
            cbxForRetail->setChecked(PrepareSQLInto(retail, QStringLiteral("Select Count(*) As N From AAAAAEO Where ForRetail <> 0 "
                                                                           "And deleted = 0 And SelfID <> '00000'")) >= 0
                                     && retail.RecordCount() == 1 && FieldText(retail, "N").toInt() == 0);
        }
        EditFull->setFocus();
        return true;
    }

    bool GetRowValue(bool hidden, int column, QString& text) const
    {
        // Hidden columns are answered by LinkValue. For the visible ones, false leaves text
        // untouched and tells the caller that the dialog has no value for that column, as for
        // column 3.
        if (hidden)
            return LinkValue(column, text);
        switch (column) {
        case 1: text = EditCode->text(); return true;
        case 2: text = EditFull->text(); return true;
        case 4: text = EditName->text(); return true;
        case 5: text = cbxUnitType->currentText(); return true;
        case 6: text = EditMemo->toPlainText(); return true;
        default: return false;
        }
    }

protected:
    bool SaveRecord() override
    {
        // A new warehouse is placed by its parent's id; the other operations pass the record's own
        // id.
        const QString position = Operation == 'A' ? ParentID : SelfID;
        if (!CheckNames(EditFull, EditName, QStringLiteral("全部仓库"), QStringLiteral("全名不能为空!")))
            return false;
        // The values go by position, so their order must not change. The type goes out as list
        // index plus 1: 总部仓库 is 1 and 门店仓库 is 2, which LoadRecord turns back by subtracting 1.
        const int code = SrvSaveBasicRecord(
            1005,
            {GetUserID(), GetCompanyID(), AppInfo().IndustryCode, ModifyFlag, position, QStringLiteral("AAAAAEO"),
             EditFull->text(), EditName->text(), EditCode->text(), cbxUnitType->currentIndex() + 1,
             edtLicenceNumber->text(), edtLocationArea->text(), EditMemo->toPlainText(), EditBopomofo->text(), m_branchId,
             cbxForRetail->isChecked() ? 1 : 0, RowNo},
            NewID);
        static const QHash<int, QString> messages{
            {-8, QStringLiteral("此记录已经过账，不能再分类！")},
            {-4, QStringLiteral("编号不能为空或相同或全名不能相同！")},
            {-3, QStringLiteral("父亲ID号不存在！")},
            {-2, QStringLiteral("此记录还有库存商品或草稿中有数据,不能再分类！")},
            {-1, QStringLiteral("数据库操作失败！")}};
        return FinishSave(code, messages, [this](bool h, int c, QString& t) { return GetRowValue(h, c, t); });
    }

private:
    // Also runs when adding: a plain add takes at most a suggested code from here, while a copy
    // takes the fields as well.
    bool LoadRecord()
    {
        TClientDataSet& ds = m_data;
        if (!LoadBasicInfoRecord('K', SelfID, ds))
            return false;
        auto field = [&ds](const char* name) {
            TField* f = ds.FindField(QLatin1String(name));
            return f ? f->AsString() : QString();
        };
        QString code = field("CodeName");
        // The new code follows the highest one among the parent's children, not the code of the
        // record just loaded.
        if (Operation == 'A')
            code = IncrementCode(GetMaxChildCode(QStringLiteral("AAAAAEO"), ParentID));
        // Option 166 matters only for a plain add, which returns right below; in the other cases
        // the code is set again whatever the option says.
        if (SysOption(166))
            EditCode->setText(code);
        if (Operation == 'A' && CopyFlag == 0)
            return true;
        EditCode->setText(code);
        EditFull->setText(field("LongName"));
        // A copy leaves the pinyin empty and, with CopyFlag 1, the short name as well; both are
        // derived again once the full name field is left.
        if (Operation != 'A')
            EditBopomofo->setText(field("Bopomofo"));
        EditName->setText(Operation == 'A' && CopyFlag == 1 ? QString() : field("ShortName"));
        // An empty or zero StockType gives -1, which clamp raises to the first entry; 2 gives
        // index 1, and so would any larger number.
        cbxUnitType->setCurrentIndex(std::clamp(field("StockType").toInt() - 1, 0, 1));
        cbxForRetail->setChecked(field("ForRetail") == QLatin1String("1"));
        edtLicenceNumber->setText(field("LicenceNumber"));
        edtLocationArea->setText(field("LocationArea"));
        m_branchId = field("BranchID");
        edtBranchName->setText(field("BranchName"));
        EditMemo->setPlainText(field("Memo"));
        return true;
    }

    QLineEdit *EditFull, *EditCode, *EditName, *EditBopomofo, *edtLicenceNumber, *edtLocationArea, *edtBranchName;
    QComboBox* cbxUnitType;
    QCheckBox* cbxForRetail;
    QPlainTextEdit* EditMemo;
    QString m_branchId;
    TClientDataSet m_data;
};

} // namespace

bool EditBasicInfoStock(const QString& selfId, int copyFlag, QChar op, int rowNo, const TRecordSavedEvent& onSaved,
                        QString& newId)
{
    TfrmBasicInfoStock dialog;
    dialog.SetOpening(selfId, copyFlag, op, rowNo, onSaved);
    if (!dialog.Open())
        return false;
    const bool saved = dialog.Run();
    // newId is the saved id, or empty when the dialog ended without saving; if Open failed, the
    // caller's newId was left as it was.
    newId = saved ? dialog.NewID : QString();
    return saved;
}
