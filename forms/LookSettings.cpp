/*
 * Holds the one set of look settings of the process and carries it between the client ini file and
 * the widgets. LoadLookSettings fills it, SaveLookSettings writes it back, and ApplyGridLook
 * pushes it into the grids and edits of one form. Until it is loaded the built-in defaults apply,
 * and a later change reaches an open form only when ApplyGridLook runs on it again. Colours are
 * text in the file, a TColorValue in the settings and a QColor in the widgets.
 */
#include "forms/LookSettings.h"

#include "controls/edit/ExEdit.h"
#include "controls/grid/CurrencyEntry.h"

#include "controls/grid/MoneyStyle.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/util/NumberUtils.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace {

struct NamedColor {
    const char* name;
    TColorValue value;
};

// Searched by name when reading and by value when writing, so both must stay unique for a colour
// to survive the round trip. Red is the low byte: clRed is 0x0000FF.
const NamedColor kNamedColors[] = {
    {"clBlack", 0x000000},     {"clMaroon", 0x000080},     {"clGreen", 0x008000},
    {"clOlive", 0x008080},     {"clNavy", 0x800000},       {"clPurple", 0x800080},
    {"clTeal", 0x808000},      {"clGray", 0x808080},       {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},       {"clLime", 0x00FF00},       {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},      {"clFuchsia", 0xFF00FF},    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},     {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},     {"clMedGray", 0xA4A0A0},    {"clWindow", clWindow},
    {"clWindowText", clWindowText}, {"clBtnFace", clBtnFace},
};

const QString kSection = QStringLiteral("ClientConfig");

// Only the exact text "True" counts; "true" or "1" reads as false whatever the default. boolText
// writes the matching spelling.
bool readBool(const QString& key, const char* def)
{
    return ReadClientIni(key, QLatin1String(def), kSection) == QLatin1String("True");
}

// `def` is handed to the ini reader, while `fallback` answers for text that is no integer: "abc"
// as GridRowHeight gives 20, " 24 " gives 24.
int readInt(const QString& key, const char* def, int fallback)
{
    bool ok = false;
    const int v = ReadClientIni(key, QLatin1String(def), kSection).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

// The default travels as text too and must survive the conversion: 0xF5EFF0 becomes "$00F5EFF0"
// and is read back as the same value.
TColorValue readColor(const QString& key, TColorValue def)
{
    bool ok = false;
    const TColorValue c = TextToColor(ReadClientIni(key, ColorToText(def), kSection), &ok);
    return ok ? c : def;
}

QString boolText(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace

// Tries the names first, ignoring case, then hexadecimal after "$", then decimal: "clred",
// "$0000FF" and "255" all give 0x0000FF.
TColorValue TextToColor(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    if (ok)
        *ok = true;
    for (const NamedColor& c : kNamedColors)
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    bool good = false;
    // 64 bits are needed because system colours exceed a signed 32-bit integer: "$FF000005" is
    // 4278190085. The range check below then refuses negative and longer values.
    qint64 v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&good, 16);
    else
        v = t.toLongLong(&good, 10);
    if (good && v >= 0 && v <= 0xFFFFFFFFLL)
        return TColorValue(v);
    if (ok)
        *ok = false;
    // 0 is also black, so only `ok` tells a failure, such as empty text, from a real colour.
    return 0;
}

QString ColorToText(TColorValue color)
{
    for (const NamedColor& c : kNamedColors)
        if (c.value == color)
            return QLatin1String(c.name);
    // Padding to eight digits keeps the leading zeros of the high byte; toUpper turns "$00f5eff0"
    // into "$00F5EFF0".
    return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

QColor ToQColor(TColorValue color)
{
    // System colours are looked up in the palette at each call, so the result follows the palette
    // of that moment; one without a case of its own gets the window shade.
    if ((color & 0xFF000000u) == 0xFF000000u) {
        const QPalette pal = QApplication::palette();
        switch (color) {
        case clWindow: return pal.color(QPalette::Base);
        case clWindowText: return pal.color(QPalette::Text);
        case clBtnFace: return pal.color(QPalette::Button);
        default: return pal.color(QPalette::Window);
        }
    }
    return tcolor(color & 0xFFFFFF);
}

// Callers share this one object by reference: a change is seen by every later reader at once but
// is lost at exit unless SaveLookSettings runs.
TLookSettings& LookSettings()
{
    static TLookSettings settings;
    return settings;
}

// Kept outside TLookSettings, so loading and saving leave it alone and it starts as true in each
// run.
bool& MainToolbarVisible()
{
    static bool visible = true;
    return visible;
}

// The defaults repeat the initial values in TLookSettings; change both together. A new field also
// needs a line in SaveLookSettings with the same key.
void LoadLookSettings()
{
    TLookSettings& s = LookSettings();
    s.GridUseCurrency = readBool(QStringLiteral("GridUseCurrency"), "False");
    s.GridUseFixDecimal = readBool(QStringLiteral("GridUseFixDecimal"), "False");
    s.GridBodyColor = readColor(QStringLiteral("GridBodyColor"), clWindow);
    s.GridFooterColor = readColor(QStringLiteral("GridFooterColor"), 0xF5EFF0);
    s.GridZebraColor = readColor(QStringLiteral("GridZebraColor"), 0xFFFBFB);
    s.GridRowHeight = readInt(QStringLiteral("GridRowHeight"), "20", 20);
    s.GridRowFontSize = readInt(QStringLiteral("GridRowFontSize"), "12", 12);
    s.ToolShowMode = readInt(QStringLiteral("ToolShowMode"), "0", 0);
    s.NoBaseTree = readBool(QStringLiteral("NoBaseTree"), "False");
    s.ShowModuleTool = readBool(QStringLiteral("ShowModuleTool"), "True");
    s.AutoMaxWindows = readBool(QStringLiteral("AutoMaxWindows"), "True");
    s.CustomMenu = readBool(QStringLiteral("CustomMenu"), "False");
    s.GridUseZebra = readBool(QStringLiteral("GridUseZebra"), "True");
    s.EditFlatStyle = readInt(QStringLiteral("EditFlatStyle"), "0", 0);
}

void SaveLookSettings()
{
    const TLookSettings& s = LookSettings();
    WriteClientIni(QStringLiteral("GridUseZebra"), boolText(s.GridUseZebra), kSection);
    WriteClientIni(QStringLiteral("GridUseCurrency"), boolText(s.GridUseCurrency), kSection);
    WriteClientIni(QStringLiteral("GridUseFixDecimal"), boolText(s.GridUseFixDecimal), kSection);
    WriteClientIni(QStringLiteral("AutoMaxWindows"), boolText(s.AutoMaxWindows), kSection);
    WriteClientIni(QStringLiteral("ShowModuleTool"), boolText(s.ShowModuleTool), kSection);
    WriteClientIni(QStringLiteral("NoBaseTree"), boolText(s.NoBaseTree), kSection);
    WriteClientIni(QStringLiteral("CustomMenu"), boolText(s.CustomMenu), kSection);
    WriteClientIni(QStringLiteral("GridBodyColor"), ColorToText(s.GridBodyColor), kSection);
    WriteClientIni(QStringLiteral("GridFooterColor"), ColorToText(s.GridFooterColor), kSection);
    WriteClientIni(QStringLiteral("GridZebraColor"), ColorToText(s.GridZebraColor), kSection);
    WriteClientIni(QStringLiteral("GridRowHeight"), QString::number(s.GridRowHeight), kSection);
    WriteClientIni(QStringLiteral("GridRowFontSize"), QString::number(s.GridRowFontSize), kSection);
    WriteClientIni(QStringLiteral("EditFlatStyle"), QString::number(s.EditFlatStyle), kSection);
    WriteClientIni(QStringLiteral("ToolShowMode"), QString::number(s.ToolShowMode), kSection);
}

void ApplyGridLook(QWidget* form)
{
    if (!form)
        return;
    const TLookSettings& s = LookSettings();
    const TSessionSettings& session = SessionSettings();
    // Compares the exact class name, so a subclass with its own Q_OBJECT macro does not match.
    const bool retailTill = qstrcmp(form->metaObject()->className(), "TfrmBillPosRetail") == 0;
    const int brand = Brand().BrandKind;
    const auto grids = form->findChildren<TStringExGrid*>();
    for (TStringExGrid* g : grids) {
        if (g->Tag == 99)
            continue;
        g->DrawZebra = s.GridUseZebra;
        g->CurrencyStyle()->SetDrawCurrency(s.GridUseCurrency);
        g->FixedRadixPoint = s.GridUseFixDecimal;
        g->FixTotal2Decimal = false;
        g->Color = ToQColor(s.GridBodyColor);
        g->FooterColor = ToQColor(s.GridFooterColor);
        g->ZebraColor = ToQColor(s.GridZebraColor);
        g->SetDefaultDecimal(-1);
        g->SetDecimalQTY(GetKindDecimals(dkQuantity));
        g->SetDecimalPRI(GetKindDecimals(dkPrice));
        g->SetDecimalSUM(GetKindDecimals(dkAmount));
        g->SetDecimalDIS(GetKindDecimals(dkDiscount));
        g->SetDecimalTAX(GetKindDecimals(dkTaxRate));
        g->FixQuantityDecimal = session.FixQtyDecimal;
        g->FixPriceDecimal = session.FixPriDecimal;
        g->FixTotalDecimal = session.FixSumDecimal;
        QFont f = g->font();
        if (retailTill) {
            // The till gets larger rows and type: settings of 20 and 12 become a height of 24 and
            // 14 points. qMax keeps the size at 1 or more, since QFont rejects sizes of zero or
            // less.
            g->SetDefaultRowHeight(s.GridRowHeight + 4);
            f.setPointSize(qMax(1, s.GridRowFontSize + 2));
        } else {
            g->SetDefaultRowHeight(s.GridRowHeight);
            f.setPointSize(qMax(1, s.GridRowFontSize));
        }
        g->setFont(f);
        // Header and footer only ever grow here: with a row height of 20 a header of 18 becomes
        // 20, while one of 30 stays. Lowering the setting and applying it again does not shrink
        // them.
        if (s.GridRowHeight > g->HeaderHeight())
            g->SetHeaderHeight(s.GridRowHeight);
        // The footer's minimum is 1.2 times the row height with the fraction cut off: 21 gives
        // 25.2, hence 25.
        const int footer = int(s.GridRowHeight * 1.2);
        if (g->FooterHeight() < footer)
            g->SetFooterHeight(footer);
        g->SetCtl3DThickNess(brand == 2 || brand == 4 ? 2 : 1);
        g->ButtonGlyphMode = bmSEARCH;
        g->InvalidateGrid();
    }
    for (TCustomExEdit* e : form->findChildren<TCustomExEdit*>()) {
        TCurrencyClass& money = e->Currency();
        // Two digits apply only when both the setting and this edit ask for money drawing;
        // otherwise the edit follows the decimals configured for amounts.
        money.SetDigits(s.GridUseCurrency && money.DrawCurrency ? 2 : GetKindDecimals(dkAmount));
        // Null for an edit that is not a TExEdit; such an edit keeps its border as it is, and only
        // style 1 affects it in the switch below.
        auto* plain = qobject_cast<TExEdit*>(e);
        switch (s.EditFlatStyle) {
        case 1: e->SetShowDownLine(true); break;
        case 2:
            if (plain)
                plain->SetBorderCtl3D(true);
            break;
        default:
            if (plain)
                plain->SetBorderCtl3D(false);
            break;
        }
        e->Button().SetFlat(true);
        e->Button().SetGlyphMode(bmSEARCH);
        // The setting can only switch money drawing off. When it is on, each edit keeps its own
        // choice, so edits that never drew money do not start to.
        if (!s.GridUseCurrency)
            money.DrawCurrency = false;
    }
}
