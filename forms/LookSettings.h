#pragma once
// The workstation look: grid colours, zebra lines, money style, decimals, row height and font
// size, edit borders, toolbar mode and window options, kept in section ClientConfig of the
// client ini file and applied to every window when it is created.
#include <QtCore/QString>
#include <QtGui/QColor>

class QWidget;

// Colours in the 0x00BBGGRR form of the settings files; the high byte 0xFF marks a system
// colour (clWindow, clBtnFace, ...) whose shade the desktop decides.
using TColorValue = quint32;
inline constexpr TColorValue clWindow = 0xFF000005;
inline constexpr TColorValue clWindowText = 0xFF000008;
inline constexpr TColorValue clBtnFace = 0xFF00000F;

// "clWindow", "$00F5EFF0" or a decimal number; `ok` false when the text is none of these.
TColorValue TextToColor(const QString& text, bool* ok = nullptr);
// A standard colour's name, else "$" and eight hexadecimal digits.
QString ColorToText(TColorValue color);
QColor ToQColor(TColorValue color);

struct TLookSettings {
    bool GridUseZebra = true;
    bool GridUseCurrency = false;
    bool GridUseFixDecimal = false;
    TColorValue GridBodyColor = clWindow;
    TColorValue GridFooterColor = 0xF5EFF0;
    TColorValue GridZebraColor = 0xFFFBFB;
    int GridRowHeight = 20;
    int GridRowFontSize = 12;
    int EditFlatStyle = 0;
    int ToolShowMode = 0;
    bool AutoMaxWindows = true;
    bool ShowModuleTool = true;
    bool NoBaseTree = false;
    bool CustomMenu = false;
};

// The process's look settings.
TLookSettings& LookSettings();
// Whether the main window shows its tool bar; shifts the centring of new windows.
bool& MainToolbarVisible();

// Reads the look settings from ClientConfig with the start-up defaults.
void LoadLookSettings();
// Writes them back in the order the look dialog stores them.
void SaveLookSettings();

// Applies the look to the grids a form holds (a grid with Tag 99 keeps its own look).
void ApplyGridLook(QWidget* form);
