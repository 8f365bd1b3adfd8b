#include "bills/entry/pictures/uQueryExaminingPicture.h"

#include "bills/entry/pictures/uEditStockBatchPicture.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintMenu.h"
#include "controls/print/PrintTypes.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/util/FileUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/RecordEdit.h"
#include "forms/QueryToolItems.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolBar>

namespace {

constexpr int kPictureGridRows = 18;
const QString kPictureMark = QStringLiteral("√");
const QString kNoPicturesText = QStringLiteral("没有勾选或没有可供导出的检验报告图片，请检查！");

void pictureSay(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer);
}

QString pictureField(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QLatin1String(name));
    return f ? f->AsString().trimmed() : QString();
}

} // namespace

TfrmQueryExaminingPicture::TfrmQueryExaminingPicture(QChar mode, const QString& idList, const QString& billNumber, QWidget* parent)
    : TfrmBaseQueryForm(parent), Mode(mode), IDList(idList), BillNumber(billNumber)
{
    setObjectName(QStringLiteral("frmQueryExaminingPicture"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    QueryOptions = 0;
    const bool batch = Mode == QLatin1Char('B');
    PictureKind = batch ? QStringLiteral("批次图片") : QStringLiteral("增强图片");
    UseToolItems(*this, {{"tbEdit", batch ? "检验报告" : "商品资料", [this] { tbEditClick(); }},
                         {"tbAll", "全部", [this] { tbAllClick(); }},
                         {"tbClear", "清空", [this] { tbClearClick(); }},
                         {"tbConversion", batch ? "导出所选检验报告图片" : "导出所选商品资料图片", [this] { tbConversionClick(); }}});
    pmBarCode = new TPrintPopupMenu(this);
    pmBarCode->setObjectName(QStringLiteral("pmBarCode"));
    pmBarCode->SetFormMode(fmBarCode);
    pmBarCode->SetSotcketConnet(PrintPopupMenu->SotcketConnet());
    pmBarCode->OnBeforePrint = [this](QObject*, bool& canPrint) { canPrint = pmBarCodeBeforePrint(); };
    auto* print = new QAction(batch ? QStringLiteral("打印所选检验报告图片") : QStringLiteral("打印所选商品资料图片"), this);
    print->setObjectName(QStringLiteral("tbBarCode"));
    print->setMenu(pmBarCode);
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbConversion")), print);
    connect(print, &QAction::triggered, this, [this] { pmBarCode->PrintMenuClick(nullptr); });
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("导出路径："), pnlTitle));
    edtExportPath = new QLineEdit(pnlTitle);
    edtExportPath->setObjectName(QStringLiteral("edtExportPath"));
    edtExportPath->installEventFilter(this);
    bar->addWidget(edtExportPath, 1);
    if (auto* l = qobject_cast<QBoxLayout*>(pnlTitle->layout()))
        l->addLayout(bar);
    const QString folder = GetExePath() + (batch ? QStringLiteral("检验报告导出") : QStringLiteral("商品增强图片导出"));
    QDir().mkpath(folder);
    edtExportPath->setText(QDir::toNativeSeparators(folder));
    MainGrid->OnDblClick = [this](QObject*) { ToggleMark(MainGrid->Row()); };
}

TfrmQueryExaminingPicture::~TfrmQueryExaminingPicture() = default;

QString TfrmQueryExaminingPicture::linkCell(int col, int row) const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    return link ? link->Cells(col, row).trimmed() : QString();
}

void TfrmQueryExaminingPicture::DefineColumns()
{
    const bool batch = Mode == QLatin1Char('B');
    QueryTitle = batch ? QStringLiteral("打印单据检测报告") : QStringLiteral("打印商品增强图片");
    static const char* const kCaptions[] = {"选择", "商品编号", "商品名称", "基本单位", "规格", "剂型", "厂商编号", "厂商名称",
                                            "检验报告编号", "抽样日期", "批号", "签发日期", "生产日期", "备注"};
    const int count = batch ? 14 : 8;
    for (int i = 1; i <= count; ++i) {
        ClearColumnDef(i);
        Columns[size_t(i)].ColCaption = QString::fromUtf8(kCaptions[i - 1]);
    }
    DefColCount = count + 1;
    LinkColCount = batch ? 6 : 2;
    TfrmBaseQueryForm::DefineColumns();
}

int TfrmQueryExaminingPicture::LoadRows()
{
    MainGrid->ClearAllRows();
    MainGrid->SetRowCount(kPictureGridRows);
    if (IDList.trimmed().isEmpty())
        return 0;
    const bool batch = Mode == QLatin1Char('B');
    const QString sql =
        batch ? QStringLiteral("SELECT A.*,B.*,C.*, IsNull(D.CodeName,'') As ClientCode, IsNull(D.LongName,'') As ClientName "
                               "FROM AAAAAEY A INNER JOIN AAAAAAP B ON A.InBillID=B.BillID And A.InBillType=B.BillType And "
                               "A.InBillDetailID=B.BillDetailID INNER JOIN AAAAANW('00000') C ON A.WareID=C.SelfID LEFT JOIN "
                               "AAAAABY D ON C.ClientID = D.SelfID Where A.IndexID In (")
                    + IDList + QLatin1Char(')')
              : QStringLiteral("SELECT C.*, C.SelfID As WareID, IsNull(D.CodeName,'') As ClientCode, IsNull(D.LongName,'') As "
                               "ClientName FROM AAAAANW('00000') C LEFT JOIN AAAAABY D ON C.ClientID = D.SelfID Where C.SelfID In (")
                    + IDList + QLatin1Char(')');
    if (PrepareSQLInto(SQLDataSet, sql) < 0 || !SQLDataSet.Active() || SQLDataSet.IsEmpty())
        return 0;
    MainGrid->SetRowCount(std::max(kPictureGridRows, SQLDataSet.RecordCount() + 1));
    TStringExGrid* link = MainGrid->LinkGrid();
    int r = 0;
    for (SQLDataSet.First(); !SQLDataSet.Eof(); SQLDataSet.Next()) {
        ++r;
        MainGrid->SetGridCell(0, r, QString::number(r));
        MainGrid->SetGridCell(1, r, kPictureMark);
        int c = 2;
        for (const char* f : {"CodeName", "LongName", "UnitName0", "Standard", "DrugTypeName", "ClientCode", "ClientName"})
            MainGrid->SetGridCell(c++, r, pictureField(SQLDataSet, f));
        if (link)
            link->SetCells(1, r, pictureField(SQLDataSet, "WareID"));
        if (!batch)
            continue;
        for (const char* f : {"InspectNO", "SamplingDate", "BlockNumber", "IssuingDate", "ProduceDate", "Memo"})
            MainGrid->SetGridCell(c++, r, pictureField(SQLDataSet, f));
        if (link) {
            link->SetCells(2, r, pictureField(SQLDataSet, "IndexID"));
            link->SetCells(3, r, pictureField(SQLDataSet, "InBillType"));
            link->SetCells(4, r, pictureField(SQLDataSet, "InBillID"));
            link->SetCells(5, r, pictureField(SQLDataSet, "InBillDetailID"));
        }
    }
    SQLDataSet.Close();
    return r;
}

void TfrmQueryExaminingPicture::tbAllClick()
{
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (!linkCell(1, r).isEmpty())
            MainGrid->SetGridCell(1, r, kPictureMark);
}

void TfrmQueryExaminingPicture::tbClearClick()
{
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (!linkCell(1, r).isEmpty())
            MainGrid->SetGridCell(1, r, QString());
}

void TfrmQueryExaminingPicture::ToggleMark(int row)
{
    if (row < 1 || linkCell(1, row).isEmpty())
        return;
    MainGrid->SetGridCell(1, row, MainGrid->GetGridCell(1, row) == kPictureMark ? QString() : kPictureMark);
}

void TfrmQueryExaminingPicture::tbEditClick()
{
    const int row = MainGrid->Row();
    if (row < 1 || linkCell(1, row).isEmpty())
        return;
    WriteWorkLog(QueryTitle, windowTitle(), GetUserName() + QStringLiteral("查看") + MainGrid->GetGridCell(3, row));
    if (Mode == QLatin1Char('B')) {
        if (const int index = linkCell(2, row).toInt(); index > 0)
            ShowStockBlockPicture(index);
        return;
    }
    OpenBasicInfoFromBill(this, QLatin1Char('P'), linkCell(1, row));
}

bool TfrmQueryExaminingPicture::qualifies(int row) const
{
    if (linkCell(1, row).isEmpty() || MainGrid->GetGridCell(1, row) != kPictureMark)
        return false;
    return Mode != QLatin1Char('B') || (linkCell(4, row).toInt() > 0 && linkCell(5, row).toInt() > 0);
}

bool TfrmQueryExaminingPicture::pictureRows(int row, TClientDataSet& into)
{
    const QString sql = Mode == QLatin1Char('B')
                            ? QStringLiteral("SELECT * FROM AAAACIC WHERE BillID = %1 AND BillType = %2 AND BillDetailID = %3")
                                  .arg(linkCell(4, row).toInt())
                                  .arg(linkCell(3, row).toInt())
                                  .arg(linkCell(5, row).toInt())
                            : QStringLiteral("SELECT * FROM AAAACIF WHERE WareID = ") + QuotedSql(linkCell(1, row));
    return PrepareSQLInto(into, sql) >= 0 && into.Active();
}

void TfrmQueryExaminingPicture::forEachPicture(const std::function<void(int, const QString&, const QByteArray&)>& take)
{
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        TClientDataSet pictures;
        if (!qualifies(r) || !pictureRows(r, pictures))
            continue;
        for (pictures.First(); !pictures.Eof(); pictures.Next()) {
            const TField* img = pictures.FindField(QStringLiteral("PictureImg"));
            take(r, pictureField(pictures, "PictureName"), img ? img->Value().toByteArray() : QByteArray());
        }
    }
}

int TfrmQueryExaminingPicture::tbConversionClick()
{
    // The bill's own folder and zip beside it, named after the bill (an unsaved bill has no
    // number yet: the picture kind names them). Files already there are the user's: they stay,
    // and a folder or zip of that name is written into only after the user agrees.
    const QString target = QDir::fromNativeSeparators(edtExportPath->text().trimmed()) + QLatin1Char('/')
                           + FileNamePart(BillNumber, PictureKind);
    const QString archive = target + QStringLiteral(".zip");
    QList<QPair<QString, QByteArray>> pictures;
    forEachPicture([&](int r, const QString& name, const QByteArray& bytes) {
        if (!bytes.isEmpty())
            pictures.append({FileNamePart(MainGrid->GetGridCell(3, r), QStringLiteral("_")) + QLatin1Char('_') + QString::number(r)
                                 + QLatin1Char('_') + FileNamePart(name, QStringLiteral("_")) + QStringLiteral(".jpg"),
                             bytes});
    });
    if (pictures.isEmpty()) {
        pictureSay(kNoPicturesText);
        return 0;
    }
    QDir dir(target);
    const bool folderUsed = dir.exists() && !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (folderUsed || QFileInfo::exists(archive)) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"),
                        QStringLiteral("导出文件夹") + QDir::toNativeSeparators(target) + QStringLiteral("或压缩文件")
                            + QDir::toNativeSeparators(archive) + QStringLiteral("已存在，是否替换其中的同名文件？"),
                        QStringLiteral("myyesno"), answer);
        if (answer != QLatin1String("myok"))
            return 0;
    }
    if (!dir.exists())
        QDir().mkpath(target);
    int count = 0;
    QStringList written;
    for (const auto& [fileName, bytes] : pictures) {
        QFile file(dir.filePath(fileName));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            continue;
        ++count;
        if (!written.contains(file.fileName()))
            written << file.fileName();
    }
    if (count == 0) {
        pictureSay(kNoPicturesText);
        return 0;
    }
    // The zip holds the pictures of this export alone.
    bool zipped = !QFileInfo::exists(archive) || QFile::remove(archive);
    for (const QString& f : written)
        zipped = zipped && ZipFiles(f, archive, false);
    if (!zipped) {
        pictureSay(QStringLiteral("压缩打包文件失败！"));
        return count;
    }
    pictureSay(QStringLiteral("成功导出") + QString::number(count) + QStringLiteral("张检验报告图片到文件")
               + QDir::toNativeSeparators(target) + QStringLiteral(".Zip"));
    return count;
}

std::unique_ptr<TPrintTable> TfrmQueryExaminingPicture::CreatePrintDataSet(const QString& pictureKind)
{
    return ycb::CreateDataSetFromDefs({{QStringLiteral("商品名称"), TPrintFieldType::Text, 100},
                                  {QStringLiteral("图片名称"), TPrintFieldType::Text, 100},
                                  {pictureKind, TPrintFieldType::Picture, 0}});
}

bool TfrmQueryExaminingPicture::pmBarCodeBeforePrint()
{
    m_printData = CreatePrintDataSet(PictureKind);
    int count = 0;
    forEachPicture([&](int r, const QString& name, const QByteArray& bytes) {
        const int rec = m_printData->AppendRecord();
        m_printData->SetValue(rec, 0, MainGrid->GetGridCell(3, r));
        m_printData->SetValue(rec, 1, name);
        if (!bytes.isEmpty())
            m_printData->SetValue(rec, 2, bytes);
        ++count;
    });
    pmBarCode->PrintDataSets = {TPrintDataSet{m_printData.get(), PictureKind}};
    if (count == 0) {
        pictureSay(kNoPicturesText);
        return false;
    }
    return true;
}

bool TfrmQueryExaminingPicture::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtExportPath && event->type() == QEvent::MouseButtonDblClick) {
        QFileDialog dialog(this, QStringLiteral("选择检验报告导出路径。"), edtExportPath->text());
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        if (ExecModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            edtExportPath->setText(QDir::toNativeSeparators(dialog.selectedFiles().first()));
        return true;
    }
    return TfrmBaseQueryForm::eventFilter(watched, event);
}

TfrmQueryExaminingPicture* ShowExaminingPictures(QChar mode, const QString& idList, const QString& billNumber)
{
    QPointer<TfrmQueryExaminingPicture> w = new TfrmQueryExaminingPicture(mode, idList, billNumber);
    w->ShowQuery(0, QString(), QString(), QStringLiteral("00000"));
    if (!w)
        return nullptr;
    w->MainGrid->LoadColCustom();
    w->LoadRows();
    return w;
}
