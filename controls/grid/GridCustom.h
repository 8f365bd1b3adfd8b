#pragma once
// The column set-up dialog "自定义表格列": rename, show and hide the columns of a grid, pick
// one of its five saved layouts, save, or go back to the design layout.
#include <QDialog>

class QComboBox;
class QPushButton;
class TStringExGrid;

class TfrmGridCustom : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGridCustom(TStringExGrid* grid);

    void FillRows();
    void sbAllNameClick();
    void sbAllVisibleClick();
    void sbAllNoVisibleClick();
    void sbSaveClick();
    void sbRevertClick();
    void LayoutChosen(int index);

    TStringExGrid* CustomGrid = nullptr;
    QComboBox* cbxColSetup = nullptr;
    QPushButton* sbRevert = nullptr;
    QPushButton* sbAllName = nullptr;
    QPushButton* sbAllVisible = nullptr;
    QPushButton* sbAllNoVisible = nullptr;
    QPushButton* sbSave = nullptr;
    QPushButton* sbClose = nullptr;
    bool Reverted = false;

    // Columns of CustomGrid.
    enum { colNo, colDefault, colUser, colVisible, colIndex, colFixed };

private:
    TStringExGrid* grid_;
};

// True when the user restored the design layout.
bool ShowGridCustomDialog(TStringExGrid* grid);
