-- A mall column's goods keep the row each was entered on, so they list in the order entered.
ALTER TABLE SRV_ColumnGoods ADD COLUMN "RowNo" INTEGER DEFAULT 0;
CREATE INDEX IF NOT EXISTS "ix_SRV_ColumnGoods_ColumnID" ON SRV_ColumnGoods("ColumnID", "RowNo");
