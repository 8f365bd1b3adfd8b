#pragma once
// TfrmBaseEditForm: the base of the modal edit dialogs. Typed edits are framed with one focus
// colour whatever the workstation's edit style, every label can be renamed by a double click
// (kept per workstation, dialog class and master-data kind in WinLabel.Dat), and a one-shot
// hook runs once the modal dialog is on screen.
#include "forms/BaseForm.h"

class QLabel;
class QTimer;

class TfrmBaseEditForm : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmBaseEditForm(QWidget* parent = nullptr);

    QTimer* TimerShowModal;
    // The master-data kind letter of the record being edited; '_' when the opener sets none.
    QChar EditLabelKind = QLatin1Char('_');

    void FormCreate() override;
    void FormShow() override;
    // Runs once, just after the dialog has appeared; descendants call it first.
    virtual void TimerShowModalTimer();
    void AllLabelDBClick(QLabel* label);
    void ApplyEditLabels();

    // The class part of the label keys: the dialog's class name.
    virtual QString LabelClassName() const;
    QString LabelKey(const QLabel* label) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
