/*
 * Picks, types, imports and checks serial numbers, which travel as one flat text of fields ended
 * by CR: serial and memo for a bill, serial, memo and state for a stock check. SerialTextLines
 * splits the text, LoadSerialText spreads it over the entry grid, and tbSelectClick builds it
 * again from the rows. The selection dialog returns pairs found by a query, which tbOpenClick
 * appends to the entry grid. In check mode the states live in the link grid, and MergeCheckSerials
 * settles them against the incoming text before the result is handed back.
 */
#include "bills/entry/lines/uQuerySerialNo.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/server/Calls.h"
#include "core/util/CodeUtils.h"
#include "core/util/TextUtils.h"
#include "core/util/XlsxSheet.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace {

const QChar kCR(13);
const QString kCheck = QStringLiteral("√");
const QString kDuplicate = QStringLiteral("你录入了重复的序列号，请检查后重新录入！");
const unsigned kLostColour = 11184895;
constexpr int kMaxSerialText = 10000;

void message(const QString& text, const QString& icon = QString())
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myok"), answer, icon);
}

// The entry grid's duplicate tests compare this form, so "ab1 " and "AB1" are the same serial
// there.
QString key(const QString& serial) { return serial.trimmed().toUpper(); }

} // namespace

namespace ycb::entry {

// Empty fields are kept, because callers find serial, memo and state by position: S1 CR CR S2 CR
// CR gives S1, empty, S2, empty. CR, LF and the pair CR LF each end one field, so lines of a text
// file split the same way.
QStringList SerialTextLines(const QString& text)
{
    QStringList lines;
    QString cur;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == kCR || ch == QLatin1Char('\n')) {
            lines << cur;
            cur.clear();
            if (ch == kCR && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            cur += ch;
        }
    }
    // A last field without an ending is kept when it has text; a closing CR does not produce an
    // extra empty field.
    if (!cur.isEmpty())
        lines << cur;
    return lines;
}

// The common prefix is cut off both ends and the rest counted through, padded to the width left in
// the last serial. AB008 to AB012 with the prefix AB0 leaves 08 and 12 at width 2, which gives
// AB008, AB009, AB010, AB011 and AB012. Ends that are equal give just that one serial. A rest that
// is no number shows a message and gives an empty list.
QStringList BuildSerialRange(const QString& first, const QString& last)
{
    const QString prefix = GetCommonPrefix(first, last);
    const int width = int(last.size() - prefix.size());
    if (width <= 0)
        return {last};
    QString firstNumber = first;
    firstNumber.remove(firstNumber.indexOf(prefix), prefix.size());
    // From A to A5 nothing is left of the start, so counting begins at 1 and gives A1 to A5.
    if (firstNumber.isEmpty())
        firstNumber = QStringLiteral("1");
    QString lastNumber = last;
    lastNumber.remove(lastNumber.indexOf(prefix), prefix.size());
    // Minus one marks a rest that is empty, not a whole number, negative or too large for 64 bits;
    // zero is a valid number.
    auto asNumber = [](const QString& t) {
        bool ok = false;
        const qlonglong v = t.toLongLong(&ok);
        return ok && v >= 0 ? v : -1;
    };
    const qlonglong a = asNumber(firstNumber), b = asNumber(lastNumber);
    QString answer;
    if (a < 0) {
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("输入的起始号后部分不是数字或不匹配！"), QStringLiteral("myok"),
                        answer, QStringLiteral("question"));
        return {};
    }
    if (b < 0) {
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("输入的结束号后部分不是数字或不匹配！"), QStringLiteral("myok"),
                        answer, QStringLiteral("question"));
        return {};
    }
    QStringList list;
    // The ends may come in either order and the list still rises. Zeros go in front and the
    // rightmost digits are taken: 8 at width 2 becomes 00000008, then 08.
    for (qlonglong n = std::min(a, b); n <= std::max(a, b); ++n)
        list << prefix + (QStringLiteral("0000000") + QString::number(n)).right(width);
    return list;
}

// An empty memo leaves two CRs in a row, which become one bar: S1 CR CR S2 CR CR shows as S1|S2|.
// A memo with text shows as a field of its own. Text after the last bar is dropped, and without
// any bar the result is empty.
QString FormatSerialNoText(const QString& serialText)
{
    QString t = serialText;
    t.replace(QString(kCR) + kCR, QString(kCR));
    t.replace(kCR, QLatin1Char('|'));
    const qsizetype last = t.lastIndexOf(QLatin1Char('|'));
    return last < 0 ? QString() : t.left(last + 1);
}

// Each bar becomes a serial's ending plus an empty memo, so S1|S2| turns into S1 CR CR S2 CR CR.
// Memos shown between bars would therefore be read back as serials.
QString ParseSerialNoText(const QString& displayText)
{
    QString t = displayText;
    return t.replace(QLatin1Char('|'), QString(kCR) + kCR);
}

// Both texts are in the three-field form, with state 0 normal, 1 lost and 2 gained. Given incoming
// A/0, B/0 and C/2 and a confirmed list of A and D, the result is A/0, B/1, D/2: B was not found,
// D is new, and C, a former gain, is gone again. The states in the confirmed text are not read;
// only its serials and memos count.
QString MergeCheckSerials(const QString& incoming, const QString& confirmed)
{
    const QStringList in = SerialTextLines(incoming), grid = SerialTextLines(confirmed);
    QSet<QString> gridSerials, inSerials;
    for (int i = 0; i < grid.size(); i += 3)
        gridSerials.insert(grid[i].trimmed());
    for (int i = 0; i < in.size(); i += 3)
        inSerials.insert(in[i].trimmed());
    QString out;
    auto put = [&](const QString& s, const QString& m, const QString& t) { out += s + kCR + m + kCR + t + kCR; };
    for (int i = 0; i < in.size(); i += 3) {
        const QString s = in[i], m = in.value(i + 1), t = in.value(i + 2);
        const bool present = gridSerials.contains(s.trimmed());
        if (present && (t == QLatin1String("0") || t.isEmpty()))
            put(s, m, QStringLiteral("0"));
        else if (present && t == QLatin1String("2"))
            put(s, m, QStringLiteral("2"));
        else if (t != QLatin1String("2"))
            put(s, m, QStringLiteral("1"));
        // an incoming gained serial no longer listed is dropped
    }
    for (int i = 0; i < grid.size(); i += 3)
        if (!inSerials.contains(grid[i].trimmed()))
            put(grid[i], grid.value(i + 1), QStringLiteral("2"));
    return out;
}

} // namespace ycb::entry

// Holds for the two-field form: four fields make two serials. A final serial without its memo
// field makes no full pair and is not counted.
int GetSerialNoCount(const QString& serialText) { return int(ycb::entry::SerialTextLines(serialText).size() / 2); }

// The match is exact, including case and spaces, unlike the duplicate test of the entry grid.
// Stepping by two passes over the memos.
bool SerialNoExists(const QString& serialText, const QString& serialNo)
{
    const QStringList lines = ycb::entry::SerialTextLines(serialText);
    for (int i = 0; i < lines.size(); i += 2)
        if (lines[i] == serialNo)
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// The serials in stock

TfrmQuerySerialNoSelect::TfrmQuerySerialNoSelect(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmQuerySerialNoSelect"));
    setWindowTitle(QStringLiteral("序列号选择"));
    auto* v = new QVBoxLayout(this);
    Toolbar = new QToolBar(this);
    tbSelect = Toolbar->addAction(QStringLiteral("确定"));
    tbSelect->setObjectName(QStringLiteral("tbSelect"));
    tbAll = Toolbar->addAction(QStringLiteral("全选"));
    tbAll->setObjectName(QStringLiteral("tbAll"));
    tbExit = Toolbar->addAction(QStringLiteral("退出"));
    tbExit->setObjectName(QStringLiteral("tbExit"));
    v->addWidget(Toolbar);
    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->SetColCount(4);
    MainGrid->SetRowCount(21);
    MainGrid->SetFixedRows(1);
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect + goMoreRowSelect - goEditing);
    MainGrid->SetReadOnly(true);
    const QStringList captions{QStringLiteral("序号"), QStringLiteral("序列号"), QStringLiteral("备注"), QStringLiteral("选择")};
    const int widths[] = {40, 160, 160, 40};
    for (int c = 0; c < 4; ++c) {
        MainGrid->GridCol(c)->SetCaption(captions[c]);
        MainGrid->GridCol(c)->Width = widths[c];
        MainGrid->SetColWidths(c, widths[c]);
    }
    v->addWidget(MainGrid, 1);
    connect(tbSelect, &QAction::triggered, this, [this] { tbSelectClick(); });
    connect(tbAll, &QAction::triggered, this, [this] { tbAllClick(); });
    connect(tbExit, &QAction::triggered, this, [this] {
        ResultText.clear();
        reject();
    });
    MainGrid->OnDblClick = [this](QObject*) { ToggleRow(MainGrid->Row()); };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            ToggleRow(MainGrid->Row());
            key = 0;
        }
    };
    resize(460, 420);
    FormCreate();
}

// StockKind picks the table and decides which filters apply. StockEntrust drops the stock and
// keeps client and stock type; StockBorrow keeps stock and client and drops the type; anything
// else keeps only the stock and can be narrowed by WareOrder. The filters are cleared in local
// copies, so the dialog's fields stay as the caller set them.
QString TfrmQuerySerialNoSelect::BuildSql() const
{
    QString ware = WareID, stock = StockID, client = ClientID;
    int stockType = StockType;
    QString table;
    if (StockKind == QLatin1String("StockEntrust")) {
        table = TableSet == 1 ? QStringLiteral("AAAACDW") : QStringLiteral("AAAACDV");
        stock.clear();
    } else if (StockKind == QLatin1String("StockBorrow")) {
        table = TableSet == 1 ? QStringLiteral("AAAACDU") : QStringLiteral("AAAACDT");
        stockType = 0;
    } else {
        table = TableSet == 1 ? QStringLiteral("AAAAAEX") : QStringLiteral("AAAAAEW");
        // The subquery returns only the columns of b, so the conditions added below fit it just as
        // they fit the plain table.
        if (WareOrder > 0)
            table = TableSet == 1
                        ? QStringLiteral("(SELECT b.* FROM AAAAAFB a INNER JOIN AAAAAEX b ON a.IndexID = b.IndexID AND a.WareOrder =")
                              + QString::number(WareOrder) + QLatin1Char(')')
                        : QStringLiteral("(SELECT b.* FROM AAAAAEY a INNER JOIN AAAAAEW b ON a.IndexID = b.IndexID AND a.WareOrder =")
                              + QString::number(WareOrder) + QLatin1Char(')');
        client.clear();
        stockType = 0;
    }
    // An empty company or 00000 becomes a bare wildcard and so does not narrow by company. Other
    // values match by their beginning, so 00001 also takes in companies whose ID starts with it.
    QString company = CompanyID.trimmed();
    if (company.isEmpty() || company == QLatin1String("00000"))
        company = QStringLiteral("%");
    QString sql = QStringLiteral("Select SerialNo, Memo From ") + table + QStringLiteral(" A Where 100=100 AND CompanyID LIKE ")
                  + QuotedSql(company + QLatin1Char('%'));
    // The goods must match exactly, while stock and client match by their beginning: stock 01 also
    // brings 0102. An empty value leaves its condition out.
    if (!ware.trimmed().isEmpty())
        sql += QStringLiteral(" And (WareId = ") + QuotedSql(ware) + QLatin1Char(')');
    if (!stock.trimmed().isEmpty())
        sql += QStringLiteral(" And (StockID Like ") + QuotedSql(stock + QLatin1Char('%')) + QLatin1Char(')');
    if (!client.trimmed().isEmpty())
        sql += QStringLiteral(" And (ClientID Like ") + QuotedSql(client + QLatin1Char('%')) + QLatin1Char(')');
    if (stockType > 0)
        sql += QStringLiteral(" And (StockType = ") + QString::number(stockType) + QLatin1Char(')');
    return sql;
}

void TfrmQuerySerialNoSelect::LoadSerials()
{
    MainGrid->LoadColCustom();
    MainGrid->ClearAllRows();
    Y_Query.Close();
    bool ok = true;
    try {
        // A result of -1 and an exception count as the same failure, after which the grid stays
        // empty with 20 data rows.
        ok = PrepareSQLInto(Y_Query, BuildSql()) != -1;
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("数据库打开失败！"), QStringLiteral("myok"), answer);
        MainGrid->SetRowCount(21);
        return;
    }
    // A first pass counts the rows so the grid can be sized before it is filled: 5 serials keep
    // the 20 data rows, 30 serials need a row count of 31 with the header.
    int rows = 0;
    if (Y_Query.Active())
        for (Y_Query.First(); !Y_Query.Eof(); Y_Query.Next())
            ++rows;
    MainGrid->SetRowCount(rows <= 20 ? 21 : rows + 1);
    int row = 0;
    if (Y_Query.Active())
        for (Y_Query.First(); !Y_Query.Eof(); Y_Query.Next()) {
            ++row;
            // The number in column 0 also marks the row as filled; ToggleRow, tbAllClick and
            // tbSelectClick pass over rows without it.
            MainGrid->SetGridCell(0, row, QString::number(row));
            MainGrid->SetGridCell(1, row, Y_Query.FieldByName(QStringLiteral("SerialNo")).AsString());
            MainGrid->SetGridCell(2, row, Y_Query.FieldByName(QStringLiteral("Memo")).AsString());
        }
}

void TfrmQuerySerialNoSelect::ToggleRow(int row)
{
    if (row <= 0 || row >= MainGrid->RowCount() || MainGrid->GetGridCell(0, row).isEmpty())
        return;
    MainGrid->SetGridCell(3, row, MainGrid->GetGridCell(3, row).isEmpty() ? kCheck : QString());
}

void TfrmQuerySerialNoSelect::tbAllClick()
{
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (!MainGrid->GetGridCell(0, r).isEmpty())
            MainGrid->SetGridCell(3, r, kCheck);
}

// Highlighted rows are taken along with the ticked ones. With neither, the dialog is still
// accepted and hands back an empty text.
void TfrmQuerySerialNoSelect::tbSelectClick()
{
    ResultText.clear();
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        if (MainGrid->GetGridCell(0, r).isEmpty())
            continue;
        if (MainGrid->GetGridCell(3, r) == kCheck || MainGrid->GetRowSelected(r))
            ResultText += MainGrid->GetGridCell(1, r) + kCR + MainGrid->GetGridCell(2, r) + kCR;
    }
    accept();
}

// The return value is true even after a cancel, which shows only as an empty result, the same as
// confirming without a choice. The fields are set before LoadSerials because the query is built
// from them.
bool ShowSerialNoSelect(const QString& stockKind, int tableSet, const QString& wareId, const QString& stockId,
                        const QString& clientId, int wareOrder, int stockType, QString& result,
                        const QString& companyId)
{
    TfrmQuerySerialNoSelect dlg(QApplication::activeWindow());
    dlg.StockKind = stockKind;
    dlg.TableSet = tableSet;
    dlg.WareID = wareId;
    dlg.StockID = stockId;
    dlg.ClientID = clientId;
    dlg.WareOrder = wareOrder;
    dlg.StockType = stockType;
    dlg.CompanyID = companyId;
    dlg.LoadSerials();
    result.clear();
    if (ExecModal(dlg) == QDialog::Accepted)
        result = dlg.ResultText;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The entry dialog

TfrmQuerySerialNoInput::TfrmQuerySerialNoInput(bool checkMode, QWidget* parent) : TfrmBaseForm(parent), CheckMode(checkMode)
{
    setObjectName(QStringLiteral("frmQuerySerialNoInput"));
    setWindowTitle(checkMode ? QStringLiteral("盘点序列号录入") : QStringLiteral("商品序列号录入"));
    auto* v = new QVBoxLayout(this);
    Toolbar = new QToolBar(this);
    auto item = [&](const char* name, const QString& caption) {
        QAction* a = Toolbar->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    tbOpen = item("tbOpen", QStringLiteral("选序号"));
    tbSelect = item("tbSelect", QStringLiteral("确定"));
    tbSelect->setToolTip(QStringLiteral("确定(F3)"));
    tbSelect->setShortcut(QKeySequence(Qt::Key_F3));
    tbAdd = item("tbAdd", QStringLiteral("增加"));
    tbDel = item("tbDel", QStringLiteral("删除"));
    tbClear = item("tbClear", QStringLiteral("清空"));
    tbConversion = item("tbConversion", QStringLiteral("导入"));
    tbExit = item("tbExit", QStringLiteral("退出"));
    v->addWidget(Toolbar);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("序列号："), this));
    edtFrom = new QLineEdit(this);
    edtFrom->setObjectName(QStringLiteral("edtFrom"));
    h->addWidget(edtFrom, 1);
    h->addWidget(new QLabel(QStringLiteral("至"), this));
    edtTo = new QLineEdit(this);
    edtTo->setObjectName(QStringLiteral("edtTo"));
    h->addWidget(edtTo, 1);
    v->addLayout(h);

    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    // In check mode, column 1 of the link grid carries the row's state as 0, 1, 2 or empty; the
    // visible fourth column is only its wording.
    MainGrid->SetCreateLinkGrid(true);
    QStringList captions{QStringLiteral("序号"), QStringLiteral("序列号"), QStringLiteral("序列号说明")};
    if (checkMode)
        captions << QStringLiteral("盘点状态");
    MainGrid->SetColCount(int(captions.size()));
    MainGrid->SetRowCount(17);
    MainGrid->SetFixedRows(1);
    MainGrid->SetOptions(MainGrid->Options() + goEditing - goRowSelect);
    for (int c = 0; c < captions.size(); ++c) {
        TGridCol* col = MainGrid->GridCol(c);
        col->SetCaption(captions[c]);
        col->Width = c == 0 ? 40 : 160;
        MainGrid->SetColWidths(c, col->Width);
        col->SetReadOnly(c == 0 || c == 3);
    }
    MainGrid->GridCol(0)->SetDataTypePro(dpOrderNo);
    MainGrid->LoadColCustom(QString());
    v->addWidget(MainGrid, 1);

    connect(tbSelect, &QAction::triggered, this, [this] { tbSelectClick(); });
    connect(tbOpen, &QAction::triggered, this, [this] { tbOpenClick(); });
    connect(tbAdd, &QAction::triggered, this, [this] { tbAddClick(); });
    connect(tbDel, &QAction::triggered, this, [this] { tbDelClick(); });
    connect(tbClear, &QAction::triggered, this, [this] { tbClearClick(); });
    connect(tbConversion, &QAction::triggered, this, [this] { tbConversionClick(); });
    connect(tbExit, &QAction::triggered, this, &QDialog::reject);
    connect(edtFrom, &QLineEdit::returnPressed, this, [this] { edtFromEnter(); });
    connect(edtTo, &QLineEdit::returnPressed, this, [this] { edtToEnter(); });
    MainGrid->OnDblClick = [this](QObject*) { MainGridDblClick(); };
    // Leaving a row whose serial stands in another row clears it and keeps the cursor there.
    MainGrid->OnSelectCell = [this](QObject*, int, int row, bool& canSelect) {
        // Moving within the same row is let through, so the duplicate test waits until the row is
        // left.
        const int cur = MainGrid->Row();
        if (row == cur || cur <= 0 || cur >= MainGrid->RowCount())
            return;
        const QString serial = MainGrid->GetGridCell(1, cur);
        if (!serial.trimmed().isEmpty() && SerialInGrid(serial, cur)) {
            MainGrid->SetGridCell(1, cur, QString());
            canSelect = false;
            duplicateMessage();
        }
    };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        const bool last = MainGrid->Row() == MainGrid->RowCount() - 1;
        if (Mode != 0 || !last)
            return;
        if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Down keeps its key value for the grid to handle; for Enter the move to the new row
            // is made here and the key is cleared.
            MainGrid->SetRowCount(MainGrid->RowCount() + 1);
            if (key != Qt::Key_Down) {
                MainGrid->SetRow(MainGrid->Row() + 1);
                key = 0;
            }
        }
    };
    resize(520, 460);
    FormCreate();
}

void TfrmQuerySerialNoInput::duplicateMessage() { message(kDuplicate); }

// The link grid is written first and in both modes, as counting and confirming read the state from
// there and not from the caption. An empty state, given to newly added serials, shows as normal;
// MergeCheckSerials later decides whether such a serial is a gain.
void TfrmQuerySerialNoInput::setState(int row, const QString& state)
{
    MainGrid->LinkGrid()->SetCells(1, row, state);
    if (!CheckMode)
        return;
    if (state == QLatin1String("1")) {
        MainGrid->SetGridCell(3, row, QStringLiteral("报损"));
        MainGrid->SetRowColor(row, tcolor(kLostColour));
    } else {
        MainGrid->SetGridCell(3, row, state == QLatin1String("2") ? QStringLiteral("报溢") : QStringLiteral("正常"));
        MainGrid->SetRowColor(row, palette().color(QPalette::Base));
    }
}

void TfrmQuerySerialNoInput::LoadSerialText(const QString& text)
{
    MainGrid->ClearAllRows();
    MainGrid->LinkGrid()->ClearAllRows();
    const int step = CheckMode ? 3 : 2;
    // The two added CRs complete a text that breaks off early: S1 alone becomes S1 with an empty
    // memo. After a complete text they form an empty pair, at which the loop below stops.
    const QStringList lines = ycb::entry::SerialTextLines(text + kCR + kCR);
    const int groups = int(lines.size()) / step;
    int filled = 0;
    for (int i = 0; i + 1 < lines.size(); i += step) {
        if (lines[i].isEmpty() && lines[i + 1].isEmpty())
            break;
        ++filled;
        if (filled >= MainGrid->RowCount())
            MainGrid->SetRowCount(filled + 1);
        MainGrid->SetGridCell(0, filled, QString::number(filled));
        MainGrid->SetGridCell(1, filled, lines[i]);
        MainGrid->SetGridCell(2, filled, lines[i + 1]);
        if (CheckMode)
            setState(filled, lines.value(i + 2));
    }
    // At least 16 data rows; a full grid has no empty row below its serials.
    MainGrid->SetRowCount(CheckMode ? std::max(18, filled + 2) : std::max({17, groups, filled + 1}));
    if (MainGrid->RowCount() > 1)
        MainGrid->SetRow(1);
}

// In check mode, rows marked lost are left out, so the count is what was really found: one normal,
// one gained and one lost serial count as 2. It reads the grid, not ResultText.
int TfrmQuerySerialNoInput::CountSerials() const
{
    int n = 0;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (!MainGrid->GetGridCell(1, r).trimmed().isEmpty()
            && !(CheckMode && MainGrid->LinkGrid()->Cells(1, r) == QLatin1String("1")))
            ++n;
    return n;
}

// A row is free only when serial and memo are both empty, so a memo typed ahead of its serial is
// not overwritten. With no free row the grid grows by one, and the new last row is returned.
int TfrmQuerySerialNoInput::FreeRow()
{
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (MainGrid->GetGridCell(1, r).isEmpty() && MainGrid->GetGridCell(2, r).isEmpty())
            return r;
    MainGrid->SetRowCount(MainGrid->RowCount() + 1);
    return MainGrid->RowCount() - 1;
}

// The row given as except is passed over, so a serial does not match itself. Blank serials match
// nothing, or two empty rows would count as duplicates.
bool TfrmQuerySerialNoInput::SerialInGrid(const QString& serial, int except) const
{
    const QString k = key(serial);
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (r != except && key(MainGrid->GetGridCell(1, r)) == k && !k.isEmpty())
            return true;
    return false;
}

// Blank serials and those already in the grid are skipped without a message. Each serial is tested
// after the one before it was written, so repeats inside the list drop out too.
void TfrmQuerySerialNoInput::AddSerialList(const QStringList& list)
{
    MainGrid->HideEditor();
    int row = FreeRow();
    for (const QString& s : list) {
        if (s.trimmed().isEmpty() || SerialInGrid(s))
            continue;
        if (row >= MainGrid->RowCount())
            MainGrid->SetRowCount(row + 1);
        MainGrid->SetGridCell(0, row, QString::number(row));
        MainGrid->SetGridCell(1, row, s.trimmed());
        if (CheckMode)
            setState(row, QString());
        ++row;
        if (row >= MainGrid->RowCount())
            MainGrid->SetRowCount(row + 1);
    }
    if (Mode == 0)
        MainGrid->ShowEditor();
}

void TfrmQuerySerialNoInput::edtFromEnter()
{
    const QString text = edtFrom->text().trimmed();
    if (text.isEmpty())
        return;
    // A duplicate leaves the text in the box to be corrected; the box is cleared only once the
    // serial is in the grid.
    if (SerialInGrid(text)) {
        duplicateMessage();
        return;
    }
    const int row = FreeRow();
    MainGrid->SetGridCell(0, row, QString::number(row));
    MainGrid->SetGridCell(1, row, text);
    if (CheckMode)
        setState(row, QString());
    if (row == MainGrid->RowCount() - 1)
        MainGrid->SetRowCount(MainGrid->RowCount() + 1);
    edtFrom->clear();
}

// Ends that form no range give an empty list after BuildSerialRange has shown its message, so
// nothing is added.
void TfrmQuerySerialNoInput::edtToEnter()
{
    AddSerialList(ycb::entry::BuildSerialRange(edtFrom->text().trimmed(), edtTo->text().trimmed()));
}

// ResultText and Accepted are set only after the tests have passed; a duplicate or a text that is
// too long keeps the dialog open with the grid unchanged. Mode 3 has nothing to hand back, so
// confirming closes it like a cancel. Rows with a memo but no serial are left out of the result.
void TfrmQuerySerialNoInput::tbSelectClick()
{
    MainGrid->HideEditor();
    ResultText.clear();
    if (Mode == 3) {
        Accepted = false;
        reject();
        return;
    }
    QSet<QString> seen;
    QString result;
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        const QString serial = MainGrid->GetGridCell(1, r);
        if (serial.isEmpty())
            continue;
        if (seen.contains(key(serial))) {
            duplicateMessage();
            return;
        }
        seen.insert(key(serial));
        result += serial.trimmed() + kCR + MainGrid->GetGridCell(2, r) + kCR;
        if (CheckMode)
            result += MainGrid->LinkGrid()->Cells(1, r) + kCR;
    }
    // The merge adds incoming serials missing from the grid as lost ones, which can lengthen the
    // text, so it comes before the length test.
    if (CheckMode)
        result = ycb::entry::MergeCheckSerials(InText, result);
    // Exactly 10000 characters still pass, memos and separators included; a BillID of -1 lifts the
    // limit.
    if (BillID != -1 && result.size() > kMaxSerialText) {
        message(QStringLiteral("你录入的序号过多，不能保存，请分多个商品录入!"));
        return;
    }
    ResultText = result;
    Accepted = true;
    accept();
}

// Picked serials go below the last row that has one, not into gaps further up, and bring their
// memos along. Those already in the grid are skipped without a message, so picking the same ones
// twice adds nothing.
void TfrmQuerySerialNoInput::tbOpenClick()
{
    if (!CheckRight(587, 1, true))
        return;
    QString picked;
    ShowSerialNoSelect(StockKind, 0, WareID, StockID, ClientID, WareOrder, StockType, picked, GetCompanyID());
    const QStringList lines = ycb::entry::SerialTextLines(picked);
    int last = 0;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (!MainGrid->GetGridCell(1, r).trimmed().isEmpty())
            last = r;
    for (int i = 0; i < lines.size(); i += 2) {
        if (lines[i].trimmed().isEmpty() || SerialInGrid(lines[i]))
            continue;
        const int row = ++last;
        if (row >= MainGrid->RowCount())
            MainGrid->SetRowCount(row + 1);
        MainGrid->SetGridCell(0, row, QString::number(row));
        MainGrid->SetGridCell(1, row, lines[i]);
        MainGrid->SetGridCell(2, row, lines.value(i + 1));
        if (CheckMode)
            setState(row, QString());
    }
}

void TfrmQuerySerialNoInput::tbAddClick() { MainGrid->SetRowCount(MainGrid->RowCount() + 1); }

void TfrmQuerySerialNoInput::tbDelClick()
{
    const int row = MainGrid->Row();
    if (row <= 0 || row >= MainGrid->RowCount() || MainGrid->GetGridCell(1, row).isEmpty())
        return;
    MainGrid->DeleteRow(row);
    // A row is added after the delete, and the numbers are written anew since the rows below have
    // moved.
    MainGrid->SetRowCount(MainGrid->RowCount() + 1);
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        MainGrid->SetGridCell(0, r, MainGrid->GetGridCell(1, r).isEmpty() && MainGrid->GetGridCell(2, r).isEmpty() ? QString() : QString::number(r));
}

// The link grid is cleared as well, or an old state could stay behind and apply to the next serial
// in that row.
void TfrmQuerySerialNoInput::tbClearClick()
{
    MainGrid->ClearAllRows();
    MainGrid->LinkGrid()->ClearAllRows();
}

void TfrmQuerySerialNoInput::tbConversionClick()
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"),
                    QStringLiteral("该操作会从文本文件或Excel文件(*.txt;*.xls)中导入新的序列号，") + QChar(13)
                        + QStringLiteral("是否确定要执行该操作？"),
                    QStringLiteral("myyesno"), answer, QStringLiteral("question"));
    if (answer != QLatin1String("myok"))
        return;
    QFileDialog dialog(this, QString(), QString(), QStringLiteral("文本文件或Excel文件(*.txt *.xls)"));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ImportSerialFile(dialog.selectedFiles().first());
}

// A text file is read as UTF-8 with one serial per line and goes through AddSerialList, which adds
// to the grid and drops repeats. A workbook is written over the grid from row 1 without a
// duplicate test, so repeats in it come to light when a row is left or on confirming.
void TfrmQuerySerialNoInput::ImportSerialFile(const QString& fileName)
{
    if (QFileInfo(fileName).suffix().toUpper() == QLatin1String("TXT")) {
        QFile f(fileName);
        if (f.open(QIODevice::ReadOnly))
            AddSerialList(ycb::entry::SerialTextLines(QString::fromUtf8(f.readAll())));
        return;
    }
    // A workbook: the columns "序列号" and "序列号说明" of its sheet "Sheet1", from row 1 on.
    QList<QStringList> rows;
    if (!ReadXlsxSheet(fileName, QStringLiteral("Sheet1"), rows) || rows.isEmpty()) {
        message(QStringLiteral("不支持这种格式的文件！"));
        return;
    }
    const QStringList header = rows.takeFirst();
    const int serialCol = int(header.indexOf(QStringLiteral("序列号")));
    const int memoCol = int(header.indexOf(QStringLiteral("序列号说明")));
    MainGrid->HideEditor();
    MainGrid->SetRowCount(std::max(18, int(rows.size()) + 1));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int k = 0; k < rows.size(); ++k) {
        MainGrid->SetGridCell(0, k + 1, QString::number(k + 1));
        // A heading that is not found gives -1 and leaves its grid column untouched. For a row
        // with too few cells, value() gives an empty text.
        if (serialCol >= 0)
            MainGrid->SetGridCell(1, k + 1, rows[k].value(serialCol));
        if (memoCol >= 0)
            MainGrid->SetGridCell(2, k + 1, rows[k].value(memoCol));
    }
    QApplication::restoreOverrideCursor();
}

// In the state column of a check, a double click turns a lost serial back to normal and leaves
// other states alone. Anywhere else it confirms the dialog like the toolbar button.
void TfrmQuerySerialNoInput::MainGridDblClick()
{
    const int row = MainGrid->Row();
    if (CheckMode && MainGrid->GetCurColIndex() == 3) {
        if (row > 0 && MainGrid->GetGridCell(3, row) == QStringLiteral("报损")) {
            const QString serial = MainGrid->GetGridCell(1, row);
            setState(row, QStringLiteral("0"));
            // The serial's state in the incoming text becomes normal too.
            QStringList lines = ycb::entry::SerialTextLines(InText);
            QString text;
            for (int i = 0; i < lines.size(); i += 3) {
                // The merge on confirming takes states from InText, so a 1 left here would make
                // the serial lost again in spite of the changed row.
                const QString state = lines[i] == serial ? QStringLiteral("0") : lines.value(i + 2);
                text += lines[i] + kCR + lines.value(i + 1) + kCR + state + kCR;
            }
            InText = text;
        }
        return;
    }
    tbSelectClick();
}

// On anything but a confirmed dialog, serialText stays as it was and count is 0. Only mode 0
// allows editing; other modes lock the grid, the boxes and the editing buttons. With mode 3 the
// result is false in every case, since confirming rejects there.
bool InputBillSerialNo(const QString& stockKind, int billType, int billId, QString& serialText, double& count,
                       const QString& wareId, const QString& stockId, const QString& clientId, int wareOrder,
                       int stockType, bool showPicker, int mode)
{
    count = 0;
    TfrmQuerySerialNoInput dlg(false, QApplication::activeWindow());
    dlg.StockKind = stockKind;
    dlg.BillType = billType;
    dlg.BillID = billId;
    dlg.Mode = mode;
    dlg.WareID = wareId;
    dlg.StockID = stockId;
    dlg.ClientID = clientId;
    dlg.WareOrder = wareOrder;
    dlg.StockType = stockType;
    dlg.InText = serialText;
    // Bill type 156 shows the pick button whatever showPicker says.
    dlg.tbOpen->setVisible(showPicker || billType == 156);
    const bool editable = mode == 0;
    for (QAction* a : {dlg.tbAdd, dlg.tbDel, dlg.tbClear, dlg.tbConversion})
        a->setEnabled(editable);
    dlg.MainGrid->SetReadOnly(!editable);
    dlg.edtFrom->setEnabled(editable);
    dlg.edtTo->setEnabled(editable);
    dlg.LoadSerialText(serialText);
    dlg.edtFrom->setFocus();
    if (ExecModal(dlg) != QDialog::Accepted || !dlg.Accepted)
        return false;
    serialText = dlg.ResultText;
    count = dlg.CountSerials();
    return true;
}

// Takes and returns the three-field form, with states settled by the merge. On a cancel both
// arguments keep their values. After confirming, count leaves out the lost serials although the
// returned text still lists them, so it can be smaller than the number of entries.
bool InputCheckSerialNo(QString& serialText, int& count)
{
    TfrmQuerySerialNoInput dlg(true, QApplication::activeWindow());
    dlg.InText = serialText;
    dlg.ResultText = serialText;
    dlg.LoadSerialText(serialText);
    if (ExecModal(dlg) != QDialog::Accepted || !dlg.Accepted)
        return false;
    serialText = dlg.ResultText;
    count = dlg.CountSerials();
    return true;
}
