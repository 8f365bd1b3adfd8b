#pragma once
// Serial numbers of a bill line: the entry dialog (typed, generated as a range, imported from a
// text file or picked from stock), its stock-taking variant with a state per serial, the picker
// of the serials in stock, and the small readers of a serial text. A serial text holds pairs of
// lines, serial then note, each line ended by CR (stock-taking: triples with the state).
#include "forms/BaseForm.h"
#include "core/server/ClientDataSet.h"

#include <QtCore/QStringList>

class QAction;
class QLineEdit;
class QToolBar;
class TStringExGrid;

namespace ycb::entry {
// The lines of a text: CR, LF or CR LF end a line; an empty line between two ends counts.
QStringList SerialTextLines(const QString& text);
// The serials first..last with their common prefix and a zero-padded number part; empty
// (after its message) when a number part is not a number.
QStringList BuildSerialRange(const QString& first, const QString& last);
// The grid text of a line's serials: serials and notes each followed by "|" (a serial without
// note once), cut after the last "|".
QString FormatSerialNoText(const QString& serialText);
// The serial text of a grid text: every "|" becomes CR CR.
QString ParseSerialNoText(const QString& displayText);
// The stock-taking result of the incoming triples and the confirmed grid triples.
QString MergeCheckSerials(const QString& incoming, const QString& confirmed);
} // namespace ycb::entry

// The number of serials of a serial text: its lines halved.
int GetSerialNoCount(const QString& serialText);
// True when `serialNo` is one of the serial lines (1, 3, 5, ...) of the text, case-sensitively.
bool SerialNoExists(const QString& serialText, const QString& serialNo);

class TfrmQuerySerialNoSelect : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmQuerySerialNoSelect(QWidget* parent = nullptr);

    TStringExGrid* MainGrid = nullptr;
    QToolBar* Toolbar = nullptr;
    QAction *tbSelect = nullptr, *tbAll = nullptr, *tbExit = nullptr;
    TClientDataSet Y_Query;

    QString StockKind, WareID, StockID, ClientID, CompanyID, ResultText;
    int TableSet = 0, WareOrder = 0, StockType = 0;

    // The SQL of the serials in stock for the stored filters.
    QString BuildSql() const;
    void LoadSerials();
    void ToggleRow(int row);
    void tbAllClick();
    void tbSelectClick();
};

class TfrmQuerySerialNoInput : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmQuerySerialNoInput(bool checkMode, QWidget* parent = nullptr);

    TStringExGrid* MainGrid = nullptr;
    QLineEdit *edtFrom = nullptr, *edtTo = nullptr;
    QToolBar* Toolbar = nullptr;
    QAction *tbOpen = nullptr, *tbSelect = nullptr, *tbAdd = nullptr, *tbDel = nullptr, *tbClear = nullptr,
            *tbConversion = nullptr, *tbExit = nullptr;

    QString StockKind = QStringLiteral("StockWare");
    int BillType = -1, BillID = -1;
    int Mode = 0;           // 0 editable, 3 view only
    bool CheckMode = false; // stock-taking
    QString WareID, StockID, ClientID;
    int WareOrder = 0, StockType = 0;
    QString InText, ResultText;
    bool Accepted = false;

    void LoadSerialText(const QString& text);
    // Rows with a non-blank serial (stock-taking: and not lost).
    int CountSerials() const;
    int FreeRow();
    // True when the serial (trimmed, case-insensitive) stands in another row than `except`.
    bool SerialInGrid(const QString& serial, int except = -1) const;
    void AddSerialList(const QStringList& list);
    void edtFromEnter();
    void edtToEnter();
    void tbSelectClick();
    void tbOpenClick();
    void tbAddClick();
    void tbDelClick();
    void tbClearClick();
    void tbConversionClick();
    // Imports the serials of a text file, one a line.
    void ImportSerialFile(const QString& fileName);
    void MainGridDblClick();

private:
    void duplicateMessage();
    void setState(int row, const QString& state);
};

// The serial entry of a bill line; true when confirmed, then the text is replaced and the count
// is the number of serials. On false both stay, except that the count is 0.
bool InputBillSerialNo(const QString& stockKind, int billType, int billId, QString& serialText, double& count,
                       const QString& wareId, const QString& stockId, const QString& clientId, int wareOrder,
                       int stockType, bool showPicker, int mode);
// The counted serials of a stock-taking line; the count excludes the lost ones.
bool InputCheckSerialNo(QString& serialText, int& count);
// The serials in stock, chosen into `result` as a serial text (empty when none). Always true.
bool ShowSerialNoSelect(const QString& stockKind, int tableSet, const QString& wareId, const QString& stockId,
                        const QString& clientId, int wareOrder, int stockType, QString& result,
                        const QString& companyId);
