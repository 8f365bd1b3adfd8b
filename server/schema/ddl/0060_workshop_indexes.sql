-- Workshop items: the live orders are walked in date order with their number, clerk and card
-- read from here, not from the wide bill rows. Only statements that ask for a bill "BillID > 0"
-- read it: the others keep their plans.
CREATE INDEX IF NOT EXISTS "ix_AAAAABG_WorkshopOrders" ON AAAAABG("Date", "BillID", "BillType", "StageID", "Abolish", "OldAbolish", "CompanyID", "Number", "PersonID", "VipCardID") WHERE "BillID" > 0;
