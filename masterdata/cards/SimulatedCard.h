#pragma once
// The simulated reader of each kind with the card that lies in it, in memory: the byte image
// of a memory card with its password and attempt counter, the blocks and sector keys of a
// contactless card, the tracks of a magnetic stripe. Tests and demonstrations look at the bytes.
#include "masterdata/cards/MemoryCard.h"

#include <QtCore/QList>

namespace ycb::members {

struct TSimulatedCard {
    bool readerPlugged = true;   // the reader answers its init call
    bool present = true;         // a card lies in the reader
    QByteArray memory;           // SLE4428 1024 bytes, SLE4442 256, contactless 64 blocks of 16
    QByteArray password;         // memory cards: 2 (SLE4428) or 3 (SLE4442) bytes
    int attempts = 0;            // password presentations left before the card locks
    QList<QByteArray> sectorKeys; // contactless: 16 keys of 6 bytes
    QByteArray magTracks;        // magnetic: what a swipe reads ("%...?;...?+...?"); a write replaces track 2
    int magResult = 0;           // the magnetic library's answer to the next read or write
    int chipType = 0;            // the type an LK reader reports
};

// The card of a kind's simulated reader; a new one is a blank card with the delivery password
// (all bits set) or the delivery key on every sector.
TSimulatedCard& SimulatedCard(ReadICTypeSet kind);
void ResetSimulatedCards();
std::unique_ptr<TCardLibrary> CreateSimulatedCardLibrary(ReadICTypeSet kind);

} // namespace ycb::members
