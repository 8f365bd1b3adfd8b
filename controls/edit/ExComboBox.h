#pragma once
// TExComboBox: a typed edit with a drop-down window below it: a read-only grid filled from a
// data set, a list of strings, or a month calendar. Typing narrows the grid through the
// filter engine's quick search; Enter or a double click takes the current row.
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"

#include <QFrame>

class QCalendarWidget;
class QListWidget;
class TExComboBox;

// A data set whose fields the combo can list as columns.
class TDropDataSet : public TGridDataSet {
public:
    virtual int FieldCount() const = 0;
    virtual QString FieldName(int field) const = 0;
    virtual QString DisplayLabel(int field) const { return FieldName(field); }
    virtual bool FieldVisible(int field) const { Q_UNUSED(field); return true; }
};

enum TExComboBoxStyle { ecsNone, ecsList, ecsGrid, ecsDate, ecsDateTime, ecsTextDate };

// The drop-down window: never takes the focus from the combo, so typing goes on in the combo.
class TDropWindow : public QFrame {
    Q_OBJECT
public:
    explicit TDropWindow(TExComboBox* combo);
    TStringExGrid* Grid = nullptr;
    QListWidget* ListBox = nullptr;
    QCalendarWidget* Calendar = nullptr; // made by EnsureCalendar
    QCalendarWidget* EnsureCalendar();

private:
    TExComboBox* combo_;
};

class TExComboBox : public TExEdit {
    Q_OBJECT
public:
    static constexpr int kMsgDropDown = 1025;
    static constexpr int kMsgCloseUp = 1026;

    explicit TExComboBox(QWidget* parent = nullptr);
    ~TExComboBox() override;

    TExComboBoxStyle ExStyle() const { return exStyle_; }
    void SetExStyle(TExComboBoxStyle s);
    int DropWidth() const { return dropWidth_; }
    int DropHeight() const { return dropHeight_; }
    void SetDropWidth(int w);
    void SetDropHeight(int h);
    QString ColText;
    QString ColValue;
    QString GetSelectedValue() const { return selectedValue_; }
    void SetSelectedValue(const QString& v) { selectedValue_ = v; }
    bool Dropped() const { return dropped_; }

    TDropDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDropDataSet* ds);
    QStringList Items() const;
    void SetItems(const QStringList& items);
    TStringExGrid* GetDropGrid() const { return window_->Grid; }
    QListWidget* GetDropListBox() const { return window_->ListBox; }
    QCalendarWidget* GetDropCalendar() const { return window_->EnsureCalendar(); }
    TDropWindow* DropWindow() const { return window_; }
    bool CreateLinkGrid() const { return window_->Grid->CreateLinkGrid(); }
    void SetCreateLinkGrid(bool on) { window_->Grid->SetCreateLinkGrid(on); }

    TNotifyEvent OnBeforLoadData;
    TNotifyEvent OnSelectedData;  // sender: the drop window

    // Message 1025 (locate = parameter other than 1) and 1026.
    void DropDownMessage(bool locate = true);
    void CloseUpMessage();
    void LocateText();
    // Enter or a double click in the window.
    void TakeCurrent();
    // The button opens the window, then runs the handler the form assigned.
    void DoButtonClick() override;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void loadGrid();
    void normaliseDateText();

    TDropWindow* window_;
    TExComboBoxStyle exStyle_ = ecsNone;
    int dropWidth_ = 300, dropHeight_ = 173;
    QString selectedValue_;
    bool dropped_ = false;
    bool typedDrop_ = false; // the window is being opened by typing
    TDropDataSet* dataSet_ = nullptr;
};
