#pragma once
// The workshop's parts: the parts issued to the repair orders (配件领料查询) with their sums by
// model or goods, the requested parts still wanting, the shortage and overstock assays on a base
// whose conditions sit on the title panel, and the parts sales by day and the parts in and out on
// a second such base with its sales dates.
#include "repair/queries/uBaseSimpleQueryForm_QX.h"
#include "repair/queries/uFilterStatType_QX.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TExComboBox;

class TfrmQueryDetailPart_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryDetailPart_QX(QWidget* parent = nullptr);
    void DefineColumns() override;
    void ResetFilter() override;
    bool LoadData() override;
    // The conditions of the last dialog as the statistics twin reads them.
    TSelectRecord HandOver() const;
    void tbGraphClick();
};

class TfrmQueryDetailPart_Stat_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryDetailPart_Stat_QX(QWidget* parent = nullptr);
    TSelectRecord Select;
    int Mode = 0; // 0 by model, 1 by goods
    void DefineColumns() override;
    bool AskFilter() override { return true; }
    bool LoadData() override;
};

class TfrmQueryNotEnoughPart_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryNotEnoughPart_QX(QWidget* parent = nullptr);
    void DefineColumns() override;
    void ResetFilter() override;
    bool LoadData() override;
};

// The parts' code, model and class and whether lent parts count as stock, on the title panel.
class TfrmBaseSimpleQueryPartAssay_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmBaseSimpleQueryPartAssay_QX(QWidget* parent = nullptr);
    TExComboBox* edtCode;
    TExComboBox* edtType;
    TExComboBox* edtClass;
    QCheckBox* cbLoan;
    bool AskFilter() override { return true; }
    virtual void SetupConditionPanel();
    virtual bool GetPanelConditions(QString* code, QString* type, QString* cls, int* withLoan) const;
    void tbAnalyseClick();
    // The parts picker; the code edit takes the pick's code, the others keep their text.
    void edtCodeButtonClick(TExComboBox* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    // The panel's values sent to `dispId`.
    bool LoadAssay(int dispId);
};

// 短缺零件查询 (shortage) and 超储零件查询 (overstock).
class TfrmQueryPartAssay_QX : public TfrmBaseSimpleQueryPartAssay_QX {
    Q_OBJECT
public:
    TfrmQueryPartAssay_QX(bool shortage, QWidget* parent = nullptr);
    const bool Shortage;
    void DefineColumns() override;
    bool LoadData() override;
};

class TfrmQueryPartAssayWant_QX : public TfrmQueryPartAssay_QX {
    Q_OBJECT
public:
    explicit TfrmQueryPartAssayWant_QX(QWidget* parent = nullptr) : TfrmQueryPartAssay_QX(true, parent) {}
};

class TfrmuQueryPartAssaySpilth_QX : public TfrmQueryPartAssay_QX {
    Q_OBJECT
public:
    explicit TfrmuQueryPartAssaySpilth_QX(QWidget* parent = nullptr) : TfrmQueryPartAssay_QX(false, parent) {}
};

// The sales dates and which parts to show, on the title panel.
class TfrmBaseSimpleQueryPartStat_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmBaseSimpleQueryPartStat_QX(QWidget* parent = nullptr);
    QLabel* lblDate;
    TExComboBox* dtFrom;
    TExComboBox* dtTo;
    QComboBox* cbTerm;
    bool AskFilter() override { return true; }
    virtual void SetupConditionPanel();
    // The dates as shown and the term's position (2 for a text that is no item).
    virtual bool GetPanelConditions(QString* from, QString* to, int* term) const;
    void tbAnalyseClick();

protected:
    // The dates into the printed range; false when the panel gives none.
    bool ReadPanel(int* term);
};

class TfrmQueryPartStatSellDay_QX : public TfrmBaseSimpleQueryPartStat_QX {
    Q_OBJECT
public:
    explicit TfrmQueryPartStatSellDay_QX(QWidget* parent = nullptr);
    void SetupConditionPanel() override;
    void DefineColumns() override;
    bool LoadData() override;
};

class TfrmQueryPartStatInOut_QX : public TfrmBaseSimpleQueryPartStat_QX {
    Q_OBJECT
public:
    explicit TfrmQueryPartStatInOut_QX(QWidget* parent = nullptr);
    QLabel* lblStock;
    TExComboBox* edtStockName;
    QString StockID = QStringLiteral("00000");
    void DefineColumns() override;
    bool LoadData() override;
    // The warehouse picker, mode '0' from the button, '2' from Enter.
    void edtStockNameButtonClick(QChar mode);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

QStringList DetailPartStatChoices();
TfrmQueryDetailPart_QX* ShowDetailPart_QX(int rightNo);
TfrmQueryDetailPart_Stat_QX* ShowDetailPartStat_QX(int mode, const TSelectRecord& select, int rightNo);
TfrmQueryNotEnoughPart_QX* ShowNotEnoughPart_QX(int rightNo);
TfrmQueryPartAssayWant_QX* ShowPartAssayWant_QX(int rightNo);
TfrmuQueryPartAssaySpilth_QX* ShowPartAssaySpilth_QX(int rightNo);
TfrmQueryPartStatSellDay_QX* ShowPartStatSellDay_QX(int rightNo);
TfrmQueryPartStatInOut_QX* ShowPartStatInOut_QX(int rightNo);
