-- Quantities and values of the consignment stock as posting keeps them, per company, pseudo
-- stock ('9999900002' our goods at an agent, '9999900003' a principal's goods with us, the IDs
-- of the consignment openings), partner and goods.
ALTER TABLE AAAAAEK ADD COLUMN "StockID" TEXT DEFAULT '';
ALTER TABLE AAAAAEK ADD COLUMN "Quantity" REAL DEFAULT 0;
ALTER TABLE AAAAAEK ADD COLUMN "ReferQuantity" REAL DEFAULT 0;
ALTER TABLE AAAAAEK ADD COLUMN "SumTo" REAL DEFAULT 0;
CREATE INDEX "ix_AAAAAEK_Partner" ON AAAAAEK("CompanyID", "StockID", "ClientID", "WareID");
