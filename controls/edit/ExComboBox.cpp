#include "controls/edit/ExComboBox.h"
#include "controls/grid/GridCol.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

QDateTime readDateTime(const QString& text)
{
    QDateTime dt;
    if (!text.trimmed().isEmpty() && TCustomExGrid::ParseDateTimeText(text, dt))
        return dt;
    return QDateTime::currentDateTime();
}
} // namespace

TDropWindow::TDropWindow(TExComboBox* combo)
    // A window no window manager or platform activates: the keys stay in the combo's window.
    : QFrame(combo, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint),
      combo_(combo)
{
    setObjectName(QStringLiteral("DropWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    Grid = new TStringExGrid(this);
    Grid->SetReadOnly(true);
    Grid->SetFixedCols(0);
    Grid->SetOptions(Grid->Options() + goRowSelect);
    Grid->CanHeaderMenu = false;
    Grid->setFocusPolicy(Qt::NoFocus);
    ListBox = new QListWidget(this);
    ListBox->setFocusPolicy(Qt::NoFocus);
    ListBox->setFrameShape(QFrame::NoFrame);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    lay->addWidget(Grid);
    lay->addWidget(ListBox);
    // The press before a double click has moved the grid's row: the double click takes it.
    Grid->OnDblClick = [this](QObject*) { combo_->TakeCurrent(); };
    connect(ListBox, &QListWidget::itemDoubleClicked, combo, [this] { combo_->TakeCurrent(); });
    resize(300, 173);
}

// Most boxes never drop a calendar, and a calendar costs more to build than the rest of the
// window: it comes with the first date drop.
QCalendarWidget* TDropWindow::EnsureCalendar()
{
    if (!Calendar) {
        Calendar = new QCalendarWidget(this);
        Calendar->setFocusPolicy(Qt::NoFocus);
        Calendar->resize(267, 154);
        layout()->addWidget(Calendar);
        connect(Calendar, &QCalendarWidget::activated, combo_, [this] { combo_->TakeCurrent(); });
    }
    return Calendar;
}

TExComboBox::TExComboBox(QWidget* parent) : TExEdit(parent), window_(new TDropWindow(this))
{
    window_->hide();
    connect(this, &QLineEdit::textChanged, this, [this] {
        if ((exStyle_ == ecsGrid || exStyle_ == ecsList) && dropped_)
            LocateText();
    });
    // Only typing opens the window; text set by code does not. A typed text opens no empty list:
    // there is nothing to choose, and the keys go on into the edit.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        if ((exStyle_ == ecsGrid || exStyle_ == ecsList) && !dropped_ && !t.trimmed().isEmpty()) {
            typedDrop_ = true;
            DropDownMessage(true);
            typedDrop_ = false;
        }
    });
}

TExComboBox::~TExComboBox() = default;

void TExComboBox::SetExStyle(TExComboBoxStyle s)
{
    if (s == exStyle_)
        return;
    exStyle_ = s;
    const QDateTime now = QDateTime::currentDateTime();
    if (s == ecsDate)
        setInputMask(QStringLiteral("0000-00-00; "));
    else if (s == ecsDateTime)
        setInputMask(QStringLiteral("0000-00-00 00:00:00; "));
    else
        setInputMask(QString());
    if (s == ecsDate || s == ecsTextDate)
        setText(now.toString(kDateFormat));
    else if (s == ecsDateTime)
        setText(now.toString(kDateTimeFormat));
}

void TExComboBox::SetDropWidth(int w)
{
    dropWidth_ = w;
    window_->resize(dropWidth_, dropHeight_);
}

void TExComboBox::SetDropHeight(int h)
{
    dropHeight_ = h;
    window_->resize(dropWidth_, dropHeight_);
}

void TExComboBox::SetDataSet(TDropDataSet* ds)
{
    dataSet_ = ds;
    window_->Grid->DataSet = ds;
}

QStringList TExComboBox::Items() const
{
    QStringList out;
    for (int i = 0; i < window_->ListBox->count(); ++i)
        out << window_->ListBox->item(i)->text();
    return out;
}

void TExComboBox::SetItems(const QStringList& items)
{
    window_->ListBox->clear();
    window_->ListBox->addItems(items);
}

void TExComboBox::loadGrid()
{
    TStringExGrid* g = window_->Grid;
    if (!dataSet_ || !dataSet_->Active())
        return;
    g->ClearAllRows();
    std::vector<int> fields;
    for (int f = 0; f < dataSet_->FieldCount(); ++f)
        if (dataSet_->FieldVisible(f))
            fields.push_back(f);
    g->SetColCount(qMax(1, int(fields.size())));
    for (size_t i = 0; i < fields.size(); ++i) {
        TGridCol* c = g->GridCol(int(i));
        c->ColName = dataSet_->FieldName(fields[i]);
        c->SetFieldName(c->ColName);
        c->SetCaption(dataSet_->DisplayLabel(fields[i]));
        c->ColIndex = int(i);
    }
    int records = 0;
    for (dataSet_->First(); !dataSet_->Eof(); dataSet_->Next())
        ++records;
    g->SetRowCount(qMax(2, records + 1));
    if (records > 0)
        g->LoadFromDataSet();
    g->AutoFitColWidths();
    TStringExGrid* link = g->LinkGrid();
    const int valueField = ColValue.isEmpty() ? -1 : dataSet_->FieldIndex(ColValue);
    if (g->CreateLinkGrid() && link && valueField >= 0) {
        link->SetColCount(qMax(1, link->ColCount()));
        link->SetRowCount(g->RowCount());
        TGridCol* c = link->GridCol(0);
        c->ColName = ColValue;
        c->SetFieldName(ColValue);
        c->SetCaption(ColValue);
        int i = 1;
        for (dataSet_->First(); !dataSet_->Eof() && i < g->RowCount(); dataSet_->Next(), ++i)
            link->SetCells(0, i, dataSet_->FieldValue(valueField).toString());
    }
}

void TExComboBox::DropDownMessage(bool locate)
{
    if (isReadOnly() || dropped_ || exStyle_ == ecsNone)
        return;
    if (exStyle_ == ecsGrid && !window_->Grid->NeedRowSnapshot)
        window_->Grid->FilterRows(true, QString());
    window_->setPalette(palette());
    window_->setFont(font());
    if (OnBeforLoadData)
        OnBeforLoadData(this);
    if (exStyle_ == ecsGrid)
        loadGrid();
    if (typedDrop_ && ((exStyle_ == ecsGrid && (!dataSet_ || dataSet_->RecordCount() == 0))
                       || (exStyle_ == ecsList && window_->ListBox->count() == 0)))
        return;
    QPoint pos = mapToGlobal(QPoint(0, height()));
    const QRect screen = this->screen() ? this->screen()->geometry() : QRect(0, 0, 1920, 1080);
    window_->Grid->setVisible(exStyle_ == ecsGrid);
    window_->ListBox->setVisible(exStyle_ == ecsList);
    if (exStyle_ >= ecsDate)
        window_->EnsureCalendar()->show();
    else if (window_->Calendar)
        window_->Calendar->hide();
    if (exStyle_ == ecsGrid) {
        if (screen.right() + 1 < pos.x() + dropWidth_)
            pos.setX(pos.x() + width() - dropWidth_);
        if (screen.bottom() + 1 < pos.y() + dropHeight_)
            pos.setY(pos.y() - dropHeight_ - height());
        window_->setGeometry(pos.x(), pos.y(), dropWidth_, dropHeight_);
    } else if (exStyle_ == ecsList) {
        window_->setGeometry(pos.x(), pos.y(), width(), 100);
    } else {
        window_->EnsureCalendar()->setSelectedDate(readDateTime(text()).date());
        window_->setGeometry(pos.x(), pos.y(), 269, 156);
    }
    if (locate)
        LocateText();
    window_->show();
    update();
    dropped_ = true;
}

void TExComboBox::CloseUpMessage()
{
    if (!dropped_)
        return;
    window_->hide();
    dropped_ = false;
}

void TExComboBox::LocateText()
{
    if (exStyle_ == ecsGrid) {
        TStringExGrid* g = window_->Grid;
        if (!dataSet_ || g->RowCount() < 2)
            return;
        g->SetRow(1);
        g->FilterRows(true, QString());
        g->FilterRows(true, text());
        g->SetRow(1);
    } else if (exStyle_ == ecsList) {
        const QString t = text();
        for (int i = 0; i < window_->ListBox->count(); ++i)
            if (window_->ListBox->item(i)->text().contains(t)) {
                window_->ListBox->setCurrentRow(i);
                break;
            }
    }
}

void TExComboBox::TakeCurrent()
{
    if (exStyle_ == ecsList) {
        if (QListWidgetItem* it = window_->ListBox->currentItem())
            setText(it->text());
    } else if (exStyle_ == ecsGrid) {
        TStringExGrid* g = window_->Grid;
        const int row = g->Row();
        bool empty = true;
        for (int c = 0; c < g->ColCount(); ++c)
            empty = empty && g->Cells(c, row).trimmed().isEmpty();
        if (!empty) {
            if (!ColValue.isEmpty()) {
                selectedValue_.clear();
                TStringExGrid* link = g->LinkGrid();
                const int lc = link ? link->GetColByColName(ColValue) : -1;
                if (lc >= 0)
                    selectedValue_ = link->Cells(lc, row);
                else if (g->GetColByColName(ColValue) >= 0)
                    selectedValue_ = g->Cells(g->GetColByColName(ColValue), row);
            }
            const int tc = g->GetColByColName(ColText);
            if (!ColText.isEmpty() && tc >= 0)
                setText(g->Cells(tc, row));
        }
    } else if (exStyle_ == ecsDate || exStyle_ == ecsTextDate) {
        setText(window_->EnsureCalendar()->selectedDate().toString(kDateFormat));
    } else if (exStyle_ == ecsDateTime) {
        setText(QDateTime(window_->EnsureCalendar()->selectedDate(), QTime::currentTime()).toString(kDateTimeFormat));
    }
    if (OnSelectedData)
        OnSelectedData(window_);
    CloseUpMessage();
}

void TExComboBox::DoButtonClick()
{
    if (exStyle_ != ecsNone)
        DropDownMessage(true);
    TExEdit::DoButtonClick();
}

bool TExComboBox::event(QEvent* e)
{
    if (e->type() == QEvent::Type(QEvent::User + kMsgDropDown)) {
        DropDownMessage(true);
        return true;
    }
    if (e->type() == QEvent::Type(QEvent::User + kMsgCloseUp)) {
        CloseUpMessage();
        return true;
    }
    return TExEdit::event(e);
}

void TExComboBox::keyPressEvent(QKeyEvent* e)
{
    const int k = e->key();
    if (dropped_) {
        TStringExGrid* g = window_->Grid;
        switch (k) {
        case Qt::Key_Return:
        case Qt::Key_Enter: TakeCurrent(); e->accept(); return;
        case Qt::Key_Escape: CloseUpMessage(); e->accept(); return;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (exStyle_ == ecsGrid) {
                const int step = k == Qt::Key_Up ? -1 : k == Qt::Key_Down ? 1 : k == Qt::Key_PageUp ? -10 : 10;
                g->SetRow(qBound(1, g->Row() + step, qMax(1, g->RowCount() - 1)));
            } else if (exStyle_ == ecsList) {
                const int n = window_->ListBox->count();
                if (n > 0)
                    window_->ListBox->setCurrentRow(qBound(0, window_->ListBox->currentRow() + (k == Qt::Key_Up ? -1 : 1), n - 1));
            } else {
                QCalendarWidget* cal = window_->EnsureCalendar();
                cal->setSelectedDate(cal->selectedDate().addDays(k == Qt::Key_Up ? -7 : 7));
            }
            e->accept();
            return;
        default: break;
        }
    } else if ((k == Qt::Key_Down || (k == Qt::Key_F4 && !(e->modifiers() & Qt::AltModifier))) && exStyle_ != ecsNone) {
        TExEdit::keyPressEvent(e);
        DropDownMessage(true);
        e->accept();
        return;
    }
    TExEdit::keyPressEvent(e);
}

void TExComboBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    TExEdit::mouseDoubleClickEvent(e);
    DropDownMessage(false);
}

void TExComboBox::normaliseDateText()
{
    if (exStyle_ == ecsDate)
        setText(readDateTime(text()).toString(kDateFormat));
    else if (exStyle_ == ecsDateTime)
        setText(readDateTime(text()).toString(kDateTimeFormat));
    else if (exStyle_ == ecsTextDate && !text().trimmed().isEmpty())
        setText(readDateTime(text()).toString(kDateFormat));
}

void TExComboBox::focusOutEvent(QFocusEvent* e)
{
    TExEdit::focusOutEvent(e);
    normaliseDateText();
    // A click elsewhere closes the window, as its loss of activation would.
    if (!window_->isAncestorOf(QApplication::focusWidget()))
        CloseUpMessage();
}
