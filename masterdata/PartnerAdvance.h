#pragma once
// The part of a partner's advance receipts (预收) that is till money: the till books a sale's
// money on the buyer's advance until 零售业务结存 turns its completed till bills into a sales bill,
// so every window that shows the advance says how much of it is such money.
#include <QtCore/QHash>
#include <QtCore/QString>

// That money of each partner that has some, by partner ID; `partnerId` not empty: that partner's
// only. Empty when the query fails.
QHash<QString, double> UnsettledTillAdvances(const QString& partnerId = {});
// The words beside an advance holding `till` of such money ("含未结存零售单 N 元"); empty for none.
QString UnsettledTillNote(double till);
// An advance's figure as a list cell shows it: the figure, with those words in brackets after it.
QString AdvanceCellText(const QString& figure, double till);
