#pragma once
// The workstation's card reader as the simulated device of its kind, and a stored-value card in
// it written as the card editor writes one, for the tests of the windows that use the reader.
#include "core/login/Settings.h"
#include "masterdata/cards/CardComponent.h"
#include "masterdata/cards/CardReader.h"
#include "masterdata/cards/MemoryCard.h"

#include <gtest/gtest.h>

namespace cardreadertest {

inline bool openSimulatedReader(ycb::members::ReadICTypeSet kind = ycb::members::ReadICTypeSet::DH_MF_800)
{
    namespace members = ycb::members;
    members::CloseCardReader();
    WriteClientIni(members::CardLibraryName(kind).chopped(4), QStringLiteral("simulated"), QStringLiteral("Library"));
    WriteClientIni(QStringLiteral("CardDeviceType"), members::ReadICTypeName(kind), QStringLiteral("ClientConfig"));
    members::OpenCardReader();
    return members::IsCardReaderReady();
}

// The card `cardNo` of company mark CORP01 with `balance` and an overdraft of 10.
inline void issueStoredValueCard(const QString& cardNo, const QString& balance)
{
    namespace members = ycb::members;
    members::TRestaurantMember& card = *members::GlobalCardComponent();
    card.SetField(members::cfCardNo, cardNo);
    card.SetField(members::cfCompanyMark, QStringLiteral("CORP01"));
    card.SetField(members::cfBalance, balance);
    card.SetField(members::cfOverdraft, QStringLiteral("10"));
    ASSERT_TRUE(card.ChangeCardPassword(true));
    card.WriteCard(members::IssuePasswordText().isEmpty() ? card.WriteCardPassWord : members::IssuePasswordText());
}

inline double balanceOnCard() { return ycb::members::GlobalCardComponent()->ReadNumber(ycb::members::cfBalance).toDouble(); }

} // namespace cardreadertest
