#pragma once
// The partner's business scope ("经营范围", pharmacy editions): the goods classes it may trade in.
#include <QtWidgets/QWidget>

class QMenu;
class TStringExGrid;

class TSaleScopePage : public QWidget {
public:
    explicit TSaleScopePage(QWidget* parent);

    TStringExGrid* SaleScopeGrid;
    QMenu* pmSaleScopeGrid;

    // Both do nothing while the page is hidden.
    void LoadSaleScope(const QString& selfId);
    // Replaces the partner's scope by the rows whose class code is filled.
    void SaveSaleScope(const QString& newId);
    // The class of the current row, through the selection of kind 'Y'.
    void PickClass();

private:
    void setRows(int n);
    void numberRows();
    void clearRow(int row);
};
