-- The receivable lines the employee reports sum per employee are read from the account's index
-- alone: it also carries the line's employee, for whom every line's wide row was read again.
-- Key and order stay as they were.
DROP INDEX IF EXISTS "ix_AAAAAAN_AccountClientDate";
CREATE INDEX IF NOT EXISTS "ix_AAAAAAN_AccountClientDate" ON AAAAAAN("AccountID", "ClientID", "Date", "BillType", "CompanyID", "SumTo", "BillID", "PersonID");
