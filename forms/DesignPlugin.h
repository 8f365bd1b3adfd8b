#pragma once
// What a design plug-in library gets: it exports
//     extern "C" void CreateDLLForm(TDesignHostRecord* host);
// and opens its own window from it. Texts are counted UTF-8 (a length byte, then at most the
// field's size less one bytes, cut at a character boundary).
#include <cstdint>

class QCoreApplication;

#pragma pack(push, 1)
struct TDesignHostRecord {
    QCoreApplication* Application;
    std::uint8_t AccountDBName[101];
    std::uint8_t AccountDBCaption[101];
    std::uint8_t UserID[31];
    std::uint8_t UserName[101];
};
#pragma pack(pop)

using TCreateDLLForm = void (*)(TDesignHostRecord* host);
