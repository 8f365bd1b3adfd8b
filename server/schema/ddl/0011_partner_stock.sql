-- Quantities and values of the goods out on loan, borrowed in and in repair, per company,
-- pseudo warehouse, partner and goods (live and opening), as posting keeps them.
ALTER TABLE AAAAAED ADD COLUMN "CompanyID" TEXT DEFAULT '';
ALTER TABLE AAAAAED ADD COLUMN "Quantity" REAL DEFAULT 0;
ALTER TABLE AAAAAED ADD COLUMN "ReferQuantity" REAL DEFAULT 0;
ALTER TABLE AAAAAED ADD COLUMN "SumTo" REAL DEFAULT 0;
ALTER TABLE AAAAAEF ADD COLUMN "CompanyID" TEXT DEFAULT '';
ALTER TABLE AAAAAEF ADD COLUMN "Quantity" REAL DEFAULT 0;
ALTER TABLE AAAAAEF ADD COLUMN "ReferQuantity" REAL DEFAULT 0;
ALTER TABLE AAAAAEF ADD COLUMN "SumTo" REAL DEFAULT 0;
CREATE INDEX "ix_AAAAAED_Partner" ON AAAAAED("CompanyID", "StockID", "ClientID", "WareID");
CREATE INDEX "ix_AAAAAEQ_Partner" ON AAAAAEQ("CompanyID", "ReplaceType", "ClientID", "WareID");
