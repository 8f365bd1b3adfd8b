#include "queries/stock/uSelectAccountType.h"

#include "forms/ModalHook.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

TfrmSelectAccountType::TfrmSelectAccountType(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmSelectAccountType"));
    setWindowTitle(QStringLiteral("选  择"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(266, 133);
    RadioGroup1 = new QGroupBox(QStringLiteral("请选择明细账本："), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(8, 8, 249, 73);
    // Design positions inside the frame; RadioButton7 and 8 stand in the right-hand column.
    const struct {
        const char* text;
        int left, top;
        bool shown;
    } design[8] = {{"应收款明细账", 16, 27, true}, {"应付款明细账", 16, 55, true}, {"", 24, 58, false}, {"", 24, 58, false},
                   {"", 24, 58, false},        {"", 24, 58, false},        {"预收款明细账", 136, 27, false}, {"预付款明细账", 136, 55, false}};
    for (int i = 0; i < 8; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(design[i].text), this);
        b->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        b->move(RadioGroup1->x() + design[i].left - 8, RadioGroup1->y() + design[i].top - 8);
        b->setVisible(design[i].shown);
        RadioButton[size_t(i)] = b;
    }
    const int values[8] = {1, 2, 3, 4, 5, 6, 3, 4};
    for (int i = 0; i < 8; ++i)
        connect(RadioButton[size_t(i)], &QRadioButton::clicked, this, [this, i, v = values[i]] {
            if (Kind == 8 && i == 0)
                Result = SpinEdit1->value() + 3;
            else if (Kind == 8 && i == 1)
                Result = SpinEdit1->value() + 8;
            else
                Result = v;
        });
    StaticText1 = new QLabel(QStringLiteral("盘点至:"), this);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setRange(-100, 100);
    StaticText2 = new QLabel(QStringLiteral("层"), this);
    CheckBox1 = new QCheckBox(QStringLiteral("显示叶子结点"), this);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { LevelChanged(); });
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn2 = new QPushButton(QStringLiteral("放弃"), this);
    BitBtn1->setDefault(true);
    BitBtn1->setGeometry(60, 106, 75, 25);
    BitBtn2->setGeometry(150, 106, 75, 25);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        Result = 0;
        reject();
    });
    RadioButton[0]->setChecked(true);
    ShowLevelLine(false);
    FormCreate();
}

void TfrmSelectAccountType::ShowLevelLine(bool on)
{
    const int top = RadioGroup1->geometry().bottom() + 8;
    StaticText1->setGeometry(16, top, 50, 21);
    SpinEdit1->setGeometry(70, top, 50, 21);
    StaticText2->setGeometry(124, top, 20, 21);
    CheckBox1->setGeometry(150, top, 110, 21);
    for (QWidget* w : {static_cast<QWidget*>(StaticText1), static_cast<QWidget*>(SpinEdit1), static_cast<QWidget*>(StaticText2),
                       static_cast<QWidget*>(CheckBox1)})
        w->setVisible(on);
}

void TfrmSelectAccountType::LevelChanged()
{
    int v = SpinEdit1->value();
    if (ClassLevel > 1 && v < ClassLevel)
        v = ClassLevel;
    if (v <= 0 || v > 5)
        v = 1;
    if (v != SpinEdit1->value()) {
        const QSignalBlocker block(SpinEdit1);
        SpinEdit1->setValue(v);
    }
    Result = RadioButton[0]->isChecked() ? v + 3 : v + 8;
}

void TfrmSelectAccountType::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        Result = 0;
        reject();
        return;
    }
    TfrmBaseForm::keyPressEvent(e);
}

void TfrmSelectAccountType::showEvent(QShowEvent* e)
{
    TfrmBaseForm::showEvent(e);
    BitBtn1->setFocus();
}

int SelectQueryOption(int count, const QString& title, const QString& option1, const QString& option2, const QString& option3)
{
    TfrmSelectAccountType dlg;
    dlg.Result = 1;
    dlg.RadioButton[0]->setChecked(true);
    dlg.RadioGroup1->setTitle(title);
    dlg.RadioButton[0]->setText(option1);
    dlg.RadioButton[1]->setText(option2);
    dlg.RadioButton[2]->setText(option3);
    // The buttons sit outside a layout: each is sized to the text it now shows.
    for (int i = 0; i < 3; ++i)
        dlg.RadioButton[size_t(i)]->adjustSize();
    if (count == 3) {
        dlg.RadioButton[2]->setVisible(true);
        dlg.setFixedHeight(dlg.height() * 183 / 153);
        dlg.RadioGroup1->resize(dlg.RadioGroup1->width(), dlg.RadioGroup1->height() * 108 / 79);
        dlg.RadioButton[2]->move(dlg.RadioButton[1]->x(), 2 * dlg.RadioButton[1]->y() - dlg.RadioButton[0]->y());
        for (QPushButton* b : {dlg.BitBtn1, dlg.BitBtn2})
            b->move(b->x(), dlg.RadioGroup1->geometry().bottom() + 1 + 10);
    }
    dlg.ShowLevelLine(false);
    ExecModal(dlg);
    return dlg.Result;
}

int SelectQueryOptionByKind(int kind, const QString& text)
{
    TfrmSelectAccountType dlg;
    dlg.Result = 1;
    dlg.RadioButton[0]->setChecked(true);
    dlg.Kind = kind;
    const bool plain = kind == 1 || kind == 5;
    dlg.ShowLevelLine(!plain);
    dlg.setFixedHeight(plain ? 161 : 216);
    for (QPushButton* b : {dlg.BitBtn1, dlg.BitBtn2})
        b->move(b->x(), plain ? 96 : 159);
    const auto set = [&](const QString& question, const QString& o1, const QString& o2) {
        dlg.RadioGroup1->setTitle(question);
        dlg.RadioButton[0]->setText(o1);
        dlg.RadioButton[1]->setText(o2);
    };
    switch (kind) {
    case 1:
        set(QStringLiteral("请选择明细账本: "), QStringLiteral("应收款明细账"), QStringLiteral("应付款明细账"));
        dlg.RadioButton[6]->setVisible(true);
        dlg.RadioButton[7]->setVisible(true);
        break;
    case 2: set(QStringLiteral("请选择排序方式: "), QStringLiteral("按往来单位排序"), QStringLiteral("按商品名称排序")); break;
    case 3: set(QStringLiteral("请选择统计方式: "), QStringLiteral("按往来单位统计"), QStringLiteral("按商品名称统计")); break;
    case 4: set(QStringLiteral("请选择修改内容: "), QStringLiteral("修改本单据的经手人"), QStringLiteral("修改本单据的[单号/附加说明/摘要]")); break;
    case 5: set(QStringLiteral("请选择列表方式: "), QStringLiteral("全部列表"), QStringLiteral("部分列表（") + text + QStringLiteral("）")); break;
    case 6: set(QStringLiteral("请选择排行类型: "), QStringLiteral("按收入和利润排行"), QStringLiteral("按销售数量排行")); break;
    case 7: set(QStringLiteral("请选择序存列表方式: "), QStringLiteral("按批次列表"), QStringLiteral("按商品汇总")); break;
    case 8:
    case 9:
        if (kind == 8)
            set(QStringLiteral("请选择盘点方式: "), QStringLiteral("全部盘点"), QStringLiteral("部分盘点（") + text + QStringLiteral("）"));
        else {
            set(QStringLiteral("请选择排行列表方式: "), QStringLiteral("全部列表"), QStringLiteral("部分列表") + text);
            dlg.StaticText1->setText(QStringLiteral("查询到:"));
        }
        dlg.RadioGroup1->resize(dlg.RadioGroup1->width(), dlg.RadioGroup1->height() + 50);
        dlg.ShowLevelLine(true);
        dlg.CheckBox1->setChecked(true);
        // Writing the level counts as a change: the result becomes 5 + 3.
        dlg.SpinEdit1->setValue(5);
        dlg.LevelChanged();
        break;
    case 20:
        set(QStringLiteral("请选删除类型: "), QStringLiteral("全部删除"),
            QStringLiteral("部分删除第") + QLatin1Char('"') + text + QLatin1Char('"') + QStringLiteral("记录"));
        break;
    default: break;
    }
    if ((kind == 7 || kind == 8) && dlg.ClassLevel >= 2) {
        dlg.Result = dlg.ClassLevel + 4;
        const QSignalBlocker block(dlg.SpinEdit1);
        dlg.SpinEdit1->setValue(dlg.ClassLevel + 1);
    }
    ExecModal(dlg);
    return dlg.Result;
}
