#pragma once
// The bills the chain's exchange tables carry, taken into an account set's own bills.
#include <QString>

namespace store {
class Db;
}

namespace server::chain {

// At a shop: the head office's deliveries to `shop` (and their returns) waiting in the exchange
// tables become the shop's delivery receipts (and their returns) as drafts, each once; false,
// with `why`, for one the books cannot take.
bool takeDeliveries(store::Db& db, const QString& user, const QString& company, const QString& shop, QString* why);

} // namespace server::chain
