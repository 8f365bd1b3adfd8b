/*
 * Adds the account class and the goods attributes to the grid of an auto-parts bill and keeps them
 * in step with the server. Extend chooses the columns for the bill type and Setup describes them
 * to the grid; after that Load fills stored lines, FillFromWare fills a newly entered one, and
 * PickForCell lets the user choose a class. The class id lives in the link grid beside the visible
 * code and name, where Check looks for it and Save reads it. Grid access goes through BillColumn,
 * which turns the column numbers used here into grid positions.
 */
#include "bills/framework/BaseBillForm.h"
#include "bills/framework/BillGridColumns.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/lookup/BillTypes.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "repair/RepairPicker_QX.h"
#include "repair/SysPublic_QX.h"
#include "repair/workshop/BillPublic_QP.h"

#include <QApplication>

using ycb::bills::BillColumn;

namespace partscolumns {

// These are numbers for BillColumn, not grid positions. Columns 63 and 64 hold the account class
// and 65 to 72 the attributes; the code relies on the class columns coming first, as Extend and
// Setup compare against kFirstAttribute.
constexpr int kClassCode = 63, kClassName = 64, kFirstAttribute = 65, kLast = 72, kPartType = 69;
// Columns of the link grid, which SetClass writes and Check and Save read back.
constexpr int kLinkClassId = 7, kLinkClassLetter = 8;

struct Attribute {
    int column;
    const char16_t* caption;
    const char* goodsField; // in the goods record
    const char* lineField;  // in a loaded line's row
};
const Attribute kAttributes[] = {{65, u"原厂编码", "OCodeName", "oCodeName"},
                                 {66, u"商品图号", "TrueCode", "TrueCode"},
                                 {67, u"商品厂牌", "FactoryName", "FactoryName"},
                                 {68, u"适用车型", "CarTypeName", "CarTypeName"},
                                 {69, u"配件属性", "PartTypeID", "PartTypeID"},
                                 {70, u"商品来源", "WareSourceCode", "WareSourceCode"},
                                 {71, u"通用件号", "CurrencyCode", "CurrencyCode"},
                                 {72, u"通用车型", "CurrencyCarType", "CurrencyCarType"}};

// 配件属性 is kept as a number; a number outside 0-4 leaves the cell as it was.
bool partTypeText(const QString& id, QString& text)
{
    static const char16_t* const names[] = {u"", u"主厂", u"副厂", u"配套", u"旧车拆装件"};
    bool ok = false;
    // An empty id counts as 0 and gives an empty text. For example, "3" gives 配套, while "7" and
    // "x" return false and leave text untouched.
    const int n = id.trimmed().isEmpty() ? 0 : id.toInt(&ok);
    if ((!ok && !id.trimmed().isEmpty()) || n < 0 || n > 4)
        return false;
    text = QString::fromUtf16(names[n]);
    return true;
}

// The count must exceed the position of the last column, as positions start at 0. A grid set up
// without the auto-parts columns fails here, and the callers then leave it alone.
bool hasAllColumns(const TStringExGrid* grid) { return grid && grid->ColCount() > BillColumn(kLast); }

// Loaded lines and goods records spell some field names differently, so fromLine picks the
// matching name. A null only list means that all eight attributes are written.
void putAttributes(TStringExGrid* grid, int row, const TClientDataSet& ds, bool fromLine, const QList<int>* only)
{
    for (const Attribute& a : kAttributes) {
        if (only && !only->contains(a.column))
            continue;
        const QString value = ds.FieldByName(QString::fromLatin1(fromLine ? a.lineField : a.goodsField)).AsString();
        QString text = value;
        if (a.column == kPartType && !partTypeText(value, text))
            continue;
        grid->SetGridCell(BillColumn(a.column), row, text);
    }
}

} // namespace partscolumns


void TPartsColumns_QP::Extend(int billType)
{
    // The auto-parts windows have no colour/size columns.
    Activate();
    m_form.GridMode = 1;
    Columns.clear();
    // Types 141 and 142 start at column 63 and show ten columns; other types start at 65 and show
    // the eight attributes without the account class.
    for (int k = (billType == 141 || billType == 142) ? partscolumns::kClassCode : partscolumns::kFirstAttribute; k <= partscolumns::kLast; ++k)
        Columns << k;
}

void TPartsColumns_QP::Activate()
{
    ycb::bills::SetBillGridColumnLayout(1, 0);
    ycb::bills::SetBillExtraColumnCount(kPartsExtraColumns_QP);
}

void TPartsColumns_QP::Setup(ycb::bills::BillGridColumnSet& set) const
{
    // This test measures captions alone, so the other lists of the set have to be as long as
    // captions.
    if (int(set.captions.size()) <= BillColumn(partscolumns::kLast))
        return;
    const auto at = [](int k) { return size_t(BillColumn(k)); };
    set.captions[at(partscolumns::kClassCode)] = QStringLiteral("账类代码");
    set.captions[at(partscolumns::kClassName)] = QStringLiteral("账类名称");
    for (const partscolumns::Attribute& a : partscolumns::kAttributes)
        set.captions[at(a.column)] = QString::fromUtf16(a.caption);
    // All ten columns are first marked as system columns, and the loop below takes the mark off
    // those in Columns. A bill without account classes thus keeps 63 and 64 marked.
    for (int k = partscolumns::kClassCode; k <= partscolumns::kLast; ++k)
        set.system[at(k)] = 1;
    for (int k : Columns) {
        set.system[at(k)] = 0;
        set.shown[at(k)] = 1;
        // The class cells can be edited; the attributes belong to the goods and are read-only.
        set.readOnly[at(k)] = k >= partscolumns::kFirstAttribute ? 1 : 0;
    }
    set.editor[at(partscolumns::kClassCode)] = ycb::bills::BillColumnEditor::Button;
    set.editor[at(partscolumns::kClassName)] = ycb::bills::BillColumnEditor::Button;
}

void TPartsColumns_QP::SetClass(int row, int id, const QString& code, const QString& name, const QString& letter)
{
    TStringExGrid* grid = m_form.MainGrid;
    grid->SetGridCell(BillColumn(partscolumns::kClassCode), row, code);
    grid->SetGridCell(BillColumn(partscolumns::kClassName), row, name);
    if (TStringExGrid* link = grid->LinkGrid()) {
        // An id of 0 or less is stored as empty text, which Check takes as a class not entered.
        // Without a link grid just the visible cells change.
        link->SetCells(partscolumns::kLinkClassId, row, id > 0 ? QString::number(id) : QString());
        link->SetCells(partscolumns::kLinkClassLetter, row, letter);
    }
}

void TPartsColumns_QP::Load(int billId)
{
    TStringExGrid* grid = m_form.MainGrid;
    if (!partscolumns::hasAllColumns(grid) || billId <= 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        TClientDataSet ds;
        PullPrepared(AttachToServer(ds), QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(10177, {GetUserID(), GetCompanyID(),
                                                 ycb::GetBillTableTag(QString(m_form.BillState), m_form.BillType), billId, 0}));
        });
        if (ds.Active())
            for (ds.First(); !ds.Eof(); ds.Next()) {
                // Rows with another Orientation are passed over before any line is looked up.
                if (ds.FieldByName(QStringLiteral("Orientation")).AsInteger() != 1001)
                    continue;
                const qint64 lineId = ds.FieldByName(QStringLiteral("BillDetailID")).AsInteger();
                // Grid rows and BillRows share the same index, with row 0 as the heading. The
                // double bound keeps the loop inside both when one is shorter, and the first line
                // with the same id takes the data.
                for (int row = 1; row < grid->RowCount() && row < int(m_form.BillRows.size()); ++row) {
                    if (m_form.BillRows[size_t(row)].BillDetailID != lineId)
                        continue;
                    const auto text = [&](const char* f) { return ds.FieldByName(QString::fromLatin1(f)).AsString(); };
                    SetClass(row, int(ds.FieldByName(QStringLiteral("AccountTypeID")).AsInteger()), text("acCodeName"),
                             text("acLongName"), text("acAccountCode"));
                    partscolumns::putAttributes(grid, row, ds, true, nullptr);
                    break;
                }
            }
    } catch (const std::exception&) {
        // The lines stand without their classes; saving asks for them again.
    }
    // The catch block does not leave the function, so this line is reached after a failure too and
    // the wait cursor goes away.
    QApplication::restoreOverrideCursor();
}

void TPartsColumns_QP::FillFromWare(int row)
{
    TStringExGrid* grid = m_form.MainGrid;
    if (!partscolumns::hasAllColumns(grid) || !m_form.RowHasWare(row))
        return;
    int classId = 0;
    QString classCode, className;
    // Class "C" is the default for a new line. If it cannot be found the id is set to 0, and the
    // attributes are still filled in without a class.
    if (!GetAccountTypeByCode_QX(QStringLiteral("C"), classId, classCode, className))
        classId = 0;
    QString selfId = m_form.BillRows[size_t(row)].SelfID;
    selfId.replace(QLatin1Char('\''), QStringLiteral("''"));
    TClientDataSet goods;
    if (PrepareSQLInto(goods, QStringLiteral("Select * from AAAAAFT Where SelfId ='") + selfId + QLatin1Char('\'')) != 0
        || !goods.Active() || goods.RecordCount() == 0)
        return;
    goods.First();
    // Limited to Columns, so cells of columns this bill type does not show stay empty. When the
    // goods record is not found the method has already returned, and no class is set either.
    partscolumns::putAttributes(grid, row, goods, false, &Columns);
    if (classId > 0 && (Shows(partscolumns::kClassCode) || Shows(partscolumns::kClassName)))
        SetClass(row, classId, classCode, className, QStringLiteral("C"));
}

bool TPartsColumns_QP::PickForCell()
{
    TStringExGrid* grid = m_form.MainGrid;
    const int col = grid->GetCurColIndex();
    if (!partscolumns::hasAllColumns(grid) || (col != BillColumn(partscolumns::kClassCode) && col != BillColumn(partscolumns::kClassName))
        || (!Shows(partscolumns::kClassCode) && !Shows(partscolumns::kClassName)))
        return false;
    const int row = grid->Row();
    TBaseArray_QX picks;
    if (SelectBasic_QX(QLatin1Char('V'), nullptr, 0, picks) && !picks.isEmpty())
        SetClass(row, picks.first().IndexID, picks.first().CodeName, picks.first().LongName, picks.first().ExtraCode);
    // True means that the cell was a class cell and has been dealt with, also when the user closed
    // the choice without picking; the old class then stays.
    return true;
}

// Returns true when a class is missing, so true means stop. Rows without goods are skipped, the
// first gap is reported by its row number, and bill types without class columns pass with false.
bool TPartsColumns_QP::Check() const
{
    const TStringExGrid* grid = m_form.MainGrid;
    const TStringExGrid* link = grid ? grid->LinkGrid() : nullptr;
    if (!link || (!Shows(partscolumns::kClassCode) && !Shows(partscolumns::kClassName)))
        return false;
    for (int row = 1; row < grid->RowCount(); ++row) {
        if (!m_form.RowHasWare(row) || !link->Cells(partscolumns::kLinkClassId, row).trimmed().isEmpty())
            continue;
        QApplication::beep();
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("第%1行没有录入账类代码！").arg(row), QStringLiteral("myok"), answer);
        return true;
    }
    return false;
}

void TPartsColumns_QP::Save(int billId, int lineId, int row) const
{
    const TStringExGrid* grid = m_form.MainGrid;
    const TStringExGrid* link = grid ? grid->LinkGrid() : nullptr;
    if (!link || billId <= 0 || lineId <= 0 || row <= 0 || row >= grid->RowCount() || !m_form.RowHasWare(row))
        return;
    try {
        // An empty class cell turns into 0 through toInt, so a line without a class is still sent,
        // with class id 0.
        CallServer(10176, {GetUserID(), GetCompanyID(), 1, m_form.BillType, billId, lineId,
                           link->Cells(partscolumns::kLinkClassId, row).trimmed().toInt(), 0});
    } catch (const std::exception&) {
        // The line stands as saved; only its class is missing.
    }
}
