#pragma once
// SelectBasic_QX: the one picker of the auto-repair master data. It pages through the server's
// records of a kind, narrows them by the filter's search kinds, may mark several rows, picks at
// once when a search leaves one row, offers to create a car for an unknown plate and keeps its
// window position per kind. Goods (kind 'W') go to the general goods picker.
#include "repair/SysPublic_QX.h"

#include <QDialog>
#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QToolBar;
class TBasicFilter;
class TClientDataSet;
class TStringExGrid;

// Options of the picker.
enum : quint16 {
    kPickAllowAdd = 0x0001,
    kPickMulti = 0x0020,
    kPickFirstAtOnce = 0x1000,
    kPickOfferCar = 0x2000,
};

class TfrmSelectBasic_QX : public QDialog {
    Q_OBJECT
public:
    TfrmSelectBasic_QX(QChar kind, TBasicFilter* filter, quint16 options, const QString& extraCondition,
                       QWidget* parent = nullptr);
    ~TfrmSelectBasic_QX() override;

    QToolBar* ToolBar;
    QAction *tbSelect, *tbAdd, *tbEdit, *tbLast, *tbNext, *tbExit;
    QComboBox* cbxFilter;
    QLineEdit* edtValue;
    TStringExGrid* MainGrid;

    // Loads a page: 0 the page before the first row, 1 the page from the first row's anchor,
    // 2 the page after the last row. False after a refused load (reported, -109 silently).
    bool LoadPickerPage(int mode);
    // A new search: back to the start, the page from there.
    bool Search();
    // Sets up and loads; true when a pick was taken without the window.
    bool Prepare();
    // Shows the window (when Prepare picked nothing) and collects the picks; FChosen.
    bool RunPicker();
    int RecordCount() const;
    qint64 FirstIndexID() const { return m_firstIndexId; }
    qint64 LastIndexID() const { return m_lastIndexId; }
    bool Chosen() const { return m_chosen; }
    const TBaseArray_QX& Picks() const { return m_picks; }
    // Marks or unmarks a grid row (several rows may be marked).
    void ToggleMark(int row);
    bool IsMarked(int row) const;

    void tbSelectClick();
    void tbAddClick();
    void tbEditClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void defineColumns();
    void fillKindGrid();
    bool autoPickSingle();
    int selectedRows();
    void collectPicks();
    void offerCreateCar();
    TBaseRecord_QX pickOfCurrentRecord() const;
    qint64 rowIndexId(int row) const;
    void typedIntoGrid(QChar ch);

    QChar m_kind;
    quint16 m_options;
    bool m_chosen = false;
    TBaseArray_QX m_picks;
    TBasicFilter* m_filter;
    std::unique_ptr<TBasicFilter> m_ownFilter;
    QString m_extra;
    qint64 m_firstIndexId = 0;
    qint64 m_lastIndexId = 0;
    bool m_liveSearch = false;
    QString m_typedKeys;
    bool m_placed = false;
    std::unique_ptr<TClientDataSet> m_data;
};

// True when something was picked; `records` then holds the picks in row order.
bool SelectBasic_QX(QChar kind, TBasicFilter* filter, int option, TBaseArray_QX& records,
                    const QString& extraCondition = QString());
// The extra filter repair bills pass when they pick account classes.
QString GetSelectBasicFilter_QX(int billType, QChar kind);
// Creates a car of that plate for the owner; true when the server made it (no message).
bool CreateCarByPlate_QX(const QString& plate, const QString& ownerId);
