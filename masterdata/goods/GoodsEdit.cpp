#include "masterdata/goods/GoodsEdit.h"

#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/lookup/Pinyin.h"
#include "core/server/ClientDataSet.h"
#include "core/util/CodeUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/EditDialogBase.h"
#include "masterdata/MasterCalls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class TfrmBasicInfoWare : public TfrmMasterEditDialog {
public:
    TfrmBasicInfoWare() : TfrmMasterEditDialog('P', QStringLiteral("基本信息--商品录入框"))
    {
        LongNameEdit = AddEdit(QStringLiteral("LongNameEdit"), QStringLiteral("商品全名"), 100);
        CodeEdit = AddEdit(QStringLiteral("CodeEdit"), QStringLiteral("商品编号"), 50);
        NameEdit = AddEdit(QStringLiteral("NameEdit"), QStringLiteral("商品简称"), 50);
        BopomofoEdit = AddEdit(QStringLiteral("BopomofoEdit"), QStringLiteral("拼音编码"), 30);
        StandardEdit = AddEdit(QStringLiteral("StandardEdit"), QStringLiteral("规格"), 100);
        TypeEdit = AddEdit(QStringLiteral("TypeEdit"), QStringLiteral("型号"), 100);
        BarCodeEdit = AddEdit(QStringLiteral("BarCodeEdit"), QStringLiteral("条码"), 50);
        AreaEdit = AddEdit(QStringLiteral("AreaEdit"), QStringLiteral("产地"), 100);
        CostModeBox = new QComboBox(this);
        CostModeBox->setObjectName(QStringLiteral("CostModeBox"));
        CostModeBox->addItems({QStringLiteral("移动加权平均"), QStringLiteral("先进先出"), QStringLiteral("后进先出"),
                               QStringLiteral("手工指定")});
        AddField(QStringLiteral("成本算法"), CostModeBox);
        MemoEdit = new QPlainTextEdit(this);
        MemoEdit->setObjectName(QStringLiteral("MemoEdit"));
        AddField(QStringLiteral("备注"), MemoEdit, 2);
        connect(LongNameEdit, &QLineEdit::editingFinished, this,
                [this] { BopomofoEdit->setText(ycb::GetPinYinCode(LongNameEdit->text())); });
    }

    bool Open()
    {
        if (Operation != 'F') {
            if (!LoadRecord())
                return false;
            if (Operation == 'R') {
                for (QLineEdit* e : {LongNameEdit, CodeEdit, NameEdit, StandardEdit, TypeEdit, BarCodeEdit, AreaEdit})
                    e->setReadOnly(true);
                MemoEdit->setReadOnly(true);
                CostModeBox->setEnabled(false);
                Ok_Button->setEnabled(false);
            }
            if (Operation == 'M')
                ModifyFlag = 1;
        }
        LongNameEdit->setFocus();
        return true;
    }

    bool GetRowValue(bool hidden, int column, QString& text) const
    {
        if (hidden)
            return LinkValue(column, text);
        switch (column) {
        case 1: text = CodeEdit->text(); return true;
        case 2: text = LongNameEdit->text(); return true;
        case 4: text = NameEdit->text(); return true;
        default: return false;
        }
    }

protected:
    bool CheckWareRecord()
    {
        if (RemoveSpaces(NameEdit->text()).isEmpty())
            NameEdit->setText(FirstChars(LongNameEdit->text(), 4));
        if (LongNameEdit->text().trimmed() == QStringLiteral("库存商品")) {
            Warn(QStringLiteral("警告！"), QStringLiteral("全名不能为库存商品!"));
            LongNameEdit->setFocus();
            return false;
        }
        if (IsBlank(LongNameEdit->text())) {
            Warn(QStringLiteral("警告！"), QStringLiteral("全名不能为空!"));
            LongNameEdit->setFocus();
            return false;
        }
        return true;
    }

    bool SaveRecord() override
    {
        const QString key = Operation == 'A' ? ParentID : SelfID;
        if (!CheckWareRecord())
            return false;
        const QVariantList args{
            GetUserID(), GetCompanyID(), AppInfo().IndustryCode, ModifyFlag, key, QStringLiteral("AAAAAFT"),
            LongNameEdit->text(), NameEdit->text(), CodeEdit->text(), StandardEdit->text(), TypeEdit->text(),
            m_loaded.value(QStringLiteral("EnglishName")), m_loaded.value(QStringLiteral("TrueCode")),
            m_loaded.value(QStringLiteral("CarType")), AreaEdit->text(), m_loaded.value(QStringLiteral("UnitID")),
            QStringLiteral("0"), m_loaded.value(QStringLiteral("BuyDiscount")).toDouble(),
            m_loaded.value(QStringLiteral("SaleDiscount")).toDouble(), 0, 0, 0, CostModeBox->currentIndex(),
            MemoEdit->toPlainText(), BopomofoEdit->text(), BarCodeEdit->text(), 0, 0, 0, 0, 0.0, QVariant(), RowNo, 0,
            0, 0, m_loaded.value(QStringLiteral("ClientID")), m_loaded.value(QStringLiteral("PositionID")), 0.0,
            QString(), 0, 0};
        const int code = SrvSaveBasicRecord(1002, args, NewID);
        static const QHash<int, QString> messages{
            {-1, QStringLiteral("数据库操作失败！")},
            {-2, QStringLiteral("此记录还有库存数量或草稿中有数据，不能再分类！")},
            {-3, QStringLiteral("父亲ID号不存在！")},
            {-4, QStringLiteral("编号不能为空或相同或全名不能相同！")},
            {-5, QStringLiteral("商品条码相同！")},
            {-8, QStringLiteral("此记录已经过账，不能再分类！")}};
        return FinishSave(code, messages, [this](bool h, int c, QString& t) { return GetRowValue(h, c, t); });
    }

private:
    bool LoadRecord()
    {
        TClientDataSet& ds = m_data;
        if (!LoadBasicInfoRecord('P', SelfID, ds))
            return false;
        auto field = [&ds](const char* name) {
            TField* f = ds.FindField(QLatin1String(name));
            return f ? f->AsString() : QString();
        };
        QString code = field("CodeName");
        if (Operation == 'A')
            code = IncrementCode(GetMaxChildCode(QStringLiteral("AAAAAFT"), ParentID));
        if (SysOption(166))
            CodeEdit->setText(code);
        if (Operation == 'A' && CopyFlag == 0)
            return true;
        // Values this dialog does not show go back as they came.
        for (const char* name : {"EnglishName", "TrueCode", "CarType", "UnitID", "BuyDiscount", "SaleDiscount",
                                 "ClientID", "PositionID"})
            m_loaded.insert(QLatin1String(name), field(name));
        CodeEdit->setText(code);
        LongNameEdit->setText(field("LongName"));
        NameEdit->setText(Operation == 'A' && CopyFlag == 1 ? QString() : field("ShortName"));
        if (Operation != 'A') {
            BopomofoEdit->setText(field("Bopomofo"));
            BarCodeEdit->setText(field("BarCode"));
        }
        StandardEdit->setText(field("Standard"));
        TypeEdit->setText(field("WareType"));
        AreaEdit->setText(field("ProducingArea"));
        CostModeBox->setCurrentIndex(std::clamp(field("CostingMode").toInt(), 0, 3));
        MemoEdit->setPlainText(field("Memo"));
        return true;
    }

    QLineEdit *LongNameEdit, *CodeEdit, *NameEdit, *BopomofoEdit, *StandardEdit, *TypeEdit, *BarCodeEdit, *AreaEdit;
    QComboBox* CostModeBox;
    QPlainTextEdit* MemoEdit;
    QHash<QString, QString> m_loaded;
    TClientDataSet m_data;
};

} // namespace

void InstallGoodsEditor()
{
    RegisterBasicInfoEditor('P', [](const QString& selfId, int copyFlag, QChar op, const TRecordSavedEvent& onSaved,
                                    int rowNo, QString& newId, int, const QString&) {
        TfrmBasicInfoWare dialog;
        dialog.SetOpening(selfId, copyFlag, op, rowNo, onSaved);
        if (!dialog.Open())
            return false;
        const bool saved = dialog.Run();
        newId = saved ? dialog.NewID : QString();
        return saved;
    });
}
