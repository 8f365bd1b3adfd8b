#pragma once
// The parts issued to a repair order by its parts issue bills less what its return bills took
// back: browsed from an issue bill ("BXCD"), or ticked and handed to a return bill ("XCD"),
// optionally with the same goods merged.
#include <QDialog>
#include <QString>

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
    bool choosing() const { return m_kind == QLatin1String("XCD"); }
    int m_order;
    QString m_kind;
    TStringExGrid* m_target;
    QString m_company;
    bool m_loaded = false;
};

// 1 when the user confirmed lines into `target` ("XCD"), else 0.
int ShowIssuedPartsList_QX(int repairOrderId, const QString& kind, TStringExGrid* target, const QString& companyId);
