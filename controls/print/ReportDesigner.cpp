/*
 * Lets the user edit a report's layout in a dialog, with a drawing of the lines and cells beside a
 * panel of fields for the selected cell. Mouse actions on the canvas and changes in the panel both
 * end in the dialog's public editing methods, which write straight into the attached report. Each
 * successful edit goes through changed(), which marks the dialog modified, resizes and repaints
 * the canvas and reloads the panel. The updating_ flag keeps that reload from coming back as new
 * edits. Nothing reaches the disk until Save.
 */
#include "controls/print/ReportDesigner.h"

#include "controls/print/PrintFiles.h"
#include "controls/print/Report.h"
#include "controls/print/ReportRender.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

// The drawing of the layout: one row per line, its role in the left gutter, the cells as boxes.
class TReportCanvas : public QWidget {
public:
    explicit TReportCanvas(TfrmReportDesigner* owner) : QWidget(nullptr), owner_(owner)
    {
        // Without tracking, Qt sends move events only while a button is down, and the resize
        // cursor could not appear on hovering.
        setMouseTracking(true);
    }

    static constexpr int kGutter = 70;

    // Must run after each change of heights, of page width or of the report itself, because the
    // scroll area takes its range from this fixed size. Three lines of 22 on a default page give a
    // height of 1 + 66 = 67 and a width of 70 + 718 + 1 = 789.
    void relayout()
    {
        const TReport* r = owner_->Report();
        int h = 1, w = 200;
        if (r) {
            for (const auto& line : r->Layout().Lines)
                h += line.Height;
            w = kGutter + r->PrintableWidth() + 1;
        }
        setFixedSize(w, qMax(h, 40));
        update();
    }

    // Cell rectangle in canvas coordinates; empty when out of range.
    QRect cellRect(int line, int cell) const
    {
        // Callers use the empty result as an answer: the drag code asks for the cells before and
        // after the selected one without checking the line's ends first.
        const TReport* r = owner_->Report();
        if (!r || line < 0 || line >= r->LineCount())
            return {};
        int y = 0;
        for (int l = 0; l < line; ++l)
            y += r->Layout().Lines[size_t(l)].Height;
        const auto& L = r->Layout().Lines[size_t(line)];
        // The widths come from the same function for painting, hit testing and dragging, so what
        // the user clicks is what was drawn.
        const std::vector<int> w = ReportCellWidths(L, r->PrintableWidth());
        int x = kGutter;
        for (int c = 0; c < int(w.size()); ++c) {
            if (c == cell)
                return QRect(x, y, w[size_t(c)], L.Height);
            x += w[size_t(c)];
        }
        return {};
    }

    // Sets line and cell only when it returns true; a point in the gutter or below the last line
    // matches no cell.
    bool hit(const QPoint& p, int& line, int& cell) const
    {
        const TReport* r = owner_->Report();
        if (!r)
            return false;
        for (int l = 0; l < r->LineCount(); ++l)
            for (int c = 0; c < r->CellCount(l); ++c)
                if (cellRect(l, c).contains(p)) {
                    line = l;
                    cell = c;
                    return true;
                }
        return false;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const TReport* r = owner_->Report();
        if (!r)
            return;
        const TReportLayout& L = r->Layout();
        QFont small = font();
        small.setPixelSize(11);
        for (int l = 0; l < r->LineCount(); ++l) {
            const QRect first = cellRect(l, 0);
            QString role;
            if (L.Style == TReportStyle::Label)
                role = QStringLiteral("标签");
            else if (l <= L.PageHead)
                role = QStringLiteral("页头");
            else if (L.PageFoot >= 0 && l >= L.PageFoot)
                role = QStringLiteral("页脚");
            else if (L.Detail >= 0 && l >= L.Detail && (l < L.ReportFoot || (L.ReportFoot < 0 && l == L.Detail)))
                role = QStringLiteral("明细");
            else if (L.Detail >= 0 && l >= L.ReportFoot)
                role = QStringLiteral("报表尾");
            else
                role = QStringLiteral("报表头");
            p.setFont(small);
            p.setPen(Qt::darkGray);
            p.drawText(QRect(2, first.top(), kGutter - 4, first.height()), Qt::AlignVCenter,
                       QString::number(l) + QLatin1Char(' ') + role);
            for (int c = 0; c < r->CellCount(l); ++c) {
                const TReportCell& cell = L.Lines[size_t(l)].Cells[size_t(c)];
                const QRect rc = cellRect(l, c);
                // A covered cell shows as a grey box without text or selection frame, yet it keeps
                // its place in the line and can still be hit.
                if (cell.Covered) {
                    p.fillRect(rc.adjusted(1, 1, -1, -1), QColor(240, 240, 240));
                    continue;
                }
                if (cell.Fill != Qt::white)
                    p.fillRect(rc, cell.Fill);
                p.setPen(QPen(QColor(170, 170, 170), 1, Qt::DotLine));
                // A one-pixel pen draws the right and bottom edges one pixel beyond the given
                // size, so the rectangle is reduced to stay within the cell.
                p.drawRect(rc.adjusted(0, 0, -1, -1));
                QFont f = font();
                // Points to pixels at 96 per inch: 9 points give 9 * 96 / 72 = 12. Very small
                // sizes are drawn at 8 pixels to stay readable; the cell's own size is not
                // touched.
                f.setPixelSize(qMax(8, cell.FontSize * 96 / 72));
                f.setBold(cell.Bold);
                p.setFont(f);
                // Text starting with "=" is an expression and is drawn in blue to set it apart
                // from literal text.
                p.setPen(cell.Text.startsWith(QLatin1Char('=')) ? QColor(0, 0, 160) : Qt::black);
                const int align = (cell.HAlign == THAlign::Center ? Qt::AlignHCenter
                                   : cell.HAlign == THAlign::Right ? Qt::AlignRight : Qt::AlignLeft)
                                | Qt::AlignVCenter;
                p.drawText(rc.adjusted(2, 0, -2, 0), align,
                           cell.Barcode ? QStringLiteral("[条码] ") + cell.Text : cell.Text);
                if (l == owner_->SelectedLine() && c == owner_->SelectedCell()) {
                    p.setPen(QPen(QColor(0, 120, 215), 2));
                    // The inset keeps the two-pixel frame inside the cell, where neighbours
                    // painted later do not cover it.
                    p.drawRect(rc.adjusted(1, 1, -1, -1));
                }
            }
        }
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        int l = -1, c = -1;
        if (!hit(e->pos(), l, c))
            return;
        // Selecting first is required, since the drag steps below act on the dialog's selected
        // cell and not on one remembered here.
        owner_->SelectCell(l, c);
        const QRect rc = cellRect(l, c);
        dragStart_ = e->pos();
        // The last five pixels of a cell are its resize grip. A cell at x 70 with width 100 ends
        // at 169, so a press from 165 on resizes and one further left moves the cell.
        resizing_ = e->pos().x() >= rc.right() - 4;
        startWidth_ = rc.width();
        dragging_ = true;
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        int l = -1, c = -1;
        if (!dragging_) {
            // Uses the same grip as the press, so the cursor shows what a press would do.
            const bool edge = hit(e->pos(), l, c) && e->pos().x() >= cellRect(l, c).right() - 4;
            setCursor(edge ? Qt::SizeHorCursor : Qt::ArrowCursor);
            return;
        }
        const int dx = e->pos().x() - dragStart_.x();
        if (resizing_) {
            // The width is counted from the one at the press, so rounding and the lower limit do
            // not add up over many events. Starting at 100, 30 pixels to the left give 70, and 120
            // to the left give 4. The cell gets a fixed width even if it was automatic before.
            owner_->SetCellWidth(qMax(4, startWidth_ + dx));
            return;
        }
        // Dragging a cell over half of its neighbour swaps the two.
        const QRect rc = cellRect(owner_->SelectedLine(), owner_->SelectedCell());
        const QRect right = cellRect(owner_->SelectedLine(), owner_->SelectedCell() + 1);
        const QRect left = cellRect(owner_->SelectedLine(), owner_->SelectedCell() - 1);
        // MoveCell comes last because it performs the swap, and it refuses merged blocks. With two
        // cells of 100 from x 70, the right one has its centre at 219, so the swap happens at 220.
        // The selection follows the cell, and the next event measures against its new neighbours,
        // which lets one drag cross several cells.
        if (!right.isEmpty() && e->pos().x() > right.center().x() && owner_->MoveCell(1))
            dragStart_.rx() += right.width();
        else if (!left.isEmpty() && e->pos().x() < left.center().x() && owner_->MoveCell(-1))
            dragStart_.rx() -= left.width();
        Q_UNUSED(rc);
    }

    void mouseReleaseEvent(QMouseEvent*) override { dragging_ = false; }

private:
    TfrmReportDesigner* owner_;
    QPoint dragStart_;
    bool dragging_ = false;
    bool resizing_ = false;
    int startWidth_ = 0;
};

TfrmReportDesigner::TfrmReportDesigner(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("报表编辑器"));
    resize(1000, 640);
    // The canvas starts without a parent; setWidget hands it to the scroll area, which then
    // deletes it.
    canvas_ = new TReportCanvas(this);
    auto* scroll = new QScrollArea;
    scroll->setWidget(canvas_);
    scroll->setBackgroundRole(QPalette::Dark);

    info_ = new QLabel;
    text_ = new QLineEdit;
    text_->setObjectName(QStringLiteral("CellText"));
    width_ = new QSpinBox;
    width_->setRange(0, 5000);
    // The special text replaces the minimum, 0, which is the value for an automatic width.
    width_->setSpecialValueText(QStringLiteral("自动"));
    height_ = new QSpinBox;
    height_->setRange(1, 2000);
    fontSize_ = new QSpinBox;
    fontSize_->setRange(1, 200);
    bold_ = new QCheckBox(QStringLiteral("粗体"));
    align_ = new QComboBox;
    align_->addItems({QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")});

    auto* form = new QFormLayout;
    form->addRow(info_);
    form->addRow(QStringLiteral("内容："), text_);
    form->addRow(QStringLiteral("宽度："), width_);
    form->addRow(QStringLiteral("行高："), height_);
    form->addRow(QStringLiteral("字号："), fontSize_);
    form->addRow(QString(), bold_);
    form->addRow(QStringLiteral("对齐："), align_);
    auto* moveLeft = new QPushButton(QStringLiteral("左移"));
    auto* moveRight = new QPushButton(QStringLiteral("右移"));
    auto* moves = new QHBoxLayout;
    moves->addWidget(moveLeft);
    moves->addWidget(moveRight);
    form->addRow(moves);
    auto* save = new QPushButton(QStringLiteral("保存"));
    save->setObjectName(QStringLiteral("btnSave"));
    auto* close = new QPushButton(QStringLiteral("关闭"));
    auto* panel = new QVBoxLayout;
    panel->addLayout(form);
    panel->addStretch();
    panel->addWidget(save);
    panel->addWidget(close);

    auto* top = new QHBoxLayout(this);
    top->addWidget(scroll, 1);
    top->addLayout(panel);

    // textEdited reports typing only and not setText, so this connection needs no updating_ test.
    // The spin boxes, the check box and the list also signal changes made by refreshPanel and must
    // be guarded.
    connect(text_, &QLineEdit::textEdited, this, [this](const QString& t) { SetCellText(t); });
    connect(width_, &QSpinBox::valueChanged, this, [this](int v) { if (!updating_) SetCellWidth(v); });
    connect(height_, &QSpinBox::valueChanged, this, [this](int v) { if (!updating_) SetLineHeight(v); });
    connect(fontSize_, &QSpinBox::valueChanged, this, [this](int v) { if (!updating_) SetCellFontSize(v); });
    connect(bold_, &QCheckBox::toggled, this, [this](bool b) { if (!updating_) SetCellBold(b); });
    connect(align_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Selecting the current cell again changes nothing and only tells whether it still exists.
        // The setters below use SelectCell in the same way.
        if (updating_ || !SelectCell(line_, cell_))
            return;
        // The list positions follow the order of addItems: 0 left, 1 centre, 2 right. refreshPanel
        // maps them back and has to agree.
        report_->Cell(cell_, line_).HAlign = i == 1 ? THAlign::Center : i == 2 ? THAlign::Right : THAlign::Left;
        changed();
    });
    connect(moveLeft, &QPushButton::clicked, this, [this] { MoveCell(-1); });
    connect(moveRight, &QPushButton::clicked, this, [this] { MoveCell(1); });
    connect(save, &QPushButton::clicked, this, [this] { Save(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    refreshPanel();
}

TfrmReportDesigner::~TfrmReportDesigner() = default;

// The report is not owned and must stay alive until another one or nullptr is attached. Edits not
// yet saved stay in the old report, but the modified mark is dropped.
void TfrmReportDesigner::AttachReport(TReport* report)
{
    report_ = report;
    // The selection is cleared before the panel is refreshed, because refreshPanel would look the
    // old cell up in the new report.
    line_ = cell_ = -1;
    modified_ = false;
    canvas_->relayout();
    refreshPanel();
}

bool TfrmReportDesigner::SelectCell(int line, int cell)
{
    // Also returns false for the unselected state, -1 and -1, and leaves the selection alone on
    // failure.
    if (!report_ || line < 0 || line >= report_->LineCount() || cell < 0 || cell >= report_->CellCount(line))
        return false;
    if (line != line_ || cell != cell_) {
        line_ = line;
        cell_ = cell;
        refreshPanel();
        canvas_->update();
    }
    return true;
}

void TfrmReportDesigner::refreshPanel()
{
    // The setters on the widgets below emit change signals. Without this flag a mere selection
    // would count as an edit, and a width of 6000, which the box can only show as 5000, would be
    // cut in the report.
    updating_ = true;
    const bool on = report_ && line_ >= 0;
    for (QWidget* w : std::initializer_list<QWidget*>{text_, width_, height_, fontSize_, bold_, align_})
        w->setEnabled(on);
    if (on) {
        const TReportCell& c = report_->Cell(cell_, line_);
        info_->setText(QStringLiteral("第 %1 行 第 %2 格").arg(line_).arg(cell_));
        // setText moves the cursor to the end, so it is skipped when the text already matches.
        // Otherwise typing in the middle of a text would lose its place after each key.
        if (text_->text() != c.Text)
            text_->setText(c.Text);
        width_->setValue(c.Width);
        height_->setValue(report_->Layout().Lines[size_t(line_)].Height);
        fontSize_->setValue(c.FontSize);
        bold_->setChecked(c.Bold);
        align_->setCurrentIndex(c.HAlign == THAlign::Center ? 1 : c.HAlign == THAlign::Right ? 2 : 0);
    } else {
        info_->setText(report_ ? report_->FileName() : QString());
    }
    updating_ = false;
}

// Every edit ends here, after the report was written: relayout and refreshPanel both read the new
// values from it. The panel is included because a drag on the canvas changes fields shown there.
void TfrmReportDesigner::changed()
{
    modified_ = true;
    canvas_->relayout();
    refreshPanel();
}

void TfrmReportDesigner::SetCellText(const QString& text)
{
    if (!SelectCell(line_, cell_))
        return;
    report_->Cell(cell_, line_).Text = text;
    changed();
}

void TfrmReportDesigner::SetCellWidth(int width)
{
    if (!SelectCell(line_, cell_))
        return;
    // 0 is allowed and makes the width automatic again.
    report_->Cell(cell_, line_).Width = qMax(0, width);
    changed();
}

void TfrmReportDesigner::SetLineHeight(int height)
{
    if (!SelectCell(line_, cell_))
        return;
    // The height belongs to the whole line, so all of its cells change with it.
    report_->SetLineHeight(line_, qMax(1, height));
    changed();
}

void TfrmReportDesigner::SetCellFontSize(int size)
{
    if (!SelectCell(line_, cell_))
        return;
    report_->Cell(cell_, line_).FontSize = qMax(1, size);
    changed();
}

void TfrmReportDesigner::SetCellBold(bool bold)
{
    if (!SelectCell(line_, cell_))
        return;
    report_->Cell(cell_, line_).Bold = bold;
    changed();
}

// Returns false without a change at the ends of the line, for merged cells and without a
// selection; the canvas moves its drag on only after true.
bool TfrmReportDesigner::MoveCell(int delta)
{
    if (!SelectCell(line_, cell_))
        return false;
    auto& cells = report_->Layout().Lines[size_t(line_)].Cells;
    const int to = cell_ + delta;
    if (to < 0 || to >= int(cells.size()))
        return false;
    // Merged blocks keep their shape only in place; they are not moved.
    for (int k : {cell_, to})
        if (cells[size_t(k)].Covered || cells[size_t(k)].ColSpan > 1 || cells[size_t(k)].RowSpan > 1)
            return false;
    // The whole cells trade places, with text, width and format; the other lines are not affected.
    // cell_ follows, so the same content stays selected.
    std::swap(cells[size_t(cell_)], cells[size_t(to)]);
    cell_ = to;
    changed();
    return true;
}

// Without a file name it returns false and shows no message. A failed write shows the reason and
// keeps the modified mark.
bool TfrmReportDesigner::Save()
{
    if (!report_ || report_->FileName().isEmpty())
        return false;
    QString why;
    if (!report_->SaveToFile(report_->FileName(), &why)) {
        PrintMessage(QStringLiteral("保存打印样式失败：") + why);
        return false;
    }
    modified_ = false;
    return true;
}

namespace {
TDesignerHook& designerHook()
{
    // Created on first use, so the hook can be set from other static initialisers whatever their
    // order.
    static TDesignerHook hook;
    return hook;
}
}

// Hands back the former hook so the caller can put it back afterwards. An empty hook brings the
// modal dialog back.
TDesignerHook SetDesignerHook(TDesignerHook hook)
{
    TDesignerHook old = std::move(designerHook());
    designerHook() = std::move(hook);
    return old;
}

void ExecReportDesigner(TfrmReportDesigner& designer)
{
    // With a hook set, the dialog is neither shown nor given an event loop; the hook calls its
    // methods directly and control returns when it is done.
    if (designerHook()) {
        designerHook()(designer);
        return;
    }
    designer.exec();
}
