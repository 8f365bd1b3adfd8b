#pragma once
// TfrmFilterSelectShopAsk: the conditions of the shop request analysis (询价单统计表条件选择):
// a date range and a shop, warehouse, supplier and goods, each kept by its SelfID beside the
// name shown; the last conditions are remembered in the client ini file.
#include "forms/BaseForm.h"

#include <QtCore/QHash>

class QDateEdit;
class QPushButton;
class TExEdit;

class TfrmFilterSelectShopAsk : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFilterSelectShopAsk(QWidget* parent = nullptr);

    QDateEdit *dtpFrom, *dtpTo;
    TExEdit *EditShopName, *EditStockName, *EditClientName, *EditWareName;
    QPushButton *cmdEnsure, *cmdCancel;

    // The picked record's SelfID of an edit; empty for none.
    QString IdOf(TExEdit* edit) const { return m_ids.value(edit); }
    void SetId(TExEdit* edit, const QString& id) { m_ids[edit] = id; }
    // The edit's picker (its button, a double click, Enter in it).
    void ChooseFor(TExEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Picker {
        QChar kind;
        int filterMode;
        quint16 flags;
    };
    TExEdit* addEdit(class QGridLayout* grid, int row, const QString& label, const char* name, Picker picker);
    QHash<TExEdit*, Picker> m_pickers;
    QHash<TExEdit*, QString> m_ids;
};

// Asks the conditions; true when confirmed, and only then are the six values written back.
bool SelectShopAskCondition(QString& fromDate, QString& toDate, QString& shopId, QString& stockId, QString& supplierId,
                            QString& wareId);
