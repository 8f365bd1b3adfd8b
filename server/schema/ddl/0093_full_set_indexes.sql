-- Reads that must not grow with the books.
-- The red copy of a bill is looked for by the bill it reverses: on every card transaction and
-- every reversal, which otherwise read all the bills of the set.
CREATE INDEX IF NOT EXISTS "ix_AAAAABG_RedOfBillID" ON AAAAABG("RedOfBillID");
-- A post keeps each goods' last price per partner, unit and side: found by the whole key, not
-- among every partner's rows of the goods.
DROP INDEX IF EXISTS "ix_SRV_PriceTrack_WareID";
CREATE INDEX IF NOT EXISTS "ix_SRV_PriceTrack_Key" ON SRV_PriceTrack("WareID", "ClientID", "UnitID", "Side");
