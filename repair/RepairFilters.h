#pragma once
// The quick-search filters of the auto-repair pickers: per kind of master data the search kinds
// of the picker's combo, the preset texts, and the condition of the chosen kind. The picker
// appends the condition to its own query; the typed text enters it only as a quoted literal.
#include <QString>
#include <memory>

class QComboBox;
class QLineEdit;

class TBasicFilter {
public:
    explicit TBasicFilter(const QString& quick = QString()) : QuickText(quick) {}
    virtual ~TBasicFilter() = default;

    QString QuickText;

    // Clears the combo and the edit; the kinds that search add their captions and presets.
    virtual void FillFilterCombo(QComboBox& combo, QLineEdit& edit) const;
    // Condition := " And ..." for the kind, or empty.
    virtual void BuildFilterSQL(int kind, const QString& text, QString& condition) const;

protected:
    // The base step, the captions, each non-empty preset at its kind, then kind 0.
    void fillWith(QComboBox& combo, QLineEdit& edit, const QStringList& captions, const QStringList& presets) const;
};

class TCarFilter : public TBasicFilter {
public:
    TCarFilter(const QString& quick = {}, const QString& fileNo = {}, const QString& plate = {},
               const QString& vin = {}, const QString& customer = {})
        : TBasicFilter(quick), FileNoText(fileNo), PlateText(plate), VinText(vin), CustomerText(customer)
    {
    }
    QString FileNoText, PlateText, VinText, CustomerText;
    void FillFilterCombo(QComboBox& combo, QLineEdit& edit) const override;
    void BuildFilterSQL(int kind, const QString& text, QString& condition) const override;
};

// Repair items, faults and additional items share the code/name presets; only the columns of
// their conditions differ.
class TCodeNameFilter : public TBasicFilter {
public:
    TCodeNameFilter(const QString& quick, const QString& code, const QString& name)
        : TBasicFilter(quick), CodeText(code), NameText(name)
    {
    }
    QString CodeText, NameText;
    void FillFilterCombo(QComboBox& combo, QLineEdit& edit) const override;
};

class TRepairFilter : public TCodeNameFilter {
public:
    TRepairFilter(const QString& quick = {}, const QString& code = {}, const QString& name = {})
        : TCodeNameFilter(quick, code, name)
    {
    }
    void BuildFilterSQL(int kind, const QString& text, QString& condition) const override;
};

class TTroubleFilter : public TCodeNameFilter {
public:
    TTroubleFilter(const QString& quick = {}, const QString& code = {}, const QString& name = {})
        : TCodeNameFilter(quick, code, name)
    {
    }
    void BuildFilterSQL(int kind, const QString& text, QString& condition) const override;
};

class TPlusFilter : public TCodeNameFilter {
public:
    TPlusFilter(const QString& quick = {}, const QString& code = {}, const QString& name = {})
        : TCodeNameFilter(quick, code, name)
    {
    }
    void BuildFilterSQL(int kind, const QString& text, QString& condition) const override;
};

class TBillFilter : public TBasicFilter {
public:
    TBillFilter(const QString& quick = {}, const QString& billNo = {}, const QString& plate = {})
        : TBasicFilter(quick), BillNoText(billNo), PlateText(plate)
    {
    }
    QString BillNoText, PlateText;
    void FillFilterCombo(QComboBox& combo, QLineEdit& edit) const override;
    void BuildFilterSQL(int kind, const QString& text, QString& condition) const override;
};

// Carries no search kinds: only what the goods picker is opened with.
class TPartFilter : public TBasicFilter {
public:
    TPartFilter(QChar mode = QLatin1Char('0'), const QString& search = {}, const QString& stock = {}, int option = 0)
        : PickMode(mode), SearchText(search), StockID(stock), PickOption(option)
    {
    }
    QChar PickMode;
    QString SearchText, StockID;
    int PickOption;
};

// The filter a picker of the kind uses when its caller gives none: 'J' repair items, 'Y' cars.
std::unique_ptr<TBasicFilter> CreateBasicFilter(QChar kind);

// " And (col1 like '%text%' or col2 ...)" with the text's quotes doubled.
QString ContainsCondition(const QStringList& columns, const QString& text);
