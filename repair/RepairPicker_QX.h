#pragma once
// SelectBasic_QX: the auto-repair master-data picker as the master-data dialogs use it: the
// records of one kind, narrowed by the filter's search kinds, chosen with Enter or a double
// click. Goods (kind 'W') go to the general goods picker.
#include "repair/SysPublic_QX.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;
class TBasicFilter;
class TClientDataSet;
class TStringExGrid;

class TfrmSelectBasic_QX : public QDialog {
    Q_OBJECT
public:
    TfrmSelectBasic_QX(QChar kind, TBasicFilter* filter, const QString& extraCondition, QWidget* parent = nullptr);
    ~TfrmSelectBasic_QX() override;

    QComboBox* cbxFilter;
    QLineEdit* edtValue;
    TStringExGrid* MainGrid;

    // Lists the records of the filter's condition; the number of rows.
    int LoadRows();
    // The chosen row as a pick.
    TBaseRecord_QX Pick(int row) const;
    void TakeCurrent();

private:
    QChar m_kind;
    TBasicFilter* m_filter;
    std::unique_ptr<TBasicFilter> m_ownFilter;
    QString m_extra;
    std::unique_ptr<TClientDataSet> m_data;
};

// True when an entry was chosen; `records` then holds it.
bool SelectBasic_QX(QChar kind, TBasicFilter* filter, int option, TBaseArray_QX& records,
                    const QString& extraCondition = QString());
