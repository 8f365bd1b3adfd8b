/*
 * Carries out one print request for a window: settings are read, tables are bound to the report, a
 * layout is loaded or generated, and the result is designed, previewed or printed. The tables come
 * from the window's controls and grids, from the server and from the caller. Layout cells find
 * them purely by table and field name, so names made here must agree with the default layout and
 * with saved styles. The report is handed bare pointers while the run's own members keep the
 * tables alive. The goods switches are shared by all runs and must be set before the grid tables
 * are built.
 */
#include "controls/print/FormPrint.h"

#include "controls/print/PrintFiles.h"
#include "controls/print/Report.h"
#include "controls/print/ReportDesigner.h"
#include "controls/print/ReportRender.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kMaster = QStringLiteral("主项数据");

// Links a field of the printed table to the column of the server's answer that fills it. The size
// matters for text; numbers and pictures have 0.
struct GoodsField {
    const char* name;
    TPrintFieldType type;
    int size;
    const char* source;
};
// BuildGridTable finds entry k at field goodsFirst + k, so the fields have to be added in this
// order and without a gap. The names are what saved styles refer to.
const GoodsField kGoodsFields[] = {
    {"W商品全名", TPrintFieldType::Text, 100, "LongName"},
    {"W商品简称", TPrintFieldType::Text, 30, "ShortName"},
    {"W商品编号", TPrintFieldType::Text, 30, "CodeName"},
    {"W英文名称", TPrintFieldType::Text, 100, "EnglishName"},
    {"W商品规格", TPrintFieldType::Text, 120, "Standard"},
    {"W商品型号", TPrintFieldType::Text, 120, "WareType"},
    {"W商品图号", TPrintFieldType::Text, 30, "TrueCode"},
    {"W商品条码", TPrintFieldType::Text, 120, "BarCode"},
    {"W商品产地", TPrintFieldType::Text, 80, "ProducingArea"},
    {"W商品品牌", TPrintFieldType::Text, 30, "BrandName"},
    {"W商品等级", TPrintFieldType::Text, 30, "Levels"},
    {"W商品分类1", TPrintFieldType::Text, 100, "ClassName1"},
    {"W商品分类2", TPrintFieldType::Text, 100, "ClassName2"},
    {"W基本单位", TPrintFieldType::Text, 8, "Unit1"},
    {"W辅助单位", TPrintFieldType::Text, 8, "Unit2"},
    {"W单位关系", TPrintFieldType::Float, 0, "UnitRate1"},
    {"W质保期（天）", TPrintFieldType::Float, 0, "UsefulLifeDay"},
    {"W商品图片", TPrintFieldType::Picture, 0, "UserImage"},
    {"W生产企业", TPrintFieldType::Text, 100, "Manufacture"},
    {"W原厂编码", TPrintFieldType::Text, 30, "OCodeName"},
    {"W商品备注", TPrintFieldType::Text, 1000, "Memo"},
    {"W零售价（元）", TPrintFieldType::Float, 0, "PriceRetail"},
    {"W预设售价1", TPrintFieldType::Float, 0, "prepPrice1"},
    {"W预设售价2", TPrintFieldType::Float, 0, "prepPrice2"},
    {"W预设售价3", TPrintFieldType::Float, 0, "prepPrice3"},
    {"W预设售价4", TPrintFieldType::Float, 0, "prepPrice4"},
    {"W预设售价5", TPrintFieldType::Float, 0, "prepPrice5"},
    {"W预设售价6", TPrintFieldType::Float, 0, "prepPrice6"},
    {"W会员价1", TPrintFieldType::Float, 0, "MemberPrice1"},
    {"W会员价2", TPrintFieldType::Float, 0, "MemberPrice2"},
    {"W会员价3", TPrintFieldType::Float, 0, "MemberPrice3"},
    {"W自定义1", TPrintFieldType::Text, 100, "CustomField1"},
    {"W自定义2", TPrintFieldType::Text, 100, "CustomField2"},
    {"W自定义3", TPrintFieldType::Text, 100, "CustomField3"},
    {"W自定义4", TPrintFieldType::Text, 100, "CustomField4"},
    {"W自定义5", TPrintFieldType::Text, 100, "CustomField5"},
    {"W自定义6", TPrintFieldType::Text, 100, "CustomField6"},
    {"W自定义7", TPrintFieldType::Text, 100, "CustomField7"},
    {"W自定义8", TPrintFieldType::Text, 100, "CustomField8"},
    {"W自定义9", TPrintFieldType::Text, 100, "CustomField9"},
    {"W自定义10", TPrintFieldType::Text, 100, "CustomField10"},
};

// Same shape as GoodsField, for the tables that hold a single record.
struct SourceField {
    const char* name;
    TPrintFieldType type;
    int size;
    const char* source;
};
// Here the source is the name of a system value, asked from the server one by one, not a column of
// a row.
const SourceField kCompanyFields[] = {
    {"公司简名", TPrintFieldType::Text, 100, "CO_ShortName"},
    {"公司全名", TPrintFieldType::Text, 200, "CO_LongName"},
    {"电话号码", TPrintFieldType::Text, 100, "CO_Telephone"},
    {"传真号码", TPrintFieldType::Text, 100, "CO_Faxes"},
    {"公司税号", TPrintFieldType::Text, 100, "CO_TaxNumber"},
    {"开户银行", TPrintFieldType::Text, 100, "CO_OpenBank"},
    {"公司地址", TPrintFieldType::Text, 200, "CO_Address"},
};
// The three balance fields are not listed, as BuildPartnerTable adds them itself and computes one
// of them.
const SourceField kPartnerFields[] = {
    {"单位编号", TPrintFieldType::Text, 100, "CodeName"},
    {"单位全名", TPrintFieldType::Text, 200, "LongName"},
    {"单位简名", TPrintFieldType::Text, 100, "ShortName"},
    {"联系人", TPrintFieldType::Text, 100, "Linkman"},
    {"单位电话", TPrintFieldType::Text, 100, "Telephone"},
    {"移动电话", TPrintFieldType::Text, 100, "MovePhone"},
    {"单位传真", TPrintFieldType::Text, 100, "Faxes"},
    {"单位邮编", TPrintFieldType::Text, 100, "Postalcode"},
    {"地区", TPrintFieldType::Text, 100, "AreaName"},
    {"税号", TPrintFieldType::Text, 100, "TaxNumber"},
    {"电子邮件", TPrintFieldType::Text, 100, "EMail"},
    {"主页", TPrintFieldType::Text, 100, "HTTP"},
    {"开户行及帐号", TPrintFieldType::Text, 100, "BankACount"},
    {"单位地址", TPrintFieldType::Text, 200, "Address"},
    {"单位备注", TPrintFieldType::Text, 100, "Memo"},
};
const SourceField kEmployeeFields[] = {
    {"职员全名", TPrintFieldType::Text, 100, "LongName"},
    {"职员编号", TPrintFieldType::Text, 100, "CodeName"},
    {"性别", TPrintFieldType::Text, 10, "Sex"},
    {"学历", TPrintFieldType::Text, 100, "Learning"},
    {"入职日期", TPrintFieldType::Text, 100, "WorkDate"},
    {"出生日期", TPrintFieldType::Text, 100, "Birthday"},
    {"所属部门", TPrintFieldType::Text, 100, "BranchName"},
    {"提成比率", TPrintFieldType::Float, 0, "SaleBounty"},
    {"联系电话", TPrintFieldType::Text, 100, "Telephone"},
    {"移动电话", TPrintFieldType::Text, 100, "MovePhone"},
    {"电子邮件", TPrintFieldType::Text, 100, "EMail"},
    {"身份证号", TPrintFieldType::Text, 100, "IdentityNumber"},
    {"联系地址", TPrintFieldType::Text, 200, "Address"},
    {"备注", TPrintFieldType::Text, 256, "Memo"},
};

QString U(const char* s) { return QString::fromUtf8(s); }

bool isFloatColumn(TPrintColumnType t)
{
    // Integer and Quantity are not among these, so such columns reach the report as text, the way
    // the grid shows them.
    return t == TPrintColumnType::Decimal || t == TPrintColumnType::Price
        || t == TPrintColumnType::Currency;
}

TPrintFieldType designedFieldType(const QString& name, TPrintColumnType t)
{
    if (isFloatColumn(t))
        return TPrintFieldType::Float;
    // Columns of serial numbers and supervision codes become memo fields, which BuildGridTable
    // adds with size 0 instead of the 256 of a text field.
    if (name.contains(QStringLiteral("序列号")) || name.contains(QStringLiteral("电子监管码")))
        return TPrintFieldType::Memo;
    return TPrintFieldType::Text;
}

double readDecimal(const QString& text)
{
    QString t = text.trimmed();
    // Grid cells may group thousands: "1,234.50" is read as 1234.5. Blank or unreadable text gives
    // 0.
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

// A number cell counts as filled only with a whole number other than 0.
bool isCellEmpty(const TPrintGridData& grid, int position, int row)
{
    const QString text = grid.Cell(position, row);
    const TPrintColumnType t = grid.Columns[size_t(position)].Type;
    if (t == TPrintColumnType::Integer || t == TPrintColumnType::Decimal
        || t == TPrintColumnType::Price || t == TPrintColumnType::Currency) {
        if (text.isEmpty())
            return true;
        bool ok = false;
        const qlonglong n = text.trimmed().toLongLong(&ok);
        return !ok || n == 0;
    }
    // The other kinds, Quantity among them, are judged by their text alone.
    return text.isEmpty();
}

QString asText(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.metaType().id() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        // A time of exactly midnight is taken as a plain date: 2024-03-05 00:00:00 prints as
        // 2024-03-05, while one second later prints in full.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    return v.toString();
}

QVariant convertFor(const TPrintField& f, const QVariant& v)
{
    // Null stays null instead of becoming 0 or an empty text, so a missing number can be told from
    // a real zero.
    if (v.isNull())
        return {};
    switch (f.Type) {
    case TPrintFieldType::Float: return v.toDouble();
    case TPrintFieldType::Picture: return v.toByteArray();
    default: return asText(v);
    }
}

}  // namespace

TGoodsInfoSwitches& GoodsInfoSwitches()
{
    // One object for the whole process, so the values outlive a single run; LoadPrintSettings
    // relies on that when there is no settings file.
    static TGoodsInfoSwitches s;
    return s;
}

QString StripLineMarks(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(';'));
    return t;
}

// Counts the columns under the same upper text up to the first one with this lower text. With S, M
// and L under one upper text, M gives 2. Two columns with equal upper and lower texts get the same
// number, that of the first. The default layout and both table builders name their fields with it,
// so a change here breaks the match with saved styles.
int GetGroupIndex(const TPrintGridData& grid, int position)
{
    const QString upper = StripLineMarks(grid.Columns[size_t(position)].Upper);
    const QString lower = StripLineMarks(grid.Columns[size_t(position)].Lower);
    int n = 0;
    // Counting starts after the fixed columns and includes hidden ones, so hiding a column does
    // not renumber those behind it.
    for (int p = grid.PrintFixCols; p < grid.ColCount(); ++p) {
        if (StripLineMarks(grid.Columns[size_t(p)].Upper) != upper)
            continue;
        ++n;
        if (StripLineMarks(grid.Columns[size_t(p)].Lower) == lower)
            break;
    }
    return n;
}

TFormPrintClass::TFormPrintClass(const TPrintFormData& form, int action, int styleNo, TFormMode mode,
                                 TTitleMode titleMode, TPrintServer* server,
                                 const TPrintIDInfo& info, const std::vector<TPrintDataSet>& dataSets)
    : form_(form), action_(action), styleNo_(styleNo), mode_(mode), titleMode_(titleMode),
      server_(server), info_(CopyPrintIDInfo(info)), dataSets_(dataSets),
      report_(std::make_unique<TReport>())
{
}

// Defined here because deleting the report through its unique_ptr needs the full TReport type.
TFormPrintClass::~TFormPrintClass() = default;

QString TFormPrintClass::ReportFolder() const
{
    return GetPrintExePath() + QStringLiteral("Report");
}

// For the base caption 销售单, style 2 gives 销售单(2).APT and the default flag gives 销售单(模板).APT, both
// in the report folder. Bar code printing adds its own words to the name, so its styles never
// replace those of the window itself.
QString TFormPrintClass::GetStyleFileName(bool defaultFlag) const
{
    QString base = PrintBaseCaption(form_.Caption);
    if (mode_ == fmBarCode)
        base += QStringLiteral("条码打印");
    const QString suffix = defaultFlag ? QStringLiteral("(模板).APT")
                                       : QLatin1Char('(') + QString::number(styleNo_) + QStringLiteral(").APT");
    return ReportFolder() + QLatin1Char('/') + base + suffix;
}

void TFormPrintClass::LoadPrintSettings()
{
    TPrintIni ini(WinPrintFileName());
    if (!ini.Exists())
        return;  // the switches of the previous run stay
    // Without goods numbers there is nothing to look up, so all four switches go off whatever the
    // file says.
    const bool on = !info_.WareIDs.isEmpty();
    auto& s = GoodsInfoSwitches();
    s.BillInfo = on && ini.ReadBool(kPrintCommonSection, QStringLiteral("BillShowWareInfo"), false);
    s.BillPhoto = on && ini.ReadBool(kPrintCommonSection, QStringLiteral("BillShowWarePhoto"), false);
    s.FormInfo = on && ini.ReadBool(kPrintCommonSection, QStringLiteral("FormShowWareInfo"), false);
    s.FormPhoto = on && ini.ReadBool(kPrintCommonSection, QStringLiteral("FormShowWarePhoto"), false);
}

bool TFormPrintClass::goodsInfoOn() const
{
    const auto& s = GoodsInfoSwitches();
    // Bar code printing follows the bill's switches; every other mode except the bill itself uses
    // the form's.
    return (mode_ == fmBill || mode_ == fmBarCode) ? s.BillInfo : s.FormInfo;
}

bool TFormPrintClass::goodsPhotoOn() const
{
    const auto& s = GoodsInfoSwitches();
    return (mode_ == fmBill || mode_ == fmBarCode) ? s.BillPhoto : s.FormPhoto;
}

void TFormPrintClass::EnsureReportFolder() const
{
    const QString folder = ReportFolder();
    if (QFileInfo(folder).isDir())
        return;
    // The folder is looked at again after mkpath, so a path that still is no directory counts as a
    // failure. The exception is not caught in Execute or PrintFormData and ends the print request.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        throw EPrintError(QStringLiteral("不能创建目录") + folder);
}

// Finds the words that name a control on screen: a check box names itself, any other control takes
// the label directly to its left. The first fitting label in control order wins, and an empty
// result means the control has no caption.
QString TFormPrintClass::FindCaptionLabel(int index) const
{
    const TPrintControl& c = form_.Controls[size_t(index)];
    if (c.Kind == TPrintControlKind::CheckBox)
        return c.Text.trimmed();
    for (const TPrintControl& l : form_.Controls) {
        // Only printable labels of the same parent qualify, and never the control itself, which
        // matters for the value labels that are looked up here too.
        if (l.Kind != TPrintControlKind::Label || !l.Printable || l.Tag == 1013
            || l.ParentKey != c.ParentKey || &l == &c)
            continue;
        const int gap = c.Left - (l.Left + l.Width);
        const int dy = c.Top + c.Height / 2 - l.Height / 2 - l.Top;
        // The label must end 0 to 4 pixels before the control, with centres at most 1 pixel apart.
        // A label at Left 10 with Width 60 fits an edit at 73 (gap 3) but not one at 75 (gap 5).
        // An edit with Top 20 and Height 22 accepts a label 16 high at Top 22 to 24.
        if (gap >= 0 && gap <= 4 && dy >= -1 && dy <= 1)
            return l.Text.trimmed();
    }
    return {};
}

// Makes the one-record table of the header controls. The fields are settled first and the control
// behind each is remembered, because controls without a caption or with one already taken drop out
// and the numbers no longer run in parallel.
void TFormPrintClass::BuildMasterTable()
{
    master_ = std::make_unique<TPrintTable>();
    std::vector<std::pair<int, QString>> fields;  // control, field name
    for (size_t i = 0; i < form_.Controls.size(); ++i) {
        const TPrintControl& c = form_.Controls[i];
        // Tags 88 and 113 mark labels that show a value; other labels are captions and get no
        // field.
        const bool valueLabel = c.Kind == TPrintControlKind::Label && (c.Tag == 88 || c.Tag == 113);
        const bool candidate = c.Kind == TPrintControlKind::Edit || c.Kind == TPrintControlKind::Combo
                            || c.Kind == TPrintControlKind::DatePicker
                            || c.Kind == TPrintControlKind::CheckBox || valueLabel;
        if (!candidate || !c.Printable)
            continue;
        const QString name = FindCaptionLabel(int(i));
        // Two controls under one caption: the first keeps the field, as the table refuses twins.
        if (!name.isEmpty() && master_->AddField(name, TPrintFieldType::Text, 1000))
            fields.emplace_back(int(i), name);
    }
    master_->AddField(QStringLiteral("操作员"), TPrintFieldType::Text, 100);
    const int row = master_->AppendRecord();
    for (const auto& [i, name] : fields) {
        const TPrintControl& c = form_.Controls[size_t(i)];
        QString value = c.Text;
        if (c.Kind == TPrintControlKind::CheckBox)
            value = c.Checked ? QStringLiteral("√") : QStringLiteral("　");
        master_->SetValue(row, name, value);
    }
    // Written last and by name, so the operator's name also wins if a control's caption had
    // already claimed this field.
    master_->SetValue(row, QStringLiteral("操作员"), info_.OperatorName);
}

// Makes a one-record table with the lower captions of the size columns, so that the printed header
// can read them as data. Null when the grid has no group column.
std::unique_ptr<TPrintTable> TFormPrintClass::BuildSizeHeaderTable(const TPrintGridData& grid) const
{
    QString group;
    bool found = false;
    // The first group column decides which upper text the table is for; columns under another
    // upper text are left out.
    for (int p = grid.PrintFixCols; p < grid.ColCount(); ++p)
        if (!grid.Columns[size_t(p)].SaveColCustom) {
            group = StripLineMarks(grid.Columns[size_t(p)].Upper);
            found = true;
            break;
        }
    if (!found)
        return nullptr;
    auto t = std::make_unique<TPrintTable>();
    const int row = t->AppendRecord();
    for (int p = 0; p < grid.ColCount(); ++p) {
        const TPrintGridColumn& col = grid.Columns[size_t(p)];
        if (StripLineMarks(col.Upper) != group || StripLineMarks(col.Lower).isEmpty())
            continue;
        const QString name = TrimBlanks(group) + QString::number(GetGroupIndex(grid, p));
        // Columns with equal captions share a number and so a name; the second is refused here and
        // the first one's text stays.
        if (t->AddField(name, TPrintFieldType::Text, 256)) {
            QString lower = col.Lower;
            // The semicolon becomes a real line break in the printed header cell.
            lower.replace(QLatin1Char(';'), QStringLiteral("\r\n"));
            t->SetValue(row, name, lower);
        }
    }
    return t;
}

// Turns a grid into a table in three steps: fields from the grid, its linked grid and the goods
// list, then a record for each filled row, then the totals the window gave. With no field at all
// the result is empty, and BindTables binds nothing for this grid.
TFormPrintClass::GridTable TFormPrintClass::BuildGridTable(const TPrintGridData& grid)
{
    GridTable out;
    auto table = std::make_unique<TPrintTable>();
    std::vector<GridField> fields;
    int cut = 1;
    for (int p = grid.PrintFixCols; p < grid.ColCount(); ++p) {
        const TPrintGridColumn& col = grid.Columns[size_t(p)];
        const QString lower = TrimBlanks(StripLineMarks(col.Lower));
        // Columns without a caption have no name to be found by. Width is not asked here, so a
        // hidden column still gets its field and a designed style can use it.
        if (lower.isEmpty() || col.IsSystemID)
            continue;
        QString name;
        TPrintFieldType type;
        if (col.SaveColCustom) {
            name = titleMode_ == tmStandard ? lower : TrimBlanks(col.Caption).remove(QLatin1Char('|'));
            // The same cut as in addGridBand, so that generated cells and fields agree on long
            // names.
            if (GbkLength(name) > 31)
                name = GbkLeft(name, 29) + QLatin1Char('~') + QString::number(cut++);
            type = designedFieldType(name, col.Type);
        } else {
            name = TrimBlanks(StripLineMarks(col.Upper)) + QString::number(GetGroupIndex(grid, p));
            type = TPrintFieldType::Float;
        }
        // Each accepted field remembers its column, as refused names and skipped columns make the
        // two numberings differ. The field just added is the last one, hence the count less 1.
        if (table->AddField(name, type, type == TPrintFieldType::Text ? 256 : 0))
            fields.push_back({p, table->FieldCount() - 1, false});
    }
    const TPrintGridData* link = grid.LinkGrid.get();
    // The linked grid adds its fields only when it is flagged for printing, and then only the
    // columns that carry the flag themselves. On a name both grids have, the main grid's field
    // stays.
    const bool linkPrints = link && link->PrintFlag == 1;
    if (linkPrints)
        for (int p = 0; p < link->ColCount(); ++p) {
            const TPrintGridColumn& col = link->Columns[size_t(p)];
            const QString name = TrimBlanks(StripLineMarks(col.Lower));
            if (name.isEmpty() || col.PrintFlag != 1)
                continue;
            const TPrintFieldType type = designedFieldType(name, col.Type);
            if (table->AddField(name, type, type == TPrintFieldType::Text ? 256 : 0))
                fields.push_back({p, table->FieldCount() - 1, true});
        }
    const bool goods = goodsInfoOn();
    int goodsFirst = -1;
    if (goods) {
        // Goods fields go last, in one block from this index on; filling them counts on that.
        goodsFirst = table->FieldCount();
        for (const auto& g : kGoodsFields)
            table->AddField(U(g.name), g.type, g.size);
    }
    if (table->FieldCount() == 0)
        return out;

    TPrintTable lookup;
    // After a failed query the lookup is replaced by a fresh one, so no half-filled answer is
    // used. It then has no key field, and the rows print without goods details.
    if (goods && server_ && server_->PrintQueryBasicInfo(info_.WareIDs, lookup) < 0)
        lookup = TPrintTable();
    const int keyField = lookup.FieldIndex(QStringLiteral("IndexID"));
    // Rows are matched to goods through column 2 of the linked grid. It serves as the key only if
    // it exists, has a caption and is flagged for printing.
    const bool keyUsable = linkPrints && link->ColCount() > 2
                        && !StripLineMarks(link->Columns[2].Lower).trimmed().isEmpty()
                        && link->Columns[2].PrintFlag == 1;

    // Row 0 is left out. The linked grid is read with the same row number, so both grids must run
    // in parallel.
    for (int r = 1; r < grid.RowCount(); ++r) {
        bool empty = true;
        // Columns 1 to 8 decide whether a row is printed: a row filled only from column 9 on is
        // passed over, and column 0 does not count either.
        for (int p = 1; p <= 8 && p < grid.ColCount(); ++p)
            if (!isCellEmpty(grid, p, r)) {
                empty = false;
                break;
            }
        if (empty)
            continue;
        const int rec = table->AppendRecord();
        for (const GridField& f : fields) {
            const QString text = f.Link ? link->Cell(f.Position, r) : grid.Cell(f.Position, r);
            // Number fields get a real number, with blank text read as 0; other fields keep the
            // text exactly as the grid shows it.
            if (table->Field(f.Field).Type == TPrintFieldType::Float)
                table->SetValue(rec, f.Field, readDecimal(text));
            else
                table->SetValue(rec, f.Field, text);
        }
        // The record is complete without the goods details, so a missing key or answer just leaves
        // those fields unset.
        if (!goods || keyField < 0 || !keyUsable)
            continue;
        const QString key = link->Cell(2, r).trimmed();
        if (key.isEmpty())
            continue;
        for (int g = 0; g < lookup.RecordCount(); ++g) {
            // Keys are compared as trimmed text, because one comes from a grid cell and the other
            // may be a number. The first match is used and ends the search.
            if (asText(lookup.Value(g, keyField)).trimmed() != key)
                continue;
            for (size_t k = 0; k < std::size(kGoodsFields); ++k) {
                const int target = goodsFirst + int(k);
                // With photos switched off the field still exists, so styles that name it keep
                // working, but it stays empty.
                if (kGoodsFields[k].type == TPrintFieldType::Picture && !goodsPhotoOn())
                    continue;
                table->SetValue(rec, target,
                                convertFor(table->Field(target), lookup.Value(g, U(kGoodsFields[k].source))));
            }
            break;
        }
    }
    // A footer the window gave is not the sum of the rows: the print shows it as given.
    for (const GridField& f : fields) {
        const TPrintGridColumn& col = grid.Columns[size_t(f.Position)];
        if (f.Link || !col.FixedTotal)
            continue;
        // The totals table appears with the first fixed total, so a grid without one adds no such
        // table to the report.
        if (!out.Totals) {
            out.Totals = std::make_unique<TPrintTable>();
            out.Totals->AppendRecord();
        }
        // The total takes the name of the data field, since the default layout asks for it under
        // the same name in the totals table.
        const QString& name = table->Field(f.Field).Name;
        if (out.Totals->AddField(name, TPrintFieldType::Text, 256))
            out.Totals->SetValue(0, name, col.Total);
    }
    out.Table = std::move(table);
    out.SizeHeader = BuildSizeHeaderTable(grid);
    // Numbered grids need numbered header tables, or two grids of one window would claim the same
    // name. The default layout makes the same choice.
    out.SizeHeaderName = grid.Hint == QStringLiteral("明细数据1") ? QStringLiteral("尺码表头1")
                       : grid.Hint == QStringLiteral("明细数据2") ? QStringLiteral("尺码表头2")
                                                                  : QStringLiteral("尺码表头");
    return out;
}

QString TFormPrintClass::ReadSystemValue(const QString& name) const
{
    QString v;
    // No server and an unknown name both come out as an empty text, so the company table prints
    // blanks instead of failing.
    if (!server_ || !server_->GetSystemValue(name, v))
        return {};
    return v;
}

void TFormPrintClass::BuildCompanyTable()
{
    auto t = std::make_unique<TPrintTable>();
    for (const auto& f : kCompanyFields)
        t->AddField(U(f.name), f.type, f.size);
    // The record is there whatever the server answers; a value it does not know is simply blank.
    const int row = t->AppendRecord();
    for (const auto& f : kCompanyFields)
        t->SetValue(row, U(f.name), ReadSystemValue(U(f.source)));
    extra_.emplace_back(QStringLiteral("公司信息").toUpper(), std::move(t));
}

// Needs a server, which BuildExtraTables checks before the call. If the partner is not found, the
// table is still bound with all its fields but holds no record.
void TFormPrintClass::BuildPartnerTable()
{
    auto t = std::make_unique<TPrintTable>();
    for (const auto& f : kPartnerFields)
        t->AddField(U(f.name), f.type, f.size);
    t->AddField(QStringLiteral("应收款"), TPrintFieldType::Float);
    t->AddField(QStringLiteral("应付款"), TPrintFieldType::Float);
    t->AddField(QStringLiteral("应收应付"), TPrintFieldType::Float);
    TPrintTable rows;
    if (server_->QuerySingleBasicInfo(QStringLiteral("B"), info_.PartnerID, rows) >= 0
        && rows.RecordCount() > 0) {
        const int row = t->AppendRecord();
        for (const auto& f : kPartnerFields)
            t->SetValue(row, U(f.name), asText(rows.Value(0, U(f.source))));
        const QVariant recv = rows.Value(0, QStringLiteral("ReceiveSumTo"));
        const QVariant pay = rows.Value(0, QStringLiteral("PayableSumTo"));
        if (!recv.isNull())
            t->SetValue(row, QStringLiteral("应收款"), recv.toDouble());
        if (!pay.isNull())
            t->SetValue(row, QStringLiteral("应付款"), pay.toDouble());
        // The balance needs both sums: 500 to receive and 200 to pay give 300. With one of them
        // missing it stays unset, as a half balance would mislead.
        if (!recv.isNull() && !pay.isNull())
            t->SetValue(row, QStringLiteral("应收应付"), recv.toDouble() - pay.toDouble());
    }
    extra_.emplace_back(QStringLiteral("单位信息").toUpper(), std::move(t));
}

// Like the partner table, it needs a server and is bound without a record when the query fails or
// finds nobody.
void TFormPrintClass::BuildEmployeeTable()
{
    auto t = std::make_unique<TPrintTable>();
    for (const auto& f : kEmployeeFields)
        t->AddField(U(f.name), f.type, f.size);
    TPrintTable rows;
    if (server_->QuerySingleBasicInfo(QStringLiteral("E"), info_.EmployeeID, rows) >= 0
        && rows.RecordCount() > 0) {
        const int row = t->AppendRecord();
        for (const auto& f : kEmployeeFields) {
            if (rows.FieldIndex(U(f.source)) < 0)
                continue;  // older servers send no mobile phone or identity number
            t->SetValue(row, U(f.name), convertFor(t->Field(t->FieldIndex(U(f.name))),
                                                   rows.Value(0, U(f.source))));
        }
    }
    extra_.emplace_back(QStringLiteral("职员信息").toUpper(), std::move(t));
}

void TFormPrintClass::BuildExtraTables()
{
    // The server is asked once in a run; a further call finds the flag set and leaves the tables
    // as they are.
    if (extraBuilt_ || !server_)
        return;
    extraBuilt_ = true;
    BuildCompanyTable();
    if (!info_.PartnerID.isEmpty())
        BuildPartnerTable();
    if (!info_.EmployeeID.isEmpty())
        BuildEmployeeTable();
}

// The tables stay as far as they were filled; the user learns why some came out empty.
void TFormPrintClass::ReportRefusals()
{
    if (!server_)
        return;
    const QString why = server_->TakeRefusals();
    if (!why.isEmpty())
        PrintMessage(QStringLiteral("服务器拒绝了部分打印数据的读取，相关栏目将为空：\n") + why);
}

// Gives the report all its tables: controls first, then company, partner and employee, the grids,
// and the caller's sets last. The server's refusals are cleared at the start and shown at the end,
// so the message covers exactly the queries made in between.
void TFormPrintClass::BindTables()
{
    if (server_)
        server_->TakeRefusals();  // what earlier runs left is not this run's
    BuildMasterTable();
    report_->AddDataSet(kMaster, master_.get());
    BuildExtraTables();
    for (const auto& [name, table] : extra_)
        report_->AddDataSet(name, table.get());
    // Bar code printing takes no grid; its goods come with the caller's data sets.
    if (mode_ != fmBarCode)
        for (const TPrintControl& c : form_.Controls) {
            if (c.Kind != TPrintControlKind::Grid || !c.Printable || c.Name.isEmpty())
                continue;
            const TPrintGridData& grid = form_.Grids[size_t(c.Grid)];
            GridTable gt = BuildGridTable(grid);
            if (gt.Table)
                report_->AddDataSet(grid.Hint, gt.Table.get());
            if (gt.SizeHeader)
                report_->AddDataSet(gt.SizeHeaderName, gt.SizeHeader.get());
            if (gt.Totals)
                report_->AddDataSet(GridTotalsTable(grid.Hint), gt.Totals.get());
            // Moving the result hands over the unique_ptrs but leaves the tables where they are in
            // memory, so the pointers given to the report above remain valid. grids_ has to keep
            // them as long as the report is used.
            grids_.emplace_back(grid.Hint, std::move(gt));
        }
    for (const TPrintDataSet& d : dataSets_)
        report_->AddDataSet(d.Name, d.DataSet);
    ReportRefusals();
}

const TPrintTable* TFormPrintClass::Table(const QString& name) const
{
    return report_->DataSet(name);
}

bool TFormPrintClass::loadTemplate(const QString& file)
{
    QString why;
    if (report_->LoadFromFile(file, &why))
        return true;
    // A damaged style must not stop printing: the next source of a layout takes over.
    if (!damagedReported_) {
        damagedReported_ = true;
        PrintMessage(QStringLiteral("打印样式文件已损坏，已改用默认打印样式：") + file);
    }
    return false;
}

// Looks for a layout in a fixed order: the user's style, the default template, then one generated
// from the window. A damaged file counts like a missing one and hands over to the next source.
void TFormPrintClass::PrepareLayout(bool design)
{
    const QString style = GetStyleFileName(false);
    const QString def = FindDefaultTemplate(QFileInfo(GetStyleFileName(true)).fileName());
    bool loaded = QFileInfo::exists(style) && loadTemplate(style);
    if (!loaded && QFileInfo::exists(def) && loadTemplate(def)) {
        loaded = true;
        // The report takes the name of the style, not of the template it was read from, so a later
        // save under that name does not overwrite the template.
        report_->SetFileName(style);
    }
    if (!loaded) {
        if (mode_ == fmBarCode)
            BuildBarcodeLayout();
        else
            BuildDefaultLayout();
        report_->SetFileName(style);
    }
    if (design) {
        TfrmReportDesigner designer;
        designer.AttachReport(report_.get());
        ExecReportDesigner(designer);
        // The designer only borrows the report; it lets go here, before it is destroyed, and the
        // run goes on owning it.
        designer.AttachReport(nullptr);
    }
}

void TFormPrintClass::Execute()
{
    // Has to come before BindTables, which reads the goods switches while it fills the grid
    // tables.
    LoadPrintSettings();
    EnsureReportFolder();
    if (action_ == paRestore) {
        const QString style = GetStyleFileName(false);
        // Restoring means deleting the style's file, so the next print falls back to the template
        // or the generated layout. A file that was never there counts as restored too.
        if (!QFileInfo::exists(style) || QFile::remove(style)) {
            PrintMessage(QStringLiteral("成功恢复默认打印样式！"));
            return;
        }
        BindTables();
        return;
    }
    // Tables are bound before any layout is opened, for designing as well as for printing.
    BindTables();
    if (action_ == paDesign) {
        PrepareLayout(true);
        return;
    }
    // Any other action ends with the tables bound and no output.
    if (action_ != paPrint && action_ != paPreview)
        return;
    const QString style = GetStyleFileName(false);
    // A usable style is loaded directly. If it is damaged, PrepareLayout tries it once more before
    // moving on, and damagedReported_ keeps the user from seeing the message twice.
    if (!(QFileInfo::exists(style) && loadTemplate(style)))
        PrepareLayout(false);
    if (action_ == paPreview)
        PreviewReport(*report_);
    else
        PrintReport(*report_);
}

int PrintFormData(const TPrintFormData& form, int action, int styleNo, TFormMode mode,
                  TTitleMode titleMode, TPrintServer* server, const TPrintIDInfo& info,
                  const std::vector<TPrintDataSet>& dataSets)
{
    TFormPrintClass run(form, action, styleNo, mode, titleMode, server, info, dataSets);
    run.Execute();
    // The result is 0 whenever the call returns; a report folder that cannot be made leaves as an
    // exception instead.
    return 0;
}

int PrintForm(QWidget* form, int action, int styleNo, TFormMode mode, TTitleMode titleMode,
              TPrintServer* server, const TPrintIDInfo& info, const std::vector<TPrintDataSet>& dataSets)
{
    // The collected form is a temporary that lives until PrintFormData has returned, so it lasts
    // for the whole run.
    return PrintFormData(CollectPrintForm(form), action, styleNo, mode, titleMode, server, info,
                         dataSets);
}
