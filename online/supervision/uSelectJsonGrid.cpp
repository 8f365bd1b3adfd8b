#include "online/supervision/uSelectJsonGrid.h"

#include "forms/ModalHook.h"
#include "core/lookup/OutsideLibraries.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ycb::supervision {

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
    list = doc.object().value(QLatin1String("resObj")).toObject().value(QLatin1String("entPartnerList")).toArray();
    return true;
}

TfrmSelectJsonGrid::TfrmSelectJsonGrid(const QString& listKind, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectJsonGrid"));
    setWindowTitle(QStringLiteral("选择药商基础信息"));
    MainGrid = new QTableWidget(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MainGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    MainGrid->verticalHeader()->hide();
    MainGrid->installEventFilter(this);
    if (listKind == QLatin1String("C")) {
        MainGrid->setColumnCount(5);
        MainGrid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("单位ID"), QStringLiteral("单位名称"),
                                             QStringLiteral("拼音简码"), QStringLiteral("定制编号")});
    } else {
        MainGrid->setColumnCount(5);
    }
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
    const auto choose = [this] {
        Confirmed = true;
        accept();
    };
    connect(tbSelect, &QPushButton::clicked, this, choose);
    connect(MainGrid, &QTableWidget::cellDoubleClicked, this, choose);
    connect(tbExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtSpeedFind, &QLineEdit::returnPressed, this, [this] { edtSpeedFindButtonClick(); });
}

void TfrmSelectJsonGrid::FillEntPartnerGrid()
{
    MainGrid->setRowCount(0);
    if (!FetchEntPartnerList())
        return;
    QJsonArray list;
    if (!CachedEntPartners(list))
        return;
    // The grid's header row counts as the list's first element, which is therefore not shown.
    const int shown = std::max<int>(0, int(list.size()) - 1);
    MainGrid->setRowCount(shown);
    for (int r = 1; r <= shown; ++r) {
        const QJsonObject o = list.at(r).toObject();
        const QString cells[] = {QString::number(r), o.value(QLatin1String("partnerSeqNo")).toString(),
                                 o.value(QLatin1String("partnerName")).toString(),
                                 o.value(QLatin1String("partnerCapitalName")).toString(),
                                 o.value(QLatin1String("partnerCustomNo")).toString()};
        for (int c = 0; c < 5; ++c)
            MainGrid->setItem(r - 1, c, new QTableWidgetItem(cells[c]));
    }
    if (shown > 0)
        MainGrid->setCurrentCell(0, 1);
}

void TfrmSelectJsonGrid::edtSpeedFindButtonClick()
{
    const QString text = edtSpeedFind->text().trimmed();
    int first = -1;
    for (int r = 0; r < MainGrid->rowCount(); ++r) {
        bool hit = text.isEmpty();
        for (int c = 1; c < MainGrid->columnCount() && !hit; ++c)
            if (const QTableWidgetItem* it = MainGrid->item(r, c))
                hit = it->text().contains(text, Qt::CaseInsensitive);
        MainGrid->setRowHidden(r, !hit);
        if (hit && first < 0)
            first = r;
    }
    if (first >= 0)
        MainGrid->setCurrentCell(first, 1);
}

bool TfrmSelectJsonGrid::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == MainGrid && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            tbSelect->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

bool SelectEntPartner(const QString& listKind, TBaseArray& result, const QString& findText)
{
    LoadSuperviseLibrary();
    TfrmSelectJsonGrid dialog(listKind);
    dialog.edtSpeedFind->setText(findText);
    dialog.FillEntPartnerGrid();
    if (!findText.isEmpty())
        dialog.edtSpeedFindButtonClick();
    ExecModal(dialog);
    const int row = dialog.MainGrid->currentRow();
    if (!dialog.Confirmed || row < 0 || dialog.MainGrid->isRowHidden(row))
        return false;
    const auto cell = [&](int c) {
        const QTableWidgetItem* it = dialog.MainGrid->item(row, c);
        return it ? it->text() : QString();
    };
    TBaseRecord picked;
    picked.SelfID = cell(1).left(25);
    picked.CodeName = cell(4).left(50);
    picked.LongName = cell(2).left(250);
    result = {picked};
    return true;
}

} // namespace ycb::supervision
