#pragma once
// TfrmEditSkinSetup ("界面设置"): the skin, the main window's background and the look settings of
// the workstation, previewed on small demonstration controls and stored in ClientConfig on
// confirmation; windows opened afterwards take the new look.
#include "forms/BaseForm.h"
#include "forms/LookSettings.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
#include <QtCore/QStringList>
class TExEdit;
class TStringExGrid;

// A titled group of radio buttons with one chosen item.
struct TRadioGroup {
    QGroupBox* Box = nullptr;
    QButtonGroup* Buttons = nullptr;
    int ItemIndex() const;
    void SetItemIndex(int i);
};

class TfrmEditSkinSetup : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditSkinSetup(QWidget* parent = nullptr);

    TStringExGrid* MainGrid;
    QPushButton* bbView;
    TRadioGroup rgpNavigate;
    TExEdit* edtBackPicture;
    TStringExGrid* GridDemo;
    QCheckBox* cbxUseZebra;
    QCheckBox* cbxUseCurrency;
    QCheckBox* cbxUseFixDecimal;
    QPushButton* sbGridBodyColor;
    QPushButton* sbGridZebraColor;
    QPushButton* sbGridFooterColor;
    QComboBox* cbxGridRowHeight;
    QComboBox* cbxRowFontSize;
    TRadioGroup rgpEditFlat3D;
    TExEdit* edtEditDemo;
    TRadioGroup rgpToolsMode;
    QCheckBox* cbxMaxWindows;
    QCheckBox* cbxModule;
    QCheckBox* cbxBaseTree;
    QCheckBox* cbxReadMenu;
    QPushButton* BitBtn1;
    QPushButton* bbYes;
    QPushButton* BitBtn2;

    // The demonstration grid's colours as the settings store them.
    TColorValue BodyColor = clWindow;
    TColorValue FooterColor = 0xF5EFF0;
    TColorValue ZebraColor = 0xFFFBFB;

    void LoadSkinList();
    void LoadLookDialog();
    void SaveLookDialog();

    void bbYesClick();
    void BitBtn2Click();
    void bbViewClick();
    void cbxUseZebraClick();
    void cbxUseCurrencyClick();
    void cbxUseFixDecimalClick();
    void sbGridBodyColorClick();
    void sbGridFooterColorClick();
    void sbGridZebraColorClick();
    void edtBackPictureButtonClick();
    void rgpEditFlat3DClick();
    void cbxMaxWindowsClick();
    void BitBtn1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool chooseColor(TColorValue& color);
    void showDemoColors();
};

// Creates the dialog, fills it, shows it modally and frees it.
void ShowSkinSetup();
// Adds the names of the folder's entries that are not folders.
void ListFolderFiles(const QString& folder, QStringList& names);
// Called after the dialog stored a new background: the main window reloads its navigation page.
void SetNavigateBackgroundReload(std::function<void()> reload);
