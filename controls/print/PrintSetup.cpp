#include "controls/print/PrintSetup.h"

#include "controls/print/PrintFiles.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

TPrintSetupHook& setupHook()
{
    static TPrintSetupHook hook;
    return hook;
}
}

TUpDown::TUpDown(QLineEdit* buddy, QWidget* parent) : QWidget(parent), buddy_(buddy)
{
    auto* up = new QToolButton(this);
    auto* down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(up);
    l->addWidget(down);
    connect(up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
}

int TUpDown::Position() const
{
    bool ok = false;
    const int v = buddy_->text().trimmed().toInt(&ok);
    return ok ? qBound(Min, v, Max) : position_;
}

void TUpDown::SetPosition(int value)
{
    position_ = qBound(Min, value, Max);
    buddy_->setText(QString::number(position_));
}

void TUpDown::Step(int delta)
{
    SetPosition(Position() + delta);
}

TfrmPrintSetup::TfrmPrintSetup(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("打印设置"));
    setFixedSize(302, 405);
    QFont f(QStringLiteral("宋体"));
    f.setPointSize(9);
    setFont(f);

    Label_Count = new QLabel(QStringLiteral("样式数量："), this);
    Label_Count->setGeometry(12, 14, 64, 16);
    Edit_Count = new QLineEdit(this);
    Edit_Count->setObjectName(QStringLiteral("Edit_Count"));
    Edit_Count->setMaxLength(2);
    Edit_Count->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,2}")), Edit_Count));
    Edit_Count->setGeometry(78, 10, 40, 22);
    UpDown_Count = new TUpDown(Edit_Count, this);
    UpDown_Count->setGeometry(118, 10, 16, 22);

    CountGrid = new QTableWidget(this);
    CountGrid->setObjectName(QStringLiteral("CountGrid"));
    CountGrid->setColumnCount(1);
    CountGrid->setColumnWidth(0, 156);
    CountGrid->horizontalHeader()->hide();
    CountGrid->verticalHeader()->hide();
    CountGrid->verticalHeader()->setDefaultSectionSize(18);
    CountGrid->setGeometry(12, 40, 180, 180);

    bbYes = new QPushButton(QStringLiteral("确定"), this);
    bbYes->setGeometry(205, 40, 80, 26);
    bbCancel = new QPushButton(QStringLiteral("取消"), this);
    bbCancel->setGeometry(205, 74, 80, 26);

    GroupBox1 = new QGroupBox(QStringLiteral("公用配置"), this);
    GroupBox1->setGeometry(12, 230, 278, 160);
    auto* box = new QVBoxLayout(GroupBox1);
    cbxSelectAfterPrint = new QCheckBox(QStringLiteral("选择打印样式时直接打印"));
    cbxBillShowWareInfo = new QCheckBox(QStringLiteral("单据打印时注入商品资料"));
    cbxFormShowWareInfo = new QCheckBox(QStringLiteral("报表打印时注入商品资料"));
    cbxBillShowWarePhoto = new QCheckBox(QStringLiteral("单据打印时注入商品图片"));
    cbxFormShowWarePhoto = new QCheckBox(QStringLiteral("报表打印注入商品图片(慢)"));
    for (QCheckBox* c : {cbxSelectAfterPrint, cbxBillShowWareInfo, cbxFormShowWareInfo,
                         cbxBillShowWarePhoto, cbxFormShowWarePhoto})
        box->addWidget(c);
    cbxSelectAfterPrint->setChecked(true);

    connect(Edit_Count, &QLineEdit::textChanged, this, [this] { Edit_CountChange(); });
    connect(bbYes, &QPushButton::clicked, this, [this] { bbYesClick(); });
    connect(bbCancel, &QPushButton::clicked, this, [this] { bbCancelClick(); });

    SetRowCount(6);
    UpDown_Count->SetPosition(5);
    FormCreate();
}

int TfrmPrintSetup::RowCount() const
{
    return CountGrid->rowCount();
}

void TfrmPrintSetup::SetRowCount(int rows)
{
    CountGrid->setRowCount(rows);
}

QString TfrmPrintSetup::Cell(int row) const
{
    const QTableWidgetItem* it = CountGrid->item(row, 0);
    return it ? it->text() : QString();
}

void TfrmPrintSetup::SetCell(int row, const QString& text)
{
    QTableWidgetItem* it = CountGrid->item(row, 0);
    if (!it) {
        it = new QTableWidgetItem;
        if (row == 0)
            it->setFlags(Qt::ItemIsEnabled);  // the header cell
        CountGrid->setItem(row, 0, it);
    }
    it->setText(text);
}

void TfrmPrintSetup::FormCreate()
{
    SetCell(0, QStringLiteral("　　　　样式名称"));
    for (int r = 1; r < RowCount(); ++r)
        SetCell(r, DefaultPrintStyleName(r));
}

void TfrmPrintSetup::FormShow()
{
    TPrintIni ini(WinPrintFileName());
    if (!ini.Exists())
        return;
    const int count = ini.ReadInteger(SectionName, QStringLiteral("PrintMenuCount"), 5);
    UpDown_Count->SetPosition(count);
    SetRowCount(count + 1);
    for (int n = 1; n <= count; ++n)
        SetCell(n, ini.ReadString(SectionName, QStringLiteral("MenuManner") + QString::number(n),
                                  DefaultPrintStyleName(n)));
    cbxSelectAfterPrint->setChecked(ini.ReadBool(kPrintCommonSection, QStringLiteral("SelectAfterPrint"), true));
    cbxBillShowWareInfo->setChecked(ini.ReadBool(kPrintCommonSection, QStringLiteral("BillShowWareInfo"), false));
    cbxBillShowWarePhoto->setChecked(ini.ReadBool(kPrintCommonSection, QStringLiteral("BillShowWarePhoto"), false));
    cbxFormShowWareInfo->setChecked(ini.ReadBool(kPrintCommonSection, QStringLiteral("FormShowWareInfo"), false));
    cbxFormShowWarePhoto->setChecked(ini.ReadBool(kPrintCommonSection, QStringLiteral("FormShowWarePhoto"), false));
}

void TfrmPrintSetup::Edit_CountChange()
{
    const int position = UpDown_Count->Position();
    SetRowCount(position + 1);
    if (Cell(position).isEmpty())
        SetCell(position, DefaultPrintStyleName(position));
}

bool TfrmPrintSetup::bbYesClick()
{
    bool ok = false;
    const QString text = Edit_Count->text().trimmed();
    const int count = text.toInt(&ok);
    if (!ok) {
        PrintMessage(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return false;
    }
    TPrintIni ini(WinPrintFileName());
    ini.WriteInteger(SectionName, QStringLiteral("PrintMenuCount"), count);
    for (int r = 1; r < RowCount(); ++r)
        ini.WriteString(SectionName, QStringLiteral("MenuManner") + QString::number(r), Cell(r));
    ini.WriteBool(kPrintCommonSection, QStringLiteral("SelectAfterPrint"), cbxSelectAfterPrint->isChecked());
    ini.WriteBool(kPrintCommonSection, QStringLiteral("BillShowWareInfo"), cbxBillShowWareInfo->isChecked());
    ini.WriteBool(kPrintCommonSection, QStringLiteral("BillShowWarePhoto"), cbxBillShowWarePhoto->isChecked());
    ini.WriteBool(kPrintCommonSection, QStringLiteral("FormShowWareInfo"), cbxFormShowWareInfo->isChecked());
    ini.WriteBool(kPrintCommonSection, QStringLiteral("FormShowWarePhoto"), cbxFormShowWarePhoto->isChecked());
    accept();
    return true;
}

void TfrmPrintSetup::bbCancelClick()
{
    reject();
}

TPrintSetupHook SetPrintSetupHook(TPrintSetupHook hook)
{
    TPrintSetupHook old = std::move(setupHook());
    setupHook() = std::move(hook);
    return old;
}

void ShowPrintSetup(const QString& sectionName)
{
    TfrmPrintSetup dialog;
    dialog.SectionName = sectionName;
    dialog.FormShow();
    if (setupHook())
        setupHook()(dialog);
    else
        dialog.exec();
}
