-- A bill's preferential (discount) and carriage lines, which the settlement reports show per bill:
-- few bills have them, and without this index each bill's journal lines were read to find none.
-- Within a bill the lines stay in their order.
CREATE INDEX IF NOT EXISTS "ix_AAAAAAN_BillDiscounts" ON AAAAAAN("BillID", "Orientation", "IndexID", "SumTo") WHERE "Orientation" IN (1011, 1014);
