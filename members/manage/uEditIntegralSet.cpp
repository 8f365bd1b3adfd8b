// 积分设置. Rules already used to process points would give wrong points when changed, so the
// dialog opens read-only then unless the user insists.
#include "members/manage/uEditIntegralSet.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ycb::members {

namespace {

void pointsSay(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
}

QString pointsField(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

QString gridText(const QTableWidget* grid, int row, int col)
{
    const QTableWidgetItem* it = grid->item(row, col);
    return it ? it->text().trimmed() : QString();
}

} // namespace

TfrmEditIntegralSet::TfrmEditIntegralSet(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditIntegralSet"));
    setWindowTitle(QStringLiteral("积分设置"));
    auto* v = new QVBoxLayout(this);
    auto* modes = new QGroupBox(QStringLiteral("积分模式"), this);
    auto* modeRow = new QHBoxLayout(modes);
    rgpMemberIntegralMode = new QButtonGroup(this);
    for (const auto& [id, text] : {std::pair{0, "按单个商品的积分设置积分"}, {1, "按销售单据的销售金额积分"}}) {
        auto* rb = new QRadioButton(QString::fromUtf8(text), modes);
        rgpMemberIntegralMode->addButton(rb, id);
        modeRow->addWidget(rb);
    }
    v->addWidget(modes);
    cbxPromotionNoIntegral = new QCheckBox(QStringLiteral("促销商品不积分"), this);
    cbxPromotionNoIntegral->setVisible(false);
    MainGrid = new QTableWidget(0, 5, this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("卡类型"), QStringLiteral("每消费金额"),
                                         QStringLiteral("积分"), QStringLiteral("处理基数")});
    MainGrid->verticalHeader()->setVisible(false);
    v->addWidget(MainGrid);
    auto* rebate = new QHBoxLayout;
    edtIntegral = new QLineEdit(this);
    edtIntegral->setObjectName(QStringLiteral("edtIntegral"));
    edtReturnMoney = new QLineEdit(this);
    edtReturnMoney->setObjectName(QStringLiteral("edtReturnMoney"));
    for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(QStringLiteral("每累计积分"), this), edtIntegral, new QLabel(QStringLiteral("分"), this),
                                                      new QLabel(QStringLiteral("返利"), this), edtReturnMoney, new QLabel(QStringLiteral("元"), this)})
        rebate->addWidget(w);
    v->addLayout(rebate);
    v->addWidget(new QLabel(QStringLiteral("提示：请慎重设置会员积分规则，一旦起用，积分规则不能更改!"), this));
    btnAllGoods = new QPushButton(QStringLiteral("修改所有商品为积分商品"), this);
    tbSave = new QPushButton(QStringLiteral("保存"), this);
    tbSave->setObjectName(QStringLiteral("tbSave"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAllGoods);
    buttons->addStretch();
    buttons->addWidget(tbSave);
    buttons->addWidget(btnCancel);
    v->addLayout(buttons);
    connect(rgpMemberIntegralMode, &QButtonGroup::idToggled, this,
            [this] { btnAllGoods->setEnabled(!ReadOnly && rgpMemberIntegralMode->checkedId() == 0); });
    connect(btnAllGoods, &QPushButton::clicked, this, [this] { SetAllGoodsIntegral(); });
    connect(tbSave, &QPushButton::clicked, this, [this] {
        if (SavePointsRules())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The cell just left is shown rounded.
    connect(MainGrid, &QTableWidget::currentCellChanged, this, [this](int, int, int row, int col) {
        QTableWidgetItem* it = MainGrid->item(row, col);
        if (it && col >= 2 && !it->text().trimmed().isEmpty())
            it->setText(RoundByKindText(col == 3 ? 1 : 3, ParseFloat(it->text())));
    });
    for (QLineEdit* e : {edtIntegral, edtReturnMoney})
        connect(e, &QLineEdit::editingFinished, this, [e] {
            if (!e->text().trimmed().isEmpty())
                e->setText(RoundByKindText(3, ParseFloat(e->text())));
        });
    if (!DataModule1 || !DataModule1->IsOnline || AppInfo().DeployMode == QLatin1Char('m'))
        makeReadOnly();
    TClientDataSet used;
    if (!ReadOnly && PrepareSQLInto(used, QStringLiteral("SELECT * FROM AAAAACW WHERE IntegralIncSumTo<>0 OR IntegralDecSumTo<>0  ")) >= 0
        && used.Active() && used.RecordCount() > 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("已经做过积分处理，修改积分设置会使已经处理的积分产生错误，是否强制修改！"),
                        QStringLiteral("myokcancel"), answer);
        if (answer != QLatin1String("myok"))
            makeReadOnly();
    }
    FormCreate();
}

void TfrmEditIntegralSet::makeReadOnly()
{
    ReadOnly = true;
    tbSave->setEnabled(false);
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    edtIntegral->setEnabled(false);
    edtReturnMoney->setEnabled(false);
    btnAllGoods->setEnabled(false);
}

void TfrmEditIntegralSet::LoadPointsRules()
{
    if (QAbstractButton* b = rgpMemberIntegralMode->button(GetSysParam(QStringLiteral("MemberIntegralMode"), QStringLiteral("0")).toInt() == 1 ? 1 : 0))
        b->setChecked(true);
    cbxPromotionNoIntegral->setChecked(GetSysParam(QStringLiteral("PromotionNoIntegral"), QStringLiteral("0")).toInt() == 1);
    TClientDataSet rules;
    MainGrid->setRowCount(0);
    if (PrepareSQLInto(rules, QStringLiteral("Select A.MemberTypeID,A.MemberTypeName,IsNull(B.PerMoney,0) PerMoney, IsNull(B.Integral,0) Integral,"
                                             "IsNull(B.BaseMoney,0) BaseMoney from AAAAACZ A Left Join AAAAACS B On A.MemberTypeID=B.MemberTypeID "
                                             "order by A.MemberTypeID"))
            >= 0
        && rules.Active()) {
        int n = 0;
        for (rules.First(); !rules.Eof(); rules.Next()) {
            MainGrid->setRowCount(n + 1);
            const QStringList cells{QString::number(n + 1), pointsField(rules, "MemberTypeName"), pointsField(rules, "PerMoney"),
                                    pointsField(rules, "Integral"), pointsField(rules, "BaseMoney")};
            for (int c = 0; c < 5; ++c) {
                auto* it = new QTableWidgetItem(cells[c]);
                if (c < 2)
                    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
                MainGrid->setItem(n, c, it);
            }
            MainGrid->item(n, 0)->setData(Qt::UserRole, pointsField(rules, "MemberTypeID").toInt());
            ++n;
        }
    }
    TClientDataSet rebate;
    if (PrepareSQLInto(rebate, QStringLiteral("Select * from AAAAACR")) >= 0 && rebate.Active() && rebate.RecordCount() == 1) {
        rebate.First();
        edtIntegral->setText(pointsField(rebate, "PerIntegral"));
        edtReturnMoney->setText(pointsField(rebate, "Money"));
    }
    btnAllGoods->setEnabled(!ReadOnly && rgpMemberIntegralMode->checkedId() == 0);
}

bool TfrmEditIntegralSet::SavePointsRules()
{
    QStringList rules;
    for (int r = 0; r < MainGrid->rowCount(); ++r) {
        const QString row = QString::number(r + 1);
        if (gridText(MainGrid, r, 2).size() >= 5 || gridText(MainGrid, r, 3).size() >= 5) {
            pointsSay(QStringLiteral("提示信息"), QStringLiteral("第") + row + QStringLiteral("行,第") + QStringLiteral("2列,数据超过最大长度4位！"));
            return false;
        }
        if (gridText(MainGrid, r, 4).size() >= 7) {
            pointsSay(QStringLiteral("提示信息"), QStringLiteral("第") + row + QStringLiteral("行,第") + QStringLiteral("2列,数据超过最大长度6位！"));
            return false;
        }
        if (!gridText(MainGrid, r, 1).isEmpty())
            rules << QStringLiteral("%1,%2,%3,%4")
                         .arg(MainGrid->item(r, 0)->data(Qt::UserRole).toInt())
                         .arg(RoundByKindText(3, ParseFloat(gridText(MainGrid, r, 2))), RoundByKindText(1, ParseFloat(gridText(MainGrid, r, 3))),
                              RoundByKindText(3, ParseFloat(gridText(MainGrid, r, 4))));
    }
    if (edtIntegral->text().trimmed().size() >= 7) {
        pointsSay(QStringLiteral("提示信息"), QStringLiteral("每累计积分,数据超过最大长度6位！"));
        return false;
    }
    if (edtReturnMoney->text().trimmed().size() >= 7) {
        pointsSay(QStringLiteral("提示信息"), QStringLiteral("返利,数据超过最大长度6位！"));
        return false;
    }
    int code = -1;
    try {
        code = ResultCode(CallServerByName(QStringLiteral("SrvSavePointsRules"),
                                           {GetUserID(), GetCompanyID(), qMax(0, rgpMemberIntegralMode->checkedId()),
                                            cbxPromotionNoIntegral->isChecked() ? 1 : 0, rules.join(QLatin1Char(';')),
                                            RoundByKindText(1, ParseFloat(edtIntegral->text())),
                                            RoundByKindText(3, ParseFloat(edtReturnMoney->text())), 0}));
    } catch (const std::exception&) {
        code = -1;
    }
    LoadSysParams();
    if (code < 0) {
        pointsSay(QStringLiteral("系统提示"), QStringLiteral("保存失败"));
        return false;
    }
    return true;
}

void TfrmEditIntegralSet::SetAllGoodsIntegral()
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("此操作会改变所有商品为按商品积分，该操作不可逆。确认是否继续？"), QStringLiteral("myyesno"),
                    answer, QStringLiteral("question"));
    if (answer != QLatin1String("myok"))
        return;
    try {
        if (ResultCode(CallServerByName(QStringLiteral("SrvSetAllGoodsIntegral"), {GetUserID(), GetCompanyID(), 0})) >= 0)
            pointsSay(QStringLiteral("提示信息"), QStringLiteral("成功改变所有商品为按商品积分！"));
    } catch (const std::exception&) {
    }
}

int ShowPointsSetup()
{
    TfrmEditIntegralSet dialog;
    dialog.LoadPointsRules();
    return ExecModal(dialog);
}

} // namespace ycb::members
