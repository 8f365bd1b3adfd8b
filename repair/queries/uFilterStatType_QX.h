#pragma once
// What a list hands to its statistics twin: the filter record of 39 texts and 7 integers, and the
// dialog "请选择统计条件：" that chooses the grouping.
#include "forms/BaseForm.h"

#include <QStringList>
#include <array>

class QButtonGroup;
class QGroupBox;
class QPushButton;

struct TSelectRecord {
    std::array<QString, 39> T;
    std::array<int, 7> N{};
};

class TfrmFilterStatType_QX : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFilterStatType_QX(const QStringList& texts, QWidget* parent = nullptr);
    QGroupBox* RadioGroupStatType;
    QButtonGroup* Choices;
    QPushButton *ButtonOK, *ButtonCancel;
    int Selected() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The 0-based index of the chosen text, or -1.
int SelectStatType_QX(const QStringList& texts);
