#include "masterdata/cards/SimulatedCard.h"

#include <array>

namespace ycb::members {

namespace simcard {

// Error codes as the readers give them (see CardErrorText).
constexpr int kNoReader = -1;
constexpr int kReadError = -128;
constexpr int kWriteError = -129;
constexpr int kBadPassword = -133;
constexpr int kNoCard = -134;
constexpr int kBadArgument = -135;

constexpr int kRfBlocks = 64;

TSimulatedCard blankCard(ReadICTypeSet kind)
{
    TSimulatedCard c;
    if (IsRfKind(kind)) {
        c.memory = QByteArray(kRfBlocks * 16, '\0');
        for (int s = 0; s < 16; ++s)
            c.sectorKeys << CardKeyBytes(QString::fromLatin1(kCardDeliveryKey));
    } else if (IsMemoryCardKind(kind)) {
        const bool is4442 = Is4442Kind(kind);
        c.memory = QByteArray(is4442 ? 256 : 1024, '\0');
        c.password = QByteArray(is4442 ? 3 : 2, char(0xFF));
        c.attempts = is4442 ? 3 : 8;
        c.chipType = is4442 ? 32 : 64;
    }
    return c;
}

struct Cards {
    std::array<TSimulatedCard, 10> cards;
    std::array<bool, 10> made{};
};

Cards& cards()
{
    static Cards c;
    return c;
}

class Library : public TCardLibrary {
public:
    explicit Library(ReadICTypeSet kind) : m_kind(kind) {}

    int InitComm(int, int) override { return card().readerPlugged ? 1 : kNoReader; }
    int ExitComm(int) override
    {
        m_unlocked = false;
        return 0;
    }
    int Status(int) override { return !card().readerPlugged ? kNoReader : card().present ? 0 : kNoReader; }
    int InitType(int, int) override { return card().readerPlugged ? 0 : kNoReader; }
    int WhatIsType(int) override { return card().chipType; }
    int ReadBytes(int, int offset, int length, QByteArray& out) override
    {
        if (const int e = memoryCardMissing())
            return e;
        if (offset < 0 || length < 0 || offset + length > card().memory.size())
            return kBadArgument;
        out = card().memory.mid(offset, length);
        return 0;
    }
    int WriteBytes(int, int offset, const QByteArray& data) override
    {
        if (const int e = memoryCardMissing())
            return e;
        if (!m_unlocked)
            return kWriteError;
        if (offset < 0 || offset + data.size() > card().memory.size())
            return kBadArgument;
        card().memory.replace(offset, data.size(), data);
        return 0;
    }
    int ReadCount(int) override
    {
        if (const int e = memoryCardMissing())
            return e;
        return card().attempts;
    }
    int CheckPass(int, const QByteArray& password) override
    {
        if (const int e = memoryCardMissing())
            return e;
        TSimulatedCard& c = card();
        if (c.attempts <= 0)
            return kBadPassword;
        if (password != c.password) {
            --c.attempts;
            m_unlocked = false;
            return kBadPassword;
        }
        c.attempts = Is4442Kind(m_kind) ? 3 : 8; // a right presentation resets the counter
        m_unlocked = true;
        return 0;
    }
    int ChangePass(int, const QByteArray& password) override
    {
        if (const int e = memoryCardMissing())
            return e;
        if (!m_unlocked)
            return kWriteError;
        card().password = password;
        return 0;
    }
    int PowerDown(int) override
    {
        m_unlocked = false;
        return 0;
    }
    int Beep(int, int) override { return 0; }

    int RfInit(int, int) override { return card().readerPlugged ? 1 : kNoReader; }
    int RfCard(int) override
    {
        m_selected = card().readerPlugged && card().present;
        m_authSector = -1;
        return m_selected ? 0 : 1;
    }
    int RfLoadKey(int, int sector, const QByteArray& key) override
    {
        if (sector < 0 || sector >= 16)
            return kBadArgument;
        m_loadedKeys[sector] = key;
        return 0;
    }
    int RfAuthenticate(int, int block, const QByteArray& key) override
    {
        if (!rfCardThere())
            return 1;
        if (block < 0 || block >= kRfBlocks)
            return kBadArgument;
        const int sector = block / 4;
        const QByteArray& k = key.isEmpty() ? m_loadedKeys[sector] : key;
        if (k != card().sectorKeys.value(sector)) {
            m_authSector = -1;
            return kBadPassword;
        }
        m_authSector = sector;
        return 0;
    }
    int RfRead(int, int block, QByteArray& out) override
    {
        if (!rfCardThere())
            return 1;
        if (block < 0 || block >= kRfBlocks || block / 4 != m_authSector)
            return kReadError;
        out = card().memory.mid(block * 16, 16);
        return 0;
    }
    int RfWrite(int, int block, const QByteArray& data) override
    {
        if (!rfCardThere())
            return kNoCard;
        // Block 0 holds the maker's serial; trailers keep the keys.
        if (block <= 0 || block >= kRfBlocks || block % 4 == 3 || block / 4 != m_authSector || data.size() != 16)
            return kWriteError;
        card().memory.replace(block * 16, 16, data);
        return 0;
    }
    int RfHalt(int) override
    {
        m_selected = false;
        m_authSector = -1;
        return 0;
    }
    int RfExit(int) override { return 0; }

    int MagRead(const QString&, QByteArray& buffer) override
    {
        if (card().magResult != 0)
            return card().magResult;
        buffer = card().magTracks;
        return 0;
    }
    int MagWrite(const QString&, const QByteArray& data) override
    {
        if (card().magResult != 0)
            return card().magResult;
        QByteArray& t = card().magTracks;
        const int from = t.indexOf(';');
        const int to = from < 0 ? -1 : t.indexOf('?', from);
        if (from >= 0 && to > from)
            t.replace(from, to - from + 1, data);
        else
            t.append(data);
        return 0;
    }

private:
    TSimulatedCard& card() { return SimulatedCard(m_kind); }
    int memoryCardMissing()
    {
        if (!card().readerPlugged)
            return kNoReader;
        return card().present ? 0 : kNoCard;
    }
    bool rfCardThere() { return m_selected && card().readerPlugged && card().present; }

    ReadICTypeSet m_kind;
    bool m_unlocked = false;
    bool m_selected = false;
    int m_authSector = -1;
    std::array<QByteArray, 16> m_loadedKeys;
};

} // namespace simcard

TSimulatedCard& SimulatedCard(ReadICTypeSet kind)
{
    simcard::Cards& c = simcard::cards();
    const int i = int(kind);
    if (!c.made[i]) {
        c.cards[i] = simcard::blankCard(kind);
        c.made[i] = true;
    }
    return c.cards[i];
}

void ResetSimulatedCards()
{
    simcard::cards().made.fill(false);
}

std::unique_ptr<TCardLibrary> CreateSimulatedCardLibrary(ReadICTypeSet kind)
{
    return std::make_unique<simcard::Library>(kind);
}

} // namespace ycb::members
