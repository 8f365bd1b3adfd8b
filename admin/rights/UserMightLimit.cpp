/*
 * Shows an operator's rights on tabbed pages and edits them, either directly or as an application
 * that is saved and later audited. The shared state is one string, m_rights, with seven characters
 * per right number; the grids display it, and SetRightCell writes each cell change back at once.
 * Callers must run BuildMenuLists, SetRights and Prepare in that order, because right items look
 * up menu captions and rows read the string while they are filled. Prepare loads items, groups and
 * pages, which FillRightRows joins into rows for the selected group. OK_ButtonClick then saves an
 * application by Mode, or leaves the string for EditUserRights to return.
 */
#include "admin/rights/UserMightLimit.h"

#include "admin/rights/RightsCalls.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/WorkLog.h"
#include "core/server/Connection.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// The right number and the group number share one role value without a clash, because they sit on
// items of different grids: MainGrid and LeftGrid.
constexpr int kRightRole = Qt::UserRole;      // the row's right number on its caption cell
constexpr int kExtraRole = Qt::UserRole + 1;  // the item's second integer
constexpr int kValueRole = Qt::UserRole + 2;  // a kind cell's character
constexpr int kGroupRole = Qt::UserRole;      // a group row's number, invalid for 全部权限
// Rights of user-defined reports: 1200 + the report's index.
constexpr int kUserReportRight = 1200;
// At two bytes per non-ASCII character this leaves 15 Chinese characters, or 30 ASCII ones.
constexpr int kCaptionBytes = 30;
// Menu items of these tags: 88 always taken, 99 never.
constexpr int kAlwaysTag = 88;
constexpr int kNeverTag = 99;

// Indexed by the zero-based page, the same index that Pages and RightPages use.
const char* const kTabCaptions[] = {"单据权限", "报表权限", "基本信息权限", "其它权限", "小程序权限"};
const char* const kBillKinds[] = {"查看", "录入", "过账", "存草稿", "打印", "导出", "配置"};
const char* const kMasterKinds[] = {"查看", "新增复制", "修改删除", "存草稿", "打印", "导出", "配置"};
const char* const kOtherKinds[] = {"执行", "新增复制", "修改删除", "存草稿", "打印", "导出", "配置"};

// The result holds seven captions, kind 1 at index 0 to kind 7 at index 6. Pages 0 and 1 share the
// document kinds, page 2 has its own, and later pages use the last set.
const char* const* kindCaptions(int page)
{
    return page <= 1 ? kBillKinds : page == 2 ? kMasterKinds : kOtherKinds;
}

// Kinds hidden per page when the form is created.
QList<int> hiddenKinds(int page)
{
    // Kinds count from 1, so page 1 hides 录入, 过账 and 存草稿 and keeps 查看, 打印, 导出 and 配置. Hiding
    // affects the display alone: the characters stay in the rights string, and whole-row changes
    // write them too.
    switch (page) {
    case 1: return {2, 3, 4};
    case 2: return {4};
    case 3: return {2, 3, 4, 6, 7};
    case 4: return {2, 3, 4, 5, 6, 7};
    default: return {};
    }
}

// A caption cut to `bytes` as the stored short texts count them: two per non-ASCII character.
QString cutCaption(const QString& text, int bytes)
{
    int used = 0;
    // The character that would pass the limit is dropped whole. With 30 bytes and 16 Chinese
    // characters, the last one raises the count to 32, so the first 15 are returned.
    for (qsizetype i = 0; i < text.size(); ++i) {
        used += text.at(i).unicode() < 0x80 ? 1 : 2;
        if (used > bytes)
            return text.left(i);
    }
    return text;
}

QString withoutHotKey(QString caption)
{
    // The bracketed form has to go first: 单据(&B) becomes 单据, whereas removing the bare & first
    // would leave 单据(B), which the pattern no longer matches.
    static const QRegularExpression mark(QStringLiteral("\\(&.\\)"));
    caption.remove(mark);
    return caption.remove(QLatin1Char('&'));
}

// A leading m marks a caption that is still a menu item's name. AddRightItems swaps it for the
// menu caption, and FillRightRows leaves out rows where that did not happen.
bool isMenuName(const QString& caption) { return caption.startsWith(QLatin1Char('m')); }

QString listError(int n) { return QStringLiteral("List index out of bounds (%1)").arg(n); }

} // namespace

TfrmUserMightLimit::TfrmUserMightLimit(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmUserMightLimit"));
    setWindowTitle(QStringLiteral("用户权限管理"));
    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    layout->addWidget(PageControl, 1);
    // The pages start empty; their rows come from Prepare, once the rights string and the menu
    // captions are set.
    for (int p = 0; p < kPageCount; ++p)
        buildPage(p);

    pnlApplyBottom = new QWidget(this);
    auto* apply = new QGridLayout(pnlApplyBottom);
    edtApplyMemo = new QLineEdit(pnlApplyBottom);
    edtAuditMemo = new QLineEdit(pnlApplyBottom);
    // The server keeps reasons and conclusions of this length.
    edtApplyMemo->setMaxLength(200);
    edtAuditMemo->setMaxLength(200);
    edtAuditSign = new QLineEdit(pnlApplyBottom);
    // Being read-only, the signature can come only from AuditSignClick or from the auditor name
    // that EditRightApplication puts in.
    edtAuditSign->setReadOnly(true);
    btnAuditSign = new QToolButton(pnlApplyBottom);
    btnAuditSign->setText(QStringLiteral("..."));
    cbxAuditState = new QCheckBox(QStringLiteral("通过审核"), pnlApplyBottom);
    lblAuditMemo = new QLabel(QStringLiteral("审核结论"), pnlApplyBottom);
    lblAuditSign = new QLabel(QStringLiteral("审核员签字"), pnlApplyBottom);
    apply->addWidget(new QLabel(QStringLiteral("申请原因"), pnlApplyBottom), 0, 0);
    apply->addWidget(edtApplyMemo, 0, 1, 1, 3);
    apply->addWidget(lblAuditMemo, 1, 0);
    apply->addWidget(edtAuditMemo, 1, 1);
    apply->addWidget(lblAuditSign, 1, 2);
    auto* sign = new QHBoxLayout;
    sign->addWidget(edtAuditSign);
    sign->addWidget(btnAuditSign);
    apply->addLayout(sign, 1, 3);
    apply->addWidget(cbxAuditState, 1, 4);
    layout->addWidget(pnlApplyBottom);

    auto* bottom = new QHBoxLayout;
    lblRedHint = new QLabel(QStringLiteral("系统配置为审核权限模式，不能在此直接修改权限。"), this);
    lblRedHint->setStyleSheet(QStringLiteral("color: red"));
    lblRedHint->hide();
    cbAdmin = new QCheckBox(QStringLiteral("权限管理"), this);
    bbAllSelect = new QPushButton(QStringLiteral("全部选择"), this);
    bbAllCancel = new QPushButton(QStringLiteral("全部取消"), this);
    OK_Button = new QPushButton(QStringLiteral("确定"), this);
    Close_Button = new QPushButton(QStringLiteral("取消"), this);
    // In a dialog, auto-default buttons react to Enter; switching that off keeps Enter in a memo
    // field from pressing one of them.
    for (QPushButton* b : {bbAllSelect, bbAllCancel, OK_Button, Close_Button})
        b->setAutoDefault(false);
    bottom->addWidget(lblRedHint);
    bottom->addStretch();
    bottom->addWidget(cbAdmin);
    bottom->addWidget(bbAllSelect);
    bottom->addWidget(bbAllCancel);
    bottom->addWidget(OK_Button);
    bottom->addWidget(Close_Button);
    layout->addLayout(bottom);

    // Only the administrator sees the box that sets the users-list right.
    cbAdmin->setVisible(IsSuperUser());
    // clicked is emitted for user action and not for setChecked, so the state set by SetRights
    // does not come back through cbAdminClick.
    connect(cbAdmin, &QCheckBox::clicked, this, &TfrmUserMightLimit::cbAdminClick);
    connect(bbAllSelect, &QPushButton::clicked, this, [this] { AllSelect(true); });
    connect(bbAllCancel, &QPushButton::clicked, this, [this] { AllSelect(false); });
    connect(OK_Button, &QPushButton::clicked, this, &TfrmUserMightLimit::OK_ButtonClick);
    connect(Close_Button, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAuditSign, &QToolButton::clicked, this, &TfrmUserMightLimit::AuditSignClick);
    // A line edit has no double-click signal, so eventFilter catches the event and starts the
    // signing.
    edtAuditSign->installEventFilter(this);
    FormCreate();
}

void TfrmUserMightLimit::buildPage(int page)
{
    auto* tab = new QWidget(PageControl);
    auto* split = new QSplitter(Qt::Horizontal, tab);
    auto* tabLayout = new QVBoxLayout(tab);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->addWidget(split);
    // The page index is zero-based here, while the object names below count from 1, so page 0 owns
    // LeftGrid1 and MainGrid1.
    TPageGrids& g = Pages[size_t(page)];
    g.LeftGrid = new QTableWidget(0, 1, split);
    g.LeftGrid->setObjectName(QStringLiteral("LeftGrid%1").arg(page + 1));
    g.LeftGrid->horizontalHeader()->hide();
    g.LeftGrid->verticalHeader()->hide();
    g.LeftGrid->setAlternatingRowColors(false);
    g.LeftGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g.LeftGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    g.LeftGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    g.LeftGrid->horizontalHeader()->setStretchLastSection(true);

    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* boxes = new QHBoxLayout;
    boxes->addSpacing(40);
    const char* const* kinds = kindCaptions(page);
    // Box 1 is the select-all box, and box c from 2 to 8 stands for kind c - 1. The box number
    // thus equals the column of that kind in MainGrid, and KindBoxClick uses it as such.
    for (int c = 1; c <= 8; ++c) {
        auto* box = new QCheckBox(c == 1 ? QStringLiteral("全选") : QString::fromUtf8(kinds[c - 2]), right);
        box->setObjectName(QStringLiteral("CheckBox%1%2").arg(page + 1).arg(c));
        g.Boxes[size_t(c - 1)] = box;
        boxes->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, page, c](bool on) { KindBoxClick(page, c, on); });
    }
    boxes->addStretch();
    rightLayout->addLayout(boxes);
    // Column 0 is the row number, column 1 the caption that carries the right number, and columns
    // 2 to 8 are kinds 1 to 7.
    g.MainGrid = new QTableWidget(0, 9, right);
    g.MainGrid->setObjectName(QStringLiteral("MainGrid%1").arg(page + 1));
    QStringList headers{QStringLiteral("行号"), QString()};
    for (int k = 0; k < 7; ++k)
        headers << QString::fromUtf8(kinds[k]);
    g.MainGrid->setHorizontalHeaderLabels(headers);
    g.MainGrid->verticalHeader()->hide();
    g.MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rightLayout->addWidget(g.MainGrid);
    // Kind k is in column k + 1 and its box at index k. For kind 4 that is column 5 and Boxes[4],
    // the box created with c = 5.
    for (int kind : hiddenKinds(page)) {
        g.MainGrid->setColumnHidden(kind + 1, true);
        g.Boxes[size_t(kind)]->hide();
    }
    split->setStretchFactor(1, 1);
    PageControl->addTab(tab, QString::fromUtf8(kTabCaptions[page]));

    // SelectGroup sets the current cell again, and the comparison with the previous row keeps this
    // from refilling when the row has not changed. A row of -1 means that no cell is current.
    connect(g.LeftGrid, &QTableWidget::currentCellChanged, this, [this, page](int row, int, int previous, int) {
        if (row >= 0 && row != previous)
            SelectGroup(page, row);
    });
    connect(g.MainGrid, &QTableWidget::cellDoubleClicked, this,
            [this, page](int row, int col) { MainGridDoubleClick(page, row, col); });
}

// ---- the tables -------------------------------------------------------------------------------

void TfrmUserMightLimit::AddRightItems(const QList<TRightItem>& items)
{
    // Each item is taken by value, so replacing its caption leaves the caller's list unchanged.
    for (TRightItem item : items) {
        if (isMenuName(item.Caption)) {
            // The lookup works only after BuildMenuLists. A name that is not found stays as it is,
            // which later keeps the right out of the grid.
            const qsizetype at = m_menuNames.indexOf(item.Caption.trimmed());
            if (at >= 0)
                item.Caption = cutCaption(m_menuCaptions.at(at), kCaptionBytes);
        }
        Items.append(item);
    }
}

void TfrmUserMightLimit::AddRightBillGroup(int groupNumber, const QString& caption, const QList<int>& rights)
{
    // A known number extends its group instead of adding a second one, which lets a derived form
    // add rights to a standard group. If group 3 holds {10, 11}, a call with {12} and an empty
    // caption gives {10, 11, 12} under the old caption. Duplicate rights are not filtered.
    auto it = std::find_if(Groups.begin(), Groups.end(), [groupNumber](const TRightGroup& g) { return g.Number == groupNumber; });
    if (it == Groups.end()) {
        Groups.append(TRightGroup{groupNumber, QString(), {}});
        // Appending can move the list's storage, so the iterator has to be taken anew.
        it = Groups.end() - 1;
    }
    if (!caption.isEmpty())
        it->Caption = cutCaption(caption, kCaptionBytes);
    it->Rights << rights;
}

void TfrmUserMightLimit::AddRightPage(int pageNumber, const QList<int>& groups)
{
    // Pages merge by number just as groups do. The order of first addition decides which tab a
    // page fills; the number serves only to find it again.
    auto it = std::find_if(RightPages.begin(), RightPages.end(), [pageNumber](const TRightPage& p) { return p.Number == pageNumber; });
    if (it == RightPages.end()) {
        RightPages.append(TRightPage{pageNumber, {}});
        it = RightPages.end() - 1;
    }
    it->Groups << groups;
}

TRightItem TfrmUserMightLimit::FindRightItem(int right) const
{
    const TRightItem* lastNamed = nullptr;
    // Several items may share a right number under different menu names. The first with a real
    // caption wins; if all are still menu names, the last is returned and FillRightRows skips it.
    // A number without any item throws.
    for (const TRightItem& item : Items) {
        if (item.Right != right)
            continue;
        if (!isMenuName(item.Caption))
            return item;
        lastNamed = &item;
    }
    if (lastNamed)
        return *lastNamed;
    throw std::out_of_range(listError(right).toStdString());
}

TRightGroup TfrmUserMightLimit::FindRightGroup(int groupNumber) const
{
    for (const TRightGroup& g : Groups)
        if (g.Number == groupNumber)
            return g;
    // A page that lists an undefined group ends here while it is being filled, so groups must be
    // complete before fillPage runs.
    throw std::out_of_range(listError(groupNumber).toStdString());
}

void TfrmUserMightLimit::AddMenuRightRows() { AddRightItems(StandardRightItems()); }

void TfrmUserMightLimit::AddBillRightRows()
{
    for (const TRightGroup& g : StandardRightGroups(AppInfo().IndustryCode))
        AddRightBillGroup(g.Number, g.Caption, g.Rights);
}

void TfrmUserMightLimit::SetupRightKinds()
{
    for (const TRightPage& p : StandardRightPages())
        AddRightPage(p.Number, p.Groups);
}

void TfrmUserMightLimit_VS::AddMenuRightRows()
{
    // The standard rows come first. FindRightItem takes the first real caption, so a standard
    // caption wins over a repair one for the same right.
    TfrmUserMightLimit::AddMenuRightRows();
    AddRightItems(RepairRightItems());
}

void TfrmUserMightLimit_VS::AddBillRightRows()
{
    // Running the standard groups first lets a repair group with the same number append its
    // rights, and replace the caption only if it brings one.
    TfrmUserMightLimit::AddBillRightRows();
    for (const TRightGroup& g : RepairRightGroups())
        AddRightBillGroup(g.Number, g.Caption, g.Rights);
}

void TfrmUserMightLimit_VS::SetupRightKinds()
{
    // Standard pages go first so that they keep their tab positions; repair groups for a known
    // page are appended after its own groups.
    TfrmUserMightLimit::SetupRightKinds();
    for (const TRightPage& p : RepairRightPages())
        AddRightPage(p.Number, p.Groups);
}

void TfrmUserMightLimit::BuildMenuLists(bool applicationMode)
{
    m_menuNames.clear();
    m_menuCaptions.clear();
    const QString industry = AppInfo().IndustryCode;
    // The administrator under these two industry codes also gets hidden items and items with a
    // negative tag, unless the tag is 99.
    const bool pharmacyAdmin = IsSuperUser() && (industry == QLatin1String("YY") || industry == QLatin1String("YX"));
    for (const TRightMenuItem& m : RightMenuItems()) {
        bool take;
        // For an application, only an item that is both hidden and tagged 99 is left out. A hidden
        // item with tag 5 is taken here, but in the direct editor only when pharmacyAdmin is true.
        if (applicationMode)
            take = m.Visible || m.Tag != kNeverTag;
        else
            take = (m.Tag >= 0 && m.Visible) || m.Tag == kAlwaysTag || (pharmacyAdmin && m.Tag != kNeverTag);
        if (!take)
            continue;
        // Both lists grow together, so one index finds a name and its caption.
        m_menuNames << m.Name;
        m_menuCaptions << withoutHotKey(m.Caption);
    }
}

void TfrmUserMightLimit::SetRights(const QString& rights)
{
    // Padding a short string makes the administrator position readable below and gives added
    // rights a place to be written. A blank counts as not granted, because only 1 is shown as a
    // mark. A longer string is kept whole.
    m_rights = rights.size() < kRightsLength ? rights.leftJustified(kRightsLength, QLatin1Char(' ')) : rights;
    cbAdmin->setChecked(m_rights.at(kAdminFlagPosition - 1) == QLatin1Char('1'));
}

void TfrmUserMightLimit::Prepare()
{
    // The tables are only appended to, so a second call on the same form would list groups and
    // rights twice. All three must be loaded before the first fillPage, which looks rights up
    // through pages, groups and items.
    AddMenuRightRows();
    AddBillRightRows();
    SetupRightKinds();
    // One caption per page, separated by commas as done writes them. A missing entry reads as
    // empty and selects the first row.
    const QStringList remembered = ReadClientIni(rememberKey(), QString(), QStringLiteral("LIMITSET")).split(QLatin1Char(','));
    for (int i = 0; i < RightPages.size() && i < kPageCount; ++i)
        fillPage(i, remembered.value(i));
    PageControl->setCurrentIndex(0);
}

void TfrmUserMightLimit::LockGrids(int pageCount)
{
    for (int p = 0; p < pageCount && p < kPageCount; ++p) {
        Pages[size_t(p)].Locked = true;
        Pages[size_t(p)].MainGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
}

QString TfrmUserMightLimit::rememberKey() const { return GetAccountDBCaption() + QStringLiteral("_SELECT"); }

void TfrmUserMightLimit::fillPage(int page, const QString& remembered)
{
    TPageGrids& g = Pages[size_t(page)];
    const TRightPage& p = RightPages.at(page);
    // With signals on, setCurrentCell would already fill the rows through SelectGroup, and the
    // direct call at the end would fill them again.
    const QSignalBlocker block(g.LeftGrid);
    g.LeftGrid->setRowCount(0);
    int row = 0;
    // A page with a single group gets no 全部权限 row, so row 0 is then the group itself. In both
    // cases row 0 covers the whole page, which AllSelect relies on.
    if (p.Groups.size() > 1) {
        g.LeftGrid->insertRow(row);
        g.LeftGrid->setItem(row++, 0, new QTableWidgetItem(QStringLiteral("全部权限")));
    }
    // When 全部权限 was remembered or the group no longer exists, no caption matches and row 0 stays
    // selected.
    int current = 0;
    for (int number : p.Groups) {
        const TRightGroup group = FindRightGroup(number);
        auto* item = new QTableWidgetItem(group.Caption);
        item->setData(kGroupRole, number);
        g.LeftGrid->insertRow(row);
        g.LeftGrid->setItem(row, 0, item);
        if (!remembered.isEmpty() && group.Caption == remembered)
            current = row;
        ++row;
    }
    g.LeftGrid->setCurrentCell(current, 0);
    FillRightRows(page);
}

void TfrmUserMightLimit::SelectGroup(int page, int row)
{
    Pages[size_t(page)].LeftGrid->setCurrentCell(row, 0);
    FillRightRows(page);
}

void TfrmUserMightLimit::addRow(int page, int right, const QString& caption, int extra)
{
    QTableWidget* grid = Pages[size_t(page)].MainGrid;
    const int row = grid->rowCount();
    grid->insertRow(row);
    grid->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
    auto* name = new QTableWidgetItem(caption);
    name->setData(kRightRole, right);
    name->setData(kExtraRole, extra);
    grid->setItem(row, 1, name);
    for (int k = 1; k <= 7; ++k) {
        auto* cell = new QTableWidgetItem;
        cell->setTextAlignment(Qt::AlignCenter);
        // A right owns seven characters from index right * 7. Right 12 starts at 84, so its kind 3
        // is read at 86. Past the end of the string mid gives an empty value, shown as not
        // granted.
        const QString v = m_rights.mid(qsizetype(right) * 7 + k - 1, 1);
        cell->setData(kValueRole, v);
        cell->setText(v == QLatin1String("1") ? QStringLiteral("●") : QString());
        grid->setItem(row, k + 1, cell);
    }
}

void TfrmUserMightLimit::FillRightRows(int page)
{
    TPageGrids& g = Pages[size_t(page)];
    // Clearing the rows loses no edits, since SetRightCell has already put them into m_rights and
    // addRow reads them back from there.
    g.MainGrid->setRowCount(0);
    const QTableWidgetItem* selected = g.LeftGrid->item(g.LeftGrid->currentRow(), 0);
    // The value is invalid both for the 全部权限 row and when no row is current; either way all groups
    // of the page are listed.
    const QVariant selectedGroup = selected ? selected->data(kGroupRole) : QVariant();
    for (int r = 0; r < g.LeftGrid->rowCount(); ++r) {
        const QVariant number = g.LeftGrid->item(r, 0)->data(kGroupRole);
        if (!number.isValid() || (selectedGroup.isValid() && number != selectedGroup))
            continue;
        for (int right : FindRightGroup(number.toInt()).Rights) {
            const TRightItem item = FindRightItem(right);
            if (isMenuName(item.Caption))
                continue; // its menu item is missing or hidden
            // This one right stands for the whole list of user-defined reports, each with its own
            // number: a report with index 3 becomes right 1203, whose characters start at 8421.
            // Without reports no row appears.
            if (right == kUserReportRight) {
                for (const TRightReport& report : RightReports())
                    addRow(page, kUserReportRight + report.Index, report.Caption, 0);
                continue;
            }
            addRow(page, right, item.Caption, item.Extra);
        }
    }
}

void TfrmUserMightLimit::SetRightCell(int page, int col, bool value, int row)
{
    QTableWidget* grid = Pages[size_t(page)].MainGrid;
    const QTableWidgetItem* name = grid->item(row, 1);
    if (!name || !name->data(kRightRole).isValid() || col < 2 || col > 8)
        return;
    const QString v = value ? QStringLiteral("1") : QStringLiteral("0");
    QTableWidgetItem* cell = grid->item(row, col);
    cell->setData(kValueRole, v);
    cell->setText(value ? QStringLiteral("●") : QString());
    // The position counts from 1 and agrees with addRow: right 12 in column 4, which is kind 3,
    // gives 84 + 3 = 87, stored at index 86.
    const qsizetype pos = qsizetype(name->data(kRightRole).toInt()) * 7 + col - 1;
    if (pos >= 1 && pos <= m_rights.size())
        m_rights[pos - 1] = v.at(0);
}

void TfrmUserMightLimit::KindBoxClick(int page, int col, bool checked)
{
    TPageGrids& g = Pages[size_t(page)];
    if (g.Locked)
        return;
    // Only the rows now in the grid change, that is, those of the selected group. Box 1 writes all
    // seven kinds, including the hidden ones.
    for (int r = 0; r < g.MainGrid->rowCount(); ++r) {
        if (col == 1)
            for (int c = 2; c <= 8; ++c)
                SetRightCell(page, c, checked, r);
        else
            SetRightCell(page, col, checked, r);
    }
}

void TfrmUserMightLimit::MainGridDoubleClick(int page, int row, int col)
{
    if (Pages[size_t(page)].Locked || row < 0)
        return;
    // Each cell is inverted by itself, so a double click on the caption turns 1010000 into 0101111
    // and does not make the row uniform. A blank counts as off and becomes 1. The row number
    // column does nothing.
    const auto flip = [&](int c) { SetRightCell(page, c, KindCell(page, row, c - 1) != QLatin1String("1"), row); };
    if (col == 1)
        for (int c = 2; c <= 8; ++c)
            flip(c);
    else if (col >= 2 && col <= 8)
        flip(col);
}

void TfrmUserMightLimit::AllSelect(bool value)
{
    for (int p = 0; p < RightPages.size() && p < kPageCount; ++p) {
        TPageGrids& g = Pages[size_t(p)];
        // LockGrids starts at the first page, so a locked form leaves here before anything has
        // changed.
        if (g.Locked)
            return;
        {
            const QSignalBlocker block(g.LeftGrid);
            // Selecting row 0 brings up all groups of the page, so the loop below reaches rights
            // outside the group the user was viewing. Rights without a row keep their characters.
            g.LeftGrid->setCurrentCell(0, 0);
        }
        FillRightRows(p);
        for (int r = 0; r < g.MainGrid->rowCount(); ++r)
            for (int c = 2; c <= 8; ++c)
                SetRightCell(p, c, value, r);
    }
}

void TfrmUserMightLimit::cbAdminClick()
{
    // Writes straight into the rights string, because this flag has no grid cell of its own here.
    // SetRights must have run, so that the position exists.
    m_rights[kAdminFlagPosition - 1] = cbAdmin->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
}

namespace {
// The check lives in a function-local static, created on first use and shared by all forms. It is
// empty until SetRightSignatureCheck supplies one.
std::function<bool()>& rightsSignatureCheck()
{
    static std::function<bool()> check;
    return check;
}
} // namespace

void SetRightSignatureCheck(std::function<bool()> check) { rightsSignatureCheck() = std::move(check); }

bool TfrmUserMightLimit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtAuditSign && event->type() == QEvent::MouseButtonDblClick) {
        AuditSignClick();
        return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

void TfrmUserMightLimit::AuditSignClick()
{
    // Without a registered check, or when it returns false, the field keeps its text. On success
    // the signature is the name of the logged-in user.
    if (rightsSignatureCheck() && rightsSignatureCheck()())
        edtAuditSign->setText(GetUserName());
}

namespace {

void tellApplication(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer, QStringLiteral("info"));
}

// A refusal that keeps the dialog open with the focus on the missing field.
void refuseAt(QWidget* field, const QString& text)
{
    // The focus is set before the message appears, so the user is at the missing field once it
    // closes.
    field->setFocus();
    tellApplication(text);
}

QString serverTimeText() { return GetServerTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

const QString kUnaudited = QStringLiteral("1990-01-01");

} // namespace

void TfrmUserMightLimit::OK_ButtonClick()
{
    // In direct editing nothing is sent from here; EditUserRights reads the string after the
    // dialog closes and passes it to its caller.
    if (Mode == -1) {
        accept();
        return;
    }
    TRightApplication a;
    a.ApplyID = ApplyID;
    a.Reason = edtApplyMemo->text();
    a.Conclusion = edtAuditMemo->text();
    // An application not yet audited carries this fixed date; only the audit branch replaces it
    // with the server's time.
    a.AuditTime = kUnaudited;
    a.ApplyTime = ApplyTime;
    a.ApplicantID = ApplicantID;
    if (Mode == 1) {
        if (a.Reason.trimmed().isEmpty())
            return refuseAt(edtApplyMemo, QStringLiteral("必须录入申请原因！"));
        a.Operation = QStringLiteral("I");
        // Time and applicant are set here for a new application only. A change keeps the values
        // that EditRightApplication received. The server's clock is used, so the workstation's
        // setting does not matter.
        a.ApplyTime = serverTimeText();
        a.ApplicantID = GetUserID();
    } else if (Mode == 2) {
        a.Operation = QStringLiteral("U");
    } else {
        // An audit needs the tick, the signature and a conclusion, tested in this order. The first
        // one missing stops the save and leaves the dialog open.
        if (!cbxAuditState->isChecked())
            return refuseAt(cbxAuditState, QStringLiteral("必须勾选[通过审核]并签字才能审核完成！"));
        if (edtAuditSign->text().trimmed().isEmpty())
            return refuseAt(edtAuditSign, QStringLiteral("审核员必须签字,才能审核完成！"));
        if (a.Conclusion.trimmed().isEmpty())
            return refuseAt(edtAuditMemo, QStringLiteral("审核结论不能为空！"));
        a.Operation = QStringLiteral("A");
        a.AuditorID = a.SignerID = GetUserID();
        a.AuditTime = serverTimeText();
    }
    a.Approved = cbxAuditState->isChecked();
    // The administrator flag is sent separately as well as inside the rights string, both taken
    // from the same character.
    a.UsersFlag = m_rights.at(kAdminFlagPosition - 1) == QLatin1Char('1');
    a.Rights = m_rights;
    int code = -1;
    try {
        code = SrvSaveRightApplication(a);
    } catch (const ServerError&) {
        // A ServerError gets the same code as a failed save, so the user sees one message for
        // both.
        code = -1;
    }
    if (code != 0)
        tellApplication(QStringLiteral("权限申请失败,请检查网络是否连接正常！"));
    else if (Mode == 3)
        tellApplication(QStringLiteral("权限审核成功，权限设置已经生效！"));
    else
        tellApplication(QStringLiteral("权限申请成功，请等待审核员审核！"));
    accept();
}

void TfrmUserMightLimit::done(int r)
{
    // The current group of each page is remembered per workstation and account set.
    QString captions;
    // Both accept and reject end in done, so the groups are remembered after a cancel too. The
    // comma is written even for an empty page, which keeps later captions at their page's index.
    for (int p = 0; p < RightPages.size() && p < kPageCount; ++p) {
        const QTableWidget* left = Pages[size_t(p)].LeftGrid;
        const QTableWidgetItem* item = left->item(left->currentRow(), 0);
        captions += (item ? item->text() : QString()) + QLatin1Char(',');
    }
    WriteClientIni(rememberKey(), captions, QStringLiteral("LIMITSET"));
    TfrmBaseForm::done(r);
}

QString TfrmUserMightLimit::KindCell(int page, int row, int kind) const
{
    const QTableWidgetItem* cell = Pages[size_t(page)].MainGrid->item(row, kind + 1);
    // Returns the stored character and not the visible mark, so a blank from padding differs from
    // 0. A missing cell gives an empty string.
    return cell ? cell->data(kValueRole).toString() : QString();
}

int TfrmUserMightLimit::RowRight(int page, int row) const
{
    const QTableWidgetItem* name = Pages[size_t(page)].MainGrid->item(row, 1);
    // -1 means there is no such row; 0 can be a real right number.
    return name ? name->data(kRightRole).toInt() : -1;
}

int TfrmUserMightLimit::RowCount(int page) const { return Pages[size_t(page)].MainGrid->rowCount(); }

int TfrmUserMightLimit::FindRow(int page, const QString& caption) const
{
    const QTableWidget* grid = Pages[size_t(page)].MainGrid;
    // The first exact match wins, and only the rows of the selected group are searched.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 1)->text() == caption)
            return r;
    return -1;
}

bool EditRightApplication(int applicationID, int mode, const QString& applyTime, const QString& applicantID,
                          const QString& applicantName, const QString& reason, const QString& auditorID,
                          const QString& auditorName, const QString& conclusion, const QString& auditState,
                          const QString& rights)
{
    TfrmUserMightLimit_VS form(QApplication::activeWindow());
    form.setWindowTitle(QStringLiteral("用户【") + applicantName + QStringLiteral("】") + QStringLiteral("权限申请"));
    form.Mode = mode;
    form.ApplyID = applicationID;
    form.ApplicantID = applicantID;
    form.AuditorID = auditorID;
    form.ApplyTime = applyTime;
    form.edtApplyMemo->setText(reason);
    form.edtAuditSign->setText(auditorName);
    form.edtAuditMemo->setText(conclusion);
    // The state arrives as display text, and only this exact wording counts as approved.
    form.cbxAuditState->setChecked(auditState == QStringLiteral("已审核"));
    form.pnlApplyBottom->show();
    const bool approved = form.cbxAuditState->isChecked();
    if (approved) {
        // An approved application is only looked at.
        form.LockGrids(4);
        form.pnlApplyBottom->setEnabled(false);
        form.OK_Button->setEnabled(false);
    }
    // The audit fields show while auditing and when viewing an approved application; an applicant
    // who writes or changes one sees only the reason.
    if (mode == 3 || approved) {
        form.OK_Button->setText(QStringLiteral("审核"));
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{form.cbxAuditState, form.edtAuditSign, form.btnAuditSign,
                                                          form.edtAuditMemo, form.lblAuditMemo, form.lblAuditSign})
            w->hide();
    }
    // Application mode offers more menu items than the direct editor. The three calls depend on
    // this order: captions, then the string, then the rows.
    form.BuildMenuLists(true);
    form.SetRights(rights);
    form.Prepare();
    return ExecModal(form) == QDialog::Accepted;
}

bool EditUserRights(const QString& userName, const QString& rights, QString& result)
{
    // Cleared first, so a cancelled dialog leaves an empty result and not the caller's old text.
    result.clear();
    TfrmUserMightLimit_VS form(QApplication::activeWindow());
    form.setWindowTitle(QStringLiteral("用户【") + userName + QStringLiteral("】") + QStringLiteral("权限设置"));
    form.Mode = -1;
    // In the audit mode of rights the editor only shows.
    if (SysOption(163)) {
        form.LockGrids(TfrmUserMightLimit::kPageCount);
        form.pnlApplyBottom->setEnabled(false);
        form.OK_Button->setEnabled(false);
        form.lblRedHint->show();
    }
    form.pnlApplyBottom->hide();
    form.BuildMenuLists(false);
    form.SetRights(rights);
    form.Prepare();
    if (ExecModal(form) != QDialog::Accepted)
        return false;
    // The whole string is returned, including characters of rights that had no row, so those
    // survive the edit unchanged.
    result = form.Rights();
    return true;
}
