#include "forms/EditSkinSetup.h"

#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/MoneyStyle.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/util/IniFile.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kSkinSection = QStringLiteral("ClientConfig");
const QString kNoSkin = QStringLiteral("（Windows默认界面）");

std::function<void()>& navigateReload()
{
    static std::function<void()> reload;
    return reload;
}

TRadioGroup radioGroup(QWidget* parent, const char* name, const char* title, std::initializer_list<const char*> items)
{
    TRadioGroup g;
    g.Box = new QGroupBox(QString::fromUtf8(title), parent);
    g.Box->setObjectName(QLatin1String(name));
    g.Buttons = new QButtonGroup(g.Box);
    auto* layout = new QVBoxLayout(g.Box);
    int i = 0;
    for (const char* item : items) {
        auto* b = new QRadioButton(QString::fromUtf8(item), g.Box);
        g.Buttons->addButton(b, i++);
        layout->addWidget(b);
    }
    return g;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* text)
{
    auto* c = new QCheckBox(QString::fromUtf8(text), parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QPushButton* button(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

bool smallScreen()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    const QSize size = s ? s->geometry().size() : QSize(1024, 768);
    return size.width() < 1024 || size.height() < 768;
}

TColorValue fromQColor(const QColor& c) { return TColorValue(c.red() | (c.green() << 8) | (c.blue() << 16)); }

} // namespace

int TRadioGroup::ItemIndex() const { return Buttons ? Buttons->checkedId() : -1; }

void TRadioGroup::SetItemIndex(int i)
{
    if (QAbstractButton* b = Buttons ? Buttons->button(i) : nullptr)
        b->setChecked(true);
}

void SetNavigateBackgroundReload(std::function<void()> reload) { navigateReload() = std::move(reload); }

void ListFolderFiles(const QString& folder, QStringList& names)
{
    names += QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TfrmEditSkinSetup::TfrmEditSkinSetup(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditSkinSetup"));
    setWindowTitle(QStringLiteral("界面设置"));
    resize(482, 454);
    auto* root = new QGridLayout(this);

    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->SetColCount(1);
    MainGrid->SetRowCount(13);
    MainGrid->SetCells(0, 0, QStringLiteral("界面样式名称"));
    MainGrid->SetReadOnly(true);
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect);
    root->addWidget(MainGrid, 0, 0, 3, 1);
    bbView = button(this, "bbView", "界面预览");
    root->addWidget(bbView, 3, 0);

    rgpNavigate = radioGroup(this, "rgpNavigate", "主界面背景", {"使用导航背景", "使用图片背景"});
    root->addWidget(rgpNavigate.Box, 0, 1);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(new QLabel(QStringLiteral("背景图片："), this));
    edtBackPicture = new TExEdit(this);
    edtBackPicture->setObjectName(QStringLiteral("edtBackPicture"));
    edtBackPicture->Button().SetVisible(true);
    pictureRow->addWidget(edtBackPicture);
    root->addLayout(pictureRow, 1, 1);

    auto* demoBox = new QGroupBox(QStringLiteral("设置表格样式"), this);
    demoBox->setObjectName(QStringLiteral("GroupBox1"));
    auto* demo = new QGridLayout(demoBox);
    GridDemo = new TStringExGrid(demoBox);
    GridDemo->setObjectName(QStringLiteral("GridDemo"));
    GridDemo->SetDrawFooter(true);
    GridDemo->SetupGridCols(5, {QStringLiteral("Col0"), QStringLiteral("Col1"), QStringLiteral("Col2"),
                                QStringLiteral("Col3"), QStringLiteral("Col4")},
                            {QStringLiteral("文本"), QStringLiteral("名称"), QStringLiteral("数量"),
                             QStringLiteral("金额"), QStringLiteral("合计")}, {}, {}, {}, {}, {});
    GridDemo->SetRowCount(6);
    GridDemo->GridCol(2)->SetDataTypePro(dpDecimal);
    GridDemo->GridCol(3)->SetControlType(ctCurrency);
    GridDemo->GridCol(4)->SetControlType(ctCurrency);
    demo->addWidget(GridDemo, 0, 0, 1, 3);
    cbxUseZebra = checkBox(demoBox, "cbxUseZebra", "显示彩色斑马线");
    cbxUseCurrency = checkBox(demoBox, "cbxUseCurrency", "显示财务金额线");
    cbxUseFixDecimal = checkBox(demoBox, "cbxUseFixDecimal", "显示固定小数位");
    sbGridBodyColor = button(demoBox, "sbGridBodyColor", "表格颜色");
    sbGridZebraColor = button(demoBox, "sbGridZebraColor", "斑马线颜色");
    sbGridFooterColor = button(demoBox, "sbGridFooterColor", "总计行颜色");
    demo->addWidget(cbxUseZebra, 1, 0);
    demo->addWidget(cbxUseCurrency, 1, 1);
    demo->addWidget(cbxUseFixDecimal, 1, 2);
    demo->addWidget(sbGridBodyColor, 2, 0);
    demo->addWidget(sbGridZebraColor, 2, 1);
    demo->addWidget(sbGridFooterColor, 2, 2);
    cbxGridRowHeight = new QComboBox(demoBox);
    cbxGridRowHeight->setObjectName(QStringLiteral("cbxGridRowHeight"));
    cbxGridRowHeight->setEditable(true);
    cbxGridRowHeight->addItems({QStringLiteral("17"), QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("30")});
    cbxRowFontSize = new QComboBox(demoBox);
    cbxRowFontSize->setObjectName(QStringLiteral("cbxRowFontSize"));
    cbxRowFontSize->setEditable(true);
    cbxRowFontSize->addItems({QStringLiteral("9"), QStringLiteral("12"), QStringLiteral("15"), QStringLiteral("18"),
                              QStringLiteral("20")});
    demo->addWidget(new QLabel(QStringLiteral("表格行高"), demoBox), 3, 0);
    demo->addWidget(cbxGridRowHeight, 3, 1);
    demo->addWidget(new QLabel(QStringLiteral("字体大小"), demoBox), 4, 0);
    demo->addWidget(cbxRowFontSize, 4, 1);
    root->addWidget(demoBox, 2, 1);

    rgpEditFlat3D = radioGroup(this, "rgpEditFlat3D", "编辑框样式", {"平坦样式编辑框", "下划线式编辑框", "立体样式编辑框"});
    edtEditDemo = new TExEdit(rgpEditFlat3D.Box);
    edtEditDemo->setObjectName(QStringLiteral("edtEditDemo"));
    edtEditDemo->setText(QStringLiteral("样式演示"));
    rgpEditFlat3D.Box->layout()->addWidget(edtEditDemo);
    root->addWidget(rgpEditFlat3D.Box, 4, 0);
    rgpToolsMode = radioGroup(this, "rgpToolsMode", "工具栏样式", {"图标和文字", "只显示文字", "只显示图标"});
    root->addWidget(rgpToolsMode.Box, 4, 1);

    auto* options = new QHBoxLayout;
    cbxMaxWindows = checkBox(this, "cbxMaxWindows", "自动最大化窗口");
    cbxModule = checkBox(this, "cbxModule", "显示窗口标题栏");
    cbxBaseTree = checkBox(this, "cbxBaseTree", "不显示树型分类");
    cbxReadMenu = checkBox(this, "cbxReadMenu", "使用自定义菜单");
    for (QCheckBox* c : {cbxMaxWindows, cbxModule, cbxBaseTree, cbxReadMenu})
        options->addWidget(c);
    root->addLayout(options, 5, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = button(this, "BitBtn1", "恢复默认");
    bbYes = button(this, "bbYes", "确定(&S)");
    BitBtn2 = button(this, "BitBtn2", "退出");
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    buttons->addWidget(bbYes);
    buttons->addWidget(BitBtn2);
    root->addLayout(buttons, 6, 0, 1, 2);

    connect(bbYes, &QPushButton::clicked, this, &TfrmEditSkinSetup::bbYesClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmEditSkinSetup::BitBtn2Click);
    connect(bbView, &QPushButton::clicked, this, &TfrmEditSkinSetup::bbViewClick);
    MainGrid->OnDblClick = [this](QObject*) { bbViewClick(); };
    connect(cbxUseZebra, &QCheckBox::clicked, this, &TfrmEditSkinSetup::cbxUseZebraClick);
    connect(cbxUseCurrency, &QCheckBox::clicked, this, &TfrmEditSkinSetup::cbxUseCurrencyClick);
    connect(cbxUseFixDecimal, &QCheckBox::clicked, this, &TfrmEditSkinSetup::cbxUseFixDecimalClick);
    connect(sbGridBodyColor, &QPushButton::clicked, this, &TfrmEditSkinSetup::sbGridBodyColorClick);
    connect(sbGridFooterColor, &QPushButton::clicked, this, &TfrmEditSkinSetup::sbGridFooterColorClick);
    connect(sbGridZebraColor, &QPushButton::clicked, this, &TfrmEditSkinSetup::sbGridZebraColorClick);
    edtBackPicture->OnButtonClick = [this](QObject*) { edtBackPictureButtonClick(); };
    edtBackPicture->installEventFilter(this);
    connect(rgpEditFlat3D.Buttons, &QButtonGroup::idClicked, this, [this] { rgpEditFlat3DClick(); });
    connect(cbxMaxWindows, &QCheckBox::clicked, this, &TfrmEditSkinSetup::cbxMaxWindowsClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmEditSkinSetup::BitBtn1Click);

    FormCreate();
    const char* numbers[] = {"8", "8.8", "8.88", "8.888"};
    for (int r = 1; r <= 4; ++r)
        GridDemo->SetCells(2, r, QLatin1String(numbers[r - 1]));
}

void TfrmEditSkinSetup::LoadSkinList()
{
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        MainGrid->SetCells(0, r, QString());
    MainGrid->SetCells(0, 1, kNoSkin);
    const QString folder = GetWorkstationFolder() + QStringLiteral("Skin/");
    QStringList names;
    if (QDir(folder).exists())
        ListFolderFiles(folder, names);
    names.sort(Qt::CaseInsensitive);
    MainGrid->SetRowCount(qMax(13, int(names.size()) + 2));
    for (int i = 0; i < names.size(); ++i)
        MainGrid->SetCells(0, i + 2, names[i]);
    MainGrid->SetRow(1);
}

void TfrmEditSkinSetup::LoadLookDialog()
{
    const QString skin = ReadClientIni(QStringLiteral("SkinFile"), QString(), kSkinSection);
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (!skin.isEmpty() && MainGrid->Cells(0, r) == skin) {
            MainGrid->SetRow(r);
            break;
        }
    const bool web = ReadClientIni(QStringLiteral("UseWebNavigate"), QStringLiteral("True"), kSkinSection) == QLatin1String("True");
    rgpNavigate.SetItemIndex(web ? 0 : 1);
    edtBackPicture->setText(ReadClientIni(QStringLiteral("BackPicture"), QString(), kSkinSection));

    const TLookSettings& s = LookSettings();
    cbxUseZebra->setChecked(s.GridUseZebra);
    cbxUseCurrency->setChecked(s.GridUseCurrency);
    cbxUseFixDecimal->setChecked(s.GridUseFixDecimal);
    BodyColor = s.GridBodyColor;
    FooterColor = s.GridFooterColor;
    ZebraColor = s.GridZebraColor;
    showDemoColors();
    cbxGridRowHeight->setCurrentText(QString::number(s.GridRowHeight));
    cbxRowFontSize->setCurrentText(QString::number(s.GridRowFontSize));
    rgpEditFlat3D.SetItemIndex(s.EditFlatStyle);
    rgpToolsMode.SetItemIndex(s.ToolShowMode);
    cbxMaxWindows->setChecked(s.AutoMaxWindows);
    cbxModule->setChecked(s.ShowModuleTool);
    cbxBaseTree->setChecked(s.NoBaseTree);
    cbxReadMenu->setChecked(s.CustomMenu);
}

void TfrmEditSkinSetup::SaveLookDialog()
{
    WriteClientIni(QStringLiteral("SkinFile"), MainGrid->Cells(0, MainGrid->Row()), kSkinSection);
    TLookSettings& s = LookSettings();
    s.GridUseZebra = cbxUseZebra->isChecked();
    s.GridUseCurrency = cbxUseCurrency->isChecked();
    s.GridUseFixDecimal = cbxUseFixDecimal->isChecked();
    s.GridBodyColor = BodyColor;
    s.GridFooterColor = FooterColor;
    s.GridZebraColor = ZebraColor;
    bool ok = false;
    const int height = cbxGridRowHeight->currentText().trimmed().toInt(&ok);
    s.GridRowHeight = ok ? height : 20;
    const int size = cbxRowFontSize->currentText().trimmed().toInt(&ok);
    s.GridRowFontSize = ok ? size : 12;
    s.EditFlatStyle = qMax(0, rgpEditFlat3D.ItemIndex());
    s.ToolShowMode = qMax(0, rgpToolsMode.ItemIndex());
    s.AutoMaxWindows = cbxMaxWindows->isChecked();
    s.ShowModuleTool = cbxModule->isChecked();
    s.NoBaseTree = cbxBaseTree->isChecked();
    s.CustomMenu = cbxReadMenu->isChecked();
    SaveLookSettings();
    WriteClientIni(QStringLiteral("UseWebNavigate"),
                   rgpNavigate.ItemIndex() == 0 ? QStringLiteral("True") : QStringLiteral("False"), kSkinSection);
    WriteClientIni(QStringLiteral("BackPicture"), edtBackPicture->text(), kSkinSection);
    if (navigateReload())
        navigateReload()();
}

void TfrmEditSkinSetup::bbYesClick()
{
    SaveLookDialog();
    accept();
}

void TfrmEditSkinSetup::BitBtn2Click() { reject(); }

void TfrmEditSkinSetup::bbViewClick()
{
    const QString name = MainGrid->Cells(0, MainGrid->Row());
    QString sheet;
    if (!name.isEmpty() && name != kNoSkin) {
        QFile f(GetWorkstationFolder() + QStringLiteral("Skin/") + name);
        if (f.open(QIODevice::ReadOnly))
            sheet = QString::fromUtf8(f.readAll());
    }
    // Skins are style sheets: the preview restyles the running program until the main window
    // applies the stored skin again.
    qApp->setStyleSheet(sheet);
    if (sheet.isEmpty())
        for (TStringExGrid* g : {MainGrid, GridDemo}) {
            g->FixedColor = ToQColor(clBtnFace);
            g->SetHeaderColor(ToQColor(clBtnFace));
        }
}

void TfrmEditSkinSetup::cbxUseZebraClick()
{
    GridDemo->DrawZebra = cbxUseZebra->isChecked();
    GridDemo->viewport()->update();
}

void TfrmEditSkinSetup::cbxUseCurrencyClick()
{
    GridDemo->CurrencyStyle()->SetDrawCurrency(cbxUseCurrency->isChecked());
    GridDemo->viewport()->update();
}

void TfrmEditSkinSetup::cbxUseFixDecimalClick()
{
    GridDemo->FixedRadixPoint = cbxUseFixDecimal->isChecked();
    GridDemo->viewport()->update();
}

bool TfrmEditSkinSetup::chooseColor(TColorValue& color)
{
    QColorDialog dialog(ToQColor(color), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    color = fromQColor(dialog.currentColor());
    showDemoColors();
    return true;
}

void TfrmEditSkinSetup::showDemoColors()
{
    GridDemo->Color = ToQColor(BodyColor);
    GridDemo->FooterColor = ToQColor(FooterColor);
    GridDemo->ZebraColor = ToQColor(ZebraColor);
    GridDemo->viewport()->update();
}

void TfrmEditSkinSetup::sbGridBodyColorClick() { chooseColor(BodyColor); }
void TfrmEditSkinSetup::sbGridFooterColorClick() { chooseColor(FooterColor); }
void TfrmEditSkinSetup::sbGridZebraColorClick() { chooseColor(ZebraColor); }

void TfrmEditSkinSetup::edtBackPictureButtonClick()
{
    QFileDialog dialog(this, QString(), edtBackPicture->text(),
                       QStringLiteral("All (*.jpg *.jpeg *.bmp *.ico *.emf *.wmf);;JPEG Image File (*.jpg);;"
                                      "JPEG Image File (*.jpeg)"));
    dialog.setObjectName(QStringLiteral("OpenPictureDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (ExecModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        edtBackPicture->setText(dialog.selectedFiles().first());
}

bool TfrmEditSkinSetup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtBackPicture && event->type() == QEvent::MouseButtonDblClick) {
        edtBackPictureButtonClick();
        return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

void TfrmEditSkinSetup::rgpEditFlat3DClick()
{
    edtEditDemo->SetShowDownLine(false);
    switch (rgpEditFlat3D.ItemIndex()) {
    case 1: edtEditDemo->SetShowDownLine(true); break;
    case 2: edtEditDemo->SetBorderCtl3D(true); break;
    default: edtEditDemo->SetBorderCtl3D(false); break;
    }
}

void TfrmEditSkinSetup::cbxMaxWindowsClick()
{
    if (!cbxMaxWindows->isChecked() || !smallScreen())
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("分辩率设为1024X768以下时只能最大化窗口，不能修改该选项！"),
                    QStringLiteral("myok"), answer);
    cbxMaxWindows->setChecked(false);
}

void TfrmEditSkinSetup::BitBtn1Click()
{
    MainGrid->SetRow(1);
    cbxUseZebra->setChecked(true);
    cbxUseCurrency->setChecked(true);
    cbxUseFixDecimal->setChecked(false);
    rgpEditFlat3D.SetItemIndex(0);
    rgpNavigate.SetItemIndex(0);
    edtBackPicture->clear();
    for (TStringExGrid* g : {GridDemo}) {
        g->FixedColor = ToQColor(clBtnFace);
        g->SetHeaderColor(ToQColor(clBtnFace));
    }
    BodyColor = clWindow;
    FooterColor = 0xEEEED9;
    ZebraColor = 0xECFFE8;
    showDemoColors();
}

void ShowSkinSetup()
{
    TfrmEditSkinSetup dialog;
    dialog.LoadSkinList();
    dialog.LoadLookDialog();
    ExecModal(dialog);
}
