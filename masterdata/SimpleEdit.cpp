// The generic simple dialog of the flat kinds: name, code, pinyin code, remark and a few extras.
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/lookup/Pinyin.h"
#include "core/server/ClientDataSet.h"
#include "core/util/CodeUtils.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/EditDialogBase.h"
#include "masterdata/MasterCalls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

struct SimpleKind {
    char kind;
    const char* caption;
    const char* code;
    const char* name;
    int dispId;
};

const SimpleKind kKinds[] = {
    {'3', "基本信息-单位录入框", "单位编码", "单位名称", 1338},
    {'4', "基本信息-车间录入框", "车间编号", "车间全名", 30022},
    {'7', "基本信息-充值方案", "方案编号", "方案全名", 3397},
    {'D', "基本信息-部门录入框", "部门编号", "部门全名", 1016},
    {'L', "基本信息-颜色录入框", "颜色条码", "颜色全名", 1500},
    {'R', "基本信息-服务区域录入框", "区域编号", "区域全名", 1247},
    {'S', "基本信息-尺码录入框", "尺码条码", "尺码全名", 1501},
    {'T', "基本信息-代收代付录入框", "代收代付编号", "代收代付全名", 1018},
    {'U', "基本信息-摘要录入框", "摘要编号", "摘要全名", 1235},
    {'V', "基本信息-商品分类录入框", "分类编号", "分类全名", 3398},
    {'X', "基本信息-单位分类录入框", "分类编号", "分类全名", 3399},
    {'Z', "基本信息-地区录入框", "地区编号", "地区全名", 1017},
};

const SimpleKind* kindOf(QChar k)
{
    for (const SimpleKind& s : kKinds)
        if (QLatin1Char(s.kind) == k)
            return &s;
    return nullptr;
}

class TfrmBasicInfoSimpleEdit : public TfrmMasterEditDialog {
public:
    explicit TfrmBasicInfoSimpleEdit(QChar kind) : TfrmMasterEditDialog(kind, QStringLiteral("基本信息-通用简单录入框"))
    {
        EditName = AddEdit(QStringLiteral("EditName"), QStringLiteral("地区全名"), 100);
        Label_Name = findLabel(EditName);
        EditCode = AddEdit(QStringLiteral("EditCode"), QStringLiteral("地区编号"), 50);
        Label_Code = findLabel(EditCode);
        EditBopomofo = AddEdit(QStringLiteral("EditBopomofo"), QStringLiteral("拼音编码"), 30);
        edtBuyTotal = AddNumberEdit(QStringLiteral("edtBuyTotal"), QStringLiteral("充值金额"), 20, true);
        edtGiveTotal = AddNumberEdit(QStringLiteral("edtGiveTotal"), QStringLiteral("赠送金额"), 20, true);
        edtSvrCharge = AddNumberEdit(QStringLiteral("edtSvrCharge"), QStringLiteral("收费标准(元)"), 20, true);
        for (QLineEdit* e : {edtBuyTotal, edtGiveTotal, edtSvrCharge})
            e->setText(QStringLiteral("0"));
        CheckBox = new QCheckBox(QStringLiteral("允许代收代付为负库存"), this);
        CheckBox->setObjectName(QStringLiteral("CheckBox"));
        AddField(QString(), CheckBox);
        cbxIsNotOnSale = new QCheckBox(QStringLiteral("订货商城"), this);
        cbxIsNotOnSale->setObjectName(QStringLiteral("cbxIsNotOnSale"));
        AddField(QString(), cbxIsNotOnSale);
        CostModeBox = new QComboBox(this);
        CostModeBox->setObjectName(QStringLiteral("CostModeBox"));
        CostModeBox->addItems({QStringLiteral("加权平均法"), QStringLiteral("先进先出法"), QStringLiteral("后进先出法"),
                               QStringLiteral("手工指定法")});
        AddField(QStringLiteral("成本算法"), CostModeBox);
        EditMemo = new QPlainTextEdit(this);
        EditMemo->setObjectName(QStringLiteral("EditMemo"));
        AddField(QStringLiteral("备    注"), EditMemo, 2);
        connect(EditName, &QLineEdit::editingFinished, this, [this] { EditBopomofo->setText(ycb::GetPinYinCode(EditName->text())); });
        for (QLineEdit* e : {edtBuyTotal, edtGiveTotal})
            connect(e, &QLineEdit::textChanged, this, [this] {
                if (KindLetter == '7')
                    EditName->setText(QStringLiteral("充值") + edtBuyTotal->text() + QStringLiteral("赠送") + edtGiveTotal->text());
            });
        ApplyKindCaptions();
    }

    void ApplyKindCaptions()
    {
        const SimpleKind* k = kindOf(KindLetter);
        show(edtBuyTotal, KindLetter == '7');
        show(edtGiveTotal, KindLetter == '7');
        show(edtSvrCharge, KindLetter == 'R');
        show(CheckBox, KindLetter == 'T');
        show(cbxIsNotOnSale, KindLetter == 'V');
        show(CostModeBox, KindLetter == 'V');
        if (!k)
            return;
        setWindowTitle(QString::fromUtf8(k->caption));
        Label_Code->setText(QString::fromUtf8(k->code));
        Label_Name->setText(QString::fromUtf8(k->name));
        if (KindLetter == '7') {
            show(EditCode, false);
            show(EditMemo, false);
        }
    }

    bool Open(TClientDataSet& ds, int recNo)
    {
        m_ds = &ds;
        if (Operation == 'F') {
            WorkingID = ds.Active() && !ds.IsEmpty() ? ds.FieldByName(QStringLiteral("SelfID")).AsString()
                                                     : QStringLiteral("00000");
            setupCosting(true);
            return true;
        }
        setupCosting(Operation == 'A' || Operation == 'S');
        if (!ds.Active() || recNo < 1)
            return false;
        ds.SetRecNo(recNo);
        WorkingID = ds.FieldByName(Operation == 'A' ? QStringLiteral("ParentID") : QStringLiteral("SelfID")).AsString();
        if (Operation == 'A' && CopyFlag == 0) {
            EditCode->setText(nextCode());
            return true;
        }
        LoadRecord();
        if (Operation == 'R') {
            EditName->setReadOnly(true);
            EditCode->setReadOnly(true);
            EditMemo->setReadOnly(true);
            Ok_Button->setEnabled(false);
        }
        if (Operation == 'M')
            ModifyFlag = 1;
        return true;
    }

    QString WorkingID;

protected:
    bool SaveRecord() override
    {
        if (IsBlank(EditName->text())) {
            Warn(QStringLiteral("警告！"), QStringLiteral("全名不能为空!"));
            EditName->setFocus();
            return false;
        }
        if (KindLetter == '7')
            EditCode->setText(EditName->text());
        const SimpleKind* k = kindOf(KindLetter);
        if (!k)
            return false;
        QVariantList args{GetUserID(), GetCompanyID(), ModifyFlag, WorkingID, EditName->text(), EditCode->text()};
        const QString memo = EditMemo->toPlainText(), pinyin = EditBopomofo->text();
        switch (KindLetter.unicode()) {
        case '7': args << ParseFloat(edtBuyTotal->text()) << ParseFloat(edtGiveTotal->text()) << memo << pinyin; break;
        case 'R': args << ParseFloat(edtSvrCharge->text()) << memo << pinyin; break;
        case 'T': args << memo << pinyin << (CheckBox->isChecked() ? 1 : 0); break;
        case 'V': args << memo << pinyin << CostModeBox->currentIndex() << (cbxIsNotOnSale->isChecked() ? 1 : 0); break;
        default: args << memo << pinyin; break;
        }
        args << RowNo;
        const int code = SrvSaveBasicRecord(k->dispId, args, NewID);
        static const QHash<int, QString> messages{
            {-8, QStringLiteral("此记录已经过账，不能再分类！")},
            {-4, QStringLiteral("编号不能为空或相同或全名不能相同！")},
            {-3, QStringLiteral("父亲ID号不存在！")},
            {-2, QStringLiteral("此记录还有库存数量！")},
            {-1, QStringLiteral("数据库操作失败！")}};
        return ReportSaveResult(code, messages);
    }

private:
    QString nextCode() const
    {
        return IncrementCode(GetMaxChildCode(GetBasicInfoTable(KindLetter), QStringLiteral("00000")));
    }

    void LoadRecord()
    {
        auto field = [this](const char* name) {
            TField* f = m_ds->FindField(QLatin1String(name));
            return f ? f->AsString() : QString();
        };
        EditName->setText(field("LongName"));
        EditCode->setText(Operation == 'A' ? nextCode() : field("CodeName"));
        if (Operation != 'A')
            EditBopomofo->setText(field("Bopomofo"));
        EditMemo->setPlainText(field("Memo"));
        if (KindLetter == '7') {
            edtBuyTotal->setText(field("BuyTotal"));
            edtGiveTotal->setText(field("GiveTotal"));
        }
        if (KindLetter == 'R')
            edtSvrCharge->setText(field("SvrCharge"));
        if (KindLetter == 'T')
            CheckBox->setChecked(field("NEGATIVE") == QLatin1String("1"));
        if (KindLetter == 'V') {
            CostModeBox->setCurrentIndex(field("CostingMode").toInt());
            cbxIsNotOnSale->setChecked(field("IsNotOnSale").toInt() == 1);
        }
    }

    void setupCosting(bool newRecord)
    {
        if (KindLetter != 'V')
            return;
        const QString ed = AppInfo().IndustryCode;
        const bool drug = ed == QLatin1String("YY") || ed == QLatin1String("YX") || ed == QLatin1String("SP")
            || ed == QLatin1String("NZ");
        CostModeBox->setCurrentIndex(drug ? 3 : 0);
        if (ed == QLatin1String("FZ")) {
            CostModeBox->setCurrentIndex(0);
            CostModeBox->setEnabled(false);
            return;
        }
        bool ok = false;
        const int same = GetSysParam(QStringLiteral("SameCostingMode"), QString()).toInt(&ok);
        if (ok && same >= 0 && same <= 3) {
            if (newRecord)
                CostModeBox->setCurrentIndex(same);
            CostModeBox->setEnabled(false);
        }
    }

    QLabel* findLabel(QWidget* w)
    {
        for (QLabel* l : findChildren<QLabel*>())
            if (l->buddy() == w)
                return l;
        return nullptr;
    }

    void show(QWidget* w, bool on)
    {
        w->setVisible(on);
        if (QLabel* l = findLabel(w))
            l->setVisible(on);
    }

    QLineEdit *EditName, *EditCode, *EditBopomofo, *edtBuyTotal, *edtGiveTotal, *edtSvrCharge;
    QLabel *Label_Name, *Label_Code;
    QCheckBox *CheckBox, *cbxIsNotOnSale;
    QComboBox* CostModeBox;
    QPlainTextEdit* EditMemo;
    TClientDataSet* m_ds = nullptr;
};

} // namespace

bool EditBasicInfoSimpleKind(QChar kind, QChar op, TClientDataSet& dataSet, int recNo, int copyFlag, int rowNo,
                             QString& newId)
{
    TfrmBasicInfoSimpleEdit dialog(kind);
    dialog.Operation = op;
    dialog.CopyFlag = copyFlag;
    dialog.RowNo = rowNo;
    newId.clear();
    if (!dialog.Open(dataSet, recNo))
        return false;
    const bool saved = dialog.Run();
    if (saved)
        newId = dialog.NewID;
    return saved;
}
