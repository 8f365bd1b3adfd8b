#pragma once
// The auto-repair main window: the repair, auto-parts and quick-service menus and their rules.
#include "shell/MainWindow.h"

class TfrmMainWindow_QX : public TfrmMainWindow {
    Q_OBJECT
public:
    explicit TfrmMainWindow_QX(QWidget* parent = nullptr);

    void ApplyEditionMenus() override;
    void ApplyModeMenus() override;
    void ApplyBrandMenus() override;
    void ApplyRightsToMenus() override;
    void Timer1Timer() override;

    QTimer* AutoUpQXWWWTime;

protected:
    Layout layout() const override { return RepairLayout; }
    QStringList quickToolbarItems() const override;
    QStringList retailToolbarItems() const override;
    QStringList quickToolbarOffers() const override;
};
