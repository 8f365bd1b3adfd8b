#pragma once
// The parts issued to a repair order by its parts issue bills less what its return bills took
// back: browsed from an issue bill ("BXCD"), or ticked and handed to a return bill ("XCD"),
// optionally with the same goods merged.
#include <QDialog>
#include <QString>

// Columns of the hand-over grid: the bill framework's imported-line layout (1 goods, 2 warehouse,
// 3 quantity, 4 discount, 5 cost, 6-8 prices, 9 batch, 10 production date, 17 memo, 21 position,
// 22-23 reference unit and quantity, 24 costing method, 33 unit, 35 unit rate), then the line's
// account class code, name, id and letter.
inline constexpr int kHandOverAccount = 44;
inline constexpr int kHandOverColumns = 48;

class QAction;
class QCheckBox;
class TStringExGrid;

class TfrmQueryCommBuyAndSals_QX : public QDialog {
    Q_OBJECT
public:
    TfrmQueryCommBuyAndSals_QX(int repairOrderId, const QString& kind, TStringExGrid* target, const QString& companyId,
                               QWidget* parent = nullptr);

    TStringExGrid* MainGrid = nullptr;
    QAction *tbOpen = nullptr, *tbAll = nullptr, *tbDel = nullptr, *tbExit = nullptr;
    QCheckBox* cbxIsUniteWare = nullptr;
    int Result = 0;

    bool LoadData();
    void MainGridDblClick();
    void tbAllClick();
    void tbDelClick();
    void tbOpenClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // "XQPJ" (the required parts still to issue) hands its lines over as "XCD" does.
    bool choosing() const { return m_kind == QLatin1String("XCD") || m_kind == QLatin1String("XQPJ"); }
    int m_order;
    QString m_kind;
    TStringExGrid* m_target;
    QString m_company;
    bool m_loaded = false;
};

// 1 when the user confirmed lines into `target` ("XCD"), else 0.
int ShowIssuedPartsList_QX(int repairOrderId, const QString& kind, TStringExGrid* target, const QString& companyId);
// Every required part of the order not yet taken, in the hand-over layout, into `target`
// without asking; true when there was one.
bool TakeRequiredPartsList_QX(int repairOrderId, TStringExGrid* target, const QString& companyId);
