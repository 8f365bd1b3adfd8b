#pragma once
// A member card on a repair order: read into the order's master record (its car, member type,
// discount and stored value), checked against the card's limits on the server, shown in the
// header's card panel, and taken off again.
class QAction;
class QString;
class TfrmBaseBillForm_QX;

// The handler of "会员卡消费" and "储值卡消费" (`storedValue`): asks the card number and reads it.
void MemberCardClick_QX(TfrmBaseBillForm_QX* form, bool storedValue);
// True when the card stays on the order.
bool ReadMemberCard_QX(TfrmBaseBillForm_QX* form, const QString& cardNo, bool storedValue);
void ClearMemberCard_QX(TfrmBaseBillForm_QX* form);
// The panel of a loaded order that has a card.
void ShowMemberCardPanel_QX(TfrmBaseBillForm_QX* form);
