/*
 * Turns the short column and condition lists of the statistics windows into calls on the window
 * and its condition list, and adds a bar for extra controls to the title panel.
 */
#include "repair/queries/RepairQueryTables.h"

#include "repair/queries/uBaseSimpleQueryForm_QX.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLayout>

void SetRepairQueryColumns(TfrmBaseSimpleQueryForm_QX& w, std::initializer_list<TRepairQueryColumn> columns)
{
    // Column 0 is not described by the list, so 3 columns give a count of 4 and fill indexes 1 to
    // 3.
    w.ColumnCount = int(columns.size()) + 1;
    int i = 1;
    for (const TRepairQueryColumn& c : columns) {
        // An amount, 'a', ends as dpString here and is told apart only by ctCurrency below; an
        // unknown note becomes plain text.
        const TDataTypePro type = c.note == 'i'   ? dpInteger
                                  : c.note == 'q' ? dpQuantity
                                  : c.note == 'd' ? dpDecimal
                                  : c.note == 'p' ? dpPrice
                                                  : dpString;
        w.SetColumn(i++, QString::fromUtf8(c.caption), QString::fromLatin1(c.field), type, c.note == 'a' ? ctCurrency : ctDefault);
    }
}

void AddRepairQueryConditions(TSimpleSelectClass& list, std::initializer_list<std::pair<const char*, const char*>> conditions)
{
    for (const auto& [kind, caption] : conditions)
        list.AddCondition(QLatin1String(kind), QString::fromUtf8(caption));
}

QString RepairConditionValue(const TSimpleSelectClass& list, const char* caption)
{
    return list.GetValueByCaption(QString::fromUtf8(caption));
}

QHBoxLayout* AddRepairTitleBar(TfrmBaseSimpleQueryForm_QX& w, const char* name)
{
    auto* bar = new QWidget(w.pnlTitle);
    bar->setObjectName(QLatin1String(name));
    auto* lay = new QHBoxLayout(bar);
    lay->setContentsMargins(0, 0, 0, 0);
    if (w.pnlTitle->layout())
        w.pnlTitle->layout()->addWidget(bar);
    // The layout belongs to the bar and the bar to the title panel, so the caller adds controls
    // but frees nothing.
    return lay;
}
