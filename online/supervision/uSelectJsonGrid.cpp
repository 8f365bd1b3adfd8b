/*
 * Fetches the platform's partner list once, keeps the raw reply in a shared cache and lets the
 * user pick one partner from it. SelectEntPartner drives the dialog: it loads the library, fills
 * the grid through FetchEntPartnerList and CachedEntPartners, applies the search text and reads
 * the chosen row after the dialog has closed. The cache is parsed anew for each use, and an
 * unusable reply is thrown out at that point.
 */
#include "online/supervision/uSelectJsonGrid.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "core/lookup/OutsideLibraries.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace ycb::supervision {

// Returned by reference, so that callers assign and clear the one shared string.
QString& EntPartnerListCache()
{
    static QString cache;
    return cache;
}

bool FetchEntPartnerList()
{
    if (!EntPartnerListCache().isEmpty())
        return true;
    QString reply;
    const bool ok = CallSuperviseBureau(QStringLiteral("QueryMyEntPartner"), QString(), kEntPartnerReplySize, reply);
    // Kept whatever the outcome; an empty reply leaves the cache empty, so the next call asks
    // again.
    EntPartnerListCache() = reply;
    return ok;
}

bool CachedEntPartners(QJsonArray& list)
{
    const QJsonDocument doc = QJsonDocument::fromJson(EntPartnerListCache().toUtf8());
    if (!doc.isObject() || !doc.object().contains(QLatin1String("resObj"))) {
        EntPartnerListCache().clear();
        return false;
    }
    // A value of the wrong type turns into an empty object or array here. A "resObj" that is null
    // thus gives true with an empty list, and the cache is kept.
    list = doc.object().value(QLatin1String("resObj")).toObject().value(QLatin1String("entPartnerList")).toArray();
    return true;
}

TfrmSelectJsonGrid::TfrmSelectJsonGrid(const QString& listKind, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectJsonGrid"));
    setWindowTitle(QStringLiteral("选择药商基础信息"));
    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->SetReadOnly(true);
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect + goColSizing);
    MainGrid->SetColCount(5);
    MainGrid->SetRowCount(2);
    SetupEntPartnerColumns(listKind);
    edtSpeedFind = new QLineEdit(this);
    edtSpeedFind->setObjectName(QStringLiteral("edtSpeedFind"));
    tbSelect = new QPushButton(QStringLiteral("选择"), this);
    tbSelect->setObjectName(QStringLiteral("tbSelect"));
    tbExit = new QPushButton(QStringLiteral("退出"), this);
    tbExit->setObjectName(QStringLiteral("tbExit"));
    for (QPushButton* b : {tbSelect, tbExit})
        b->setAutoDefault(false);
    auto* bar = new QHBoxLayout;
    bar->addWidget(tbSelect);
    bar->addWidget(tbExit);
    bar->addStretch();
    bar->addWidget(new QLabel(QStringLiteral("快速查找"), this));
    bar->addWidget(edtSpeedFind);
    auto* top = new QVBoxLayout(this);
    top->addLayout(bar);
    top->addWidget(MainGrid);
    // Shared by button, double click and Enter. Confirmed is what SelectEntPartner tests after the
    // dialog.
    const auto choose = [this] {
        Confirmed = true;
        accept();
    };
    connect(tbSelect, &QPushButton::clicked, this, choose);
    MainGrid->OnDblClick = [choose](QObject*) { choose(); };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            tbSelect->click();
        }
    };
    connect(tbExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtSpeedFind, &QLineEdit::returnPressed, this, [this] { edtSpeedFindButtonClick(); });
}

// The column order is fixed by its readers: SelectEntPartner takes the number from column 1, the
// name from 2 and the custom number from 4. Any kind but "C" leaves the grid without captions.
void TfrmSelectJsonGrid::SetupEntPartnerColumns(const QString& listKind)
{
    if (listKind != QLatin1String("C"))
        return;
    const QStringList captions = {QStringLiteral("行号"), QStringLiteral("单位ID"), QStringLiteral("单位名称"),
                                  QStringLiteral("拼音简码"), QStringLiteral("定制编号")};
    MainGrid->SetupGridCols(5, {}, captions, {}, {}, {}, {}, {});
    MainGrid->GridCol(0)->SetCaption(captions[0]);
}

// Starts from the header and one empty row, which is also what remains when the list cannot be
// had.
void TfrmSelectJsonGrid::FillEntPartnerGrid()
{
    MainGrid->ClearAllRows();
    MainGrid->SetRowCount(2);
    QJsonArray list;
    if (!FetchEntPartnerList() || !CachedEntPartners(list))
        return;
    // The grid's header row counts as the list's first element, which is therefore not shown.
    // A list of one element or none keeps the empty row under the header.
    MainGrid->SetRowCount(std::max<int>(2, int(list.size())));
    // A list of four elements gives four grid rows: the header and elements 1 to 3 in rows 1 to 3.
    for (int r = 1; r < list.size(); ++r) {
        const QJsonObject o = list.at(r).toObject();
        MainGrid->SetRows(r, {QString::number(r), o.value(QLatin1String("partnerSeqNo")).toString(),
                              o.value(QLatin1String("partnerName")).toString(),
                              o.value(QLatin1String("partnerCapitalName")).toString(),
                              o.value(QLatin1String("partnerCustomNo")).toString()});
    }
    MainGrid->SetRow(1);
}

void TfrmSelectJsonGrid::edtSpeedFindButtonClick()
{
    MainGrid->FilterRows(true, edtSpeedFind->text().trimmed());
    // The current row is the one a confirmation picks, so it goes back to the first line after
    // filtering.
    MainGrid->SetRow(1);
}

// The grid has to be filled before the search text can filter it. `result` is left untouched when
// the answer is false.
bool SelectEntPartner(const QString& listKind, TBaseArray& result, const QString& findText)
{
    LoadSuperviseLibrary();
    TfrmSelectJsonGrid dialog(listKind);
    dialog.edtSpeedFind->setText(findText);
    dialog.FillEntPartnerGrid();
    dialog.MainGrid->LoadColCustom();
    if (!findText.isEmpty())
        dialog.edtSpeedFindButtonClick();
    ExecModal(dialog);
    const TStringExGrid& grid = *dialog.MainGrid;
    const int row = grid.Row();
    // The empty row under the header of an empty list is no partner.
    if (!dialog.Confirmed || row < 1 || grid.IsRowEmpty(row))
        return false;
    TBaseRecord picked;
    // The cells are read while the dialog object still lives; closing it has only hidden it.
    picked.SelfID = grid.GetGridCell(1, row).left(25);
    picked.CodeName = grid.GetGridCell(4, row).left(50);
    picked.LongName = grid.GetGridCell(2, row).left(250);
    result = {picked};
    return true;
}

} // namespace ycb::supervision
