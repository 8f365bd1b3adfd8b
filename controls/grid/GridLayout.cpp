// Saved column layouts of a string grid in the workstation's WinGrid.Dat: five per grid, keyed
// by the form's caption and the grid's name.
#include "controls/grid/GridCol.h"
#include "controls/grid/GridCustom.h"
#include "controls/grid/GridTools.h"
#include "controls/grid/InplaceEdit.h"
#include "controls/grid/StringExGrid.h"
#include "core/util/IniFile.h"

#include <QAction>
#include <QMenu>

namespace {

// Stores and restores the look of a grid's columns as comma lists in an ini file, and opens the
// dialog that customises it. Loading sets LayoutKey and LayoutNo, then runs the stored lists
// through one routine in several passes; the first fills a table from entry number to design
// index, by which the later passes find their columns. Saving writes the lists in display order
// under the same key, so it does nothing until a load has set LayoutKey. LayoutReverted, set from
// the dialog's result, can also stop a save.
enum class Pass { Index, CaptionMatch, Caption, Width, Order, Visible };

// Applies one comma list of a layout section; d maps entry numbers to design indexes.
void applyList(TStringExGrid& g, Pass pass, const QString& value, std::vector<int>& d)
{
    const QStringList entries = value.split(QLatin1Char(','));
    size_t k = 0;
    for (const QString& entry : entries) {
        if (int(k) >= g.ColCount() || k >= d.size()) {
            ++k;
            continue;
        }
        // Looked up afresh for each entry: d holds design indexes, and MoveColumn in the Order
        // pass changes the positions they stand at.
        const int col = g.GetColByColIndex(d[k]);
        if (col < 0 || col >= g.GridCols().Count()) {
            ++k;
            continue;
        }
        TGridCol* gc = g.GridCol(col);
        if (gc->IsSystemID)
            continue;  // identifier columns never stand in the lists: the entry is not theirs
        const QString t = entry.trimmed();
        // A skipped entry still uses up its k, or the entries after it would go to the wrong
        // columns. Position 0 takes no caption, width, move or hiding from the file.
        if (t.isEmpty() || (col == 0 && pass != Pass::Index && pass != Pass::CaptionMatch)) {
            ++k;
            continue;
        }
        switch (pass) {
        case Pass::Index: {
            bool ok = false;
            const int v = t.toInt(&ok);
            d[k] = ok ? v : -1;
            break;
        }
        case Pass::CaptionMatch:
            for (int p = 0; p < g.GridCols().Count(); ++p)
                if (g.GridCol(p)->Caption() == entry) {
                    if (g.GridCol(p)->ColIndex > 0)
                        d[k] = g.GridCol(p)->ColIndex;
                    break;
                }
            break;
        case Pass::Caption:
            if (gc->SaveColCustom) {
                // Must come before SetCaption, which replaces the caption kept here.
                gc->DefaultCaption = gc->Caption();
                gc->SetCaption(entry);
            }
            break;
        case Pass::Width: {
            bool ok = false;
            const int w = t.toInt(&ok);
            // A hidden column is saved with width -1, which fails this test; hiding it is left to
            // the Visible pass.
            if (ok && w > 0) {
                gc->Width = w;
                g.SetColWidths(col, w);
            }
            break;
        }
        case Pass::Order:
            // Stored indexes 0,2,1 over columns standing as 0,1,2: at k = 1 design index 2 is
            // found at position 2 and moves to 1; at k = 2 design index 1 already stands at 2 and
            // stays.
            if (int(k) < col)
                g.MoveColumn(col, int(k), false);
            break;
        case Pass::Visible:
            if (t == QLatin1String("0"))
                g.HideCol(col);
            break;
        }
        ++k;
    }
}

QString layoutList(const TStringExGrid& g, const std::function<QString(int)>& entry)
{
    QString s;
    for (int p = 0; p < g.ColCount() && p < g.GridCols().Count(); ++p) {
        if (g.GridCol(p)->IsSystemID)
            continue;
        if (p != 0)
            s += QLatin1Char(',');
        s += entry(p);
    }
    return s;
}

} // namespace

void TStringExGrid::LoadColCustom(const QString& suffix)
{
    if (!parentWidget())
        return;
    std::vector<int> d(size_t(ColCount()), 0);
    // The title "Orders【5】" with grid "g1" and suffix "x" gives the key "Orders_g1_x"; with layout
    // number 2 the section is "Orders_g1_x_2".
    QString caption = window()->windowTitle().trimmed();
    const int cut = caption.indexOf(QStringLiteral("【"));
    if (cut >= 0)
        caption = caption.left(cut);
    LayoutKey = caption + QLatin1Char('_') + objectName() + QLatin1Char('_') + suffix;
    const TIniFile ini(GridLayoutFileName(), false);
    LayoutNo = ini.ReadInteger(QStringLiteral("MasterSetup"), LayoutKey, 0);
    const QString section = LayoutKey + QLatin1Char('_') + QString::number(LayoutNo);
    const int n = ini.ReadInteger(section, QStringLiteral("ColCount"), 0);
    auto list = [&](const char* key) { return ini.ReadString(section, QLatin1String(key)); };
    bool fit = false;
    BeginUpdate();
    if (n > 0) {
        applyList(*this, Pass::Index, list("ColIndex"), d);
        // With a different column count the stored indexes may point at other columns, so matching
        // captions correct them.
        if (n != ColCount())
            applyList(*this, Pass::CaptionMatch, list("ColCaption"), d);
        applyList(*this, Pass::Caption, list("ColCaption"), d);
        applyList(*this, Pass::Width, list("ColWidth"), d);
        // Only the number of non-empty entries matters here; the widths themselves are not used.
        if (Options().has(goColMoving))
            applyList(*this, Pass::Order, list("ColWidth"), d);
        applyList(*this, Pass::Visible, list("ColVisibe"), d);
    } else {
        fit = AutoColWidth;
    }
    // Goes by design index, since the Order pass may have moved the columns.
    for (int di = FixedCols(); di < ColCount(); ++di) {
        const int col = GetColByColIndex(di);
        if (col >= 0 && GridCol(col)->IsSystemID && !GridCol(col)->IsFixedVisible)
            HideCol(col);
    }
    EndUpdate();
    fitsContents_ = fit;
    if (fit)
        AutoFitColWidths();
    // The name check keeps a repeated load from adding the item twice.
    if (CanHeaderMenu && HeaderMenu && !LayoutKey.isEmpty() &&
        !HeaderMenu->findChild<QAction*>(QStringLiteral("HMenuItem10"))) {
        HeaderMenu->addSeparator();
        QAction* a = HeaderMenu->addAction(QStringLiteral("自定义"));
        a->setObjectName(QStringLiteral("HMenuItem10"));
        connect(a, &QAction::triggered, this, [this, a] { HeaderMenuClick(a); });
    }
    if (InplaceEditor())
        HideEditor();
    viewport()->update();
}

void TStringExGrid::SaveColCustom()
{
    if (LayoutKey.isEmpty() || LayoutReverted)
        return;
    TIniFile ini(GridLayoutFileName(), false);
    ini.WriteInteger(QStringLiteral("MasterSetup"), LayoutKey, LayoutNo);
    const QString section = LayoutKey + QLatin1Char('_') + QString::number(LayoutNo);
    ini.WriteInteger(section, QStringLiteral("ColCount"), ColCount());
    ini.WriteString(section, QStringLiteral("ColIndex"),
                    layoutList(*this, [this](int p) { return QString::number(GridCol(p)->ColIndex); }));
    ini.WriteString(section, QStringLiteral("ColCaption"), layoutList(*this, [this](int p) { return GridCol(p)->Caption(); }));
    // LoadColCustom reads this very key, so both spellings must stay the same.
    ini.WriteString(section, QStringLiteral("ColVisibe"), layoutList(*this, [this](int p) {
                        return GetColWidths(p) < 0 ? QStringLiteral("0") : QStringLiteral("1");
                    }));
    ini.WriteString(section, QStringLiteral("ColWidth"), layoutList(*this, [this](int p) {
                        return GetColWidths(p) < 0 ? QStringLiteral("-1") : QString::number(GetColWidths(p));
                    }));
    ini.UpdateFile();
}

void TStringExGrid::ShowColCustom()
{
    if (LayoutKey.isEmpty())
        return;
    LayoutReverted = ShowGridCustomDialog(this);
    if (!LayoutReverted)
        LayoutChanged = true;
}
