/*
 * Holds what the grid knows about its columns and keeps related values in step, such as a caption
 * with its two halves or a data type with its alignment and decimals. A column reports a change to
 * its collection, whose Update hands it to OnItemChanged; fields written directly, such as Width,
 * send no notice. The collection owns the columns, and its decimal settings override theirs.
 * ColIndex stays with a column when Move changes its position.
 */
#include "controls/grid/GridCol.h"

#include <algorithm>

namespace {
QString shortString(const QString& s) { return s.size() > 255 ? s.left(255) : s; }
QString captionText(QString s, const QString& separator)
{
    s.replace(QLatin1Char(';'), separator);
    s.replace(QLatin1Char('-'), QLatin1Char('_'));
    return s;
}
} // namespace

TGridCol::TGridCol(TGridCols* collection) : cols_(collection)
{
    if (cols_->GetOwner())
        TitleFont = cols_->GetOwner()->Font();
    // The item joins items_ only after this constructor returns, so Count() is still the old
    // count: the third column added gets ColIndex 2, its own position.
    ColIndex = cols_->Count();
    OnChange = cols_->OnChange;
}

int TGridCol::Index() const { return cols_->IndexOf(this); }

void TGridCol::Assign(const TGridCol& src)
{
    SetCaption(src.Caption());
    Width = src.Width;
    Alignment = src.Alignment;
}

QString TGridCol::GetDisplayName() const
{
    return caption_.isEmpty() ? QStringLiteral("TGridCol") : caption_;
}

QString TGridCol::GetCaption1Text(const QString& separator) const
{
    return captionText(caption1_, separator);
}

QString TGridCol::GetCaption2Text(const QString& separator) const
{
    // With GetUniteHeader the halves are joined without the bar, so "Price|Net" reads PriceNet.
    return captionText(GetUniteHeader ? caption1_ + caption2_ : caption2_, separator);
}

int TGridCol::LeftOffset() const
{
    int sum = 0;
    const int me = Index();
    for (int i = 0; i < me; ++i)
        sum += cols_->GetItem(i)->Width;
    return sum;
}

void TGridCol::SetWidthAndAlignment(int width, TAlignment alignment)
{
    Width = width;
    Alignment = alignment;
}

void TGridCol::SetCaption(const QString& value)
{
    caption_ = shortString(value);
    // Only the first bar splits: "A|B|C" gives A and B|C. Without a bar the first half is empty
    // and the second takes the whole text.
    const int bar = caption_.indexOf(QLatin1Char('|'));
    caption1_ = bar < 0 ? QString() : caption_.left(bar);
    caption2_ = bar < 0 ? caption_ : caption_.mid(bar + 1);
    // A change of any but the last item may change the groups of the header: all items.
    cols_->Update(Index() == cols_->Count() - 1 ? this : nullptr);
}

void TGridCol::SetCaption1(const QString& value)
{
    caption1_ = shortString(value);
    if (caption1_.trimmed().isEmpty())
        return;
    caption_ = shortString(caption1_ + QLatin1Char('|') + caption2_);
    changed();
}

void TGridCol::SetCaption2(const QString& value)
{
    caption2_ = shortString(value);
    caption_ = caption1_.trimmed().isEmpty() ? caption2_
                                             : shortString(caption1_ + QLatin1Char('|') + caption2_);
    changed();
}

void TGridCol::SetDataTypePro(TDataTypePro value)
{
    // Setting the same type again ends here, so an alignment or decimals changed by hand since
    // then survive.
    if (value == dataTypePro_)
        return;
    dataTypePro_ = value;
    switch (value) {
    case dpString:
        Alignment = taLeftJustify;
        break;
    case dpDecimal: case dpQuantity: case dpPrice: case dpDiscount:
        Alignment = taRightJustify;
        dataWidth_ = 15;
        dataDec_ = 4;
        break;
    case dpCurrency: case dpTaxRate:
        Alignment = taRightJustify;
        dataWidth_ = 15;
        dataDec_ = 2;
        break;
    case dpCode:
        dataDec_ = 0;
        DataType = ftString;
        editMask_.clear();
        break;
    case dpOrderNo:
        Alignment = taLeftJustify;
        dataDec_ = 0;
        readOnly_ = true;
        break;
    default:
        break;
    }
    changed();
}

void TGridCol::SetControlType(TControlType value)
{
    controlType_ = value;
    if (value == ctCurrency)
        SetDataTypePro(dpCurrency);
    changed();
}

// An override of -1 means none is set, while 0 is a real one: a dpPrice column storing 4 decimals
// gives 4 with DecimalPRI -1, and 0 with DecimalPRI 0. Types not listed follow DefaultDecimal.
int TGridCol::DataDec() const
{
    int over = -1;
    switch (dataTypePro_) {
    case dpDecimal: case dpQuantity: over = cols_->DecimalQTY; break;
    case dpPrice: over = cols_->DecimalPRI; break;
    case dpCurrency: over = cols_->DecimalSUM; break;
    case dpDiscount: over = cols_->DecimalDIS; break;
    case dpTaxRate: over = cols_->DecimalTAX; break;
    default: over = cols_->DefaultDecimal; break;
    }
    return over < 0 ? dataDec_ : over;
}

void TGridCol::SetDataDec(int value)
{
    if (value == dataDec_)
        return;
    // Type and width must be set first, as both limit the value: a decimal type of width 15 takes
    // 0 to 14, and 15 falls to 0.
    dataDec_ = (!isDecimalType(dataTypePro_) || value < 0 || value > dataWidth_ - 1) ? 0 : value;
    changed();
}

void TGridCol::SetDataWidth(int value)
{
    if (value == dataWidth_)
        return;
    // The width must exceed the decimals by at least one: with 4 decimals 5 is kept, while 4
    // becomes 6.
    dataWidth_ = value < dataDec_ + 1 ? 6 : value;
    changed();
}

void TGridCol::SetEditMask(const QString& value)
{
    editMask_ = dataTypePro_ == dpOrderNo ? QString() : value;
}

void TGridCol::SetReadOnly(bool value)
{
    readOnly_ = dataTypePro_ == dpOrderNo ? true : value;
    changed();
}

void TGridCol::changed() { cols_->Update(this); }

TGridCols::TGridCols(TGridHeaderControl* owner) : owner_(owner) {}
TGridCols::~TGridCols() = default;

TGridCol* TGridCols::Add()
{
    items_.push_back(std::make_unique<TGridCol>(this));
    if (OnChange)
        OnChange(nullptr);
    return items_.back().get();
}

TGridCol* TGridCols::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(gridtext::ListIndexError);
    return items_[size_t(index)].get();
}

void TGridCols::Delete(int index)
{
    GetItem(index);
    items_.erase(items_.begin() + index);
}

void TGridCols::Clear() { items_.clear(); }

// The target is the final position, as the insert follows the erase: with A B C D, Move(0, 2)
// gives B C A D. Neither index is checked here, so both must lie in 0..Count-1.
void TGridCols::Move(int from, int to)
{
    if (from == to)
        return;
    auto item = std::move(items_[size_t(from)]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(item));
}

int TGridCols::IndexOf(const TGridCol* item) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return int(i);
    return -1;
}

void TGridCols::Update(TGridCol* item)
{
    if (OnItemChanged)
        OnItemChanged(item);
}

TGridHeaderControl::TGridHeaderControl() : sections_(std::make_unique<TGridCols>(this)) {}
TGridHeaderControl::~TGridHeaderControl() = default;
